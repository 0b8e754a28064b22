/*
 * Reads keyframe timelines from JSON and works out a track's value at a given frame. parseTrack
 * reads one track: it settles the property first, since that decides how readKeyValue takes each
 * key's value, and lets keys through only in strictly ascending frames. fromJson reads a whole
 * timeline around it. The finished TimelineData is handed out as const, and sample relies on the
 * key order that parseTrack has checked.
 */
#include "engine/layout/TimelineData.h"

#include <algorithm>

namespace qv {

using layoutjson::Json;

namespace {

struct PropertyInfo {
    const char* name;
    TrackProperty property;
};
// Read in both directions: parseTrack goes from name to property, propertyName back. A new
// property needs a row here, a case in readKeyValue, its name in parseTrack's message and, if its
// values cannot be blended, a place in isStep.
constexpr PropertyInfo kProperties[] = {
    {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
    {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
    {"color", TrackProperty::Color},       {"visible", TrackProperty::Visible},
    {"image", TrackProperty::Image},
};

// A flag or a picture has nothing halfway between two keys, so these tracks hold a key's value
// until the next key, whatever its "tween" says.
bool isStep(TrackProperty p) {
    return p == TrackProperty::Visible || p == TrackProperty::Image;
}

// Reads a key's "value" for the track's property into `key`.
bool readKeyValue(TrackProperty p, const Json& v, Keyframe& key, std::string& why) {
    using namespace layoutjson;
    // Numbers are packed into the three floats of key.value, with unused places 0: rotation 90
    // becomes {90, 0, 0}, a colour its r, g and b. That lets sample blend them all with one loop.
    // A picture goes to key.image instead and leaves key.value alone.
    switch (p) {
        case TrackProperty::Position: {
            auto x = readVec2(v, why);
            if (!x) return false;
            key.value = {x->x, x->y, 0};
            return true;
        }
        case TrackProperty::Scale: {
            auto x = readScale(v, why);
            if (!x) return false;
            key.value = {x->x, x->y, 0};
            return true;
        }
        case TrackProperty::Rotation: {
            auto x = readNumber(v, why);
            if (!x) return false;
            key.value = {*x, 0, 0};
            return true;
        }
        case TrackProperty::Opacity: {
            auto x = readNumber(v, why);
            if (!x) return false;
            if (*x < 0 || *x > 255) {
                why = "opacity must be 0..255";
                return false;
            }
            key.value = {*x, 0, 0};
            return true;
        }
        case TrackProperty::Color: {
            auto x = readColor3(v, why);
            if (!x) return false;
            key.value = {float(x->r), float(x->g), float(x->b)};
            return true;
        }
        case TrackProperty::Visible: {
            auto x = readBool(v, why);
            if (!x) return false;
            key.value = {*x ? 1.0f : 0.0f, 0, 0};
            return true;
        }
        case TrackProperty::Image: {
            auto x = readImage(v, why);
            if (!x) return false;
            key.image = *x;
            return true;
        }
    }
    return false;
}

}  // namespace

const char* TimelineData::propertyName(TrackProperty p) {
    for (const auto& info : kProperties)
        if (info.property == p) return info.name;
    return "?";
}

size_t TimelineTrack::keyIndexAt(double frame) const {
    // Keys are few per track; the last key at or before `frame`.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](double f, const Keyframe& k) { return f < double(k.frame); });
    // With keys at 0, 10 and 20, frame 15 makes upper_bound stop at the key of 20, and one back is
    // index 1; frame 10 itself also gives 1, and 25 gives 2. A frame before the first key gives 0,
    // and so does a track without keys, where 0 is no valid index.
    if (it == keys.begin()) return 0;
    return size_t(it - keys.begin()) - 1;
}

std::array<float, 3> TimelineTrack::sample(double frame) const {
    if (keys.empty()) return {};
    // Outside the keys the nearest end value holds. These two exits also keep keys[i + 1] in range
    // below: a frame strictly between the ends has a key after it.
    if (frame <= keys.front().frame) return keys.front().value;
    if (frame >= keys.back().frame) return keys.back().value;
    size_t i = keyIndexAt(frame);
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    // A key with tween off holds its value until the next key's frame. A frame that falls exactly
    // on a key needs no blending either.
    if (isStep(property) || !a.tween || double(a.frame) == frame) return a.value;
    // (1 - t) * a + t * b gives each end's value exactly at t = 0 and t = 1.
    double t = (frame - a.frame) / double(b.frame - a.frame);
    // Opacity keys of 100 at frame 10 and 200 at frame 20, sampled at 12.5, give t = 0.25 and 0.75
    // * 100 + 0.25 * 200 = 125. In a parsed track the divisor cannot be 0, because parseTrack
    // refuses two keys on one frame.
    std::array<float, 3> out{};
    for (size_t k = 0; k < 3; ++k) out[k] = float((1.0 - t) * a.value[k] + t * b.value[k]);
    return out;
}

TimelineData::TimelineData(int duration, std::vector<TimelineTrack> tracks,
                           std::vector<AnimationRange> animations, std::vector<FrameEventMark> events,
                           std::string source)
    : duration_(duration),
      tracks_(std::move(tracks)),
      animations_(std::move(animations)),
      events_(std::move(events)),
      source_(std::move(source)) {
    // Files may list events in any order. The stable sort puts them by frame and keeps the listed
    // order for events that share a frame.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const FrameEventMark& a, const FrameEventMark& b) { return a.frame < b.frame; });
}

std::shared_ptr<const TimelineData> TimelineData::empty() {
    static const auto kEmpty = std::make_shared<const TimelineData>(0, std::vector<TimelineTrack>{});
    return kEmpty;
}

// The pointer leads into animations_, so it is good only as long as this TimelineData lives. When
// names repeat, the first range wins.
const AnimationRange* TimelineData::findAnimation(const std::string& name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// Any fault drops the whole track, not just the key it is in, and leaves the reason in `why`; the
// caller decides whether that ends the file or is a warning.
std::optional<TimelineTrack> TimelineData::parseTrack(const Json& j, std::string& why) {
    using namespace layoutjson;
    if (!j.is_object()) {
        why = "a track must be an object";
        return std::nullopt;
    }
    TimelineTrack track;
    // Stray keys are looked for first, so a misspelt "propery" is named as such instead of being
    // reported as a missing "property".
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "node" && it.key() != "property" && it.key() != "keys") {
            why = "unknown track key '" + it.key() + "'";
            return std::nullopt;
        }
    }
    auto nodeIt = j.find("node");
    if (nodeIt == j.end()) {
        why = "track has no \"node\"";
        return std::nullopt;
    }
    auto node = readString(*nodeIt, why);
    if (!node) {
        why = "\"node\": " + why;
        return std::nullopt;
    }
    track.node = *node;
    auto propIt = j.find("property");
    if (propIt == j.end() || !propIt->is_string()) {
        why = "track of '" + track.node + "' has no \"property\" string";
        return std::nullopt;
    }
    const std::string prop = propIt->get<std::string>();
    bool known = false;
    for (const auto& info : kProperties) {
        if (prop == info.name) {
            track.property = info.property;
            known = true;
        }
    }
    if (!known) {
        why = "track of '" + track.node + "': unknown property '" + prop +
              "' (position, scale, rotation, opacity, color, visible, image)";
        return std::nullopt;
    }
    const std::string label = "track " + prop + " of '" + track.node + "'";
    auto keysIt = j.find("keys");
    if (keysIt == j.end() || !keysIt->is_array() || keysIt->empty()) {
        why = label + ": \"keys\" must be a non-empty array";
        return std::nullopt;
    }
    for (size_t i = 0; i < keysIt->size(); ++i) {
        const Json& k = (*keysIt)[i];
        const std::string at = label + ", key " + std::to_string(i) + ": ";
        if (!k.is_object()) {
            why = at + "must be an object";
            return std::nullopt;
        }
        Keyframe key;
        bool haveFrame = false, haveValue = false;
        for (auto it = k.begin(); it != k.end(); ++it) {
            if (it.key() == "frame") {
                auto f = readInt(it.value(), why, 0, kMaxFrame);
                if (!f) {
                    why = at + "\"frame\": " + why;
                    return std::nullopt;
                }
                key.frame = *f;
                haveFrame = true;
            } else if (it.key() == "value") {
                if (!readKeyValue(track.property, it.value(), key, why)) {
                    why = at + "\"value\": " + why;
                    return std::nullopt;
                }
                haveValue = true;
            } else if (it.key() == "tween") {
                auto t = readBool(it.value(), why);
                if (!t) {
                    why = at + "\"tween\": " + why;
                    return std::nullopt;
                }
                key.tween = *t;
            } else {
                why = at + "unknown key '" + it.key() + "' (frame, value, tween)";
                return std::nullopt;
            }
        }
        if (!haveFrame || !haveValue) {
            why = at + "needs \"frame\" and \"value\"";
            return std::nullopt;
        }
        // Frames must rise strictly: 0, 10, 20 passes, while 0, 10, 10 fails at key 2.
        // keyIndexAt's binary search and the division in sample both depend on it.
        if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
            why = at + "frame " + std::to_string(key.frame) + " is not after the previous key's " +
                  std::to_string(track.keys.back().frame) + " (keys go in ascending frames)";
            return std::nullopt;
        }
        track.keys.push_back(std::move(key));
    }
    return track;
}

// Splits faults in two. A timeline that is no object or has a bad duration or fps fails as a
// whole; anything wrong with tracks, animations, events or an unknown key adds a line to
// `warnings` and the rest is kept.
Result<std::shared_ptr<const TimelineData>> TimelineData::fromJson(const Json& j, const std::string& source,
                                                                   std::vector<std::string>& warnings) {
    using namespace layoutjson;
    using R = Result<std::shared_ptr<const TimelineData>>;
    if (!j.is_object()) return R::failure("timeline of '" + source + "': must be an object");
    std::string why;
    auto durIt = j.find("duration");
    if (durIt == j.end())
        return R::failure("timeline of '" + source + "': no \"duration\" (in frames, 60 a second)");
    // A duration of 0 is allowed here, unlike in a skeletal animation, where the length must be at
    // least 1.
    auto duration = readInt(*durIt, why, 0, kMaxFrame);
    if (!duration) return R::failure("timeline of '" + source + "': \"duration\": " + why);
    if (auto fps = j.find("fps"); fps != j.end()) {
        auto f = readInt(*fps, why, 1, 1000);
        // Frames are not rescaled, so "fps" can only confirm the fixed rate, and a file may leave
        // it out. A value readInt refuses gets the same message as a wrong rate.
        if (!f || *f != kFramesPerSecond)
            return R::failure("timeline of '" + source +
                              "': \"fps\" must be 60 (frames are sixtieths of a second)");
    }
    std::vector<TimelineTrack> tracks;
    std::vector<AnimationRange> ranges;
    std::vector<FrameEventMark> events;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "duration" || key == "fps") continue;
        if (key == "tracks") {
            if (!v.is_array()) {
                warnings.push_back("timeline of '" + source +
                                   "': \"tracks\" must be an array; no track loaded");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                auto t = parseTrack(v[i], why);
                if (!t) {
                    warnings.push_back("timeline of '" + source + "': track " + std::to_string(i) +
                                       " left out: " + why);
                    continue;
                }
                tracks.push_back(std::move(*t));
            }
        } else if (key == "animations") {
            if (!v.is_array()) {
                warnings.push_back("timeline of '" + source + "': \"animations\" must be an array");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const Json& a = v[i];
                std::string name;
                std::optional<int> s, e;
                // Each field is taken only when it has the right type and stays empty otherwise,
                // so the one test below covers a missing field, a bad one and a reversed range
                // such as 20 to 10.
                if (a.is_object() && a.contains("name") && a["name"].is_string())
                    name = a["name"].get<std::string>();
                if (a.is_object() && a.contains("start")) s = readInt(a["start"], why, 0, kMaxFrame);
                if (a.is_object() && a.contains("end")) e = readInt(a["end"], why, 0, kMaxFrame);
                if (name.empty() || !s || !e || *s > *e) {
                    warnings.push_back("timeline of '" + source + "': animation " + std::to_string(i) +
                                       " left out: needs a \"name\" and frames \"start\" <= \"end\"");
                    continue;
                }
                ranges.push_back({name, *s, *e});
            }
        } else if (key == "events") {
            if (!v.is_array()) {
                warnings.push_back("timeline of '" + source + "': \"events\" must be an array");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const Json& a = v[i];
                std::optional<int> f;
                if (a.is_object() && a.contains("frame")) f = readInt(a["frame"], why, 0, kMaxFrame);
                // f is set only when the entry is an object, so testing it first lets the lookups
                // after it go ahead.
                if (!f || !a.contains("name") || !a["name"].is_string()) {
                    warnings.push_back("timeline of '" + source + "': event " + std::to_string(i) +
                                       " left out: needs a \"frame\" and a \"name\"");
                    continue;
                }
                events.push_back({*f, a["name"].get<std::string>()});
            }
        } else {
            warnings.push_back("timeline of '" + source + "': unknown key '" + key + "' ignored");
        }
    }
    return std::make_shared<const TimelineData>(*duration, std::move(tracks), std::move(ranges),
                                                std::move(events), source);
}

}  // namespace qv
