// The game screen at every supported shape, from a 3:4 tablet (800 x 1066) to a tall phone
// (800 x 1422), on the largest levels: the top bar spans the top edge, the buttons stand
// on the bottom edge, and nothing the player needs to see or touch lies under anything
// else (board, tray, the pieces in it, top bar, bottom buttons, side buttons).
#include <gtest/gtest.h>

#include <climits>

#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/puzzle/rules/LevelFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "tests/game/puzzle/BoardFixture.h"

namespace {

struct Box {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    void add(const Box& o) {
        left = std::min(left, o.left), bottom = std::min(bottom, o.bottom);
        right = std::max(right, o.right), top = std::max(top, o.top);
    }
    // The interiors meet (touching edges do not count).
    [[nodiscard]] bool overlaps(const Box& o) const {
        return left < o.right - 0.5f && o.left < right - 0.5f && bottom < o.top - 0.5f &&
               o.bottom < top - 0.5f;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

Box onScreen(const qv::Node* n) {
    const qv::Vec2 a = n->convertToWorldSpace({0, 0});
    const qv::Vec2 b = n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The part of a side button that its picture draws: the picture leaves a transparent
// margin (its shadow side), which may lie over the board.
Box drawnPart(const qv::Node* button, const std::string& picture) {
    Box box = onScreen(button);
    auto image = qv::decodeImageFile(std::string(QV_RESOURCES_DIR) + "/" + picture);
    if (!image || image.value().width == 0) return box;
    const qv::Image& im = image.value();
    int first = im.width, last = -1;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (im.rgba[size_t(y * im.width + x) * 4 + 3] > 16)
                first = std::min(first, x), last = std::max(last, x);
    const float perPixel = (box.right - box.left) / float(im.width);
    return {box.left + float(first) * perPixel, box.bottom, box.left + float(last + 1) * perPixel, box.top};
}

struct LevelId {
    int mode, scene, level;
};

// VeryHard 5-40 and 5-50, the level with the most board cells and the one whose tray
// reaches lowest.
std::vector<LevelId> largestLevels() {
    std::vector<LevelId> ids{{3, 4, 40}, {3, 4, 50}};
    LevelId most{}, lowest{};
    size_t mostCells = 0;
    int lowestRow = -1;
    for (int m = 0; m < 4; ++m) {
        for (int s = 0; s < 5; ++s) {
            auto board =
                rules::readLevelFile(std::string(QV_RESOURCES_DIR) + "/" + rules::boardFilePath(m, s + 1));
            auto tray =
                rules::readLevelFile(std::string(QV_RESOURCES_DIR) + "/" + rules::trayFilePath(m, s + 1));
            if (!board.ok() || !tray.ok()) continue;
            for (const rules::LevelElement& e : board.file->elements) {
                const size_t n = rules::elementCells(e, rules::ElementKind::Board).size();
                if (n > mostCells) mostCells = n, most = {m, s, e.level()};
            }
            for (const rules::LevelElement& e : tray.file->elements) {
                for (const rules::LevelCell& c : rules::elementCells(e, rules::ElementKind::Tray))
                    if (c.pos.row > lowestRow) lowestRow = c.pos.row, lowest = {m, s, e.level()};
            }
        }
    }
    ids.push_back(most);
    ids.push_back(lowest);
    return ids;
}

class ScreenLayout : public ::testing::TestWithParam<float> {};

TEST_P(ScreenLayout, BarsTouchTheEdgesAndNothingOverlaps) {
    GameHarness::Options o;
    o.frame = {800, GetParam()};
    GameHarness h(o);
    const qv::Size v = h.visibleSize();
    for (const LevelId& id : largestLevels()) {
        GameScene* g = h.openLevel(Difficulty(id.mode), id.scene, id.level);
        h.advance(0.3);
        ASSERT_TRUE(g && g->board());
        const std::string name = std::string(rules::modeFolderName(id.mode)) + " " +
                                 std::to_string(id.scene + 1) + "-" + std::to_string(id.level) +
                                 " at 800 x " + std::to_string(int(v.height));

        qv::Node* band = qv::ui::seekByName<qv::Node>(g->topPanel(), "topBar");
        ASSERT_NE(band, nullptr);
        const Box bar = onScreen(band);
        EXPECT_NEAR(bar.top, v.height, 1) << name << " top bar " << bar;
        EXPECT_LE(bar.left, 0.5f) << name << " top bar " << bar;
        EXPECT_GE(bar.right, v.width - 0.5f) << name << " top bar " << bar;
        EXPECT_NEAR(onScreen(g->buttonPanel()).bottom, 0, 1) << name << " button panel";

        Box board;
        for (const rules::BoardCell& c : g->board()->state().cells())
            board.add(onScreen(g->board()->cellAt(c.pos)));
        const Box tray = onScreen(g->board()->trayBackground());
        std::vector<Box> pieces;
        for (const rules::Piece& p : g->board()->state().pieces())
            for (size_t n = 0; n < p.cells.size(); ++n)
                pieces.push_back(onScreen(g->board()->pieceCell(p.color, n)));
        std::vector<std::pair<std::string, Box>> buttons;
        for (const char* b : {"Button_7", "Button_7_0", "Button_7_1"})
            buttons.push_back({b, onScreen(qv::ui::seekByName<qv::Node>(g->buttonPanel(), b))});
        buttons.push_back({"free hint", drawnPart(g->freeHintButton(), "picLaguages/1/freeTishi.png")});
        buttons.push_back({"reset", drawnPart(g->resetButton(), "backButton.png")});

        EXPECT_FALSE(board.overlaps(bar)) << name << ": board " << board << " under the top bar " << bar;
        EXPECT_FALSE(board.overlaps(tray)) << name << ": board " << board << " on the tray " << tray;
        for (const auto& [label, b] : buttons) {
            EXPECT_FALSE(b.overlaps(board)) << name << ": " << label << " " << b << " on the board " << board;
            EXPECT_FALSE(b.overlaps(bar)) << name << ": " << label << " under the top bar";
            for (const Box& p : pieces)
                EXPECT_FALSE(b.overlaps(p)) << name << ": " << label << " on a piece " << p;
            // The reset button is drawn over the tray's right border by design; the others stay off it.
            if (label != "reset") {
                EXPECT_FALSE(b.overlaps(tray))
                    << name << ": " << label << " " << b << " on the tray " << tray;
            }
        }
    }
}

// The most coins a player can hold (ten digits) still read on the coin plate, right of its
// coin; a short count keeps its size.
TEST_P(ScreenLayout, TheLargestCoinCountStaysOnItsPlate) {
    GameHarness::Options o;
    o.frame = {800, GetParam()};
    GameHarness h(o);
    for (int coins : {1000, INT_MAX}) {
        state::Coin.set(coins);
        GameScene* g = h.openLevel(Easy, 0, 1);
        h.advance(0.3);
        ASSERT_TRUE(g && g->coinLabel());
        EXPECT_EQ(g->coinLabel()->getString(), std::to_string(coins));
        const Box plate = onScreen(qv::ui::seekByName<qv::Node>(g->topPanel(), "coinPlate"));
        const Box label = onScreen(g->coinLabel());
        const float coinWidth = (plate.top - plate.bottom);  // the coin is as wide as the plate is high
        EXPECT_GE(label.left, plate.left + coinWidth)
            << coins << ": " << label << " on the coin of " << plate;
        EXPECT_LE(label.right, plate.right) << coins << ": " << label << " past the plate " << plate;
        if (coins == 1000) {
            EXPECT_FLOAT_EQ(g->coinLabel()->getScale(), 1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::Values(1066.0f, 1200.0f, 1280.0f, 1422.0f),
                         [](const auto& info) { return "800x" + std::to_string(int(info.param)); });

}  // namespace
