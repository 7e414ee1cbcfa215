#pragma once
// libdbus, opened when the first notification is asked for. Linked at build time, libdbus and
// the seven libraries it needs (systemd's client among them) would be loaded and relocated at
// every start of the game, headless runs included, for a service most runs never use.
#include <dbus/dbus.h>

#include <string>

namespace crashlab {

#define CRASHLAB_DBUS_FUNCTIONS(X)               \
    X(dbus_bus_get_private)                      \
    X(dbus_bus_name_has_owner)                   \
    X(dbus_bus_register)                         \
    X(dbus_connection_close)                     \
    X(dbus_connection_open_private)              \
    X(dbus_connection_send_with_reply_and_block) \
    X(dbus_connection_set_exit_on_disconnect)    \
    X(dbus_connection_unref)                     \
    X(dbus_error_free)                           \
    X(dbus_error_init)                           \
    X(dbus_message_iter_append_basic)            \
    X(dbus_message_iter_close_container)         \
    X(dbus_message_iter_get_arg_type)            \
    X(dbus_message_iter_get_basic)               \
    X(dbus_message_iter_init)                    \
    X(dbus_message_iter_init_append)             \
    X(dbus_message_iter_next)                    \
    X(dbus_message_iter_open_container)          \
    X(dbus_message_iter_recurse)                 \
    X(dbus_message_new_method_call)              \
    X(dbus_message_unref)

// The functions the notifications call, each typed as libdbus's header declares it.
struct LibDBus {
#define CRASHLAB_DBUS_POINTER(name) decltype(&::name) name = nullptr;
    CRASHLAB_DBUS_FUNCTIONS(CRASHLAB_DBUS_POINTER)
#undef CRASHLAB_DBUS_POINTER
};

// The loaded library, opened on the first call and kept for the life of the program; null with
// the reason when libdbus or one of its functions is missing.
const LibDBus* LoadLibDBus(std::string* reason);

}  // namespace crashlab
