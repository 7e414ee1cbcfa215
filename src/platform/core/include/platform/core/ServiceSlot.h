#pragma once
// A slot for the one provider of an interface that long-lived code calls (the in-run screen, the
// follow camera, the run a doll reports to). The provider keeps the registration; when the
// registration goes, with its provider, the slot reads empty, so a caller never holds a pointer
// to a provider that has gone. A provider that is an engine object (a component) reads as absent
// from the moment it is destroyed, before its registration is torn down with it. Either side may
// go first. A newer registration hides an older one, and the older one is seen again when the
// newer goes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace crashlab {

template <class T>
class ServiceSlot {
    struct Entry {
        uint64_t id;
        T* provider;
        Ref<Object> object;  // the provider as an engine object, if it is one
        bool isObject;
        bool IsGone() const { return isObject && !object; }
    };
    struct State {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
    };

  public:
    class Registration {
      public:
        Registration() = default;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        Registration(Registration&& other) noexcept
            : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
        Registration& operator=(Registration&& other) noexcept {
            if (this != &other) {
                Reset();
                state_ = std::move(other.state_);
                id_ = std::exchange(other.id_, 0);
            }
            return *this;
        }
        ~Registration() { Reset(); }

        void Reset() {
            if (std::shared_ptr<State> state = state_.lock())
                std::erase_if(state->entries, [this](const Entry& e) { return e.id == id_; });
            state_.reset();
            id_ = 0;
        }
        bool active() const { return id_ != 0 && !state_.expired(); }

      private:
        friend class ServiceSlot;
        Registration(std::weak_ptr<State> state, uint64_t id) : state_(std::move(state)), id_(id) {}
        std::weak_ptr<State> state_;
        uint64_t id_ = 0;
    };

    [[nodiscard]] Registration Register(T* provider) {
        const uint64_t id = state_->nextId++;
        Ref<Object> object;
        if constexpr (std::is_polymorphic_v<T>)
            object = Ref<Object>(dynamic_cast<Object*>(provider));
        state_->entries.push_back({id, provider, object, object.get() != nullptr});
        return Registration(state_, id);
    }

    // The newest provider that is still there, or null.
    T* get() const {
        for (auto e = state_->entries.rbegin(); e != state_->entries.rend(); ++e)
            if (!e->IsGone()) return e->provider;
        return nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace crashlab
