#pragma once
// Small physics scenes for the physics tests: a ground, boxes, and a behaviour that counts the
// contact callbacks it hears.
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab::testing {

// Records contact callbacks; keeps the last Collision it was given.
class ContactLog : public Behaviour {
  public:
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int jointBreaks = 0;
    float breakForce = 0;
    Collision lastEnter;
    std::vector<std::string> order;  // "Enter:<other>", ...
    std::function<void(const Collision&)> onEnter;

    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        lastEnter = c;
        order.push_back("Enter:" + c.collider->name());
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision& c) override {
        ++collisionExit;
        order.push_back("Exit:" + c.collider->name());
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        order.push_back("TriggerEnter:" + other.name());
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider& other) override {
        ++triggerExit;
        order.push_back("TriggerExit:" + other.name());
    }
    void OnJointBreak(float force) override {
        ++jointBreaks;
        breakForce = force;
    }
};

class PhysicsTest : public EngineTest {
  protected:
    static constexpr float kStep = 1.0f / 60.0f;

    // One physics step per frame at the default step length.
    void Steps(int n) { Frames(n, 1.0 / 60.0); }

    // A wide static slab whose top face is at `top`.
    GameObject* Ground(float top = 0, int layer = 0, float width = 100) {
        GameObject* g = GameObject::Create("Ground");
        g->layer = layer;
        g->transform().SetPosition({0, top - 0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({width, 1, 1});
        return g;
    }

    GameObject* Box(const std::string& name, Vector3 position, float mass = 1,
                    Vector3 size = {1, 1, 1}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }

    static Rigidbody* Body(GameObject* go) { return go->GetComponent<Rigidbody>(); }
    static ContactLog* Log(GameObject* go) {
        auto* l = go->GetComponent<ContactLog>();
        return l ? l : go->AddComponent<ContactLog>();
    }
};

}  // namespace crashlab::testing
