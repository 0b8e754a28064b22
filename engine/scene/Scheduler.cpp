/*
 * Runs call-backs from one pass per frame: per-frame entries in priority order, then interval
 * timers. A live entry holds one retain on its target. During a pass, removal only marks an entry
 * dead and queues the release, and additions go to the end, so the loop indices stay valid. When
 * the pass ends, dead entries are erased, queued releases are made and the update list is sorted
 * again.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace qv {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    unscheduleAll();
    purgeDead();
}

void Scheduler::retainTarget(Ref* t) {
    if (t) t->retain();
}
// While a pass runs, releases wait until it ends, so a call-back that unschedules itself
// (or whose target is removed meanwhile) never runs on a deleted object.
void Scheduler::releaseTarget(Ref* t) {
    if (!t) return;
    if (updating_)
        deferredReleases_.push_back(t);
    else
        t->release();
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> fn) {
    for (auto& e : updates_) {
        if (e.target == target && !e.dead) {
            // Replacing reuses the entry with its sequence number and its existing retain, so no
            // second retain is taken.
            e.fn = std::move(fn);
            e.priority = priority;
            e.paused = paused || isTargetPaused(target);
            return;
        }
    }
    retainTarget(target);
    UpdateEntry e{target, priority, seq_++, paused || isTargetPaused(target), false, std::move(fn)};
    // The new entry has the highest sequence number, so it lands after its equals: priority 0
    // added to -1, 0, 5 goes just before the 5.
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), e, [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
        });
    // While updating, insertion would shift the loop's index; append and sort after.
    if (updating_)
        updates_.push_back(std::move(e));
    else
        updates_.insert(pos, std::move(e));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& e : updates_) {
        if (e.target == target && !e.dead) {
            e.dead = true;
            e.fn = nullptr;
            releaseTarget(target);
        }
    }
    if (!updating_) purgeDead();
}

void Scheduler::schedule(std::function<void(float)> fn, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    for (auto& t : timers_) {
        if (t.target == target && t.key == key && !t.dead) {
            // Only the interval changes. The call-back, repeat, delay and paused arguments of this
            // call are dropped, and the elapsed time and firing count carry on.
            t.interval = interval;
            return;
        }
    }
    retainTarget(target);
    timers_.push_back(Timer{target, key, std::move(fn), interval, delay, 0.0, repeat, 0, delay > 0.0f,
                            paused || isTargetPaused(target), false});
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    for (auto& t : timers_) {
        if (t.target == target && t.key == key && !t.dead) {
            t.dead = true;
            releaseTarget(target);
        }
    }
    if (!updating_) purgeDead();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    for (auto& t : timers_)
        if (t.target == target && t.key == key && !t.dead) return true;
    return false;
}

// Also forgets the pause mark, so work scheduled for the target later starts paused only if its
// caller asks for it.
void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target) return;
    target->retain();  // releasing entries must not destroy it under our feet
    for (auto& e : updates_)
        if (e.target == target && !e.dead) {
            e.dead = true;
            releaseTarget(target);
        }
    for (auto& t : timers_)
        if (t.target == target && !t.dead) {
            t.dead = true;
            releaseTarget(target);
        }
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
    if (!updating_) purgeDead();
    // Balances the retain above at once. Inside a pass the releases of the target's entries are
    // still queued, so a target that had live entries survives until the pass ends.
    target->release();
}

void Scheduler::unscheduleAll() {
    std::vector<Ref*> targets;
    for (auto& e : updates_)
        if (!e.dead) targets.push_back(e.target);
    for (auto& t : timers_)
        if (!t.dead) targets.push_back(t.target);
    for (auto& e : updates_)
        if (!e.dead) {
            e.dead = true;
        }
    for (auto& t : timers_)
        if (!t.dead) {
            t.dead = true;
        }
    pausedTargets_.clear();
    if (!updating_) purgeDead();
    // Released last, from a separate list, because a release may destroy a target whose destructor
    // calls back into the scheduler. A target appears once per live entry, matching its retains.
    for (Ref* r : targets) releaseTarget(r);
}

void Scheduler::pauseTarget(Ref* target) {
    // The mark outlives the entries, so work scheduled while the target is paused starts paused
    // too. It is a plain pointer and holds no retain.
    if (!isTargetPaused(target)) pausedTargets_.push_back(target);
    for (auto& e : updates_)
        if (e.target == target) e.paused = true;
    for (auto& t : timers_)
        if (t.target == target) t.paused = true;
}

// Also wakes entries that were scheduled with paused set to true. A timer's elapsed time did not
// grow while paused, so it continues from where it stopped.
void Scheduler::resumeTarget(Ref* target) {
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
    for (auto& e : updates_)
        if (e.target == target) e.paused = false;
    for (auto& t : timers_)
        if (t.target == target) t.paused = false;
}

// Must not run during a pass: erasing would shift entries under the loop indices in update.
void Scheduler::purgeDead() {
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.dead; }),
        updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                  timers_.end());
}

void Scheduler::update(float rawDt) {
    // A time scale of 0 freezes timers with an interval, but per-frame entries and interval 0
    // timers still run, with dt 0.
    const double dt = double(rawDt) * timeScale_;
    updating_ = true;
    // Entries added during this pass wait for the next frame.
    const size_t nUpdates = updates_.size();
    for (size_t i = 0; i < nUpdates; ++i) {
        if (updates_[i].dead || updates_[i].paused) continue;
        auto fn = updates_[i].fn;  // the entry may be removed (and the vector grown) inside
        fn(float(dt));
    }
    const size_t nTimers = timers_.size();
    for (size_t i = 0; i < nTimers; ++i) {
        if (timers_[i].dead || timers_[i].paused) continue;
        timers_[i].elapsed += dt;
        // A long frame may owe several firings; bounded so a stall cannot spin forever.
        for (int guard = 0; guard < 1000; ++guard) {
            // Fetched anew in each round, because the previous call-back may have added timers and
            // moved the vector's storage.
            Timer& t = timers_[i];
            if (t.dead || t.paused) break;
            double due = t.useDelay ? t.delay : t.interval;
            // Small tolerance: 40 steps of 0.025 must make exactly one second.
            if (t.elapsed + 1e-7 < due) break;
            // Subtracting rather than zeroing keeps the remainder. With interval 0.1 and a frame
            // of 0.25, elapsed goes 0.25, 0.15, 0.05: two firings, each given 0.1, and 0.05
            // carried into the next frame.
            t.elapsed -= due;
            // The tolerance lets a timer fire slightly early, which would leave a tiny negative
            // remainder.
            if (t.elapsed < 0) t.elapsed = 0;
            t.useDelay = false;
            double firedDt = (due > 0) ? due : dt;
            ++t.fired;
            // The count includes this firing, so repeat 2 ends at the third call and repeat 0 at
            // the first.
            bool last = t.repeat != REPEAT_FOREVER && t.fired > t.repeat;
            auto fn = t.fn;
            if (last) {
                // Marked dead before the call, so the final call-back can schedule the same key
                // again and get a new timer, which waits for the next frame.
                t.dead = true;
                releaseTarget(t.target);
            }
            fn(float(firedDt));
            if (timers_[i].dead) break;
            if (timers_[i].interval <= 0) {
                // With nothing due, the loop would otherwise fire until the guard stops it. Time
                // left over from an initial delay is dropped here as well.
                timers_[i].elapsed = 0;
                break;
            }  // every-frame: once per frame
        }
    }
    // Cleared before the releases, so anything a target's destructor unschedules is released and
    // purged directly instead of being queued.
    updating_ = false;
    purgeDead();
    std::vector<Ref*> releases;
    releases.swap(deferredReleases_);
    for (Ref* r : releases) r->release();
    // Keep the update list sorted after additions made during the pass.
    std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
    });
}

}  // namespace qv
