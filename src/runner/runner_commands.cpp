// The runner's own commands: one handler each, and the table that names them.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/engine.h"
#include "runner/runner.h"
#include "runner/screen_dump.h"

namespace engine {

namespace {

using Args = std::vector<std::string>;

// Prints a node before its children, two spaces deeper per level. Scale is printed only when it
// differs from 1, and a widget only when the node has one, so plain nodes stay short.
void printTree(std::ostream& out, const Node& n, int depth) {
    out << "tree " << std::string(size_t(depth) * 2, ' ') << n.name();
    if (!n.activeSelf()) out << " [inactive]";
    if (n.label) out << " label=\"" << n.label->text << "\"";
    if (n.input) out << " input=\"" << n.input->text << "\"";
    if (n.button) out << (n.button->interactable ? " button" : " button[disabled]");
    if (n.dropdown) {
        out << " dropdown=" << n.dropdown->value;
        // The value may lie outside the options; then only the number is printed. With options A
        // and B, value 1 prints as dropdown=1"B".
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

// The text after the word `after` in `rest`, without the blanks before it.
std::string textAfter(const std::string& rest, const std::string& after) {
    // The word must occur in rest, which holds for the callers since they pass the first argument
    // of that same rest. Only the blanks in front are dropped: "Form/Name  Ana  Maria" after
    // "Form/Name" gives "Ana  Maria", inner blanks kept.
    std::string text = rest.substr(rest.find(after) + after.size());
    auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first);
}

// Handlers run only with a screen open when their row says so, and with at least the
// row's number of words.
Screen& screenOf(Runner& r) { return *r.engine().screen(); }

// Opens position 0 and applies the opening at once instead of leaving it to a later frame, so the
// next script line can already work on the screen.
bool start(Runner& r, const Args&, const std::string&, std::string&) {
    r.engine().open(0);
    r.engine().applyPendingOpen();
    return true;
}

bool open(Runner& r, const Args& args, const std::string&, std::string& error) {
    // A negative position means the table has no such screen. Checking first makes a misspelt name
    // fail on its own script line.
    if (r.engine().table().position(args[0]) < 0) {
        error = "no screen named '" + args[0] + "'";
        return false;
    }
    r.engine().open(args[0]);
    r.engine().applyPendingOpen();
    return true;
}

// The time is turned into a number of frames. At 1/60 second per frame, 0.5 seconds gives 30
// frames and 0.01 seconds gives 0.6, rounded up to 1; 0 gives none. The tiny amount subtracted
// before rounding keeps a quotient such as 30.0000000001, a mere rounding error, from becoming 31
// frames.
bool wait(Runner& r, const Args& args, const std::string&, std::string& error) {
    char* end = nullptr;
    // strtod stops at the first character it can't use, so a word like "2s" leaves end short of
    // the terminator and is refused.
    double secs = std::strtod(args[0].c_str(), &end);
    // The frame count must fit an int (and NaN compares false with everything).
    if (!end || *end || !(secs >= 0 && secs / r.frameTime() < double(INT_MAX))) {
        error = "wait needs a number of seconds";
        return false;
    }
    // Whole frames, rounded up: a wait shorter than a frame still lets one pass.
    r.frames(int(std::ceil(secs / r.frameTime() - 1e-9)));
    return true;
}

bool frames(Runner& r, const Args& args, const std::string&, std::string&) {
    // atoi turns a word that is not a number into 0, and a count of 0 or less runs no frame.
    r.frames(std::atoi(args[0].c_str()));
    return true;
}

// Press and release are queued together at the same point and handed to one single frame. The
// events carry the middle of the object, not the object itself.
bool tap(Runner& r, const Args& args, const std::string&, std::string& error) {
    Node* n = findPath(screenOf(r).root(), args[0], &error);
    if (!n) return false;
    Vec2 c = n->worldRect().center();
    r.engine().input().queue({InputEvent::Kind::PointerDown, c, {}, 0});
    r.engine().input().queue({InputEvent::Kind::PointerUp, c, {}, 0});
    r.frames(1);
    return true;
}

// Takes eight frames: one for the press, six for the moves and one for the release. Both paths are
// resolved before the press, so a wrong target path can't leave the pointer held down. The two
// middles are also taken beforehand, so a target that moves during the drag is not followed.
bool drag(Runner& r, const Args& args, const std::string&, std::string& error) {
    Screen& s = screenOf(r);
    Node* from = findPath(s.root(), args[0], &error);
    if (!from) return false;
    Node* to = findPath(s.root(), args[1], &error);
    if (!to) return false;
    Vec2 a = from->worldRect().center(), b = to->worldRect().center();
    Input& in = r.engine().input();
    in.queue({InputEvent::Kind::PointerDown, a, {}, 0});
    r.frames(1);
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        // t runs from 1/6 to 1, so the last move lands on the target a frame before the release
        // there. From x 0 to x 60 the moves are at 10, 20, 30, 40, 50 and 60.
        float t = float(i) / steps;
        in.queue({InputEvent::Kind::PointerMove, a + (b - a) * t, {}, 0});
        r.frames(1);
    }
    in.queue({InputEvent::Kind::PointerUp, b, {}, 0});
    r.frames(1);
    return true;
}

bool type(Runner& r, const Args& args, const std::string& rest, std::string& error) {
    Screen& s = screenOf(r);
    Node* n = findPath(s.root(), args[0], &error);
    if (!n) return false;
    if (!n->input) {
        error = "'" + n->path() + "' is not a text input field";
        return false;
    }
    // The text comes from the raw rest, so blanks inside it survive without quotes. With only a
    // path given, the text is empty.
    std::string text = args.size() >= 2 ? textAfter(rest, args[0]) : "";
    // Removes just the outer pair of quotes and leaves inner ones. The length check keeps a lone
    // quote character from counting as both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    // The finger taps the field first; a field that takes no tap takes no text.
    Node* h = Input::hit(s.root(), n->worldRect().center());
    // The topmost hit may be the field or one of its direct children. Otherwise nothing is typed,
    // yet the frame still runs and the command succeeds, so a script that relies on the text has
    // to check for it afterwards.
    bool reachable = n->activeInHierarchy() && (h == n || (h && h->parent() == n));
    if (reachable) r.engine().input().typeText(s, *n, text);
    r.frames(1);
    return true;
}

// A missing object or one without a list fails the line. An inactive list does not: no option is
// picked, the frame runs and the command succeeds.
bool choose(Runner& r, const Args& args, const std::string&, std::string& error) {
    Screen& s = screenOf(r);
    Node* n = findPath(s.root(), args[0], &error);
    if (!n) return false;
    if (!n->dropdown) {
        error = "'" + n->path() + "' is not a drop-down list";
        return false;
    }
    int index = std::atoi(args[1].c_str());
    if (n->activeInHierarchy()) r.engine().input().choose(s, *n, index);
    r.frames(1);
    return true;
}

bool back(Runner& r, const Args&, const std::string&, std::string&) {
    r.engine().input().queue({InputEvent::Kind::Back, {}, {}, 0});
    r.frames(1);
    return true;
}

// Finds the component of the open screen that serves the operation and runs it with at most one
// argument. Everything after the operation's name is that one argument, so "call say two words"
// passes the single text "two words".
bool call(Runner& r, const Args& args, const std::string& rest, std::string& error) {
    Screen& s = screenOf(r);
    Component* c = s.serving(nullptr, args[0]);
    if (!c) {
        error = "no component on '" + s.name() + "' has an operation '" + args[0] + "'";
        return false;
    }
    OpArg arg;
    if (args.size() >= 2) {
        std::string word = textAfter(rest, args[0]);
        int i = 0;
        bool isInt = false, b = false, isBool = false;
        // Quotes force a text: "5" in quotes arrives as a text, a bare 5 as an integer and a bare
        // true as a boolean. The quoted form skips parseArgWord, so both flags stay false.
        bool quoted = word.size() >= 2 && word.front() == '"' && word.back() == '"';
        if (quoted) word = word.substr(1, word.size() - 2);
        else parseArgWord(word, i, isInt, b, isBool);
        if (isInt) arg = i;
        else if (isBool) arg = b;
        else arg = word;
    }
    if (!s.run(*c, args[0], arg)) {
        error = "operation '" + args[0] + "' was not run (see the log)";
        return false;
    }
    // The operation may have asked for another screen; applying that here lets the next script
    // line see it. It comes last because s and c belong to the screen that was open before.
    r.engine().applyPendingOpen();
    return true;
}

// With no screen open the line keeps its three parts, with "(none)" as the name and -1 as the
// position, so its readers need no special case.
bool screen(Runner& r, const Args&, const std::string&, std::string&) {
    if (Screen* s = r.engine().screen()) r.out() << "screen " << s->name() << " " << s->position() << "\n";
    else r.out() << "screen (none) -1\n";
    return true;
}

bool tree(Runner& r, const Args& args, const std::string&, std::string& error) {
    Screen& s = screenOf(r);
    Node* n = args.empty() ? &s.root() : findPath(s.root(), args[0], &error);
    if (!n) return false;
    printTree(r.out(), *n, 0);
    return true;
}

// The open screen as it stands, or a screen as its design builds it (no component run
// yet), written to FILE in full (see dumpScreen), then where every object stands.
bool dump(Runner& r, const Args& args, const std::string&, std::string& error) {
    // Binary mode keeps "\n" the same on every platform, so dumps made on different systems can be
    // compared byte for byte. An existing file is emptied here, before the screen is looked up.
    std::ofstream file(args[0], std::ios::binary);
    if (!file) {
        error = "cannot write " + args[0];
        return false;
    }
    if (args.size() < 2) {
        // The table row can't demand an open screen, because the form with a SCREEN name works
        // without one; this form has to check for itself.
        if (!r.engine().screen()) {
            error = "no screen is open";
            return false;
        }
        // No layout pass is made here: the places are written as the frames run so far have left
        // them.
        dumpScreen(file, *r.engine().screen());
        dumpPlaces(file, *r.engine().screen());
    } else {
        Engine& e = r.engine();
        const int position = e.table().position(args[1]);
        if (position < 0) {
            error = "no screen named '" + args[1] + "'";
            return false;
        }
        // The built screen belongs to this function alone and goes away when it returns; the
        // engine's open screen is not replaced. A build that throws and one that returns null both
        // end at the null check below.
        std::unique_ptr<Screen> built;
        try {
            built = e.designs().build(e, args[1], position, error);
        } catch (const std::exception& x) {
            error = x.what();
        }
        if (!built) return false;
        // The objects as the design sets them, then where they stand once laid out.
        dumpScreen(file, *built);
        applyLayouts(built->root());
        dumpPlaces(file, *built);
    }
    // Output is buffered, so a full disk may show only when the last of it is written. Closing
    // first brings such a failure into the stream state tested next.
    file.close();
    if (!file) {
        error = "cannot write " + args[0];
        return false;
    }
    return true;
}

bool sounds(Runner& r, const Args&, const std::string&, std::string&) {
    for (const std::string& p : r.engine().sound().takePlays()) r.out() << "sound " << p << "\n";
    return true;
}

// Reads the runner's live table, so commands added or replaced through addCommand are listed too.
bool help(Runner& r, const Args&, const std::string&, std::string&) {
    for (const Runner::CommandEntry& c : r.commands()) {
        r.out() << "help " << c.name;
        if (!c.shape.empty()) r.out() << " " << c.shape;
        if (!c.help.empty()) r.out() << ": " << c.help;
        r.out() << "\n";
    }
    return true;
}

}  // namespace

// Runs while the runner's constructor is still setting up its members, before commands_ exists. It
// may therefore only keep the reference for later and must not use the runner here. The handlers
// hold that reference for good, which is why a runner can't be copied.
std::vector<Runner::CommandEntry> builtInCommands(Runner& runner) {
    using Handler = bool (*)(Runner&, const Args&, const std::string&, std::string&);
    struct Row {
        const char* name;
        const char* shape;
        size_t minArgs;
        bool needsScreen;
        Handler run;
        const char* help;
    };
    // The order of the rows is the order of the help list. Handlers index args without checking,
    // so minArgs must cover each word a handler reads unconditionally: drag reads args[1] and
    // needs 2, while type needs 1 because its text is optional.
    static const Row rows[] = {
        {"start", "", 0, false, start, "open the first screen"},
        {"open", "NAME", 1, false, open, "open the screen of that name"},
        {"wait", "SECONDS", 1, false, wait, "run the frames of that much time, rounded up to whole frames"},
        {"frames", "N", 1, false, frames, "run N frames"},
        {"tap", "PATH", 1, true, tap, "tap the middle of the object, then run a frame"},
        {"drag", "PATH TARGET_PATH", 2, true, drag, "drag from the object to the target over eight frames"},
        {"type", "PATH TEXT", 1, true, type, "tap the text field and type the text, then run a frame"},
        {"choose", "PATH INDEX", 2, true, choose, "pick option INDEX of the drop-down list, then run a frame"},
        {"back", "", 0, false, back, "press the back key, then run a frame"},
        {"call", "OPERATION [ARG]", 1, true, call,
         "run an operation of the screen with a whole number, true/false or a text"},
        {"screen", "", 0, false, screen, "print the open screen's name and position"},
        {"tree", "[PATH]", 0, true, tree, "print the objects of the screen (or under PATH) with their state"},
        {"dump", "FILE [SCREEN]", 1, false, dump,
         "write every object of the open screen (or of SCREEN as its design builds it) with all its settings"},
        {"sounds", "", 0, false, sounds, "print the sounds played since the last time"},
        {"help", "", 0, false, help, "list the commands"},
    };
    std::vector<Runner::CommandEntry> table;
    for (const Row& row : rows) {
        Handler run = row.run;
        // The values are matched to the fields of CommandEntry by position, so a change of field
        // order there must be made here as well.
        table.push_back({row.name, row.shape, row.minArgs, row.needsScreen, row.help,
                         [&runner, run](const Args& args, const std::string& rest, std::string& error) {
                             return run(runner, args, rest, error);
                         }});
    }
    return table;
}

}  // namespace engine
