// Speech the pack lacks is made on the audio worker by the chosen voice, while the frame
// loop goes on; it is kept for later runs; when the voice cannot speak, espeak-ng does,
// and the log names the text. A stand-in for flite on PATH lets the test hold the
// synthesizer until it has seen that nothing waited for it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/backend/ogg_vorbis.h"
#include "engine/backend/posix_storage.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sound_synth.h"
#include "engine/backend/voices.h"
#include "engine/log.h"
#include "engine/voice_pack.h"
#include "support/temp_dir.h"

using engine::Clip;
using engine::MixerAudio;
using testing_support::TempDir;

namespace {

std::vector<int16_t> tone(int rate, double seconds) {
    std::vector<int16_t> pcm(size_t(rate * seconds));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(8000 * std::sin(6.283185 * 300 * double(i) / rate));
    return pcm;
}

// PATH leads to a folder of ours for the test's length.
struct PathTo {
    std::string saved;
    explicit PathTo(const std::string& dir, bool keepTheRest) {
        const char* now = std::getenv("PATH");
        saved = now ? now : "";
        setenv("PATH", (keepTheRest ? dir + ":" + saved : dir).c_str(), 1);
    }
    ~PathTo() { setenv("PATH", saved.c_str(), 1); }
};

struct SpeechWorkerTest : ::testing::Test {
    TempDir dir;
    engine::Log log;
    engine::PosixStorage storage{dir.file("data")};
    std::string bin = dir.file("bin"), pack = dir.file("pack");

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(pack);
        std::filesystem::create_directories(dir.file("data"));
        // A stand-in for flite: notes each run, waits while the test holds it (a FIFO
        // named "hold"), then "says" a tone into the -o file.
        std::string error;
        ASSERT_TRUE(storage.replace(dir.file("tone.wav"), engine::wavBytes(tone(16000, 0.5), 16000), false, error));
        testing_support::writeText(bin + "/flite",
                                   "#!/bin/sh\n"
                                   "printf '%s\\n' \"$*\" >> '" + dir.file("runs") + "'\n"
                                   "if [ -p '" + dir.file("hold") + "' ]; then read go < '" + dir.file("hold") + "'; fi\n"
                                   "while [ $# -gt 0 ] && [ \"$1\" != -o ]; do shift; done\n"
                                   "cp '" + dir.file("tone.wav") + "' \"$2\"\n");
        chmod((bin + "/flite").c_str(), 0755);
        // A pack of the default voice that says one text.
        engine::VoicePack manifest;
        manifest.voice = engine::kDefaultVoice;
        manifest.pipeline = engine::kVoicePipeline;
        manifest.speech["Touch the nose."] = engine::VoicePack::speechFile("Touch the nose.");
        std::vector<uint8_t> ogg;
        ASSERT_TRUE(engine::encodeOggVorbis(tone(16000, 0.6), 16000, 0.3f, ogg, error)) << error;
        ASSERT_TRUE(storage.replace(pack + "/" + manifest.speech.begin()->second, ogg, false, error));
        testing_support::writeText(pack + "/manifest.json", manifest.manifestText());
    }
    // The stand-in's runs, a line of arguments each.
    std::string said() {
        return std::filesystem::exists(dir.file("runs")) ? testing_support::readText(dir.file("runs")) : "";
    }
    int runs() {
        std::string text = said();
        return int(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(SpeechWorkerTest, ATextThePackLacksIsSaidByItsVoiceWhileTheFramesGoOn) {
    PathTo path(bin, true);
    ASSERT_EQ(mkfifo(dir.file("hold").c_str(), 0600), 0);
    engine::LogCapture lines(log);
    MixerAudio audio(log, storage, dir.path(), engine::kDefaultVoice, true, pack);
    ASSERT_TRUE(audio.deviceOpen());
    engine::SoundSource source;
    source.clip = Clip::speech("Find thirty-two.");
    EXPECT_FALSE(audio.packSays(source.clip.text));
    audio.play(source, source.clip);  // returns while the voice is held
    for (int frame = 0; frame < 3; ++frame) audio.pump(0.004);
    EXPECT_FALSE(audio.playing(source));
    // Let the voice speak: the play that waited starts.
    int hold = open(dir.file("hold").c_str(), O_WRONLY);
    ASSERT_GE(hold, 0);
    ASSERT_EQ(write(hold, "go\n", 3), 3);
    close(hold);
    audio.settle();
    EXPECT_TRUE(audio.playing(source));
    EXPECT_TRUE(lines.contains("speech not in the voice pack, said by rms: \"Find thirty-two.\""))
        << (lines.lines().empty() ? "no log line" : lines.lines().back());
    EXPECT_TRUE(storage.exists(audio.speechFile("Find thirty-two.")));
    // The pack's own text needs no voice.
    engine::SoundSource other;
    other.clip = Clip::speech("Touch the nose.");
    EXPECT_TRUE(audio.packSays(other.clip.text));
    audio.play(other, other.clip);
    audio.settle();
    EXPECT_TRUE(audio.playing(other));
    EXPECT_EQ(runs(), 1);
}

TEST_F(SpeechWorkerTest, SpeechOfAScreenNotYetOpenIsMadeAheadAndKeptForItsVisit) {
    PathTo path(bin, true);
    MixerAudio audio(log, storage, dir.path(), engine::kDefaultVoice, true, pack);
    audio.prepareAhead(Clip::speech("Touch the nose."));  // the pack has it: nothing to make
    audio.prepareAhead(Clip::speech("Which animal is tall?"));
    audio.settle();
    EXPECT_EQ(runs(), 1);
    // The voice gets the text as words (the letter of "café" would be dropped).
    audio.prepareAhead(Clip::speech("At the café."));
    audio.settle();
    EXPECT_NE(said().find(" -t At the cafe. -o "), std::string::npos) << said();
    EXPECT_EQ(runs(), 2);
    EXPECT_TRUE(storage.exists(audio.speechFile("Which animal is tall?")));
    // The screen opens: its clip comes from the kept file, the voice is not asked again.
    engine::SoundSource source;
    source.clip = Clip::speech("Which animal is tall?");
    audio.prepare(source.clip);
    audio.settle();
    audio.play(source, source.clip);
    EXPECT_TRUE(audio.playing(source));
    EXPECT_EQ(runs(), 2);
    // A later run of the game finds it kept too.
    MixerAudio again(log, storage, dir.path(), engine::kDefaultVoice, true, pack);
    std::vector<int16_t> pcm;
    int rate = 0;
    std::string error;
    ASSERT_TRUE(again.samples(source.clip, pcm, rate, error)) << error;
    EXPECT_EQ(runs(), 2);
}

TEST_F(SpeechWorkerTest, WhenTheVoiceCannotSpeakEspeakNgSaysTheTextAndTheLogNamesIt) {
    if (!engine::Speech::get().available()) GTEST_SKIP() << "espeak-ng or its voice data is missing";
    struct Case {
        const char* voice;
        const char* why;
    } cases[] = {
        {"rms", "it is not installed"},                                // flite is not on PATH
        {"no-such-voice", "espeak-ng has no voice 'no-such-voice'"},  // a name no synthesizer has
    };
    PathTo path(dir.file("nothing-here"), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        engine::LogCapture lines(log);
        MixerAudio audio(log, storage, dir.path(), c.voice, true, pack);
        engine::SoundSource source;
        source.clip = Clip::speech("It is a cow.");
        audio.play(source, source.clip);
        audio.settle();
        EXPECT_TRUE(audio.playing(source));
        EXPECT_TRUE(lines.contains("cannot say \"It is a cow.\" with the voice " + std::string(c.voice) + " (" + c.why +
                                   "): espeak-ng says it"))
            << (lines.lines().empty() ? "no log line" : lines.lines().back());
        // Not kept as the voice's: once the voice can speak, it says the text itself.
        EXPECT_FALSE(storage.exists(audio.speechFile("It is a cow.")));
    }
}

TEST_F(SpeechWorkerTest, FestivalsVoiceSaysTheTextsOfAScreen) {
    engine::VoiceInfo hts = engine::voiceNamed("slt-hts");
    if (!engine::voiceInstalled(hts)) GTEST_SKIP() << "festival or festvox-us-slt-hts is not installed";
    engine::LogCapture lines(log);
    MixerAudio audio(log, storage, dir.path(), "slt-hts", true, pack);
    EXPECT_TRUE(lines.contains("the voice pack speaks rms, not slt-hts: speech is made as it is needed"));
    const std::vector<std::string> texts = {"Touch the nose.", "A \"quoted\" word \\ and a slash.", "Yes!"};
    std::vector<engine::SoundSource> sources(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) audio.prepare(sources[i].clip = Clip::speech(texts[i]));
    audio.settle();
    for (size_t i = 0; i < texts.size(); ++i) {
        audio.play(sources[i], sources[i].clip);
        EXPECT_TRUE(audio.playing(sources[i])) << texts[i];
        EXPECT_TRUE(storage.exists(audio.speechFile(texts[i]))) << texts[i];
    }
    for (const std::string& line : lines.lines()) EXPECT_EQ(line.find("espeak-ng says"), std::string::npos) << line;
}

}  // namespace
