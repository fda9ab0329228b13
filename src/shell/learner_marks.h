#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Storage;
}

namespace shell {

// The mark of each learner of this device: an animal and a colour, given once and kept
// in a small text file beside the learner files (the learner file's format is fixed), so
// that no two learners share the pair and a learner keeps theirs when others come or go.
class LearnerMarks {
public:
    static constexpr int kAnimals = 10;
    static constexpr int kColours = 10;
    static constexpr const char* kFileName = "learner_marks.txt";

    struct Mark {
        int animal = 0;
        int colour = 0;
        friend bool operator==(Mark a, Mark b) { return a.animal == b.animal && a.colour == b.colour; }
    };
    static const char* animal(int index);
    static engine::Color colour(int index);

    // The marks' file in `dataDir`.
    static std::string fileIn(const std::string& dataDir);

    // Reads the file of `dataDir`; a missing file is an empty set, a bad line is left out
    // and told through `log` (its learner then gets a mark again).
    void load(const engine::Storage& storage, const std::string& dataDir, const std::function<void(const std::string&)>& log);
    // Writes the marks through the storage's one-step replace; false and a logged reason on failure.
    bool save(engine::Storage& storage, const std::string& dataDir, const std::function<void(const std::string&)>& log) const;

    // Keeps the marks of `learners`, forgets those of learners no longer listed and gives
    // each learner without one the first free pair (in an order that changes animal and
    // colour together, so the first ten learners differ in both). true when anything changed.
    bool assign(const std::vector<std::string>& learners);
    const Mark* find(const std::string& learner) const;

    // The file's text and its reading back, one learner a line: "animal colour id".
    std::string text() const;
    // Returns the lines that could not be read, by number and reason.
    std::vector<std::string> parse(const std::string& text);

private:
    std::map<std::string, Mark> marks_;
};

}  // namespace shell
