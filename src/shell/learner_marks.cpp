/*
 * Gives each learner on the device a picture and a colour to be recognised by, and keeps them in a
 * small text file. load fills `marks_` from the file, assign then fits them to the current
 * learners, and save writes them back; assign's result tells whether there is anything new to
 * write. Pairs stay distinct until all of them are in use. A damaged line costs only its own
 * learner the mark, because assign later treats that learner as new.
 */
#include "shell/learner_marks.h"

#include <set>
#include <sstream>

#include "engine/storage.h"

namespace shell {

namespace {

// Pictures the emoji font draws and light colours the dark name text reads well on.
const char* const kAnimalPictures[LearnerMarks::kAnimals] = {"🐶", "🐱", "🐸", "🦊", "🐼",
                                                             "🐯", "🐰", "🐵", "🐨", "🦁"};
const engine::Color kColourValues[LearnerMarks::kColours] = {
    {255, 183, 3, 255},   {142, 202, 230, 255}, {144, 190, 109, 255}, {244, 162, 97, 255},  {229, 152, 155, 255},
    {255, 214, 102, 255}, {189, 178, 255, 255}, {202, 210, 197, 255}, {160, 196, 255, 255}, {255, 173, 173, 255},
};

// Pair k of the order new marks are taken in: ten rounds of ten, each round pairing every
// animal with another colour, so all kAnimals * kColours pairs come once.
LearnerMarks::Mark pairAt(int k) {
    // The colour shifts by one in each round: k = 3 gives animal 3 with colour 3, and k = 13 gives
    // animal 3 with colour 4. k = 99 gives animal 9 with colour (9 + 9) % 10 = 8.
    return {k % LearnerMarks::kAnimals, (k % LearnerMarks::kAnimals + k / LearnerMarks::kAnimals) % LearnerMarks::kColours};
}

}  // namespace

std::string LearnerMarks::fileIn(const std::string& dataDir) { return dataDir + "/" + kFileName; }

// Wraps any index into the table, negative ones too: % keeps the sign in C++, so -1 becomes (-1 +
// 10) % 10 = 9, the last picture.
const char* LearnerMarks::animal(int index) { return kAnimalPictures[((index % kAnimals) + kAnimals) % kAnimals]; }

engine::Color LearnerMarks::colour(int index) { return kColourValues[((index % kColours) + kColours) % kColours]; }

const LearnerMarks::Mark* LearnerMarks::find(const std::string& learner) const {
    auto it = marks_.find(learner);
    return it == marks_.end() ? nullptr : &it->second;
}

// Learners already marked keep their marks. Those no longer listed are dropped first, which frees
// their pairs for newcomers in the same call. Returns true when a mark was removed or added.
bool LearnerMarks::assign(const std::vector<std::string>& learners) {
    bool changed = false;
    const std::set<std::string> listed(learners.begin(), learners.end());
    for (auto it = marks_.begin(); it != marks_.end();) {
        if (listed.count(it->first)) {
            ++it;
        } else {
            it = marks_.erase(it);
            changed = true;
        }
    }
    std::set<std::pair<int, int>> taken;
    for (const auto& [id, mark] : marks_) taken.insert({mark.animal, mark.colour});
    // Never goes back within a call: pairs are only added to `taken` from here on, so those
    // already passed stay taken.
    int next = 0;
    for (const std::string& id : learners) {
        // Also skips an id listed twice, which got its mark the first time.
        if (marks_.count(id)) continue;
        while (next < kAnimals * kColours && taken.count({pairAt(next).animal, pairAt(next).colour})) ++next;
        // Past the pairs (more learners than the listing holds) marks repeat from the start.
        const Mark mark = pairAt(next < kAnimals * kColours ? next : int(marks_.size()) % (kAnimals * kColours));
        taken.insert({mark.animal, mark.colour});
        marks_[id] = mark;
        changed = true;
    }
    return changed;
}

// Writes the form parse reads. The id comes last on the line because it may contain spaces.
std::string LearnerMarks::text() const {
    std::string out = "# The learners' marks on this device: animal colour learner\n";
    for (const auto& [id, mark] : marks_) out += std::to_string(mark.animal) + " " + std::to_string(mark.colour) + " " + id + "\n";
    return out;
}

// Replaces all marks with those in `text` and returns one message per bad line, numbered from 1
// with blank and comment lines counted. When two lines clash over a learner or a pair, the earlier
// one wins.
std::vector<std::string> LearnerMarks::parse(const std::string& text) {
    marks_.clear();
    std::vector<std::string> problems;
    std::set<std::pair<int, int>> taken;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int a = -1, c = -1;
        std::string id;
        // Exactly one space is taken after the colour and the rest of the line is the id: "3 4 Ana
        // Maria" gives animal 3, colour 4 and "Ana Maria".
        if (!(fields >> a >> c) || fields.get() != ' ' || !std::getline(fields, id) || id.empty()) {
            problems.push_back("line " + std::to_string(number) + " is not \"animal colour learner\"");
        } else if (a < 0 || a >= kAnimals || c < 0 || c >= kColours) {
            problems.push_back("line " + std::to_string(number) + " names an animal or colour that does not exist");
        } else if (marks_.count(id)) {
            problems.push_back("line " + std::to_string(number) + " gives '" + id + "' a second mark");
        } else if (!taken.insert({a, c}).second) {
            problems.push_back("line " + std::to_string(number) + " gives '" + id + "' a mark another learner has");
        } else {
            marks_[id] = {a, c};
        }
    }
    return problems;
}

void LearnerMarks::load(const engine::Storage& storage, const std::string& dataDir,
                        const std::function<void(const std::string&)>& log) {
    // Cleared before anything can fail, so a missing or unreadable file leaves no marks from an
    // earlier load.
    marks_.clear();
    const std::string path = fileIn(dataDir);
    // No file yet is an ordinary start and is not logged, unlike a file that exists but cannot be
    // read.
    if (storage.entryKind(path) == engine::Storage::EntryKind::Missing) return;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!storage.read(path, bytes, error)) {
        log("<tessel>the learners' marks " + path + " cannot be read (" + error + "): every learner gets a mark again");
        return;
    }
    for (const std::string& problem : parse(std::string(bytes.begin(), bytes.end())))
        log("<tessel>the learners' marks " + path + ": " + problem + "; that learner gets a mark again");
}

// A failed write is logged and returns false; the marks in memory stay as they are, so a later
// call can write them.
bool LearnerMarks::save(engine::Storage& storage, const std::string& dataDir,
                        const std::function<void(const std::string&)>& log) const {
    const std::string content = text();
    std::string error;
    if (storage.replace(fileIn(dataDir), std::vector<uint8_t>(content.begin(), content.end()), true, error)) return true;
    log("<tessel>the learners' marks cannot be written to " + fileIn(dataDir) + " (" + error + ")");
    return false;
}

}  // namespace shell
