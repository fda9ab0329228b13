#pragma once
#include <string>
#include <vector>

#include "engine/node.h"

namespace activity {

// The characters of a UTF-8 text, one per entry.
std::vector<std::string> utf8Characters(const std::string& text);

// An on-screen letter keyboard: a panel whose buttons are its keys, each named by the
// letter it types (the name is used exactly, without any change of case).
namespace keyboard {
// Makes every key under `panel` usable or not (the erase and check buttons included
// when they sit in the panel).
void setUsable(engine::Node* panel, bool usable);
}  // namespace keyboard

// The letter slots of a typing phase: the children of one row, text objects hidden at
// rest, one per letter the learner can type.
class LetterSlots {
public:
    explicit LetterSlots(engine::Node* row) : row_(row) {}

    bool exists() const { return row_ != nullptr; }
    int count() const { return row_ ? row_->childCount() : 0; }
    // Shows `letter` in slot `index`; false (nothing shown) when there is no such slot.
    bool put(int index, const std::string& letter);
    // Shows `word` one character per slot, every slot shown (the corrected word). Slots
    // beyond the word stay empty; returns false when the counts differ.
    bool showWord(const std::string& word);
    // Every slot hidden and empty.
    void clear();
    // The letters' colour in every slot: the game's own corrected word is drawn unlike
    // the letters the child typed.
    void setLetterColour(engine::Color colour);
    static constexpr engine::Color kCorrectedColour{231, 111, 81, 255};

private:
    engine::Node* row_;
};

// The word being typed: `resposta` holds the letters typed so far, `id_letra` their
// number; each letter goes into the next slot, and a full row takes no more.
struct TypedWord {
    std::string& resposta;
    int32_t& id_letra;

    // Types `letter` into the next slot; false when all slots are full.
    bool type(const std::string& letter, LetterSlots slots);
    void clear() {
        resposta.clear();
        id_letra = 0;
    }
};

}  // namespace activity
