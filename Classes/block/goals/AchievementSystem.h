// The goals: eight daily tasks and seven achievements with degrees. This class owns their
// definitions (targets, rewards, stored keys) and advances them when the game reports an
// event; it pays nothing and shows nothing. All goal state is in the stored player state.
#pragma once

#include "Classes/block/frame/GoalEvents.h"
#include "engine/base/Ref.h"

enum TaskType {
    GET_STARS_TASK = 0,
    COMPLETE_LEVEL_TASK = 1,
    WATCH_VIDEO_TASK = 2,
    USE_TIPS_TASK = 3,
    NEW_SCENE_TASK = 4,
    NEW_MODE_TASK = 5,
    LEVEL_UP_TASK = 6,
    SHARE_FACEBOOK_TASK = 7,
};

enum AchievementType {
    LEVEL_UP_ACHIEVE = 0,
    EASY_SCENE_ACHIEVE = 1,
    NORMAL_SCENE_ACHIEVE = 2,
    HARD_SCENE_ACHIEVE = 3,
    VERYHARD_SCENE_ACHIEVE = 4,
    GET_STARS_ACHIEVE = 5,
    LOGIN_FACEBOOK_ACHIEVE = 6,
};

struct TaskFinish {
    int target = 0;
    int progress = 0;
    bool finished = false;
};

struct AchievementFinish {
    int target = 0;
    int progress = 0;
    int degree = 0;
    int lastDegree = 0;
};

class AchievementSystem : public qv::Ref, public GoalEvents {
public:
    // The one instance; made on first use, when it also starts listening to CommonTool's
    // star awards.
    static AchievementSystem* getInstance();

    // Starts a new day of tasks when the day of the year changed; true when it did.
    bool isNewDay();
    TaskFinish getTaskInformation(TaskType type);
    void addTask(TaskType type, int amount);
    AchievementFinish getAchievementInformation(AchievementType type);
    void addAchievement(AchievementType type, int amount);

    // The table values, for the task screen.
    static int taskReward(TaskType type);
    static int achievementReward(AchievementType type);
    static const char* taskKey(TaskType type);
    static const char* taskFinishKey(TaskType type);
    static const char* achievementKey(AchievementType type);

    // What a star award advances (GoalEvents).
    void starsEarned(int stars) override;
    void gradeRose(int grade) override;
    void scenesUnlocked(const std::vector<std::pair<int, int>>& scenes) override;

private:
    AchievementSystem() = default;
};
