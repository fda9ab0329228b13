#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"

namespace ar {

// One animal of AnimalsGame's list: the template of its screen object, its sound
// (a sound object of the screen) and its place, 0 farm or 1 wild.
struct Animals {
    std::string animal;      // template name
    std::string animalClip;  // name of the sound object
    int32_t place = 0;
};

// A list-driven farm-or-wild sorter: each animal is made from its template under
// `animalHold`; every answer, right or wrong, moves on 2 s later; once the list is done
// it raises `Ganhou` (the design binds what follows). It stores nothing.
class AnimalsGame : public engine::Component {
public:
    static constexpr double kWait = 2.0;

    void opened() override;
    void NextAnimal();
    void CheckAnswer(int answer);

    std::vector<Animals> animals;
    engine::Node* animalHold = nullptr;
    engine::Node* farm_over = nullptr;
    engine::Node* wild_over = nullptr;
    engine::SoundSource* certo = nullptr;
    engine::SoundSource* errado = nullptr;
    int32_t index = 0;
    engine::Node* currentAnimal = nullptr;
    bool canAnswer = true;
    bool answersCorrect = true;

private:
    engine::SoundSource* clipOf(const std::string& object);
    void removeCurrent();

    engine::SoundSource* audio_ = nullptr;  // the component's own sound source
    int32_t shown_ = -1;                    // list entry of the animal on screen
};

void defineAnimalsGame(engine::ComponentRegistry& registry);

}  // namespace ar
