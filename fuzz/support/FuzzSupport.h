// Small helpers shared by the fuzz targets: a check that stops the run with a readable line
// (so a broken invariant is reported like a crash, with its input saved), and the split of
// one input into the two texts of a level (board file, tray file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

// Unlike assert, stays on in every build type: the fuzzers exist to find these.
#define QV_FUZZ_CHECK(cond)                                                                     \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace qv::fuzz {

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// True when the picture decoder would take `text` for an SVG picture (it looks for "<svg"
// near the start). SDL2_image's SVG decoder leaks on broken SVG text, so targets that let
// the input be named as a picture leave such inputs out of that step: the leak is not ours.
inline bool looksLikeSvg(std::string_view text) {
    return text.find("<svg") != std::string_view::npos;
}

// The line that separates the board file from the tray file in a level input.
inline constexpr std::string_view kTraySeparator = "\n=== tray ===\n";

struct LevelPair {
    std::string_view board;
    std::optional<std::string_view> tray;  // empty when the input has no separator: no tray file
};

inline LevelPair splitLevelPair(std::string_view input) {
    const size_t at = input.find(kTraySeparator);
    if (at == std::string_view::npos) return {input, std::nullopt};
    return {input.substr(0, at), input.substr(at + kTraySeparator.size())};
}

}  // namespace qv::fuzz
