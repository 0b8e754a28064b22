// Opens, replaces and closes the screens and their selection layers. It answers which host
// screen is running, and it refuses a second switch while one is pending: a selection
// that plays its leaving animation before the next layer comes, a scene replacement the
// director has not yet taken. The back key asks it for the layer drawn on top.
//
// Start-up owns it (AppDelegate) and joins the screens to it with two makers, so no
// screen includes the screen it leads to and none finds another through a global pointer.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace qv {
class Node;
class Scene;
}  // namespace qv
class ParentScene;

// What a new home screen opens at once.
struct HomeDestination {
    enum class Opening {
        ModeSelection,   // the first home screen after loading
        SceneSelection,  // after a scene's last level
        LevelSelection,  // leaving a level
        Nothing,         // a bare home screen (tests)
    };
    Opening opening = Opening::ModeSelection;
    int mode = 0;
    int scene = 0;
    std::string modeTitle;
};

class Navigator {
public:
    using HomeMaker = std::function<qv::Scene*(const HomeDestination&)>;
    using LevelMaker =
        std::function<qv::Scene*(int mode, int scene, int level, const std::string& modeTitle)>;

    // The navigator made last is the one screens reach (Navigator::current()) until it goes;
    // the one made before it then takes over again.
    Navigator();
    ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;
    // The navigator of start-up; a screen built with none made has a quiet one of its own.
    static Navigator& current();

    void setHomeMaker(HomeMaker maker) { homeMaker_ = std::move(maker); }
    void setLevelMaker(LevelMaker maker) { levelMaker_ = std::move(maker); }

    // The host screen (home or game) of the running scene, or null.
    [[nodiscard]] ParentScene* runningScreen() const;
    template <class T>
    [[nodiscard]] T* running() const {
        return dynamic_cast<T*>(runningScreen());
    }
    // A layer switch counts down, or the director has a scene to take at the next frame.
    [[nodiscard]] bool isSwitchPending() const;

    // Replaces the running scene with a new home screen, or with the game screen of a
    // level. False, and nothing changes, while a switch is pending or without a maker.
    bool goHome(const HomeDestination& where);
    bool playLevel(int mode, int scene, int level, const std::string& modeTitle);
    bool replaceScreen(qv::Scene* next);

    // A switch of `host`'s layers that ends `seconds` from now with `finish`; until then
    // every other switch and opening is refused. False, nothing scheduled, when refused.
    bool switchAfter(ParentScene* host, float seconds, std::function<void()> finish);
    // Adds `layer` to `host` at `zOrder` under `tag`. Refused (false, the layer is not
    // added) while a switch is pending or when the host already has a layer of that tag.
    bool open(ParentScene* host, qv::Node* layer, int zOrder, int tag);
    // The layer the back key closes: of the host's children under one of `tags` (the
    // layers the back key may close), the one drawn on top. Null when none is open.
    [[nodiscard]] static qv::Node* topLayer(const ParentScene* host, std::span<const int> tags);
    // Removes that layer at once (no closing animation) and clears the host's pop-up
    // closing flag, which its animation would have cleared, unless another layer is still
    // closing. The tag removed, or -1.
    static int closeTop(ParentScene* host, std::span<const int> tags);

private:
    HomeMaker homeMaker_;
    LevelMaker levelMaker_;
    std::weak_ptr<int> pending_;  // lives with the pending switch's call-back
    Navigator* previous_ = nullptr;
};
