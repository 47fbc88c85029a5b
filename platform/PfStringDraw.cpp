#include "platform/PfStringDraw.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

#include "platform/PfGraphics.h"

namespace {

// Points to pixels: the platform draws strings at 96 pixels per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeObject(void* p) { g_object_unref(p); }
using ContextPtr = std::unique_ptr<PangoContext, Deleter<void, FreeObject>>;
using LayoutPtr = std::unique_ptr<PangoLayout, Deleter<void, FreeObject>>;

PfStringAlignment AlignmentOf(int value)
{
    return value == 1 ? PfStringAlignment::Center : value == 2 ? PfStringAlignment::Far : PfStringAlignment::Near;
}

// A context whose metrics are unhinted and whose glyph positions are not
// rounded, so that a string measures the same wherever it is drawn.
ContextPtr MakeContext(cairo_t* cr)
{
    ContextPtr context(pango_cairo_create_context(cr));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    return context;
}

struct Laid {
    LayoutPtr layout;
    double width = 0, height = 0; // the text's box
    bool breaks = false;          // the lines break at the rectangle's width
};

Laid LayOut(PangoContext* context, const std::string& text, const PfStringFont& font, const PfRectF& rect,
            const PfStringFormat& format)
{
    Laid laid;
    laid.layout.reset(pango_layout_new(context));
    PangoLayout* layout = laid.layout.get();
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.family.c_str());
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, font.EmPixels() * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));

    const int width = static_cast<int>(std::min<double>(rect.width * PANGO_SCALE, G_MAXINT / 2));
    const int height = static_cast<int>(std::min<double>(rect.height * PANGO_SCALE, G_MAXINT / 2));
    const bool ellipsis = format.trimming >= PfStringFormat::kTrimEllipsisCharacter
                          && format.trimming <= PfStringFormat::kTrimEllipsisPath;
    laid.breaks = width > 0 && (!(format.flags & PfStringFormat::kNoWrap) || ellipsis);
    if (laid.breaks) {
        pango_layout_set_width(layout, width);
        // Lines break between words, a word wider than the line within it;
        // the trimming only decides how a text that overflows ends.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (ellipsis) {
            // The last line that fits ends in the ellipsis; a line that does
            // not wrap is cut with one.
            if (format.flags & PfStringFormat::kNoWrap)
                pango_layout_set_height(layout, -1);
            else if (height > 0)
                pango_layout_set_height(layout, height);
            pango_layout_set_ellipsize(layout, format.trimming == PfStringFormat::kTrimEllipsisPath
                                                   ? PANGO_ELLIPSIZE_MIDDLE
                                                   : PANGO_ELLIPSIZE_END);
        }
        const bool rtl = (format.flags & PfStringFormat::kRightToLeft) != 0;
        switch (AlignmentOf(format.alignment)) {
        case PfStringAlignment::Near: pango_layout_set_alignment(layout, rtl ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT); break;
        case PfStringAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
        case PfStringAlignment::Far: pango_layout_set_alignment(layout, rtl ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT); break;
        }
    }
    if (!text.empty()) {
        // The lines' heights are added here: the layout's own height, in
        // 1/1024 pixels as an int, runs over for a long text broken into
        // many tall lines.
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        laid.width = double(logical.width) / PANGO_SCALE;
        for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
            PangoRectangle line;
            pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(l->data), nullptr, &line);
            laid.height += double(line.height) / PANGO_SCALE;
        }
        if (laid.breaks)
            laid.width = std::min<double>(laid.width, rect.width);
    }
    return laid;
}

// Shows the lines from the top y down, each where the layout places it
// across, skipping those above the visible band and ending below it, with
// the line positions kept in doubles (see the height above).
void ShowLines(cairo_t* cr, PangoLayout* layout, double x, double y, double visibleTop, double visibleBottom)
{
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    double top = y;
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle placed, own;
        pango_layout_iter_get_line_extents(iter, nullptr, &placed);
        pango_layout_line_get_extents(line, nullptr, &own);
        const double height = double(own.height) / PANGO_SCALE;
        if (top > visibleBottom)
            break;
        if (top + height >= visibleTop) {
            cairo_move_to(cr, x + double(placed.x) / PANGO_SCALE, top - double(own.y) / PANGO_SCALE);
            pango_cairo_show_layout_line(cr, line);
        }
        top += height;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

// Where the block starts across a span of the given size: near, centred or
// far, right to left swapping near and far.
double Offset(int alignment, double span, double size, bool rtl)
{
    PfStringAlignment a = AlignmentOf(alignment);
    if (rtl && a != PfStringAlignment::Center)
        a = a == PfStringAlignment::Near ? PfStringAlignment::Far : PfStringAlignment::Near;
    return a == PfStringAlignment::Center ? (span - size) / 2 : a == PfStringAlignment::Far ? span - size : 0;
}

} // namespace

double PfStringFont::EmPixels() const { return std::max(1.0f, points) * kPixelsPerPoint; }

PfStringSize PfMeasureString(const std::string& text, const PfStringFont& font, const PfRectF& layout,
                             const PfStringFormat& format)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PfStringSize size;
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        ContextPtr context = MakeContext(cr);
        const Laid laid = LayOut(context.get(), text, font, layout, format);
        size.width = static_cast<float>(laid.width);
        size.height = static_cast<float>(laid.height);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return size;
}

void PfGraphics::DrawString(const std::string& text, const PfStringFont& font, const PfRectF& layout,
    const PfStringFormat& format, PfColor colour)
{
    if (!m_cr || text.empty())
        return;
    // What the target shows, in the drawing's own coordinates.
    double vx0 = 0, vy0 = 0, vx1 = 0, vy1 = 0;
    cairo_clip_extents(m_cr, &vx0, &vy0, &vx1, &vy1);
    ContextPtr context = MakeContext(m_cr);
    const Laid laid = LayOut(context.get(), text, font, layout, format);
    const bool rtl = (format.flags & PfStringFormat::kRightToLeft) != 0;
    // Pango aligns lines that break within the width; a block on one line
    // per paragraph is placed as a whole.
    const double x = layout.x + (laid.breaks ? 0.0 : Offset(format.alignment, layout.width, laid.width, rtl));
    const double y = layout.y + Offset(format.lineAlignment, layout.height, laid.height, false);
    // A block that misses what the target shows draws nothing. Cairo holds
    // coordinates in fixed point, where one far out of the picture would
    // wrap round into it, so a block far away is never handed to it, and
    // the clip is the layout rectangle cut to what the target shows.
    // Lines that break are placed across the whole width.
    const double span = laid.breaks ? std::max<double>(layout.width, laid.width) : laid.width;
    if (x > vx1 || y > vy1 || x + span < vx0 || y + laid.height < vy0)
        return;
    cairo_save(m_cr);
    ApplyQuality(false);
    if (!(format.flags & PfStringFormat::kNoClip) && layout.width > 0 && layout.height > 0) {
        const double cx0 = std::max<double>(layout.x, vx0 - 1), cy0 = std::max<double>(layout.y, vy0 - 1);
        const double cx1 = std::min<double>(double(layout.x) + layout.width, vx1 + 1);
        const double cy1 = std::min<double>(double(layout.y) + layout.height, vy1 + 1);
        if (cx1 <= cx0 || cy1 <= cy0) {
            cairo_restore(m_cr);
            return;
        }
        cairo_rectangle(m_cr, cx0, cy0, cx1 - cx0, cy1 - cy0);
        cairo_clip(m_cr);
    }
    cairo_set_source_rgba(m_cr, colour.R() / 255.0, colour.G() / 255.0, colour.B() / 255.0, colour.A() / 255.0);
    pango_cairo_update_layout(m_cr, laid.layout.get());
    ShowLines(m_cr, laid.layout.get(), x, y, vy0, vy1);
    cairo_restore(m_cr);
}
