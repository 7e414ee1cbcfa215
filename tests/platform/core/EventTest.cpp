// Listener lists stay consistent when listeners change them during a raise.
#include <gtest/gtest.h>

#include "platform/core/Event.h"

namespace crashlab {
namespace {

TEST(EventTest, RaisesInSubscriptionOrderWithArguments) {
    Event<int, const std::string&> ev;
    std::vector<std::string> got;
    // The letter tells the listeners apart, so the result shows both the order of the calls and
    // that each got the same arguments.
    ev += [&](int n, const std::string& s) { got.push_back("a" + std::to_string(n) + s); };
    ev += [&](int n, const std::string& s) { got.push_back("b" + std::to_string(n) + s); };
    ev(3, "x");
    EXPECT_EQ(got, (std::vector<std::string>{"a3x", "b3x"}));
}

TEST(EventTest, ChangesDuringARaiseAreSafe) {
    Event<> ev;
    std::vector<std::string> got;
    // The first listener captures these by reference because the tokens are assigned only when
    // Subscribe returns; by the time of the raise, self and later are filled in.
    EventToken self, later, added;
    self = ev.Subscribe([&] {
        got.push_back("self");
        ev.Unsubscribe(self);   // removes itself
        ev.Unsubscribe(later);  // removes one not yet called
        added = ev.Subscribe([&] { got.push_back("added"); });
    });
    later = ev.Subscribe([&] { got.push_back("later"); });
    ev.Subscribe([&] { got.push_back("last"); });
    ev();
    // "later" was removed before its turn and is skipped, while "added" has to wait for the next
    // raise.
    EXPECT_EQ(got, (std::vector<std::string>{"self", "last"}));
    got.clear();
    ev();
    EXPECT_EQ(got, (std::vector<std::string>{"last", "added"}));
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(EventTest, NestedRaiseAndClear) {
    Event<int> ev;
    int depth = 0, calls = 0;
    ev += [&](int n) {
        ++calls;
        if (n > 0) {
            ++depth;
            ev(n - 1);
        }
    };
    ev(3);
    // Raising with 3 calls the same listener again with 2, 1 and 0, which makes four calls.
    EXPECT_EQ(calls, 4);
    // With 0 the first listener does not recurse, so the list is cleared by the second one while
    // the raise is still running.
    ev += [&](int) { ev.Clear(); };
    ev(0);
    EXPECT_TRUE(ev.Empty());
}

TEST(EventTest, ScopedSubscriptionUnsubscribesOnDestruction) {
    Event<> ev;
    int calls = 0;
    {
        ScopedSubscription<> sub(ev, [&] { ++calls; });
        ev();
        // The subscription moves to the new owner, so the next raise counts once, not twice. Both
        // objects are gone before the third raise, which adds nothing.
        ScopedSubscription<> moved = std::move(sub);
        ev();
    }
    ev();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace crashlab
