/*
 * Builds a small on-screen frame-rate readout and refreshes it from a running count. Awake creates
 * the root, plate and label; Update then follows the developer mode, adds up frames and unscaled
 * time, and writes a reading when an interval is full. Only the created root is hidden, not this
 * component's own object, so Update can go on polling the mode.
 */
#include "services/FrameRateCounter.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "services/DeveloperMode.h"

namespace crashlab {

// An empty or negative span reads 0 instead of dividing by zero; 31 frames in 0.51 seconds is
// 60.78 and reads 61.
int FrameRateCounter::Rate(int frames, double seconds) {
    if (frames <= 0 || seconds <= 0) return 0;
    return static_cast<int>(std::lround(frames / seconds));
}

void FrameRateCounter::Awake() {
    GameObject* rootObject = GameObject::Create("FrameRateRoot", &transform());
    auto* root = rootObject->AddComponent<UIRoot>();
    root->sortingOrder = 110;  // over the advert card too: it measures the whole game
    root->keepClearOfBottomStrip = false;
    auto* plate =
        GameObject::Create("FrameRate", &rootObject->transform())->AddComponent<UISprite>();
    plate->color = Color::FromRGBA8(0x2B, 0x2D, 0x42, 200);
    plate->cornerRadius = 6;
    plate->raycastTarget = false;
    // Small, in the top-left corner: it covers no more than the edge of the screens' top rows.
    plate->Place(UIAnchor::TopLeft, {4, -1});
    plate->SetSize(100, 23);
    auto* label = GameObject::Create("Label", &plate->transform())->AddComponent<UILabel>();
    label->SetFontSize(18);
    label->color = Color::FromRGBA8(0x8C, 0xF0, 0x7A);
    label->SetSize(92, 23);
    label->raycastTarget = false;
    label->SetText("FPS --");
    root_ = rootObject;
    label_ = label;
    root_->SetActive(DeveloperMode::Enabled());
}

void FrameRateCounter::Update() {
    const bool on = DeveloperMode::Enabled();
    if (root_ && root_->activeSelf() != on) root_->SetActive(on);
    // Dropping the partial count makes the first reading after switching on cover only frames
    // counted since then.
    if (!on) {
        frames_ = 0;
        seconds_ = 0;
        return;
    }
    ++frames_;
    seconds_ += Time::unscaledDeltaTime();
    // The small allowance keeps rounding in the summed frame times from delaying a reading by a
    // frame: 0.4999995 counts as full.
    if (seconds_ + 1e-6 < kInterval) return;
    if (label_) label_->SetText("FPS " + std::to_string(Rate(frames_, seconds_)));
    frames_ = 0;
    seconds_ = 0;
}

std::string FrameRateCounter::text() const {
    return label_ ? label_->text() : std::string();
}

bool FrameRateCounter::shown() const {
    return root_ && root_->activeInHierarchy();
}

}  // namespace crashlab
