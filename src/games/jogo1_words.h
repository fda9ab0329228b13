#pragma once
#include <string>
#include <vector>

#include "engine/node.h"

namespace games::jogo1_words {

// The phases of the describing-words game: even phases pick pictures, odd phases type.
constexpr int kFirstPhase = 0;
constexpr int kLastPhase = 15;

inline bool isTypingPhase(int fase) { return fase % 2 != 0; }

// Per phase: the right picks that unlock the continue button (picking phases), or the
// missing letters of the phase's three words (typing phases).
inline std::vector<std::string> answers() {
    return {"2", "ongurplerown", "2", "onglackreen",  "2", "ongluelue", "2", "ongrownray",
            "2", "allhubbymall", "2", "allhinig",     "2", "horthubbylack", "2", "allhinrange"};
}

// The game's keys may be named in capitals; it always types lower-case letters.
inline std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The letter slots of a typing phase: the children of child 1 of the phase screen's
// child 0 (the printed words).
inline engine::Node* slotRow(engine::Node* phase) {
    engine::Node* words = phase ? phase->child(0) : nullptr;
    return words ? words->child(1) : nullptr;
}

}  // namespace games::jogo1_words
