/*
 * Runs each cache's own clearing call in turn, detaching the pending image call-backs before the
 * textures are dropped.
 */
#include "engine/render/RenderCaches.h"

#include "engine/render/BMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TtfFontCache.h"

namespace qv {

void purgeRenderCaches() {
    TextureCache::getInstance().unbindAllImageAsync();
    TextureCache::getInstance().removeAllTextures();
    SpriteFrameCache::getInstance().removeSpriteFrames();
    BMFont::purgeCache();
    TtfFontCache::getInstance().purge();
}

}  // namespace qv
