#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "activity/letters.h"
#include "activity/scored_activity.h"
#include "engine/component.h"

namespace games {

// The phases of one game, as `fase` counts them.
struct GameSetup {
    int32_t firstPhase = 1;
    int32_t lastPhase = 1;
};

// Whether a game types words on the letter keyboard (`teclado`, `fundo_teclado`,
// `ClickLetra`).
enum class Keyboard { None, Letters };

// What the eight games share: the phase screens under `telas`, the running score with
// its label and badges, the one-second badge reset, the phase change, the end that
// stores the result in the game's slot, and the way back to the games menu. A game
// adds its content and its own steps through the hooks below.
class GameFrame : public activity::ScoredActivity {
public:
    GameFrame(record::DataModel& learner, const activity::ActivityInfo& info, GameSetup setup)
        : ScoredActivity(learner, info, {.first = setup.firstPhase, .last = setup.lastPhase}) {}

    void opened() override;  // starts the stopwatch, then the game's set-up

    void Acertou();  // right-answer feedback (+10)
    void Errou();    // wrong-answer feedback (-10)
    // The phase change, or the end when called in the last phase; each phase is left
    // once (a second call in the last phase ends nothing more).
    void ProximaEtapa() { moveOnFrom(fase); }

    // Letter keyboard: a key types its own name into the next letter slot.
    virtual void ClickLetra();

    // Set by the screen design.
    engine::Node* telas = nullptr;
    engine::Node* placar_inteiro = nullptr;
    engine::Node* title = nullptr;
    engine::SoundSource* certo = nullptr;
    engine::SoundSource* errado = nullptr;
    engine::SoundSource* vitoria = nullptr;
    // Keyboard games only.
    engine::Node* teclado = nullptr;
    engine::Node* fundo_teclado = nullptr;

    std::string resposta;  // letters typed in the current word
    int32_t id_letra = 0;  // how many letters are typed

    // Declares the frame's fields and operations on a game's component type.
    template <class C>
    static void defineFrame(engine::ComponentDef<C>& def, Keyboard keyboard) {
        C::defineShared(def);
        def.object("telas", &C::telas)
            .object("placar_inteiro", &C::placar_inteiro)
            .object("title", &C::title)
            .sound("certo", &C::certo)
            .sound("errado", &C::errado)
            .sound("vitoria", &C::vitoria);
        if (keyboard == Keyboard::Letters) {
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
    // The game's own steps of a phase change from phase `from`, before the phase
    // screens are switched.
    virtual void leavingPhase(int32_t /*from*/) {}
    // The game's own set-up of the phase screen just shown (after a phase change).
    virtual void enteredPhase() {}
    // What the end hides besides the phase screen: `title`, and `teclado` with
    // `fundo_teclado` in the keyboard games.
    virtual void hideAtEnd();
    // The screen the end hides: the current phase screen, unless a game nests its phases.
    virtual engine::Node* screenHiddenAtEnd() const { return currentPhase(); }
    // Whether the end stores the result in the game's slot (a practice variant does not).
    virtual bool storesResult() const { return true; }

    // Leaves `phase` when it is still the phase being played: the next phase screen,
    // or the end after the last phase. A later call for the same phase (a second
    // answer's badge reset, say) leaves nothing, so no phase is skipped unseen.
    void moveOnFrom(int32_t phase);

    // The screen of phase k: child k of `telas` (logged when missing), unless a game
    // nests its phases.
    virtual engine::Node* phaseScreen(int32_t k) const;
    engine::Node* currentPhase() const { return phaseScreen(fase); }
    void show(engine::Node* n, bool visible) const;

    // Letter keyboard: the letter slots of the current phase (children of its child 1,
    // unless a game places them elsewhere).
    virtual activity::LetterSlots letterSlots() const;
    activity::TypedWord typed() { return {resposta, id_letra}; }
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

private:
    void feedback(bool right);
    // The end: the end view with the words that fit the score, scoreboard to the middle,
    // result stored by the finish rule.
    void finish();
};

// Declares a game: its type under the list's component name, with the frame's fields.
template <class C>
engine::ComponentDef<C> defineGame(engine::ComponentRegistry& registry, record::DataModel& learner,
                                   const activity::ActivityInfo& info, Keyboard keyboard) {
    auto def = activity::defineComponent<C>(registry, learner, info);
    GameFrame::defineFrame(def, keyboard);
    return def;
}

}  // namespace games
