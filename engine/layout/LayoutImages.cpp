/*
 * Resolves a picture reference in one of two ways: a frame name is looked up in the shared sprite
 * frame cache, after its atlas is registered, and a file goes through the texture cache. When a
 * reference has both, the frame wins. A failed atlas only logs, and the frame lookup that follows
 * decides the result.
 */
#include "engine/layout/LayoutImages.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

namespace qv {

void LayoutImages::registerAtlas(const std::string& plist, const std::string& source) {
    if (plist.empty()) return;
    auto& frames = SpriteFrameCache::getInstance();
    if (frames.isSpriteFramesWithFileLoaded(plist)) return;
    if (!frames.addSpriteFramesWithFile(plist))
        logWarning(source + ": atlas '" + plist + "' could not be registered");
}

// Asking can register an atlas as a side effect. The frame is looked up by name alone, so one
// registered earlier is found without a plist.
bool LayoutImages::exists(const layoutjson::ImageRef& ref) {
    if (!ref.frame.empty()) {
        registerAtlas(ref.plist, "picture " + ref.describe());
        return SpriteFrameCache::getInstance().getSpriteFrameByName(ref.frame) != nullptr;
    }
    return !ref.file.empty() && FileUtils::getInstance().isFileExist(ref.file);
}

// An empty reference gives null without a log line; a named picture that fails falls through to
// the warning.
SpriteFrame* LayoutImages::find(const layoutjson::ImageRef& ref, const std::string& source) {
    if (ref.empty()) return nullptr;
    if (!ref.frame.empty()) {
        registerAtlas(ref.plist, source);
        if (SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(ref.frame)) return f;
    } else if (FileUtils::getInstance().isFileExist(ref.file)) {
        if (Texture2D* t = TextureCache::getInstance().addImage(ref.file)) return SpriteFrame::create(t);
    }
    logWarning(source + ": picture " + ref.describe() + " not found; the node draws nothing");
    return nullptr;
}

// An image view loads by name itself, so find is used just for sprites, which keep their present
// frame when it returns null.
bool LayoutImages::apply(Node* node, const layoutjson::ImageRef& ref, const std::string& source) {
    if (auto* view = dynamic_cast<ui::ImageView*>(node)) {
        if (!ref.frame.empty()) {
            registerAtlas(ref.plist, source);
            return view->loadTexture(ref.frame, ui::TextureResType::PLIST);
        }
        return view->loadTexture(ref.file, ui::TextureResType::LOCAL);
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        SpriteFrame* f = find(ref, source);
        if (!f) return false;
        sprite->setSpriteFrame(f);
        return true;
    }
    logWarning(source + ": node '" + node->getName() + "' shows no picture; its image is not changed");
    return false;
}

}  // namespace qv
