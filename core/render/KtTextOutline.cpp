#include "core/render/KtTextOutline.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>

#include "platform/PfTextLayout.h"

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

    PfTextLayout laidOut(PfTextLayout::Use::Outline, family, bold, italic, kEmPixels, character);
    if (!laidOut.IsValid())
        return false;
    cairo_t* cr = laidOut.Cairo();
    PangoLayout* layout = laidOut.Layout();
    const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;

    cairo_set_tolerance(cr, kFlatTolerance);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, 0.0);
    pango_cairo_layout_path(cr, layout);
    std::unique_ptr<cairo_path_t, Deleter<cairo_path_t, cairo_path_destroy>> path(cairo_copy_path_flat(cr));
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
