// Action lists: calls configured in templates or by code, checked when the template loads, bound
// to each instance's own components, copied with clones and written back out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/content/ActionList.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/content/TemplateWriter.h"
#include "platform/core/Log.h"

namespace crashlab::testing {
namespace {

// The record the test components write to. SetUp points it at the fixture's calls vector and
// TearDown sets it back to null, so an action may only run while an ActionListTest fixture is set
// up; On, Off, Play and Forget dereference it without a check.
std::vector<std::string>* gCalls = nullptr;

class Lamp : public Behaviour {
  public:
    // Registered as a field, so the template gives Hall's and Porch's lamps different labels and
    // an entry in calls shows which lamp answered.
    std::string label;
    void On() { gCalls->push_back(label + ".On"); }
    void Off() { gCalls->push_back(label + ".Off"); }
};

class Siren : public Behaviour {
  public:
    // Logs the object's name instead of a field, so a test tells two instances apart by renaming
    // the object, as with "Hall2.Play".
    void Play() { gCalls->push_back(name() + ".Play"); }
};

// Holds the list; one of its actions fires it, another empties it mid-call.
class Switchboard : public Behaviour {
  public:
    // Registered as an ordinary field below, which is what lets a template fill it, a clone copy
    // it and the writer put it out again.
    ActionList onFlip;
    void Flip() { onFlip.Invoke(); }
    // Records itself before clearing. When it is an entry of onFlip, Clear hits the list that
    // Invoke is still working through.
    void Forget() {
        gCalls->push_back("Forget");
        onFlip.Clear();
    }
};

// Kept out of SetUp's registrations, so Add has a live component whose type the registry does not
// know.
class Unregistered : public Behaviour {};

class ActionListTest : public EngineTest {
  protected:
    ComponentRegistry registry;
    std::vector<std::string> calls;

    void SetUp() override {
        gCalls = &calls;
        registry.Register<Lamp>("Lamp")
            .Field("label", &Lamp::label)
            .Action("On", &Lamp::On)
            .Action("Off", &Lamp::Off);
        registry.Register<Siren>("Siren").Action("Play", &Siren::Play);
        registry.Register<Switchboard>("Switchboard")
            .Field("onFlip", &Switchboard::onFlip)
            .Action("Flip", &Switchboard::Flip)
            .Action("Forget", &Switchboard::Forget);
    }
    void TearDown() override { gCalls = nullptr; }

    // The null beside the registry means these templates are read without a template library.
    // Error texts start with the source name given here, "actions.json".
    std::optional<Template> Parse(const std::string& json, std::string* error = nullptr) {
        return Template::Parse(json, "actions.json", error, {&registry, nullptr});
    }

    // A root with a Switchboard whose onFlip is `list`, and children Hall (Lamp "hall", Siren)
    // and Porch (Siren, then Lamp "porch").
    std::string Board(const std::string& list) {
        // The list is pasted in as raw JSON, so it must be one complete value, but it need not be
        // an array; the error cases use that. Switchboard is the root's only component, hence the
        // "$.components[0].onFlip" in the expected paths.
        return R"({"name": "Root", "components": [{"type": "Switchboard", "onFlip": )" + list +
               R"(}], "children": [
            {"name": "Hall", "components": [{"type": "Lamp", "label": "hall"}, {"type": "Siren"}]},
            {"name": "Porch", "components": [{"type": "Siren"}, {"type": "Lamp", "label": "porch"}]}
        ]})";
    }
    // Gives null both when instantiation fails and when the root has no Switchboard, so callers
    // assert on the result before using it.
    Switchboard* Make(const Template& t) {
        GameObject* root = Instantiate(t);
        return root ? root->GetComponent<Switchboard>() : nullptr;
    }
};

TEST_F(ActionListTest, TemplateEntriesRunInOrderOnEachInstancesOwnComponents) {
    std::string error;
    auto t = Parse(Board(R"([
        {"target": "Porch", "action": "On"},
        {"target": {"ref": "Hall", "component": "Siren"}, "action": "Play"},
        {"target": "Hall", "action": "Off"},
        {"target": ".", "action": "Forget"},
        {"target": "Porch", "action": "Off"}])"),
                   &error);
    ASSERT_TRUE(t) << error;
    Switchboard* first = Make(*t);
    // Two instances of one template: if calls were bound to the template or to the first instance,
    // flipping the second would reach the wrong lamps.
    Switchboard* second = Make(*t);
    ASSERT_TRUE(first && second);
    // Renaming the second copy's objects shows which instance each call reached.
    second->transform().Find("Hall")->gameObject()->name = "Hall2";
    // Looks the object up by its new name, since the line above has already renamed it; "Hall"
    // would no longer be found.
    second->transform().Find("Hall2")->GetComponent<Lamp>()->label = "hall2";

    second->Flip();
    // Porch's first component (a Siren) has no "On": the Lamp after it is the one that fits.
    // Forget empties the list mid-call, but the calls of this Invoke all run.
    EXPECT_EQ(calls, (std::vector<std::string>{"porch.On", "Hall2.Play", "hall2.Off", "Forget",
                                               "porch.Off"}));
    // Clear did take effect on the list itself, even though the running Invoke still reached the
    // "porch.Off" entry after Forget.
    EXPECT_TRUE(second->onFlip.empty());
    // Emptied so that the positions checked below count from the first instance's own calls.
    calls.clear();
    // The first board still has its five calls, because Forget cleared only the second board's
    // list. Its third entry gives "hall.Off", with the label from the template, not "hall2.Off".
    first->Flip();
    EXPECT_EQ(calls.front(), "porch.On");
    EXPECT_EQ(calls[2], "hall.Off");
}

TEST_F(ActionListTest, DestroyedTargetsArePassedOver) {
    auto t = Parse(Board(R"([{"target": "Hall", "action": "On"}, {"target": "Porch",
                             "action": "On"}])"));
    ASSERT_TRUE(t);
    Switchboard* board = Make(*t);
    ASSERT_TRUE(board);
    // No frame runs between Destroy and Flip, so the entry must already be skipped although it is
    // still in the list. The Porch entry after it shows that a dead target does not end the
    // Invoke.
    Destroy(board->transform().Find("Hall")->gameObject());
    board->Flip();
    EXPECT_EQ(calls, std::vector<std::string>{"porch.On"});
}

TEST_F(ActionListTest, ProblemsAreTemplateErrorsWithTheirPath) {
    struct Case {
        const char* list;
        const char* error;
    };
    // Each list has a single mistake. A bare path considers the components of the object, so its
    // message names "Hall"; a reference with a component is held to that type, so its message
    // names Lamp even though Hall also has a Siren with "Play".
    const Case cases[] = {
        {R"([{"target": "Hall", "action": "Blink"}])",
         R"($.components[0].onFlip[0].action: "Hall" has no component with an action "Blink")"},
        {R"([{"target": {"ref": "Hall", "component": "Lamp"}, "action": "Play"}])",
         R"($.components[0].onFlip[0].action: Lamp has no action "Play")"},
        {R"([{"target": {"ref": ".", "component": "Lamp"}, "action": "On"}])",
         R"($.components[0].onFlip[0].target: "." has no Lamp)"},
        {R"([{"target": {"ref": "Hall", "component": "Lmp"}, "action": "On"}])",
         R"($.components[0].onFlip[0].target: unknown component type "Lmp")"},
        {R"([{"target": "Attic", "action": "On"}])",
         R"($.components[0].onFlip[0].target: no object at "Attic")"},
        {R"([{"target": "", "action": "On"}])",
         "$.components[0].onFlip[0].target: an action needs a target object"},
        {R"([{"target": "Hall", "action": ""}])",
         R"($.components[0].onFlip[0].action: expected an action name, got "")"},
        {R"([{"target": "Hall"}])", R"($.components[0].onFlip[0]: missing "action")"},
        {R"([{"target": "Hall", "action": "On", "when": 1}])",
         R"($.components[0].onFlip[0].when: unknown key (an action has "target" and "action"))"},
        {R"([{"target": 3, "action": "On"}])",
         R"($.components[0].onFlip[0].target: expected an object path or {"ref": "path", )"
         R"("component": "Type"}, got 3)"},
        {R"({"target": "Hall", "action": "On"})",
         "$.components[0].onFlip: expected an array of actions, got an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(Board(c.list), &error)) << c.list;
        // Compares the whole text, so a second problem reported for the same list would fail as
        // well.
        EXPECT_EQ(error, std::string("actions.json: ") + c.error) << c.list;
    }
}

TEST_F(ActionListTest, CodeAddsCallsOnlyForRegisteredActions) {
    GameObject* go = GameObject::Create("Desk");
    auto* lamp = go->AddComponent<Lamp>();
    lamp->label = "desk";
    auto* other = go->AddComponent<Unregistered>();
    ActionList list;
    LogCapture log;
    EXPECT_TRUE(list.Add(lamp, "On", registry));
    EXPECT_FALSE(list.Add(lamp, "Dim", registry));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ActionList: Lamp has no action \"Dim\""));
    // Two different refusals: a live component of an unregistered type, then no component at all.
    // Both return false instead of adding an entry that could not run.
    EXPECT_FALSE(list.Add(other, "On", registry));
    EXPECT_FALSE(list.Add(nullptr, "On", registry));
    // The three refused calls left nothing behind; only "On" for the lamp is in the list.
    EXPECT_EQ(list.size(), 1u);
    list.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"desk.On"});
}

TEST_F(ActionListTest, ClonesCallTheirOwnCopiesAndOutsideTargetsStay) {
    auto t = Parse(Board(R"([{"target": "Hall", "action": "On"}])"));
    ASSERT_TRUE(t);
    Switchboard* board = Make(*t);
    ASSERT_TRUE(board);
    GameObject* outside = GameObject::Create("Outside");
    auto* outsideLamp = outside->AddComponent<Lamp>();
    outsideLamp->label = "outside";
    // The list now mixes a target inside the board's hierarchy with one outside it, which cloning
    // must treat differently.
    ASSERT_TRUE(board->onFlip.Add(outsideLamp, "Off", registry));

    GameObject* copyRoot = Instantiate(board->gameObject(), nullptr, registry);
    ASSERT_TRUE(copyRoot);
    auto* copy = copyRoot->GetComponent<Switchboard>();
    // Changed only after cloning, so "copy.On" can come only from the clone's lamp; the original's
    // would log "hall.On".
    copyRoot->transform().Find("Hall")->GetComponent<Lamp>()->label = "copy";
    copy->Flip();
    EXPECT_EQ(calls, (std::vector<std::string>{"copy.On", "outside.Off"}));

    // Written out, the entry that points outside the hierarchy cannot be named and is left out.
    const ContentJson written = ObjectToTemplateJson(*board->gameObject(), registry);
    const ContentJson& list = written["components"][0]["onFlip"];
    ASSERT_EQ(list.size(), 1u);
    // The template named its target with the plain string "Hall". The writer gives the longer form
    // with the component type, so reading it back does not depend on which component on Hall
    // happens to offer "On".
    EXPECT_EQ(list[0]["target"]["ref"], "Hall");
    EXPECT_EQ(list[0]["target"]["component"], "Lamp");
    EXPECT_EQ(list[0]["action"], "On");
    std::string error;
    // The shortened list must still be a valid template for the same registry.
    EXPECT_TRUE(Template::FromJson(written, "written.json", &error, {&registry, nullptr})) << error;
}

}  // namespace
}  // namespace crashlab::testing
