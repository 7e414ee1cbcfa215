// The doll's poses: every shipped doll builds every pose of the vehicle table from the shared pose
// file; a pose turns each part to its joint angle as the physics hinge measures it, with the
// nested kinematic bodies following their Transforms; ground poses stand on their soles; a posed
// doll holds still until it is launched; and a broken pose file is reported by file and place.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "DollFixture.h"
#include "platform/animation/Animation.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "ragdoll/DollAnima.h"
#include "ragdoll/DollAnimaPoses.h"

namespace crashlab::testing {
namespace {

const char* const kDolls[] = {"dolls/doll0", "dolls/doll1", "dolls/doll2", "dolls/doll3"};

// Degrees a - b folded into (-180, 180].
float AngleGap(float a, float b) {
    // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and one
    // correction by a full turn is enough. For a = 350 and b = -5, d starts at 355 and becomes -5.
    // A gap of exactly -180 becomes 180, which leaves one value for a half turn.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

class DollPoseTest : public DollTest {
  protected:
    TemplateLibrary content{Files::ContentFolder()};
    DollPoseFile poses;

    void SetUp() override {
        // The base set-up runs before the pose file is read. A fatal failure here makes gtest skip
        // the test body, so the tests can use poses without checking that it loaded. The
        // errors.front() message is evaluated when the list is not empty.
        DollTest::SetUp();
        std::vector<std::string> errors;
        auto file = ReadDollPoseFile(Files::ContentFolder() / "poses" / "poses.json", errors);
        ASSERT_TRUE(file);
        ASSERT_TRUE(errors.empty()) << errors.front();
        poses = *file;
    }

    // Uses EXPECT because an ASSERT returns without a value and cannot stand in a function that
    // returns a pointer. A failed load therefore gives null, and callers have to check the result
    // before using it.
    GameObject* Make(const char* name, Vector3 at = {}) {
        const Template* t = content.Get(name);
        EXPECT_TRUE(t) << content.ErrorOf(name);
        return t ? Instantiate(*t, at, Quaternion::identity()) : nullptr;
    }

    static std::vector<Rigidbody*> Bodies(GameObject* doll) {
        return doll->GetComponentsInChildren<Rigidbody>(true);
    }
    // The lowest point of the doll's colliders.
    static float Lowest(GameObject* doll) {
        // Starts far above any doll, so the first collider replaces it. A doll without colliders
        // would return 1e9 and fail the comparison with the ground height.
        float low = 1e9f;
        for (Collider* c : doll->GetComponentsInChildren<Collider>())
            low = std::min(low, c->bounds().min().y);
        return low;
    }
};

TEST_F(DollPoseTest, EveryDollLoadsWithEveryPoseOfTheVehicleTable) {
    int total = 0;
    for (const auto& [prefix, count] : DollAnima::kPoseTable) total += count;
    EXPECT_EQ(std::size(DollAnima::kPoseTable), 27u);
    EXPECT_EQ(total, 53);
    // The size alone does not prove that the names match. That comes from the loop below, which
    // looks up a state for each prefix and index of the table.
    EXPECT_EQ(poses.poses.size(), 53u) << "the shared file holds the table's poses and no others";

    for (const char* name : kDolls) {
        SCOPED_TRACE(name);
        // Opened before the doll is made, so that messages logged while it is built count as well
        // as those of its first frame.
        LogCapture log;
        GameObject* root = Make(name);
        ASSERT_TRUE(root);
        Frame();
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        auto* anima = root->GetComponent<DollAnima>();
        ASSERT_TRUE(anima && anima->anima);
        EXPECT_EQ(anima->anima->GetClipCount(), 53);
        EXPECT_EQ(anima->poseDictionary.size(), 27u);
        for (const auto& [prefix, count] : DollAnima::kPoseTable) {
            // getMaxPose gives the number of poses, not the highest index: a count of 3 means the
            // indexes 0, 1 and 2.
            EXPECT_EQ(anima->getMaxPose(std::string(prefix)), count);
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(anima->anima->GetState(DollAnima::StateName(prefix, i))) << prefix << i;
        }
    }
}

// Played before the first physics step of a new doll, each pose shows at once; after a step the
// hinges measure exactly the pose's angles (so the joints took the standing template as zero),
// and every nested kinematic body sits where its Transform is.
TEST_F(DollPoseTest, EachPoseTurnsThePartsToItsJointAnglesAndTheBodiesFollow) {
    for (const char* name : kDolls) {
        float x = 0;
        for (const auto& [prefix, count] : DollAnima::kPoseTable)
            for (int i = 0; i < count; ++i) {
                const std::string state = DollAnima::StateName(prefix, i);
                SCOPED_TRACE(std::string(name) + " " + state);
                // Each pose gets a new doll, 20 units further along: the first stands at x = 20
                // and the 53rd at 1060. A reused doll would no longer be in its standing template
                // when the next pose is played.
                x += 20;
                GameObject* root = Make(name, {x, 0, 0});
                ASSERT_TRUE(root);
                // Read before playPose moves the hip, because HipPosition needs the resting place
                // of this particular doll as its input. Reading it afterwards would feed the posed
                // position back into the expected value.
                const Vector3 restHip = root->transform().FindDeep("Hip")->localPosition();
                auto* anima = root->GetComponent<DollAnima>();
                anima->playPose(std::string(prefix), i);
                const DollPose& pose = poses.poses.at(state);
                Transform* hip = root->transform().FindDeep("Hip");
                const Vector3 at = pose.HipPosition(restHip, poses.referenceHipHeight);
                EXPECT_NEAR((hip->localPosition() - at).magnitude(), 0, 1e-4f) << "shown at once";

                Frame();
                // The hip has no hinge, so its turn is read from the Transform. AngleGap makes
                // equal directions compare equal: 350 against -10 differ by 360, which folds to 0.
                EXPECT_NEAR(AngleGap(hip->localEulerAngles().z, pose.hipTurn), 0, 0.01f);
                if (pose.hipIsAbsolute)
                    EXPECT_NEAR(
                        (hip->localPosition() - Vector3{pose.hip.x, pose.hip.y, 0}).magnitude(), 0,
                        1e-4f);
                // The find results below are dereferenced unchecked. This relies on the parser
                // dropping any pose that lacks an angle for a hinged part, which
                // ABrokenPoseFileIsReportedByFileAndPlace checks.
                for (std::string_view part : kDollJointedParts) {
                    Transform* t = root->transform().FindDeep(part);
                    auto* hinge = t->gameObject()->GetComponent<HingeJoint>();
                    EXPECT_NEAR(AngleGap(hinge->angle(), pose.angles.find(part)->second), 0, 0.05f)
                        << part;
                }
                for (Rigidbody* body : Bodies(root)) {
                    EXPECT_NEAR((body->position() - body->transform().position()).magnitude(), 0,
                                1e-4f)
                        << body->gameObject()->name;
                    EXPECT_LT(Quaternion::Angle(body->rotation(), body->transform().rotation()),
                              0.05f)
                        << body->gameObject()->name;
                }
                Destroy(root);
            }
        // The next kind of doll starts again at x = 20, so a frame passes after the last Destroy
        // before those places are used again.
        Frame();
    }
}

TEST_F(DollPoseTest, PoseAnglesStayWithinEveryDollsHingeLimits) {
    for (const char* name : kDolls) {
        GameObject* root = Make(name);
        ASSERT_TRUE(root);
        // Compares the file's numbers with the limits directly, without playing a pose. The angles
        // are not folded, so 350 would fail against limits of -90 to 90 although it points the
        // same way as -10.
        for (const auto& [state, pose] : poses.poses)
            for (std::string_view part : kDollJointedParts) {
                auto* hinge =
                    root->transform().FindDeep(part)->gameObject()->GetComponent<HingeJoint>();
                const float angle = pose.angles.find(part)->second;
                EXPECT_GE(angle, hinge->limits().min) << name << " " << state << " " << part;
                EXPECT_LE(angle, hinge->limits().max) << name << " " << state << " " << part;
            }
    }
}

// Without a vehicle the doll stands on the spawn point: the soles of every ground pose touch the
// doll's origin, whatever the doll's build.
TEST_F(DollPoseTest, GroundPosesRestOnTheSoles) {
    for (const char* name : kDolls) {
        // Raised to y = 2 so that the doll's origin differs from the world's zero: soles resting
        // at y = 0 would fail.
        GameObject* root = Make(name, {0, 2, 0});
        ASSERT_TRUE(root);
        auto* anima = root->GetComponent<DollAnima>();
        // One doll goes through all the poses in turn, so each pose must also replace everything
        // the one before it set.
        for (int i = 0; i < anima->getMaxPose("NoVehicle"); ++i) {
            anima->playPose("NoVehicle", i);
            Frame();
            EXPECT_NEAR(Lowest(root), 2.0f, 0.12f) << name << " NoVehicle" << i;
        }
        Destroy(root);
    }
}

// Posed on the floor before the run (the controller not simulating), no part moves for three
// seconds; after the launch without push the doll falls from exactly the pose it held.
TEST_F(DollPoseTest, APosedDollHoldsStillUntilItIsLaunched) {
    Floor(0);
    gc->SetStateForTests(GAMESTATE::PREGAME_READY);
    float x = 0;
    for (const char* name : kDolls)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(name) + " NoVehicle" + std::to_string(i));
            x += 20;
            GameObject* root = Make(name, {x, 0, 0});
            ASSERT_TRUE(root);
            Doll* doll = root->GetComponent<Doll>();
            GameController::createGDLinks(&root->transform());
            doll->loadPose("NoVehicle", i, false);
            Frame();
            std::map<Rigidbody*, Vector3> held;
            // The reference is taken one frame after posing, so the check covers drift from then
            // on. The map is keyed by body pointer and read again after the launch, so
            // StartSimulate has to keep the same Rigidbody objects; a new one would be compared
            // with a default Vector3.
            for (Rigidbody* body : Bodies(root)) held[body] = body->position();
            // 180 frames are three seconds at 60 frames a second.
            Frames(180);
            for (Rigidbody* body : Bodies(root))
                EXPECT_LT((body->position() - held[body]).magnitude(), 1e-4f)
                    << body->gameObject()->name;

            // The force of 0 leaves the held pose as the starting point. One frame of free motion
            // has passed by the time of the check, hence the limit of 0.05 there instead of the
            // 0.0001 used while holding.
            doll->StartSimulate(0, nullptr);
            Frame();
            for (Rigidbody* body : Bodies(root)) {
                EXPECT_FALSE(body->isKinematic());
                EXPECT_EQ(body->transform().parent(), &root->transform()) << "flattened at launch";
                EXPECT_LT((body->position() - held[body]).magnitude(), 0.05f)
                    << body->gameObject()->name << " starts from the pose";
            }
            Destroy(root);
        }
}

TEST_F(DollPoseTest, PoseChecksKnowTheTableAndNameAnUnknownPrefix) {
    GameObject* root = Make("dolls/doll0");
    ASSERT_TRUE(root);
    auto* anima = root->GetComponent<DollAnima>();
    struct Case {
        const char* prefix;
        int index;
        bool has;
    };
    // The cases sit on the edges of the range: with three NoVehicle poses, index 2 exists and 3
    // does not, and -1 is refused. Prefixes are case-sensitive, so "car" is unknown although "Car"
    // exists.
    const Case cases[] = {{"NoVehicle", 0, true},   {"NoVehicle", 2, true}, {"NoVehicle", 3, false},
                          {"Car", -1, false},       {"Bed", 0, true},       {"Bed", 1, false},
                          {"WoodenHorse", 2, true}, {"car", 0, false},      {"", 0, false}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(anima->checkHasPose(c.prefix, c.index), c.has) << c.prefix << c.index;
        const bool known = anima->getMaxPose(c.prefix) >= 0;
        // The capture spans both checkHasPose and getMaxPose, so an unknown prefix may log one
        // line for the pair, while a bad index of a known prefix logs nothing. ASSERT stops the
        // test before Lines()[0] could be read from an empty log.
        ASSERT_EQ(log.Lines().size(), known ? 0u : 1u) << c.prefix;
        if (!known) EXPECT_EQ(log.Lines()[0].text, "no pose name!");
    }
    {
        // An empty prefix is not an error for playPose: it logs nothing and starts no clip.
        LogCapture log;
        anima->playPose("", 0);  // the first doll of a run scene, before a prefix is chosen
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(anima->anima->isPlaying());
    }
    EXPECT_EQ(anima->getMaxPose("Plane"), 3);
    EXPECT_EQ(anima->getMaxPose("Rocket"), -1);
    EXPECT_EQ(DollAnima::StateName("Car", 2), "Car2");
}

TEST_F(DollPoseTest, ABrokenPoseFileIsReportedByFileAndPlace) {
    // Twelve of the thirteen hinged parts. RightFoot is left out so that each case can end the
    // list its own way: without it, with a wrong type, or with an extra part after it.
    const std::string angles =
        R"("Spine": 0, "Chest": 0, "Head": 0, "LeftArm": 0, "LeftHand": 0, "RightArm": 0,
           "RightHand": 0, "LeftLeg": 0, "LeftKnee": 0, "LeftFoot": 0, "RightLeg": 0,
           "RightKnee": 0)";
    const std::string good =
        R"("Car0": {"hipAt": [0, 2], "angles": {)" + angles + R"(, "RightFoot": 0}})";
    struct Case {
        std::string poses;  // inside "poses": {...}
        const char* message;
    };
    // Each entry breaks a single rule, because the loop below expects exactly one error per text.
    const Case cases[] = {
        {R"("Car1": {"hipAt": [0, 2], "angles": {)" + angles + "}}",
         R"(poses.json: $.poses.Car1.angles: no angle for "RightFoot")"},
        {R"("Car1": {"hipAt": [0, 2], "angles": {)" + angles + R"(, "RightFoot": "up"}})",
         R"(poses.json: $.poses.Car1.angles.RightFoot: expected a number, got "up")"},
        {R"("Car1": {"hipAt": [0, 2], "angles": {)" + angles + R"(, "RightFoot": 0, "Tail": 3}})",
         R"(poses.json: $.poses.Car1.angles.Tail: not a hinged doll part)"},
        {R"("Car1": {"hipAt": [0, 2], "hipOffset": [0, 0], "angles": {)" + angles +
             R"(, "RightFoot": 0}})",
         R"(poses.json: $.poses.Car1: needs exactly one of "hipOffset" and "hipAt")"},
        {R"("Car1": {"hipAt": [0], "angles": {)" + angles + R"(, "RightFoot": 0}})",
         R"(poses.json: $.poses.Car1.hipAt: expected [x, y], got [0])"},
        {R"("Car1": {"hipAt": [0, 2], "hipTrun": 4, "angles": {)" + angles +
             R"(, "RightFoot": 0}})",
         R"(poses.json: $.poses.Car1.hipTrun: unknown key)"},
        {R"("Car1": 7)", R"(poses.json: $.poses.Car1: expected a pose object, got 7)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const std::string text =
            R"({"referenceHipHeight": 4.3, "poses": {)" + good + ", " + c.poses + "}}";
        // One bad pose does not fail the file: the parser reports it, skips it and returns the
        // rest. The path passed in has folders in front, so the messages are searched for as
        // substrings starting at "poses.json".
        auto file = ParseDollPoseFile(text, "content/poses/poses.json", errors);
        ASSERT_TRUE(file) << c.message;
        ASSERT_EQ(errors.size(), 1u) << c.message;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_EQ(file->poses.count("Car0"), 1u) << "the sound pose is kept";
        EXPECT_EQ(file->poses.count("Car1"), 0u) << "the broken one is left out";
    }
    // These faults leave nothing to keep, so the parser returns no file at all. The first error
    // has to be the one named here; others may follow it.
    const std::pair<const char*, const char*> wholeFile[] = {
        {R"({"poses": {)", "poses.json: malformed JSON"},
        {R"({"poses": {}})", R"(poses.json: $: no "referenceHipHeight")"},
        {R"({"referenceHipHeight": -1, "poses": {}})",
         "poses.json: $.referenceHipHeight: expected a height above 0"},
        {R"({"referenceHipHeight": 4, "poses": []})", "poses.json: $.poses: expected an object"},
        {R"([1, 2])", "poses.json: $: expected an object"},
    };
    for (const auto& [text, message] : wholeFile) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseDollPoseFile(text, "content/poses/poses.json", errors)) << text;
        ASSERT_FALSE(errors.empty()) << text;
        EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
    }

    // A doll naming a pose file that is missing or not a plain name logs why and has no poses;
    // one that lacks poses of the table names each of them.
    ScratchDir scratch;
    std::filesystem::create_directories(scratch / "poses");
    Files::AtomicSave(scratch / "poses" / "short.json",
                      R"({"referenceHipHeight": 4.3, "poses": {)" + good + "}}");
    // This setting outlasts the test body unless it is reset at the end. The checks in between are
    // EXPECTs, which carry on after a failure; an ASSERT would return early and skip the reset.
    Files::SetContentFolder(scratch.path());
    struct FileCase {
        const char* poseFile;
        const char* message;
        int clips;
    };
    // "../poses/short" would lead to the short.json that exists, so it has to be refused for its
    // form and not for being absent. "short" holds Car0 alone, which gives one clip and an error
    // for NoVehicle0.
    const FileCase files[] = {
        {"missing", "missing.json", 0},
        {"../poses/short", R"("../poses/short" is not a valid pose file name)", 0},
        {"short", R"(short.json: $.poses: no usable pose "NoVehicle0")", 1}};
    for (const FileCase& f : files) {
        LogCapture log;
        GameObject* root = GameObject::Create("Doll");
        GameObject::Create("Hip", &root->transform());
        DollAnima* anima = nullptr;
        {
            // poseFile is assigned after AddComponent, so both happen inside the build scope, and
            // the log and clips are checked once it has closed. anima is declared outside to
            // remain usable there.
            BuildScope scope;
            anima = root->AddComponent<DollAnima>();
            anima->poseFile = f.poseFile;
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, f.message)) << f.poseFile;
        EXPECT_EQ(anima->anima->GetClipCount(), f.clips) << f.poseFile;
    }
    Files::SetContentFolder({});
}

}  // namespace
}  // namespace crashlab::testing
