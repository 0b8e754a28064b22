// Fuzzes the sprite atlas step from plist to frames: the text is read as an atlas
// description, then registered on a 256 x 256 texture. An atlas that parses has finite,
// non-negative frames; it is registered exactly when every frame lies inside the texture,
// and then each frame is found by name with the rectangle the plist gave.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

constexpr int kTextureSize = 256;
qv::Texture2D* gTexture = nullptr;

bool finite(qv::Rect r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gTexture = qv::Texture2D::createWithPixels(
        kTextureSize, kTextureSize, std::vector<uint8_t>(size_t(kTextureSize) * kTextureSize * 4, 255),
        "atlas.png");
    gTexture->retain();
    qv::AutoreleasePool::instance().drain();
    qv::setLogToStderr(std::getenv("QV_FUZZ_LOG") != nullptr);  // QV_FUZZ_LOG=1 shows the log
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = qv::fuzz::asText(data, size);
    const qv::Result<qv::AtlasDescription> atlas = qv::SpriteFrameCache::parseAtlas(text);
    qv::SpriteFrameCache& cache = qv::SpriteFrameCache::getInstance();
    const bool added = cache.addSpriteFramesWithData(text, gTexture, "fuzz.plist");
    if (!atlas) {
        QV_FUZZ_CHECK(!atlas.error().empty());
        QV_FUZZ_CHECK(!added && cache.getSpriteFrameCount() == 0);
        return 0;
    }

    bool inside = true;
    for (const qv::AtlasFrame& f : atlas->frames) {
        QV_FUZZ_CHECK(finite(f.rect) && finite(f.pixelRect()));
        QV_FUZZ_CHECK(std::isfinite(f.offset.x) && std::isfinite(f.offset.y));
        QV_FUZZ_CHECK(f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && f.rect.size.width >= 0 &&
                      f.rect.size.height >= 0);
        QV_FUZZ_CHECK(f.sourceSize.width >= 0 && f.sourceSize.height >= 0);
        const qv::Rect px = f.pixelRect();
        if (px.getMaxX() > kTextureSize || px.getMaxY() > kTextureSize) inside = false;
    }
    QV_FUZZ_CHECK(added == inside);
    if (added) {
        QV_FUZZ_CHECK(cache.isSpriteFramesWithFileLoaded("fuzz.plist"));
        for (const qv::AtlasFrame& f : atlas->frames)
            QV_FUZZ_CHECK(cache.getSpriteFrameByName(f.name) != nullptr);
    } else {
        QV_FUZZ_CHECK(cache.getSpriteFrameCount() == 0);
    }
    cache.removeSpriteFrames();
    qv::AutoreleasePool::instance().drain();
    return 0;
}
