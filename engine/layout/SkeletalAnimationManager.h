// The registry of skeletal animations: the game registers an animation's files once (its
// atlas picture, the atlas plist and the description file), then makes nodes of it by
// name anywhere. Keeps every parsed description for the life of the process (or until
// removeAll); the atlases' frames live in the sprite-frame cache.
//
//   auto& anims = SkeletalAnimationManager::getInstance();
//   anims.addAnimationFile("jiangli0.png");        // one file a call, in any order,
//   anims.addAnimationFile("jiangli0.plist");      // or all three in one
//   anims.addAnimationFile("jiangli.ExportJson");  // addAnimationFileInfo(png, plist, json)
//   auto* node = SkeletalAnimationNode::create("jiangli");
//
// A file that is missing or out of format is reported in one log line and registers
// nothing; the animation's name then makes no node (create answers null).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/layout/SkeletalAnimationData.h"

namespace qv {

class SkeletalAnimationManager {
public:
    static SkeletalAnimationManager& getInstance();

    // By extension: ".png" loads the atlas picture, ".plist" registers the atlas's frames
    // (with the picture its metadata names, or the one of the same name), anything else is
    // read as a description file. False when the file could not be used.
    bool addAnimationFile(const std::string& path);
    // The three files of one animation.
    bool addAnimationFileInfo(const std::string& image, const std::string& plist,
                              const std::string& description);

    // The animation registered under `name` (its description's "name", or the file's name
    // without extension), or null.
    [[nodiscard]] std::shared_ptr<const SkeletalAnimationData> find(const std::string& name) const;
    void remove(const std::string& name);
    void removeAll();

private:
    SkeletalAnimationManager() = default;
    bool addDescription(const std::string& path);

    std::unordered_map<std::string, std::shared_ptr<const SkeletalAnimationData>> animations_;
};

}  // namespace qv
