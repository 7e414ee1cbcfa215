/*
 * Paints the enabled UI roots onto the render system's canvas as an overlay. For each root,
 * DrawRoot builds a map from UI units to pixels, goes through the root's sorted draw list and
 * sends each widget to the routine for its type. Upright rectangles go straight to pixel
 * rectangles, while rotated ones take a slower path through a sprite transform or triangles. The
 * pass also binds a global sprite atlas and font metrics where none are set, and unbinds its own
 * when it is destroyed.
 */
#include "platform/ui/UIRenderPass.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "UIFontMetrics.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/UIContentAtlas.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UISpriteAtlas.h"
#include "platform/ui/UITexture.h"

namespace crashlab {

namespace {

// Drawn after the other overlays of the world (debug text goes above with a higher order).
constexpr int kOverlayOrder = 100;
constexpr float kCaretWidth = 2;  // UI units

Affine2 ToAffine2(const UIAffine& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// Axis-aligned pixel bounds of a local rectangle.
PixelRect PixelBounds(const Affine2& toPixels, const UIRect& r) {
    // All four corners are mapped, because a rotation or the flipped y axis can make a different
    // one the extreme. For a rotated rectangle the result is the larger upright box around it.
    const Vector2 p[4] = {toPixels.Apply(r.min()), toPixels.Apply({r.xMax, r.yMin}),
                          toPixels.Apply(r.max()), toPixels.Apply({r.xMin, r.yMax})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A quarter turn fails this test too, since it moves the scale into b and c, and so takes the
// general path.
bool AxisAligned(const Affine2& m) {
    return std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f;
}

// Pixels per local unit along each axis.
Vector2 PixelScale(const Affine2& m) {
    // These are the lengths of the mapped unit vectors, so rotation does not change them and the
    // flipped y axis still gives a positive scale.
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

// A colour as drawn: tinted by the subtree, faded by the alphas above.
Color Drawn(Color c, const UIVisit& v) {
    // Uses subtreeAlpha because v.alpha already contains the alpha of the widget's colour. A
    // colour alpha of 0.5 under a subtree alpha of 0.5 gives 0.25; with v.alpha it would be faded
    // twice, to 0.125.
    return {c.r * v.tint.r, c.g * v.tint.g, c.b * v.tint.b, c.a * v.subtreeAlpha * v.tint.a};
}

const Sprite* Picture(const std::string& name) {
    if (name.empty()) return nullptr;
    // Pictures are found through a UIContentAtlas only. With no atlas or another kind bound, the
    // result is null, as it is for an empty name.
    auto* atlas = dynamic_cast<const UIContentAtlas*>(UISprites::Atlas());
    return atlas ? atlas->Find(name) : nullptr;
}

// The picture stretched over a local rectangle, in any pose.
void DrawPictureIn(Canvas& canvas, const Sprite& picture, const Affine2& toPixels, const UIRect& r,
                   Color tint, bool flipX) {
    const Vector2 size = picture.size();
    // The size is a divisor below.
    if (size.x <= 0 || size.y <= 0) return;
    // Applied from right to left: the picture, pivoted at its centre, is scaled to the rectangle,
    // moved to the rectangle's centre and then mapped to pixels. A picture 64 wide in a rectangle
    // 128 wide gets an x scale of 2, or -2 when flipped, which mirrors it in place.
    const Affine2 place =
        toPixels * Affine2::Translation(r.center()) *
        Affine2::Scale({(flipX ? -1 : 1) * r.width() / size.x, r.height() / size.y});
    canvas.DrawSprite(picture.WithPivot({0.5f, 0.5f}), place, tint);
}

// Nine pieces: the borders keep their size, the middle stretches.
void DrawSliced(Canvas& canvas, const Sprite& picture, const UISprite& s, PixelRect dest,
                Vector2 pixelsPerUnit, Color tint) {
    const Vector2 native = picture.size();
    const float bx[4] = {0, s.borderLeft, native.x - s.borderRight, native.x};
    const float by[4] = {0, s.borderTop, native.y - s.borderBottom, native.y};  // from the top
    // Each border is held to half the destination, so opposite borders cannot cross. At one pixel
    // per unit, two borders of 20 in a width of 30 become 15 each and the middle column vanishes.
    float dl = std::min(s.borderLeft * pixelsPerUnit.x, dest.width / 2);
    float dr = std::min(s.borderRight * pixelsPerUnit.x, dest.width / 2);
    float dt = std::min(s.borderTop * pixelsPerUnit.y, dest.height / 2);
    float db = std::min(s.borderBottom * pixelsPerUnit.y, dest.height / 2);
    const float dx[4] = {dest.x, dest.x + dl, dest.x + dest.width - dr, dest.x + dest.width};
    const float dy[4] = {dest.y, dest.y + dt, dest.y + dest.height - db, dest.y + dest.height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            PixelRect piece{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // The source is given as fractions of the picture: with a picture 60 wide and a left
            // border of 15, the first column covers 0 to 0.25.
            PixelRect source{bx[col] / native.x, by[row] / native.y,
                             (bx[col + 1] - bx[col]) / native.x,
                             (by[row + 1] - by[row]) / native.y};
            // A border of 0 or a squeezed-out middle gives an empty piece, which is left out.
            if (piece.width > 0 && piece.height > 0 && source.width > 0 && source.height > 0)
                canvas.DrawSpriteInRect(picture, piece, tint, source);
        }
}

void DrawFilled(Canvas& canvas, const UIFilledSprite& s, const UIVisit& v,
                const Affine2& toPixels) {
    std::vector<UIFillVertex> fan = s.FillPolygon();
    if (fan.empty()) return;
    const Color fill = Drawn(s.color, v);
    const Sprite* picture = Picture(s.spriteName);
    if (s.fillDirection != UIFillDirection::Radial360) {
        // For the straight fills, points 0 and 2 of the polygon are used as opposite corners, the
        // lower left and the upper right.
        UIRect part{fan[0].position.x, fan[0].position.y, fan[2].position.x, fan[2].position.y};
        if (picture && AxisAligned(toPixels)) {
            // Fractions of the picture from its top-left corner.
            PixelRect source{fan[0].uv.x, 1 - fan[2].uv.y, fan[2].uv.x - fan[0].uv.x,
                             fan[2].uv.y - fan[0].uv.y};
            canvas.DrawSpriteInRect(*picture, PixelBounds(toPixels, part), fill, source);
            return;
        }
        if (!picture && AxisAligned(toPixels)) {
            const float radius = std::min(s.cornerRadius * PixelScale(toPixels).y,
                                          std::min(part.width(), part.height()) / 2);
            canvas.FillRoundedRect(PixelBounds(toPixels, part), radius, fill);
            return;
        }
    }
    // Dials (and rotated bars) as flat triangles. The canvas has no textured triangles, so a
    // picture's dial shows as its tint.
    std::vector<CanvasVertex> vertices;
    std::vector<int> indices;
    for (const UIFillVertex& f : fan) vertices.push_back({toPixels.Apply(f.position), fill});
    // Each triangle shares point 0: five points give 0-1-2, 0-2-3 and 0-3-4. Fewer than three
    // points give no triangle.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    canvas.FillTriangles(vertices, indices);
}

void DrawSpriteWidget(Canvas& canvas, const UISprite& s, const UIVisit& v,
                      const Affine2& toPixels) {
    // A filled sprite also passes as a UISprite, so it has to be picked out before the general
    // drawing.
    if (auto* filled = dynamic_cast<const UIFilledSprite*>(&s)) {
        DrawFilled(canvas, *filled, v, toPixels);
        return;
    }
    const UIRect& r = v.frame.rect;
    const Color fill = Drawn(s.color, v);
    const Vector2 scale = PixelScale(toPixels);
    // No name means a plain box in the widget's colour. A name that yields no picture draws
    // nothing, further down.
    if (s.spriteName.empty()) {
        if (AxisAligned(toPixels)) {
            canvas.FillRoundedRect(PixelBounds(toPixels, r), s.cornerRadius * scale.y, fill,
                                   s.outlineWidth * scale.y, Drawn(s.outlineColor, v));
        } else {
            Sprite box = Sprite::RoundedBox(r.size(), s.cornerRadius).Plain();
            canvas.DrawSprite(box, toPixels * Affine2::Translation(r.center()), fill);
        }
        return;
    }
    const Sprite* picture = Picture(s.spriteName);
    if (!picture) return;
    // Nine pieces need an upright, unmirrored rectangle; in other poses the picture is stretched
    // whole, whatever its type. Borders that add up to 0 also mean one stretched piece.
    if (AxisAligned(toPixels) && !s.flipX) {
        PixelRect dest = PixelBounds(toPixels, r);
        bool sliced = s.spriteType == UISpriteType::Sliced &&
                      s.borderLeft + s.borderRight + s.borderTop + s.borderBottom > 0;
        if (sliced)
            DrawSliced(canvas, *picture, s, dest, scale, fill);
        else
            canvas.DrawSpriteInRect(*picture, dest, fill);
        return;
    }
    DrawPictureIn(canvas, *picture, toPixels, r, fill, s.flipX);
}

void DrawTexture(Canvas& canvas, const UITexture& t, const UIVisit& v, const Affine2& toPixels) {
    if (t.texture.empty()) return;
    const Color tint = Drawn(t.color, v);
    if (AxisAligned(toPixels))
        canvas.DrawSpriteInRect(t.texture, PixelBounds(toPixels, v.frame.rect), tint);
    else
        DrawPictureIn(canvas, t.texture, toPixels, v.frame.rect, tint, false);
}

void DrawLabel(Canvas& canvas, const UILabel& label, const UIVisit& v, const Affine2& toPixels,
               const UIRoot& root) {
    // The reference stays good through the calls below, because effectiveFontSize, LineOrigin and
    // EndOfText ask for the same layout and so find the cache unchanged.
    const UITextBlock& block = label.Layout();
    // The size after shrinking, in pixels: 20 units at a vertical scale of 1.5 are drawn at 30.
    const float pixelSize = label.effectiveFontSize() * PixelScale(toPixels).y;
    if (pixelSize <= 0) return;
    for (const UITextLine& line : block.lines) {
        const Vector2 origin = label.LineOrigin(line);
        for (const UIPlacedRun& run : line.runs)
            canvas.DrawText(run.text, toPixels.Apply({origin.x + run.x, origin.y}), pixelSize,
                            label.bold, Drawn(run.color, v));
    }
    // The caret of the focused field this label shows.
    auto* input = dynamic_cast<const UIInput*>(root.focus());
    if (input && input->label.get() == &label) {
        const Vector2 end = label.EndOfText();
        // A block without a line height falls back to the font size, so the caret still has a
        // height.
        const float h = block.lineHeight > 0 ? block.lineHeight * 0.8f : label.fontSize();
        UIRect caret{end.x, end.y - h / 2, end.x + kCaretWidth, end.y + h / 2};
        canvas.FillRect(PixelBounds(toPixels, caret), Drawn(label.color, v));
    }
}

}  // namespace

// The atlas and metrics are bound only where nothing else has been. Otherwise atlas_ and metrics_
// stay null, which tells the destructor that there is nothing of its own to unbind.
UIRenderPass::UIRenderPass(Engine& /*engine*/) : renderSystem_(RenderSystem::Current()) {
    if (renderSystem_) renderSystem_->AddOverlay(this, kOverlayOrder);
    if (!UISprites::Atlas()) {
        atlas_ = std::make_shared<UIContentAtlas>();
        UISprites::SetAtlas(atlas_);
    }
    if (UITextMeasure::UsingFixedMetrics() && TextPainter::Available()) {
        metrics_ = std::make_shared<UIFontMetrics>();
        UITextMeasure::SetMetrics(metrics_);
    }
}

UIRenderPass::~UIRenderPass() {
    // The render system may have gone first (the engine tears its systems down together).
    if (renderSystem_ && RenderSystem::Current() == renderSystem_)
        renderSystem_->RemoveOverlay(this);
    // Bindings are global; leave none behind that belonged to this engine.
    if (atlas_ && UISprites::Atlas() == atlas_.get()) UISprites::SetAtlas(nullptr);
    if (metrics_ && &UITextMeasure::Metrics() == metrics_.get()) UITextMeasure::SetMetrics(nullptr);
}

// UIRoot::Update calls this on each update, so an existing pass ends it early. Without a render
// system no pass is made.
void UIRenderPass::EnsureFor(Engine& engine) {
    if (!RenderSystem::Current() || engine.FindSystem<UIRenderPass>()) return;
    engine.GetOrCreateSystem<UIRenderPass>();
}

void UIRenderPass::DrawOverlay(Canvas& canvas) {
    // The roots come in ascending sortingOrder, so later ones are painted over earlier ones.
    for (UIRoot* root : UIRoot::All()) DrawRoot(*root, canvas);
}

void UIRenderPass::DrawRoot(const UIRoot& root, Canvas& canvas) {
    // The root's rectangle onto the canvas, centred; a canvas of another shape than the root's
    // screen (an off-screen capture) still shows the whole root.
    const UIRect rect = root.rect();
    const float cw = static_cast<float>(canvas.width()), ch = static_cast<float>(canvas.height());
    // Takes the smaller ratio so that both sides fit. A root of 1280 by 720 on a canvas of 640 by
    // 640 gives min(0.5, 0.89) = 0.5 and fills 640 by 360 pixels.
    const float k = std::min(cw / rect.width(), ch / rect.height());
    // UI y points up and pixel y points down, hence -k; the UI origin lands on the canvas centre.
    const Affine2 rootToPixels{k, 0, 0, -k, cw / 2, ch / 2};
    for (const UIVisit& v : root.DrawList()) {
        const Affine2 toPixels = rootToPixels * ToAffine2(v.frame.toRoot);
        // The clip is already in root space, so it is mapped without the widget's own transform.
        // It is pushed and popped for each widget because the list is sorted by depth and need not
        // follow the nesting of the tree.
        if (v.clipped) canvas.PushClip(PixelBounds(rootToPixels, v.clip));
        if (auto* label = dynamic_cast<const UILabel*>(v.widget))
            DrawLabel(canvas, *label, v, toPixels, root);
        else if (auto* sprite = dynamic_cast<const UISprite*>(v.widget))
            DrawSpriteWidget(canvas, *sprite, v, toPixels);
        else if (auto* texture = dynamic_cast<const UITexture*>(v.widget))
            DrawTexture(canvas, *texture, v, toPixels);
        if (v.clipped) canvas.PopClip();
    }
}

}  // namespace crashlab
