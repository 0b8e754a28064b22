#include "Classes/block/puzzle/GameScene.h"

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/LayoutLayer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/puzzle/CompletionPopup.h"
#include "Classes/block/puzzle/LevelLoader.h"
#include "Classes/block/sdk/FaceBookLoginLayer.h"
#include "Classes/block/sdk/FaceBookShareLayer.h"
#include "Classes/block/sdk/FacebookMgr.h"
#include "Classes/block/sdk/MoreGame.h"
#include "Classes/block/sdk/RateLayer.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "Classes/block/sdk/SetLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"

using namespace qv;
using qv::ui::Button;

namespace {
// Pop-ups that later screens bring; until they exist their openers say so and open nothing.
void notYet(const char* popup) {
    logInfo(std::string("GameScene: the ") + popup + " pop-up is not part of this build");
}
}  // namespace

// ------------------------------------------------------------------ construction

Scene* GameScene::createSceneWithHard(Difficulty d, int s, int level, std::string title) {
    Scene* scene = Scene::create();
    if (GameScene* g = createWithHard(d, s, level, std::move(title))) scene->addChild(g);
    return scene;
}

GameScene* GameScene::createWithHard(Difficulty d, int s, int level, std::string title) {
    auto* g = new GameScene();
    if (g->initWithHard(d, s, level, std::move(title))) {
        g->autorelease();
        return g;
    }
    delete g;
    return nullptr;
}

bool GameScene::initWithHard(Difficulty d, int s, int level, std::string title) {
    if (!ParentScene::init()) return false;
    difficulty = d;
    sceneIndex = s;
    levelNumber = level;
    modeTitle = std::move(title);
    initUi();
    return true;
}

Button* GameScene::button(const char* name) const {
    return buttonPanel ? dynamic_cast<Button*>(buttonPanel->getChildByName(name)) : nullptr;
}

void GameScene::initUi() {
    Size v = Director::getInstance()->getVisibleSize();
    CommonTool::getInstance()->currGameScene = this;

    touchBlocker = ui::Panel::create();
    touchBlocker->setContentSize(v);
    touchBlocker->setPosition(0, 0);
    touchBlocker->setTouchEnabled(true);
    addChild(touchBlocker, 9999);
    touchBlocker->setVisible(false);

    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);

    root = LayoutReader::createNode("CSBs/gameScene.csb");
    if (!root) root = Node::create();  // the reader logged why; the board still plays
    addChild(root, 3000);
    fitLayoutToScreen(root);
    timeline = LayoutReader::createTimeline("CSBs/gameScene.csb");
    if (timeline) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }

    const int language = state::Language.get();
    topPanel = root->getChildByName("Panel_4");
    if (topPanel) {
        levelLabel = dynamic_cast<ui::TextBMFont*>(topPanel->getChildByName("BitmapFontLabel_7"));
        if (levelLabel) levelLabel->setPositionY(v.height - 70 - (v.height - 1280) / 2);
        buttonPanel = topPanel->getChildByName("Panel_5");
    }
    if (buttonPanel) {
        buttonPanel->setPositionY(-(v.height - 1280) / 2);
        for (const char* n : {"Button_7_2", "Button_7_3", "Button_7_4", "Button_7_5"})
            if (Button* b = button(n)) b->setVisible(false);
    }
    if (language != 0) {
        if (Button* b = button("Button_7_1")) {
            b->loadTextureNormal(qv::format("picLaguages/%d/tip25.png", language));
            b->loadTexturePressed(qv::format("picLaguages/%d/tip25.png", language));
        }
        if (Button* b = button("Button_7_0")) {
            b->loadTextureNormal(qv::format("picLaguages/%d/next.png", language));
            b->loadTexturePressed(qv::format("picLaguages/%d/next.png", language));
        }
    }

    auto closing = [this] { return isPopupClosing(); };
    if (Button* b = button("Button_7"))
        b->addTouchEventListener(guardedButtonHandler(closing, GuardStyle::Silent, [this] { toggleMenu(); }));
    // These two also do nothing at all while their own pop-up is open.
    if (Button* b = button("Button_7_4"))
        b->addTouchEventListener(guardedButtonHandler(
            [this] { return isPopupClosing() || getChildByTag(gametag::kMoreGames); }, GuardStyle::Silent,
            [this] {
                removeLayer();
                if (MoreGame* more = MoreGame::create())
                    addChild(more, zorder::kMenuPopup, gametag::kMoreGames);
            }));
    if (Button* b = button("Button_7_5"))
        b->addTouchEventListener(guardedButtonHandler(
            [this] { return isPopupClosing() || getChildByTag(gametag::kSettings); }, GuardStyle::Silent,
            [this] {
                removeLayer();
                if (SetLayer* settings = SetLayer::create())
                    addChild(settings, zorder::kMenuPopup, gametag::kSettings);
            }));
    if (Button* b = button("Button_7_3"))
        b->addTouchEventListener(
            guardedButtonHandler(closing, GuardStyle::Silent, [this] { leaveForLevelSelection(); }));
    if (Button* b = button("Button_7_0"))
        b->addTouchEventListener(buttonHandler([this] {
            if (state::Coin.get() < 50 || !board) return;
            state::Coin.add(-50);
            board->nextLevelAction();
            SDKUtil::getInstance()->umUserEvent("use", "pass_through", 1, 50);
        }));
    if (Button* b = button("Button_7_2")) b->addTouchEventListener(buttonHandler([] { notYet("tasks"); }));

    hintPrice = 25;
    if (GlobalSchedule::getSaleTimes() <= 3599) {
        if (Button* b = button("Button_7_1")) {
            std::string pic =
                language != 0 ? qv::format("picLaguages/%d/tip12.png", language) : "thishibanjia.png";
            b->loadTextureNormal(pic);
            b->loadTexturePressed(pic);
        }
        hintPrice = 12;
    }
    if (Button* b = button("Button_7_1"))
        b->addTouchEventListener(buttonHandler([this] {
            const int price = hintPrice;
            if (!board || state::Coin.get() < price || !board->doPodintOut()) return;
            AchievementSystem::getInstance()->addTask(USE_TIPS_TASK, 1);
            SDKUtil::getInstance()->umUserEvent("use", "hint_of_props", 1, price);
            state::Coin.add(-price);
        }));

    if (topPanel) {
        if (Node* coins = topPanel->getChildByName("jingbi")) {
            coins->setPositionY(v.height - 90 - (v.height - 1280) / 2);
            coinLabel = dynamic_cast<ui::TextBMFont*>(coins->getChildByName("BitmapFontLabel_1_0"));
            if (coinLabel) coinLabel->setString(qv::format("%d", state::Coin.get()));
        }
    }

    if (Sprite* cover = Sprite::create("guochang.png")) {
        cover->setPosition(v.width / 2, v.height / 2);
        addChild(cover, 100000);
        cover->setScale(v.width / 50);
        cover->runAction(ScaleTo::create(0.3f, 0.0f));
    }

    state::lastHard.set(difficulty);
    state::lastScene.set(sceneIndex);
    scheduleUpdate();

    freeHintButton = Button::create(qv::format("picLaguages/%d/freeTishi.png", language),
                                    qv::format("picLaguages/%d/freeTishi.png", language),
                                    qv::format("picLaguages/%d/freeTishi2.png", language));
    if (freeHintButton) {
        freeHintButton->setAnchorPoint({0, 0.5f});
        freeHintButton->setPosition(0, v.height - 300);
        addChild(freeHintButton, 200);
        freeHintButton->addTouchEventListener(buttonHandler(
            [this] { SDKUtil::getInstance()->playVideo(this, &GameScene::playVideoCallBack, 0); }));
    }

    resetButton = Button::create("backButton.png", "backButton.png");
    if (resetButton) {
        resetButton->setAnchorPoint({1, 0.5f});
        resetButton->setPosition(v.width, v.height * 0.234375f);
        resetButton->setScale(0.75f);
        addChild(resetButton, 2000);
        resetButton->addTouchEventListener(buttonHandler([this] {
            if (board && !board->returning) board->reTry();
        }));
    }

    SDKUtil::getInstance()->hasVideo(this, &GameScene::hasVideoCallback, 0);
    ShowMap();
}

// ------------------------------------------------------------------ levels

void GameScene::ShowMap() {
    SDKUtil::getInstance()->dataPoint(
        "guanqiandadian",
        qv::format("%d", state::firstDay.get() - CommonTool::getInstance()->getDayTime() + 1).c_str(),
        qv::format("%d-%d-%d", difficulty + 1, sceneIndex + 1, levelNumber).c_str());
    if (touchBlocker) touchBlocker->setVisible(false);
    if (buttonPanel) buttonPanel->setVisible(true);
    if (resetButton) resetButton->setVisible(true);
    if (freeHintButton) freeHintButton->setVisible(true);
    if (levelLabel) levelLabel->setString(qv::format("%d-%d", sceneIndex + 1, levelNumber));

    LevelLoadResult loaded = loadLevel(difficulty, sceneIndex, levelNumber);
    if (!loaded.level) {
        onLevelLoadFailed(loaded.error);
        return;
    }
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("GameHex.plist", "GameHex.png");
    if (Node* old = getChildByTag(gametag::kBoard)) removeChild(old);
    board = BlockGame::creatWithLevel(levelNumber, loaded.level->board, loaded.level->tray);
    if (!board) {
        onLevelLoadFailed("xml level " + std::to_string(levelNumber) + ": the board could not be built");
        return;
    }
    board->setCallbacks({[this] { blockControlsForCompletion(); }, [this] { showTouchBlocker(); },
                         [this] { openCompletionPopup(); }});
    BlockGame::m_level = levelNumber;
    board->mode = difficulty;
    board->sceneIndex = sceneIndex;
    board->setPosition(0, 0);
    addChild(board, zorder::kBoard, gametag::kBoard);
}

// A level that cannot be loaded never builds a board. Until the level selection exists
// the player is taken to the first level of Easy; when that one fails too, the game ends
// with the reason in the log. The change happens on the next frame of this screen, so a
// screen that fails while it is being built is on stage before it is replaced.
void GameScene::onLevelLoadFailed(const std::string& error) {
    if (Node* old = getChildByTag(gametag::kBoard)) removeChild(old);
    board = nullptr;
    if (difficulty == Easy && sceneIndex == 0 && levelNumber == 1) {
        logError("cannot load level: " + error + "; it is the first level, quitting");
        Director::getInstance()->end(1, "the game did not start: cannot load the first level: " + error);
        return;
    }
    logError("cannot load level: " + error);
    scheduleOnce(
        [this](float) { Director::getInstance()->replaceScene(createSceneWithHard(Easy, 0, 1, modeTitle)); },
        0.0f, "levelFallback");
}

void GameScene::update(float) {
    if (coinLabel) coinLabel->setString(qv::format("%d", state::Coin.get()));
}

// ------------------------------------------------------------------ controls

void GameScene::blockControlsForCompletion() {
    if (buttonPanel) buttonPanel->setVisible(false);
    showTouchBlocker();
    if (resetButton) resetButton->setVisible(false);
    if (freeHintButton) freeHintButton->setVisible(false);
}

void GameScene::showTouchBlocker() {
    if (touchBlocker) touchBlocker->setVisible(true);
}

void GameScene::openCompletionPopup() {
    const state::BoolKey medal = state::sceneMedal(difficulty, sceneIndex);
    switch (completionPopup(BlockGame::m_level, medal.get(), GlobalSchedule::getRateTimes())) {
        case CompletionPopup::SceneCompletion:
            goldLayer();
            medal.set(true);
            break;
        case CompletionPopup::Victory:
            winLayer();
            break;
        case CompletionPopup::Rating:
            rateLayer();
            GlobalSchedule::resetRateTimes();
            break;
    }
}

void GameScene::toggleMenu() {
    const char* folded[] = {"Button_7_2", "Button_7_3", "Button_7_4", "Button_7_5"};
    if (!menuOpen) {
        if (timeline) timeline->play(0, 40, false);
        for (const char* n : folded)
            if (Button* b = button(n)) b->setVisible(true);
        for (const char* n : {"Button_7_0", "Button_7_1"})
            if (Button* b = button(n)) b->setVisible(false);
        menuOpen = true;
        if (CommonTool::getInstance()->isCoinVideoReady()) {
            notYet("video coins");
        } else if (FacebookMgr::GetInstance()->IsLogin()) {
            if (auto* share = FaceBookShareLayer::create())
                addChild(share, zorder::kMenuPopup, gametag::kFacebookShare);
        } else if (auto* login = FaceBookLoginLayer::create()) {
            addChild(login, zorder::kMenuPopup, gametag::kFacebookLogin);
        }
    } else {
        if (timeline) timeline->play(60, 100, false);
        for (const char* n : folded)
            if (Button* b = button(n)) b->setVisible(false);
        for (const char* n : {"Button_7_0", "Button_7_1"})
            if (Button* b = button(n)) b->setVisible(true);
        menuOpen = false;
        removeLayer();
    }
}

void GameScene::removeLayer() {
    // The menu's pop-ups close with their own animation (the closing protocol).
    for (int tag : gametag::kMenuPopups) {
        Node* n = getChildByTag(tag);
        if (!n) continue;
        if (auto* popup = dynamic_cast<LayoutLayer*>(n))
            popup->close();
        else
            n->removeFromParent();
    }
}

// The home screen and its level selection come with a later build; until then the way
// out is refused with a log line and the player stays on the level, with nothing lost.
bool GameScene::leaveForLevelSelection() {
    CommonTool::getInstance()->homeLayerFlag = 6;
    logInfo("GameScene: the level selection is not part of this build; staying on the level");
    return false;
}

void GameScene::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::BACK) return;
    for (int tag : gametag::kBackKeyPopups) {
        if (Node* n = getChildByTag(tag)) {
            // Removed at once, so a closing animation in progress never ends: clear the flag.
            n->removeFromParent();
            setPopupClosing(false);
            return;
        }
    }
    if (!leaveForLevelSelection()) return;
    if (keyListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
        keyListener = nullptr;
    }
}

void GameScene::winLayer() {
    notYet("victory");
}
// The rating pop-up is always followed by the victory screen, so the win is recorded.
void GameScene::rateLayer() {
    if (RateLayer* rate = RateLayer::create([this] { winLayer(); })) addChild(rate, zorder::kPopup);
}
void GameScene::goldLayer() {
    notYet("scene completion");
}

void GameScene::onExit() {
    ParentScene::onExit();
    if (CommonTool::getInstance()->currGameScene == this) CommonTool::getInstance()->currGameScene = nullptr;
}

void GameScene::playVideoCallBack() {
    state::hitsVideoTimes.add(1);
    SDKUtil::getInstance()->umUserEvent("onEvent", "look_video_get_hint", 1, 0);
    if (board) board->doPodintOut();
    if (!CommonTool::getInstance()->isHitsVideoReady() && freeHintButton) {
        freeHintButton->setEnabled(false);
        freeHintButton->setOpacity(100);
    }
}

bool GameScene::hasVideoCallback(int result) {
    if ((result == 0 || !CommonTool::getInstance()->isHitsVideoReady()) && freeHintButton) {
        freeHintButton->setEnabled(false);
        freeHintButton->setOpacity(100);
    }
    return true;
}
