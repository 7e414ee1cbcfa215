#pragma once
// The UI atlas the game runs with: the pictures in content/ui/, one file per sprite, named by
// its stem ("btn_xanh" is ui/btn_xanh.svg, or .png when there is no SVG). A picture is loaded on
// first use and kept; its authored size in pixels is its size in UI units. A name that is not a
// plain file stem, or has no picture, is reported once and draws nothing.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/ui/UISpriteAtlas.h"

namespace crashlab {

// Pictures the game makes at run time under sprite names of its own (an item's picture, made
// from the item's template): asked first, before content/ui/; nullopt when the name is not one of
// its own. A picture it gives, like a file's, is kept by the atlas for the atlas's life.
using UIPictureSource = std::function<std::optional<Sprite>(std::string_view name)>;

class UIContentAtlas final : public UISpriteAtlas {
  public:
    // One source for every atlas (the UI draw pass makes its own); an empty one removes it.
    static void SetPictureSource(UIPictureSource source);
    static bool HasPictureSource();

    std::optional<Vector2> NativeSize(std::string_view name) const override;
    // The picture, loaded on first use; nullptr when there is none.
    const Sprite* Find(std::string_view name) const;

  private:
    mutable std::map<std::string, std::optional<Sprite>, std::less<>> loaded_;
};

}  // namespace crashlab
