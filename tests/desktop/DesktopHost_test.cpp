// The window size the host picks: 800 × 1280 scaled to two thirds of the screen's height,
// kept inside the usable area (with room for a title bar), unless --size says otherwise.
#include "desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::desktop {
namespace {

struct Screen {
    int w, h, usableW, usableH;
    float wantW, wantH;
};

TEST(DesktopHostWindow, FitsTheDesignShapeToTheScreen) {
    const Screen cases[] = {
        {1920, 1080, 1920, 1040, 450, 720},  // 1080p with a panel: two thirds of the height
        {1920, 1080, 0, 0, 450, 720},        // usable area unknown: the screen counts
        {2560, 1440, 2560, 1400, 600, 960},
        {3840, 2160, 3840, 2120, 900, 1440},
        {1366, 768, 1366, 728, 320, 512},
        {1920, 1080, 1920, 600, 350, 560},  // a short usable area: its height less 40
        {1080, 1920, 500, 1880, 500, 800},  // a narrow usable area: its width
    };
    for (const Screen& s : cases) {
        const Size got = DesktopHost::fitWindow(s.w, s.h, s.usableW, s.usableH);
        EXPECT_EQ(got, Size(s.wantW, s.wantH))
            << s.w << "x" << s.h << " usable " << s.usableW << "x" << s.usableH;
    }
    // Whatever the screen, the window keeps 800 : 1280 to the pixel and fits.
    for (int h = 300; h <= 2400; h += 7) {
        for (int usableH : {0, h - 40, h / 2}) {
            const Size got = DesktopHost::fitWindow(h * 16 / 9, h, h * 16 / 9, usableH);
            EXPECT_NEAR(got.width, std::round(got.height * 800.0f / 1280.0f), 0.5f) << h;
            EXPECT_LE(got.height, float(usableH > 0 ? usableH - 40 : h)) << h;
            EXPECT_LE(got.height, std::floor(float(h) * 2 / 3)) << h;
        }
    }
}

TEST(DesktopHostWindow, SizeOptionOverridesAndHeadlessHasItsOwnDefault) {
    Options asked;
    asked.width = 360;
    asked.height = 640;
    EXPECT_EQ(DesktopHost::windowSize(asked, 1920, 1080, 1920, 1040), Size(360, 640));
    asked.headless = true;
    EXPECT_EQ(DesktopHost::windowSize(asked, 0, 0, 0, 0), Size(360, 640));

    Options window;
    EXPECT_EQ(DesktopHost::windowSize(window, 2560, 1440, 2560, 1400), Size(600, 960));
    Options headless;
    headless.headless = true;
    EXPECT_EQ(DesktopHost::windowSize(headless, 2560, 1440, 2560, 1400), Size(450, 720));
}

TEST(DesktopHostWindow, AnAskedSizeLargerThanTheScreenIsFittedInItsShape) {
    struct Case {
        int w, h, usableW, usableH;
        Size want;
    } cases[] = {
        {450, 720, 1024, 768, {450, 720}},     // fits (title bar included)
        {800, 1280, 1024, 768, {455, 728}},    // too tall: 728 = 768 - 40
        {800, 1280, 1920, 1040, {625, 1000}},  // a 1080p screen with a panel
        {2000, 500, 1024, 768, {1024, 256}},   // too wide
        {800, 1280, 0, 0, {800, 1280}},        // the screen is not known: as asked
    };
    for (const Case& c : cases) {
        const Size got = DesktopHost::fitRequested(c.w, c.h, c.usableW, c.usableH);
        EXPECT_EQ(got, c.want) << c.w << "x" << c.h << " in " << c.usableW << "x" << c.usableH;
        // The shape, and so the visible area in design units, is kept to within a pixel.
        EXPECT_NEAR(got.height, got.width * float(c.h) / float(c.w), 1.0f);
    }
}

}  // namespace
}  // namespace qv::desktop
