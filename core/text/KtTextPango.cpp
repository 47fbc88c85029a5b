#include "core/text/KtTextPango.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/PfTextLayout.h"

namespace {

// The em the text is laid out at, in pixels: large enough that unrounded
// positions carry no noise worth measuring.
constexpr int kEmPixels = 100;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeObject(void* p) { g_object_unref(p); }

} // namespace

bool KtTextPangoAdvances(const std::string& family, bool bold, bool italic, double stretch, const std::string& text,
                         std::vector<double>& advances)
{
    advances.clear();
    if (family.empty() || !std::isfinite(stretch))
        return false;
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return false;
    std::string flat = text;
    for (char& c : flat)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    PfTextLayout laidOut(PfTextLayout::Use::Measure, family, bold, italic, kEmPixels, flat);
    if (!laidOut.IsValid())
        return false;
    PangoLayout* layout = laidOut.Layout();
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    std::vector<int> starts;
    for (std::size_t i = 0; i < flat.size(); ++i)
        if ((static_cast<unsigned char>(flat[i]) & 0xC0) != 0x80)
            starts.push_back(static_cast<int>(i));
    std::vector<double> x;
    x.reserve(starts.size() + 1);
    for (int index : starts) {
        PangoRectangle pos;
        pango_layout_index_to_pos(layout, index, &pos);
        x.push_back(pos.width < 0 ? pos.x + pos.width : pos.x);
    }
    x.push_back(width);
    const double em = static_cast<double>(kEmPixels) * PANGO_SCALE;
    for (std::size_t k = 0; k + 1 < x.size(); ++k)
        advances.push_back((x[k + 1] - x[k]) / em * stretch);
    return true;
}

bool KtTextPangoFontMetrics(const std::string& family, bool bold, bool italic, int pixelSize, int& height,
                            int& internalLeading)
{
    if (family.empty() || pixelSize < 1 || pixelSize > 10000 || !g_utf8_validate(family.c_str(), -1, nullptr))
        return false;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    std::unique_ptr<PangoContext, Deleter<void, FreeObject>> context(pango_font_map_create_context(map));
    PfFontDescription desc = PfTextFontDescription(family, bold, italic, pixelSize);
    std::unique_ptr<PangoFontMetrics, Deleter<PangoFontMetrics, pango_font_metrics_unref>> metrics(
        pango_context_get_metrics(context.get(), desc.get(), nullptr));
    if (!metrics)
        return false;
    const int ascent = pango_font_metrics_get_ascent(metrics.get());
    const int descent = pango_font_metrics_get_descent(metrics.get());
    height = static_cast<int>(std::lround(static_cast<double>(ascent + descent) / PANGO_SCALE));
    internalLeading = std::max(0, height - pixelSize);
    return height > 0;
}

bool KtTextPangoHasFamily(const std::string& family)
{
    if (family.empty())
        return false;
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
    g_free(families);
    return found;
}
