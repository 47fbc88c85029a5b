// The 2D device renderer's text, fill colours, solid and gradient fills and
// the polyline-to-device conversions.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <hb.h>
#include <map>
#include <pango/pangocairo.h>
#include <string>
#include <tuple>

#include "core/render/KtDC.h"
#include "core/render/KtRendererCAD2D.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfDrawTarget.h"

namespace {

// Draws text through Pango and cairo, and turns polylines into filled areas or lists of device
// pixels. For text, TextOutA asks RealizeFont for a font; MakeFont picks its pixel size, and
// TextState measures the face and holds the Pango objects until the next font or ResetFont. The
// two fills share DeviceLoops, which clips in world coordinates and then maps to pixels, and both
// paint with m_fillColour, so CreatePatternBrush has to run before them. PolyToDC takes a separate
// route: it maps a polyline without clipping and breaks its bulges into chords itself.
constexpr double kTwoPi = 6.283185307179586;
// Longer texts are cut: beyond this nothing of a line of text is readable.
constexpr size_t kMostTextBytes = 32768;
// Font sizes are capped here (pixels).
constexpr double kLargestFont = 100000.0;

// Turns a size into whole pixels from 3 to 100000: the sign is dropped and the fraction cut, so
// -12.9 gives 12 and 2.7 gives 3. NaN and infinity give 3, as casting them to int would be
// undefined.
int FontPixels(double v)
{
    if (!std::isfinite(v))
        return 3;
    v = std::min(std::fabs(v), kLargestFont);
    return std::max(static_cast<int>(std::trunc(v)), 3);
}

// Byte offsets of the code points of a UTF-8 text; invalid bytes count as
// one character each.
std::vector<int> CharStarts(const std::string& s)
{
    // The lead byte alone sets the length of a character: bytes 61 C3 A9 give the offsets 0 and 1.
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        out.push_back(static_cast<int>(i));
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A character cut off at the end of the text counts as a single byte, which keeps each
        // offset inside the string.
        if (i + n > s.size())
            n = 1;
        i += n;
    }
    return out;
}

// What sizes a face as the window system sizes a font: its character cell
// (ascent plus descent) and its average character width, each over the em.
struct FaceCell {
    // These defaults hold for a face that cannot be loaded or measured. Both are above zero and
    // CellOf replaces them only by values above zero, so RealizeFont can divide by them.
    double cell = 1.0;
    double averageWidth = 0.5;
};

uint16_t BigEndian16(const char* p)
{
    return static_cast<uint16_t>((static_cast<unsigned char>(p[0]) << 8) | static_cast<unsigned char>(p[1]));
}

// The average character width as the font tables of the faces drawings
// name define it: the advances of the lowercase letters and the space,
// weighted by how often each occurs in text, over 1000, in design units.
// Newer tables store the mean of every glyph instead, so that a face made
// to stand in for another, with the same advances, would carry another
// number than the face it stands for; computed from the advances, both
// agree. 0 when the face lacks one of these characters.
double WeightedAverageWidth(hb_face_t* face)
{
    // The weights stand for a to z and then the space, and they add up to 1000, so a face whose 27
    // advances are all 500 gets an average of 500.
    static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56, 56, 17, 4, 49, 56,
        71, 31, 10, 18, 3, 18, 2, 166};
    hb_font_t* font = hb_font_create(face); // scaled in design units
    double sum = 0;
    bool whole = true;
    // The first character without a glyph ends the loop, since a sum over part of the weights
    // would come out too small.
    for (int i = 0; i < 27 && whole; ++i) {
        hb_codepoint_t glyph = 0;
        whole = hb_font_get_nominal_glyph(font, i < 26 ? hb_codepoint_t('a' + i) : hb_codepoint_t(' '), &glyph);
        if (whole)
            sum += kWeights[i] * double(hb_font_get_glyph_h_advance(font, glyph));
    }
    hb_font_destroy(font);
    return whole && sum > 0 ? std::round(sum / 1000) : 0.0;
}

// The cell of the face Pango chose for a description: the Windows ascent and
// descent of its OS/2 table and its average character width, which are what
// a font's cell height and width are matched against; the table's average
// where a lowercase letter is missing, the face's line metrics where it has
// no such table.
FaceCell CellOf(PangoFont* font)
{
    FaceCell out;
    if (!font)
        return out;
    // The HarfBuzz font and its face belong to the Pango font and are not released here; the table
    // blob taken further down is a reference of its own and is.
    hb_font_t* hb = pango_font_get_hb_font(font);
    hb_face_t* face = hb ? hb_font_get_face(hb) : nullptr;
    const unsigned upem = face ? hb_face_get_upem(face) : 0;
    bool haveCell = false, haveWidth = false;
    if (face && upem > 0) {
        const double weighted = WeightedAverageWidth(face);
        if (weighted > 0) {
            out.averageWidth = weighted / upem;
            haveWidth = true;
        }
        hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
        unsigned length = 0;
        const char* data = hb_blob_get_data(os2, &length);
        // The highest field read ends at byte 78, so a shorter or absent table is passed over and
        // the line metrics below fill in.
        if (data && length >= 78) {
            const int16_t average = static_cast<int16_t>(BigEndian16(data + 2));
            // The two values are read as unsigned and added in a wider type, so the sum cannot
            // wrap. With 2048 units to the em, 1854 and 434 make 2288, a cell of about 1.117 em.
            const unsigned cell = BigEndian16(data + 74) + unsigned{BigEndian16(data + 76)};
            if (cell > 0) {
                out.cell = double(cell) / upem;
                haveCell = true;
            }
            if (!haveWidth && average > 0) {
                out.averageWidth = double(average) / upem;
                haveWidth = true;
            }
        }
        hb_blob_destroy(os2);
    }
    // Cell height and average width are tracked apart, so the metrics below replace only the one
    // still missing.
    if (haveCell && haveWidth)
        return out;
    // The size and the metrics are both in Pango units, so their quotient is a plain ratio to the
    // em, like the values taken from the table.
    PangoFontDescription* described = pango_font_describe_with_absolute_size(font);
    const double size = pango_font_description_get_size(described);
    pango_font_description_free(described);
    PangoFontMetrics* m = pango_font_get_metrics(font, nullptr);
    if (m && size > 0) {
        const double cell = pango_font_metrics_get_ascent(m) + double(pango_font_metrics_get_descent(m));
        const double average = pango_font_metrics_get_approximate_char_width(m);
        if (!haveCell && cell > 0)
            out.cell = cell / size;
        if (!haveWidth && average > 0)
            out.averageWidth = average / size;
    }
    if (m)
        pango_font_metrics_unref(m);
    return out;
}

} // namespace

// Holds the Pango objects of the current font. Clear drops what depends on that font; the
// measuring context and the cell cache outlive it, because they hold for later fonts too.
struct KtRendererCAD2D::TextState {
    // The target the layout was made for. It is not owned, and Layout only compares it to notice a
    // change of target.
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    PangoFontDescription* font = nullptr;
    const PangoFontDescription* applied = nullptr; // the description the layout holds
    bool decorated = false;
    // Glyphs are widened by this factor along the baseline so that the
    // font's average character width is the width asked for.
    double stretch = 1.0;
    PangoContext* measuring = nullptr;
    // The cells of the faces met so far, by family, weight and slant.
    std::map<std::tuple<std::string, int, int>, FaceCell> cells;
    ~TextState()
    {
        Clear();
        if (measuring)
            g_object_unref(measuring);
    }
    // Looks up the proportions of a face, loading it only the first time. Size is left out of the
    // key because the cell is relative to the em. The description must have a family set, as the
    // key is built from that string. The reference returned stays valid while further faces are
    // added, since a std::map does not move its entries.
    const FaceCell& Cell(const PangoFontDescription* d)
    {
        const auto key = std::make_tuple(std::string(pango_font_description_get_family(d)),
            int(pango_font_description_get_weight(d)), int(pango_font_description_get_style(d)));
        auto it = cells.find(key);
        if (it != cells.end())
            return it->second;
        // The default font map belongs to Pango and is not released, unlike the font loaded from
        // it, which comes with a reference to give back.
        PangoFontMap* map = pango_cairo_font_map_get_default();
        if (!measuring)
            measuring = pango_font_map_create_context(map);
        PangoFont* font = pango_font_map_load_font(map, measuring, d);
        const FaceCell cell = CellOf(font);
        if (font)
            g_object_unref(font);
        return cells.emplace(key, cell).first->second;
    }
    // Frees the layout and the description and forgets which description was applied. Without
    // that, a new description allocated at the same address could pass for the one already set.
    void Clear()
    {
        if (layout)
            g_object_unref(layout);
        layout = nullptr;
        if (font)
            pango_font_description_free(font);
        font = nullptr;
        applied = nullptr;
        decorated = false;
        stretch = 1.0;
    }
    // Returns the layout for a target, making a new one when the target differs from the last. The
    // pointer stays owned by TextState and is good until the next Clear or change of target.
    PangoLayout* Layout(cairo_t* target)
    {
        if (layout && cr != target) {
            g_object_unref(layout);
            layout = nullptr;
        }
        if (!layout) {
            cr = target;
            layout = pango_cairo_create_layout(target);
            cairo_font_options_t* opts = cairo_font_options_create();
            cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_NONE);
            // Metric hinting would round the advances to whole pixels, and the stretch would then
            // multiply that rounding error.
            cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
            pango_cairo_context_set_font_options(pango_layout_get_context(layout), opts);
            cairo_font_options_destroy(opts);
            // Advances stay exact so that a widened text scales them as the
            // face gives them, not as whole pixels of the unwidened font.
            pango_context_set_round_glyph_positions(pango_layout_get_context(layout), FALSE);
            pango_layout_set_single_paragraph_mode(layout, TRUE);
            // A fresh layout has neither font nor attributes, so both notes are reset and TextOutA
            // sets them again.
            applied = nullptr;
            decorated = false;
        }
        return layout;
    }
};

KtRendererCAD2D::KtRendererCAD2D() = default;

// Defined here, where TextState is complete, because the unique_ptr in the class needs the full
// type to delete it.
KtRendererCAD2D::~KtRendererCAD2D() = default;

// ---- Fonts --------------------------------------------------------------------

KtRendererCAD2D::FontChoice KtRendererCAD2D::MakeFont(double width, double height, const KtGeAngle& angle,
    int faceRow, unsigned long flags)
{
    // Without a view, world units count as pixels.
    double kx = 1, ky = 1;
    if (m_pDC->GetView())
        m_pDC->GetView()->GetScaleWD(kx, ky);
    KtGeFontRecord rec;
    KtDCDrawing* dwg = m_pDC->GetDwg();
    const bool haveRecord = dwg && dwg->FontRecord(faceRow, rec);
    const double hf = haveRecord ? rec.HeightFactor() : 1.0;
    // The stretch of the row is taken from the width and height as passed in, before the factors
    // below change them.
    FontChoice f;
    // A row that lists the face's average width stretches it as the text
    // services measure it.
    f.rowStretch = haveRecord && height != 0 ? rec.Stretch(width / height) : 0.0;
    // Font type 0 scales both width and height by factors of the record; a type with bit 0x4 set
    // scales the height alone, and other types keep the size given.
    if (haveRecord && rec.fontType == 0) {
        width *= rec.StrokeScale();
        height *= hf;
    } else if (haveRecord && (rec.fontType & 0x4)) {
        height *= hf;
    }
    f.weight = (flags & 0x1) ? 700 : 400;
    f.italic = (flags & 0x2) != 0;
    f.underline = (flags & 0x4) != 0;
    f.strike = (flags & 0x8) != 0;
    // At most 31 bytes of the name are taken, and strnlen stops there even if no terminator is
    // found. Without a record the face stays empty and RealizeFont falls back to Sans.
    if (haveRecord)
        f.face.assign(rec.faceName, strnlen(rec.faceName, 31));
    const double a = std::isfinite(double(angle)) ? double(angle) : 0.0;
    // Upright text scales its height by ky and its width by kx. An angle that is not finite was
    // set to 0 above and lands here too.
    if (std::fabs(a) < 1e-6) {
        f.height = FontPixels(height * ky);
        f.width = FontPixels(width * kx);
    } else {
        // On a slant the height and the width each lie across both axes, so each is scaled as a
        // vector. At 90 degrees with kx 2 and ky 1, a height of 10 lies along x and becomes 20
        // pixels, while a width of 10 lies along y and stays 10.
        f.height = FontPixels(std::sqrt(std::pow(height * std::sin(a) * kx, 2) + std::pow(height * std::cos(a) * ky, 2)));
        f.width = FontPixels(std::sqrt(std::pow(width * std::cos(a) * kx, 2) + std::pow(width * std::sin(a) * ky, 2)));
    }
    // Radians become tenths of a degree, so a quarter turn gives 900.
    f.escapement = static_cast<int>(std::trunc(a * 3600.0 / kTwoPi + 0.5));
    return f;
}

// Makes the font for these values current, or keeps the present one when all five match the last
// call. The view scale and the contents of the font row are not part of the comparison, so after a
// change of either the old font stays in use until ResetFont is called.
void KtRendererCAD2D::RealizeFont(double width, double height, KtGeAngle angle, int faceRow, unsigned long flags)
{
    if (m_hasFont && faceRow == m_keyFace && flags == m_keyFlags && KtGe::IsEqualTo(width, m_keyWidth) &&
        KtGe::IsEqualTo(height, m_keyHeight) && KtGe::IsEqualTo(double(angle), double(m_keyAngle)))
        return;
    if (!m_text)
        m_text = std::make_unique<TextState>();
    m_text->Clear();
    m_font = MakeFont(width, height, angle, faceRow, flags);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, m_font.face.empty() ? "Sans" : m_font.face.c_str());
    pango_font_description_set_weight(d, m_font.weight >= 700 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, m_font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // The height is the font's cell, ascent plus descent, so the em is the
    // part of it the face gives the em; the width is the face's average
    // character width, reached by widening the glyphs.
    pango_font_description_set_absolute_size(d, m_font.height * PANGO_SCALE);
    // The size set just above serves only to load the face; what comes back is relative to the em,
    // and the real size follows from it.
    const FaceCell& cell = m_text->Cell(d);
    // With a height of 40 pixels and a cell of 1.25 em, the em is 32 pixels.
    const double em = m_font.height / cell.cell;
    pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
    // A stretch from the font row wins; otherwise it is the width wanted over the natural average.
    // For a width of 12, an average of 0.5 and an em of 32 that is 12 / 16 = 0.75.
    const double stretch = m_font.rowStretch > 0 ? m_font.rowStretch : m_font.width / (cell.averageWidth * em);
    // The limits keep the factor well away from zero, since TextOutA both scales by it and divides
    // by it.
    m_text->stretch = std::clamp(stretch, 1.0e-3, 1.0e3);
    // TextState owns the description from here on and frees it in Clear.
    m_text->font = d;
    m_hasFont = true;
    m_keyFace = faceRow;
    m_keyFlags = flags;
    m_keyWidth = width;
    m_keyHeight = height;
    m_keyAngle = angle;
}

// Makes the next RealizeFont build the font anew. The measured cells are kept, and CurrentFont
// goes on returning the last choice.
void KtRendererCAD2D::ResetFont()
{
    if (m_text)
        m_text->Clear();
    m_hasFont = false;
}

std::vector<int> KtRendererCAD2D::Spacing(const float* advances, int count, double kx)
{
    std::vector<int> out;
    if (!advances || count <= 0)
        return out;
    out.reserve(static_cast<size_t>(count));
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        // An advance that is not finite, before or after scaling, counts as 0, and the clamp keeps
        // the running sum within what an int can hold.
        const double a = std::isfinite(advances[i]) ? advances[i] * kx : 0.0;
        sum += std::isfinite(a) ? std::clamp(a, -1.0e7, 1.0e7) : 0.0;
        const int s = static_cast<int>(std::trunc(sum + 0.5));
        out.push_back(s);
        // Only the rounding remainder is carried on, so errors do not pile up: three advances of
        // 1.4 give 1, 2 and 1, a total of 4 for an exact 4.2.
        sum -= s;
    }
    return out;
}

// ---- Text -----------------------------------------------------------------------

void KtRendererCAD2D::TextOutA(const char* text, const KtGePoint3d& position, HvFloatArray* advances,
    unsigned flags, int first, int last)
{
    if (!text || !*text || !m_hdc || !m_hdc->Cairo())
        return;
    CPoint origin;
    if (!MapWC(position, origin))
        return;
    const KtGeFont& font = m_pDC->GetFont();
    // The font's width and height travel as the scale factors of an instance, so a single
    // transformation changes size and rotation together. RealizeFont gets their magnitudes,
    // without the sign.
    KtGeInstance inst(0, 0, font.Width(), font.Height(), font.Rotation());
    inst.TransformBy(m_pDC->getTransformation());
    const AcGeScale3d sc = inst.ScaleFactors();
    RealizeFont(std::fabs(sc.sx), std::fabs(sc.sy), inst.Rotation(), font.FaceRow(), font.Flags());

    // Tabs become spaces byte for byte, so the offsets found next fit the changed string as well.
    std::string s(text, strnlen(text, kMostTextBytes));
    for (char& c : s)
        if (c == '\t')
            c = ' ';
    std::vector<int> starts = CharStarts(s);
    double kx = 1, ky = 1;
    if (m_pDC->GetView())
        m_pDC->GetView()->GetScaleWD(kx, ky);
    std::vector<int> spacing;
    if (advances) {
        // Characters without an advance are not drawn.
        const int n = std::min(advances->GetCount(), static_cast<int>(starts.size()));
        if (n < static_cast<int>(starts.size())) {
            s.resize(static_cast<size_t>(starts[static_cast<size_t>(n)]));
            starts.resize(static_cast<size_t>(n));
        }
        if (s.empty())
            return;
        spacing = Spacing(advances->GetData(), n, std::fabs(kx));
    }

    cairo_t* cr = m_hdc->Cairo();
    m_hdc->Touched();
    PangoLayout* layout = m_text->Layout(cr);
    if (m_text->applied != m_text->font) {
        pango_layout_set_font_description(layout, m_text->font);
        m_text->applied = m_text->font;
    }
    const bool decorated = m_font.underline || m_font.strike;
    // Attributes stay on the layout between calls, so after a decorated text a plain one has to
    // replace them with an empty list.
    if (decorated || m_text->decorated) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (m_font.underline)
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (m_font.strike)
            pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
        m_text->decorated = decorated;
    }
    pango_layout_set_text(layout, s.c_str(), static_cast<int>(s.size()));

    // Tenths of a degree become radians, 1800 of them being half a turn. The rotation below takes
    // the negative because cairo turns clockwise where y runs downwards.
    const double angle = m_font.escapement / 1800.0 * 3.141592653589793;
    COLORREF colour = m_hdc->TextColor();
    if (flags & kRqSelectedText)
        colour = KtGetDCApp().HighlightTextColor();

    // From here to the matching restore there is no early return, so the translation, rotation and
    // scaling cannot leak into later drawing.
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    cairo_rotate(cr, -angle);
    // Laid out in the upright frame of the text, before it is widened: laid
    // out under a widening, the glyphs would keep their unwidened advances
    // on the device while their shapes widen.
    pango_cairo_update_layout(cr, layout);
    // The line belongs to the layout and must not be freed or changed.
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);

    // Character x positions along the baseline (device pixels).
    const double stretch = m_text->stretch;
    // One more entry than there are characters, so that the last one is the width of the whole
    // text, which the alignment needs. The layout knows nothing of the stretch, so its width is
    // multiplied by it; given advances are already device pixels and are not.
    std::vector<double> xs(starts.size() + 1, 0.0);
    if (spacing.empty()) {
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        xs.back() = logical.width / double(PANGO_SCALE) * stretch;
    } else {
        for (size_t i = 0; i < spacing.size(); ++i)
            xs[i + 1] = xs[i] + spacing[i];
    }
    const int t = m_pDC->GetTextAlign();
    double shift = 0;
    // For 0 to 8 the remainder by 3 picks the side: 0 starts at the origin, 1 centres on it and 2
    // ends there. A text 80 pixels wide moves by -40 for alignment 4 and by -80 for 5.
    if (t >= 0 && t <= 8) {
        if (t % 3 == 1)
            shift = -xs.back() / 2;
        else if (t % 3 == 2)
            shift = -xs.back();
    }
    double baseline = 0;
    // For alignments 0 to 8 the origin lies on the baseline; for others it is the top of the text,
    // so the baseline moves down by its distance from there.
    if (t < 0 || t > 8)
        baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);

    cairo_translate(cr, shift, baseline);

    const int m = static_cast<int>(starts.size());
    int from = 0, to = m - 1;
    // A pair of -1 means the whole text; a negative last alone means up to the end, so first 2 and
    // last -1 of 5 characters give 2 to 4. A first at or past the end leaves an empty range, which
    // the test before the highlight turns away.
    if (!(first == -1 && last == -1)) {
        from = std::clamp(first, 0, m);
        to = std::min(last < 0 ? m - 1 : last, m - 1);
    }
    // The highlight is painted before the glyphs so that they lie on top, and before the stretch
    // is applied, because the positions are still in device pixels here.
    if ((flags & kRqSelectedText) && (flags & kRqPerCharacter) && from <= to) {
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        const COLORREF hl = KtGetDCApp().HighlightColor();
        cairo_set_source_rgb(cr, PfRefRed(hl) / 255.0, PfRefGreen(hl) / 255.0, PfRefBlue(hl) / 255.0);
        cairo_rectangle(cr, xs[static_cast<size_t>(from)] + 0.5, logical.y / double(PANGO_SCALE),
            xs[static_cast<size_t>(to) + 1] - xs[static_cast<size_t>(from)], logical.height / double(PANGO_SCALE));
        cairo_fill(cr);
    }
    // The glyphs are drawn in the widened frame, shapes and advances alike:
    // x positions along the baseline are divided by the stretch there.
    cairo_scale(cr, stretch, 1.0);
    cairo_set_source_rgb(cr, PfRefRed(colour) / 255.0, PfRefGreen(colour) / 255.0, PfRefBlue(colour) / 255.0);
    if (spacing.empty()) {
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout_line(cr, line);
    } else {
        // Each glyph at the integer spacing of its character.
        for (GSList* r = line ? line->runs : nullptr; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            // The runs belong to the layout, so a copy is altered; otherwise a second drawing of
            // the same layout would show the changed glyphs.
            PangoGlyphString* glyphs = pango_glyph_string_copy(run->glyphs);
            const int base = run->item->offset;
            double runX = -1;
            for (int g = 0; g < glyphs->num_glyphs; ++g) {
                const int byte = base + glyphs->log_clusters[g];
                // Finds the character whose bytes hold this glyph: with offsets 0, 1 and 3, byte 3
                // gives character 2. Several glyphs of one character all get its position.
                const int ch = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), byte) - starts.begin()) - 1;
                const bool skip = (flags & kRqPerCharacter) &&
                    (ch < from || ch > to || static_cast<unsigned char>(s[static_cast<size_t>(starts[ch])]) <= 20);
                if (runX < 0)
                    runX = xs[static_cast<size_t>(std::max(ch, 0))];
                // With no width of its own a glyph does not move the next one, so x_offset alone
                // sets the place. An empty glyph put in for a skipped character therefore leaves
                // the others where they were.
                glyphs->glyphs[g].geometry.width = 0;
                if (skip)
                    glyphs->glyphs[g].glyph = PANGO_GLYPH_EMPTY;
                // Offsets count from the start of the run and are divided by the stretch, which
                // the scaling multiplies back: 30 pixels at a stretch of 1.5 are stored as 20 and
                // drawn at 30.
                glyphs->glyphs[g].geometry.x_offset =
                    static_cast<int>((xs[static_cast<size_t>(std::max(ch, 0))] - runX) / stretch * PANGO_SCALE);
            }
            cairo_move_to(cr, std::max(runX, 0.0) / stretch, 0);
            pango_cairo_show_glyph_string(cr, run->item->analysis.font, glyphs);
            pango_glyph_string_free(glyphs);
        }
    }
    cairo_restore(cr);
}

// ---- Fill colour and fills ----------------------------------------------------------

void KtRendererCAD2D::CreatePatternBrush(unsigned long colour, unsigned flags)
{
    // Only the low 24 bits are colour. For a view the colour is matched to the device first, so
    // that the comparison with the sheet colour below sees the colour that would really be
    // painted.
    COLORREF c = static_cast<COLORREF>(colour) & 0xFFFFFF;
    const bool out = m_pDC->IsPrinting() || m_pDC->IsMetafile();
    if (!out && m_hdc)
        c = m_hdc->GetNearestColor(c);
    // Keeps a fill from vanishing into its background: white turns to black on prints and
    // metafiles, and the sheet colour turns to its contrast in a view. Flag 0x40 or the setting at
    // 0 leaves the colour alone.
    if (KtGetDCApp().Setting("InvertPatternColor", 1) && !(flags & 0x40)) {
        if (out) {
            if (c == 0xFFFFFF)
                c = m_hdc ? m_hdc->GetNearestColor(0) : 0;
        } else if (c == m_sheetColour) {
            c = Contrast(c);
        }
    }
    m_fillColour = c;
    m_hasFill = true;
}

// Clips a polyline in world coordinates and appends its pixels and the length of each loop. Both
// vectors must come in empty, as the counts are checked against their size. False means that
// clipping or mapping failed or that no point is left, and the fills then draw nothing.
bool KtRendererCAD2D::DeviceLoops(const KtGePoly& poly, unsigned flags, std::vector<int>& counts,
    std::vector<PfPoint>& points)
{
    HvIntArray loops;
    KtGePoint2dArray world;
    if (!m_pDC->PolyLCtoClippedWC(poly, flags, loops, world))
        return false;
    for (int i = 0; i < world.GetCount(); ++i) {
        CPoint d;
        if (!m_pDC->MapXYZ_WCtoDC(world[i], d))
            return false;
        points.push_back(PfPoint{d.x, d.y});
    }
    int total = 0;
    for (int l = 0; l < loops.GetCount(); ++l) {
        // No count can reach past the points present, so walking the loops by their counts stays
        // inside the array.
        const int n = std::clamp(loops[l], 0, static_cast<int>(points.size()) - total);
        counts.push_back(n);
        total += n;
    }
    return total > 0;
}

int KtRendererCAD2D::DrawPatternSolid(const KtGePoly& poly, unsigned, unsigned flags)
{
    std::vector<int> counts;
    std::vector<PfPoint> pts;
    if (!m_hdc || !DeviceLoops(poly, flags, counts, pts))
        return 0;
    const bool was = m_hdc->IsTransparent();
    m_hdc->SetTransparent(false);
    // The outline takes the fill colour and so does not show as an edge. Transparency and pen are
    // put back afterwards, since other drawing relies on them.
    m_hdc->SetPen(PfDrawTarget::kSolid, 0, m_fillColour);
    // A single loop is passed without its closing point, a square of 5 points as 4; several loops
    // keep theirs.
    if (counts.size() == 1)
        m_hdc->Polygon(pts.data(), std::max(counts[0] - 1, 0), m_fillColour, true);
    else
        m_hdc->PolyPolygon(pts.data(), counts.data(), static_cast<int>(counts.size()), m_fillColour, true);
    m_hdc->SetTransparent(was);
    RestorePen();
    return 0;
}

namespace {

// A closed cardinal spline (tension 0.5) through the points as Béziers.
void ClosedCardinal(cairo_t* cr, const PfPoint* p, int n)
{
    // Each handle is a sixth of the line between a point's two neighbours, so the curves meeting
    // at a point share its direction and join smoothly. With a (0,0), b (6,0) and c (12,6), the
    // first handle at b is (8,1).
    const double k = 0.5 / 3.0;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int i = 0; i < n; ++i) {
        const PfPoint& a = p[(i + n - 1) % n];
        const PfPoint& b = p[i];
        const PfPoint& c = p[(i + 1) % n];
        const PfPoint& d = p[(i + 2) % n];
        cairo_curve_to(cr, b.x + (c.x - a.x) * k, b.y + (c.y - a.y) * k, c.x - (d.x - b.x) * k,
            c.y - (d.y - b.y) * k, c.x, c.y);
    }
    cairo_close_path(cr);
}

} // namespace

int KtRendererCAD2D::DrawPatternGradient(const KtGePoly& poly, unsigned, unsigned flags)
{
    std::vector<int> counts;
    std::vector<PfPoint> pts;
    if (!m_hdc || !m_hdc->Cairo() || !DeviceLoops(poly, flags, counts, pts))
        return 0;
    // Coordinates this large are refused before any cairo state changes, as cairo keeps path
    // coordinates in fixed point with a limited range.
    for (const PfPoint& p : pts)
        if (std::abs(p.x) > 1000000 || std::abs(p.y) > 1000000)
            return 0;
    cairo_t* cr = m_hdc->Cairo();
    m_hdc->Touched();
    cairo_save(cr);
    cairo_new_path(cr);
    // With this rule a loop inside another one is left open as a hole, whichever way it runs.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    std::vector<PfPoint> outline;
    if (counts.size() == 1) {
        const int n = std::max(counts[0] - 1, 0);
        outline.assign(pts.begin(), pts.begin() + n);
        // Only a single loop is smoothed; its closing point was dropped first, because the spline
        // wraps round by itself and a doubled point would distort it there.
        if (n >= 3 && (poly.isFittedCurve() || poly.isSpline())) {
            ClosedCardinal(cr, outline.data(), n);
        } else if (n >= 2) {
            cairo_move_to(cr, outline[0].x, outline[0].y);
            for (int i = 1; i < n; ++i)
                cairo_line_to(cr, outline[i].x, outline[i].y);
            cairo_close_path(cr);
        }
    } else {
        int at = 0;
        for (int c : counts) {
            const int n = std::max(c - 1, 0);
            if (n >= 2) {
                cairo_move_to(cr, pts[at].x, pts[at].y);
                for (int i = 1; i < n; ++i)
                    cairo_line_to(cr, pts[at + i].x, pts[at + i].y);
                cairo_close_path(cr);
                outline.insert(outline.end(), pts.begin() + at, pts.begin() + at + n);
            }
            // Steps over the whole loop, closing point included, even when it was too short to
            // draw; otherwise later loops would start at the wrong point.
            at += c;
        }
    }
    if (outline.size() < 3) {
        // The path is not part of what cairo_restore brings back, so it is emptied here and cannot
        // join the next drawing.
        cairo_new_path(cr);
        cairo_restore(cr);
        return 0;
    }
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    x0 = std::floor(x0);
    y0 = std::floor(y0);
    x1 = std::ceil(x1);
    y1 = std::ceil(y1);
    const double r = PfRefRed(m_fillColour) / 255.0, g = PfRefGreen(m_fillColour) / 255.0,
                 b = PfRefBlue(m_fillColour) / 255.0;
    const int type = m_pDC->GetGradientType();
    cairo_pattern_t* pat = nullptr;
    // Types 8 and 9 shade between the middle and the edge with a fan of triangles from the mean of
    // the outline points. Type 8 goes from alpha 20 in the middle to 190 at the edge, type 9 the
    // other way. The path still bounds the fill, so the fan may reach beyond it.
    if (type == 8 || type == 9) {
        const double inner = (type == 8 ? 20 : 190) / 255.0, outer = (type == 8 ? 190 : 20) / 255.0;
        double cx = 0, cy = 0;
        for (const PfPoint& p : outline) {
            cx += p.x;
            cy += p.y;
        }
        cx /= outline.size();
        cy /= outline.size();
        pat = cairo_pattern_create_mesh();
        const size_t n = outline.size();
        for (size_t i = 0; i < n; ++i) {
            const PfPoint& p = outline[i];
            const PfPoint& q = outline[(i + 1) % n];
            cairo_mesh_pattern_begin_patch(pat);
            cairo_mesh_pattern_move_to(pat, cx, cy);
            cairo_mesh_pattern_line_to(pat, p.x, p.y);
            cairo_mesh_pattern_line_to(pat, q.x, q.y);
            cairo_mesh_pattern_set_corner_color_rgba(pat, 0, r, g, b, inner);
            cairo_mesh_pattern_set_corner_color_rgba(pat, 1, r, g, b, outer);
            cairo_mesh_pattern_set_corner_color_rgba(pat, 2, r, g, b, outer);
            cairo_mesh_pattern_end_patch(pat);
        }
    } else {
        // The mode gives the direction across the bounding box: 0 left to right, 1 top to bottom,
        // 2 from top left to bottom right, 3 from top right to bottom left. The two alphas belong
        // to its start and end, so type 3 fades from 190 at the left to 20 at the right. Unlisted
        // types run top to bottom from 20 to 190.
        int mode = 1, a0 = 20, a1 = 190;
        switch (type) {
        case 1: mode = 1; a0 = 190; a1 = 20; break;
        case 2: mode = 0; break;
        case 3: mode = 0; a0 = 190; a1 = 20; break;
        case 4: mode = 2; break;
        case 5: mode = 3; break;
        case 6: mode = 3; a0 = 190; a1 = 20; break;
        case 7: mode = 2; a0 = 190; a1 = 20; break;
        default: break;
        }
        double sx = x0, sy = y0, ex = x1, ey = y0;
        if (mode == 1) {
            ex = x0;
            ey = y1;
        } else if (mode == 2) {
            ex = x1;
            ey = y1;
        } else if (mode == 3) {
            sx = x1;
            ex = x0;
            ey = y1;
        }
        pat = cairo_pattern_create_linear(sx, sy, ex, ey);
        cairo_pattern_add_color_stop_rgba(pat, 0, r, g, b, a0 / 255.0);
        cairo_pattern_add_color_stop_rgba(pat, 1, r, g, b, a1 / 255.0);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REFLECT);
    }
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    // The context holds its own reference to the pattern until the restore, so this one can go.
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
    return 0;
}

// ---- Polylines to device points ------------------------------------------------------------

int KtRendererCAD2D::PolyLCtoDC(const KtGePoly& poly, unsigned flags, HvIntArray& loopCounts,
    std::vector<CPoint>& points)
{
    return PolyToDC(poly, flags, loopCounts, points, true);
}

int KtRendererCAD2D::PolyWCtoDC(const KtGePoly& poly, unsigned flags, HvIntArray& loopCounts,
    std::vector<CPoint>& points)
{
    return PolyToDC(poly, flags, loopCounts, points, false);
}

// Walks the vertices once, mapping each and adding the points of its arc. When a point cannot be
// mapped it returns 0 at once and leaves the outputs partly filled, so callers must not use them
// then. A polyline without a point array succeeds only if its count is 0 as well.
int KtRendererCAD2D::PolyToDC(const KtGePoly& poly, unsigned flags, HvIntArray& loopCounts,
    std::vector<CPoint>& points, bool local)
{
    loopCounts.RemoveAll();
    points.clear();
    if (!poly.m_points)
        return poly.m_count == 0 ? 1 : 0;
    // Loop headers and bulges are looked at only with flag 0x20 and vertex data present; otherwise
    // the points are taken as one plain run.
    const bool data = (flags & 0x20) && poly.m_vertices;
    KtDCDrawing* dwg = m_pDC->GetDwg();
    const unsigned segs = static_cast<unsigned>(std::max(dwg ? dwg->EllipseSegments() : 32, 4));
    auto map = [&](const KtGePoint3d& p, CPoint& d) {
        if (!local)
            return m_pDC->MapXYZ_WCtoDC(p, d) != 0;
        return m_pDC->MapXYZ_LCtoDC(p, d) != 0;
    };
    const int n = static_cast<int>(poly.m_count);
    size_t loopStart = 0;
    int loopFirstVertex = 0;
    for (int i = 0; i < n; ++i) {
        // A header ends the loop before it: its first point is repeated and counted, so a triangle
        // counts 4. With pattern 2 the very first point follows as well, but no loop count
        // includes it.
        if (data && i > 0 && poly.m_vertices[i].isLoopHeader()) {
            if (loopStart < points.size())
                points.push_back(points[loopStart]);
            loopCounts.Add(static_cast<int>(points.size() - loopStart));
            if (m_pDC->GetPattern() == 2 && !points.empty())
                points.push_back(points[0]);
            loopStart = points.size();
            loopFirstVertex = i;
        }
        CPoint d;
        if (!map(poly.m_points[i], d))
            return 0;
        points.push_back(d);
        if (!data || !poly.m_vertices[i].hasBulge())
            continue;
        const double bulge = poly.m_vertices[i].bulge;
        // The last vertex of a loop bends back to the first vertex of that same loop, not to the
        // start of the next.
        int next = i + 1;
        if (next >= n || poly.m_vertices[next].isLoopHeader())
            next = loopFirstVertex;
        const KtGePoint3d& p1 = poly.m_points[i];
        const KtGePoint3d& p2 = poly.m_points[next];
        // The bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle and a
        // negative value bends to the other side.
        const double theta = 4.0 * std::atan(bulge);
        const double cx = p2.x - p1.x, cy = p2.y - p1.y;
        const double chord = std::sqrt(cx * cx + cy * cy);
        // Coinciding ends or a bulge that is not finite give no usable circle, so the vertex is
        // joined straight to the next.
        if (!std::isfinite(theta) || !(chord > 1e-9) || !std::isfinite(chord))
            continue;
        // The centre lies off the chord's middle by (c/2) / tan(theta/2).
        const double h = chord / 2.0 / std::tan(theta / 2.0);
        // From (0,0) to (2,0) with an angle of 90 degrees, h is 1 and the centre is (1,1); turning
        // the start about it by that angle ends at (2,0).
        const double mx = (p1.x + p2.x) / 2 - cy / chord * h, my = (p1.y + p2.y) / 2 + cx / chord * h;
        const unsigned k = std::min(KtGePoly::CalcSegsInBulge(KtGeAngle(std::fabs(theta)), segs), 100000u);
        // Only the points between the ends are made, as the vertices supply those: 4 steps over 90
        // degrees add points at 22.5, 45 and 67.5. They are computed before mapping, so unequal x
        // and y scales bend the arc correctly.
        for (unsigned j = 1; j < k; ++j) {
            const double a = theta * j / k;
            const double vx = p1.x - mx, vy = p1.y - my;
            const KtGePoint3d q(mx + vx * std::cos(a) - vy * std::sin(a), my + vx * std::sin(a) + vy * std::cos(a),
                p1.z);
            if (!map(q, d))
                return 0;
            points.push_back(d);
        }
    }
    // Closes and counts the last loop. A polyline that gained no points on the way skips this: it
    // stays open and loopCounts stays empty, so points is then a single run of m_count points.
    if (points.size() != poly.m_count) {
        if (loopStart < points.size())
            points.push_back(points[loopStart]);
        loopCounts.Add(static_cast<int>(points.size() - loopStart));
    }
    return 1;
}
