#include "engine/backend/clip_level.h"

#include <algorithm>
#include <cmath>

namespace engine::clip_level {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSilent = -200;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double step(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages of BS.1770 at any sample rate: a high shelf for the head's
// effect, then a high pass (the filter's analogue prototypes, after libebur128).
std::vector<double> kWeighted(const std::vector<float>& x, int rate) {
    double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(kPi * f0 / rate);
    double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(kPi * f0 / rate);
    a0 = 1.0 + k / q + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = highPass.step(shelf.step(x[i]));
    return y;
}

double toDb(double power) { return power > 0 ? 10.0 * std::log10(power) : kSilent; }

// The first and one past the last sample that are sound, not silence; equal when none.
std::pair<size_t, size_t> soundRange(const std::vector<float>& x, int rate) {
    const size_t window = std::max<size_t>(1, size_t(rate / 100));
    std::vector<double> power;
    for (size_t at = 0; at < x.size(); at += window) {
        double sum = 0;
        size_t end = std::min(x.size(), at + window);
        for (size_t i = at; i < end; ++i) sum += double(x[i]) * x[i];
        power.push_back(sum / double(end - at));
    }
    double loudest = power.empty() ? 0 : *std::max_element(power.begin(), power.end());
    // Also an absolute floor: dither or hiss alone is silence too.
    double threshold = std::max(loudest * std::pow(10.0, kSilenceBelow / 10.0), std::pow(10.0, -70.0 / 10.0));
    size_t first = power.size(), last = 0;
    for (size_t w = 0; w < power.size(); ++w)
        if (power[w] > threshold) first = std::min(first, w), last = w;
    if (first == power.size()) return {0, 0};
    // A little of the quiet edge stays: a word's first and last sounds fade in and out.
    size_t from = first * window, to = std::min(x.size(), (last + 1) * window);
    from = from > window ? from - window : 0;
    to = std::min(x.size(), to + 2 * window);
    return {from, to};
}

// Brings every sample under `ceiling` with a gain that eases down just ahead of a peak and
// recovers over a few tens of milliseconds, instead of clipping the peak. The gain at a
// sample is a mean of gains each no higher than that sample needs, so no sample passes.
void limit(std::vector<float>& x, int rate, float ceiling) {
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    if (peak <= ceiling) return;
    const size_t n = x.size(), ease = std::max<size_t>(1, size_t(rate * 0.002));
    const float recover = float(1.0 - std::exp(-1.0 / (0.05 * rate)));
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) need[i] = std::min(1.0f, ceiling / std::max(std::fabs(x[i]), 1e-9f));
    // The lowest gain needed over the next 2 * ease samples, held and then let back up.
    std::vector<float> held(n);
    float g = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        float lowest = 1.0f;
        for (size_t j = i; j < std::min(n, i + 2 * ease + 1); ++j) lowest = std::min(lowest, need[j]);
        g = std::min(lowest, g + (1.0f - g) * recover);
        held[i] = g;
    }
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += held[i];
        if (i > ease) sum -= held[i - ease - 1];
        x[i] *= float(sum / double(std::min(i, ease) + 1));
    }
}

}  // namespace

double loudness(const std::vector<float>& samples, int rate) {
    if (samples.empty() || rate <= 0) return kSilent;
    std::vector<double> y = kWeighted(samples, rate);
    const size_t block = size_t(0.4 * rate), step = size_t(0.1 * rate);
    std::vector<double> blocks;
    if (y.size() <= block) {
        double sum = 0;
        for (double v : y) sum += v * v;
        blocks.push_back(sum / double(y.size()));
    } else {
        for (size_t at = 0; at + block <= y.size(); at += step) {
            double sum = 0;
            for (size_t i = at; i < at + block; ++i) sum += y[i] * y[i];
            blocks.push_back(sum / double(block));
        }
    }
    auto gatedMean = [&](double gateDb) {
        double sum = 0;
        int count = 0;
        for (double p : blocks)
            if (-0.691 + toDb(p) > gateDb) sum += p, ++count;
        return count ? sum / count : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return kSilent;
    double relative = gatedMean(-0.691 + toDb(absolute) - 10.0);
    return -0.691 + toDb(relative > 0 ? relative : absolute);
}

bool finish(std::vector<int16_t>& samples, int rate) {
    if (rate <= 0) return false;
    std::vector<float> x(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) x[i] = float(samples[i]) / 32768.0f;
    auto [from, to] = soundRange(x, rate);
    if (from >= to) return false;
    std::vector<float> sound(x.begin() + long(from), x.begin() + long(to));
    double level = loudness(sound, rate);
    if (level <= kSilent) return false;
    // The limiter takes a little loudness off a clip with high peaks: a second pass makes
    // it up (within reason: a clip that is nearly all peaks stays a little quieter).
    const float ceiling = float(std::pow(10.0, kPeakCeiling / 20.0));
    double gainDb = kLoudness - level;
    std::vector<float> levelled;
    for (int pass = 0; pass < 2; ++pass) {
        const float gain = float(std::pow(10.0, gainDb / 20.0));
        levelled = sound;
        for (float& v : levelled) v *= gain;
        limit(levelled, rate, ceiling);
        const double shortBy = kLoudness - loudness(levelled, rate);
        if (shortBy < 0.05) break;
        gainDb += std::min(shortBy, 3.0);
    }
    sound = std::move(levelled);
    const size_t lead = size_t(kLeadPause * rate), tail = size_t(kTailPause * rate);
    std::vector<int16_t> out(lead + sound.size() + tail, 0);
    for (size_t i = 0; i < sound.size(); ++i)
        out[lead + i] = int16_t(std::lround(std::clamp(sound[i], -1.0f, 1.0f) * 32767.0f));
    samples = std::move(out);
    return true;
}

}  // namespace engine::clip_level
