#pragma once
// Shows notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus). Without a session bus or without the service it says so once and shows
// nothing; the schedule is kept either way.
#include <memory>
#include <string>

namespace crashlab {

class NotificationProvider {
  public:
    virtual ~NotificationProvider() = default;
    // False when nothing can be shown on this desktop.
    virtual bool Available() = 0;
    virtual bool Show(const std::string& title, const std::string& body,
                      const std::string& icon) = 0;
};

std::unique_ptr<NotificationProvider> MakeDesktopNotifier(std::string appName);

}  // namespace crashlab
