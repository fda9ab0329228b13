#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "record/data_model.h"
#include "record/functions_class.h"

namespace games {

// What the eight games share: the phase screens under `telas`, the running score with
// its label and badges, the one-second badge reset, the phase change, the end that
// stores the result in the game's slot, and the way back to the games menu. A game
// adds its content and its own steps through the hooks below.
class GameFrame : public engine::Component {
public:
    GameFrame(record::DataModel& learner, char slot, int32_t firstPhase, int32_t lastPhase);

    void opened() override;  // starts the stopwatch, then the game's set-up

    void Acertou();  // right-answer feedback (+10)
    void Errou();    // wrong-answer feedback (-10)
    // The phase change, or the end when called in the last phase.
    virtual void ProximaEtapa();
    void gotoMenu();

    // Letter keyboard: a key types its own name into the next letter slot.
    virtual void ClickLetra();

    // Set by the screen design.
    engine::Node* telas = nullptr;
    engine::Node* plus10 = nullptr;
    engine::Node* minus10 = nullptr;
    engine::Node* placar = nullptr;
    engine::Node* placar_inteiro = nullptr;
    engine::Node* title = nullptr;
    engine::Node* loading = nullptr;
    engine::SoundSource* certo = nullptr;
    engine::SoundSource* errado = nullptr;
    engine::SoundSource* vitoria = nullptr;
    record::FunctionsClass* Functions = nullptr;
    // Keyboard games only.
    engine::Node* teclado = nullptr;
    engine::Node* fundo_teclado = nullptr;

    int32_t fase;
    int32_t score = 0;
    engine::Animator* animplus = nullptr;  // the badge shown last
    std::string resposta;                  // letters typed in the current word
    int32_t id_letra = 0;                  // how many letters are typed

    // Declares the frame's fields and operations on a game's component type.
    template <class C>
    static void defineFrame(engine::ComponentDef<C>& def, bool keyboard) {
        def.object("telas", &C::telas)
            .object("plus10", &C::plus10)
            .object("minus10", &C::minus10)
            .object("placar", &C::placar)
            .object("placar_inteiro", &C::placar_inteiro)
            .object("title", &C::title)
            .object("loading", &C::loading)
            .sound("certo", &C::certo)
            .sound("errado", &C::errado)
            .sound("vitoria", &C::vitoria)
            .template ref<record::FunctionsClass>("Functions", "FunctionsClass", &C::Functions)
            .op("gotoMenu", &C::gotoMenu);
        if (keyboard) {
            // Not every keyboard game has a background behind its keys.
            def.object("teclado", &C::teclado)
                .object("fundo_teclado", &C::fundo_teclado, false)
                .op("ClickLetra", &C::ClickLetra);
        }
    }

protected:
    // The game's own set-up when the screen opens (after the stopwatch has started).
    virtual void setUp() {}
    // Whether the feedback of an answer plays `certo` / `errado` (and logs it).
    virtual bool feedbackSound() const { return true; }
    virtual bool logsFeedback() const { return false; }
    // What follows the badge reset; `answeredPhase` is the phase the answer was given in.
    virtual void afterBadgeReset(bool /*right*/, int32_t /*answeredPhase*/) {}
    // The game's own steps of a phase change, before the phase screens are switched.
    virtual void leavingPhase() {}
    // What the end hides besides the phase screen: `title`, and `teclado` with
    // `fundo_teclado` in the keyboard games.
    virtual void hideAtEnd();
    // The screen the end hides: the current phase screen, unless a game nests its phases.
    virtual engine::Node* screenHiddenAtEnd() const { return currentPhase(); }

    engine::Node* phaseScreen(int32_t k) const;  // child k of `telas`, logged when missing
    engine::Node* currentPhase() const { return phaseScreen(fase); }
    void show(engine::Node* n, bool visible) const;
    // The end: scoreboard to the middle, result stored by the finish rule.
    void finish();

    // Letter keyboard: the letter slots of the current phase (children of its child 1).
    engine::Node* letterSlots() const;
    // Plays `clip` (when given), then judges `resposta` against `expected`; a wrong word
    // is shown corrected in the slots.
    void judgeWord(const std::string& expected, engine::SoundSource* clip);

    // Tile ordering: a tap on a tile moves it between the tile area and the answer row.
    // A tile whose parent is the object named `areaName` goes to the end of `destino`,
    // any other to the end of `origem`; without an area pair nothing moves.
    void tapTile(const std::string& areaName, engine::Node* origem, engine::Node* destino);
    // The order read from the answer row: the one-character names of its children.
    static std::string readOrder(const engine::Node& row);
    // Moves every child of the answer row, last first, back under the tile area.
    void returnTiles(engine::Node& row, engine::Node& area);

    record::DataModel& learner_;

private:
    void feedback(bool right);
    engine::Routine badgeReset(bool right, int32_t answeredPhase);
    char slot_;
    int32_t lastPhase_;
};

// The characters of a UTF-8 text, one per entry.
std::vector<std::string> utf8Characters(const std::string& text);

}  // namespace games
