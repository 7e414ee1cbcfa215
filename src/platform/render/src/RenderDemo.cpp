/*
 * Builds a fixed scene that shows the renderer at work: camera and sky, ground, a jointed doll,
 * hazards, particle effects, a missile with a trail, and an interface drawn over it all.
 * BuildRenderDemo creates the objects through two small helpers, and overlaps are settled by
 * sorting orders, from -30 for the hills to 20 for most effects. After that the scene runs by
 * itself: small behaviours turn the blades and fly the missile, while the interface adds itself to
 * the render system as an overlay when enabled. Parts that need an SVG file are left out if it
 * does not load.
 */
#include "platform/render/RenderDemo.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextPainter.h"
#include "platform/render/TrailRenderer.h"

namespace crashlab {
namespace {

constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}

// ---- behaviours that move things --------------------------------------------------------------

class Spinner : public Behaviour {
  public:
    float degreesPerSecond = 90;
    // Scaling by the frame's time keeps the speed the same at any frame rate: at 90 degrees per
    // second, a frame of 0.02 s turns 1.8 degrees.
    void Update() override { transform().Rotate({0, 0, degreesPerSecond * Time::deltaTime()}); }
};

// Flies its object along a ballistic arc again and again, by a routine.
class ArcFlight : public Behaviour {
  public:
    // World position at t = 0. Each lap puts the object back here, whatever position it was
    // created at.
    Vector3 start;
    Vector3 velocity;
    float gravity = -9;
    // Must be above 0: with no time to fly, the inner loop would never reach its co_await and the
    // routine would spin without giving the frame back.
    float flightSeconds = 3;

    void Start() override { StartCoroutine(Fly()); }

  private:
    // Each pass of the outer loop is one flight. The position is worked out from t afresh, not
    // added up step by step, so errors do not build up and a long frame still lands on the arc.
    Routine Fly() {
        for (;;) {
            for (float t = 0; t < flightSeconds; t += Time::deltaTime()) {
                // The velocity at time t, needed only for the heading. With the demo's missile
                // (start -34, 8; velocity 19, 15; gravity -9), t = 1 gives a velocity of 19, 6, a
                // position of -15, 18.5 and a nose about 17.5 degrees up.
                const Vector3 v{velocity.x, velocity.y + gravity * t, 0};
                transform().SetPosition(start + velocity * t +
                                        Vector3{0, 0.5f * gravity * t * t, 0});
                // Nose along the flight direction.
                transform().SetEulerAngles({0, 0, std::atan2(v.y, v.x) * Mathf::Rad2Deg});
                // The time step is added after resuming, so it is the new frame's.
                co_await NextFrame();
            }
        }
    }
};

// The interface of the demo, drawn in screen space through the overlay hook. Sizes are in the
// 1280 × 720 reference units, scaled to the target.
class DemoHud : public Behaviour, public RenderOverlay {
  public:
    void OnEnable() override {
        // Without a current render system nothing is added and `system_` stays null, so the
        // interface is not drawn until it is enabled again with one present.
        if (RenderSystem* r = RenderSystem::Current()) {
            r->AddOverlay(this, 0);
            system_ = r;
        }
    }
    void OnDisable() override {
        // The stored pointer is followed only if it is still the current system; if that one has
        // been replaced, there is nothing to remove from the new one.
        if (system_ && system_ == RenderSystem::Current()) system_->RemoveOverlay(this);
        system_ = nullptr;
    }

    void DrawOverlay(Canvas& canvas) override {
        // Height alone sets the scale, and a wider target just gets more units across. At 2560 ×
        // 1080, k is 1.5 and w about 1707, so items on the right are placed from w and not from
        // 1280.
        const float k = canvas.height() / 720.0f;
        const float w = canvas.width() / k;  // reference units across this target
        auto rect = [&](float x, float y, float rw, float rh) {
            // Takes reference units and returns target pixels; what it returns must not be scaled
            // by k again.
            return PixelRect{x * k, y * k, rw * k, rh * k};
        };
        auto text = [&](std::string_view s, float x, float y, float size, bool bold, Color c) {
            canvas.DrawText(s, {x * k, y * k}, size * k, bold, c);
        };
        auto centred = [&](std::string_view s, PixelRect in, float size, bool bold, Color c) {
            // Measured with the same size and weight as it is drawn, or the text would sit off
            // centre. `in` is already in pixels, so only the font size is scaled.
            const Vector2 m = TextPainter::Measure(s, size * k, bold);
            canvas.DrawText(s, {in.x + (in.width - m.x) / 2, in.y + (in.height - m.y) / 2},
                            size * k, bold, c);
        };

        // Score card, top left.
        canvas.FillRoundedRect(rect(24, 24, 400, 128), 12 * k, Hex(0x2B2D42, 0.92f));
        // Fills and text cover what was drawn before them, so each card comes ahead of its
        // contents.
        text("CRASHLAB", 48, 40, 30, true, Hex(0xF1FAEE));
        text("Render demo · shapes, SVG, particles", 48, 80, 18, false, Hex(0xF1FAEE, 0.85f));
        text("Score", 48, 112, 20, false, Hex(0xF1FAEE, 0.85f));
        text("12 480", 118, 108, 24, true, Hex(0xE37115));

        // Coins, top right.
        const PixelRect coins = rect(w - 200, 24, 176, 64);
        canvas.FillRoundedRect(coins, 12 * k, Hex(0x2B2D42, 0.92f));
        const float cy = coins.y + coins.height / 2;
        // The negative y scale turns the sprite over, because y grows upwards in a sprite but
        // downwards on the canvas. The last two numbers place its centre in pixels.
        const Affine2 coin{22 * k, 0, 0, -22 * k, coins.x + 36 * k, cy};
        canvas.DrawSprite(Sprite::Circle(1), coin, Hex(0xF2C14E));
        // `text` scales by k itself, so the pixel position is divided back to reference units:
        // 1142 when w is 1280.
        text("350", (coins.x + 62 * k) / k, 36, 24, true, Hex(0xF1FAEE));

        // Buttons, bottom right: at least 64 units tall.
        const PixelRect play = rect(w - 244, 632 - 16, 220, 72);
        // The same shape in a darker colour, 5 units lower and drawn first, so that only a lip
        // shows beneath the button.
        canvas.FillRoundedRect({play.x, play.y + 5 * k, play.width, play.height}, 12 * k,
                               Hex(0xA04E0C));
        canvas.FillRoundedRect(play, 12 * k, Hex(0xE37115));
        centred("PLAY", play, 30, true, Hex(0xF1FAEE));
        // With w at 1280 this spans 828 to 1018, leaving a gap of 18 before PLAY at 1036.
        const PixelRect edit = rect(w - 452, 632 - 16, 190, 72);
        canvas.FillRoundedRect({edit.x, edit.y + 5 * k, edit.width, edit.height}, 12 * k,
                               Hex(0x1F7A5C));
        canvas.FillRoundedRect(edit, 12 * k, Hex(0x32BB8F));
        centred("EDIT", edit, 26, true, Hex(0xF1FAEE));

        // A light card with body text.
        const PixelRect card = rect(24, 632 - 16, 380, 72);
        canvas.FillRoundedRect(card, 12 * k, Hex(0xF1FAEE, 0.95f), 2 * k, Hex(0xC9CED6));
        text("Hold to charge, release to launch!", 44, 632 - 16 + 24, 20, false, Hex(0x323232));
    }

  private:
    // The system this overlay was added to; null while disabled.
    RenderSystem* system_ = nullptr;
};

// ---- building helpers -------------------------------------------------------------------------

GameObject* Shape(const char* name, Sprite sprite, Color color, Vector3 position, int order,
                  Transform* parent = nullptr, float degrees = 0) {
    GameObject* go = GameObject::Create(name, parent);
    // With a parent, the position is an offset from it; without one, it is a place in the world.
    if (parent)
        go->transform().SetLocalPosition(position);
    else
        go->transform().SetPosition(position);
    go->transform().SetLocalEulerAngles({0, 0, degrees});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->color = color;
    r->sortingOrder = order;
    return go;
}

// A doll about 8 units tall standing at `feet`: a large head, thick limbs; the far-side limbs in
// the darker alter colour behind the body.
void BuildDoll(Vector3 feet) {
    const Color main = Hex(0xF2C14E), alter = Hex(0xC9962B);
    GameObject* doll = GameObject::Create("Doll");
    doll->transform().SetPosition(feet);
    // Each part hangs from this transform, so the coordinates below are measured from the feet and
    // moving "Doll" moves the whole figure.
    Transform* root = &doll->transform();
    // Far side (order 0): an arm reaching forward, a leg striding back.
    Shape("ArmFar", Sprite::Capsule({0.95f, 3.2f}), alter, {0.9f, 4.7f}, 0, root, 35);
    Shape("LegFar", Sprite::Capsule({1.1f, 3.7f}), alter, {0.5f, 1.75f}, 0, root, -14);
    // Body (order 5)
    Shape("Hip", Sprite::RoundedBox({2.0f, 1.3f}, 0.55f), main, {0, 3.35f}, 5, root);
    Shape("Chest", Sprite::Capsule({2.1f, 3.3f}), main, {0.05f, 4.9f}, 5, root, -4);
    Shape("Head", Sprite::Circle(1.8f), main, {0.25f, 7.15f}, 5, root);
    // One order above the head, which would otherwise compete with it for the front.
    Shape("Eye", Sprite::Circle(0.34f).Plain(), Hex(0x2B2D42), {0.72f, 7.35f}, 6, root);
    // Near side (order 10)
    Shape("ArmNear", Sprite::Capsule({0.95f, 3.2f}), main, {-0.8f, 4.6f}, 10, root, -30);
    Shape("LegNear", Sprite::Capsule({1.1f, 3.7f}), main, {-0.5f, 1.75f}, 10, root, 14);
}

ParticleSystem* Effect(const char* name, Vector3 position, std::uint32_t seed) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* p = go->AddComponent<ParticleSystem>();
    // A fixed seed in place of an automatic one, so an effect draws the same random values on each
    // run. Give each effect its own seed to keep them from looking alike.
    p->useAutoRandomSeed = false;
    p->randomSeed = seed;
    // Above every shape in the scene, the highest being the missile at 15. Callers may lower it
    // afterwards, as the dust does.
    p->sortingOrder = 20;
    return p;
}

}  // namespace

void BuildRenderDemo() {
    // Has to be a named variable: it then lasts until the function returns and spans everything
    // built below, where an unnamed one would end on this line.
    BuildScope scope;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({2, 12, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Hex(0xFF8E6E);

    auto* sky = GameObject::Create("Background")->AddComponent<BackgroundGradient>();
    sky->gradientTop = Hex(0xFFD9A0);  // dawn
    // The same colour as the camera's background above; change both together to keep them matched.
    sky->gradientBot = Hex(0xFF8E6E);

    // Far hills, soft and desaturated, behind everything else.
    Shape("HillA", Sprite::Circle(40).Plain(), Hex(0xE9A98A), {-22, -12, 5}, -30);
    Shape("HillB", Sprite::Circle(52).Plain(), Hex(0xE39C83), {22, -22, 5}, -30);

    // Ground: grass on soil, outlined but without bands (they would stripe the whole width),
    // and a concrete ramp.
    const ShapeStyle ground{true, false};
    // Soil reaches from -10.6 to -0.6 and grass from -1.2 to 0.2, so they overlap and leave no
    // gap. The surface is therefore at y = 0.2, where the doll's feet are put.
    Shape("Soil", Sprite::Box({90, 10}).WithStyle(ground), Hex(0x7A5A3C), {0, -5.6f}, -10);
    Shape("Grass", Sprite::Box({90, 1.4f}).WithStyle(ground), Hex(0x6B8F4E), {0, -0.5f}, -9);
    // Remainders vary the pebbles without random numbers, so the ground looks the same each time.
    // For i = 5 the pebble is 1.7 wide, at 10.5, -6.4, and tilted by 10 degrees.
    for (int i = 0; i < 9; ++i)
        Shape("Pebble", Sprite::RoundedBox({1.1f + 0.3f * (i % 3), 0.6f}, 0.25f).Plain(),
              Hex(0x6A4E34), {-36.0f + i * 9.3f, -3.0f - 1.7f * (i % 3), 0}, -8, nullptr,
              10.0f * (i % 4));
    Shape("Ramp", Sprite::Polygon({{0, 0}, {13, 0}, {13, 6}}), Hex(0x9AA3AD), {-33, 0.1f}, -8);
    Shape("Crate", Sprite::RoundedBox({3.2f, 3.2f}, 0.35f), Hex(0xC98B4F), {-17, 1.7f}, -5, nullptr,
          6);

    BuildDoll({-8, 0.2f});

    // Hazards.
    if (auto blade = Sprite::Load("sprites/hazards/saw_blade.svg", 40)) {
        // The arm is made inside this block too, so a blade that fails to load does not leave an
        // arm standing alone. Its order of 1 puts it behind the blade.
        GameObject* saw = Shape("Saw", *blade, Color::white(), {13, 5.5f}, 2);
        saw->AddComponent<Spinner>()->degreesPerSecond = -240;
        Shape("SawArm", Sprite::Box({0.9f, 5}), Hex(0x6E7378), {13, 2.6f}, 1);
    }
    Shape("Bomb", Sprite::Circle(3.2f), Hex(0xE63946), {23, 1.8f}, 3);
    Shape("Fuse", Sprite::RoundedBox({0.6f, 1.4f}, 0.2f), Hex(0x4A4F57), {23.6f, 3.7f}, 2, nullptr,
          -20);
    Shape("FanBody", Sprite::RoundedBox({3.5f, 5}, 0.6f), Hex(0x457B9D), {31, 2.6f}, 3);
    GameObject* rotor =
        Shape("FanRotor", Sprite::Capsule({4.6f, 0.9f}), Hex(0xA8DADC), {31, 3.4f}, 4);
    // The sign sets the direction, so the rotor turns the opposite way to the saw.
    rotor->AddComponent<Spinner>()->degreesPerSecond = 400;
    Shape("PistonBase", Sprite::Box({4, 1.4f}), Hex(0x6E7378), {4, 0.8f}, 3);
    // Its lower edge and the top of the base meet at y = 1.5, so the two can share an order
    // without overlapping.
    Shape("Piston", Sprite::RoundedBox({2.6f, 3.4f}, 0.3f), Hex(0xF4A261), {4, 3.2f}, 3);

    // Gears from a broken part, spinning as they fly.
    if (auto gear = Sprite::Load("sprites/effects/gear.svg", 60)) {
        ParticleSystem* gears = Effect("Gears", {13, 9}, 7);
        gears->particleSprite = *gear;
        // No steady flow: the gears come from the burst alone, six of them at time 0.
        gears->rateOverTime = 0;
        gears->bursts = {{0, 6}};
        gears->duration = 1.2f;
        gears->startLifetime = {1.6f, 2.2f};
        gears->startSpeed = {6, 11};
        gears->startSize = {0.9f, 1.6f};
        // A range on both sides of zero, so some gears turn one way and some the other.
        gears->startAngularVelocity = {-400, 400};
        gears->shapeAngle = 70;
        gears->gravity = {0, -14, 0};
    }

    // Dust under the doll, sparks off the saw.
    ParticleSystem* dust = Effect("Dust", {-8, 0.4f}, 3);
    // At 9 a second, each living 0.8 to 1.4 s, roughly 10 puffs exist at a time. Raising the rate
    // or the lifetime raises that number in proportion.
    dust->rateOverTime = 9;
    dust->startLifetime = {0.8f, 1.4f};
    dust->startSpeed = {0.6f, 1.8f};
    dust->startSize = {0.8f, 1.6f};
    dust->sizeOverLifetimeEnd = 2.2f;
    dust->shapeAngle = 80;
    dust->shapeRadius = 1.4f;
    dust->startColor = Hex(0xB9B2A8, 0.8f);
    // Ends at alpha 0, so a puff fades away instead of vanishing at the end of its life.
    dust->colorOverLifetime = ColorGradient::Between(Color::white(), {1, 1, 1, 0});
    // Replaces the 20 set by Effect; it is still above the grass at -9.
    dust->sortingOrder = -1;  // kicked up behind the doll

    ParticleSystem* sparks = Effect("Sparks", {15.5f, 4.5f}, 11);
    // A high rate with short lives of 0.3 to 0.6 s keeps about 18 sparks in the air.
    sparks->rateOverTime = 40;
    sparks->startLifetime = {0.3f, 0.6f};
    sparks->startSpeed = {7, 12};
    sparks->startSize = {0.25f, 0.45f};
    sparks->shapeAngle = 35;
    sparks->gravity = {0, -20, 0};
    sparks->startColor = Hex(0xFFD166);
    sparks->startColorMax = Hex(0xF4A261);
    sparks->colorOverLifetime = ColorGradient::Between(Color::white(), {1, 0.6f, 0.4f, 0});
    sparks->transform().SetEulerAngles({0, 0, -55});

    // A missile on an arc, leaving smoke.
    GameObject* missile =
        Shape("Missile", Sprite::Capsule({2.6f, 0.9f}), Hex(0xE63946), {-30, 10}, 15);
    auto* flight = missile->AddComponent<ArcFlight>();
    // Takes over from the position given to Shape once the routine runs.
    flight->start = {-34, 8, 0};
    flight->velocity = {19, 15, 0};
    // Long enough to come down to about launch height: after 3.2 s the missile is near 26.8, 9.9,
    // having started at -34, 8.
    flight->flightSeconds = 3.2f;
    auto* trail = missile->AddComponent<TrailRenderer>();
    trail->time = 1.1f;
    trail->startWidth = 0.8f;
    trail->endWidth = 0.1f;
    trail->colorGradient = ColorGradient::Between(Hex(0xF1FAEE, 0.9f), Hex(0x9AA3AD, 0));
    // One below the missile, so the smoke starts behind its body.
    trail->sortingOrder = 14;

    GameObject::Create("Interface")->AddComponent<DemoHud>();
}

}  // namespace crashlab
