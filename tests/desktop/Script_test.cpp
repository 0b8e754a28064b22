// The player-script language: what a script turns into, the refusals with their line
// numbers, and, played into a running scene, which touch phase arrives in which frame.
#include "desktop/Script.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "desktop/ScriptPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace qv::desktop {
namespace {

using Kind = ScriptCommand::Kind;

// Parses a script that must be valid, under the name that heads its error messages. A refusal
// fails the test and gives an empty Script, so the caller can still go on.
Script parsed(const std::string& text) {
    Result<Script> r = Script::parse(text, "play.txt");
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? r.value() : Script{};
}

TEST(DesktopScript, CommandsCommentsAndBlankLines) {
    Script s = parsed(
        "# a whole game\n"
        "\n"
        "  wait 1.5\n"
        "tap 400 640   # the middle\n"
        "down 10 20\r\n"
        "move 11.5 -0\n"
        "up 12 22\n"
        "drag 100 200 300 400 0.5\n"
        "key back\n"
        "shot out/board one.png\n"
        "quit");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].from, Vec2(400, 640));
    EXPECT_EQ(c[2].kind, Kind::Down);
    EXPECT_EQ(c[3].kind, Kind::Move);
    EXPECT_EQ(c[3].from, Vec2(11.5f, 0));
    EXPECT_EQ(c[4].kind, Kind::Up);
    EXPECT_EQ(c[5].kind, Kind::Drag);
    EXPECT_EQ(c[5].to, Vec2(300, 400));
    EXPECT_DOUBLE_EQ(c[5].seconds, 0.5);
    EXPECT_EQ(c[6].kind, Kind::KeyBack);
    EXPECT_EQ(c[7].kind, Kind::Shot);
    EXPECT_EQ(c[7].path, "out/board one.png");
    EXPECT_EQ(c[8].kind, Kind::Quit);
    EXPECT_EQ(c[8].line, 11);
}

TEST(DesktopScript, MalformedLinesAreNamedByNumber) {
    // The finger's state carries over from line to line: move and up need an earlier down, while
    // tap and drag, which press for themselves, are refused until it is lifted. Numbers are plain
    // decimals, without exponent or nan. The coordinate of about 4e38 exceeds the largest float,
    // about 3.4e38, and 86400.5 seconds is half a second over a day.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait 1\ntap 400\n", "play.txt:2: 'tap' needs X Y"},
        {"tap 1 2 3\n", "play.txt:1: 'tap' needs X Y"},
        {"\n\nmove 1 2\n", "play.txt:3: 'move' but no finger is down"},
        {"up 1 2\n", "play.txt:1: 'up' but no finger is down"},
        {"down 1 2\ntap 3 4\n", "play.txt:2: 'tap' while the finger is still down"},
        {"down 1 2\ndrag 1 2 3 4 1\n", "play.txt:2: 'drag' while the finger is still down"},
        {"tap x 2\n", "play.txt:1: 'x' is not a number"},
        {"tap 1e3 2\n", "play.txt:1: '1e3' is not a number"},
        {"tap nan 2\n", "play.txt:1: 'nan' is not a number"},
        {"drag 1 2 3 4\n", "play.txt:1: 'drag' needs X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 4 -1\n", "play.txt:1: a drag cannot last a negative time"},
        {"drag 1 2 3 4 86400.5\n", "play.txt:1: drags are limited to a day"},
        {"tap 1 400000000000000000000000000000000000000\n",
         "play.txt:1: '400000000000000000000000000000000000000' is too large for a coordinate"},
        {"drag 1 2 -400000000000000000000000000000000000000 4 1\n", "play.txt:1: '-4000"},
        {"wait\n", "play.txt:1: 'wait' needs SECONDS"},
        {"wait -2\n", "play.txt:1: cannot wait a negative time"},
        {"key home\n", "play.txt:1: 'key' knows one key"},
        {"shot\n", "play.txt:1: 'shot' needs a file name"},
        {"shot board.jpg\n", "play.txt:1: 'shot' writes PNG pictures"},
        {"quit now\n", "play.txt:1: 'quit' takes nothing"},
        {"# ok\nclick 1 2\n", "play.txt:2: unknown command 'click'"},
    };
    for (const auto& [text, words] : cases) {
        Result<Script> r = Script::parse(text, "play.txt");
        ASSERT_FALSE(r.ok()) << text;
        // rfind with start position 0 can only match at the very beginning, so this checks for a
        // prefix.
        EXPECT_EQ(r.error().rfind(words, 0), 0u) << text << "-> " << r.error();
    }
}

TEST(DesktopScript, ARefusalIsOneReadableLine) {
    // A carriage return or an escape sequence in the file is not echoed to the terminal.
    Result<Script> r = Script::parse("tap 1 2\r3\n", "play.txt");
    ASSERT_FALSE(r.ok());
    // The carriage return is inside the line here, not before the newline, so it separates words
    // like a blank: 1, 2 and 3 make three numbers. The quoted line shows it as '?'.
    EXPECT_EQ(r.error(), "play.txt:1: 'tap' needs X Y (2 numbers), got 3  [tap 1 2?3]");
    r = Script::parse("jump\x1b[2J\n", "play.txt");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().find('\x1b'), std::string::npos) << r.error();
    // Bytes that are not UTF-8 (a Latin-1 file, a stray binary) are shown as '?' too, each
    // one; well-formed UTF-8 is kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap \xfc 2\n", "'?' is not a number"},
        {"tap \xc3\xbc 2\n", "'\xc3\xbc' is not a number"},
        {"tap \xe2\x82 2\n", "'?\?' is not a number"},              // cut short
        {"tap \xc0\xaf 2\n", "'?\?' is not a number"},              // overlong '/'
        {"tap \xed\xa0\x80 2\n", "'?\?\?' is not a number"},        // a surrogate
        {"tap \xf4\x90\x80\x80 2\n", "'?\?\?\?' is not a number"},  // above U+10FFFF
        {"tap \xf0\x9f\x98\x80 2\n", "'\xf0\x9f\x98\x80' is not a number"},
    };
    for (const auto& [text, words] : cases) {
        r = Script::parse(text, "play.txt");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(words), std::string::npos) << r.error();
    }
    // One number is a number.
    r = Script::parse("wait 1 2\n", "play.txt");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "play.txt:1: 'wait' needs SECONDS (1 number), got 2  [wait 1 2]");
}

TEST(DesktopScript, TouchesMustLieInsideTheVisibleArea) {
    // The edges count as inside, as the last check shows with a tap at (800, 1280) in an area of
    // that size; its empty string means nothing lies outside. A drag's end is checked too: 810 is
    // past the width of 800.
    Script s = parsed("tap 0 0\ntap 800 1422\ndrag 10 10 810 10 1\n");
    EXPECT_NE(s.checkInside(Size(800, 1422)).find("play.txt:3: point (810, 10) lies outside"),
              std::string::npos);
    EXPECT_NE(s.checkInside(Size(800, 1280)).find("play.txt:2: point (800, 1422)"), std::string::npos);
    EXPECT_EQ(parsed("tap 0 0\ntap 800 1280\n").checkInside(Size(800, 1280)), "");
}

TEST(DesktopScript, AFileThatCannotBeReadIsAnError) {
    Result<Script> r = Script::load("/nonexistent/play.txt");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("/nonexistent/play.txt: cannot read"), std::string::npos);
    // A folder opens as a file and reads as nothing: it is refused, not played as empty.
    const std::string folder = std::filesystem::temp_directory_path().string();
    r = Script::load(folder);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), folder + ": is a folder, not a script file");
}

// A listener over the whole scene that writes down "frame:phase@x,y" for every touch and
// key, so a test can see in which frame each event of a script arrived.
TEST(DesktopScript, ARecordingIsSettingsThenFrameStampedEvents) {
    // The first seven lines are settings and become command-line arguments; the other eleven carry
    // a frame number and become commands, several of which may share a frame.
    Script s = parsed(
        "seed 7\n"
        "start 2026-03-14 09:30:05\n"
        "size 450x720\n"
        "lang de\n"
        "set Coin=500\n"
        "level Easy 1 2\n"
        "sdk simulated\n"
        "at 0 down 2 1.7777778 -0.5\n"
        "at 0 move 2 3 4\n"
        "at 12 cancel 2 3 4\n"
        "at 12 key back down\n"
        "at 13 key back up\n"
        "at 13 background\n"
        "at 13 foreground\n"
        "at 20 resize 450 720\n"
        "at 21 sdk video 1\n"
        "at 30 shot end.png\n"
        "at 30 quit\n");
    // The arguments have the form parseOptions takes: the date and time of start are joined into
    // one, while the three words of level stay apart.
    EXPECT_EQ(s.settingArgs(),
              (std::vector<std::string>{"--seed", "7", "--start", "2026-03-14 09:30:05", "--size", "450x720",
                                        "--lang", "de", "--set", "Coin=500", "--level", "Easy", "1", "2",
                                        "--sdk", "simulated"}));
    EXPECT_TRUE(s.answersFromScript());
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, Kind::Down);
    EXPECT_EQ(c[0].frame, 0);
    EXPECT_EQ(c[0].id, 2);
    EXPECT_EQ(c[0].from, Vec2(1.7777778f, -0.5f));  // outside the visible area, as a window may give
    EXPECT_EQ(c[2].kind, Kind::Cancel);
    EXPECT_EQ(c[3].kind, Kind::KeyDown);
    EXPECT_EQ(c[4].kind, Kind::KeyUp);
    EXPECT_EQ(c[5].kind, Kind::Background);
    EXPECT_EQ(c[6].kind, Kind::Foreground);
    EXPECT_EQ(c[7].kind, Kind::Resize);
    EXPECT_EQ(c[7].width, 450);
    EXPECT_EQ(c[8].kind, Kind::SdkAnswer);
    // An SDK answer reuses the general fields: its kind is kept in path and its result in id.
    EXPECT_EQ(c[8].path, "video");
    EXPECT_EQ(c[8].id, 1);
    EXPECT_EQ(c[9].kind, Kind::Shot);
    EXPECT_EQ(c[9].path, "end.png");
    EXPECT_EQ(c[10].kind, Kind::Quit);
    EXPECT_EQ(c[10].frame, 30);
    // Nothing is reported although the first down has y -0.5: stamped touches are exempt from the
    // check that hand-written ones must pass.
    EXPECT_EQ(s.checkInside(Size(800, 1280)), "");
    EXPECT_FALSE(parsed("wait 1\ntap 1 2\n").answersFromScript())
        << "a hand-written script keeps the SDK's timing";
}

TEST(DesktopScript, MalformedRecordingLinesAreNamedByNumber) {
    // Stamps must not decrease, so frame 3 after frame 9 is refused. While the app is in the
    // background a touch or a wait is refused, stamped or not, as no frame could carry it. Faulty
    // settings give the option parser's wording behind the script's name and line: 10x10 falls
    // short of the minimum of 16.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"at x down 0 1 2\n", "play.txt:1: 'at' needs a frame number"},
        {"at 3\n", "play.txt:1: 'at' needs a frame number (0 or more) and an event"},
        {"at -1 quit\n", "play.txt:1: 'at' needs a frame number"},
        {"at 9 quit\nat 3 quit\n", "play.txt:2: frame 3 comes before"},
        {"at 5 down 0 1\n", "play.txt:1: 'at down' needs ID X Y"},
        {"at 5 move -1 1 2\n", "play.txt:1: 'at move' needs ID X Y"},
        {"at 5 key back sideways\n", "play.txt:1: 'at key' needs back down or back up"},
        {"at 5 resize 0 720\n", "play.txt:1: 'at resize' needs W H"},
        {"at 5 sdk maybe 1\n", "play.txt:1: 'at sdk' needs has RESULT or video RESULT"},
        {"at 5 shot a.jpg\n", "play.txt:1: 'at shot' needs a file name ending in .png"},
        {"at 5 jump\n", "play.txt:1: unknown event 'jump'"},
        {"wait 1\nseed 3\n", "play.txt:2: settings come before the first command"},
        {"at 4 background\nat 5 down 0 1 1\n",
         "play.txt:2: no frame runs while the app is in the background (line 1)"},
        {"at 4 background\nwait 1\n", "play.txt:2: no frame runs while the app is in the background"},
        {"seed -1\n", "play.txt:1: --seed '-1' is not a whole number"},
        {"size 10x10\n", "play.txt:1: --size '10x10'"},
        {"start 2025-02-30 10:00:00\n", "play.txt:1: --start '2025-02-30 10:00:00' is not a real date"},
        {"start 2025-02-03\n", "play.txt:1: 'start' needs a date and a time"},
        {"lang english\n", "play.txt:1: --lang 'english'"},
    };
    for (const auto& [text, words] : cases) {
        Result<Script> r = Script::parse(text, "play.txt");
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_EQ(r.error().rfind(words, 0), 0u) << text << "-> " << r.error();
    }
}

// Plays scripts into a real Director with one scene. SetUp attaches the listeners that write to
// log_, play() alternates the player with the director's frames, and frame_ stamps each entry with
// the frame it came in.
class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director* d = Director::getInstance();
        // At 0.025 seconds a frame, 40 frames make a second; play() passes the same step, and the
        // frame numbers in the tests below follow from it.
        d->setAnimationInterval(0.025);
        d->setFrameSize(800, 1280);
        // Frame and design size are equal, so touches are not scaled and the log shows the
        // script's own coordinates.
        d->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        d->applyPendingScene();
        auto* touches = EventListenerTouchOneByOne::create();
        auto note = [this](const char* phase, Touch* t) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%d:%s@%g,%g", frame_, phase, double(t->getLocation().x),
                          double(t->getLocation().y));
            log_.push_back(buf);
        };
        touches->onTouchBegan = [note](Touch* t, Event*) {
            note("down", t);
            // Accepting the touch makes its moves and its end come to this listener as well.
            return true;
        };
        touches->onTouchMoved = [note](Touch* t, Event*) { note("move", t); };
        touches->onTouchEnded = [note](Touch* t, Event*) { note("up", t); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode k, Event*) {
            if (k == KeyCode::BACK) log_.push_back(std::to_string(frame_) + ":back");
        };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    }
    // The listeners hold a pointer to this fixture, so the Director must not keep them beyond the
    // test.
    void TearDown() override { Director::reset(); }

    // Plays the script to its end, one director frame per Running; returns the status.
    ScriptPlayer::Status play(const std::string& text, std::vector<std::string>* shots = nullptr) {
        // No picture is written: the callback notes frame and name if a list was passed, and
        // reports failure for fail.png.
        ScriptPlayer player(parsed(text), [this, shots](const std::string& p) {
            if (shots) shots->push_back(std::to_string(frame_) + ":" + p);
            return p != "fail.png";
        });
        player.setHooks(hooks_);
        // Only the frame count starts over: log_ is not emptied, so a second play() in one test
        // adds to it.
        frame_ = 0;
        // The bound ends a script that never finishes: after 10000 frames, or 250 seconds of play,
        // the Running returned below fails the test's check.
        for (int guard = 0; guard < 10000; ++guard) {
            // The player delivers its events first and the frame runs after, so an event bears the
            // number of the frame about to run. Once the script has ended no further frame runs,
            // and frame_ is the number of frames played.
            ScriptPlayer::Status s = player.beforeFrame(0.025);
            if (s != ScriptPlayer::Status::Running) {
                error_ = player.error();
                return s;
            }
            Director::getInstance()->mainLoop(0.025f);
            ++frame_;
        }
        return ScriptPlayer::Status::Running;
    }

    int frame_ = 0;
    ScriptPlayer::Hooks hooks_;
    std::vector<std::string> log_;
    std::string error_;
};

TEST_F(ScriptPlayerTest, ATapIsDownAndUpOneFrameApart) {
    // 0.1 s is 4 frames, 0 to 3. The tap goes down before frame 4 and up before frame 5, the back
    // key takes frame 6, and so 7 frames run in all.
    EXPECT_EQ(play("wait 0.1\ntap 400 640\nkey back\n"), ScriptPlayer::Status::Finished);
    EXPECT_EQ(log_, (std::vector<std::string>{"4:down@400,640", "5:up@400,640", "6:back"}));
    EXPECT_EQ(frame_, 7);
}

TEST_F(ScriptPlayerTest, ADragMovesEveryFrameAlongTheLine) {
    // 0.1 s is 4 frames, so each move goes a quarter of the way, by (25, 50). The last one reaches
    // the end point, and the finger lifts there one frame later.
    EXPECT_EQ(play("drag 100 100 200 300 0.1\n"), ScriptPlayer::Status::Finished);
    EXPECT_EQ(log_, (std::vector<std::string>{"0:down@100,100", "1:move@125,150", "2:move@150,200",
                                              "3:move@175,250", "4:move@200,300", "5:up@200,300"}));
}

TEST_F(ScriptPlayerTest, ShotsTakeNoFrameAndQuitEndsTheScript) {
    std::vector<std::string> shots;
    // A shot is taken between frames: a.png before frame 0, b.png after the move of frame 1 and
    // before the up of frame 2. The tap after quit is not played.
    EXPECT_EQ(play("shot a.png\ndown 1 2\nmove 3 4\nshot b.png\nup 5 6\nquit\ntap 7 8\n", &shots),
              ScriptPlayer::Status::Finished);
    EXPECT_EQ(shots, (std::vector<std::string>{"0:a.png", "2:b.png"}));
    EXPECT_EQ(log_, (std::vector<std::string>{"0:down@1,2", "1:move@3,4", "2:up@5,6"}));
    EXPECT_EQ(frame_, 3);
}

TEST_F(ScriptPlayerTest, StampedEventsComeBeforeTheirFrameAndTakeNone) {
    std::vector<std::string> seen;
    hooks_.observer = [&](const InputEvent& e) {
        // The observer's entries read frame:kind/finger, with the kind as its number in the enum:
        // 3:0/1 is the press of finger 1 before frame 3.
        seen.push_back(std::to_string(frame_) + ":" + std::to_string(int(e.kind)) + "/" +
                       std::to_string(e.id));
    };
    hooks_.background = [&] { seen.push_back(std::to_string(frame_) + ":background"); };
    hooks_.foreground = [&] { seen.push_back(std::to_string(frame_) + ":foreground"); };
    hooks_.sdkAnswer = [&](const std::string& kind, int r) {
        seen.push_back(std::to_string(frame_) + ":" + kind + std::to_string(r));
    };
    std::vector<std::string> shots;
    // Frames without events run between the stamps. The up and the back key share frame 5, where
    // hand-written commands would take a frame each. quit ends the run before frame 9, so frames 0
    // to 8 have run and the down at 12 is not played.
    EXPECT_EQ(play("at 3 down 1 10 20\nat 3 down 2 30 40\nat 5 up 1 11 21\nat 5 key back down\n"
                   "at 5 key back up\nat 6 background\nat 6 foreground\nat 6 sdk has 1\nat 7 shot s.png\n"
                   "at 9 quit\nat 12 down 0 1 1\n",
                   &shots),
              ScriptPlayer::Status::Finished);
    // The game's touches, two fingers, and the back key.
    EXPECT_EQ(log_, (std::vector<std::string>{"3:down@10,20", "3:down@30,40", "5:up@11,21", "5:back"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"3:0/1", "3:0/2", "5:2/1", "5:4/0", "5:5/0", "6:background",
                                              "6:foreground", "6:has1"}));
    EXPECT_EQ(shots, (std::vector<std::string>{"7:s.png"}));
    EXPECT_EQ(frame_, 9);

    // A hand-written command that runs past a stamped frame is an error, not a late event.
    EXPECT_EQ(play("wait 1\nat 10 down 0 1 1\n"), ScriptPlayer::Status::Failed);
    EXPECT_NE(error_.find("play.txt:2: frame 10 has already run"), std::string::npos) << error_;
}

TEST_F(ScriptPlayerTest, WaitRunsWholeFramesAndAFailedShotStopsTheRun) {
    EXPECT_EQ(play("wait 1\nwait 0\nwait 0.02\nshot fail.png\ntap 1 1\n"), ScriptPlayer::Status::Failed);
    EXPECT_EQ(frame_, 41);  // 40 + 0 + round(0.8) = 1
    EXPECT_NE(error_.find("play.txt:4: could not write the screenshot 'fail.png'"), std::string::npos);
    EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace qv::desktop
