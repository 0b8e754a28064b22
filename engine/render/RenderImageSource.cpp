/*
 * Forwards image lookups to the texture and sprite-frame caches through one shared object
 * registered with ImageSource.
 */
#include "engine/render/RenderImageSource.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace qv {

namespace {
RenderImageSource& theSource() {
    // Built on first use and kept until the program exits, so the pointer handed to ImageSource
    // stays valid.
    static RenderImageSource source;
    return source;
}
}  // namespace

void RenderImageSource::install() {
    ImageSource::install(&theSource());
}

void RenderImageSource::installIfNone() {
    if (!ImageSource::get()) install();
}

Texture2D* RenderImageSource::textureForFile(const std::string& path) {
    return TextureCache::getInstance().addImage(path);
}

SpriteFrame* RenderImageSource::frameByName(const std::string& name) {
    return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

}  // namespace qv
