/*
 * Reads the track list from JSON on the first request and keeps it in one static list, together
 * with the content folder it came from. All, RunClip and Chosen go through List, which reads again
 * when the folder has changed or after Clear. Chosen's pointer leads into that list, so it must
 * not be kept across a reread or Clear.
 */
#include "progression/BackgroundMusic.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

struct TrackList {
    std::string folder;  // content folder it was read from
    bool read = false;
    std::vector<MusicTrack> background;
    std::string run;
};

TrackList& Stored() {
    static TrackList list;
    return list;
}

TrackList& List() {
    TrackList& list = Stored();
    const std::string folder = Files::ContentFolder().string();
    if (list.read && list.folder == folder) return list;
    // Marked as read before the file is opened, so a missing or broken file is not tried and
    // logged again on each call.
    list = TrackList{folder, true, {}, {}};
    const auto file = Files::ContentFolder() / "music" / "tracks.json";
    std::string error;
    const auto text = Files::ReadAll(file, &error);
    if (!text) {
        Log::Error("music: cannot read " + file.string() + (error.empty() ? "" : ": " + error));
        return list;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(*text);
        for (const auto& entry : json.at("background")) {
            MusicTrack track;
            track.id = static_cast<int32_t>(list.background.size());
            track.clip = entry.at("clip").get<std::string>();
            track.title = entry.value("title", track.clip);
            list.background.push_back(std::move(track));
        }
        list.run = json.value("run", "");
    } catch (const nlohmann::json::exception& e) {
        Log::Error("music: " + file.string() + ": " + e.what());
        // Entries ahead of the bad one are already stored; dropping them avoids a partial list.
        list.background.clear();
        list.run.clear();
    }
    return list;
}

}  // namespace

const std::vector<MusicTrack>& BackgroundMusicSamples::All() {
    return List().background;
}

const std::string& BackgroundMusicSamples::RunClip() {
    return List().run;
}

const MusicTrack* BackgroundMusicSamples::Chosen() {
    const auto& all = All();
    if (all.empty()) return nullptr;
    const int32_t id = SettingsStore::Shared().GetInt(kChosenKey, 0);
    if (id < 0 || static_cast<size_t>(id) >= all.size()) return &all.front();
    return &all[static_cast<size_t>(id)];
}

void BackgroundMusicSamples::Clear() {
    Stored() = TrackList{};
}

}  // namespace crashlab
