/*
 * Gives code that must treat the learner's fields alike one walk over them, passing each field's
 * name and a reference to it. The JSON functions and the learner file code build on this walk, and
 * learner_file.cpp also counts its steps to pair fields with stream positions. Callers branch on
 * the field type at compile time, so a field here has to be a Text, a bool or a 32-bit integer.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "record/data_model.h"

namespace record {

// Calls f(name, field) for every text, integer and boolean field of the learner state,
// in declared order (the list of learners and DB_Array are not in this walk).
template <class M, class F>
void forEachField(M& m, F&& f) {
    // M may be const or not, so the same walk serves reading and assigning. Fields whose names are
    // not in fileMemberNames, such as this one, stay out of the learner file.
    f("projectName", m.projectName);
    // A name that fileMemberNames lists must appear in this walk with the same spelling, because
    // learner_file.cpp uses the position it finds as an index.
    f("planetas_visitados", m.planetas_visitados);
    f("m1_p1", m.m1_p1);
    f("m1_p2", m.m1_p2);
    f("m1_p3", m.m1_p3);
    f("m1_p4", m.m1_p4);
    f("m1_p5", m.m1_p5);
    f("m2_p1", m.m2_p1);
    f("m2_p2", m.m2_p2);
    f("m2_p3", m.m2_p3);
    f("m2_p4", m.m2_p4);
    f("m2_p5", m.m2_p5);
    f("m3_p1", m.m3_p1);
    f("m3_p2", m.m3_p2);
    f("m3_p3", m.m3_p3);
    f("m3_p4", m.m3_p4);
    f("m3_p5", m.m3_p5);
    f("m3_p6", m.m3_p6);
    f("m4_p1", m.m4_p1);
    f("m4_p2", m.m4_p2);
    f("m4_p3", m.m4_p3);
    f("m4_p4", m.m4_p4);
    f("m4_p5", m.m4_p5);
    // learnerToJson looks for this name to decide where DB_Array goes, so renaming it would drop
    // DB_Array from the JSON.
    f("totFiles", m.totFiles);
    f("id_list", m.id_list);
    f("localidade", m.localidade);
    // matricula and email open the stream although they come later here. Moving lines in this walk
    // changes the JSON order but not the file's order.
    f("matricula", m.matricula);
    f("email", m.email);
    // Not stored, so decoding a learner file leaves the flag as it was; the progress download sets
    // it to true.
    f("logado", m.logado);
    f("ww_selo1", m.ww_selo1);
    f("ww_selo2", m.ww_selo2);
    f("ww_selo3", m.ww_selo3);
    f("ww_selo4", m.ww_selo4);
    f("my_photo", m.my_photo);
    f("ultima_rotacao", m.ultima_rotacao);
    f("PlayerCards_Array", m.PlayerCards_Array);
    f("games_feitas", m.games_feitas);
    f("games_total", m.games_total);
    f("games_tempoA", m.games_tempoA);
    f("games_tempoB", m.games_tempoB);
    f("games_tempoC", m.games_tempoC);
    f("games_tempoD", m.games_tempoD);
    f("games_tempoE", m.games_tempoE);
    f("games_tempoF", m.games_tempoF);
    f("games_tempoG", m.games_tempoG);
    f("games_tempoH", m.games_tempoH);
    f("games_pontosA", m.games_pontosA);
    f("games_pontosB", m.games_pontosB);
    f("games_pontosC", m.games_pontosC);
    f("games_pontosD", m.games_pontosD);
    f("games_pontosE", m.games_pontosE);
    f("games_pontosF", m.games_pontosF);
    f("games_pontosG", m.games_pontosG);
    f("games_pontosH", m.games_pontosH);
    // The AR family has seconds but no points, so no ar_pontos fields follow.
    f("ar_feitas", m.ar_feitas);
    f("ar_total", m.ar_total);
    f("ar_tempoA", m.ar_tempoA);
    f("ar_tempoB", m.ar_tempoB);
    f("ar_tempoC", m.ar_tempoC);
    f("cp_feitas", m.cp_feitas);
    f("cp_total", m.cp_total);
    f("cp_tempoA", m.cp_tempoA);
    f("cp_tempoB", m.cp_tempoB);
    f("cp_tempoC", m.cp_tempoC);
    f("cp_tempoD", m.cp_tempoD);
    f("cp_tempoE", m.cp_tempoE);
    f("cp_tempoF", m.cp_tempoF);
    f("cp_tempoG", m.cp_tempoG);
    f("cp_tempoH", m.cp_tempoH);
    f("cp_tempoI", m.cp_tempoI);
    f("cp_tempoJ", m.cp_tempoJ);
    f("cp_tempoK", m.cp_tempoK);
    f("cp_tempoL", m.cp_tempoL);
    f("cp_tempoM", m.cp_tempoM);
    f("cp_tempoN", m.cp_tempoN);
    f("cp_tempoO", m.cp_tempoO);
    f("cp_tempoP", m.cp_tempoP);
    f("cp_tempoQ", m.cp_tempoQ);
    f("cp_tempoR", m.cp_tempoR);
    f("cp_tempoS", m.cp_tempoS);
    f("cp_tempoT", m.cp_tempoT);
    f("cp_tempoU", m.cp_tempoU);
    f("cp_pontosA", m.cp_pontosA);
    f("cp_pontosB", m.cp_pontosB);
    f("cp_pontosC", m.cp_pontosC);
    f("cp_pontosD", m.cp_pontosD);
    f("cp_pontosE", m.cp_pontosE);
    f("cp_pontosF", m.cp_pontosF);
    f("cp_pontosG", m.cp_pontosG);
    f("cp_pontosH", m.cp_pontosH);
    f("cp_pontosI", m.cp_pontosI);
    f("cp_pontosJ", m.cp_pontosJ);
    f("cp_pontosK", m.cp_pontosK);
    f("cp_pontosL", m.cp_pontosL);
    f("cp_pontosM", m.cp_pontosM);
    f("cp_pontosN", m.cp_pontosN);
    f("cp_pontosO", m.cp_pontosO);
    f("cp_pontosP", m.cp_pontosP);
    f("cp_pontosQ", m.cp_pontosQ);
    f("cp_pontosR", m.cp_pontosR);
    f("cp_pontosS", m.cp_pontosS);
    f("cp_pontosT", m.cp_pontosT);
    f("cp_pontosU", m.cp_pontosU);
    // learnerToJson puts `users` just before this name, so it lands between cp_pontosU and
    // my_level.
    f("my_level", m.my_level);
}

// Every learner-state field by name, an absent text as null, `users` as 100 entries.
nlohmann::ordered_json learnerToJson(const DataModel& learner);
// Assigns one field from JSON (for test set-up); an error text when the name is unknown
// or the value has the wrong kind.
std::optional<std::string> setLearnerField(DataModel& learner, const std::string& name, const nlohmann::json& value);

// The members of the learner file's record, in stream order (99 names).
const std::vector<std::string>& fileMemberNames();

}  // namespace record
