#include "services/DesktopNotifier.h"

#include <dbus/dbus.h>

#include "platform/core/Log.h"

namespace crashlab {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 2000;

class DbusNotifier final : public NotificationProvider {
  public:
    explicit DbusNotifier(std::string appName) : appName_(std::move(appName)) {}
    ~DbusNotifier() override {
        if (bus_) dbus_connection_unref(bus_);
    }

    bool Available() override {
        if (checked_) return bus_ != nullptr;
        checked_ = true;
        DBusError error;
        dbus_error_init(&error);
        bus_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        std::string reason;
        if (!bus_) {
            reason = error.message ? error.message : "no session bus";
        } else {
            dbus_connection_set_exit_on_disconnect(bus_, false);
            // Activatable services count: the bus starts them on the first call.
            const bool owned = dbus_bus_name_has_owner(bus_, kService, &error);
            if (!owned && !Activatable()) {
                reason = "no " + std::string(kService) + " service on the session bus";
                dbus_connection_close(bus_);
                dbus_connection_unref(bus_);
                bus_ = nullptr;
            }
        }
        dbus_error_free(&error);
        if (!bus_)
            Log::Info("notifications: the desktop shows none (" + reason +
                      "); reminders stay in the schedule");
        return bus_ != nullptr;
    }

    bool Show(const std::string& title, const std::string& body, const std::string& icon) override {
        if (!Available()) return false;
        DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
        if (!call) return false;
        const char* app = appName_.c_str();
        dbus_uint32_t replaces = 0;
        const char* iconText = icon.c_str();
        const char* summary = title.c_str();
        const char* text = body.c_str();
        dbus_int32_t timeout = -1;
        DBusMessageIter args, actions, hints;
        dbus_message_iter_init_append(call, &args);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iconText);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
        dbus_message_iter_close_container(&args, &actions);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
        dbus_message_iter_close_container(&args, &hints);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);

        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(bus_, call, kCallTimeoutMs, &error);
        dbus_message_unref(call);
        const bool shown = reply != nullptr;
        if (reply) dbus_message_unref(reply);
        if (!shown && !warned_) {
            warned_ = true;
            Log::Warning(std::string("notifications: the desktop refused one (") +
                         (error.message ? error.message : "no answer") + ")");
        }
        dbus_error_free(&error);
        return shown;
    }

  private:
    bool Activatable() {
        DBusMessage* call =
            dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", "ListActivatableNames");
        if (!call) return false;
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(bus_, call, kCallTimeoutMs, &error);
        dbus_message_unref(call);
        dbus_error_free(&error);
        if (!reply) return false;
        bool found = false;
        DBusMessageIter args, names;
        if (dbus_message_iter_init(reply, &args) &&
            dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
            dbus_message_iter_recurse(&args, &names);
            while (dbus_message_iter_get_arg_type(&names) == DBUS_TYPE_STRING) {
                const char* name = nullptr;
                dbus_message_iter_get_basic(&names, &name);
                if (name && std::string_view(name) == kService) found = true;
                dbus_message_iter_next(&names);
            }
        }
        dbus_message_unref(reply);
        return found;
    }

    std::string appName_;
    DBusConnection* bus_ = nullptr;
    bool checked_ = false;
    bool warned_ = false;
};

}  // namespace

std::unique_ptr<NotificationProvider> MakeDesktopNotifier(std::string appName) {
    return std::make_unique<DbusNotifier>(std::move(appName));
}

}  // namespace crashlab
