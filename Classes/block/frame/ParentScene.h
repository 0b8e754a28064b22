// The base layer of the home and game screens: it puts the common frame layout under both.
#pragma once

#include "engine/scene/Layer.h"

class ParentScene : public qv::Layer {
public:
    bool init() override;
    // A screen that leaves the stage withdraws its pending SDK call-backs.
    void onExit() override;
    void initScene();
};
