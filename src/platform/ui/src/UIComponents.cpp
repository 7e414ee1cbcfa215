/*
 * Tells the component registry which UI types exist and which of their members can be reached by
 * name. RegisterUIComponents is the entry point: it registers the enums with their value names,
 * then the widgets and controls, then the tweens. The helper templates add the fields shared by a
 * family (widgets, sprites or tweens) to a builder and hand it back, so that a concrete type can
 * chain its own. Each name is a string written beside the member it stands for, and only this
 * pairing ties the two together.
 */
#include "platform/ui/UIComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/TweenWidget.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

namespace crashlab {

namespace {

// W is UIWidget or a type derived from it: a pointer to a UIWidget member also applies to derived
// objects, so one list serves them all. The builder keeps the concrete type W, which lets the
// caller go on with members that only W has, as UILabel does with text_.
template <class W>
ComponentTypeBuilder<W> WidgetFields(ComponentTypeBuilder<W> b) {
    b.Field("anchorX", &UIWidget::anchorX)
        .Field("anchorY", &UIWidget::anchorY)
        .Field("pivot", &UIWidget::pivot)
        .Field("width", &UIWidget::width)
        .Field("height", &UIWidget::height)
        .Field("insetLeft", &UIWidget::insetLeft)
        .Field("insetRight", &UIWidget::insetRight)
        .Field("insetBottom", &UIWidget::insetBottom)
        .Field("insetTop", &UIWidget::insetTop)
        .Field("depth", &UIWidget::depth)
        .Field("color", &UIWidget::color)
        .Field("alpha", &UIWidget::alpha)
        .Field("raycastTarget", &UIWidget::raycastTarget)
        .Field("clipChildren", &UIWidget::clipChildren);
    return b;
}

template <class S>
ComponentTypeBuilder<S> SpriteFields(ComponentTypeBuilder<S> b) {
    // WidgetFields works on a copy of b, and the sprite fields are chained on what it returns,
    // while b itself is returned below. This relies on copies of a builder adding to the same
    // registration; a builder that gathered the fields in itself would lose them here.
    WidgetFields(b)
        .Field("spriteName", &UISprite::spriteName)
        .Field("spriteType", &UISprite::spriteType)
        .Field("borderLeft", &UISprite::borderLeft)
        .Field("borderRight", &UISprite::borderRight)
        .Field("borderBottom", &UISprite::borderBottom)
        .Field("borderTop", &UISprite::borderTop)
        .Field("cornerRadius", &UISprite::cornerRadius)
        .Field("outlineWidth", &UISprite::outlineWidth)
        .Field("outlineColor", &UISprite::outlineColor)
        .Field("flipX", &UISprite::flipX);
    return b;
}

// Adds the playback settings of the UITweener base. The end values are left to RegisterTween
// because their type differs from tween to tween.
template <class T>
ComponentTypeBuilder<T> TweenFields(ComponentTypeBuilder<T> b) {
    b.Field("duration", &UITweener::duration)
        .Field("delay", &UITweener::delay)
        .Field("style", &UITweener::style)
        .Field("ease", &UITweener::ease)
        .Field("ignoreTimeScale", &UITweener::ignoreTimeScale)
        .Field("tweenGroup", &UITweener::tweenGroup);
    return b;
}

template <class T>
void RegisterTween(ComponentRegistry& registry, const char* name) {
    // from and to are named through T because each tween has its own value type: Vector3 for
    // position, Color for colour, a number for width. A new tween type therefore needs members
    // with exactly these names.
    TweenFields(registry.Register<T>(name)).Field("from", &T::from).Field("to", &T::to);
}

}  // namespace

// New components, fields and enum values have to be added here by hand; the compiler does not
// notice when one is left out.
void RegisterUIComponents(ComponentRegistry& registry) {
    // The strings are independent of the C++ identifiers. Renaming an enumerator leaves the name
    // used by content as it was, while editing a string changes what content has to write.
    registry.RegisterEnum<UIAnchorX>("UIAnchorX", {{"Left", UIAnchorX::Left},
                                                   {"Center", UIAnchorX::Center},
                                                   {"Right", UIAnchorX::Right},
                                                   {"Stretch", UIAnchorX::Stretch}});
    registry.RegisterEnum<UIAnchorY>("UIAnchorY", {{"Bottom", UIAnchorY::Bottom},
                                                   {"Center", UIAnchorY::Center},
                                                   {"Top", UIAnchorY::Top},
                                                   {"Stretch", UIAnchorY::Stretch}});
    registry.RegisterEnum<UITextAlign>("UITextAlign", {{"Left", UITextAlign::Left},
                                                       {"Center", UITextAlign::Center},
                                                       {"Right", UITextAlign::Right}});
    registry.RegisterEnum<UITextVAlign>("UITextVAlign", {{"Top", UITextVAlign::Top},
                                                         {"Middle", UITextVAlign::Middle},
                                                         {"Bottom", UITextVAlign::Bottom}});
    registry.RegisterEnum<UIOverflow>("UIOverflow", {{"Overflow", UIOverflow::Overflow},
                                                     {"Clamp", UIOverflow::Clamp},
                                                     {"Shrink", UIOverflow::Shrink},
                                                     {"ResizeHeight", UIOverflow::ResizeHeight},
                                                     {"ResizeFreely", UIOverflow::ResizeFreely}});
    registry.RegisterEnum<UISpriteType>(
        "UISpriteType", {{"Simple", UISpriteType::Simple}, {"Sliced", UISpriteType::Sliced}});
    registry.RegisterEnum<UIFillDirection>("UIFillDirection",
                                           {{"Horizontal", UIFillDirection::Horizontal},
                                            {"Vertical", UIFillDirection::Vertical},
                                            {"Radial360", UIFillDirection::Radial360}});
    registry.RegisterEnum<UIGridArrangement>(
        "UIGridArrangement",
        {{"Horizontal", UIGridArrangement::Horizontal}, {"Vertical", UIGridArrangement::Vertical}});
    // Custom uses the grid's customSort, which is not among the UIGrid fields below. As long as
    // code has not set one, the grid keeps the child order.
    registry.RegisterEnum<UIGridSorting>("UIGridSorting",
                                         {{"None", UIGridSorting::None},
                                          {"Alphabetic", UIGridSorting::Alphabetic},
                                          {"Horizontal", UIGridSorting::Horizontal},
                                          {"Vertical", UIGridSorting::Vertical},
                                          {"Custom", UIGridSorting::Custom}});
    registry.RegisterEnum<UIScrollMovement>("UIScrollMovement",
                                            {{"Horizontal", UIScrollMovement::Horizontal},
                                             {"Vertical", UIScrollMovement::Vertical},
                                             {"Unrestricted", UIScrollMovement::Unrestricted}});
    registry.RegisterEnum<UISliderDirection>("UISliderDirection",
                                             {{"LeftToRight", UISliderDirection::LeftToRight},
                                              {"BottomToTop", UISliderDirection::BottomToTop}});
    registry.RegisterEnum<TweenStyle>("TweenStyle", {{"Once", TweenStyle::Once},
                                                     {"Loop", TweenStyle::Loop},
                                                     {"PingPong", TweenStyle::PingPong}});
    // These are the curves that ApplyEase switches on. A new curve needs a case there as well as
    // an entry here, since ApplyEase returns plain linear progress for a value without a case.
    registry.RegisterEnum<TweenEase>("TweenEase", {{"Linear", TweenEase::Linear},
                                                   {"EaseIn", TweenEase::EaseIn},
                                                   {"EaseOut", TweenEase::EaseOut},
                                                   {"EaseInOut", TweenEase::EaseInOut},
                                                   {"BackIn", TweenEase::BackIn},
                                                   {"BackOut", TweenEase::BackOut},
                                                   {"BounceIn", TweenEase::BounceIn},
                                                   {"BounceOut", TweenEase::BounceOut}});

    registry.Register<UIRoot>("UIRoot")
        .Field("sortingOrder", &UIRoot::sortingOrder)
        .Field("dragThreshold", &UIRoot::dragThreshold)
        .Field("readInput", &UIRoot::readInput);
    WidgetFields(registry.Register<UIWidget>("UIWidget"));
    // text_ and fontSize_ are bound as member variables, so a value written through these pointers
    // does not pass through a setter such as SetText.
    WidgetFields(registry.Register<UILabel>("UILabel"))
        .Field("text", &UILabel::text_)
        .Field("fontSize", &UILabel::fontSize_)
        .Field("bold", &UILabel::bold)
        .Field("alignment", &UILabel::alignment)
        .Field("verticalAlignment", &UILabel::verticalAlignment)
        .Field("wrap", &UILabel::wrap)
        .Field("overflow", &UILabel::overflow)
        .Field("spacingY", &UILabel::spacingY)
        .Field("supportEncoding", &UILabel::supportEncoding);
    // Shares its list with UIFilledSprite below, so both take the 14 widget fields and the 10
    // sprite fields under the same names.
    SpriteFields(registry.Register<UISprite>("UISprite"));
    // Its picture is made at run time; content sets only the rectangle and colour.
    WidgetFields(registry.Register<UITexture>("UITexture"));
    // fillAmount is bound directly, past the clamp in SetFillAmount. FillPolygon clamps again when
    // it builds the shape, so a stored 1.5 still gives a full one.
    SpriteFields(registry.Register<UIFilledSprite>("UIFilledSprite"))
        .Field("fillDirection", &UIFilledSprite::fillDirection)
        .Field("fillAmount", &UIFilledSprite::fillAmount)
        .Field("invert", &UIFilledSprite::invert);
    // isEnabled_ is bound without going through SetIsEnabled, whose one extra effect is to drop a
    // press in progress. The pressed and hovered flags are run-time state and are not listed.
    registry.Register<UIButton>("UIButton")
        .Field("isEnabled", &UIButton::isEnabled_)
        .Field("hoverTint", &UIButton::hoverTint)
        .Field("pressedTint", &UIButton::pressedTint)
        .Field("disabledTint", &UIButton::disabledTint)
        .Field("pressedScale", &UIButton::pressedScale);
    // These values only describe the layout; cells move when Reposition runs. A maxPerLine of zero
    // or less puts all cells on one line.
    registry.Register<UIGrid>("UIGrid")
        .Field("arrangement", &UIGrid::arrangement)
        .Field("cellWidth", &UIGrid::cellWidth)
        .Field("cellHeight", &UIGrid::cellHeight)
        .Field("maxPerLine", &UIGrid::maxPerLine)
        .Field("sorting", &UIGrid::sorting)
        .Field("hideInactive", &UIGrid::hideInactive)
        .Field("pivot", &UIGrid::pivot);
    registry.Register<UIScrollView>("UIScrollView")
        .Field("movement", &UIScrollView::movement)
        .Field("clip", &UIScrollView::clip)
        .Field("momentum", &UIScrollView::momentum)
        .Field("restrictWithinBounds", &UIScrollView::restrictWithinBounds)
        .Field("disableDragIfFits", &UIScrollView::disableDragIfFits)
        .Field("decelerationRate", &UIScrollView::decelerationRate)
        .Field("springTime", &UIScrollView::springTime)
        .Field("wheelStep", &UIScrollView::wheelStep);
    registry.Register<UIDragScrollView>("UIDragScrollView")
        .Field("scrollView", &UIDragScrollView::scrollView);
    // label may stay unset, as UIInput then skips its display. characterLimit counts code points,
    // and zero or less means no limit. The typed value and the acceptCharacter filter are not
    // listed.
    registry.Register<UIInput>("UIInput")
        .Field("label", &UIInput::label)
        .Field("placeholder", &UIInput::placeholder)
        .Field("placeholderColor", &UIInput::placeholderColor)
        .Field("characterLimit", &UIInput::characterLimit);
    registry.Register<UISlider>("UISlider")
        .Field("direction", &UISlider::direction)
        .Field("numberOfSteps", &UISlider::numberOfSteps)
        .Field("thumb", &UISlider::thumb)
        .Field("foreground", &UISlider::foreground)
        .Field("value", &UISlider::value_);

    // Each call gives a tween eight fields: the six shared settings and its two end values.
    RegisterTween<TweenPosition>(registry, "TweenPosition");
    RegisterTween<TweenScale>(registry, "TweenScale");
    RegisterTween<TweenRotation>(registry, "TweenRotation");
    RegisterTween<TweenColor>(registry, "TweenColor");
    RegisterTween<TweenAlpha>(registry, "TweenAlpha");
    RegisterTween<TweenFill>(registry, "TweenFill");
    RegisterTween<TweenWidth>(registry, "TweenWidth");
    RegisterTween<TweenHeight>(registry, "TweenHeight");
}

}  // namespace crashlab
