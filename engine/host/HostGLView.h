// The host's drawing surface as the engine sees it: the window's pixel size (or the
// off-screen picture's, headless) under the name the game asked for. The host owns the
// window; the view only points at it (null headless) and lives no longer than the host.
#pragma once

#include <string>

#include "engine/scene/GLView.h"

struct SDL_Window;

namespace qv {

class HostGLView : public GLView {
public:
    HostGLView(std::string name, Size frameSize, SDL_Window* window);
    [[nodiscard]] Size getFrameSize() const override { return frameSize_; }
    [[nodiscard]] const std::string& getViewName() const override { return name_; }
    [[nodiscard]] SDL_Window* getWindow() const { return window_; }

private:
    std::string name_;
    Size frameSize_;
    SDL_Window* window_;  // not owned
};

}  // namespace qv
