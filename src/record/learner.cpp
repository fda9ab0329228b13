/*
 * Keeps the rules for changing a learner's state: who the learner is, what a reset carries over,
 * and how a finished activity is counted. Both resets build a new state from the device fields and
 * then replace the old one whole. A finish finds its slot's fields by letter, changes them in
 * place through pointers into the learner state, and passes on to FunctionsClass to save. The
 * state must be complete by then, because the record is encoded during that call.
 */
#include "record/learner.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/text.h"
#include "record/functions_class.h"

namespace record {

std::string learnerId(const DataModel& learner) {
    // "At least 2 characters" counts characters, not bytes ("Zé" has two).
    if (learner.matricula && engine::utf8Length(*learner.matricula) >= 2) return *learner.matricula;
    // A matricula of one character also ends up here; with no email either, the id is empty.
    return learner.email.value_or("");
}

namespace {

// A learner state that carries over from `m` only what belongs to the device rather than
// to one learner.
DataModel deviceFieldsOf(const DataModel& m) {
    DataModel kept;
    kept.projectName = m.projectName;
    kept.totFiles = m.totFiles;
    kept.DB_Array = m.DB_Array;
    kept.my_level = m.my_level;
    return kept;
}

}  // namespace

void clearLearner(DataModel& m) {
    DataModel cleared = deviceFieldsOf(m);
    // Fields whose cleared value differs from the start value.
    cleared.PlayerCards_Array.reset();
    cleared.games_total = 0;
    cleared.ar_total = 0;
    cleared.cp_total = 0;
    m = std::move(cleared);
}

void startAfresh(DataModel& m) {
    DataModel fresh = deviceFieldsOf(m);
    // The list can be moved out because the old state is replaced on the next line.
    fresh.users = std::move(m.users);
    m = std::move(fresh);
}

int32_t addWithoutWrap(int32_t a, int32_t b) {
    // The sum is formed in 64 bits, where two 32-bit values cannot overflow, then clamped:
    // 2147483647 + 1 stays 2147483647.
    return int32_t(std::clamp<int64_t>(int64_t(a) + int64_t(b), INT32_MIN, INT32_MAX));
}

namespace {

// The letter's distance from 'A' is the index, so callers must list fields in letter order. With N
// = 3, 'C' gives index 2 and 'D' gives nullptr.
template <size_t N>
int32_t* pick(std::array<int32_t*, N> fields, char slot) {
    if (slot < 'A' || slot >= char('A' + N)) return nullptr;
    return fields[size_t(slot - 'A')];
}

}  // namespace

int32_t* slotSeconds(DataModel& m, Family family, char slot) {
    switch (family) {
        case Family::Checkpoint:
            return pick<21>({&m.cp_tempoA, &m.cp_tempoB, &m.cp_tempoC, &m.cp_tempoD, &m.cp_tempoE, &m.cp_tempoF,
                             &m.cp_tempoG, &m.cp_tempoH, &m.cp_tempoI, &m.cp_tempoJ, &m.cp_tempoK, &m.cp_tempoL,
                             &m.cp_tempoM, &m.cp_tempoN, &m.cp_tempoO, &m.cp_tempoP, &m.cp_tempoQ, &m.cp_tempoR,
                             &m.cp_tempoS, &m.cp_tempoT, &m.cp_tempoU},
                            slot);
        case Family::Game:
            return pick<8>({&m.games_tempoA, &m.games_tempoB, &m.games_tempoC, &m.games_tempoD, &m.games_tempoE,
                            &m.games_tempoF, &m.games_tempoG, &m.games_tempoH},
                           slot);
        case Family::AugmentedReality:
            return pick<3>({&m.ar_tempoA, &m.ar_tempoB, &m.ar_tempoC}, slot);
    }
    return nullptr;
}

int32_t* slotPoints(DataModel& m, Family family, char slot) {
    switch (family) {
        case Family::Checkpoint:
            return pick<21>({&m.cp_pontosA, &m.cp_pontosB, &m.cp_pontosC, &m.cp_pontosD, &m.cp_pontosE, &m.cp_pontosF,
                             &m.cp_pontosG, &m.cp_pontosH, &m.cp_pontosI, &m.cp_pontosJ, &m.cp_pontosK, &m.cp_pontosL,
                             &m.cp_pontosM, &m.cp_pontosN, &m.cp_pontosO, &m.cp_pontosP, &m.cp_pontosQ, &m.cp_pontosR,
                             &m.cp_pontosS, &m.cp_pontosT, &m.cp_pontosU},
                            slot);
        case Family::Game:
            return pick<8>({&m.games_pontosA, &m.games_pontosB, &m.games_pontosC, &m.games_pontosD, &m.games_pontosE,
                            &m.games_pontosF, &m.games_pontosG, &m.games_pontosH},
                           slot);
        case Family::AugmentedReality:
            return nullptr;
    }
    return nullptr;
}

bool finishActivity(DataModel& learner, FunctionsClass& functions, Family family, char slot, int32_t points,
                    const std::string& nextScreen, std::function<void()> failed) {
    int32_t* seconds = slotSeconds(learner, family, slot);
    if (!seconds) {
        functions.engine().log().line(std::string("finish: no slot '") + slot + "' in this activity family");
        if (failed) failed();
        return false;
    }
    // Zero seconds marks a slot as not yet finished, so this test must come before the stopwatch
    // time is added.
    if (*seconds == 0) {
        int32_t& done = family == Family::Checkpoint ? learner.cp_feitas
                        : family == Family::Game     ? learner.games_feitas
                                                     : learner.ar_feitas;
        done = addWithoutWrap(done, 1);
    }
    *seconds = addWithoutWrap(*seconds, functions.MeuTimer);
    if (int32_t* p = slotPoints(learner, family, slot)) *p = points;
    // This call toggles: it stops a running stopwatch, but would restart a stopped one from 0.
    // MeuTimer is left unchanged.
    functions.ChangeTimer();
    // The callback holds its own copy of `failed`, since it may run after this function has
    // returned.
    return functions.saveThen(nextScreen, [failed](bool written) {
        if (!written && failed) failed();
    });
}

}  // namespace record
