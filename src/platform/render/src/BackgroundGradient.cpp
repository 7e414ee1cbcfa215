/*
 * Fills the whole canvas with a vertical gradient between two colours, whatever view the context
 * carries.
 */
#include "platform/render/BackgroundGradient.h"

#include "platform/render/Canvas.h"

namespace crashlab {

void BackgroundGradient::Draw(RenderContext& context) {
    Canvas& canvas = context.canvas;
    canvas.FillVerticalGradient(
        {0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())},
        gradientTop, gradientBot);
}

}  // namespace crashlab
