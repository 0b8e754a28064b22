// The widget demo as a player uses it: it builds, draws, and its controls answer.
#include "desktop/WidgetDemo.h"

#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHelper.h"
#include "tests/engine/ui/UITest.h"

namespace qv::test {
namespace {

// Runs the demo scene on the UI test stage and reaches its widgets by name, as the test has no
// other handle on them.
class Demo : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        installFont("fonts/tahoma.ttf");
        // replaceScene() leaves the scene pending; applyPendingScene() makes it the running one,
        // which find() searches.
        director()->replaceScene(desktop::createWidgetDemoScene());
        director()->applyPendingScene();
    }
    // A missing widget is recorded as a failure but does not stop the test, so the caller still
    // gets null and must check before using it.
    template <class W>
    static W* find(const char* name) {
        W* w = ui::seekByName<W>(director()->getRunningScene(), name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static std::string status() {
        auto* t = find<ui::Text>("status");
        return t ? t->getString() : "";
    }
};

TEST_F(Demo, ItsControlsAnswerTheFinger) {
    auto* list = find<ui::ScrollView>("list");
    auto* bar = find<ui::LoadingBar>("bar");
    auto* swap = find<ui::Button>("swap");
    ASSERT_TRUE(list && bar && swap);
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 30u);

    tap(ui::worldCenter(find<ui::Button>("fill")));
    frames(90);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);

    tap(ui::worldCenter(swap));
    EXPECT_EQ(swap->getNormalFile(), "demo/button_alt.png");
    // With swap disabled, the next tap on it must change nothing: the picture stays the
    // alternative one from the first tap.
    tap(ui::worldCenter(find<ui::Button>("toggle")));
    EXPECT_FALSE(swap->isEnabled());
    tap(ui::worldCenter(swap));
    EXPECT_EQ(swap->getNormalFile(), "demo/button_alt.png");

    tap(ui::worldCenter(find<ui::Button>("row2")));
    EXPECT_EQ(status(), "Row 2 tapped");
    // The drag starts on a row's button and goes 300 units up, so the list has to take the touch
    // over from the button. The status text still naming row 2 shows that row 3 did not fire.
    Vec2 start = ui::worldCenter(find<ui::Button>("row3"));
    drag(start, start + Vec2(0, 300), 10);
    frames(100);
    EXPECT_GT(list->getScrolledPercentVertical(), 0);
    EXPECT_EQ(status(), "Row 2 tapped") << "a drag on a row does not tap it";

    Image shot = capture();
    // A pixel that is not black shows that the scene was really drawn there.
    EXPECT_FALSE(near(pixelAt(shot, 400, 640), kBlack));
}

}  // namespace
}  // namespace qv::test
