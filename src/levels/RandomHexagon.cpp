/*
 * Scatters a group's existing children at random inside the given bounds, creating and destroying
 * none. The area sets how many stay active, and those get the current picture, a new position and
 * perhaps a turn. The random stream is seeded once and then runs on, so successive calls give
 * different layouts in a repeatable sequence.
 */
#include "levels/RandomHexagon.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "levels/CustomizeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

// Each picture is read once and shared by every group of every scene, rather than rasterised
// again at every new game.
std::optional<Sprite> ElementPicture(const std::string& file, float pixelsPerUnit) {
    // The scale is part of the key because the same file at another pixelsPerUnit needs its own
    // sprite. An empty load result is stored too, so a failed file is not read again.
    static std::map<std::pair<std::string, float>, std::optional<Sprite>> loaded;
    const auto key = std::make_pair(file, pixelsPerUnit);
    auto found = loaded.find(key);
    if (found == loaded.end())
        found = loaded
                    .emplace(key,
                             Sprite::Load(Files::ContentFolder() / "sprites" / file, pixelsPerUnit))
                    .first;
    return found->second;
}

}  // namespace

void RandomHexagon::Reposition(Vector2 boundX, Vector2 boundY) {
    const double area = std::abs(static_cast<double>(boundX.y - boundX.x) * (boundY.y - boundY.x));
    // Bounds of 100 by 60 give 6000 / 4000 = 1.5, which rounds to 2; an area of 10000 gives 2.5,
    // which also rounds to 2, the even neighbour.
    const int count = SaturatingCast<int>(RoundHalfEven(area / 4000));
    const crashlab::Element* element = CustomizeManager::Element();
    const bool rotate = element ? element->isRotate : isRotate;
    std::optional<Sprite> picture;
    // shownSprite_ changes only after a successful load, so a failed one leaves the old picture
    // showing.
    if (element && element->sprite != shownSprite_) {
        picture = ElementPicture(element->sprite, pixelsPerUnit);
        if (picture) shownSprite_ = element->sprite;
    }
    if (!seeded_) {
        uint32_t seed = 0x5CA77E3Du;
        // The cast keeps bytes above 127 positive, so the seed does not depend on whether char is
        // signed.
        for (char c : gameObject()->name) seed = seed * 31u + static_cast<unsigned char>(c);
        scatter_.InitState(seed);
        seeded_ = true;
    }
    Transform& group = transform();
    for (int i = 0; i < group.childCount(); ++i) {
        GameObject* child = group.GetChild(i)->gameObject();
        child->SetActive(i < count);
        if (i >= count) continue;
        if (picture)
            if (auto* sprite = child->GetComponent<SpriteRenderer>()) sprite->sprite = *picture;
        // Braces evaluate left to right, so x is always drawn before y. Changing the order or
        // number of draws changes every later placement.
        child->transform().SetLocalPosition(
            {scatter_.Range(boundX.x, boundX.y), scatter_.Range(boundY.x, boundY.y), 0});
        if (rotate)
            child->transform().SetLocalRotation(
                Quaternion::Euler({0, 0, scatter_.Range(0.f, 360.f)}));
    }
}

}  // namespace crashlab
