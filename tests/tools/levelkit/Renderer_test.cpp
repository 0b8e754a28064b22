/*
 * Renders levels of one committed scene to PNG files in a scratch directory of the build tree, and
 * checks only the returned error strings and the file signatures, so the pixels themselves are not
 * compared.
 */
#include "tools/levelkit/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/levelkit/LevelSource.h"

namespace levelkit {
namespace {

std::string head(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    // The string starts as n zero bytes, so a missing or short file still gives n bytes, which
    // then fail the comparison with the PNG signature.
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    return s;
}

TEST(Renderer, WritesALevelAndASheetAsPng) {
    std::string error;
    auto scene = loadScene(std::string(QV_SOURCE_DIR) + "/assets/xml", 1, 2, error);
    ASSERT_TRUE(scene) << error;
    std::vector<RenderItem> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(
            {(*scene)[static_cast<size_t>(i)], measure((*scene)[static_cast<size_t>(i)]), "Normal 2"});
    const std::filesystem::path dir = std::filesystem::path(QV_BINARY_DIR) / "levelkit-render-test";
    std::filesystem::create_directories(dir);
    const std::string one = (dir / "one.png").string(), sheet = (dir / "sheet.png").string();
    EXPECT_EQ(renderLevel(items[0], one), "");
    EXPECT_EQ(renderSheet(items, "Normal, scene 2", sheet), "");
    EXPECT_EQ(head(one, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(head(sheet, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(renderLevel(items[0], (dir / "missing" / "x.png").string()), "");  // an error, not a crash
    EXPECT_EQ(renderSheet({}, "empty", sheet), "nothing to render");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace levelkit
