/*
 * Plays a text script against the engine, one command per line. Each line loses its comment, is
 * split into words, is looked up in the command table and is checked for an open screen and enough
 * words before its handler runs. Handlers come back to the runner to advance the engine in frames
 * of one fixed length. While the runner lives, the engine's log goes to the same stream as the
 * command output, and the first failing line ends the script.
 */
#include "runner/runner.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>

#include "engine/engine.h"
#include "engine/http.h"

namespace engine {

// The result is true for every word; the answer is in the two flags. When both are false the word
// is a plain text, and asInt and asBool are written only when their own flag is set.
bool parseArgWord(const std::string& word, int& asInt, bool& isInt, bool& asBool, bool& isBool) {
    isInt = isBool = false;
    if (word == "true" || word == "false") {
        isBool = true;
        asBool = word == "true";
        return true;
    }
    if (!word.empty()) {
        char* end = nullptr;
        long v = std::strtol(word.c_str(), &end, 10);
        // The whole word must be a number: "12" is an integer, while "12x" stops at the x and
        // stays a text. Where long has 64 bits, 3000000000 is out of range and stays a text too.
        if (end && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX) {
            isInt = true;
            asInt = int(v);
        }
    }
    return true;
}

// A frame time that is zero, negative or NaN becomes 1/60 second, so later divisions by it are
// sound. The log sink captures this runner, and the engine must outlive it.
Runner::Runner(Engine& engine, std::ostream& out, double frameTime)
    : engine_(engine), out_(out), frameTime_(frameTime > 0 ? frameTime : 1.0 / 60), commands_(builtInCommands(*this)) {
    engine_.log().setSink([this](const std::string& line) { out_ << "log: " << line << "\n"; });
}

// The sink holds a pointer to this runner, so it must be gone before the runner is.
Runner::~Runner() { engine_.log().setSink(nullptr); }

void Runner::addCommand(CommandEntry entry) {
    // A replaced row keeps its place, and so its position in the help list.
    auto same = std::find_if(commands_.begin(), commands_.end(), [&](const CommandEntry& c) { return c.name == entry.name; });
    if (same != commands_.end()) *same = std::move(entry);
    else commands_.push_back(std::move(entry));
}

void Runner::addCommand(const std::string& name, Command command) {
    CommandEntry entry;
    entry.name = name;
    entry.run = std::move(command);
    addCommand(std::move(entry));
}

// The pointer leads into commands_, and adding a row may move the rows, so it holds only until the
// next addCommand.
const Runner::CommandEntry* Runner::find(const std::string& name) const {
    for (const CommandEntry& c : commands_)
        if (c.name == name) return &c;
    return nullptr;
}

// Quotes group only at the start of a word: a"b c" gives a"b and c". A pair of quotes with nothing
// between them gives an empty word, and an unclosed quote runs to the end of the line.
std::vector<std::string> Runner::split(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') w += line[i++];
            // Steps over the closing quote; when there is none, i ends one past the size and the
            // loop conditions stop it.
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

void Runner::frames(int count) {
    for (int i = 0; i < count; ++i) {
        // Virtual time runs ahead of real sockets: while a transfer is in flight, give
        // it a moment of real time before each frame (bounded, so a script never hangs).
        if (HttpClient* http = engine_.http(); http && http->inFlight() > 0) http->waitForActivity(10);
        engine_.frame(frameTime_);
    }
}

// Blank and comment-only lines succeed without doing anything. In "tap list/#2 # second" the first
// '#' follows a slash and is kept, and the line is cut at the second.
bool Runner::execute(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    if (auto hash = line.find('#'); hash != std::string::npos) {
        // '#' starts a comment, except in a child index of a path ("list/#2").
        size_t at = hash;
        while (at != std::string::npos && at > 0 && line[at - 1] == '/') at = line.find('#', at + 1);
        if (at != std::string::npos) line = line.substr(0, at);
    }
    std::vector<std::string> words = split(line);
    if (words.empty()) return true;
    std::string cmd = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    std::string rest;
    // Handlers that take free text need it as typed, because split drops quotes and runs of
    // blanks. The rest is therefore cut from the line itself and trimmed at both ends, including
    // the '\r' of a Windows line ending.
    if (auto at = line.find(cmd); at != std::string::npos) {
        rest = line.substr(at + cmd.size());
        auto first = rest.find_first_not_of(" \t");
        rest = first == std::string::npos ? "" : rest.substr(first);
        auto last = rest.find_last_not_of(" \t\r");
        rest = last == std::string::npos ? "" : rest.substr(0, last + 1);
    }

    const CommandEntry* c = find(cmd);
    bool screenOpen = engine_.screen() != nullptr;
    // With no screen open, an unknown name gets this message as well; the unknown-command message
    // appears only once a screen is open.
    if ((!c || c->needsScreen) && !screenOpen) {
        error = "no screen is open (use start or open first)";
        return false;
    }
    if (!c) {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    if (args.size() < c->minArgs) {
        error = "usage: " + c->name + (c->shape.empty() ? "" : " " + c->shape);
        return false;
    }
    return c->run(args, rest, error);
}

// Blank and comment lines are counted too, so the printed number matches the script. When a
// command throws, ok is still false and the line fails in the usual way.
int Runner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::string error;
        bool ok = false;
        try {
            ok = execute(line, error);
        } catch (const std::exception& e) {
            // A command that throws ends the script like any other failing command.
            error = std::string("the command failed: ") + e.what();
        }
        if (!ok) {
            out_ << "error: line " << number << ": " << error << "\n";
            out_.flush();
            return 1;
        }
    }
    out_.flush();
    return 0;
}

}  // namespace engine
