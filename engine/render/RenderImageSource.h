// The image source sprites use: image files through the texture cache, frame names
// through the sprite-frame cache. install() puts it in place (idempotent); hosts and tests
// call it before building scenes, and making an SdlRenderer does so if nobody has.
#pragma once

#include "engine/scene/SpriteFrame.h"

namespace qv {

class RenderImageSource : public ImageSource {
public:
    static void install();
    // The same, unless some image source (a test's own, say) is in place already.
    static void installIfNone();

    Texture2D* textureForFile(const std::string& path) override;
    SpriteFrame* frameByName(const std::string& name) override;
};

}  // namespace qv
