/*
 * Plays runner scripts against a whole program and reads results out of the text they print. A
 * first script builds the program; later ones can either rebuild it or go on with its present
 * state. Each script's output comes back as one string, and the free functions filter it by line
 * prefix to get last lines, counts and the JSON state.
 */
#include "support/scenario.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "runner/runner.h"
#include "shell/screen_order.h"

namespace testing_support {

Scenario::Scenario(std::vector<std::string> settings, uint64_t seed) : settings_(std::move(settings)), seed_(seed) {}

std::string Scenario::play(const std::string& script, int* exitCode) {
    engine::Settings settings;
    std::string error;
    settings.applyAssignment("data_dir=" + dir_.path());
    settings.applyAssignment(std::string("designs_dir=") + MARVINDO_DESIGNS_DIR);
    for (auto& a : settings_)
        if (auto e = settings.applyAssignment(a)) ADD_FAILURE() << *e;
    // The old program is destroyed before the new one is created, so the two never share the data
    // directory. If creation fails, program_ stays null and the next call to more() starts over
    // through play().
    program_.reset();
    program_ = app::Program::create(settings, error);
    if (!program_) {
        ADD_FAILURE() << "the program did not start: " << error;
        if (exitCode) *exitCode = 2;
        return "";
    }
    program_->engine().random().seed(seed_);
    return run(script, exitCode);
}

std::string Scenario::more(const std::string& script, int* exitCode) {
    if (!program_) return play(script, exitCode);
    return run(script, exitCode);
}

std::string Scenario::run(const std::string& script, int* exitCode) {
    std::ostringstream out;
    // The runner lasts for one script, while the program stays for the next.
    engine::Runner runner(program_->engine(), out, 1.0 / 60);
    program_->addRunnerCommands(runner);
    std::istringstream in(script);
    int code = runner.run(in);
    // A caller that passes exitCode judges the code itself; without it, a nonzero code fails the
    // test.
    if (exitCode) *exitCode = code;
    else if (code != 0) ADD_FAILURE() << "script failed:\n" << out.str();
    return out.str();
}

engine::Node& Scenario::node(const std::string& path) {
    // Returned on every miss so that the reference is valid. It is static, so a change made to it
    // shows in later misses too.
    static engine::Node none("(missing)");
    engine::Screen* screen = program_ ? program_->engine().screen() : nullptr;
    if (!screen) {
        ADD_FAILURE() << "no screen is open to find " << path;
        return none;
    }
    std::string error;
    engine::Node* n = engine::findPath(screen->root(), path, &error);
    if (!n) ADD_FAILURE() << error;
    return n ? *n : none;
}

std::vector<std::string> screensWithDesigns() {
    std::vector<std::string> names;
    for (const std::string& name : shell::screenOrder())
        if (std::filesystem::exists(std::string(MARVINDO_DESIGNS_DIR) + "/" + name + ".json")) names.push_back(name);
    return names;
}

std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

std::string lastLineStartingWith(const std::string& output, const std::string& prefix, std::source_location where) {
    auto lines = linesStartingWith(output, prefix);
    if (!lines.empty()) return lines.back();
    // The output's last lines say what came instead.
    size_t from = output.size();
    // Each turn moves `from` back to the start of the line before, up to 12 lines. Starting at
    // from - 2 skips the newline that ends that line: in "a\nb\n" `from` goes from 4 to 2, then to
    // 0.
    for (int n = 0; n < 12 && from > 0; ++n) {
        const size_t newline = from >= 2 ? output.rfind('\n', from - 2) : std::string::npos;
        from = newline == std::string::npos ? 0 : newline + 1;
    }
    ADD_FAILURE_AT(where.file_name(), int(where.line()))
        << "no line starting with \"" << prefix << "\" in the output"
        << (output.empty() ? std::string(", which is empty") : ", which ends:\n" + output.substr(from));
    return "";
}

std::string lastSound(const std::string& output, std::source_location where) {
    return lastLineStartingWith(output, "sound ", where);
}


int countLines(const std::string& output, const std::string& line) {
    const std::vector<std::string> lines = linesStartingWith(output, line);
    // The prefix filter also lets longer lines through, so equality is checked here: "sound ab"
    // does not count as "sound a".
    return int(std::count(lines.begin(), lines.end(), line));
}

int saves(const std::string& output) { return int(linesStartingWith(output, "log: VAMOS SALVAR OS DADOS!!").size()); }

namespace {

std::set<std::string> wordsOf(const std::string& text, int (*toCase)(int)) {
    std::set<std::string> out;
    std::string w;
    // The added space closes a word that ends the text. Anything but a letter separates words, so
    // "Fase2 ok" in lower case gives "fase" and "ok".
    for (char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) w += char(toCase(static_cast<unsigned char>(c)));
        else if (!w.empty()) out.insert(std::exchange(w, std::string()));
    }
    return out;
}

}  // namespace

std::set<std::string> lowerCaseWords(const std::string& text) { return wordsOf(text, ::tolower); }
std::set<std::string> upperCaseWords(const std::string& text) { return wordsOf(text, ::toupper); }

nlohmann::json lastState(const std::string& output) {
    auto lines = linesStartingWith(output, "state ");
    // Without a state line the result is an empty object, not a failure.
    if (lines.empty()) return nlohmann::json::object();
    // Skips the six characters of "state "; text after them that is not valid JSON makes parse
    // throw.
    return nlohmann::json::parse(lines.back().substr(6));
}

}  // namespace testing_support
