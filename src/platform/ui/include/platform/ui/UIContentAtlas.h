#pragma once
// The UI atlas the game runs with: the pictures in content/ui/, one file per sprite, named by
// its stem ("btn_xanh" is ui/btn_xanh.svg, or .png when there is no SVG). A picture is loaded on
// first use and kept; its authored size in pixels is its size in UI units. A name that is not a
// plain file stem, or has no picture, is reported once and draws nothing.
#include <map>
#include <optional>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/ui/UISpriteAtlas.h"

namespace crashlab {

class UIContentAtlas final : public UISpriteAtlas {
  public:
    std::optional<Vector2> NativeSize(std::string_view name) const override;
    // The picture, loaded on first use; nullptr when there is none.
    const Sprite* Find(std::string_view name) const;

  private:
    mutable std::map<std::string, std::optional<Sprite>, std::less<>> loaded_;
};

}  // namespace crashlab
