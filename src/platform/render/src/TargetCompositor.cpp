/*
 * Blends premultiplied pictures into an SDL surface's own pixels through cairo. WrapPremultiplied
 * pairs a picture's surface with a cairo view of the same memory, the constructor makes such a
 * view of the target, and Over fills a clipped rectangle of the second from the first. The views
 * borrow their pixels, so the surfaces must outlive them.
 */
#include "TargetCompositor.h"

namespace crashlab {

PremultipliedPicture WrapPremultiplied(SurfacePtr pixels) {
    PremultipliedPicture picture;
    if (!pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return picture;
    CairoImagePtr image(cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels->pixels), CAIRO_FORMAT_ARGB32, pixels->w, pixels->h,
        pixels->pitch));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return picture;
    // Moving the owner leaves the pixel memory where it is, so the cairo view made above still
    // points at it.
    picture.pixels = std::move(pixels);
    picture.image = std::move(image);
    return picture;
}

TargetCompositor::TargetCompositor(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer) {
    // Any early return leaves cr_ null, which makes ok() false and Over do nothing.
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(target) ||
        target->pitch != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, target->w))
        return;
    target_.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels),
                                                      CAIRO_FORMAT_ARGB32, target->w, target->h,
                                                      target->pitch));
    if (cairo_surface_status(target_.get()) != CAIRO_STATUS_SUCCESS) {
        target_.reset();
        return;
    }
    cr_ = cairo_create(target_.get());
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cr_ = nullptr;
        target_.reset();
    }
}

TargetCompositor::~TargetCompositor() {
    if (cr_) cairo_destroy(cr_);
}

void TargetCompositor::Over(const PremultipliedPicture& picture, int x, int y, PixelBox clip) {
    if (!cr_ || !picture) return;
    const PixelBox area = Intersect({x, y, picture.pixels->w, picture.pixels->h}, clip);
    if (area.empty()) return;
    SDL_RenderFlush(renderer_);
    // cairo is told the pixels may have changed under it (SDL drew there), and that it changed
    // them itself, so neither side keeps a stale copy.
    cairo_surface_mark_dirty(target_.get());
    // The source is anchored at the picture's corner, not the clipped area's: at x = -3 with a
    // clip starting at 0, canvas column 0 shows picture column 3.
    cairo_set_source_surface(cr_, picture.image.get(), x, y);
    cairo_rectangle(cr_, area.x, area.y, area.width, area.height);
    cairo_fill(cr_);
    cairo_surface_flush(target_.get());
}

}  // namespace crashlab
