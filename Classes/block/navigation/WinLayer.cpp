#include "Classes/block/navigation/WinLayer.h"

#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/Task.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextBMFont.h"

using namespace qv;

namespace {
constexpr int kOpenFrom = 0, kOpenTo = 75;
constexpr int kCloseFrom = 145, kCloseTo = 195;
}  // namespace

// ------------------------------------------------------------------ building

WinLayer* WinLayer::create(LevelContext level) {
    auto* layer = new WinLayer();
    layer->level_ = std::move(level);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool WinLayer::init() {
    if (!BaseLayer::init()) return false;
    initUi();
    return true;
}

void WinLayer::initUi() {
    const Size v = Director::getInstance()->getVisibleSize();
    const int language = state::Language.get();
    playEffectIfSoundOn("sounds/audio_victory.ogg");

    const bool loaded = loadLayout("CSBs/15shengli.csb", zorder::kPopupLayout);
    touchBlocker_ = ui::Panel::create();
    touchBlocker_->setContentSize(v);
    touchBlocker_->setTouchEnabled(false);
    addChild(touchBlocker_, zorder::kReward);
    setCloseRange(kCloseFrom, kCloseTo);
    playOnce(kOpenFrom, kOpenTo);
    runAction(Sequence::create(DelayTime::create(1.25f), CallFunc::create([this] { advertisementStep(); })));
    if (loaded) panel_ = find("Panel_4");

    win_ = recordWin(level_.mode, level_.sceneIndex, level_.level, true);

    if (panel_) {
        if (auto* next = dynamic_cast<ui::Button*>(panel_->getChildByName("Button_8"))) {
            next->addTouchEventListener(buttonHandler([this, next] {
                next->setEnabled(false);
                onNext();
            }));
            if (language != 0) {
                next->loadTextureNormal(qv::format("picLaguages/%d/nextGuan.png", language));
                next->loadTexturePressed(qv::format("picLaguages/%d/nextGuan.png", language));
            }
        }
        gradeArea_ = panel_->getChildByName("chengjiu");
    }
    if (gradeArea_) {
        progressBar_ = ProgressTimer::create(Sprite::create("jindutiaoshang.png"));
        if (progressBar_) {
            progressBar_->setType(ProgressTimer::Type::BAR);
            const Size area = gradeArea_->getContentSize();
            progressBar_->setPosition(area.width / 2, area.height / 2);
            gradeArea_->addChild(progressBar_, zorder::kGradeBar);
            progressBar_->setPercentage(100);
            progressBar_->setMidpoint({0, 0.5f});
            progressBar_->setBarChangeRate({1, 0});
        }
        for (const char* above :
             {"Button_1", "BitmapFontLabel_1_0", "xingxingchengju_2", "BitmapFontLabel_1_0_0"})
            if (Node* n = gradeArea_->getChildByName(above)) n->setLocalZOrder(zorder::kOverGradeBar);
        progressLabel_ = dynamic_cast<ui::TextBMFont*>(gradeArea_->getChildByName("BitmapFontLabel_1_0"));
        gradeLabel_ = dynamic_cast<ui::TextBMFont*>(gradeArea_->getChildByName("BitmapFontLabel_1_0_0"));
    }
    if (language != 0 && panel_) {
        if (Node* title = panel_->getChildByName("changjing01_15")) {
            title->setVisible(false);
            if (Label* text = Label::createWithTTF(CommonTool::getInstance()->getStringByKey("win"),
                                                   "fonts/tahomabd.ttf", 40)) {
                text->setPosition(title->getPosition());
                panel_->addChild(text, title->getLocalZOrder());
            }
        }
    }

    flashUI();
    if (win_.first) {
        starsToCount_ = win_.stars;
        touchBlocker_->setTouchEnabled(true);
        schedule([this](float dt) { starJump(dt); }, 1.0f, "starJump");
        stepProgress_ = win_.before.done;
        stepSize_ = win_.before.size;
        topStep_ = win_.before.top;
    }
    refreshTask();
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* sender) { getNotification(sender); }, notify::kRefreshTasks);
}

// ------------------------------------------------------------------ the grade area

void WinLayer::setStepLabel(int done, int size) {
    if (progressLabel_) progressLabel_->setString(qv::format("%d/%d", done, size));
}

// The grade area before this win's stars: the award is already in the store (it was
// written with the level's progress), so on a first completion the step and the grade
// from before it are shown, and the ticks count the stars in. The grade shown is the
// player's own, 45 included (the step itself stops at 44).
void WinLayer::flashUI() {
    const CommonTool::GradeStep step = win_.first ? win_.before : CommonTool::storedGradeStep();
    const int grade = win_.first ? win_.gradeBefore : std::clamp(state::User_Grade.get(), 0, 45);
    setStepLabel(step.done, step.size);
    if (gradeLabel_) gradeLabel_->setString(qv::format("%02d", grade));
    if (progressBar_) {
        const float pct = float(step.done) / float(step.size) * 100.0f;
        if (progressBar_->getPercentage() != pct) progressBar_->setPercentage(pct);
    }
}

// One star a second. While the step is not full the bar grows and the button is free
// again; when it fills, the bar runs to the end and starts over, the new grade shows and
// the grade reward's 10 coins fly in half a second later (the step size is kept for the
// rest of the count). The last step (grades 44 and 45) has nothing after it: it stays
// full, and only the rise to 45 itself has coins to show.
void WinLayer::starJump(float) {
    if (starsToCount_ > 0) {
        --starsToCount_;
        ++stepProgress_;
        if (stepProgress_ < stepSize_) {
            if (progressBar_)
                progressBar_->runAction(
                    ProgressTo::create(0.5f, float(stepProgress_) / float(stepSize_) * 100.0f));
            setStepLabel(stepProgress_, stepSize_);
            touchBlocker_->setTouchEnabled(false);
        } else if (topStep_) {
            if (progressBar_) progressBar_->runAction(ProgressTo::create(0.5f, 100.0f));
            stepProgress_ = stepSize_;
            setStepLabel(stepSize_, stepSize_);
            if (gradeLabel_)
                gradeLabel_->setString(qv::format("%02d", std::clamp(state::User_Grade.get(), 0, 45)));
            if (!showGradeReward()) touchBlocker_->setTouchEnabled(false);
        } else {
            if (progressBar_)
                progressBar_->runAction(
                    Sequence::create(ProgressTo::create(0.5f, 100.0f), ProgressTo::create(0.0f, 0.0f)));
            if (gradeLabel_)
                gradeLabel_->setString(qv::format("%02d", std::clamp(state::User_Grade.get(), 0, 45)));
            stepProgress_ = 0;
            showGradeReward();
        }
    }
    if (starsToCount_ <= 0) unschedule("starJump");
}

// The coins were paid with the grade rise (recordWin); they fly in half a second after
// the step fills, once. False when there is nothing to show.
bool WinLayer::showGradeReward() {
    if (win_.gradeCoins <= 0 || rewardShown_) return false;
    rewardShown_ = true;
    if (SDKUtil::hasNative(NATIVE_VICTORY)) SDKUtil::hideNative(NATIVE_VICTORY);
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { gradeReward(); })));
    return true;
}

void WinLayer::gradeReward() {
    const Size v = Director::getInstance()->getVisibleSize();
    // From the middle of the grade area: its position plus the root's lift,
    // (0, (H - 1280) / 2), where the layout is not scaled; through the transforms otherwise.
    Vec2 start = Vec2(400, 640) + Vec2(0, (v.height - 1280) / 2);
    if (gradeArea_)
        start = convertToNodeSpace(gradeArea_->convertToWorldSpace(gradeArea_->getAnchorPointInPoints()));
    if (FlyCoinLayer* coins = FlyCoinLayer::createPrepaid(win_.gradeCoins, start))
        addChild(coins, zorder::kReward);
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
                                   if (SDKUtil::hasNative(NATIVE_VICTORY))
                                       SDKUtil::addNativeEvent(NATIVE_VICTORY);
                                   if (starsToCount_ <= 0) touchBlocker_->setTouchEnabled(false);
                               })));
}

float WinLayer::barPercent() const {
    return progressBar_ ? progressBar_->getPercentage() : 0.0f;
}

bool WinLayer::isBlockingTouches() const {
    return touchBlocker_ && touchBlocker_->isTouchEnabled();
}

// ------------------------------------------------------------------ advertising

void WinLayer::advertisementStep() {
    if (GlobalSchedule::getAdTimes() >= CommonTool::getInstance()->interstitialSpacing())
        SDKUtil::hasInters(this, &WinLayer::hasIntersCallback, INTERSTITIAL_VICTORY_QUERY);
    SDKUtil::addNativeEvent(NATIVE_VICTORY);
}

bool WinLayer::hasIntersCallback(int result) {
    if (result != 1) return false;
    SDKUtil::addInterstitialEvent(INTERSTITIAL_VICTORY);
    GlobalSchedule::resetAdTimes();
    const int v = SDKUtil::getValue(1);
    logInfo(qv::format("time = %d", v));
    if (v != -100) CommonTool::getInstance()->setInterstitialSpacing(v);
    return true;
}

// ------------------------------------------------------------------ the task teaser

WinLayer::Teaser WinLayer::chooseTeaser() {
    AchievementSystem* goals = AchievementSystem::getInstance();
    double best = 0.0;
    Teaser chosen;
    auto consider = [&](Teaser::Kind kind, int type, bool finished, int progress, int goal) {
        if (finished) {
            if (best == 0.0) chosen = {kind, type};
            return;
        }
        const double ratio = goal > 0 ? double(progress) / double(goal) : 0.0;
        if (ratio > best) {
            chosen = {kind, type};
            best = ratio;
        }
    };
    for (int t = GET_STARS_TASK; t <= SHARE_FACEBOOK_TASK; ++t) {
        TaskFinish f = goals->getTaskInformation(TaskType(t));
        consider(Teaser::Task, t, f.finished, f.progress, f.target);
    }
    for (int a = LEVEL_UP_ACHIEVE; a <= LOGIN_FACEBOOK_ACHIEVE; ++a) {
        AchievementFinish f = goals->getAchievementInformation(AchievementType(a));
        consider(Teaser::Achievement, a, f.degree == f.lastDegree, f.progress, f.target);
    }
    return chosen;
}

void WinLayer::refreshTask() {
    Node* host = panel_ ? panel_->getChildByName("dershikexingxing_0_0") : nullptr;
    if (!host) return;
    host->removeAllChildren();
    const Teaser teaser = chooseTeaser();
    if (teaser.kind != Teaser::None) addTeaserRow(host, teaser);
}

// The task screen's row, with its in-task-screen flag cleared: collecting its reward posts
// notify::kRefreshTasks and this screen rebuilds the row.
void WinLayer::addTeaserRow(Node* host, const Teaser& teaser) {
    Task* row = teaser.kind == Teaser::Task ? Task::createWithTaskType(TaskType(teaser.type))
                                            : Task::createWithAchievementType(AchievementType(teaser.type));
    if (!row) return;
    host->addChild(row);
    row->setInTaskScreen(false);
    row->setPosition(300, 60);
}

void WinLayer::getNotification(Ref*) {
    refreshTask();
}

// ------------------------------------------------------------------ next and closing

void WinLayer::onNext() {
    const auto& go = level_.level <= kLevelsPerScene - 1 ? level_.nextLevel : level_.leaveScene;
    if (go) go();
    close();
}

void WinLayer::close() {
    if (isClosing()) return;
    SDKUtil::hideNative(NATIVE_VICTORY);
    BaseLayer::close();
}

void WinLayer::onExit() {
    NotificationCenter::getInstance()->removeObserver(this, notify::kRefreshTasks);
    SDKUtil::hideNative(NATIVE_VICTORY);
    BaseLayer::onExit();
}
