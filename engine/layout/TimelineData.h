// The animation of a layout document as plain data: its length in frames (60 a second),
// named frame ranges, frame events and one track of keyframes per animated property of a
// node. Parsed once per file and shared (read-only) by every timeline made from it.
// Sampling is a pure function of the frame, so it can be checked without a scene.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/layout/LayoutJson.h"
#include "engine/platform/Result.h"

namespace qv {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Image };

struct Keyframe {
    int frame = 0;
    // Numbers of the value: x, y (position, scale), degrees (rotation), 0..255 (opacity),
    // r, g, b (colour), 0 or 1 (visible). Unused entries are 0.
    std::array<float, 3> value{};
    layoutjson::ImageRef image;  // for Image tracks
    // false: hold this key's value until the next key instead of blending towards it.
    bool tween = true;
};

struct TimelineTrack {
    // The node the track drives, relative to the node the timeline runs on: "" for that
    // node itself, "A/B" for a path of child names, or a single name found anywhere below.
    std::string node;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // ascending frames, never empty

    // Index of the key in effect at `frame`: the last one at or before it (0 before the first).
    [[nodiscard]] size_t keyIndexAt(double frame) const;
    // The value at `frame`: the first key's before it, the last key's after the last one,
    // linear in between (step for Visible and Image, and after a key with tween = false).
    // A key's own frame gives exactly its value.
    [[nodiscard]] std::array<float, 3> sample(double frame) const;
};

struct AnimationRange {
    std::string name;
    int start = 0;
    int end = 0;
};

struct FrameEventMark {
    int frame = 0;
    std::string name;
};

class TimelineData {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr int kMaxFrame = 1000000;

    // Reads the "timeline" object of a document. A timeline that is not an object, or has
    // no valid "duration", fails; a bad track, key, range or event is left out and
    // described in `warnings` (one line each, prefixed by `source`).
    static Result<std::shared_ptr<const TimelineData>> fromJson(const nlohmann::json& j,
                                                                const std::string& source,
                                                                std::vector<std::string>& warnings);
    // An empty timeline (a document without one).
    static std::shared_ptr<const TimelineData> empty();

    [[nodiscard]] int getDuration() const { return duration_; }
    [[nodiscard]] const std::vector<TimelineTrack>& getTracks() const { return tracks_; }
    [[nodiscard]] const std::vector<AnimationRange>& getAnimations() const { return animations_; }
    [[nodiscard]] const AnimationRange* findAnimation(const std::string& name) const;
    [[nodiscard]] const std::vector<FrameEventMark>& getEvents() const { return events_; }

    // Tracks built in code (skeletal animations reuse the timeline).
    // `source` names the data in log lines (the document's path).
    TimelineData(int duration, std::vector<TimelineTrack> tracks, std::vector<AnimationRange> animations = {},
                 std::vector<FrameEventMark> events = {}, std::string source = {});
    [[nodiscard]] const std::string& getSource() const { return source_; }

    // Parses one track object; nullopt with `why` when it is unusable.
    static std::optional<TimelineTrack> parseTrack(const nlohmann::json& j, std::string& why);
    [[nodiscard]] static const char* propertyName(TrackProperty p);

private:
    int duration_ = 0;
    std::vector<TimelineTrack> tracks_;
    std::vector<AnimationRange> animations_;
    std::vector<FrameEventMark> events_;  // ascending frames
    std::string source_;
};

}  // namespace qv
