/*
 * Drives a pop-up that polls the shared play-time counter once a second and lets one of three
 * boxes open when the wait is over. init notes the day and builds the screen, and updateDraw
 * switches between the waiting and the ready look. openBox pays first and only then hands over to
 * openSurePrize or openLottery, which show what was won. Video requests go through playVideoFor,
 * which records in pending_ what the video is for, and playVideoCallBack settles that one request.
 * grant is the common end for coins: it pays nothing itself, blocks further claims and schedules
 * the close.
 */
#include "Classes/block/goals/DrawLayer.h"

#include "Classes/block/economy/Days.h"
#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/GoalRewards.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutNodePath.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"

namespace {
// Picks one of the first three entries of kGiftPrizes with equal chance. The bounds 0 and 2 are
// both included, so the table needs at least three entries.
int drawPrize() {
    return economy::kGiftPrizes[size_t(qv::Random::getInstance().randomInt(0, 2))];
}
}  // namespace

DrawLayer* DrawLayer::create() {
    return qv::createAndInit<DrawLayer>();
}

bool DrawLayer::init() {
    if (!BaseLayer::init()) return false;
    // Read once, before anything can be tapped. openBox both tests and marks this day, so a pop-up
    // left open past midnight still counts for the day it was opened on.
    openedDay_ = CommonTool::getInstance()->today();
    playEffectIfSoundOn("sounds/audio_gameover_in.ogg");
    if (!loadLayout("CSBs/10choujiang.csb", zorder::kPopupLayout)) return false;
    initUi();
    return true;
}

void DrawLayer::initUi() {
    // The layout's timeline is cut into ranges that follow each other: 0 to 45 opens, 45 to 200
    // loops while waiting, 200 to 230 and the loop 230 to 410 belong to an opened box, and 410 to
    // 450 closes. The native ad is asked for only after the opening range has played.
    playOnce(0, 45, [this] {
        SDKUtil::addNativeEvent(NATIVE_DRAW);
        timeline()->play(45, 200, true);
    });
    setCloseRange(410, 450);

    auto* panel = find<qv::ui::Widget>("Panel_4");
    auto* closeButton = find<qv::ui::Button>("Button_16");
    if (panel) panel->setEnabled(false);
    if (closeButton) closeButton->setEnabled(false);
    // The panel and the close button stay disabled for the first half second. Either may be
    // missing from the layout, hence the null tests.
    runAction(qv::Sequence::create(qv::DelayTime::create(0.5f), qv::CallFunc::create([panel, closeButton] {
                                       if (panel) panel->setEnabled(true);
                                       if (closeButton) closeButton->setEnabled(true);
                                   })));
    onButton("Button_16", [this, closeButton] {
        if (closeButton) closeButton->setEnabled(false);
        close();
    });

    // The two children are looked up inside the coin picture only; without the picture the lookup
    // gives null and both are skipped.
    qv::Node* coin = find("songshubi_64");
    for (const char* name : {"banjia_81", "Sprite_82"})
        if (qv::Node* n = coin ? qv::ui::seekNodeByName(coin, name) : nullptr) n->setVisible(false);
    if (coin) coin->setVisible(false);
    if (qv::Node* box = find("FileNode_1")) {
        // The box has a timeline of its own, apart from the pop-up's. It is held on frame 0 here
        // until openSurePrize or openLottery plays frames 0 to 30.
        boxTimeline_ = qv::LayoutReader::createTimeline("CSBs/liwuhe.csb");
        if (boxTimeline_) {
            box->runAction(boxTimeline_);
            boxTimeline_->gotoFrameAndPause(0);
        }
        box->setVisible(false);
    }
    collectButton = find<qv::ui::Button>("Button_27");
    doubleButton = find<qv::ui::Button>("Button_27_0");
    waitVideoButton = find<qv::ui::Button>("Button_26");
    countdown = find<qv::ui::TextBMFont>("BitmapFontLabel_1");
    countdownPlate_ = find("countdownPlate");
    if (collectButton) collectButton->setVisible(false);
    if (doubleButton) doubleButton->setVisible(false);

    int language = state::Language.get();
    // Replacement labels go into the panel, or straight into the layout root when the panel is
    // missing.
    qv::Node* host = panel ? static_cast<qv::Node*>(panel) : layoutRoot();
    waitingCaption = find("shenjijiangli_4_0");
    readyCaption = find("shenjijiangli_4_1");
    if (language != 0) {
        // Takes the caption pointer by reference and repoints it at the new label. updateDraw and
        // openBox then show and hide the label, while the picture beneath stays hidden for good.
        auto replace = [&](qv::Node*& caption, const char* key, const char* name) {
            if (!caption) return;
            caption->setVisible(false);
            auto* label = qv::Label::createWithTTF(CommonTool::getInstance()->getStringByKey(key),
                                                   "fonts/tahoma.ttf", 20);
            label->setName(name);
            label->setTextColor(qv::Color4B(33, 35, 90, 255));
            label->setPosition(caption->getPosition());
            host->addChild(label, caption->getLocalZOrder() + zorder::kJustAbove);
            caption = label;
        };
        replace(waitingCaption, "ChouJiang_Shijian", "waitingText");
        replace(readyCaption, "GongXi", "readyText");
        auto images = [language](qv::ui::Button* b, const char* file) {
            if (!b) return;
            std::string image = qv::format("picLaguages/%d/%s", language, file);
            b->loadTextureNormal(image);
            b->loadTexturePressed(image);
        };
        images(waitVideoButton, "watchVideo.png");
        images(collectButton, "vidok.png");
        images(doubleButton, "Button_27_0.png");
    }
    if (waitingCaption) waitingCaption->setVisible(false);
    if (readyCaption) readyCaption->setVisible(false);
    if (countdown) countdown->setVisible(false);
    if (countdownPlate_) countdownPlate_->setVisible(false);
    // Disabled before the first availability question below, because only an answer of 1 may
    // enable it.
    if (waitVideoButton) waitVideoButton->setEnabled(false);

    // Everything was hidden above, so this call puts up the right captions at once instead of
    // leaving the screen bare until the scheduled tick.
    updateDraw(0);
    schedule([this](float dt) { updateDraw(dt); }, 1.0f, "updateDraw");
    SDKUtil::hasVideo(this, &DrawLayer::hasVideoCallback, VIDEO_REWARDED);

    for (int k = 1; k <= 3; ++k) {
        qv::Node* box = find(qv::format("libao_da_39_%d", k));
        auto* button =
            box ? dynamic_cast<qv::ui::Button*>(qv::LayoutNodePath::find(box, "Button_1")) : nullptr;
        if (!button) continue;
        // Inert, not even the sound, until the draw is ready.
        button->addTouchEventListener([this, button](qv::Ref*, qv::ui::Widget::TouchEventType type) {
            // ready comes from updateDraw, so the boxes follow the counter in steps of a second.
            // boxTouched shuts all three after the first opening, so a second tap cannot draw
            // again.
            if (!ready || boxTouched) return;
            if (type == qv::ui::Widget::TouchEventType::BEGAN)
                playEffectIfSoundOn("button.ogg");
            else if (type == qv::ui::Widget::TouchEventType::ENDED)
                openBox(button);
        });
    }
    onButton("Button_26", [this] { playVideoFor(Pending::Wait); });

    if (language != 0)
        if (qv::Node* title = find("changjing01_15")) {
            title->setVisible(false);
            auto* label = qv::Label::createWithTTF(CommonTool::getInstance()->getStringByKey("Grade_Title"),
                                                   "fonts/tahomabd.ttf", 40);
            label->setName("titleText");
            // Long translations shrink to stay on the ribbon's plate.
            if (float w = label->getContentSize().width; w > 300) label->setScale(300 / w);
            label->setPosition(title->getPosition());
            host->addChild(label, title->getLocalZOrder() + zorder::kJustAbove);
        }
}

void DrawLayer::updateDraw(float) {
    // Asked again on every tick, so a video that becomes available while the pop-up is open still
    // enables the buttons.
    SDKUtil::hasVideo(this, &DrawLayer::hasVideoCallback, VIDEO_REWARDED);
    int t = GlobalSchedule::getPlayTimes();
    playTime = t;
    if (boxTouched) return;  // opened: the counter runs again for the next draw
    if (t < kWaitSeconds) {
        if (waitingCaption) waitingCaption->setVisible(true);
        if (countdownPlate_) countdownPlate_->setVisible(true);
        if (countdown) {
            countdown->setVisible(true);
            // The time left as minutes and seconds: after 1135 s played, 1200 - 1135 = 65 s shows
            // as "01:05". The last waiting value is "00:01", since at 1200 the other branch runs.
            countdown->setString(qv::format("%02d:%02d", (kWaitSeconds - t) / 60, (kWaitSeconds - t) % 60));
        }
        if (readyCaption) readyCaption->setVisible(false);
        ready = false;
    } else {
        if (waitingCaption) waitingCaption->setVisible(false);
        if (countdown) countdown->setVisible(false);
        if (countdownPlate_) countdownPlate_->setVisible(false);
        if (waitVideoButton) waitVideoButton->setVisible(false);
        if (readyCaption) readyCaption->setVisible(true);
        ready = true;
    }
}

// Only the value 1 counts as available. A different answer disables the waiting button but leaves
// the double button and videoSeenAvailable as they are.
bool DrawLayer::hasVideoCallback(int result) {
    if (result == 1) {
        // After the prize is collected the double button must stay disabled, even though
        // availability answers keep arriving.
        if (doubleButton && !granted_) doubleButton->setEnabled(true);
        if (waitVideoButton) waitVideoButton->setEnabled(true);
        // Kept for the life of the pop-up: openBox reads it to choose the kind of coin prize, and
        // openSurePrize to set the double button's first state.
        videoSeenAvailable = true;
    } else if (waitVideoButton) {
        waitVideoButton->setEnabled(false);
    }
    return result == 1;
}

void DrawLayer::playVideoFor(Pending kind) {
    if (granted_) return;
    // Set before the video is started, so that the answer finds its purpose however soon it comes.
    // A newer request replaces an older one still pending.
    pending_ = kind;
    SDKUtil::playVideo(this, &DrawLayer::playVideoCallBack, VIDEO_REWARDED);
}

// What a box shows is the player's from that moment, written in one commit with the wait's
// new start: the sure prize with the day's mark (the day the pop-up opened), the lottery's
// coins, or its hour of half-price hints. A back key, a closed screen or a kill then loses
// nothing.
void DrawLayer::openBox(qv::ui::Button* tapped) {
    // Set first, because the payment below restarts the counter: without it the next updateDraw
    // would bring the countdown back over the opened box.
    boxTouched = true;
    if (tapped) tapped->setEnabled(false);
    if (waitVideoButton) waitVideoButton->setVisible(false);
    if (readyCaption) readyCaption->setVisible(false);
    if (countdownPlate_) countdownPlate_->setVisible(false);
    const int day = openedDay_;
    if (CommonTool::getInstance()->isFirstDraw(day)) {
        reward = drawPrize();
        payer::pay({.coins = reward, .guard = [day] {
                        GlobalSchedule::reset();
                        state::LastDrawDay.set(economy::dayMark(day));
                    }});
        // Set only after the payment. collect and the doubling both refuse to act without it, and
        // the lottery never sets it.
        revealed_ = true;
        // Posted after the payment has been made, so listeners that look at the draw's state find
        // the new wait already begun.
        qv::NotificationCenter::getInstance()->postNotification(notify::kRedPoint);
        openSurePrize();
        return;
    }
    // 0 is coins, 1 the half-price hour, 2 nothing. openLottery compares with the plain numbers 0
    // and 2, so the values of LotteryOutcome must stay in step with them.
    outcome_ = qv::Random::getInstance().randomInt(0, 2);
    // The lottery's coins show an amount only when a video is known to be available; else
    // the prize is a video still to watch.
    if (outcome_ == int(economy::LotteryOutcome::Coins) && videoSeenAvailable) reward = drawPrize();
    // Called even when reward is still 0, as for an empty box or the half-price hour, because the
    // guard must restart the wait after every draw.
    payer::pay({.coins = reward, .guard = [this] {
                    GlobalSchedule::reset();
                    if (outcome_ == int(economy::LotteryOutcome::HalfPriceHints))
                        GlobalSchedule::resetSaleTimes();
                }});
    qv::NotificationCenter::getInstance()->postNotification(notify::kRedPoint);
    openLottery();
}

// Common to both kinds of draw: the three closed boxes give way to the single animated one and the
// prize picture.
void DrawLayer::showOpening() {
    for (int k = 1; k <= 3; ++k)
        if (qv::Node* box = find(qv::format("libao_da_39_%d", k))) box->setVisible(false);
    if (qv::Node* box = find("FileNode_1")) box->setVisible(true);
    if (qv::Node* coin = find("songshubi_64")) coin->setVisible(true);
}

void DrawLayer::openSurePrize() {
    showOpening();
    if (auto* amount = find<qv::ui::TextBMFont>("BitmapFontLabel_16")) {
        amount->setString(qv::format("+%d", reward));
        amount->setVisible(true);
    }
    if (boxTimeline_) boxTimeline_->play(0, 30, false);
    playOnce(200, 230, [this] { timeline()->play(230, 410, true); });
    if (collectButton) {
        collectButton->setVisible(true);
        collectButton->addTouchEventListener(buttonHandler([this] { collect(); }));
    }
    if (doubleButton) {
        doubleButton->setVisible(true);
        // May start disabled; hasVideoCallback enables it as soon as a video is reported, as long
        // as the prize is not yet collected.
        doubleButton->setEnabled(videoSeenAvailable);
        doubleButton->addTouchEventListener(buttonHandler([this] { playVideoFor(Pending::Double); }));
    }
}

qv::ui::Button* DrawLayer::makePrizeButton() {
    std::string image = qv::format("picLaguages/%d/vidok.png", state::Language.get());
    auto* button = qv::ui::Button::create(image, image);
    button->setName("prizeButton");
    // Takes the height of the hidden collect button, or 200 when the layout has none. The x of 400
    // is the middle of the 800-wide layout.
    float y = collectButton ? collectButton->getPosition().y : 200;
    button->setPosition(qv::Vec2(400, y));
    qv::Node* host = find("Panel_4");
    (host ? host : layoutRoot())
        ->addChild(button, collectButton ? collectButton->getLocalZOrder() : zorder::kDrawPrizeButton);
    // Remembered so that grant can disable it together with the layout's own buttons.
    prizeButton_ = button;
    return button;
}

void DrawLayer::openLottery() {
    showOpening();
    auto* amount = find<qv::ui::TextBMFont>("BitmapFontLabel_16");
    if (amount) amount->setVisible(false);
    if (collectButton) {
        collectButton->setVisible(false);
        collectButton->setPositionX(400);
    }
    if (doubleButton) doubleButton->setVisible(false);
    auto* icon = dynamic_cast<qv::Sprite*>(find("songshubi_64"));
    // An empty box has no prize to show: the pop-up closes at once and no prize button is made.
    if (outcome_ == 2) {
        close();
        return;
    }
    if (boxTimeline_) boxTimeline_->play(0, 30, false);
    playOnce(200, 230, [this] { timeline()->play(230, 410, true); });
    qv::ui::Button* button = makePrizeButton();
    if (outcome_ == 0) {
        // openBox left reward at 0 in this case, so no amount is shown. The button starts a video,
        // and the coins are paid in playVideoCallBack.
        if (!videoSeenAvailable) {
            if (icon) icon->setTexture("videoWatch.png");
            button->addTouchEventListener(buttonHandler([this] {
                videoForCoins = true;
                playVideoFor(Pending::CoinPrize);
            }));
        } else {
            if (amount) {
                amount->setString(qv::format("+%d", reward));
                amount->setVisible(true);
            }
            button->addTouchEventListener(buttonHandler([this, amount, button] {
                // Paid when the box showed it: collecting only shows it again.
                if (!grant(reward)) return;
                SDKUtil::umUserEvent("bonus", "draw", 4, reward);
                if (amount) amount->setString(qv::format("%d", reward));
                button->setEnabled(false);
            }));
        }
    } else {
        if (icon) icon->setTexture(qv::format("picLaguages/%d/tip12.png", state::Language.get()));
        button->addTouchEventListener(buttonHandler([this, button] {
            // The hour of half-price hints started when the box showed it.
            if (granted_) return;
            // Does not go through grant, as there are no coins to show and no three seconds to
            // wait. Setting the flag still blocks a second tap and any further video.
            granted_ = true;
            button->setEnabled(false);
            close();
        }));
    }
}

void DrawLayer::hideNativeIfShown() {
    if (SDKUtil::hasNative(NATIVE_DRAW)) SDKUtil::hideNative(NATIVE_DRAW);
}

bool DrawLayer::grant(int coins) {
    if (granted_) return false;
    granted_ = true;
    // Drops a video still running, so its late answer finds nothing to pay.
    pending_ = Pending::None;
    for (qv::ui::Button* b : {collectButton, doubleButton, prizeButton_})
        if (b) b->setEnabled(false);
    hideNativeIfShown();
    goals::showPopup(this, zorder::kReward, coins);
    // The player may have closed the pop-up within these three seconds; close ignores a second
    // call.
    runAction(qv::Sequence::create(qv::DelayTime::create(3.0f), qv::CallFunc::create([this] { close(); })));
    return true;
}

void DrawLayer::collect() {
    // The event is sent only when grant accepts, so repeated taps report one collection.
    if (revealed_ && grant(reward)) SDKUtil::umUserEvent("bonus", "draw", 4, reward);
}

void DrawLayer::playVideoCallBack() {
    // One answer per video asked for: a repeated or unasked-for answer finds nothing pending.
    Pending kind = pending_;
    // Cleared before any branch runs, so each request is used up even when its branch then
    // refuses. A waiting video that ends after a box was opened matches no branch and adds no
    // time.
    pending_ = Pending::None;
    if (kind == Pending::Wait && !boxTouched) {
        pending_ = Pending::None;
        GlobalSchedule::addPlayTimes(economy::kWaitVideoSeconds);
        SDKUtil::umUserEvent("onEvent", "watch_video_cooling_time", 1, 0);
        if (waitVideoButton) waitVideoButton->setEnabled(false);  // the next availability answer enables it
        // Applies the added time at once. With 1100 s played, two minutes more make 1220, past the
        // 1200 needed, so the boxes unlock here without waiting for a tick. It comes after the
        // button is disabled because it asks for availability again.
        updateDraw(0);
    } else if (kind == Pending::Double) {
        // The sure prize is paid already: the doubling adds its other half, once.
        if (granted_ || !revealed_) return;
        // With a reward of 5, openBox has paid 5 and this pays 5 more; the events and the pop-up
        // report the full 10.
        payer::pay({.coins = reward,
                    .events = {{"onEvent", "watching_video_doubles", 1, 2 * reward},
                               {"bonus", "draw", 4, 2 * reward}}});
        grant(2 * reward);
    } else if (kind == Pending::CoinPrize) {
        if (granted_) return;
        // Nothing was paid when the box opened in this case, so the whole amount is paid here,
        // before grant shows it.
        payer::pay({.coins = economy::kVideoCoins,
                    .events = {{"onEvent", "look_video_get_gold_coin", 1, 0},
                               {"bonus", "video", 3, economy::kVideoCoins}}});
        grant(economy::kVideoCoins);
    }
}

void DrawLayer::close() {
    // Reached from the close button, an empty box and the delayed call in grant; only the first
    // call goes on.
    if (isClosing()) return;
    SDKUtil::hideNative(NATIVE_DRAW);
    BaseLayer::close();
}

void DrawLayer::onExit() {
    BaseLayer::onExit();
    // Repeated here for a layer that leaves the stage without close, for example when the whole
    // scene is replaced, so the ad does not stay on the screen.
    SDKUtil::hideNative(NATIVE_DRAW);
}
