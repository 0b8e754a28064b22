// What a task row asks of the list that holds it: to be refilled after a collection. The
// task screen is one; a row finds it among its ancestors, so the row and the screen that
// builds rows need not know each other's classes.
#pragma once

class TaskList {
public:
    virtual void reloadData() = 0;
    virtual void reloadAchievementData() = 0;

protected:
    ~TaskList() = default;
};
