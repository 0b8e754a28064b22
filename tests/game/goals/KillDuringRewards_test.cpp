// The process is killed at each store write of a reward, of a purchase and of the daily
// resets, in turn, while a player takes it on the real pop-ups; the next launch finds each
// one whole or not at all: the coins with their guard, never one without the other.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "Classes/block/economy/Tables.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/DrawLayer.h"
#include "Classes/block/goals/Task.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/goals/VideoCoinLayer.h"
#include "Classes/block/navigation/UnlockLayer.h"
#include "Classes/block/sdk/FaceBookLoginLayer.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIHelper.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/goals/GoalsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using goalstest::GoalsStage;
using Look = std::vector<int>;

constexpr const char* kDate = "2026-03-14";  // day of year 72
// Counted from 0, as tm_yday is: 31 + 28 + 13 = 72. The login and coin-video days are stored as
// this number, the check-in and draw days as this number plus 1, so seeds must use the matching
// form.
constexpr int kToday = 72;

// The parent process runs the seed and the look with the store open, while the steps run in a
// forked child. The two sides share nothing but the store's directory.
struct KillCase {
    const char* name;
    std::function<void()> seed;  // the store before: run with the store open
    // The player's steps, in the child: on the real pop-ups (with a stage) or a plain call.
    std::function<void(GoalsStage*)> act;
    // True gives the steps a full headless game; false gives them just the open store and a null
    // stage pointer.
    bool stage;
    // Must read each value that has to change together, the reward as well as its guard. A value
    // left out here could be torn without the test noticing.
    std::function<Look()> look;
};

qv::ui::Button* boxButton(LayoutLayer* popup, int k) {
    return dynamic_cast<qv::ui::Button*>(
        qv::LayoutNodePath::find(popup->find("libao_da_39_" + std::to_string(k)), "Button_1"));
}

// Walks the whole tree depth first and returns the first row of this task type. Achievement rows
// are skipped, as their type does not name a task. Null when there is none.
Task* rowOf(TaskLayer* screen, TaskType t) {
    std::vector<qv::Node*> nodes;
    std::function<void(qv::Node*)> walk = [&](qv::Node* n) {
        if (auto* row = dynamic_cast<Task*>(n); row && !row->getIsAchievement() && row->getTaskType() == t)
            nodes.push_back(n);
        for (qv::Node* c : n->getChildren()) walk(c);
    };
    walk(screen);
    return nodes.empty() ? nullptr : static_cast<Task*>(nodes.front());
}

// Runs the case's steps in a child process killed at its write `killAt` (0: never); the
// child exits with 100 + the writes it made when it finished.
int runChild(const std::string& dir, const KillCase& c, int killAt) {
    // The caller closes the store before this, so the child opens the files itself and the parent
    // holds no handle or cached values of its own.
    const pid_t pid = ::fork();
    if (pid != 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    qv::test::LogCapture quiet;
    int n = 0;
    auto arm = [&] {
        // Counts writes from 1, so a killAt of 0 never matches and the run goes to its end.
        // SIGKILL cannot be caught: no destructor or flush gets a chance to tidy up.
        qv::KeyValueStore::getInstance().setWriteHookForTests([&](std::string_view) {
            if (++n == killAt) ::raise(SIGKILL);
        });
    };
    if (c.stage) {
        GameHarness::Options o;
        o.date = kDate;
        o.dataDir = dir;
        // The directory must outlive the stage, since the parent reopens it to see what was left.
        o.keepDataDir = true;
        GoalsStage s(o);
        // Armed after the stage is built, so the writes of starting up are not counted and write 1
        // belongs to the player's steps or what follows them.
        arm();
        c.act(&s);
    } else {
        // Status 3 is below 100, so the parent's first run reports it as a failed child.
        if (!qv::KeyValueStore::getInstance().open(dir)) ::_exit(3);
        qv::Calendar::getInstance().setFixedDate(kDate);
        arm();
        c.act(nullptr);
    }
    ::_exit(100 + std::min(n, 150));
}

const KillCase kCases[] = {
    {"the daily reset",
     [] {
         // Yesterday's login makes the call see a new day; the progress and finished marks are
         // there for the reset to clear.
         state::LastLoginDay.set(kToday - 1);
         state::LoginDayRecorded.set(true);
         state::taskProgress("USE_TIPS_TASK").set(3);
         state::taskFinished("USE_TIPS_FINISH").set(true);
         state::taskFinished("SHARE_FACEBOOK_FINISH").set(true);
     },
     [](GoalsStage*) { AchievementSystem::getInstance()->isNewDay(); }, false,
     [] {
         return Look{state::LastLoginDay.get(), state::taskProgress("USE_TIPS_TASK").get(),
                     state::taskFinished("USE_TIPS_FINISH").get(),
                     state::taskFinished("SHARE_FACEBOOK_FINISH").get()};
     }},
    {"the coin videos' new day",
     [] {
         state::LastCoinVideoDay.set(kToday - 1);
         state::coinVideoTimes.set(3);
     },
     [](GoalsStage*) { CommonTool::getInstance()->isCoinVideoReady(); }, false,
     [] {
         return Look{state::LastCoinVideoDay.get(), state::coinVideoTimes.get()};
     }},
    {"a task row collected",
     [] {
         // Today's login is already recorded, so the daily reset does not clear the progress of 3
         // before the row is tapped.
         state::LastLoginDay.set(kToday);
         state::LoginDayRecorded.set(true);
         state::Coin.set(40);
         state::taskProgress("USE_TIPS_TASK").set(3);
     },
     [](GoalsStage* s) {
         s->openHome();
         TaskLayer* screen = s->show(TaskLayer::createWithType(TA_TASK), LAYER_ACHIEVEMENTS);
         // If the row is not found nothing is tapped, and the parent then fails because the store
         // has not changed.
         if (Task* row = rowOf(screen, USE_TIPS_TASK)) s->tap(row->panel());
     },
     true,
     [] {
         return Look{state::Coin.get(), state::taskFinished("USE_TIPS_FINISH").get()};
     }},
    {"the check-in's box opened", [] { state::Coin.set(40); },
     [](GoalsStage* s) {
         s->openHome();
         DailyLayer* d = s->show(DailyLayer::create(), LAYER_DAILY);
         s->tap(boxButton(d, 1));
         s->h.advance(0.5);
     },
     true,
     [] {
         // The prize is drawn at random and may differ from run to run, so the look records only
         // whether coins were added, not how many.
         return Look{state::Coin.get() > 40, state::LastDailyDay.get()};
     }},
    {"the draw's sure prize opened",
     [] {
         state::Coin.set(40);
         // Past the 1200 seconds the boxes wait for, so the draw is open at once.
         state::Spin_Times.set(1300);
     },
     [](GoalsStage* s) {
         s->openHome();
         DrawLayer* d = s->show(DrawLayer::create(), LAYER_DRAW);
         s->tap(boxButton(d, 3));
         s->h.advance(0.5);
     },
     true,
     [] {
         // Opening a box restarts the counter, which may then run on. Only the side of 1200 it
         // lies on is compared, not its exact value.
         return Look{state::Coin.get() > 40, state::LastDrawDay.get(), state::Spin_Times.get() >= 1200};
     }},
    {"the draw's lottery coins shown",
     [] {
         state::Coin.set(40);
         state::Spin_Times.set(1300);
         state::LastDrawDay.set(kToday + 1);  // today's sure prize is taken
     },
     [](GoalsStage* s) {
         s->openHome();
         DrawLayer* d = s->show(DrawLayer::create(), LAYER_DRAW);
         SDKUtil::OnGetHasResponse(1, 0);
         uint64_t seed = 1;
         while (qv::Random(seed).randomInt(0, 2) != int(economy::LotteryOutcome::Coins)) ++seed;
         // Seeded right before the tap, so that the box's draw is the first one taken from the
         // seed found above.
         qv::Random::getInstance().seed(seed);
         s->tap(boxButton(d, 1));
         // A different outcome would test another prize; status 4 makes the parent's first run
         // fail instead.
         if (d->getOutcome() != int(economy::LotteryOutcome::Coins)) ::_exit(4);  // not the case meant
         s->h.advance(0.5);
     },
     true,
     [] {
         return Look{state::Coin.get() > 40, state::Spin_Times.get() >= 1200};
     }},
    {"a coin video",
     [] {
         state::Coin.set(40);
         // Storing today keeps the count of 1 from being reset. A whole reward then takes the look
         // from 40, 1, 72 to 45, 2, 72.
         state::LastCoinVideoDay.set(kToday);
         state::coinVideoTimes.set(1);
     },
     [](GoalsStage* s) {
         GameScene* game = s->openGame();
         auto* v = VideoCoinLayer::create();
         game->addChild(v, zorder::kMenuPopup, gametag::kVideoCoins);
         s->h.advance(1.5);
         s->tap(v->getVideoButton());
         s->watchVideo();
     },
     true,
     [] {
         return Look{state::Coin.get(), state::coinVideoTimes.get(), state::LastCoinVideoDay.get()};
     }},
    {"a scene bought", [] { state::Coin.set(700); },
     [](GoalsStage* s) {
         s->openHome();
         UnlockLayer* u = s->show(UnlockLayer::createByDifficulty(Hard, 2), LAYER_UNLOCK);
         s->tap(qv::ui::seekNodeByName(u, "Button_8"));
     },
     true,
     [] {
         // Price, lock and achievement progress are compared as one: coins taken without the scene
         // opened, or the scene opened without its progress, would match neither side.
         return Look{
             state::Coin.get(), state::sceneLocked(2, 2).get(),
             AchievementSystem::getInstance()->getAchievementInformation(HARD_SCENE_ACHIEVE).progress};
     }},
    {"the first Facebook login", [] { state::Coin.set(40); },
     [](GoalsStage* s) {
         s->openHome();
         FaceBookLoginLayer* f = s->show(FaceBookLoginLayer::create(), LAYER_FB_LOGIN);
         // Delivers the login result directly, so no real login is needed.
         f->OnNotify(1);
     },
     true,
     [] {
         return Look{
             state::Coin.get(), state::FacebookFirstLogin.get(),
             AchievementSystem::getInstance()->getAchievementInformation(LOGIN_FACEBOOK_ACHIEVE).progress};
     }},
};

// GoogleTest finds this by its parameter type and prints the case's name in messages instead of
// the bytes of the struct.
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class KillDuring : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillDuring, AnyWriteLeavesAllOrNothing) {
    const KillCase& c = GetParam();
    qv::test::TempDir tmp;
    qv::test::LogCapture quiet;
    const std::string dir = tmp / "data";
    auto& store = qv::KeyValueStore::getInstance();
    // Wipes the directory and seeds it again, so that each kill starts from the same store and
    // nothing carries over from the run before.
    auto fresh = [&] {
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(store.open(dir));
        qv::Calendar::getInstance().setFixedDate(kDate);
        c.seed();
    };
    fresh();
    const Look before = c.look();
    store.close();

    // A run without a kill comes first: it tells how many writes the steps make and leaves the
    // finished state to compare with.
    const int finished = runChild(dir, c, 0);
    ASSERT_GT(finished, 100) << "the child failed, status " << finished;
    // An exit status holds at most 255, so the child caps its count at 150 and reports 250 at
    // most.
    const int writes = finished - 100;
    ASSERT_TRUE(store.open(dir));
    const Look after = c.look();
    store.close();
    // If the steps changed nothing, both accepted states would be equal and the loop below would
    // prove nothing.
    ASSERT_NE(after, before) << "the steps took nothing";

    for (int killAt = 1; killAt <= writes; ++killAt) {
        SCOPED_TRACE(testing::Message() << "killed at write " << killAt << " of " << writes);
        fresh();
        store.close();
        // The status is not needed here: what counts is the store left behind, read after a fresh
        // open as the next launch would do.
        runChild(dir, c, killAt);
        ASSERT_TRUE(store.open(dir));
        const Look seen = c.look();
        // The whole look must equal one side. For the coin video, 45, 1, 72 would be coins without
        // their count and fails, although each number appears in one of the two states.
        EXPECT_TRUE(seen == before || seen == after);
        store.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, KillDuring, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    // Test names may hold only letters, digits and underscores, so the rest is dropped: "a coin
    // video" becomes "acoinvideo". Case names must stay distinct after that.
    return n;
});

}  // namespace
