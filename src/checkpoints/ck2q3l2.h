#pragma once
#include <array>

#include "checkpoints/one_try_frame.h"

namespace checkpoints {

// Spell the animal words: seven phases of three words (four in phase 0), each spelled
// from its own group of letter buttons ("btns1" .. "btns4"), each button once per
// phase. The check scores every word (+10 green, -10 red), plays the phase's
// recording, writes the right words in green one second later and opens the next
// phase 6.3 seconds after that. No badges. Slot L.
class ck2q3l2 : public OneTryFrame {
public:
    ck2q3l2(record::DataModel& learner, const activity::ActivityInfo& info);

    void clickLetter();
    void CheckResposta();

    // Words of the current phase scored at a check: four in phase 0, three after.
    int wordsInPhase() const { return fase == 0 ? 4 : 3; }

    using Row = std::array<std::string, 4>;
    const std::vector<Row> Respostas = {
        {"WILD", "PAWS", "MANE", "LION"}, {"LEGS", "TAIL", "HORSE", ""},     {"TRUNK", "EARS", "ELEPHANT", ""},
        {"LEGS", "MOUTH", "ALLIGATOR", ""}, {"WINGS", "FEATHERS", "DUCK", ""}, {"FINS", "SCALES", "FISH", ""},
        {"FUR", "TAIL", "TIGER", ""},
    };
    std::array<std::string, 4> resposta;  // resposta1 .. resposta4: the letters tapped per word
    std::array<int32_t, 4> certa{};       // Res1_certa .. Res4_certa
    std::vector<engine::SoundSource*> audio;  // audio1 .. audio7
    engine::Node* btnCheck = nullptr;

    static constexpr engine::Color kRight{69, 255, 0, 255};  // red 0.27, green 1, blue 0
    static constexpr engine::Color kWrong{255, 0, 0, 255};

protected:
    void setUp() override;
    void phaseShown() override { ZerarResposta(); }
    void hideWorkingPanels() override;

private:
    void ZerarResposta();
    void CorrigeErradas(int32_t checkedPhase);
    // The text object of word `word` (0..3) on the current phase screen.
    engine::Node* wordText(int word) const;
    engine::Routine WaitAndGo(int32_t checkedPhase);
    engine::Routine GoNext(int32_t checkedPhase);
};

}  // namespace checkpoints
