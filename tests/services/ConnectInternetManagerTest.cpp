/*
 * Runs the connectivity manager against a scripted name resolver and Wi-Fi state. A test sets what
 * the fakes answer, lets a check start by a direct call, by the timer after the start or by a
 * regained focus, and then runs frames until the check has ended and compares the events heard.
 * Names resolve on another thread while frames go on, so waiting for a result takes both real time
 * and engine frames. Checks asked for while one is running wait their turn.
 */
#include "services/ConnectInternetManager.h"

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/PlatformChecks.h"

namespace crashlab {
namespace {

// The manager calls Resolve from another thread while the test flips the switches, hence the
// atomics.
class FakeResolver final : public HostResolver {
  public:
    std::atomic<bool> answers{false};
    std::atomic<bool> hang{false};
    std::atomic<int> calls{0};
    bool Resolve(const std::string& host, std::string* error) override {
        // Counted before the wait, so an attempt that hangs is counted too.
        ++calls;
        while (hang) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (answers) return true;
        *error = "no such host " + host;
        return false;
    }
};

class FakeWifi final : public WifiStateSource {
  public:
    WifiStatus state = WifiStatus::WIFI_STATE_DISABLED;
    int ApiLevel() override { return 0; }
    WifiStatus State(std::string*) override { return state; }
};

class ConnectivityTest : public testing::EngineTest {
  protected:
    std::shared_ptr<FakeResolver> resolver = std::make_shared<FakeResolver>();
    std::shared_ptr<FakeWifi> wifi = std::make_shared<FakeWifi>();
    std::vector<std::string> heard;
    bool startup = false;

    ConnectInternetManager* Make() {
        BuildScope scope;
        auto* m = GameObject::Create("Connectivity")->AddComponent<ConnectInternetManager>();
        m->resolver = resolver;
        m->wifi = wifi;
        m->hosts = {"a.example", "b.example"};
        // The flag is read each time the manager asks, so a test can change the scene after Make.
        m->inStartupScene = [this] { return startup; };
        m->onConnectInternet += [this] { heard.push_back("online"); };
        m->onDisconnectInternet += [this] { heard.push_back("offline"); };
        return m;
    }
    // Frames until the check in flight has answered.
    void Settle(ConnectInternetManager* m) {
        // The sleep gives the resolver's thread real time, while the 1 ms frames hardly move the
        // game clock: 600 rounds add 0.6 s, far from the 15 s of a re-check. The bound lets a
        // check that never ends fail the expectations instead of hanging the test.
        for (int i = 0; i < 600 && m->checking(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame(0.001);
        }
    }
};

TEST_F(ConnectivityTest, DecisionsFromWifiStateAndNameResolution) {
    struct Case {
        WifiStatus wifi;
        bool resolves;
        bool online;
    };
    // A name has to resolve for the result to be online. Of the Wi-Fi states tried, DISABLING
    // alone overrules a name that does resolve.
    const Case cases[] = {
        {WifiStatus::WIFI_STATE_ENABLED, true, true},
        {WifiStatus::WIFI_STATE_DISABLED, true, true},  // online through another network
        {WifiStatus::WIFI_STATE_DISABLING, true, false},
        {WifiStatus::WIFI_STATE_ENABLED, false, false},
    };
    ConnectInternetManager* m = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(WifiStatusName(c.wifi));
        heard.clear();
        wifi->state = c.wifi;
        resolver->answers = c.resolves;
        LogCapture log;
        m->Check();
        EXPECT_TRUE(m->checking());  // the frame goes on while names resolve
        Settle(m);
        EXPECT_EQ(m->isOnline, c.online);
        EXPECT_EQ(HasInternet(false), c.online);
        EXPECT_EQ(heard, std::vector<std::string>{c.online ? "online" : "offline"});
        EXPECT_TRUE(log.Contains(std::string("wifiStatus: ") + WifiStatusName(c.wifi) +
                                 "   isConnecting: " + (c.resolves ? "True" : "False")));
    }
    // The last case ended offline, so the yes comes from the argument and not from the last
    // result.
    EXPECT_TRUE(HasInternet(true));
}

TEST_F(ConnectivityTest, OfflineRechecksEvery15SecondsUntilOnlineAndAManualCheckCancelsIt) {
    ConnectInternetManager* m = Make();
    Frames(70);  // the first check, a second after start
    Settle(m);
    // The list holds two hosts, so ten attempts mean that hosts are asked again before the check
    // gives up.
    EXPECT_EQ(resolver->calls, 10);  // ten attempts over the servers
    EXPECT_EQ(heard, std::vector<std::string>{"offline"});
    EXPECT_TRUE(m->recheckPending());
    // One frame longer than the 15 s interval sets off the re-check. Its offline result is
    // announced again although nothing has changed.
    Frame(15.1);
    Settle(m);
    EXPECT_EQ(heard, (std::vector<std::string>{"offline", "offline"}));
    resolver->answers = true;
    m->Check();  // cancels the pending re-check
    EXPECT_FALSE(m->recheckPending());
    Settle(m);
    EXPECT_EQ(heard, (std::vector<std::string>{"offline", "offline", "online"}));
    // Each of these frames is longer than the interval, so a re-check left over would have been
    // set off.
    Frame(20);
    Frame(20);
    EXPECT_EQ(heard.size(), 3u);  // online: nothing more is scheduled
}

TEST_F(ConnectivityTest, AHangingResolverTimesOutWithoutStoppingFramesAndChecksKeepOrder) {
    ConnectInternetManager* m = Make();
    m->resolveTimeLimit = 0.2;
    resolver->hang = true;
    std::vector<std::string> order;
    m->CheckInternet([&] { order.push_back("first online"); },
                     [&] { order.push_back("first offline"); });
    // Asked for while the first check is still running, so it has to queue and may not overtake
    // it.
    m->CheckInternet([&] { order.push_back("second online"); },
                     [&] { order.push_back("second offline"); });
    Frame(0.1);
    EXPECT_TRUE(order.empty());
    LogCapture log;
    Frame(0.7);  // past the limit: the first check fails now
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Time Out!"));
    // The second check was asked for just as long ago but has not failed, so its time limit does
    // not run while it waits in the queue.
    EXPECT_EQ(order, std::vector<std::string>{"first offline"});
    // This also lets go of the first check's hanging resolver. That check has already reported
    // offline, so its late answer must add nothing to the order.
    resolver->hang = false;
    resolver->answers = true;
    Settle(m);
    EXPECT_EQ(order, (std::vector<std::string>{"first offline", "second online"}));
}

TEST_F(ConnectivityTest, FocusChecksOutsideTheStartupSceneOnly) {
    ConnectInternetManager* m = Make();
    resolver->answers = true;
    startup = true;
    engine.SetApplicationFocus(true);
    EXPECT_FALSE(m->checking());
    startup = false;
    // No frame has run yet, so the check seen here cannot be the one that follows the start by a
    // second.
    engine.SetApplicationFocus(true);
    EXPECT_TRUE(m->checking());
    Settle(m);
    EXPECT_EQ(heard, std::vector<std::string>{"online"});
}

}  // namespace
}  // namespace crashlab
