#include "engine/backend/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdio>

#include "engine/backend/sound_synth.h"
#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

namespace {

constexpr int kWordsPerMinute = 135;  // slow and clear for young learners
constexpr int kEffectRate = 22050;

std::string hashText(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", (unsigned long long)h);
    return out;
}

std::string clipKey(const Clip& clip) { return clip.describe() + "|" + clip.file; }

// Recording files are ours, under the designs folder.
bool safeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) return false;
    return true;
}

}  // namespace

MixerAudio::MixerAudio(Log& log, Storage& storage, std::string designsDir, std::string voice, bool openNow)
    : log_(log), storage_(storage), designsDir_(std::move(designsDir)), voice_(std::move(voice)) {
    if (voice_.empty()) voice_ = "en-us";
    if (openNow) openDevice();
}

bool MixerAudio::openDevice() {
    if (tried_) return open_;
    tried_ = true;
    std::vector<std::pair<const SoundSource*, Clip>> waiting = std::move(waiting_);
    waiting_.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.line(std::string("no audio device, playing silently: ") + SDL_GetError());
        pending_.clear();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log_.line(std::string("no audio device, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        pending_.clear();
        return false;
    }
    Mix_AllocateChannels(16);
    open_ = true;
    for (auto& [source, clip] : waiting) play(*source, clip);
    return true;
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string MixerAudio::speechFile(const std::string& text) const {
    return storage_.dataDir() + "/voices/" + hashText(voice_ + "|" + std::to_string(kWordsPerMinute) + "|" + text) +
           ".wav";
}

bool MixerAudio::samples(const Clip& clip, std::vector<int16_t>& out, int& rate, std::string& error) {
    switch (clip.kind) {
        case Clip::Kind::None: error = "an empty clip"; return false;
        case Clip::Kind::Effect:
            rate = kEffectRate;
            if (!synthesizeEffect(clip.text, rate, out)) {
                error = "no effect named '" + clip.text + "'";
                return false;
            }
            return true;
        case Clip::Kind::File:
        case Clip::Kind::Speech: break;
    }
    if (!clip.file.empty()) {
        // A WAV recording of ours; other formats are played by the mixer straight from the file.
        if (!safeRelative(clip.file)) {
            error = "recording '" + clip.file + "' is not a file under the designs folder";
            return false;
        }
        std::vector<uint8_t> bytes;
        std::string why;
        std::string path = designsDir_ + "/" + clip.file;
        if (storage_.exists(path) && storage_.read(path, bytes, why) && readWav(bytes, out, rate)) return true;
        if (clip.kind == Clip::Kind::File) {
            error = "cannot read recording " + path + (why.empty() ? "" : ": " + why);
            return false;
        }
    }
    std::string file = speechFile(clip.text);
    std::vector<uint8_t> cached;
    std::string why;
    if (storage_.exists(file) && storage_.read(file, cached, why) && readWav(cached, out, rate)) return true;
    Speech& speech = Speech::get();
    if (!speech.say(clip.text, voice_, kWordsPerMinute, out, error)) return false;
    rate = speech.rate();
    std::string dirError;
    if (!storage_.makeDir(storage_.dataDir() + "/voices", dirError) ||
        !storage_.replace(file, wavBytes(out, rate), false, dirError))
        log_.line("cannot keep the speech of \"" + clip.text + "\" in " + file + ": " + dirError);
    return true;
}

Mix_Chunk* MixerAudio::chunk(const Clip& clip) {
    std::string key = clipKey(clip);
    if (auto it = chunks_.find(key); it != chunks_.end()) {
        usedAt_[key] = ++uses_;
        return it->second;
    }
    if (failed_.count(key)) return nullptr;
    Mix_Chunk* c = nullptr;
    std::vector<int16_t> pcm;
    int rate = 0;
    std::string error;
    bool isWav = clip.file.empty() || clip.file.size() < 4 ||
                 SDL_strcasecmp(clip.file.c_str() + clip.file.size() - 4, ".wav") == 0;
    if (!isWav && safeRelative(clip.file)) {
        c = Mix_LoadWAV((designsDir_ + "/" + clip.file).c_str());
        if (!c && clip.kind == Clip::Kind::File) error = "cannot read recording " + clip.file + ": " + Mix_GetError();
    }
    if (!c && error.empty() && samples(clip, pcm, rate, error)) {
        std::vector<uint8_t> wav = wavBytes(pcm, rate);
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        if (!c) error = std::string("the mixer cannot take the sound: ") + Mix_GetError();
    }
    if (!c) {
        failed_[key] = true;
        log_.line("cannot play " + clip.describe() + ": " + error);
        return nullptr;
    }
    chunks_[key] = c;
    usedAt_[key] = ++uses_;
    chunkBytes_ += kHeldPerByte * size_t(c->alen);
    keepClipsWithin(kKeptClipBytes, key);
    return c;
}

void MixerAudio::keepClipsWithin(size_t bytes, const std::string& keep) {
    auto playing = [](const Mix_Chunk* c) {
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
        return false;
    };
    while (chunkBytes_ > bytes) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it)
            if (it->first != keep && !playing(it->second) &&
                (oldest == chunks_.end() || usedAt_[it->first] < usedAt_[oldest->first]))
                oldest = it;
        if (oldest == chunks_.end()) return;
        chunkBytes_ -= kHeldPerByte * size_t(oldest->second->alen);
        Mix_FreeChunk(oldest->second);
        usedAt_.erase(oldest->first);
        chunks_.erase(oldest);
    }
}

void MixerAudio::play(const SoundSource& source, const Clip& clip) {
    if (!tried_ && !clip.empty()) {
        // Said again before the device opened: only the last request stands.
        std::erase_if(waiting_, [&](const auto& w) { return w.first == &source; });
        waiting_.push_back({&source, clip});
    }
    if (!open_ || clip.empty()) return;
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    // A source saying the same clip again starts it over instead of talking over itself.
    if (auto it = channels_.find(&source); it != channels_.end() && Mix_Playing(it->second) &&
                                           Mix_GetChunk(it->second) == c)
        Mix_HaltChannel(it->second);
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        log_.line("cannot play " + clip.describe() + ": " + Mix_GetError());
        return;
    }
    channels_[&source] = channel;
}

void MixerAudio::stop(const SoundSource& source) {
    std::erase_if(waiting_, [&](const auto& w) { return w.first == &source; });
    auto it = channels_.find(&source);
    if (it == channels_.end()) return;
    if (open_ && Mix_Playing(it->second)) Mix_HaltChannel(it->second);
    channels_.erase(it);
}

bool MixerAudio::playing(const SoundSource& source) const {
    auto it = channels_.find(&source);
    return open_ && it != channels_.end() && Mix_Playing(it->second) != 0;
}

void MixerAudio::prepare(const Clip& clip) {
    if ((open_ || !tried_) && !clip.empty() && !chunks_.count(clipKey(clip))) pending_.push_back(clip);
}

void MixerAudio::pump(double budget) {
    auto start = std::chrono::steady_clock::now();
    while (open_ && !pending_.empty()) {
        Clip next = pending_.front();
        pending_.pop_front();
        chunk(next);
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budget) break;
    }
}

}  // namespace engine
