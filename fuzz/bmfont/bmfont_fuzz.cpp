// Fuzzes the bitmap-font reader: the text is parsed into a font description, then loaded
// as a font file from a resource folder that holds one 64 x 64 page ("page.png"), so the
// check of glyphs against their page runs too. A font that parses has every glyph on an
// existing page; a loaded font has every glyph inside its page's pixels.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BMFont.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "fuzz/support/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPageSize = 64;
fs::path gRoot;

void removeRoot() {
    std::error_code ec;
    fs::remove_all(gRoot, ec);
}

void checkDescription(const qv::BMFontData& font) {
    QV_FUZZ_CHECK(!font.pages.empty());
    QV_FUZZ_CHECK(font.lineHeight > 0);
    for (const std::string& page : font.pages) QV_FUZZ_CHECK(!page.empty());
    for (const auto& [id, g] : font.glyphs) {
        QV_FUZZ_CHECK(g.page >= 0 && static_cast<size_t>(g.page) < font.pages.size());
        QV_FUZZ_CHECK(g.x >= 0 && g.y >= 0 && g.width >= 0 && g.height >= 0);
        (void)font.kerning(id, id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/qv_fuzz_bmfont_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) std::abort();
    gRoot = dir;
    std::atexit(removeRoot);
    const std::vector<uint8_t> white(size_t(kPageSize) * kPageSize * 4, 255);
    if (!qv::savePNG((gRoot / "page.png").string(), kPageSize, kPageSize, white)) std::abort();
    qv::FileUtils::getInstance().setResourceRoot(gRoot.string());
    qv::setLogToStderr(std::getenv("QV_FUZZ_LOG") != nullptr);  // QV_FUZZ_LOG=1 shows the log
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = qv::fuzz::asText(data, size);
    const qv::Result<qv::BMFontData> parsed = qv::parseBMFont(text);
    if (!parsed) {
        QV_FUZZ_CHECK(!parsed.error().empty());
        return 0;
    }
    checkDescription(parsed.value());
    // A page may name the font file itself, which then goes to the picture decoder.
    if (qv::fuzz::looksLikeSvg(text)) return 0;

    {
        std::ofstream out(gRoot / "font.fnt", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    qv::FileUtils::getInstance().purgeCachedEntries();
    if (qv::BMFont* font = qv::BMFont::get("font.fnt")) {
        const qv::BMFontData& d = font->data();
        for (const auto& [id, g] : d.glyphs) {
            qv::Texture2D* page = font->page(g.page);
            QV_FUZZ_CHECK(page != nullptr);
            QV_FUZZ_CHECK(g.x + g.width <= page->getPixelsWide() && g.y + g.height <= page->getPixelsHigh());
        }
        QV_FUZZ_CHECK(font->page(-1) == nullptr && font->page(static_cast<int>(d.pages.size())) == nullptr);
        std::u32string sample = U"Level 12 \u00e9";
        (void)font->newlyMissing(sample);
    }
    qv::BMFont::purgeCache();
    qv::AutoreleasePool::instance().drain();
    return 0;
}
