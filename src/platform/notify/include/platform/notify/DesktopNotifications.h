#pragma once
// The desktop's notification service (org.freedesktop.Notifications), reached over the session
// bus. The bus is opened when first needed; without a bus or without the service it says so once
// and shows nothing.
#include <memory>
#include <string>

namespace crashlab {

class DesktopNotifications {
  public:
    // `busAddress` empty: the user's session bus; otherwise the D-Bus address of another bus
    // (a private one in tests).
    explicit DesktopNotifications(std::string appName, std::string busAddress = "");
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Whether the service is there or the bus can start it. Asked once; the answer is kept.
    bool Available();
    // Shows one notification; false when it is not available or the service refused it.
    bool Show(const std::string& title, const std::string& body, const std::string& icon);

  private:
    struct Bus;
    std::string appName_;
    std::string busAddress_;
    std::unique_ptr<Bus> bus_;
    bool checked_ = false;
    bool warned_ = false;
};

}  // namespace crashlab
