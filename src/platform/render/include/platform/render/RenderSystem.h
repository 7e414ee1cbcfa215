#pragma once
// Draws the game each frame (the engine's render step): every enabled camera in ascending depth,
// each with the renderers it sees in sort order (see Renderer.h), then the overlays (the UI).
// The same code draws into the window's renderer, into a headless software canvas, or into an
// off-screen picture for captures.
//
// The world is drawn with the saturation set here (slow motion lowers it a little); overlays
// are always drawn at full colour.
//
// One render system serves one engine; the newest one alive is RenderSystem::Current(), which
// Screen reads.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Picture.h"

namespace crashlab {

class Camera;
class Canvas;
class GameObject;
struct CameraView;
class RenderOverlay;
class Window;

class RenderSystem final : public EngineSystem {
  public:
    // Registers with the engine; draws nothing until it has a target.
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Current();

    // Draws into the window's renderer: its real window or its headless canvas. A headless window
    // without a canvas gives no target; frames are then skipped.
    void AttachWindow(Window& window);
    // Draws into an off-screen software canvas of its own (tests, benchmarks).
    bool UseHeadlessCanvas(int width, int height, std::string* error = nullptr);
    void Detach();
    bool hasTarget() const { return canvas_ != nullptr; }

    // Scripted headless runs that only save pictures: frames are not drawn into the target at
    // all, only the captures are drawn (CaptureScreen draws what the frame would have shown).
    void SetDrawOnlyCaptures(bool value) { drawOnlyCaptures_ = value; }
    bool drawOnlyCaptures() const { return drawOnlyCaptures_; }

    // The target's size in pixels, or the game's logical size without a target.
    int screenWidth() const;
    int screenHeight() const;

    // Saturation of the game world, 0 (grey) to 1 (as drawn).
    float saturation() const { return saturation_; }
    void SetSaturation(float value);

    // The UI hook: overlays draw after every camera, lowest order first (equal orders in the
    // order they were added). The caller keeps ownership and removes the overlay before it dies.
    void AddOverlay(RenderOverlay* overlay, int order = 0);
    void RemoveOverlay(RenderOverlay* overlay);

    void Render() override;

    // Renders one camera once into a new picture of width × height (alpha as the camera's
    // background leaves it), optionally with the overlays on top.
    std::optional<Picture> RenderToPicture(Camera& camera, int width, int height,
                                           bool withOverlays = false, std::string* error = nullptr);
    // Renders `root` and the active objects below it, and nothing else, through `view` into a
    // new transparent picture of the view's pixel size: an item's picture made from a copy that
    // is kept out of the scene (under an inactive holder, so nothing in it wakes) draws as it
    // would in the world. Shapes get outlines of `outlinePixels` (0: the target's rule).
    std::optional<Picture> RenderObjectToPicture(const GameObject& root, const CameraView& view,
                                                 float outlinePixels = 0,
                                                 std::string* error = nullptr);
    // The screen as the player sees it: the main camera and the overlays at the screen's size,
    // rendered off-screen in software (so captures are the same on every machine). Without a
    // main camera, the frame last drawn into the target.
    std::optional<Picture> CaptureScreen(std::string* error = nullptr);
    // What the target holds now (call before the window presents).
    std::optional<Picture> ReadFrame(std::string* error = nullptr);

  private:
    void DrawScene(Canvas& canvas, const std::vector<Camera*>& cameras, bool withOverlays);
    static Canvas* CanvasOfSize(std::unique_ptr<Canvas>& canvas, int width, int height,
                                std::string* error);

    struct OverlayEntry {
        RenderOverlay* overlay;
        int order;
    };

    Engine& engine_;
    std::unique_ptr<Canvas> canvas_;
    // Kept between captures of one size, with the pictures it has painted; object pictures have
    // one of their own, so making them does not cost the screen captures their painted shapes.
    std::unique_ptr<Canvas> captureCanvas_;
    std::unique_ptr<Canvas> objectCanvas_;
    Window* window_ = nullptr;
    bool drawOnlyCaptures_ = false;
    float saturation_ = 1;
    std::vector<OverlayEntry> overlays_;
    RenderSystem* previous_ = nullptr;
};

}  // namespace crashlab
