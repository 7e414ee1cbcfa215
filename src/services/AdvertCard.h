#pragma once
// The local advert provider: instead of a real advert, a full-screen card that plays for a few
// seconds of real time. The player may close it at any moment, which counts as not watched; once
// the time is up the card offers to finish, and only that press counts as watched. The card never
// finishes by itself, so nothing is ever granted without the player's act.
//
// Keys beside the buttons: Enter finishes (once the time is up), Escape closes.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class UIButton;
class UIFilledSprite;
class UILabel;

enum class AdvertKind { Rewarded, Interstitial };

class AdvertCard : public Behaviour {
  public:
    static constexpr float kDefaultSeconds = 3;

    // Builds the card on a new object of its own (with its own interface root above every other)
    // and starts it. `onEnd(true)` when the player finished it, `onEnd(false)` when closed; once.
    static AdvertCard* Open(AdvertKind kind, const std::string& placement, float seconds,
                            std::function<void(bool watched)> onEnd);

    AdvertKind kind = AdvertKind::Rewarded;
    std::string placement;
    float seconds = kDefaultSeconds;
    float elapsed = 0;  // real seconds shown

    bool CanFinish() const { return elapsed >= seconds; }
    // What the buttons do.
    void Finish();
    void Close();

    void Update() override;
    void OnDestroy() override;

  private:
    void End(bool watched);
    std::function<void(bool)> onEnd_;
    Ref<UIButton> finishButton_;
    Ref<UIFilledSprite> progress_;
    Ref<UILabel> timeLabel_;
    bool ended_ = false;
};

}  // namespace crashlab
