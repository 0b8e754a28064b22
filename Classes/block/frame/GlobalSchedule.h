// The process-wide play-time ticker: four counters of seconds of play (lucky-draw wait,
// half-price hint hour, interstitial spacing, rating timer), ticked once a second by the
// engine's scheduler and written to the stored state at every tick, so they carry over
// between launches. At most one instance exists, in m_pSchedule.
#pragma once

#include "engine/base/Ref.h"

class GlobalSchedule : public qv::Ref {
public:
    static void start(float interval, float delay);
    static void stop();
    static void pause();
    static void resume();

    static int getPlayTimes();
    static int getSaleTimes();
    static int getAdTimes();
    static int getRateTimes();
    static void reset();
    static void resetSaleTimes();
    static void resetAdTimes();
    static void resetRateTimes();

    // The lucky draw's wait video takes 120 seconds off the wait.
    static void addPlayTimes(int seconds);

    GlobalSchedule(float interval, float delay);
    ~GlobalSchedule() override;
    void initData();
    void globalUpdate(float dt);

    static GlobalSchedule* m_pSchedule;

private:
    int drawSeconds_ = 0;
    int saleSeconds_ = 3600;
    int adSeconds_ = 0;
    int rateSeconds_ = 0;
};
