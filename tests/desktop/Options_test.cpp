// The command line of `quorvane`: what each option turns into, and the one-line refusals
// (main turns a refusal into exit status 2).
#include "desktop/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::desktop {
namespace {

// Parses a command line the test expects to be accepted. It checks with EXPECT because ASSERT
// needs a function returning void; on a refusal the test is marked failed and goes on with default
// Options, so value() is not called on a failed result.
Options ok(const std::vector<std::string>& args) {
    Result<Options> r = parseOptions(args);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? r.value() : Options{};
}

// A width of 0 stands for no size asked: DesktopHost_test.cpp passes such untouched Options to
// windowSize and expects a size chosen by the host.
TEST(DesktopOptions, DefaultsAreAWindowedGameWithTheSimulatedSdk) {
    Options o = ok({});
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.fast);
    EXPECT_EQ(o.width, 0);
    EXPECT_EQ(o.sdk, SdkChoice::Simulated);
    EXPECT_FALSE(o.level.has_value());
    EXPECT_TRUE(o.settings.empty());
}

TEST(DesktopOptions, EveryOptionIsRead) {
    // The options share one line, so one that took too many or too few words would upset its
    // neighbours: --level takes three, --headless none. --set may be repeated, and
    // --set=lastHard=-1 is split at its first '=' into option and value, then again into key and
    // number.
    Options o = ok({"--headless",
                    "--fast",
                    "--size",
                    "600x1066",
                    "--resources",
                    "/r",
                    "--data-dir",
                    "/d",
                    "--lang",
                    "de",
                    "--date",
                    "2024-02-29",
                    "--seed",
                    "18446744073709551615",
                    "--set",
                    "Coin=500",
                    "--set",
                    "soundOn=false",
                    "--set=lastHard=-1",
                    "--level",
                    "VeryHard",
                    "5",
                    "50",
                    "--sdk",
                    "none",
                    "--script",
                    "s.txt",
                    "--trace-writes",
                    "t.txt",
                    "--record",
                    "r.txt",
                    "--crash-store"});
    EXPECT_TRUE(o.headless && o.fast);
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 1066);
    EXPECT_EQ(o.resourcesDir, "/r");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.lang, "de");
    ASSERT_TRUE(o.date.has_value());
    // 29 February exists in 2024, a leap year; the same day in 2023 is among the refusals below.
    EXPECT_EQ(o.date->year, 2024);
    EXPECT_EQ(o.date->month, 2);
    EXPECT_EQ(o.date->day, 29);
    // This is 2 to the 64th minus 1, the largest unsigned 64-bit number, so the seed cannot pass
    // through a signed or floating type on its way.
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    // Settings stay in the order given. The ASSERT ends the test on a wrong count, before the
    // indexing below could run past the end.
    ASSERT_EQ(o.settings.size(), 3u);
    EXPECT_EQ(o.settings[0].key, "Coin");
    EXPECT_FALSE(o.settings[0].isBool);
    EXPECT_EQ(o.settings[0].value, 500);
    // A boolean is stored as a number with isBool set: false becomes 0, and the flag tells it
    // apart from a plain KEY=0.
    EXPECT_TRUE(o.settings[1].isBool);
    EXPECT_EQ(o.settings[1].value, 0);
    EXPECT_EQ(o.settings[2].key, "lastHard");  // -1: no level started yet
    EXPECT_EQ(o.settings[2].value, -1);
    ASSERT_TRUE(o.level.has_value());
    EXPECT_EQ(o.level->mode, 3);
    EXPECT_EQ(o.level->scene, 5);
    EXPECT_EQ(o.level->level, 50);
    EXPECT_EQ(o.sdk, SdkChoice::None);
    EXPECT_EQ(o.traceWrites, "t.txt");
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.recordPath, "r.txt");
    EXPECT_TRUE(o.crashStore);
    // Parsed on its own because --start and --date refuse each other.
    Options started = ok({"--start", "2024-02-29 23:59:58"});
    ASSERT_TRUE(started.start.has_value());
    EXPECT_EQ(started.start->toString(), "2024-02-29 23:59:58");
}

TEST(DesktopOptions, LevelModeByNameOrNumber) {
    // Names match whatever their case, as 'normal' and 'HARD' show. The digits 0 and 3 are the
    // ends of the accepted range; '4' is refused below.
    const std::vector<std::pair<std::string, int>> cases = {{"Easy", 0},     {"normal", 1}, {"HARD", 2},
                                                            {"VeryHard", 3}, {"0", 0},      {"3", 3}};
    for (const auto& [mode, want] : cases) {
        Options o = ok({"--level", mode, "1", "1"});
        ASSERT_TRUE(o.level.has_value()) << mode;
        EXPECT_EQ(o.level->mode, want) << mode;
    }
}

TEST(DesktopOptions, PreviewTakesALayoutAFrameAndAnOutput) {
    // --out is required with --preview, and --frame is refused without --preview.
    Options o = ok({"--preview", "CSBs/KuangJia.csb", "--frame", "12", "--out", "k.png"});
    EXPECT_EQ(o.previewLayout, "CSBs/KuangJia.csb");
    EXPECT_EQ(o.previewFrame, 12);
    EXPECT_EQ(o.previewOut, "k.png");
}

TEST(DesktopOptions, OnlyCountsRefuseNegativeValues) {
    // A count may be 0 but not negative, and lastHard and lastScene are not counts. 2_scene4, with
    // a number on both sides of _scene, is one and is refused at -1 in the table below; x_scene1,
    // _scene1 and 1_scene only resemble it and keep their -2.
    for (const char* kept :
         {"lastHard=-1", "lastScene=-1", "Coin=0", "x_scene1=-2", "_scene1=-2", "1_scene=-2"}) {
        Options o = ok({"--set", kept});
        EXPECT_EQ(o.settings.size(), 1u) << kept;
    }
}

TEST(DesktopOptions, HelpWinsOverEverythingElse) {
    EXPECT_TRUE(ok({"--headless", "--help"}).help);
}

// Each refusal names what is wrong (the word checked here), in one line.
TEST(DesktopOptions, BadInputIsRefusedInOneClearLine) {
    // Each case pairs a command line with words its message must contain. Several sit just outside
    // a limit: scenes 0 and 6 around 1 to 5, level 51 after 50. 99999999999 is more than a 32-bit
    // integer holds.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--size"}, "--size needs"},
        {{"--size", "450"}, "WIDTHxHEIGHT"},
        {{"--size", "0x720"}, "between 16 and 8192"},
        {{"--lang", "german"}, "ISO 639-1"},
        {{"--lang", "DE"}, "ISO 639-1"},
        {{"--date", "2023-02-29"}, "not a real date"},
        {{"--date", "14.03.2025"}, "YYYY-MM-DD"},
        {{"--date", "2025-03-14T10:00"}, "YYYY-MM-DD"},
        {{"--start", "2025-03-14"}, "--start '2025-03-14' is not a real date and time"},
        {{"--start", "2025-03-14 25:00:00"}, "is not a real date and time"},
        {{"--start", "2025-03-14 10:00:00", "--date", "2025-03-14"},
         "--date stops the calendar, --start runs it"},
        {{"--record"}, "--record needs"},
        {{"--record", "r.txt", "--demo"}, "--record records the game, not the widget demo"},
        {{"--seed", "-1"}, "--seed '-1'"},
        {{"--set", "Coin"}, "KEY=VALUE"},
        {{"--set", "=5"}, "KEY=VALUE"},
        {{"--set", "Coin=lots"}, "neither a whole number"},
        {{"--set", "Coin=99999999999"}, "neither a whole number"},
        {{"--set", "Coin=-5"}, "--set Coin=-5: Coin is a count and cannot be negative"},
        {{"--set", "Star_Number=-1"}, "Star_Number is a count"},
        {{"--set", "2_scene4=-1"}, "2_scene4 is a count"},
        {{"--set", "Sale_Times=-3600"}, "Sale_Times is a count"},
        {{"--level", "Easy", "1"}, "MODE SCENE LEVEL"},
        {{"--level", "Extreme", "1", "1"}, "mode 'Extreme'"},
        {{"--level", "4", "1", "1"}, "mode '4'"},
        {{"--level", "Easy", "0", "1"}, "scene '0'"},
        {{"--level", "Easy", "6", "1"}, "scene '6'"},
        {{"--level", "Easy", "1", "51"}, "level '51'"},
        {{"--level", "Easy", "1", "x"}, "level 'x'"},
        {{"--sdk", "jni"}, "neither none nor simulated"},
        {{"--headless=yes"}, "takes no value"},
        {{"--preview", "a.csb"}, "--preview needs --out"},
        {{"--frame", "3"}, "belongs to --preview"},
        {{"--preview", "a.csb", "--out", "a.png", "--frame", "-1"}, "--frame '-1'"},
        {{"--preview", "a.csb", "--out", "a.png", "--script", "s"}, "does not combine"},
        {{"--demo", "--level", "Easy", "1", "1"}, "--demo"},
        {{"--draw-frames"}, "--headless"},
        {{"--trace-writes"}, "--trace-writes"},
    };
    for (const auto& [args, words] : cases) {
        Result<Options> r = parseOptions(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        // The refusal must be certain before r.error() is read; shown rebuilds the command line to
        // identify the case when a check fails.
        ASSERT_FALSE(r.ok()) << shown;
        EXPECT_NE(r.error().find(words), std::string::npos) << shown << "-> " << r.error();
        EXPECT_EQ(r.error().find('\n'), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace qv::desktop
