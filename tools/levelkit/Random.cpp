/*
 * Builds all draws on next(), which advances the 64-bit state: below() calls it, and range(),
 * chance() and weighted() call below(). One draw more or less therefore shifts each later result
 * for the same seed. mixSeed() and hashText() are pure functions apart from that state.
 */
#include "tools/levelkit/Random.h"

#include <cassert>

namespace levelkit {

// The increment must be odd for the generator to reach its full period.
Random::Random(uint64_t seed, uint64_t stream) : inc_((stream << 1) | 1) {
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const uint32_t rot = static_cast<uint32_t>(old >> 59);
    // The mask keeps the left shift under 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

uint32_t Random::below(uint32_t bound) {
    assert(bound > 0);
    // Reject the low values that would make some results more likely than others.
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = next();
        if (r >= threshold) return r % bound;
    }
}

int Random::range(int lo, int hi) {
    // An empty or reversed range uses up no draw.
    if (hi <= lo) return lo;
    return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1)));
}

bool Random::chance(uint32_t num, uint32_t den) {
    return below(den) < num;
}

size_t Random::weighted(const std::vector<uint32_t>& weights) {
    uint64_t total = 0;
    for (uint32_t w : weights) total += w;
    assert(total > 0 && total < (1ull << 32));
    uint32_t pick = below(static_cast<uint32_t>(total));
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 2, 0, 3, picks 0 and 1 give index 0 and picks 2 to 4 give index 2; a zero
        // weight is never chosen.
        if (pick < weights[i]) return i;
        pick -= weights[i];
    }
    return weights.size() - 1;
}

uint64_t mixSeed(uint64_t a, uint64_t b) {
    uint64_t z = a + 0x9e3779b97f4a7c15ULL * (b + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t hashText(std::string_view text) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (char ch : text) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ULL;
    }
    return h;
}

}  // namespace levelkit
