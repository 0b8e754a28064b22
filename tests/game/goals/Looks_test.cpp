// Every goal pop-up drawn at the three screen shapes the game supports, as a player sees
// it, into <build>/goals-shots/ (the README's pictures come from there). A drawing that
// fails, or a node whose picture is missing, fails the test.
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/DrawLayer.h"
#include "Classes/block/goals/GradeLayer.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/goals/VideoCoinLayer.h"
#include "Classes/block/puzzle/BlockGame.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "tests/game/goals/GoalsFixture.h"

namespace {

using goalstest::GoalsStage;

// One run of the whole picture set. Both fields shape the stage and also go into the picture and
// test names, so two entries must not share the same pair.
struct Shape {
    float height;
    const char* language;
};

class Looks : public ::testing::TestWithParam<Shape> {
protected:
    Looks() : s(goalstest::shape(GetParam().height, GetParam().language)) {
        // The stored language index follows the device, as at start-up.
        const std::string l = GetParam().language;
        // Any language not listed here falls to index 1, which is how "en" gets its value; a new
        // language in the list below needs its own index here.
        state::Language.set(l == "zh" ? 0 : l == "de" ? 2 : l == "fr" ? 3 : l == "it" ? 4 : 1);
    }
    // "tasks" at 1280 in German becomes "tasks-1280-de", so the runs do not overwrite each other's
    // pictures.
    std::string name(const std::string& what) const {
        return what + "-" + std::to_string(int(GetParam().height)) + "-" + GetParam().language;
    }
    // Reads the whole log so far, so it belongs after the last picture. Any logged line containing
    // "missing" fails the run.
    void expectNoMissingPicture() const {
        for (const std::string& line : s.h.logLines())
            EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    }
    // Gives the rows different looks: the tips task at 3 is ready to collect, the stars task
    // stands at 12 of 20 and the level task is already collected. It must run before the screens
    // are created.
    void goals() {
        state::taskProgress("USE_TIPS_TASK").set(3);
        state::taskProgress("GET_STARS_TASK").set(12);
        state::taskProgress("COMPLETE_LEVEL_TASK").set(10);
        state::taskFinished("COMPLETE_LEVEL_FINISH").set(true);
        state::achievementProgress("GET_STARS_ACHIEVE").set(30);
        state::achievementProgress("LEVEL_UP_ACHIEVE").set(2);
        state::achievementProgress("EASY_SCENE_ACHIEVE").set(1);
        state::achievementDegree("EASY_SCENE_ACHIEVE").set(1);
        state::User_Grade.set(4);
        state::Star_Number.set(80);
    }
    GoalsStage s;
};

TEST_P(Looks, EveryGoalPopupIsDrawn) {
    goals();
    s.openHome();
    auto* tasks = s.show(TaskLayer::createWithType(TA_TASK), LAYER_ACHIEVEMENTS, 1.8);
    EXPECT_TRUE(s.shot(name("tasks")));
    // Each pop-up is taken off before the next is shown, so that no picture has an earlier one in
    // it.
    tasks->removeFromParent();
    auto* achievements = s.show(TaskLayer::createWithType(TA_ACHIEVEMENT), LAYER_ACHIEVEMENTS, 1.8);
    EXPECT_TRUE(s.shot(name("achievements")));
    achievements->removeFromParent();

    auto* grade = s.show(GradeLayer::create(), LAYER_GRADE);
    EXPECT_TRUE(s.shot(name("grade")));
    grade->removeFromParent();

    auto* daily = s.show(DailyLayer::create(), LAYER_DAILY, 2.5);
    EXPECT_TRUE(s.shot(name("daily")));
    // A fixed seed keeps what is drawn at random the same from run to run.
    qv::Random::getInstance().seed(3);
    s.tap(qv::LayoutNodePath::find(daily->find("libao_da_39_2"), "Button_1"));
    SDKUtil::OnGetHasResponse(1, 0);
    s.h.advance(1.5);
    EXPECT_TRUE(s.shot(name("daily-open")));
    daily->removeFromParent();

    // The count is stored before the layer is created: 500 gives the waiting look, 1200 below the
    // one that can be opened.
    state::Spin_Times.set(500);
    auto* waiting = s.show(DrawLayer::create(), LAYER_DRAW, 2.0);
    SDKUtil::OnGetHasResponse(1, 0);
    s.h.frames(1);
    EXPECT_TRUE(s.shot(name("draw-wait")));
    waiting->removeFromParent();
    state::Spin_Times.set(1200);
    auto* ready = s.show(DrawLayer::create(), LAYER_DRAW, 2.0);
    EXPECT_TRUE(s.shot(name("draw-ready")));
    s.tap(qv::LayoutNodePath::find(ready->find("libao_da_39_1"), "Button_1"));
    SDKUtil::OnGetHasResponse(1, 0);
    s.h.advance(1.5);
    EXPECT_TRUE(s.shot(name("draw-open")));
    ready->removeFromParent();

    GameScene* game = s.openGame();
    auto* coins = VideoCoinLayer::create();
    game->addChild(coins, zorder::kMenuPopup, gametag::kVideoCoins);
    s.h.advance(1.5);
    EXPECT_TRUE(s.shot(name("videocoins")));
    coins->removeFromParent();

    // The victory screen's suggested row.
    game->board()->winAction();
    // The row is not there at once; Openers_test.cpp also lets five seconds pass before looking
    // for it.
    s.h.advance(5.0);
    EXPECT_TRUE(s.shot(name("victory-row")));
    expectNoMissingPicture();
}

// Only English runs at all three heights and the other languages at 1280 alone: seven runs instead
// of fifteen.
INSTANTIATE_TEST_SUITE_P(Shapes, Looks,
                         ::testing::Values(Shape{1066, "en"}, Shape{1280, "en"}, Shape{1422, "en"},
                                           Shape{1280, "de"}, Shape{1280, "fr"}, Shape{1280, "it"},
                                           Shape{1280, "zh"}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here, hence
                             // "h1280_de" and not the hyphens of the picture names.
                             return "h" + std::to_string(int(info.param.height)) + "_" + info.param.language;
                         });

}  // namespace
