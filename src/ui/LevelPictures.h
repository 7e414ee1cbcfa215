#pragma once
// Pictures of the built-in levels for the level cards, made from the levels themselves: the
// level is copied far from the menu's own scene, its map view is rendered once off-screen, and
// the copy goes again, all within one frame. Each picture is kept as a PNG in the data folder
// ("LevelPictures/<level>-<digest>.png"), where the digest covers the level's template file, so
// a change of the level's content makes a new picture and the old one is removed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"

namespace crashlab {

class CatalogueLevel;

class LevelPictures {
  public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 200;

    // The level's picture: from the cache when it is there and current, else rendered (and
    // cached). nullopt, with the reason, when there is no renderer or the level cannot be drawn.
    static std::optional<Sprite> Get(const CatalogueLevel& level, std::string* error = nullptr);

    // Where the picture of the level's current content is kept; nullopt without a data folder.
    static std::optional<std::filesystem::path> CachePath(const CatalogueLevel& level);
    // A digest of the level's template file (FNV-1a, 64 bits, with the picture's size); 0 when
    // the template cannot be found.
    static uint64_t ContentDigest(const CatalogueLevel& level);
    // Renders the level's map view into a picture of width × height.
    static std::optional<Picture> Render(const CatalogueLevel& level, int width, int height,
                                         std::string* error = nullptr);
    // Forgets the level-name-to-template index (tests change the content folder).
    static void ClearIndex();
};

}  // namespace crashlab
