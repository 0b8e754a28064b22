// The level kit's one random source: PCG32 (O'Neill's permuted congruential generator)
// with its own range reduction, so a seed gives the same levels on every machine and
// compiler. Nothing here touches the standard library's distributions.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace levelkit {

class Random {
public:
    explicit Random(uint64_t seed, uint64_t stream = 0x5851f42d4c957f2dULL);

    uint32_t next();
    // Uniform in [0, bound) by rejection (bound > 0).
    uint32_t below(uint32_t bound);
    // Uniform in [lo, hi], both included.
    int range(int lo, int hi);
    // True with probability num / den.
    bool chance(uint32_t num, uint32_t den);
    // An index drawn with the given non-negative integer weights (at least one positive).
    size_t weighted(const std::vector<uint32_t>& weights);

    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            const size_t j = below(static_cast<uint32_t>(i));
            std::swap(v[i - 1], v[j]);
        }
    }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// A 64-bit mix of several values (SplitMix64 finaliser), for per-level seeds.
uint64_t mixSeed(uint64_t a, uint64_t b);
uint64_t hashText(std::string_view text);

}  // namespace levelkit
