// Doll parts: the damage thresholds, contacts turned into damage, bone breaks and their slow
// motion, the bone picture and the hit flash, tears with their scores and what a torn part still
// takes, bleeding, sounds and springs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DollFixture.h"
#include "platform/core/Log.h"
#include "ragdoll/GameParticlesManager.h"

namespace crashlab::testing {
namespace {

using DollPartTest = DollTest;

// Both limits are exclusive. A hit of 10 does not exceed minDamage and leaves no trace, and 50
// scores as damage without a break. 51 passes partBreakForce, so it is counted twice, once as
// damage and once as a bone break.
TEST_F(DollPartTest, HitsAtMinDamageAreIgnoredAndHitsAtBreakForceBreakNothing) {
    // minDamage 10, partBreakForce 50, on a limb whose multiplier is 1.
    struct Case {
        int damage;
        int64_t damageScore;
        int64_t breakScore;
        bool flashes;
    };
    const Case cases[] = {
        {10, 0, 0, false}, {11, 11, 0, true}, {50, 50, 0, true}, {51, 51, 51, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Doll* doll = MakeDoll();
        Frame();
        Simulating();
        DollPart* arm = doll->parts.at("LeftArm");
        arm->Damage(c.damage, {});
        EXPECT_EQ(score().damageScore, c.damageScore);
        EXPECT_EQ(score().boneBreakScore, c.breakScore);
        // lerping is above zero while a flash is running, so it shows whether the hit was taken at
        // all, apart from its score.
        EXPECT_EQ(arm->lerping > 0, c.flashes);
        EXPECT_EQ(doll->listBreakPart.size(), c.breakScore > 0 ? 1u : 0u);
        EXPECT_EQ(doll->totalBoneBreaks, c.breakScore > 0 ? 1 : 0);
        Destroy(doll->gameObject());
        // The score belongs to the controller, which outlives the doll. Without the reset the 50
        // case would read 61, because the 11 of the case before would still be in it.
        gc->score.reset();
        Frame();
    }
}

// A hit of 80 passes both limits, so only the game state can keep the score at zero here. The
// flash does not depend on the state.
TEST_F(DollPartTest, HitsOutsideARunInPlayFlashButScoreNothing) {
    Doll* doll = MakeDoll();
    Frame();
    for (GAMESTATE state : {GAMESTATE::PREGAME_READY, GAMESTATE::PAUSE, GAMESTATE::POSTGAME}) {
        gc->SetStateForTests(state);
        doll->parts.at("Chest")->Damage(80, {});
    }
    EXPECT_EQ(score().totalScore, 0);
    EXPECT_GT(doll->parts.at("Chest")->lerping, 0);
}

TEST_F(DollPartTest, AContactDealsTheRelativeSpeedTimesTheMultiplierTruncated) {
    // The contacts below are worth only 6 or 7, which the fixture's usual minDamage of 10 would
    // swallow.
    Doll* doll = MakeDoll({}, [](Doll& d) { d.minDamage = 0; });
    // The floor lies far below the doll, whose bodies are still kinematic, so the two never really
    // meet. It only serves as the other side of the contacts made by hand.
    GameObject* floor = Floor(-20);
    Frame();
    Simulating();
    struct Case {
        const char* part;
        Vector3 relativeVelocity;
        int64_t damage;
    };
    // The speed is the length of the whole relative velocity, so {3, 4, 0} counts as 5 and the
    // sign of a direction does not matter. The arm has multiplier 1, and its 7.9 becomes 7, not 8.
    const Case cases[] = {
        {"Head", {3, 4, 0}, 6},      // 5 × 1.25 = 6.25
        {"LeftFoot", {0, 9, 0}, 6},  // 9 × 0.75 = 6.75
        {"LeftArm", {0, -7.9f, 0}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        DollPart* part = doll->parts.at(c.part);
        // One doll serves all the cases and the score keeps growing, so each case compares against
        // the value just before its own contact.
        const int64_t before = score().damageScore;
        part->OnCollisionEnter(ContactWith(floor, c.relativeVelocity));
        EXPECT_EQ(score().damageScore - before, c.damage);
        // The ground bookkeeping ran as well.
        EXPECT_TRUE(part->touchGround);
    }
}

TEST_F(DollPartTest, ADroppedDollScoresItsImpactsAndRestsGroundedThroughItsLinks) {
    Floor(0);
    Doll* doll = MakeDoll({0, 6, 0});
    Frame();
    // Zero power leaves the fall as the source of the impacts. The soles start six units above the
    // floor.
    Launch(doll, 0);
    int grounded = 0;
    for (int i = 0; i < 150; ++i) {
        Frame();
        // The first 120 frames, two seconds, are for falling and settling. Only the last 30 are
        // counted, and 20 of them have to be grounded.
        if (i >= 120) grounded += doll->isGrounded ? 1 : 0;
    }
    EXPECT_GT(score().damageScore, 0);
    // Resting contacts come and go now and then; the doll counts as grounded nearly always.
    EXPECT_GE(grounded, 20);
    // Since the hip has no ground contact of its own, the doll's grounded state has to reach it
    // from the parts below, over the links that MakeDoll creates.
    EXPECT_FALSE(doll->hip->touchGround);  // the hip itself lies off the floor
}

TEST_F(DollPartTest, APartBreaksAgainAndAgainButSlowsTimeOnlyTheFirstTime) {
    Doll* doll = MakeDoll();
    Frame();
    Simulating();
    DollPart* head = doll->parts.at("Head");
    for (int i = 0; i < 3; ++i) head->Damage(60, {});
    // The list names a broken part once, however often it breaks, while the counters below rise
    // with every break.
    EXPECT_EQ(doll->listBreakPart, std::vector<std::string>{"Head"});
    EXPECT_EQ(doll->totalBoneBreaks, 3);
    EXPECT_EQ(doll->totalHeadBreaks, 3);
    // Three hits of 60 give 180, although the head's multiplier is 1.25. The multiplier is applied
    // when a contact is turned into damage, not to an amount passed straight to Damage.
    EXPECT_EQ(score().boneBreakScore, 180);
    EXPECT_EQ(score().damageScore, 180);
    EXPECT_EQ(gameTime->slows, 1);
    EXPECT_FLOAT_EQ(gameTime->lastSlow, head->boneShowTime);
    EXPECT_FALSE(doll->IsAlive());

    // A limb is not the core of the body; the chest is, the first time.
    doll->parts.at("LeftArm")->Damage(60, {});
    EXPECT_EQ(gameTime->slows, 1);
    doll->parts.at("Chest")->Damage(60, {});
    EXPECT_EQ(gameTime->slows, 2);

    // With the slow-motion setting off, a first break of the spine does not slow time.
    playerData->Slow(false);
    doll->parts.at("Spine")->Damage(60, {});
    EXPECT_EQ(gameTime->slows, 2);
    EXPECT_EQ(doll->listBreakPart, (std::vector<std::string>{"Head", "LeftArm", "Chest", "Spine"}));
}

TEST_F(DollPartTest, BreaksAreCountedByTheKindOfPart) {
    struct Case {
        const char* part;
        int head, spine, arm, leg;
    };
    // The chest counts as spine, a hand as arm, and a knee or foot as leg. The hip belongs to no
    // kind, so its break raises only the total.
    const Case cases[] = {
        {"Head", 1, 0, 0, 0},      {"Spine", 0, 1, 0, 0},     {"Chest", 0, 1, 0, 0},
        {"LeftArm", 0, 0, 1, 0},   {"RightHand", 0, 0, 1, 0}, {"LeftLeg", 0, 0, 0, 1},
        {"RightKnee", 0, 0, 0, 1}, {"LeftFoot", 0, 0, 0, 1},  {"Hip", 0, 0, 0, 0},
    };
    Doll* doll = MakeDoll();
    Frame();
    Simulating();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // The doll is shared by all the cases, so its counters are noted first and only the
        // differences are checked.
        const int head = doll->totalHeadBreaks, spine = doll->totalSpineBreak,
                  arm = doll->totalArmBreak, leg = doll->totalLegBreak,
                  total = doll->totalBoneBreaks;
        doll->parts.at(c.part)->Damage(100, {});
        EXPECT_EQ(doll->totalBoneBreaks - total, 1);
        EXPECT_EQ(doll->totalHeadBreaks - head, c.head);
        EXPECT_EQ(doll->totalSpineBreak - spine, c.spine);
        EXPECT_EQ(doll->totalArmBreak - arm, c.arm);
        EXPECT_EQ(doll->totalLegBreak - leg, c.leg);
    }
}

TEST_F(DollPartTest, ASecondBreakKeepsTheBoneShownAFullBoneShowTime) {
    Doll* doll = MakeDoll();
    Frame();
    Simulating();
    DollPart* leg = doll->parts.at("LeftLeg");
    ASSERT_TRUE(leg->boneSpite);
    EXPECT_FALSE(leg->boneSpite->activeSelf());
    // The builder gives the leg a Sprite, a Joint and a bone, and the list holds the first two.
    // The sprites of the knee and foot, which are nested under the leg, are not in it either.
    EXPECT_EQ(leg->listSprite.size(), 2u);  // the bone is not a tinted sprite

    leg->Damage(60, {});
    EXPECT_TRUE(leg->boneSpite->activeSelf());
    Frames(18);  // 0.3 s
    // This break has to restart the display time. The checks place that time between 0.4 and 0.55
    // s, so counted from the first break alone the bone would already be hidden at 0.7 s.
    leg->Damage(60, {});
    Frames(24);  // 0.7 s after the first break, 0.4 s after the second
    EXPECT_TRUE(leg->boneSpite->activeSelf());
    Frames(9);  // 0.55 s after the second
    EXPECT_FALSE(leg->boneSpite->activeSelf());

    // The revival shows every bone at once.
    doll->ShowBoneAll();
    for (auto& [name, part] : doll->parts) EXPECT_TRUE(part->boneSpite->activeSelf()) << name;
}

TEST_F(DollPartTest, AHitFlashesAndFadesBackToTheBaseColour) {
    Doll* doll = MakeDoll();
    Frame();
    Simulating();
    DollPart* chest = doll->parts.at("Chest");
    SpriteRenderer* body = chest->listSprite.front().get();
    // The builder adds this sprite to the chest in black. It must come through the start, the
    // flash and the fade with its own colour and sorting order.
    SpriteRenderer* own =
        chest->transform().Find("rrr")->gameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(body->color, doll->mainColor);

    chest->Damage(20, {});
    EXPECT_EQ(body->color, chest->hitColor);
    EXPECT_EQ(chest->hitColor, Color::FromRGBA8(171, 34, 39));
    Frames(60);  // half of hitTime
    // Halfway between the two colours is about 0.785 red and 0.467 green. One frame of the fade
    // moves green by under 0.006, so the tolerance of 0.02 forgives a few frames of timing but not
    // a wrong fade.
    const Color half = Color::Lerp(doll->mainColor, chest->hitColor, 0.5f);
    EXPECT_NEAR(body->color.r, half.r, 0.02f);
    EXPECT_NEAR(body->color.g, half.g, 0.02f);
    // Together with the first 60 this makes 121 frames, one more than the two seconds of hitTime,
    // so the fade is surely over and the colour can be compared exactly.
    Frames(61);
    EXPECT_EQ(body->color, doll->mainColor);
    EXPECT_EQ(own->color, Color::black());
    EXPECT_EQ(own->sortingOrder, 77);
}

TEST_F(DollPartTest, TearsScoreByTheirOrderAndTheLimbsMultiplier) {
    struct Case {
        std::vector<std::string> tears;
        std::vector<int64_t> scores;
    };
    // A first tear on a limb of multiplier 1 is worth 75 × 5 = 375, and the second one 75 more.
    // The foot gives 0.75 × 375 = 281.25. Tear scores are rounded, so the head's 468.75 becomes
    // 469, whereas contact damage is truncated.
    const Case cases[] = {
        {{"LeftArm", "RightArm"}, {375, 450}},
        {{"Head"}, {469}},  // 1.25 × 75 × 5 = 468.75
        {{"LeftFoot"}, {281}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tears.front());
        Doll* doll = MakeDoll();
        Frame();
        Simulating();
        for (size_t i = 0; i < c.tears.size(); ++i) {
            DollPart* part = doll->parts.at(c.tears[i]);
            EXPECT_FALSE(part->teared);
            // Removing the hinge stands in for a joint that broke under load. The part notices the
            // loss during the next frame, and only then is the tear marked and scored.
            Destroy(part->partHingeJoint.get());
            const int64_t before = score().dismemberScore;
            Frame();
            EXPECT_TRUE(part->teared);
            EXPECT_EQ(score().dismemberScore - before, c.scores[i]);
        }
        EXPECT_EQ(doll->listTearedPart, c.tears);
        EXPECT_EQ(doll->TearedCount(), static_cast<int32_t>(c.tears.size()));
        EXPECT_EQ(doll->totalDismemberments, static_cast<int32_t>(c.tears.size()));
        // The hip has no hinge and never reports a tear.
        EXPECT_TRUE(doll->hip->teared);
        Destroy(doll->gameObject());
        gc->score.reset();
        Frame();
    }
}

TEST_F(DollPartTest, ATornPartTakesDamageUntilTheTearIsSeenAndNoneAfter) {
    Doll* doll = MakeDoll();
    Frame();
    Simulating();
    GameObject* floor = Floor(-20);
    DollPart* hand = doll->parts.at("RightHand");
    Destroy(hand->partHingeJoint.get());
    // The hinge is gone, but this frame's tear detection has not run yet: a contact still hurts.
    hand->OnCollisionEnter(ContactWith(floor, {0, 60, 0}));
    EXPECT_EQ(score().damageScore, 60);
    EXPECT_EQ(score().boneBreakScore, 60);
    Frame();
    ASSERT_TRUE(hand->teared);
    // The first contact left a flash running. It is cleared by hand so that a value above zero
    // afterwards could only come from one of the two hits that must be refused.
    hand->lerping = 0;
    hand->OnCollisionEnter(ContactWith(floor, {0, 60, 0}));
    hand->Damage(60, {});  // nor do the props' blades
    EXPECT_EQ(score().damageScore, 60);
    EXPECT_EQ(score().boneBreakScore, 60);
    EXPECT_EQ(hand->lerping, 0);
    EXPECT_EQ(doll->totalBoneBreaks, 1);
}

TEST_F(DollPartTest, AnOverloadedHingeTearsTheLimbOff) {
    Doll* doll = MakeDoll({0, 20, 0});
    Frame();
    Launch(doll, 0);
    // This follows the launch because the bodies are kinematic until then. With gravity and motion
    // gone, the only load on the hinges is the hand's pull set below.
    Weightless(doll);
    HingeJoint* hinge = Hinge(doll, "LeftHand");
    hinge->SetBreakForce(5);
    doll->parts.at("LeftHand")->rigidbody->SetVelocity({0, -40, 0});
    // The break needs physics steps to happen, so up to five frames are allowed and the loop ends
    // at the first tear.
    for (int i = 0; i < 5 && doll->listTearedPart.empty(); ++i) Frame();
    EXPECT_EQ(doll->listTearedPart, std::vector<std::string>{"LeftHand"});
    EXPECT_EQ(score().dismemberScore, 375);
    // The other hinges held.
    EXPECT_TRUE(Hinge(doll, "LeftArm"));
}

TEST_F(DollPartTest, HitsBleedAndATornLimbKeepsBleedingFromThePartItHungFrom) {
    auto* effects = GameObject::Create("Effects")->AddComponent<GameParticlesManager>();
    Doll* doll = MakeDoll({}, [&](Doll& d) {
        d.bloodPrefab = TemplateRef("test_blood", &library);
        d.bloodTearPrefab = TemplateRef("test_blood", &library);
    });
    Frame();
    Simulating();
    DollPart* hand = doll->parts.at("LeftHand");
    EXPECT_EQ(hand->connected.get(), doll->parts.at("LeftArm").get());
    // The second argument is the place of the hit, and the blood effect has to appear exactly
    // there.
    hand->Damage(20, {3, 4, 0});
    ASSERT_EQ(effects->instantiatedPaticles.size(), 1u);
    EXPECT_EQ(effects->instantiatedPaticles[0]->transform().position(), (Vector3{3, 4, 0}));

    Destroy(hand->partHingeJoint.get());
    Frames(10);
    // The arm bleeds from its bleeding point, one effect every 0.04 s.
    const Vector3 bleedPoint =
        doll->parts.at("LeftArm")->transform().Find("BleedPoint")->position();
    // An interval of 0.04 s is 2.4 frames, so an effect may come only every third frame. That
    // makes three in ten frames, and the one from the hit brings the count to four.
    ASSERT_GE(effects->instantiatedPaticles.size(), 4u);
    EXPECT_EQ(effects->instantiatedPaticles.back()->transform().position(), bleedPoint);

    // A switched-off manager shows nothing.
    effects->SetEnabled(false);
    const size_t shown = effects->instantiatedPaticles.size();
    doll->parts.at("Head")->Damage(20, {});
    EXPECT_EQ(effects->instantiatedPaticles.size(), shown);
}

// A fast landing reports its contact point midway into the ground; the blood is shown just outside
// the ground's surface, so that its droplets fly off it and land on it rather than in the soil.
TEST_F(DollPartTest, AContactBleedsJustOutsideTheSurfaceItHit) {
    auto* effects = GameObject::Create("Effects")->AddComponent<GameParticlesManager>();
    Doll* doll = MakeDoll({}, [&](Doll& d) {
        d.minDamage = 0;
        d.bloodPrefab = TemplateRef("test_blood", &library);
    });
    GameObject* floor = Floor(-20);
    Frame();
    Simulating();
    struct Case {
        float separation;  // negative: overlapping
        float shownAt;     // height of the effect above the contact point
    };
    // The ground's surface lies half the overlap above the midway point, the effect 0.05 above it.
    const Case cases[] = {{-0.6f, 0.35f}, {-0.2f, 0.15f}, {0.02f, 0.05f}};
    DollPart* head = doll->parts.at("Head");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.separation);
        // The contact normal points up. For an overlap of 0.6 the surface is 0.3 above the contact
        // point, at -20.0, and the effect goes to -19.95, which is 0.35 above the point. A gap, as
        // in the last case, adds no lift, leaving just the 0.05.
        Collision contact = ContactWith(floor, {0, 9, 0}, {3, -20.3f, 0});
        contact.contacts.front().separation = c.separation;
        const size_t before = effects->instantiatedPaticles.size();
        head->OnCollisionEnter(contact);
        ASSERT_EQ(effects->instantiatedPaticles.size(), before + 1);
        const Vector3 at = effects->instantiatedPaticles.back()->transform().position();
        EXPECT_FLOAT_EQ(at.x, 3);
        EXPECT_NEAR(at.y, -20.3f + c.shownAt, 1e-4f);
    }
}

TEST_F(DollPartTest, HitAndBreakSoundsPlayOnlyWithSoundOn) {
    struct Case {
        bool soundSetting;
        bool allowSound;
        bool plays;
    };
    // The player's setting and the doll's allowSound must both be on. Either one alone keeps both
    // sounds silent.
    for (const Case c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.soundSetting << c.allowSound);
        playerData->Sound(c.soundSetting);
        Doll* doll = MakeDoll({}, [&](Doll& d) { d.allowSound = c.allowSound; });
        Frame();
        Simulating();
        DollPart* knee = doll->parts.at("RightKnee");
        ASSERT_TRUE(knee->hitAudio);
        ASSERT_TRUE(knee->boneBreakAudio);
        knee->hitAudio->SetClip(clip);
        knee->boneBreakAudio->SetClip(clip);
        knee->Damage(20, {});
        EXPECT_EQ(knee->hitAudio->isPlaying(), c.plays);
        // A hit of 20 is above minDamage but below partBreakForce, so only the hit sound may
        // start. The 60 that follows brings the break sound.
        EXPECT_FALSE(knee->boneBreakAudio->isPlaying());
        knee->Damage(60, {});
        EXPECT_EQ(knee->boneBreakAudio->isPlaying(), c.plays);
        Destroy(doll->gameObject());
        Frame();
    }
}

TEST_F(DollPartTest, SpringsDriveTheHingeAndTheHipHasNone) {
    Doll* doll = MakeDoll();
    Frame();
    DollPart* arm = doll->parts.at("RightArm");
    // The arguments are the spring's strength, its damper and its target angle, in that order.
    arm->SetSpring(30, 2, 45);
    HingeJoint* hinge = arm->partHingeJoint.get();
    EXPECT_TRUE(hinge->useSpring());
    EXPECT_EQ(hinge->spring().spring, 30);
    EXPECT_EQ(hinge->spring().damper, 2);
    EXPECT_EQ(hinge->spring().targetPosition, 45);
    // The two-argument form holds the present angle.
    arm->SetSpring(10, 0);
    EXPECT_FLOAT_EQ(hinge->spring().targetPosition, hinge->angle());
    doll->hip->SetSpring(30, 2, 45);  // no hinge: nothing happens
    EXPECT_FALSE(doll->hip->partHingeJoint);
}

TEST_F(DollPartTest, AStuckBladeIsIgnoredByEveryPart) {
    Doll* doll = MakeDoll();
    GameObject* blade = GameObject::Create("Blade");
    auto* edge = blade->AddComponent<BoxCollider>();
    Frame();
    // The call goes to one part but has to reach the colliders of all of them. Otherwise a blade
    // stuck in the knee would still collide with the rest of the doll.
    doll->parts.at("LeftKnee")->IgnoreCollider(edge);
    for (auto& [name, part] : doll->parts)
        EXPECT_TRUE(Physics::GetIgnoreCollision(part->GetComponent<Collider>(), edge)) << name;
}

}  // namespace
}  // namespace crashlab::testing
