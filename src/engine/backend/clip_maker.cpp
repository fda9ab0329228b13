/*
 * Turns clips into samples, normally on one background thread. ask() sorts a job into queue_ by
 * need; work() takes it, and make() first tries fromFiles(), then hands what is left to
 * synthesize(). Results pass through finish_ and wait in made_ until takeMade() collects them.
 * mutex_ guards the queues and flags and is let go while a clip is being made, so callers do not
 * wait for that work.
 */
#include "engine/backend/clip_maker.h"

#include <algorithm>
#include <cstdio>

#include "engine/thread_priority.h"
#include "engine/backend/clip_level.h"
#include "engine/backend/ogg_vorbis.h"
#include "engine/backend/sound_synth.h"

namespace engine {

namespace {

constexpr int kEffectRate = 22050;
// Festival starts slowly and then speaks quickly: texts it is to say go in one run.
constexpr size_t kMostInOneRun = 8;

// Recording files are ours, under the designs folder.
bool safeRelative(const std::string& path) {
    // Judged on the text alone: an absolute path is refused, and so is two dots anywhere, even in
    // a name such as a..b.wav.
    return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos;
}

bool isWavName(const std::string& file) {
    // The length test comes first because size() - 4 would wrap around for a shorter name. Mixed
    // case such as .Wav does not match.
    return file.size() >= 4 && (file.compare(file.size() - 4, 4, ".wav") == 0 || file.compare(file.size() - 4, 4, ".WAV") == 0);
}

// A lower rank is served sooner; ask() keeps queue_ in this order.
int rank(ClipMaker::Need n) { return n == ClipMaker::Need::Now ? 0 : n == ClipMaker::Need::Soon ? 1 : 2; }

}  // namespace

// The manifest is read once, on the caller's thread. Speech from the pack needs both its pipeline
// and its voice to match; in each other case packOfVoice_ stays false and packSays() denies every
// text. Effects do not depend on that flag.
ClipMaker::ClipMaker(std::string designsDir, std::string dataDir, std::string packDir, const std::string& voice,
                     bool worker, Finish finish)
    : designsDir_(std::move(designsDir)),
      packDir_(std::move(packDir)),
      files_(std::move(dataDir)),
      voice_(voiceNamed(voice.empty() ? kDefaultVoice : voice)),
      finish_(std::move(finish)) {
    if (!packDir_.empty()) {
        std::vector<uint8_t> bytes;
        std::string error;
        const std::string manifest = packDir_ + "/" + VoicePack::kManifest;
        if (!files_.exists(manifest)) {
            packNote_ = "no voice pack in " + packDir_ + ": speech is made as it is needed";
        } else if (!files_.read(manifest, bytes, error)) {
            packNote_ = "cannot read the voice pack " + manifest + ": " + error + "; speech is made as it is needed";
        } else if (auto e = VoicePack::parseManifest(std::string(bytes.begin(), bytes.end()), pack_)) {
            packNote_ = "the voice pack " + manifest + " is broken (" + *e + "); speech is made as it is needed";
            // Drops whatever the failed parse left behind, since fromFiles() looks in
            // pack_.effects without asking packOfVoice_.
            pack_ = VoicePack();
        } else if (pack_.pipeline != kVoicePipeline) {
            packNote_ = "the voice pack in " + packDir_ + " is from another version; speech is made as it is needed";
        } else if (pack_.voice != voice_.name) {
            packNote_ = "the voice pack speaks " + pack_.voice + ", not " + voice_.name +
                        ": speech is made as it is needed";
        } else {
            packOfVoice_ = true;
        }
    }
    // From here on the worker reads the voice and the pack without the lock, so they must not
    // change after this line.
    if (worker) worker_ = std::thread([this] { work(); });
}

// Jobs still queued are dropped, but the join waits for the batch in hand, because work() looks at
// stopping_ only between batches.
ClipMaker::~ClipMaker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool ClipMaker::packSays(const std::string& text) const { return packOfVoice_ && pack_.speech.count(text); }

std::string ClipMaker::speechFile(const std::string& text) const {
    return files_.dataDir() + "/voices/" + textHash(voiceKey(voice_, text)) + ".wav";
}

// One entry per key: a repeat with the same or a later need changes nothing, a sooner one is taken
// out and put in again. A clip the worker has already taken is no longer in the queue, so asking
// for it then queues it anew.
void ClipMaker::ask(const Clip& clip, Need need) {
    if (clip.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string key = keyOf(clip);
        auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return keyOf(j.clip) == key; });
        if (queued != queue_.end()) {
            if (rank(need) >= rank(queued->need)) return;
            queue_.erase(queued);
        }
        // Goes in before the first job of a later need, so equals keep the order they were asked
        // in. With Now, Soon, Soon, Ahead queued, a new Soon lands at index 3, just ahead of the
        // Ahead.
        auto at = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return rank(j.need) > rank(need); });
        queue_.insert(at, Job{clip, need});
    }
    wake_.notify_one();
}

std::vector<ClipMaker::Made> ClipMaker::takeMade() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Made> out;
    out.swap(made_);
    return out;
}

void ClipMaker::finishLater(Made made) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        unfinished_.push_back(std::move(made));
    }
    wake_.notify_one();
}

void ClipMaker::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!worker_.joinable()) return;
    // Empty queues are not enough: a job being made has left its queue but is not yet in made_,
    // and busy_ covers that gap.
    idle_.wait(lock, [&] { return stopping_ || (queue_.empty() && unfinished_.empty() && !busy_); });
}

// Does not look for speech already kept in the data folder. Such a text may join a run, and make()
// then settles it from its file before anything is spoken.
bool ClipMaker::wantsSynthesis(const Clip& clip) const {
    return clip.kind == Clip::Kind::Speech && clip.file.empty() && !packSays(clip.text);
}

void ClipMaker::work() {
    lowerThisThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || !unfinished_.empty(); });
        if (stopping_) return;
        if (!unfinished_.empty()) {
            Made m = std::move(unfinished_.front());
            unfinished_.pop_front();
            // Set before the lock is released, or waitUntilIdle() could see both queues empty
            // while this clip is still in hand.
            busy_ = true;
            lock.unlock();
            if (finish_) finish_(m);
            lock.lock();
            made_.push_back(std::move(m));
            busy_ = false;
            if (queue_.empty() && unfinished_.empty()) idle_.notify_all();
            continue;
        }
        Job first = queue_.front();
        queue_.pop_front();
        std::vector<Clip> clips{first.clip};
        // A festival run for one text costs about as much as one for several.
        if (voice_.engine == VoiceInfo::Engine::Festival && first.need != Need::Now && wantsSynthesis(first.clip)) {
            // Gathers up to seven more texts of the same need from anywhere in the queue, eight
            // with the first. Now jobs are left out, so that a play waits for its own text alone.
            for (auto it = queue_.begin(); it != queue_.end() && clips.size() < kMostInOneRun;) {
                if (it->need == first.need && wantsSynthesis(it->clip)) {
                    clips.push_back(it->clip);
                    it = queue_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        busy_ = true;
        lock.unlock();
        std::vector<Made> made = make(clips, first.need == Need::Ahead);
        // Failed clips and those asked Ahead have no samples to convert. They still go to made_,
        // where the taker finds the error and the notes.
        if (finish_)
            for (Made& m : made)
                if (m.ok && !m.keptOnly) finish_(m);
        lock.lock();
        for (Made& m : made) made_.push_back(std::move(m));
        busy_ = false;
        if (queue_.empty() && unfinished_.empty()) idle_.notify_all();
    }
}

bool ClipMaker::keep(const std::string& file, const std::vector<int16_t>& samples, int rate, std::string& error) {
    return files_.makeDir(files_.dataDir() + "/voices", error) && files_.replace(file, wavBytes(samples, rate), false, error);
}

// Everything but synthesis: effects, recordings, the pack, kept speech. False when the
// clip still needs a voice to say it.
bool ClipMaker::fromFiles(const Clip& clip, bool keptOnly, Made& made) {
    // True means the clip is settled, which includes failure: then made.error says why and ok
    // stays false.
    std::vector<uint8_t> bytes;
    std::string why;
    switch (clip.kind) {
        case Clip::Kind::None: made.error = "an empty clip"; return true;
        case Clip::Kind::Effect: {
            // Effects are not kept in the data folder, so there is nothing to do ahead of time.
            // The empty error makes make() count this as ok.
            if (keptOnly) return true;
            auto file = pack_.effects.find(clip.text);
            if (file != pack_.effects.end()) {
                const std::string path = packDir_ + "/" + file->second;
                if (files_.read(path, bytes, why) && decodeOggVorbis(bytes, made.samples, made.rate, why))
                    return made.ok = true;
                made.notes.push_back("voice pack file " + path + ": " + why + "; the effect is made now");
            }
            made.rate = kEffectRate;
            if (!synthesizeEffect(clip.text, made.rate, made.samples)) {
                made.error = "no effect named '" + clip.text + "'";
                return true;
            }
            clip_level::finish(made.samples, made.rate);
            return made.ok = true;
        }
        case Clip::Kind::File:
        case Clip::Kind::Speech: break;
    }
    // A recording wins over the pack and the voice. When it cannot be read, a File clip fails,
    // while a Speech clip goes on to be said from its text. A refused path ends both kinds.
    if (!clip.file.empty()) {
        // A WAV recording of ours; other formats are read by the mixer itself.
        if (!safeRelative(clip.file)) {
            made.error = "recording '" + clip.file + "' is not a file under the designs folder";
            return true;
        }
        const std::string path = designsDir_ + "/" + clip.file;
        if (files_.exists(path) && isWavName(clip.file) && files_.read(path, bytes, why) &&
            readWav(bytes, made.samples, made.rate))
            return made.ok = true;
        if (clip.kind == Clip::Kind::File) {
            // why is empty when the file is absent, is not named as a WAV or does not parse as
            // one; only a failed read fills it.
            made.error = "cannot read recording " + path + (why.empty() ? "" : ": " + why);
            return true;
        }
    }
    if (packSays(clip.text)) {
        if (keptOnly) return true;
        const std::string path = packDir_ + "/" + pack_.speech.at(clip.text);
        if (files_.read(path, bytes, why) && decodeOggVorbis(bytes, made.samples, made.rate, why))
            return made.ok = true;
        made.notes.push_back("voice pack file " + path + ": " + why + "; the voice says it now");
        // Samples left by a failed decode must not stay in a clip that another source will fill.
        made.samples.clear();
    }
    const std::string kept = speechFile(clip.text);
    if (files_.exists(kept)) {
        // For an Ahead job it is enough that the file exists; its content is first checked when
        // the clip is wanted for playing.
        if (keptOnly) return true;
        if (files_.read(kept, bytes, why) && readWav(bytes, made.samples, made.rate)) return made.ok = true;
        // A kept file that cannot be read is not an error: the text is spoken again, and keep()
        // then replaces the file.
        made.samples.clear();
    }
    return false;
}

// The vectors run in parallel: clips[i], texts[i], spoken[i] and *made[i] are the same clip, so
// none may be filtered or reordered alone.
void ClipMaker::synthesize(const std::vector<Clip>& clips, bool keptOnly, std::vector<Made*>& made) {
    std::vector<std::string> texts;
    for (const Clip& c : clips) texts.push_back(c.text);
    std::vector<Spoken> spoken;
    if (voiceInstalled(voice_)) {
        spoken = speak(voice_, texts);
    } else {
        spoken.resize(texts.size());
        // Marking every text as failed sends each one through the last resort below, just as if
        // the voice had tried.
        for (Spoken& s : spoken) s.error = "it is not installed";
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        Made& m = *made[i];
        const std::string& text = texts[i];
        Spoken& s = spoken[i];
        // Silence counts as failure, so it is neither kept nor played and the last resort gets its
        // turn.
        if (s.ok && !clip_level::finish(s.samples, s.rate)) s.ok = false, s.error = "it made only silence";
        if (s.ok) {
            if (packOfVoice_)
                m.notes.push_back("speech not in the voice pack, said by " + voice_.name + ": \"" + text + "\"");
            std::string why;
            // Failing to keep the speech only adds a note: the samples are in memory and the clip
            // can still play.
            if (!keep(speechFile(text), s.samples, s.rate, why))
                m.notes.push_back("cannot keep the speech of \"" + text + "\" in " + speechFile(text) + ": " + why);
        } else if (voice_.engine != VoiceInfo::Engine::Espeak || voice_.id != kLastResortVoice) {
            // The last resort: espeak-ng's own voice, in this process.
            std::string first = s.error;
            // This speech is not written to the data folder: speechFile() names what the chosen
            // voice said, and that voice is tried again next time.
            s = speak(voiceNamed(kLastResortVoice), {text})[0];
            if (s.ok && !clip_level::finish(s.samples, s.rate)) s.ok = false, s.error = "espeak-ng made only silence";
            if (s.ok)
                m.notes.push_back("cannot say \"" + text + "\" with the voice " + voice_.name + " (" + first +
                                  "): espeak-ng says it");
        }
        if (!s.ok) {
            m.error = s.error;
            continue;
        }
        m.ok = true;
        if (!keptOnly) m.samples = std::move(s.samples), m.rate = s.rate;
    }
}

std::vector<ClipMaker::Made> ClipMaker::make(const std::vector<Clip>& clips, bool keptOnly) {
    // Sized once and never grown afterwards, because saying holds pointers into it.
    std::vector<Made> made(clips.size());
    std::vector<Clip> toSay;
    std::vector<Made*> saying;
    for (size_t i = 0; i < clips.size(); ++i) {
        made[i].key = keyOf(clips[i]);
        made[i].keptOnly = keptOnly;
        if (fromFiles(clips[i], keptOnly, made[i])) {
            // A recording is read in full even when asked Ahead, so its samples are dropped here.
            if (keptOnly) made[i].ok = made[i].error.empty(), made[i].samples.clear();
            continue;
        }
        toSay.push_back(clips[i]);
        saying.push_back(&made[i]);
    }
    if (!toSay.empty()) synthesize(toSay, keptOnly, saying);
    return made;
}

}  // namespace engine
