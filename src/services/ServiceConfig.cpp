/*
 * Fills a ServiceConfig from the content folder's JSON file, starting from the defaults so that a
 * failure at the file or parse stage can simply return them.
 */
#include "services/ServiceConfig.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {

ServiceConfig ServiceConfig::Load() {
    ServiceConfig config;
    const auto file = Files::ContentFolder() / "services" / "config.json";
    auto text = Files::ReadAll(file);
    if (!text) return config;
    // With exceptions off, malformed text yields a discarded value, which fails the object test
    // below just as a top-level array does.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("service settings: " + file.string() +
                     " is not a JSON object; using defaults");
        return config;
    }
    config.testGame = json.value("testGame", false);
    config.unlockAll = json.value("unlockAll", false);
    config.appId = json.value("appId", std::string());
    config.appName = json.value("appName", config.appName);
    // Entries that are not strings are skipped and the rest keep their order.
    if (json.contains("timeServers") && json["timeServers"].is_array())
        for (const auto& host : json["timeServers"])
            if (host.is_string()) config.timeServers.push_back(host.get<std::string>());
    return config;
}

}  // namespace crashlab
