#pragma once
#include <memory>

namespace engine {

// Intrusive reference count. A new object starts at 1; autorelease() hands that
// first reference to the current pool, which the director drains once per frame.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }
    // True while this object lives, false from its destruction on; made on first use.
    std::shared_ptr<const bool> aliveFlag() const;

private:
    unsigned referenceCount_ = 1;
    mutable std::shared_ptr<bool> alive_;
};

// Holds a retained reference for the lifetime of a C++ object (screens keep
// nodes they own outside the scene graph this way).
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    ~RefPtr() { if (p_) p_->release(); }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Names an object without keeping it: reads null once the object is gone, so a
// record that only remembers a node (the last popup shown, say) never outlives it.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : p_(p), alive_(p ? p->aliveFlag() : nullptr) {}
    T* get() const { return alive_ && *alive_ ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* p_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace engine
