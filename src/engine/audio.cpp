/*
 * Passes play and stop requests to the current backend and queues the field name of each non-null
 * source played, until takePlays hands the queue over and leaves it empty.
 */
#include "engine/audio.h"

namespace engine {

void Sound::play(SoundSource* source) {
    if (!source) return;
    plays_.push_back(source->field);
    backend_->play(*source, source->clip);
}

void Sound::playOnce(SoundSource* source, const Clip& clip) {
    if (!source) return;
    plays_.push_back(source->field);
    backend_->play(*source, clip);
}

void Sound::stop(SoundSource* source) {
    if (source) backend_->stop(*source);
}

std::vector<std::string> Sound::takePlays() {
    std::vector<std::string> out;
    out.swap(plays_);
    return out;
}

}  // namespace engine
