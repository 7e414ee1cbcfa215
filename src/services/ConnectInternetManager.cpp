/*
 * Runs one connection check at a time and reports each result to callbacks and events.
 * CheckInternet stores the callbacks and calls Begin, which reads the interface state and starts a
 * detached worker that tries the hosts. Update polls the shared Pending and hands the outcome to
 * Finish, which sets isOnline, notifies, and then starts a queued check or, when offline, a
 * delayed recheck. A non-null pending_ means a check is in flight. Awake has to come first, since
 * it fills in the resolver, the Wi-Fi source and the scene test.
 */
#include "services/ConnectInternetManager.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/text/Format.h"

namespace crashlab {
namespace {

Ref<ConnectInternetManager> registered;

// Tries in total, not per host: with three hosts the first is asked four times and the others
// three times each.
constexpr int kAttempts = 10;

class GetAddrInfoResolver final : public HostResolver {
  public:
    bool Resolve(const std::string& host, std::string* error) override {
        addrinfo hints{};
        // Either address family will do, as only the success of the lookup counts; the addresses
        // are freed unread.
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const int code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (found) freeaddrinfo(found);
        if (code == 0) return true;
        *error = gai_strerror(code);
        return false;
    }
};

class InterfaceWifiState final : public WifiStateSource {
  public:
    int ApiLevel() override { return 0; }  // the desktop has no platform API level
    WifiStatus State(std::string* error) override {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0) {
            *error = "cannot list the network interfaces";
            return WifiStatus::WIFI_STATE_DISABLED;
        }
        bool up = false;
        // One interface that is up and not loopback is enough, whether wireless or wired.
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
            if ((entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK)) up = true;
        freeifaddrs(list);
        return up ? WifiStatus::WIFI_STATE_ENABLED : WifiStatus::WIFI_STATE_DISABLED;
    }
};

}  // namespace

// The worker's answer; the worker may outlive the manager (a resolution that never returns), so
// it shares only this.
struct ConnectInternetManager::Pending {
    // The worker sets done last, so once Update sees it the other fields are final. The mutex
    // guards errors and timedOut.
    std::atomic<bool> done{false};
    std::atomic<bool> resolved{false};
    std::mutex mutex;
    std::vector<std::string> errors;
    bool timedOut = false;
};

const char* WifiStatusName(WifiStatus status) {
    switch (status) {
        case WifiStatus::WIFI_STATE_DISABLING:
            return "WIFI_STATE_DISABLING";
        case WifiStatus::WIFI_STATE_DISABLED:
            return "WIFI_STATE_DISABLED";
        case WifiStatus::WIFI_STATE_ENABLING:
            return "WIFI_STATE_ENABLING";
        case WifiStatus::WIFI_STATE_ENABLED:
            return "WIFI_STATE_ENABLED";
        case WifiStatus::WIFI_STATE_UNKNOWN:
            return "WIFI_STATE_UNKNOWN";
    }
    // Reached only by a number outside the enumeration, for example one cast from an integer.
    return "WIFI_STATE_UNKNOWN";
}

std::shared_ptr<HostResolver> SystemResolver() {
    return std::make_shared<GetAddrInfoResolver>();
}

std::shared_ptr<WifiStateSource> DesktopWifiState() {
    return std::make_shared<InterfaceWifiState>();
}

ConnectInternetManager* ConnectInternetManager::instance() {
    return registered.get();
}

void ConnectInternetManager::Awake() {
    // A second manager removes itself and leaves the first one registered.
    if (registered && registered.get() != this) {
        Destroy(this);
        return;
    }
    registered = this;
    DontDestroyOnLoad(gameObject());
    // Only gaps are filled, so objects set beforehand stay. The host list gets no default: if
    // empty, the worker makes no attempt and the check fails.
    if (!resolver) resolver = SystemResolver();
    if (!wifi) wifi = DesktopWifiState();
    if (!inStartupScene)
        inStartupScene = [] { return SceneManager::GetActiveScene().buildIndex == 0; };
    // A first check a second after start, unless something asked for one already.
    StartCoroutine([](ConnectInternetManager* self) -> Routine {
        co_await WaitForSecondsRealtime(self->firstCheckDelay);
        if (!self->isFirst) self->Check();
    }(this));
}

void ConnectInternetManager::OnApplicationFocus(bool focused) {
    if (focused && !inStartupScene()) Check();
}

bool ConnectInternetManager::recheckPending() const {
    return hasRecheck_ && IsRunning(recheck_);
}

void ConnectInternetManager::Check() {
    CheckInternet(nullptr, nullptr);
}

void ConnectInternetManager::CheckInternet(std::function<void()> onConnected,
                                           std::function<void()> onDisconnect) {
    // This check replaces the waiting recheck, which would otherwise run a needless second one
    // soon after.
    if (isFirst && recheckPending()) {
        StopCoroutine(recheck_);
        hasRecheck_ = false;
    }
    isFirst = true;
    if (pending_) {
        // One check at a time: this one runs when the current one has answered.
        again_ = true;
        // However many requests arrive during a check, they share the single one that follows it.
        queued_.push_back({std::move(onConnected), std::move(onDisconnect)});
        return;
    }
    waiting_.push_back({std::move(onConnected), std::move(onDisconnect)});
    Begin();
}

void ConnectInternetManager::Begin() {
    Log::Info(Format("API Level: {0}", wifi->ApiLevel()));
    std::string error;
    pendingWifi_ = wifi->State(&error);
    if (!error.empty()) {
        Log::Error("Android request exception: " + error);
        pendingWifi_ = WifiStatus::WIFI_STATE_DISABLED;
    }
    pending_ = std::make_shared<Pending>();
    pendingStart_ = Time::realtimeSinceStartup();
    // The worker gets copies of all it needs and never touches the manager, which may be destroyed
    // meanwhile. It is detached because a hanging lookup cannot be cancelled and joining it would
    // stall the game.
    std::thread([pending = pending_, resolver = resolver, hosts = hosts, limit = resolveTimeLimit] {
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < kAttempts && !hosts.empty(); ++index) {
            std::string error;
            if (resolver->Resolve(hosts[static_cast<size_t>(index) % hosts.size()], &error)) {
                pending->resolved = true;
                break;
            }
            std::lock_guard lock(pending->mutex);
            pending->errors.push_back(error);
            // The limit is tested only after a failed attempt, so a lookup in progress is not
            // interrupted and a late success still counts if Update has not given up.
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
                limit) {
                pending->timedOut = true;
                break;
            }
        }
        pending->done = true;
    }).detach();
}

void ConnectInternetManager::Update() {
    if (!pending_) return;
    if (pending_->done) {
        std::vector<std::string> errors;
        bool timedOut = false;
        {
            // Copied under the lock and logged after it is released.
            std::lock_guard lock(pending_->mutex);
            errors = pending_->errors;
            timedOut = pending_->timedOut;
        }
        for (const std::string& error : errors) Log::Error("HAhahahahah: " + error);
        if (timedOut) Log::Error("Time Out!");
        Finish(pending_->resolved);
        return;
    }
    // A resolution that hangs past the limit is abandoned: the check fails now, and the worker's
    // late answer goes nowhere.
    if (Time::realtimeSinceStartup() - pendingStart_ > resolveTimeLimit + 0.5) {
        Log::Error("Time Out!");
        Finish(false);
    }
}

void ConnectInternetManager::Finish(bool resolved) {
    pending_.reset();
    // Moved to a local list, so a callback that asks for a new check adds to waiting_ and does not
    // disturb the loops below.
    std::vector<Callbacks> callbacks = std::move(waiting_);
    waiting_.clear();
    Log::Info(Format("wifiStatus: {0}   isConnecting: {1}", WifiStatusName(pendingWifi_),
                     resolved ? "True" : "False"));
    // Only the disabling state overrules a resolved name; with any other state, disabled included,
    // the lookup alone decides. Set before the callbacks so that they read the new value.
    isOnline = pendingWifi_ != WifiStatus::WIFI_STATE_DISABLING && resolved;
    if (isOnline) {
        for (auto& c : callbacks)
            if (c.onConnected) c.onConnected();
        onConnectInternet.Invoke();
    } else {
        for (auto& c : callbacks)
            if (c.onDisconnect) c.onDisconnect();
        onDisconnectInternet.Invoke();
    }
    // The queued check starts at once and no recheck is planned here, since its own result will
    // decide on that.
    if (again_) {
        again_ = false;
        waiting_ = std::move(queued_);
        queued_.clear();
        Begin();
        return;
    }
    if (!isOnline) {
        // Real time: the connection-error panel stops game time while offline.
        recheck_ = StartCoroutine([](ConnectInternetManager* self) -> Routine {
            co_await WaitForSecondsRealtime(self->recheckDelay);
            // Cleared before Check, or CheckInternet would find this routine still pending and
            // stop it from within.
            self->hasRecheck_ = false;
            self->Check();
        }(this));
        hasRecheck_ = true;
    }
}

}  // namespace crashlab
