#pragma once
// The game's clips by name. A name stands for content/sounds/<Name>.wav (a recording) or, when
// there is none, content/sounds/<Name>.json (a recipe, synthesised on first use), or else
// content/music/<Name>.json (a music track of notes, MusicRecipe.h). Each clip is loaded once per
// content folder and shared. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace crashlab {

class AudioClips {
  public:
    // The clip, or null when the name is not a clip name (letters, digits, '_' and '-') or its
    // file is missing or broken. The failure is logged once, naming the file and the field;
    // later calls for the same name return null quietly until Clear.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);

    // The same through the cache, but the failure goes to `error` every time instead of the log
    // (for loaders that report it their own way).
    static std::shared_ptr<const AudioClip> Find(std::string_view name, std::string* error);

    // Loads without the cache and without logging.
    static std::shared_ptr<const AudioClip> Load(std::string_view name,
                                                 std::string* error = nullptr);

    // A clip made in code, returned by Get under its name from now on (replacing a loaded one).
    static void Add(std::shared_ptr<const AudioClip> clip);

    // Forgets every loaded clip and every remembered failure. Sources keep what they hold.
    static void Clear();

    static bool IsValidName(std::string_view name);
};

}  // namespace crashlab
