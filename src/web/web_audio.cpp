/*
 * Turns clips into file paths and hands them to the page, which does the playing. play, stop and
 * prepare share fileOf for the path or sourceId for the source.
 */
#include "web/web_audio.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/voice_pack.h"

// UTF8ToString copies the texts before the call returns, so callers may pass pointers into local
// strings. A null pointer arrives as null.
EM_JS(void, web_audio_play, (double source, const char* url, const char* fallback, const char* text), {
    Module.front.soundPlay(source, UTF8ToString(url), fallback ? UTF8ToString(fallback) : null,
                           text ? UTF8ToString(text) : null);
});
EM_JS(void, web_audio_stop, (double source), { Module.front.soundStop(source); });
EM_JS(void, web_audio_load, (const char* url), { Module.front.soundLoad(UTF8ToString(url)); });

namespace web {

namespace {
// The object's address serves as its id, so play and stop must get the same object. A double holds
// whole numbers up to 2^53 exactly, enough for 32-bit addresses.
double sourceId(const engine::SoundSource& s) { return double(reinterpret_cast<uintptr_t>(&s)); }
}  // namespace

std::string WebAudio::fileOf(const engine::Clip& clip) {
    switch (clip.kind) {
        case engine::Clip::Kind::None: return "";
        case engine::Clip::Kind::Effect: return "sounds/" + engine::VoicePack::effectFile(clip.text);
        case engine::Clip::Kind::Speech: return "sounds/" + engine::VoicePack::speechFile(clip.text);
        case engine::Clip::Kind::File: return "designs/" + clip.file;
    }
    return "";
}

void WebAudio::play(const engine::SoundSource& source, const engine::Clip& clip) {
    std::string file = fileOf(clip);
    if (file.empty()) return;
    // A recording replaces the pack's speech when the design names one; a text the pack
    // lacks (a design changed after the build) is said by the browser's own voice.
    const bool speech = clip.kind == engine::Clip::Kind::Speech;
    std::string recording = speech && !clip.file.empty() ? "designs/" + clip.file : "";
    const char* text = speech ? clip.text.c_str() : nullptr;
    // With a recording, the pack's file becomes the fallback; otherwise it is the main file and
    // there is none.
    if (!recording.empty()) web_audio_play(sourceId(source), recording.c_str(), file.c_str(), text);
    else web_audio_play(sourceId(source), file.c_str(), nullptr, text);
}

void WebAudio::stop(const engine::SoundSource& source) { web_audio_stop(sourceId(source)); }

void WebAudio::prepare(const engine::Clip& clip) {
    std::string file = fileOf(clip);
    if (!file.empty()) web_audio_load(file.c_str());
}

}  // namespace web
