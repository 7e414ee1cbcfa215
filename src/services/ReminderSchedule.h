#pragma once
// The reminders that bring the player back, as plain data: what each says, on which channel and
// when it is due. The manager stores them in the data folder (notifications.json) so the schedule
// can be read by hand, and a provider shows the ones that fall due.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/DateTimeText.h"

namespace crashlab {

struct NotificationChannel {
    std::string id, name, description;
};

struct ScheduledNotification {
    std::string title;
    std::string body;
    std::string channel;  // the group; "game_channel0" when none is given
    std::string smallIcon, largeIcon;
    int64_t dueUnix = 0;  // when it is due, seconds since 1970 (UTC)
    CivilTime dueLocal;   // the same moment in local time, for reading
    std::optional<int> badge;
    bool reschedule = false;
    bool autoCancel = true;  // cancelled when tapped
};

struct ReminderTexts {
    std::array<int32_t, 12> dayPush = {1, 2, 4, 6, 8, 10, 12, 15, 18, 22, 26, 30};
    std::array<std::string, 6> titles = {"New day <3",   "Are you bored? :((((", "Stressed?",
                                         "Please HELP!", "We miss you!",         "Play to Game"};
    std::array<std::string, 6> messages = {
        "Hey! Don't miss your login reward today!",
        "Why not relax and play game! \U0001F3AE",
        "Ready to unleash the fun? \U0001F98B",
        "New levels are available,Play NOW! \U0001F430",
        "We have been apart for a long time. Come back to now! \U0001F47B",
        "Hi master, It's Time to Relax!"};
    std::string eventIconName = "alarm", eventLargeIconName = "icon_1";
    std::string retentionIconName = "icon_0", retentionLargeIconName = "icon_1";
};

const std::vector<NotificationChannel>& ReminderChannels();

// The local date `days` ahead of `from` (at most two month steps, so days up to 30), keeping the
// hour and minute, second 0.
CivilTime DaysAhead(const CivilTime& from, int days);
// Which title and message a day reminder carries.
int ReminderTextIndex(int days);

// Local civil time to seconds since 1970, and back.
int64_t LocalToUnix(const CivilTime& local);
CivilTime UnixToLocal(int64_t unixSeconds);

// notifications.json: the channels and every scheduled notification.
bool SaveSchedule(const std::filesystem::path& file,
                  const std::vector<ScheduledNotification>& scheduled);
std::vector<ScheduledNotification> LoadSchedule(const std::filesystem::path& file);

}  // namespace crashlab
