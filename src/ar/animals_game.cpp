/*
 * Runs a sorting round from a list checked when the design is read: NextAnimal puts the entry at
 * `index` on screen and CheckAnswer judges a tap against it. The two alternate through a timer: an
 * answer closes `canAnswer` and schedules NextAnimal, which opens it again while entries remain.
 * `index` already points past the animal on screen, so `shown_` keeps the entry being judged.
 * Opening the component only fetches its sound source; the first animal appears when the
 * NextAnimal operation is run.
 */
#include "ar/animals_game.h"

#include <nlohmann/json.hpp>

#include "design/design.h"
#include "engine/engine.h"

namespace ar {

namespace {

// "animals": [{"animal": "TEMPLATE", "animalClip": "SOUND OBJECT", "place": 0 or 1}, ...]
std::optional<std::string> readAnimals(AnimalsGame& game, const nlohmann::json& j) {
    if (!j.is_array()) return "expected a list of animals";
    // Rows collect here and reach the game only after all have passed, so one bad row leaves the
    // game's list as it was.
    std::vector<Animals> list;
    for (const auto& a : j) {
        if (!a.is_object() || !a.contains("animal") || !a["animal"].is_string())
            return "each animal is an object with an \"animal\" template name";
        Animals row;
        row.animal = a["animal"].get<std::string>();
        for (auto& [k, v] : a.items()) {
            if (k == "animal") continue;
            // A known key with a wrong value falls through to the same error as an unknown key:
            // `place` 2 is refused, while a missing `place` stays 0, farm.
            if (k == "animalClip" && v.is_string()) row.animalClip = v.get<std::string>();
            else if (k == "place" && v.is_number_integer() && (v == 0 || v == 1)) row.place = v.get<int32_t>();
            else return "bad \"" + k + "\" in animal \"" + row.animal + "\" (animalClip: a sound object; place: 0 or 1)";
        }
        list.push_back(std::move(row));
    }
    game.animals = std::move(list);
    return std::nullopt;
}

void show(engine::Node* n, bool visible) {
    if (n) n->setActive(visible);
}

}  // namespace

void AnimalsGame::opened() {
    audio_ = node()->sound.get();
    if (!audio_) log("AnimalsGame on " + node()->path() + " has no sound source of its own; it plays nothing");
    else if (audio_->field.empty()) audio_->field = "AnimalsGame";
}

// Null means no sound, not failure: NextAnimal still shows the animal, and only a name that leads
// to no sound is logged.
engine::SoundSource* AnimalsGame::clipOf(const std::string& object) {
    if (object.empty()) return nullptr;
    engine::Node* n = find(object);
    if (!n || !n->sound) {
        log("AnimalsGame: no sound object '" + object + "'");
        return nullptr;
    }
    return n->sound.get();
}

void AnimalsGame::removeCurrent() {
    if (currentAnimal) destroy(currentAnimal);
    currentAnimal = nullptr;
    shown_ = -1;
}

void AnimalsGame::NextAnimal() {
    log("CHAMADO!!");
    show(farm_over, false);
    show(wild_over, false);
    if (index >= int32_t(animals.size())) {
        canAnswer = false;  // the list is done: no answer schedules another end
        raise("Ganhou");
        removeCurrent();
        return;
    }
    canAnswer = true;
    // Must come before `shown_` is set below, because it resets `shown_` to -1.
    removeCurrent();
    const Animals& next = animals[size_t(index)];
    if (engine::SoundSource* clip = clipOf(next.animalClip); clip && audio_) engine().sound().playOnce(audio_, clip->clip);
    if (animalHold) currentAnimal = engine::instantiateTemplate(screen(), next.animal, *animalHold);
    shown_ = index;
    ++index;
}

void AnimalsGame::CheckAnswer(int answer) {
    if (!canAnswer) return;
    engine::SoundSource* selected = nullptr;
    // With the second animal up, `shown_` is 1 and `index` is 2, so the tap is compared with entry
    // 1. With no animal listed as shown, `shown_` is -1 and either answer counts as wrong.
    if (shown_ >= 0 && shown_ < int32_t(animals.size()) && answer == animals[size_t(shown_)].place) {
        selected = certo;
        log("Certa");
        show(answer == 1 ? wild_over : farm_over, true);
    } else {
        selected = errado;
        answersCorrect = false;
        log("Errado");
    }
    if (selected && audio_) engine().sound().playOnce(audio_, selected->clip);
    invoke("NextAnimal", kWait);
    canAnswer = false;
}

void defineAnimalsGame(engine::ComponentRegistry& registry) {
    registry.define<AnimalsGame>("AnimalsGame", [] { return std::make_unique<AnimalsGame>(); })
        .value("animals", std::function<std::optional<std::string>(AnimalsGame&, const nlohmann::json&)>(readAnimals))
        .object("animalHold", &AnimalsGame::animalHold)
        .object("farm_over", &AnimalsGame::farm_over)
        .object("wild_over", &AnimalsGame::wild_over)
        .sound("certo", &AnimalsGame::certo)
        .sound("errado", &AnimalsGame::errado)
        .op("NextAnimal", &AnimalsGame::NextAnimal)
        .op("CheckAnswer", &AnimalsGame::CheckAnswer);
}

}  // namespace ar
