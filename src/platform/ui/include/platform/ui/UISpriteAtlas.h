#pragma once
// Where UI sprites come from: pictures under content/ui/ named by file stem ("btn_xanh" for
// content/ui/btn_xanh.svg or .png). Layout only needs their authored size, so it asks through
// this interface; the UI draw pass binds the atlas that loads the pictures, and tests bind a
// table.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace crashlab {

class UISpriteAtlas {
  public:
    virtual ~UISpriteAtlas() = default;
    // The size the sprite was authored at, in UI units; nullopt when there is none by that name.
    virtual std::optional<Vector2> NativeSize(std::string_view name) const = 0;
};

// A fixed table of names and sizes.
class UIFixedSpriteAtlas final : public UISpriteAtlas {
  public:
    std::map<std::string, Vector2, std::less<>> sizes;
    std::optional<Vector2> NativeSize(std::string_view name) const override;
};

namespace UISprites {
// The bound atlas; nullptr before one is bound (sprites then have no native size).
const UISpriteAtlas* Atlas();
void SetAtlas(std::shared_ptr<const UISpriteAtlas> atlas);
// Sprite names become file names: letters, digits, spaces, '_', '-' and '.', not starting with a
// dot, so no name can reach outside content/ui/.
bool IsValidName(std::string_view name);
}  // namespace UISprites

}  // namespace crashlab
