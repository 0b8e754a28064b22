// The surface the game draws on: a window on the desktop, an off-screen picture when
// headless, the phone's GL view elsewhere. The host either gives the director a view
// before launch or installs a factory that makes one by name when the game asks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"

namespace qv {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class GLView {
public:
    virtual ~GLView() = default;
    // Size in pixels.
    [[nodiscard]] virtual Size getFrameSize() const = 0;
    [[nodiscard]] virtual const std::string& getViewName() const = 0;

    using Factory = std::function<std::unique_ptr<GLView>(const std::string& name)>;
    static void setFactory(Factory factory);
    // A view made by the host's factory, or null when none is installed.
    static std::unique_ptr<GLView> createWithName(const std::string& name);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

}  // namespace qv
