/*
 * Gives the report tests their learner files and the reference values they compare against.
 * Learners go through the program's own encoder and are stored under names the report looks for,
 * so the tests read real files from disk. The list of first slots is fixed by hand, while the
 * activity count and the free checkpoint slot are worked out from the report's current activities
 * and follow them when one is added.
 */
#include "report_fixture.h"

#include "record/learner_file.h"
#include "report/activities.h"
#include "support/temp_dir.h"

namespace report_test {

std::string writeLearner(const std::string& dir, const std::string& id, const record::DataModel& learner) {
    auto bytes = record::encodeLearnerFile(learner, "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    std::string name = "userMV02_" + record::fileNamePart(id) + ".dat";
    // Building the string from both iterators keeps zero bytes, which would end a plain C string.
    testing_support::writeText(dir + "/" + name, std::string(bytes.begin(), bytes.end()));
    return name;
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
    size_t a = text.find(from);
    if (a == std::string::npos) return "";
    a += from.size();
    // The search for `to` starts past the end of `from`, so an earlier `to`, or one inside `from`
    // itself, does not end the piece.
    size_t b = text.find(to, a);
    return b == std::string::npos ? "" : text.substr(a, b - a);
}

const std::vector<FirstSlot>& firstThirtySlots() {
    using record::Family;
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The order matters: tests work out expected values from an entry's index.
    static const std::vector<FirstSlot> slots = {
        {"1.1", Family::Checkpoint, 'A'}, {"1.2", Family::Checkpoint, 'B'}, {"1.3", Family::Checkpoint, 'C'},
        {"1.4", Family::Checkpoint, 'D'}, {"1.5", Family::Checkpoint, 'E'}, {"2.1", Family::Checkpoint, 'F'},
        {"2.2", Family::Checkpoint, 'G'}, {"2.3", Family::Checkpoint, 'H'}, {"2.4", Family::Checkpoint, 'I'},
        {"2.5", Family::Checkpoint, 'J'}, {"3.1", Family::Checkpoint, 'K'}, {"3.2", Family::Checkpoint, 'L'},
        {"3.3+3.4", Family::Checkpoint, 'M'}, {"3.5", Family::Checkpoint, 'N'}, {"4.1", Family::Checkpoint, 'O'},
        {"4.2", Family::Checkpoint, 'P'}, {"4.3", Family::Checkpoint, 'Q'}, {"4.4", Family::Checkpoint, 'R'},
        {"4.5", Family::Checkpoint, 'S'}, {"J1", Family::Game, 'A'}, {"J2", Family::Game, 'B'},
        {"J3", Family::Game, 'C'}, {"J4", Family::Game, 'D'}, {"J5", Family::Game, 'E'},
        {"J6", Family::Game, 'F'}, {"J7", Family::Game, 'G'}, {"J8", Family::Game, 'H'},
        {"RA1", Family::AugmentedReality, 'A'}, {"RA2", Family::AugmentedReality, 'B'},
        {"RA3", Family::AugmentedReality, 'C'},
    };
    return slots;
}

std::string activityCount() { return std::to_string(report::activities().size()); }

char unusedCheckpointSlot() {
    for (char slot = 'U'; slot >= 'A'; --slot) {
        bool used = false;
        // Once set, `used` stays true through the rest of the list; a game or AR activity with the
        // same letter does not count.
        for (const report::Activity& a : report::activities())
            used |= a.family == record::Family::Checkpoint && a.slot == slot;
        if (!used) return slot;
    }
    return 0;  // every slot taken: the tests that need a free one fail on it
}

}  // namespace report_test
