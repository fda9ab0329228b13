/*
 * Turns a clip into one line of text: a prefix for its kind, then its text.
 */
#include "engine/clip.h"

namespace engine {

std::string Clip::describe() const {
    switch (kind) {
        case Kind::Speech: return "say:" + text;
        case Kind::File: return "file:" + text;
        case Kind::Effect: return "effect:" + text;
        case Kind::None: break;
    }
    return "none";
}

}  // namespace engine
