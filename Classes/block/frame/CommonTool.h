// The shared utility object: the calendar checks behind the once-a-day rewards and video
// quotas, the interstitial spacing and the localised texts. Created on first use and kept
// for the life of the process. Screens find one another through the navigator, not here.
#pragma once

#include <ctime>
#include <string>

#include "Classes/block/economy/Tables.h"
#include "engine/base/Ref.h"

class GoalEvents;

class CommonTool : public qv::Ref {
public:
    static CommonTool* getInstance();

    // Local time now (years since 1900, 0-based day of year, and the rest).
    std::tm getcurrTime() const;
    // (years since 1900) * 365 + day of year; leap days are not counted.
    int getDayTime() const;

    // Today's day of the year (0 = 1 January), local time.
    int today() const;

    bool isDailyReady() const;
    // The day's first draw pays a sure prize; the day given is the one the draw was opened.
    bool isFirstDraw() const;
    bool isFirstDraw(int day) const;
    bool isShareCoinReady() const;
    // Another video may be watched today (3 a day); the first call of a new day resets the count.
    bool isHitsVideoReady();
    bool isCoinVideoReady();

    // Adds earned stars, advances the goals, raises the grade by at most one step and
    // unlocks the scenes of the new grade; true when the grade rose.
    bool getStar(int stars);
    // Who hears of stars, grades and unlocks (the goals); weak, set at start-up.
    void setGoalEvents(GoalEvents* goals) { goals_ = goals; }
    // Total stars that raise grade g to g + 1 (g 0..44).
    static int gradeThreshold(int grade);

    // The grade step a screen shows: stars gathered since the grade began, over the stars
    // the step needs. Every screen that shows a grade step (home, victory, grade and scene
    // completion pop-ups) takes it from here.
    using GradeStep = economy::GradeStep;
    static GradeStep gradeStep(int stars, int grade);
    // The same for the stored "Star_Number" and "User_Grade".
    static GradeStep storedGradeStep();

    // The text for `key` in the table of the device language: English, German, French or
    // Italian; every other language, Chinese included, reads the German table (while its
    // pictures follow the stored "Language", English for those players). Empty when the
    // table or the key is missing.
    std::string getStringByKey(const char* key) const;

    // Seconds of "Ad_Times" before an interstitial (180 until the SDK's remote value says).
    [[nodiscard]] int interstitialSpacing() const { return interstitialSpacing_; }
    void setInterstitialSpacing(int seconds) { interstitialSpacing_ = seconds; }

private:
    CommonTool() = default;
    GoalEvents* goals_ = nullptr;
    int interstitialSpacing_ = 180;
};
