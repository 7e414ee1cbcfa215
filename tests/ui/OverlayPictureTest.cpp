// The busy overlay and a message box as the player sees them, drawn headless at the reference
// size. Set CRASHLAB_PICTURES to a folder to keep the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Camera.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UIRenderPass.h"
#include "ui/LoadingUI.h"
#include "ui/MessageBox.h"

namespace crashlab::testing {
namespace {

// Renders a small scene, a sky gradient seen by the main camera, on an off-screen 1280x720 canvas
// and judges the UI by the brightness of single pixels. SetUp has to obtain the canvas before
// anything is drawn, and each test calls Take after the frames that should have brought its UI up.
// Take returns the captured picture for comparison and, when the environment variable names a
// folder, also writes it there as a PNG. TearDown gives the settings store no path, so it no
// longer points into this test's scratch folder.
class OverlayPictureTest : public EngineTest {
  protected:
    ScratchDir dir;
    RenderSystem render{engine};
    void SetUp() override {
        SettingsStore::UseSharedFile(dir / "settings.db");
        std::string error;
        ASSERT_TRUE(render.UseHeadlessCanvas(1280, 720, &error)) << error;
        UIRenderPass::EnsureFor(engine);
        GameObject::Create("Sky")->AddComponent<BackgroundGradient>();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<Camera>();
    }
    void TearDown() override { SettingsStore::UseSharedFile(std::nullopt); }

    Picture Take(const std::string& name) {
        std::string error;
        auto picture = render.CaptureScreen(&error);
        // This is EXPECT and not ASSERT because a fatal assertion can only be used in a function
        // that returns void.
        EXPECT_TRUE(picture) << error;
        if (!picture) return {};
        if (const char* folder = std::getenv("CRASHLAB_PICTURES")) {
            auto png = EncodePng(*picture, &error);
            EXPECT_TRUE(png) << error;
            if (png)
                Files::AtomicSave(std::filesystem::path(folder) / (name + ".png"),
                                  std::as_bytes(std::span(*png)));
        }
        return *picture;
    }
    static float Brightness(const Picture& p, int x, int y) {
        const Rgba c = p.At(x, y);
        // The plain mean of the three channels, alpha left out. Dividing by 3.0f keeps the
        // fraction that an integer division would drop.
        return (c.r + c.g + c.b) / 3.0f;
    }
};

TEST_F(OverlayPictureTest, TheBusyOverlayDimsTheScreenAndShowsCancelOnlyAfterTenSeconds) {
    Frame();
    const Picture before = Take("before");
    auto* busy = GameObject::Create("LoadingUI")->AddComponent<LoadingUI>();
    busy->ShowLoading("Uploading your level...", [] {});
    Frame();
    const Picture waiting = Take("busy_overlay");
    // The point (40, 40) is near a corner, away from the panel, so it shows the shade alone. A
    // corner of brightness 200 must fall below 140.
    EXPECT_LT(Brightness(waiting, 40, 40), Brightness(before, 40, 40) * 0.7f);
    // One long step passes the ten-second wait, and the plain frame after it runs before the
    // capture so that the picture shows the settled state.
    Frame(10.5);
    Frame();
    const Picture cancel = Take("busy_overlay_cancel");
    // The Cancel button sits low on the panel: that spot changes only once it shows.
    EXPECT_NE(Brightness(cancel, 640, 440), Brightness(waiting, 640, 440));
}

TEST_F(OverlayPictureTest, AMessageBoxWithInputAndPricedOk) {
    auto* boxes = GameObject::Create("MessageBoxManager")->AddComponent<MessageBoxManager>();
    boxes->ShowMessage(MessageBoxConfig()
                           .SetText("Name your level before you upload it.")
                           .SetInputField(true)
                           .SetDefaultInputText("My level")
                           .SetOkButtonWithCoin(true)
                           .SetOkButtonWithCoinText("UPLOAD")
                           .SetOkButtonWithCoinValue("10000")
                           .SetCancelButton(true));
    Frames(40);
    const Picture shown = Take("message_box");
    EXPECT_LT(Brightness(shown, 40, 40), 120);  // the shade dims the screen around the box
}

}  // namespace
}  // namespace crashlab::testing
