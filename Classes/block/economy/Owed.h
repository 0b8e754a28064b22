// The decision behind every reward: is it still owed, and what does it pay. A row, a pop-up
// or a video answer asks here with what the store holds now, so a reward collected since
// the screen was built, or answered twice, pays nothing.
#pragma once

namespace economy {

// A daily task pays its reward once it is complete and not yet collected today.
int taskOwed(int type, int progress, bool collected);

// An achievement pays the degree a row was built for while that degree is still the one in
// force, complete and not past the last degree. `nextDegree` is what the degree key becomes.
struct DegreeOwed {
    int coins = 0;
    int nextDegree = 0;
};
DegreeOwed achievementOwed(int type, int keptDegree, int storedDegree, int progress);

// One rewarded video asked for: it pays at most once, whatever the SDK answers (late,
// twice, or after a new request of another kind). start() when the video is asked for;
// answer() is true for the first answer of a pending request only.
class VideoRequest {
public:
    void start() { pending_ = true; }
    bool answer() {
        const bool owed = pending_;
        pending_ = false;
        return owed;
    }
    void cancel() { pending_ = false; }
    [[nodiscard]] bool pending() const { return pending_; }

private:
    bool pending_ = false;
};

}  // namespace economy
