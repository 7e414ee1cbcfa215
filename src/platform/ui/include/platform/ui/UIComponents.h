#pragma once
// The UI widgets, controls and tweens in object templates, so screens can be content as well as
// C++ builders. A button with its label:
//
//   {"name": "Play", "position": [0, -200, 0],
//    "components": [{"type": "UISprite", "spriteName": "btn_xanh", "width": 240, "height": 72},
//                   {"type": "UIButton"}],
//    "children": [{"name": "Label", "components": [
//        {"type": "UILabel", "anchorX": "Stretch", "anchorY": "Stretch", "text": "Play",
//         "fontSize": 30, "bold": true, "color": "#F1FAEE"}]}]}
//
// Field names are the C++ member names (text and fontSize for the label's text and size).
namespace crashlab {

class ComponentRegistry;

// Registers every UI component and its enums; the program calls it once at start-up.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace crashlab
