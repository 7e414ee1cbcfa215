#include "levels/GroundTint.h"

#include <algorithm>

#include "levels/CustomizeManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace crashlab {

void GroundTint::Awake() {
    if (auto* sprite = GetComponent<SpriteRenderer>()) {
        own_ = sprite->color;
        hasOwn_ = true;
    }
}

void GroundTint::Apply() {
    auto* sprite = GetComponent<SpriteRenderer>();
    if (!sprite || !hasOwn_) return;
    const crashlab::GroundColor* chosen = CustomizeManager::GroundColor();
    if (!chosen || chosen->levelOwn) {
        sprite->color = own_;
        return;
    }
    auto tint = [this](float channel) { return std::clamp(channel * shade, 0.0f, 1.0f); };
    sprite->color = {tint(chosen->color.r), tint(chosen->color.g), tint(chosen->color.b), own_.a};
}

void GroundTint::Start() {
    change_ = CustomizeManager::onChangeGroundColor.Subscribe([this] { Apply(); });
    Apply();
}

void GroundTint::OnDestroy() {
    if (change_) CustomizeManager::onChangeGroundColor.Unsubscribe(change_);
    change_ = {};
}

}  // namespace crashlab
