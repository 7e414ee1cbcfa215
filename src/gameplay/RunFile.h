#pragma once
// A run file: one set-up of the run scene written down as JSON, so that a run can be played
// without a player (headless checks, tuning, benchmarks) and played again the same way.
// docs/run-files.md describes the format.
//
//   {"level": "Green Ramps", "doll": 0, "vehicle": -1, "kit": -1,
//    "pose": {"prefix": "NoVehicle", "index": 0}, "props": [], "power": 1,
//    "mode": "Normal", "seed": 7, "timeLimit": 100}
//
// Reading checks the form and the ranges of every field; whether the ids exist is checked against
// the catalogue when the run is built (RunFilePlayer).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/DateTimeText.h"
#include "progression/ShopType.h"

namespace crashlab {

struct RunFile {
    static constexpr std::string_view kTestGround = "testground";
    static constexpr float kDefaultTimeLimit = 100;  // past the 90 s of a normal run, countdown too
    static constexpr float kMaxTimeLimit = 3600;

    // A built-in level by its name ("Green Ramps") or id, or the developer test ground.
    std::string level;
    std::optional<int32_t> levelId;  // set when the file gave the level by id
    // A level file (.lvl) played from its document in place of a built-in level; only in the
    // Editor and OnlineLevel modes. A relative path is taken from the run file's folder.
    std::optional<std::string> levelFile;
    int32_t doll = 0;
    int32_t vehicle = -1;  // -1: none
    int32_t kit = -1;      // -1: none
    // The pose prefix follows the vehicle; when given it must be the one the set-up uses.
    std::optional<std::string> posePrefix;
    int32_t poseIndex = 0;
    std::vector<int32_t> props;  // one prop id per slot in slot order; -1 empties a slot
    float power = 1;             // the launch value of the power bar, 0..1
    PlayMode mode = PlayMode::Normal;
    uint32_t seed = 0;
    float timeLimit = kDefaultTimeLimit;  // game seconds after the launch
    // Stamps the run record instead of the local clock, so a report can be repeated byte for
    // byte. "2026-12-23 09:30:00".
    std::optional<CivilTime> localTime;
};

// Reads a run file's text. `label` names the file in messages. On a mistake returns nullopt with
// one line in `error` that names the field: `run.json: "power" must be a number from 0 to 1`.
std::optional<RunFile> ParseRunFile(std::string_view text, std::string_view label,
                                    std::string* error);

// The same, from a file on disk; the label is the path as given.
std::optional<RunFile> LoadRunFile(const std::string& path, std::string* error);

std::string_view PlayModeName(PlayMode mode);

}  // namespace crashlab
