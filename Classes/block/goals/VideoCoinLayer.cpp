/*
 * Runs the pop-up that trades a rewarded video for coins within a daily quota. initUi wires the
 * two buttons; a tap on the video button opens a request in video_ and starts the video, and
 * playVideoCallBack settles that request through goals::payWithPopup. CommonTool::isCoinVideoReady
 * decides both whether the button can be pressed and whether a payment is owed, so the button and
 * the payment follow the same quota.
 */
#include "Classes/block/goals/VideoCoinLayer.h"

#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/GoalRewards.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"

VideoCoinLayer* VideoCoinLayer::create() {
    return qv::createAndInit<VideoCoinLayer>();
}

bool VideoCoinLayer::init() {
    if (!BaseLayer::init()) return false;
    playEffectIfSoundOn("sounds/audio_gameover_in.ogg");
    if (!loadLayout("CSBs/VideoCoin.csb", zorder::kPopupLayout)) return false;
    initUi();
    return true;
}

void VideoCoinLayer::initUi() {
    playOnce(0, 50);
    setCloseRange(105, 120);
    setClosingFlag(ClosingFlag::GameScreenOnly);

    auto* panel = find<qv::ui::Widget>("Panel_4");
    auto* closeButton = find<qv::ui::Button>("Button_16");
    // Panel and close button ignore touches for the first half second, while the pop-up is still
    // opening.
    if (panel) panel->setEnabled(false);
    if (closeButton) closeButton->setEnabled(false);
    // The action runs on this layer, so it ends with the layer and does not reach the captured
    // widgets after they are gone.
    runAction(qv::Sequence::create(qv::DelayTime::create(0.5f), qv::CallFunc::create([panel, closeButton] {
                                       if (panel) panel->setEnabled(true);
                                       if (closeButton) closeButton->setEnabled(true);
                                   })));
    onButton("Button_16", [this, closeButton] {
        // Switched off at once so that further taps during the closing animation are not taken.
        if (closeButton) closeButton->setEnabled(false);
        close();
    });
    SDKUtil::addNativeEvent(NATIVE_RATE);

    int language = state::Language.get();
    videoButton = find<qv::ui::Button>("Button_8");
    if (videoButton) {
        // The language number names the picture folder, and language 0 has one too, unlike the
        // title below, which stays as the layout has it for 0.
        std::string image = qv::format("picLaguages/%d/video_coin.png", language);
        videoButton->loadTextureNormal(image);
        videoButton->loadTexturePressed(image);
        // The used-up button reads "free" in the player's language too.
        videoButton->loadTextureDisabled(qv::format("picLaguages/%d/video_coin_disabled.png", language));
    }
    onButton("Button_8", [this] {
        // Opened before the video is requested, because the callback pays only when an answer is
        // outstanding.
        video_.start();
        SDKUtil::playVideo(this, &VideoCoinLayer::playVideoCallBack, VIDEO_REWARDED);
    });
    // If the day's quota is already used up when the pop-up opens, the button starts out disabled
    // and shows the disabled picture loaded above.
    if (!CommonTool::getInstance()->isCoinVideoReady() && videoButton) videoButton->setEnabled(false);

    if (language != 0)
        if (qv::Node* title = find("changjing01_15")) {
            title->setVisible(false);
            // A text 500 wide would be scaled by 300 / 500 = 0.6.
            auto* label = qv::Label::createWithTTF(CommonTool::getInstance()->getStringByKey("video_coin"),
                                                   "fonts/tahomabd.ttf", 40);
            label->setName("titleText");
            // Long translations shrink to stay on the ribbon's plate.
            if (float w = label->getContentSize().width; w > 300) label->setScale(300 / w);
            // The label takes the hidden picture's place and is drawn just above its level.
            label->setPosition(title->getPosition());
            (panel ? static_cast<qv::Node*>(panel) : layoutRoot())
                ->addChild(label, title->getLocalZOrder() + zorder::kJustAbove);
        }
}

void VideoCoinLayer::playVideoCallBack() {
    CommonTool* tool = CommonTool::getInstance();
    // One answer per video asked for, and the day's three at most: the quota is read
    // inside the payment, with the count it raises.
    if (video_.answer())
        goals::payWithPopup(this, zorder::kReward,
                            {.coins = economy::kVideoCoins,
                             .owed = [tool] { return tool->isCoinVideoReady(); },
                             .guard = [] { state::coinVideoTimes.add(1); },
                             .events = {{"onEvent", "look_video_get_gold_coin", 1, 0},
                                        {"bonus", "video", 2, economy::kVideoCoins}}});
    // Checked after the payment has had its chance to raise the count, and also when nothing was
    // paid, so the button goes dark with the day's last video.
    if (!tool->isCoinVideoReady() && videoButton) videoButton->setEnabled(false);
}

void VideoCoinLayer::close() {
    // Both the button and other callers can arrive here; once closing has begun, a second call
    // changes nothing.
    if (isClosing()) return;
    SDKUtil::hideNative(NATIVE_RATE);
    BaseLayer::close();
}

void VideoCoinLayer::onExit() {
    BaseLayer::onExit();
    // Repeats the hiding done in close(), for a layer that is removed without being closed.
    SDKUtil::hideNative(NATIVE_RATE);
}
