#include "gameplay/GameTimeManager.h"

#include "gameplay/GameController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"

namespace crashlab {
namespace {

// Sounds drop in pitch less than time slows: half speed plays at three quarters pitch.
constexpr float kSlowPitchFactor = 1.5f;

bool Simulating() {
    GameController* controller = GameController::instance();
    return controller && controller->State() == GAMESTATE::SIMULATING;
}

void SetSaturation(float value) {
    if (RenderSystem* render = RenderSystem::Current()) render->SetSaturation(value);
}

}  // namespace

GameTimeManager* GameTimeManager::instance() {
    return dynamic_cast<GameTimeManager*>(GameTimeService::instance());
}

void GameTimeManager::Start() {
    Time::SetFixedDeltaTime(fixedDeltaTime);
}

void GameTimeManager::normalTime() {
    Time::SetTimeScale(globalTime);
    Time::SetFixedDeltaTime(fixedDeltaTime);
    SetSaturation(1);
    if (Simulating()) OnGameTimeChange(globalTime);
}

void GameTimeManager::slowTime(float time) {
    StopCoroutine(cSlow);
    cSlow = StartCoroutine(coroSlowTime(time));
    if (Simulating()) OnGameTimeChange(slowAmount * kSlowPitchFactor);
}

void GameTimeManager::StopTime() {
    Time::SetTimeScale(0);
}

void GameTimeManager::Update() {
    if (Input::GetKeyDown(KeyCode::KeypadMinus)) ApplySlowTime();
    if (Input::GetKeyDown(KeyCode::KeypadPlus)) normalTime();
}

void GameTimeManager::ApplySlowTime() {
    Time::SetTimeScale(globalTime * slowAmount);
    Time::SetFixedDeltaTime(fixedDeltaTime * slowAmount);
    SetSaturation(kSlowSaturation);
}

Routine GameTimeManager::coroSlowTime(float time) {
    ApplySlowTime();
    co_await WaitForSeconds(time);
    cSlow = {};
    normalTime();
}

}  // namespace crashlab
