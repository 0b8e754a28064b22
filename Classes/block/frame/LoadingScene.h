// The loading screen: preloads the nineteen pictures of the home and check-in screens,
// one request a frame, shows the percentage, and hands over when the last load is done.
#pragma once

#include <memory>

#include "engine/scene/Layer.h"

namespace qv {
class Label;
class Scene;
class Texture2D;
}  // namespace qv

class LoadingScene : public qv::Layer {
public:
    static qv::Scene* createScene();
    static LoadingScene* create();
    bool init() override;
    void initUi();
    void loadImage(float dt);
    void loadingCallBack(qv::Texture2D* texture);
    void loadComplete();

    [[nodiscard]] int loadedImages() const { return loadedImages_; }

private:
    qv::Label* progressLabel_ = nullptr;  // child
    int nextImage_ = 0;
    int loadedImages_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // watched by pending loads
};

// The preload list, in request order.
extern const char* const imageNames[19];
