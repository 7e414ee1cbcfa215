#pragma once
// Decides whether the device is online and tells listeners after every check. A check reads the
// Wi-Fi state (on the desktop: a network interface that is up and not loopback) and tries to
// resolve the time servers' host names. Resolving runs on a worker thread with a time limit, so a
// dead network never stalls a frame; results reach listeners on the main thread, one check at a
// time and in the order the checks were asked for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace crashlab {

enum class WifiStatus : int32_t {
    WIFI_STATE_DISABLING = 0,
    WIFI_STATE_DISABLED = 1,
    WIFI_STATE_ENABLING = 2,
    WIFI_STATE_ENABLED = 3,
    WIFI_STATE_UNKNOWN = 4,
};
const char* WifiStatusName(WifiStatus status);

// Resolves one host name; called on a worker thread, so it must not touch the engine.
class HostResolver {
  public:
    virtual ~HostResolver() = default;
    virtual bool Resolve(const std::string& host, std::string* error) = 0;
};

// The platform's Wi-Fi state and API level. A failure is reported through `error`.
class WifiStateSource {
  public:
    virtual ~WifiStateSource() = default;
    virtual int ApiLevel() = 0;
    virtual WifiStatus State(std::string* error) = 0;
};

std::shared_ptr<HostResolver> SystemResolver();       // getaddrinfo
std::shared_ptr<WifiStateSource> DesktopWifiState();  // getifaddrs

class ConnectInternetManager : public Behaviour {
  public:
    static ConnectInternetManager* instance();

    bool isFirst = false;
    bool isOnline = false;
    Event<> onConnectInternet;
    Event<> onDisconnectInternet;

    // Set before the manager wakes (tests put fakes here).
    std::shared_ptr<HostResolver> resolver;
    std::shared_ptr<WifiStateSource> wifi;
    std::vector<std::string> hosts;  // the time servers, asked in turn for ten attempts
    double resolveTimeLimit = 5.0;   // real seconds
    float firstCheckDelay = 1.0f;
    float recheckDelay = 15.0f;
    // Whether the start-up scene is the active one (focus then starts no check).
    std::function<bool()> inStartupScene;

    void Check();
    void CheckInternet(std::function<void()> onConnected, std::function<void()> onDisconnect);
    // A check is waiting for its names to resolve.
    bool checking() const { return pending_ != nullptr; }
    bool recheckPending() const;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

  private:
    struct Pending;
    struct Callbacks {
        std::function<void()> onConnected;
        std::function<void()> onDisconnect;
    };
    void Begin();
    void Finish(bool resolved);

    std::shared_ptr<Pending> pending_;
    WifiStatus pendingWifi_ = WifiStatus::WIFI_STATE_UNKNOWN;
    double pendingStart_ = 0;
    std::vector<Callbacks> waiting_;  // callbacks of the check in flight
    std::vector<Callbacks> queued_;   // callbacks of the checks asked for meanwhile
    bool again_ = false;              // a check was asked for while one was in flight
    RoutineHandle recheck_{};
    bool hasRecheck_ = false;
};

}  // namespace crashlab
