/*
 * Links the screen and its input to the widgets below a root: it converts between pixels and UI
 * units, finds the widget under a point and calls handlers for hover, press, drag, click, scroll
 * and text. On each update the root makes sure a render pass exists and, when readInput is set,
 * turns the frame's input into pointer, wheel and key calls. Each pointer's progress is kept in
 * pointers_ between calls. Handlers may destroy objects or cancel pointers while they run, so
 * targets are held as Ref and state is looked up again. Enabled roots share one list, which the
 * drawing and input code read in sorting order.
 */
#include "platform/ui/UIRoot.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/UIRenderPass.h"

namespace crashlab {

// Returns a separate list, so callers do not loop over the live components while handlers run and
// possibly change them.
std::vector<UIPointerHandler*> UIHandlersOn(GameObject& go) {
    std::vector<UIPointerHandler*> out;
    for (auto& c : go.components()) {
        if (c->IsRemoved()) continue;
        auto* h = dynamic_cast<UIPointerHandler*>(c.get());
        if (!h) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        out.push_back(h);
    }
    return out;
}

// Climbs to the nearest object with an active handler, so a press on an icon inside a button
// reaches the button. The test for a root comes first, so handlers on the root's own object are
// not found.
GameObject* UIHandlerObjectFor(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g->GetComponent<UIRoot>()) return nullptr;
        if (!UIHandlersOn(*g).empty()) return g;
    }
    return nullptr;
}

namespace {
GameObject* ParentOf(GameObject* go) {
    Transform* p = go->transform().parent();
    return p ? p->gameObject() : nullptr;
}

// Calls fn on each handler of the object, re-reading the object between calls: a handler may
// destroy or deactivate what it sits on.
template <class F>
void Notify(const Ref<GameObject>& target, F&& fn) {
    if (!target) return;
    for (UIPointerHandler* h : UIHandlersOn(*target.get())) {
        if (!target) return;
        fn(*h);
    }
}
}  // namespace

void UIRoot::SetScreenSize(int widthPixels, int heightPixels) {
    // At least one pixel a side keeps the scale above 0; rect and ScreenToUI divide by it.
    screenW_ = std::max(1, widthPixels);
    screenH_ = std::max(1, heightPixels);
}

float UIRoot::ScaleFor(int widthPixels, int heightPixels) {
    // With the 1280 by 720 reference, a screen of 1920 by 1080 gives a scale of 1.5, and so does
    // 1080 by 1920, through the swapped comparison. A 1600 by 720 screen gives min(1.25, 1) = 1.
    const float w = static_cast<float>(std::max(1, widthPixels));
    const float h = static_cast<float>(std::max(1, heightPixels));
    // A tall screen turns the reference area on its side: its short side still holds 720 units,
    // so text keeps its size in pixels instead of shrinking to fit 1280 units across.
    if (h > w) return std::min(w / kReferenceHeight, h / kReferenceWidth);
    return std::min(w / kReferenceWidth, h / kReferenceHeight);
}

float UIRoot::scale() const {
    return ScaleFor(screenW_, screenH_);
}

UIRect UIRoot::rect() const {
    float s = scale();
    // The rectangle is centred on the origin and covers the whole screen. When the shapes differ
    // the spare side gets more units: 1600 by 720 at scale 1 is 1600 units wide, not 1280.
    return UIRect::FromCenter({}, {screenW_ / s, screenH_ / s});
}

namespace {
// The engine's reserved bottom strip: kept by the engine so that a test's engine starts with
// none and nothing outlives the engine that set it.
class ReservedStrip final : public EngineSystem {
  public:
    explicit ReservedStrip(Engine&) {}
    float bottom = 0;
};
}  // namespace

void UIRoot::SetReservedBottom(float units) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    units = std::max(0.0f, units);
    // A missing strip already reads as 0, so none is created to hold that value. An existing one
    // must still be set back.
    if (units == 0 && !engine->FindSystem<ReservedStrip>()) return;
    engine->GetOrCreateSystem<ReservedStrip>().bottom = units;
}

float UIRoot::reservedBottom() {
    Engine* engine = Engine::Current();
    const ReservedStrip* strip = engine ? engine->FindSystem<ReservedStrip>() : nullptr;
    return strip ? strip->bottom : 0;
}

UIRect UIRoot::layoutRect() const {
    UIRect r = rect();
    // Raises the bottom edge, but no higher than the top, so a strip taller than the screen leaves
    // a height of 0 and not a negative one.
    if (keepClearOfBottomStrip) r.yMin = std::min(r.yMax, r.yMin + reservedBottom());
    return r;
}

// Pixels count from the top left with y down, UI units from the centre with y up. On 1920 by 1080,
// at scale 1.5, pixel (0, 0) becomes (-640, 360). UIToScreen is the inverse.
Vector2 UIRoot::ScreenToUI(Vector2 p) const {
    float s = scale();
    return {(p.x - screenW_ * 0.5f) / s, (screenH_ * 0.5f - p.y) / s};
}

Vector2 UIRoot::UIToScreen(Vector2 u) const {
    float s = scale();
    return {u.x * s + screenW_ * 0.5f, screenH_ * 0.5f - u.y * s};
}

UIRect UIRoot::UIToScreen(const UIRect& r) const {
    // With y flipped, the UI top edge has the smaller pixel y, so yMin of the result is the upper
    // edge on screen.
    Vector2 topLeft = UIToScreen(Vector2{r.xMin, r.yMax});
    Vector2 bottomRight = UIToScreen(Vector2{r.xMax, r.yMin});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

std::vector<UIVisit> UIRoot::HitCandidates() const {
    std::vector<UIVisit> out;
    UILayout::Walk(const_cast<UIRoot&>(*this), false, [&](const UIVisit& v) {
        // Alpha is not tested here, so a fully transparent widget can still be hit.
        if (v.widget->raycastTarget) out.push_back(v);
    });
    // The same order as in DrawList: by depth, then by place in the tree. The two must agree, or a
    // press could reach a widget other than the one seen on top.
    std::stable_sort(out.begin(), out.end(), [](const UIVisit& a, const UIVisit& b) {
        return a.widget->depth != b.widget->depth ? a.widget->depth < b.widget->depth
                                                  : a.order < b.order;
    });
    return out;
}

UIWidget* UIRoot::HitTest(Vector2 screenPoint) const {
    if (!isActiveAndEnabled()) return nullptr;
    Vector2 p = ScreenToUI(screenPoint);
    std::vector<UIVisit> candidates = HitCandidates();
    // Goes from the back of the list, so the widget drawn last is tried first.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (it->clipped && !it->clip.Contains(p)) continue;
        // Testing the point in the widget's own space follows rotation exactly, where a bounding
        // box would also accept the corners around it.
        if (it->frame.rect.Contains(it->frame.toRoot.Inverse().Apply(p))) return it->widget;
    }
    return nullptr;
}

std::vector<UIVisit> UIRoot::DrawList() const {
    std::vector<UIVisit> out;
    if (!isActiveAndEnabled()) return out;
    UILayout::Walk(const_cast<UIRoot&>(*this), true, [&](const UIVisit& v) {
        if (v.alpha > 0) out.push_back(v);
    });
    std::stable_sort(out.begin(), out.end(), [](const UIVisit& a, const UIVisit& b) {
        return a.widget->depth != b.widget->depth ? a.widget->depth < b.widget->depth
                                                  : a.order < b.order;
    });
    return out;
}

UIPointerEvent UIRoot::MakeEvent(Pointer& p, int id, Vector2 screen) const {
    UIPointerEvent e;
    e.root = const_cast<UIRoot*>(this);
    e.pointerId = id;
    e.screenPosition = screen;
    e.position = ScreenToUI(screen);
    // The delta counts from lastUI, so the event has to be made before lastUI is moved on.
    e.delta = e.position - p.lastUI;
    e.pressPosition = p.pressUI;
    return e;
}

void UIRoot::UpdateHover(Pointer& p, GameObject* now, const UIPointerEvent& e) {
    // Moving between widgets that share one handler object, such as the parts of a button, gives
    // no exit and enter.
    if (p.hover.get() == now) return;
    Ref<GameObject> old = p.hover;
    p.hover = now;
    Notify(old, [&](UIPointerHandler& h) { h.OnPointerExit(e); });
    Notify(p.hover, [&](UIPointerHandler& h) { h.OnPointerEnter(e); });
}

bool UIRoot::PointerDown(Vector2 screenPoint, int pointerId) {
    if (!isActiveAndEnabled()) return false;
    // A press without a release in between first ends the old one where the pointer last was, so
    // its target still gets OnPress(false). PointerUp can erase the entry, so the reference is
    // taken only afterwards.
    if (pointers_[pointerId].pressed) PointerUp(pointers_[pointerId].lastScreen, pointerId);
    Pointer& p = pointers_[pointerId];
    UIWidget* hit = HitTest(screenPoint);
    Vector2 ui = ScreenToUI(screenPoint);
    p.pressed = true;
    p.dragging = false;
    // With lastUI set to the press point, the press event below carries a delta of 0.
    p.pressUI = p.lastUI = ui;
    p.lastScreen = screenPoint;
    p.dragTarget = nullptr;
    GameObject* target = hit ? UIHandlerObjectFor(hit->gameObject()) : nullptr;
    p.pressTarget = target;
    // A press anywhere but on the focused field takes the focus away.
    if (focus_ && focus_->gameObject() != target) SetFocus(nullptr);
    UIPointerEvent e = MakeEvent(p, pointerId, screenPoint);
    UpdateHover(p, target, e);
    Ref<GameObject> pressed = p.pressTarget;
    Notify(pressed, [&](UIPointerHandler& h) { h.OnPress(true, e); });
    // True for a hit widget even if no handler took the press, so the caller can tell that the
    // point was on the UI.
    return hit != nullptr;
}

bool UIRoot::PointerMove(Vector2 screenPoint, int pointerId) {
    if (!isActiveAndEnabled()) return false;
    Vector2 ui = ScreenToUI(screenPoint);
    // The lookup creates the entry for a new pointer, so the first state() below finds one.
    UIPointerEvent e = MakeEvent(pointers_[pointerId], pointerId, screenPoint);
    // Handlers may cancel every pointer (a screen change), so the state is looked up again
    // after each round of calls.
    auto state = [&]() -> Pointer* {
        auto it = pointers_.find(pointerId);
        return it == pointers_.end() ? nullptr : &it->second;
    };
    bool overUI = false;
    Pointer* p = state();
    if (p->pressed) {
        // A pointer that holds a press or drag target counts as over the UI even after it has left
        // that widget.
        overUI = p->pressTarget || p->dragTarget;
        // The distance is taken from the press point, not from the last move. If no handler
        // accepts the drag, it is offered again on each later move that is still beyond the
        // threshold.
        if (!p->dragging && p->pressTarget && Vector2::Distance(ui, p->pressUI) > dragThreshold) {
            // The first drag step carries the whole movement since the press, so dragged content
            // stays under the finger.
            e.delta = ui - p->pressUI;
            Ref<GameObject> taker;
            // Offers the drag to the pressed object first, then to each handler object above it,
            // until one accepts. That lets a list take over a drag that began on a button inside
            // it.
            for (GameObject* g = p->pressTarget.get(); g && !taker;
                 g = ParentOf(g) ? UIHandlerObjectFor(ParentOf(g)) : nullptr) {
                Ref<GameObject> candidate = g;
                for (UIPointerHandler* h : UIHandlersOn(*g)) {
                    if (h->OnBeginDrag(e)) {
                        taker = candidate;
                        break;
                    }
                    // A handler may refuse and still destroy its object; there is then no parent
                    // to climb to from it.
                    if (!candidate) break;
                }
                if (!candidate) break;
            }
            p = state();
            if (!p) return true;
            if (taker) {
                p->dragging = true;
                p->dragTarget = taker;
                // When an object further up takes the drag, the pressed one is released at once
                // and forgotten, so lifting the pointer cannot click it. If the pressed object
                // takes the drag itself it stays pressed, and PointerUp leaves out the click
                // because of the drag.
                if (taker != p->pressTarget) {
                    Ref<GameObject> cancelled = p->pressTarget;
                    p->pressTarget = nullptr;
                    Notify(cancelled, [&](UIPointerHandler& h) { h.OnPress(false, e); });
                }
            }
        }
        p = state();
        if (p && p->dragging) {
            // Copied, because OnDrag may cancel the pointers and so destroy the state p points to
            // while Notify still reads its target.
            Ref<GameObject> dragged = p->dragTarget;
            Notify(dragged, [&](UIPointerHandler& h) { h.OnDrag(e); });
        }
    }
    // Tested after the drag handlers, so the hover follows content they have just moved.
    UIWidget* hit = HitTest(screenPoint);
    overUI = overUI || hit != nullptr;
    if (!(p = state())) return overUI;
    UpdateHover(*p, hit ? UIHandlerObjectFor(hit->gameObject()) : nullptr, e);
    if (!(p = state())) return overUI;
    // Moved on only at the end, so the next event's delta starts from this point.
    p->lastUI = ui;
    p->lastScreen = screenPoint;
    return overUI;
}

bool UIRoot::PointerUp(Vector2 screenPoint, int pointerId) {
    auto it = pointers_.find(pointerId);
    // A release without a press reaches no handler and only reports whether the point is over the
    // UI.
    if (it == pointers_.end() || !it->second.pressed) return IsOverUI(screenPoint);
    Pointer& p = it->second;
    UIPointerEvent e = MakeEvent(p, pointerId, screenPoint);
    UIWidget* hit = HitTest(screenPoint);
    GameObject* over = hit ? UIHandlerObjectFor(hit->gameObject()) : nullptr;
    bool overUI = hit || p.pressTarget || p.dragTarget;

    // Targets are copied and the press state cleared before the handlers run, so one that cancels
    // the pointers does not make this press end twice.
    Ref<GameObject> pressed = p.pressTarget;
    Ref<GameObject> dragged = p.dragTarget;
    bool wasDragging = p.dragging;
    p.pressed = false;
    p.dragging = false;
    p.pressTarget = nullptr;
    p.dragTarget = nullptr;
    p.lastUI = e.position;
    p.lastScreen = screenPoint;

    if (wasDragging) Notify(dragged, [&](UIPointerHandler& h) { h.OnEndDrag(e); });
    // A click needs the press and the release on the same handler object with no drag between
    // them. The handlers hear OnEndDrag, then OnPress(false), then OnClick; if the object is
    // destroyed on the way, Notify skips the rest.
    bool click = !wasDragging && pressed && pressed.get() == over;
    Notify(pressed, [&](UIPointerHandler& h) { h.OnPress(false, e); });
    if (click) Notify(pressed, [&](UIPointerHandler& h) { h.OnClick(e); });

    // Fingers leave the screen when lifted; the mouse stays where it is.
    if (pointerId != 0) {
        auto again = pointers_.find(pointerId);
        if (again != pointers_.end()) {
            UpdateHover(again->second, nullptr, e);
            pointers_.erase(again);
        }
    }
    return overUI;
}

// The wheel is offered from the handler object under the point outward, until one uses it. Once a
// widget is hit the answer is true, even if no handler wanted the wheel.
bool UIRoot::Scroll(Vector2 screenPoint, Vector2 wheelSteps) {
    UIWidget* hit = HitTest(screenPoint);
    if (!hit) return false;
    UIPointerEvent e;
    e.root = this;
    e.screenPosition = screenPoint;
    e.position = e.pressPosition = ScreenToUI(screenPoint);
    e.wheel = wheelSteps;
    for (GameObject* g = UIHandlerObjectFor(hit->gameObject()); g;
         g = ParentOf(g) ? UIHandlerObjectFor(ParentOf(g)) : nullptr) {
        // Tells after each call whether the object still exists; without it the loop could neither
        // go on with its handlers nor climb.
        Ref<GameObject> alive = g;
        for (UIPointerHandler* h : UIHandlersOn(*g)) {
            if (h->OnScroll(e)) return true;
            if (!alive) return true;
        }
    }
    return true;
}

void UIRoot::InjectText(std::string_view utf8) {
    // With no focus, or a focused component that takes no text, the cast gives null and the input
    // is dropped.
    if (auto* r = dynamic_cast<UITextReceiver*>(focus_.get())) r->OnTextInput(utf8);
}

void UIRoot::InjectKey(UIKey key) {
    if (auto* r = dynamic_cast<UITextReceiver*>(focus_.get())) r->OnKey(key);
}

void UIRoot::SetFocus(Component* receiver) {
    if (focus_.get() == receiver) return;
    Ref<Component> old = focus_;
    // Changed before the calls, so the receiver losing focus already sees the new one in place.
    // Setting the same receiver again makes no calls.
    focus_ = receiver;
    if (auto* r = dynamic_cast<UITextReceiver*>(old.get())) r->OnFocusChanged(false);
    if (auto* r = dynamic_cast<UITextReceiver*>(focus_.get())) r->OnFocusChanged(true);
}

void UIRoot::CancelPointers() {
    // The loop runs on a local copy, so handlers that start or cancel pointers do not disturb it.
    // The explicit clear is needed because a container that was moved from need not be empty.
    auto pointers = std::move(pointers_);
    pointers_.clear();
    for (auto& [id, p] : pointers) {
        UIPointerEvent e = MakeEvent(p, id, p.lastScreen);
        // Ends whatever was under way: drag, then press, then hover. No OnClick is sent, so a
        // cancelled press does not act.
        if (p.dragging) Notify(p.dragTarget, [&](UIPointerHandler& h) { h.OnEndDrag(e); });
        if (p.pressed) Notify(p.pressTarget, [&](UIPointerHandler& h) { h.OnPress(false, e); });
        Notify(p.hover, [&](UIPointerHandler& h) { h.OnPointerExit(e); });
    }
}

bool UIRoot::isPointerPressed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed;
}

namespace {
// Enabled roots with the engine they run in, in enabling order: the input feed asks for them
// every frame, and a walk over every object for that would grow with the scene.
struct EnabledRoot {
    UIRoot* root;
    Engine* engine;
};
std::vector<EnabledRoot>& EnabledRoots() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<EnabledRoot> roots;
    return roots;
}
}  // namespace

std::vector<UIRoot*> UIRoot::All() {
    std::vector<UIRoot*> roots;
    Engine* engine = Engine::Current();
    for (const EnabledRoot& e : EnabledRoots())
        if (e.engine == engine && e.root->IsAlive() && e.root->isActiveAndEnabled())
            roots.push_back(e.root);
    // Roots with equal sortingOrder stay in the order in which they were enabled.
    std::stable_sort(roots.begin(), roots.end(),
                     [](UIRoot* a, UIRoot* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UIRoot::OnEnable() {
    EnabledRoots().push_back({this, Engine::Current()});
}

void UIRoot::Update() {
    if (Engine* engine = Engine::Current()) UIRenderPass::EnsureFor(*engine);
    if (readInput) FeedFromInput();
}

void UIRoot::OnDisable() {
    // Leaves the list before the calls below, so handlers run by them no longer find this root
    // through All().
    std::erase_if(EnabledRoots(), [this](const EnabledRoot& e) { return e.root == this; });
    CancelPointers();
    SetFocus(nullptr);
}

void UIRoot::FeedFromInput() {
    // Comes first, since the pointer conversions below depend on the current scale.
    SetScreenSize(Input::screenWidth(), Input::screenHeight());
    const Vector2 pointer = Input::mousePosition();
    // A root drawn above this one and under the pointer takes new presses and hovers first.
    bool coveredAbove = false;
    for (UIRoot* other : All())
        if (other != this && other->sortingOrder > sortingOrder && other->IsOverUI(pointer))
            coveredAbove = true;
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    const bool pressedHere = isPointerPressed(0);
    auto press = [&] {
        if (!coveredAbove) PointerDown(pointer, 0);
    };
    auto release = [&] {
        // Asked at the time of the call, so a press refused because of a covering root is not
        // followed by a release here.
        if (isPointerPressed(0)) PointerUp(pointer, 0);
    };
    // A press that began here keeps getting moves even when a higher root now covers the pointer,
    // so a drag is not cut off.
    if (pressedHere || !coveredAbove) {
        auto it = pointers_.find(0);
        // A pointer at rest sends no move, except the first time, when it has no entry yet.
        if (it == pointers_.end() || !(it->second.lastScreen == pointer)) PointerMove(pointer, 0);
    }
    // The mouse is the pointer; touches arrive as mouse events too (SDL makes them up for the
    // first finger), so they are not read again here. A press and release within one frame
    // is a tap: in the order the button's state says they happened.
    if (down && up) {
        // A button still held means the release ended an earlier press and a new one has begun;
        // otherwise the press came first.
        if (held) {
            release();
            press();
        } else {
            press();
            release();
        }
    } else if (down) {
        press();
    } else if (up) {
        release();
    }
    Vector2 wheel = Input::mouseScrollDelta();
    if ((wheel.x != 0 || wheel.y != 0) && !coveredAbove) Scroll(pointer, wheel);
    // Comes after the pointer handling, so a press that focuses a field lets it receive keys from
    // the same frame.
    if (focus_) {
        // Text goes in before the keys, so characters typed in the same frame as Enter are in the
        // field when Enter arrives.
        if (std::string typed = Input::inputString(); !typed.empty()) InjectText(typed);
        if (Input::GetKeyDown(KeyCode::Backspace)) InjectKey(UIKey::Backspace);
        if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
            InjectKey(UIKey::Enter);
        if (Input::GetKeyDown(KeyCode::Escape)) InjectKey(UIKey::Escape);
    }
}

}  // namespace crashlab
