// The grade step every screen shows: stars gathered in the current grade over the step's size.
#include <gtest/gtest.h>

#include "Classes/block/frame/CommonTool.h"

namespace {

struct StepCase {
    int stars, grade;
    int done, size;
    bool top;
};

class GradeStepTable : public ::testing::TestWithParam<StepCase> {};

TEST_P(GradeStepTable, GatheredOverNeeded) {
    const StepCase c = GetParam();
    const CommonTool::GradeStep s = CommonTool::gradeStep(c.stars, c.grade);
    EXPECT_EQ(s.done, c.done);
    EXPECT_EQ(s.size, c.size);
    EXPECT_EQ(s.top, c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Grades, GradeStepTable,
    ::testing::Values(StepCase{7, 0, 7, 10, false},      // grade 0 starts from nothing
                      StepCase{60, 3, 10, 20, false},    // T[2] = 50 to T[3] = 70
                      StepCase{190, 10, 0, 30, false},   // exactly T[9]: an empty step
                      StepCase{95, 5, 5, 20, false},     // T[4] = 90 to T[5] = 110
                      StepCase{108, 5, 18, 20, false},   //
                      StepCase{1660, 44, 20, 50, true},  // the last step: T[43] = 1640 to 1690
                      StepCase{1690, 45, 50, 50, true},  // the top grade: full
                      StepCase{2400, 45, 50, 50, true},  // stars past 1690 keep it full
                      StepCase{1700, 44, 50, 50, true},  // not yet raised (one step per award)
                      StepCase{3, 5, 0, 20, false},      // a store edited by hand: never negative
                      StepCase{1665, 60, 25, 50, true}   // a grade above 45 reads as the top
                      ));

}  // namespace
