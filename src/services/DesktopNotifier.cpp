/*
 * Adapts the platform's DesktopNotifications to the NotificationProvider interface by passing each
 * call straight on, so callers depend on the interface alone.
 */
#include "services/DesktopNotifier.h"

#include "platform/notify/DesktopNotifications.h"

namespace crashlab {
namespace {

class DbusNotifier final : public NotificationProvider {
  public:
    explicit DbusNotifier(std::string appName) : desktop_(std::move(appName)) {}

    bool Available() override { return desktop_.Available(); }
    bool Show(const std::string& title, const std::string& body, const std::string& icon) override {
        return desktop_.Show(title, body, icon);
    }

  private:
    DesktopNotifications desktop_;
};

}  // namespace

// The caller owns the notifier; the name is moved through to the wrapped object.
std::unique_ptr<NotificationProvider> MakeDesktopNotifier(std::string appName) {
    return std::make_unique<DbusNotifier>(std::move(appName));
}

}  // namespace crashlab
