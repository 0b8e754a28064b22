/*
 * Fills one pop-up with either daily-task rows or achievement rows, chosen by type_ at creation.
 * initUi settles the list's size and shift before the first fill, because the achievement fill
 * computes its positions from both. A reload throws the old rows away, reads the goals anew from
 * AchievementSystem, puts the open ones on top by progress and stacks the rows downwards. A
 * rewarded video goes from playVideo to playVideoCallBack, which pays through payWithPopup and
 * then refills the daily list, so that rows and video button show the new count.
 */
#include "Classes/block/goals/TaskLayer.h"

#include <utility>
#include <vector>

#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/AchievementSystem.h"
#include "Classes/block/goals/GoalRewards.h"
#include "Classes/block/goals/Task.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr const char* kLayout = "CSBs/07meirrenwu.csb";
constexpr float kRowHeight = 140;

// Highest ratio first: for each place i, every later entry with a higher ratio is swapped in.
template <class Info>
void exchangeOrder(std::vector<Task*>& rows, std::vector<Info>& infos) {
    // A target of 0 or less counts as ratio 0, which avoids a division by zero and sends such a
    // row towards the end.
    auto ratio = [](const Info& f) { return f.target > 0 ? float(f.progress) / float(f.target) : 0.0f; };
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i; j < rows.size(); ++j)
            if (ratio(infos[i]) < ratio(infos[j])) {
                // Both vectors must have the same length and are swapped in step, so infos[i]
                // still describes rows[i] at the next comparison. Ratios 0.2, 0.5, 1.0 become 1.0,
                // 0.2, 0.5 after i = 0 and 1.0, 0.5, 0.2 after i = 1.
                std::swap(rows[i], rows[j]);
                std::swap(infos[i], infos[j]);
            }
}
}  // namespace

void TaskLayer::prepare() {
    qv::LayoutReader::prefetchPictures(kLayout, SIZE_MAX);
}

TaskLayer* TaskLayer::createWithType(TAType type) {
    auto* layer = new TaskLayer();
    // A layer that fails to initialise has not reached the autorelease pool yet, so it must be
    // deleted here.
    if (!layer->initWithType(type)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TaskLayer::initWithType(TAType type) {
    if (!BaseLayer::init()) return false;
    // Any value other than TA_TASK is stored as TA_ACHIEVEMENT, so the later tests need to compare
    // with TA_TASK only.
    type_ = type == TA_TASK ? TA_TASK : TA_ACHIEVEMENT;
    playEffectIfSoundOn("sounds/audio_gameover_in.ogg");
    if (!loadLayout(kLayout, zorder::kPopupLayout, Fit::None)) return false;
    initUi();
    return true;
}

void TaskLayer::initUi() {
    qv::Size v = qv::Director::getInstance()->getVisibleSize();
    layoutRoot()->setPosition((v.width - 800) / 2, 0);
    // The 800 x 1280 layout is stretched separately in width and height to fill the visible area.
    // The reload methods undo the vertical part for each row.
    layoutRoot()->setScale(v.width / 800, v.height / 1280);
    playOnce(0, 60);
    setCloseRange(100, 140);
    setClosingFlag(ClosingFlag::GameScreenOnly);

    qv::Node* panel = find("Panel_1");
    qv::Node* title = find("changjing01_15");
    qv::Node* listHost = find("Image_3");
    closeButton = find<qv::ui::Button>("Button_16");
    onButton("Button_16", [this] { removeLayer(); });

    list = qv::ui::ScrollView::create();
    int stars = state::Star_Number.get(6);  // the task screen reads 6 when nothing is stored
    if (SDKUtil::hasNative(NATIVE_TASKS) && stars > 5) {
        // The shorter list starts 160 higher and still ends at 160 + 940 = 1100, the same top as
        // the full list below, so only the strip at the bottom is given up for the native view.
        listSize = qv::Size(v.width, 940);
        list->setPosition(qv::Vec2(0, 160));
        listShift = 80;
        SDKUtil::addNativeEvent(NATIVE_TASKS);
    } else {
        listSize = qv::Size(v.width, 1100);
        list->setPosition(qv::Vec2(0, 0));
        listShift = -50;
    }
    list->setContentSize(listSize);
    list->setDirection(qv::ui::ScrollView::Direction::VERTICAL);
    list->setTouchEnabled(true);
    list->setScrollBarEnabled(false);
    list->setClippingEnabled(true);
    if (listHost)
        listHost->addChild(list, zorder::kTaskList);
    else if (panel)
        panel->addChild(list, zorder::kTaskList);

    bool localised = state::Language.get() != 0;
    if (auto* ribbon = dynamic_cast<qv::Sprite*>(find("titleRibbon")); ribbon && type_ != TA_TASK)
        ribbon->setTexture("CSBs/goals/ribbon_purple.png");
    const char* key = type_ == TA_TASK ? "daily_mission" : "achievement";
    // With language 0 the title stays a picture and only its texture is chosen. Any other language
    // hides the picture and puts a text label in its place.
    if (title && localised) {
        title->setVisible(false);
        // A title 400 wide is scaled by 300 / 400 = 0.75; one of 300 or less keeps its size.
        auto* label = qv::Label::createWithTTF(CommonTool::getInstance()->getStringByKey(key),
                                               "fonts/tahomabd.ttf", 40);
        label->setName("titleText");
        // Long translations shrink to stay on the ribbon's plate.
        if (float w = label->getContentSize().width; w > 300) label->setScale(300 / w);
        label->setPosition(title->getPosition());
        if (panel) panel->addChild(label, title->getLocalZOrder() + zorder::kJustAbove);
    } else if (auto* sprite = dynamic_cast<qv::Sprite*>(title)) {
        sprite->setTexture(type_ == TA_TASK ? "CSBs/07meirrenwu/BT_mrirenwu.png"
                                            : "CSBs/08chenjiuxitong/BT_chengjiuxitong.png");
    }

    if (type_ == TA_TASK) {
        // videoButton_ is set on the daily tab only. On the achievements tab it stays null, which
        // is how updateVideoButton knows to do nothing.
        videoButton_ = find<qv::ui::Button>("Button_video");
        onButton("Button_video", [this] { playVideo(); });
        reloadData();
    } else {
        if (auto* b = find<qv::ui::Button>("Button_video")) b->setVisible(false);
        reloadAchievementData();
    }
    // This has to follow the fill, since the reload sets the inner height that decides where the
    // top is.
    list->jumpToTop();
}

void TaskLayer::reloadData() {
    if (!list) return;
    list->removeAllChildren();
    list->setInnerContainerSize(qv::Size(700, kRowHeight * 8 + 100));
    std::vector<Task*> open, collected;
    std::vector<TaskFinish> openInfo;
    for (int t = 0; t < 8; ++t) {
        TaskFinish info = AchievementSystem::getInstance()->getTaskInformation(TaskType(t));
        Task* row = Task::createWithTaskType(TaskType(t));
        // A row that could not be created is skipped before either vector grows, so open and
        // openInfo stay the same length for exchangeOrder.
        if (!row) continue;
        if (info.finished) {
            collected.push_back(row);
        } else {
            open.push_back(row);
            openInfo.push_back(info);
        }
    }
    // Only the open rows are sorted. A task that is complete but not yet collected has ratio 1 or
    // more and so rises to the top, while the collected ones keep their task order below.
    exchangeOrder(open, openInfo);
    float h = qv::Director::getInstance()->getVisibleSize().height;
    int k = 0;
    for (auto* group : {&open, &collected})
        for (Task* row : *group) {
            // The sum comes to 1050 - 140 * k, so the first row sits at 1050 and the eighth at 70,
            // inside an inner height of 8 * 140 + 100 = 1220.
            row->setPosition(qv::Vec2(350, 70 + kRowHeight * 7 + 50 - kRowHeight * k - 50));
            // Cancels the vertical stretch of the layout root: at a height of 1600 the root is
            // scaled by 1.25 and the row by 0.8, which gives 1 again.
            row->setScale(1, 1280 / h);
            list->addChild(row);
            ++k;
        }
    updateVideoButton();
}

void TaskLayer::reloadAchievementData() {
    if (!list) return;
    list->removeAllChildren();
    list->setInnerContainerSize(qv::Size(700, kRowHeight * 7 + 100));
    std::vector<Task*> open, bottom;
    std::vector<AchievementFinish> openInfo;
    for (int a = 0; a < 7; ++a) {
        AchievementFinish info =
            AchievementSystem::getInstance()->getAchievementInformation(AchievementType(a));
        Task* row = Task::createWithAchievementType(AchievementType(a));
        if (!row) continue;
        // Rows whose degree equals lastDegree go below the others and are not sorted, so they need
        // no entry in openInfo.
        if (info.degree == info.lastDegree) {
            bottom.push_back(row);
        } else {
            open.push_back(row);
            openInfo.push_back(info);
        }
    }
    exchangeOrder(open, openInfo);
    float h = qv::Director::getInstance()->getVisibleSize().height;
    int k = 0;
    for (auto* group : {&open, &bottom})
        for (Task* row : *group) {
            // Counted down from the list's own height: the full list gives 70 + 1100 - 140 - 50 -
            // 50 = 930 for the first row, the shortened one 70 + 940 - 140 + 80 - 50 = 900. Each
            // further row is 140 lower.
            row->setPosition(
                qv::Vec2(350, 70 + listSize.height - kRowHeight + listShift - kRowHeight * k - 50));
            row->setScale(1, 1280 / h);
            list->addChild(row);
            ++k;
        }
}

void TaskLayer::updateVideoButton() {
    if (!videoButton_) return;
    TaskFinish video = AchievementSystem::getInstance()->getTaskInformation(WATCH_VIDEO_TASK);
    // The button goes away as soon as progress reaches the target, whether or not the task's
    // reward has been collected.
    videoButton_->setVisible(video.progress < video.target);
}

void TaskLayer::removeLayer() {
    if (isClosing()) return;
    SDKUtil::hideNative(NATIVE_TASKS);
    // The base version is named explicitly because this class's close() calls removeLayer(); a
    // plain close() here would come straight back.
    LayoutLayer::close();
}

void TaskLayer::playVideo() {
    // The request must be opened before the video is asked for, since the callback pays only if
    // video_ has an answer outstanding.
    video_.start();
    SDKUtil::playVideo(this, &TaskLayer::playVideoCallBack, VIDEO_REWARDED);
}

// Pays one video once: a second answer to the same request, or one that nobody asked
// for, pays nothing.
void TaskLayer::playVideoCallBack() {
    if (!video_.answer()) return;
    SDKUtil::addUserEvent("video", "video_coin");
    goals::payWithPopup(this, zorder::kTaskList, {.coins = economy::kVideoCoins, .guard = [] {
                                                      // The video task's progress and watchTimes are
                                                      // raised inside the guard handed to the payment, so
                                                      // this bookkeeping belongs to the coins it
                                                      // accompanies.
                                                      AchievementSystem::getInstance()->addTask(
                                                          WATCH_VIDEO_TASK, 1);
                                                      state::watchTimes.add(1);
                                                  }});
    // Runs after the payment so that the rebuilt rows read the raised progress. The achievements
    // tab is left alone, as reloadData would fill it with daily tasks.
    if (type_ == TA_TASK) reloadData();
}

void TaskLayer::onExit() {
    // Covers a layer that leaves the scene without passing through removeLayer, for example when
    // its parent goes.
    if (SDKUtil::hasNative(NATIVE_TASKS)) SDKUtil::hideNative(NATIVE_TASKS);
    BaseLayer::onExit();
}
