/*
 * Builds the unlock pop-up and carries out the purchase its button offers. The chosen scene index
 * decides what is bought, and that choice sets both the button's picture and the price paid. A
 * successful purchase closes the pop-up, while a failed one leaves it open for another try. The
 * teaser row is built at opening and rebuilt on each refresh notification, so the observer added
 * while building has to be removed when the node exits. The native advertisement added near the
 * end of the opening animation is hidden again on both ways out.
 */
#include "Classes/block/navigation/UnlockLayer.h"

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/Task.h"
#include "Classes/block/navigation/WinLayer.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIHelper.h"

using qv::Node;
using qv::ui::Widget;

UnlockLayer* UnlockLayer::createByDifficulty(Difficulty mode, int sceneIndex) {
    // The new object is handed to the autorelease pool only after a successful init; on failure it
    // is deleted here and the caller gets null.
    auto* popup = new UnlockLayer();
    if (!popup->initByDifficulty(mode, sceneIndex)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool UnlockLayer::initByDifficulty(Difficulty mode, int sceneIndex) {
    if (!BaseLayer::init()) return false;
    // Both values must be set before initUi, which derives the purchase and its price from the
    // scene index.
    mode_ = mode;
    sceneIndex_ = sceneIndex;
    initUi();
    return true;
}

void UnlockLayer::initUi() {
    playEffectIfSoundOn("sounds/audio_gameover_in.ogg");
    if (loadLayout("CSBs/06jieshuochangjing.csb", zorder::kSelection)) {
        if (qv::ActionTimeline* t = timeline())
            t->addFrameEndCallFunc(130, "native", [] {
                // Runs at frame 130, the last frame of the opening, so the advertisement does not
                // appear while the layout is still moving.
                if (SDKUtil::hasNative(2)) SDKUtil::addNativeEvent(2);
            });
        playOnce(0, 130);
    }
    setCloseRange(150, 190);

    panel_ = find<Widget>("Panel_4");
    Widget* closeButton = panel_ ? qv::ui::seekByName<Widget>(panel_, "Button_16") : nullptr;
    // The panel and the close button ignore touches for the first 0.5 seconds. Either may be null
    // when the layout lacks it, hence the check on each.
    for (Widget* w : {panel_, closeButton})
        if (w) w->setEnabled(false);
    runAction(qv::Sequence::create(qv::DelayTime::create(0.5f), qv::CallFunc::create([this, closeButton] {
                                       for (Widget* w : {panel_, closeButton})
                                           if (w) w->setEnabled(true);
                                   })));
    if (closeButton)
        closeButton->addTouchEventListener(buttonHandler([this, closeButton] {
            // Disabled at the first tap, so a second tap during the closing animation finds no
            // active button.
            closeButton->setEnabled(false);
            close();
        }));

    const int language = state::Language.get();
    const economy::Purchase what = economy::purchaseOf(sceneIndex_);
    if (auto* b = panel_ ? qv::ui::seekByName<qv::ui::Button>(panel_, "Button_8") : nullptr) {
        // The price is part of the file name: a mode's first scene at 1000 coins takes
        // unlock1000.png from the language's folder, a further scene unlock500.png.
        const std::string picture =
            qv::format("picLaguages/%d/unlock%d.png", language, economy::priceOf(what));
        b->loadTextureNormal(picture);
        b->loadTexturePressed(picture);
        b->addTouchEventListener(buttonHandler([this, what] { unlock(what); }));
    }

    // Language 0 keeps the lettering drawn in the layout. For the others each lettered picture is
    // hidden and a label takes its position, just above it in the same parent.
    if (language != 0 && panel_) {
        auto place = [this](const char* picture, const char* key, float size, qv::Size dimensions,
                            qv::Color4B colour) {
            Node* pic = qv::ui::seekNodeByName(panel_, picture);
            if (!pic) return;
            pic->setVisible(false);
            auto* label = qv::Label::createWithTTF(CommonTool::getInstance()->getStringByKey(key),
                                                   "fonts/tahomabd.ttf", size, dimensions,
                                                   qv::TextHAlignment::CENTER, qv::TextVAlignment::CENTER);
            label->setTextColor(colour);
            label->setPosition(pic->getPosition());
            label->setName(key);
            if (pic->getParent())
                pic->getParent()->addChild(label, pic->getLocalZOrder() + zorder::kJustAbove);
        };
        place("changjing01_15", "unlock_layer", 40, qv::Size(), qv::Color4B(255, 255, 255, 255));
        place("jiesuo_12", "unlock_inform", 30, qv::Size(570, 110), qv::Color4B(33, 35, 90, 255));
    }

    qv::NotificationCenter::getInstance()->addObserver(
        this, [this](qv::Ref* o) { getNotification(o); }, notify::kRefreshTasks);
    refreshTask();
}

// The lock, the coins and the mode's scene achievement land in one commit; the report
// follows it. A mode is reported with 500 like a scene, although it costs 1000: the reports
// count it so.
void UnlockLayer::unlock(economy::Purchase what) {
    // A tap that arrives while the pop-up is closing must not pay a second time.
    if (isClosing()) return;
    const Difficulty mode = mode_;
    const int scene = sceneIndex_;
    // Scene and mode numbers are reported from 1: mode value 1 with scene index 2 gives
    // "unlocking_scene2_3".
    const std::string name = what == economy::Purchase::Scene
                                 ? qv::format("unlocking_scene%d_%d", int(mode) + 1, scene + 1)
                                 : qv::format("unlocking_mode%d", int(mode) + 1);
    const bool bought = payer::spend(economy::priceOf(what),
                                     [mode, scene] {
                                         state::sceneLocked(mode, scene).set(false);
                                         AchievementSystem::getInstance()->addAchievement(
                                             AchievementType(EASY_SCENE_ACHIEVE + int(mode)), 1);
                                     },
                                     {{"use", name, 1, economy::kSceneUnlockPrice}});
    if (!bought) return;
    close();
    // Posted only after the purchase has gone through, so listeners read the lock as already open.
    if (what == economy::Purchase::Scene)
        qv::NotificationCenter::getInstance()->postNotification(notify::kRefreshScenes);
}

// Rebuilds the teaser row from scratch. The pointer is cleared before the old children go, so
// teaserRow() gives null rather than a removed row when the host is absent or no goal qualifies.
void UnlockLayer::refreshTask() {
    teaserRow_ = nullptr;
    Node* host = panel_ ? qv::ui::seekNodeByName(panel_, "dershikexingxing_0") : nullptr;
    if (!host) return;
    host->removeAllChildren();
    const WinLayer::Teaser teaser = WinLayer::chooseTeaser();
    Task* row = nullptr;
    if (teaser.kind == WinLayer::Teaser::Task)
        row = Task::createWithTaskType(TaskType(teaser.type));
    else if (teaser.kind == WinLayer::Teaser::Achievement)
        row = Task::createWithAchievementType(AchievementType(teaser.type));
    if (!row) return;
    // Collecting its reward here posts notify::kRefreshTasks, and this pop-up rebuilds the row.
    row->setInTaskScreen(false);
    row->setPosition(300, 60);
    host->addChild(row);
    teaserRow_ = row;
}

void UnlockLayer::getNotification(qv::Ref*) {
    refreshTask();
}

void UnlockLayer::close() {
    if (isClosing()) return;
    BaseLayer::close();
    SDKUtil::hideNative(2);
}

// Leaving the scene does not have to pass through close(), so the advertisement is hidden here as
// well.
void UnlockLayer::onExit() {
    BaseLayer::onExit();
    SDKUtil::hideNative(2);
    qv::NotificationCenter::getInstance()->removeObserver(this, notify::kRefreshTasks);
}
