/*
 * Paints pictures, shapes and lines onto a PfBitmap through cairo, with a pixman shortcut for one
 * kind of image drawing. The paths, matrices, pens, brushes and image attributes are plain values
 * that the drawing calls read; a brush becomes a cairo pattern afresh when something is painted
 * with it. A drawing call saves the cairo state, applies the quality settings, sets the paint,
 * builds an outline, fills or strokes it and restores, so the transform and clip are what carries
 * over to the next call. The settings are plain numbers, looked up in a table at the moment of
 * drawing. If the cairo context could not be made, m_cr stays unset and the drawing calls return
 * without effect.
 */
#include "platform/PfGraphics.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/PfRegion.h"

// ---- Quality table -----------------------------------------------------------

namespace {

using K = PfQualityKind;

// The compositing qualities and pixel offsets have no counterpart in the
// drawing library: it blends in its one way and always samples at pixel
// centres (the platform's "half"/"high quality" offset). They are kept so
// that a context reports what it was given.
constexpr PfQualityEntry kQuality[] = {
    {K::Interpolation, 0, "Default", PfFilter::Bilinear},
    {K::Interpolation, 1, "LowQuality", PfFilter::Bilinear},
    {K::Interpolation, 2, "HighQuality", PfFilter::Best},
    {K::Interpolation, 3, "Bilinear", PfFilter::Bilinear},
    {K::Interpolation, 4, "Bicubic", PfFilter::Best},
    {K::Interpolation, 5, "NearestNeighbor", PfFilter::Nearest},
    {K::Interpolation, 6, "HighQualityBilinear", PfFilter::Good},
    {K::Interpolation, 7, "HighQualityBicubic", PfFilter::Best},
    {K::Smoothing, 0, "Default", PfFilter::Bilinear, PfAntialias::None},
    {K::Smoothing, 1, "HighSpeed", PfFilter::Bilinear, PfAntialias::None},
    {K::Smoothing, 2, "HighQuality", PfFilter::Bilinear, PfAntialias::Good},
    {K::Smoothing, 3, "None", PfFilter::Bilinear, PfAntialias::None},
    {K::Smoothing, 4, "AntiAlias", PfFilter::Bilinear, PfAntialias::Gray},
    {K::Smoothing, 5, "AntiAlias8x4", PfFilter::Bilinear, PfAntialias::Best},
    {K::CompositingQuality, 0, "Default"},
    {K::CompositingQuality, 1, "HighSpeed"},
    {K::CompositingQuality, 2, "HighQuality"},
    {K::CompositingQuality, 3, "GammaCorrected"},
    {K::CompositingQuality, 4, "AssumeLinear"},
    {K::CompositingMode, 0, "SourceOver", PfFilter::Bilinear, PfAntialias::None, PfOperator::Over},
    {K::CompositingMode, 1, "SourceCopy", PfFilter::Bilinear, PfAntialias::None, PfOperator::Source},
    {K::PixelOffset, 0, "Default"},
    {K::PixelOffset, 1, "HighSpeed"},
    {K::PixelOffset, 2, "HighQuality"},
    {K::PixelOffset, 3, "None"},
    {K::PixelOffset, 4, "Half"},
};

// The switch has no default, so a compiler that checks enum switches can report an enumerator left
// out. The return after it serves a number cast into the enum from elsewhere.
cairo_filter_t CairoFilter(PfFilter filter)
{
    switch (filter) {
    case PfFilter::Fast: return CAIRO_FILTER_FAST;
    case PfFilter::Good: return CAIRO_FILTER_GOOD;
    case PfFilter::Best: return CAIRO_FILTER_BEST;
    case PfFilter::Nearest: return CAIRO_FILTER_NEAREST;
    case PfFilter::Bilinear: return CAIRO_FILTER_BILINEAR;
    }
    return CAIRO_FILTER_BILINEAR;
}

// Works like CairoFilter, but an unlisted value ends up with hard edges.
cairo_antialias_t CairoAntialias(PfAntialias antialias)
{
    switch (antialias) {
    case PfAntialias::None: return CAIRO_ANTIALIAS_NONE;
    case PfAntialias::Gray: return CAIRO_ANTIALIAS_GRAY;
    case PfAntialias::Good: return CAIRO_ANTIALIAS_GOOD;
    case PfAntialias::Best: return CAIRO_ANTIALIAS_BEST;
    }
    return CAIRO_ANTIALIAS_NONE;
}

// Cairo takes straight components from 0 to 1 and premultiplies them itself, so the colour must
// not be premultiplied here. An alpha of 128 becomes about 0.502.
void SetSource(cairo_t* cr, PfColor c)
{
    cairo_set_source_rgba(cr, c.R() / 255.0, c.G() / 255.0, c.B() / 255.0, c.A() / 255.0);
}

// Adds to the context's current path without clearing it, so callers that need a fresh path start
// one first. Figures are closed, which means a stroke also draws the edge from the last point back
// to the first.
void AppendFigures(cairo_t* cr, const PfPath& path)
{
    for (const auto& figure : path.Figures()) {
        if (figure.empty())
            continue;
        cairo_move_to(cr, figure[0].x, figure[0].y);
        for (size_t i = 1; i < figure.size(); ++i)
            cairo_line_to(cr, figure[i].x, figure[i].y);
        cairo_close_path(cr);
    }
}

bool Finite(float v) { return std::isfinite(v); }

} // namespace

std::span<const PfQualityEntry> PfQualityTable()
{
    return kQuality;
}

// An unknown value falls back to the row of the same kind whose value is 0: interpolation 9 gives
// "Default" with bilinear filtering. A new kind must therefore come with a row of value 0, because
// the last line dereferences the fallback.
const PfQualityEntry& PfQualityLookup(PfQualityKind kind, int value)
{
    const PfQualityEntry* fallback = nullptr;
    for (const auto& entry : kQuality) {
        if (entry.kind != kind)
            continue;
        if (entry.value == value)
            return entry;
        if (entry.value == 0)
            fallback = &entry;
    }
    return *fallback;
}

// ---- Matrix ------------------------------------------------------------------------

PfMatrix::PfMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
    : m_m{m11, m12, m21, m22, dx, dy}
{
}

// Points are row vectors, so in the product a times b the matrix a acts first. Prepend makes the
// other matrix act before this one, any other order makes it act after. With a scale by 2 held,
// prepending a move by 10 gives an offset of 20, since the move is scaled too; appending it gives
// 10.
void PfMatrix::Multiply(const PfMatrix& other, PfMatrixOrder order)
{
    const double* a = order == PfMatrixOrder::Prepend ? other.m_m : m_m;
    const double* b = order == PfMatrixOrder::Prepend ? m_m : other.m_m;
    // The product is built aside because a or b is m_m itself, and writing in place would change
    // elements still to be read.
    const double r[6] = {
        a[0] * b[0] + a[1] * b[2],
        a[0] * b[1] + a[1] * b[3],
        a[2] * b[0] + a[3] * b[2],
        a[2] * b[1] + a[3] * b[3],
        a[4] * b[0] + a[5] * b[2] + b[4],
        a[4] * b[1] + a[5] * b[3] + b[5],
    };
    std::copy(r, r + 6, m_m);
}

// A positive angle turns the x axis towards the y axis, which looks clockwise where y grows
// downward: 90 degrees takes (1, 0) to (0, 1).
void PfMatrix::Rotate(float degrees, PfMatrixOrder order)
{
    const double t = degrees * std::numbers::pi / 180.0;
    PfMatrix r;
    r.m_m[0] = std::cos(t);
    r.m_m[1] = std::sin(t);
    r.m_m[2] = -std::sin(t);
    r.m_m[3] = std::cos(t);
    Multiply(r, order);
}

void PfMatrix::Scale(float sx, float sy, PfMatrixOrder order)
{
    Multiply(PfMatrix(sx, 0, 0, sy, 0, 0), order);
}

void PfMatrix::Translate(float dx, float dy, PfMatrixOrder order)
{
    Multiply(PfMatrix(1, 0, 0, 1, dx, dy), order);
}

// Works in double and rounds to float once, at the end. The first pair of elements says where the
// x axis goes, the second where the y axis goes, and the last pair is added.
PfPointF PfMatrix::Transform(PfPointF p) const
{
    return PfPointF{static_cast<float>(p.x * m_m[0] + p.y * m_m[2] + m_m[4]),
        static_cast<float>(p.x * m_m[1] + p.y * m_m[3] + m_m[5])};
}

// The order is that of the constructor and also that of cairo_matrix_init, so the six values can
// be handed on as they are. They lose precision here, being held as doubles.
void PfMatrix::GetElements(float out[6]) const
{
    for (int i = 0; i < 6; ++i)
        out[i] = static_cast<float>(m_m[i]);
}

// Compares exactly. A matrix turned through 360 degrees does not pass, because the computed sine
// leaves a remainder near 1e-16.
bool PfMatrix::IsIdentity() const
{
    return m_m[0] == 1 && m_m[1] == 0 && m_m[2] == 0 && m_m[3] == 1 && m_m[4] == 0 && m_m[5] == 0;
}

// ---- Path ----------------------------------------------------------------------------

void PfPath::AddRectangle(const PfRectF& r)
{
    // The corners run clockwise on a y-down surface when both sizes are positive; one negative
    // size reverses the direction, which counts under the winding fill rule. An empty rectangle is
    // still added, unlike an empty ellipse.
    m_figures.push_back({{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}});
}

// The ellipse is stored as a polygon of 64 corners lying on the curve, so later code deals with
// straight edges alone. The edges cut inside the true curve by about 0.12 percent of the radius,
// or 0.12 pixels at a radius of 100.
void PfPath::AddEllipse(const PfRectF& r)
{
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // sizes.
    if (!(r.width > 0) || !(r.height > 0))
        return;
    constexpr int kSides = 64;
    // The unit circle's corners, worked out once.
    static const std::array<std::pair<double, double>, kSides> kCircle = [] {
        std::array<std::pair<double, double>, kSides> circle{};
        for (int i = 0; i < kSides; ++i) {
            const double t = 2 * std::numbers::pi * i / kSides;
            circle[std::size_t(i)] = {std::cos(t), std::sin(t)};
        }
        return circle;
    }();
    std::vector<PfPointF> points;
    points.reserve(kSides);
    const double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0;
    for (const auto& [c, s] : kCircle)
        points.push_back({static_cast<float>(cx + r.width / 2.0 * c), static_cast<float>(cy + r.height / 2.0 * s)});
    m_figures.push_back(std::move(points));
}

// The points are copied. An empty span adds no figure, while a single point is kept as a figure of
// its own.
void PfPath::AddPolygon(std::span<const PfPointF> points)
{
    if (!points.empty())
        m_figures.emplace_back(points.begin(), points.end());
}

// Changes the stored points in place and rounds them to float, so a long chain of transforms
// gathers rounding error; combining the matrices first avoids that.
void PfPath::Transform(const PfMatrix& matrix)
{
    for (auto& figure : m_figures)
        for (auto& p : figure)
            p = matrix.Transform(p);
}

// A path without points gives a rectangle of zeros.
PfRectF PfPath::Bounds() const
{
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& figure : m_figures)
        for (const auto& p : figure) {
            // The first point sets all four limits. Starting from zero instead would pull the
            // origin in: a lone point (5, 5) would report a size of 5 by 5 rather than 0 by 0.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    return PfRectF{x0, y0, x1 - x0, y1 - y0};
}

// ---- Caps, pens, brushes ----------------------------------------------------------

PfCustomLineCap::PfCustomLineCap(const PfPath& fillPath, PfLineCap baseCap, float baseInset)
    : m_fill(fillPath), m_baseCap(baseCap), m_baseInset(baseInset)
{
}

// Picking an ordinary style drops the custom shape. This matters because DrawLines goes by the
// presence of a custom cap and not by the style, so a leftover shape would still be drawn. Passing
// Custom keeps whatever shape is there.
void PfPen::SetStartCap(PfLineCap cap)
{
    m_startCap = cap;
    if (cap != PfLineCap::Custom)
        m_customStart.reset();
}

// Keeps the end style and the end shape in step in the same way as SetStartCap.
void PfPen::SetEndCap(PfLineCap cap)
{
    m_endCap = cap;
    if (cap != PfLineCap::Custom)
        m_customEnd.reset();
}

// Stores a const copy of the cap as it is now, which copies of the pen can share, and sets the
// style so that the two agree.
void PfPen::SetCustomStartCap(const PfCustomLineCap& cap)
{
    m_customStart = std::make_shared<const PfCustomLineCap>(cap);
    m_startCap = PfLineCap::Custom;
}

void PfPen::SetCustomEndCap(const PfCustomLineCap& cap)
{
    m_customEnd = std::make_shared<const PfCustomLineCap>(cap);
    m_endCap = PfLineCap::Custom;
}

// The brush is copied. From then on SetPenStroke paints with it in place of the pen's colour.
void PfPen::SetBrush(const PfBrush& brush)
{
    m_brush = std::make_shared<const PfBrush>(brush);
}

namespace {

// Each tile holds eight rows of eight pixels, one byte a row from the top; HatchPattern reads the
// highest bit as the leftmost pixel and paints set bits in the foreground colour. The style
// numbers have gaps, so a style is not an index: style 9 sits at index 8. The first row doubles as
// the fallback, so its place matters.
constexpr PfHatchTile kHatches[] = {
    {0, "Horizontal", {0xFF, 0, 0, 0, 0, 0, 0, 0}},
    {1, "Vertical", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
    {2, "ForwardDiagonal", {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {3, "BackwardDiagonal", {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
    {4, "Cross", {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
    {5, "DiagonalCross", {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
    {6, "05Percent", {0x80, 0, 0, 0, 0x08, 0, 0, 0}},
    {7, "10Percent", {0x80, 0, 0x08, 0, 0x80, 0, 0x08, 0}},
    {9, "25Percent", {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0}},
    {12, "50Percent", {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},
    {15, "75Percent", {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}},
    {17, "90Percent", {0x7F, 0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF}},
    {18, "LightDownwardDiagonal", {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}},
    {19, "LightUpwardDiagonal", {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},
    {20, "DarkDownwardDiagonal", {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}},
    {21, "DarkUpwardDiagonal", {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}},
    {22, "WideDownwardDiagonal", {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83}},
    {23, "WideUpwardDiagonal", {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1}},
    {24, "LightVertical", {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
    {25, "LightHorizontal", {0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
    {26, "NarrowVertical", {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
    {27, "NarrowHorizontal", {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}},
    {28, "DarkVertical", {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}},
    {29, "DarkHorizontal", {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}},
    {42, "SmallGrid", {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
    {43, "SmallCheckerBoard", {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}},
    {44, "LargeCheckerBoard", {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}},
};

// The area centroid of the figures; the mean of their points when they
// enclose no area.
PfPointF Centroid(const PfPath& path)
{
    // The variable area sums cross products and so ends as twice the signed area, which is why the
    // divisor below is 3 and not the usual 6. For the square from (0, 0) to (2, 2) it reaches 8
    // and cx reaches 24, giving 24 / (3 * 8) = 1.
    double area = 0, cx = 0, cy = 0, sx = 0, sy = 0;
    size_t n = 0;
    for (const std::vector<PfPointF>& figure : path.Figures()) {
        for (size_t i = 0; i < figure.size(); ++i) {
            const PfPointF& a = figure[i];
            // The remainder joins the last point to the first. A figure of one point pairs with
            // itself and adds no area.
            const PfPointF& b = figure[(i + 1) % figure.size()];
            const double cross = double(a.x) * b.y - double(b.x) * a.y;
            area += cross;
            cx += (double(a.x) + b.x) * cross;
            cy += (double(a.y) + b.y) * cross;
            sx += a.x;
            sy += a.y;
            ++n;
        }
    }
    // Figures wound in opposite directions count against each other and can cancel out. A sum this
    // near zero would make the division meaningless, so the mean of the points is taken instead.
    if (std::fabs(area) > 1e-9)
        return PfPointF{float(cx / (3 * area)), float(cy / (3 * area))};
    if (n == 0)
        return PfPointF{};
    return PfPointF{float(sx / double(n)), float(sy / double(n))};
}

} // namespace

std::span<const PfHatchTile> PfHatchTable()
{
    return kHatches;
}

// Scans by style number; a number that is not in the table gets the first tile.
const PfHatchTile& PfHatchLookup(int style)
{
    for (const PfHatchTile& tile : kHatches)
        if (tile.style == style)
            return tile;
    return kHatches[0];
}

PfBrush PfBrush::Solid(PfColor colour)
{
    PfBrush brush;
    brush.m_colour = colour;
    return brush;
}

// The brush holds its own clone, so it does not depend on the caller's bitmap staying alive. If
// there is no clone to hold, TexturePattern gives up and the brush paints transparent.
PfBrush PfBrush::Texture(const PfBitmap& texture, PfWrapMode mode)
{
    PfBrush brush;
    brush.m_kind = PfBrushKind::Texture;
    brush.m_texture = texture.Clone();
    brush.m_wrap = mode;
    return brush;
}

PfBrush PfBrush::Hatch(int style, PfColor foreground, PfColor background)
{
    PfBrush brush;
    brush.m_kind = PfBrushKind::Hatch;
    // Stores the style the lookup settled on, so an unknown number is replaced by the fallback's
    // own number.
    brush.m_hatch = PfHatchLookup(style).style;
    brush.m_colour = foreground;
    brush.m_colour2 = background;
    return brush;
}

PfBrush PfBrush::LinearGradient(const PfRectF& rect, PfColor first, PfColor second, int mode)
{
    PfBrush brush;
    brush.m_kind = PfBrushKind::LinearGradient;
    brush.m_rect = rect;
    brush.m_colour = first;
    brush.m_colour2 = second;
    // LinearPattern uses the mode as an index into a table of four entries without checking it, so
    // the range has to be enforced here.
    brush.m_gradientMode = mode >= 0 && mode <= 3 ? mode : 0;
    return brush;
}

PfBrush PfBrush::PathGradient(const PfPath& path, PfColor centre, PfColor surround)
{
    PfBrush brush;
    brush.m_kind = PfBrushKind::PathGradient;
    brush.m_path = path;
    // The centre is worked out once, from the path before any brush transform. The transform later
    // moves centre and path together, since PathPattern applies it to the whole mesh.
    brush.m_centre = Centroid(path);
    brush.m_colour = centre;
    brush.m_colour2 = surround;
    return brush;
}

// ---- Image attributes -------------------------------------------------------------

void PfImageAttributes::SetColorKey(PfColor low, PfColor high)
{
    m_key = std::make_pair(low, high);
}

// A refused value leaves the earlier gamma in force. NaN fails the first test and infinity the
// second; a gamma of zero would turn every colour channel to full, because x to the power 0 is 1.
bool PfImageAttributes::SetGamma(float gamma)
{
    if (!(gamma > 0) || !Finite(gamma))
        return false;
    m_gamma = gamma;
    return true;
}

// The steps run in a fixed order: colour key, remap table, matrix, gamma. A hit in the key or the
// table ends the work, so a remapped colour goes through neither matrix nor gamma. The colour is
// straight, not premultiplied, both coming in and going out.
PfColor PfImageAttributes::Apply(PfColor c) const
{
    if (m_key) {
        const PfColor lo = m_key->first, hi = m_key->second;
        // Both limits count as inside, channel by channel, and alpha is not consulted. If low
        // exceeds high in one channel, nothing matches.
        if (c.R() >= lo.R() && c.R() <= hi.R() && c.G() >= lo.G() && c.G() <= hi.G() && c.B() >= lo.B() && c.B() <= hi.B())
            return PfColor(0u);
    }
    // When an old colour is listed twice, the first entry wins.
    for (const auto& entry : m_remap)
        if (entry.oldColor == c)
            return entry.newColor;
    if (!m_matrix && !m_gamma)
        return c;
    float v[4] = {c.R() / 255.0f, c.G() / 255.0f, c.B() / 255.0f, c.A() / 255.0f};
    if (m_matrix) {
        // The colour is a row vector times the matrix, and the fifth row is added in units of full
        // scale: 0.2 in m[4][0] raises red by 51 levels. The results go to a separate array
        // because each output channel reads all four inputs.
        const auto& m = m_matrix->m;
        float out[4];
        for (int j = 0; j < 4; ++j)
            out[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + v[3] * m[3][j] + m[4][j];
        std::copy(out, out + 4, v);
    }
    uint8_t bytes[4];
    for (int j = 0; j < 4; ++j) {
        // NaN passes through clamp unchanged, and converting it to a byte is undefined, so values
        // that are not finite become 0 first.
        float x = std::clamp(Finite(v[j]) ? v[j] : 0.0f, 0.0f, 1.0f);
        // Gamma applies to the three colour channels and leaves alpha, index 3, alone. With a
        // gamma of 2, a level of 0.5 becomes 0.25 and is stored as 64.
        if (m_gamma && j < 3)
            x = std::pow(x, *m_gamma);
        bytes[j] = static_cast<uint8_t>(x * 255.0f + 0.5f);
    }
    // The array is ordered red, green, blue, alpha, while the constructor takes alpha first.
    return PfColor(bytes[3], bytes[0], bytes[1], bytes[2]);
}

// The result has the size of the rectangle, and its pixel (0, 0) stands for the rectangle's corner
// in the source; callers must switch to a rectangle at the origin afterwards. Parts of the
// rectangle outside the source are not written here. Returns null when the bitmap cannot be
// created.
std::unique_ptr<PfBitmap> PfImageAttributes::ApplyTo(const PfBitmap& source, const PfRect& rect) const
{
    auto out = PfBitmap::Create(rect.width, rect.height, PfPixelFormat::Argb32);
    if (!out)
        return nullptr;
    source.Flush();
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    // The sum is taken in 64 bits because x plus width can pass the int range, as with an x of
    // 2147483000 and a width of 1000. After the cut to the source's width it fits an int again.
    const int x1 = static_cast<int>(std::min<int64_t>(source.Width(), int64_t{rect.x} + rect.width));
    const int y1 = static_cast<int>(std::min<int64_t>(source.Height(), int64_t{rect.y} + rect.height));
    // The shortcuts require an opaque source because its words then hold the plain colours, with
    // no premultiplied alpha to undo.
    const bool keyOnly = m_key && !m_matrix && m_remap.empty() && !m_gamma && !source.HasAlpha();
    // A matrix alone on an opaque picture: the same arithmetic as Apply,
    // straight on the words (photographs of twelve million pixels pass here).
    const bool matrixOnly = m_matrix && !m_key && m_remap.empty() && !m_gamma && !source.HasAlpha();
    // The key alone on an opaque picture keeps or drops words as they are.
    const uint32_t lo = keyOnly ? m_key->first.argb : 0, hi = keyOnly ? m_key->second.argb : 0;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* from = source.Row(y);
        // Shifted back by rect.x so that one x serves both rows: with rect.x at 10, to[10] is the
        // first column of the result. The loops start at x0, which is not less than rect.x.
        uint32_t* to = out->Row(y - rect.y) - rect.x;
        if (keyOnly) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t w = from[x];
                const uint32_t r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
                // The same inclusive test as in Apply, so both ways must be changed together.
                const bool keyed = r >= ((lo >> 16) & 0xFF) && r <= ((hi >> 16) & 0xFF) && g >= ((lo >> 8) & 0xFF)
                    && g <= ((hi >> 8) & 0xFF) && b >= (lo & 0xFF) && b <= (hi & 0xFF);
                // The top byte is forced to full because an opaque source does not promise
                // anything in it, while the result has an alpha channel.
                to[x] = keyed ? 0u : (w | 0xFF000000u);
            }
            continue;
        }
        if (matrixOnly) {
            const auto& m = m_matrix->m;
            for (int x = x0; x < x1; ++x) {
                const uint32_t w = from[x];
                // Alpha is taken as 1 without reading the top byte, since the source is opaque.
                const float v[4] = {float((w >> 16) & 0xFF) / 255.0f, float((w >> 8) & 0xFF) / 255.0f,
                                    float(w & 0xFF) / 255.0f, 1.0f};
                uint8_t bytes[4];
                for (int j = 0; j < 4; ++j) {
                    const float o = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + v[3] * m[3][j] + m[4][j];
                    bytes[j] = static_cast<uint8_t>(std::clamp(Finite(o) ? o : 0.0f, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
                const uint32_t straight = (uint32_t{bytes[3]} << 24) | (uint32_t{bytes[0]} << 16) |
                                          (uint32_t{bytes[1]} << 8) | bytes[2];
                // A fully opaque colour is its own premultiplied form, so the conversion is needed
                // just for results that the matrix made translucent.
                to[x] = bytes[3] == 0xFF ? straight : PfPremultiply(PfColor(straight));
            }
            continue;
        }
        // The general way goes pixel by pixel: the colour is read, changed by Apply in straight
        // form, and premultiplied for storage.
        for (int x = x0; x < x1; ++x)
            to[x] = PfPremultiply(Apply(source.GetPixel(x, y)));
    }
    // The words were written behind cairo's back, so the surface has to be told before it is drawn
    // from.
    out->MarkDirty();
    return out;
}

// ---- Graphics ------------------------------------------------------------------------

PfGraphics::PfGraphics(PfBitmap& target) : m_target(target)
{
    // cairo_create returns an object even on failure, so the status has to be asked and the failed
    // object destroyed. m_cr is set for a working context alone. The target is held by reference
    // and must outlive this object.
    cairo_t* cr = cairo_create(target.Surface());
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return;
    }
    m_cr = cr;
}

PfGraphics::~PfGraphics()
{
    if (m_cr) {
        // The context goes first, then the flush brings finished drawing into the pixels for code
        // that reads them directly. The target is used here, so it must still exist.
        cairo_destroy(m_cr);
        cairo_surface_flush(m_target.Surface());
    }
}

// Meant to run between cairo_save and cairo_restore, so that operator and antialiasing end with
// the call that set them. Difference mode takes precedence over the compositing mode.
void PfGraphics::ApplyQuality(bool forImage)
{
    if (m_difference)
        cairo_set_operator(m_cr, CAIRO_OPERATOR_DIFFERENCE);
    else
        cairo_set_operator(m_cr, PfQualityLookup(K::CompositingMode, m_compositingMode).op == PfOperator::Source
                ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    PfAntialias aa = PfQualityLookup(K::Smoothing, m_smoothing).antialias;
    // The platform draws image edges on whole pixels whatever the smoothing.
    if (forImage)
        aa = PfAntialias::None;
    cairo_set_antialias(m_cr, CairoAntialias(aa));
}

void PfGraphics::Clear(PfColor colour)
{
    if (!m_cr)
        return;
    cairo_save(m_cr);
    // The source operator replaces pixels, alpha included, instead of blending, so clearing with a
    // transparent colour really erases. The paint still respects the clip: what lies outside it
    // keeps its content.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    SetSource(m_cr, colour);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

// Fills the outline with the picture. toSource leads from the outline's coordinates to positions
// counted from the corner of srcRect, not from the corner of the bitmap. The callers have already
// checked the context, the sizes and the coordinates.
void PfGraphics::DrawImageThrough(const PfBitmap& source, const PfRect& srcRect, const PfImageAttributes* attributes,
    const double toSource[6], const PfPointF* outline, int outlineCount, bool pad)
{
    std::unique_ptr<PfBitmap> copy;
    const PfBitmap* from = &source;
    PfRect rect = srcRect;
    if (attributes && !attributes->IsEmpty()) {
        // The recoloured copy covers just the source rectangle, hence the new rectangle at the
        // origin. It also separates source from target, so the self-drawing case below needs no
        // second look.
        copy = attributes->ApplyTo(source, srcRect);
        if (!copy)
            return;
        from = copy.get();
        rect = PfRect{0, 0, srcRect.width, srcRect.height};
    } else if (from == &m_target) {
        // Drawing a bitmap onto itself would read pixels that the same call is overwriting, so the
        // part is copied out first.
        copy = source.Clone(srcRect, source.Format());
        if (!copy)
            return;
        from = copy.get();
        rect = PfRect{0, 0, srcRect.width, srcRect.height};
    }
    from->Flush();
    // The sub-surface moves the origin to the rectangle's corner, as toSource expects, and keeps
    // the filter from mixing in neighbouring pixels beyond the rectangle.
    cairo_surface_t* sub = cairo_surface_create_for_rectangle(from->Surface(), rect.x, rect.y, rect.width, rect.height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sub);
    cairo_matrix_t m;
    cairo_matrix_init(&m, toSource[0], toSource[1], toSource[2], toSource[3], toSource[4], toSource[5]);
    // A cairo pattern matrix leads from user space to the pattern, which is the direction toSource
    // already has.
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CairoFilter(PfQualityLookup(K::Interpolation, m_interpolation).filter));
    // Padding repeats the edge pixels, so a smoothing filter does not fade the picture out along
    // an upright rectangle's border. Without it everything outside the picture is transparent.
    cairo_pattern_set_extend(pattern, pad ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);

    cairo_save(m_cr);
    ApplyQuality(true);
    cairo_set_source(m_cr, pattern);
    cairo_move_to(m_cr, outline[0].x, outline[0].y);
    for (int i = 1; i < outlineCount; ++i)
        cairo_line_to(m_cr, outline[i].x, outline[i].y);
    cairo_close_path(m_cr);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    // The context and the pattern hold references of their own, so these two releases give up just
    // the ones taken here. The copy, if there is one, lives until the function returns and so
    // outlasts the drawing.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(sub);
}

// True means the drawing is dealt with, even if nothing was visible or a copy could not be made.
// False means nothing has been drawn and the caller must go through cairo.
bool PfGraphics::DrawNearestThroughPixman(const PfBitmap& source, const PfRect& srcRect,
    const PfImageAttributes* attributes, const double toSource[6])
{
    // Nearest sampling drawn over the target needs no outline: outside the
    // source nothing is sampled and the target stays as it was. The pixel
    // library then does the whole job in one pass.
    if (PfQualityLookup(K::Interpolation, m_interpolation).filter != PfFilter::Nearest
        || PfQualityLookup(K::CompositingMode, m_compositingMode).op != PfOperator::Over)
        return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(m_cr, &ctm);
    // Pixman writes straight to the target's pixels and knows nothing of the context's transform
    // or clip, so the shortcut holds just for the identity and no clip.
    if (ctm.xx != 1 || ctm.yx != 0 || ctm.xy != 0 || ctm.yy != 1 || ctm.x0 != 0 || ctm.y0 != 0 || m_clipped)
        return false;
    std::unique_ptr<PfBitmap> copy;
    const PfBitmap* from = &source;
    PfRect rect = srcRect;
    if ((attributes && !attributes->IsEmpty()) || from == &m_target) {
        copy = attributes && !attributes->IsEmpty() ? attributes->ApplyTo(source, srcRect)
                                                    : source.Clone(srcRect, source.Format());
        if (!copy)
            return true;
        from = copy.get();
        rect = PfRect{0, 0, srcRect.width, srcRect.height};
    }
    // Pixman will read raw memory from this corner, so the rectangle is cut to the pixels that
    // exist.
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = static_cast<int>(std::min<int64_t>(from->Width(), int64_t{rect.x} + rect.width));
    const int y1 = static_cast<int>(std::min<int64_t>(from->Height(), int64_t{rect.y} + rect.height));
    if (x1 <= x0 || y1 <= y0)
        return true;
    // Both bitmaps are about to be accessed as raw memory, so drawing that cairo still holds back
    // has to land first.
    from->Flush();
    cairo_surface_flush(m_target.Surface());
    // The x8 format tells pixman to ignore the top byte and treat the pixel as opaque.
    auto format = [](const PfBitmap& b) { return b.HasAlpha() ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8; };
    // Pixman borrows the pixels without copying, so the bitmaps must live until the unref below.
    // It wants the stride in bytes, while Stride counts four-byte words. The const_cast serves the
    // signature; the image is only read, as the source.
    pixman_image_t* src = pixman_image_create_bits(format(*from), x1 - x0, y1 - y0,
        const_cast<uint32_t*>(from->Row(y0) + x0), from->Stride() * 4);
    pixman_image_t* dst = pixman_image_create_bits(format(m_target), m_target.Width(), m_target.Height(),
        m_target.Row(0), m_target.Stride() * 4);
    // toSource maps onto the source rectangle from its corner; the cut rows
    // and columns move that corner.
    pixman_f_transform ft;
    pixman_f_transform_init_identity(&ft);
    // Pixman's matrix goes by row and column, so the middle elements of toSource change places.
    // With rect.x at -5 and x0 at 0 the cut corner lies 5 columns into the rectangle, and 5 is
    // taken off the offset.
    ft.m[0][0] = toSource[0], ft.m[0][1] = toSource[2], ft.m[0][2] = toSource[4] - (x0 - rect.x);
    ft.m[1][0] = toSource[1], ft.m[1][1] = toSource[3], ft.m[1][2] = toSource[5] - (y0 - rect.y);
    pixman_transform transform;
    // The conversion to pixman's fixed-point numbers fails when a value does not fit; the caller
    // then draws the picture through cairo.
    const bool ok = src && dst && pixman_transform_from_pixman_f_transform(&transform, &ft);
    if (ok) {
        pixman_image_set_transform(src, &transform);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, m_target.Width(), m_target.Height());
    }
    if (src)
        pixman_image_unref(src);
    if (dst)
        pixman_image_unref(dst);
    // The target changed without cairo's knowledge, and cairo may otherwise go on using what it
    // remembers of it.
    cairo_surface_mark_dirty(m_target.Surface());
    return ok;
}

void PfGraphics::DrawImage(const PfBitmap& source, const PfRectF& dest, const PfRect& srcRect,
    const PfImageAttributes* attributes)
{
    // The negated comparisons also turn away NaN, so a negative or undefined size draws nothing.
    if (!m_cr || srcRect.width <= 0 || srcRect.height <= 0 || !(dest.width > 0) || !(dest.height > 0)
        || !Finite(dest.x) || !Finite(dest.y) || !Finite(dest.width) || !Finite(dest.height))
        return;
    const double sx = srcRect.width / static_cast<double>(dest.width);
    const double sy = srcRect.height / static_cast<double>(dest.height);
    // For a source 100 wide drawn 200 wide at x = 10, sx is 0.5 and the offset -5: x = 10 leads to
    // 0 and x = 210 to 100. The source's own x is left out because DrawImageThrough counts from
    // its corner.
    const double toSource[6] = {sx, 0, 0, sy, -dest.x * sx, -dest.y * sy};
    const PfPointF outline[4] = {{dest.x, dest.y}, {dest.x + dest.width, dest.y},
        {dest.x + dest.width, dest.y + dest.height}, {dest.x, dest.y + dest.height}};
    DrawImageThrough(source, srcRect, attributes, toSource, outline, 4, true);
}

// The three points are where the source's top-left, top-right and bottom-left corners land, so the
// picture can be turned, sheared or mirrored.
void PfGraphics::DrawImage(const PfBitmap& source, const PfPointF points[3], const PfRect& srcRect,
    const PfImageAttributes* attributes)
{
    if (!m_cr || srcRect.width <= 0 || srcRect.height <= 0)
        return;
    for (int i = 0; i < 3; ++i)
        if (!Finite(points[i].x) || !Finite(points[i].y))
            return;
    // Source to device: u runs to the top-right corner, v to the bottom-left.
    cairo_matrix_t m;
    cairo_matrix_init(&m, (points[1].x - points[0].x) / srcRect.width, (points[1].y - points[0].y) / srcRect.width,
        (points[2].x - points[0].x) / srcRect.height, (points[2].y - points[0].y) / srcRect.height, points[0].x, points[0].y);
    // Points on one line, or falling together, enclose no area and have no inverse; nothing is
    // drawn then.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS)
        return;
    const double toSource[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    if (DrawNearestThroughPixman(source, srcRect, attributes, toSource))
        return;
    // The fourth corner completes the parallelogram. In the outline it stands between the second
    // and third points, so that the edges run around the shape instead of crossing.
    const PfPointF fourth{points[1].x + points[2].x - points[0].x, points[1].y + points[2].y - points[0].y};
    const PfPointF outline[4] = {points[0], points[1], fourth, points[2]};
    DrawImageThrough(source, srcRect, attributes, toSource, outline, 4, false);
}

namespace {

// Brush space to the drawing library's pattern space: the inverse of the
// brush's transform after the given placement. False when it has no inverse.
bool PatternMatrix(const PfMatrix& transform, const cairo_matrix_t& placement, cairo_matrix_t& out)
{
    float e[6];
    transform.GetElements(e);
    cairo_matrix_t toPage;
    cairo_matrix_init(&toPage, e[0], e[1], e[2], e[3], e[4], e[5]);
    // Cairo applies the first factor first, so the placement acts before the brush's own
    // transform. The inverse is needed because cairo asks where a page position lies in the
    // pattern. The output is overwritten even when the function returns false.
    cairo_matrix_multiply(&out, &placement, &toPage);
    return cairo_matrix_invert(&out) == CAIRO_STATUS_SUCCESS;
}

// Undoes the display curve with a plain power of 2.2: level 128 becomes about 0.22. Blend applies
// the opposite power to return.
double ToLinear(uint8_t v)
{
    return std::pow(v / 255.0, 2.2);
}

// The colour at t between a and b, as components 0..1; with gamma the
// colour channels blend in linear light.
void Blend(PfColor a, PfColor b, double t, bool gamma, double out[4])
{
    // Halfway from black to white the plain blend gives 0.5 and the gamma-corrected one about
    // 0.73, since half the light looks brighter than half the level.
    const uint8_t ca[3] = {a.R(), a.G(), a.B()}, cb[3] = {b.R(), b.G(), b.B()};
    for (int i = 0; i < 3; ++i) {
        if (gamma)
            out[i] = std::pow((1 - t) * ToLinear(ca[i]) + t * ToLinear(cb[i]), 1 / 2.2);
        else
            out[i] = ((1 - t) * ca[i] + t * cb[i]) / 255.0;
    }
    // Alpha is a coverage and not a light level, so it blends in a straight line in both cases.
    out[3] = ((1 - t) * a.A() + t * b.A()) / 255.0;
}

// Stops enough for a gamma-corrected blend to stay within a level or two
// away from the steep start of the curve near black.
int BlendSteps(bool gamma)
{
    // Cairo itself blends in a straight line between stops, so two stops are exact without gamma.
    // The curve has to be followed in 32 pieces.
    return gamma ? 32 : 1;
}

cairo_pattern_t* LinearPattern(const PfBrush& brush)
{
    const PfRectF& r = brush.GradientRect();
    // A zero width or height leaves the pattern without a usable matrix. Negative sizes are let
    // through and mirror the gradient.
    if (!(r.width != 0 && r.height != 0))
        return nullptr;
    // The start and end points lie in a unit square that is stretched over the rectangle
    // afterwards. On a diagonal mode the lines of equal colour therefore run parallel to the other
    // diagonal, whatever the rectangle's proportions.
    static constexpr double kEnds[4][4] = {{0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    const double* end = kEnds[brush.GradientMode()];
    cairo_pattern_t* pattern = cairo_pattern_create_linear(end[0], end[1], end[2], end[3]);
    const int steps = BlendSteps(brush.GammaCorrection());
    // The end is included, so the last stop falls on t = 1: with one step the stops are at 0 and
    // 1.
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        double c[4];
        Blend(brush.SolidColor(), brush.SecondColor(), t, brush.GammaCorrection(), c);
        cairo_pattern_add_color_stop_rgba(pattern, t, c[0], c[1], c[2], c[3]);
    }
    cairo_matrix_t unitToRect, m;
    cairo_matrix_init(&unitToRect, r.width, 0, 0, r.height, r.x, r.y);
    if (!PatternMatrix(brush.Transform(), unitToRect, m)) {
        cairo_pattern_destroy(pattern);
        return nullptr;
    }
    cairo_pattern_set_matrix(pattern, &m);
    // Beyond the rectangle the gradient starts over from the first colour.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    return pattern;
}

// A fan of patches from the centre to each edge of each figure, cut into
// rings when the blend is gamma-corrected.
cairo_pattern_t* PathPattern(const PfBrush& brush)
{
    const PfPointF c = brush.CentrePoint();
    // The patch count is edges times rings: a 64-sided ellipse takes 64 patches, or 2048 with
    // gamma correction.
    const int rings = BlendSteps(brush.GammaCorrection());
    cairo_pattern_t* pattern = cairo_pattern_create_mesh();
    for (const std::vector<PfPointF>& figure : brush.GradientPath().Figures()) {
        // A figure needs two points to have an edge at all; shorter ones are skipped. The
        // remainder two lines down joins the last point to the first.
        for (size_t i = 0; i < figure.size() && figure.size() >= 2; ++i) {
            const PfPointF& p = figure[i];
            const PfPointF& q = figure[(i + 1) % figure.size()];
            for (int j = 0; j < rings; ++j) {
                const double t0 = double(j) / rings, t1 = double(j + 1) / rings;
                auto at = [&](const PfPointF& e, double t) {
                    return std::pair<double, double>{c.x + t * (e.x - c.x), c.y + t * (e.y - c.y)};
                };
                // The corners go around the patch: two on the inner ring, then two on the outer
                // one in reverse. In the innermost ring t0 is 0, so a and b both fall on the
                // centre and the patch is a triangle.
                const auto a = at(p, t0), b = at(q, t0), d = at(q, t1), e = at(p, t1);
                double c0[4], c1[4];
                Blend(brush.SolidColor(), brush.SecondColor(), t0, brush.GammaCorrection(), c0);
                Blend(brush.SolidColor(), brush.SecondColor(), t1, brush.GammaCorrection(), c1);
                cairo_mesh_pattern_begin_patch(pattern);
                cairo_mesh_pattern_move_to(pattern, a.first, a.second);
                cairo_mesh_pattern_line_to(pattern, b.first, b.second);
                cairo_mesh_pattern_line_to(pattern, d.first, d.second);
                cairo_mesh_pattern_line_to(pattern, e.first, e.second);
                // Corner numbers follow the order of the points above, so 0 and 1 take the inner
                // colour and 2 and 3 the outer. The first colour thus sits at the centre and the
                // second on the path's edge; cairo paints nothing outside the patches.
                cairo_mesh_pattern_set_corner_color_rgba(pattern, 0, c0[0], c0[1], c0[2], c0[3]);
                cairo_mesh_pattern_set_corner_color_rgba(pattern, 1, c0[0], c0[1], c0[2], c0[3]);
                cairo_mesh_pattern_set_corner_color_rgba(pattern, 2, c1[0], c1[1], c1[2], c1[3]);
                cairo_mesh_pattern_set_corner_color_rgba(pattern, 3, c1[0], c1[1], c1[2], c1[3]);
                cairo_mesh_pattern_end_patch(pattern);
            }
        }
    }
    cairo_matrix_t identity, m;
    cairo_matrix_init_identity(&identity);
    if (!PatternMatrix(brush.Transform(), identity, m)) {
        cairo_pattern_destroy(pattern);
        return nullptr;
    }
    cairo_pattern_set_matrix(pattern, &m);
    return pattern;
}

cairo_pattern_t* HatchPattern(const PfBrush& brush)
{
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    if (cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(tile);
        return nullptr;
    }
    auto premultiplied = [](PfColor c) {
        const uint32_t a = c.A();
        // Adding 127 before dividing rounds to the nearest level: 200 at alpha 128 gives 25727 /
        // 255, stored as 100. Cairo's ARGB32 format expects premultiplied words.
        return (a << 24) | ((c.R() * a + 127) / 255) << 16 | ((c.G() * a + 127) / 255) << 8 | ((c.B() * a + 127) / 255);
    };
    const uint32_t fore = premultiplied(brush.SolidColor()), back = premultiplied(brush.SecondColor());
    const PfHatchTile& hatch = PfHatchLookup(brush.HatchStyle());
    // Cairo requires a flush before its pixels are touched directly and the dirty mark afterwards.
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    for (int y = 0; y < 8; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        // The mask moves from the highest bit to the lowest as x goes from left to right.
        for (int x = 0; x < 8; ++x)
            row[x] = (hatch.rows[y] & (0x80 >> x)) ? fore : back;
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    // The pattern keeps its own reference to the tile, so the surface lives on as long as the
    // pattern does.
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    // Nearest sampling keeps the tile's pixels sharp instead of blending foreground into
    // background.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    return pattern;
}

cairo_pattern_t* TexturePattern(const PfBrush& brush)
{
    const PfBitmap* texture = brush.TextureBitmap();
    if (!texture)
        return nullptr;
    texture->Flush();
    cairo_matrix_t identity, m;
    cairo_matrix_init_identity(&identity);
    // Tested before the pattern is created, so there is nothing to release on this way out.
    if (!PatternMatrix(brush.Transform(), identity, m))
        return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(texture->Surface());
    cairo_pattern_set_matrix(pattern, &m);
    // Wrap modes other than Tile paint the picture once and leave the rest transparent.
    cairo_pattern_set_extend(pattern, brush.WrapMode() == PfWrapMode::Tile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
    // Without a transform the pixels can be taken as they are; a transformed texture is smoothed.
    cairo_pattern_set_filter(pattern, brush.Transform().IsIdentity() ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    return pattern;
}

// What a brush paints with; transparent when it cannot be made.
void SetBrushSource(cairo_t* cr, const PfBrush& brush)
{
    cairo_pattern_t* pattern = nullptr;
    switch (brush.Kind()) {
    case PfBrushKind::Solid: SetSource(cr, brush.SolidColor()); return;
    case PfBrushKind::Texture: pattern = TexturePattern(brush); break;
    case PfBrushKind::Hatch: pattern = HatchPattern(brush); break;
    case PfBrushKind::LinearGradient:
        pattern = LinearPattern(brush);
        // The pattern is also null when the brush's transform has no inverse, so that case is
        // painted in the first colour as well.
        if (!pattern) {
            // An empty rectangle has no direction: its first colour.
            SetSource(cr, brush.SolidColor());
            return;
        }
        break;
    case PfBrushKind::PathGradient: pattern = PathPattern(brush); break;
    }
    if (!pattern) {
        // The source must be replaced even on failure, or the shape would be painted with whatever
        // source was set before.
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return;
    }
    cairo_set_source(cr, pattern);
    // The context now holds its own reference, so this one is given up.
    cairo_pattern_destroy(pattern);
}

// The pen's paint, width and dashes.
void SetPenStroke(cairo_t* cr, const PfPen& pen)
{
    if (pen.Brush())
        SetBrushSource(cr, *pen.Brush());
    else
        SetSource(cr, pen.Color());
    cairo_set_line_width(cr, pen.Width());
    cairo_set_miter_limit(cr, std::max(1.0f, pen.MiterLimit()));
    // Lengths of line and gap in turn, counted in pen widths.
    static constexpr double kDash[] = {3, 1}, kDot[] = {1, 1}, kDashDot[] = {3, 1, 1, 1},
                            kDashDotDot[] = {3, 1, 1, 1, 1, 1};
    const double* dashes = nullptr;
    int count = 0;
    switch (pen.DashStyle()) {
    case 1: dashes = kDash; count = 2; break;
    case 2: dashes = kDot; count = 2; break;
    case 3: dashes = kDashDot; count = 4; break;
    case 4: dashes = kDashDotDot; count = 6; break;
    default: break;
    }
    // With a width of zero every scaled length would be zero, which cairo treats as an error that
    // disables the context. Such a pen, or one with another dash style, is left solid.
    if (!dashes || !(pen.Width() > 0))
        return;
    double scaled[6];
    // Cairo wants the lengths in user units: style 1 with a width of 2 gives 6 drawn and 2 left
    // out.
    for (int i = 0; i < count; ++i)
        scaled[i] = dashes[i] * pen.Width();
    cairo_set_dash(cr, scaled, count, 0);
    // Cairo has one cap setting for dashes and line ends alike, so a round dash cap replaces the
    // line cap set earlier.
    if (pen.DashCap() == PfLineCap::Round)
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

} // namespace

// Does not test m_cr; the calls from the fill methods come after that test.
void PfGraphics::SetBrush(const PfBrush& brush)
{
    SetBrushSource(m_cr, brush);
}

void PfGraphics::FillRectangle(const PfBrush& brush, const PfRectF& rect)
{
    if (!m_cr)
        return;
    cairo_save(m_cr);
    ApplyQuality(false);
    SetBrush(brush);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    // The fill also empties the current path. That matters because cairo_restore does not bring
    // the old path back, and a leftover would join the next shape.
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void PfGraphics::FillPath(const PfBrush& brush, const PfPath& path)
{
    if (!m_cr)
        return;
    cairo_save(m_cr);
    ApplyQuality(false);
    SetBrush(brush);
    // Under the winding rule, overlapping figures that run the same way merge, while one running
    // the opposite way cuts a hole.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    AppendFigures(m_cr, path);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void PfGraphics::FillRegion(const PfBrush& brush, const PfRegion& region)
{
    if (!m_cr)
        return;
    cairo_save(m_cr);
    ApplyQuality(false);
    // Has to follow ApplyQuality, which sets the antialiasing from the smoothing mode.
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE); // regions are whole pixels
    SetBrush(brush);
    for (const PfRect& r : region.Rects())
        cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void PfGraphics::DrawRectangle(const PfPen& pen, const PfRectF& rect)
{
    if (!m_cr)
        return;
    cairo_save(m_cr);
    ApplyQuality(false);
    // The stroke is centred on the rectangle's edges, so a pen of width 4 reaches 2 outside and 2
    // inside.
    SetPenStroke(m_cr, pen);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

// Replaces the transform instead of combining with it. A matrix that is not finite or has no
// inverse is ignored and the previous one stays in force.
void PfGraphics::SetTransform(const PfMatrix& matrix)
{
    if (!m_cr)
        return;
    float e[6];
    matrix.GetElements(e);
    for (float v : e)
        if (!Finite(v))
            return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, e[0], e[1], e[2], e[3], e[4], e[5]);
    // A transform without an inverse would put the context in error for good.
    cairo_matrix_t probe = m;
    // The inversion overwrites its argument, so it is tried on a copy.
    if (cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_set_matrix(m_cr, &m);
}

void PfGraphics::ResetTransform()
{
    if (m_cr)
        cairo_identity_matrix(m_cr);
}

// Without a context the answer is a default-made matrix. The values are narrowed to float, so a
// transform read back can differ slightly from cairo's own.
PfMatrix PfGraphics::GetTransform() const
{
    if (!m_cr)
        return PfMatrix();
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    return PfMatrix(static_cast<float>(m.xx), static_cast<float>(m.yx), static_cast<float>(m.xy),
        static_cast<float>(m.yy), static_cast<float>(m.x0), static_cast<float>(m.y0));
}

void PfGraphics::SetClip(const PfRegion& region)
{
    if (!m_cr)
        return;
    // Cairo's clip can only shrink, so the old one is dropped first; the new region then replaces
    // it instead of intersecting it. The rectangles go through the transform in force at this
    // moment.
    cairo_reset_clip(m_cr);
    cairo_new_path(m_cr);
    for (const PfRect& r : region.Rects())
        cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr); // an empty path clips everything away
    // Makes DrawNearestThroughPixman step aside, since it would paint past the clip.
    m_clipped = true;
}

// Follows the same order as the region version, with the path's closed figures as the area to
// keep.
void PfGraphics::SetClip(const PfPath& path)
{
    if (!m_cr)
        return;
    cairo_reset_clip(m_cr);
    cairo_new_path(m_cr);
    AppendFigures(m_cr, path);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
    m_clipped = true;
}

void PfGraphics::ResetClip()
{
    if (!m_cr)
        return;
    cairo_reset_clip(m_cr);
    // Lets the pixman shortcut be used again.
    m_clipped = false;
}

void PfGraphics::DrawPath(const PfPen& pen, const PfPath& path)
{
    if (!m_cr || path.IsEmpty())
        return;
    cairo_save(m_cr);
    ApplyQuality(false);
    SetPenStroke(m_cr, pen);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    // Cairo's path is not part of the saved state, so anything left in it would be stroked along.
    cairo_new_path(m_cr);
    AppendFigures(m_cr, path);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void PfGraphics::DrawLine(const PfPen& pen, PfPointF from, PfPointF to)
{
    const PfPointF points[2] = {from, to};
    DrawLines(pen, points);
}

void PfGraphics::DrawLines(const PfPen& pen, std::span<const PfPointF> input)
{
    if (!m_cr || input.size() < 2)
        return;
    // A copy, because custom caps move the end points inward.
    std::vector<PfPointF> points(input.begin(), input.end());
    const float width = pen.Width();
    struct CapPlace {
        const PfCustomLineCap* cap;
        PfPointF tip;
        float dx, dy; // unit direction outward from the line's end
    };
    std::vector<CapPlace> caps;
    // Each custom cap sits at its end, turned along the last segment; the
    // line stops its inset short so that the cap covers the tip.
    auto place = [&](const PfCustomLineCap* cap, size_t end, size_t inner) {
        // The direction runs from the inner neighbour out to the end. If the two points coincide
        // there is no direction, and no cap is placed.
        const float dx = points[end].x - points[inner].x, dy = points[end].y - points[inner].y;
        const float len = std::hypot(dx, dy);
        if (!cap || !(len > 0))
            return;
        // The tip is recorded before the point moves, so the cap reaches the end the caller asked
        // for.
        CapPlace at{cap, points[end], dx / len, dy / len};
        // The limit keeps the end from passing its neighbour. On a line from (0, 0) to (10, 0)
        // with width 2, inset 3 and width scale 1, the line stops at x = 4 and the cap's tip stays
        // at 10.
        const float inset = std::min(len, cap->BaseInset() * cap->WidthScale() * width);
        points[end].x -= at.dx * inset;
        points[end].y -= at.dy * inset;
        caps.push_back(at);
    };
    place(pen.CustomStartCap(), 0, 1);
    // On a line of two points this call sees the start already moved, so both insets share the one
    // segment.
    place(pen.CustomEndCap(), points.size() - 1, points.size() - 2);

    cairo_save(m_cr);
    ApplyQuality(false);
    const PfLineCap base = pen.StartCap();
    // Cairo has one cap for both ends, and the pen's start cap decides it. The anchor styles are
    // drawn as their plain forms; the rest, custom caps included, end flat.
    cairo_set_line_cap(m_cr, base == PfLineCap::Round || base == PfLineCap::RoundAnchor ? CAIRO_LINE_CAP_ROUND
            : base == PfLineCap::Square || base == PfLineCap::SquareAnchor         ? CAIRO_LINE_CAP_SQUARE
                                                                                     : CAIRO_LINE_CAP_BUTT);
    // Comes after the line cap because a round dash cap is allowed to replace it.
    SetPenStroke(m_cr, pen);
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    cairo_stroke(m_cr);
    // The caps are filled after the stroke, over its shortened ends, and with the pen's paint,
    // which is still the current source.
    for (const CapPlace& at : caps) {
        const float scale = at.cap->WidthScale() * width;
        // A copy is transformed, because the pen's cap is shared and has to keep its own
        // coordinates. For a line running to the right at a scale of 2, the cap point (1, -3)
        // lands 6 behind the tip and 2 below it.
        PfPath path = at.cap->FillPath();
        // Cap space: y outward along the line, x across it to the right.
        PfMatrix toDevice(-at.dy * scale, at.dx * scale, at.dx * scale, at.dy * scale, at.tip.x, at.tip.y);
        path.Transform(toDevice);
        AppendFigures(m_cr, path);
        cairo_fill(m_cr);
    }
    cairo_restore(m_cr);
}
