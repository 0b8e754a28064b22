/*
 * Shows the five scenes of one mode and leads on to the level selection. initWithDifficulty stores
 * the mode and its title, then initUi builds the rows; fillScene reads one row's marker, badge and
 * progress from the stored state, both at the first build and each time a refresh notice arrives.
 * A touched scene goes to onScene, which opens the unlock pop-up above the list or lets the list
 * play its exit and be replaced after a delay. modeTitle_ holds a picture path with language 0 and
 * readable text otherwise, so the code that shows it has to check the language.
 */
#include "Classes/block/navigation/DifficultyLevel.h"

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Navigator.h"
#include "Classes/block/frame/ParentScene.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/navigation/LevelLayer.h"
#include "Classes/block/navigation/UnlockLayer.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/base/StringFormat.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"

using qv::Node;
using qv::ui::Widget;

namespace {
// The word before the scene number when the list is refreshed, by "Language".
const char* refreshWord(int language) {
    // The caller appends the scene number directly: language 2 and the third scene give "Szenen3".
    // An unlisted language gets an empty word, which leaves the bare number.
    switch (language) {
        case 1:
            return "SCENES";
        case 2:
            return "Szenen";
        case 3:
            return "scènes";
        case 4:
            return "scene";
        case 5:
            return "ฉาก";
        default:
            return "";
    }
}

const qv::Color4B kCocoa{107, 62, 38, 255};
// Indexed by mode in the same order as kTitlePictures; defaultModeTitle checks the range 0 to 3
// for both.
constexpr const char* kNameKeys[4] = {"Easy_Mode", "Normal_mode", "Hard_mode", "Difficulty_mode"};
constexpr const char* kTitlePictures[4] = {
    "CSBs/01shouye/jiandanmoshi2.png",
    "CSBs/01shouye/putoumoshi2.png",
    "CSBs/01shouye/kuannanmoshi2.png",
    "CSBs/01shouye/teinanmoushi2.png",
};

// Sprites and image views both show pictures in the layouts.
void setPicture(Node* node, const std::string& picture) {
    // A null node passes both casts as null and nothing happens, so callers may hand over the
    // result of a search unchecked.
    if (auto* image = dynamic_cast<qv::ui::ImageView*>(node))
        image->loadTexture(picture);
    else if (auto* sprite = dynamic_cast<qv::Sprite*>(node))
        sprite->setTexture(picture);
}
}  // namespace

DifficultyLevel* DifficultyLevel::createWithDifficulty(Difficulty mode, std::string modeTitle) {
    auto* list = new DifficultyLevel();
    // On failure the list is not in the autorelease pool yet, so it is deleted here and the caller
    // gets null.
    if (!list->initWithDifficulty(mode, std::move(modeTitle))) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool DifficultyLevel::initWithDifficulty(Difficulty mode, std::string modeTitle) {
    if (!LayoutLayer::init()) return false;
    mode_ = mode;
    // An empty title, as the mode selection returns for a mode it has no name for, falls back to
    // the default.
    modeTitle_ = modeTitle.empty() ? defaultModeTitle(mode) : std::move(modeTitle);
    // Must come after the two assignments above, since the rows depend on mode_ and the title on
    // modeTitle_.
    initUi();
    return true;
}

std::string DifficultyLevel::defaultModeTitle(int mode) {
    if (mode < 0 || mode > 3) return {};
    // The result is a picture path with language 0 and a translated name otherwise. Callers choose
    // between setPicture and a label by the same test.
    if (state::Language.get() == 0) return kTitlePictures[mode];
    return CommonTool::getInstance()->getStringByKey(kNameKeys[mode]);
}

const char* DifficultyLevel::badgePicture(int mode, int scene) {
    // The lock is tested first, so a locked scene shows the padlock even if a medal is stored for
    // it.
    if (state::sceneLocked(mode, scene).get()) return "CSBs/02shouye/suo.png";
    if (state::sceneMedal(mode, scene).get()) return "CSBs/gonggong/jiangpai03.png";
    return "CSBs/gonggong/jiangpai02 (2).png";
}

void DifficultyLevel::initUi() {
    if (state::changjingTouchGuard(mode_).get() && state::NewUser.get() == 1) {
        // Clearing the guard before sending makes this a single report per mode, and only for new
        // users.
        state::changjingTouchGuard(mode_).set(false);
        SDKUtil::dataPoint("changjing_yemian", qv::format("%d", int(mode_)).c_str(), "1");
    }

    if (loadLayout("CSBs/02ShouYe.csb", zorder::kSelection)) playOnce(0, 60);
    setCloseRange(100, 160);
    panel_ = find<Widget>("Panel_1");

    const int language = state::Language.get();
    for (int s = 0; s < 5; ++s) {
        if (language != 0)
            setSceneLabel(s,
                          CommonTool::getInstance()->getStringByKey("Scene_Layer") + std::to_string(s + 1));
        if (auto* e = find<Widget>(qv::format("changji%d", s + 1)))
            e->addTouchEventListener([this, s](qv::Ref*, Widget::TouchEventType type) {
                // Reacts to touch-down, so onScene has to drop repeated touches itself.
                if (type == Widget::TouchEventType::BEGAN) onScene(s);
            });
        fillScene(s);
    }

    if (Node* title = find("changjing01_15")) {
        if (language != 0) {
            auto* label = qv::Label::createWithTTF(modeTitle_, "fonts/tahomabd.ttf", 40, qv::Size(),
                                                   qv::TextHAlignment::CENTER, qv::TextVAlignment::CENTER);
            label->setPosition(title->getPosition());
            label->setName("modeTitle");
            // The hidden picture still grows in and shrinks away with its ribbon (the
            // layout's animation); the text takes its scale every frame, at its size at rest.
            constexpr float kTitleScaleAtRest = 0.8f;  // the picture's scale in the layout
            // At rest the picture's 0.8 gives the text 0.8 / 0.8 = 1; halfway through growing, a
            // picture at 0.4 gives 0.5.
            auto follow = [label, title](float) { label->setScale(title->getScale() / kTitleScaleAtRest); };
            // Applied once at once, so the text does not appear at full size before the first
            // scheduled call.
            follow(0);
            // Scheduled on the label itself, so the updates stop when the label goes.
            label->schedule(follow, "followTitle");
            if (title->getParent())
                title->getParent()->addChild(label, title->getLocalZOrder() + zorder::kJustAbove);
            // The picture is hidden and not removed, because follow keeps reading its scale.
            title->setVisible(false);
        } else {
            setPicture(title, modeTitle_);
        }
    }

    qv::NotificationCenter::getInstance()->addObserver(
        this, [this](qv::Ref* o) { getNotification(o); }, notify::kRefreshScenes);
}

void DifficultyLevel::fillScene(int s) {
    // Rows are named from 1 and scenes counted from 0: scene 0 is "changji1".
    auto* e = find<Widget>(qv::format("changji%d", s + 1));
    if (!e) return;
    Node* marker = qv::ui::seekNodeByName(e, "shangciyouwan_0");
    if (marker) {
        setPicture(qv::ui::seekNodeByName(marker, "shangchiyouwan_1"),
                   qv::format("picLaguages/%d/shangchiyouwan.png", state::Language.get()));
        // The marker needs both values to match, so it appears on one scene at most, and on none
        // in a mode other than the one played last.
        marker->setVisible(state::lastHard.get() == mode_ && state::lastScene.get() == s);
    }
    Node* badge = qv::ui::seekNodeByName(e, "jiangpai_da_10");
    // Has to come before the badge is chosen, or the first scene of Easy could still be drawn with
    // a padlock.
    if (mode_ == Easy && s == 0) state::sceneLocked(Easy, 0).set(false);
    if (badge) setPicture(badge, badgePicture(mode_, s));
    // Progress is shown out of 50, for example "12/50".
    if (auto* progress = qv::ui::seekByName<qv::ui::TextBMFont>(e, "BitmapFontLabel_2"))
        progress->setString(qv::format("%d/%d", state::sceneProgress(mode_, s).get(), 50));
}

void DifficultyLevel::setSceneLabel(int s, const std::string& text) {
    auto* e = find<Widget>(qv::format("changji%d", s + 1));
    Node* name = e ? qv::ui::seekNodeByName(e, "Image_2") : nullptr;
    if (!name) return;
    name->setVisible(false);
    // A label from an earlier call is found by its name and only gets new text, so repeated
    // refreshes do not stack labels on top of each other.
    if (auto* label = dynamic_cast<qv::Label*>(e->getChildByName("sceneName"))) {
        label->setString(text);
        return;
    }
    auto* label = qv::Label::createWithTTF(text, "fonts/tahomabd.ttf", 30, qv::Size(),
                                           qv::TextHAlignment::LEFT, qv::TextVAlignment::CENTER);
    // Anchor and position are copied from the hidden picture, so the text stands where the picture
    // stood.
    label->setAnchorPoint(name->getAnchorPoint());
    label->setPosition(name->getPosition());
    label->setTextColor(kCocoa);
    label->setName("sceneName");
    e->addChild(label, zorder::kTextOverPicture);
}

void DifficultyLevel::reflashScenes() {
    const int language = state::Language.get();
    for (int s = 0; s < 5; ++s) {
        fillScene(s);
        // With language 0 the names remain pictures. In the other languages the text now comes
        // from refreshWord, not from the string table used at the first build.
        if (language != 0) setSceneLabel(s, std::string(refreshWord(language)) + std::to_string(s + 1));
    }
}

void DifficultyLevel::getNotification(qv::Ref*) {
    reflashScenes();
}

void DifficultyLevel::onScene(int s) {
    playEffectIfSoundOn("button.ogg");
    // The guard is indexed by scene alone, so a report made in one mode also uses it up for the
    // same scene in the others.
    if (state::guanqiaTouchGuard(s).get() && state::NewUser.get() == 1) {
        state::guanqiaTouchGuard(s).set(false);
        SDKUtil::dataPoint("guanqia_yemian_touch", qv::format("%d", int(mode_) + 1).c_str(),
                           qv::format("%d", s + 1).c_str());
    }
    ParentScene* host = ParentScene::hostOf(this);
    Navigator& nav = Navigator::current();
    // A list on its way out (closing, or a switch already counting down) opens nothing.
    if (!host || isClosing() || nav.isSwitchPending()) return;
    // A locked scene keeps the list where it is and opens the unlock pop-up for exactly this mode
    // and scene, unless one is already up.
    if (state::sceneLocked(mode_, s).get()) {
        if (!host->getChildByTag(LAYER_UNLOCK))
            if (UnlockLayer* unlock = UnlockLayer::createByDifficulty(mode_, s))
                nav.open(host, unlock, zorder::kSelection, LAYER_UNLOCK);
        return;
    }
    // The same frames that setCloseRange names for closing, so choosing a scene looks like leaving
    // the list.
    playOnce(100, 160);
    // Blocks further scene touches during the second before the switch; isSwitchPending above
    // catches those that still arrive.
    if (panel_) panel_->setEnabled(false);
    // This list leaves with the switch; the switch keeps it until then.
    nav.switchAfter(host, 1.0f, [this, self = qv::RefPtr<DifficultyLevel>(this), host, s] {
        if (panel_) panel_->setEnabled(true);
        // The level selection is opened before the list removes itself, and it receives the title
        // in the form it is held here, path or text.
        if (LevelLayer* levels = LevelLayer::createWithDifficulty(mode_, modeTitle_, s))
            Navigator::current().open(host, levels, zorder::kSelection, LAYER_LEVELS);
        removeFromParent();
    });
}

void DifficultyLevel::close() {
    LayoutLayer::close();
}

void DifficultyLevel::onExit() {
    LayoutLayer::onExit();
    // The registered function captures this, so the observer has to go when the list leaves the
    // scene.
    qv::NotificationCenter::getInstance()->removeObserver(this, notify::kRefreshScenes);
}
