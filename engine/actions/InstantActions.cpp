/*
 * Does the whole work of each instant action in its update, which ignores the progress value and
 * acts on the target or calls the stored function. Apart from the plain call-back, each one does
 * nothing when there is no target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace qv {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return detail::autoreleased(a);
}

CallFunc* CallFunc::clone() const {
    // Copies the std::function with its captured state; captured pointers still refer to the same
    // objects.
    return create(fn_);
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an action made without one does nothing.
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return detail::autoreleased(a);
}

CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}

void CallFuncN::update(float) {
    if (fn_ && target_) fn_(target_);
}

Show* Show::create() {
    return detail::autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return detail::autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return detail::autoreleased(a);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace qv
