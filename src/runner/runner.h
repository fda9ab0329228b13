#pragma once
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class Engine;

// The headless runner: drives the engine from a script, one command per line, on a
// virtual clock. Log lines are printed as "log: LINE" in order with the output.
class Runner {
public:
    // `args` are the words after the command; `rest` is the raw text after it.
    using Command = std::function<bool(const std::vector<std::string>& args, const std::string& rest,
                                       std::string& error)>;

    // One row of the command table.
    struct CommandEntry {
        std::string name;
        std::string shape;         // the argument words as the usage line shows them ("PATH TARGET_PATH")
        size_t minArgs = 0;        // with fewer words the command fails with "usage: NAME SHAPE"
        bool needsScreen = false;  // refused while no screen is open
        std::string help;
        Command run;
    };

    Runner(Engine& engine, std::ostream& out, double frameTime);
    ~Runner();
    Runner(const Runner&) = delete;  // the table's handlers hold on to this runner
    Runner& operator=(const Runner&) = delete;
    // Adds a row to the table, or replaces the row of the same name.
    void addCommand(CommandEntry entry);
    void addCommand(const std::string& name, Command command);
    const std::vector<CommandEntry>& commands() const { return commands_; }

    // Runs every line; returns 0, or 1 after printing "error: line N: ..." on the first failure.
    int run(std::istream& script);
    bool execute(const std::string& line, std::string& error);

    void frames(int count);
    Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    double frameTime() const { return frameTime_; }

    // Splits a command line into words; "double quotes" group words.
    static std::vector<std::string> split(const std::string& line);

private:
    const CommandEntry* find(const std::string& name) const;

    Engine& engine_;
    std::ostream& out_;
    double frameTime_;
    std::vector<CommandEntry> commands_;
};

// The commands every runner has (start, open, wait, tap, ...), in the order `help` lists them.
std::vector<Runner::CommandEntry> builtInCommands(Runner& runner);

// Reads a script argument: an integer, true/false, or else a text.
bool parseArgWord(const std::string& word, int& asInt, bool& isInt, bool& asBool, bool& isBool);

}  // namespace engine
