// Every picture a design gives a word (an object named by the English words it shows, or a
// card so named holding the picture) is listed in designs/picture-words.tsv with that word
// and the screens that use it, so that a person can read all of them in one place and judge
// whether each picture shows its word to a child; a row that no screen uses any more fails.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "shell/screen_order.h"
#include "support/scenario.h"

namespace {

using Uses = std::map<std::pair<std::string, std::string>, std::set<std::string>>;  // (word, picture) -> screens

// Object names that say what an object is for, not what it shows.
bool aWord(const std::string& name) {
    static const std::regex word("[a-z][a-z' .-]*[a-z]", std::regex::icase);
    static const std::set<std::string> roles = {
        "icone", "marca", "certo_marca", "marca_certo", "trofeu", "estrela", "cadeado", "destaque", "toque",
        "figura", "imagem", "pessoa", "objeto", "enunciado", "resposta", "mascote", "menino", "roxo", "verde",
        "azul", "saturno", "terra", "arrow", "seta", "icon", "foguete", "lua", "nave", "planeta", "roda", "sol", "pista"};
    if (!std::regex_match(name, word) || roles.count(name) || name.rfind("btn", 0) == 0) return false;
    // Upper-case names are answer keys (jogo3's APPL, BREA ...), not words shown.
    return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

void collect(const engine::Node& n, const std::string& screen, Uses& uses) {
    if (n.image && !n.image->picture.empty()) {
        static const std::set<std::string> holders = {"figura", "imagem", "pessoa", "objeto"};
        std::string word = n.name();
        if (holders.count(word) && n.parent()) word = n.parent()->name();
        if (aWord(word)) {
            for (char& c : word) c = char(std::tolower((unsigned char)c));
            uses[{word, n.image->picture}].insert(screen);
        }
    }
    for (int i = 0; i < n.childCount(); ++i) collect(*n.child(i), screen, uses);
}

Uses listed() {
    std::ifstream in(std::string(MARVINDO_DESIGNS_DIR) + "/picture-words.tsv");
    EXPECT_TRUE(in) << "designs/picture-words.tsv is missing";
    Uses rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string word, picture, screens, screen;
        std::getline(fields, word, '\t');
        std::getline(fields, picture, '\t');
        std::getline(fields, screens);
        std::istringstream each(screens);
        while (each >> screen) rows[{word, picture}].insert(screen);
    }
    return rows;
}

TEST(PictureWords, EveryWordedPictureIsInTheTable) {
    Uses used;
    for (const std::string& name : testing_support::screensWithDesigns()) {
        testing_support::Scenario scenario;
        scenario.play("open " + name + "\n");
        ASSERT_NE(scenario.program().engine().screen(), nullptr) << name;
        collect(scenario.program().engine().screen()->root(), name, used);
    }
    ASSERT_FALSE(used.empty());
    const Uses table = listed();
    std::string missing, stale;
    for (const auto& [key, screens] : used) {
        auto row = table.find(key);
        for (const std::string& s : screens)
            if (row == table.end() || !row->second.count(s))
                missing += key.first + "\t" + key.second + "\t" + s + "\n";
    }
    for (const auto& [key, screens] : table) {
        auto use = used.find(key);
        for (const std::string& s : screens)
            if (use == used.end() || !use->second.count(s)) stale += key.first + "\t" + key.second + "\t" + s + "\n";
    }
    EXPECT_TRUE(missing.empty()) << "pictures with a word not in designs/picture-words.tsv:\n" << missing;
    EXPECT_TRUE(stale.empty()) << "rows of designs/picture-words.tsv that no screen uses:\n" << stale;
}

}  // namespace
