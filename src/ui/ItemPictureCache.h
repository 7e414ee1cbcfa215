#pragma once
// Every item's picture under its sprite name ("doll0", "vehicle3", "kit1", "prop5"), made from
// the item's own template (ItemPictureMaker) the first time a card asks for it and kept in the
// data folder as "pictures/<name>-<hash>.png", so later starts only read it back. The hash is of
// the template's text, the SVG art its sprites draw and the maker's settings: edit any of them
// and the picture is made again (the stale file is removed). Once read or made, a picture is kept
// in memory for the rest of the session.
//
// Install() hands it to the UI atlas, so every UISprite named after an item shows the picture.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/Sprite.h"
#include "progression/ShopType.h"

namespace crashlab {

class InstantiateObject;

class ItemPictureCache {
  public:
    enum class Outcome { None, Memory, Disk, Made };

    // The shared cache the atlas asks.
    static ItemPictureCache& Shared();
    // Makes the UI atlas ask the shared cache for item names (ItemPicture.h's cards use them),
    // while something is drawn.
    static void Install();

    // "doll0" → (DOLL, 0); kits, props and vehicles alike; nullopt for any other name.
    static std::optional<std::pair<SHOP_TYPE, int32_t>> ParseName(std::string_view name);

    // The picture of the named item of the catalogue (GameFlowData), one picture pixel per UI
    // unit; nullopt when the name is not an item's or the picture cannot be had.
    std::optional<Sprite> Find(std::string_view name);
    // The same for an item in hand, under the name given.
    std::optional<Sprite> Find(const std::string& name, const InstantiateObject& item);

    // How the last Find was answered (tests, the measurement in docs).
    Outcome lastOutcome() const { return lastOutcome_; }
    int madeCount() const { return made_; }
    // Forgets what is held in memory (the files stay); the data folder is looked up again.
    void Clear();

    // The hash the picture file of an item is kept under.
    static std::optional<std::uint64_t> HashOf(const InstantiateObject& item);
    static std::filesystem::path FileName(std::string_view name, std::uint64_t hash);

  private:
    std::map<std::string, Sprite, std::less<>> held_;
    Outcome lastOutcome_ = Outcome::None;
    int made_ = 0;
};

}  // namespace crashlab
