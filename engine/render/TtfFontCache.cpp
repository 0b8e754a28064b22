/*
 * Opens TrueType fonts through SDL_ttf on first request and afterwards serves the same open font
 * for the same resolved file and pixel size. The first request also starts SDL_ttf, and reported_
 * keeps repeated requests from logging the same failure again until purge clears it.
 */
#include "engine/render/TtfFontCache.h"

#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace qv {

TtfFontCache& TtfFontCache::getInstance() {
    static TtfFontCache cache;
    return cache;
}

TtfFontCache::~TtfFontCache() {
    purge();
}

TTF_Font* TtfFontCache::get(const std::string& fontFile, int pixelSize) {
    if (fontFile.empty()) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logError(std::string("TtfFontCache: SDL_ttf cannot start: ") + TTF_GetError());
        return nullptr;
    }
    auto resolved = FileUtils::getInstance().fullPathForFilename(fontFile);
    if (!resolved) {
        if (!reported_[fontFile])
            logError("Label: font '" + fontFile + "' not found in the search paths; the label draws nothing");
        reported_[fontFile] = true;
        return nullptr;
    }
    auto key = std::make_pair(*resolved, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(resolved->c_str(), pixelSize);
    if (!font) {
        if (!reported_[*resolved])
            logError("Label: font '" + *resolved + "' cannot be opened: " + TTF_GetError());
        reported_[*resolved] = true;
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

// Fonts may not be closed once SDL_ttf has shut down, so their pointers are then just forgotten.
// Pointers handed out earlier must not be used after this call.
void TtfFontCache::purge() {
    if (TTF_WasInit())
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    reported_.clear();
}

}  // namespace qv
