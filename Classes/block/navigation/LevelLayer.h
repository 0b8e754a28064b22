// The level selection of one scene (home screen tag 6): 50 level buttons in a scrolling
// list, completed levels with the mode's stars, the next level, locked ones. Its panel
// covers the screen and it takes every touch outside the list, like a pop-up. Picking a
// level replaces the home scene with the game screen.
#pragma once

#include <functional>
#include <string>

#include "Classes/block/frame/LayoutLayer.h"
#include "Classes/block/puzzle/rules/Difficulty.h"

namespace qv {
class Scene;
namespace ui {
class ScrollView;
}
}  // namespace qv

class LevelLayer : public LayoutLayer {
public:
    static LevelLayer* createWithDifficulty(Difficulty mode, std::string modeTitle, int sceneIndex);
    bool initWithDifficulty(Difficulty mode, std::string modeTitle, int sceneIndex);
    void initUi();
    // Fades the panel out over 1 s, then leaves.
    void close() override;

    enum class LevelState { Completed, Next, Locked };
    static LevelState stateOf(int level, int progress);
    // Where level n's cell sits in the list's inner container.
    static qv::Vec2 cellPosition(int level);

    [[nodiscard]] Difficulty mode() const { return mode_; }
    [[nodiscard]] int sceneIndex() const { return sceneIndex_; }
    [[nodiscard]] const std::string& modeTitle() const { return modeTitle_; }
    [[nodiscard]] qv::ui::ScrollView* scrollView() const { return scrollView_; }
    [[nodiscard]] qv::Node* panel() const { return panel_; }
    // The cell of level n (1..50), or null.
    [[nodiscard]] qv::Node* cell(int level) const;

private:
    void startLevel(int level);
    void startNextLevel(int level);

    Difficulty mode_ = Easy;
    std::string modeTitle_;
    int sceneIndex_ = 0;
    qv::ui::ScrollView* scrollView_ = nullptr;  // in "Image_3"
    qv::Node* panel_ = nullptr;                 // "Panel_1"
    qv::Node* cells_[50] = {};
    bool starting_ = false;  // a level is being started: the scene is about to be replaced
};
