/*
 * Reports the current render system's screen size, or the window's logical size while there is no
 * render system.
 */
#include "platform/render/Screen.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace crashlab {

int Screen::width() {
    const RenderSystem* r = RenderSystem::Current();
    return r ? r->screenWidth() : Window::kLogicalWidth;
}

int Screen::height() {
    const RenderSystem* r = RenderSystem::Current();
    return r ? r->screenHeight() : Window::kLogicalHeight;
}

}  // namespace crashlab
