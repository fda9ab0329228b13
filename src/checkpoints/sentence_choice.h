#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace checkpoints {

// The choose-one-of-four mechanism of the group-4 sentence and name activities: a group
// of answer buttons, each showing its text in its child 1 and its "right" mark in its
// child 0, hidden at rest.
namespace sentence_choice {

// The text a choice button shows ("" for a button without a label child).
std::string textOf(const engine::Node* button);
// Writes `texts` into the buttons of `group`, in button order (extra buttons or texts
// are left alone).
void fill(engine::Node* group, const std::vector<std::string>& texts);
// Shows the mark of every button whose text is `right` and logs each comparison (the
// right one found by its text, not by its place).
void markRight(engine::Node* group, const std::string& right, const std::function<void(const std::string&)>& log);
// Hides the marks of every button of `group`.
void clearMarks(engine::Node* group);

}  // namespace sentence_choice
}  // namespace checkpoints
