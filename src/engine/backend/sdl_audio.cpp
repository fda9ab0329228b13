/*
 * Plays clips on mixer channels, with the samples made by a worker. Plays asked for before the
 * device opens wait in a list; after that, play starts a ready chunk at once or records a wish and
 * asks the worker. pump brings finished clips back to the frame thread, where take stores the
 * chunk and starts the plays that wished for it. Clips are matched by their key throughout, and
 * the worker touches only the made clip, the converter and the atomic open flag here.
 */
#include "engine/backend/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

namespace {

// A play that waited longer than this for its clip is dropped: the moment has passed.
constexpr double kLongestWait = 3.0;

// The ".." is looked for anywhere in the path, so a file called "a..b.ogg" is refused as well.
bool safeRelative(const std::string& path) {
    return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos;
}

// A recording the mixer reads itself (not a WAV file of ours).
bool mixerReads(const Clip& clip) {
    const std::string& f = clip.file;
    return !f.empty() && !(f.size() >= 4 && SDL_strcasecmp(f.c_str() + f.size() - 4, ".wav") == 0) &&
           safeRelative(f);
}

}  // namespace

MixerAudio::MixerAudio(Log& log, Storage& storage, std::string designsDir, std::string voice, bool openNow,
                       std::string packDir, MixerConvert convert)
    : log_(log), designsDir_(designsDir), convert_(std::move(convert)) {
    // The designs folder was copied into its member before it is moved from here. The callback
    // holds a pointer to this object and runs on the worker, so the worker must end before the
    // other members go.
    maker_ = std::make_unique<ClipMaker>(std::move(designsDir), storage.dataDir(), std::move(packDir), voice, true,
                                         [this](ClipMaker::Made& made) { finishOnWorker(made); });
    if (!maker_->packNote().empty()) log_.line(maker_->packNote());
    if (openNow) openDevice();
}

bool MixerAudio::openDevice() {
    // One attempt only: a second call returns the outcome of the first, even a failed one.
    if (tried_) return open_;
    tried_ = true;
    // Moved out before the device is tried, so a failure below drops these plays. With tried_ set,
    // play no longer adds to the list while it is being replayed.
    std::vector<std::pair<const SoundSource*, Clip>> waiting = std::move(waiting_);
    waiting_.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.line(std::string("no audio device, playing silently: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log_.line(std::string("no audio device, playing silently: ") + Mix_GetError());
        // Undoes the successful init above, since the destructor closes only what open_ says is
        // open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    open_ = true;
    // Stored after the mixer has opened, with release order: a worker that reads true with acquire
    // order also sees the opened mixer.
    mixerOpen_.store(true, std::memory_order_release);
    for (auto& [source, clip] : waiting) play(*source, clip);
    return true;
}

MixerAudio::~MixerAudio() {
    // The worker stops first, as it calls back into this object and may be converting with the
    // mixer. Channels are halted before their chunks are freed, and the chunks go before the mixer
    // closes.
    maker_.reset();
    made_.clear();  // their chunks go while the mixer is still open
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool MixerAudio::samples(const Clip& clip, std::vector<int16_t>& out, int& rate, std::string& error) {
    ClipMaker::Made made = std::move(maker_->make({clip})[0]);
    for (const std::string& note : made.notes) log_.line(note);
    if (!made.ok) {
        error = made.error;
        return false;
    }
    out = std::move(made.samples);
    rate = made.rate;
    return true;
}

Mix_Chunk* MixerAudio::ready(const std::string& key) const {
    auto it = chunks_.find(key);
    return it == chunks_.end() ? nullptr : it->second;
}

// On the worker. The device opens on the frame thread and closes only after the worker
// stops, so an open mixer stays open while a clip is converted here.
void MixerAudio::finishOnWorker(ClipMaker::Made& made) {
    if (!mixerOpen_.load(std::memory_order_acquire)) return;  // pump() hands it back once the device opens
    made.chunk = convert_(made.samples, made.rate, made.error);
    if (!made.chunk) made.ok = false;
    made.samples = {};
}

void MixerAudio::take(ClipMaker::Made& made) {
    for (const std::string& note : made.notes) log_.line(note);
    // Clips asked for by prepareAhead were not entered in asked_, so there is nothing to clear for
    // them here.
    if (made.keptOnly) return;
    asked_.erase(made.key);
    Mix_Chunk* c = ready(made.key);  // made twice (asked again while it was being made)
    // Ownership passes from the made clip to chunks_; from here keepClipsWithin or the destructor
    // frees it.
    if (!c && made.ok) c = made.chunk.release();
    const std::string& error = made.error;
    Clip clip;
    auto want = std::find_if(wanted_.begin(), wanted_.end(),
                             [&](const auto& w) { return ClipMaker::keyOf(w.second.clip) == made.key; });
    if (!c) {
        // A clip that fails is logged once. Its entry in failed_ also makes later calls of play
        // and prepare give up early.
        if (!failed_.count(made.key)) {
            failed_[made.key] = true;
            std::string what = want != wanted_.end() ? want->second.clip.describe() : made.key.substr(0, made.key.rfind('|'));
            log_.line("cannot play " + what + ": " + error);
        }
        std::erase_if(wanted_, [&](const auto& w) { return ClipMaker::keyOf(w.second.clip) == made.key; });
        return;
    }
    keepChunk(made.key, c);
    const auto now = std::chrono::steady_clock::now();
    // Several sources may be waiting for the same clip, so the whole map is gone through. One that
    // asked 3.5 seconds ago is removed without a sound, while the chunk stays for the next time.
    for (auto it = wanted_.begin(); it != wanted_.end();) {
        if (ClipMaker::keyOf(it->second.clip) != made.key) {
            ++it;
            continue;
        }
        if (std::chrono::duration<double>(now - it->second.asked).count() <= kLongestWait)
            start(*it->first, c, it->second.clip);
        it = wanted_.erase(it);
    }
}

void MixerAudio::keepChunk(const std::string& key, Mix_Chunk* c) {
    chunks_[key] = c;
    usedAt_[key] = ++uses_;
    chunkBytes_ += kHeldPerByte * size_t(c->alen);
    keepClipsWithin(kKeptClipBytes, key);
}

// Frees the chunks used longest ago until the total is within the limit. The chunk named by `keep`
// is about to be played and is spared even if it is over the limit by itself; when nothing else
// can go, the total stays above it.
void MixerAudio::keepClipsWithin(size_t bytes, const std::string& keep) {
    auto playing = [](const Mix_Chunk* c) {
        // An argument of -1 changes nothing and returns the number of channels. A channel still
        // reports its last chunk after it has finished, so it must also be playing to count.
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

void MixerAudio::start(const SoundSource& source, Mix_Chunk* c, const Clip& clip) {
    // A source saying the same clip again starts it over instead of talking over itself.
    if (auto it = channels_.find(&source); it != channels_.end() && Mix_Playing(it->second) &&
                                           Mix_GetChunk(it->second) == c)
        Mix_HaltChannel(it->second);
    // The -1 takes the first free channel; with all 16 busy the call fails and this play is
    // dropped with a log line.
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        log_.line("cannot play " + clip.describe() + ": " + Mix_GetError());
        return;
    }
    channels_[&source] = channel;
}

void MixerAudio::play(const SoundSource& source, const Clip& clip) {
    if (!tried_ && !clip.empty()) {
        // Said again before the device opened: only the last request stands.
        std::erase_if(waiting_, [&](const auto& w) { return w.first == &source; });
        waiting_.push_back({&source, clip});
        maker_->ask(clip, ClipMaker::Need::Soon);
    }
    if (!open_ || clip.empty()) return;
    const std::string key = ClipMaker::keyOf(clip);
    if (failed_.count(key)) return;
    // A source has at most one play waiting, so a new request replaces the one whose clip has not
    // come yet.
    wanted_.erase(&source);
    if (Mix_Chunk* c = ready(key)) {
        usedAt_[key] = ++uses_;
        return start(source, c, clip);
    }
    if (mixerReads(clip)) {
        // Read by the mixer from the file itself (a short decode of our own file).
        Mix_Chunk* c = Mix_LoadWAV((designsDir_ + "/" + clip.file).c_str());
        if (c) {
            keepChunk(key, c);
            return start(source, c, clip);
        }
        // Only a clip that is nothing but a recording fails here. Other kinds go on to the worker,
        // which makes the sound without the mixer's reader.
        if (clip.kind == Clip::Kind::File) {
            failed_[key] = true;
            log_.line("cannot play " + clip.describe() + ": cannot read recording " + clip.file + ": " + Mix_GetError());
            return;
        }
    }
    wanted_[&source] = Want{clip, std::chrono::steady_clock::now()};
    asked_[key] = true;
    maker_->ask(clip, ClipMaker::Need::Now);
}

void MixerAudio::stop(const SoundSource& source) {
    // A play can be waiting for the device, waiting for its clip or already sounding, so all three
    // places are cleared.
    std::erase_if(waiting_, [&](const auto& w) { return w.first == &source; });
    wanted_.erase(&source);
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
    // Before the first attempt to open the device, asking is still worth while; after a failed one
    // nothing could be played.
    if ((!open_ && tried_) || clip.empty()) return;
    const std::string key = ClipMaker::keyOf(clip);
    if (chunks_.count(key) || failed_.count(key) || asked_.count(key) || mixerReads(clip)) return;
    asked_[key] = true;
    maker_->ask(clip, ClipMaker::Need::Soon);
}

void MixerAudio::prepareAhead(const Clip& clip) {
    if ((!open_ && tried_) || clip.kind != Clip::Kind::Speech || !clip.file.empty() || maker_->packSays(clip.text))
        return;
    const std::string key = ClipMaker::keyOf(clip);
    if (chunks_.count(key) || failed_.count(key) || asked_.count(key)) return;
    // Left out of asked_ on purpose: this request only readies the data folder, and a later
    // prepare must still be able to ask for the sound itself.
    maker_->ask(clip, ClipMaker::Need::Ahead);
}

void MixerAudio::pump(double budget) {
    if (!tried_) return;  // kept for when the device opens
    for (ClipMaker::Made& m : maker_->takeMade()) {
        // Such a clip has samples but no chunk, as the worker found the mixer closed. It goes back
        // to be converted there, not on the frame thread.
        if (open_ && m.ok && !m.keptOnly && !m.chunk)
            maker_->finishLater(std::move(m));  // made before the device opened
        else
            made_.push_back(std::move(m));
    }
    if (!open_) {
        made_.clear();
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    while (!made_.empty()) {
        ClipMaker::Made m = std::move(made_.front());
        made_.pop_front();
        take(m);
        // Checked after a clip is taken, so even a budget of 0 takes one clip per call and the
        // queue keeps moving.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >= budget) break;
    }
}

void MixerAudio::settle() {
    // Twice: clips made before the device opened go back to the worker to be converted.
    for (int round = 0; round < 2; ++round) {
        maker_->waitUntilIdle();
        pump(1e9);
    }
}

}  // namespace engine
