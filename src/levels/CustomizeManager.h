#pragma once
// The player's scene customisation: the chosen sky gradient, ground colour, scattered element
// and background music, each stored as the id of a catalogue sample, and the events raised when
// a choice changes so that whatever shows it follows at once.
//
// The samples come from the item catalogue (GameFlowData::customizeSamples); tests may hand in
// their own with SetSamples or SetGroundColorSamples, which then take precedence.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "progression/CustomizeSamples.h"

namespace crashlab {

class CustomizeManager {
  public:
    static constexpr const char* kBackgroundKey = "BackgroundID";
    static constexpr const char* kGroundColorKey = "GroundColor";
    static constexpr const char* kElementKey = "Element";
    static constexpr const char* kBackgroundMusicKey = "BackgroundMusic";

    // Raised after the chosen sky changed; every SkyBackground repaints itself.
    static inline Event<> onChangeBackgroundColor;
    // Raised after the chosen ground colour changed; every Ground and GroundTint recolours itself.
    static inline Event<> onChangeGroundColor;
    // Raised with the new music sample's id.
    static inline Event<int32_t> onBgMusicChange;

    // The sample at the stored index, or null when the catalogue has no sample there.
    static const crashlab::BackgroundColor* BackgroundColor();
    static const crashlab::GroundColor* GroundColor();
    static const crashlab::Element* Element();
    static const crashlab::BackgroundMusic* BackgroundMusic();

    // Store the sample's id; the sky, ground and music raise their events. A new element shows
    // from the next game on, when the elements are scattered again.
    static void BackgroundColor(const crashlab::BackgroundColor& sample);
    static void GroundColor(const crashlab::GroundColor& sample);
    static void Element(const crashlab::Element& sample);
    static void BackgroundMusic(const crashlab::BackgroundMusic& sample);
    // The same by the track's id (the menu's tracks, progression/BackgroundMusic.h, in the
    // samples' order).
    static void BackgroundMusic(int32_t id);

    // The samples offered: those handed in, else the catalogue's, else none.
    static const CustomizeSamples& Samples();
    static void SetSamples(std::optional<CustomizeSamples> samples);
    static void SetGroundColorSamples(std::vector<crashlab::GroundColor> samples);
    static const std::vector<crashlab::GroundColor>& GroundColorSamples();

  private:
    static inline std::optional<CustomizeSamples> samples_;
};

}  // namespace crashlab
