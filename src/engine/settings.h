#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// Named text settings with built-in defaults. A settings file (NAME=VALUE lines,
// '#' comments) and then command-line overrides replace the defaults.
class Settings {
public:
    Settings();

    const std::string& get(const std::string& name) const;
    double number(const std::string& name, double fallback) const;
    void set(const std::string& name, std::string value);
    bool known(const std::string& name) const;

    // Returns an error text, or nothing when the file was read (a missing file is no error).
    std::optional<std::string> loadFile(const std::string& text, const std::string& origin);
    // "NAME=VALUE"; returns an error text when the form is wrong.
    std::optional<std::string> applyAssignment(const std::string& assignment);

    // Names whose values must never reach a log line or a screen.
    static bool isSecret(const std::string& name);

    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

std::string defaultDataDir();

}  // namespace engine
