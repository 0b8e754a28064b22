// What the frame reports to the goals (tasks and achievements) when stars are awarded:
// the goals system implements it and start-up connects it to CommonTool, so the frame
// names nothing of the goals above it. Calls arrive in the order the award happens.
#pragma once

#include <utility>
#include <vector>

class GoalEvents {
public:
    virtual ~GoalEvents() = default;
    // Stars earned by a finished level.
    virtual void starsEarned(int stars) = 0;
    // The player grade rose to `grade`.
    virtual void gradeRose(int grade) = 0;
    // One grade's unlock: these (mode, scene index) pairs were opened together.
    virtual void scenesUnlocked(const std::vector<std::pair<int, int>>& scenes) = 0;
};
