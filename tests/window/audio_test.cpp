/*
 * Plays clips through MixerAudio on SDL's dummy driver and checks each stage from outside: the
 * samples, the mixer chunk made from them, what a channel is playing, and what reaches the log.
 * Making and converting a clip happens on a worker thread, so tests that need the result call
 * settle() first. Where log lines matter, the LogCapture is built before the audio object, so
 * lines written while that object is constructed are caught too.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/backend/mixer_chunk.h"
#include "engine/backend/posix_storage.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sound_synth.h"
#include "engine/log.h"
#include "support/temp_dir.h"

using engine::Clip;
using engine::MixerAudio;
using testing_support::TempDir;

namespace {

struct AudioTest : ::testing::Test {
    // Must stay declared above storage, whose initializer calls dir.path(). Members are built in
    // this order and destroyed in reverse, so the folder also outlives the storage.
    TempDir dir;
    engine::Log log;
    engine::PosixStorage storage{dir.path()};
    // Runs before the test body, so the driver is set before a MixerAudio exists. The 1 overwrites
    // an inherited value, including one left by an earlier test in the same process.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// Copies the bytes, so the result stays valid after the chunk is freed. A null chunk gives an
// empty vector; alen counts bytes, not samples.
std::vector<uint8_t> bytesOf(const Mix_Chunk* c) { return c ? std::vector<uint8_t>(c->abuf, c->abuf + c->alen) : std::vector<uint8_t>{}; }

// What the mixer is playing (the tests play one clip at a time).
std::vector<uint8_t> soundPlaying() {
    // Asking for -1 channels changes nothing and returns how many there are.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) return bytesOf(Mix_GetChunk(ch));
    return {};
}

TEST_F(AudioTest, SpeechIsSynthesizedOnceKeptAndPlayedOnTheDummyDevice) {
    if (!engine::Speech::get().available()) GTEST_SKIP() << "espeak-ng or its voice data is missing";
    engine::LogCapture lines(log);
    std::string file;
    {
        // The inner scope destroys this audio object before the second one below is built, so
        // nothing held in its memory can answer for the kept file.
        MixerAudio audio(log, storage, MARVINDO_DESIGNS_DIR, "en-us");
        ASSERT_TRUE(audio.deviceOpen()) << (lines.lines().empty() ? "" : lines.lines().back());
        engine::SoundSource source;
        source.clip = Clip::speech("Touch the nose.");
        audio.play(source, source.clip);
        audio.settle();  // the worker has said it; the play that waited for it starts
        EXPECT_TRUE(audio.playing(source));
        audio.stop(source);
        EXPECT_FALSE(audio.playing(source));
        file = audio.speechFile("Touch the nose.");
        ASSERT_TRUE(storage.exists(file));
    }
    std::vector<uint8_t> kept;
    std::string error;
    ASSERT_TRUE(storage.read(file, kept, error));
    std::vector<int16_t> samples;
    int rate = 0;
    ASSERT_TRUE(engine::readWav(kept, samples, rate));
    // rate samples last one second, so this asks for over a quarter second: at 22050 Hz, more than
    // 5512 samples.
    EXPECT_GT(samples.size(), size_t(rate) / 4);  // a short sentence, spoken slowly
    // A later run reads what was kept instead of synthesizing again.
    MixerAudio again(log, storage, MARVINDO_DESIGNS_DIR, "en-us");
    std::vector<int16_t> read;
    ASSERT_TRUE(again.samples(Clip::speech("Touch the nose."), read, rate, error)) << error;
    EXPECT_EQ(read, samples);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(lines.lines().empty()) << lines.lines().front();
}

TEST_F(AudioTest, AMadeClipReachesTheFrameThreadConvertedOnTheWorkerAndPlaysAsTheMixerConvertsIt) {
    // The device open from the start, or opened after the clip was made (as a window opens it
    // after its first frame): either way the worker converts it.
    for (bool openNow : {true, false}) {
        SCOPED_TRACE(openNow ? "device open from the start" : "clip made before the device opened");
        std::mutex mutex;
        std::vector<std::thread::id> convertedOn;
        // Stands in for the converter: notes the calling thread, then does the real conversion
        // outside the lock. It captures by reference, so mutex and convertedOn are declared before
        // audio and outlive it.
        auto watched = [&](const std::vector<int16_t>& samples, int rate, std::string& error) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                convertedOn.push_back(std::this_thread::get_id());
            }
            return engine::mixerChunk(samples, rate, error);
        };
        engine::LogCapture lines(log);
        MixerAudio audio(log, storage, MARVINDO_DESIGNS_DIR, "en-us", openNow, "", watched);
        engine::SoundSource source;
        source.clip.kind = Clip::Kind::Effect;
        source.clip.text = "victory";
        audio.prepare(source.clip);
        if (!openNow) {
            audio.settle();  // made while no device is open: not in the mixer's format yet
            ASSERT_TRUE(audio.openDevice());
        }
        // Waits for the conversion in both cases. Without it play() could come before the chunk is
        // ready and the next check would depend on timing.
        audio.settle();
        audio.play(source, source.clip);  // the chunk is ready: it starts at once
        ASSERT_TRUE(audio.playing(source));
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Without this the loop below would pass even if nothing had been converted.
            ASSERT_FALSE(convertedOn.empty());
            for (std::thread::id on : convertedOn) EXPECT_NE(on, std::this_thread::get_id());
        }
        // The same sound as the mixer's own conversion of the clip's samples gives.
        std::vector<int16_t> pcm;
        int rate = 0;
        std::string error;
        ASSERT_TRUE(audio.samples(source.clip, pcm, rate, error)) << error;
        // Calls the conversion directly rather than through watched, so this thread's own id is
        // not recorded.
        engine::MixChunkPtr expected = engine::mixerChunk(pcm, rate, error);
        ASSERT_TRUE(expected) << error;
        EXPECT_EQ(soundPlaying(), bytesOf(expected.get()));
        EXPECT_TRUE(lines.lines().empty()) << lines.lines().front();
    }
}

TEST_F(AudioTest, EffectsAreGentleTonesAndUnknownOnesOnlyReachTheLog) {
    for (const char* name : {"right", "wrong", "victory", "takeoff", "tap"}) {
        std::vector<int16_t> pcm;
        ASSERT_TRUE(engine::synthesizeEffect(name, 22050, pcm)) << name;
        EXPECT_GT(pcm.size(), 1000u) << name;
        // At 22050 Hz the bounds are about 45 ms (1000 samples) and 2 seconds (44100 samples).
        EXPECT_LT(pcm.size(), size_t(22050 * 2)) << name;  // short
        int peak = 0;
        double energy = 0;
        for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s))), energy += double(s) * s;
        EXPECT_LT(peak, 32767 * 0.75) << name;                        // never loud
        // Root mean square: silence gives 0 and a steady level of 1000 gives 1000, so a single
        // loud click in a quiet clip does not pass as easily as it would by peak.
        EXPECT_GT(std::sqrt(energy / double(pcm.size())), 500) << name;  // but heard
    }
    engine::LogCapture lines(log);
    MixerAudio audio(log, storage, MARVINDO_DESIGNS_DIR, "en-us");
    engine::SoundSource source;
    Clip bad;
    bad.kind = Clip::Kind::Effect;
    bad.text = "explosion";
    audio.play(source, bad);
    audio.settle();
    // The second failing play must add no line: the check below wants exactly one entry after
    // both.
    audio.play(source, bad);
    audio.settle();
    EXPECT_FALSE(audio.playing(source));
    EXPECT_EQ(lines.lines(), std::vector<std::string>{"cannot play effect:explosion: no effect named 'explosion'"});
}

TEST_F(AudioTest, RecordingFilesStayInsideTheDesignsFolder) {
    // The temporary folder serves as the designs folder here, so the test can put its own
    // recording in it.
    MixerAudio audio(log, storage, dir.path(), "en-us");
    Clip c;
    c.kind = Clip::Kind::File;
    // Two paths lead out of the folder and one names a file that is not there; each must fail with
    // an error naming the path.
    for (const char* path : {"../secret.wav", "/etc/passwd.wav", "missing.wav"}) {
        c.file = c.text = path;
        std::vector<int16_t> pcm;
        int rate = 0;
        std::string error;
        EXPECT_FALSE(audio.samples(c, pcm, rate, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    // A recording of ours replaces the synthesized speech of its text.
    std::vector<int16_t> tone(2205, 1000);
    std::string error;
    ASSERT_TRUE(storage.replace(dir.file("hello.wav"), engine::wavBytes(tone, 22050), false, error));
    Clip said = Clip::speech("Hello!");
    said.file = "hello.wav";
    std::vector<int16_t> pcm;
    int rate = 0;
    ASSERT_TRUE(audio.samples(said, pcm, rate, error)) << error;
    // 16-bit samples pass through a WAV file unchanged, so exact equality shows the recording was
    // used and not a synthesized voice.
    EXPECT_EQ(pcm, tone);
}

TEST_F(AudioTest, WithoutAnAudioDeviceEveryPlayIsSilentAndLoggedOnce) {
    // Replaces the fixture's dummy driver, and must come before the audio object is built.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture lines(log);
    MixerAudio audio(log, storage, MARVINDO_DESIGNS_DIR, "en-us");
    EXPECT_FALSE(audio.deviceOpen());
    engine::SoundSource source;
    source.clip.kind = Clip::Kind::Effect;
    source.clip.text = "right";
    audio.play(source, source.clip);
    audio.prepare(source.clip);
    audio.pump(0.01);
    EXPECT_FALSE(audio.playing(source));
    ASSERT_EQ(lines.lines().size(), 1u);
    // rfind with position 0 matches only at the start of the line, so whatever follows the prefix
    // is free to vary.
    EXPECT_EQ(lines.lines()[0].rfind("no audio device, playing silently", 0), 0u) << lines.lines()[0];
}

}  // namespace
