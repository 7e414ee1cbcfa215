#pragma once
// The switches and identifiers of the platform services. They come from content
// (services/config.json), never from code: a normal build ships with the test switches off.
#include <string>
#include <vector>

namespace crashlab {

struct ServiceConfig {
    bool testGame = false;             // a test build without adverts: rewards are granted at once
    bool unlockAll = false;            // every item counts as owned
    std::string appId;                 // the store identifier of this app (update and rating links)
    std::string appName = "Crashlab";  // how notifications name the game
    std::vector<std::string> timeServers;  // hosts the connectivity check resolves

    // Reads content/services/config.json; a missing file gives the defaults above, a broken one
    // the same with a warning.
    static ServiceConfig Load();
};

}  // namespace crashlab
