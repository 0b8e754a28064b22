// Fuzzes the reading of skeletal-animation description files. A description that parses
// lists parents before their children, and every animation has a timeline whose tracks
// have keys in ascending frames and can be found by its name.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/layout/SkeletalAnimationData.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(qv::fuzz::asText(data, size));
    const auto parsed = qv::SkeletalAnimationData::parse(text, "Animations/fuzz.ExportJson");
    if (!parsed) {
        QV_FUZZ_CHECK(!parsed.error().empty());
        return 0;
    }
    const qv::SkeletalAnimationData& skeleton = *parsed.value();
    const std::vector<qv::SkeletalPart>& parts = skeleton.getParts();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].parent.empty()) continue;
        const bool parentBefore =
            std::any_of(parts.begin(), parts.begin() + static_cast<long>(i),
                        [&](const qv::SkeletalPart& p) { return p.name == parts[i].parent; });
        QV_FUZZ_CHECK(parentBefore);
    }
    for (const auto& animation : skeleton.getAnimations()) {
        QV_FUZZ_CHECK(animation.timeline != nullptr);
        QV_FUZZ_CHECK(skeleton.findAnimation(animation.name) >= 0);
        for (const qv::TimelineTrack& track : animation.timeline->getTracks()) {
            QV_FUZZ_CHECK(!track.keys.empty());
            for (size_t i = 1; i < track.keys.size(); ++i)
                QV_FUZZ_CHECK(track.keys[i - 1].frame <= track.keys[i].frame);
            (void)track.sample(track.keys.back().frame + 1);
        }
    }
    return 0;
}
