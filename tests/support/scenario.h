#pragma once
#include <memory>
#include <source_location>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/program.h"
#include "support/last_of.h"
#include "support/temp_dir.h"

namespace testing_support {

// The whole program with the real designs over a temporary data folder, driven by
// runner scripts: what `marvindo --headless` does, inside a test. The data folder
// outlives each script, so a second `play` is a restart on the same device.
class Scenario {
public:
    // `settings` are NAME=VALUE assignments applied over the defaults.
    explicit Scenario(std::vector<std::string> settings = {}, uint64_t seed = 1);

    // Runs a fresh program (new learner state, new engine) on the script; returns the
    // runner's output. `exitCode` receives 0, or 1 after a script error.
    std::string play(const std::string& script, int* exitCode = nullptr);
    // Runs more commands in the program of the last `play`, keeping its state.
    std::string more(const std::string& script, int* exitCode = nullptr);

    app::Program& program() { return *program_; }
    // The object at a runner PATH on the open screen. A missing one fails the test and
    // gives an empty stand-in object, so the test goes on instead of crashing.
    engine::Node& node(const std::string& path);
    const std::string& dataDir() const { return dir_.path(); }

private:
    std::string run(const std::string& script, int* exitCode);
    TempDir dir_;
    std::vector<std::string> settings_;
    uint64_t seed_;
    std::unique_ptr<app::Program> program_;
};

// The screens of the build order that have a design in the project's designs folder.
std::vector<std::string> screensWithDesigns();

// The lines of `output` that start with `prefix` (e.g. "log: ", "screen "), in order.
std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix);

// The last line of `output` that starts with `prefix`. With none, the test fails at the
// line that asked, with the end of the output, and gets "" (no crash).
std::string lastLineStartingWith(const std::string& output, const std::string& prefix,
                                 std::source_location where = std::source_location::current());

// The last sound of `output` ("sound NAME", from the runner's `sounds`), as above.
std::string lastSound(const std::string& output, std::source_location where = std::source_location::current());

// How many lines of `output` are exactly `line`.
int countLines(const std::string& output, const std::string& line);

// How many times the learner file was saved ("VAMOS SALVAR OS DADOS!!" in the log).
int saves(const std::string& output);

// The words of a text (runs of letters, punctuation dropped), in lower or upper case.
std::set<std::string> lowerCaseWords(const std::string& text);
std::set<std::string> upperCaseWords(const std::string& text);

// The learner state of the last "state" line of `output` (an empty object when none).
nlohmann::json lastState(const std::string& output);

}  // namespace testing_support
