/*
 * Drives the UI from tests by finding objects by name and sending pointer or text input through
 * their UIRoot. Click and Drag first use Locate to get the object's centre on screen, then Reaches
 * to check that a real pointer there would hit it, and only then send events. Failures are logged
 * as warnings and returned as false or an empty string.
 */
#include "platform/ui/UITest.h"

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRoot.h"

namespace crashlab::UITest {

namespace {
// A finger of its own, so test presses leave the mouse's hover state alone.
constexpr int kTestPointer = 4242;

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The test includes path.size(), so an empty path yields one empty part and "A/" yields "A"
    // and "".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Compares from the last part upwards through the parents. The path need not start at the top:
// "Panel/Ok" matches an Ok under a Panel at any depth.
bool MatchesPath(const GameObject& go, const std::vector<std::string_view>& parts) {
    const Transform* t = &go.transform();
    for (size_t i = parts.size(); i-- > 0;) {
        if (!t || t->gameObject()->name != parts[i]) return false;
        t = t->parent();
    }
    return true;
}

// Holds plain pointers, so it is good only while the object and its root live.
struct Target {
    GameObject* go = nullptr;
    UIRoot* root = nullptr;
    Vector2 screen{};
};

std::optional<Target> Locate(std::string_view nameOrPath, const char* action) {
    GameObject* go = Find(nameOrPath);
    if (!go) {
        Log::Warning(std::string("UITest: ") + action + ": no active object '" +
                     std::string(nameOrPath) + "'");
        return std::nullopt;
    }
    UIRoot* root = UILayout::FindRoot(go->transform());
    if (!root || !root->isActiveAndEnabled()) {
        Log::Warning(std::string("UITest: ") + action + ": '" + std::string(nameOrPath) +
                     "' is not under an active UIRoot");
        return std::nullopt;
    }
    UIFrame f = UILayout::Resolve(go->transform());
    Vector2 centre = f.toRoot.Apply(f.rect.center());
    return Target{go, root, root->UIToScreen(centre)};
}

bool Reaches(const Target& t, std::string_view nameOrPath, const char* action) {
    UIWidget* hit = t.root->HitTest(t.screen);
    GameObject* handler = hit ? UIHandlerObjectFor(hit->gameObject()) : nullptr;
    // A hit counts on the object itself, on something whose handler is the object, or on a
    // descendant, such as a label drawn over its button.
    if (hit && (hit->gameObject() == t.go || handler == t.go ||
                hit->transform().IsChildOf(&t.go->transform())))
        return true;
    GameObject* cover = handler ? handler : hit ? hit->gameObject() : nullptr;
    Log::Warning(std::string("UITest: ") + action + ": '" + std::string(nameOrPath) + "' is " +
                 (cover ? "covered by '" + cover->name + "'" : "not hit at its centre"));
    return false;
}
}  // namespace

GameObject* Find(std::string_view nameOrPath) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    std::vector<std::string_view> parts = SplitPath(nameOrPath);
    GameObject* found = nullptr;
    engine->ForEachObject([&](GameObject& go) {
        if (MatchesPath(go, parts)) found = &go;
        // Returns false from the first match on, as there is no need to look further when names
        // repeat.
        return found == nullptr;
    });
    return found;
}

bool Click(std::string_view nameOrPath) {
    auto t = Locate(nameOrPath, "click");
    if (!t || !Reaches(*t, nameOrPath, "click")) return false;
    UIButton* button = t->go->GetComponent<UIButton>();
    bool clicked = false;
    // Declared after clicked, so the subscription ends before the flag its callback writes to.
    ScopedSubscription<> watch;
    if (button) watch = ScopedSubscription<>(button->onClick, [&] { clicked = true; });
    t->root->PointerDown(t->screen, kTestPointer);
    t->root->PointerUp(t->screen, kTestPointer);
    // Without a UIButton there is no click event to watch, so true means only that the press and
    // release were sent.
    if (!button) return true;
    if (!clicked)
        Log::Warning("UITest: click: '" + std::string(nameOrPath) + "' did not take the click" +
                     (button->isEnabled() ? "" : " (disabled)"));
    return clicked;
}

bool Drag(std::string_view nameOrPath, Vector2 delta, int steps) {
    auto t = Locate(nameOrPath, "drag");
    if (!t || !Reaches(*t, nameOrPath, "drag")) return false;
    UIRoot* root = t->root;
    Vector2 start = root->ScreenToUI(t->screen);
    root->PointerDown(t->screen, kTestPointer);
    steps = std::max(steps, 1);
    // Positions are worked out from the start point, so rounding does not build up: a delta of 100
    // in 4 steps visits 25, 50, 75 and 100. The delta is in UI units, hence the conversion back to
    // screen.
    for (int i = 1; i <= steps; ++i)
        root->PointerMove(root->UIToScreen(start + delta * (static_cast<float>(i) / steps)),
                          kTestPointer);
    root->PointerUp(root->UIToScreen(start + delta), kTestPointer);
    return true;
}

// The text goes to every root that has a focus, not just the first.
void Type(std::string_view utf8) {
    for (UIRoot* root : UIRoot::All())
        if (root->focus()) root->InjectText(utf8);
}

// A missing label and an empty one both give an empty string; only the warning tells them apart.
std::string LabelText(std::string_view nameOrPath) {
    if (auto* label = FindWidget<UILabel>(nameOrPath)) return label->text();
    Log::Warning("UITest: no label '" + std::string(nameOrPath) + "'");
    return {};
}

}  // namespace crashlab::UITest
