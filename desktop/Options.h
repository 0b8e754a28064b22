// The desktop program's command line: what `quorvane` was asked to do, parsed and checked
// before anything starts. Plain data; parseOptions() never exits or prints, it returns the
// options or one line that says what is wrong (main prints it and exits with status 2).
//
//   Result<Options> o = parseOptions({"--headless", "--fast", "--script", "play.txt"});
//   if (!o) { std::cerr << "quorvane: " << o.error() << "\n"; return 2; }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/Result.h"

namespace qv::desktop {

enum class SdkChoice { None, Simulated };

// A value written into the key-value store before start (--set KEY=VALUE).
struct StoreSetting {
    std::string key;
    bool isBool = false;
    int value = 0;  // 0/1 when isBool
};

// A level opened directly after loading (--level MODE SCENE LEVEL), as the player counts:
// mode 0..3 (Easy, Normal, Hard, VeryHard), scene 1..5, level 1..50.
struct LevelChoice {
    int mode = 0;
    int scene = 1;
    int level = 1;
};

struct Options {
    bool help = false;
    bool headless = false;
    bool fast = false;
    bool demo = false;
    bool drawFrames = false;  // headless: draw every frame with the software renderer
    // Window (or off-screen picture) size in pixels; 0 × 0 picks a size that fits the screen.
    int width = 0;
    int height = 0;
    std::string resourcesDir;  // "" = ../Resources beside the executable
    std::string dataDir;       // "" = $XDG_DATA_HOME/quorvane or ~/.local/share/quorvane
    std::string lang;          // ISO 639-1 code; "" = from the locale
    std::optional<DateTime> date;
    // --start "YYYY-MM-DD HH:MM:SS": the calendar starts there and runs with the game's
    // frame clock (one second every 40 frames), as in a recorded session.
    std::optional<DateTime> start;
    std::optional<uint64_t> seed;
    std::vector<StoreSetting> settings;
    std::optional<LevelChoice> level;
    SdkChoice sdk = SdkChoice::Simulated;
    bool sdkGiven = false;
    std::string scriptPath;
    std::string recordPath;   // --record FILE: the session's input, written as a replay script
    bool crashStore = false;  // --crash-store: a crash record also holds the store as it started
    std::string traceWrites;  // --trace-writes FILE: the acknowledged writes, for a checker
    // --preview LAYOUT --frame N --out FILE.png
    std::string previewLayout;
    int previewFrame = 0;
    std::string previewOut;
};

// `args` without the program name.
[[nodiscard]] Result<Options> parseOptions(const std::vector<std::string>& args);

// The --help text.
[[nodiscard]] std::string usageText();

// Single values, exposed for the tests and for the script checker.
[[nodiscard]] std::optional<int> parseInt(const std::string& text);
[[nodiscard]] std::optional<double> parseNumber(const std::string& text);

}  // namespace qv::desktop
