// Actions that happen at once, mostly as steps of a sequence: call-backs, show, hide and
// removing the node from its parent.
// A call-back may stop actions, run new ones, or remove its own node: the node stays
// alive until the frame ends, and the sequence around the call-back stops at once.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace qv {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    [[nodiscard]] CallFunc* clone() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
};

// A call-back that receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    [[nodiscard]] CallFuncN* clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    [[nodiscard]] Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    [[nodiscard]] Hide* clone() const override;
    void update(float t) override;
};

// Removes the node from its parent; with cleanup (the default) its actions, schedules and
// listeners go too.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    [[nodiscard]] RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

}  // namespace qv
