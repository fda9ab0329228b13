/*
 * Loads named motions from JSON and turns them into poses for animated nodes. add checks and
 * stores each motion as tracks of timed keys, one track per whole-number parameter value. On each
 * call, step walks the showing nodes, picks the track for the animator's current value and has
 * evaluate compute the pose from the time since that value began. The animator itself holds that
 * start time and whether it was showing, so the library keeps no playing state.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace engine {

using nlohmann::json;

namespace {

// A single number serves both axes: 0.5 reads as {0.5, 0.5}. On failure `out` is left untouched.
bool readVec(const json& j, Vec2& out) {
    if (j.is_number()) {
        out = {j.get<float>(), j.get<float>()};
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    return false;
}

// A known name with an unfit value falls through to the last branch, so a "t" of -1 is reported as
// a bad key entry. Channels not given stay unset, which evaluate reads as "no change".
std::optional<std::string> readKey(const json& j, MotionKey& key) {
    if (!j.is_object()) return "a key is an object";
    for (auto& [k, v] : j.items()) {
        Vec2 vec;
        if (k == "t" && v.is_number() && v.get<double>() >= 0) key.t = v.get<double>();
        else if (k == "move" && readVec(v, vec)) key.move = vec;
        else if (k == "scale" && readVec(v, vec)) key.scale = vec;
        else if (k == "rotate" && v.is_number()) key.rotate = v.get<float>();
        else if (k == "alpha" && v.is_number()) key.alpha = std::clamp(v.get<float>(), 0.f, 1.f);
        else if (k == "ease" && v.is_string()) {
            static const std::map<std::string, MotionKey::Ease> eases = {
                {"smooth", MotionKey::Ease::Smooth}, {"linear", MotionKey::Ease::Linear}, {"in", MotionKey::Ease::In},
                {"out", MotionKey::Ease::Out},       {"inout", MotionKey::Ease::InOut}};
            auto it = eases.find(v.get<std::string>());
            if (it == eases.end()) return "ease is smooth, linear, in, out or inout";
            key.ease = it->second;
        } else return "bad key entry \"" + k + "\"";
    }
    return std::nullopt;
}

double ease(MotionKey::Ease e, double u) {
    switch (e) {
        case MotionKey::Ease::Linear: return u;
        case MotionKey::Ease::In: return u * u;
        case MotionKey::Ease::Out: return 1 - (1 - u) * (1 - u);
        case MotionKey::Ease::InOut: return u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        case MotionKey::Ease::Smooth: break;
    }
    return u * u * (3 - 2 * u);
}

// Each channel carries its last given value forward through the keys.
struct Channels {
    Vec2 move{0, 0}, scale{1, 1};
    float rotate = 0, alpha = 1;
    void take(const MotionKey& k) {
        if (k.move) move = *k.move;
        if (k.scale) scale = *k.scale;
        if (k.rotate) rotate = *k.rotate;
        if (k.alpha) alpha = *k.alpha;
    }
};

float mix(float a, float b, double u) { return float(a + (b - a) * u); }

}  // namespace

// Returns the first error, or nullopt when all is stored. Motions read before the error stay in
// the library; the faulty one is not stored. A name already present is replaced.
std::optional<std::string> MotionLibrary::add(const json& section, const std::string& file) {
    if (!section.is_object()) return file + ": \"motions\" must be an object of named motions";
    for (auto& [name, m] : section.items()) {
        std::string where = file + ": motion " + name + ": ";
        if (!m.is_object()) return where + "a motion is an object";
        Motion motion;
        for (auto& [k, v] : m.items()) {
            if (k == "param" && v.is_string()) motion.param = v.get<std::string>();
            else if (k == "decor" && v.is_boolean()) motion.decor = v.get<bool>();
            else if (k == "note") continue;
            else if (k == "values" && v.is_object()) {
                for (auto& [value, track] : v.items()) {
                    char* end = nullptr;
                    long n = std::strtol(value.c_str(), &end, 10);
                    // strtol stops at the first character it cannot use, so "12a" leaves `end` on
                    // the "a" and is refused. An empty text leaves `end` on the terminator and
                    // needs its own test.
                    if (value.empty() || !end || *end) return where + "value \"" + value + "\" is not a whole number";
                    if (!track.is_object()) return where + "value " + value + ": a track is an object";
                    MotionTrack t;
                    for (auto& [tk, tv] : track.items()) {
                        if (tk == "loop" && tv.is_boolean()) t.loop = tv.get<bool>();
                        else if (tk == "keys" && tv.is_array()) {
                            for (auto& kj : tv) {
                                MotionKey key;
                                if (auto e = readKey(kj, key)) return where + "value " + value + ": " + *e;
                                // Equal times are allowed and make a jump: with keys at 0, 1 and
                                // 1, the pose runs to the second key and switches to the third at
                                // 1.
                                if (!t.keys.empty() && key.t < t.keys.back().t)
                                    return where + "value " + value + ": keys must come in time order";
                                t.keys.push_back(key);
                            }
                        } else return where + "value " + value + ": bad track entry \"" + tk + "\"";
                    }
                    motion.tracks[int(n)] = std::move(t);
                }
            } else return where + "bad entry \"" + k + "\"";
        }
        motions_[name] = std::move(motion);
    }
    return std::nullopt;
}

const Motion* MotionLibrary::find(const std::string& name) const {
    auto it = motions_.find(name);
    return it == motions_.end() ? nullptr : &it->second;
}

AnimatorPose MotionLibrary::evaluate(const MotionTrack& track, double elapsed) {
    AnimatorPose pose;
    if (track.keys.empty()) return pose;
    double length = track.keys.back().t;
    // A loop of length 2 shows at 5 what it shows at 1. The length test keeps fmod from dividing
    // by zero when every key is at time 0.
    if (track.loop && length > 0) elapsed = std::fmod(std::max(0.0, elapsed), length);
    Channels before;
    before.take(track.keys.front());
    Channels out = before;
    for (size_t i = 1; i < track.keys.size(); ++i) {
        const MotionKey& k = track.keys[i];
        Channels after = before;
        after.take(k);
        // The first key later than `elapsed` is the target, and its own ease shapes the way there.
        // With linear keys at 0 and 2 and alpha from 0 to 1, `elapsed` 0.5 gives u = 0.25 and
        // alpha 0.25.
        if (elapsed < k.t) {
            double span = k.t - track.keys[i - 1].t;
            // Before the first key u clamps to 0, which holds that key's pose. A span of 0 takes
            // the target at once instead of dividing by zero.
            double u = span > 0 ? std::clamp((elapsed - track.keys[i - 1].t) / span, 0.0, 1.0) : 1.0;
            u = ease(k.ease, u);
            out.move = {mix(before.move.x, after.move.x, u), mix(before.move.y, after.move.y, u)};
            out.scale = {mix(before.scale.x, after.scale.x, u), mix(before.scale.y, after.scale.y, u)};
            out.rotate = mix(before.rotate, after.rotate, u);
            out.alpha = mix(before.alpha, after.alpha, u);
            break;
        }
        // When no later key is found, `out` ends as the last key's pose, which a track without
        // loop then holds.
        before = after;
        out = after;
    }
    pose.move = out.move;
    pose.scale = out.scale;
    pose.rotate = out.rotate;
    pose.alpha = std::clamp(out.alpha, 0.f, 1.f);
    return pose;
}

void MotionLibrary::step(Node& root, double now, bool reduceMotion) const {
    // Visit only showing objects; a hidden object forgets it was showing.
    auto visit = [&](auto& self, Node& n) -> void {
        if (!n.activeSelf()) {
            n.forEach([](Node& d) {
                // Forgetting `shown` makes the track start from its beginning when the object
                // shows again, even if its value has not changed.
                if (d.animator) d.animator->shown = false;
            });
            return;
        }
        if (Animator* a = n.animator.get()) {
            const Motion* m = find(a->motion);
            if (!m) {
                a->pose = {};
            } else {
                int value = a->get(m->param);
                // The clock restarts only on a new value or a fresh showing; restarting it on
                // every call would freeze the track at its start.
                if (value != a->playing || !a->shown) {
                    a->playing = value;
                    a->changedAt = now;
                }
                a->shown = true;
                auto it = m->tracks.find(value);
                // Only the pose is reset here. changedAt stays, so a decor motion resumes at its
                // current time once reduceMotion is off.
                if (it == m->tracks.end() || (m->decor && reduceMotion)) a->pose = {};
                else a->pose = evaluate(it->second, now - a->changedAt);
            }
        }
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i));
    };
    // The lambda receives itself as an argument because it cannot call itself by name.
    visit(visit, root);
}

}  // namespace engine
