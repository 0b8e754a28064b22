/*
 * Keeps the host's view factory and the GL context attributes in function-local statics, built on
 * first use, so setting them does not depend on static initialisation order.
 */
#include "engine/scene/GLView.h"

namespace qv {

namespace {
GLView::Factory& factory() {
    static GLView::Factory f;
    return f;
}
GLContextAttrs& attrs() {
    static GLContextAttrs a;
    return a;
}
}  // namespace

void GLView::setFactory(Factory f) {
    factory() = std::move(f);
}

std::unique_ptr<GLView> GLView::createWithName(const std::string& name) {
    return factory() ? factory()(name) : nullptr;
}

void GLView::setGLContextAttrs(const GLContextAttrs& a) {
    attrs() = a;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return attrs();
}

}  // namespace qv
