// Every key of the player's stored state, with its type and the default its readers pass.
// All reads and writes of the game go through these objects, so a key's spelling, type
// and default live in one place. The values themselves are kept by the engine's
// key-value store (one SQLite file), written through at once.
//
// A few keys are read with another default at one particular place (for example
// "NewUser" reads 0 at start-up and 1 elsewhere); those readers call get(otherDefault)
// and say why.
#pragma once

#include <string>

namespace state {

// A counter of the economy (coins, stars, days, quotas, play-time seconds) has a valid
// range (economy/Days.h): a stored value outside it is read clamped, with one log line
// naming the key, and add() saturates at the range's ends instead of wrapping.
class IntKey {
public:
    IntKey(std::string name, int def);
    [[nodiscard]] int get() const;
    [[nodiscard]] int get(int otherDefault) const;
    void set(int value) const;
    // Read clamped to lo..hi (a range that depends on more than the key: a goal's target),
    // with the same one log line.
    [[nodiscard]] int getIn(int lo, int hi) const;
    // Read-modify-write in the same engine step, saturating; returns the new value.
    int add(int delta) const;
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int defaultValue() const { return def_; }

private:
    [[nodiscard]] int checked(int stored, int lo, int hi) const;
    std::string name_;
    int def_;
    int lo_;
    int hi_;
};

class BoolKey {
public:
    BoolKey(std::string name, bool def) : name_(std::move(name)), def_(def) {}
    [[nodiscard]] bool get() const;
    void set(bool value) const;
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool defaultValue() const { return def_; }

private:
    std::string name_;
    bool def_;
};

// ---- Start-up and language ----
extern const IntKey Language;    // 0 Chinese, 1 English, 2 German, 3 French, 4 Italian
extern const BoolKey firstTime;  // first launch not yet done
extern const IntKey firstDay;    // day number of the first launch
extern const IntKey NewUser;     // 1 during the first run (default 1; start-up reads 0)

// ---- Sound ----
extern const BoolKey soundOn;
extern const BoolKey musicOn;

// ---- Currency and progress ----
extern const IntKey Coin;
extern const IntKey PROP_COLOR;
extern const IntKey Star_Number;            // default 0 (the native-ad test reads 6)
extern const IntKey User_Grade;             // 0..45
extern const IntKey lastHard;               // mode of the last level started, −1 none
extern const IntKey lastScene;              // scene index of the last level started, −1 none
IntKey sceneProgress(int mode, int scene);  // "%d_scene%d": completed levels 0..50
BoolKey sceneLocked(int mode, int scene);   // "Unlock%d_%d": true = locked
BoolKey sceneMedal(int mode, int scene);    // "Gold%d_%d": level 50 won once

// ---- Daily limits and counters ----
extern const IntKey LastDailyDay;
extern const IntKey LastDrawDay;
extern const IntKey ShareCoinReady;
extern const IntKey LastHitsVideoDay;
extern const IntKey hitsVideoTimes;
extern const IntKey LastCoinVideoDay;
extern const IntKey coinVideoTimes;
extern const IntKey LastLoginDay;
// Set once the tasks were first reset: with it, a stored day 0 means 1 January, not "never".
extern const BoolKey LoginDayRecorded;
extern const BoolKey FacebookFirstLogin;

// ---- Global play-time counters, in seconds ----
extern const IntKey Spin_Times;
extern const IntKey Sale_Times;  // default 3600
extern const IntKey Ad_Times;
extern const IntKey Rate_Times;

// ---- Tasks and achievements: NAME_TASK, NAME_FINISH, NAME_ACHIEVE, NAME_ACHIEVE_DEGREE ----
IntKey taskProgress(const std::string& taskName);     // "GET_STARS_TASK" ...: today's progress
BoolKey taskFinished(const std::string& finishName);  // "GET_STARS_FINISH" ...: collected today
IntKey achievementProgress(const std::string& name);  // "LEVEL_UP_ACHIEVE" ...
IntKey achievementDegree(const std::string& name);    // name + "_DEGREE"

// ---- First-visit analytics guards (true until the event was sent) ----
extern const BoolKey firstShouYe;
extern const BoolKey firstqiandao;
extern const BoolKey firstqianchenggongdao;
BoolKey changjingTouchGuard(int mode);  // "changjing_yemian_touch_%d"
BoolKey guanqiaTouchGuard(int scene);   // "guanqia_yemian_touch_%d"
BoolKey guanqiaPageGuard(int mode);     // "guanqia_yemian_%d"

// ---- Goal screens ----
extern const IntKey watchTimes;  // videos watched from the task screen, all time

}  // namespace state
