/*
 * Holds a learner's identity, progress and scores as plain data, with defaults that double as the
 * state of a new learner. FunctionsClass saves and loads it through a reference, and the functions
 * in learner.cpp reset it and reach the lettered fields by slot. Some fields describe the device
 * instead of the learner and outlive a reset. Absent and empty texts are distinct values, so code
 * that reads a Text has to handle both.
 */
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace record {

// A text that may be absent, which is not the same as "".
using Text = std::optional<std::string>;

// The learner state: the one process-wide record of the learner using the device.
// Fields in their declared order, with their values at program start. The program
// owns exactly one (see the app); tests make their own.
struct DataModel {
    // First part of each learner file's name; GetUsers looks for the same text when listing, so
    // changing it hides files saved under the old one.
    Text projectName = std::string("userMV02_");
    int32_t planetas_visitados = 0;
    bool m1_p1 = false;
    bool m1_p2 = false;
    bool m1_p3 = false;
    bool m1_p4 = false;
    bool m1_p5 = false;
    bool m2_p1 = false;
    bool m2_p2 = false;
    bool m2_p3 = false;
    bool m2_p4 = false;
    bool m2_p5 = false;
    bool m3_p1 = false;
    bool m3_p2 = false;
    bool m3_p3 = false;
    bool m3_p4 = false;
    bool m3_p5 = false;
    bool m3_p6 = false;
    bool m4_p1 = false;
    bool m4_p2 = false;
    bool m4_p3 = false;
    bool m4_p4 = false;
    bool m4_p5 = false;
    int32_t totFiles = 0;
    nlohmann::json DB_Array;  // absent (null) until set
    int32_t id_list = 0;
    int32_t localidade = 0;
    // Preferred as the learner id when it has at least two characters; otherwise learnerId falls
    // back to the email.
    Text matricula = std::string();
    Text email;
    // Set by a successful Load; both resets return it to false.
    bool logado = false;
    bool ww_selo1 = false;
    bool ww_selo2 = false;
    bool ww_selo3 = false;
    bool ww_selo4 = false;
    Text my_photo = std::string();
    int32_t ultima_rotacao = 0;
    // Starts as an empty text, but clearLearner makes it absent.
    Text PlayerCards_Array = std::string();
    // Raised by finishActivity when a game slot's seconds are still 0.
    int32_t games_feitas = 0;
    // The totals start at 4, 3 and 21; clearLearner sets them to 0, while startAfresh brings these
    // start values back.
    int32_t games_total = 4;
    // Accumulated seconds for game slots A to H. Zero is also the mark of a slot not yet finished.
    int32_t games_tempoA = 0;
    int32_t games_tempoB = 0;
    int32_t games_tempoC = 0;
    int32_t games_tempoD = 0;
    int32_t games_tempoE = 0;
    int32_t games_tempoF = 0;
    int32_t games_tempoG = 0;
    int32_t games_tempoH = 0;
    // Points of the latest finish; they are replaced, not added up.
    int32_t games_pontosA = 0;
    int32_t games_pontosB = 0;
    int32_t games_pontosC = 0;
    int32_t games_pontosD = 0;
    int32_t games_pontosE = 0;
    int32_t games_pontosF = 0;
    int32_t games_pontosG = 0;
    int32_t games_pontosH = 0;
    int32_t ar_feitas = 0;
    int32_t ar_total = 3;
    // These three slots have seconds but no points fields, so slotPoints gives null for them.
    int32_t ar_tempoA = 0;
    int32_t ar_tempoB = 0;
    int32_t ar_tempoC = 0;
    int32_t cp_feitas = 0;
    int32_t cp_total = 21;
    // Slots A to U, 21 in all. A slot added here must also be added to the lists in slotSeconds
    // and slotPoints.
    int32_t cp_tempoA = 0;
    int32_t cp_tempoB = 0;
    int32_t cp_tempoC = 0;
    int32_t cp_tempoD = 0;
    int32_t cp_tempoE = 0;
    int32_t cp_tempoF = 0;
    int32_t cp_tempoG = 0;
    int32_t cp_tempoH = 0;
    int32_t cp_tempoI = 0;
    int32_t cp_tempoJ = 0;
    int32_t cp_tempoK = 0;
    int32_t cp_tempoL = 0;
    int32_t cp_tempoM = 0;
    int32_t cp_tempoN = 0;
    int32_t cp_tempoO = 0;
    int32_t cp_tempoP = 0;
    int32_t cp_tempoQ = 0;
    int32_t cp_tempoR = 0;
    int32_t cp_tempoS = 0;
    int32_t cp_tempoT = 0;
    int32_t cp_tempoU = 0;
    int32_t cp_pontosA = 0;
    int32_t cp_pontosB = 0;
    int32_t cp_pontosC = 0;
    int32_t cp_pontosD = 0;
    int32_t cp_pontosE = 0;
    int32_t cp_pontosF = 0;
    int32_t cp_pontosG = 0;
    int32_t cp_pontosH = 0;
    int32_t cp_pontosI = 0;
    int32_t cp_pontosJ = 0;
    int32_t cp_pontosK = 0;
    int32_t cp_pontosL = 0;
    int32_t cp_pontosM = 0;
    int32_t cp_pontosN = 0;
    int32_t cp_pontosO = 0;
    int32_t cp_pontosP = 0;
    int32_t cp_pontosQ = 0;
    int32_t cp_pontosR = 0;
    int32_t cp_pontosS = 0;
    int32_t cp_pontosT = 0;
    int32_t cp_pontosU = 0;
    // Filled from index 0 by GetUsers; unused entries stay absent. startAfresh keeps the list,
    // clearLearner empties it.
    std::array<Text, 100> users{};
    Text my_level = std::string();
};

}  // namespace record
