// The pool of objects whose release is deferred to the end of the current frame.
// The director drains it once per frame, after everything of that frame has run, so an
// object handed out by a factory, or removed from its parent inside its own call-back,
// stays alive until the call-back has returned.
#pragma once

#include <vector>

namespace qv {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* obj) { objects_.push_back(obj); }
    // Releases every pooled object once. Objects autoreleased while draining go to the
    // next drain.
    void drain();
    [[nodiscard]] bool contains(const Ref* obj) const;
    [[nodiscard]] size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace qv
