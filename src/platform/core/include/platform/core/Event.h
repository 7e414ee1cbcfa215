#pragma once
// Typed listener lists raised synchronously: `Event<GAMESTATE> OnStateChange;`.
// Subscribing or unsubscribing during a raise is safe: a listener removed during a raise is not
// called afterwards, and one added during a raise is first called by the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace crashlab {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;  // listeners hold `this` pointers of their subscribers
    Event& operator=(const Event&) = delete;

    EventToken Subscribe(Listener fn) {
        auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), true});
        listeners_.push_back(entry);
        return {entry->id};
    }
    EventToken operator+=(Listener fn) { return Subscribe(std::move(fn)); }

    void Unsubscribe(EventToken token) {
        for (auto& e : listeners_)
            if (e->id == token.id) e->alive = false;
        if (raising_ == 0) Prune();
    }
    void operator-=(EventToken token) { Unsubscribe(token); }

    void Clear() {
        for (auto& e : listeners_) e->alive = false;
        if (raising_ == 0) Prune();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : listeners_) n += e->alive ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    template <class... CallArgs>
    void Invoke(CallArgs&&... args) {
        // Copy the list so listeners may change it while we walk it.
        auto snapshot = listeners_;
        ++raising_;
        for (auto& e : snapshot)
            if (e->alive) e->fn(args...);
        --raising_;
        if (raising_ == 0) Prune();
    }
    template <class... CallArgs>
    void operator()(CallArgs&&... args) {
        Invoke(std::forward<CallArgs>(args)...);
    }

  private:
    struct Entry {
        uint64_t id;
        Listener fn;
        bool alive;
    };
    void Prune() {
        std::erase_if(listeners_, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
    }
    std::vector<std::shared_ptr<Entry>> listeners_;
    uint64_t nextId_ = 1;
    int raising_ = 0;
};

// Unsubscribes when it goes out of scope; handy as a member of a subscriber.
template <class... Args>
class ScopedSubscription {
  public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& ev, typename Event<Args...>::Listener fn)
        : event_(&ev), token_(ev.Subscribe(std::move(fn))) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept
        : event_(std::exchange(o.event_, nullptr)), token_(o.token_) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        Reset();
        event_ = std::exchange(o.event_, nullptr);
        token_ = o.token_;
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (event_) event_->Unsubscribe(token_);
        event_ = nullptr;
    }

  private:
    Event<Args...>* event_ = nullptr;
    EventToken token_;
};

}  // namespace crashlab
