// The first seconds of the game: what a launch writes, and the loading screen.
#include <gtest/gtest.h>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LoadingScene.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/navigation/OutScene.h"
#include "Classes/block/puzzle/GameScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/GameHarness.h"

namespace {

TEST(StartUp, FirstSecondAndThirdLaunchRecordTheNewPlayer) {
    GameHarness::Options o;
    o.keepDataDir = true;
    std::filesystem::path dir;
    int firstDay = 0;
    {
        GameHarness h(o);
        dir = h.dataDir();
        h.launch();
        EXPECT_FALSE(state::firstTime.get());
        firstDay = state::firstDay.get();
        EXPECT_EQ(firstDay, CommonTool::getInstance()->getDayTime());
        EXPECT_EQ(state::NewUser.get(), 1);
        EXPECT_EQ(state::Language.get(), 1);
    }
    o.dataDir = dir;
    o.date = "2026-03-20";  // a later day: "firstDay" must not follow it
    {
        GameHarness h(o);
        h.launch();
        EXPECT_EQ(state::firstDay.get(), firstDay);
        EXPECT_EQ(state::NewUser.get(), 2);
    }
    {
        GameHarness h(o);
        h.launch();
        EXPECT_EQ(state::NewUser.get(), 2);
    }
    std::filesystem::remove_all(dir);
}

struct LanguageCase {
    const char* locale;
    int stored;
};

class DeviceLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(DeviceLanguage, IsStoredAtEveryLaunch) {
    GameHarness::Options o;
    o.language = GetParam().locale;
    GameHarness h(o);
    state::Language.set(3);  // whatever an earlier run stored
    h.launch();
    EXPECT_EQ(state::Language.get(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Languages, DeviceLanguage,
                         ::testing::Values(LanguageCase{"zh", 0}, LanguageCase{"en", 1},
                                           LanguageCase{"de", 2}, LanguageCase{"fr", 3},
                                           LanguageCase{"it", 4}, LanguageCase{"es", 1},
                                           LanguageCase{"ja", 1}));

TEST(StartUp, LaunchConfiguresTheEngineAndResetsTheRatingTimer) {
    GameHarness h;
    state::Rate_Times.set(500);
    state::Spin_Times.set(700);
    h.launch();
    auto* d = qv::Director::getInstance();
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 0.025);
    EXPECT_EQ(d->getVisibleSize(), qv::Size(800, 1280));
    EXPECT_EQ(state::Rate_Times.get(), 0);
    EXPECT_FLOAT_EQ(qv::AudioEngine::getInstance().getEffectsVolume(), 2.0f);
    // The play-time counters carry over: one second later the draw wait has gone on.
    h.advance(1.0);
    EXPECT_EQ(state::Spin_Times.get(), 701);
}

TEST(LoadingScreen, CountsInStepsOfFiveAndHandsOverAtNinetyFive) {
    GameHarness h;
    h.launch();
    h.frames(1);
    qv::Scene* s = h.runningScene();
    ASSERT_NE(s, nullptr);
    auto* loading = dynamic_cast<LoadingScene*>(s->getChildren().at(0));
    ASSERT_NE(loading, nullptr);
    // Find the percentage label.
    qv::Label* label = nullptr;
    for (qv::Node* n : loading->getChildren())
        if (auto* l = dynamic_cast<qv::Label*>(n)) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0%");
    qv::RefPtr<qv::Label> keep(label);  // to read its last text after the screen has gone
    std::vector<std::string> seen;
    int frames = 0;
    for (; frames < 200 && h.runningScene() == s; ++frames) {
        if (seen.empty() || seen.back() != label->getString()) seen.push_back(label->getString());
        h.frames(1);
    }
    // One request a frame, each handed back at the start of the frame after it: the last
    // of the nineteen comes back nineteen frames after the first request, and the next
    // screen takes over in that same frame.
    EXPECT_EQ(frames, 19);
    ASSERT_NE(h.runningScene(), s) << "the loading screen never handed over";
    seen.push_back(label->getString());
    EXPECT_EQ(seen.front(), "0%");
    EXPECT_EQ(seen.back(), "95%");
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(std::stoi(seen[i]) % 5, 0) << seen[i];
        EXPECT_GT(std::stoi(seen[i]), std::stoi(seen[i - 1]));
    }
    EXPECT_TRUE(h.logged("------- loadComplete ------"));
    // The home screen follows.
    qv::Scene* next = h.runningScene();
    ASSERT_TRUE(next && !next->getChildren().empty());
    EXPECT_NE(dynamic_cast<OutScene*>(next->getChildren()[0]), nullptr);
}

TEST(Frame, TheFrameLayoutIsStretchedToTheVisibleArea) {
    for (float height : {1422.0f, 1066.0f}) {
        GameHarness::Options o;
        o.frame = {800, height};
        GameHarness h(o);
        GameScene* g = h.openLevel(Easy, 0, 1);
        ASSERT_NE(g, nullptr);
        qv::Node* frame = nullptr;
        for (qv::Node* n : g->getChildren())
            if (n->getLocalZOrder() == 20) frame = n;
        if (!frame) GTEST_SKIP() << "CSBs/KuangJia.csb is not in the resources yet";
        EXPECT_FLOAT_EQ(frame->getScaleX(), 1.0f);
        EXPECT_NEAR(frame->getScaleY(), height / 1280, 1e-6);
    }
}

}  // namespace
