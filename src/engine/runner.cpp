/*
 * Drives the engine from a text script: run reads the lines, execute takes each one apart and
 * carries out one command, and frames moves virtual time on in equal steps. Commands that act as a
 * user queue input and then run frames, so that its effects can show before the next line is read.
 * A failure travels up as false plus an error text, and run prints it and stops. While a runner
 * lives it is also the log's sink, which puts log lines and command output into one stream in
 * order.
 */
#include "engine/runner.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <sstream>

#include "engine/engine.h"
#include "engine/http.h"

namespace engine {

namespace {

// Depth first, parent before children, two spaces per level. Inactive objects are printed with
// their subtrees; the mark goes by the object's own flag, so a child of an inactive parent carries
// no mark of its own.
void printTree(std::ostream& out, const Node& n, int depth) {
    out << "tree " << std::string(size_t(depth) * 2, ' ') << n.name();
    if (!n.activeSelf()) out << " [inactive]";
    if (n.label) out << " label=\"" << n.label->text << "\"";
    if (n.input) out << " input=\"" << n.input->text << "\"";
    if (n.button) out << (n.button->interactable ? " button" : " button[disabled]");
    if (n.dropdown) {
        out << " dropdown=" << n.dropdown->value;
        // A value outside the options is printed as the bare number, without indexing the list.
        if (n.dropdown->value >= 0 && n.dropdown->value < int(n.dropdown->options.size()))
            out << "\"" << n.dropdown->options[size_t(n.dropdown->value)] << "\"";
    }
    if (n.image && !n.image->picture.empty()) out << " picture=\"" << n.image->picture << "\"";
    if (n.animator)
        for (auto& [k, v] : n.animator->params) out << " " << k << "=" << v;
    if (n.scale.x != 1 || n.scale.y != 1) out << " scale=" << n.scale.x << "," << n.scale.y;
    out << "\n";
    for (int i = 0; i < n.childCount(); ++i) printTree(out, *n.child(i), depth + 1);
}

}  // namespace

// The flags carry the answer: both false means the word is a text. asInt and asBool are written
// only when their flag is set, so the caller must look at the flags first.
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
        // The number must use up the whole word: "12" gives 12, while "12a" stops at the 'a' and
        // stays a text.
        if (end && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX) {
            isInt = true;
            asInt = int(v);
        }
    }
    return true;
}

// A frame time of zero or less falls back to 1/60 s, because frames are counted by dividing by it.
Runner::Runner(Engine& engine, std::ostream& out, double frameTime)
    : engine_(engine), out_(out), frameTime_(frameTime > 0 ? frameTime : 1.0 / 60) {
    engine_.log().setSink([this](const std::string& line) { out_ << "log: " << line << "\n"; });
}

// The sink captured this runner, so it must be taken out of the log before the runner is gone.
Runner::~Runner() { engine_.log().setSink(nullptr); }

// Adding a name again replaces the earlier command.
void Runner::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

// A quote groups only at the start of a word: a"b c" gives the two words a"b and c". There are no
// escapes, "" gives an empty word, and an unclosed quote runs to the end of the line.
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
            // Steps over the closing quote. After an unclosed one this goes past the end, which
            // the bounds checks in the loops allow.
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

// A count of zero or less runs nothing.
void Runner::frames(int count) {
    for (int i = 0; i < count; ++i) {
        // Virtual time runs ahead of real sockets: while a transfer is in flight, give
        // it a moment of real time before each frame (bounded, so a script never hangs).
        if (HttpClient* http = engine_.http(); http && http->inFlight() > 0) http->waitForActivity(10);
        engine_.frame(frameTime_);
    }
}

bool Runner::tapAt(const std::string& path, std::string& error) {
    Screen* s = engine_.screen();
    if (!s) {
        error = "no screen is open";
        return false;
    }
    Node* n = findPath(s->root(), path, &error);
    if (!n) return false;
    Vec2 c = n->worldRect().center();
    // The events carry a position, not the object: the path only supplies the point. Press and
    // release are queued together, so one frame gets both.
    engine_.input().queue({InputEvent::Kind::PointerDown, c, {}, 0});
    engine_.input().queue({InputEvent::Kind::PointerUp, c, {}, 0});
    frames(1);
    return true;
}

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
    // rest keeps the inner spaces and quotes that split drops; only its two ends are trimmed,
    // including a '\r' at the end.
    if (auto at = line.find(cmd); at != std::string::npos) {
        rest = line.substr(at + cmd.size());
        auto first = rest.find_first_not_of(" \t");
        rest = first == std::string::npos ? "" : rest.substr(first);
        auto last = rest.find_last_not_of(" \t\r");
        rest = last == std::string::npos ? "" : rest.substr(0, last + 1);
    }
    auto need = [&](size_t n, const char* form) {
        if (args.size() < n) {
            error = std::string("usage: ") + form;
            return false;
        }
        return true;
    };
    // Read before the command does anything. Frames or an open can replace the screen, so no
    // branch below may use this pointer after running them.
    Screen* s = engine_.screen();

    if (cmd == "start") {
        engine_.open(0);
        // Applies the request at once instead of leaving it pending, so that the next script line
        // already meets the new screen.
        engine_.applyPendingOpen();
        return true;
    }
    if (cmd == "open") {
        if (!need(1, "open NAME")) return false;
        if (engine_.table().position(args[0]) < 0) {
            error = "no screen named '" + args[0] + "'";
            return false;
        }
        engine_.open(args[0]);
        engine_.applyPendingOpen();
        return true;
    }
    if (cmd == "wait") {
        if (!need(1, "wait SECONDS")) return false;
        char* end = nullptr;
        double secs = std::strtod(args[0].c_str(), &end);
        // The frame count must fit an int (and NaN compares false with everything).
        if (!end || *end || !(secs >= 0 && secs / frameTime_ < double(INT_MAX))) {
            error = "wait needs a number of seconds";
            return false;
        }
        // Rounds up so that at least the asked time passes. The small subtraction absorbs division
        // error: 90.0000000001 frames gives 90, not 91, while 90.5 still gives 91.
        frames(int(std::ceil(secs / frameTime_ - 1e-9)));
        return true;
    }
    if (cmd == "frames") {
        if (!need(1, "frames N")) return false;
        frames(std::atoi(args[0].c_str()));
        return true;
    }
    if (cmd == "screen") {
        if (!s) out_ << "screen (none) -1\n";
        else out_ << "screen " << s->name() << " " << s->position() << "\n";
        return true;
    }
    if (cmd == "back") {
        engine_.input().queue({InputEvent::Kind::Back, {}, {}, 0});
        frames(1);
        return true;
    }
    if (cmd == "sounds") {
        for (const std::string& p : engine_.sound().takePlays()) out_ << "sound " << p << "\n";
        return true;
    }
    // The place of this lookup sets the precedence: added commands cannot replace the ones above,
    // but they do replace those below, such as tree or tap, and they run even with no screen open.
    if (commands_.count(cmd)) return commands_[cmd](args, rest, error);
    if (!s) {
        error = "no screen is open (use start or open first)";
        return false;
    }
    if (cmd == "tree") {
        Node* n = args.empty() ? &s->root() : findPath(s->root(), args[0], &error);
        if (!n) return false;
        printTree(out_, *n, 0);
        return true;
    }
    if (cmd == "tap") {
        if (!need(1, "tap PATH")) return false;
        return tapAt(args[0], error);
    }
    if (cmd == "drag") {
        if (!need(2, "drag PATH TARGET_PATH")) return false;
        Node* from = findPath(s->root(), args[0], &error);
        if (!from) return false;
        Node* to = findPath(s->root(), args[1], &error);
        if (!to) return false;
        // Both centres are taken before the first frame, so the route stays fixed if the object
        // moves along, and the nodes are not touched once frames run.
        Vec2 a = from->worldRect().center(), b = to->worldRect().center();
        Input& in = engine_.input();
        in.queue({InputEvent::Kind::PointerDown, a, {}, 0});
        frames(1);
        const int steps = 6;
        // One move per frame, the last exactly on the target: from x = 0 to 60 the moves are at
        // 10, 20, 30, 40, 50 and 60. With press and release a drag takes eight frames.
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / steps;
            in.queue({InputEvent::Kind::PointerMove, a + (b - a) * t, {}, 0});
            frames(1);
        }
        in.queue({InputEvent::Kind::PointerUp, b, {}, 0});
        frames(1);
        return true;
    }
    if (cmd == "type") {
        if (!need(1, "type PATH TEXT")) return false;
        Node* n = findPath(s->root(), args[0], &error);
        if (!n) return false;
        if (!n->input) {
            error = "'" + n->path() + "' is not a text input field";
            return false;
        }
        // Taken from rest, not from args, so that several words and the spaces between them
        // survive.
        std::string text = args.size() >= 2 ? rest.substr(rest.find(args[0]) + args[0].size()) : "";
        auto first = text.find_first_not_of(" \t");
        text = first == std::string::npos ? "" : text.substr(first);
        // One outer pair of quotes is removed, which lets a text keep spaces at its ends.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        // The finger taps the field first; a field that takes no tap takes no text.
        Node* h = Input::hit(s->root(), n->worldRect().center());
        // The hit may be the field or a direct child of it. If it is anything else, nothing is
        // typed, yet the frame still runs and the command succeeds.
        bool reachable = n->activeInHierarchy() && (h == n || (h && h->parent() == n));
        if (reachable) engine_.input().typeText(*s, *n, text);
        frames(1);
        return true;
    }
    if (cmd == "choose") {
        if (!need(2, "choose PATH INDEX")) return false;
        Node* n = findPath(s->root(), args[0], &error);
        if (!n) return false;
        if (!n->dropdown) {
            error = "'" + n->path() + "' is not a drop-down list";
            return false;
        }
        int index = std::atoi(args[1].c_str());
        // On an object that is not showing, nothing is chosen, but the command still succeeds.
        if (n->activeInHierarchy()) engine_.input().choose(*s, *n, index);
        frames(1);
        return true;
    }
    if (cmd == "call") {
        if (!need(1, "call OPERATION [ARG]")) return false;
        Component* c = s->serving(nullptr, args[0]);
        if (!c) {
            error = "no component on '" + s->name() + "' has an operation '" + args[0] + "'";
            return false;
        }
        OpArg arg;
        if (args.size() >= 2) {
            std::string word = rest.substr(rest.find(args[0]) + args[0].size());
            auto first = word.find_first_not_of(" \t");
            word = first == std::string::npos ? "" : word.substr(first);
            int i = 0;
            bool isInt = false, b = false, isBool = false;
            // Quotes force a text: 12 is passed as an integer, "12" as a string. Unquoted words
            // that are neither number nor true/false go over as one text.
            bool quoted = word.size() >= 2 && word.front() == '"' && word.back() == '"';
            if (quoted) word = word.substr(1, word.size() - 2);
            else parseArgWord(word, i, isInt, b, isBool);
            if (isInt) arg = i;
            else if (isBool) arg = b;
            else arg = word;
        }
        if (!s->run(*c, args[0], arg)) {
            error = "operation '" + args[0] + "' was not run (see the log)";
            return false;
        }
        // The operation may have asked for another screen; it opens here, without waiting for a
        // frame.
        engine_.applyPendingOpen();
        return true;
    }
    error = "unknown command '" + cmd + "'";
    return false;
}

// Blank and comment lines are counted too, so the reported number matches the script.
int Runner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::string error;
        // Stays false when execute throws, so the exception ends in the same failure branch below.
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
