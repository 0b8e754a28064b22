// Runs per-frame updates and interval call-backs, driven by the director's dt.
// A target (any Ref: a node, or a manager such as the global play-time ticker) is
// retained while it has work scheduled and released when its last entry goes. Entries may
// be added or removed from inside a call-back, including the call-back's own entry.
// Time is accumulated in double precision so long runs do not drift.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

class Ref;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    // Priority of the system's own per-frame work (the action manager runs first).
    static constexpr int PRIORITY_SYSTEM = -0x7fffffff;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame update: `fn(dt)` every frame, lower priority first, equal priority in the
    // order scheduled. One update entry per target; scheduling again replaces it.
    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> fn);
    void unscheduleUpdate(Ref* target);

    // Interval call-back `key` of `target`: first after `delay` when delay > 0, otherwise
    // after one interval (every frame when interval is 0), then every `interval` seconds;
    // repeat + 1 times in all.
    // Scheduling an existing key again changes its interval and keeps it running.
    void schedule(std::function<void(float)> fn, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    [[nodiscard]] bool isTargetPaused(const Ref* target) const;

    // Speeds up or slows down every schedule (1 = normal).
    void setTimeScale(float s) { timeScale_ = s; }

    void update(float dt);

private:
    struct UpdateEntry {
        Ref* target;
        int priority;
        uint64_t seq;
        bool paused;
        bool dead;
        std::function<void(float)> fn;
    };
    struct Timer {
        Ref* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat;
        unsigned fired;
        bool useDelay;
        bool paused;
        bool dead;
    };
    void retainTarget(Ref* t);
    void releaseTarget(Ref* t);
    void purgeDead();

    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    std::vector<Ref*> deferredReleases_;
    std::vector<Ref*> pausedTargets_;  // targets paused before they had entries
    uint64_t seq_ = 0;
    bool updating_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace qv
