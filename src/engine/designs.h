#pragma once
#include <memory>
#include <string>

namespace engine {

class Engine;
class MotionLibrary;
class Node;
class Screen;

// What the engine asks of the screen designs: whether a screen has one, the screen built
// from it, an object copied with its components, and the motions its animators name. The
// design language (design/) implements it, so the core does not depend on it.
class Designs {
public:
    virtual ~Designs() = default;

    virtual bool hasScreen(const std::string& screen) const = 0;
    // The file a screen's design is read from, for messages.
    virtual std::string fileOf(const std::string& screen) const = 0;
    // The screen built from its design; nullptr and `error` naming the file on failure.
    virtual std::unique_ptr<Screen> build(Engine& engine, const std::string& screen, int position,
                                          std::string& error) = 0;
    // Copies an object of the open screen under `parent` (at `index`, -1 for last) with its
    // own copies of its components; nullptr (and a log line) on error.
    virtual Node* copyObject(Screen& screen, const Node& original, Node& parent, int index = -1) = 0;
    // Idle frames call this to get the next screen ready; false when every screen is.
    virtual bool prepareNext() = 0;
    virtual MotionLibrary& motions() = 0;
};

}  // namespace engine
