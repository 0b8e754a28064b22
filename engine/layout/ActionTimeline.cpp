/*
 * Drives node properties from a document's key tracks while a playhead, pos_, moves through the
 * range start_ to end_. startWithTarget finds the nodes and shows the present frame; from then on
 * step moves the playhead, applies the new values and lets fireRange make the call-backs for the
 * stretch just covered. The calls that play, pause, go to a frame or resume change the same range,
 * position and state, even from inside a call-back. They bump generation_, which is how a step
 * that is still firing notices and stops.
 */
#include "engine/layout/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/layout/LayoutImages.h"
#include "engine/layout/LayoutNodePath.h"

namespace qv {

namespace {
constexpr int64_t U = ActionTimeline::kUnitsPerFrame;
// A pathological step (a huge dt over a one-frame loop) gives up after this many passes.
constexpr int kMaxPassesPerStep = 100000;

// Rounds first and then limits to 0..255, since a bare cast would wrap: 254.6 and 300 both give
// 255, and -3 gives 0.
uint8_t toByte(float v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

// Null data is replaced by the empty timeline, so the other methods read data_ without a test. The
// state stays Idle, so step does nothing until a play call.
ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
    auto* t = new ActionTimeline();
    t->data_ = data ? std::move(data) : TimelineData::empty();
    t->end_ = t->data_->getDuration();
    t->autorelease();
    return t;
}

ActionTimeline::~ActionTimeline() = default;

ActionTimeline* ActionTimeline::clone() const {
    auto* t = create(data_);
    t->start_ = start_;
    t->end_ = end_;
    t->loop_ = loop_;
    t->pos_ = pos_;
    t->speed_ = speed_;
    t->state_ = state_;
    return t;
}

// The order matters: bindTracks searches under target_, and applyFrame works through the bound_
// list it fills. A position set before the start is shown here.
void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++generation_;
    bindTracks();
    applyFrame();
}

// The new generation makes a fireRange in progress return false, so a call-back that stops the
// timeline ends that step.
void ActionTimeline::stop() {
    ++generation_;
    bound_.clear();
    Action::stop();
}

// BoundTrack keeps a plain pointer into the track list. It stays valid because data_ is held, and
// not replaced, for the life of the action.
void ActionTimeline::bindTracks() {
    bound_.clear();
    if (!target_) return;
    for (const auto& track : data_->getTracks()) {
        Node* n = LayoutNodePath::find(target_, track.node);
        if (!n) {
            logWarning("timeline of '" + data_->getSource() + "': no node '" + track.node + "' under '" +
                       target_->getName() + "' for its " + TimelineData::propertyName(track.property) +
                       " track; the track is skipped");
            continue;
        }
        bound_.push_back(BoundTrack{&track, RefPtr<Node>(n)});
    }
}

void ActionTimeline::applyFrame() {
    const double frame = double(pos_) / double(U);
    for (auto& b : bound_) {
        Node* n = b.node.get();
        const TimelineTrack& t = *b.track;
        switch (t.property) {
            case TrackProperty::Position: {
                auto v = t.sample(frame);
                n->setPosition(v[0], v[1]);
                break;
            }
            case TrackProperty::Scale: {
                auto v = t.sample(frame);
                n->setScale(v[0], v[1]);
                break;
            }
            case TrackProperty::Rotation:
                n->setRotation(t.sample(frame)[0]);
                break;
            case TrackProperty::Opacity:
                n->setOpacity(toByte(t.sample(frame)[0]));
                break;
            case TrackProperty::Color: {
                auto v = t.sample(frame);
                n->setColor(Color3B{toByte(v[0]), toByte(v[1]), toByte(v[2])});
                break;
            }
            case TrackProperty::Visible:
                n->setVisible(t.sample(frame)[0] != 0);
                break;
            case TrackProperty::Image: {
                // A picture is applied when the playhead enters another key's stretch, so the
                // lookup, and the log line for a missing picture, is not repeated on every step.
                // appliedImageKey starts at SIZE_MAX to let the first one through.
                size_t k = t.keyIndexAt(frame);
                if (k != b.appliedImageKey) {
                    b.appliedImageKey = k;
                    LayoutImages::apply(n, t.keys[k].image, data_->getSource());
                }
                break;
            }
        }
    }
}

void ActionTimeline::play(int start, int end, bool loop) {
    if (start < 0 || start > end) {
        logWarning("timeline of '" + data_->getSource() + "': cannot play frames " + std::to_string(start) +
                   " to " + std::to_string(end) + " (the range must run forwards from frame 0 or later)");
        return;
    }
    ++generation_;
    start_ = start;
    end_ = end;
    loop_ = loop;
    pos_ = int64_t(start) * U;
    state_ = State::Playing;
    if (target_) applyFrame();
}

void ActionTimeline::gotoFrameAndPlay(int start, bool loop) {
    play(start, std::max(start, data_->getDuration()), loop);
}

bool ActionTimeline::play(const std::string& animationName, bool loop) {
    const AnimationRange* a = data_->findAnimation(animationName);
    if (!a) {
        logWarning("timeline of '" + data_->getSource() + "': no animation named '" + animationName + "'");
        return false;
    }
    play(a->start, a->end, loop);
    return true;
}

// A frame outside the current range replaces the range, so that resume has frames left to play:
// with 0 to 40 current and a duration of 200, frame 60 gives 60 to 200. The loop setting is kept.
void ActionTimeline::gotoFrameAndPause(int frame) {
    frame = std::max(frame, 0);
    ++generation_;
    if (frame < start_ || frame > end_) {
        start_ = frame;
        end_ = std::max(frame, data_->getDuration());
    }
    pos_ = int64_t(frame) * U;
    state_ = State::Paused;
    if (target_) applyFrame();
}

void ActionTimeline::pause() {
    if (state_ == State::Playing) {
        ++generation_;
        state_ = State::Paused;
    }
}

void ActionTimeline::resume() {
    if (state_ == State::Paused && pos_ < int64_t(end_) * U) {
        ++generation_;
        state_ = State::Playing;
    }
}

int ActionTimeline::getCurrentFrame() const {
    return int(pos_ / U);
}
double ActionTimeline::getCurrentFramePrecise() const {
    return double(pos_) / double(U);
}

void ActionTimeline::addFrameEndCallFunc(int frame, const std::string& key, Callback fn) {
    auto& list = frameCallbacks_[frame];
    for (auto& [k, f] : list) {
        if (k == key) {
            f = std::move(fn);
            return;
        }
    }
    list.emplace_back(key, std::move(fn));
}

void ActionTimeline::removeFrameEndCallFunc(int frame, const std::string& key) {
    auto it = frameCallbacks_.find(frame);
    if (it == frameCallbacks_.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; }),
               list.end());
    if (list.empty()) frameCallbacks_.erase(it);
}

void ActionTimeline::removeFrameEndCallFuncs(int frame) {
    frameCallbacks_.erase(frame);
}
void ActionTimeline::clearFrameEndCallFuncs() {
    frameCallbacks_.clear();
}

// Whole-number division picks the frames: from 1.5 to 3 it gives 2 and 3, and from exactly 45 the
// first is 46, so a frame the playhead already stands on does not fire again.
bool ActionTimeline::fireRange(int64_t from, int64_t to, bool atEnd) {
    const uint64_t gen = generation_;
    // Whole frames inside the interval.
    const int64_t firstFrame = from / U + 1;
    const int64_t lastFrame = to / U;
    if (firstFrame <= lastFrame) {
        const auto& events = data_->getEvents();
        // The binary search needs the document's events sorted by frame.
        auto ev = std::lower_bound(events.begin(), events.end(), firstFrame,
                                   [](const FrameEventMark& e, int64_t f) { return e.frame < f; });
        auto cb = frameCallbacks_.lower_bound(int(firstFrame));
        while (true) {
            // The next frame that has something to fire.
            int64_t next = INT64_MAX;
            if (eventCallback_ && ev != events.end()) next = ev->frame;
            if (cb != frameCallbacks_.end()) next = std::min<int64_t>(next, cb->first);
            if (next > lastFrame) break;
            if (eventCallback_) {
                for (; ev != events.end() && ev->frame == next; ++ev) {
                    FrameEventCallback fn = eventCallback_;  // the call may replace it
                    fn(FrameEvent{ev->frame, ev->name});
                    if (changedSince(gen)) return false;
                }
            } else {
                while (ev != events.end() && ev->frame == next) ++ev;
            }
            if (cb != frameCallbacks_.end() && cb->first == next) {
                // A copy: the call may add or remove call-backs (even its own).
                auto list = cb->second;
                for (auto& entry : list) {
                    if (entry.second) entry.second();
                    if (changedSince(gen)) return false;
                }
                // The calls may have erased the map entry cb stood on, so the place is searched
                // again by frame number.
                cb = frameCallbacks_.upper_bound(int(next));
            }
        }
    }
    if (atEnd && lastFrameCallback_) {
        Callback fn = lastFrameCallback_;
        fn();
        if (changedSince(gen)) return false;
    }
    return true;
}

void ActionTimeline::step(float dt) {
    if (!target_ || state_ != State::Playing) return;
    RefPtr<ActionTimeline> self(this);  // a call-back may drop the last other reference
    // At speed 1 a dt of 0.025 gives 1.5 frames, kept as 1500000. A negative dt counts as 0.
    const int64_t adv =
        std::max<int64_t>(0, std::llround(double(dt) * TimelineData::kFramesPerSecond * speed_ * U));
    const int64_t startPos = int64_t(start_) * U;
    const int64_t endPos = int64_t(end_) * U;
    const int64_t from = pos_;
    int64_t to = from + adv;

    // A one-frame range comes here even when looped: its period is 0, and the remainder taken
    // below would divide by it.
    if (!loop_ || endPos == startPos) {
        const bool finished = to >= endPos;
        if (finished) {
            to = endPos;
            state_ = State::Finished;
        }
        // State and playhead are settled before the call-backs run; written afterwards, they would
        // overwrite what a call-back's own play has set.
        pos_ = to;
        applyFrame();
        fireRange(from, to, finished);
        return;
    }

    // Looped: each pass runs from just after the start to the end; reaching the end wraps
    // back to the start.
    const int64_t period = endPos - startPos;
    int64_t landing = to;
    // In a loop of 45 to 200, a step of 1.5 from frame 199 reaches 200.5 and lands on 45.5. The
    // passes below fire frame 200 and the last-frame call-back, then cover 45 to 45.5, which holds
    // no further frame.
    if (landing >= endPos) landing = startPos + (landing - endPos) % period;
    pos_ = landing;
    applyFrame();
    const uint64_t gen = generation_;
    int64_t segFrom = from;
    // If the passes run out, the call-backs still due are dropped; the playhead already stands at
    // its landing place.
    for (int pass = 0; pass < kMaxPassesPerStep; ++pass) {
        if (to < endPos) {
            fireRange(segFrom, to, false);
            return;
        }
        if (!fireRange(segFrom, endPos, true) || changedSince(gen)) return;
        to -= period;
        segFrom = startPos;
    }
}

}  // namespace qv
