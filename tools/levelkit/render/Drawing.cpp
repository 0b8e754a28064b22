// levelkit render's drawing: software drawing on an SDL surface, text with SDL_ttf when the
// font is there (no text otherwise), saved with SDL_image. Built as the module
// liblevelkit_render.so (see RenderModule.h).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "tools/levelkit/render/RenderModule.h"

namespace levelkit {

namespace {

// Fixed absolute path; where it does not exist the fonts stay null and pictures come out without
// captions.
const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb {
    uint8_t r, g, b;
};

// Piece colours 1 to 12 and the fixed cell (13).
const Rgb kColours[14] = {{0, 0, 0},      {230, 70, 70},  {245, 150, 50}, {240, 210, 60}, {150, 210, 60},
                          {60, 180, 90},  {50, 190, 170}, {70, 190, 235}, {60, 110, 220}, {120, 90, 210},
                          {180, 90, 200}, {230, 90, 160}, {170, 120, 80}, {70, 76, 92}};

// The part of the design screen drawn: from below the tray background to the top.
constexpr float kViewBottom = 230;
// The view is 1050 design units high, which makes 525 pixels at scale 0.5.
constexpr float kViewTop = 1280;

// Maps design coordinates, where y grows upward, to pixels, where it grows downward. The surface
// is borrowed; the function that made it frees it.
struct Canvas {
    SDL_Surface* surface = nullptr;
    float scale = 1;
    float originX = 0, originY = 0;  // where design (0, kViewTop) lands, in pixels

    int px(float x) const { return static_cast<int>(std::lround(originX + x * scale)); }
    // Measured down from the top of the view: with scale 0.5 and originY 40, y 1280 lands on row
    // 40 and y 230 on row 565.
    int py(float y) const { return static_cast<int>(std::lround(originY + (kViewTop - y) * scale)); }

    Uint32 map(Rgb c) const { return SDL_MapRGB(surface->format, c.r, c.g, c.b); }

    // Expects y0 below y1 in design terms. The size is the difference of the rounded edges, so two
    // rectangles sharing an edge meet without a gap or an overlap.
    void rect(float x0, float y0, float x1, float y1, Rgb c) const {
        SDL_Rect r{px(x0), py(y1), px(x1) - px(x0), py(y0) - py(y1)};
        SDL_FillRect(surface, &r, map(c));
    }

    // A flat-topped hexagon of the given design size around (cx, cy).
    void hexagon(float cx, float cy, float w, float h, Rgb c) const {
        const float a = w * scale / 2, b = h * scale / 2;
        const float x = originX + cx * scale, y = originY + (kViewTop - cy) * scale;
        const Uint32 colour = map(c);
        // Drawn as one horizontal span per pixel row.
        for (int row = static_cast<int>(std::ceil(y - b)); row <= static_cast<int>(std::floor(y + b));
             ++row) {
            const float dy = std::fabs(static_cast<float>(row) + 0.5f - y);
            // Rows are judged at their centre. With y 100 and b 10 the loop runs from 90 to 110,
            // but row 110 has its centre 10.5 away and is left out.
            if (dy > b) continue;
            // Half the width shrinks evenly from a at the middle to a/2 at the top and bottom,
            // which makes the flat edges: a hexagon 80 pixels wide ends in edges of 40.
            const float half = a - (dy / b) * (a / 2);
            const int x0 = static_cast<int>(std::lround(x - half)),
                      x1 = static_cast<int>(std::lround(x + half));
            SDL_Rect span{x0, row, x1 - x0, 1};
            SDL_FillRect(surface, &span, colour);
        }
    }

    // A darker hexagon with a smaller one on top, which leaves a border. The edge has three fifths
    // of the fill's brightness, so 230 becomes 138.
    void cell(float cx, float cy, float w, float h, Rgb fill) const {
        const Rgb edge{static_cast<uint8_t>(fill.r * 3 / 5), static_cast<uint8_t>(fill.g * 3 / 5),
                       static_cast<uint8_t>(fill.b * 3 / 5)};
        hexagon(cx, cy, w, h, edge);
        // The inset comes off the whole width, half on each side. Its floor of 2 / scale design
        // units is 2 pixels, so the border does not vanish in small pictures; the height shrinks
        // in proportion.
        const float inset = std::max(2.0f / scale, w * 0.08f);
        hexagon(cx, cy, w - inset, h - inset * h / w, fill);
    }
};

// Owns both fonts and closes them in the destructor. If SDL_ttf does not start, both stay null and
// text() draws nothing.
struct Fonts {
    TTF_Font* small = nullptr;
    TTF_Font* large = nullptr;
    explicit Fonts(int smallSize, int largeSize) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
        small = TTF_OpenFont(kFontPath, smallSize);
        large = TTF_OpenFont(kFontPath, largeSize);
    }
    ~Fonts() {
        if (small) TTF_CloseFont(small);
        if (large) TTF_CloseFont(large);
    }
};

// Places the top left corner of the text at (x, y). The rendered text is a new surface, freed here
// after the copy.
void text(SDL_Surface* target, TTF_Font* font, const std::string& s, int x, int y, Rgb c) {
    if (!font || s.empty()) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (!t) return;
    SDL_Rect at{x, y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, target, &at);
    SDL_FreeSurface(t);
}

// Paints back to front: background, top bar, tray, board cells, tray pieces. Later shapes cover
// earlier ones, so the order matters.
void drawLevel(const Canvas& cv, const Level& level) {
    const qv::Size v = rules::kDesignSize;
    cv.rect(0, kViewBottom, v.width, kViewTop, {28, 34, 52});
    cv.rect(0, rules::topBarBottom(v), v.width, kViewTop, {44, 52, 78});  // the top bar
    const qv::Rect bg = rules::trayBackgroundRect(rules::kTrayBackground, v);
    cv.rect(bg.getMinX(), bg.getMinY(), bg.getMaxX(), bg.getMaxY(), {214, 190, 150});

    std::vector<rules::GridPos> cells;
    for (const rules::LevelCell& c : level.board) cells.push_back(c.pos);
    const std::vector<qv::Vec2> pos = rules::centredBoardPositions(cells, rules::kCellFrame, v);
    for (size_t i = 0; i < pos.size(); ++i) {
        // Position i belongs to board cell i. The clamp keeps a colour outside the table from
        // indexing past it: 20 is drawn as 13, and -1 as 0.
        const int colour = std::clamp(level.board[i].colour, 0, 13);
        cv.cell(pos[i].x, pos[i].y, rules::kCellFrame.width, rules::kCellFrame.height, kColours[colour]);
    }
    const float tw = rules::kCellFrame.width * rules::kTrayScale,
                th = rules::kCellFrame.height * rules::kTrayScale;
    for (const rules::TrayPiece& piece : level.tray) {
        for (const rules::GridPos& p : piece.cells) {
            // Two steps: the tray grid position becomes a place in the touch bar, and that becomes
            // a place on the screen.
            const qv::Vec2 s = rules::touchBarToScreen(rules::trayCellPosition(p, rules::kCellFrame, v), v);
            // The grey hexagon is 3 units larger than the cell drawn over it, so a thin rim stays
            // visible.
            cv.hexagon(s.x, s.y, tw, th, {150, 150, 150});
            cv.cell(s.x, s.y, tw - 3, th - 3, kColours[std::clamp(piece.colour, 0, 13)]);
        }
    }
}

std::string figures(const LevelStats& s) {
    char buf[160];
    // The "100+" is fixed text, so it must be changed together with kSolutionCap. The temporary
    // string behind c_str() lives until the whole call ends.
    std::snprintf(buf, sizeof buf, "%d pcs  %d cells  %d fixed  %s  e%llu", s.pieces, s.openCells,
                  s.fixedCells,
                  s.solutions >= kSolutionCap ? "100+ sol" : (std::to_string(s.solutions) + " sol").c_str(),
                  static_cast<unsigned long long>(s.effort));
    return buf;
}

// Returns an empty string on success, which the callers pass on as their own result.
std::string save(SDL_Surface* surface, const std::string& path) {
    if (IMG_SavePNG(surface, path.c_str()) != 0)
        return path + ": cannot write the PNG (" + SDL_GetError() + ")";
    return {};
}

// One level with two caption lines above it. At scale 0.5 the picture is 400 by 565 pixels: 525
// for the view and 40 for the captions.
std::string drawLevelPng(const RenderItem& item, const std::string& pngPath, float scale) {
    const int w = static_cast<int>(std::lround(800 * scale));
    const int captionH = 40;
    const int h = static_cast<int>(std::lround((kViewTop - kViewBottom) * scale)) + captionH;
    // The deleter frees the surface on every way out.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!surface) return std::string("cannot make a drawing surface: ") + SDL_GetError();
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 18, 20, 30));
    // The origin moves the view down by the caption height, so the drawing starts below the text.
    Canvas cv{surface.get(), scale, 0, static_cast<float>(captionH)};
    drawLevel(cv, item.level);
    Fonts fonts(12, 16);
    text(surface.get(), fonts.large, item.caption, 8, 2, {240, 240, 240});
    text(surface.get(), fonts.small, figures(item.stats), 8, 22, {190, 200, 220});
    return save(surface.get(), pngPath);
}

std::string drawSheetPng(const std::vector<RenderItem>& items, const std::string& title,
                         const std::string& pngPath, int columns, float scale) {
    if (items.empty()) return "nothing to render";
    const int cellW = static_cast<int>(std::lround(800 * scale)) + 8;
    const int captionH = 30;
    const int cellH = static_cast<int>(std::lround((kViewTop - kViewBottom) * scale)) + captionH + 8;
    // Rounds up so a part-filled last row still gets space: 50 items in 6 columns give 55 / 6 = 9
    // rows. The column count must not be zero.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    const int titleH = 36;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, cellW * columns, titleH + cellH * rows, 32,
                                       SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!surface) return std::string("cannot make a drawing surface: ") + SDL_GetError();
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 12, 14, 20));
    Fonts fonts(11, 22);
    text(surface.get(), fonts.large, title, 10, 5, {240, 240, 240});
    for (size_t i = 0; i < items.size(); ++i) {
        // Fills row by row, with 4 of the 8 spare pixels before each picture. Item 7 in 6 columns
        // is in column 1, row 1; at scale 0.25 a slot is 208 by 301, so it starts at (212, 341).
        const int cx = static_cast<int>(i) % columns * cellW + 4;
        const int cy = titleH + static_cast<int>(i) / columns * cellH + 4;
        Canvas cv{surface.get(), scale, static_cast<float>(cx), static_cast<float>(cy + captionH)};
        drawLevel(cv, items[i].level);
        text(surface.get(), fonts.small, items[i].caption, cx + 2, cy, {240, 240, 240});
        text(surface.get(), fonts.small, figures(items[i].stats), cx + 2, cy + 14, {170, 180, 200});
    }
    return save(surface.get(), pngPath);
}

// The order of the functions must match the fields of RenderModule.
const RenderModule kModule{RenderModule::kVersion, drawLevelPng, drawSheetPng};

}  // namespace
}  // namespace levelkit

// C linkage keeps the symbol's name unmangled, so it can be looked up by that plain name. The
// table it points to is static and stays valid while the library is loaded.
extern "C" const levelkit::RenderModule* levelkit_render_module() {
    return &levelkit::kModule;
}
