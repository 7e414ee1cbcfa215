#pragma once
// The music tracks the game ships, named in content/music/tracks.json: the background tracks the
// player chooses among (the menu plays the chosen one) and the track that plays during runs. A
// track's clip is content/music/<clip>.json, synthesised from notes (MusicRecipe.h). The choice
// is the stored "BackgroundMusic" id, 0 by default: the first track.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crashlab {

struct MusicTrack {
    int32_t id = 0;     // its index in the list
    std::string clip;   // clip name (AudioClips)
    std::string title;  // shown to the player
};

class BackgroundMusicSamples {
  public:
    static constexpr std::string_view kChosenKey = "BackgroundMusic";

    // The background tracks in id order; read from the content folder once per folder. A broken
    // list is logged once and reads as empty.
    static const std::vector<MusicTrack>& All();
    // The run track's clip name, empty when the list names none.
    static const std::string& RunClip();
    // The chosen track: the stored id, or the first track when the id is out of range; null when
    // there are no tracks.
    static const MusicTrack* Chosen();
    // Forgets what was read (tests change the content folder).
    static void Clear();
};

}  // namespace crashlab
