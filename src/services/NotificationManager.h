#pragma once
// Schedules the reminders that bring the player back: when the window goes to the background
// (minimised or unfocused) every scheduled notification is replaced by the twelve day reminders,
// and when it comes back everything scheduled is cancelled. The schedule lives in the data folder
// (notifications.json); while the game runs, a due reminder is shown through the provider.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "services/DesktopNotifier.h"
#include "services/ReminderSchedule.h"

namespace crashlab {

class NotificationManager : public Behaviour {
  public:
    static NotificationManager* instance();

    ReminderTexts texts;
    bool testNoti = false;  // developer reminders within minutes
    CivilTime timeNow;
    // Set before the manager wakes (tests put fakes here).
    std::unique_ptr<NotificationProvider> provider;
    std::function<CivilTime()> localNow = [] { return LocalNow(); };
    std::function<int64_t()> unixNow;
    std::filesystem::path scheduleFile;  // data folder/notifications.json unless set

    void SendNotification(const std::string& title, const std::string& body, int64_t dueUnix,
                          std::optional<int> badgeNumber, bool reschedule,
                          const std::string& channelId, const std::string& smallIcon,
                          const std::string& largeIcon);
    void RetentionReminderDay(int days);
    void RetentionReminderHour(int hours);
    void RetentionReminderSecond(int seconds);
    void RetentionReminderMinutes(int minutes);
    void PushNotificalion(const std::string& title, const std::string& body, int seconds);
    void ScheduleCurrentNotifications();
    void CancelAll();

    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
    bool initialised() const { return initialised_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

  private:
    void Background(bool away);
    void DeveloperReminders();
    void Save();

    std::vector<ScheduledNotification> scheduled_;
    bool initialised_ = false;
    bool paused_ = false, unfocused_ = false, away_ = false;
    double nextDueCheck_ = 0;
};

}  // namespace crashlab
