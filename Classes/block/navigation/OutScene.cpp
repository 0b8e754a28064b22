/*
 * Builds the home screen from its layout, opens the selections and pop-ups on top of it, and keeps
 * its coin count, draw countdown and red points current. create stores the destination before
 * init, and initUi opens the matching selection through openAt while it sets up the buttons.
 * Layers are opened through Navigator under a tag, by which showLayer and closeAllView find them
 * again. The coins are refreshed each frame, the countdown each second, and the achievement marker
 * and the swinging draw button when notify::kRedPoint arrives. onExit drops the observer and the
 * timers that initUi set up.
 */
#include "Classes/block/navigation/OutScene.h"

#include <algorithm>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/DrawLayer.h"
#include "Classes/block/goals/GradeLayer.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/navigation/DifficultyLayer.h"
#include "Classes/block/navigation/DifficultyLevel.h"
#include "Classes/block/navigation/LevelLayer.h"
#include "Classes/block/sdk/FaceBookLoginLayer.h"
#include "Classes/block/sdk/FaceBookShareLayer.h"
#include "Classes/block/sdk/MoreGame.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "Classes/block/sdk/SetLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/NotificationCenter.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/SkeletalAnimationManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"

using qv::Node;
using qv::ui::Widget;

namespace {
constexpr int kDrawWait = 1200;  // seconds of play between two lucky draws

// Accepts a null root and then returns null, so lookups can be nested, as in seek(seek(panel_,
// ...), ...), and a missing panel just leaves its parts out.
template <class T = Node>
T* seek(Node* root, const char* name) {
    return root ? qv::ui::seekByName<T>(root, name) : nullptr;
}
}  // namespace

qv::Scene* OutScene::createScene(const HomeDestination& where) {
    qv::Scene* scene = qv::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, but an empty one.
    if (OutScene* layer = create(where)) scene->addChild(layer);
    return scene;
}

OutScene* OutScene::create(const HomeDestination& where) {
    auto* home = new OutScene();
    // Has to be set before init(), because initUi already reads it when it calls openAt.
    home->destination_ = where;
    if (!home->init()) {
        delete home;
        return nullptr;
    }
    home->autorelease();
    return home;
}

bool OutScene::init() {
    if (!ParentScene::init()) return false;
    initUi();
    // The screens a player opens from here: their small pictures decode on the loader
    // thread while the home screen shows, not in the frame that builds them.
    for (const char* layout : {"CSBs/02ShouYe.csb", "CSBs/guanqiaanniu.csb", "CSBs/dibantankuang.csb",
                               "CSBs/06jieshuochangjing.csb", "CSBs/gameScene.csb", "CSBs/07meirrenwu.csb",
                               "CSBs/taskNode.csb", "CSBs/10choujiang.csb"})
        qv::LayoutReader::prefetchPictures(layout);
    return true;
}

void OutScene::initUi() {
    qv::Director* director = qv::Director::getInstance();
    const qv::Size v = director->getVisibleSize();

    // Sent once, while NewUser is 1: the flag is cleared before the report, so later visits to the
    // home screen skip it.
    if (state::firstShouYe.get() && state::NewUser.get() == 1) {
        state::firstShouYe.set(false);
        SDKUtil::dataPoint("shouyedadian", "1", "");
    }

    auto& anims = qv::SkeletalAnimationManager::getInstance();
    anims.addAnimationFile("jiangli0.png");
    anims.addAnimationFile("jiangli0.plist");
    anims.addAnimationFile("jiangli.ExportJson");

    AchievementSystem::getInstance()->isNewDay();

    keyListener_ = qv::EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](qv::KeyCode k, qv::Event* e) { onKeyReleased(k, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);

    layout_ = qv::LayoutReader::createNode("CSBs/MainScene.csb");
    if (!layout_) layout_ = Node::create();  // the reader logged why; the selections still work
    addChild(layout_, zorder::kFrame);
    fitLayoutToScreen(layout_);
    // The frame's rows keep their distance from the visible top and bottom edges. On
    // screens of 800 : 1280 and taller the layout is only moved, and this is the plain
    // (H - 1280) / 2 shift; on wider ones it is scaled as well, and the distances are
    // kept in screen units through that scale.
    auto fromBottom = [root = layout_](float screenY) {
        // Turns a height on the screen into the layout's own coordinates by undoing its shift and
        // scale. On a visible height of 1480 with scale 1 the layout sits at y = 100, so the row
        // wanted at 1480 - 90 = 1390 gets the local height 1290.
        return (screenY - root->getPositionY()) / root->getScaleY();
    };
    timeline_ = qv::LayoutReader::createTimeline("CSBs/MainScene.csb");
    if (timeline_) {
        layout_->runAction(timeline_);
        timeline_->gotoFrameAndPause(0);
    }

    openAt(destination_);

    panel_ = seek(layout_, "Panel_2");
    // Asked again at each tap, not once here, so the guarded buttons react to a pop-up that is
    // closing at that moment.
    auto closing = [this] { return isPopupClosing(); };
    if (Node* grade = seek(panel_, "chengjiu")) {
        grade->setPositionY(fromBottom(v.height - 90));
        if (auto* w = dynamic_cast<Widget*>(grade))
            w->addTouchEventListener(buttonHandler([this] { onGradeArea(); }));
        if (auto* b = seek<Widget>(grade, "Button_1"))
            b->addTouchEventListener(buttonHandler([this] { onGradeArea(); }));
    }
    if (Node* coins = seek(panel_, "jingbi")) {
        coins->setPositionY(fromBottom(v.height - 90));
        coinLabel_ = seek<qv::ui::TextBMFont>(coins, "BitmapFontLabel_1_0");
        showCoinCount(coinLabel_, state::Coin.get());
    }

    // The daily pop-up opens by itself only from 11 stars on, and it opens on top of a selection
    // that openAt has just added.
    if (CommonTool::getInstance()->isDailyReady() && state::Star_Number.get() > 10) openDaily();

    // onPress reaches only the unguarded handler below. A guarded entry that sets it would have it
    // ignored, because guardedButtonHandler is not given it.
    struct RowButton {
        const char* name;
        bool guarded;
        std::function<void()> action;
        std::function<void()> onPress = {};
    };
    const RowButton row[] = {
        {"Button_2", true, [this] { onModesButton(); }},
        {"Button_2_0_0", true, [this] { openMoreGames(); }},
        {"Button_2_0_0_1", true, [this] { onFacebookButton(); }},
        {"Button_2_0", false, [this] { openAchievements(); }, &TaskLayer::prepare},
        {"Button_2_0_0_0", true, [this] { openSettings(); }},
    };
    for (const RowButton& r : row) {
        auto* b = seek<Widget>(panel_, r.name);
        if (!b) continue;
        b->setPositionY(fromBottom(155));
        b->addTouchEventListener(r.guarded ? guardedButtonHandler(closing, GuardStyle::SoundOnly, r.action)
                                           : buttonHandler(r.action, "button.ogg", r.onPress));
    }
    achievementRedPoint_ = seek(seek(panel_, "Button_2_0"), "redPoint_19");
    // Hidden until flashRedPoint at the end of this method decides whether a reward is waiting.
    if (achievementRedPoint_) achievementRedPoint_->setVisible(false);

    if (Node* grade = seek(panel_, "chengjiu")) {
        const int g = std::clamp(state::User_Grade.get(), 0, 44);
        const CommonTool::GradeStep step = CommonTool::gradeStep(state::Star_Number.get(), g);
        if (auto* t = seek<qv::ui::TextBMFont>(grade, "BitmapFontLabel_1_0"))
            t->setString(qv::format("%d/%d", step.done, step.size));
        if (auto* t = seek<qv::ui::TextBMFont>(grade, "BitmapFontLabel_1_0_0"))
            t->setString(qv::format("%d", g));
        // A step of size 0 would divide by zero, so the bar then stays empty. With 3 of 12 stars
        // done it stands at 25 percent.
        if (auto* l = seek<qv::ui::LoadingBar>(grade, "LoadingBar_2"))
            l->setPercent(step.size > 0 ? float(step.done) / float(step.size) * 100.0f : 0.0f);
    }

    scheduleUpdate();
    schedule([this](float dt) { updateDraw(dt); }, 1.0f, "updateDraw");

    drawButton_ = seek<Widget>(panel_, "Button_3");
    if (drawButton_) {
        drawButton_->setPositionY(fromBottom(v.height - 60));
        drawButton_->addTouchEventListener(
            guardedButtonHandler(closing, GuardStyle::SoundOnly, [this] { openDraw(); }));
    }
    if (Node* countdown = seek(panel_, "BitmapFontLabel_1"))
        countdown->setPositionY(fromBottom(v.height - 100));
    // The countdown reads right from the first frame, not only after the first tick.
    updateDraw(0);

    int spacing = SDKUtil::getValue(1);
    qv::logInfo(qv::format("time = %d", spacing));
    // -100 is treated as no value received, and the spacing set before stays in force.
    if (spacing != -100) CommonTool::getInstance()->setInterstitialSpacing(spacing);

    qv::NotificationCenter::getInstance()->addObserver(
        this, [this](qv::Ref* o) { flashRedPoint(o); }, notify::kRedPoint);
    // Notifications only tell of later changes, so the first state is worked out by a direct call.
    // It needs achievementRedPoint_ and drawButton_, which is why it comes after both lookups.
    flashRedPoint(nullptr);
}

void OutScene::openAt(const HomeDestination& where) {
    switch (where.opening) {
        case HomeDestination::Opening::ModeSelection:
            showLayer(LAYER_DIFFICULTY);
            break;
        case HomeDestination::Opening::SceneSelection:
            openScenes(where.mode, where.modeTitle);
            break;
        case HomeDestination::Opening::LevelSelection:
            openLevels(where.mode, where.scene, where.modeTitle);
            break;
        case HomeDestination::Opening::Nothing:
            break;
    }
}

// Handles the mode selection alone and ignores other types. If that selection is already open, no
// second one is stacked on it.
void OutScene::showLayer(Layer_Type type) {
    if (type != LAYER_DIFFICULTY || getChildByTag(LAYER_DIFFICULTY)) return;
    if (DifficultyLayer* modes = DifficultyLayer::create())
        Navigator::current().open(this, modes, zorder::kSelection, LAYER_DIFFICULTY);
}

bool OutScene::openScenes(int mode, const std::string& modeTitle) {
    // Checked before the cast, so a number that is no mode never becomes a Difficulty. The caller
    // gets false, as it does when the list cannot be created or opened.
    if (!rules::isMode(mode)) return false;
    DifficultyLevel* scenes = DifficultyLevel::createWithDifficulty(Difficulty(mode), modeTitle);
    return scenes && Navigator::current().open(this, scenes, zorder::kSelection, LAYER_SCENES);
}

bool OutScene::openLevels(int mode, int scene, const std::string& modeTitle) {
    if (!rules::isMode(mode)) return false;
    LevelLayer* levels = LevelLayer::createWithDifficulty(Difficulty(mode), modeTitle, scene);
    return levels && Navigator::current().open(this, levels, zorder::kSelection, LAYER_LEVELS);
}

// Closes the scene and level selections only; the mode selection and the pop-ups stay. A tag that
// is not in use gives null, which the cast passes on.
void OutScene::closeAllView() {
    if (auto* scenes = dynamic_cast<DifficultyLevel*>(getChildByTag(LAYER_SCENES))) scenes->close();
    if (auto* levels = dynamic_cast<LevelLayer*>(getChildByTag(LAYER_LEVELS))) levels->close();
}

void OutScene::onGradeArea() {
    openGrade();
}

void OutScene::onModesButton() {
    // With the mode selection already open the button has nothing to do, and no switch is booked.
    if (getChildByTag(LAYER_DIFFICULTY)) return;
    // A selection already on its way out (a scene or level picked) keeps its switch.
    if (!Navigator::current().switchAfter(this, 1.0f, [this] { showLayer(LAYER_DIFFICULTY); })) return;
    // Runs only after the switch has been accepted; closing first could leave the home screen bare
    // if the switch was refused. The 1 s wait gives the level selection time to fade out before
    // the modes appear.
    closeAllView();
}

void OutScene::onFacebookButton() {
    if (!SDKUtil::isFacebookLogin())
        openFacebookLogin();
    else
        openFacebookShare();
}

// ---- Pop-ups of the home screen (each adds its layer at z-order kPopup under its tag) ----

void OutScene::openGrade() {
    if (GradeLayer* grade = GradeLayer::create())
        Navigator::current().open(this, grade, zorder::kPopup, LAYER_GRADE);
}
void OutScene::openDaily() {
    if (DailyLayer* daily = DailyLayer::create())
        Navigator::current().open(this, daily, zorder::kPopup, LAYER_DAILY);
}
void OutScene::openMoreGames() {
    if (MoreGame* more = MoreGame::create())
        Navigator::current().open(this, more, zorder::kPopup, LAYER_MORE_GAMES);
}
void OutScene::openFacebookLogin() {
    qv::logInfo("toLoginLayer");
    if (auto* login = FaceBookLoginLayer::create())
        Navigator::current().open(this, login, zorder::kPopup, LAYER_FB_LOGIN);
}
void OutScene::openFacebookShare() {
    qv::logInfo("toShareLayer");
    if (auto* share = FaceBookShareLayer::create())
        Navigator::current().open(this, share, zorder::kPopup, LAYER_FB_SHARE);
}
void OutScene::openAchievements() {
    if (TaskLayer* tasks = TaskLayer::createWithType(TA_ACHIEVEMENT))
        Navigator::current().open(this, tasks, zorder::kPopup, LAYER_ACHIEVEMENTS);
}
void OutScene::openSettings() {
    if (SetLayer* settings = SetLayer::create())
        Navigator::current().open(this, settings, zorder::kPopup, LAYER_SETTINGS);
}
void OutScene::openDraw() {
    if (DrawLayer* draw = DrawLayer::create())
        Navigator::current().open(this, draw, zorder::kPopup, LAYER_DRAW);
}

// ---- Timers ----

void OutScene::update(float) {
    // Reads the balance every frame, so coins gained or spent in a pop-up show here without a
    // notification.
    showCoinCount(coinLabel_, state::Coin.get());
}

// Works from the total play time and not from the elapsed time passed in, so initUi can call it
// with 0 and a late tick causes no drift.
void OutScene::updateDraw(float) {
    const int t = GlobalSchedule::getPlayTimes();
    drawSeconds_ = t;
    Node* countdown = seek(panel_, "BitmapFontLabel_1");
    Node* redPoint = seek(drawButton_, "redPoint_19");
    // For whole seconds this is the same limit as t >= kDrawWait in flashRedPoint; the two have to
    // change together.
    if (t > kDrawWait - 1) {
        if (countdown) countdown->setVisible(false);
        if (redPoint) redPoint->setVisible(true);
    } else {
        // After 75 seconds of play 1125 remain, shown as 18:45. The last value shown is 00:01, at
        // 1199 seconds.
        const int r = kDrawWait - t;
        if (countdown) {
            countdown->setVisible(true);
            if (auto* label = dynamic_cast<qv::ui::TextBMFont*>(countdown))
                label->setString(qv::format("%02d:%02d", r / 60, r % 60));
        }
        if (redPoint) redPoint->setVisible(false);
    }
}

void OutScene::flashRedPoint(qv::Ref*) {
    AchievementSystem* goals = AchievementSystem::getInstance();
    bool waiting = false;
    // Walks the achievement types in enum order, both ends included, and stops at the first one
    // with a reward waiting. A type added outside this range would not light the red point.
    for (int a = LEVEL_UP_ACHIEVE; a <= LOGIN_FACEBOOK_ACHIEVE && !waiting; ++a) {
        AchievementFinish f = goals->getAchievementInformation(AchievementType(a));
        // Reaching the target is not enough: once degree has come up to lastDegree, the
        // achievement no longer counts as waiting.
        waiting = f.progress >= f.target && f.degree < f.lastDegree;
    }
    if (achievementRedPoint_) achievementRedPoint_->setVisible(waiting);

    const int t = GlobalSchedule::getPlayTimes();
    drawSeconds_ = t;
    if (!drawButton_) return;
    // Each notification starts afresh. Without the stop a second swing would run on top of the
    // first, and without the reset the button would swing around the angle at which it was
    // interrupted.
    drawButton_->stopAllActions();
    drawButton_->setRotation(0);
    if (t >= kDrawWait) {
        // The turns of 20, -40 and 20 degrees add up to 0, so the button is upright again after
        // each second and does not drift however long it repeats. updateDraw does not start this
        // swing, only flashRedPoint does.
        drawButton_->runAction(qv::RepeatForever::create(
            qv::Sequence::create(qv::RotateBy::create(0.25f, 20), qv::RotateBy::create(0.5f, -40),
                                 qv::RotateBy::create(0.25f, 20))));
    }
}

// ---- Back key ----

void OutScene::onKeyReleased(qv::KeyCode key, qv::Event*) {
    // While a layer is closing or a switch is booked the key is dropped; acting on it could close
    // a second layer or open one that the switch is about to bring.
    if (key != qv::KeyCode::BACK || isPopupClosing() || Navigator::current().isSwitchPending()) return;
    const int closed = Navigator::closeTop(this, kHomeBackKeyLayers);
    // Leaving the scene or level selection leads back to the mode selection. Closing another layer
    // just uncovers the home screen.
    if (closed == LAYER_SCENES || closed == LAYER_LEVELS) showLayer(LAYER_DIFFICULTY);
    if (closed >= 0) return;
    // Reached only when the key closed no layer: each such press then shows or hides the native ad
    // in turn.
    if (nativeAdShown_)
        SDKUtil::hideNative(5);
    else
        SDKUtil::addNativeEvent(5);
    nativeAdShown_ = !nativeAdShown_;
}

void OutScene::onExit() {
    ParentScene::onExit();
    // The observer's callback holds a plain this, so it must not outlive the layer. initUi
    // registers it and the timers once per layer, and entering the scene again would not bring
    // them back.
    qv::NotificationCenter::getInstance()->removeObserver(this, notify::kRedPoint);
    unscheduleUpdate();
    unschedule("updateDraw");
}
