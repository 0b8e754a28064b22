#include "engine/host/HostGLView.h"

#include <SDL.h>

namespace qv {

HostGLView::HostGLView(std::string name, Size frameSize, SDL_Window* window)
    : name_(std::move(name)), frameSize_(frameSize), window_(window) {
    // The game names its view; the window carries that name as its title.
    if (window_ && !name_.empty()) SDL_SetWindowTitle(window_, name_.c_str());
}

}  // namespace qv
