#pragma once
// Base of every engine object (game objects and components) and the weak, generation-checked
// handle `Ref<T>`. Destroying an object bumps its slot's generation at once, so every handle to it
// reads as empty immediately, even though the memory is released only at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace crashlab {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique per live object; never reused while any handle could still see it.
    int GetInstanceID() const { return static_cast<int>(slot_ + 1); }
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // False from the moment Destroy was called on this object (or an ancestor).
    bool IsAlive() const;

    // Internal: called by the engine when the object is marked for destruction.
    void MarkDestroyed();

  private:
    uint32_t slot_;
    uint32_t generation_;
};

// Registry of slots. Index = Object::Slot(); a slot matches a handle when generations are equal.
class ObjectSlots {
  public:
    static bool Matches(uint32_t slot, uint32_t generation);
    static uint32_t Acquire(Object* obj, uint32_t& generation);
    static void Invalidate(uint32_t slot);
    static void Release(uint32_t slot);
    static size_t LiveCount();
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) {
            slot_ = p->Slot();
            generation_ = p->Generation();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && ObjectSlots::Matches(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() { ptr_ = nullptr; }

    // Same underlying object (an expired handle equals only other expired/empty handles).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

  private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace crashlab
