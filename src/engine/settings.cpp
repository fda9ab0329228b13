/*
 * Keeps settings as text under fixed names, starting from the defaults the constructor fills in.
 * loadFile cuts a text into lines and hands each to applyAssignment, which replaces a value only
 * if its name is already there. The last assignment wins, so sources must be applied from weakest
 * to strongest.
 */
#include "engine/settings.h"

#include <cstdlib>
#include <sstream>

namespace engine {

// An empty variable counts as unset. The last resort is relative to the working directory.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/marvindo2";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/marvindo2";
    return "marvindo2-data";
}

// A setting needs an entry here, even an empty one, before a file or an assignment can name it.
Settings::Settings() {
    values_ = {
        {"data_dir", defaultDataDir()},
        {"account_host", "http://127.0.0.1:8080"},
        {"branch_host", "http://127.0.0.1:8080"},
        {"form_key", "HBWRPOTC4178"},
        {"partner_form_key", "Wk7pLm2XvB"},
        {"partner_email_suffix", "@arvel.com.br"},
        {"library_name", "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"},
        {"analytics_url", ""},
        {"http_connect_timeout", "5"},
        {"http_total_timeout", "15"},
        {"http_max_reply_bytes", "1048576"},
        {"designs_dir", ""},
        {"reduce_motion", "false"},
        {"voice", "rms"},  // the voice the voice pack is made with
    };
}

const std::string& Settings::get(const std::string& name) const {
    static const std::string empty;
    auto it = values_.find(name);
    return it == values_.end() ? empty : it->second;
}

// The whole text must be a number: "15" gives 15, while "15s" or an empty value gives the
// fallback.
double Settings::number(const std::string& name, double fallback) const {
    const std::string& text = get(name);
    if (text.empty()) return fallback;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    return (end && *end == '\0') ? value : fallback;
}

// Does not check the name, unlike applyAssignment.
void Settings::set(const std::string& name, std::string value) { values_[name] = std::move(value); }

bool Settings::known(const std::string& name) const { return values_.count(name) != 0; }

bool Settings::isSecret(const std::string& name) { return name == "form_key" || name == "partner_form_key"; }

// Splits at the first '=', so a value may hold more of them: a=b=c sets a to "b=c". Spaces around
// '=' are not trimmed.
std::optional<std::string> Settings::applyAssignment(const std::string& assignment) {
    auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return "expected NAME=VALUE, got '" + assignment + "'";
    std::string name = assignment.substr(0, eq);
    if (!known(name)) return "unknown setting '" + name + "'";
    set(name, assignment.substr(eq + 1));
    return std::nullopt;
}

// Stops at the first bad line; the lines before it stay applied.
std::optional<std::string> Settings::loadFile(const std::string& text, const std::string& origin) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        // A '#' later in the line belongs to the value.
        if (first == std::string::npos || line[first] == '#') continue;
        auto last = line.find_last_not_of(" \t\r");
        if (auto error = applyAssignment(line.substr(first, last - first + 1)))
            return origin + ":" + std::to_string(number) + ": " + *error;
    }
    return std::nullopt;
}

}  // namespace engine
