#include "ui/ItemPictureMaker.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
// The first, small look that finds where the art really is (SVG art often has empty canvas
// around it, which the sprites' sizes include).
constexpr float kSketchScale = 0.25f;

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

// Pixels per world unit that fit lo..hi into the maximum picture, both taken `scale` times.
float PixelsPerUnit(Vector3 lo, Vector3 hi, float scale) {
    const float room = 2.0f * kItemPictureMargin * scale;
    return std::min((kItemPictureMaxWidth * scale - room) / (hi.x - lo.x),
                    (kItemPictureMaxHeight * scale - room) / (hi.y - lo.y));
}

// The item drawn into a picture, the world rectangle lo..hi filling it up to the margin.
std::optional<Picture> Frame(RenderSystem& renderer, const GameObject& copy, Vector3 lo, Vector3 hi,
                             float scale, std::string* why) {
    const float k = PixelsPerUnit(lo, hi, scale);
    const float room = 2.0f * kItemPictureMargin * scale;
    CameraView view;
    view.pixelWidth = std::min(static_cast<int>(std::ceil(kItemPictureMaxWidth * scale)),
                               static_cast<int>(std::ceil((hi.x - lo.x) * k + room)));
    view.pixelHeight = std::min(static_cast<int>(std::ceil(kItemPictureMaxHeight * scale)),
                                static_cast<int>(std::ceil((hi.y - lo.y) * k + room)));
    view.orthographicSize = view.pixelHeight / (2 * k);
    view.position = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, -10};
    return renderer.RenderObjectToPicture(copy, view, kWorldOutlinePerUnit * k, why);
}

// The world rectangle of the drawn (not clear) pixels of a picture Frame made of lo..hi at
// `scale`; nullopt when nothing was drawn.
std::optional<std::pair<Vector3, Vector3>> DrawnPart(const Picture& p, Vector3 lo, Vector3 hi,
                                                     float scale) {
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y).a > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    const float k = PixelsPerUnit(lo, hi, scale);
    const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    auto wx = [&](int px) { return cx + (static_cast<float>(px) - p.width / 2.0f) / k; };
    auto wy = [&](int py) { return cy - (static_cast<float>(py) - p.height / 2.0f) / k; };
    return std::make_pair(Vector3{wx(x0), wy(y1 + 1), 0}, Vector3{wx(x1 + 1), wy(y0), 0});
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
        // Framed on the sprites' own sizes first; the art's drawn pixels then give the true
        // extent, and the picture is framed on that.
        // The first look is a small one, a sixteenth of the pixels: only its clear border
        // counts.
        auto sketch = Frame(*renderer, *copy, lo, hi, kSketchScale, &why);
        if (sketch) {
            if (auto drawn = DrawnPart(*sketch, lo, hi, kSketchScale)) {
                // Half a pixel of the sketch either way, so no antialiased edge is cut.
                const float pad = 0.5f * (hi.x - lo.x) / static_cast<float>(sketch->width);
                lo = {std::max(lo.x, drawn->first.x - pad), std::max(lo.y, drawn->first.y - pad),
                      0};
                hi = {std::min(hi.x, drawn->second.x + pad), std::min(hi.y, drawn->second.y + pad),
                      0};
            }
            picture = Frame(*renderer, *copy, lo, hi, 1, &why);
        }
    }
    Destroy(holder);
    if (!picture) return fail(why);
    return picture;
}

}  // namespace crashlab
