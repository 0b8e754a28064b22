// The window's input as the game receives it: SDL events built by hand (no display needed)
// go through WindowInput into a running scene whose listeners write down every touch and
// key; minimising and restoring go to the real application object.
#include "engine/host/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/block/frame/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace qv {
namespace {

// ---- SDL events as a window would send them ----

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    return e;
}

// `which` is the mouse's id, or SDL_TOUCH_MOUSEID for the copy SDL makes of a touch.
SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 which_button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = which_button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x, y normalised to the window (0..1, origin top left), as SDL gives fingers.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(what);
    return e;
}

using Log = std::vector<std::string>;

// A 450 × 720 window (the 1080p default) over the 800-wide design: 0.5625 pixels a unit,
// the visible area 800 × 1280. Every touch is claimed and written down as
// "phase#id@x,y" in design units; keys as "press KEY" / "release KEY".
class WindowInputTest : public ::testing::Test {
protected:
    static constexpr float kWidth = 450, kHeight = 720;

    void SetUp() override {
        Director::reset();
        Director* d = Director::getInstance();
        d->setAnimationInterval(0.025);
        d->setFrameSize(kWidth, kHeight);
        d->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        d->applyPendingScene();
        auto* touches = EventListenerTouchOneByOne::create();
        auto note = [this](const char* phase, Touch* t) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "%s#%d@%g,%g", phase, t->getId(), double(t->getLocation().x),
                          double(t->getLocation().y));
            log_.push_back(buf);
        };
        touches->onTouchBegan = [note](Touch* t, Event*) {
            note("down", t);
            return true;
        };
        touches->onTouchMoved = [note](Touch* t, Event*) { note("move", t); };
        touches->onTouchEnded = [note](Touch* t, Event*) { note("up", t); };
        touches->onTouchCancelled = [note](Touch* t, Event*) { note("cancel", t); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = EventListenerKeyboard::create();
        auto name = [](KeyCode k) { return std::string(k == KeyCode::BACK ? "back" : "other"); };
        keys->onKeyPressed = [this, name](KeyCode k, Event*) { log_.push_back("press " + name(k)); };
        keys->onKeyReleased = [this, name](KeyCode k, Event*) { log_.push_back("release " + name(k)); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    }
    void TearDown() override {
        Director::reset();
        AudioEngine::getInstance().setBackend(nullptr);
    }

    void feed(WindowInput& input, const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) input.handle(e);
    }
    // The log so far, emptied.
    Log take() {
        Log out;
        out.swap(log_);
        return out;
    }

    Log log_;
};

TEST_F(WindowInputTest, EscapeBackspaceAndAcBackAreTheBackKeyOncePerRelease) {
    WindowInput input({kWidth, kHeight}, nullptr);
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        // Held down long enough for the keyboard to repeat: still one press, one release.
        feed(input, {key(SDL_KEYDOWN, k), key(SDL_KEYDOWN, k, 1), key(SDL_KEYDOWN, k, 1), key(SDL_KEYUP, k)});
        EXPECT_EQ(take(), (Log{"press back", "release back"})) << SDL_GetKeyName(k);
    }
    for (SDL_Keycode k : {SDLK_a, SDLK_RETURN, SDLK_SPACE, SDLK_DELETE, SDLK_AC_HOME, SDLK_q}) {
        feed(input, {key(SDL_KEYDOWN, k), key(SDL_KEYUP, k)});
        EXPECT_EQ(take(), Log{}) << SDL_GetKeyName(k);
    }
}

TEST_F(WindowInputTest, TheMouseIsTouchZeroInDesignUnitsWithYUp) {
    WindowInput input({kWidth, kHeight}, nullptr);
    feed(input, {motion(10, 10),  // not pressed: nothing
                 button(SDL_MOUSEBUTTONDOWN, 225, 180), motion(270, 360), motion(450, 720),
                 button(SDL_MOUSEBUTTONUP, 0, 0), motion(20, 20)});
    // 225 px = 400 units; 180 px from the top = 320 units, so y = 1280 - 320.
    EXPECT_EQ(take(), (Log{"down#0@400,960", "move#0@480,640", "move#0@800,0", "up#0@0,1280"}));

    // Only the left button is a finger.
    feed(input, {button(SDL_MOUSEBUTTONDOWN, 100, 100, 0, SDL_BUTTON_RIGHT), motion(120, 120),
                 button(SDL_MOUSEBUTTONUP, 120, 120, 0, SDL_BUTTON_RIGHT),
                 button(SDL_MOUSEBUTTONDOWN, 100, 100, 0, SDL_BUTTON_MIDDLE)});
    EXPECT_EQ(take(), Log{});
}

TEST_F(WindowInputTest, ATouchArrivesOnceAsAFingerNotAgainAsTheMouse) {
    WindowInput input({kWidth, kHeight}, nullptr);
    // What SDL sends for one finger on a touch screen: the finger, and a mouse copy of it.
    feed(input,
         {finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f), button(SDL_MOUSEBUTTONDOWN, 225, 180, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERMOTION, 42, 0.75f, 0.5f), motion(337, 360, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERUP, 42, 0.75f, 0.5f), button(SDL_MOUSEBUTTONUP, 337, 360, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(take(), (Log{"down#1@400,960", "move#1@600,640", "up#1@600,640"}));

    // ... and the other way round: the mouse made into fingers (SDL_HINT_MOUSE_TOUCH_EVENTS).
    feed(input,
         {button(SDL_MOUSEBUTTONDOWN, 225, 180), finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f, SDL_MOUSE_TOUCHID),
          finger(SDL_FINGERUP, 0, 0.5f, 0.25f, SDL_MOUSE_TOUCHID), button(SDL_MOUSEBUTTONUP, 225, 180)});
    EXPECT_EQ(take(), (Log{"down#0@400,960", "up#0@400,960"}));
}

TEST_F(WindowInputTest, FingersGetIdsFromOneAgainOnceAllAreUp) {
    WindowInput input({kWidth, kHeight}, nullptr);
    feed(input, {finger(SDL_FINGERDOWN, 900, 0, 0), finger(SDL_FINGERDOWN, 901, 1, 1),
                 finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f),  // already down: not a new touch
                 finger(SDL_FINGERUP, 900, 0, 0), finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f),
                 finger(SDL_FINGERUP, 901, 1, 1), finger(SDL_FINGERUP, 902, 0.5f, 0.5f),
                 finger(SDL_FINGERMOTION, 902, 0.1f, 0.1f),  // lifted: nothing
                 finger(SDL_FINGERDOWN, 903, 0.5f, 0.5f), finger(SDL_FINGERUP, 903, 0.5f, 0.5f)});
    EXPECT_EQ(take(), (Log{"down#1@0,1280", "down#2@800,0", "up#1@0,1280", "down#3@400,640", "up#2@800,0",
                           "up#3@400,640", "down#1@400,640", "up#1@400,640"}));
}

// Minimising is the app going to the background: touches in progress are cancelled, the
// game's call-in stops the frame loop and the music, nothing new is taken; restoring calls
// the game back once.
TEST_F(WindowInputTest, MinimiseAndRestoreAreTheAppsBackgroundAndForeground) {
    auto* audio = new RecordingAudioBackend();
    AudioEngine::getInstance().setBackend(std::unique_ptr<AudioBackend>(audio));
    AudioEngine::getInstance().playBackgroundMusic("sounds/music.ogg");
    AppDelegate app;
    WindowInput input({kWidth, kHeight}, &app);
    Director* d = Director::getInstance();
    auto calls = [audio](const char* what) {
        return std::count_if(audio->entries().begin(), audio->entries().end(),
                             [what](const RecordingAudioBackend::Entry& e) { return e.what == what; });
    };

    feed(input, {button(SDL_MOUSEBUTTONDOWN, 225, 180), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    take();
    feed(input, {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_MINIMIZED)});
    Log cancelled = take();
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(cancelled, (Log{"cancel#0@400,960", "cancel#1@400,640"}));
    EXPECT_TRUE(input.inBackground());
    EXPECT_FALSE(d->isAnimating());
    EXPECT_EQ(calls("pause"), 1);
    const uint64_t frames = d->getTotalFrames();
    d->mainLoop(0.025f);
    EXPECT_EQ(d->getTotalFrames(), frames);

    // In the background: the cancelled fingers' ends and new presses are not delivered.
    feed(input, {button(SDL_MOUSEBUTTONUP, 225, 180), finger(SDL_FINGERUP, 5, 0.5f, 0.5f),
                 button(SDL_MOUSEBUTTONDOWN, 10, 10), finger(SDL_FINGERDOWN, 6, 0.1f, 0.1f)});
    EXPECT_EQ(take(), Log{});

    feed(input, {window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(input.inBackground());
    EXPECT_TRUE(d->isAnimating());
    EXPECT_EQ(calls("resume"), 1);
    EXPECT_EQ(calls("pause"), 1);
    d->mainLoop(0.025f);
    EXPECT_EQ(d->getTotalFrames(), frames + 1);

    // Back to normal: touch ids start afresh.
    feed(input, {finger(SDL_FINGERDOWN, 6, 0.5f, 0.25f), finger(SDL_FINGERUP, 6, 0.5f, 0.25f),
                 window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MAXIMIZED)});
    EXPECT_EQ(take(), (Log{"down#1@400,960", "up#1@400,960"}));
    EXPECT_TRUE(d->isAnimating());
}

// The phone's pause and resume come from SDL's Android glue as app events, not window events.
TEST_F(WindowInputTest, ThePhonesPauseAndResumeAreTheAppsBackgroundAndForeground) {
    auto* audio = new RecordingAudioBackend();
    AudioEngine::getInstance().setBackend(std::unique_ptr<AudioBackend>(audio));
    AppDelegate app;
    WindowInput input({kWidth, kHeight}, &app);
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    input.handle(e);
    EXPECT_TRUE(input.inBackground());
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    input.handle(e);
    EXPECT_FALSE(input.inBackground());
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    Log music;
    for (const RecordingAudioBackend::Entry& entry : audio->entries())
        if (entry.what == "pause" || entry.what == "resume") music.push_back(entry.what);
    EXPECT_EQ(music, (Log{"pause", "resume"}));
}

TEST_F(WindowInputTest, WithoutAnAppObjectMinimisingStopsTheFrameLoopItself) {
    WindowInput input({kWidth, kHeight}, nullptr);  // the widget demo
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    input.handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(Director::getInstance()->isAnimating());
}

}  // namespace
}  // namespace qv
