#pragma once
// Driving screens from tests and scripted runs without a window: find widgets by name or path,
// press buttons the way a finger would (through hit testing, so a button hidden behind a popup
// cannot be pressed), drag, type, and read what labels say.
//
// A path is the trailing names of an object's chain of parents, "Shop/Buy/Label"; a bare name
// matches anywhere. Only active objects of the loaded scenes are searched, first match in
// hierarchy order.
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace crashlab::UITest {

GameObject* Find(std::string_view nameOrPath);

template <class T>
T* FindWidget(std::string_view nameOrPath) {
    GameObject* go = Find(nameOrPath);
    return go ? go->GetComponent<T>() : nullptr;
}

// Presses and releases at the centre of the object's widget. True when the press reached that
// object (nothing covered it) and, for a UIButton, when the button took the click (an enabled
// button). Why it failed is logged as a warning.
bool Click(std::string_view nameOrPath);

// Presses on the object's centre, moves by `delta` UI units in `steps` moves and releases, all
// at once; tests that need speed (momentum) move the pointer between frames themselves.
bool Drag(std::string_view nameOrPath, Vector2 delta, int steps = 4);

// Typed text for whichever field has the focus, in any root.
void Type(std::string_view utf8);

// The raw text of the label at that name or path ("" with a warning when there is none).
std::string LabelText(std::string_view nameOrPath);

}  // namespace crashlab::UITest
