// Every clip leaves clip_level::finish at one loudness, under the peak ceiling, with the
// same short pauses at both ends, whatever level and silence it came with.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/clip_level.h"

namespace {

namespace level = engine::clip_level;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> sine(int rate, double seconds, double freq, double amplitude) {
    std::vector<float> x(size_t(seconds * rate));
    for (size_t i = 0; i < x.size(); ++i) x[i] = float(amplitude * std::sin(2 * kPi * freq * double(i) / rate));
    return x;
}

TEST(ClipLevel, LoudnessReadsAsTheStandardSays) {
    // BS.1770: a 1 kHz sine at full scale reads -3.01 (its K-weighting is near 0 dB there).
    for (int rate : {48000, 22050, 16000})
        for (double amplitude : {1.0, 0.1}) {
            double expected = -3.01 + 20 * std::log10(amplitude);
            EXPECT_NEAR(level::loudness(sine(rate, 2.0, 1000, amplitude), rate), expected, 0.1)
                << rate << " Hz, amplitude " << amplitude;
        }
    // The absolute gate: silence is far below anything heard.
    EXPECT_LT(level::loudness(std::vector<float>(48000, 0.0f), 48000), -100);
}

// A word-like sound: syllables of a buzzy tone with a sharp click, between silences.
std::vector<int16_t> wordLike(int rate, double gain, double silenceBefore, double silenceAfter, bool click) {
    std::vector<int16_t> out(size_t(silenceBefore * rate), 0);
    for (int syllable = 0; syllable < 3; ++syllable) {
        for (int i = 0; i < int(0.18 * rate); ++i) {
            double t = double(i) / rate, env = std::sin(kPi * t / 0.18);
            double v = env * (0.6 * std::sin(2 * kPi * 180 * t) + 0.3 * std::sin(2 * kPi * 360 * t) +
                              0.1 * std::sin(2 * kPi * 2200 * t));
            if (click && syllable == 1 && i < 20) v += 0.9;  // a peak far above the rest
            out.push_back(int16_t(std::clamp(gain * v, -1.0, 1.0) * 32767));
        }
        out.insert(out.end(), size_t(0.05 * rate), 0);
    }
    out.insert(out.end(), size_t(silenceAfter * rate), 0);
    return out;
}

struct Shape {
    double loudness, peakDb;
    size_t firstSound, lastSound;  // first and last samples that are not zero
};

Shape shapeOf(const std::vector<int16_t>& pcm, int rate) {
    std::vector<float> x(pcm.size());
    Shape s{0, -200, pcm.size(), 0};
    float peak = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        x[i] = float(pcm[i]) / 32768.0f;
        peak = std::max(peak, std::fabs(x[i]));
        if (pcm[i] != 0) s.firstSound = std::min(s.firstSound, i), s.lastSound = i;
    }
    // The loudness of the sound itself, between the pauses, as finish() measures it.
    s.loudness = s.firstSound < s.lastSound
                     ? level::loudness(std::vector<float>(x.begin() + long(s.firstSound), x.begin() + long(s.lastSound) + 1), rate)
                     : -200;
    s.peakDb = 20 * std::log10(std::max(peak, 1e-9f));
    return s;
}

TEST(ClipLevel, QuietLoudPeakyAndPaddedClipsEndAlike) {
    struct Case {
        const char* what;
        double gain, before, after;
        bool click;
    } cases[] = {
        {"quiet, with long silences", 0.01, 0.8, 1.5, false},
        {"loud, tight", 0.9, 0.0, 0.0, false},
        {"a peak far above its level", 0.05, 0.2, 0.3, true},
        {"loud with a peak", 0.7, 0.3, 0.1, true},
    };
    for (int rate : {16000, 22050, 32000}) {
        const double window = rate / 100.0;
        for (const Case& c : cases) {
            std::vector<int16_t> pcm = wordLike(rate, c.gain, c.before, c.after, c.click);
            ASSERT_TRUE(level::finish(pcm, rate)) << c.what;
            Shape s = shapeOf(pcm, rate);
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(rate) + " Hz");
            EXPECT_NEAR(s.loudness, level::kLoudness, 0.3);
            EXPECT_LE(s.peakDb, level::kPeakCeiling + 0.05);
            // The lead-in pause, then the sound (a window of its quiet edge may stay).
            const double lead = level::kLeadPause * rate, tail = level::kTailPause * rate;
            EXPECT_GE(double(s.firstSound), lead - 1);
            EXPECT_LE(double(s.firstSound), lead + 2 * window);
            const double end = double(pcm.size() - 1 - s.lastSound);
            EXPECT_GE(end, tail - 1);
            EXPECT_LE(end, tail + 3 * window);
        }
    }
}

TEST(ClipLevel, SilenceIsNoClipAndStaysAsItWas) {
    std::vector<int16_t> zeros(22050, 0), hiss(22050);
    for (size_t i = 0; i < hiss.size(); ++i) hiss[i] = int16_t(i % 2 ? 3 : -3);  // under -70 dBFS
    for (auto* pcm : {&zeros, &hiss}) {
        std::vector<int16_t> before = *pcm;
        EXPECT_FALSE(level::finish(*pcm, 22050));
        EXPECT_EQ(*pcm, before);
    }
}

}  // namespace
