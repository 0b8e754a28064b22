// Every screen and pop-up of the game drawn headless into PNG files, for the contact
// sheets (scripts/contact-sheets.sh):
//
//   build/tests/e2e/screens --size 800x1280 --lang en --out DIR
//
// The player is a few levels in (grade 4, 80 stars, 240 coins, Easy scene 1 at 12/50) so
// that the screens show progress, a lock, a collectable task and a grade bar part-filled.
// Each picture is named after its screen: DIR/NN-name.png. Exit status 1 when a picture
// could not be drawn or a screen did not open.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/DrawLayer.h"
#include "Classes/block/goals/GradeLayer.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/navigation/DifficultyLayer.h"
#include "Classes/block/navigation/OutScene.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/sdk/FaceBookLoginLayer.h"
#include "Classes/block/sdk/FaceBookShareLayer.h"
#include "Classes/block/sdk/MoreGame.h"
#include "Classes/block/sdk/RateLayer.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "Classes/block/sdk/SetLayer.h"
#include "desktop/SimulatedSdk.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/Calendar.h"
#include "engine/render/SceneCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/GameHarness.h"

namespace {

// Raised by a picture that could not be written and by a failed check(); main turns any count
// above zero into exit status 1, so one bad screen does not stop the others from being drawn.
int g_failures = 0;

// Numbers the pictures in the order they are taken: the first call gives 01-home-modes.png. The
// number goes up even when drawing fails, but a screen that is skipped before shot() uses none, so
// the pictures after it move down by one.
class Shots {
public:
    Shots(GameHarness& h, std::filesystem::path dir) : h_(h), dir_(std::move(dir)) {}
    void shot(const std::string& name) {
        const qv::Size v = h_.visibleSize();
        char file[128];
        std::snprintf(file, sizeof file, "%02d-%s.png", ++n_, name.c_str());
        if (!qv::renderSceneToPNG(nullptr, int(v.width), int(v.height), (dir_ / file).string())) {
            std::fprintf(stderr, "screens: %s could not be drawn\n", name.c_str());
            ++g_failures;
        }
    }

private:
    GameHarness& h_;
    std::filesystem::path dir_;
    int n_ = 0;
};

// The home screen is looked for as the first child of the running scene; null when no scene runs,
// the scene is empty or that child is another screen.
OutScene* home(GameHarness& h) {
    qv::Scene* s = h.runningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<OutScene*>(s->getChildren()[0]) : nullptr;
}

// Hands ok back so that the caller decides: main returns where all later steps need the screen,
// and elsewhere leaves out just that picture.
bool check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "screens: %s\n", what);
        ++g_failures;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    GameHarness::Options o;
    std::filesystem::path out = "screens";
    // Flags and values are read in pairs, so i moves by two and the bound keeps argv[i + 1] in
    // range.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--size") {
            int w = 0, hgt = 0;
            // Both numbers must be read: 800x1280 gives 2 and goes on, while 800 alone gives 1 and
            // ends with status 2.
            if (std::sscanf(v.c_str(), "%dx%d", &w, &hgt) != 2) return 2;
            o.frame = qv::Size(float(w), float(hgt));
        } else if (a == "--lang") {
            o.language = v;
        } else if (a == "--out") {
            out = v;
        } else {
            std::fprintf(stderr, "usage: screens [--size WxH] [--lang CODE] [--out DIR]\n");
            return 2;
        }
    }
    std::filesystem::create_directories(out);
    GameHarness h(o);
    SDKInterface::setBackend(std::make_unique<qv::desktop::SimulatedSdk>(h.dataDir().string()),
                             SdkMode::Simulated);
    state::User_Grade.set(4);
    state::Star_Number.set(80);
    state::Coin.set(240);
    // Twelve levels done in the first scene (index 0) fits the game screen further down, which is
    // opened with 13.
    state::sceneProgress(Easy, 0).set(12);
    state::sceneProgress(Easy, 1).set(3);
    state::sceneLocked(Easy, 1).set(false);
    state::lastHard.set(0);
    state::lastScene.set(0);
    state::taskProgress("COMPLETE_LEVEL_TASK").set(10);
    state::taskProgress("GET_STARS_TASK").set(12);
    state::achievementProgress("GET_STARS_ACHIEVE").set(80);
    // Today's check-in taken: it is shown below on its own.
    state::LastDailyDay.set(qv::Calendar::getInstance().dayOfYear() + 1);
    Shots s(h, out);

    h.launch();
    if (!check(h.runUntilLoaded(), "the game did not load")) return 1;
    // Game time for the entrance animation to play out before the picture; at 0.025 s a frame, 1.6
    // s is 64 frames.
    h.advance(1.6);
    // Every home picture hangs its layer on o0, so it must not be used once the game scene has
    // replaced this one.
    OutScene* o0 = home(h);
    if (!check(o0 != nullptr, "no home screen")) return 1;
    s.shot("home-modes");

    auto* modes = dynamic_cast<DifficultyLayer*>(o0->getChildByTag(LAYER_DIFFICULTY));
    if (!check(modes != nullptr, "no mode selection")) return 1;
    h.tap(h.centreOf(modes->find("mode1")));
    h.advance(1.8);
    s.shot("scenes");
    if (auto* scenes = o0->getChildByTag(LAYER_SCENES)) {
        // The cast is unchecked: whatever carries LAYER_SCENES has to be a LayoutLayer.
        h.tap(h.centreOf(static_cast<LayoutLayer*>(scenes)->find("changji1")));
        h.advance(2.2);
        s.shot("levels");
    } else {
        check(false, "no scene selection");
    }
    h.key(qv::KeyCode::BACK);
    h.advance(1.6);
    // Looked up again instead of reusing modes, whose layer need not have survived the way to the
    // levels and back.
    if (auto* m = dynamic_cast<DifficultyLayer*>(o0->getChildByTag(LAYER_DIFFICULTY))) {
        h.tap(h.centreOf(m->find("mode2")));
        h.advance(2.4);
        if (check(o0->getChildByTag(LAYER_UNLOCK) != nullptr, "no unlock pop-up")) s.shot("unlock");
        // Taken away directly instead of through its own buttons, so that it does not cover the
        // next picture.
        o0->removeChildByTag(LAYER_UNLOCK);
        h.frames(2);
        m->openDailyTasks();
        h.advance(1.8);
        s.shot("tasks");
        o0->removeChildByTag(LAYER_ACHIEVEMENTS);  // the daily tasks open on the home screen
        h.frames(2);
    }

    // The home screen's pop-ups, each added where its button adds it.
    struct Popup {
        const char* name;
        // A function and not a finished layer, so each pop-up is built only when its turn comes.
        std::function<qv::Node*()> make;
        // Used both to add the layer and to remove it after its picture.
        int tag;
        double seconds;
    };
    const Popup popups[] = {
        {"grade", [] { return GradeLayer::create(); }, LAYER_GRADE, 1.6},
        {"achievements", [] { return TaskLayer::createWithType(TA_ACHIEVEMENT); }, LAYER_ACHIEVEMENTS, 1.8},
        {"draw-waiting", [] { return DrawLayer::create(); }, LAYER_DRAW, 2.0},
        {"more-games", [] { return MoreGame::create(); }, LAYER_MORE_GAMES, 1.8},
        {"facebook-login", [] { return FaceBookLoginLayer::create(); }, LAYER_FB_LOGIN, 1.8},
        {"facebook-share", [] { return FaceBookShareLayer::create(); }, LAYER_FB_SHARE, 1.8},
        {"settings", [] { return SetLayer::create(); }, LAYER_SETTINGS, 1.8},
    };
    for (const Popup& p : popups) {
        qv::Node* layer = p.make();
        // A pop-up that could not be created is counted under its picture name and the loop goes
        // on with the next.
        if (!check(layer != nullptr, p.name)) continue;
        o0->addChild(layer, zorder::kPopup, p.tag);
        h.advance(p.seconds);
        s.shot(p.name);
        o0->removeChildByTag(p.tag);
        h.frames(2);
    }
    state::Spin_Times.set(1300);
    GlobalSchedule::m_pSchedule->initData();
    h.advance(1.1);
    o0->addChild(DrawLayer::create(), zorder::kPopup, LAYER_DRAW);
    h.advance(2.0);
    // Looked up again after the wait, so a layer that has gone by then counts as a failure instead
    // of giving a picture of the bare home screen.
    if (check(o0->getChildByTag(LAYER_DRAW) != nullptr, "draw")) s.shot("draw-ready");
    o0->removeChildByTag(LAYER_DRAW);
    h.frames(2);
    state::LastDailyDay.set(0);
    o0->addChild(DailyLayer::create(), zorder::kPopup, LAYER_DAILY);
    h.advance(2.2);
    if (check(o0->getChildByTag(LAYER_DAILY) != nullptr, "check-in")) s.shot("check-in");
    o0->removeChildByTag(LAYER_DAILY);
    h.frames(2);

    // The game screen and its pop-ups.
    qv::Director::getInstance()->replaceScene(GameScene::createSceneWithHard(Easy, 0, 13, ""));
    h.advance(2.0);
    GameScene* g = h.gameScene();
    if (!check(g != nullptr, "no game screen")) return 1;
    s.shot("game");
    g->menu().toggle();
    h.advance(1.0);
    s.shot("game-menu");
    // The second toggle closes the menu again, which would otherwise stay on the pictures that
    // follow.
    g->menu().toggle();
    h.advance(1.0);
    g->menu().openVideoCoins();
    h.advance(1.8);
    s.shot("video-coins");
    g->removeChildByTag(gametag::kVideoCoins);
    h.frames(2);
    g->rateLayer();
    h.advance(1.6);
    s.shot("rating");
    // The rating layer is found by its type, as no tag is used for it here. The break must follow
    // the removal at once, because removing a child changes the list this loop walks.
    for (qv::Node* c : g->getChildren())
        if (dynamic_cast<RateLayer*>(c)) {
            c->removeFromParent();
            break;
        }
    h.frames(2);
    // Called directly, so the victory screen appears without a level being solved.
    g->winLayer();
    h.advance(3.5);
    s.shot("victory");
    g->removeChildByTag(gametag::kWin);
    h.frames(2);
    g->goldLayer();
    h.advance(2.5);
    s.shot("scene-complete");
    g->removeChildByTag(gametag::kSceneComplete);
    h.frames(2);
    // Goes to the simulated backend set before launch, whose overlay is caught 0.8 s in.
    SDKInterface::showVideo(0);
    h.advance(0.8);
    s.shot("video-overlay");
    h.advance(2.0);
    return g_failures ? 1 : 0;
}
