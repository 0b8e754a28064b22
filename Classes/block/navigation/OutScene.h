// The home screen: the scene shown after loading and whenever the player leaves a level.
// Its fixed frame carries the grade bar, the coin counter, the lucky-draw button with its
// countdown and a row of buttons; its centre hosts the mode, scene and level selections
// and the pop-ups opened from them, each under its `Layer_Type` tag.
// Every layer opens through the navigator, which refuses an opening while another switch
// is pending; the back key closes the layer drawn on top.
#pragma once

#include <string>

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/Navigator.h"
#include "Classes/block/frame/ParentScene.h"

namespace qv {
class ActionTimeline;
class Event;
class EventListenerKeyboard;
class Ref;
class Scene;
enum class KeyCode;
namespace ui {
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace qv

class OutScene : public ParentScene {
public:
    // A new home screen that opens `where` at once (by default the mode selection).
    static qv::Scene* createScene(const HomeDestination& where = {});
    static OutScene* create(const HomeDestination& where = {});
    bool init() override;
    void initUi();

    // 0 adds the mode selection; any other value does nothing.
    void showLayer(Layer_Type type);
    // The scene selection of a mode, the level selection of a scene.
    bool openScenes(int mode, const std::string& modeTitle);
    bool openLevels(int mode, int scene, const std::string& modeTitle);
    // Closes the scene and level selections that are open, with their animations.
    void closeAllView();
    void onKeyReleased(qv::KeyCode key, qv::Event* event);
    void update(float dt) override;
    void updateDraw(float dt);
    void flashRedPoint(qv::Ref* sender);
    void onExit() override;

    // Openers of the home screen's pop-ups, one each, so the screens that build them
    // replace only these bodies.
    void openGrade();
    void openDaily();
    void openMoreGames();
    void openFacebookLogin();
    void openFacebookShare();
    void openAchievements();
    void openSettings();
    void openDraw();

    [[nodiscard]] qv::Node* layout() const { return layout_; }
    [[nodiscard]] qv::Node* panel() const { return panel_; }
    [[nodiscard]] bool isNativeAdShown() const { return nativeAdShown_; }
    [[nodiscard]] int drawSeconds() const { return drawSeconds_; }

private:
    void onGradeArea();
    void onModesButton();
    void onFacebookButton();
    void openAt(const HomeDestination& where);

    qv::Node* layout_ = nullptr;               // child: root of "CSBs/MainScene.csb"
    qv::ActionTimeline* timeline_ = nullptr;   // runs on layout_
    qv::ui::TextBMFont* coinLabel_ = nullptr;  // in "jingbi"
    int drawSeconds_ = 0;
    qv::Node* panel_ = nullptr;  // "Panel_2"
    bool nativeAdShown_ = false;
    qv::Node* achievementRedPoint_ = nullptr;  // "redPoint_19" in "Button_2_0"
    qv::ui::Widget* drawButton_ = nullptr;     // "Button_3"
    qv::EventListenerKeyboard* keyListener_ = nullptr;
    HomeDestination destination_;
};
