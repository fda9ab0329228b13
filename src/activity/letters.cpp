/*
 * Splits text into characters and places them in a row of slot nodes, either a whole word at once
 * or letter by letter as it is typed. LetterSlots only borrows the row, and count() is 0 without
 * one, which keeps the loops and type() off a null row.
 */
#include "activity/letters.h"

#include "engine/text.h"

namespace activity {

std::vector<std::string> utf8Characters(const std::string& text) {
    std::vector<std::string> out;
    size_t n = engine::utf8Length(text);
    std::string before;
    for (size_t i = 1; i <= n; ++i) {
        std::string upto = engine::utf8Prefix(text, i);
        // Cutting off the previous prefix by its byte length leaves one whole character: for "aé"
        // the prefixes are 1 and 3 bytes, so the second entry has 2.
        out.push_back(upto.substr(before.size()));
        before = std::move(upto);
    }
    return out;
}

void keyboard::setUsable(engine::Node* panel, bool usable) {
    if (!panel) return;
    panel->forEach([usable](engine::Node& n) {
        if (n.button) n.button->interactable = usable;
    });
}

bool LetterSlots::put(int index, const std::string& letter) {
    if (!row_ || index < 0 || index >= row_->childCount()) return false;
    engine::Node* slot = row_->child(index);
    slot->setActive(true);
    slot->setText(letter);
    return true;
}

bool LetterSlots::showWord(const std::string& word) {
    if (!row_) return false;
    std::vector<std::string> letters = utf8Characters(word);
    // Letters beyond the last slot are dropped; "casa" in five slots leaves the fifth shown but
    // empty and returns false.
    for (int i = 0; i < row_->childCount(); ++i) put(i, i < int(letters.size()) ? letters[size_t(i)] : std::string());
    return int(letters.size()) == row_->childCount();
}

void LetterSlots::setLetterColour(engine::Color colour) {
    for (int i = 0; i < count(); ++i)
        if (engine::Node* slot = row_->child(i); slot->label) slot->label->color = colour;
}

void LetterSlots::clear() {
    for (int i = 0; i < count(); ++i) {
        row_->child(i)->setText("");
        row_->child(i)->setActive(false);
    }
}

bool TypedWord::type(const std::string& letter, LetterSlots slots) {
    if (id_letra < 0 || id_letra >= slots.count()) return false;
    resposta += letter;
    slots.put(id_letra, letter);
    ++id_letra;
    return true;
}

}  // namespace activity
