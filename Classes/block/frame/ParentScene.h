// The base layer of the two host screens, the home screen and the game screen. It puts the
// common frame layout under both, and it owns the pop-up closing flag: true while one of
// the screen's pop-ups (or selection layers) plays its closing animation, when the
// screen's guarded buttons and the home screen's back key hold still.
#pragma once

#include "engine/scene/Layer.h"

class ParentScene : public qv::Layer {
public:
    bool init() override;
    // A screen that leaves the stage withdraws its pending SDK call-backs.
    void onExit() override;
    void initScene();

    [[nodiscard]] bool isPopupClosing() const { return popupClosing_; }
    void setPopupClosing(bool closing) { popupClosing_ = closing; }
    // The game screen answers true: pop-ups that can open on either screen set only its flag.
    [[nodiscard]] virtual bool isGameScreen() const { return false; }

    // The nearest host screen above `node` (itself included), or null.
    static ParentScene* hostOf(qv::Node* node);

private:
    bool popupClosing_ = false;
};
