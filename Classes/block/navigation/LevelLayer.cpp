/*
 * Builds the scrolling list of a scene's 50 levels and starts the one that is tapped. initUi reads
 * the stored progress once, and stateOf turns it into one of three states per level, which decides
 * the button shown in the cell and what a tap does. A completed level goes straight to startLevel;
 * the next one passes through startNextLevel, which grows a card over the screen first and then
 * calls startLevel. Both check starting_, so a second tap cannot start another level while one is
 * under way. The cells are not refreshed later: new progress shows only in a newly created list.
 */
#include "Classes/block/navigation/LevelLayer.h"

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Navigator.h"
#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/StringFormat.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"

using qv::Node;
using qv::ui::Button;
using qv::ui::Widget;

// Returns null when the init fails, after freeing the half-built list. A list that is returned is
// autoreleased, so the caller has to add it to a parent or retain it.
LevelLayer* LevelLayer::createWithDifficulty(Difficulty mode, std::string modeTitle, int sceneIndex) {
    auto* list = new LevelLayer();
    if (!list->initWithDifficulty(mode, std::move(modeTitle), sceneIndex)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool LevelLayer::initWithDifficulty(Difficulty mode, std::string modeTitle, int sceneIndex) {
    if (!LayoutLayer::init()) return false;
    mode_ = mode;
    sceneIndex_ = sceneIndex;
    modeTitle_ = std::move(modeTitle);
    initUi();
    return true;
}

// progress is the number of completed levels, counted from level 1 without gaps. With progress 7,
// levels 1 to 7 are Completed, 8 is Next and 9 onwards are Locked; with 50 no level is Next.
LevelLayer::LevelState LevelLayer::stateOf(int level, int progress) {
    if (level <= progress) return LevelState::Completed;
    if (level == progress + 1) return LevelState::Next;
    return LevelState::Locked;
}

// Five columns 140 apart and rows 120 apart, filled from the top left. Level 7 has i = 6, so
// column 1 and row 1, at (210, 1040); level 50 lands at (630, 80), still inside the inner
// container of 700 by 1220.
qv::Vec2 LevelLayer::cellPosition(int level) {
    const int i = level - 1;
    return qv::Vec2(70.0f + float(i % 5) * 140.0f, 1160.0f - float(i / 5) * 120.0f);
}

Node* LevelLayer::cell(int level) const {
    return level >= 1 && level <= 50 ? cells_[level - 1] : nullptr;
}

void LevelLayer::initUi() {
    const int language = state::Language.get();
    state::BoolKey firstVisit = state::guanqiaPageGuard(mode_);
    // The guard is kept per mode and cleared on the first report, so opening the list of the same
    // mode again sends no second data point.
    if (firstVisit.get() && state::NewUser.get() == 1) {
        firstVisit.set(false);
        SDKUtil::dataPoint("guanqia_yemian", qv::format("%d", int(mode_) + 1).c_str(),
                           qv::format("%d", sceneIndex_ + 1).c_str());
    }
    playEffectIfSoundOn("audio_btn_Sign_out.ogg");

    if (loadLayout("CSBs/dibantankuang.csb", zorder::kSelection)) playOnce(0, 60);
    // Nothing beneath the list reacts while it is open: it covers the home screen.
    claimAllTouches();
    // Matches the 1 s fade in close(); a shorter delay would cut the fade off.
    setCloseDelay(1.0f);

    panel_ = find("Panel_1");
    if (Node* title = panel_ ? qv::ui::seekNodeByName(panel_, "changjing01_15") : nullptr) {
        if (language == 0) {
            if (auto* sprite = dynamic_cast<qv::Sprite*>(title))
                sprite->setTexture(qv::format("CSBs/02shouye/changjing0%d.png", sceneIndex_ + 1));
            else if (auto* image = dynamic_cast<qv::ui::ImageView*>(title))
                image->loadTexture(qv::format("CSBs/02shouye/changjing0%d.png", sceneIndex_ + 1));
        } else {
            title->setVisible(false);
            std::string text =
                CommonTool::getInstance()->getStringByKey("Scene_Layer") + std::to_string(sceneIndex_ + 1);
            auto* label = qv::Label::createWithTTF(text, "fonts/tahomabd.ttf", 40, qv::Size(),
                                                   qv::TextHAlignment::CENTER, qv::TextVAlignment::CENTER);
            label->setPosition(title->getPosition());
            label->setName("sceneTitle");
            if (title->getParent()) title->getParent()->addChild(label, zorder::kTextOverPicture);
        }
    }

    Node* host = panel_ ? qv::ui::seekNodeByName(panel_, "Image_3") : nullptr;
    scrollView_ = qv::ui::ScrollView::create();
    scrollView_->setContentSize(qv::Size(700, 820));
    if (host)
        host->addChild(scrollView_);
    else
        addChild(scrollView_, zorder::kLevelList);
    // Ten rows of 120 need more than the 820 that are visible, so the inner height of 1220 leaves
    // 400 to scroll. A change to cellPosition has to keep level 50 above 0 here.
    scrollView_->setInnerContainerSize(qv::Size(700, 1220));
    scrollView_->setScrollBarAutoHideEnabled(false);

    const int progress = state::sceneProgress(mode_, sceneIndex_).get();
    for (int i = 0; i < 50; ++i) {
        const int n = i + 1;
        Node* c = qv::LayoutReader::createNode("CSBs/guanqiaanniu.csb");
        // A cell that cannot be loaded is skipped and its entry in cells_ stays null, so users of
        // cell() must check the result.
        if (!c) continue;
        if (qv::ActionTimeline* t = qv::LayoutReader::createTimeline("CSBs/guanqiaanniu.csb")) {
            c->runAction(t);
            t->play(0, 20, false);
        }
        c->setPosition(cellPosition(n));
        scrollView_->addChild(c);
        cells_[i] = c;

        Button* done = qv::ui::seekByName<Button>(c, "Button_1");
        Button* next = qv::ui::seekByName<Button>(c, "Button_2");
        Button* locked = qv::ui::seekByName<Button>(c, "Button_3");
        for (Button* b : {done, next, locked}) {
            if (!b) continue;
            // A drag that starts on a level scrolls the list; the list then cancels the button.
            b->setSwallowTouches(false);
            // All three start hidden, so just the button chosen by the level's state appears
            // below.
            b->setVisible(false);
        }
        auto number = [n](Button* b) {
            if (auto* t = b ? qv::ui::seekByName<qv::ui::TextBMFont>(b, "BitmapFontLabel_10") : nullptr)
                t->setString(qv::format("%d", n));
        };
        switch (stateOf(n, progress)) {
            case LevelState::Completed: {
                if (!done) break;
                done->setVisible(true);
                number(done);
                Node* one = done->getChildByName("xingxingchengju_36");
                Node* two = done->getChildByName("xingxingchengju_36_0");
                Node* three = done->getChildByName("xingxingchengju_36_0_0");
                // Easy and Normal keep only the first star. VeryHard matches neither branch and
                // shows the stars as the layout has them.
                if (mode_ == Easy || mode_ == Normal) {
                    if (three) three->setVisible(false);
                    if (two) two->setVisible(false);
                } else if (mode_ == Hard) {
                    if (one) one->setVisible(false);
                    if (three) three->setPositionX(40);
                    if (two && three) two->setPosition(40, three->getPositionY());
                    if (two) two->setVisible(true);
                }
                done->addTouchEventListener(buttonHandler([this, n] { startLevel(n); }));
                break;
            }
            case LevelState::Next:
                if (!next) break;
                number(next);
                next->setVisible(true);
                next->addTouchEventListener(buttonHandler([this, n] { startNextLevel(n); }));
                break;
            case LevelState::Locked:
                if (!locked) break;
                number(locked);
                locked->setVisible(true);
                // The empty action means that a tap on a locked level starts nothing.
                locked->addTouchEventListener(buttonHandler({}));
                break;
        }
    }
}

void LevelLayer::startLevel(int level) {
    if (starting_) return;
    // Keeps the result of playLevel, so the list accepts another tap if the start was refused.
    starting_ = Navigator::current().playLevel(mode_, sceneIndex_, level, modeTitle_);
}

void LevelLayer::startNextLevel(int level) {
    Navigator& nav = Navigator::current();
    if (starting_ || nav.isSwitchPending()) return;
    qv::Sprite* card = qv::Sprite::create("guochang.png");
    ParentScene* host = ParentScene::hostOf(this);
    // Without the picture or a hosting scene there is no transition to run, and the level starts
    // at once.
    if (!card || !host) {
        startLevel(level);
        return;
    }
    const qv::Size v = qv::Director::getInstance()->getVisibleSize();
    addChild(card, zorder::kTransition);
    card->setPosition(v.width / 2, v.height / 2);
    card->setScale(0);
    card->runAction(qv::ScaleTo::create(0.3f, v.width / 50));
    // Nothing else opens while the card grows over the screen.
    starting_ = true;
    // The captured RefPtr keeps the list alive until the delayed call has run. starting_ must be
    // cleared before startLevel, which would otherwise return at its first line and never load the
    // level.
    nav.switchAfter(host, 0.3f, [this, self = qv::RefPtr<LevelLayer>(this), level] {
        starting_ = false;
        startLevel(level);
    });
}

void LevelLayer::close() {
    // A second call during the fade must not start another one.
    if (isClosing()) return;
    if (panel_) panel_->runAction(qv::FadeOut::create(1.0f));
    LayoutLayer::close();
}
