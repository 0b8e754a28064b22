// The grade pop-up of the home screen: the player's grade, the stars gathered towards the
// next grade against the stars that step needs, with a bar, and an explanation. Both of
// its buttons close it. It reads the stored grade and stars once, when it is built.
#pragma once

#include "Classes/block/frame/BaseLayer.h"

class GradeLayer : public BaseLayer {
public:
    static GradeLayer* create();
    bool init() override;
    void initUi();
    void close() override;
    void onExit() override;
};
