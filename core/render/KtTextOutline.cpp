#include "core/render/KtTextOutline.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>

namespace {

// The em the character is laid out at, in pixels: flattening works in
// device units, and a large em keeps its tolerance far below what a drawing
// shows.
constexpr int kEmPixels = 256;
// The flattening tolerance in pixels at that em.
constexpr double kFlatTolerance = 0.05;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeObject(void* p) { g_object_unref(p); }

} // namespace

bool KtTextOutlineCharacter(const std::string& family, bool bold, bool italic, double widthFactor,
                            const std::string& text, std::vector<KtTextContour>& contours)
{
    contours.clear();
    if (family.empty() || !(widthFactor > 0.0) || !std::isfinite(widthFactor) || text.empty())
        return false;
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return false;
    const char* next = g_utf8_next_char(text.data());
    const std::string character(text.data(), static_cast<std::size_t>(next - text.data()));

    std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>> surface(
        cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr));
    std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>> cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    std::unique_ptr<cairo_font_options_t, Deleter<cairo_font_options_t, cairo_font_options_destroy>> options(
        cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    std::unique_ptr<PangoContext, Deleter<void, FreeObject>> context(pango_cairo_create_context(cr.get()));
    pango_cairo_context_set_font_options(context.get(), options.get());
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    std::unique_ptr<PangoLayout, Deleter<void, FreeObject>> layout(pango_layout_new(context.get()));
    std::unique_ptr<PangoFontDescription, Deleter<PangoFontDescription, pango_font_description_free>> desc(
        pango_font_description_new());
    pango_font_description_set_family(desc.get(), family.c_str());
    pango_font_description_set_weight(desc.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc.get(), kEmPixels * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), desc.get());
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), character.data(), static_cast<int>(character.size()));
    const double baseline = double(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;

    cairo_set_tolerance(cr.get(), kFlatTolerance);
    cairo_new_path(cr.get());
    cairo_move_to(cr.get(), 0.0, 0.0);
    pango_cairo_layout_path(cr.get(), layout.get());
    std::unique_ptr<cairo_path_t, Deleter<cairo_path_t, cairo_path_destroy>> path(cairo_copy_path_flat(cr.get()));
    if (!path || path->status != CAIRO_STATUS_SUCCESS)
        return false;
    auto toEm = [&](double x, double y) {
        return AcGePoint2d(x / kEmPixels * widthFactor, (baseline - y) / kEmPixels);
    };
    KtTextContour current;
    auto finish = [&] {
        if (current.size() >= 3)
            contours.push_back(current);
        current.clear();
    };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            finish();
            current.push_back(toEm(path->data[i + 1].point.x, path->data[i + 1].point.y));
            break;
        case CAIRO_PATH_LINE_TO:
            current.push_back(toEm(path->data[i + 1].point.x, path->data[i + 1].point.y));
            break;
        case CAIRO_PATH_CLOSE_PATH:
            // A closed contour repeats no point: the polyline closes it.
            if (current.size() > 1 && current.front().isEqualTo(current.back()))
                current.pop_back();
            finish();
            break;
        case CAIRO_PATH_CURVE_TO: // a flat path has none
            break;
        }
    }
    finish();
    return true;
}
