#include "platform/notify/DesktopNotifications.h"

#include <dbus/dbus.h>

#include <string_view>

#include "platform/core/Log.h"

namespace crashlab {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 2000;

// A private connection to the session bus (or to the given address), registered with the bus;
// null with a reason when there is none.
DBusConnection* Connect(const std::string& address, std::string* reason) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = nullptr;
    if (address.empty()) {
        bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    } else {
        bus = dbus_connection_open_private(address.c_str(), &error);
        if (bus && !dbus_bus_register(bus, &error)) {
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
            bus = nullptr;
        }
    }
    if (!bus) *reason = error.message ? error.message : "no session bus";
    dbus_error_free(&error);
    // A bus that goes away must not end the game.
    if (bus) dbus_connection_set_exit_on_disconnect(bus, false);
    return bus;
}

// Whether the bus starts the service on the first call to it.
bool Activatable(DBusConnection* bus) {
    DBusMessage* call =
        dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "ListActivatableNames");
    if (!call) return false;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call, kCallTimeoutMs, &error);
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

}  // namespace

struct DesktopNotifications::Bus {
    explicit Bus(DBusConnection* c) : connection(c) {}
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    // A private connection is closed before its last reference goes.
    ~Bus() {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
    DBusConnection* connection;
};

DesktopNotifications::DesktopNotifications(std::string appName, std::string busAddress)
    : appName_(std::move(appName)), busAddress_(std::move(busAddress)) {}

DesktopNotifications::~DesktopNotifications() = default;

bool DesktopNotifications::Available() {
    if (checked_) return bus_ != nullptr;
    checked_ = true;
    std::string reason;
    if (DBusConnection* connection = Connect(busAddress_, &reason)) {
        bus_ = std::make_unique<Bus>(connection);
        // Activatable services count: the bus starts them on the first call.
        DBusError error;
        dbus_error_init(&error);
        const bool owned = dbus_bus_name_has_owner(connection, kService, &error);
        dbus_error_free(&error);
        if (!owned && !Activatable(connection)) {
            reason = "no " + std::string(kService) + " service on the session bus";
            bus_.reset();
        }
    }
    if (!bus_)
        Log::Info("notifications: the desktop shows none (" + reason +
                  "); reminders stay in the schedule");
    return bus_ != nullptr;
}

bool DesktopNotifications::Show(const std::string& title, const std::string& body,
                                const std::string& icon) {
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
        dbus_connection_send_with_reply_and_block(bus_->connection, call, kCallTimeoutMs, &error);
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

}  // namespace crashlab
