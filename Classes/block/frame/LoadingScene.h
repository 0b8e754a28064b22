// The loading screen: preloads the nineteen pictures of the home and check-in screens,
// one request a frame, shows the percentage, and hands over when the last load is done.
// Meanwhile the loader also decodes the big pictures of the next screens (warmImageNames),
// so no screen's first frame waits for them.
// What it hands over to is given by start-up: the loading screen names no other screen.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Layer.h"

namespace qv {
class Label;
class Scene;
class Sprite;
class Texture2D;
}  // namespace qv

class LoadingScene : public qv::Layer {
public:
    // Makes the screen that replaces the loading screen; null keeps the loading screen.
    using NextScreen = std::function<qv::Scene*()>;
    static qv::Scene* createScene(NextScreen next);
    static LoadingScene* create(NextScreen next);
    bool init() override;
    void initUi();
    void loadImage(float dt);
    void loadingCallBack(qv::Texture2D* texture);
    void loadComplete();

    [[nodiscard]] int loadedImages() const { return loadedImages_; }

private:
    NextScreen next_;
    qv::Label* progressLabel_ = nullptr;  // child
    qv::Sprite* logo_ = nullptr;          // child, let go before the next screen is built
    int nextImage_ = 0;
    int loadedImages_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // watched by pending loads
};

// The preload list, in request order.
extern const char* const imageNames[19];
// Pictures of the first screens decoded in the same time, not counted.
extern const char* const warmImageNames[8];
