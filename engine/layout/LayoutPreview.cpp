/*
 * Turns a layout file and a frame number into a PNG. The document gives the design size, and the
 * same path is then used to make the node tree and the timeline. The timeline poses the tree, the
 * tree goes into a temporary scene, and an off-screen renderer draws that scene and hands back the
 * pixels to save.
 */
#include "engine/layout/LayoutPreview.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Image.h"
#include "engine/render/RenderImageSource.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

namespace qv {

bool renderLayoutPreview(const std::string& path, int frame, const std::string& outPng,
                         const LayoutPreviewOptions& options) {
    if (frame < 0) {
        logError("layout preview of '" + path + "': frame " + std::to_string(frame) +
                 " is before the first (0)");
        return false;
    }
    RenderImageSource::install();
    auto doc = LayoutReader::loadDocument(path);
    if (!doc) return false;
    RefPtr<Node> root(LayoutReader::createNode(path));
    RefPtr<ActionTimeline> timeline(LayoutReader::createTimeline(path));
    if (!root || !timeline) return false;
    if (frame > timeline->getDuration())
        logWarning("layout preview of '" + path + "': frame " + std::to_string(frame) +
                   " lies past the timeline's end (" + std::to_string(timeline->getDuration()) +
                   "); the last keys' values show");

    // Posed by hand: the timeline is bound to the root without the action manager, so no
    // clock is needed and nothing runs after this call.
    timeline->startWithTarget(root.get());
    timeline->gotoFrameAndPause(frame);

    const Size design = doc->getDesignSize();
    // With a design of 800 × 1280 and widthPx 400, the scale is 0.5 and the height 640; without
    // widthPx the scale is 1.
    const int width = options.widthPx > 0 ? options.widthPx : int(std::lround(design.width));
    const float scale = float(width) / design.width;
    // A wide, flat design drawn very small could round to a height of 0, so at least one row is
    // kept.
    const int height = std::max(1, int(std::lround(design.height * scale)));
    RefPtr<Scene> scene(Scene::create());
    scene->setContentSize(design);
    scene->addChild(root.get());

    auto renderer = SdlRenderer::createOffscreen(width, height);
    bool ok = false;
    if (!renderer) {
        logError("layout preview of '" + path + "': no off-screen renderer could be made");
    } else {
        renderer->setContentScale(scale);
        renderer->beginFrame(options.background);
        renderer->drawScene(scene.get());
        renderer->endFrame();
        std::vector<uint8_t> rgba = renderer->readPixels();
        ok = !rgba.empty() && savePNG(outPng, width, height, rgba);
        if (!ok) logError("layout preview of '" + path + "': could not write '" + outPng + "'");
    }
    timeline->stop();
    // The tree is detached from the scene before the smart pointers let go of both.
    scene->removeAllChildren();
    return ok;
}

}  // namespace qv
