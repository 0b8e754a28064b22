// Fuzzes the whole layout reader with a headless director: the input is written as
// "CSBs/fuzz.csb" into a resource folder that also holds a small nested document
// ("CSBs/nested.csb"), a picture ("pic.png") and an atlas ("atlas.plist", frame
// "cell.png"), then built into nodes, put on the running scene, given its timeline and
// played for a few frames. Every node it builds carries the document's name (the root)
// and the tree is attached where it was put; faults only ever leave things out.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BMFont.h"
#include "engine/render/Image.h"
#include "engine/render/RenderImageSource.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TtfFontCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "fuzz/support/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr float kTick = 0.025f;
constexpr int kTicks = 4;
fs::path gRoot;
qv::Scene* gScene = nullptr;

constexpr const char* kNested = R"({"version": 1, "root": {"type": "Node", "name": "nested", "size": [40, 40],
  "children": [{"type": "Sprite", "name": "inner", "image": "pic.png"}]},
  "timeline": {"duration": 10, "tracks": [{"node": "inner", "property": "opacity",
    "keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 255}]}]}})";

constexpr const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>cell.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
</dict><key>metadata</key><dict><key>textureFileName</key><string>atlas.png</string></dict></dict></plist>)";

constexpr const char* kBitmapFont =
    "info face=\"Fuzz\" size=8\n"
    "common lineHeight=8 base=7 scaleW=8 scaleH=8 pages=1\n"
    "page id=0 file=\"pic.png\"\n"
    "char id=49 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=4 page=0\n"
    "char id=50 x=4 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=4 page=0\n";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void removeRoot() {
    std::error_code ec;
    fs::remove_all(gRoot, ec);
}

void writeFile(const std::string& name, std::string_view text) {
    std::ofstream out(gRoot / name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

size_t countNodes(qv::Node* n) {
    size_t count = 1;
    for (qv::Node* child : n->getChildren()) {
        QV_FUZZ_CHECK(child->getParent() == n);
        count += countNodes(child);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/qv_fuzz_layout_reader_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) std::abort();
    gRoot = dir;
    std::atexit(removeRoot);
    fs::create_directories(gRoot / "CSBs");
    writeFile("CSBs/nested.csb", kNested);
    writeFile("atlas.plist", kAtlas);
    writeFile("font.fnt", kBitmapFont);
    std::error_code ec;
    fs::copy_file(kSystemFont, gRoot / "font.ttf", ec);  // without it, texts draw nothing
    const std::vector<uint8_t> px(8 * 8 * 4, 200);
    if (!qv::savePNG((gRoot / "pic.png").string(), 8, 8, px) ||
        !qv::savePNG((gRoot / "atlas.png").string(), 8, 8, px))
        std::abort();

    qv::FileUtils::getInstance().setResourceRoot(gRoot.string());
    qv::setLogToStderr(std::getenv("QV_FUZZ_LOG") != nullptr);  // QV_FUZZ_LOG=1 shows the log
    qv::Director* d = qv::Director::getInstance();
    d->setDesignResolutionSize(800, 1280, qv::ResolutionPolicy::FixedWidth);
    d->setFrameSize(800, 1280);
    d->setAnimationInterval(kTick);
    qv::RenderImageSource::install();
    gScene = qv::Scene::create();
    gScene->retain();
    d->runWithScene(gScene);
    d->mainLoop(kTick);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Pictures may name the document itself, which then goes to the picture decoder.
    if (qv::fuzz::looksLikeSvg(qv::fuzz::asText(data, size))) return 0;
    writeFile("CSBs/fuzz.csb", qv::fuzz::asText(data, size));
    qv::FileUtils::getInstance().purgeCachedEntries();
    qv::Director* d = qv::Director::getInstance();

    // A document that loads always has a timeline, even when its root is left out.
    const bool loads = qv::LayoutReader::loadDocument("CSBs/fuzz.csb") != nullptr;
    qv::Node* root = qv::LayoutReader::createNode("CSBs/fuzz.csb");
    qv::ActionTimeline* timeline = qv::LayoutReader::createTimeline("CSBs/fuzz.csb");
    QV_FUZZ_CHECK((timeline != nullptr) == loads);
    QV_FUZZ_CHECK(loads || root == nullptr);
    if (root) {
        QV_FUZZ_CHECK(root->getParent() == nullptr);
        gScene->addChild(root);
        (void)countNodes(root);
        root->runAction(timeline);
        const int duration = timeline->getDuration();
        timeline->gotoFrameAndPause(duration / 2);
        timeline->gotoFrameAndPause(duration);
        timeline->gotoFrameAndPlay(0, true);
        for (int i = 0; i < kTicks; ++i) d->mainLoop(kTick);
        root->removeFromParent();
    }
    d->mainLoop(kTick);

    qv::LayoutReader::purgeCache();
    qv::SpriteFrameCache::getInstance().removeSpriteFrames();
    qv::TextureCache::getInstance().removeAllTextures();
    qv::BMFont::purgeCache();
    qv::AutoreleasePool::instance().drain();
    qv::TtfFontCache::getInstance().purge();  // one open font per size named: would only grow
    return 0;
}
