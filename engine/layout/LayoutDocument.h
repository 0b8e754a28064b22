// One parsed layout document: its version, design size, node tree (kept as JSON and
// built into nodes on demand) and its timeline data. Immutable once made, shared by the
// reader's cache and every timeline made from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Types.h"
#include "engine/layout/TimelineData.h"
#include "engine/platform/Result.h"

namespace qv {

class LayoutDocument {
public:
    static constexpr int kVersion = 1;

    // Parses a document's text. `source` (its path) names it in every message. Problems
    // that leave the document usable (a bad track) are put in `warnings`.
    static Result<std::shared_ptr<const LayoutDocument>> parse(const std::string& text,
                                                               const std::string& source,
                                                               std::vector<std::string>& warnings);

    [[nodiscard]] const std::string& getSource() const { return source_; }
    [[nodiscard]] int getVersion() const { return version_; }
    [[nodiscard]] Size getDesignSize() const { return designSize_; }
    [[nodiscard]] const nlohmann::json& getRoot() const { return root_; }
    [[nodiscard]] const std::shared_ptr<const TimelineData>& getTimeline() const { return timeline_; }

private:
    std::string source_;
    int version_ = kVersion;
    Size designSize_{800, 1280};
    nlohmann::json root_;
    std::shared_ptr<const TimelineData> timeline_;
};

}  // namespace qv
