// The game's one source of random numbers: a seedable generator whose sequences are the
// same on every machine and compiler (xoshiro256** seeded through splitmix64, with our own
// range reduction rather than the standard distributions, whose output is left to the
// library). The process-wide instance starts from a seed drawn from the OS; tests and
// replays fix it with seed(n).
//
// API
//   Random::getInstance().seed(42);
//   randomInt(a, b)      uniform whole number in [a, b], both ends included (a > b: swapped)
//   random01()           uniform float in [0, 1)
//   randomFloat(a, b)    uniform float in [a, b) (a when a == b)
//   next()               the raw 64-bit output
// Engine thread only, like the game logic that draws from it.
#pragma once

#include <cstdint>

namespace qv {

class Random {
public:
    static Random& getInstance();
    explicit Random(uint64_t seed) { this->seed(seed); }

    void seed(uint64_t n);
    uint64_t next();
    int randomInt(int a, int b);
    float random01();
    float randomFloat(float a, float b);

private:
    // Uniform in [0, bound), bound > 0, without modulo bias.
    uint64_t below(uint64_t bound);
    uint64_t s_[4];
};

}  // namespace qv
