#include "platform/PfGraphics.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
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

void SetSource(cairo_t* cr, PfColor c)
{
    cairo_set_source_rgba(cr, c.R() / 255.0, c.G() / 255.0, c.B() / 255.0, c.A() / 255.0);
}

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

void PfMatrix::Multiply(const PfMatrix& other, PfMatrixOrder order)
{
    const double* a = order == PfMatrixOrder::Prepend ? other.m_m : m_m;
    const double* b = order == PfMatrixOrder::Prepend ? m_m : other.m_m;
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

PfPointF PfMatrix::Transform(PfPointF p) const
{
    return PfPointF{static_cast<float>(p.x * m_m[0] + p.y * m_m[2] + m_m[4]),
        static_cast<float>(p.x * m_m[1] + p.y * m_m[3] + m_m[5])};
}

void PfMatrix::GetElements(float out[6]) const
{
    for (int i = 0; i < 6; ++i)
        out[i] = static_cast<float>(m_m[i]);
}

bool PfMatrix::IsIdentity() const
{
    return m_m[0] == 1 && m_m[1] == 0 && m_m[2] == 0 && m_m[3] == 1 && m_m[4] == 0 && m_m[5] == 0;
}

// ---- Path ----------------------------------------------------------------------------

void PfPath::AddRectangle(const PfRectF& r)
{
    m_figures.push_back({{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}});
}

void PfPath::AddEllipse(const PfRectF& r)
{
    if (!(r.width > 0) || !(r.height > 0))
        return;
    constexpr int kSides = 64;
    std::vector<PfPointF> points;
    const double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0;
    for (int i = 0; i < kSides; ++i) {
        const double t = 2 * std::numbers::pi * i / kSides;
        points.push_back({static_cast<float>(cx + r.width / 2.0 * std::cos(t)), static_cast<float>(cy + r.height / 2.0 * std::sin(t))});
    }
    m_figures.push_back(std::move(points));
}

void PfPath::AddPolygon(std::span<const PfPointF> points)
{
    if (!points.empty())
        m_figures.emplace_back(points.begin(), points.end());
}

void PfPath::Transform(const PfMatrix& matrix)
{
    for (auto& figure : m_figures)
        for (auto& p : figure)
            p = matrix.Transform(p);
}

PfRectF PfPath::Bounds() const
{
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& figure : m_figures)
        for (const auto& p : figure) {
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

void PfPen::SetStartCap(PfLineCap cap)
{
    m_startCap = cap;
    if (cap != PfLineCap::Custom)
        m_customStart.reset();
}

void PfPen::SetEndCap(PfLineCap cap)
{
    m_endCap = cap;
    if (cap != PfLineCap::Custom)
        m_customEnd.reset();
}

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

PfBrush PfBrush::Solid(PfColor colour)
{
    PfBrush brush;
    brush.m_colour = colour;
    return brush;
}

PfBrush PfBrush::Texture(const PfBitmap& texture, PfWrapMode mode)
{
    PfBrush brush;
    brush.m_isTexture = true;
    brush.m_texture = texture.Clone();
    brush.m_wrap = mode;
    return brush;
}

// ---- Image attributes -------------------------------------------------------------

void PfImageAttributes::SetColorKey(PfColor low, PfColor high)
{
    m_key = std::make_pair(low, high);
}

bool PfImageAttributes::SetGamma(float gamma)
{
    if (!(gamma > 0) || !Finite(gamma))
        return false;
    m_gamma = gamma;
    return true;
}

PfColor PfImageAttributes::Apply(PfColor c) const
{
    if (m_key) {
        const PfColor lo = m_key->first, hi = m_key->second;
        if (c.R() >= lo.R() && c.R() <= hi.R() && c.G() >= lo.G() && c.G() <= hi.G() && c.B() >= lo.B() && c.B() <= hi.B())
            return PfColor(0u);
    }
    for (const auto& entry : m_remap)
        if (entry.oldColor == c)
            return entry.newColor;
    if (!m_matrix && !m_gamma)
        return c;
    float v[4] = {c.R() / 255.0f, c.G() / 255.0f, c.B() / 255.0f, c.A() / 255.0f};
    if (m_matrix) {
        const auto& m = m_matrix->m;
        float out[4];
        for (int j = 0; j < 4; ++j)
            out[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + v[3] * m[3][j] + m[4][j];
        std::copy(out, out + 4, v);
    }
    uint8_t bytes[4];
    for (int j = 0; j < 4; ++j) {
        float x = std::clamp(Finite(v[j]) ? v[j] : 0.0f, 0.0f, 1.0f);
        if (m_gamma && j < 3)
            x = std::pow(x, *m_gamma);
        bytes[j] = static_cast<uint8_t>(x * 255.0f + 0.5f);
    }
    return PfColor(bytes[3], bytes[0], bytes[1], bytes[2]);
}

std::unique_ptr<PfBitmap> PfImageAttributes::ApplyTo(const PfBitmap& source, const PfRect& rect) const
{
    auto out = PfBitmap::Create(rect.width, rect.height, PfPixelFormat::Argb32);
    if (!out)
        return nullptr;
    source.Flush();
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = static_cast<int>(std::min<int64_t>(source.Width(), int64_t{rect.x} + rect.width));
    const int y1 = static_cast<int>(std::min<int64_t>(source.Height(), int64_t{rect.y} + rect.height));
    const bool keyOnly = m_key && !m_matrix && m_remap.empty() && !m_gamma && !source.HasAlpha();
    // The key alone on an opaque picture keeps or drops words as they are.
    const uint32_t lo = keyOnly ? m_key->first.argb : 0, hi = keyOnly ? m_key->second.argb : 0;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* from = source.Row(y);
        uint32_t* to = out->Row(y - rect.y) - rect.x;
        if (keyOnly) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t w = from[x];
                const uint32_t r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
                const bool keyed = r >= ((lo >> 16) & 0xFF) && r <= ((hi >> 16) & 0xFF) && g >= ((lo >> 8) & 0xFF)
                    && g <= ((hi >> 8) & 0xFF) && b >= (lo & 0xFF) && b <= (hi & 0xFF);
                to[x] = keyed ? 0u : (w | 0xFF000000u);
            }
            continue;
        }
        for (int x = x0; x < x1; ++x)
            to[x] = PfPremultiply(Apply(source.GetPixel(x, y)));
    }
    out->MarkDirty();
    return out;
}

// ---- Graphics ------------------------------------------------------------------------

PfGraphics::PfGraphics(PfBitmap& target) : m_target(target)
{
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
        cairo_destroy(m_cr);
        cairo_surface_flush(m_target.Surface());
    }
}

void PfGraphics::ApplyQuality(bool forImage)
{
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
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    SetSource(m_cr, colour);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

void PfGraphics::DrawImageThrough(const PfBitmap& source, const PfRect& srcRect, const PfImageAttributes* attributes,
    const double toSource[6], const PfPointF* outline, int outlineCount, bool pad)
{
    std::unique_ptr<PfBitmap> copy;
    const PfBitmap* from = &source;
    PfRect rect = srcRect;
    if (attributes && !attributes->IsEmpty()) {
        copy = attributes->ApplyTo(source, srcRect);
        if (!copy)
            return;
        from = copy.get();
        rect = PfRect{0, 0, srcRect.width, srcRect.height};
    } else if (from == &m_target) {
        copy = source.Clone(srcRect, source.Format());
        if (!copy)
            return;
        from = copy.get();
        rect = PfRect{0, 0, srcRect.width, srcRect.height};
    }
    from->Flush();
    cairo_surface_t* sub = cairo_surface_create_for_rectangle(from->Surface(), rect.x, rect.y, rect.width, rect.height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sub);
    cairo_matrix_t m;
    cairo_matrix_init(&m, toSource[0], toSource[1], toSource[2], toSource[3], toSource[4], toSource[5]);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CairoFilter(PfQualityLookup(K::Interpolation, m_interpolation).filter));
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
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(sub);
}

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
    if (ctm.xx != 1 || ctm.yx != 0 || ctm.xy != 0 || ctm.yy != 1 || ctm.x0 != 0 || ctm.y0 != 0)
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
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = static_cast<int>(std::min<int64_t>(from->Width(), int64_t{rect.x} + rect.width));
    const int y1 = static_cast<int>(std::min<int64_t>(from->Height(), int64_t{rect.y} + rect.height));
    if (x1 <= x0 || y1 <= y0)
        return true;
    from->Flush();
    cairo_surface_flush(m_target.Surface());
    auto format = [](const PfBitmap& b) { return b.HasAlpha() ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8; };
    pixman_image_t* src = pixman_image_create_bits(format(*from), x1 - x0, y1 - y0,
        const_cast<uint32_t*>(from->Row(y0) + x0), from->Stride() * 4);
    pixman_image_t* dst = pixman_image_create_bits(format(m_target), m_target.Width(), m_target.Height(),
        m_target.Row(0), m_target.Stride() * 4);
    // toSource maps onto the source rectangle from its corner; the cut rows
    // and columns move that corner.
    pixman_f_transform ft;
    pixman_f_transform_init_identity(&ft);
    ft.m[0][0] = toSource[0], ft.m[0][1] = toSource[2], ft.m[0][2] = toSource[4] - (x0 - rect.x);
    ft.m[1][0] = toSource[1], ft.m[1][1] = toSource[3], ft.m[1][2] = toSource[5] - (y0 - rect.y);
    pixman_transform transform;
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
    cairo_surface_mark_dirty(m_target.Surface());
    return ok;
}

void PfGraphics::DrawImage(const PfBitmap& source, const PfRectF& dest, const PfRect& srcRect,
    const PfImageAttributes* attributes)
{
    if (!m_cr || srcRect.width <= 0 || srcRect.height <= 0 || !(dest.width > 0) || !(dest.height > 0)
        || !Finite(dest.x) || !Finite(dest.y) || !Finite(dest.width) || !Finite(dest.height))
        return;
    const double sx = srcRect.width / static_cast<double>(dest.width);
    const double sy = srcRect.height / static_cast<double>(dest.height);
    const double toSource[6] = {sx, 0, 0, sy, -dest.x * sx, -dest.y * sy};
    const PfPointF outline[4] = {{dest.x, dest.y}, {dest.x + dest.width, dest.y},
        {dest.x + dest.width, dest.y + dest.height}, {dest.x, dest.y + dest.height}};
    DrawImageThrough(source, srcRect, attributes, toSource, outline, 4, true);
}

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
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS)
        return;
    const double toSource[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    if (DrawNearestThroughPixman(source, srcRect, attributes, toSource))
        return;
    const PfPointF fourth{points[1].x + points[2].x - points[0].x, points[1].y + points[2].y - points[0].y};
    const PfPointF outline[4] = {points[0], points[1], fourth, points[2]};
    DrawImageThrough(source, srcRect, attributes, toSource, outline, 4, false);
}

void PfGraphics::SetBrush(const PfBrush& brush)
{
    if (!brush.IsTexture()) {
        SetSource(m_cr, brush.SolidColor());
        return;
    }
    const PfBitmap* texture = brush.TextureBitmap();
    if (!texture) {
        cairo_set_source_rgba(m_cr, 0, 0, 0, 0);
        return;
    }
    texture->Flush();
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(texture->Surface());
    cairo_pattern_set_extend(pattern, brush.WrapMode() == PfWrapMode::Tile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(m_cr, pattern);
    cairo_pattern_destroy(pattern);
}

void PfGraphics::FillRectangle(const PfBrush& brush, const PfRectF& rect)
{
    if (!m_cr)
        return;
    cairo_save(m_cr);
    ApplyQuality(false);
    SetBrush(brush);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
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
    SetSource(m_cr, pen.Color());
    cairo_set_line_width(m_cr, pen.Width());
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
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
        const float dx = points[end].x - points[inner].x, dy = points[end].y - points[inner].y;
        const float len = std::hypot(dx, dy);
        if (!cap || !(len > 0))
            return;
        CapPlace at{cap, points[end], dx / len, dy / len};
        const float inset = std::min(len, cap->BaseInset() * cap->WidthScale() * width);
        points[end].x -= at.dx * inset;
        points[end].y -= at.dy * inset;
        caps.push_back(at);
    };
    place(pen.CustomStartCap(), 0, 1);
    place(pen.CustomEndCap(), points.size() - 1, points.size() - 2);

    cairo_save(m_cr);
    ApplyQuality(false);
    SetSource(m_cr, pen.Color());
    cairo_set_line_width(m_cr, width);
    const PfLineCap base = pen.StartCap();
    cairo_set_line_cap(m_cr, base == PfLineCap::Round || base == PfLineCap::RoundAnchor ? CAIRO_LINE_CAP_ROUND
            : base == PfLineCap::Square || base == PfLineCap::SquareAnchor         ? CAIRO_LINE_CAP_SQUARE
                                                                                     : CAIRO_LINE_CAP_BUTT);
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    cairo_stroke(m_cr);
    for (const CapPlace& at : caps) {
        const float scale = at.cap->WidthScale() * width;
        PfPath path = at.cap->FillPath();
        // Cap space: y outward along the line, x across it to the right.
        PfMatrix toDevice(-at.dy * scale, at.dx * scale, at.dx * scale, at.dy * scale, at.tip.x, at.tip.y);
        path.Transform(toDevice);
        AppendFigures(m_cr, path);
        cairo_fill(m_cr);
    }
    cairo_restore(m_cr);
}
