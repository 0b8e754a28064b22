/*
 * Looks up a goal's rule and returns what it pays now, with zero coins when nothing is owed.
 */
#include "Classes/block/economy/Owed.h"

#include "Classes/block/economy/Tables.h"

namespace economy {

int taskOwed(int type, int progress, bool collected) {
    const TaskRule* t = taskRule(type);
    if (!t || collected || progress < t->target) return 0;
    return t->reward;
}

DegreeOwed achievementOwed(int type, int keptDegree, int storedDegree, int progress) {
    const AchievementRule* a = achievementRule(type);
    // Collecting degree 2 stores 3, so a row still built for 2 then gets nothing.
    if (!a || keptDegree != storedDegree || storedDegree < 0 || storedDegree > a->lastDegree) return {};
    if (progress < a->targetAt(storedDegree)) return {};
    return {a->reward, storedDegree + 1};
}

}  // namespace economy
