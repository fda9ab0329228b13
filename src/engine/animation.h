#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animator.h"

namespace engine {

class Node;

// One keyframe of a motion: where the pose is `t` seconds after the value started.
// Each channel is optional; a missing channel keeps the previous key's value.
struct MotionKey {
    double t = 0;
    std::optional<Vec2> move, scale;
    std::optional<float> rotate, alpha;
    enum class Ease { Smooth, Linear, In, Out, InOut } ease = Ease::Smooth;  // towards this key
};

struct MotionTrack {
    std::vector<MotionKey> keys;  // by time
    bool loop = false;
};

// A named motion: one integer parameter of the animator picks the track that plays.
struct Motion {
    std::string param = "anima";
    bool decor = false;  // decoration only: off when motion is reduced
    std::map<int, MotionTrack> tracks;
};

// The motions that designs define ("motions" sections of the template files) and the
// per-frame step that turns animator parameters into poses.
class MotionLibrary {
public:
    // Adds the motions of one "motions" section; an error names the file and the motion.
    std::optional<std::string> add(const nlohmann::json& section, const std::string& file);
    const Motion* find(const std::string& name) const;
    bool empty() const { return motions_.empty(); }

    // The pose of a track `elapsed` seconds after its value started.
    static AnimatorPose evaluate(const MotionTrack& track, double elapsed);

    // Updates every animator under `root`: a changed parameter value, or an object that
    // shows again, starts its track from the beginning at `now`.
    void step(Node& root, double now, bool reduceMotion) const;

private:
    std::map<std::string, Motion> motions_;
};

}  // namespace engine
