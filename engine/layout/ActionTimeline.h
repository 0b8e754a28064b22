// The timeline of a layout document, run on the document's root like any action:
//   root->runAction(timeline);            // shows frame 0; nothing moves yet
//   timeline->play(0, 40, false);         // the menu opens
// The action never finishes by itself, so it can be played again and again; it goes
// away when its node is cleaned up (or stopAction). It shares the parsed data of its
// file (read-only) and holds the nodes its tracks drive while it runs.
//
// Time: the director's dt is turned into timeline frames (60 a second; the game loop
// runs at 40, so a tick is 1.5 frames). The playhead is kept in whole millionths of a
// frame, so looped ranges never drift however long they run.
//
// Call-backs: a frame call-back (addFrameEndCallFunc) fires once each time the playhead
// reaches or passes its frame while playing, and once on every pass of a looped range.
// The frame a range starts on is where the playhead already stands, so it does not fire
// (a pass of a loop runs from just after its start to its end, where it wraps). So "when
// frame 45 ends, loop 45 to 200" can be a call-back at frame 45 that plays 45..200: it
// does not fire again. The last-frame call-back fires when the playhead reaches the
// range's last frame (every pass when looped). Within one step they fire in frame order: document events,
// frame call-backs (in the order added), then the last-frame call-back. Any call-back may play another range,
// pause, remove the node or stop the timeline: the rest of that step is dropped.
//
// Pitfall: a track rewrites its property on every step while playing; a node that the
// game positions itself should not have a position track.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/layout/TimelineData.h"
#include "engine/scene/Node.h"

namespace qv {

class ActionTimeline : public Action {
public:
    struct FrameEvent {
        int frame;
        std::string name;
    };
    using Callback = std::function<void()>;
    using FrameEventCallback = std::function<void(const FrameEvent&)>;

    static ActionTimeline* create(std::shared_ptr<const TimelineData> data);
    ~ActionTimeline() override;

    // ---- Playing ----
    // Shows `start` and plays to `end` (frames), once or looped. start > end is refused
    // with a log line. Frames past the last key hold the last key's values.
    void play(int start, int end, bool loop);
    void gotoFrameAndPlay(int start, int end, bool loop) { play(start, end, loop); }
    // From `start` to the timeline's duration.
    void gotoFrameAndPlay(int start, bool loop);
    void gotoFrameAndPlay(int start) { gotoFrameAndPlay(start, true); }
    // A named range of the document; false (and a log line) when there is none.
    bool play(const std::string& animationName, bool loop);
    // Shows `frame` and stops there; resume() plays on from it to the range's end
    // (the duration when the frame lies past the current range). No call-back fires.
    void gotoFrameAndPause(int frame);
    void pause();
    void resume();
    [[nodiscard]] bool isPlaying() const { return state_ == State::Playing; }
    [[nodiscard]] bool isLooping() const { return loop_; }

    // ---- Where it is ----
    // The whole frame under the playhead.
    [[nodiscard]] int getCurrentFrame() const;
    // The playhead in frames, with its fraction.
    [[nodiscard]] double getCurrentFramePrecise() const;
    [[nodiscard]] int getStartFrame() const { return start_; }
    [[nodiscard]] int getEndFrame() const { return end_; }
    [[nodiscard]] int getDuration() const { return data_->getDuration(); }
    [[nodiscard]] const TimelineData& getData() const { return *data_; }
    // Playback speed (1 = 60 frames a second).
    void setTimeSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    [[nodiscard]] float getTimeSpeed() const { return speed_; }

    // ---- Call-backs ----
    // `fn` at `frame`; a second call with the same frame and key replaces the first.
    void addFrameEndCallFunc(int frame, const std::string& key, Callback fn);
    void removeFrameEndCallFunc(int frame, const std::string& key);
    void removeFrameEndCallFuncs(int frame);
    void clearFrameEndCallFuncs();
    // When the range's last frame is reached.
    void setLastFrameCallFunc(Callback fn) { lastFrameCallback_ = std::move(fn); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }
    // The document's named frame events.
    void setFrameEventCallFunc(FrameEventCallback fn) { eventCallback_ = std::move(fn); }
    void clearFrameEventCallFunc() { eventCallback_ = nullptr; }

    // ---- Action ----
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    // Same data, same range and position; call-backs are not copied.
    [[nodiscard]] ActionTimeline* clone() const override;

    static constexpr int64_t kUnitsPerFrame = 1000000;

private:
    enum class State { Idle, Playing, Paused, Finished };
    struct BoundTrack {
        const TimelineTrack* track;
        RefPtr<Node> node;
        size_t appliedImageKey = SIZE_MAX;
    };

    ActionTimeline() = default;
    void bindTracks();
    void applyFrame();
    // Fires what lies in (from, to], then the last-frame call-back when `atEnd`. False
    // when a call-back changed the timeline (the step stops).
    bool fireRange(int64_t from, int64_t to, bool atEnd);
    [[nodiscard]] bool changedSince(uint64_t generation) const {
        return generation_ != generation || !target_;
    }

    std::shared_ptr<const TimelineData> data_;
    std::vector<BoundTrack> bound_;
    State state_ = State::Idle;
    int start_ = 0, end_ = 0;
    bool loop_ = false;
    int64_t pos_ = 0;  // playhead, in millionths of a frame
    float speed_ = 1;
    uint64_t generation_ = 0;  // bumped by anything that moves the playhead or stops

    std::map<int, std::vector<std::pair<std::string, Callback>>> frameCallbacks_;
    Callback lastFrameCallback_;
    FrameEventCallback eventCallback_;
};

}  // namespace qv
