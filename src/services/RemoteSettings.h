#pragma once
// The settings that the remote configuration hands the game: each remote key is copied into the
// stored settings under its stored key when a fetch is applied, and the getters read the stored
// value, with the built-in default when it is missing. The remote source here is a JSON object of
// remote keys in remote_settings.json, read at start from the data folder, else the content folder.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace crashlab {

enum class RemoteType {
    Bool,       // stored as 1 or 0
    Truncated,  // any number, stored as an int truncated toward zero
    Seconds,    // an integer, stored as a float
    Text,
};

struct RemoteKey {
    std::string_view remote;
    RemoteType type;
    std::string_view stored;  // the file contract: two stored keys end in two blanks
    double number;            // the default of a bool or number
    std::string_view text;    // the default of a text
};

class RemoteSettings {
  public:
    static const std::array<RemoteKey, 12>& Keys();
    static const RemoteKey* Find(std::string_view remoteKey);

    // Stores every known key of `values` that has the right type; unknown keys and values of
    // another type are logged and left out. Returns how many were stored.
    static int Apply(const nlohmann::json& values);
    // Reads remote_settings.json (data folder first, then content folder) and applies it; true
    // when a source was found and read. Marks the remote settings as fetched either way.
    static bool FetchAtStart();
    // True once the start-up fetch has run (the start waits for this).
    static bool IsFetched();
    static void ResetFetchedForTests();

    static bool InternetRequire();
    static bool AllowShowAOA();
    static int CountShowAOA();
    static bool FirstAOAIsInter();
    static bool AllowShowBanner();
    static bool AllowBannerAdaptive();
    static bool AllowShowInterIngame();
    static float TimeShowInterIngame();
    static bool FirstTime();  // "OpenAdsOnAwake"
    static float TimeIntersitial();
    static int CountPlayToShowInter();
    static std::string NewestVersion();

  private:
    static bool Bool(std::string_view remote);
    static int Int(std::string_view remote);
    static float Float(std::string_view remote);
};

}  // namespace crashlab
