/*
 * Turns the learner state into JSON, sets single fields from JSON, and lists the names the learner
 * file stores. Both JSON functions rely on the forEachField walk and treat DB_Array and `users` by
 * hand, because that walk leaves them out. The stored names are a separate list in their own
 * order, which learner_file.cpp matches to the walk by name.
 */
#include "record/learner_fields.h"

#include <type_traits>

namespace record {

namespace {

nlohmann::ordered_json textJson(const Text& t) { return t ? nlohmann::ordered_json(*t) : nlohmann::ordered_json(nullptr); }

// `last` is included: with 'C' the stem "ar_tempo" gives ar_tempoA, ar_tempoB and ar_tempoC.
std::vector<std::string> lettersNamed(const std::string& stem, char last) {
    std::vector<std::string> names;
    for (char c = 'A'; c <= last; ++c) names.push_back(stem + c);
    return names;
}

}  // namespace

nlohmann::ordered_json learnerToJson(const DataModel& learner) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    forEachField(learner, [&](const char* name, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, Text>) j[name] = textJson(field);
        else j[name] = field;
        // ordered_json keeps insertion order, so adding DB_Array right after totFiles fixes its
        // place in the output.
        if (std::string_view(name) == "totFiles") j["DB_Array"] = learner.DB_Array;
    });
    nlohmann::ordered_json users = nlohmann::ordered_json::array();
    for (const auto& u : learner.users) users.push_back(textJson(u));
    // `users` comes before `my_level` in declared order.
    nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
    // The copy exists only to slip `users` in at the right place; it depends on the walk producing
    // a key named my_level, without which `users` would be left out.
    for (auto& [k, v] : j.items()) {
        if (k == "my_level") ordered["users"] = users;
        ordered[k] = v;
    }
    return ordered;
}

std::optional<std::string> setLearnerField(DataModel& learner, const std::string& name, const nlohmann::json& value) {
    if (name == "DB_Array") {
        learner.DB_Array = value;
        return std::nullopt;
    }
    if (name == "users") {
        if (!value.is_array() || value.size() > learner.users.size()) return "users takes an array of at most 100 entries";
        // Starting from an empty list means a shorter array leaves the rest absent: 2 texts give 2
        // entries and 98 absent ones.
        learner.users = {};
        for (size_t k = 0; k < value.size(); ++k) {
            if (value[k].is_null()) continue;
            if (!value[k].is_string()) return "users entries are texts or null";
            learner.users[k] = value[k].get<std::string>();
        }
        return std::nullopt;
    }
    // Starts as the unknown-name error and is reset once a field matches, so it survives only when
    // the walk finds no such name.
    std::optional<std::string> error = "no learner field named '" + name + "'";
    forEachField(learner, [&](const char* field, auto& target) {
        if (name != field) return;
        using T = std::decay_t<decltype(target)>;
        error.reset();
        if constexpr (std::is_same_v<T, Text>) {
            if (value.is_null()) target.reset();
            else if (value.is_string()) target = value.get<std::string>();
            else error = name + " takes a text or null";
        } else if constexpr (std::is_same_v<T, bool>) {
            if (value.is_boolean()) target = value.get<bool>();
            else error = name + " takes true or false";
        } else {
            // The range is compared in 64 bits before narrowing, so 2147483648 is refused and not
            // cut down to a negative number. A value such as 3.0 is refused too, since JSON holds
            // it as a float.
            if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX)
                target = value.get<int32_t>();
            else error = name + " takes a 32-bit integer";
        }
    });
    return error;
}

const std::vector<std::string>& fileMemberNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"matricula", "email", "planetas_visitados"};
        // Group 3 has six visit flags and the others five, which makes 21 names, one for each
        // checkpoint letter A to U.
        for (int g = 1; g <= 4; ++g)
            for (int p = 1; p <= (g == 3 ? 6 : 5); ++p) n.push_back("m" + std::to_string(g) + "_p" + std::to_string(p));
        for (const char* s : {"localidade", "ww_selo1", "ww_selo2", "ww_selo3", "ww_selo4", "my_photo", "ultima_rotacao",
                              "PlayerCards_Array", "games_feitas", "games_total"})
            n.push_back(s);
        auto add = [&](const std::vector<std::string>& more) { n.insert(n.end(), more.begin(), more.end()); };
        add(lettersNamed("games_tempo", 'H'));
        add(lettersNamed("games_pontos", 'H'));
        add({"ar_feitas", "ar_total"});
        add(lettersNamed("ar_tempo", 'C'));
        add({"cp_feitas", "cp_total"});
        add(lettersNamed("cp_tempo", 'U'));
        add(lettersNamed("cp_pontos", 'U'));
        return n;
    }();
    return names;
}

}  // namespace record
