// Intrusive reference counting shared by every engine object.
//
// An object starts with one reference owned by whoever called `new`. `create`
// functions hand that reference to the current autorelease pool, which drops it
// at the end of the frame: an object that nobody retained by then is freed.
// Every `create` ends in `autoreleased`:
//
//     auto* sprite = new Sprite();
//     return autoreleased(sprite, sprite->initWithFile(file));
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: the frame retains every node it steps.
    void retain() {
        assert(referenceCount_ > 0 && "retain on a freed object");
        ++referenceCount_;
    }
    void release() {
        assert(referenceCount_ > 0 && "release on a freed object");
        if (--referenceCount_ == 0)
            delete this;
    }
    // Queues one release for the end of the frame; returns this for chaining.
    Ref* autorelease();

    uint32_t getReferenceCount() const { return referenceCount_; }

    // Number of live Ref objects; tests use it to prove nothing leaked.
    static int64_t getLiveCount();

  protected:
    Ref();

  private:
    uint32_t referenceCount_ = 1;
};

// Ends a `create`: hands the new object's first reference to the pool and
// returns the object, or frees it and returns null when it failed to
// initialise (nothing else can hold it yet).
template <class T>
T* autoreleased(T* object, bool initialised = true) {
    if (!initialised) {
        object->release();  // the only reference: this frees it
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Holds the references handed over by autorelease() until clear() drops them.
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every queued object once; objects queued while clearing (by a
    // destructor, say) are released too.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

// Keeps an object alive for a scope: the engine wraps every call-back into game
// code in one, so a node that removes itself inside its own handler survives
// until the handler has returned.
class RefGuard {
  public:
    explicit RefGuard(Ref* object) : object_(object) {
        if (object_)
            object_->retain();
    }
    ~RefGuard() {
        if (object_)
            object_->release();
    }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

  private:
    Ref* object_;
};

// Owning smart pointer over Ref's own count, for engine containers.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design
        if (object_)
            object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~RefPtr() { reset(); }
    RefPtr& operator=(const RefPtr& other) {
        RefPtr copy(other);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr moved(std::move(other));
        swap(moved);
        return *this;
    }
    void reset() {
        if (object_) {
            T* old = object_;
            object_ = nullptr;
            old->release();
        }
    }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

  private:
    T* object_ = nullptr;
};

}  // namespace engine
