/*
 * Expands a 64-bit seed into four 32-bit words and steps them to feed the float, index and point
 * draws. The draws share that state, so an extra call shifts the results that follow.
 */
#include "engine/random.h"

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

Random::Random(uint64_t seedValue) { seed(seedValue); }

void Random::seed(uint64_t seedValue) {
    uint64_t a = splitmix(seedValue), b = splitmix(seedValue);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    // The set bit keeps the state from being all zero, which next() would never leave, returning 0
    // forever.
    s_[3] = uint32_t(b >> 32) | 1u;
}

uint32_t Random::next() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::range(float min, float max) {
    // 24 bits over [0, 2^24] inclusive so both ends can come out.
    double unit = double(next() % ((1u << 24) + 1)) / double(1u << 24);
    return float(min + (max - min) * unit);
}

int Random::rangeInt(int min, int maxExclusive) {
    // An empty or reversed range gives min and consumes no draw.
    if (maxExclusive <= min) return min;
    return min + int(next() % uint32_t(maxExclusive - min));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Three draws per try, so rejections vary the number consumed.
        Vec3 p{range(-1, 1), range(-1, 1), range(-1, 1)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine
