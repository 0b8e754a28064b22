// Which pop-up follows a completed level: a table over level, medal and rating timer.
#include "Classes/block/puzzle/CompletionPopup.h"

#include <gtest/gtest.h>

namespace {

struct DecisionCase {
    int level;
    bool medalWon;
    int rateSeconds;
    CompletionPopup expected;
};

TEST(CompletionPopupDecision, FollowsLevelMedalAndRatingTimer) {
    using enum CompletionPopup;
    const DecisionCase cases[] = {
        {50, false, 0, SceneCompletion},  // the first win of a scene's last level
        {50, false, 599, SceneCompletion},
        {50, false, 5000, SceneCompletion},  // before the rating pop-up, too
        {50, true, 0, Victory},              // won before: an ordinary win
        {50, true, 599, Victory},
        {50, true, 600, Rating},
        {49, false, 599, Victory},  // only level 50 has a medal
        {49, false, 600, Rating},
        {1, false, 0, Victory},
        {1, true, 100000, Rating},
        {51, false, 0, Victory},  // outside a scene: never the scene completion
    };
    for (const DecisionCase& c : cases) {
        EXPECT_EQ(completionPopup(c.level, c.medalWon, c.rateSeconds), c.expected)
            << "level " << c.level << ", medal " << c.medalWon << ", timer " << c.rateSeconds;
    }
}

}  // namespace
