/*
 * Builds a promotion pop-up and ties a native ad to its life: the ad is requested once the frame
 * is open and hidden when the pop-up leaves the stage. If an ad is available, the promotion nodes
 * are hidden to make room for it.
 */
#include "Classes/block/sdk/MoreGame.h"

#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "Classes/block/sdk/SocialFrame.h"
#include "engine/ui/Button.h"

using qv::ui::Button;

namespace {
// The stars a player needs before the native ad may take the promotion's place (the
// facade shows native ads only above 5).
constexpr int kNativeStars = 6;
}  // namespace

MoreGame* MoreGame::create() {
    return qv::createAndInit<MoreGame>();
}

bool MoreGame::init() {
    return SocialPopup::init() && initUi();
}

bool MoreGame::initUi() {
    if (!openFrame(kLayout, 60)) return false;
    qv::ui::Widget* panel = panel_;
    SDKUtil::addNativeEvent(NATIVE_MORE_GAMES);

    // A missing panel is no failure: the pop-up still opens, with nothing to hide or wire.
    if (!panel) return true;
    qv::Node* promotion[] = {qv::ui::seekNodeByName(panel, "daqiao_7"),
                             qv::ui::seekNodeByName(panel, "dershikexingxing_3"),
                             qv::ui::seekByName<Button>(panel, "Button_8")};
    if (SDKUtil::hasNative(NATIVE_MORE_GAMES) && state::Star_Number.get(kNativeStars) >= kNativeStars)
        for (qv::Node* n : promotion)
            if (n) n->setVisible(false);
    if (auto* ok = qv::ui::seekByName<Button>(panel, "Button_8"))
        ok->addTouchEventListener(buttonHandler([this] { close(); }));
    return true;
}

// The ad is hidden here and not in a close handler, so leaving without closing hides it too.
void MoreGame::onExit() {
    SocialPopup::onExit();
    SDKUtil::hideNative(NATIVE_MORE_GAMES);
}
