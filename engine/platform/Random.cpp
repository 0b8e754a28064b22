#include "engine/platform/Random.h"

#include <cmath>
#include <random>
#include <utility>

namespace qv {
namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t osSeed() {
    std::random_device rd;
    return (uint64_t{rd()} << 32) ^ rd();
}

}  // namespace

Random& Random::getInstance() {
    static Random instance(osSeed());
    return instance;
}

void Random::seed(uint64_t n) {
    // splitmix64 never yields four zero words, which xoshiro could not leave.
    for (uint64_t& w : s_) w = splitmix64(n);
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

uint64_t Random::below(uint64_t bound) {
    // Reject the top partial block of 2^64 so that every residue is equally likely.
    const uint64_t threshold = (0 - bound) % bound;  // = 2^64 mod bound
    for (;;) {
        uint64_t r = next();
        if (r >= threshold) return r % bound;
    }
}

int Random::randomInt(int a, int b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;  // 1 .. 2^32
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(below(span)));
}

float Random::random01() {
    // The top 24 bits: every value is exactly representable and below 1.
    return static_cast<float>(next() >> 40) * 0x1.0p-24f;
}

float Random::randomFloat(float a, float b) {
    if (!(a < b)) return a;
    // Two statements, so that no compiler fuses them into one multiply-add: the result must
    // be rounded the same way everywhere.
    const float scaled = (b - a) * random01();
    float r = a + scaled;
    // Rounding can land on b itself; keep the interval half-open.
    if (r >= b) r = std::nextafter(b, a);
    return r;
}

}  // namespace qv
