// The game screen's fold-out menu. The menu button ("Button_7") folds out the tasks, level
// selection, more-games and settings buttons in place of skip and hint, and opens one pop-up
// beside them (video coins when a coin video is ready, else Facebook share or login); folding
// it back closes the menu's pop-ups with their closing animation. Each pop-up the menu opens
// has its one opener below, which adds the pop-up to the host screen under its tag.
// The menu belongs to its screen (GameScene holds it); the buttons and the timeline are the
// screen's layout nodes, which live as long as the screen.
#pragma once

#include <functional>

namespace qv {
class ActionTimeline;
class Node;
namespace ui {
class Button;
}
}  // namespace qv
class ParentScene;

class GameMenu {
public:
    // `buttons`: the layout's "Panel_5"; `timeline`: the layout's, with the opening animation
    // at frames 0 to 40 and the closing one at 60 to 100. `leave` takes the player to the
    // level selection (the screen's own way out).
    GameMenu(ParentScene& host, qv::Node* buttons, qv::ActionTimeline* timeline, std::function<void()> leave);
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    void toggle();
    [[nodiscard]] bool isOpen() const { return open_; }
    // Closes whichever of the menu's pop-ups are open, each with its closing animation.
    void closePopups();

    // ---- The pop-ups of the menu ----
    void openVideoCoins();
    void openFacebookLogin();
    void openFacebookShare();
    void openMoreGames();
    void openSettings();
    void openTasks();

private:
    [[nodiscard]] qv::ui::Button* button(const char* name) const;
    void wireButtons();
    void showFolded(bool shown);

    ParentScene& host_;
    qv::Node* buttons_;             // weak: the host's layout
    qv::ActionTimeline* timeline_;  // weak: runs on the host's layout
    std::function<void()> leave_;
    bool open_ = false;
};
