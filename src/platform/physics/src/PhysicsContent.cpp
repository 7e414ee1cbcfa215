/*
 * Describes the physics components to the content system: which properties they have in JSON, how
 * each is read from and written to the component, and which values are refused.
 * RegisterPhysicsComponents is the entry point; it registers enum names, then the body, colliders
 * and joints, with ColliderFields and JointFields adding what a family shares. Spring, motor and
 * limit settings are nested objects, handled by the ContentValue specialisations through
 * ReadSettings. Checks return null for a good value, or else a text saying what was expected.
 */
#include "platform/physics/PhysicsContent.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab {
namespace {

// One key of a small settings object: a number or an on/off value.
struct SettingKey {
    // Exactly one of number and flag must be set: ReadSettings tries number first and otherwise
    // dereferences flag without a check.
    const char* name;
    float* number = nullptr;
    bool* flag = nullptr;
};

// Reads {"key": value, ...}; keys may be left out, unknown keys are errors.
bool ReadSettings(const ContentJson& json, std::initializer_list<SettingKey> keys, const char* what,
                  ContentReader& reader) {
    if (!json.is_object()) return reader.Expected(what, json);
    // A bad key does not end the loop, so the remaining ones are still read and their errors
    // reported in the same pass.
    bool ok = true;
    for (const auto& item : json.items()) {
        ContentReader::At at(reader, item.key());
        const SettingKey* key = nullptr;
        for (const SettingKey& k : keys)
            if (item.key() == k.name) key = &k;
        if (!key) {
            ok = reader.Fail(std::string("unknown key (expected ") + what + ")");
        } else if (key->number) {
            // Read stands left of && so that it runs even when ok is already false; the other way
            // round, values after the first error would be skipped.
            ok = ContentValue<float>::Read(item.value(), *key->number, reader) && ok;
        } else {
            ok = ContentValue<bool>::Read(item.value(), *key->flag, reader) && ok;
        }
    }
    return ok;
}

// NaN fails the comparison too, so it is refused like a negative number.
const char* AtLeastZero(const float& value) {
    return value >= 0 ? nullptr : "a number of 0 or more";
}

// Null (never breaks) or a threshold of 0 or more.
const char* BreakThreshold(const std::optional<float>& value) {
    // The empty case is tested first, so the value is only looked at when there is one.
    return !value || *value >= 0 ? nullptr : "a number of 0 or more, or null for never";
}

// JSON has no infinity, so an unbreakable joint is written as null. The setters in JointFields
// turn null back into Joint::Infinity, which closes the round trip.
std::optional<float> FiniteOrNone(float value) {
    return std::isinf(value) ? std::nullopt : std::optional<float>(value);
}

// Adds the properties shared by the collider types and hands the builder back, so the caller can
// go on chaining those of the concrete type.
template <class X>
ComponentTypeBuilder<X> ColliderFields(ComponentTypeBuilder<X> builder) {
    return builder.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Property("friction", &Collider::friction, &Collider::SetFriction, &AtLeastZero);
}

template <class X>
ComponentTypeBuilder<X> JointFields(ComponentTypeBuilder<X> builder) {
    // The builder's type depends on X, so the explicit property types need the template keyword
    // here; the calls in RegisterPhysicsComponents, on concrete types, do not.
    return builder
        .template Property<Ref<Rigidbody>>(
            "connectedBody", [](const Joint& j) { return Ref<Rigidbody>(j.connectedBody()); },
            [](Joint& j, const Ref<Rigidbody>& body) { j.SetConnectedBody(body.get()); })
        .Property("anchor", &Joint::anchor, &Joint::SetAnchor)
        .template Property<std::optional<float>>(
            "breakForce", [](const Joint& j) { return FiniteOrNone(j.breakForce()); },
            [](Joint& j, std::optional<float> v) { j.SetBreakForce(v.value_or(Joint::Infinity)); },
            &BreakThreshold)
        .template Property<std::optional<float>>(
            "breakTorque", [](const Joint& j) { return FiniteOrNone(j.breakTorque()); },
            [](Joint& j, std::optional<float> v) { j.SetBreakTorque(v.value_or(Joint::Infinity)); },
            &BreakThreshold)
        .Property("enableCollision", &Joint::enableCollision, &Joint::SetEnableCollision)
        .Field("enablePreprocessing", &Joint::enablePreprocessing);
}

}  // namespace

bool ContentValue<JointSpring>::Read(const ContentJson& json, JointSpring& out,
                                     ContentReader& reader) {
    // Reset first, so a key left out gets its default and not whatever out held before: {"spring":
    // 50} leaves damper and targetPosition at their defaults.
    out = {};
    return ReadSettings(
        json,
        {{"spring", &out.spring}, {"damper", &out.damper}, {"targetPosition", &out.targetPosition}},
        "{\"spring\", \"damper\", \"targetPosition\"}", reader);
}

// Writes all three keys, defaults included, under the names Read accepts. A key renamed in one
// place has to be renamed in the other.
ContentJson ContentValue<JointSpring>::Write(JointSpring value, const ContentWriter&) {
    return {{"spring", FloatForJson(value.spring)},
            {"damper", FloatForJson(value.damper)},
            {"targetPosition", FloatForJson(value.targetPosition)}};
}

bool ContentValue<JointMotor>::Read(const ContentJson& json, JointMotor& out,
                                    ContentReader& reader) {
    out = {};
    // The row for freeSpin passes null as its number, which is what makes ReadSettings take it as
    // an on/off value.
    return ReadSettings(json,
                        {{"targetVelocity", &out.targetVelocity},
                         {"force", &out.force},
                         {"freeSpin", nullptr, &out.freeSpin}},
                        "{\"targetVelocity\", \"force\", \"freeSpin\"}", reader);
}

ContentJson ContentValue<JointMotor>::Write(JointMotor value, const ContentWriter&) {
    return {{"targetVelocity", FloatForJson(value.targetVelocity)},
            {"force", FloatForJson(value.force)},
            {"freeSpin", value.freeSpin}};
}

bool ContentValue<JointLimits>::Read(const ContentJson& json, JointLimits& out,
                                     ContentReader& reader) {
    out = {};
    // The two ends are compared only after the whole object is read, since the keys may come in
    // either order and an omitted one counts with its default. Equal ends are allowed. By the time
    // a wrong order is reported, out already holds the values read.
    if (!ReadSettings(json, {{"min", &out.min}, {"max", &out.max}}, "{\"min\", \"max\"}", reader))
        return false;
    return out.min <= out.max || reader.Fail("limits need min <= max");
}

ContentJson ContentValue<JointLimits>::Write(JointLimits value, const ContentWriter&) {
    return {{"min", FloatForJson(value.min)}, {"max", FloatForJson(value.max)}};
}

// The strings are the names content files use, so changing one breaks content that already
// contains it, whereas the C++ names can change freely. A property takes a getter, a setter and,
// where not every value will do, a check.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.RegisterEnum<CollisionDetectionMode>(
        "CollisionDetectionMode",
        {{"Discrete", CollisionDetectionMode::Discrete},
         {"Continuous", CollisionDetectionMode::Continuous},
         {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
         {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
    registry.RegisterEnum<RigidbodyInterpolation>(
        "RigidbodyInterpolation", {{"None", RigidbodyInterpolation::None},
                                   {"Interpolate", RigidbodyInterpolation::Interpolate},
                                   {"Extrapolate", RigidbodyInterpolation::Extrapolate}});
    // Not fields of these components, but of game behaviours that push bodies or cast rays.
    registry.RegisterEnum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                                   {"Acceleration", ForceMode::Acceleration},
                                                   {"Impulse", ForceMode::Impulse},
                                                   {"VelocityChange", ForceMode::VelocityChange}});
    registry.RegisterEnum<QueryTriggerInteraction>(
        "QueryTriggerInteraction", {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                    {"Ignore", QueryTriggerInteraction::Ignore},
                                    {"Collide", QueryTriggerInteraction::Collide}});

    // Mass is the one number here that may not be 0; drag, angularDrag and maxAngularVelocity
    // accept it.
    registry.Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass,
                  [](const float& kg) { return kg > 0 ? nullptr : "a mass above 0"; })
        // Null: the centre the colliders give, following them as they change.
        .Property<std::optional<Vector3>>(
            "centerOfMass",
            [](const Rigidbody& r) {
                // Writing the computed centre as a number would pin it on the next load, so it is
                // written only when it was set explicitly.
                return r.centerOfMassIsSet() ? std::optional<Vector3>(r.centerOfMass())
                                             : std::nullopt;
            },
            [](Rigidbody& r, std::optional<Vector3> local) {
                // Null has to call the reset rather than be skipped, or a centre set earlier on
                // this body would stay in force.
                if (local)
                    r.SetCenterOfMass(*local);
                else
                    r.ResetCenterOfMass();
            })
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag, &AtLeastZero)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag, &AtLeastZero)
        .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity,
                  &Rigidbody::SetMaxAngularVelocity, &AtLeastZero)
        // Written as the number content has always used for the flags (56 = the plane lock).
        .Property<int32_t>(
            "constraints", [](const Rigidbody& r) { return static_cast<int32_t>(r.constraints()); },
            [](Rigidbody& r, int32_t bits) { r.SetConstraints(static_cast<int>(bits)); },
            [](const int32_t& bits) {
                // Clears the known flags and accepts the number if nothing is left. 56 is 8 + 16 +
                // 32 and passes, as does 0 for no constraint; 1 or 128 leaves a bit over and is
                // refused, and so is any negative number.
                return (bits & ~static_cast<int32_t>(RigidbodyConstraints::FreezeAll)) == 0
                           ? nullptr
                           : "a sum of freeze flags 2, 4, 8, 16, 32 and 64";
            })
        .Property("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
                  &Rigidbody::SetCollisionDetectionMode)
        .Property("interpolation", &Rigidbody::interpolation, &Rigidbody::SetInterpolation);

    // ColliderFields wraps the registration, so isTrigger and friction come first and the box's
    // own properties are chained onto the builder it returns.
    ColliderFields(registry.Register<BoxCollider>("BoxCollider"))
        .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::SetSize, [](const Vector3& s) {
            // A size of 0 is allowed, so a box may be flat; one negative or NaN axis is enough to
            // refuse the whole vector.
            return s.x >= 0 && s.y >= 0 && s.z >= 0 ? nullptr : "a size of 0 or more on each axis";
        });

    ColliderFields(registry.Register<SphereCollider>("SphereCollider"))
        .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius, &AtLeastZero);

    // Each check sees a single value, so radius and height are judged separately and not against
    // each other.
    ColliderFields(registry.Register<CapsuleCollider>("CapsuleCollider"))
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius, &AtLeastZero)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight, &AtLeastZero)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection,
                  [](const int& axis) {
                      // The axis is stored as a plain number, not as a registered enum, so its
                      // range has to be checked here.
                      return axis >= 0 && axis <= 2 ? nullptr : "an axis 0 (x), 1 (y) or 2 (z)";
                  });

    ColliderFields(registry.Register<PolygonCollider>("PolygonCollider"))
        .Property("points", &PolygonCollider::points, &PolygonCollider::SetPoints,
                  [](const std::vector<Vector2>& points) {
                      // Fewer than three points enclose no area. Only the number is checked, not
                      // the order of the points or whether the edges cross.
                      return points.size() >= 3 ? nullptr : "an outline of 3 or more points";
                  })
        .Property("offset", &PolygonCollider::offset, &PolygonCollider::SetOffset)
        .Property("depth", &PolygonCollider::depth, &PolygonCollider::SetDepth, &AtLeastZero);

    ColliderFields(registry.Register<ChainCollider>("ChainCollider"))
        .Property("points", &ChainCollider::points, &ChainCollider::SetPoints,
                  [](const std::vector<Vector2>& points) {
                      // Two points are enough here, since they already make one segment and the
                      // line need not enclose anything.
                      return points.size() >= 2 ? nullptr : "a line of 2 or more points";
                  })
        .Property("thickness", &ChainCollider::thickness, &ChainCollider::SetThickness,
                  &AtLeastZero)
        .Property("depth", &ChainCollider::depth, &ChainCollider::SetDepth, &AtLeastZero);

    // The spring, motor and limits go through the ContentValue readers above. Their use flags are
    // separate properties, so settings can be stored in content while the feature is switched off.
    JointFields(registry.Register<HingeJoint>("HingeJoint"))
        .Property("useSpring", &HingeJoint::useSpring, &HingeJoint::SetUseSpring)
        .Property("spring", &HingeJoint::spring, &HingeJoint::SetSpring)
        .Property("useMotor", &HingeJoint::useMotor, &HingeJoint::SetUseMotor)
        .Property("motor", &HingeJoint::motor, &HingeJoint::SetMotor)
        .Property("useLimits", &HingeJoint::useLimits, &HingeJoint::SetUseLimits)
        .Property("limits", &HingeJoint::limits, &HingeJoint::SetLimits);

    // A fixed joint has no settings beyond the shared ones, so the returned builder is not used
    // further.
    JointFields(registry.Register<FixedJoint>("FixedJoint"));
}

}  // namespace crashlab
