#include "gameplay/GameplayScene.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorModeData.h"
#include "editor/play/EditorLimits.h"
#include "gameplay/GameController.h"
#include "gameplay/GameTimeManager.h"
#include "gameplay/MissionProgressService.h"
#include "gameplay/ReplaysData.h"
#include "gameplay/RunKeys.h"
#include "gameplay/UnlockProgressService.h"
#include "levels/Ground.h"
#include "levels/Level.h"
#include "levels/RandomHexagon.h"
#include "levels/SkyBackground.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/GameFlowData.h"
#include "progression/HalloweenMissionController.h"
#include "progression/OnlineBonusController.h"
#include "progression/PlayerPersistentData.h"
#include "ragdoll/Doll.h"

namespace crashlab {
namespace {

constexpr std::string_view kParticlesManager = "effects/particles_manager";
constexpr std::string_view kFallbackLevel = "testground";

// A little closer than the default view: the doll fills about a quarter of the height.
constexpr float kViewHalfHeight = 16;
// The doll sits a little left of centre, since runs go to the right...
constexpr float kLeadAhead = 5;
// ...and the view never sinks so low that the ground (y = 0) leaves the lower fifth.
constexpr float kLowestCentre = kViewHalfHeight - 6;
constexpr float kCameraDepth = -10;
// What a level built from a document adds to its map's bounds on every side.
constexpr float kEditorBoundMargin = 50;

// Templates of the run scene itself (the effects manager, levels that are not in the catalogue).
// Read again for every scene, so an edited file shows on the next run.
TemplateLibrary& SceneTemplates() {
    static TemplateLibrary library;
    return library;
}

std::vector<std::pair<std::string, std::function<void(GameController&)>>>& SceneBuilders() {
    static std::vector<std::pair<std::string, std::function<void(GameController&)>>> builders;
    return builders;
}

// The height of the level's ground below `at`, or 0 (the built-in levels' ground line) when there
// is none: a doll down in a pit keeps the pit's floor in view.
float GroundBelow(Vector3 at) {
    int mask = LayerMasks::AllLayers;
    for (int layer : {kDollLayer, kVehicleLayer, kVehicleSideLayer, kBloodLayer})
        mask &= ~(1 << layer);
    for (const RaycastHit& hit : Physics::RaycastAll({at.x, at.y + 1, 0}, {0, -1, 0}, 200, mask,
                                                     QueryTriggerInteraction::Ignore))
        if (hit.collider && hit.collider->GetComponentInParent<Ground>()) return hit.point.y;
    return 0;
}

// The panel behind one of the run's labels: shown only while the label has something to say (the
// countdown label stands empty between its digits).
class TextPanel : public Behaviour {
  public:
    void LateUpdate() override {
        auto* panel = GetComponent<UISprite>();
        const Transform* parent = transform().parent();
        const UILabel* text = parent ? parent->gameObject()->GetComponent<UILabel>() : nullptr;
        if (panel) panel->alpha = text && !text->plainText().empty() ? 1.0f : 0.0f;
    }
};

// Keeps the doll in view: centred on the part the camera follows, a little behind it. Gives way
// to a follow camera once one has registered with the controller.
class RunFraming : public Behaviour {
  public:
    void LateUpdate() override {
        const GameController* gc = GameController::Instance();
        if (gc && gc->iCamera) return;
        Doll* doll = gc ? gc->currentDoll.get() : nullptr;
        const Transform* target = doll ? doll->TransformToFollow() : nullptr;
        if (!target) return;
        const Vector3 at = target->position();
        // Built-in levels have their ground at y = 0; a level from a document is built around
        // the doll's start, and its floor is the bottom of its map (its bound, less the margin
        // the level adds).
        float lowest = kLowestCentre;
        const GameFlowData* flow = GameFlowData::Instance();
        if (flow && flow->currentPlayMode != PlayMode::Normal && gc->currentLevel)
            lowest = gc->currentLevel->yBound.x + kEditorBoundMargin + kLowestCentre;
        else
            lowest = std::min(lowest, GroundBelow(at) + kLowestCentre);
        transform().SetPosition({at.x + kLeadAhead, std::max(at.y + 2, lowest), kCameraDepth});
    }
};

// The three groups of decorative elements the controller scatters over the level at every new
// game, in the player's chosen picture: faint, behind the hills' clouds and the ground, a size
// and a shade for each group so they read as depth.
void MakeScatteredElements(GameController& gc) {
    constexpr int kPerGroup = 16;  // a level of 300 x 210 units shows 16 of each
    struct Look {
        float scale;
        Color color;
        int order;
    };
    const Look looks[] = {{1.6f, Color{1, 1, 1, 0.22f}, -38},
                          {1.1f, Color{1, 1, 1, 0.30f}, -37},
                          {0.7f, Color{1, 1, 1, 0.38f}, -36}};
    Ref<RandomHexagon>* groups[] = {&gc.hexaLevel1, &gc.hexaLevel2, &gc.hexaLevel3};
    for (int g = 0; g < 3; ++g) {
        GameObject* group = GameObject::Create("Elements" + std::to_string(g + 1));
        for (int i = 0; i < kPerGroup; ++i) {
            GameObject* element = GameObject::Create("Element", &group->transform());
            element->transform().SetLocalScale({looks[g].scale, looks[g].scale, looks[g].scale});
            auto* sprite = element->AddComponent<SpriteRenderer>();
            sprite->color = looks[g].color;
            sprite->sortingOrder = looks[g].order;
            element->SetActive(false);
        }
        *groups[g] = group->AddComponent<RandomHexagon>();
    }
}

// The level the scene spawns: the flow data's choice. A scene opened without one (started on its
// own) plays the first built-in level; only when the catalogue has none does the run take place
// on the developer test ground, so the scene stays playable.
void ChooseLevel(GameFlowData& flow) {
    if (flow.currentPlayMode != PlayMode::Normal) return;  // built from the level document
    if (flow.levelPrefab && flow.levelPrefab->GetComponent<Level>()) return;
    for (const Ref<CatalogueLevel>& entry : flow.levelList)
        if (entry && entry->GetComponent<Level>()) {
            flow.levelPrefab = entry.get();
            return;
        }
    GameObject* shelf = GameObject::Create("LevelTemplates");
    shelf->SetActive(false);
    std::string error;
    if (Level* level = MakeLevel(kFallbackLevel, &shelf->transform(), &error))
        flow.levelPrefab = level;
    else
        Log::Error("gameplay scene: " + error);
}

void BuildGameplayScene(Scene&) {
    SceneTemplates().Clear();
    SetRunLayerRules();

    // The player's chosen sky, or the level's own (LevelLook).
    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<BackgroundGradient>();
    sky->AddComponent<SkyBackground>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition({0, kLowestCentre, kCameraDepth});
    cameraObject->AddComponent<Camera>()->orthographicSize = kViewHalfHeight;
    cameraObject->AddComponent<RunFraming>();

    GameObject::Create("GameTimeManager")->AddComponent<GameTimeManager>();
    if (!Instantiate(TemplateRef(std::string(kParticlesManager), &SceneTemplates())))
        Log::Error("gameplay scene: no impact effects (template \"" +
                   std::string(kParticlesManager) + "\")");

    if (GameFlowData* flow = GameFlowData::Instance()) ChooseLevel(*flow);

    GameObject* controllerObject = GameObject::Create("GameController");
    auto* gc = controllerObject->AddComponent<GameController>();
    controllerObject->AddComponent<UnlockProgressService>();
    controllerObject->AddComponent<MissionProgressService>();
    gc->explodeAudio = GameObject::Create("ExplodeAudio", &controllerObject->transform())
                           ->AddComponent<AudioSource>();
    Transform* under = &controllerObject->transform();
    // The run's labels: the countdown in the middle, and what the keys do until the in-run
    // screen takes over.
    GameObject* screen = GameObject::Create("RunScreen");
    screen->AddComponent<UIRoot>();
    // Light text on a dark panel that grows with it, as every screen draws its texts: white
    // alone is lost against the day sky.
    auto label = [&](const char* name, UIAnchor anchor, Vector2 offset, float size) {
        auto* text = GameObject::Create(name, &screen->transform())->AddComponent<UILabel>();
        text->Place(anchor, offset);
        text->SetSize(1200, size * 1.5f);
        text->SetFontSize(size);
        text->bold = true;
        text->overflow = UIOverflow::ResizeFreely;
        text->color = Color::FromRGBA8(0xF1, 0xFA, 0xEE);
        text->depth = 1;
        GameObject* panelObject = GameObject::Create("Panel", &text->transform());
        auto* panel = panelObject->AddComponent<UISprite>();
        panelObject->AddComponent<TextPanel>();
        panel->MakePanel();
        panel->SetAnchor(UIAnchor::Stretch);
        const float padX = size * 0.5f, padY = size * 0.1f;
        panel->SetInsets(-padX, -padX, -padY, -padY);
        panel->raycastTarget = false;
        return text;
    };
    gc->lbCount = label("lbCount", UIAnchor::Center, {0, 80}, 160);
    gc->lbCount->gameObject()->SetActive(false);
    auto* keys = controllerObject->AddComponent<RunKeys>();
    keys->powerLabel = label("Power", UIAnchor::Bottom, {0, 100}, 44);
    keys->scoreLabel = label("Score", UIAnchor::Top, {0, -40}, 44);
    keys->hintLabel = label("Keys", UIAnchor::Bottom, {0, 30}, 26);
    for (Ref<GameObject>* button : {&gc->ejectButton, &gc->useKitButton, &gc->propsButton}) {
        const char* name = button == &gc->ejectButton    ? "EjectButton"
                           : button == &gc->useKitButton ? "UseKitButton"
                                                         : "PropsButton";
        GameObject* object = GameObject::Create(name, under);
        object->SetActive(false);
        *button = object;
    }
    MakeScatteredElements(*gc);
    for (auto& [key, builder] : SceneBuilders()) builder(*gc);
}

}  // namespace

void SetRunLayerRules() {
    Physics::IgnoreLayerCollision(kDollLayer, kDollLayer);
    for (int a : {kVehicleLayer, kVehicleSideLayer}) {
        for (int b : {kVehicleLayer, kVehicleSideLayer}) Physics::IgnoreLayerCollision(a, b);
        Physics::IgnoreLayerCollision(a, kDollLayer, a == kVehicleSideLayer);
    }
    // Blood splats are found by queries only; nothing touches them, so they cost no contact tests.
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(kBloodLayer, layer);
}

void RegisterGameplayScene() {
    SceneManager::RegisterScene(std::string(kGameplaySceneName), kGameplaySceneIndex,
                                BuildGameplayScene);
}

void AddGameplaySceneBuilder(std::string key, std::function<void(GameController&)> builder) {
    for (auto& entry : SceneBuilders())
        if (entry.first == key) {
            entry.second = std::move(builder);
            return;
        }
    SceneBuilders().emplace_back(std::move(key), std::move(builder));
}

void CreateRunServices(bool withEditorData) {
    {
        BuildScope scope;  // so flags are set before each service wakes
        if (!GameFlowData::Instance())
            GameObject::Create("GameFlowData")->AddComponent<GameFlowData>();
        if (!PlayerPersistentData::gInstance()) {
            auto* data =
                GameObject::Create("PlayerPersistentData")->AddComponent<PlayerPersistentData>();
            data->dontDestroyOnLoad = true;
        }
        if (!ReplaysData::Instance())
            GameObject::Create("ReplaysData")->AddComponent<ReplaysData>();
        // The seasonal missions and the online bonus's clock start with the game.
        if (!HalloweenMissionController::Instance())
            GameObject::Create("HalloweenMissionController")
                ->AddComponent<HalloweenMissionController>();
        if (!OnlineBonusController::Instance())
            GameObject::Create("OnlineBonusController")->AddComponent<OnlineBonusController>();
        if (withEditorData && !EditorModeData::Instance())
            GameObject::Create("EditorModeData")->AddComponent<EditorModeData>();
    }
    // Level files are read with the scale ranges of the props' own templates.
    if (EditorModeData* editorData = EditorModeData::Instance();
        editorData && editorData->levelValueLimits.scaleById.empty())
        ApplyTemplateScaleLimits(*editorData);
}

Level* MakeLevel(std::string_view name, Transform* parent, std::string* error) {
    auto fail = [error](std::string message) -> Level* {
        if (error) *error = std::move(message);
        return nullptr;
    };
    const std::string templateName = "levels/" + std::string(name);
    if (!TemplateLibrary::IsValidName(templateName))
        return fail("\"" + std::string(name) + "\" is not a level name");
    TemplateLibrary& library = SceneTemplates();
    library.Clear();
    const Template* level = library.Get(templateName);
    if (!level)
        return fail("cannot load the level \"" + std::string(name) +
                    "\": " + library.ErrorOf(templateName));
    GameObject* made = Instantiate(*level, parent);
    Level* model = made ? made->GetComponent<Level>() : nullptr;
    if (!model) {
        if (made) Destroy(made);
        return fail("the template \"" + templateName + "\" has no Level on its root");
    }
    return model;
}

}  // namespace crashlab
