/*
 * Judges a tap on a sentence button by comparing the button's text with the right sentence of
 * `fase`. Every tap that counts marks the right sentence and asks for the phase's clip before the
 * score branch, whether it was right or wrong. The move to the next phase waits for
 * afterBadgeReset, which ignores the result and goes on directly or through ProxEtp.
 */
#include "checkpoints/choice_frame.h"

#include "checkpoints/sentence_choice.h"
#include "engine/engine.h"

namespace checkpoints {

std::string ChoiceFrame::rightSentence(int phase) const {
    if (phase < 0 || phase >= int(content_.Opcoes.size()) || phase >= int(content_.Resp_corretas.size())) return {};
    const std::vector<std::string>& row = content_.Opcoes[size_t(phase)];
    int right = content_.Resp_corretas[size_t(phase)];
    return right >= 0 && right < int(row.size()) ? row[size_t(right)] : std::string();
}

engine::Node* ChoiceFrame::buttons() const { return phaseChild(content_.buttonsChild); }

void ChoiceFrame::InsereFrases() {
    if (fase < 0 || fase >= int(content_.Opcoes.size())) return;
    sentence_choice::fill(buttons(), content_.Opcoes[size_t(fase)]);
}

void ChoiceFrame::ClickWord() {
    if (cursor_.ended()) return;
    std::string chosen = sentence_choice::textOf(tapped());
    log("Cliquei na palavra :" + chosen);
    std::string right = rightSentence(fase);
    sentence_choice::markRight(buttons(), right, [this](const std::string& line) { log(line); });
    if (fase >= 0 && fase < int(content_.recordings.size())) {
        int clip = content_.recordings[size_t(fase)];
        if (clip >= 0 && clip < int(audio.size())) engine().sound().play(audio[size_t(clip)]);
    }
    // An empty `right` means the tables have no sentence for this phase. Without that test, a tap
    // that yields empty text would match it and score.
    if (!right.empty() && chosen == right) {
        log("CERTO!");
        Acertou();
    } else {
        log("ERRADO...");
        Errou();
    }
}

void ChoiceFrame::afterBadgeReset(bool, int32_t answeredPhase) {
    if (content_.pauseAfterReset > 0) startRoutine(ProxEtp(answeredPhase));
    else advanceFrom(answeredPhase);
}

engine::Routine ChoiceFrame::ProxEtp(int32_t answeredPhase) {
    co_await engine::seconds(content_.pauseAfterReset);
    advanceFrom(answeredPhase);
}

}  // namespace checkpoints
