// A scene that exercises the widgets: a few buttons (one toggles another's enabled
// state, one swaps its pictures), a touchable panel, a scroll view of 30 rows of
// non-swallowing buttons and a loading bar that a button fills. The desktop program shows
// it until the game's start-up exists; it uses only generated pictures (no asset files),
// so it runs from any folder. The scene is autoreleased; the caller runs it.
#pragma once

namespace qv {
class Scene;
}

namespace qv::desktop {

// Builds the demo for the director's visible size.
[[nodiscard]] Scene* createWidgetDemoScene();

}  // namespace qv::desktop
