/*
 * Turns the text of a skeletal description into one read-only SkeletalAnimationData. parse checks
 * the version first, then walks the document's keys, with parsePart filling one part at a time,
 * and reads the animations in a second pass because their tracks must name known parts. Reading is
 * strict: the first fault ends it with an error naming the source, so no half-read description
 * reaches a caller. Later users lean on two rules kept here: part names are unique, and a parent
 * stands before its children.
 */
#include "engine/layout/SkeletalAnimationData.h"

#include <algorithm>

namespace qv {

using layoutjson::Json;
using R = Result<std::shared_ptr<const SkeletalAnimationData>>;

namespace {

// Keys may come in any order, and an absent key leaves the default from SkeletalPart, so {"name":
// "arm"} gives an opaque, visible part with its anchor at 0.5, 0.5. On false, `why` holds the
// reason and `part` may be half filled, so the caller has to drop it.
bool parsePart(const Json& j, SkeletalPart& part, std::string& why) {
    using namespace layoutjson;
    if (!j.is_object()) {
        why = "must be an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        bool ok = true;
        if (k == "name") {
            auto s = readString(v, why);
            ok = bool(s);
            if (ok) part.name = *s;
        } else if (k == "parent") {
            auto s = readString(v, why);
            ok = bool(s);
            if (ok) part.parent = *s;
        } else if (k == "image") {
            auto s = readImage(v, why);
            ok = bool(s);
            if (ok) part.image = *s;
        } else if (k == "position") {
            auto s = readVec2(v, why);
            ok = bool(s);
            if (ok) part.position = *s;
        } else if (k == "anchor") {
            auto s = readVec2(v, why);
            ok = bool(s);
            if (ok) part.anchor = *s;
        } else if (k == "scale") {
            auto s = readScale(v, why);
            ok = bool(s);
            if (ok) part.scale = *s;
        } else if (k == "rotation") {
            auto s = readNumber(v, why);
            ok = bool(s);
            if (ok) part.rotation = *s;
        } else if (k == "opacity") {
            // The 0..255 bound comes before the cast to uint8_t, which would otherwise wrap: 256
            // would become 0 and make the part fully transparent.
            auto s = readInt(v, why, 0, 255);
            ok = bool(s);
            if (ok) part.opacity = uint8_t(*s);
        } else if (k == "color") {
            auto s = readColor3(v, why);
            ok = bool(s);
            if (ok) part.color = *s;
        } else if (k == "visible") {
            auto s = readBool(v, why);
            ok = bool(s);
            if (ok) part.visible = *s;
        } else if (k == "zOrder") {
            auto s = readInt(v, why);
            ok = bool(s);
            if (ok) part.zOrder = *s;
        } else {
            why = "unknown key '" + k + "'";
            return false;
        }
        if (!ok) {
            why = "\"" + k + "\": " + why;
            return false;
        }
    }
    // Catches both a missing name and an empty one. Parents and tracks refer to parts by name, and
    // an empty parent stands for the animation node itself, so a nameless part could not be
    // referred to.
    if (part.name.empty()) {
        why = "has no \"name\"";
        return false;
    }
    return true;
}

}  // namespace

// Goes through the animations in file order, so when two share a name the first one wins. The
// result fits SkeletalAnimationNode::playWithIndex.
int SkeletalAnimationData::findAnimation(const std::string& name) const {
    for (size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i].name == name) return int(i);
    return -1;
}

R SkeletalAnimationData::parse(const std::string& text, const std::string& source) {
    using namespace layoutjson;
    Json doc;
    std::string parseError;
    if (!layoutjson::parse(text, doc, parseError))
        return R::failure("skeletal animation '" + source + "': " + parseError);
    if (!doc.is_object())
        return R::failure("skeletal animation '" + source + "': the document must be a JSON object");
    auto data = std::make_shared<SkeletalAnimationData>();
    data->source_ = source;
    std::string why;
    auto fail = [&](const std::string& what) {
        return R::failure("skeletal animation '" + source + "': " + what);
    };

    // The version is judged before the other keys, so a file of a later format is reported as too
    // new and not as having an unknown key. With kVersion at 1, version 0 fails readInt's lower
    // bound and 2 is refused as newer.
    auto ver = doc.find("version");
    if (ver == doc.end()) return fail("no \"version\"");
    auto v = readInt(*ver, why, 1);
    if (!v) return fail("\"version\": " + why);
    if (*v > kVersion)
        return fail("version " + std::to_string(*v) + " is newer than this reader (" +
                    std::to_string(kVersion) + ")");

    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const Json& val = it.value();
        if (k == "version" || k == "format") continue;
        if (k == "name") {
            auto s = readString(val, why);
            // An explicit empty name is refused, which leaves an empty name_ to mean one thing
            // further down: the file gave none.
            if (!s || s->empty()) return fail("\"name\" must be a non-empty string");
            data->name_ = *s;
        } else if (k == "atlases") {
            if (!val.is_array()) return fail("\"atlases\" must be an array");
            for (size_t i = 0; i < val.size(); ++i) {
                const Json& a = val[i];
                if (!a.is_object() || !a.contains("plist") || !a["plist"].is_string() ||
                    (a.contains("image") && !a["image"].is_string()))
                    return fail("atlas " + std::to_string(i) +
                                " needs a \"plist\" (and optionally an \"image\") string");
                // A missing "image" is stored as an empty string, which makes
                // SkeletalAnimationManager::addDescription load the plist without naming a
                // picture.
                data->atlases_.push_back({a["plist"].get<std::string>(), a.value("image", std::string())});
            }
        } else if (k == "parts") {
            if (!val.is_array()) return fail("\"parts\" must be an array");
            for (size_t i = 0; i < val.size(); ++i) {
                SkeletalPart part;
                if (!parsePart(val[i], part, why)) return fail("part " + std::to_string(i) + ": " + why);
                // Looks only at the parts read so far, so the same test finds duplicates and
                // enforces the order: with "hand" listed before its parent "arm", "arm" is not yet
                // known and the file fails. A part naming itself as parent fails too, so parents
                // cannot form a loop.
                auto known = [&](const std::string& n) {
                    return std::any_of(data->parts_.begin(), data->parts_.end(),
                                       [&](const SkeletalPart& p) { return p.name == n; });
                };
                if (known(part.name)) return fail("part name '" + part.name + "' is used twice");
                if (!part.parent.empty() && !known(part.parent))
                    return fail("part '" + part.name + "': parent '" + part.parent +
                                "' must be listed before it");
                data->parts_.push_back(std::move(part));
            }
        } else if (k == "animations") {
            // Only the type is checked here. The contents wait for the second pass, because this
            // loop may meet "animations" before "parts".
            if (!val.is_array()) return fail("\"animations\" must be an array");
        } else {
            return fail("unknown key '" + k + "'");
        }
    }
    if (auto anims = doc.find("animations"); anims != doc.end()) {
        for (size_t i = 0; i < anims->size(); ++i) {
            const Json& a = (*anims)[i];
            const std::string at = "animation " + std::to_string(i) + ": ";
            if (!a.is_object()) return fail(at + "must be an object");
            Animation anim;
            std::vector<TimelineTrack> tracks;
            bool haveDuration = false;
            for (auto it = a.begin(); it != a.end(); ++it) {
                const std::string& k = it.key();
                if (k == "name") {
                    auto s = readString(it.value(), why);
                    if (!s) return fail(at + "\"name\": " + why);
                    anim.name = *s;
                } else if (k == "duration") {
                    // At least 1 frame, so the speed that playWithIndex works out from this length
                    // is never 0.
                    auto d = readInt(it.value(), why, 1, TimelineData::kMaxFrame);
                    if (!d) return fail(at + "\"duration\": " + why);
                    anim.duration = *d;
                    haveDuration = true;
                } else if (k == "loop") {
                    auto b = readBool(it.value(), why);
                    if (!b) return fail(at + "\"loop\": " + why);
                    anim.loop = *b;
                } else if (k == "tracks") {
                    if (!it.value().is_array()) return fail(at + "\"tracks\" must be an array");
                    for (size_t t = 0; t < it.value().size(); ++t) {
                        // One bad track fails the whole description here, while
                        // TimelineData::fromJson leaves such a track out with a warning.
                        auto track = TimelineData::parseTrack(it.value()[t], why);
                        if (!track) return fail(at + "track " + std::to_string(t) + ": " + why);
                        bool known =
                            std::any_of(data->parts_.begin(), data->parts_.end(),
                                        [&](const SkeletalPart& p) { return p.name == track->node; });
                        if (!known)
                            return fail(at + "track " + std::to_string(t) + " names no part ('" +
                                        track->node + "')");
                        // Part names are unique, so a track finds its part by name at any depth.
                        tracks.push_back(std::move(*track));
                    }
                } else {
                    return fail(at + "unknown key '" + k + "'");
                }
            }
            if (!haveDuration) return fail(at + "no \"duration\" (frames, 60 a second)");
            // Built after the key loop because "duration" and "tracks" may come in either order.
            // The two empty lists are named ranges and frame events, which a skeletal description
            // has no keys for.
            anim.timeline = std::make_shared<const TimelineData>(anim.duration, std::move(tracks),
                                                                 std::vector<AnimationRange>{},
                                                                 std::vector<FrameEventMark>{}, source);
            data->animations_.push_back(std::move(anim));
        }
    }
    if (data->animations_.empty()) return fail("no animations");
    if (data->name_.empty()) {
        // The file's own name without folder and extension.
        std::string n = source.substr(source.find_last_of('/') + 1);
        // For "anims/jiangli.ExportJson" the last slash is at 5, so n is "jiangli.ExportJson" and
        // the name becomes "jiangli". Without a slash find_last_of gives npos, and npos + 1 wraps
        // to 0, which keeps the whole string.
        data->name_ = n.substr(0, n.find('.'));
    }
    return std::shared_ptr<const SkeletalAnimationData>(std::move(data));
}

}  // namespace qv
