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
    return BaseLayer::init() && initUi();
}

bool MoreGame::initUi() {
    playEffectIfSoundOn(social::kOpenSound);
    if (!loadLayout(kLayout, social::kLayoutZOrder)) return false;
    playOnce(0, 60);
    setCloseRange(social::kCloseFrom, social::kCloseTo);
    setClosingFlag(ClosingFlag::GameScreenOnly);
    auto* panel = find<qv::ui::Widget>("Panel_4");
    closeButton_ = find<Button>("Button_16");
    social::holdWhileOpening(this, panel, closeButton_);
    onButton("Button_16", [this] {
        if (closeButton_) closeButton_->setEnabled(false);
        close();
    });
    SDKUtil::addNativeEvent(NATIVE_MORE_GAMES);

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

void MoreGame::onExit() {
    BaseLayer::onExit();
    SDKUtil::hideNative(NATIVE_MORE_GAMES);
}
