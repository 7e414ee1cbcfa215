// Notifications through a private bus: none without a bus or without the service, what the
// service receives when it is there, and a refusal reported once.
#include "platform/notify/DesktopNotifications.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

// POSIX leaves this declaration to the program; the bus daemon is started with the test's own
// environment.
extern char** environ;

namespace crashlab {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";

// A bus of its own for one test: a dbus-daemon with a minimal configuration (no activatable
// services, everything allowed), stopped when the test ends.
class PrivateBus {
  public:
    // A failed mkdtemp, pipe or spawn leaves address_ empty, and the fixture's SetUp takes that as
    // the sign to skip the test.
    PrivateBus() {
        // mkdtemp writes the real name over the X's, so this must be an array that can be changed.
        char pattern[] = "/tmp/crashlab-bus-XXXXXX";
        if (!mkdtemp(pattern)) return;
        folder_ = pattern;
        const std::string config = folder_ + "/bus.conf";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the daemon starts.
        std::ofstream(config) << "<busconfig><type>session</type>"
                              << "<listen>unix:dir=" << folder_ << "</listen>"
                              << "<auth>EXTERNAL</auth><policy context=\"default\">"
                              << "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              << "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                              << "</policy></busconfig>";
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // Its complaints (it cannot raise its file limit, say) are no concern of these tests.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string configArg = "--config-file=" + config;
        // --nofork keeps the daemon in the process that pid_ names, which the destructor stops;
        // --print-address sends the address to its standard output, here the pipe.
        std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--nofork"),
                                   configArg.data(), const_cast<char*>("--print-address"), nullptr};
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's write end must go before the read below: while it is open, a daemon that
        // dies without printing would leave read waiting for ever instead of returning 0.
        close(out[1]);
        // Reading up to the newline also waits until the daemon has an address to offer.
        char c = 0;
        while (pid_ != 0 && read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
        close(out[0]);
    }
    ~PrivateBus() {
        if (pid_ != 0) {
            kill(pid_, SIGTERM);
            // Waits for the daemon to end before its folder is removed, and leaves no zombie
            // process.
            waitpid(pid_, nullptr, 0);
        }
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    const std::string& address() const { return address_; }

  private:
    std::string folder_;
    std::string address_;
    pid_t pid_ = 0;
};

struct Received {
    std::string app, icon, summary, body;
    // The starting values here and below differ from what the test expects (0, 0, 0 and -1), so a
    // field that was never read cannot pass.
    std::uint32_t replaces = 99;
    int actions = -1, hints = -1;
    std::int32_t timeout = 0;
};

// Owns the notification service's name on the bus and answers Notify on its own thread: with
// the id 7, or with an error when told to refuse.
class FakeService {
  public:
    FakeService(const std::string& address, bool refuse) : refuse_(refuse) {
        DBusError error;
        dbus_error_init(&error);
        // A private connection, since the destructor closes it; libdbus forbids closing a shared
        // one.
        bus_ = dbus_connection_open_private(address.c_str(), &error);
        if (bus_ && dbus_bus_register(bus_, &error))
            owned_ = dbus_bus_request_name(bus_, kService, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
                     DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
        dbus_error_free(&error);
        // Started last, and only for the owner of the name, when the members Serve uses are
        // already built.
        if (owned_) thread_ = std::thread([this] { Serve(); });
    }
    ~FakeService() {
        stop_ = true;
        // Serve uses bus_, so the thread has to finish before the connection is closed. Its reads
        // wait 20 ms at most, so stop_ is soon seen.
        if (thread_.joinable()) thread_.join();
        if (bus_) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
        }
    }
    bool owned() const { return owned_; }
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    void Serve() {
        // Returns false once the connection is lost, which ends the loop too. It does no
        // dispatching, so the messages are popped by hand.
        while (!stop_ && dbus_connection_read_write(bus_, 20)) {
            while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
                if (dbus_message_is_method_call(message, kService, "Notify")) Answer(message);
                dbus_message_unref(message);
            }
        }
    }
    // Reads the arguments strictly in the order Notify sends them: each text() or count() moves
    // args one on, so dropping or swapping a read shifts those after it. The record is stored
    // before the reply goes out, so a caller that has the answer can rely on received() holding
    // its message.
    void Answer(DBusMessage* call) {
        Received r;
        DBusMessageIter args, inner;
        dbus_message_iter_init(call, &args);
        // An argument that is no string gives an empty text but is still stepped over. The copy is
        // needed because value points into the message.
        auto text = [&] {
            const char* value = "";
            if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
                dbus_message_iter_get_basic(&args, &value);
            dbus_message_iter_next(&args);
            return std::string(value);
        };
        // Steps into the array and counts its elements through inner; args itself then moves past
        // the whole array.
        auto count = [&] {
            int n = 0;
            dbus_message_iter_recurse(&args, &inner);
            while (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID) {
                ++n;
                dbus_message_iter_next(&inner);
            }
            dbus_message_iter_next(&args);
            return n;
        };
        r.app = text();
        dbus_message_iter_get_basic(&args, &r.replaces);
        dbus_message_iter_next(&args);
        r.icon = text();
        r.summary = text();
        r.body = text();
        r.actions = count();
        r.hints = count();
        dbus_message_iter_get_basic(&args, &r.timeout);
        {
            std::lock_guard lock(mutex_);
            received_.push_back(r);
        }
        DBusMessage* reply = nullptr;
        if (refuse_) {
            reply = dbus_message_new_error(call, "org.freedesktop.DBus.Error.Failed",
                                           "notifications are switched off");
        } else {
            reply = dbus_message_new_method_return(call);
            dbus_uint32_t id = 7;
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        }
        dbus_connection_send(bus_, reply, nullptr);
        dbus_connection_flush(bus_);
        dbus_message_unref(reply);
    }

    bool refuse_;
    DBusConnection* bus_ = nullptr;
    bool owned_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Received> received_;
};

class DesktopNotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!bus_.address().empty()) return;
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    }
    // A FakeService is a local of the test body, so it leaves the bus before this member stops the
    // daemon.
    PrivateBus bus_;
    LogCapture log_;
};

TEST(DesktopNotificationsNoBusTest, WithoutABusNothingIsShownAndItIsSaidOnce) {
    LogCapture log;
    DesktopNotifications desktop("Crashlab", "unix:path=/nonexistent/crashlab-test-bus");
    EXPECT_FALSE(desktop.Available());
    EXPECT_FALSE(desktop.Show("Title", "Body", "icon"));
    EXPECT_FALSE(desktop.Available());
    // Three calls met the missing bus, but just one line is logged.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Plain, "the desktop shows none"));
}

TEST_F(DesktopNotificationsTest, ABusWithoutTheServiceShowsNothing) {
    DesktopNotifications desktop("Crashlab", bus_.address());
    EXPECT_FALSE(desktop.Available());
    EXPECT_FALSE(desktop.Show("Title", "Body", "icon"));
    EXPECT_EQ(log_.Lines().size(), 1u);
    EXPECT_TRUE(log_.Contains(LogLevel::Plain, "no org.freedesktop.Notifications service"));
}

TEST_F(DesktopNotificationsTest, NotificationsReachTheServiceWithEveryField) {
    FakeService service(bus_.address(), false);
    ASSERT_TRUE(service.owned());
    DesktopNotifications desktop("Crashlab Test", bus_.address());
    EXPECT_TRUE(desktop.Available());
    EXPECT_TRUE(desktop.Show("Come back", "Your doll misses you", "crashlab-icon"));
    EXPECT_TRUE(desktop.Show("Second", "Another one", ""));
    const auto received = service.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].app, "Crashlab Test");
    EXPECT_EQ(received[0].replaces, 0u);
    EXPECT_EQ(received[0].icon, "crashlab-icon");
    EXPECT_EQ(received[0].summary, "Come back");
    EXPECT_EQ(received[0].body, "Your doll misses you");
    EXPECT_EQ(received[0].actions, 0);
    EXPECT_EQ(received[0].hints, 0);
    EXPECT_EQ(received[0].timeout, -1);
    EXPECT_EQ(received[1].summary, "Second");
    EXPECT_EQ(received[1].body, "Another one");
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DesktopNotificationsTest, ARefusedNotificationFailsAndIsReportedOnce) {
    FakeService service(bus_.address(), true);
    ASSERT_TRUE(service.owned());
    DesktopNotifications desktop("Crashlab", bus_.address());
    EXPECT_TRUE(desktop.Available());
    EXPECT_FALSE(desktop.Show("One", "Body", "icon"));
    EXPECT_FALSE(desktop.Show("Two", "Body", "icon"));
    // The first refusal does not stop the second from being sent: both reach the service, and only
    // the warning is limited to one.
    EXPECT_EQ(service.received().size(), 2u);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "notifications are switched off"));
}

}  // namespace
}  // namespace crashlab
