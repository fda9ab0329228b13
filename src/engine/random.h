#pragma once
#include <cstdint>

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// The one seedable random source. Its own generator (xoshiro128**) so a seed gives
// the same sequence on every standard library.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eedu);
    void seed(uint64_t seed);
    uint32_t next();
    // Uniform in [min, max], both ends included.
    float range(float min, float max);
    // Integer in [min, max), as the activities pick an index.
    int rangeInt(int min, int maxExclusive);
    // A point inside the unit sphere (rejection sampling).
    Vec3 insideUnitSphere();

private:
    uint32_t s_[4];
};

}  // namespace engine
