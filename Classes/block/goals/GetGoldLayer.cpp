/*
 * Shows a congratulation screen after a won level, records the win and presents the grade it led
 * to. create stores the level's context before init, because initUi needs it to record the win and
 * to wire the next button. recordWin comes before the grade and progress are read from the store,
 * and its result decides whether coins fly in. The coins are already paid at that point, so the
 * flight only displays them.
 */
#include "Classes/block/goals/GetGoldLayer.h"

#include <algorithm>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextBMFont.h"

using namespace qv;

GetGoldLayer* GetGoldLayer::create(LevelContext level) {
    auto* layer = new GetGoldLayer();
    // Must come before init, which runs initUi and reads the mode, scene and level from it.
    layer->level_ = std::move(level);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool GetGoldLayer::init() {
    if (!BaseLayer::init()) return false;
    initUi();
    return true;
}

namespace {
// Puts a text in place of a picture that is a direct child of the panel, at the same position and
// depth. Does nothing when the panel or the picture is missing. An empty area sets no fixed text
// box.
void replaceByLabel(Node* panel, const char* pictureName, const std::string& text, float size, Size area = {},
                    Color3B colour = Color3B::WHITE) {
    Node* picture = panel ? panel->getChildByName(pictureName) : nullptr;
    if (!picture) return;
    picture->setVisible(false);
    Label* label = Label::createWithTTF(text, "fonts/tahomabd.ttf", size, area, TextHAlignment::CENTER);
    if (!label) return;
    label->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    label->setPosition(picture->getPosition());
    panel->addChild(label, picture->getLocalZOrder());
}
}  // namespace

void GetGoldLayer::initUi() {
    const Size v = Director::getInstance()->getVisibleSize();
    const int language = state::Language.get();
    playEffectIfSoundOn("sounds/unlock.ogg");
    if (!loadLayout("CSBs/14gongxi.csb", zorder::kPopupLayout)) return;
    playOnce(0, 60, [this] {
        if (timeline()) timeline()->play(60, 740, true);
    });

    Node* panel = find("Panel_4");
    if (auto* p = dynamic_cast<ui::Widget*>(panel)) {
        p->setEnabled(false);
        // The half-second lock runs as an action of the panel itself, so the captured pointer is
        // valid whenever the call-back runs.
        p->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([p] { p->setEnabled(true); })));
    }
    auto* next = panel ? dynamic_cast<ui::Button*>(panel->getChildByName("Button_8")) : nullptr;
    if (next)
        next->addTouchEventListener(buttonHandler([this] {
            // The caller supplies the way out; with none set, the button does nothing.
            if (level_.leaveScene) level_.leaveScene();
        }));

    // The victory screen's bookkeeping, without the level task.
    const LevelWin win = recordWin(level_.mode, level_.sceneIndex, level_.level, false);
    // The grade reward was paid with the rise; a second later it flies in. Gone before that
    // (the screen replaced), the coins are the player's all the same.
    if (win.gradeCoins > 0) {
        // The height follows the centred layout: on a screen 1480 high the start is 863 + 100 =
        // 963.
        const Vec2 start(400, 863 + (v.height - 1280) / 2);
        const int coins = win.gradeCoins;
        // createPrepaid, not createWithCoin, which would pay a second time. With 110 coins stored
        // and 10 of them from this reward, the counter starts at 100 and climbs to 110.
        runAction(Sequence::create(DelayTime::create(kRewardDelay), CallFunc::create([this, start, coins] {
                                       if (FlyCoinLayer* flight = FlyCoinLayer::createPrepaid(coins, start))
                                           addChild(flight, zorder::kReward);
                                   })));
    }

    // Read after recordWin, so badge and progress are taken from the store as the win left it.
    if (panel) {
        if (Node* badge = panel->getChildByName("dengjihenxian_1"))
            if (auto* g = dynamic_cast<ui::TextBMFont*>(badge->getChildByName("BitmapFontLabel_1_0_0")))
                // A stored grade above 45 (a broken store) is shown as 45.
                g->setString(qv::format("%d", std::clamp(state::User_Grade.get(), 0, 45)));
        if (Node* area = panel->getChildByName("chengjiu"))
            if (auto* s = dynamic_cast<ui::TextBMFont*>(area->getChildByName("BitmapFontLabel_1_0"))) {
                const CommonTool::GradeStep step = CommonTool::storedGradeStep();
                s->setString(qv::format("%d/%d", step.done, step.size));
            }
    }
    // Language 0 keeps the layout's own pictures; the others get translated labels and a button
    // image from their numbered folder.
    if (language != 0 && panel) {
        CommonTool* tool = CommonTool::getInstance();
        replaceByLabel(panel, "changjing01_15", tool->getStringByKey("GongXi"), 40);
        replaceByLabel(panel, "shenjijiangli_4", tool->getStringByKey("get_gold"), 22, Size(500, 100),
                       Color3B{33, 35, 90});
        if (next) {
            next->loadTextureNormal(qv::format("picLaguages/%d/nextGuan.png", language));
            next->loadTexturePressed(qv::format("picLaguages/%d/nextGuan.png", language));
        }
    }
}
