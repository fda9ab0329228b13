/*
 * Writes, reads and marks answer buttons through two fixed children of each button, doing nothing
 * for a null group; the right answer is found by comparing the shown texts, so fill must run
 * before markRight.
 */
#include "checkpoints/sentence_choice.h"

namespace checkpoints::sentence_choice {

namespace {
constexpr int kMark = 0;
constexpr int kText = 1;
}  // namespace

std::string textOf(const engine::Node* button) {
    const engine::Node* label = button ? button->child(kText) : nullptr;
    return label ? label->text() : std::string();
}

void fill(engine::Node* group, const std::vector<std::string>& texts) {
    if (!group) return;
    for (int i = 0; i < group->childCount() && i < int(texts.size()); ++i)
        if (engine::Node* label = group->child(i)->child(kText)) label->setText(texts[size_t(i)]);
}

void markRight(engine::Node* group, const std::string& right, const std::function<void(const std::string&)>& log) {
    if (!group) return;
    for (int i = 0; i < group->childCount(); ++i) {
        engine::Node* button = group->child(i);
        std::string text = textOf(button);
        log(text + " <=> " + right);
        // The match is exact, down to case and apostrophe style. `right` must not be empty, or it
        // would match buttons without a label.
        if (text != right) continue;
        log(std::to_string(i) + ") =====> AQUI CERTO!!!");
        if (engine::Node* mark = button->child(kMark)) mark->setActive(true);
    }
}

// fill leaves marks alone, so a refilled group keeps its former mark until this runs.
void clearMarks(engine::Node* group) {
    if (!group) return;
    for (int i = 0; i < group->childCount(); ++i)
        if (engine::Node* mark = group->child(i)->child(kMark)) mark->setActive(false);
}

}  // namespace checkpoints::sentence_choice
