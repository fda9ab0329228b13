#pragma once
#include <functional>
#include <istream>
#include <map>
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

    Runner(Engine& engine, std::ostream& out, double frameTime);
    ~Runner();
    void addCommand(const std::string& name, Command command);

    // Runs every line; returns 0, or 1 after printing "error: line N: ..." on the first failure.
    int run(std::istream& script);
    bool execute(const std::string& line, std::string& error);

    void frames(int count);
    std::ostream& out() { return out_; }
    double frameTime() const { return frameTime_; }

    // Splits a command line into words; "double quotes" group words.
    static std::vector<std::string> split(const std::string& line);

private:
    bool tapAt(const std::string& path, std::string& error);

    Engine& engine_;
    std::ostream& out_;
    double frameTime_;
    std::map<std::string, Command> commands_;
};

// Reads a script argument: an integer, true/false, or else a text.
bool parseArgWord(const std::string& word, int& asInt, bool& isInt, bool& asBool, bool& isBool);

}  // namespace engine
