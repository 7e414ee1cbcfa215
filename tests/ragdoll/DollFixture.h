#pragma once
// A doll scene for the doll tests: the stored settings in a scratch file, the components
// registered, a silent audio output, a game controller that builds nothing by itself, a game-time
// service that only counts slow motions, and a fourteen-part doll built in code. The doll is
// nested as a posed doll is (the hip the root body, every part below the part it hangs from),
// its bodies kinematic until the launch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "gameplay/GameController.h"
#include "levels/GameTimeService.h"
#include "levels/Ground.h"
#include "levels/LevelsComponents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsContent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderContent.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Settings.h"
#include "progression/PlayerPersistentData.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollPart.h"
#include "ragdoll/RagdollComponents.h"
#include "ragdoll/Vehicle.h"

namespace crashlab::testing {

// Stands in for the game-time manager: counts the slow motions asked for and leaves time alone,
// so a test's clock stays simple.
class CountingGameTime : public GameTimeService {
  public:
    int slows = 0;
    float lastSlow = 0;
    void normalTime() override {}
    void slowTime(float time) override {
        ++slows;
        lastSlow = time;
    }
    void StopTime() override {}
};

struct PartShape {
    const char* name;
    const char* parent;  // "" for the hip
    Vector3 pivot;       // local to the parent part (the hip: local to the doll)
    Vector3 center;      // of the box, local to the pivot
    Vector3 size;
};

// Standing, about seven units tall, the feet's soles at y = 0 of the doll.
inline const std::vector<PartShape>& DollShapes() {
    static const std::vector<PartShape> shapes = {
        {"Hip", "", {0, 3.2f, 0}, {0, 0, 0}, {1.2f, 0.8f, 1}},
        {"Spine", "Hip", {0, 0.4f, 0}, {0, 0.4f, 0}, {1, 0.8f, 1}},
        {"Chest", "Spine", {0, 0.8f, 0}, {0, 0.5f, 0}, {1.2f, 1, 1}},
        {"Head", "Chest", {0, 1, 0}, {0, 0.6f, 0}, {1, 1, 1}},
        {"LeftArm", "Chest", {-0.2f, 0.9f, 0}, {0, -0.5f, 0}, {0.4f, 1, 1}},
        {"LeftHand", "LeftArm", {0, -1, 0}, {0, -0.4f, 0}, {0.35f, 0.8f, 1}},
        {"RightArm", "Chest", {0.2f, 0.9f, 0}, {0, -0.5f, 0}, {0.4f, 1, 1}},
        {"RightHand", "RightArm", {0, -1, 0}, {0, -0.4f, 0}, {0.35f, 0.8f, 1}},
        {"LeftLeg", "Hip", {-0.3f, -0.3f, 0}, {0, -0.6f, 0}, {0.45f, 1.2f, 1}},
        {"LeftKnee", "LeftLeg", {0, -1.2f, 0}, {0, -0.6f, 0}, {0.4f, 1.2f, 1}},
        {"LeftFoot", "LeftKnee", {0, -1.2f, 0}, {0.2f, -0.1f, 0}, {0.6f, 0.2f, 1}},
        {"RightLeg", "Hip", {0.3f, -0.3f, 0}, {0, -0.6f, 0}, {0.45f, 1.2f, 1}},
        {"RightKnee", "RightLeg", {0, -1.2f, 0}, {0, -0.6f, 0}, {0.4f, 1.2f, 1}},
        {"RightFoot", "RightKnee", {0, -1.2f, 0}, {0.2f, -0.1f, 0}, {0.6f, 0.2f, 1}},
    };
    return shapes;
}

// A vehicle that remembers what the doll asked of it.
class RecordingVehicle : public Vehicle {
  public:
    int starts = 0;
    int stops = 0;
    float amount = -1;
    Doll* rider = nullptr;
    void startEngine(float power, Doll* doll) override {
        ++starts;
        amount = power;
        rider = doll;
    }
    void stopEngine() override { ++stops; }
};

class DollTest : public EngineTest {
  protected:
    static constexpr int kDollLayer = 8;
    static constexpr int kGroundLayer = 9;
    static constexpr float kStep = 1.0f / 60.0f;

    ScratchDir dir;
    AudioDevice audio{engine, SilentOutput()};
    TemplateLibrary library{CRASHLAB_TEST_FIXTURES};  // the fixture templates
    PlayerPersistentData* playerData = nullptr;
    CountingGameTime* gameTime = nullptr;
    GameController* gc = nullptr;
    std::shared_ptr<const AudioClip> clip = Tone("Scream");

    static AudioDeviceOptions SilentOutput() {
        AudioDeviceOptions options;
        options.output = AudioOutput::Silent;
        return options;
    }
    // A second of quiet tone: long enough to still play when a test looks.
    static std::shared_ptr<const AudioClip> Tone(std::string name) {
        std::vector<float> samples(44100);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.1f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 *
                                                            static_cast<double>(i) / 44100));
        return AudioClip::FromFloat(std::move(name), 1, 44100, std::move(samples));
    }

    void SetUp() override {
        ComponentRegistry& registry = ComponentRegistry::Global();
        RegisterPhysicsComponents(registry);
        RegisterRenderComponents(registry);
        RegisterAudioComponents(registry);
        RegisterLevelsComponents(registry);
        RegisterRagdollComponents(registry);
        SettingsStore::UseSharedFile(dir / "settings.db");
        Physics::IgnoreLayerCollision(kDollLayer, kDollLayer);
        playerData = GameObject::Create("PlayerData")->AddComponent<PlayerPersistentData>();
        gameTime = GameObject::Create("GameTime")->AddComponent<CountingGameTime>();
        GameObject* controller = GameObject::Create("GameController");
        controller->SetActive(false);
        gc = controller->AddComponent<GameController>();
        gc->buildOnStart = false;
        gc->ejectButton = GameObject::Create("EjectButton", &controller->transform());
        controller->SetActive(true);
    }
    void TearDown() override {
        Physics::IgnoreLayerCollision(kDollLayer, kDollLayer, false);
        SettingsStore::UseSharedFile(std::nullopt);
    }

    // The doll with its fields set before it wakes (`tune` may change them) and its ground links.
    // Not yet started: run a frame before using what Start sets up.
    Doll* MakeDoll(Vector3 at = {0, 0, 0}, const std::function<void(Doll&)>& tune = {}) {
        Doll* doll = BuildDoll(at, tune);
        // As the controller does with every doll it makes: each part leads on to those below it.
        GameController::createGDLinks(&doll->transform());
        return doll;
    }
    Doll* BuildDoll(Vector3 at, const std::function<void(Doll&)>& tune) {
        BuildScope scope;
        GameObject* root = GameObject::Create("Doll");
        root->transform().SetPosition(at);
        Doll* doll = root->AddComponent<Doll>();
        doll->mainColor = {0.9f, 0.8f, 0.3f, 1};
        doll->alterColor = {0.6f, 0.5f, 0.2f, 1};
        doll->partBreakForce = 50;
        doll->partJointBreakForce = 1000000;
        doll->minDamage = 10;
        doll->pushForce = 100;
        doll->springForce = 40;
        doll->holderBreakForce = 500;
        doll->groundLayer = 1 << kGroundLayer;
        doll->dollAudioPrefab = TemplateRef("test_doll_audio", &library);
        doll->ouchClip = Tone("Ouch");
        doll->screamClip = clip;
        std::map<std::string, Transform*> placed;
        for (const PartShape& shape : DollShapes()) {
            Transform* parent = shape.parent[0] ? placed.at(shape.parent) : &root->transform();
            GameObject* part = GameObject::Create(shape.name, parent);
            part->layer = kDollLayer;
            part->transform().SetLocalPosition(shape.pivot);
            auto* body = part->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
            auto* box = part->AddComponent<BoxCollider>();
            box->SetCenter(shape.center);
            box->SetSize(shape.size);
            if (shape.parent[0]) {
                auto* hinge = part->AddComponent<HingeJoint>();
                hinge->SetConnectedBody(
                    placed.at(shape.parent)->gameObject()->GetComponent<Rigidbody>());
            }
            AddSprite(part, "Sprite", shape.center);
            AddSprite(part, "Joint", {});
            GameObject::Create("BleedPoint", &part->transform());
            AddSprite(part, "bone", shape.center);
            placed[shape.name] = &part->transform();
        }
        // A sprite that keeps its own look.
        AddSprite(placed.at("Chest")->gameObject(), "rrr", {})->color = Color::black();
        GameObject* grip = GameObject::Create("GripHand", placed.at("RightHand"));
        grip->transform().SetLocalPosition({0, -0.8f, 0});
        doll->Holders.emplace_back(&grip->transform());
        grip = GameObject::Create("GripFoot", placed.at("RightFoot"));
        grip->transform().SetLocalPosition({0.2f, -0.1f, 0});
        doll->Holders.emplace_back(&grip->transform());
        doll->pushStart = GameObject::Create("PushStart", &root->transform());
        doll->pushStart->transform().SetLocalPosition({-0.8f, 3.2f, 0});
        doll->pushEnd = GameObject::Create("PushEnd", &root->transform());
        doll->pushEnd->transform().SetLocalPosition({1.2f, 3.7f, 0});
        doll->scream =
            GameObject::Create("Scream", &root->transform())->AddComponent<AudioSource>();
        doll->scream->SetLoop(true);
        doll->ouch = GameObject::Create("Ouch", &root->transform())->AddComponent<AudioSource>();
        if (tune) tune(*doll);
        return doll;
    }

    static SpriteRenderer* AddSprite(GameObject* part, const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name, &part->transform());
        go->transform().SetLocalPosition(at);
        auto* sprite = go->AddComponent<SpriteRenderer>();
        sprite->sortingOrder = 77;
        return sprite;
    }

    // A static floor on the ground layer whose top face is at `top`.
    static GameObject* Floor(float top = 0) {
        GameObject* floor = GameObject::Create("Floor");
        floor->layer = kGroundLayer;
        floor->transform().SetPosition({0, top - 0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({400, 1, 1});
        floor->AddComponent<Ground>();
        return floor;
    }

    // A new contact with `other` as the physics layer reports it, with one contact point.
    static Collision ContactWith(GameObject* other, Vector3 relativeVelocity, Vector3 at = {}) {
        Collision contact;
        contact.collider = other->GetComponent<Collider>();
        contact.gameObject = other;
        contact.transform = &other->transform();
        contact.relativeVelocity = relativeVelocity;
        contact.contacts.push_back(ContactPoint{at, {0, 1, 0}, nullptr, nullptr, 0});
        return contact;
    }

    void Simulating() { gc->SetStateForTests(GAMESTATE::SIMULATING); }
    // Launches a started doll in a simulating run, as the controller does.
    void Launch(Doll* doll, float amount = 1, Vehicle* vehicle = nullptr) {
        gc->currentDoll = doll;
        doll->StartSimulate(amount, vehicle);
        Simulating();
    }
    // Every part floats where it is: no gravity, no motion.
    static void Weightless(Doll* doll) {
        for (auto& [name, part] : doll->parts) {
            part->rigidbody->SetUseGravity(false);
            part->rigidbody->SetVelocity({});
            part->rigidbody->SetAngularVelocity({});
        }
    }
    static Rigidbody* HipBody(Doll* doll) { return doll->hip->rigidbody.get(); }
    static HingeJoint* Hinge(Doll* doll, const std::string& part) {
        return doll->parts.at(part)->partHingeJoint.get();
    }
    const Score& score() const { return gc->score; }
};

}  // namespace crashlab::testing
