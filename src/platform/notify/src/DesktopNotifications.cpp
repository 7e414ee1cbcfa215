/*
 * Shows desktop notifications by calling the notification service over D-Bus, through a table of
 * libdbus functions loaded at run time. The first Show or Available call loads the library,
 * connects and looks for the service; the outcome is kept for the life of the object. A non-null
 * bus_ is the sign that notifications can be sent. Show then builds one message, waits for the
 * reply and takes a reply as success. Calls block the calling thread.
 */
#include "platform/notify/DesktopNotifications.h"

#include <string_view>

#include "LibDBus.h"
#include "platform/core/Log.h"

namespace crashlab {
namespace {

// Serves as both the bus name and the interface name in the Notify call.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// The longest wait for a reply to each message sent here, during which the caller stands still.
constexpr int kCallTimeoutMs = 2000;

// A private connection to the session bus (or to the given address), registered with the bus;
// null with a reason when there is none.
DBusConnection* Connect(const LibDBus& d, const std::string& address, std::string* reason) {
    DBusError error;
    d.dbus_error_init(&error);
    DBusConnection* bus = nullptr;
    if (address.empty()) {
        // A private connection is not shared with other users of libdbus in the process, so it can
        // be closed without disturbing them.
        bus = d.dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    } else {
        bus = d.dbus_connection_open_private(address.c_str(), &error);
        // A connection opened by address must still register before it can use the bus;
        // dbus_bus_get_private does that itself.
        if (bus && !d.dbus_bus_register(bus, &error)) {
            d.dbus_connection_close(bus);
            d.dbus_connection_unref(bus);
            bus = nullptr;
        }
    }
    // The text belongs to error, so it is copied before error is freed.
    if (!bus) *reason = error.message ? error.message : "no session bus";
    d.dbus_error_free(&error);
    // A bus that goes away must not end the game.
    if (bus) d.dbus_connection_set_exit_on_disconnect(bus, false);
    return bus;
}

// Whether the bus starts the service on the first call to it.
bool Activatable(const LibDBus& d, DBusConnection* bus) {
    DBusMessage* call =
        d.dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "ListActivatableNames");
    if (!call) return false;
    DBusError error;
    d.dbus_error_init(&error);
    DBusMessage* reply =
        d.dbus_connection_send_with_reply_and_block(bus, call, kCallTimeoutMs, &error);
    d.dbus_message_unref(call);
    d.dbus_error_free(&error);
    if (!reply) return false;
    bool found = false;
    DBusMessageIter args, names;
    if (d.dbus_message_iter_init(reply, &args) &&
        d.dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
        d.dbus_message_iter_recurse(&args, &names);
        // The loop ends by itself after the last name, when the type is no longer a string.
        while (d.dbus_message_iter_get_arg_type(&names) == DBUS_TYPE_STRING) {
            const char* name = nullptr;
            // This yields a pointer into the reply, not a copy, so the reply may be released only
            // after the loop.
            d.dbus_message_iter_get_basic(&names, &name);
            if (name && std::string_view(name) == kService) found = true;
            d.dbus_message_iter_next(&names);
        }
    }
    d.dbus_message_unref(reply);
    return found;
}

}  // namespace

// Owns the connection and closes it on destruction. The function table is only referred to and
// must outlive this object.
struct DesktopNotifications::Bus {
    Bus(const LibDBus& functions, DBusConnection* c) : d(functions), connection(c) {}
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    // A private connection is closed before its last reference goes.
    ~Bus() {
        d.dbus_connection_close(connection);
        d.dbus_connection_unref(connection);
    }
    const LibDBus& d;
    DBusConnection* connection;
};

DesktopNotifications::DesktopNotifications(std::string appName, std::string busAddress)
    : appName_(std::move(appName)), busAddress_(std::move(busAddress)) {}

// Defined here because unique_ptr needs the full Bus type to delete it, and the header only
// declares it.
DesktopNotifications::~DesktopNotifications() = default;

bool DesktopNotifications::Available() {
    if (checked_) return bus_ != nullptr;
    // Set before the attempt, so a failure is final too: there is no second try and the log line
    // appears once.
    checked_ = true;
    std::string reason;
    const LibDBus* library = LoadLibDBus(&reason);
    DBusConnection* connection = library ? Connect(*library, busAddress_, &reason) : nullptr;
    if (connection) {
        const LibDBus& d = *library;
        bus_ = std::make_unique<Bus>(d, connection);
        // Activatable services count: the bus starts them on the first call.
        DBusError error;
        d.dbus_error_init(&error);
        // A failed query also gives false, and the list of activatable services then decides.
        const bool owned = d.dbus_bus_name_has_owner(connection, kService, &error);
        d.dbus_error_free(&error);
        if (!owned && !Activatable(d, connection)) {
            reason = "no " + std::string(kService) + " service on the session bus";
            // Closes the connection and leaves bus_ null, which later calls read as not available.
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
    const LibDBus& d = bus_->d;
    DBusMessage* call = d.dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!call) return false;
    // The append calls take the address of a value, for text the address of a pointer, so each
    // argument needs a variable of its own.
    const char* app = appName_.c_str();
    // Zero asks for a new notification instead of replacing an earlier one; the timeout of -1
    // below leaves the duration to the desktop.
    dbus_uint32_t replaces = 0;
    const char* iconText = icon.c_str();
    const char* summary = title.c_str();
    const char* text = body.c_str();
    dbus_int32_t timeout = -1;
    DBusMessageIter args, actions, hints;
    // Order and types have to match the signature of Notify, susssasa{sv}i, or the service rejects
    // the call.
    d.dbus_message_iter_init_append(call, &args);
    d.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
    d.dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    d.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iconText);
    d.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    d.dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
    // No actions and no hints are given, but both empty arrays must still be in the message to
    // keep the signature whole.
    d.dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    d.dbus_message_iter_close_container(&args, &actions);
    d.dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    d.dbus_message_iter_close_container(&args, &hints);
    d.dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);

    DBusError error;
    d.dbus_error_init(&error);
    DBusMessage* reply =
        d.dbus_connection_send_with_reply_and_block(bus_->connection, call, kCallTimeoutMs, &error);
    d.dbus_message_unref(call);
    const bool shown = reply != nullptr;
    if (reply) d.dbus_message_unref(reply);
    // Only the first refusal is logged; later ones show just in the return value.
    if (!shown && !warned_) {
        warned_ = true;
        Log::Warning(std::string("notifications: the desktop refused one (") +
                     (error.message ? error.message : "no answer") + ")");
    }
    // Freed only now, because the warning above still reads its message.
    d.dbus_error_free(&error);
    return shown;
}

}  // namespace crashlab
