/*
 * Chooses the sky's colours by precedence: a chosen sample that is not the level's own, then a
 * LevelLook, then the chosen sample's colours after all. With none of these the gradient keeps its
 * present colours. Start subscribes to later changes and paints once itself.
 */
#include "levels/SkyBackground.h"

#include "levels/CustomizeManager.h"
#include "levels/LevelLook.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/BackgroundGradient.h"

namespace crashlab {

void SkyBackground::Apply() {
    auto* gradient = GetComponent<BackgroundGradient>();
    if (!gradient) return;
    const crashlab::BackgroundColor* chosen = CustomizeManager::BackgroundColor();
    if (chosen && !chosen->levelOwn) {
        gradient->gradientTop = chosen->gradientTop;
        gradient->gradientBot = chosen->gradientBot;
        return;
    }
    // Returns on the first pass, so one look is used; finding none falls through to the sample.
    for (LevelLook* look : FindObjectsOfType<LevelLook>()) {
        gradient->gradientTop = look->skyTop;
        gradient->gradientBot = look->skyBot;
        return;
    }
    if (chosen) {
        gradient->gradientTop = chosen->gradientTop;
        gradient->gradientBot = chosen->gradientBot;
    }
}

void SkyBackground::Start() {
    change_ = CustomizeManager::onChangeBackgroundColor.Subscribe([this] { Apply(); });
    Apply();
}

void SkyBackground::OnDestroy() {
    // The subscribed callback captures this, so it must not outlive the component.
    if (change_) CustomizeManager::onChangeBackgroundColor.Unsubscribe(change_);
    change_ = {};
}

}  // namespace crashlab
