#include "ui/PowerBar.h"

#include <algorithm>

#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UITweener.h"
#include "progression/GameFlowData.h"

namespace crashlab {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool PointerOverInterface(Vector2 screenPoint) {
    for (const UIRoot* root : UIRoot::All())
        if (root->IsOverUI(screenPoint)) return true;
    return false;
}

}  // namespace

float PowerBar::Value() const {
    return imageSprite ? imageSprite->fillAmount : 0;
}

void PowerBar::Value(float amount) {
    if (imageSprite) imageSprite->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

void PowerBar::Start() {
    if (!gc) gc = GameController::Instance();
    Value(0);
    down = false;
    prepare();
}

void PowerBar::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) dismountDown();
    if (Input::GetKeyUp(KeyCode::Space)) dismountUp();
    if (worldPressLaunches) {
        if (Input::GetMouseButtonDown(0) && !PointerOverInterface(Input::mousePosition())) {
            mouseHold_ = true;
            dismountDown();
        }
        if (mouseHold_ && Input::GetMouseButtonUp(0)) {
            mouseHold_ = false;
            dismountUp();
        }
    }
    if (!down) return;
    float fill = Value() + Time::deltaTime() * static_cast<float>(side) * kSweepSpeed;
    fill = std::clamp(fill, 0.0f, 1.0f);
    Value(fill);
    if (fill >= 1) side = -1;
    if (fill <= 0) side = +1;
}

void PowerBar::dismountDown() {
    down = true;
}

void PowerBar::dismountUp() {
    if (!down) return;  // a release without its press (a key held over a scene change)
    down = false;
    if (gc) gc->startSimulate(Value());
}

void PowerBar::resetDismount() {
    if (gc) gc->resetSimulate();
}

void PowerBar::readyDismount() {
    if (gc) gc->readySimulate();
}

void PowerBar::prepare() {
    Value(0);
    if (showReset_) StopCoroutine(showReset_);
    showReset_ = {};
    Show(face, true);
    Show(dismount, true);
    if (dismountPulse) {
        dismountPulse->SetEnabled(true);
        dismountPulse->ResetToBeginning();
        dismountPulse->PlayForward();
    }
    Show(reset, false);
    Show(end, false);
    Show(ready, false);
}

void PowerBar::propsplacing() {
    Show(face, true);
    Show(dismount, false);
    Show(reset, false);
    Show(ready, true);
}

void PowerBar::simulating() {
    if (dismountPulse) dismountPulse->SetEnabled(false);
    Show(face, false);
    Show(dismount, false);
    Show(ready, false);
    if (showReset_) StopCoroutine(showReset_);
    showReset_ = StartCoroutine(coroShowReset());
}

Routine PowerBar::coroShowReset() {
    co_await WaitForSeconds(kShowResetAfter);
    showReset_ = {};
    ShowReset();
}

void PowerBar::ShowReset() {
    const GameFlowData* flow = GameFlowData::Instance();
    const bool online = flow && flow->currentPlayMode == PlayMode::OnlineLevel;
    Show(online ? end : reset, true);
}

}  // namespace crashlab
