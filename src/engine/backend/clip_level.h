#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Every clip the game plays, speech and effects alike, is brought to one loudness, kept
// below a peak ceiling, and has its silence at both ends cut to the same short pauses, so
// that a child never hears one clip jump out louder than the one before.
namespace clip_level {

constexpr double kLoudness = -18.0;    // gated K-weighted loudness (BS.1770), dB of full scale
constexpr double kPeakCeiling = -1.5;  // dBFS: room for the lossy codec's overshoot
constexpr double kLeadPause = 0.04;    // seconds of silence before the sound
constexpr double kTailPause = 0.12;    // and after it
// Below this, relative to the loudest 10 ms of the clip, is silence at its ends.
constexpr double kSilenceBelow = -45.0;

// The loudness of samples in [-1, 1] (BS.1770: K-weighting, 400 ms blocks, absolute and
// relative gates; a clip shorter than a block is one block); a very low number for silence.
double loudness(const std::vector<float>& samples, int rate);

// Trims, levels and pads 16-bit mono samples in place. False, and the samples left as
// they were, when the clip holds no sound at all.
bool finish(std::vector<int16_t>& samples, int rate);

}  // namespace clip_level
}  // namespace engine
