/*
 * Keeps parsed skeletal descriptions by animation name and loads the atlases they list. A path
 * goes by its ending to the texture cache, the sprite-frame cache or addDescription, which reads
 * the text, has SkeletalAnimationData parse it, loads atlases not yet loaded and stores the
 * result. Nodes later fetch it with find and share the same read-only object.
 */
#include "engine/layout/SkeletalAnimationManager.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace qv {

namespace {
// Ignores the case of `s` but not of `suffix`, which must be given in lower case: "A.PNG" ends
// with ".png". The cast is needed because tolower is undefined for negative values other than EOF.
bool endsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}
}  // namespace

SkeletalAnimationManager& SkeletalAnimationManager::getInstance() {
    static SkeletalAnimationManager instance;
    return instance;
}

bool SkeletalAnimationManager::addAnimationFile(const std::string& path) {
    if (endsWith(path, ".png")) {
        if (TextureCache::getInstance().addImage(path)) return true;
        logError("skeletal animation: atlas picture '" + path + "' could not be loaded");
        return false;
    }
    if (endsWith(path, ".plist")) {
        auto& frames = SpriteFrameCache::getInstance();
        if (frames.isSpriteFramesWithFileLoaded(path)) return true;
        return frames.addSpriteFramesWithFile(path);
    }
    return addDescription(path);
}

bool SkeletalAnimationManager::addAnimationFileInfo(const std::string& image, const std::string& plist,
                                                    const std::string& description) {
    auto& frames = SpriteFrameCache::getInstance();
    // The atlas goes first with its picture named, so that addDescription can find the plist
    // loaded and skip it. A failed atlas does not stop the description from being registered, yet
    // the call then gives false.
    bool atlasOk = frames.isSpriteFramesWithFileLoaded(plist) || frames.addSpriteFramesWithFile(plist, image);
    bool descOk = addDescription(description);
    return atlasOk && descOk;
}

bool SkeletalAnimationManager::addDescription(const std::string& path) {
    auto text = FileUtils::getInstance().getStringFromFile(path);
    if (!text) {
        logError("skeletal animation: description file '" + path + "' not found in the search paths");
        return false;
    }
    auto data = SkeletalAnimationData::parse(*text, path);
    if (!data) {
        logError(data.error());
        return false;
    }
    auto& frames = SpriteFrameCache::getInstance();
    for (const auto& atlas : data.value()->getAtlases()) {
        if (frames.isSpriteFramesWithFileLoaded(atlas.plist)) continue;
        if (atlas.image.empty())
            frames.addSpriteFramesWithFile(atlas.plist);
        else
            frames.addSpriteFramesWithFile(atlas.plist, atlas.image);
    }
    // A second description with the same name replaces the first. Nodes made earlier keep the old
    // data alive through their own shared_ptr, as they do after remove and removeAll.
    animations_[data.value()->getName()] = data.value();
    return true;
}

std::shared_ptr<const SkeletalAnimationData> SkeletalAnimationManager::find(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

void SkeletalAnimationManager::remove(const std::string& name) {
    animations_.erase(name);
}
void SkeletalAnimationManager::removeAll() {
    animations_.clear();
}

}  // namespace qv
