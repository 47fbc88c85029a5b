#include "platform/PfTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeObject(void* p) { g_object_unref(p); }

} // namespace

void PfFontDescriptionFree::operator()(PangoFontDescription* description) const
{
    pango_font_description_free(description);
}

PfFontDescription PfTextFontDescription(const std::string& family, bool bold, bool italic, int emPixels)
{
    PfFontDescription description(pango_font_description_new());
    pango_font_description_set_family(description.get(), family.c_str());
    pango_font_description_set_weight(description.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description.get(), static_cast<double>(emPixels) * PANGO_SCALE);
    return description;
}

struct PfTextLayout::Parts {
    std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>> surface;
    std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>> cr;
    std::unique_ptr<PangoContext, Deleter<void, FreeObject>> context;
    std::unique_ptr<PangoLayout, Deleter<void, FreeObject>> layout;
};

PfTextLayout::PfTextLayout(Use use, const std::string& family, bool bold, bool italic, int emPixels,
                           std::string_view text)
    : m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.surface.reset(use == Use::Outline ? cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr)
                                        : cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    p.cr.reset(cairo_create(p.surface.get()));
    if (cairo_status(p.cr.get()) != CAIRO_STATUS_SUCCESS)
        return;
    std::unique_ptr<cairo_font_options_t, Deleter<cairo_font_options_t, cairo_font_options_destroy>> options(
        cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    if (use == Use::Outline)
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    p.context.reset(pango_cairo_create_context(p.cr.get()));
    pango_cairo_context_set_font_options(p.context.get(), options.get());
    pango_context_set_round_glyph_positions(p.context.get(), FALSE);
    p.layout.reset(pango_layout_new(p.context.get()));
    pango_layout_set_font_description(p.layout.get(), PfTextFontDescription(family, bold, italic, emPixels).get());
    pango_layout_set_single_paragraph_mode(p.layout.get(), TRUE);
    pango_layout_set_text(p.layout.get(), text.data(), static_cast<int>(text.size()));
}

PfTextLayout::~PfTextLayout() = default;

bool PfTextLayout::IsValid() const { return m_parts->layout != nullptr; }

cairo_t* PfTextLayout::Cairo() const { return m_parts->cr.get(); }

PangoLayout* PfTextLayout::Layout() const { return m_parts->layout.get(); }
