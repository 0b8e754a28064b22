/*
 * Builds one goal row from a snapshot of the goal's state and pays its coins when a complete row
 * is touched. The init methods fix the goal and its kind, initUi() collects the layout's nodes,
 * and buildTask() or buildAchievement() fills them and ends in showLook(), which decides whether
 * the row can be touched. A touch runs collectTask() or collectAchievement(): these check the
 * stored state again through `owed`, pay, and then have the holder rebuilt, in that order. The
 * nodes found by name may be null, so each use is checked.
 */
#include "Classes/block/goals/Task.h"

#include <algorithm>

#include "Classes/block/economy/Owed.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/GoalRewards.h"
#include "Classes/block/goals/TaskList.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kLayout = "CSBs/taskNode.csb";

// Indexed by the value of TaskType, so the order must follow the enum. The size 8 is repeated in
// the clampIndex calls and has to change with it.
const Task::Presentation kTasks[8] = {
    {"TB_xingxing.png", "taskPic/NR_dedaoxingxing.png", "get_stars", {300, 78}},
    {"TB_suo.png", "taskPic/NR_tongguoguanqian.png", "complete_levels", {285, 78}},
    {"TB_kanshiping.png", "taskPic/NR_tongguokanshiping.png", "watch_video", {0, 0}},
    {"TB_tishi.png", "taskPic/NR_shiyoudaoju.png", "use_tips", {254, 78}},
    {"TB_suo.png", "taskPic/NR_jieshouxiayigchengjing.png", "new_scene", {0, 0}},
    {"TB_suo.png", "taskPic/NR_nextmode.png", "new_mode", {0, 0}},
    {"TB_shengji.png", "taskPic/NR_dengjitisheng.png", "level_up", {0, 0}},
    {"TB_facebook.png", "taskPic/FX_Facebook.png", "share", {0, 0}},
};

// Indexed by the value of AchievementType, under the same rule with size 7. Unlike the tasks, a
// position here does not decide whether the number is shown; buildAchievement() does that by type.
const Task::Presentation kAchievements[7] = {
    {"TB_shengji.png", "taskPic/NR_dadaodengji.png", "level_up_achieve", {316, 78}},
    {"TB_suo.png", "taskPic/NR_jieshuojiandanmshi.png", "easy_achieve", {425, 78}},
    {"TB_suo.png", "taskPic/NR_jieshoukutms.png", "normal_achieve", {425, 78}},
    {"TB_suo.png", "taskPic/NR_jieshoukunnanms.png", "hard_achieve", {425, 78}},
    {"TB_suo.png", "taskPic/NR_jieshoutenanms.png", "veryhard_achieve", {425, 78}},
    {"TB_xingxing.png", "taskPic/NR_dedaoxingxing.png", "star_achieve", {300, 78}},
    {"TB_facebook.png", "taskPic/NR_denglufacebook.png", "facebook_achieve", {316, 78}},
};

// Collectable rows and unfinished tasks pick with type % 5, so they use the first five colours;
// the sixth can appear only on an unfinished achievement, whose colour is random.
constexpr qv::Color3B kPlates[6] = {{21, 218, 188},  {85, 221, 238},  {48, 207, 127},
                                    {143, 132, 203}, {102, 164, 204}, {107, 129, 201}};
constexpr qv::Color3B kCollectedPlate{58, 88, 152};
constexpr qv::Color3B kCollectedTint{191, 191, 191};

// Forces an index into 0 to n - 1, so an unknown enum value picks an end of the table instead of
// reading outside it: with n = 8, -1 becomes 0 and 9 becomes 7. n must be at least 1.
int clampIndex(int v, int n) {
    return v < 0 ? 0 : (v >= n ? n - 1 : v);
}

float percentOf(int progress, int target) {
    // A goal without a target would divide by zero; it shows an empty bar. Otherwise 3 of 5 gives
    // 60.
    if (target <= 0) return 0;
    return float(progress) / float(target) * 100.0f;
}

}  // namespace

const Task::Presentation& Task::taskPresentation(TaskType t) {
    return kTasks[clampIndex(t, 8)];
}

const Task::Presentation& Task::achievementPresentation(AchievementType a) {
    return kAchievements[clampIndex(a, 7)];
}

Task* Task::createWithTaskType(TaskType t) {
    auto* row = new Task();
    // Fails only when the node itself cannot be set up. A row whose layout did not load still
    // counts as created and is returned empty.
    if (!row->initWithTaskType(t)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

Task* Task::createWithAchievementType(AchievementType a) {
    auto* row = new Task();
    if (!row->initWithAchievementType(a)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool Task::initWithTaskType(TaskType t) {
    if (!qv::Node::init()) return false;
    // Kind and goal must be set before initUi(), which chooses the builder from isAchievement and
    // reads the goal's data at once.
    taskType = TaskType(clampIndex(t, 8));
    isAchievement = false;
    initUi();
    return true;
}

bool Task::initWithAchievementType(AchievementType a) {
    if (!qv::Node::init()) return false;
    achievementType = AchievementType(clampIndex(a, 7));
    isAchievement = true;
    initUi();
    return true;
}

void Task::initUi() {
    root_ = qv::LayoutReader::createNode(kLayout);
    if (!root_) return;  // the reader has said why; the row stays empty
    addChild(root_, zorder::kPopupLayout);
    if (auto* timeline = qv::LayoutReader::createTimeline(kLayout)) {
        root_->runAction(timeline);
        // The timeline runs on the root only to be held at frame 30, the pose in which the row
        // stands still.
        timeline->gotoFrameAndPause(30);
    }
    panel_ = qv::ui::seekByName<qv::ui::Widget>(root_, "dershikexingxing_0");
    // If the panel is missing, the parts are searched from the layout's root. The row can then
    // still be drawn, but nothing is there to take a touch.
    qv::Node* p = panel_ ? static_cast<qv::Node*>(panel_) : root_;
    auto child = [p](const char* name) { return qv::ui::seekNodeByName(p, name); };
    plate_ = child("Image_2");
    picture_ = child("Image_1");
    // The cast gives null when the node is absent or of another kind, and the number is then
    // skipped.
    number_ = dynamic_cast<qv::ui::TextBMFont*>(child("BitmapFontLabel_2"));
    // Bar and progress text are searched inside their own group, not in the whole row.
    if (qv::Node* group = child("jingdutiao")) {
        bar_ = qv::ui::seekByName<qv::ui::LoadingBar>(group, "LoadingBar_2");
        progressText_ = qv::ui::seekByName<qv::ui::TextBMFont>(group, "BitmapFontLabel_1_0");
    }
    rewardText_ = dynamic_cast<qv::ui::TextBMFont*>(child("BitmapFontLabel_2_0"));
    iconHolder_ = child("TB_di_2");
    redDot_ = child("xiaohongdian_3");
    glow_ = child("faguang_40");
    flag_ = child("qizhi_9");
    collectMarker_ = child("shangciyouwan_1");
    if (panel_) panel_->setSwallowTouches(false);  // the list underneath keeps scrolling

    // Has to come last: the builders use the pointers collected above.
    if (isAchievement)
        buildAchievement();
    else
        buildTask();
}

// Puts a translated text in place of the picture that contains the words, at the same position and
// depth. The picture is hidden but stays in the tree, since its place is needed here.
void Task::placeLabel(const std::string& text) {
    if (!picture_ || !picture_->getParent()) return;
    picture_->setVisible(false);
    // One line on the row's plate: a long translation ("Szenen in Normal freischalten: 1")
    // shrinks to the plate's width instead of wrapping onto the progress bar below.
    auto* label = qv::Label::createWithTTF(text, "fonts/tahoma.ttf", 20);
    // A label 400 wide is scaled to 320 / 400 = 0.8; one of 320 or less keeps its size.
    if (float w = label->getContentSize().width; w > kTextWidth) label->setScale(kTextWidth / w);
    label->setName("taskText");
    label->setTextColor(qv::Color4B(33, 35, 90, 255));
    label->setPosition(picture_->getPosition());
    // Kept so that showLook() can recolour the text; the label must therefore be placed before the
    // look is chosen.
    text_ = label;
    picture_->getParent()->addChild(label, picture_->getLocalZOrder());
    // The separate number belongs to the hidden picture and would lie over the text.
    if (number_) number_->setVisible(false);
}

void Task::buildTask() {
    const Presentation& pres = taskPresentation(taskType);
    int reward = AchievementSystem::taskReward(taskType);
    if (iconHolder_) {
        icon_ = qv::Sprite::create(pres.icon);
        if (icon_) {
            qv::Size s = iconHolder_->getContentSize();
            // Half the holder's size puts the icon in its middle, as a child's position counts
            // from the holder's lower left corner.
            icon_->setPosition(s.width / 2, s.height / 2);
            iconHolder_->addChild(icon_, zorder::kTaskIcon);
        }
    }
    if (rewardText_) rewardText_->setString(qv::format("+%d", reward));
    TaskFinish info = AchievementSystem::getInstance()->getTaskInformation(taskType);
    if (bar_) bar_->setPercent(percentOf(info.progress, info.target));
    // A hand-edited store may hold more than the goal; the row never reads past it.
    if (progressText_)
        progressText_->setString(qv::format("%d/%d", std::min(info.progress, info.target), info.target));
    if (auto* pic = dynamic_cast<qv::Sprite*>(picture_)) pic->setTexture(pres.picture);
    if (number_) {
        number_->setPosition(pres.numberPosition);
        number_->setString(qv::format("%d", info.target));
    }
    if (state::Language.get() != 0) placeLabel(CommonTool::getInstance()->getStringByKey(pres.textKey));
    // An x of 0 in the table marks a picture without room for a number.
    if (pres.numberPosition.x == 0 && number_) number_->setVisible(false);

    // The order of the tests matters: too little progress wins over the finished flag, so 3 of 5
    // is shown as in progress whatever the flag says. Only a complete task not yet collected gets
    // a touch handler.
    if (info.progress < info.target) {
        showLook(Look::InProgress, taskType % 5);
    } else if (info.finished) {
        showLook(Look::Collected, 0);
    } else {
        showLook(Look::Collectable, taskType % 5);
        qv::Size visible = qv::Director::getInstance()->getVisibleSize();
        // The handler keeps copies of the goal and the reward as they were when the row was built;
        // collectTask() checks them against the store at the touch.
        TaskType t = taskType;
        if (panel_)
            panel_->addTouchEventListener(
                buttonHandler([this, t, reward, visible] { collectTask(t, reward, visible); }));
    }
}

void Task::buildAchievement() {
    const Presentation& pres = achievementPresentation(achievementType);
    AchievementFinish info = AchievementSystem::getInstance()->getAchievementInformation(achievementType);
    int reward = AchievementSystem::achievementReward(achievementType);
    // The Facebook achievement is the one without a number, neither on the picture nor after the
    // translated text.
    bool numberShown = achievementType != LOGIN_FACEBOOK_ACHIEVE;
    if (number_) {
        number_->setString(qv::format("%d", info.target));
        number_->setPosition(pres.numberPosition);
        if (!numberShown) number_->setVisible(false);
    }
    if (iconHolder_) {
        icon_ = qv::Sprite::create(pres.icon);
        if (icon_) {
            qv::Size s = iconHolder_->getContentSize();
            icon_->setPosition(s.width / 2, s.height / 2);
            iconHolder_->addChild(icon_, zorder::kTaskIcon);
        }
    }
    if (auto* pic = dynamic_cast<qv::Sprite*>(picture_)) pic->setTexture(pres.picture);
    if (state::Language.get() != 0) {
        std::string text = CommonTool::getInstance()->getStringByKey(pres.textKey);
        std::string num = numberShown ? qv::format("%d", info.target) : std::string();
        // The target is appended directly to the text, so any space or colon between them has to
        // be part of the translation.
        placeLabel(qv::format("%s%s", text.c_str(), num.c_str()));
    }
    if (rewardText_) rewardText_->setString(qv::format("+%d", reward));
    if (bar_) bar_->setPercent(percentOf(info.progress, info.target));
    // A hand-edited store may hold more than the goal; the row never reads past it.
    if (progressText_)
        progressText_->setString(qv::format("%d/%d", std::min(info.progress, info.target), info.target));

    // An achievement has several degrees, and each collection raises the stored one by 1. A
    // complete row is therefore collected only once the degree has passed the last: with
    // lastDegree 3, degree 3 can still be collected and degree 4 cannot.
    if (info.progress < info.target) {
        showLook(Look::InProgress, qv::Random::getInstance().randomInt(0, 5));
    } else if (info.degree > info.lastDegree) {
        showLook(Look::Collected, 0);
    } else {
        showLook(Look::Collectable, achievementType % 5);
        qv::Size visible = qv::Director::getInstance()->getVisibleSize();
        AchievementType a = achievementType;
        if (panel_)
            panel_->addTouchEventListener(buttonHandler(
                [this, a, reward, visible, info] { collectAchievement(a, reward, visible, info); }));
    }
}

// Applies a look to the finished row. It is meant to run once, at the end of building: a second
// collectable call would start another endless turn on the glow. plateIndex is ignored for a
// collected row, which has a plate colour of its own.
void Task::showLook(Look look, int plateIndex) {
    look_ = look;
    bool collectable = look == Look::Collectable;
    if (glow_) {
        glow_->setVisible(collectable);
        // One full turn every 5 seconds, repeated until the node goes.
        if (collectable) glow_->runAction(qv::RepeatForever::create(qv::RotateBy::create(5.0f, 360.0f)));
    }
    if (redDot_) redDot_->setVisible(collectable);
    if (collectMarker_) collectMarker_->setVisible(collectable);
    // This switch is what keeps rows in progress and collected rows from reacting to a touch.
    if (panel_) panel_->setTouchEnabled(collectable);
    if (look == Look::Collected) {
        if (rewardText_) rewardText_->setVisible(false);
        if (qv::Node* coin = panel_ ? qv::ui::seekNodeByName(panel_, "rewardCoin") : nullptr)
            coin->setVisible(false);
        if (text_) text_->setTextColor(qv::Color4B(255, 255, 255, 255));
        if (flag_) flag_->setVisible(false);
        if (plate_) plate_->setColor(kCollectedPlate);
        if (picture_) picture_->setColor(kCollectedTint);
        // The goal's icon is replaced by the mark for a collected goal, so the icon must exist
        // before this call.
        if (icon_) icon_->setTexture("TB_guoguan.png");
    } else if (plate_) {
        // The clamp keeps an index outside the six colours from reading past the table.
        plate_->setColor(kPlates[clampIndex(plateIndex, 6)]);
    }
}

// ------------------------------------------------------------------ collecting

bool Task::pay(const payer::Reward& reward, qv::Vec2 coinStart) {
    // On the game screen the coins fly to its counter.
    ParentScene* screen = ParentScene::hostOf(this);
    if (screen && screen->isGameScreen()) return goals::payWithFlyingCoins(screen, coinStart, reward);
    qv::Node* host = screen;
    // A row that is not inside a ParentScene falls back to the running scene.
    if (!host) host = qv::Director::getInstance()->getRunningScene();
    // A host that holds the unlock pop-up gets flying coins as well; anywhere else the reward
    // pop-up is used and coinStart has no effect.
    if (host && host->getChildByTag(LAYER_UNLOCK)) return goals::payWithFlyingCoins(host, coinStart, reward);
    // The host may still be null here. The reward is paid all the same and only its display is
    // dropped.
    return goals::payWithPopup(host, zorder::kReward, reward);
}

// Climbs the parents to the nearest TaskList and refills the list of this row's kind. A suggested
// row, or one with no TaskList above it, posts a notification instead. Either way this row may be
// removed, so callers keep it alive first.
void Task::rebuildHolder() const {
    TaskList* screen = nullptr;
    for (qv::Node* n = getParent(); n && !screen; n = n->getParent()) screen = dynamic_cast<TaskList*>(n);
    if (inTaskScreen && screen) {
        if (isAchievement)
            screen->reloadAchievementData();
        else
            screen->reloadData();
    } else {
        qv::NotificationCenter::getInstance()->postNotification(notify::kRefreshTasks);
    }
}

void Task::collectTask(TaskType t, int reward, qv::Size visible) {
    // The refill below removes this row from its list: keep it until the frame ends.
    retain();
    // Balances the retain above: the extra reference is dropped when the autorelease pool is
    // drained, after this handler has returned.
    autorelease();
    // Stops a second touch on this row from starting another collection.
    if (panel_) panel_->setTouchEnabled(false);
    // Collected since this row was built (or not complete): nothing is owed.
    auto owed = [t] {
        // Progress and flag are read again when the payer asks, not taken from the time the row
        // was built. A second row for the same task therefore finds the flag written by the first.
        TaskFinish now = AchievementSystem::getInstance()->getTaskInformation(t);
        return economy::taskOwed(t, now.progress, now.finished) > 0;
    };
    // Paying comes before the rebuild because pay() finds its host through the row's place in the
    // tree. The coins start at half the width and at a height that follows the middle of the
    // screen: 840 for a visible height of 1280, 1000 for 1600.
    const bool paid =
        pay({.coins = reward,
             .owed = owed,
             .guard = [t] { state::taskFinished(AchievementSystem::taskFinishKey(t)).set(true); },
             .events = {{"bonus", "task", 5, reward}}},
            qv::Vec2(visible.width / 2, (visible.height - 1280) / 2 + 840));
    // Also done when nothing was owed, so that a stale row is replaced by one showing the current
    // state.
    rebuildHolder();
    // Sent only when the collection really changed something.
    if (paid) qv::NotificationCenter::getInstance()->postNotification(notify::kRedPoint);
}

// Works like collectTask(), but the proof of payment is a degree instead of a flag. `kept` is the
// state the row was built from, and its degree is the one being paid.
void Task::collectAchievement(AchievementType a, int reward, qv::Size visible, AchievementFinish kept) {
    retain();
    autorelease();
    if (panel_) panel_->setTouchEnabled(false);
    qv::Vec2 start(visible.width / 2, (visible.height - 1280) / 2 + 840);
    // On the game screen the coins start 20 lower: at 820 instead of 840 for a visible height of
    // 1280.
    if (ParentScene* screen = ParentScene::hostOf(this); screen && screen->isGameScreen())
        start.y = (visible.height - 1280) / 2 + 820;
    // Owed while the degree this row was built for is still the one in force and complete.
    auto owed = [a, kept] {
        AchievementFinish now = AchievementSystem::getInstance()->getAchievementInformation(a);
        // Both degrees are passed, the row's and the stored one. A row built at degree 2 is stale
        // once the store says 3, even if the next step is complete too, because its reward was for
        // the earlier step.
        return economy::achievementOwed(a, kept.degree, now.degree, now.progress).coins > 0;
    };
    const bool paid =
        pay({.coins = reward,
             .owed = owed,
             .guard =
                 [a, kept] {
                     // Written as the row's degree plus one, not as an increase of whatever is
                     // stored: a row built at degree 2 writes 3, and writing it again would still
                     // leave 3.
                     state::achievementDegree(AchievementSystem::achievementKey(a)).set(kept.degree + 1);
                 },
             .events = {{"bonus", "task", 5, reward}}},
            start);
    // After this call the row may be out of the tree; only the retain at the top keeps it valid.
    rebuildHolder();
    if (paid) qv::NotificationCenter::getInstance()->postNotification(notify::kRedPoint);
}
