/*
 * Maps each clip to a file name and passes it to the page, which does the playing and loading.
 * Nothing is kept on this side: a playing sound is known only by the number made from its source.
 */
#include "web/web_audio.h"

#include <emscripten.h>

#include <cstdint>

#include "web/sound_names.h"

EM_JS(void, web_audio_play, (double source, const char* url, const char* fallback), {
    Module.front.soundPlay(source, UTF8ToString(url), fallback ? UTF8ToString(fallback) : null);
});
EM_JS(void, web_audio_stop, (double source), { Module.front.soundStop(source); });
EM_JS(void, web_audio_load, (const char* url), { Module.front.soundLoad(UTF8ToString(url)); });

namespace web {

namespace {
// The source's address is the key that lets stop find what play began, so both need the same
// object at the same place. A double holds such an address exactly.
double sourceId(const engine::SoundSource& s) { return double(reinterpret_cast<uintptr_t>(&s)); }
}  // namespace

std::string WebAudio::fileOf(const engine::Clip& clip) {
    switch (clip.kind) {
        case engine::Clip::Kind::None: return "";
        case engine::Clip::Kind::Effect: return effectSoundFile(clip.text);
        case engine::Clip::Kind::Speech: return speechSoundFile(clip.text);
        case engine::Clip::Kind::File: return "designs/" + clip.file;
    }
    return "";
}

void WebAudio::play(const engine::SoundSource& source, const engine::Clip& clip) {
    std::string file = fileOf(clip);
    if (file.empty()) return;
    // A recording replaces the synthesized speech when the design names one.
    std::string recording = clip.kind == engine::Clip::Kind::Speech && !clip.file.empty() ? "designs/" + clip.file : "";
    // The recording is tried first and the synthesized speech goes along as the fallback; the
    // other kinds have a single file and pass null.
    if (!recording.empty()) web_audio_play(sourceId(source), recording.c_str(), file.c_str());
    else web_audio_play(sourceId(source), file.c_str(), nullptr);
}

void WebAudio::stop(const engine::SoundSource& source) { web_audio_stop(sourceId(source)); }

void WebAudio::prepare(const engine::Clip& clip) {
    std::string file = fileOf(clip);
    if (!file.empty()) web_audio_load(file.c_str());
}

}  // namespace web
