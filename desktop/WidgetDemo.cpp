/*
 * Builds a scene of widgets that react to one another, with every picture painted in memory. The
 * pictures are registered in the sprite frame cache first, because the widgets look them up there
 * by name. A font is then searched for; without one the scene still works but is built without
 * titles and labels. The click listeners report through one shared status line and hold plain
 * pointers to widgets, so they count on those widgets staying in the scene. Positions are measured
 * down from the top of the visible area.
 */
#include "desktop/WidgetDemo.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ProgressActions.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace qv::desktop {

using namespace qv::ui;

namespace {

// A w × h frame filled with `fill` inside a 3-unit `border`, registered once under `name`.
void makeFrame(const std::string& name, int w, int h, Color3B fill, Color3B border) {
    auto& cache = SpriteFrameCache::getInstance();
    // A name already in the cache keeps its first picture, so building the scene again paints
    // nothing and new colours under an old name have no effect.
    if (cache.getSpriteFrameByName(name)) return;
    // Four bytes per pixel, widened to size_t before multiplying so the product is not computed in
    // int: 220 x 80 takes 70400 bytes.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // For a width of 220 the border covers columns 0 to 2 and 217 to 219.
            bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            Color3B c = edge ? border : fill;
            // Pixels lie row by row without padding: in a 220-wide picture, x = 5, y = 2 is pixel
            // 445 and starts at byte 1780.
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    Texture2D* t = Texture2D::createWithPixels(w, h, std::move(px), "demo:" + name);
    cache.addSpriteFrame(SpriteFrame::create(t), name);
}

void makePictures() {
    const Color3B dark{30, 30, 40};
    makeFrame("demo/button.png", 220, 80, Color3B{70, 140, 230}, dark);
    makeFrame("demo/button_pressed.png", 220, 80, Color3B{40, 90, 170}, dark);
    makeFrame("demo/button_disabled.png", 220, 80, Color3B{120, 120, 120}, dark);
    makeFrame("demo/button_alt.png", 220, 80, Color3B{230, 150, 60}, dark);
    makeFrame("demo/row.png", 520, 80, Color3B{90, 180, 120}, dark);
    makeFrame("demo/row_pressed.png", 520, 80, Color3B{60, 130, 90}, dark);
    makeFrame("demo/bar.png", 600, 36, Color3B{240, 200, 40}, Color3B{160, 120, 20});
}

// The game's label font when the resources hold it, else the system's, else none.
std::string findFont() {
    // Order is preference: the first path that exists wins.
    for (const char* f : {"fonts/tahoma.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (FileUtils::getInstance().isFileExist(f)) return f;
    }
    return {};
}

// Without a font the button is still added and clickable, just untitled. The parent is given the
// button here, so callers use the returned pointer without owning it.
Button* demoButton(Node* parent, const std::string& name, const std::string& title, Vec2 at,
                   const std::string& font) {
    auto* b = Button::create("demo/button.png", "demo/button_pressed.png", "demo/button_disabled.png",
                             TextureResType::PLIST);
    b->setName(name);
    b->setPosition(at);
    if (!font.empty()) {
        b->setTitleFontName(font);
        b->setTitleFontSize(30);
        b->setTitleText(title);
    }
    parent->addChild(b, 10);
    return b;
}

Text* demoText(Node* parent, const std::string& name, const std::string& text, Vec2 at, float size,
               const std::string& font) {
    // Callers that keep the result must expect null here.
    if (font.empty()) return nullptr;
    auto* t = Text::create(text, font, size);
    t->setName(name);
    t->setPosition(at);
    parent->addChild(t, 10);
    return t;
}

}  // namespace

Scene* createWidgetDemoScene() {
    makePictures();
    const std::string font = findFont();
    const Size v = Director::getInstance()->getVisibleSize();
    const float cx = v.width / 2;
    Scene* scene = Scene::create();

    auto* backdrop = Panel::create();
    backdrop->setName("backdrop");
    backdrop->setContentSize(v);
    backdrop->setBackGroundColor(Color3B{25, 35, 60}, Color3B{10, 12, 20});
    scene->addChild(backdrop, -10);

    demoText(scene, "title", "Quorvane widgets", Vec2(cx, v.height - 60), 44, font);
    Text* status =
        demoText(scene, "status", "Tap, drag the list, fill the bar", Vec2(cx, v.height - 120), 26, font);
    // Copied into each listener, since they run long after this function has returned. The status
    // pointer is null when no font was found, hence the test.
    auto say = [status](const std::string& s) {
        if (status) status->setString(s);
    };

    // Row of controls: toggle, swap, fill.
    const float top = v.height - 220;
    // Centres 250 apart with pictures 220 wide leave gaps of 30.
    Button* swap = demoButton(scene, "swap", "Swap", Vec2(cx, top), font);
    Button* toggle = demoButton(scene, "toggle", "Disable", Vec2(cx - 250, top), font);
    Button* fill = demoButton(scene, "fill", "Fill", Vec2(cx + 250, top), font);

    toggle->addClickEventListener([toggle, swap, say](Ref*) {
        swap->setEnabled(!swap->isEnabled());
        // The state is read back after the change, and the title names what the next tap will do:
        // once swap is disabled it reads "Enable".
        toggle->setTitleText(swap->isEnabled() ? "Disable" : "Enable");
        say(swap->isEnabled() ? "Swap enabled" : "Swap disabled");
    });
    swap->addClickEventListener([swap, say](Ref*) {
        // The button's current picture name is the only record of the state. The first tap finds
        // the blue picture, so alt is true and orange is loaded; the second goes back. The pressed
        // and disabled pictures stay as they are.
        bool alt = swap->getNormalFile() == "demo/button.png";
        swap->loadTextureNormal(alt ? "demo/button_alt.png" : "demo/button.png", TextureResType::PLIST);
        say(alt ? "Swapped to orange" : "Swapped to blue");
    });

    auto* bar = LoadingBar::create("demo/bar.png", TextureResType::PLIST, 0);
    bar->setName("bar");
    bar->setPosition(Vec2(cx, top - 110));
    scene->addChild(bar, 10);
    fill->addClickEventListener([bar, say](Ref*) {
        // A tap during a fill must end the old run first, or two actions would set the bar's
        // percentage in the same frames. The bar then restarts from 0 and gains 50 percent per
        // second.
        bar->stopAllActions();
        bar->setPercent(0);
        bar->runAction(ProgressFromTo::create(2.0f, 0, 100));
        say("Filling");
    });

    // A touchable panel that swallows: taps on it go no further.
    auto* pad = Panel::create();
    pad->setName("pad");
    pad->setContentSize(Size(600, 90));
    // The x offset is half the width of 600, which centres the panel when its position is its
    // lower left corner. The label's (300, 45) is the middle in the panel's own coordinates.
    pad->setPosition(Vec2(cx - 300, top - 250));
    pad->setBackGroundColor(Color3B{150, 70, 160});
    pad->setBackGroundColorOpacity(200);
    pad->setTouchEnabled(true);
    // The count must outlive this function, and copies of the listener share it. It is raised
    // before printing, so the first tap shows 1x.
    auto taps = std::make_shared<int>(0);
    pad->addClickEventListener([taps, say](Ref*) { say("Panel tapped " + std::to_string(++*taps) + "x"); });
    scene->addChild(pad, 5);
    demoText(pad, "padLabel", "A panel that swallows", Vec2(300, 45), 26, font);

    // The list: 30 rows of non-swallowing buttons, so a drag on a row scrolls.
    const float listTop = top - 300;
    // Leaves 60 below the list while there is room: a visible height of 1000 gives top 780,
    // listTop 480 and a list 420 high. Below a height of 780 the minimum of 200 applies and that
    // margin shrinks.
    const float listHeight = std::max(200.0f, listTop - 60);
    auto* list = ScrollView::create();
    list->setName("list");
    list->setContentSize(Size(560, listHeight));
    list->setPosition(Vec2(cx - 280, listTop - listHeight));
    list->setBackGroundColor(Color3B{0, 0, 0});
    list->setBackGroundColorOpacity(90);
    list->setScrollBarAutoHideEnabled(false);
    const int rows = 30;
    const float rowStep = 100;
    list->setInnerContainerSize(Size(560, rows * rowStep + 20));
    // Read back from the list, so the rows are placed from the height it reports.
    const float innerHeight = list->getInnerContainerSize().height;
    for (int i = 0; i < rows; ++i) {
        auto* row = Button::create("demo/row.png", "demo/row_pressed.png", "", TextureResType::PLIST);
        row->setName("row" + std::to_string(i + 1));
        row->setSwallowTouches(false);
        // y grows upwards, so rows are laid from the top edge down. With a height of 3020 the
        // first row is centred at 2960 and the thirtieth at 60; rows 80 high in steps of 100 leave
        // gaps of 20.
        row->setPosition(Vec2(280, innerHeight - 10 - rowStep / 2 - float(i) * rowStep));
        if (!font.empty()) {
            row->setTitleFontName(font);
            row->setTitleFontSize(28);
            row->setTitleText("Row " + std::to_string(i + 1));
        }
        row->addClickEventListener([say, i](Ref*) { say("Row " + std::to_string(i + 1) + " tapped"); });
        list->addChild(row);
    }
    // The first row has the highest y, so the list must be moved to its top to open there.
    list->jumpToTop();
    scene->addChild(list, 5);
    return scene;
}

}  // namespace qv::desktop
