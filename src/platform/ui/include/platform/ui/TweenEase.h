#pragma once
// Easing curves for tweens: each maps the linear progress 0..1 to the eased progress, 0 at 0 and
// 1 at 1. The "back" curves overshoot slightly past 1 (or below 0) on the way.
namespace crashlab {

enum class TweenEase {
    Linear,
    EaseIn,     // starts slowly (sine)
    EaseOut,    // ends slowly (sine)
    EaseInOut,  // slow at both ends (sine)
    BackIn,     // pulls back before leaving
    BackOut,    // overshoots and settles: pop-in panels
    BounceIn,
    BounceOut,  // lands with bounces
};

float ApplyEase(TweenEase ease, float t);

}  // namespace crashlab
