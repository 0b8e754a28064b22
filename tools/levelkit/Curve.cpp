/*
 * Turns the settings text into one ramp per mode and figure, and interpolates the ramps into the
 * plan for a level. readSettings loads the file and leaves the parsing to parseSettings, which
 * stops at the first bad line. planFor takes the mode from 0 but scene and level from 1, and does
 * not check their ranges. The planning uses integers only.
 */
#include "tools/levelkit/Curve.h"

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Classes/block/puzzle/rules/LevelFile.h"

namespace levelkit {

std::optional<Settings> parseSettings(const std::string& text, std::string& error) {
    Settings s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        auto fail = [&](const std::string& why) {
            error = "settings line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        if (first == "seed") {
            std::string v;
            if (!(words >> v)) return fail("seed needs a value");
            char* end = nullptr;
            // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so "010" is 8.
            s.seed = std::strtoull(v.c_str(), &end, 0);
            if (end == v.c_str() || *end != '\0') return fail("seed \"" + v + "\" is not a number");
            continue;
        }
        if (first == "candidates") {
            if (!(words >> s.candidates) || s.candidates < 1)
                return fail("candidates needs a count of at least 1");
            continue;
        }
        int mode = -1;
        for (int m = 0; m < kModes; ++m) {
            if (first == rules::modeFolderName(m)) mode = m;
        }
        if (mode < 0)
            return fail("unknown word \"" + first + "\" (expected seed, candidates or a mode name)");
        std::string field;
        Ramp ramp;
        if (!(words >> field >> ramp.first >> ramp.last))
            return fail("expected: <mode> <figure> <first> <last>");
        // A repeated mode and figure overwrites the earlier ramp, and a figure that is not given
        // stays at 0 throughout.
        ModeCurve& c = s.modes[static_cast<size_t>(mode)];
        if (field == "pieces")
            c.pieces = ramp;
        else if (field == "cells")
            c.openCells = ramp;
        else if (field == "fixed")
            c.fixedCells = ramp;
        else if (field == "min-size")
            c.minSize = ramp;
        else if (field == "max-size")
            c.maxSize = ramp;
        else if (field == "max-solutions")
            c.maxSolutions = ramp;
        else if (field == "effort-log2x16")
            c.effortLog = ramp;
        else
            return fail("unknown figure \"" + field + "\"");
    }
    return s;
}

std::optional<Settings> readSettings(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the settings file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto s = parseSettings(text.str(), error);
    if (!s) error = path + ": " + error;
    return s;
}

LevelPlan planFor(const Settings& settings, int mode, int scene, int level) {
    // Progress through a mode, in 539ths: a scene spans 1.5 scene-widths, so each scene
    // starts below where the last one ended (a gentle saw-tooth) and ends higher.
    const int num = 98 * (scene - 1) + 3 * (level - 1);
    // This is the value of num at scene 5, level 50, so a ramp ends exactly on `last`. Scene 1
    // ends at 147 and scene 2 starts at 98, which makes the saw-tooth.
    const int den = 98 * (kScenes - 1) + 3 * 49;
    // Division truncates toward zero, so half of den is added with the ramp's sign to round to the
    // nearest. At num = 98, a ramp from 3 to 7 gives 3 + (392 + 269) / 539 = 4, and one from 7 to
    // 3 gives 7 - 1 = 6.
    auto at = [&](const Ramp& r) {
        return r.first + ((r.last - r.first) * num + (r.last >= r.first ? den / 2 : -den / 2)) / den;
    };
    const ModeCurve& c = settings.modes[static_cast<size_t>(mode)];
    LevelPlan p;
    p.mode = mode;
    p.scene = scene;
    p.level = level;
    p.pieces = at(c.pieces);
    p.openCells = at(c.openCells);
    p.fixedCells = at(c.fixedCells);
    p.minSize = at(c.minSize);
    p.maxSize = at(c.maxSize);
    p.maxSolutions = at(c.maxSolutions);
    p.effortLog = at(c.effortLog);
    return p;
}

int log2x16(uint64_t x) {
    // Zero has 64 leading zero bits, which would make n -1.
    if (x == 0) return 0;
    const int n = 63 - std::countl_zero(x);
    // The four bits below the leading one give the sixteenths.
    const uint64_t frac = n >= 4 ? (x >> (n - 4)) & 15 : (x << (4 - n)) & 15;
    // For x = 100, n is 6 and 100 >> 2 = 25 leaves 9 in the low four bits, so the result is 96 + 9
    // = 105.
    return 16 * n + static_cast<int>(frac);
}

}  // namespace levelkit
