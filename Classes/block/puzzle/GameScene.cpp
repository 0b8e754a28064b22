#include "Classes/block/puzzle/GameScene.h"

#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/GlobalSchedule.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Navigator.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/GetGoldLayer.h"
#include "Classes/block/navigation/LevelWin.h"
#include "Classes/block/navigation/WinLayer.h"
#include "Classes/block/puzzle/CompletionPopup.h"
#include "Classes/block/puzzle/LevelLoader.h"
#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "Classes/block/sdk/RateLayer.h"
#include "Classes/block/sdk/SDKUtil.h"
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
    difficulty_ = d;
    sceneIndex_ = s;
    levelNumber_ = level;
    modeTitle_ = std::move(title);
    initUi();
    return true;
}

Button* GameScene::button(const char* name) const {
    return buttonPanel_ ? dynamic_cast<Button*>(buttonPanel_->getChildByName(name)) : nullptr;
}

void GameScene::initUi() {
    initTouchBlocker();
    initKeyListener();
    initLayout();
    initMenu();
    initHintAndSkip();
    initTransition();
    state::lastHard.set(difficulty_);
    state::lastScene.set(sceneIndex_);
    scheduleUpdate();
    initSideButtons();
    SDKUtil::getInstance()->hasVideo(this, &GameScene::hasVideoCallback, 0);
    ShowMap();
    // What a win opens next: the small pictures decode on the loader thread meanwhile, not
    // in the frame that builds the victory screen.
    for (const char* layout : {"CSBs/15shengli.csb", "CSBs/taskNode.csb"})
        qv::LayoutReader::prefetchPictures(layout);
}

void GameScene::initTouchBlocker() {
    touchBlocker_ = ui::Panel::create();
    touchBlocker_->setContentSize(Director::getInstance()->getVisibleSize());
    touchBlocker_->setPosition(0, 0);
    touchBlocker_->setTouchEnabled(true);
    addChild(touchBlocker_, zorder::kTouchBlocker);
    touchBlocker_->setVisible(false);
}

void GameScene::initKeyListener() {
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
}

// The layout is authored for 800 x 1280 and fitted like a pop-up: on tall screens it is
// moved up by half the extra height, on wider ones scaled into the play area. The top bar
// and the level label then go to the top of the play area and the button panel to its
// bottom, so they touch the screen's edges; the top bar's band spans the whole width.
void GameScene::initLayout() {
    const rules::PlayArea play = rules::playArea(Director::getInstance()->getVisibleSize());
    const float lift =
        (play.size.height - rules::kDesignSize.height) / 2;  // the root_'s height in the play area
    auto layoutY = [lift](float playY) { return playY - lift; };

    root_ = LayoutReader::createNode("CSBs/gameScene.csb");
    if (!root_) root_ = Node::create();  // the reader logged why; the board_ still plays
    addChild(root_, zorder::kGameLayout);
    fitLayoutToScreen(root_);
    timeline_ = LayoutReader::createTimeline("CSBs/gameScene.csb");
    if (timeline_) {
        root_->runAction(timeline_);
        timeline_->gotoFrameAndPause(0);
    }

    topPanel_ = root_->getChildByName("Panel_4");
    if (!topPanel_) return;
    levelLabel_ = dynamic_cast<ui::TextBMFont*>(topPanel_->getChildByName("BitmapFontLabel_7"));
    if (levelLabel_) levelLabel_->setPositionY(layoutY(play.size.height - 70));
    buttonPanel_ = topPanel_->getChildByName("Panel_5");
    if (buttonPanel_) buttonPanel_->setPositionY(layoutY(0));
    if (Node* coins = topPanel_->getChildByName("jingbi")) {
        coins->setPositionY(layoutY(play.size.height - 90));
        if (Node* band = coins->getChildByName("topBar")) band->setScaleX(band->getScaleX() / play.scale);
        coinLabel_ = dynamic_cast<ui::TextBMFont*>(coins->getChildByName("BitmapFontLabel_1_0"));
        showCoinCount(coinLabel_, state::Coin.get());
    }
}

void GameScene::initMenu() {
    menu_ = std::make_unique<GameMenu>(*this, buttonPanel_, timeline_, [this] { leaveForLevelSelection(); });
}

// The skip and the paid hint; the hint's price is fixed for the life of the screen.
void GameScene::initHintAndSkip() {
    const int language = state::Language.get();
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
    if (Button* b = button("Button_7_0"))
        b->addTouchEventListener(buttonHandler([this] {
            if (!board_ ||
                !payer::spend(economy::kSkipPrice, {}, {{"use", "pass_through", 1, economy::kSkipPrice}}))
                return;
            board_->nextLevelAction();
        }));

    hintPrice_ = economy::hintPrice(GlobalSchedule::getSaleTimes());
    if (hintPrice_ == economy::kSaleHintPrice) {
        if (Button* b = button("Button_7_1")) {
            std::string pic =
                language != 0 ? qv::format("picLaguages/%d/tip12.png", language) : "thishibanjia.png";
            b->loadTextureNormal(pic);
            b->loadTexturePressed(pic);
        }
    }
    if (Button* b = button("Button_7_1"))
        b->addTouchEventListener(buttonHandler([this] {
            const int price = hintPrice_;
            if (!board_ || state::Coin.get() < price || !board_->doPodintOut()) return;
            payer::spend(price, [] { AchievementSystem::getInstance()->addTask(USE_TIPS_TASK, 1); },
                         {{"use", "hint_of_props", 1, price}});
        }));
}

// Both sit on the screen's side edges, at their heights in the play area.
void GameScene::initSideButtons() {
    const Size v = Director::getInstance()->getVisibleSize();
    const rules::PlayArea play = rules::playArea(v);
    const int language = state::Language.get();
    freeHintButton_ = Button::create(qv::format("picLaguages/%d/freeTishi.png", language),
                                     qv::format("picLaguages/%d/freeTishi.png", language),
                                     qv::format("picLaguages/%d/freeTishi2.png", language));
    if (freeHintButton_) {
        freeHintButton_->setAnchorPoint({0, 0.5f});
        freeHintButton_->setPosition(0, play.toScreen({0, play.size.height - 300}).y);
        freeHintButton_->setScale(play.scale);
        addChild(freeHintButton_, zorder::kFreeHint);
        freeHintButton_->addTouchEventListener(buttonHandler([this] {
            hintVideo_.start();
            SDKUtil::getInstance()->playVideo(this, &GameScene::playVideoCallBack, 0);
        }));
    }

    resetButton_ = Button::create("backButton.png", "backButton.png");
    if (resetButton_) {
        resetButton_->setAnchorPoint({1, 0.5f});
        resetButton_->setPosition(v.width, play.toScreen({0, play.size.height * 0.234375f}).y);
        resetButton_->setScale(0.75f * play.scale);
        addChild(resetButton_, zorder::kResetButton);
        resetButton_->addTouchEventListener(buttonHandler([this] {
            if (board_ && !board_->isReturning()) board_->reTry();
        }));
    }
}

// A picture over the whole screen that shrinks away into its middle.
void GameScene::initTransition() {
    const Size v = Director::getInstance()->getVisibleSize();
    if (Sprite* cover = Sprite::create("guochang.png")) {
        cover->setPosition(v.width / 2, v.height / 2);
        addChild(cover, zorder::kTransition);
        cover->setScale(v.width / 50);
        cover->runAction(ScaleTo::create(0.3f, 0.0f));
    }
}

// ------------------------------------------------------------------ levels

void GameScene::setLevel(Difficulty d, int s, int level) {
    difficulty_ = d;
    sceneIndex_ = s;
    levelNumber_ = level;
}

void GameScene::ShowMap() {
    if (touchBlocker_) touchBlocker_->setVisible(false);
    if (buttonPanel_) buttonPanel_->setVisible(true);
    if (resetButton_) resetButton_->setVisible(true);
    if (freeHintButton_) freeHintButton_->setVisible(true);
    if (levelLabel_) levelLabel_->setString(qv::format("%d-%d", sceneIndex_ + 1, levelNumber_));

    LevelLoadResult loaded = loadLevel(difficulty_, sceneIndex_, levelNumber_);
    if (!loaded.level) {
        onLevelLoadFailed(loaded.error);
        return;
    }
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("GameHex.plist", "GameHex.png");
    if (Node* old = getChildByTag(gametag::kBoard)) removeChild(old);
    board_ = BlockGame::creatWithLevel(levelNumber_, loaded.level->board, loaded.level->tray);
    if (!board_) {
        onLevelLoadFailed("xml level " + std::to_string(levelNumber_) + ": the board_ could not be built");
        return;
    }
    board_->setCallbacks({[this] { blockControlsForCompletion(); }, [this] { showTouchBlocker(); },
                          [this] { openCompletionPopup(); }});
    addChild(board_, zorder::kBoard, gametag::kBoard);
    // Only a level that is shown counts as started: a refused one sends nothing.
    SDKUtil::getInstance()->dataPoint(
        "guanqiandadian",
        qv::format("%d", state::firstDay.get() - CommonTool::getInstance()->getDayTime() + 1).c_str(),
        qv::format("%d-%d-%d", difficulty_ + 1, sceneIndex_ + 1, levelNumber_).c_str());
}

// A level that cannot be loaded never builds a board_. Until the level selection exists
// the player is taken to the first level of Easy; when that one fails too, the game ends
// with the reason in the log. The change happens on the next frame of this screen, so a
// screen that fails while it is being built is on stage before it is replaced.
void GameScene::onLevelLoadFailed(const std::string& error) {
    if (Node* old = getChildByTag(gametag::kBoard)) removeChild(old);
    board_ = nullptr;
    if (difficulty_ == Easy && sceneIndex_ == 0 && levelNumber_ == 1) {
        logError("cannot load level: " + error + "; it is the first level, quitting");
        Director::getInstance()->end(1, "the game did not start: cannot load the first level: " + error);
        return;
    }
    logError("cannot load level: " + error);
    scheduleOnce(
        [this](float) { Navigator::current().replaceScreen(createSceneWithHard(Easy, 0, 1, modeTitle_)); },
        0.0f, "levelFallback");
}

void GameScene::update(float) {
    showCoinCount(coinLabel_, state::Coin.get());
}

// ------------------------------------------------------------------ controls

void GameScene::blockControlsForCompletion() {
    if (buttonPanel_) buttonPanel_->setVisible(false);
    showTouchBlocker();
    if (resetButton_) resetButton_->setVisible(false);
    if (freeHintButton_) freeHintButton_->setVisible(false);
}

void GameScene::showTouchBlocker() {
    if (touchBlocker_) touchBlocker_->setVisible(true);
}

void GameScene::openCompletionPopup() {
    const state::BoolKey medal = state::sceneMedal(difficulty_, sceneIndex_);
    switch (completionPopup(board_ ? board_->level() : levelNumber_, medal.get(),
                            GlobalSchedule::getRateTimes())) {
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

void GameScene::removeLayer() {
    if (menu_) menu_->closePopups();
}

// A new home screen with the level selection of this scene. Refused (the player stays on
// the level, nothing lost) while another switch is pending.
bool GameScene::leaveForLevelSelection() {
    return Navigator::current().goHome(
        {HomeDestination::Opening::LevelSelection, int(difficulty_), sceneIndex_, modeTitle_});
}

void GameScene::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::BACK) return;
    if (Navigator::closeTop(this, gametag::kBackKeyPopups) >= 0) return;
    if (!leaveForLevelSelection()) return;
    if (keyListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_);
        keyListener_ = nullptr;
    }
}

namespace {
// After a scene's last level the player goes home, to the scene selection of the mode.
void leaveForSceneSelection(Difficulty mode, int sceneIndex_, const std::string& modeTitle_) {
    Navigator::current().goHome(
        {HomeDestination::Opening::SceneSelection, int(mode), sceneIndex_, modeTitle_});
}
}  // namespace

void GameScene::winLayer() {
    LevelContext level{difficulty_, sceneIndex_, levelNumber_, {}, {}};
    level.nextLevel = [this] {
        levelNumber_ += 1;
        if (board_) board_->removeFromParent();
        board_ = nullptr;
        ShowMap();
    };
    level.leaveScene = [this] { leaveForSceneSelection(difficulty_, sceneIndex_, modeTitle_); };
    if (WinLayer* win = WinLayer::create(std::move(level))) addChild(win, zorder::kPopup, gametag::kWin);
}
// The rating pop-up is always followed by the victory screen, which records the win; a
// player who leaves the level with the back key while it is open keeps the win too.
void GameScene::rateLayer() {
    RateLayer* rate =
        RateLayer::create([this] { winLayer(); },
                          [d = difficulty_, s = sceneIndex_, l = levelNumber_] { recordWin(d, s, l, true); });
    if (rate)
        addChild(rate, zorder::kPopup);
    else
        winLayer();  // no rating layout: the victory screen at once
}
void GameScene::goldLayer() {
    LevelContext level{difficulty_, sceneIndex_, levelNumber_, {}, {}};
    level.leaveScene = [this] { leaveForSceneSelection(difficulty_, sceneIndex_, modeTitle_); };
    if (GetGoldLayer* gold = GetGoldLayer::create(std::move(level)))
        addChild(gold, zorder::kPopup, gametag::kSceneComplete);
}

void GameScene::onExit() {
    ParentScene::onExit();
}

// One hint per video asked for: a repeated answer shows no second hint and counts nothing.
void GameScene::playVideoCallBack() {
    if (!hintVideo_.answer()) return;
    payer::pay({.guard = [] { state::hitsVideoTimes.add(1); },
                .events = {{"onEvent", "look_video_get_hint", 1, 0}}});
    if (board_) board_->doPodintOut();
    if (!CommonTool::getInstance()->isHitsVideoReady() && freeHintButton_) {
        freeHintButton_->setEnabled(false);
        freeHintButton_->setOpacity(100);
    }
}

bool GameScene::hasVideoCallback(int result) {
    if ((result == 0 || !CommonTool::getInstance()->isHitsVideoReady()) && freeHintButton_) {
        freeHintButton_->setEnabled(false);
        freeHintButton_->setOpacity(100);
    }
    return true;
}
