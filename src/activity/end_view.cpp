/*
 * Turns a result into one of four outcomes and shows the matching child of the end view. The
 * outcome's name string links the two: it is the name of the child looked up among the view's
 * direct children.
 */
#include "activity/end_view.h"

#include <string>

#include "engine/engine.h"

namespace activity {

namespace {
constexpr Outcome kOutcomes[] = {Outcome::AllRight, Outcome::Most, Outcome::Some, Outcome::None};

engine::Node* childNamed(const engine::Node& parent, std::string_view name) {
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.child(i)->name() == name) return parent.child(i);
    return nullptr;
}
}  // namespace

// The order of the tests matters: 0 of 0 must fall through to None, which the got > 0 test
// ensures. With 5 as the most, 3 gives Most (6 >= 5) and 2 gives Some (4 < 5). Doubling in 64 bits
// cannot overflow.
Outcome outcomeOf(Result r) {
    if (r.got >= r.most && r.got > 0) return Outcome::AllRight;
    if (r.got <= 0) return Outcome::None;
    // In whole numbers: got / most >= 1/2.
    if (int64_t(r.got) * 2 >= int64_t(r.most)) return Outcome::Most;
    return Outcome::Some;
}

std::string_view wordsOf(Outcome o) {
    switch (o) {
        case Outcome::AllRight: return "todas_certas";
        case Outcome::Most: return "quase_todas";
        case Outcome::Some: return "algumas_certas";
        case Outcome::None: return "nenhuma_certa";
    }
    return "";
}

void showOutcome(engine::Component& self, engine::Node* endView, Result result) {
    const Outcome outcome = outcomeOf(result);
    const std::string words(wordsOf(outcome));
    const std::string of = std::to_string(result.got) + " of " + std::to_string(result.most);
    if (!endView) {
        self.engine().log().line(self.typeName() + ": this screen has no end view; the words " + words + " (" + of +
                                 ") are not shown");
        return;
    }
    // Visits all four outcomes, so words left active earlier are hidden even when the wanted ones
    // are missing.
    for (Outcome o : kOutcomes)
        if (engine::Node* w = childNamed(*endView, wordsOf(o))) w->setActive(o == outcome);
    if (!childNamed(*endView, words))
        self.engine().log().line(self.typeName() + ": the end view " + endView->path() + " has no words " + words + " (" +
                                 of + ")");
}

}  // namespace activity
