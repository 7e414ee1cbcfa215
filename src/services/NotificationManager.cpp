/*
 * Keeps a list of reminders in memory and mirrors it to a file after each change. Pause and focus
 * events meet in Background, which empties the list and, on leaving, fills it again through
 * SendNotification. Update, about once a second, hands reminders that have fallen due to the
 * provider and removes them. One instance is registered for the program, and its clocks and
 * provider are members, so they can be replaced.
 */
#include "services/NotificationManager.h"

#include <algorithm>
#include <ctime>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

Ref<NotificationManager> registered;

// Due reminders are looked for this often while the game runs.
constexpr double kDueCheckSeconds = 1.0;

}  // namespace

NotificationManager* NotificationManager::instance() {
    return registered.get();
}

void NotificationManager::Awake() {
    // The first manager to wake stays registered; a later one destroys its own game object and
    // returns before it sets anything up.
    if (registered && registered.get() != this) {
        Destroy(gameObject());
        return;
    }
    registered = this;
    // Clock and path are filled in only when still unset, so values given before waking win.
    // Without a data folder the path stays empty and Save does nothing.
    if (!unixNow) unixNow = [] { return static_cast<int64_t>(std::time(nullptr)); };
    if (scheduleFile.empty())
        if (auto folder = Files::DataFolder()) scheduleFile = *folder / "notifications.json";
}

void NotificationManager::Start() {
    timeNow = localNow();
    initialised_ = true;  // the three channels are part of the stored schedule
    // This also saves the empty list, so reminders stored by an earlier run are overwritten.
    CancelAll();
    DeveloperReminders();
}

void NotificationManager::OnApplicationPause(bool paused) {
    paused_ = paused;
    Background(paused_ || unfocused_);
}

void NotificationManager::OnApplicationFocus(bool focused) {
    unfocused_ = !focused;
    Background(paused_ || unfocused_);
}

// Pause and lost focus count as one state, so minimising a window that raises both events rebuilds
// the schedule once, and the player is back only when both have cleared. Clearing before filling
// keeps repeated departures from piling up duplicates.
void NotificationManager::Background(bool away) {
    if (away == away_) return;
    away_ = away;
    CancelAll();
    if (away && initialised_) {
        DeveloperReminders();
        ScheduleCurrentNotifications();
    }
}

void NotificationManager::Update() {
    if (scheduled_.empty() || !provider) return;
    const double now = Time::realtimeSinceStartup();
    if (now < nextDueCheck_) return;
    nextDueCheck_ = now + kDueCheckSeconds;
    const int64_t clock = unixNow();
    // Reminders still ahead move to the front and due ones to the back, each group in its old
    // order; one due exactly now counts as due. If the provider turns out to be unavailable, the
    // list has only been reordered and the next check tries again.
    auto due = std::stable_partition(
        scheduled_.begin(), scheduled_.end(),
        [clock](const ScheduledNotification& n) { return n.dueUnix > clock; });
    if (due == scheduled_.end()) return;
    // A provider that cannot show them leaves them in the schedule.
    if (!provider->Available()) return;
    for (auto it = due; it != scheduled_.end(); ++it)
        provider->Show(it->title, it->body, it->smallIcon);
    // Removing and saving once after the whole batch keeps these reminders from being shown again
    // at the next check.
    scheduled_.erase(due, scheduled_.end());
    Save();
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           int64_t dueUnix, std::optional<int> badgeNumber,
                                           bool reschedule, const std::string& channelId,
                                           const std::string& smallIcon,
                                           const std::string& largeIcon) {
    // Each call appends, with no check for an equal entry. The local time is derived from dueUnix,
    // so the two cannot disagree, and autoCancel keeps its default of true.
    ScheduledNotification n;
    n.title = title;
    n.body = body;
    n.channel = channelId.empty() ? "game_channel0" : channelId;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.dueUnix = dueUnix;
    n.dueLocal = UnixToLocal(dueUnix);
    n.badge = badgeNumber;
    n.reschedule = reschedule;
    scheduled_.push_back(std::move(n));
    Save();
}

void NotificationManager::RetentionReminderDay(int days) {
    // The index is 0 to 5, which fits the six titles and messages. Leaving on 30 April at 21:40:35
    // with days 2 gives 2 May at 21:40:00.
    const auto i = static_cast<size_t>(ReminderTextIndex(days));
    const CivilTime due = DaysAhead(localNow(), days);
    SendNotification(texts.titles[i], texts.messages[i], LocalToUnix(due), std::nullopt, false,
                     "game_channel0", texts.eventIconName, texts.eventLargeIconName);
}

void NotificationManager::RetentionReminderHour(int hours) {
    SendNotification("Time to train your brain! \U0001F9E0", "Play a game!",
                     unixNow() + int64_t{hours} * 3600, std::nullopt, false, "game_channel0", "",
                     "");
}

void NotificationManager::RetentionReminderSecond(int seconds) {
    SendNotification("Please HELP! \U0001F47B",
                     "You've been away for " + std::to_string(seconds) + " seconds \U0001F98B",
                     unixNow() + seconds, std::nullopt, false, "reminder_channel1", "", "");
}

void NotificationManager::RetentionReminderMinutes(int minutes) {
    SendNotification("Please HELP! \U0001F47B",
                     "You've been away for " + std::to_string(minutes) + " minutes \U0001F98B",
                     unixNow() + int64_t{minutes} * 60, std::nullopt, false, "reminder_channel1",
                     "", "");
}

void NotificationManager::PushNotificalion(const std::string& title, const std::string& body,
                                           int seconds) {
    SendNotification(title, body, unixNow() + seconds, std::nullopt, false, "news_channel2",
                     texts.retentionIconName, texts.retentionLargeIconName);
}

// Adds to whatever is already scheduled, so call CancelAll first, as Background does, or each day
// reminder appears twice.
void NotificationManager::ScheduleCurrentNotifications() {
    for (int days : texts.dayPush) RetentionReminderDay(days);
}

void NotificationManager::DeveloperReminders() {
    if (!testNoti) return;
    for (int s : {30, 70, 100}) RetentionReminderSecond(s);
    const int minute = localNow().minute;
    RetentionReminderMinutes(minute + 2);
    RetentionReminderMinutes(minute + 3);
}

void NotificationManager::CancelAll() {
    scheduled_.clear();
    Save();
}

void NotificationManager::Save() {
    if (scheduleFile.empty()) return;
    // A failed write is only logged; the list in memory stays and reminders can still be shown in
    // this run.
    if (!SaveSchedule(scheduleFile, scheduled_))
        Log::Warning("notifications: cannot store the schedule in " + scheduleFile.string());
}

}  // namespace crashlab
