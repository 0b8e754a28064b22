// The task screen: a pop-up with a title, a close button and a vertical list of rows,
// either the eight daily tasks or the seven achievements. While it exists it is
// CommonTool's open task screen, through which its rows refill the list after a
// collection. The daily tasks tab also offers the rewarded video that advances the video
// task (and pays 5 coins), while that task is still open.
#pragma once

#include "Classes/block/economy/Owed.h"
#include "Classes/block/frame/BaseLayer.h"
#include "Classes/block/goals/TaskList.h"
#include "engine/base/Types.h"

namespace qv::ui {
class Button;
class ScrollView;
}  // namespace qv::ui

enum TAType {
    TA_TASK = 0,         // daily tasks
    TA_ACHIEVEMENT = 1,  // achievements (any value but 0)
};

class TaskLayer : public BaseLayer, public TaskList {
public:
    static TaskLayer* createWithType(TAType type);
    // Asks the picture loader for every picture of the task screen, its 780 x 1170 plate
    // too (the buttons that open it call this on touch-down).
    static void prepare();
    virtual bool initWithType(TAType type);
    void initUi();
    void reloadData() override;
    void reloadAchievementData() override;
    void removeLayer();
    void playVideo();
    void playVideoCallBack();
    void onExit() override;

    [[nodiscard]] TAType getType() const { return type_; }
    [[nodiscard]] qv::ui::ScrollView* getList() const { return list; }
    [[nodiscard]] qv::Size getListSize() const { return listSize; }
    [[nodiscard]] int getListShift() const { return listShift; }
    [[nodiscard]] qv::ui::Button* getCloseButton() const { return closeButton; }
    // The daily tab's video button (null on the achievements tab).
    [[nodiscard]] qv::ui::Button* getVideoButton() const { return videoButton_; }

private:
    void close() override { removeLayer(); }
    void updateVideoButton();

    qv::ui::ScrollView* list = nullptr;
    qv::ui::Button* closeButton = nullptr;
    TAType type_ = TA_TASK;
    qv::Size listSize;
    int listShift = -50;
    qv::ui::Button* videoButton_ = nullptr;
    economy::VideoRequest video_;  // the video asked for: its first answer pays, once
};
