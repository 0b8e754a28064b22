// Random play of the pop-ups that pay and charge coins, as a restless player and a moody
// SDK would have it: taps anywhere on the open pop-up, back keys, pop-ups and screens
// replaced, video and Facebook answers that never come, come late, twice, or after the
// pop-up went, days that change, and kills (the process gone between two steps, the next
// launch on the same store). After every step the stored coins equal the start plus every
// reward the screens showed as won minus every price paid, and each kind of guard matches
// the rewards shown for it: none without its coins, no coins without their guard.
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/DrawLayer.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/goals/VideoCoinLayer.h"
#include "Classes/block/navigation/UnlockLayer.h"
#include "Classes/block/sdk/FaceBookLoginLayer.h"
#include "Classes/block/sdk/FaceBookShareLayer.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/game/goals/GoalsFixture.h"

namespace {

using goalstest::GoalsStage;

// What the player saw won, by kind, and paid.
struct Ledger {
    long tasks = 0;       // task and achievement rows
    long taskVideos = 0;  // the task screen's videos
    long coinVideos = 0;  // coins of the video-coin pop-up
    int coinVideoShows = 0;
    long checkIns = 0;
    int checkInReveals = 0;
    long draws = 0;
    int sureReveals = 0;
    int lotteryReveals = 0;
    long facebook = 0;
    int loginShows = 0;
    int shareShows = 0;
    int videoPays = 0;  // rewards of a watched video: task screen, coin videos, doublings
    long prices = 0;
    [[nodiscard]] long won() const { return tasks + taskVideos + coinVideos + checkIns + draws + facebook; }
};

// What the store says was paid, by guard.
struct Guards {
    long taskCoins = 0;  // rewards of the collected flags and degrees set since the start
    int coinVideos = 0;
    int checkInMarks = 0;
    int sureMarks = 0;
    bool loggedIn = false;
    int shareMarks = 0;  // the day's share reward (its day mark with the share task's flag)
};

int numberIn(const qv::Node* n) {
    std::vector<const qv::Node*> stack{n};
    while (!stack.empty()) {
        const qv::Node* at = stack.back();
        stack.pop_back();
        if (auto* t = dynamic_cast<const qv::ui::TextBMFont*>(at)) {
            int v = 0;
            if (std::sscanf(t->getString().c_str(), "%*[+]%d", &v) == 1 ||
                std::sscanf(t->getString().c_str(), "%d", &v) == 1)
                return v;
        }
        for (const qv::Node* c : at->getChildren()) stack.push_back(c);
    }
    return 0;
}

bool shown(const qv::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

class Player {
public:
    Player(const std::string& dir, uint64_t seed) : dir_(dir), rnd_(seed) {}

    // Videos the pop-ups asked the SDK to show, over every launch.
    [[nodiscard]] int videoRequests() const {
        return requestsBefore_ + (stage_ ? stage_->count("showVideo(0)") : 0);
    }

    void boot(bool fresh) {
        requestsBefore_ = videoRequests();
        requestsAnswered_ = requestsBefore_;  // the SDK forgets what it was asked
        release();
        stage_.reset();
        GameHarness::Options o;
        o.dataDir = dir_;
        o.keepDataDir = true;
        o.date = date_;
        o.seed = rnd_.randomInt(1, 1 << 30);
        stage_ = std::make_unique<GoalsStage>(o);
        stage_->answers.hasVideo = true;
        if (fresh) seedStore();
        replaceHome();
        lastCoinVideos_ = state::coinVideoTimes.get();
        lastCoinVideoDay_ = state::LastCoinVideoDay.get();
    }

    void seedStore() {
        start_ = rnd_.randomInt(0, 1600);
        state::Coin.set(start_);
        state::Star_Number.set(200);
        state::LastLoginDay.set(CommonTool::getInstance()->today());
        state::LoginDayRecorded.set(true);
        for (int t = 0; t < 7; ++t)
            if (rnd_.randomInt(0, 1)) AchievementSystem::getInstance()->addTask(TaskType(t), 30);
        for (int a = 0; a < 6; ++a) AchievementSystem::getInstance()->addAchievement(AchievementType(a), 60);
        baseline();
    }

    // The guards as they stand at the start of the sequence.
    void baseline() {
        for (int t = 0; t < 8; ++t)
            startCollected_[t] = state::taskFinished(AchievementSystem::taskFinishKey(TaskType(t))).get();
        for (int a = 0; a < 7; ++a)
            startDegree_[a] =
                state::achievementDegree(AchievementSystem::achievementKey(AchievementType(a))).get();
        lastDaily_ = state::LastDailyDay.get();
        lastDraw_ = state::LastDrawDay.get();
        lastShare_ = state::ShareCoinReady.get();
    }

    void replaceHome() {
        AppDelegate::configureEngine();
        auto* scene = qv::Scene::create();
        auto* home = qv::createAndInit<ParentScene>();
        scene->addChild(home);
        auto* director = qv::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        stage_->home = home;
        stage_->h.frames(1);
    }

    qv::Node* popup() const {
        for (qv::Node* c : stage_->home->getChildren())
            if (dynamic_cast<BaseLayer*>(c) && !dynamic_cast<GetRewardLayers*>(c)) return c;
        return nullptr;
    }

    void open() {
        CommonTool* tool = CommonTool::getInstance();
        BaseLayer* p = nullptr;
        int tag = LAYER_SETTINGS;
        switch (rnd_.randomInt(0, 7)) {
            case 0:
                if (tool->isDailyReady()) p = DailyLayer::create(), tag = LAYER_DAILY;
                break;
            case 1:
                if (rnd_.randomInt(0, 3)) state::Spin_Times.set(1200 + rnd_.randomInt(0, 100));
                p = DrawLayer::create(), tag = LAYER_DRAW;
                break;
            case 2:
            case 3:
                p = TaskLayer::createWithType(TAType(rnd_.randomInt(0, 1))), tag = LAYER_ACHIEVEMENTS;
                break;
            case 4:
                p = VideoCoinLayer::create();
                break;
            case 5: {
                const int m = rnd_.randomInt(0, 3), s = rnd_.randomInt(0, 4);
                if (state::sceneLocked(m, s).get())
                    p = UnlockLayer::createByDifficulty(Difficulty(m), s), tag = LAYER_UNLOCK;
                break;
            }
            case 6:
                p = FaceBookLoginLayer::create(), tag = LAYER_FB_LOGIN;
                break;
            default:
                p = FaceBookShareLayer::create(), tag = LAYER_FB_SHARE;
                break;
        }
        if (p) stage_->home->addChild(p, zorder::kPopup, tag);
    }

    void tapSomething(qv::Node* p) {
        std::vector<qv::ui::Widget*> targets;
        std::vector<qv::Node*> stack{p};
        while (!stack.empty()) {
            qv::Node* at = stack.back();
            stack.pop_back();
            if (auto* w = dynamic_cast<qv::ui::Widget*>(at); w && w->isTouchEnabled() && shown(w))
                targets.push_back(w);
            for (qv::Node* c : at->getChildren()) stack.push_back(c);
        }
        if (targets.empty()) return;
        // Mostly buttons, now and then anything else that takes a touch (a row, a panel).
        std::vector<qv::ui::Widget*> buttons;
        for (qv::ui::Widget* w : targets)
            if (dynamic_cast<qv::ui::Button*>(w)) buttons.push_back(w);
        auto& from = !buttons.empty() && rnd_.randomInt(0, 3) ? buttons : targets;
        stage_->tap(from[size_t(rnd_.randomInt(0, int(from.size()) - 1))]);
    }

    // One step of the player, the SDK or the world.
    void step() {
        ++steps_;
        locksBefore();
        const int r = rnd_.randomInt(0, 99);
        qv::Node* p = popup();
        if (r < 30) {
            if (p)
                tapSomething(p);
            else
                open();
        } else if (r < 42) {
            // Watched (or not), maybe again: an answer pays at most the one video asked for.
            const int watched = rnd_.randomInt(0, 4) ? 1 : 0;
            if (watched && videoRequests() > requestsAnswered_) ++answered_;
            if (watched) requestsAnswered_ = videoRequests();
            SDKUtil::OnGetVideoResponse(watched, 0);
        } else if (r < 52) {
            SDKUtil::OnGetHasResponse(rnd_.randomInt(0, 4) ? 1 : 0, 0);  // available, logged in, shared
        } else if (r < 60) {
            if (p) p->removeFromParent();  // the back key
        } else if (r < 63) {
            replaceHome();  // the screen went
        } else if (r < 65) {
            qv::Calendar::getInstance().advance(rnd_.randomInt(3600, 40 * 3600));  // later, maybe days
        } else if (r < 68) {
            ++kills_;
            boot(false);  // killed between two steps: the next launch on the same store
            checkAll();
            return;
        }
        const int chunks = rnd_.randomInt(0, 8);  // up to 4 s, watched every half second
        stage_->h.frames(1);
        watch();
        for (int c = 0; c < chunks; ++c) {
            stage_->h.advance(0.5);
            watch();
        }
        locksAfter();
        checkAll();
    }

    // What the screens show as won.
    void watch() {
        std::vector<qv::Node*> stack{qv::Director::getInstance()->getRunningScene()};
        while (!stack.empty()) {
            qv::Node* at = stack.back();
            stack.pop_back();
            for (qv::Node* c : at->getChildren()) stack.push_back(c);
            if (auto* d = dynamic_cast<DailyLayer*>(at))
                revealed(d, ledger_.checkIns, ledger_.checkInReveals);
            if (auto* d = dynamic_cast<DrawLayer*>(at))  // a sure prize, or the lottery's coins
                revealed(d, ledger_.draws,
                         d->getOutcome() == -1 ? ledger_.sureReveals : ledger_.lotteryReveals);
            if (seen_.count(at)) continue;
            if (auto* g = dynamic_cast<GetRewardLayers*>(at)) {
                keep(at);
                credit(g->getParent(), numberIn(g));
            } else if (auto* f = dynamic_cast<FlyCoinLayer*>(at)) {
                keep(at);
                ledger_.tasks += f->coinsInFlight();
            }
        }
    }

    void revealed(LayoutLayer* d, long& won, int& reveals) {
        if (boxPrize_.count(d)) return;
        auto* amount = d->find<qv::ui::TextBMFont>("BitmapFontLabel_16");
        if (!amount || !shown(amount) || amount->getString().empty() || amount->getString()[0] != '+') return;
        keep(d);
        const int prize = std::atoi(amount->getString().c_str() + 1);
        boxPrize_[d] = prize;
        won += prize;
        ++reveals;
    }

    void credit(qv::Node* parent, int amount) {
        if (dynamic_cast<DailyLayer*>(parent) || dynamic_cast<DrawLayer*>(parent)) {
            auto it = boxPrize_.find(parent);
            const bool daily = dynamic_cast<DailyLayer*>(parent) != nullptr;
            long& won = daily ? ledger_.checkIns : ledger_.draws;
            if (it == boxPrize_.end())
                won += amount;  // the lottery's video prize
            else if (amount == 2 * it->second)
                won += it->second, ++ledger_.videoPays;  // the doubling's other half
            return;                                      // else the collected prize, shown again
        }
        if (dynamic_cast<TaskLayer*>(parent)) {
            ledger_.taskVideos += amount;
            ++ledger_.videoPays;
        } else if (dynamic_cast<VideoCoinLayer*>(parent)) {
            ledger_.coinVideos += amount;
            ++ledger_.coinVideoShows;
            ++ledger_.videoPays;
        } else if (dynamic_cast<FaceBookLoginLayer*>(popup()) || dynamic_cast<FaceBookShareLayer*>(popup())) {
            // On the screen beneath the Facebook pop-up, which is still closing.
            ledger_.facebook += amount;
            if (dynamic_cast<FaceBookLoginLayer*>(popup())) ++ledger_.loginShows;
            if (dynamic_cast<FaceBookShareLayer*>(popup())) ++ledger_.shareShows;
        } else {
            ledger_.tasks += amount;
        }
    }

    void keep(qv::Node* n) {
        if (seen_.insert(n).second) n->retain();
    }
    void release() {
        for (qv::Node* n : seen_) n->release();
        seen_.clear();
        boxPrize_.clear();
    }

    void locksBefore() {
        for (int m = 0; m < 4; ++m)
            for (int s = 0; s < 5; ++s) locked_[m][s] = state::sceneLocked(m, s).get();
    }
    void locksAfter() {
        for (int m = 0; m < 4; ++m)
            for (int s = 0; s < 5; ++s)
                if (locked_[m][s] && !state::sceneLocked(m, s).get())
                    ledger_.prices += UnlockLayer::priceOf(s);
    }

    Guards guards() {
        Guards g;
        for (int t = 0; t < 7; ++t)  // the share task's flag is the share reward's, below
            if (!startCollected_[t] &&
                state::taskFinished(AchievementSystem::taskFinishKey(TaskType(t))).get())
                g.taskCoins += AchievementSystem::taskReward(TaskType(t));
        for (int a = 0; a < 7; ++a)
            g.taskCoins +=
                long(state::achievementDegree(AchievementSystem::achievementKey(AchievementType(a))).get() -
                     startDegree_[a]) *
                AchievementSystem::achievementReward(AchievementType(a));
        // The coin videos' count starts again each day: add what it rose by.
        const int count = state::coinVideoTimes.get(), day = state::LastCoinVideoDay.get();
        if (day != lastCoinVideoDay_) lastCoinVideos_ = 0, lastCoinVideoDay_ = day;
        coinVideoMarks_ += count - lastCoinVideos_;
        lastCoinVideos_ = count;
        g.coinVideos = coinVideoMarks_;
        if (state::LastDailyDay.get() != lastDaily_) ++checkInMarks_, lastDaily_ = state::LastDailyDay.get();
        if (state::LastDrawDay.get() != lastDraw_) ++sureMarks_, lastDraw_ = state::LastDrawDay.get();
        g.checkInMarks = checkInMarks_;
        g.sureMarks = sureMarks_;
        g.loggedIn = !state::FacebookFirstLogin.get();
        if (state::ShareCoinReady.get() != lastShare_) {
            ++shareMarks_, lastShare_ = state::ShareCoinReady.get();
            if (!state::taskFinished("SHARE_FACEBOOK_FINISH").get())
                ADD_FAILURE() << "a share paid without its task's flag";
        }
        g.shareMarks = shareMarks_;
        return g;
    }

    void checkAll() {
        ++checks_;
        const Guards g = guards();
        ASSERT_EQ(state::Coin.get(), start_ + ledger_.won() - ledger_.prices) << "step " << steps_;
        ASSERT_EQ(g.taskCoins, ledger_.tasks) << "step " << steps_ << " " << describe();
        ASSERT_EQ(g.coinVideos, ledger_.coinVideoShows) << "step " << steps_;
        ASSERT_EQ(long(g.coinVideos) * economy::kVideoCoins, ledger_.coinVideos) << "step " << steps_;
        ASSERT_EQ(g.checkInMarks, ledger_.checkInReveals) << "step " << steps_;
        ASSERT_EQ(g.sureMarks, ledger_.sureReveals) << "step " << steps_;
        ASSERT_EQ(g.loggedIn ? 1 : 0, ledger_.loginShows) << "step " << steps_;
        ASSERT_EQ(g.shareMarks, ledger_.shareShows) << "step " << steps_;
        ASSERT_LE(ledger_.videoPays, answered_) << "a video paid more than once, step " << steps_;
    }

    std::string describe() const {
        std::string out = qv::format(
            "won: tasks %ld videos %ld coin videos %ld check-ins %ld draws %ld facebook %ld; paid %ld; ",
            ledger_.tasks, ledger_.taskVideos, ledger_.coinVideos, ledger_.checkIns, ledger_.draws,
            ledger_.facebook, ledger_.prices);
        for (int t = 0; t < 8; ++t)
            out += state::taskFinished(AchievementSystem::taskFinishKey(TaskType(t))).get() ? "T" : "t";
        for (int a = 0; a < 7; ++a)
            out += qv::format(
                " %d", state::achievementDegree(AchievementSystem::achievementKey(AchievementType(a))).get());
        qv::Node* shown = popup();
        return out + (shown ? " popup " + std::string(typeid(*shown).name()) : "");
    }

    ~Player() { release(); }

    std::string dir_;
    qv::Random rnd_;
    std::string date_ = "2026-03-14 20:00:00";
    std::unique_ptr<GoalsStage> stage_;
    Ledger ledger_;
    int start_ = 0;
    bool startCollected_[8] = {};
    int startDegree_[7] = {};
    int lastDaily_ = 0, lastDraw_ = 0, lastCoinVideos_ = 0, lastCoinVideoDay_ = 0;
    int coinVideoMarks_ = 0, checkInMarks_ = 0, sureMarks_ = 0, shareMarks_ = 0, lastShare_ = 0;
    bool locked_[4][5] = {};
    std::set<qv::Node*> seen_;
    std::map<qv::Node*, int> boxPrize_;
    long steps_ = 0, kills_ = 0, checks_ = 0;
    int requestsBefore_ = 0, requestsAnswered_ = 0, answered_ = 0;
};

TEST(EconomyProperty, CoinsAlwaysMatchWhatWasShownWonAndPaid) {
    constexpr int kSequences = 100, kSteps = 120;
    long steps = 0, kills = 0, checks = 0, won = 0, prices = 0;
    Ledger all;
    for (int seq = 0; seq < kSequences; ++seq) {
        SCOPED_TRACE(testing::Message() << "sequence " << seq);
        qv::test::TempDir tmp;
        Player p(tmp / "data", 1000 + uint64_t(seq));
        p.boot(true);
        for (int i = 0; i < kSteps && !HasFatalFailure(); ++i) p.step();
        steps += p.steps_;
        kills += p.kills_;
        checks += p.checks_;
        won += p.ledger_.won();
        prices += p.ledger_.prices;
        all.tasks += p.ledger_.tasks, all.taskVideos += p.ledger_.taskVideos,
            all.coinVideos += p.ledger_.coinVideos;
        all.checkIns += p.ledger_.checkIns, all.draws += p.ledger_.draws, all.facebook += p.ledger_.facebook;
        all.sureReveals += p.ledger_.sureReveals, all.lotteryReveals += p.ledger_.lotteryReveals;
        if (HasFatalFailure()) return;
    }
    std::printf("economy property: %d sequences, %ld steps, %ld kills, %ld checks, %ld coins won, %ld paid\n",
                kSequences, steps, kills, checks, won, prices);
    std::printf(
        "  by kind: rows %ld, task-screen videos %ld, coin videos %ld, check-ins %ld, draws %ld (%d sure "
        "prizes, %d lottery coins shown), Facebook %ld\n",
        all.tasks, all.taskVideos, all.coinVideos, all.checkIns, all.draws, all.sureReveals,
        all.lotteryReveals, all.facebook);
}

}  // namespace
