/*
 * Does the calendar arithmetic for reminders and turns the schedule into JSON and back. DaysAhead
 * works on local calendar fields, and LocalToUnix and UnixToLocal cross between those and the
 * seconds that decide when a reminder is due. SaveSchedule writes the channels beside the
 * reminders, while LoadSchedule reads back only the reminders. Failures come back as false or an
 * empty list.
 */
#include "services/ReminderSchedule.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

// The month must be 1 to 12, as it indexes the table. 2000 and 2024 are leap years, 1900 is not.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

void NextMonth(int& year, int& month) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

std::string LocalText(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<NotificationChannel>& ReminderChannels() {
    static const std::vector<NotificationChannel> channels = {
        {"game_channel0", "Game Alerts", "Game notifications"},
        {"news_channel2", "News", "News and Events"},
        {"reminder_channel1", "Reminders", "Reminder notifications"},
    };
    return channels;
}

CivilTime DaysAhead(const CivilTime& from, int days) {
    CivilTime due = from;
    due.second = 0;
    int day = from.day + days;
    int year = from.year, month = from.month;
    // Each step takes off the length of the current month. From 31 January in a common year, 30
    // days ahead is day 61; less 31 it is 30 February, and less 28 it is 2 March. The second test
    // must follow NextMonth, since it needs the new month's length.
    if (day > DaysInMonth(year, month)) {
        day -= DaysInMonth(year, month);
        NextMonth(year, month);
        if (day > DaysInMonth(year, month)) {
            day -= DaysInMonth(year, month);
            NextMonth(year, month);
        }
    }
    due.year = year;
    due.month = month;
    due.day = day;
    return due;
}

// Days 1, 2, 4, 6 and 8 have their own texts; any other number, such as 10 or 30, shares the last
// one.
int ReminderTextIndex(int days) {
    switch (days) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case 6:
            return 3;
        case 8:
            return 4;
        default:
            return 5;
    }
}

int64_t LocalToUnix(const CivilTime& local) {
    std::tm tm{};
    // The C structure counts years from 1900 and months from 0, so June 2024 is stored as 124 and
    // 5.
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative value lets mktime work out whether daylight saving applies on that date, so a
    // reminder set across a clock change keeps its local hour.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

CivilTime UnixToLocal(int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool SaveSchedule(const std::filesystem::path& file,
                  const std::vector<ScheduledNotification>& scheduled) {
    nlohmann::json channels = nlohmann::json::array();
    for (const auto& c : ReminderChannels())
        channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : scheduled) {
        nlohmann::json entry = {{"title", n.title},
                                {"body", n.body},
                                {"channel", n.channel},
                                {"smallIcon", n.smallIcon},
                                {"largeIcon", n.largeIcon},
                                {"due", n.dueUnix},
                                {"dueLocal", LocalText(n.dueLocal)},
                                {"reschedule", n.reschedule},
                                {"autoCancel", n.autoCancel}};
        // The key is written only when a badge is set, so its absence loads as no badge.
        if (n.badge) entry["badge"] = *n.badge;
        list.push_back(std::move(entry));
    }
    const nlohmann::json document = {{"channels", channels}, {"scheduled", list}};
    return Files::AtomicSave(file, document.dump(2) + "\n");
}

std::vector<ScheduledNotification> LoadSchedule(const std::filesystem::path& file) {
    std::vector<ScheduledNotification> scheduled;
    auto text = Files::ReadAll(file);
    // A file that cannot be read gives an empty schedule without a warning, unlike one with the
    // wrong content.
    if (!text) return scheduled;
    // Exceptions are turned off, so malformed text yields a discarded value; that is not an object
    // and falls into the check below.
    auto document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object() || !document.contains("scheduled") ||
        !document["scheduled"].is_array()) {
        Log::Warning("notifications: " + file.string() + " is not a schedule; starting afresh");
        return scheduled;
    }
    for (const auto& entry : document["scheduled"]) {
        if (!entry.is_object()) continue;
        ScheduledNotification n;
        n.title = entry.value("title", "");
        n.body = entry.value("body", "");
        n.channel = entry.value("channel", "game_channel0");
        n.smallIcon = entry.value("smallIcon", "");
        n.largeIcon = entry.value("largeIcon", "");
        n.dueUnix = entry.value("due", int64_t{0});
        // The local time is worked out again from "due", so editing "dueLocal" in the file has no
        // effect.
        n.dueLocal = UnixToLocal(n.dueUnix);
        n.reschedule = entry.value("reschedule", false);
        n.autoCancel = entry.value("autoCancel", true);
        if (entry.contains("badge") && entry["badge"].is_number_integer())
            n.badge = entry["badge"].get<int>();
        scheduled.push_back(std::move(n));
    }
    return scheduled;
}

}  // namespace crashlab
