/*
 * Draws the scene's renderers camera by camera onto a canvas, either a window's or one kept off
 * screen, and reads the results back as pictures. A frame runs from Render into DrawScene, which
 * gathers the drawable renderers once, then for each camera filters them by layer and passes them
 * to DrawSorted; overlays follow on top. Camera and object captures use the same sorted drawing on
 * their own cached canvases, so the frame's canvas is left alone. There, pixels must be read after
 * the flush and before EndFrame.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "CanvasSdl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace crashlab {
namespace {

// Systems nest: each one remembers its predecessor and puts it back on destruction, which relies
// on the last one created being destroyed first.
RenderSystem* g_current = nullptr;

// Lives only for one drawing pass, with a borrowed renderer pointer. The sequence is the index in
// gathering order and breaks the last ties; the depth stays 0 until DrawSorted fills it in for a
// particular view.
struct DrawItem {
    Renderer* renderer;
    int layerBit;
    size_t sequence;
    float depth;
};

// Draws the items one camera view sees, in sort order (Renderer.h).
void DrawSorted(Canvas& canvas, const CameraView& view, std::vector<DrawItem>& visible) {
    // Depth depends on the view, so it is worked out again for each camera, once per item rather
    // than at every comparison.
    for (DrawItem& item : visible)
        item.depth = view.ToCameraSpace(item.renderer->transform().position()).z;
    // The keys run from strongest to weakest. A renderer in sorting layer 0 with order 5 is drawn
    // before one in layer 1 with order 0, and so lies under it, whatever their depths.
    std::stable_sort(visible.begin(), visible.end(), [](const DrawItem& a, const DrawItem& b) {
        const Renderer& x = *a.renderer;
        const Renderer& y = *b.renderer;
        if (x.isBackground() != y.isBackground()) return x.isBackground();
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;  // far first
        return a.sequence < b.sequence;
    });
    RenderContext context{canvas, view};
    for (const DrawItem& item : visible) item.renderer->Draw(context);
}

// Walks depth first, a parent before its children. An inactive or dying child cuts off its whole
// subtree, but the root's own state is not checked, so an inactive root can still be drawn.
void CollectRenderers(const GameObject& go, std::vector<DrawItem>& out) {
    for (const auto& c : go.components()) {
        auto* r = dynamic_cast<Renderer*>(c.get());
        // The mask keeps the shift within 0 to 31, so layer 33 shares a bit with layer 1.
        if (r && !r->IsRemoved() && r->enabled())
            out.push_back({r, 1 << (go.layer & 31), out.size(), 0});
    }
    for (Transform* child : go.transform().children())
        if (child->gameObject()->activeSelf() && !child->gameObject()->destroyPending())
            CollectRenderers(*child->gameObject(), out);
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), previous_(g_current) {
    engine_.AddSystem(this);
    g_current = this;
}

RenderSystem::~RenderSystem() {
    engine_.RemoveSystem(this);
    if (g_current == this) g_current = previous_;
}

RenderSystem* RenderSystem::Current() {
    return g_current;
}

// The window is borrowed, not owned. If it has no SDL renderer the canvas stays null: Render then
// does nothing and the screen size falls back to the logical one.
void RenderSystem::AttachWindow(Window& window) {
    canvas_.reset();
    window_ = &window;
    if (SDL_Renderer* renderer = window.sdlRenderer())
        canvas_ = CanvasFactory::ForRenderer(renderer);
}

// The previous target is given up even when the new canvas cannot be made.
bool RenderSystem::UseHeadlessCanvas(int width, int height, std::string* error) {
    window_ = nullptr;
    canvas_ = CanvasFactory::Headless(width, height, error);
    return canvas_ != nullptr;
}

void RenderSystem::Detach() {
    canvas_.reset();
    window_ = nullptr;
}

// Although const, this refreshes the width cached in a window's canvas on each call; a canvas with
// its own surface needs no query.
int RenderSystem::screenWidth() const {
    if (!canvas_) return Window::kLogicalWidth;
    // A window may have been resized since the last frame.
    if (!canvas_->impl().ownedSurface)
        SDL_GetRendererOutputSize(canvas_->impl().renderer, &canvas_->impl().width, nullptr);
    return canvas_->width();
}

int RenderSystem::screenHeight() const {
    if (!canvas_) return Window::kLogicalHeight;
    if (!canvas_->impl().ownedSurface)
        SDL_GetRendererOutputSize(canvas_->impl().renderer, nullptr, &canvas_->impl().height);
    return canvas_->height();
}

// Only stored here; DrawScene applies it before each camera draws.
void RenderSystem::SetSaturation(float value) {
    saturation_ = std::clamp(value, 0.0f, 1.0f);
}

void RenderSystem::AddOverlay(RenderOverlay* overlay, int order) {
    // Removing first means that adding an overlay again moves it instead of listing it twice.
    RemoveOverlay(overlay);
    // The list stays sorted by order. A new overlay goes behind its equals: added with order 5 to
    // 0, 5, 8 it lands just before the 8 and is drawn over the older 5.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    overlays_.insert(at, {overlay, order});
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    std::erase_if(overlays_, [&](const OverlayEntry& e) { return e.overlay == overlay; });
}

void RenderSystem::Render() {
    if (!canvas_ || drawOnlyCaptures_) return;
    Canvas::Impl& impl = canvas_->impl();
    impl.BeginFrame();
    // The window starts each frame from its backdrop; a canvas of our own starts from black.
    if (impl.ownedSurface) canvas_->Clear(Color::black());
    DrawScene(*canvas_, Camera::allCameras(), true);
    impl.EndFrame();
}

void RenderSystem::DrawScene(Canvas& canvas, const std::vector<Camera*>& cameras,
                             bool withOverlays) {
    // Sorted as a copy, so the caller's list keeps its order. Cameras with a higher depth draw
    // later, over the others; equal depths keep their list order.
    std::vector<Camera*> ordered = cameras;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // Every renderer that may draw, in hierarchy order.
    std::vector<DrawItem> all;
    // Without cameras there is nothing to gather, but overlays are still drawn.
    if (!ordered.empty()) {
        engine_.ForEachObject([&](GameObject& go) {
            for (const auto& c : go.components()) {
                auto* r = dynamic_cast<Renderer*>(c.get());
                if (r && !r->IsRemoved() && r->enabled())
                    all.push_back({r, 1 << (go.layer & 31), all.size(), 0});
            }
            return true;
        });
    }

    std::vector<DrawItem> visible;
    for (Camera* camera : ordered) {
        const CameraView view = camera->View();
        canvas.SetSaturation(saturation_);
        if (camera->clearFlags == CameraClearFlags::SolidColor)
            canvas.Clear(camera->backgroundColor);

        // The items are copied, so DrawSorted can reorder them and write depths without disturbing
        // the list the next camera filters.
        visible.clear();
        for (const DrawItem& item : all)
            if (camera->cullingMask & item.layerBit) visible.push_back(item);
        DrawSorted(canvas, view, visible);
    }

    // Overlays keep their full colours however grey the scene is.
    canvas.SetSaturation(1);
    if (withOverlays) {
        // A copy: an overlay may remove itself while drawing.
        const auto overlays = overlays_;
        for (const OverlayEntry& e : overlays) e.overlay->DrawOverlay(canvas);
    }
    canvas.Flush();
}

// Reuses the cached canvas while the size matches. The result belongs to the `canvas` slot and is
// valid until a call with another size replaces it; a failure leaves the slot null, so the next
// call tries again.
Canvas* RenderSystem::CanvasOfSize(std::unique_ptr<Canvas>& canvas, int width, int height,
                                   std::string* error) {
    if (!canvas || canvas->width() != width || canvas->height() != height)
        canvas = CanvasFactory::Headless(width, height, error);
    return canvas.get();
}

std::optional<Picture> RenderSystem::RenderToPicture(Camera& camera, int width, int height,
                                                     bool withOverlays, std::string* error) {
    Canvas* target = CanvasOfSize(captureCanvas_, width, height, error);
    if (!target) return std::nullopt;
    Canvas& canvas = *target;
    Canvas::Impl& impl = canvas.impl();
    impl.BeginFrame();
    // Transparent first: the picture keeps the alpha the camera's background leaves.
    canvas.Clear(Color::clear());
    // DrawScene asks the camera for its view, so the target size must be set before it and cleared
    // after. Any size set earlier is not brought back.
    camera.SetTargetSize(std::make_pair(width, height));
    DrawScene(canvas, {&camera}, withOverlays);
    camera.SetTargetSize(std::nullopt);
    auto picture = impl.ReadPixels(error);
    impl.EndFrame();
    return picture;
}

// Draws one object and its children through the given view, which also sets the picture's size. No
// camera, culling mask or overlay takes part.
std::optional<Picture> RenderSystem::RenderObjectToPicture(const GameObject& root,
                                                           const CameraView& view,
                                                           float outlinePixels,
                                                           std::string* error) {
    Canvas* target = CanvasOfSize(objectCanvas_, view.pixelWidth, view.pixelHeight, error);
    if (!target) return std::nullopt;
    Canvas& canvas = *target;
    Canvas::Impl& impl = canvas.impl();
    impl.BeginFrame();
    canvas.Clear(Color::clear());
    canvas.SetSaturation(1);
    canvas.SetOutlinePixels(outlinePixels);
    std::vector<DrawItem> items;
    CollectRenderers(root, items);
    DrawSorted(canvas, view, items);
    canvas.Flush();
    // The canvas is cached and keeps its outline width, so it is put back to 0 after drawing.
    canvas.SetOutlinePixels(0);
    auto picture = impl.ReadPixels(error);
    impl.EndFrame();
    return picture;
}

// With a main camera, the picture is drawn afresh through that camera alone, plus overlays; other
// cameras do not appear in it. Otherwise the frame's own pixels are read.
std::optional<Picture> RenderSystem::CaptureScreen(std::string* error) {
    if (Camera* camera = Camera::main())
        return RenderToPicture(*camera, screenWidth(), screenHeight(), true, error);
    if (drawOnlyCaptures_ && canvas_) {
        // The frame was not drawn: draw it now, as the frame loop would have.
        if (window_) window_->BeginFrame();
        // Render returns at once while this flag is set, so it is lowered for a single call.
        drawOnlyCaptures_ = false;
        Render();
        drawOnlyCaptures_ = true;
    }
    return ReadFrame(error);
}

std::optional<Picture> RenderSystem::ReadFrame(std::string* error) {
    if (!canvas_) {
        if (error) *error = "nothing is drawn without a target";
        return std::nullopt;
    }
    Canvas::Impl& impl = canvas_->impl();
    // The window's renderer reads in real pixels only with its logical size lifted.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(impl.renderer, &lw, &lh);
    if (lw || lh) SDL_RenderSetLogicalSize(impl.renderer, 0, 0);
    SDL_GetRendererOutputSize(impl.renderer, &impl.width, &impl.height);
    auto picture = impl.ReadPixels(error);
    // Put back even when the read failed, so later frames keep the window's scaling.
    if (lw || lh) SDL_RenderSetLogicalSize(impl.renderer, lw, lh);
    return picture;
}

}  // namespace crashlab
