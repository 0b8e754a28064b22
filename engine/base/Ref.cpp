/*
 * Ends the life of counted objects, either at once through release() or later through one shared
 * pool that holds the reference until it is drained.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace qv {

Ref::~Ref() = default;

void Ref::release() {
    assert(count_ > 0 && "release() on an object whose count is already 0");
    if (--count_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Emptying the list first lets destructors autorelease during the loop without changing the
    // vector being walked.
    batch.swap(objects_);
    for (Ref* obj : batch) obj->release();
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

}  // namespace qv
