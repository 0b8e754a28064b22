/*
 * Builds the home screen's mode selection and leads from it to the scene list, the unlock pop-up
 * or the daily tasks. Nearly all it shows comes from the stored state: medals, the mode played
 * last and the locks, which a timer reads again while the layer lives. A tap on a mode goes to
 * onMode, which either opens the unlock pop-up on top or plays the exit and hands Navigator a
 * delayed switch that replaces this layer. The red point follows a notification, so the observer
 * added in initUi must be removed in onExit.
 */
#include "Classes/block/navigation/DifficultyLayer.h"

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Navigator.h"
#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/navigation/DifficultyLevel.h"
#include "Classes/block/navigation/UnlockLayer.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"

using qv::Node;
using qv::ui::Widget;

namespace {
const qv::Color4B kCocoa{107, 62, 38, 255};
}  // namespace

DifficultyLayer* DifficultyLayer::create() {
    return qv::createAndInit<DifficultyLayer>();
}

// The daily-tasks tab sits 300 below the top of the visible area. On screens relatively
// wider than 800 : 1280 the layout is scaled down from the bottom, so there the tab follows
// the layout's scale instead, which keeps it clear of the first mode row.
float DifficultyLayer::tasksTabHeight() const {
    const qv::Size v = qv::Director::getInstance()->getVisibleSize();
    // 0.625 is 800 / 1280. A height of 0 also takes this branch, before anything is divided by it.
    // An 800 x 1280 area gives 1280 - 300 = 980.
    if (v.height <= 0 || v.width / v.height <= 0.625f) return v.height - 300;
    // The wider the screen, the lower the tab: a ratio of 0.8 gives 980 * 0.625 / 0.8, about 766.
    // At exactly 0.625 the formula yields 980, so the two branches meet for a height of 1280.
    return (1280 - 300) * 0.625f / (v.width / v.height);
}

bool DifficultyLayer::init() {
    if (!LayoutLayer::init()) return false;
    initUi();
    return true;
}

std::string DifficultyLayer::modeTitle(int mode) const {
    // An empty title is a valid answer here: the scene list replaces it with its own default for
    // the mode.
    if (mode < 0 || mode > 3) return {};
    return state::Language.get() != 0 ? titles_[mode] : DifficultyLevel::defaultModeTitle(mode);
}

void DifficultyLayer::initUi() {
    const int language = state::Language.get();

    // The first scene of Easy is stored as open on each build, before the locks are drawn or a tap
    // reads them, so there is always one mode to enter.
    state::sceneLocked(Easy, 0).set(false);

    if (loadLayout("CSBs/01ShouYe.csb", zorder::kSelection)) playOnce(0, 60);

    panel_ = find<Widget>("Panel_1");
    if (panel_) {
        panel_->setEnabled(false);
        // Touches on the modes are held back for half a second while the layer appears. The action
        // belongs to this layer and ends with it, which is why capturing this is enough.
        runAction(qv::Sequence::create(qv::DelayTime::create(0.5f), qv::CallFunc::create([this] {
                                           if (panel_) panel_->setEnabled(true);
                                       })));
    }

    const std::string tab = qv::format("picLaguages/%d/meirirenwu.png", language);
    tasksButton_ = qv::ui::Button::create(tab, tab);
    tasksButton_->setAnchorPoint(qv::Vec2(0, 0.5f));
    // With the anchor on its left edge, the tab starts 140 outside the screen and slides to 0 in
    // 0.6 seconds.
    tasksButton_->setPosition(-140, tasksTabHeight());
    addChild(tasksButton_, zorder::kTasksTab);
    tasksButton_->runAction(qv::MoveTo::create(0.6f, qv::Vec2(0, tasksTabHeight())));
    // TaskLayer::prepare is passed as the touch-down step, so the pictures are already being
    // fetched before the tap opens the screen.
    tasksButton_->addTouchEventListener(
        buttonHandler([this] { openDailyTasks(); }, "button.ogg", &TaskLayer::prepare));

    redPoint_ = qv::Sprite::create("CSBs/gonggong/redPoint.png");
    if (redPoint_) {
        // Hidden until flashRedPoint has looked at the tasks. As a child of the button it slides
        // in and out with it.
        redPoint_->setVisible(false);
        tasksButton_->addChild(redPoint_);
        redPoint_->setScale(1.5f);
        redPoint_->setPosition(85, 90);
    }

    for (int m = 0; m < 4; ++m) {
        // Nodes are named from 1 and modes counted from 0, so mode 0 is "mode1".
        auto* node = find<Widget>(qv::format("mode%d", m + 1));
        if (!node) continue;
        int finished = 0;
        // A scene counts as finished once its medal is stored: medals on scenes 0 and 2 give
        // "2/5".
        for (int s = 0; s < 5; ++s) finished += state::sceneMedal(m, s).get() ? 1 : 0;
        if (auto* t = qv::ui::seekByName<qv::ui::TextBMFont>(node, "BitmapFontLabel_2"))
            t->setString(qv::format("%d/5", finished));
        if (Node* marker = qv::ui::seekNodeByName(node, "shangciyouwan_0"))
            marker->setVisible(state::lastHard.get() == m);
        if (language != 0) {
            if (auto* pic = qv::ui::seekByName<qv::ui::ImageView>(node, "shangchiyouwan_1"))
                pic->loadTexture(qv::format("picLaguages/%d/shangchiyouwan.png", language));
            else if (auto* sp = qv::ui::seekByName<qv::Sprite>(node, "shangchiyouwan_1"))
                sp->setTexture(qv::format("picLaguages/%d/shangchiyouwan.png", language));
            // Kept even if the name picture below is not found, because modeTitle() hands this
            // text on to the scene list.
            titles_[m] = DifficultyLevel::defaultModeTitle(m);
            if (Node* name = qv::ui::seekNodeByName(node, "Image_2")) {
                name->setVisible(false);
                const bool right = m == 1 || m == 3;
                auto* label = qv::Label::createWithTTF(
                    titles_[m], "fonts/tahomabd.ttf", 30, qv::Size(),
                    right ? qv::TextHAlignment::RIGHT : qv::TextHAlignment::LEFT, qv::TextVAlignment::CENTER);
                // Modes 1 and 3 are anchored at their right edge, so a longer name grows to the
                // left there; the other two grow to the right.
                label->setAnchorPoint(qv::Vec2(right ? 1.0f : 0.0f, 0.5f));
                label->setPosition(name->getPosition());
                label->setTextColor(kCocoa);
                label->setName("modeName");
                node->addChild(label, zorder::kTextOverPicture);
            }
        }
        node->addTouchEventListener([this, m](qv::Ref*, Widget::TouchEventType type) {
            // Acts on touch-down, not on release, so repeated touches must be filtered in onMode.
            if (type == Widget::TouchEventType::BEGAN) onMode(m);
        });
    }

    // A locked mode wears a padlock, so the player knows before touching it; it goes as
    // soon as the mode opens (a coin unlock over this layer, or a grade).
    showLocks();
    // The timer only reads the stored locks again, so whatever opens a mode has no need to know
    // this layer.
    schedule([this](float) { showLocks(); }, 0.25f, "locks");

    qv::NotificationCenter::getInstance()->addObserver(
        this, [this](qv::Ref* o) { flashRedPoint(o); }, notify::kRedPoint);
    // The observer hears only later notices, so the first state is worked out by a direct call.
    flashRedPoint(nullptr);
}

void DifficultyLayer::showLocks() {
    // A mode counts as locked while its scene 0 is locked, the same test that onMode uses.
    for (int m = 0; m < 4; ++m)
        if (Node* node = find(qv::format("mode%d", m + 1)))
            if (Node* lock = qv::ui::seekNodeByName(node, "weijiesuo_1"))
                lock->setVisible(state::sceneLocked(m, 0).get());
}

void DifficultyLayer::onMode(int m) {
    playEffectIfSoundOn("button.ogg");
    ParentScene* host = ParentScene::hostOf(this);
    Navigator& nav = Navigator::current();
    // While a switch is counting down, further taps on any mode are dropped; otherwise two scene
    // lists could be queued.
    if (!host || nav.isSwitchPending()) return;
    // A locked mode leaves this layer in place and offers to unlock scene 0. The tag check keeps a
    // second touch from stacking another pop-up.
    if (state::sceneLocked(m, 0).get()) {
        if (!host->getChildByTag(LAYER_UNLOCK))
            if (UnlockLayer* unlock = UnlockLayer::createByDifficulty(Difficulty(m), 0))
                nav.open(host, unlock, zorder::kSelection, LAYER_UNLOCK);
        return;
    }
    // The tab slides out in 0.6 seconds, the same time the switch below waits, so it is off the
    // screen when the scene list comes.
    if (tasksButton_) tasksButton_->runAction(qv::MoveTo::create(0.6f, qv::Vec2(-140, tasksTabHeight())));
    playOnce(100, 135);
    if (panel_) panel_->setEnabled(false);
    // Reported once per mode and only for new users: the guard is cleared first, so the next tap
    // finds it false.
    if (state::changjingTouchGuard(m).get() && state::NewUser.get() == 1) {
        state::changjingTouchGuard(m).set(false);
        SDKUtil::dataPoint("changjing_yemian_touch", qv::format("%d", m + 1).c_str(), "1");
    }
    // This layer leaves with the switch; the switch keeps it until then.
    nav.switchAfter(host, 0.6f, [this, self = qv::RefPtr<DifficultyLayer>(this), host, m] {
        if (DifficultyLevel* scenes = DifficultyLevel::createWithDifficulty(Difficulty(m), modeTitle(m)))
            Navigator::current().open(host, scenes, zorder::kSelection, LAYER_SCENES);
        // Comes last, after modeTitle() has read this layer's titles. The captured self keeps the
        // object alive until the function itself is released.
        removeFromParent();
    });
}

void DifficultyLayer::flashRedPoint(qv::Ref*) {
    AchievementSystem* goals = AchievementSystem::getInstance();
    bool waiting = false;
    // Looks for a task that is complete but not yet collected, such as progress 3 of 3 with
    // finished still false, and stops at the first one found.
    for (int t = GET_STARS_TASK; t <= LEVEL_UP_TASK && !waiting; ++t) {
        TaskFinish f = goals->getTaskInformation(TaskType(t));
        waiting = f.progress >= f.target && !f.finished;
    }
    if (redPoint_) redPoint_->setVisible(waiting);
}

// The daily tasks (TaskLayer of tab 0) go over this layer at kPopup with tag 10, as a layer
// of the home screen, so the back key closes them.
void DifficultyLayer::openDailyTasks() {
    ParentScene* host = ParentScene::hostOf(this);
    // The tag marks the task screen as already open, so a double tap on the tab does not add a
    // second one.
    if (!host || host->getChildByTag(LAYER_ACHIEVEMENTS)) return;
    if (TaskLayer* tasks = TaskLayer::createWithType(TA_TASK))
        Navigator::current().open(host, tasks, zorder::kPopup, LAYER_ACHIEVEMENTS);
}

void DifficultyLayer::onExit() {
    LayoutLayer::onExit();
    // The observer's function captures this, so it must not stay registered after the layer has
    // left.
    qv::NotificationCenter::getInstance()->removeObserver(this, notify::kRedPoint);
}
