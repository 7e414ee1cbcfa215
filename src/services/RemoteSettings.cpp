/*
 * Copies values from a JSON file into the stored settings and serves them through typed getters.
 * One table, kKeys, ties each remote name to its type, stored name and default, and both
 * directions go through it. FetchAtStart finds and parses a source, Apply checks and stores its
 * values, and the getters read the store rather than the file. Values applied in one run can
 * therefore still be read after a later fetch fails.
 */
#include "services/RemoteSettings.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

constexpr std::string_view kSourceFile = "remote_settings.json";

// Shared by the whole program; it says that a fetch was attempted, not that it succeeded.
bool fetched = false;

// The fourth column is the default for numbers and switches, the fifth for texts. The entry count
// also appears in the return type of Keys, so adding a key means changing both. Of the switches,
// only allowShowInterIngame is off by default.
constexpr std::array<RemoteKey, 12> kKeys = {{
    {"internetRequire", RemoteType::Bool, "InternetRequire", 1, ""},
    {"allowShowAOA", RemoteType::Bool, "CanShowAOA", 1, ""},
    {"countShowAOA", RemoteType::Truncated, "aoa_show", 2, ""},
    {"firstAOAIsInter", RemoteType::Bool, "CanShowAOAInter", 1, ""},
    {"allowShowBanner", RemoteType::Bool, "CanShowBanner  ", 1, ""},
    {"allowBannerAdaptive", RemoteType::Bool, "CanShowBannerAdaptive  ", 1, ""},
    {"allowShowInterIngame", RemoteType::Bool, "CanShowInterIngame", 0, ""},
    {"timeShowInterIngame", RemoteType::Seconds, "TimeShowAdsIngame", 40, ""},
    {"firstTime", RemoteType::Bool, "OpenAdsOnAwake", 1, ""},
    {"timeIntersitial", RemoteType::Seconds, "TimeIntersitial", 20, ""},
    {"countPlayToShowInter", RemoteType::Truncated, "TotalLevelPlayToShowInter", 2, ""},
    {"newestVersion", RemoteType::Text, "NewestVersion", 0, "1.0.1"},
}};

// Clamping comes before the cast because converting an out-of-range double to an integer is
// undefined. 3.9 gives 3, -2.7 gives -2 and 1e12 gives 2147483647. NaN needs its own test: fmin
// would ignore it and return the upper limit.
int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::fmax(kMin, std::fmin(kMax, value))));
}

}  // namespace

const std::array<RemoteKey, 12>& RemoteSettings::Keys() {
    return kKeys;
}

// The match is exact, including case. The result points into the constant table, so it stays valid
// for the whole run.
const RemoteKey* RemoteSettings::Find(std::string_view remoteKey) {
    for (const RemoteKey& key : kKeys)
        if (key.remote == remoteKey) return &key;
    return nullptr;
}

// Each entry is judged alone, so one bad value does not stop the rest. Keys that are absent from
// the object are not touched and keep what was stored before.
int RemoteSettings::Apply(const nlohmann::json& values) {
    if (!values.is_object()) {
        Log::Warning("remote settings: not a JSON object; nothing applied");
        return 0;
    }
    SettingsStore& store = SettingsStore::Shared();
    int applied = 0;
    for (const auto& [name, value] : values.items()) {
        const RemoteKey* key = Find(name);
        if (!key) {
            Log::Warning("remote settings: unknown key \"" + name + "\"");
            continue;
        }
        bool stored = false;
        bool fits = true;
        switch (key->type) {
            case RemoteType::Bool:
                // Numbers are accepted for switches too: 0 stores 0, and any other number, even
                // 0.5, stores 1.
                fits = value.is_boolean() || value.is_number();
                if (fits)
                    stored = store.SetInt(key->stored, value.is_boolean()
                                                           ? (value.get<bool>() ? 1 : 0)
                                                           : (value.get<double>() != 0 ? 1 : 0));
                break;
            case RemoteType::Truncated:
                fits = value.is_number();
                if (fits) stored = store.SetInt(key->stored, TruncateToInt(value.get<double>()));
                break;
            // Fractions are dropped before the value becomes a float, so 40.9 is stored as 40.
            case RemoteType::Seconds:
                fits = value.is_number();
                if (fits)
                    stored = store.SetFloat(key->stored,
                                            static_cast<float>(TruncateToInt(value.get<double>())));
                break;
            case RemoteType::Text:
                fits = value.is_string();
                if (fits) stored = store.SetString(key->stored, value.get<std::string>());
                break;
        }
        if (!fits) Log::Warning("remote settings: \"" + name + "\" has a value of another type");
        // Counts only what the store accepted, so a value of the right type that could not be
        // stored is left out.
        if (stored) ++applied;
    }
    return applied;
}

bool RemoteSettings::FetchAtStart() {
    // Set before any reading, so a missing or broken source cannot hold up code that waits for
    // IsFetched.
    fetched = true;
    std::vector<std::filesystem::path> sources;
    if (auto data = Files::DataFolder()) sources.push_back(*data / kSourceFile);
    // The content folder is added last, which makes it the fallback and lets the log test below
    // recognise it as the last entry.
    sources.push_back(Files::ContentFolder() / kSourceFile);
    for (const auto& source : sources) {
        std::string error;
        auto text = Files::ReadAll(source, &error);
        if (!text) continue;
        auto values = nlohmann::json::parse(*text, nullptr, false);
        if (values.is_discarded()) {
            Log::Warning("remote settings: " + source.string() +
                         " is not JSON; kept the stored ones");
            // A malformed file ends the search: the content folder's copy is not tried in its
            // place.
            return false;
        }
        const int applied = Apply(values);
        // The shipped source is read on every start; only a file the player or operator put in
        // the data folder is worth a line.
        if (source != sources.back())
            Log::Info("remote settings: " + std::to_string(applied) + " values from " +
                      source.string());
        // True means that the text parsed. JSON that is not an object still gets here, with 0
        // values applied.
        return true;
    }
    return false;
}

bool RemoteSettings::IsFetched() {
    return fetched;
}

void RemoteSettings::ResetFetchedForTests() {
    fetched = false;
}

bool RemoteSettings::Bool(std::string_view remote) {
    // The result of Find is used without a null test here and in the other typed readers, so the
    // name passed must be in kKeys.
    const RemoteKey* key = Find(remote);
    // Only a stored 1 reads as on, which is what Apply writes for a switch; a stored 2 would read
    // as off.
    return SettingsStore::Shared().GetInt(key->stored, static_cast<int32_t>(key->number)) == 1;
}

int RemoteSettings::Int(std::string_view remote) {
    const RemoteKey* key = Find(remote);
    return SettingsStore::Shared().GetInt(key->stored, static_cast<int32_t>(key->number));
}

float RemoteSettings::Float(std::string_view remote) {
    const RemoteKey* key = Find(remote);
    return SettingsStore::Shared().GetFloat(key->stored, static_cast<float>(key->number));
}

bool RemoteSettings::InternetRequire() {
    return Bool("internetRequire");
}
bool RemoteSettings::AllowShowAOA() {
    return Bool("allowShowAOA");
}
int RemoteSettings::CountShowAOA() {
    return Int("countShowAOA");
}
bool RemoteSettings::FirstAOAIsInter() {
    return Bool("firstAOAIsInter");
}
bool RemoteSettings::AllowShowBanner() {
    return Bool("allowShowBanner");
}
bool RemoteSettings::AllowBannerAdaptive() {
    return Bool("allowBannerAdaptive");
}
bool RemoteSettings::AllowShowInterIngame() {
    return Bool("allowShowInterIngame");
}
float RemoteSettings::TimeShowInterIngame() {
    return Float("timeShowInterIngame");
}
bool RemoteSettings::FirstTime() {
    return Bool("firstTime");
}
float RemoteSettings::TimeIntersitial() {
    return Float("timeIntersitial");
}
int RemoteSettings::CountPlayToShowInter() {
    return Int("countPlayToShowInter");
}

std::string RemoteSettings::NewestVersion() {
    const RemoteKey* key = Find("newestVersion");
    // The table holds a string view, so the default is copied into a string for the store's
    // getter.
    return SettingsStore::Shared().GetString(key->stored, std::string(key->text));
}

}  // namespace crashlab
