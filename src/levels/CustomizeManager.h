#pragma once
// The player's choice of ground colour, as far as the ground surfaces need it: the chosen sample
// and the event raised when the choice changes. The rest of the scene customisation (background
// gradients, scattered elements, music, the customisation screen) builds on this class.
//
// The samples themselves are content of the item catalogue, which hands them over with
// SetGroundColorSamples when it loads; the chosen sample's id is the stored "GroundColor" value.
#include <cstdint>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace crashlab {

struct GroundColor {
    int32_t id = 0;
    Color color;
};

class CustomizeManager {
  public:
    static constexpr const char* kGroundColorKey = "GroundColor";

    // Raised after the chosen ground colour changed; every Ground recolours itself.
    static inline Event<> onChangeGroundColor;

    // The sample at the stored index, or null when the catalogue has no sample there.
    static const crashlab::GroundColor* GroundColor();
    // Stores the sample's id and raises onChangeGroundColor.
    static void GroundColor(const crashlab::GroundColor& sample);

    // Raised with the track's id after the chosen background music changed; the menu plays the
    // new track (the tracks: progression/BackgroundMusic.h).
    static inline Event<int32_t> onBgMusicChange;
    // Stores the track's id ("BackgroundMusic") and raises onBgMusicChange.
    static void BackgroundMusic(int32_t id);

    // The catalogue's ground colour samples; the entry at index i carries id i.
    static void SetGroundColorSamples(std::vector<crashlab::GroundColor> samples);
    static const std::vector<crashlab::GroundColor>& GroundColorSamples();

  private:
    static inline std::vector<crashlab::GroundColor> groundColors_;
};

}  // namespace crashlab
