// The physics layer against bare Bullet on the same scene: a 14-body ragdoll on 13 sprung,
// limited hinges and a 5-body vehicle (chassis, two motor-driven wheels, two parts on fixed
// joints) on a ground, stepped 5400 times at 1/60 s (90 s of play).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace crashlab;

// Both scenes run this many steps. It has to stay a multiple of 600, because
// BM_PhysicsLayerOverBullet steps in chunks of 600 but divides by kSteps.
constexpr int kSteps = 5400;
constexpr float kDt = 1.0f / 60.0f;
// Layer numbers, not masks: the bare scene turns them into group bits with a shift, so 8 becomes
// 256 and 9 becomes 512.
constexpr int kDollLayer = 8;
constexpr int kVehicleLayer = 9;

// One box of the doll, read by both scenes so that they build the same bodies. Positions are
// world-space centres and sizes are full extents. A parent must stand earlier in the table than
// its children, because both constructors look it up among the parts already made.
struct Part {
    const char* name;
    int parent;  // index of the part it hangs from, -1 for the hip
    Vector3 position;
    Vector3 size;
    float mass;
};

// Hip, spine, chest, head, arms, legs and feet, standing 3 m up.
const Part kDoll[] = {
    {"Hip", -1, {0, 4.0f, 0}, {0.5f, 0.3f, 0.3f}, 4},
    {"Spine", 0, {0, 4.35f, 0}, {0.45f, 0.4f, 0.3f}, 3},
    {"Chest", 1, {0, 4.8f, 0}, {0.55f, 0.5f, 0.3f}, 4},
    {"Head", 2, {0, 5.3f, 0}, {0.3f, 0.35f, 0.3f}, 2},
    {"ArmL", 2, {-0.45f, 4.85f, 0}, {0.35f, 0.15f, 0.15f}, 1},
    {"ArmR", 2, {0.45f, 4.85f, 0}, {0.35f, 0.15f, 0.15f}, 1},
    {"ForearmL", 4, {-0.85f, 4.85f, 0}, {0.35f, 0.12f, 0.12f}, 0.8f},
    {"ForearmR", 5, {0.85f, 4.85f, 0}, {0.35f, 0.12f, 0.12f}, 0.8f},
    {"ThighL", 0, {-0.15f, 3.6f, 0}, {0.18f, 0.45f, 0.18f}, 2},
    {"ThighR", 0, {0.15f, 3.6f, 0}, {0.18f, 0.45f, 0.18f}, 2},
    {"ShinL", 8, {-0.15f, 3.1f, 0}, {0.15f, 0.45f, 0.15f}, 1.5f},
    {"ShinR", 9, {0.15f, 3.1f, 0}, {0.15f, 0.45f, 0.15f}, 1.5f},
    {"FootL", 10, {-0.1f, 2.8f, 0}, {0.25f, 0.1f, 0.15f}, 0.5f},
    {"FootR", 11, {0.2f, 2.8f, 0}, {0.25f, 0.1f, 0.15f}, 0.5f},
};

// Where a part's hinge sits: at the edge it shares with its parent.
Vector3 JointPoint(const Part& p) {
    // Needs a part with a parent: the hip's -1 would index before the table, so both callers skip
    // the hip first. The result is the midpoint of the two centres; for the spine, (4.35 + 4.0) /
    // 2 gives y = 4.175.
    const Part& parent = kDoll[p.parent];
    return (p.position + parent.position) * 0.5f;
}

struct VehicleBody {
    const char* name;
    Vector3 position;
    Vector3 size;  // x = radius for wheels
    float mass;
    bool wheel;
};

// The chassis must stay first: both scenes take entry 0 as the body that the others are joined to,
// and start their joint loops at 1.
const VehicleBody kVehicle[] = {
    {"Chassis", {0, 1.0f, 0}, {3.0f, 0.5f, 1.0f}, 10, false},
    {"WheelBack", {-1.1f, 0.45f, 0}, {0.4f, 0, 0}, 1, true},
    {"WheelFront", {1.1f, 0.45f, 0}, {0.4f, 0, 0}, 1, true},
    {"Seat", {-0.5f, 1.5f, 0}, {0.6f, 0.5f, 0.8f}, 1, false},
    {"Bumper", {1.6f, 0.9f, 0}, {0.3f, 0.4f, 0.8f}, 1, false},
};

// The limit is in degrees, as the layer's hinge takes it; the bare scene converts it to radians,
// 45 becoming about 0.785.
constexpr float kSpring = 60, kDamper = 2, kLimit = 45;
// Degrees per second, so -360 is one turn a second, or about -6.28 rad/s once the bare scene has
// converted it. The torque goes to both sides unchanged.
constexpr float kWheelSpeed = -360, kWheelTorque = 60;

// ---- through the engine layer --------------------------------------------------------------

struct LayerScene {
    // Declared before the engine, which keeps a pointer to it, so the clock is destroyed after the
    // engine.
    TestClock clock;
    std::unique_ptr<Engine> engine;
    std::vector<Rigidbody*> bodies;

    LayerScene() {
        // The engine has to exist before the first GameObject::Create, since those calls are not
        // told which engine to use.
        engine = std::make_unique<Engine>(&clock);
        // Doll parts overlap at their joints and must not push each other apart. The bare scene
        // gets the same effect by leaving the doll's bit out of its own mask.
        Physics::IgnoreLayerCollision(kDollLayer, kDollLayer);
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 high, so a centre at -0.5 puts its top face at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 1});

        std::vector<GameObject*> parts;
        for (const Part& p : kDoll) {
            Transform* parent = p.parent < 0 ? nullptr : &parts[p.parent]->transform();
            GameObject* go = GameObject::Create(p.name, parent);
            go->layer = kDollLayer;
            // Set after parenting and in world space, because the table holds world positions and
            // not offsets from the parent.
            go->transform().SetPosition(p.position);
            go->AddComponent<BoxCollider>()->SetSize(p.size);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetMass(p.mass);
            rb->SetAngularDrag(0);
            bodies.push_back(rb);
            parts.push_back(go);
            if (p.parent < 0) continue;
            auto* h = go->AddComponent<HingeJoint>();
            h->SetConnectedBody(parts[p.parent]->GetComponent<Rigidbody>());
            // The anchor is relative to the part, and as nothing is rotated yet a plain difference
            // will do: for the spine 4.175 - 4.35 gives y = -0.175.
            h->SetAnchor(JointPoint(p) - p.position);
            h->SetUseSpring(true);
            h->SetSpring({kSpring, kDamper, 0});
            h->SetUseLimits(true);
            h->SetLimits({-kLimit, kLimit});
        }

        std::vector<GameObject*> vehicle;
        for (const VehicleBody& v : kVehicle) {
            GameObject* go = GameObject::Create(v.name);
            go->layer = kVehicleLayer;
            go->transform().SetPosition(v.position);
            if (v.wheel)
                go->AddComponent<SphereCollider>()->SetRadius(v.size.x);
            else
                go->AddComponent<BoxCollider>()->SetSize(v.size);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetMass(v.mass);
            rb->SetAngularDrag(0);
            rb->SetMaxAngularVelocity(50);
            bodies.push_back(rb);
            vehicle.push_back(go);
        }
        Rigidbody* chassis = vehicle[0]->GetComponent<Rigidbody>();
        for (size_t i = 1; i < vehicle.size(); ++i) {
            // vehicle gets one entry per row of kVehicle, so the same index finds both the object
            // and its description.
            if (kVehicle[i].wheel) {
                auto* h = vehicle[i]->AddComponent<HingeJoint>();
                h->SetConnectedBody(chassis);
                h->SetUseMotor(true);
                h->SetMotor({kWheelSpeed, kWheelTorque, false});
            } else {
                vehicle[i]->AddComponent<FixedJoint>()->SetConnectedBody(chassis);
            }
        }
    }

    // The clock must move before Tick, so that the engine sees 1/60 s gone by in this frame.
    void Step() {
        clock.Advance(kDt);
        engine->Tick();
    }
};

// ---- bare Bullet ---------------------------------------------------------------------------

struct BareScene {
    // The same scene made directly with Bullet. Members initialise from top to bottom, so the
    // configuration, dispatcher, broadphase and solver must come before the world that takes their
    // addresses. The world keeps plain pointers to what is added to it; the vectors below hold the
    // ownership.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::unique_ptr<btCollisionObject> ground;

    static btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

    btBoxShape* Box(Vector3 size) {
        // Bullet boxes are given by half extents, while the tables hold full sizes.
        btVector3 half = Bt(size) * 0.5f;
        auto* s = new btBoxShape(half);
        // Keeps the collision margin small against thin boxes. A foot 0.1 high has a half extent
        // of 0.05, so its margin is 0.0125; the chassis would get 0.0625 and is capped at 0.04.
        s->setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
        shapes.emplace_back(s);
        return s;
    }

    // Makes a dynamic body, adds it to the world and keeps ownership of it. The one inertia value
    // is used for all three axes, which is enough because only rotation about z is let through
    // below.
    btRigidBody* Body(btCollisionShape* shape, Vector3 at, float mass, float inertiaZ, int group,
                      int mask) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape,
                                                      btVector3(1, 1, 1) * inertiaZ);
        info.m_friction = 0.6f;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        // With no motion state given, the body takes its starting place from this transform.
        info.m_startWorldTransform.setOrigin(Bt(at));
        auto* rb = new btRigidBody(info);
        // Holds the body in the xy plane: it moves along x and y and turns about z only.
        rb->setLinearFactor(btVector3(1, 1, 0));
        rb->setAngularFactor(btVector3(0, 0, 1));
        // Two bodies collide only if each one's group is in the other's mask.
        world.addRigidBody(rb, group, mask);
        bodies.emplace_back(rb);
        return rb;
    }

    // Joins two bodies at a world-space pivot, which is turned into each body's own frame. For the
    // spine and hip the pivot at y = 4.175 becomes -0.175 in the spine and +0.175 in the hip. The
    // caller sets the angular limits afterwards.
    btGeneric6DofSpring2Constraint* Join(btRigidBody& a, btRigidBody& b, Vector3 pivot) {
        btTransform fa(btQuaternion::getIdentity(), a.getWorldTransform().inverse() * Bt(pivot));
        btTransform fb(btQuaternion::getIdentity(), b.getWorldTransform().inverse() * Bt(pivot));
        auto* c = new btGeneric6DofSpring2Constraint(a, b, fa, fb, RO_XYZ);
        // In this constraint equal limits lock an axis and a lower limit above the upper one frees
        // it. So x and y are locked, and z is left free because the linear factor already holds
        // it.
        c->setLinearLowerLimit(btVector3(0, 0, 1));
        c->setLinearUpperLimit(btVector3(0, 0, -1));
        // The true turns off collisions between the two joined bodies, which touch or overlap at
        // the joint.
        world.addConstraint(c, true);
        constraints.emplace_back(c);
        return c;
    }

    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const int doll = 1 << kDollLayer, vehicle = 1 << kVehicleLayer, still = 1;
        // A plain collision object is static in Bullet, so the ground needs no mass or inertia.
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(Box({2000, 1, 1}));
        ground->getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
        ground->setFriction(0.6f);
        world.addCollisionObject(ground.get(), still, doll | vehicle);

        std::vector<btRigidBody*> parts;
        for (const Part& p : kDoll) {
            // Moment of inertia of a solid box about z, m(w² + h²) / 12: for the hip 4 × (0.25 +
            // 0.09) / 12, about 0.113.
            const float izz = p.mass * (p.size.x * p.size.x + p.size.y * p.size.y) / 12;
            parts.push_back(Body(Box(p.size), p.position, p.mass, izz, doll, still | vehicle));
            if (p.parent < 0) continue;
            auto* c = Join(*parts.back(), *parts[p.parent], JointPoint(p));
            c->setAngularLowerLimit(btVector3(1, 1, -kLimit * Mathf::Deg2Rad));
            c->setAngularUpperLimit(btVector3(-1, -1, kLimit * Mathf::Deg2Rad));
            // Axes 0 to 2 are linear and 3 to 5 angular, so 5 is rotation about z, the only one
            // the bodies have.
            c->enableSpring(5, true);
            c->setStiffness(5, kSpring);
            c->setDamping(5, kDamper);
            // Both joint frames start aligned, so angle 0 is the pose the doll is built in and the
            // spring pulls back towards it.
            c->setEquilibriumPoint(5, 0);
        }
        std::vector<btRigidBody*> car;
        for (const VehicleBody& v : kVehicle) {
            btCollisionShape* shape;
            float izz;
            if (v.wheel) {
                shape = new btSphereShape(v.size.x);
                shapes.emplace_back(shape);
                // Solid sphere, 2/5 m r²: a wheel of mass 1 and radius 0.4 gets 0.064.
                izz = 0.4f * v.mass * v.size.x * v.size.x;
            } else {
                shape = Box(v.size);
                izz = v.mass * (v.size.x * v.size.x + v.size.y * v.size.y) / 12;
            }
            // Vehicle bodies keep their own group in the mask, so parts not joined directly, such
            // as a wheel and the seat, can still collide.
            car.push_back(Body(shape, v.position, v.mass, izz, vehicle, still | doll | vehicle));
        }
        for (size_t i = 1; i < car.size(); ++i) {
            // The pivot is the part's own centre, so a wheel turns about its axle.
            auto* c = Join(*car[i], *car[0], kVehicle[i].position);
            if (kVehicle[i].wheel) {
                // Lower above upper on all three axes leaves the wheel free to spin; only the
                // motor drives it.
                c->setAngularLowerLimit(btVector3(1, 1, 1));
                c->setAngularUpperLimit(btVector3(-1, -1, -1));
                c->enableMotor(5, true);
                c->setTargetVelocity(5, kWheelSpeed * Mathf::Deg2Rad);
                c->setMaxMotorForce(5, kWheelTorque);
            } else {
                // Equal limits of 0 lock the angle about z, which makes the joint rigid in the
                // plane.
                c->setAngularLowerLimit(btVector3(1, 1, 0));
                c->setAngularUpperLimit(btVector3(-1, -1, 0));
            }
        }
    }

    // With 0 as the maximum number of substeps, Bullet makes exactly one step of kDt instead of
    // splitting the time into its own fixed steps.
    void Step() { world.stepSimulation(kDt, 0); }
};

// Builds a Scene, runs kSteps steps and returns their wall time in seconds. Building and
// destroying happen while the benchmark's timer is paused, and the timer is running again on
// return, as the benchmark loop expects. A null state skips the pausing. Scene needs only a
// default constructor and Step().
template <class Scene>
double SecondsFor(benchmark::State* state) {
    if (state) state->PauseTiming();
    auto scene = std::make_unique<Scene>();
    if (state) state->ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) scene->Step();
    auto end = std::chrono::steady_clock::now();
    if (state) state->PauseTiming();
    // Destroyed by hand here, so that the teardown falls inside the pause.
    scene.reset();
    if (state) state->ResumeTiming();
    return std::chrono::duration<double>(end - start).count();
}

void BM_PhysicsLayer_RagdollAndVehicle(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) total += SecondsFor<LayerScene>(&state);
    // Mean over the iterations: 0.54 s for each run of 5400 steps would show as 100.
    state.counters["us_per_step"] = total / state.iterations() / kSteps * 1e6;
}

void BM_BareBullet_RagdollAndVehicle(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) total += SecondsFor<BareScene>(&state);
    state.counters["us_per_step"] = total / state.iterations() / kSteps * 1e6;
}

// Both scenes side by side, stepped alternately in chunks of 600 steps, so that a burst of load
// on the machine hits both alike; each side's best run of the iterations gives the ratio.
void BM_PhysicsLayerOverBullet(benchmark::State& state) {
    // Larger than any real time, so the first iteration replaces both.
    double bestLayer = 1e30, bestBare = 1e30;
    for (auto _ : state) {
        state.PauseTiming();
        auto layer = std::make_unique<LayerScene>();
        auto bare = std::make_unique<BareScene>();
        state.ResumeTiming();
        double layerTime = 0, bareTime = 0;
        // Nine chunks of 600 make up the 5400 steps. t1 ends the bare chunk and starts the
        // layer's, so no time is lost between them.
        for (int done = 0; done < kSteps; done += 600) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 600; ++i) bare->Step();
            auto t1 = std::chrono::steady_clock::now();
            for (int i = 0; i < 600; ++i) layer->Step();
            auto t2 = std::chrono::steady_clock::now();
            bareTime += std::chrono::duration<double>(t1 - t0).count();
            layerTime += std::chrono::duration<double>(t2 - t1).count();
        }
        // The two minima are taken separately and may come from different iterations.
        bestLayer = std::min(bestLayer, layerTime);
        bestBare = std::min(bestBare, bareTime);
        state.PauseTiming();
        layer.reset();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["layer_us_per_step"] = bestLayer / kSteps * 1e6;
    state.counters["bullet_us_per_step"] = bestBare / kSteps * 1e6;
    // Above 1 means the layer costs more than bare Bullet: 1.1 is 10 percent more.
    state.counters["ratio"] = bestLayer / bestBare;
}

// Each iteration is a full run of 5400 steps, so the count is fixed here and not left to the
// library.
BENCHMARK(BM_PhysicsLayer_RagdollAndVehicle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareBullet_RagdollAndVehicle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhysicsLayerOverBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
