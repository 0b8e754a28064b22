// The scene selection of one mode (home screen tag 1): the five scenes with their name,
// progress out of 50, a badge (lock, open or finished) and the marker on the scene played
// last. An unlocked scene opens its level selection, a locked one the unlock pop-up;
// notify::kRefreshScenes (a coin unlock) updates the entries while the list is open.
#pragma once

#include <string>

#include "Classes/block/frame/LayoutLayer.h"
#include "Classes/block/puzzle/rules/Difficulty.h"

namespace qv {
class Ref;
namespace ui {
class Widget;
}
}  // namespace qv

class DifficultyLevel : public LayoutLayer {
public:
    static DifficultyLevel* createWithDifficulty(Difficulty mode, std::string modeTitle);
    bool initWithDifficulty(Difficulty mode, std::string modeTitle);
    void initUi();
    void reflashScenes();
    void getNotification(qv::Ref* sender);
    void close() override;
    void onExit() override;

    // The mode's title as the mode selection hands it on: the localised name, or with
    // "Language" 0 the mode's title picture. Lists opened with no title (after a level
    // opened directly) use it.
    static std::string defaultModeTitle(int mode);
    // The badge picture of scene s of a mode, by its stored lock and medal.
    static const char* badgePicture(int mode, int scene);

    [[nodiscard]] Difficulty mode() const { return mode_; }
    [[nodiscard]] const std::string& modeTitle() const { return modeTitle_; }
    [[nodiscard]] qv::ui::Widget* panel() const { return panel_; }

private:
    // Steps shared by building and refreshing one scene entry.
    void fillScene(int scene);
    // The scene's label over its name picture (languages other than Chinese); replaced,
    // never stacked, on a refresh.
    void setSceneLabel(int scene, const std::string& text);
    void onScene(int scene);

    Difficulty mode_ = Easy;
    std::string modeTitle_;
    qv::ui::Widget* panel_ = nullptr;  // "Panel_1"
};
