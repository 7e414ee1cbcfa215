#include "ui/ItemPictureMaker.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/CameraView.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/InstantiateObject.h"
#include "ragdoll/Doll.h"

namespace crashlab {
namespace {

// The world's outline is 2.5 pixels at the default view's 18 pixels a unit; the picture keeps
// that share of a unit, so a small card looks like the item seen from further away.
constexpr float kWorldOutlinePerUnit = 2.5f / 18;

// The sprites that will draw, as the renderer walks them: enabled, on active objects below the
// root, with something to show.
void Extend(const GameObject& go, bool& any, Vector3& lo, Vector3& hi) {
    for (const auto& c : go.components()) {
        auto* sprite = dynamic_cast<SpriteRenderer*>(c.get());
        if (!sprite || sprite->IsRemoved() || !sprite->enabled() || sprite->sprite.empty() ||
            sprite->color.a <= 0)
            continue;
        const Bounds b = sprite->bounds();
        const Vector3 a = b.min(), z = b.max();
        lo = any ? Vector3{std::min(lo.x, a.x), std::min(lo.y, a.y), 0} : Vector3{a.x, a.y, 0};
        hi = any ? Vector3{std::max(hi.x, z.x), std::max(hi.y, z.y), 0} : Vector3{z.x, z.y, 0};
        any = true;
    }
    for (Transform* child : go.transform().children())
        if (child->gameObject()->activeSelf()) Extend(*child->gameObject(), any, lo, hi);
}

}  // namespace

std::optional<Picture> MakeItemPicture(const InstantiateObject& item, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Picture> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    RenderSystem* renderer = RenderSystem::Current();
    if (!renderer) return fail("no renderer to draw the picture with");

    // Inactive, so the copy neither wakes nor joins the physics or the frame's drawing.
    GameObject* holder = GameObject::Create("ItemPicture");
    holder->SetActive(false);
    GameObject* copy =
        Instantiate(item.gameObject(), Vector3{}, Quaternion::identity(), &holder->transform());
    // The launch arrow is the set-up's pointer, not part of the doll.
    if (Doll* doll = copy ? copy->GetComponent<Doll>() : nullptr; doll && doll->pushStart)
        doll->pushStart->SetActive(false);
    std::optional<Picture> picture;
    std::string why;
    bool any = false;
    Vector3 lo, hi;
    if (copy) Extend(*copy, any, lo, hi);
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (!copy) {
        why = "the item could not be copied";
    } else if (!any || w <= 0 || h <= 0) {
        why = "the item has no sprite to draw";
    } else {
        const float room = 2.0f * kItemPictureMargin;
        const float pixelsPerUnit =
            std::min((kItemPictureMaxWidth - room) / w, (kItemPictureMaxHeight - room) / h);
        CameraView view;
        view.pixelWidth =
            std::min(kItemPictureMaxWidth, static_cast<int>(std::ceil(w * pixelsPerUnit + room)));
        view.pixelHeight =
            std::min(kItemPictureMaxHeight, static_cast<int>(std::ceil(h * pixelsPerUnit + room)));
        view.orthographicSize = view.pixelHeight / (2 * pixelsPerUnit);
        view.position = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, -10};
        picture = renderer->RenderObjectToPicture(*copy, view, kWorldOutlinePerUnit * pixelsPerUnit,
                                                  &why);
    }
    Destroy(holder);
    if (!picture) return fail(why);
    return picture;
}

}  // namespace crashlab
