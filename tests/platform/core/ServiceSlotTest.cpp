/*
 * Checks a slot that hands out a pointer to whichever provider is currently registered in it.
 * Register returns a handle, and the entry lasts only while that handle holds it, so the tests end
 * handles in different ways and read the slot again. The last test puts a component behind an
 * interface and asks whether destroying its object empties the slot before the next frame.
 */
#include "platform/core/ServiceSlot.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"

namespace crashlab {
namespace {

struct Provider {
    int id;
};

TEST(ServiceSlotTest, AProviderThatHasGoneReadsAsAbsent) {
    ServiceSlot<Provider> slot;
    EXPECT_EQ(slot.get(), nullptr);
    {
        Provider provider{7};
        // Declared after the provider, so it is destroyed first and the slot lets go before the
        // provider's storage ends.
        const auto registration = slot.Register(&provider);
        ASSERT_EQ(slot.get(), &provider);
        EXPECT_EQ(slot->id, 7);
    }
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_FALSE(slot);
}

TEST(ServiceSlotTest, ANewerProviderHidesTheOlderUntilItGoesInAnyOrder) {
    ServiceSlot<Provider> slot;
    Provider first{3}, second{5}, third{9};
    auto a = slot.Register(&first);
    auto b = slot.Register(&second);
    EXPECT_EQ(slot.get(), &second);
    b.Reset();
    EXPECT_EQ(slot.get(), &first);
    auto c = slot.Register(&third);
    a.Reset();  // the older one goes first: the newest stays
    EXPECT_EQ(slot.get(), &third);
    // Assigning an empty registration ends the one held, just as Reset does; a and b are gone, so
    // nothing is left to fall back to.
    c = {};
    EXPECT_EQ(slot.get(), nullptr);
}

TEST(ServiceSlotTest, MovedRegistrationKeepsTheProviderAndTheSlotMayGoFirst) {
    Provider provider{4};
    ServiceSlot<Provider>::Registration kept;
    {
        auto slot = std::make_unique<ServiceSlot<Provider>>();
        auto registration = slot->Register(&provider);
        kept = std::move(registration);
        EXPECT_FALSE(registration.active());
        EXPECT_TRUE(kept.active());
        EXPECT_EQ(slot->get(), &provider);
    }
    // The slot is gone; the registration outliving it is harmless.
    EXPECT_FALSE(kept.active());
    kept.Reset();
}

struct Listener {
    virtual ~Listener() = default;
    virtual int Value() const = 0;
};

struct ListenerBehaviour : Behaviour, Listener {
    int Value() const override { return 11; }
    ServiceSlot<Listener>::Registration registration;
};

class ServiceSlotEngineTest : public crashlab::testing::EngineTest {};

TEST_F(ServiceSlotEngineTest, ADestroyedComponentIsAbsentAtOnceNotAtTheEndOfTheFrame) {
    ServiceSlot<Listener> slot;
    auto* listener = GameObject::Create("Listener")->AddComponent<ListenerBehaviour>();
    listener->registration = slot.Register(listener);
    // The component pointer converts to its Listener base for this comparison.
    ASSERT_EQ(slot.get(), listener);
    EXPECT_EQ(slot->Value(), 11);
    Destroy(listener->gameObject());
    EXPECT_EQ(slot.get(), nullptr);
    Frame();
    EXPECT_EQ(slot.get(), nullptr);
}

}  // namespace
}  // namespace crashlab
