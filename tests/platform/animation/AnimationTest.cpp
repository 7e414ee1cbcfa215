// Keyframe curves, clips bound to a hierarchy, the legacy player and the animator state machine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationBindings.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"

namespace crashlab::testing {
namespace {

// ---- curves ----------------------------------------------------------------------------------

TEST(AnimationCurveTest, HermiteSegmentsMatchHandComputedValues) {
    // A key is time, value, in tangent, out tangent; a segment uses the out tangent of a and the
    // in tangent of b. The third case has s = 1 / 2 = 0.5, so it gives 0.5 + 0.125 x 2 x 2 + 0.125
    // x 1 x 2 = 1.25.
    struct Case {
        Keyframe a, b;
        float t, expected;
    };
    // Basis at s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125; at s = 0.25: h00 = 0.84375,
    // h10 = 0.140625, h01 = 0.15625, h11 = -0.046875. Tangents are scaled by the segment length.
    const Case cases[] = {
        {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.5f, 0.5f},
        {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.25f, 0.15625f},
        {{0, 0, 0, 2}, {2, 1, -1, 0}, 1.0f, 0.5f + 0.125f * 2 * 2 + 0.125f * 2},
        {{0, 4, 0, 1}, {1, 4, 1, 0}, 0.25f, 4 + 0.140625f - 0.046875f},
        {{1, 2, 0, 3}, {3, 8, 3, 0}, 2.0f, 5.0f},  // tangents on the chord: a straight line
        {{0, 1, 0, 0}, {1, 5, 0, 0}, 0.0f, 1.0f},
        {{0, 1, 0, 0}, {1, 5, 0, 0}, 1.0f, 5.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve{c.a, c.b};
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f)
            << "keys at " << c.a.time << " and " << c.b.time << ", t " << c.t;
    }
}

TEST(AnimationCurveTest, SlopeAtAKeyIsItsTangentInValuePerSecond) {
    // The segment lasts 4 s, so the tangents must not be read per unit of the segment.
    AnimationCurve curve{{0, 0, 0, 2.5f}, {4, 1, -0.5f, 0}};
    // Small enough that the bend of the curve changes the measured slope by less than the
    // tolerance of 0.01.
    const float h = 1e-3f;
    // Were the tangent read per unit of the segment, this slope would come out near 2.5 / 4 =
    // 0.625.
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, 2.5f, 1e-2f);
    EXPECT_NEAR((curve.Evaluate(4) - curve.Evaluate(4 - h)) / h, -0.5f, 1e-2f);
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent cannot go through the Hermite formula, so the segment holds its left
    // value, 1, until the next key takes over at exactly its own time.
    AnimationCurve curve{{0, 1, 0, inf}, {1, 3, 0, 0}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 3);
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
    // The keys span 2 s from time 1. Loop at 3.5 is 2.5 into the curve, which wraps to 0.5;
    // PingPong runs back from the end instead and gives 4 - 2.5 = 1.5. Times before the first key
    // wrap the same way: -0.5 is -1.5, which loops to 0.5.
    struct Case {
        WrapMode mode;
        float t, expected;
    };
    // A straight line from (1, 0) to (3, 2); the value equals time - 1 inside the keys.
    const Case cases[] = {
        {WrapMode::Clamp, 3.5f, 2},        {WrapMode::Clamp, -0.5f, 0},
        {WrapMode::Loop, 3.5f, 0.5f},      {WrapMode::Loop, -0.5f, 0.5f},
        {WrapMode::Loop, 7.25f, 0.25f},    {WrapMode::PingPong, 3.5f, 1.5f},
        {WrapMode::PingPong, -0.5f, 1.5f}, {WrapMode::PingPong, 5.5f, 0.5f},
        {WrapMode::ClampForever, 9, 2},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
        // The cases lie on both sides of the keys, and each side has its own mode, so both are
        // set.
        curve.preWrapMode = curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " t " << c.t;
    }
}

TEST(AnimationCurveTest, ShapeHelpers) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // starts flat
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // ends flat
    // Flat at both ends makes the curve symmetric, so the middle of the time span gives the middle
    // value, (10 + 20) / 2 = 15.
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(2, 10, 4, 20).Evaluate(3), 15);

    AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 4);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 8);

    AnimationCurve flat = AnimationCurve::Constant(0, 2, 7);
    EXPECT_FLOAT_EQ(flat.Evaluate(1.3f), 7);

    // A curve without keys gives 0, and one with a single key gives that key's value at any time.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe{5, 9}}).Evaluate(0), 9);
    // Degenerate spans give one key rather than a division by zero.
    EXPECT_EQ(AnimationCurve::Linear(1, 0, 1, 3).length(), 1);
    // When both times are equal, the end value is the one that is kept.
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(1, 0, 1, 3).Evaluate(1), 3);
}

TEST(AnimationCurveTest, EditingKeepsKeysSorted) {
    AnimationCurve c;
    // AddKey returns the index the key ended up at. The key at 0 goes in front of the one at 2,
    // and the key at 1 goes between them; a taken time is refused with -1 and the old key stays as
    // it was.
    EXPECT_EQ(c.AddKey(Keyframe{2, 20}), 0);
    EXPECT_EQ(c.AddKey(Keyframe{0, 0}), 0);
    EXPECT_EQ(c.AddKey(Keyframe{1, 10}), 1);
    EXPECT_EQ(c.AddKey(Keyframe{1, 99}), -1) << "a key already sits at 1";
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c[1].value, 10);

    // Moving the first key past the last re-sorts it.
    EXPECT_EQ(c.MoveKey(0, Keyframe{3, 30}), 2);
    EXPECT_FLOAT_EQ(c[0].time, 1);
    EXPECT_FLOAT_EQ(c[2].time, 3);
    // Moving onto a taken time keeps the old time but takes the new value.
    EXPECT_EQ(c.MoveKey(2, Keyframe{1, 31}), 2);
    EXPECT_FLOAT_EQ(c[2].time, 3);
    EXPECT_FLOAT_EQ(c[2].value, 31);

    // Index 0 is now the key at time 1. Indices outside the list, 5 and -1, are refused and leave
    // the keys as they are.
    EXPECT_TRUE(c.RemoveKey(0));
    EXPECT_FALSE(c.RemoveKey(5));
    EXPECT_EQ(c.MoveKey(-1, Keyframe{}), -1);
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c[0].time, 2);
    EXPECT_FLOAT_EQ(c[1].time, 3);
}

TEST(AnimationCurveTest, KeysAddedByValueGetSmoothTangentsThatFollowTheirNeighbours) {
    AnimationCurve c;
    // Adding a key by time and value leaves its tangents to the curve, which works them out from
    // the slopes to the neighbours. Here those slopes are (1 - 0) / 1 = 1 and (0 - 1) / 1 = -1.
    c.AddKey(0, 0);
    c.AddKey(1, 1);
    c.AddKey(2, 0);
    EXPECT_FLOAT_EQ(c[0].outTangent, 1) << "an end key follows its only neighbour";
    EXPECT_FLOAT_EQ(c[1].inTangent, 0) << "slopes +1 and -1 average to 0";
    EXPECT_FLOAT_EQ(c[1].outTangent, 0);
    EXPECT_FLOAT_EQ(c[2].inTangent, -1);

    // A new neighbour re-smooths the key before it: slopes -1 and +3 average to 1.
    c.AddKey(3, 3);
    EXPECT_FLOAT_EQ(c[2].inTangent, 1);
    EXPECT_FLOAT_EQ(c[3].inTangent, 3);
    // Removing it smooths the key again.
    c.RemoveKey(3);
    EXPECT_FLOAT_EQ(c[2].inTangent, -1);

    // Explicit smoothing with a weight: -1 takes the left slope, +1 the right one.
    c.SmoothTangents(1, -1);
    EXPECT_FLOAT_EQ(c[1].outTangent, 1);
    c.SmoothTangents(1, 1);
    EXPECT_FLOAT_EQ(c[1].outTangent, -1);
    // Explicit keys keep their tangents when neighbours change.
    AnimationCurve fixed{{0, 0, 5, 5}, {1, 1, 5, 5}};
    // Smoothing would have averaged the slopes +1 and -1 to 0 at the middle key; its given tangent
    // of 5 has to survive the new neighbour.
    fixed.AddKey(2, 0);
    EXPECT_FLOAT_EQ(fixed[1].outTangent, 5);
}

// ---- clips on a hierarchy ------------------------------------------------------------------

class Score : public Behaviour {
  public:
    // Clips reach this through the getter and setter registered below under the name "_score".
    float value = 0;
};

// Registered the way later components register theirs: one statement.
const bool kScoreBound = AnimationBindings::RegisterFloat<Score>(
    "Score", "_score", [](const Score& s) { return s.value; },
    [](Score& s, float v) { s.value = v; });

// A turn by d degrees about z has z = sin(d / 2) and w = cos(d / 2), so twice their atan2 gives d
// back. The result lies within -360 to 360, and q and -q read 360 degrees apart although they are
// the same rotation.
float ZDegrees(const Transform& t) {
    const Quaternion q = t.localRotation();
    return 2 * std::atan2(q.z, q.w) * Mathf::Rad2Deg;
}

class AnimationClipTest : public EngineTest {
  protected:
    // Members are built in the order they are declared, so each parent exists before its child is
    // created.
    GameObject* root = GameObject::Create("Doll");
    GameObject* chest = GameObject::Create("Chest", &root->transform());
    GameObject* arm = GameObject::Create("LeftArm", &chest->transform());
};

TEST_F(AnimationClipTest, CurvesWriteTheObjectsTheirPathsName) {
    // The binding is registered during static initialisation. Checking it first keeps a failed
    // registration from looking like a fault in sampling.
    ASSERT_TRUE(kScoreBound);
    root->AddComponent<Score>();
    AnimationClip clip("Pose");
    clip.SetCurve("Chest", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 4));
    clip.SetCurve("Chest/LeftArm", "Transform", "localEulerAngles.z",
                  AnimationCurve::Linear(0, 0, 2, 90));
    // An empty path stands for the sampled object itself.
    clip.SetCurve("", "Transform", "localScale.y", AnimationCurve::Constant(0, 2, 3));
    clip.SetCurve("", "Score", "_score", AnimationCurve::Linear(0, 100, 2, 300));
    EXPECT_FLOAT_EQ(clip.length(), 2);

    // x has a curve and is overwritten, going from 9 to 2, while y and z have none and must keep 8
    // and 7. Time 1 is halfway through the 2 s, so the other lines give 45 degrees and a score of
    // 200.
    chest->transform().SetLocalPosition({9, 8, 7});
    LogCapture log;
    clip.SampleAnimation(*root, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // Only the animated component changes.
    EXPECT_EQ(chest->transform().localPosition(), (Vector3{2, 8, 7}));
    EXPECT_NEAR(ZDegrees(arm->transform()), 45, 1e-3);
    EXPECT_EQ(root->transform().localScale(), (Vector3{1, 3, 1}));
    EXPECT_FLOAT_EQ(root->GetComponent<Score>()->value, 200);
}

TEST_F(AnimationClipTest, RotationComponentsAreAppliedTogetherAndNormalised) {
    AnimationClip clip("Turn");
    // A 2D recording keeps only z and w; (1, 1) is 90 degrees once normalised.
    clip.SetCurve("Chest", "Transform", "localRotation.z", AnimationCurve::Constant(0, 1, 1));
    clip.SetCurve("Chest", "Transform", "localRotation.w", AnimationCurve::Constant(0, 1, 1));
    // z and w have to reach the rotation in one go: (1, 1) has length 1.414, so each becomes
    // 0.707. Normalising after writing just one of them would mix it with the old value of the
    // other.
    clip.SampleAnimation(*root, 0.5f);
    const Quaternion q = chest->transform().localRotation();
    EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(ZDegrees(chest->transform()), 90, 1e-3);
}

TEST_F(AnimationClipTest, MissingObjectsAndUnknownPropertiesAreSkippedWithOneWarningEach) {
    AnimationClip clip("Replay");
    clip.SetCurve("Chest/RightArm", "Transform", "localPosition.x",
                  AnimationCurve::Constant(0, 1, 5));
    clip.SetCurve("Chest/RightArm", "Transform", "localPosition.y",
                  AnimationCurve::Constant(0, 1, 5));
    clip.SetCurve("Chest/RightArm", "Transform", "localScale.x", AnimationCurve::Constant(0, 1, 5));
    clip.SetCurve("Chest", "Transform", "localWobble", AnimationCurve::Constant(0, 1, 5));
    // The property is registered and Chest exists, but Chest carries no Score, which is a
    // different failure from a missing object.
    clip.SetCurve("Chest", "Score", "_score", AnimationCurve::Constant(0, 1, 5));
    clip.SetCurve("Chest", "Transform", "localPosition.y", AnimationCurve::Constant(0, 1, 6));

    LogCapture log;
    clip.SampleAnimation(*root, 0);
    // The three curves for the missing arm share one warning; the unknown property and the missing
    // component add one each.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no object at path 'Chest/RightArm'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'localWobble'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no Score"));
    EXPECT_FLOAT_EQ(chest->transform().localPosition().y, 6) << "the good curve still applies";
}

TEST_F(AnimationClipTest, ActiveFlagCurveSwitchesObjectsOffAndOnAgain) {
    AnimationClip clip("Blink");
    // Infinite out tangents turn the flag into steps: 1 until second 1, then 0 until second 2,
    // then 1 again. At 1.5 the value is therefore exactly 0 and not somewhere in between.
    AnimationCurve flag{{0, 1, 0, std::numeric_limits<float>::infinity()},
                        {1, 0, 0, std::numeric_limits<float>::infinity()},
                        {2, 1, 0, 0}};
    clip.SetCurve("Chest/LeftArm", "GameObject", "m_IsActive", flag);
    clip.SampleAnimation(*root, 1.5f);
    EXPECT_FALSE(arm->activeSelf());
    clip.SampleAnimation(*root, 2);  // the path still resolves to the inactive object
    EXPECT_TRUE(arm->activeSelf());
}

Quaternion AboutZ(float degrees) {
    return Quaternion::AngleAxis(degrees, {0, 0, 1});
}
// The negated quaternion is the same rotation, but curves blend the components one by one, so the
// sign decides which way round the blend goes.
Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

TEST_F(AnimationClipTest, QuaternionContinuityMakesRotationsTakeTheShortWay) {
    // 170 and 190 degrees, the second stored with w >= 0 (as -170 degrees): halfway between the
    // raw keys the rotation swings back through 0.
    const Quaternion a = AboutZ(170), b = Negated(AboutZ(190));
    AnimationClip clip("Spin");
    clip.SetCurve("Chest", "Transform", "localRotation.z", AnimationCurve{{0, a.z}, {1, b.z}});
    clip.SetCurve("Chest", "Transform", "localRotation.w", AnimationCurve{{0, a.w}, {1, b.w}});
    clip.SampleAnimation(*root, 0.5f);
    // z runs from 0.996 to -0.996 while w is 0.087 at both keys, so halfway z has dropped to 0 and
    // the object stands near 0 degrees.
    EXPECT_LT(std::abs(ZDegrees(chest->transform())), 30) << "raw keys go the long way";

    // Turning the sign of the second key keeps z near 0.996 and lets w pass through 0 instead,
    // which is 180 degrees at the halfway point.
    clip.EnsureQuaternionContinuity();
    clip.SampleAnimation(*root, 0.5f);
    EXPECT_NEAR(std::abs(ZDegrees(chest->transform())), 180, 0.5);
    clip.SampleAnimation(*root, 1);
    // Compared as an angle between rotations, because ZDegrees may read the same pose as 190 or as
    // -170.
    EXPECT_LT(Quaternion::Angle(chest->transform().localRotation(), AboutZ(190)), 0.5f);
}

TEST_F(AnimationClipTest, QuaternionContinuityResamplesCurvesWithDifferentKeyTimes) {
    // 0, 100 and 200 degrees; w has no key at 0.5 and the last key is stored negated.
    const Quaternion q0 = AboutZ(0), q1 = AboutZ(100), q2 = Negated(AboutZ(200));
    AnimationClip clip("Spin");
    clip.SetCurve("Chest", "Transform", "localRotation.z",
                  AnimationCurve{{0, q0.z}, {0.5f, q1.z}, {1, q2.z}});
    clip.SetCurve("Chest", "Transform", "localRotation.w", AnimationCurve{{0, q0.w}, {1, q2.w}});
    clip.SampleAnimation(*root, 0.75f);
    EXPECT_LT(ZDegrees(chest->transform()), 0) << "raw keys turn back";

    // Signs can be compared and flipped just where both components have a key, so w is given one
    // at 0.5 to match z.
    clip.EnsureQuaternionContinuity();
    const AnimationCurve* z = clip.GetCurve("Chest", "Transform", "localRotation.z");
    const AnimationCurve* w = clip.GetCurve("Chest", "Transform", "localRotation.w");
    ASSERT_EQ(z->length(), 3);
    ASSERT_EQ(w->length(), 3);
    EXPECT_FLOAT_EQ((*w)[1].time, 0.5f);
    // The last key was stored as -sin(100), about -0.985, and must now be positive. Its w key has
    // to change sign along with it, or the rotation itself would change, which the last check
    // rules out.
    EXPECT_GT((*z)[2].value, 0) << "the last key was flipped";
    clip.SampleAnimation(*root, 0.75f);
    // The added w key comes from the old w curve and not from an exact 100 degrees, so the angle
    // between the keys is bounded and not pinned down.
    EXPECT_GT(ZDegrees(chest->transform()), 120);
    EXPECT_LT(ZDegrees(chest->transform()), 190);
    clip.SampleAnimation(*root, 1);
    EXPECT_LT(Quaternion::Angle(chest->transform().localRotation(), AboutZ(200)), 0.5f)
        << "flipping a key keeps its rotation";
}

// ---- the player ------------------------------------------------------------------------------

struct Heard {
    std::string function;
    int parameter;
    // Tells events that came in the same frame from those of different frames.
    uint64_t frame;
};

class EventLog : public Behaviour, public AnimationEventReceiver {
  public:
    std::vector<Heard> heard;
    // Optional; lets a test act from inside the callback, such as stopping the player in the
    // middle of a frame.
    std::function<void(const std::string&, int)> then;
    void OnAnimationEvent(const std::string& function, int parameter) override {
        // Recorded before the hook runs, so an event whose hook stops the player is still counted.
        heard.push_back({function, parameter, Time::frameCount()});
        if (then) then(function, parameter);
    }
    std::vector<int> Parameters() const {
        std::vector<int> out;
        for (const Heard& h : heard) out.push_back(h.parameter);
        return out;
    }
};

class AnimationPlayerTest : public EngineTest {
  protected:
    static constexpr double kDt = 0.25;  // exact in binary, below the maximum frame time
    // The player and the event log share the root, while the clip moves the child named by the
    // path "Body".
    GameObject* root = GameObject::Create("Replay");
    GameObject* body = GameObject::Create("Body", &root->transform());
    Animation* anim = root->AddComponent<Animation>();
    EventLog* events = root->AddComponent<EventLog>();

    // One second: x goes from 0 to 10; events 0, 1, 2 at 0, 0.5 and the end.
    static AnimationClip MakeClip(WrapMode mode) {
        AnimationClip clip("Run");
        clip.wrapMode = mode;
        // The position is ten times the clip time, so X() shows which time was sampled: 2.5 more
        // for each step of 0.25.
        clip.SetCurve("Body", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 10));
        clip.AddEvent({0, "PlayEvent", 0});
        clip.AddEvent({0.5f, "PlayEvent", 1});
        clip.AddEvent({1, "PlayEvent", 2});
        return clip;
    }
    float X() const { return body->transform().localPosition().x; }
    // The first step after Play samples time 0 without advancing, so n steps from there reach (n -
    // 1) x 0.25 s at normal speed.
    void Step(int n = 1) { Frames(n, kDt); }
};

TEST_F(AnimationPlayerTest, OnceClipFiresEachEventOnceThenStopsAndRewindsOnItsLastFrame) {
    // Switched off so that the clip starts by the call to Play and nothing else.
    anim->playAutomatically = false;
    AnimationState* state = anim->AddClip(MakeClip(WrapMode::Once), "Run");
    ASSERT_TRUE(anim->Play("Run"));
    Step();  // the first sample is at time 0
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(events->Parameters(), std::vector<int>{0});
    Step(2);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_FLOAT_EQ(state->time(), 0.5f);
    EXPECT_EQ(events->Parameters(), (std::vector<int>{0, 1}));
    // Times 0.75 and 1: the event at the very end still fires, and the last pose is applied before
    // the player stops.
    Step(2);
    EXPECT_FLOAT_EQ(X(), 10) << "the last frame stays applied";
    EXPECT_EQ(events->Parameters(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(state->time(), 0) << "a finished Once clip rewinds";
    // The state's time is back at 0, yet further frames must neither fire the event at 0 again nor
    // move the body back to the start.
    Step(4);
    EXPECT_EQ(events->heard.size(), 3u);
    EXPECT_FLOAT_EQ(X(), 10);
    for (const Heard& h : events->heard) EXPECT_EQ(h.function, "PlayEvent");
}

TEST_F(AnimationPlayerTest, LoopingClipFiresItsEventsOncePerPass) {
    anim->AddClip(MakeClip(WrapMode::Loop), "Run");
    anim->Play("Run");
    Step(11);  // times 0 .. 2.5
    // The end of one pass and the start of the next fall in the same frame: 2 then 0.
    EXPECT_EQ(events->Parameters(), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(events->heard[2].frame, events->heard[3].frame);
    EXPECT_TRUE(anim->IsPlaying("Run"));
    // The state's time keeps growing over the passes and is wrapped just for sampling: 2.5 is 0.5
    // into the third pass, hence x = 5.
    EXPECT_FLOAT_EQ(anim->GetState("Run")->time(), 2.5f);
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(AnimationPlayerTest, PingPongFiresTheTurningPointEventOncePerTurn) {
    anim->AddClip(MakeClip(WrapMode::PingPong), "Run");
    anim->Play("Run");
    // The way back passes the events in reverse. The one at the end belongs to both directions,
    // and the frame at time 1 must not fire it twice.
    Step(9);  // 0 .. 2: forward, back
    EXPECT_EQ(events->Parameters(), (std::vector<int>{0, 1, 2, 1, 0}));
    // Time 2.25 is 0.25 into the next forward pass.
    Step(1);
    EXPECT_FLOAT_EQ(X(), 2.5f);
}

TEST_F(AnimationPlayerTest, EventsInALongFrameComeInTimeOrder) {
    anim->AddClip(MakeClip(WrapMode::Loop), "Run");
    anim->Play("Run");
    Frame(kDt);  // time 0
    // Steps of 0.3 never land on an event's time, so events have to be found in the span since the
    // last frame and not by an exact match.
    Frame(0.3);  // 0.3
    Frame(0.3);  // 0.6: passes 0.5
    Frame(0.3);  // 0.9
    Frame(0.3);  // 1.2: passes the end of the first pass and the start of the second
    EXPECT_EQ(events->Parameters(), (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(AnimationPlayerTest, StopRewindsAndPlayStartsOverWithTheEventAtZero) {
    anim->AddClip(MakeClip(WrapMode::Once), "Run");
    anim->Play("Run");
    Step(3);
    EXPECT_FLOAT_EQ(X(), 5);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->GetState("Run")->time(), 0);
    Step();
    EXPECT_FLOAT_EQ(X(), 5) << "stopping applies nothing";
    // The event at 0 is heard a second time, as the last entry below, because Play begins a new
    // run.
    anim->Play("Run");
    Step();
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(events->Parameters(), (std::vector<int>{0, 1, 0}));
}

TEST_F(AnimationPlayerTest, SpeedTimeAndTimeScale) {
    AnimationState* state = anim->AddClip(MakeClip(WrapMode::ClampForever), "Run");
    EXPECT_FLOAT_EQ(state->length(), 1);
    anim->Play("Run");
    state->speed = 2;
    // The first step samples 0 and the second advances by 0.25 x 2 = 0.5.
    Step(2);
    EXPECT_FLOAT_EQ(state->time(), 0.5f);
    EXPECT_FLOAT_EQ(X(), 5);

    // A set time is applied exactly on the next frame, firing an event sitting there.
    state->SetTime(0.5f);
    // The event at 0.5 was already heard in the step before; clearing the list shows that setting
    // the time fires it anew.
    events->heard.clear();
    Step();
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_EQ(events->Parameters(), std::vector<int>{1});

    // Game time: half scale, half the progress.
    Time::SetTimeScale(0.5f);
    state->speed = 1;
    // From 0.5 the time moves by 0.25 x 0.5 = 0.125.
    Step();
    EXPECT_FLOAT_EQ(state->time(), 0.625f);
    Time::SetTimeScale(1);

    // ClampForever holds the last frame and keeps playing.
    Step(4);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FLOAT_EQ(state->normalizedTime(), 1.625f);

    // Backwards.
    state->SetTime(1);
    state->speed = -1;
    // The first step applies the set time 1, and the next two go back to 0.75 and 0.5.
    Step(3);
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(AnimationPlayerTest, SwitchedOffPlayerLeavesTheObjectsToPhysics) {
    anim->AddClip(MakeClip(WrapMode::Loop), "Run");
    anim->Play("Run");
    Step(2);
    anim->SetEnabled(false);
    // Stands in for physics moving the part. A player that still wrote its pose would overwrite
    // the -3.
    body->transform().SetLocalPosition({-3, 0, 0});
    Step(3);
    EXPECT_FLOAT_EQ(X(), -3);
    EXPECT_FLOAT_EQ(anim->GetState("Run")->time(), 0.25f);
    anim->SetEnabled(true);
    // Goes on from 0.25 to 0.5: the frames spent switched off are not made up for.
    Step();
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(AnimationPlayerTest, NamedStatesAndTheDefaultClip) {
    auto car = std::make_shared<AnimationClip>("Car2");
    car->SetCurve("Body", "Transform", "localPosition.y", AnimationCurve::Constant(0, 1, 7));
    // The default clip becomes a state under its own name, "Car2", and is one of the two clips
    // counted below.
    anim->SetClip(car);
    AnimationClip run = MakeClip(WrapMode::Once);
    anim->AddClip(run, "Run");
    run.ClearCurves();  // the player keeps its own copy
    EXPECT_EQ(anim->GetClipCount(), 2);
    ASSERT_NE(anim->GetClip("Run"), nullptr);
    EXPECT_EQ(anim->GetClip("Run")->curves().size(), 1u);

    Step();  // playAutomatically plays the default clip when the player starts
    EXPECT_TRUE(anim->IsPlaying("Car2"));
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 7);

    // The default clip is still playing here, so starting "Run" has to end it.
    anim->Play("Run");
    EXPECT_FALSE(anim->IsPlaying("Car2")) << "playing one state stops the others";
    EXPECT_TRUE(anim->RemoveClip("Car2"));
    EXPECT_FALSE(anim->RemoveClip("Car2"));
    EXPECT_EQ(anim->GetClip("Car2"), nullptr);

    LogCapture log;
    EXPECT_FALSE(anim->Play("Car9"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state named 'Car9'"));
}

TEST_F(AnimationPlayerTest, ReceiverThatStopsThePlayerEndsTheFramesEvents) {
    AnimationClip clip = MakeClip(WrapMode::Once);
    // A second event at time 0, due in the same frame. Once the receiver has stopped the player in
    // the first callback, the other one must not be delivered.
    clip.AddEvent({0, "Second", 5});
    anim->AddClip(clip, "Run");
    events->then = [&](const std::string&, int) { anim->Stop(); };
    anim->Play("Run");
    Step();
    EXPECT_EQ(events->heard.size(), 1u);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationPlayerTest, EventsWithoutReceiverAreReportedOncePerFunction) {
    // A receiver that is switched off counts as none, although it is still on the object.
    events->SetEnabled(false);
    AnimationClip clip("Beeps");
    clip.SetCurve("Body", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    // Three events with one function name. The four steps below pass them all, yet the missing
    // receiver is reported once.
    for (float t : {0.0f, 0.25f, 0.5f}) clip.AddEvent({t, "Beep", 0});
    anim->AddClip(clip, "Beeps");
    LogCapture log;
    anim->Play("Beeps");
    Step(4);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "event 'Beep' has no enabled receiver"));
    EXPECT_TRUE(events->heard.empty());
}

TEST_F(AnimationPlayerTest, MissingPathWarnsOnceAcrossReplays) {
    AnimationClip clip = MakeClip(WrapMode::Once);
    clip.SetCurve("Gone", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    anim->AddClip(clip, "Run");
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // Stopping and playing again must not forget which warnings were given, or a replay shown
        // repeatedly would fill the log.
        anim->Stop();
        anim->Play("Run");
        // Two steps reach 0.25, so the curve with a valid path still moves the body to 2.5.
        Step(2);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_FLOAT_EQ(X(), 2.5f);
}

// ---- the animator ----------------------------------------------------------------------------

class AnimatorTest : public EngineTest {
  protected:
    GameObject* group = GameObject::Create("SettingsGroup");
    Animator* animator = group->AddComponent<Animator>();
    // One test gives this to two animators at once, and their triggers, states and times stay
    // separate: those belong to the animator, not to the controller.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    void SetUp() override {
        auto closed = std::make_shared<AnimationClip>("Closed");
        closed->SetCurve("", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 0));
        auto open = std::make_shared<AnimationClip>("Open");
        // Moves 100 per second, so X() shows how long Open has been playing; Closed holds 0.
        open->SetCurve("", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 100));
        // The state added first is the one an animator starts in.
        controller->AddState("Closed", closed).AddState("Open", open);
        // The two "Switch" transitions lead back and forth between the states. The third names no
        // source state and so applies from any other state.
        controller->AddTransition({"Closed", "Open", "Switch"})
            .AddTransition({"Open", "Closed", "Switch"})
            .AddTransition({"", "Closed", "Idle"});
        animator->SetController(controller);
    }
    float X() const { return group->transform().localPosition().x; }
};

TEST_F(AnimatorTest, TriggersSwitchStatesAndAreConsumed) {
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->SetTrigger("Switch");
    // The frame that changes the state samples the new one at time 0; its own 0.25 s is not added,
    // and x reaches 25 a frame later.
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(X(), 0) << "a new state starts at its beginning";
    EXPECT_FALSE(animator->IsTriggerSet("Switch"));
    Frame(0.25);
    EXPECT_FLOAT_EQ(X(), 25);
    // Had "Switch" stayed set, it would already have led back to Closed.
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Open")) << "the trigger was used once";

    animator->SetTrigger("Idle");
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatUsesItUnlessReset) {
    Frame(0.25);
    // Closed has no way to Closed on "Idle": the trigger stays set...
    animator->SetTrigger("Idle");
    Frame(0.25);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    // ...and takes the next chance, right after "Switch" opened the group.
    animator->SetTrigger("Switch");
    // One transition is taken per frame, so the waiting "Idle" closes the group again in the next
    // frame and not in this one.
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Open"));
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Closed"));

    animator->SetTrigger("Idle");
    animator->ResetTrigger("Idle");
    animator->SetTrigger("Switch");
    Frame(0.25);
    // Above, a trigger that was still set closed the group in the second frame. Staying open
    // through it shows that the reset worked.
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Open"));

    LogCapture log;
    animator->SetTrigger("Swich");
    // Set twice on purpose: an unknown name is reported once.
    animator->SetTrigger("Swich");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("no trigger named 'Swich'"));
}

TEST_F(AnimatorTest, UnscaledModeKeepsMovingWhileTheGameIsPaused) {
    GameObject* other = GameObject::Create("Paused");
    Animator* scaled = other->AddComponent<Animator>();
    scaled->SetController(controller);
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    Frame(0.25);
    animator->SetTrigger("Switch");
    scaled->SetTrigger("Switch");
    // Set after the first frame, so both animators are already in Closed. Of the three frames that
    // follow, the first enters Open at 0 and the other two add 2 x 0.25 = 0.5 s, which puts x at
    // 50 in unscaled mode.
    Time::SetTimeScale(0);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(X(), 50);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f);
    EXPECT_TRUE(scaled->IsInState("Open")) << "transitions do not need time to pass";
    EXPECT_FLOAT_EQ(scaled->GetCurrentStateInfo().time, 0) << "game time stands still";
}

TEST_F(AnimatorTest, ExitTimeTransitionsLeaveWhenTheStateHasPlayed) {
    auto pop = std::make_shared<AnimationClip>("Pop");
    pop->SetCurve("", "Transform", "localScale.x", AnimationCurve::Linear(0, 1, 0.5f, 2));
    auto rest = std::make_shared<AnimationClip>("Rest");
    rest->SetCurve("", "Transform", "localScale.x", AnimationCurve::Constant(0, 1, 1));
    controller = std::make_shared<AnimatorController>();
    controller->AddState("Pop", pop).AddState("Rest", rest);
    AnimatorTransition done{"Pop", "Rest", ""};
    done.hasExitTime = true;
    // Counted in plays of the state and not in seconds: Pop lasts 0.5 s, so 1 is reached after two
    // advancing frames of 0.25.
    done.exitTime = 1;
    controller->AddTransition(done);
    {
        LogCapture log;
        controller->AddTransition({"Rest", "Pop", ""});  // neither trigger nor exit time
        // The target state does not exist. This transition and the one before it are reported and
        // left out, which leaves just the valid one.
        controller->AddTransition({"Pop", "Nowhere", "Go"});
        EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
        EXPECT_EQ(controller->transitions().size(), 1u);
    }
    animator->SetController(controller);
    Frame(0.25);  // enters Pop at 0
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Pop"));
    Frame(0.25);  // reaches the end
    EXPECT_FLOAT_EQ(group->transform().localScale().x, 2);
    // The state is left one frame after its end is reached, so the final scale of 2 is shown
    // before Rest takes over.
    Frame(0.25);
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_FLOAT_EQ(group->transform().localScale().x, 1);
}

}  // namespace
}  // namespace crashlab::testing
