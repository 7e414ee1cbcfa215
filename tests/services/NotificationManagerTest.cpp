/*
 * Checks the reminders scheduled when the game goes to the background, from their due dates to
 * their display through a provider. Losing focus or pausing fills the schedule, in memory and in a
 * JSON file, and coming back empties both. While the game is paused, frames hand the reminders
 * that have come due to the provider. The calendar and the clock are functions set in Make, so
 * tests move time by assigning a variable instead of waiting.
 */
#include "services/NotificationManager.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab {
namespace {

class FakeProvider final : public NotificationProvider {
  public:
    bool available = true;
    // Points at the fixture's list, because the manager owns the fake. It must be set before the
    // first Show, which writes through it unchecked.
    std::vector<std::string>* shown = nullptr;
    bool Available() override { return available; }
    bool Show(const std::string& title, const std::string&, const std::string&) override {
        shown->push_back(title);
        return true;
    }
};

class NotificationTest : public testing::EngineTest {
  protected:
    testing::ScratchDir dir;
    CivilTime now{2024, 6, 20, 21, 15, 42};
    // Independent of the calendar time above: moving one does not move the other.
    int64_t clockNow = 0;
    std::vector<std::string> shown;
    FakeProvider* provider = nullptr;

    NotificationManager* Make() {
        BuildScope scope;
        auto* m = GameObject::Create("Notifications")->AddComponent<NotificationManager>();
        m->localNow = [this] { return now; };
        m->unixNow = [this] { return clockNow; };
        m->scheduleFile = dir / "notifications.json";
        auto fake = std::make_unique<FakeProvider>();
        fake->shown = &shown;
        // Taken before the move, which leaves fake empty. The manager owns the object from then
        // on, so this pointer is good only as long as the manager keeps its provider.
        provider = fake.get();
        m->provider = std::move(fake);
        return m;
    }
};

TEST(ReminderDates, DaysAheadRollsOverMonthsAndYears) {
    struct Case {
        CivilTime from;
        int days;
        CivilTime due;
    };
    // The hour and minute are kept and the seconds dropped. 30 days after 31 January is day 30
    // counted from 1 February, which is 2 March after 28 days and 1 March after 29.
    const Case cases[] = {
        {{2024, 6, 20, 21, 15, 42}, 15, {2024, 7, 5, 21, 15, 0}},  // 30-day month
        {{2023, 12, 31, 8, 5, 9}, 1, {2024, 1, 1, 8, 5, 0}},       // new year
        {{2023, 1, 31, 10, 0, 0}, 30, {2023, 3, 2, 10, 0, 0}},     // through February
        {{2024, 1, 31, 10, 0, 0}, 30, {2024, 3, 1, 10, 0, 0}},     // leap February
        {{2024, 3, 3, 23, 59, 59}, 2, {2024, 3, 5, 23, 59, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(DaysAhead(c.from, c.days), c.due) << c.days;
}

TEST_F(NotificationTest, BackgroundSchedulesTheTwelveRemindersAndReturningCancelsThem) {
    NotificationManager* m = Make();
    Frame();
    EXPECT_TRUE(m->scheduled().empty());
    engine.SetApplicationFocus(false);  // unfocused counts as the background
    ASSERT_EQ(m->scheduled().size(), 12u);
    const int expectedDays[] = {1, 2, 4, 6, 8, 10, 12, 15, 18, 22, 26, 30};
    const char* titles[] = {"New day <3",   "Are you bored? :((((", "Stressed?",
                            "Please HELP!", "We miss you!",         "Play to Game"};
    for (size_t i = 0; i < 12; ++i) {
        const ScheduledNotification& n = m->scheduled()[i];
        EXPECT_EQ(n.dueLocal, DaysAhead(now, expectedDays[i]));
        // The first five reminders have titles of their own, and from index 5 on all seven share
        // the last one.
        EXPECT_EQ(n.title, titles[std::min<size_t>(i, 5)]);
        EXPECT_EQ(n.channel, "game_channel0");
        EXPECT_EQ(n.smallIcon, "alarm");
    }
    // Index 7 is the reminder 15 days ahead: 20 June plus 15 is day 35, which is 5 July after a
    // month of 30 days.
    EXPECT_EQ(m->scheduled()[7].dueLocal, (CivilTime{2024, 7, 5, 21, 15, 0}));
    // The schedule is in the data folder for anyone to read.
    const auto stored = LoadSchedule(dir / "notifications.json");
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored[11].title, "Play to Game");
    EXPECT_EQ(stored[0].dueUnix, m->scheduled()[0].dueUnix);

    engine.SetApplicationFocus(true);
    EXPECT_TRUE(m->scheduled().empty());
    EXPECT_TRUE(LoadSchedule(dir / "notifications.json").empty());
    engine.SetApplicationPause(true);  // minimised: afresh
    EXPECT_EQ(m->scheduled().size(), 12u);
    engine.SetApplicationPause(false);
    EXPECT_TRUE(m->scheduled().empty());
}

TEST_F(NotificationTest, DueRemindersShowWhileTheGameRunsOrStayWithoutAService) {
    NotificationManager* m = Make();
    m->testNoti = true;
    Frame();
    clockNow = 1000;
    engine.SetApplicationPause(true);
    ASSERT_EQ(m->scheduled().size(), 5u + 12u);  // the developer reminders come first
    EXPECT_EQ(m->scheduled()[0].body, "You've been away for 30 seconds \U0001F98B");
    EXPECT_EQ(m->scheduled()[3].body, "You've been away for 17 minutes \U0001F98B");
    provider->available = false;
    // 75 s after the pause two reminders have come due, the one for 30 seconds among them. The one
    // for 17 minutes, 1020 s, has not.
    clockNow = 1075;
    Frame(1.5);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(m->scheduled().size(), 17u);  // kept while nothing can show them
    provider->available = true;
    // The overdue reminders are tried again on a later frame, so a service that comes up late
    // still shows them.
    Frame(1.5);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Please HELP! \U0001F47B", "Please HELP! \U0001F47B"}));
    // Shown reminders leave the list and the file alike, 17 - 2 = 15, so they are not shown twice.
    EXPECT_EQ(m->scheduled().size(), 15u);
    EXPECT_EQ(LoadSchedule(dir / "notifications.json").size(), 15u);
}

}  // namespace
}  // namespace crashlab
