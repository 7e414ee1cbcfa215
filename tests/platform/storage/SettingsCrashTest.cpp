// A writer process killed without warning must not lose any write it was told had succeeded.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

constexpr int32_t kReportsBeforeKill = 400;

std::string KeyFor(int32_t index) {
    return "k" + std::to_string(index);
}

// All three value types take turns, so every write path is exercised.
bool WriteFor(SettingsStore& store, int32_t index) {
    switch (index % 3) {
        case 0:
            return store.SetInt(KeyFor(index), index * 7 - 1000);
        case 1:
            return store.SetFloat(KeyFor(index), static_cast<float>(index) / 8.0f);
        default:
            return store.SetString(KeyFor(index), std::string(index % 50, 'a') + "#");
    }
}

void ExpectWritten(const SettingsStore& store, int32_t index) {
    const std::string key = KeyFor(index);
    ASSERT_TRUE(store.HasKey(key)) << key;
    switch (index % 3) {
        case 0:
            EXPECT_EQ(store.GetInt(key), index * 7 - 1000) << key;
            break;
        case 1:
            EXPECT_EQ(store.GetFloat(key), static_cast<float>(index) / 8.0f) << key;
            break;
        default:
            EXPECT_EQ(store.GetString(key), std::string(index % 50, 'a') + "#") << key;
    }
}

// Writes keys until killed, telling the parent the index of each write that returned.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
    SettingsStore store;
    if (!store.Open(file)) ::_exit(2);
    for (int32_t index = 0;; ++index) {
        if (!WriteFor(store, index)) ::_exit(3);
        if (::write(reportFd, &index, sizeof index) != sizeof index) ::_exit(4);
    }
}

// Kills the child if the test ends early, so no writer outlives it.
struct ChildGuard {
    pid_t pid = -1;
    ~ChildGuard() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

TEST(SettingsStoreCrash, EveryReportedWriteSurvivesSigkill) {
    testing::ScratchDir dir;
    const auto file = dir / "settings.db";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);

    ChildGuard child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        ::close(fds[0]);
        RunWriter(file, fds[1]);
    }
    ::close(fds[1]);

    int32_t reported = 0;
    while (reported < kReportsBeforeKill) {
        pollfd ready{fds[0], POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, 60'000), 1) << "the writer went quiet";
        int32_t index = -1;
        ASSERT_EQ(::read(fds[0], &index, sizeof index), static_cast<ssize_t>(sizeof index))
            << "the writer stopped early";
        ASSERT_EQ(index, reported);
        ++reported;
    }
    // Killed while it is most likely in the middle of the next write.
    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;

    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    for (int32_t index = 0; index < reported; ++index) ExpectWritten(store, index);
}

}  // namespace
}  // namespace crashlab
