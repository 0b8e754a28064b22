/*
 * Draws a node tree with an offscreen renderer that lives for one call, then reads the pixels back
 * into an Image, which can go on to a PNG file.
 */
#include "engine/render/SceneCapture.h"

#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace qv {

bool renderSceneToImage(Node* root, int widthPx, int heightPx, Image& out, Color4B clear) {
    // A null root stands for the running scene.
    if (!root) root = Director::getInstance()->getRunningScene();
    if (!root) {
        logError("renderSceneToImage: no scene is running");
        return false;
    }
    auto renderer = SdlRenderer::createOffscreen(widthPx, heightPx);
    if (!renderer) return false;
    renderer->beginFrame(clear);
    renderer->drawScene(root);
    out.width = widthPx;
    out.height = heightPx;
    out.rgba = renderer->readPixels();
    // No pixels means failure, although out already has the requested size by then.
    return !out.rgba.empty();
}

bool renderSceneToPNG(Node* root, int widthPx, int heightPx, const std::string& path, Color4B clear) {
    Image img;
    if (!renderSceneToImage(root, widthPx, heightPx, img, clear)) return false;
    return savePNG(path, img.width, img.height, img.rgba);
}

}  // namespace qv
