#pragma once
// A list of catalogue entries that is made the first time anything reads or changes it. The
// catalogue's templates are parsed and instantiated only when their pool is first asked for, so a
// start that never opens the shop or a level pays for none of them. Apart from when the entries
// are made, it reads like the std::vector it holds.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace crashlab {

template <class T>
class CatalogueList {
  public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // Forgets the entries; `make` gives them on first use (none: the list starts out made).
    void Reset(std::function<std::vector<T>()> make = {}) {
        items_.clear();
        make_ = std::move(make);
        made_ = !make_;
    }
    bool made() const { return made_; }

    const std::vector<T>& items() const {
        Make();
        return items_;
    }
    std::vector<T>& items() {
        Make();
        return items_;
    }
    operator const std::vector<T>&() const { return items(); }

    size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const T& operator[](size_t i) const { return items()[i]; }
    T& operator[](size_t i) { return items()[i]; }
    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    iterator begin() { return items().begin(); }
    iterator end() { return items().end(); }
    void clear() { items().clear(); }
    template <class... A>
    T& emplace_back(A&&... args) {
        return items().emplace_back(std::forward<A>(args)...);
    }
    void push_back(T value) { items().push_back(std::move(value)); }

  private:
    void Make() const {
        if (made_) return;
        made_ = true;  // before making, so a lookup from inside sees the empty list, not a loop
        auto make = std::move(make_);
        make_ = {};
        items_ = make();
    }

    mutable std::vector<T> items_;
    mutable std::function<std::vector<T>()> make_;
    mutable bool made_ = true;
};

}  // namespace crashlab
