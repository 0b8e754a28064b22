// Intrusive reference counting for engine objects.
// A new object starts with a count of 1, owned by whoever created it. Factories call
// autorelease() so the object is released at the end of the frame unless something
// (a parent node, a running action, a schedule) has retained it in the meantime.
#pragma once

#include <cstdint>
#include <utility>

namespace qv {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++count_; }
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool, drained once per frame.
    Ref* autorelease();
    [[nodiscard]] uint32_t getReferenceCount() const { return count_; }

protected:
    Ref() = default;

private:
    uint32_t count_ = 1;
};

// A strong pointer to a Ref: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) {
        if (p_) p_->retain();
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    // Adopts a pointer whose +1 reference the caller already owns (no retain).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Constructs a T, runs its init(args...) and hands it to the autorelease pool; null when
// init() fails. This is what every create() factory does.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace qv
