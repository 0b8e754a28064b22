/*
 * Runs the daily gift pop-up: the player picks one of three boxes, sees a prize and then collects
 * it or doubles it with a video. openBox() draws the prize and pays it at once, so collect() only
 * confirms it, while playVideoCallBack() pays the same amount again. Both end in grant(), which
 * shows the total and closes the layer. Three flags keep the order: opened_ allows one draw,
 * revealed_ says that the prize was paid, and granted_ lets only the first of collecting and
 * doubling through.
 */
#include "Classes/block/goals/DailyLayer.h"

#include "Classes/block/economy/Days.h"
#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/GoalRewards.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"

DailyLayer* DailyLayer::create() {
    return qv::createAndInit<DailyLayer>();
}

bool DailyLayer::init() {
    if (!BaseLayer::init()) return false;
    // Fixed here for the life of the pop-up: opened on day 41 and touched after midnight, it still
    // checks and marks day 41.
    openedDay_ = CommonTool::getInstance()->today();
    playEffectIfSoundOn("sounds/audio_gameover_in.ogg");
    // Sent at most once, and only during the first run; the flag is cleared before sending.
    if (state::firstqiandao.get() && state::NewUser.get() == 1) {
        state::firstqiandao.set(false);
        SDKUtil::dataPoint("qiandaodadian", "1", "first_day_daily");
    }
    if (!loadLayout("CSBs/09qiandao_0.csb", zorder::kPopupLayout)) return false;
    initUi();
    return true;
}

void DailyLayer::initUi() {
    // The timeline is split by frames: 0 to 45 opens, 45 to 200 loops while the boxes wait, 200 to
    // 230 reveals the prize, 230 to 410 loops until the end, and 410 to 450 is the closing range.
    playOnce(0, 45, [this] { timeline()->play(45, 200, true); });
    setCloseRange(410, 450);

    auto* panel = find<qv::ui::Widget>("Panel_4");
    auto* closeButton = find<qv::ui::Button>("Button_16");
    // Touches are held back for the first half second; the delayed action below enables both
    // widgets again.
    if (panel) panel->setEnabled(false);
    if (closeButton) {
        closeButton->setEnabled(false);
        closeButton->setVisible(false);
    }
    runAction(qv::Sequence::create(qv::DelayTime::create(0.5f), qv::CallFunc::create([panel, closeButton] {
                                       if (panel) panel->setEnabled(true);
                                       if (closeButton) closeButton->setEnabled(true);
                                   })));
    onButton("Button_16", [this, closeButton] {
        // Disabled before closing so that a second touch cannot ask for another close.
        if (closeButton) closeButton->setEnabled(false);
        close();
    });

    if (qv::Node* box = find("FileNode_1")) {
        boxTimeline_ = qv::LayoutReader::createTimeline("CSBs/liwuhe.csb");
        if (boxTimeline_) {
            box->runAction(boxTimeline_);
            // The box animation waits at frame 0, hidden, until openBox() plays it.
            boxTimeline_->gotoFrameAndPause(0);
        }
        box->setVisible(false);
    }
    if (qv::Node* coin = find("songshubi_64")) coin->setVisible(false);
    collectButton = find<qv::ui::Button>("Button_27");
    doubleButton = find<qv::ui::Button>("Button_27_0");
    if (collectButton) collectButton->setVisible(false);
    if (doubleButton) doubleButton->setVisible(false);

    int language = state::Language.get();
    // The translated labels go under this node but copy the position of the picture they replace,
    // so they line up only where the picture's parent has the same coordinate space.
    qv::Node* host = panel ? static_cast<qv::Node*>(panel) : layoutRoot();
    // Language 0 keeps the pictures of the layout; the others load their own by number, so 2 reads
    // "picLaguages/2/vidok.png".
    if (language != 0) {
        if (collectButton) {
            std::string image = qv::format("picLaguages/%d/vidok.png", language);
            collectButton->loadTextureNormal(image);
            collectButton->loadTexturePressed(image);
        }
        if (doubleButton) {
            std::string image = qv::format("picLaguages/%d/getdouble.png", language);
            doubleButton->loadTextureNormal(image);
            doubleButton->loadTexturePressed(image);
        }
        if (qv::Node* caption = find("shenjijiangli_4_0")) {
            caption->setVisible(false);
            auto* label = qv::Label::createWithTTF(CommonTool::getInstance()->getStringByKey("choose"),
                                                   "fonts/tahoma.ttf", 20);
            label->setName("chooseText");
            label->setTextColor(qv::Color4B(33, 35, 90, 255));
            label->setPosition(caption->getPosition());
            host->addChild(label, caption->getLocalZOrder() + zorder::kJustAbove);
        }
    }
    for (int k = 1; k <= 3; ++k) {
        qv::Node* box = find(qv::format("libao_da_39_%d", k));
        // All three boxes name their inner button "Button_1", so the search starts at the box
        // instead of the layout's root.
        auto* button =
            box ? dynamic_cast<qv::ui::Button*>(qv::LayoutNodePath::find(box, "Button_1")) : nullptr;
        if (button)
            button->addTouchEventListener(buttonHandler([this, button, k] {
                button->setEnabled(false);
                openBox(k);
            }));
    }
    if (language != 0) {
        if (qv::Node* title = find("changjing01_15")) {
            title->setVisible(false);
            auto* label = qv::Label::createWithTTF(CommonTool::getInstance()->getStringByKey("daily"),
                                                   "fonts/tahomabd.ttf", 40);
            label->setName("titleText");
            // Long translations shrink to stay on the ribbon's plate.
            if (float w = label->getContentSize().width; w > 300) label->setScale(300 / w);
            label->setPosition(title->getPosition());
            host->addChild(label, title->getLocalZOrder() + zorder::kJustAbove);
        }
    }
}

// The box number is ignored: the prize is drawn the same way whichever box was touched.
void DailyLayer::openBox(int) {
    if (opened_) return;
    // Set before anything else and not cleared here, so touching a second box cannot draw again,
    // even when the payment below is refused.
    opened_ = true;
    for (int k = 1; k <= 3; ++k)
        if (qv::Node* box = find(qv::format("libao_da_39_%d", k))) box->setVisible(false);
    if (qv::Node* box = find("FileNode_1")) box->setVisible(true);
    qv::Node* coin = find("songshubi_64");
    if (coin) coin->setVisible(true);
    // kGiftPrizes needs an entry for every index this call can return.
    reward = economy::kGiftPrizes[size_t(qv::Random::getInstance().randomInt(0, 2))];
    // The prize is the player's from the moment it shows: paid now with the day's mark (the
    // day this pop-up opened), so closing, a back key or a kill before collecting loses
    // nothing. Already taken that day (a second pop-up): nothing shows as won.
    const int day = openedDay_;
    revealed_ = payer::pay({.coins = reward,
                            .owed = [day] { return economy::onceADayReady(state::LastDailyDay.get(), day); },
                            .guard = [day] { state::LastDailyDay.set(economy::dayMark(day)); }});
    // Refused because the day's gift was already taken: the coin shown above is hidden again and
    // the layer closes. As revealed_ stays false, neither grant() nor the video answer can go on.
    if (!revealed_) {
        if (coin) coin->setVisible(false);
        close();
        return;
    }
    if (coin)
        if (auto* amount = qv::ui::seekByName<qv::ui::TextBMFont>(coin, "BitmapFontLabel_16"))
            amount->setString(qv::format("+%d", reward));
    if (boxTimeline_) boxTimeline_->play(0, 30, false);
    playOnce(200, 230, [this] { timeline()->play(230, 410, true); });
    SDKUtil::hasVideo(this, &DailyLayer::hasVideoCallback, VIDEO_REWARDED);
    if (collectButton) {
        collectButton->setVisible(true);
        collectButton->addTouchEventListener(buttonHandler([this] { collect(); }));
    }
    if (doubleButton) {
        doubleButton->setVisible(true);
        doubleButton->setEnabled(false);
        doubleButton->addTouchEventListener(buttonHandler([this] {
            if (granted_) return;
            // The request is opened before the video is asked for, because playVideoCallBack()
            // pays only when video_.answer() accepts.
            video_.start();
            SDKUtil::playVideo(this, &DailyLayer::playVideoCallBack, VIDEO_REWARDED);
        }));
    }
}

bool DailyLayer::hasVideoCallback(int result) {
    // A late answer must not enable the button again once grant() has disabled it.
    if (result == 1 && doubleButton && !granted_) doubleButton->setEnabled(true);
    return result == 1;
}

// The coins passed in are the total to show; the callers see to the payment. The first call wins
// and later ones return false, which is how collect() knows whether to send its event.
bool DailyLayer::grant(int coins) {
    if (granted_ || !revealed_) return false;
    granted_ = true;
    // Drops a video request still open, so an answer that comes after collecting finds nothing to
    // pay for.
    video_.cancel();
    if (collectButton) collectButton->setEnabled(false);
    if (doubleButton) doubleButton->setEnabled(false);
    goals::showPopup(this, zorder::kReward, coins);
    runAction(qv::Sequence::create(qv::DelayTime::create(3.0f), qv::CallFunc::create([this] { close(); })));
    return true;
}

// No payment happens here, since openBox() has already stored the coins. The check comes first so
// that the first-run event is not sent after a doubling.
void DailyLayer::collect() {
    if (granted_) return;
    if (state::firstqianchenggongdao.get() && state::NewUser.get() == 1) {
        state::firstqianchenggongdao.set(false);
        SDKUtil::dataPoint("qian_dao_cheng_gong", "1", "first_daily_complete");
    }
    if (grant(reward)) SDKUtil::umUserEvent("bonus", "draw", 4, reward);
}

// The doubling pays the other half of what the box showed, once per video asked for.
void DailyLayer::playVideoCallBack() {
    // The order matters: answer() is asked last, so a request is used up only when the payment can
    // follow.
    if (granted_ || !revealed_ || !video_.answer()) return;
    // With a prize of 50, openBox() paid 50 and this pays 50 more, while the events and the pop-up
    // say 100. The reward has no owed test or guard of its own, so the checks above are what keep
    // it from being paid twice.
    payer::pay(
        {.coins = reward,
         .events = {{"onEvent", "watching_video_doubles", 1, 2 * reward}, {"bonus", "draw", 4, 2 * reward}}});
    grant(2 * reward);
}
