/*
 * Fills a loaded layout once with the stored grade and the progress towards the next one, then
 * swaps the pictures that contain words for labels when the language is not 0. init() loads the
 * layout before initUi() looks up its nodes by name, and a node that is not found is skipped. The
 * native event added by the opening animation's callback is paired with hideNative, which both
 * close() and onExit() call.
 */
#include "Classes/block/goals/GradeLayer.h"

#include <algorithm>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"

GradeLayer* GradeLayer::create() {
    return qv::createAndInit<GradeLayer>();
}

bool GradeLayer::init() {
    if (!BaseLayer::init()) return false;
    playEffectIfSoundOn("sounds/audio_gameover_in.ogg");
    // Without the layout there is nothing to fill or to close with, so creation fails here.
    if (!loadLayout("CSBs/05dengjijiemian.csb", zorder::kPopupLayout)) return false;
    initUi();
    return true;
}

void GradeLayer::initUi() {
    playOnce(0, 60, [] { SDKUtil::addNativeEvent(NATIVE_VICTORY); });
    setCloseRange(100, 140);

    auto* panel = find<qv::ui::Widget>("Panel_4");
    auto* closeButton = find<qv::ui::Button>("Button_16");
    // The panel and the close button take no touches for the first half second, so a tap meant for
    // the screen below does not close the pop-up at once.
    if (panel) panel->setEnabled(false);
    if (closeButton) closeButton->setEnabled(false);
    runAction(qv::Sequence::create(qv::DelayTime::create(0.5f), qv::CallFunc::create([panel, closeButton] {
                                       if (panel) panel->setEnabled(true);
                                       if (closeButton) closeButton->setEnabled(true);
                                   })));
    for (const char* name : {"Button_16", "Button_8"}) {
        auto* button = find<qv::ui::Button>(name);
        onButton(name, [this, button] {
            // Disabled on the first tap, so the same button cannot ask for a second close.
            if (button) button->setEnabled(false);
            close();
        });
    }

    // A stored grade above 45 (a broken store) is shown as 45.
    int grade = std::clamp(state::User_Grade.get(), 0, 45);
    qv::Node* badge = find("dengjihenxian_1");
    auto* gradeNumber = find<qv::ui::TextBMFont>("BitmapFontLabel_1_0_0");
    if (gradeNumber) gradeNumber->setString(qv::format("%d", grade));
    // Stars gathered within the current step and the size of that step. With 3 of 5 the text reads
    // "3/5" and the bar stands at 60; the casts to float matter, as integer division would give 0.
    CommonTool::GradeStep step = CommonTool::storedGradeStep();
    if (qv::Node* group = find("chengjiu")) {
        if (auto* text = qv::ui::seekByName<qv::ui::TextBMFont>(group, "BitmapFontLabel_1_0"))
            text->setString(qv::format("%d/%d", step.done, step.size));
        if (auto* bar = qv::ui::seekByName<qv::ui::LoadingBar>(group, "LoadingBar_2"))
            bar->setPercent(float(step.done) / float(step.size) * 100.0f);
    }

    int language = state::Language.get();
    // Language 0 keeps the pictures of the layout. Everything below runs for the other languages
    // only, so code needed by all of them belongs above this line.
    if (language == 0) return;
    CommonTool* tool = CommonTool::getInstance();
    const qv::Color4B ink(33, 35, 90, 255);
    if (qv::Node* title = find("changjing01_15")) {
        title->setVisible(false);
        auto* label = qv::Label::createWithTTF(tool->getStringByKey("Grade_Title"), "fonts/tahomabd.ttf", 40);
        label->setName("titleText");
        // Long translations shrink to stay on the ribbon's plate.
        if (float w = label->getContentSize().width; w > 300) label->setScale(300 / w);
        label->setPosition(title->getPosition());
        (panel ? static_cast<qv::Node*>(panel) : layoutRoot())
            ->addChild(label, title->getLocalZOrder() + zorder::kJustAbove);
    }
    qv::Node* word = find("ji_7");
    // Word and number trade places. The label must take the number's position before the number
    // moves: with the word at x 10 and the number at x 60, the label ends at 60 and the number at
    // 10. In the other order both would land on 10.
    if (word && badge && gradeNumber) {
        word->setVisible(false);
        auto* label = qv::Label::createWithTTF(tool->getStringByKey("Grade_Dengji"), "fonts/tahoma.ttf", 30);
        label->setName("gradeText");
        label->setTextColor(ink);
        label->setPosition(gradeNumber->getPosition());
        badge->addChild(label, gradeNumber->getLocalZOrder());
        gradeNumber->setPosition(word->getPosition());
    }
    if (qv::Node* explanation = find("shenjijiangli_4")) {
        explanation->setVisible(false);
        auto* label = qv::Label::createWithTTF(tool->getStringByKey("Grade_ShuoMing"), "fonts/tahoma.ttf", 20,
                                               qv::Size(), qv::TextHAlignment::CENTER);
        label->setName("explanationText");
        label->setTextColor(ink);
        label->setPosition(explanation->getPosition());
        (panel ? static_cast<qv::Node*>(panel) : layoutRoot())
            ->addChild(label, explanation->getLocalZOrder() + zorder::kJustAbove);
    }
    if (auto* ok = find<qv::ui::Button>("Button_8")) {
        // Language 2 gives "picLaguages/2/ok.png", used for the normal and the pressed state
        // alike.
        std::string image = qv::format("picLaguages/%d/ok.png", language);
        ok->loadTextureNormal(image);
        ok->loadTexturePressed(image);
    }
}

void GradeLayer::close() {
    // A repeated call while the closing is under way does nothing.
    if (isClosing()) return;
    SDKUtil::hideNative(NATIVE_VICTORY);
    BaseLayer::close();
}

void GradeLayer::onExit() {
    BaseLayer::onExit();
    // Repeated here because the layer can also leave the scene without close(), for example
    // together with its parent.
    SDKUtil::hideNative(NATIVE_VICTORY);
}
