// Fuzzes the reading of a layout document up to the parsed document, without building
// nodes: the JSON, the version, the design size and the timeline with its tracks, ranges
// and events. A document that parses has a root node object, a usable design size and a
// timeline whose tracks have keys in ascending frames; sampling them stays finite.
#include <cmath>
#include <string>
#include <vector>

#include "engine/layout/LayoutDocument.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

void checkTimeline(const qv::TimelineData& t) {
    QV_FUZZ_CHECK(t.getDuration() >= 0 && t.getDuration() <= qv::TimelineData::kMaxFrame);
    for (const qv::TimelineTrack& track : t.getTracks()) {
        QV_FUZZ_CHECK(!track.keys.empty());
        for (size_t i = 1; i < track.keys.size(); ++i)
            QV_FUZZ_CHECK(track.keys[i - 1].frame <= track.keys[i].frame);
        const double first = track.keys.front().frame;
        const double last = track.keys.back().frame;
        for (double f : {first - 1, first, (first + last) / 2 + 0.25, last, last + 1}) {
            QV_FUZZ_CHECK(track.keyIndexAt(f) < track.keys.size());
            for (float v : track.sample(f)) QV_FUZZ_CHECK(std::isfinite(v));
        }
    }
    for (const qv::AnimationRange& range : t.getAnimations()) {
        QV_FUZZ_CHECK(t.findAnimation(range.name) != nullptr);
    }
    const auto& events = t.getEvents();
    for (size_t i = 1; i < events.size(); ++i) QV_FUZZ_CHECK(events[i - 1].frame <= events[i].frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(qv::fuzz::asText(data, size));
    std::vector<std::string> warnings;
    const auto doc = qv::LayoutDocument::parse(text, "CSBs/fuzz.csb", warnings);
    for (const std::string& w : warnings) QV_FUZZ_CHECK(w.find("CSBs/fuzz.csb") != std::string::npos);
    if (!doc) {
        QV_FUZZ_CHECK(doc.error().find("CSBs/fuzz.csb") != std::string::npos);
        return 0;
    }
    const qv::LayoutDocument& d = *doc.value();
    QV_FUZZ_CHECK(d.getVersion() >= 1 && d.getVersion() <= qv::LayoutDocument::kVersion);
    QV_FUZZ_CHECK(d.getDesignSize().width > 0 && d.getDesignSize().height > 0);
    QV_FUZZ_CHECK(d.getRoot().is_object() && d.getRoot().contains("type"));
    QV_FUZZ_CHECK(d.getTimeline() != nullptr);
    checkTimeline(*d.getTimeline());
    return 0;
}
