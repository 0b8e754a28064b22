/*
 * Works the fold-out menu by finding its buttons by name in the host's panel, swapping two sets of
 * them in and out of view and hooking their taps to the pop-up openers. Construction puts the
 * buttons in the folded state and then wires them; after that everything starts from a tap. The
 * fold state is kept in one flag, while which pop-ups are open is never stored: it is read from
 * the host's children by tag. The handlers capture this object, so it has to stay alive as long as
 * its buttons can be tapped.
 */
#include "Classes/block/puzzle/GameMenu.h"

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/LayoutLayer.h"
#include "Classes/block/frame/Navigator.h"
#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/goals/VideoCoinLayer.h"
#include "Classes/block/sdk/FaceBookLoginLayer.h"
#include "Classes/block/sdk/FaceBookShareLayer.h"
#include "Classes/block/sdk/FacebookMgr.h"
#include "Classes/block/sdk/MoreGame.h"
#include "Classes/block/sdk/SetLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/ui/Button.h"

using qv::ui::Button;

namespace {
// Button_7 is in neither list, so it stays in view in both states and can fold the menu back.
constexpr const char* kFolded[] = {"Button_7_2", "Button_7_3", "Button_7_4", "Button_7_5"};
constexpr const char* kSkipAndHint[] = {"Button_7_0", "Button_7_1"};
}  // namespace

GameMenu::GameMenu(ParentScene& host, qv::Node* buttons, qv::ActionTimeline* timeline,
                   std::function<void()> leave)
    : host_(host), buttons_(buttons), timeline_(timeline), leave_(std::move(leave)) {
    // Sets visibility without playing the timeline, matching open_, which starts false.
    showFolded(false);
    wireButtons();
}

// Null when the panel is missing, has no such child, or the child is not a Button. Callers test
// for it, so a layout lacking one button loses only that button.
Button* GameMenu::button(const char* name) const {
    return buttons_ ? dynamic_cast<Button*>(buttons_->getChildByName(name)) : nullptr;
}

void GameMenu::showFolded(bool shown) {
    for (const char* n : kFolded)
        if (Button* b = button(n)) b->setVisible(shown);
    for (const char* n : kSkipAndHint)
        if (Button* b = button(n)) b->setVisible(!shown);
}

void GameMenu::wireButtons() {
    // A function rather than a stored bool, so the state is asked for at tap time and not fixed at
    // wiring.
    auto closing = [this] { return host_.isPopupClosing(); };
    if (Button* b = button("Button_7"))
        b->addTouchEventListener(guardedButtonHandler(closing, GuardStyle::Silent, [this] { toggle(); }));
    // These two also do nothing at all while their own pop-up is open.
    if (Button* b = button("Button_7_4"))
        b->addTouchEventListener(guardedButtonHandler(
            [this] { return host_.isPopupClosing() || host_.getChildByTag(gametag::kMoreGames); },
            GuardStyle::Silent,
            [this] {
                // Takes down what toggle() opened beside the buttons before the new pop-up is
                // added.
                closePopups();
                openMoreGames();
            }));
    if (Button* b = button("Button_7_5"))
        b->addTouchEventListener(guardedButtonHandler(
            [this] { return host_.isPopupClosing() || host_.getChildByTag(gametag::kSettings); },
            GuardStyle::Silent,
            [this] {
                closePopups();
                openSettings();
            }));
    if (Button* b = button("Button_7_3"))
        b->addTouchEventListener(guardedButtonHandler(closing, GuardStyle::Silent, [this] {
            // Calling an empty std::function would throw, hence the test.
            if (leave_) leave_();
        }));
    if (Button* b = button("Button_7_2"))
        b->addTouchEventListener(buttonHandler([this] { openTasks(); }, "button.ogg", &TaskLayer::prepare));
}

void GameMenu::toggle() {
    if (!open_) {
        if (timeline_) timeline_->play(0, 40, false);
        showFolded(true);
        // Set whether or not a pop-up appears below, so the next tap folds the menu back even if a
        // create() returned null.
        open_ = true;
        // The first match wins: with a coin video ready, a logged-in player gets the video pop-up,
        // not the share one.
        if (CommonTool::getInstance()->isCoinVideoReady())
            openVideoCoins();
        else if (FacebookMgr::GetInstance()->IsLogin())
            openFacebookShare();
        else
            openFacebookLogin();
    } else {
        if (timeline_) timeline_->play(60, 100, false);
        showFolded(false);
        open_ = false;
        closePopups();
    }
}

void GameMenu::closePopups() {
    // Tags with no child are skipped, so calling this with nothing open does nothing.
    for (int tag : gametag::kMenuPopups) {
        qv::Node* n = host_.getChildByTag(tag);
        if (!n) continue;
        // Only a LayoutLayer has the close() used here; another kind of node is removed directly.
        if (auto* popup = dynamic_cast<LayoutLayer*>(n))
            popup->close();
        else
            n->removeFromParent();
    }
}

// Each opens its pop-up on the host through the navigator (one under each tag, none while
// a screen switch is pending): the menu's own at zorder::kMenuPopup under its tag, the task
// screen at zorder::kPopup.
void GameMenu::openVideoCoins() {
    // Tested before create(), so no second layer is built while one is open.
    if (host_.getChildByTag(gametag::kVideoCoins)) return;
    if (VideoCoinLayer* coins = VideoCoinLayer::create())
        Navigator::current().open(&host_, coins, zorder::kMenuPopup, gametag::kVideoCoins);
}
void GameMenu::openFacebookLogin() {
    if (auto* p = FaceBookLoginLayer::create())
        Navigator::current().open(&host_, p, zorder::kMenuPopup, gametag::kFacebookLogin);
}
void GameMenu::openFacebookShare() {
    if (auto* p = FaceBookShareLayer::create())
        Navigator::current().open(&host_, p, zorder::kMenuPopup, gametag::kFacebookShare);
}
void GameMenu::openMoreGames() {
    if (auto* p = MoreGame::create())
        Navigator::current().open(&host_, p, zorder::kMenuPopup, gametag::kMoreGames);
}
void GameMenu::openSettings() {
    if (auto* p = SetLayer::create())
        Navigator::current().open(&host_, p, zorder::kMenuPopup, gametag::kSettings);
}
void GameMenu::openTasks() {
    if (host_.getChildByTag(gametag::kTasks)) return;
    if (TaskLayer* tasks = TaskLayer::createWithType(TA_ACHIEVEMENT))
        Navigator::current().open(&host_, tasks, zorder::kPopup, gametag::kTasks);
}
