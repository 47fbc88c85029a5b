#include "platform/PfDrawTarget.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Points farther out than this are cut to the client area (widened by the
// pen) before they reach the drawing library, whose fixed-point numbers
// overflow near 2^23.
constexpr double kSafe = 1.0e6;

void SetColour(cairo_t* cr, PfColorRef c)
{
    cairo_set_source_rgb(cr, PfRefRed(c) / 255.0, PfRefGreen(c) / 255.0, PfRefBlue(c) / 255.0);
}

bool Inside(double v) { return v > -kSafe && v < kSafe; }

// Liang-Barsky: cuts the segment to the box; false when nothing is left.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double l, double t, double r, double b)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - l, r - x0, y0 - t, b - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, u);
        else
            t1 = std::min(t1, u);
        if (t0 > t1)
            return false;
    }
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

// Sutherland-Hodgman of one loop against an axis-parallel box.
std::vector<std::pair<double, double>> ClipLoop(std::vector<std::pair<double, double>> in, double l, double t,
    double r, double b)
{
    for (int edge = 0; edge < 4 && !in.empty(); ++edge) {
        auto inside = [&](const std::pair<double, double>& p) {
            switch (edge) {
            case 0: return p.first >= l;
            case 1: return p.first <= r;
            case 2: return p.second >= t;
            default: return p.second <= b;
            }
        };
        auto cross = [&](const std::pair<double, double>& a, const std::pair<double, double>& c) {
            double u;
            switch (edge) {
            case 0: u = (l - a.first) / (c.first - a.first); break;
            case 1: u = (r - a.first) / (c.first - a.first); break;
            case 2: u = (t - a.second) / (c.second - a.second); break;
            default: u = (b - a.second) / (c.second - a.second); break;
            }
            return std::make_pair(a.first + u * (c.first - a.first), a.second + u * (c.second - a.second));
        };
        std::vector<std::pair<double, double>> out;
        out.reserve(in.size() + 4);
        for (size_t i = 0; i < in.size(); ++i) {
            const auto& cur = in[i];
            const auto& prev = in[(i + in.size() - 1) % in.size()];
            if (inside(cur)) {
                if (!inside(prev))
                    out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (inside(prev)) {
                out.push_back(cross(prev, cur));
            }
        }
        in.swap(out);
    }
    return in;
}

} // namespace

// The ends of a pen line between pixel centres. A thin line covers its first
// pixel and leaves out its last, as the window system's lines do: both ends
// move back half a pixel along the line's main axis.
void PfDrawTarget::Ends(int ax, int ay, int bx, int by, double& x0, double& y0, double& x1, double& y1) const
{
    x0 = ax + 0.5;
    y0 = ay + 0.5;
    x1 = bx + 0.5;
    y1 = by + 0.5;
    if (m_penWidth > 1)
        return;
    const double dx = double(bx) - ax, dy = double(by) - ay;
    const double m = std::max(std::fabs(dx), std::fabs(dy));
    if (m == 0)
        return;
    x0 -= 0.5 * dx / m;
    y0 -= 0.5 * dy / m;
    x1 -= 0.5 * dx / m;
    y1 -= 0.5 * dy / m;
}

PfDrawTarget::PfDrawTarget(PfTargetKind kind, int width, int height, int dpi)
    : m_kind(kind), m_width(width), m_height(height), m_dpi(dpi > 0 ? dpi : 96), m_clip{0, 0, width, height}
{
}

PfDrawTarget::~PfDrawTarget()
{
    Finish();
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(static_cast<cairo_surface_t*>(m_surface));
}

bool PfDrawTarget::Make(void* surface, bool paintWhite)
{
    auto* s = static_cast<cairo_surface_t*>(surface);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    m_surface = s;
    m_cr = cairo_create(s);
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (paintWhite) {
        SetColour(m_cr, 0xFFFFFF);
        cairo_paint(m_cr);
    }
    return true;
}

std::unique_ptr<PfDrawTarget> PfDrawTarget::Recording(int width, int height, int dpi)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    std::unique_ptr<PfDrawTarget> t(new PfDrawTarget(PfTargetKind::Screen, width, height, dpi));
    t->m_recording = true;
    const cairo_rectangle_t extents{0, 0, double(width), double(height)};
    if (!t->Make(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents), false))
        return nullptr;
    return t;
}

bool PfDrawTarget::InkBounds(PfRect& out) const
{
    if (!m_recording || !m_surface)
        return false;
    StrokeBatch();
    auto* s = static_cast<cairo_surface_t*>(m_surface);
    double x = 0, y = 0, w = 0, h = 0;
    cairo_recording_surface_ink_extents(s, &x, &y, &w, &h);
    if (!(w > 0 && h > 0))
        return false;
    const int l = std::max(0, int(std::floor(x))), t = std::max(0, int(std::floor(y)));
    const int r = std::min(m_width, int(std::ceil(x + w))), b = std::min(m_height, int(std::ceil(y + h)));
    if (l >= r || t >= b)
        return false;
    out = {l, t, r - l, b - t};
    return true;
}

namespace {

bool PlainClipBoxes(cairo_t* cr, std::vector<PfRect>& boxes);

// One channel of the difference of a premultiplied source pixel over an
// opaque one, rounded as the drawing library's 8-bit compositing rounds.
inline uint32_t DifferenceChannel(uint32_t s, uint32_t d, uint32_t sa)
{
    if (sa == 255)
        return s > d ? s - d : d - s;
    const uint32_t sd = s * 255, ds = d * sa;
    const uint32_t v = (255 - sa) * d + (sd > ds ? sd - ds : ds - sd) + 0x80;
    return std::min<uint32_t>((v + (v >> 8)) >> 8, 255);
}

// The whole-pixel boxes an opaque image target is drawn on through, cut to
// area and the image; false where it is no such target.
bool PlainBoxesOfImage(cairo_t* cr, cairo_surface_t* target, const PfRect& area, std::vector<PfRect>& out)
{
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24 || !cairo_image_surface_get_data(target))
        return false;
    std::vector<PfRect> boxes;
    if (!PlainClipBoxes(cr, boxes))
        return false;
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    for (const PfRect& box : boxes) {
        const int l = std::max({area.x, box.x, 0}), t = std::max({area.y, box.y, 0});
        const int r = std::min({area.Right(), box.Right(), width}), b = std::min({area.Bottom(), box.Bottom(), height});
        if (l < r && t < b)
            out.push_back({l, t, r - l, b - t});
    }
    return true;
}

PfRect Cut(const PfRect& a, const PfRect& b)
{
    const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const int r = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
    return l < r && t < bottom ? PfRect{l, t, r - l, bottom - t} : PfRect{0, 0, 0, 0};
}

} // namespace

const std::vector<PfDrawTarget::InkTile>* PfDrawTarget::Ink() const
{
    if (!m_recording || !m_surface)
        return nullptr;
    StrokeBatch();
    if (m_inkKnown)
        return &m_ink;
    m_ink.clear();
    auto* source = static_cast<cairo_surface_t*>(m_surface);
    PfRect b;
    if (InkBounds(b)) {
        // Which squares of the grid hold ink, from the coverage alone.
        const int x0 = b.x / kInkTile * kInkTile, y0 = b.y / kInkTile * kInkTile;
        const int x1 = std::min(m_width, (b.Right() + kInkTile - 1) / kInkTile * kInkTile);
        const int y1 = std::min(m_height, (b.Bottom() + kInkTile - 1) / kInkTile * kInkTile);
        const int cols = (x1 - x0 + kInkTile - 1) / kInkTile, rows = (y1 - y0 + kInkTile - 1) / kInkTile;
        cairo_surface_t* cover = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
        if (cairo_surface_status(cover) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(cover);
            return nullptr;
        }
        cairo_t* cr = cairo_create(cover);
        cairo_set_source_surface(cr, source, -x0, -y0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(cover);
        const uint8_t* alpha = cairo_image_surface_get_data(cover);
        const size_t stride = size_t(cairo_image_surface_get_stride(cover));
        std::vector<uint8_t> inked(size_t(cols) * size_t(rows), 0);
        static_assert(kInkTile == 16, "a square's row is read as two 64-bit words");
        // Each square's sixteen bytes of every row are or-ed together, a
        // row of squares at a time, without a branch per square.
        const int whole = (x1 - x0) / kInkTile;
        std::vector<uint64_t> any(size_t(cols) * 2);
        for (int r = 0; r < rows; ++r) {
            std::fill(any.begin(), any.end(), 0);
            for (int y = r * kInkTile; y < std::min((r + 1) * kInkTile, y1 - y0); ++y) {
                const uint8_t* row = alpha + size_t(y) * stride;
                for (int c = 0; c < whole; ++c) {
                    uint64_t half[2];
                    std::memcpy(half, row + size_t(c) * kInkTile, sizeof half);
                    any[size_t(c) * 2] |= half[0];
                    any[size_t(c) * 2 + 1] |= half[1];
                }
                for (int x = whole * kInkTile; x < x1 - x0; ++x)
                    any[size_t(whole) * 2] |= row[x];
            }
            for (int c = 0; c < cols; ++c)
                inked[size_t(r) * size_t(cols) + size_t(c)] = (any[size_t(c) * 2] | any[size_t(c) * 2 + 1]) != 0;
        }
        cairo_surface_destroy(cover);
        // Runs of inked squares along each row of the grid, joined with the
        // run of the same columns in the row above: a band's box becomes its
        // four sides.
        struct Run {
            int c0, c1, r0, r1;
        };
        std::vector<Run> open, boxes;
        for (int r = 0; r < rows; ++r) {
            std::vector<Run> next;
            for (int c = 0; c < cols;) {
                if (!inked[size_t(r) * size_t(cols) + size_t(c)]) {
                    ++c;
                    continue;
                }
                const int c0 = c;
                while (c < cols && inked[size_t(r) * size_t(cols) + size_t(c)])
                    ++c;
                auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) { return o.c0 == c0 && o.c1 == c; });
                if (same != open.end()) {
                    Run grown = *same;
                    grown.r1 = r + 1;
                    open.erase(same);
                    next.push_back(grown);
                } else {
                    next.push_back({c0, c, r, r + 1});
                }
            }
            boxes.insert(boxes.end(), open.begin(), open.end());
            open = std::move(next);
        }
        boxes.insert(boxes.end(), open.begin(), open.end());
        std::sort(boxes.begin(), boxes.end(), [](const Run& a, const Run& b) { return a.r0 != b.r0 ? a.r0 < b.r0 : a.c0 < b.c0; });
        // The colours of each box.
        for (const Run& run : boxes) {
            const int l = x0 + run.c0 * kInkTile, t = y0 + run.r0 * kInkTile;
            const int w = std::min(x0 + run.c1 * kInkTile, x1) - l, h = std::min(y0 + run.r1 * kInkTile, y1) - t;
            InkTile tile{{l, t, w, h}, std::vector<uint32_t>(size_t(w) * size_t(h), 0)};
            cairo_surface_t* img = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(tile.pixels.data()),
                CAIRO_FORMAT_ARGB32, w, h, w * 4);
            if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(img);
                m_ink.clear();
                return nullptr;
            }
            cr = cairo_create(img);
            cairo_set_source_surface(cr, source, -l, -t);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(img);
            cairo_surface_destroy(img);
            m_ink.push_back(std::move(tile));
        }
    }
    m_inkKnown = true;
    return &m_ink;
}

std::vector<PfRect> PfDrawTarget::InkTiles() const
{
    std::vector<PfRect> out;
    if (const std::vector<InkTile>* ink = Ink()) {
        for (const InkTile& tile : *ink)
            out.push_back(tile.box);
        return out;
    }
    PfRect b;
    if (InkBounds(b))
        out.push_back(b);
    return out;
}

void PfDrawTarget::PaintDifference(const PfDrawTarget& recording, const PfRect& clip)
{
    if (!m_cr || m_finished || !recording.m_surface || clip.width <= 0 || clip.height <= 0)
        return;
    StrokeBatch();
    recording.StrokeBatch();
    m_inkKnown = false;
    std::vector<PfRect> boxes;
    const std::vector<InkTile>* ink = nullptr;
    if (m_kind == PfTargetKind::Screen && !m_recording && (ink = recording.Ink()) &&
        PlainBoxesOfImage(m_cr, static_cast<cairo_surface_t*>(m_surface), clip, boxes)) {
        // Only the tiles that hold ink are painted.
        auto* surface = static_cast<cairo_surface_t*>(m_surface);
        cairo_surface_flush(surface);
        uint8_t* data = cairo_image_surface_get_data(surface);
        const size_t stride = size_t(cairo_image_surface_get_stride(surface));
        for (const InkTile& tile : *ink)
            for (const PfRect& box : boxes) {
                const PfRect a = Cut(tile.box, box);
                for (int y = a.y; y < a.Bottom(); ++y) {
                    const uint32_t* sp = tile.pixels.data() + size_t(y - tile.box.y) * size_t(tile.box.width) +
                                         size_t(a.x - tile.box.x);
                    uint32_t* dp = reinterpret_cast<uint32_t*>(data + size_t(y) * stride) + a.x;
                    for (int x = 0; x < a.width; ++x) {
                        const uint32_t s = sp[x];
                        if (!s)
                            continue;
                        const uint32_t sa = s >> 24, d = dp[x];
                        dp[x] = (d & 0xFF000000u) | (DifferenceChannel((s >> 16) & 255, (d >> 16) & 255, sa) << 16) |
                                (DifferenceChannel((s >> 8) & 255, (d >> 8) & 255, sa) << 8) |
                                DifferenceChannel(s & 255, d & 255, sa);
                    }
                }
            }
        cairo_surface_mark_dirty(surface);
        Touched();
        return;
    }
    cairo_save(m_cr);
    cairo_rectangle(m_cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_surface(m_cr, static_cast<cairo_surface_t*>(recording.m_surface), 0, 0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    Touched();
}

void PfDrawTarget::PaintOver(const PfDrawTarget& recording, const PfRect& clip)
{
    if (!m_cr || m_finished || !recording.m_surface || clip.width <= 0 || clip.height <= 0)
        return;
    StrokeBatch();
    recording.StrokeBatch();
    m_inkKnown = false;
    cairo_save(m_cr);
    cairo_rectangle(m_cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(m_cr, static_cast<cairo_surface_t*>(recording.m_surface), 0, 0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    Touched();
}

bool PfDrawTarget::SameInk(const PfDrawTarget& other, const PfRect& area) const
{
    if (!m_surface || !other.m_surface || area.width <= 0 || area.height <= 0)
        return false;
    StrokeBatch();
    other.StrokeBatch();
    const std::vector<InkTile>* mine = Ink();
    const std::vector<InkTile>* theirs = other.Ink();
    auto sameBoxes = [&] {
        if (mine->size() != theirs->size())
            return false;
        for (size_t i = 0; i < mine->size(); ++i) {
            const PfRect& a = (*mine)[i].box;
            const PfRect& b = (*theirs)[i].box;
            if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height)
                return false;
        }
        return true;
    };
    if (mine && theirs && sameBoxes()) {
        // Both hold ink in the same boxes and nowhere else: their pixels
        // there decide.
        for (size_t i = 0; i < mine->size(); ++i) {
            const InkTile& a = (*mine)[i];
            const InkTile& b = (*theirs)[i];
            const PfRect c = Cut(a.box, area);
            for (int y = c.y; y < c.Bottom(); ++y) {
                const size_t at = size_t(y - a.box.y) * size_t(a.box.width) + size_t(c.x - a.box.x);
                if (std::memcmp(a.pixels.data() + at, b.pixels.data() + at, size_t(c.width) * 4) != 0)
                    return false;
            }
        }
        return true;
    }
    auto raster = [&](const PfDrawTarget& from) {
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.width, area.height);
        cairo_t* cr = cairo_create(img);
        cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(from.m_surface), -area.x, -area.y);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(img);
        return img;
    };
    cairo_surface_t* a = raster(*this);
    cairo_surface_t* b = raster(other);
    bool same = cairo_surface_status(a) == CAIRO_STATUS_SUCCESS && cairo_surface_status(b) == CAIRO_STATUS_SUCCESS;
    const int stride = cairo_image_surface_get_stride(a);
    const uint8_t* pa = cairo_image_surface_get_data(a);
    const uint8_t* pb = cairo_image_surface_get_data(b);
    for (int y = 0; same && y < area.height; ++y)
        same = std::memcmp(pa + size_t(y) * stride, pb + size_t(y) * stride, size_t(area.width) * 4) == 0;
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    return same;
}

void PfDrawTarget::CopyArea(const PfDrawTarget& from, const PfRect& area, int dx, int dy)
{
    m_inkKnown = false;
    if (!m_cr || m_finished || !from.m_surface || area.width <= 0 || area.height <= 0)
        return;
    StrokeBatch();
    from.StrokeBatch();
    cairo_save(m_cr);
    cairo_rectangle(m_cr, area.x + dx, area.y + dy, area.width, area.height);
    cairo_clip(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(m_cr, static_cast<cairo_surface_t*>(from.m_surface), dx, dy);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    Touched();
}

void PfDrawTarget::PaintKeyed(const PfDrawTarget& image, int x, int y, PfColorRef transparent)
{
    const uint8_t* src = image.Data();
    if (!m_cr || m_finished || !src || m_recording)
        return;
    Pixels px = OpenPixels();
    if (!px.data)
        return;
    const uint32_t key = (PfRefRed(transparent) << 16) | (PfRefGreen(transparent) << 8) | PfRefBlue(transparent);
    const size_t sstride = size_t(image.Stride());
    for (int j = 0; j < image.Height(); ++j) {
        const int ty = y + j;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int i = 0; i < image.Width(); ++i) {
            const int tx = x + i;
            if (tx < 0 || tx >= m_width)
                continue;
            uint32_t v = 0;
            std::memcpy(&v, src + size_t(j) * sstride + size_t(i) * 4, 4);
            if ((v & 0xFFFFFFu) == key)
                continue;
            v |= 0xFF000000u;
            std::memcpy(px.data + size_t(ty) * px.stride + size_t(tx) * 4, &v, 4);
        }
    }
    cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(m_surface));
}

std::unique_ptr<PfDrawTarget> PfDrawTarget::Image(int width, int height, int dpi)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    std::unique_ptr<PfDrawTarget> t(new PfDrawTarget(PfTargetKind::Screen, width, height, dpi));
    if (!t->Make(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)))
        return nullptr;
    return t;
}

std::unique_ptr<PfDrawTarget> PfDrawTarget::Pdf(const std::string& path, int width, int height, int dpi)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || dpi <= 0)
        return nullptr;
    std::unique_ptr<PfDrawTarget> t(new PfDrawTarget(PfTargetKind::Printer, width, height, dpi));
    const double pt = 72.0 / dpi;
    if (!t->Make(cairo_pdf_surface_create(path.c_str(), width * pt, height * pt)))
        return nullptr;
    cairo_scale(t->m_cr, pt, pt);
    return t;
}

std::unique_ptr<PfDrawTarget> PfDrawTarget::Svg(const std::string& path, int width, int height, int dpi)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || dpi <= 0)
        return nullptr;
    std::unique_ptr<PfDrawTarget> t(new PfDrawTarget(PfTargetKind::Metafile, width, height, dpi));
    const double pt = 72.0 / dpi;
    if (!t->Make(cairo_svg_surface_create(path.c_str(), width * pt, height * pt)))
        return nullptr;
    cairo_scale(t->m_cr, pt, pt);
    return t;
}

void PfDrawTarget::SetClipRect(const PfRect& rect)
{
    StrokeBatch();
    const int l = std::max(rect.x, 0), t = std::max(rect.y, 0);
    const int r = std::min(rect.Right(), m_width), b = std::min(rect.Bottom(), m_height);
    m_clip = {l, t, std::max(r - l, 0), std::max(b - t, 0)};
    m_clipKnown = false;
    if (!m_cr)
        return;
    cairo_reset_clip(m_cr);
    cairo_rectangle(m_cr, m_clip.x, m_clip.y, m_clip.width, m_clip.height);
    cairo_clip(m_cr);
}

void PfDrawTarget::SetPen(int style, int width, PfColorRef colour)
{
    const int st = (style >= kSolid && style <= kNull) ? style : kSolid;
    const int w = std::clamp(width, 1, 32767);
    if (st != m_penStyle || w != m_penWidth || (colour & 0xFFFFFF) != m_penColour) {
        StrokeBatch();
        m_penApplied = false;
    }
    m_penStyle = st;
    m_penWidth = w;
    m_penColour = colour & 0xFFFFFF;
}

void PfDrawTarget::ApplyPen()
{
    if (m_penApplied)
        return;
    m_penApplied = true;
    SetColour(m_cr, m_penColour);
    cairo_set_line_width(m_cr, m_penWidth);
    const bool wide = m_penWidth > 1;
    cairo_set_line_cap(m_cr, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(m_cr, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    static const double dash[] = {18, 6};
    static const double dot[] = {3, 3};
    static const double dashDot[] = {9, 6, 3, 6};
    static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (m_penStyle) {
    case kDash: cairo_set_dash(m_cr, dash, 2, 0); break;
    case kDot: cairo_set_dash(m_cr, dot, 2, 0); break;
    case kDashDot: cairo_set_dash(m_cr, dashDot, 4, 0); break;
    case kDashDotDot: cairo_set_dash(m_cr, dashDotDot, 6, 0); break;
    default: cairo_set_dash(m_cr, nullptr, 0, 0); break;
    }
}

void PfDrawTarget::Stroke()
{
    m_inkKnown = false;
    if (m_penStyle == kNull) {
        cairo_new_path(m_cr);
        return;
    }
    ApplyPen();
    if (m_penStyle != kSolid && !m_transparent) {
        // The gaps of a styled pen in opaque mode carry the background.
        cairo_save(m_cr);
        cairo_set_dash(m_cr, nullptr, 0, 0);
        SetColour(m_cr, m_bkColour);
        cairo_stroke_preserve(m_cr);
        cairo_restore(m_cr);
    }
    cairo_stroke(m_cr);
}

void PfDrawTarget::SetBatchLines(bool on)
{
    if (!on)
        StrokeBatch();
    m_batching = on;
}

namespace {

// Whether v is a whole number; inside the safe range without the rounding
// call, as the gathered ends always are.
bool Whole(double v)
{
    if (Inside(v))
        return static_cast<double>(static_cast<long>(v)) == v;
    return std::floor(v) == v;
}

// The pixel box [x0, x1) × [y0, y1) that the drawing library fills for an
// axis-parallel one-pixel butt-capped line between (ax, ay) and (bx, by):
// the line widened by half a pixel each side. False when the box's sides
// are not on whole pixels (the library then decides) or when the line has
// no length (it fills nothing; the box is then empty).
bool HairlineBox(double ax, double ay, double bx, double by, long& x0, long& y0, long& x1, long& y1)
{
    double l, t, r, b;
    if (ay == by) {
        l = std::min(ax, bx);
        r = std::max(ax, bx);
        t = ay - 0.5;
        b = ay + 0.5;
    } else if (ax == bx) {
        t = std::min(ay, by);
        b = std::max(ay, by);
        l = ax - 0.5;
        r = ax + 0.5;
    } else {
        return false;
    }
    if (!Whole(l) || !Whole(r) || !Whole(t) || !Whole(b))
        return false;
    x0 = long(l);
    x1 = long(r);
    y0 = long(t);
    y1 = long(b);
    if (ax == bx && ay == by)
        x1 = x0;
    return true;
}

// The device-space clip of a context drawing straight onto its image, as
// whole-pixel boxes; false when the context transforms, composes other than
// over, draws into a group or clips other than by whole-pixel boxes.
bool PlainClipBoxes(cairo_t* cr, std::vector<PfRect>& boxes)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != 0 || m.y0 != 0)
        return false;
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_group_target(cr) != cairo_get_target(cr))
        return false;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool plain = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; plain && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        plain = std::floor(r.x) == r.x && std::floor(r.y) == r.y && std::floor(r.width) == r.width &&
                std::floor(r.height) == r.height;
        if (plain)
            boxes.push_back({int(r.x), int(r.y), int(r.width), int(r.height)});
    }
    cairo_rectangle_list_destroy(list);
    return plain;
}

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

void PfDrawTarget::StrokeBatch() const
{
    if (m_batch.empty())
        return;
    auto* self = const_cast<PfDrawTarget*>(this);
    self->ApplyPen();
    // An opaque solid pen over an image target: the whole-pixel boxes of
    // the lines are set straight in the image, as the drawing library
    // would fill them; what is left goes to the library as one path.
    size_t kept = 0;
    if (m_kind == PfTargetKind::Screen && PlainClip()) {
        auto* surface = static_cast<cairo_surface_t*>(m_surface);
        cairo_surface_flush(surface);
        uint8_t* data = cairo_image_surface_get_data(surface);
        const size_t stride = size_t(cairo_image_surface_get_stride(surface));
        const uint32_t pixel = 0xFF000000u | (PfRefRed(m_penColour) << 16) | (PfRefGreen(m_penColour) << 8) |
                               PfRefBlue(m_penColour);
        // The clip boxes are cut to the image already, once for all the
        // lines.
        for (size_t i = 0; i + 3 < m_batch.size(); i += 4) {
            long x0, y0, x1, y1;
            if (!HairlineBox(m_batch[i], m_batch[i + 1], m_batch[i + 2], m_batch[i + 3], x0, y0, x1, y1)) {
                std::copy(m_batch.begin() + long(i), m_batch.begin() + long(i) + 4, m_batch.begin() + long(kept));
                kept += 4;
                continue;
            }
            for (const PfRect& c : m_clipBoxes) {
                const long l = std::max(x0, long(c.x)), r = std::min(x1, long(c.Right()));
                const long t = std::max(y0, long(c.y)), b = std::min(y1, long(c.Bottom()));
                for (long y = t; y < b; ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
                    std::fill(row + l, row + std::max(l, r), pixel);
                }
            }
        }
        cairo_surface_mark_dirty(surface);
        m_batch.resize(kept);
    }
    if (m_batch.empty())
        return;
    for (size_t i = 0; i + 3 < m_batch.size(); i += 4) {
        cairo_move_to(m_cr, m_batch[i], m_batch[i + 1]);
        cairo_line_to(m_cr, m_batch[i + 2], m_batch[i + 3]);
    }
    m_batch.clear();
    self->Stroke();
}

bool PfDrawTarget::PlainClip() const
{
    if (!m_clipKnown) {
        std::vector<PfRect> boxes;
        m_clipPlain = PlainClipBoxes(m_cr, boxes);
        m_clipBoxes.clear();
        for (const PfRect& c : boxes) {
            const int l = std::max(c.x, 0), t = std::max(c.y, 0);
            const int r = std::min(c.Right(), m_width), b = std::min(c.Bottom(), m_height);
            if (l < r && t < b)
                m_clipBoxes.push_back({l, t, r - l, b - t});
        }
        m_clipKnown = true;
    }
    return m_clipPlain;
}

bool PfDrawTarget::PixelRunsPossible()
{
    if (m_kind != PfTargetKind::Screen || m_recording || !ThinSolidPen() || !m_cr || m_finished)
        return false;
    return PlainClip();
}

PfDrawTarget::Pixels PfDrawTarget::OpenPixels()
{
    StrokeBatch();
    auto* surface = static_cast<cairo_surface_t*>(m_surface);
    cairo_surface_flush(surface);
    Pixels px;
    px.data = cairo_image_surface_get_data(surface);
    px.stride = size_t(cairo_image_surface_get_stride(surface));
    px.pixel = 0xFF000000u | (PfRefRed(m_penColour) << 16) | (PfRefGreen(m_penColour) << 8) | PfRefBlue(m_penColour);
    return px;
}

bool PfDrawTarget::PixelRuns(int ax, int ay, int bx, int by, const Pixels* open)
{
    if (!open && !PixelRunsPossible())
        return false;
    const int64_t dx = int64_t{bx} - ax, dy = int64_t{by} - ay;
    if (dx == 0 && dy == 0)
        return true;
    // Along the main axis u the line takes one pixel a step, from the first
    // end up to the last, which is left out; across it, v is the exact
    // offset rounded to the nearest pixel, a half going to the lesser v (the
    // pixel above or to the left), whichever way the line runs.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t du = alongX ? dx : dy, dv = alongX ? dy : dx;
    const int64_t au = std::abs(du), av = std::abs(dv);
    const int su = du > 0 ? 1 : -1, sv = dv > 0 ? 1 : (dv < 0 ? -1 : 0);
    const int64_t u0 = alongX ? ax : ay, v0 = alongX ? ay : ax;
    const int64_t uSize = alongX ? m_width : m_height, vSize = alongX ? m_height : m_width;
    // Only the steps whose pixel lies inside the image along u.
    int64_t first = su > 0 ? -u0 : u0 - (uSize - 1);
    int64_t last = su > 0 ? uSize - 1 - u0 : u0;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, au - 1);
    if (first > last || m_clipBoxes.empty())
        return true;
    const Pixels px = open ? *open : OpenPixels();
    uint8_t* data = px.data;
    const size_t stride = px.stride;
    const uint32_t pixel = px.pixel;
    // A run of pixels from u = a to u = b (either order) at v.
    auto setRun = [&](int64_t a, int64_t b, int64_t v) {
        if (v < 0 || v >= vSize)
            return;
        const int64_t lo = std::min(a, b), hi = std::max(a, b);
        for (const PfRect& c : m_clipBoxes) {
            const int64_t cl = alongX ? c.x : c.y, cr = alongX ? c.Right() : c.Bottom();
            const int64_t ct = alongX ? c.y : c.x, cb = alongX ? c.Bottom() : c.Right();
            if (v < ct || v >= cb)
                continue;
            const int64_t from = std::max(lo, cl), to = std::min(hi + 1, cr);
            if (alongX) {
                auto* row = reinterpret_cast<uint32_t*>(data + size_t(v) * stride);
                for (int64_t x = from; x < to; ++x)
                    row[x] = pixel;
            } else {
                for (int64_t y = from; y < to; ++y)
                    reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[v] = pixel;
            }
        }
    };
    // The offset across at step i is floor((2 i av + au - 1 + h) / (2 au)),
    // h = 1 where v falls so that a half goes further from the start; its
    // remainder advances by 2 av a step and carries at most once. A line
    // that starts inside needs no division at all.
    const int64_t twoAu = 2 * au;
    const int64_t half = sv < 0 ? 1 : 0;
    int64_t q = 0, rem = au - 1 + half;
    if (first > 0) {
        const __int128 n = static_cast<__int128>(2 * av) * first + au - 1 + half;
        q = static_cast<int64_t>(n / twoAu);
        rem = static_cast<int64_t>(n % twoAu);
    }
    int64_t runStart = u0 + su * first;
    int64_t runV = v0 + sv * q;
    for (int64_t i = first + 1; i <= last; ++i) {
        rem += 2 * av;
        if (rem >= twoAu) {
            rem -= twoAu;
            ++q;
            setRun(runStart, u0 + su * (i - 1), runV);
            runStart = u0 + su * i;
            runV = v0 + sv * q;
        }
    }
    setRun(runStart, u0 + su * last, runV);
    if (!open)
        cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(m_surface));
    return true;
}

void PfDrawTarget::StrokeLine(double x0, double y0, double x1, double y1)
{
    // Only axis-parallel hairlines are gathered: the drawing library fills
    // them as whole pixels, alone or together, while the pixels of sloped
    // lines stroked in one path can differ from those stroked one by one.
    if (m_batching && m_penStyle == kSolid && m_penWidth == 1 && (x0 == x1 || y0 == y1)) {
        m_batch.insert(m_batch.end(), {x0, y0, x1, y1});
        return;
    }
    cairo_move_to(m_cr, x0, y0);
    cairo_line_to(m_cr, x1, y1);
    Stroke();
}

void PfDrawTarget::LineTo(int x, int y)
{
    // Gathered axis-parallel lines stay gathered; other thin solid lines go
    // straight into the image.
    const bool gathered = m_batching && (x == m_pos.x || y == m_pos.y);
    if (!gathered && PixelRuns(m_pos.x, m_pos.y, x, y)) {
        m_pos = {x, y};
        return;
    }
    if (m_cr && !m_finished) {
        double x0, y0, x1, y1;
        Ends(m_pos.x, m_pos.y, x, y, x0, y0, x1, y1);
        const double pad = m_penWidth + 2.0;
        // On a page the document keeps a line that comes near the clip box's
        // edge under the clip narrowed to the line's extent rounded out to
        // whole points, which readers rasterising at a low resolution may
        // round to nothing: the line vanished whole. Such a thin line is cut
        // at the clip box itself (half its width inside) and stroked with
        // the clip lifted.
        const bool clipped = m_kind != PfTargetKind::Screen && m_penWidth == 1
            && (m_clip.x > 0 || m_clip.y > 0 || m_clip.width < m_width || m_clip.height < m_height);
        const double near = m_dpi / 72.0 + 2.0;
        const bool nearEdge = clipped
            && (std::min(x0, x1) < m_clip.x + near || std::max(x0, x1) > m_clip.Right() - near
                || std::min(y0, y1) < m_clip.y + near || std::max(y0, y1) > m_clip.Bottom() - near);
        if (nearEdge) {
            constexpr double kIn = 0.55;
            if (ClipSegment(x0, y0, x1, y1, m_clip.x + kIn, m_clip.y + kIn, m_clip.Right() - kIn, m_clip.Bottom() - kIn)) {
                StrokeBatch();
                // The pen goes on outside the saved state, which keeps it.
                ApplyPen();
                cairo_save(m_cr);
                cairo_reset_clip(m_cr);
                cairo_move_to(m_cr, x0, y0);
                cairo_line_to(m_cr, x1, y1);
                Stroke();
                cairo_restore(m_cr);
            }
        } else if (Inside(x0) && Inside(y0) && Inside(x1) && Inside(y1)) {
            StrokeLine(x0, y0, x1, y1);
        } else if (ClipSegment(x0, y0, x1, y1, -pad, -pad, m_width + pad, m_height + pad)) {
            StrokeLine(x0, y0, x1, y1);
        }
    }
    m_pos = {x, y};
}

void PfDrawTarget::PixelLine(int x, int y)
{
    m_pos = {x, y};
    if (m_penWidth > 1 || !m_cr || m_finished) {
        LineTo(x, y + 1);
        return;
    }
    // The ends Ends gives a thin line one pixel down: the half pixel back
    // along the line cancels the half pixel to the centre in y.
    const double cx = x + 0.5, y0 = y, y1 = double(y) + 1;
    if (Inside(cx) && Inside(y0) && Inside(y1)) {
        StrokeLine(cx, y0, cx, y1);
        m_pos = {x, y + 1};
        return;
    }
    LineTo(x, y + 1);
}

void PfDrawTarget::PolyPolyline(const PfPoint* points, const int* counts, int runs)
{
    if (!m_cr || m_finished || !points || !counts)
        return;
    const double pad = m_penWidth + 2.0;
    int at = 0;
    bool any = false;
    for (int r = 0; r < runs; ++r) {
        const int n = counts[r];
        if (n < 0)
            return;
        if (n >= 2) {
            bool safe = true;
            for (int i = 0; i < n && safe; ++i)
                safe = Inside(points[at + i].x) && Inside(points[at + i].y);
            if (safe && m_penWidth > 1) {
                cairo_move_to(m_cr, points[at].x + 0.5, points[at].y + 0.5);
                for (int i = 1; i < n; ++i)
                    cairo_line_to(m_cr, points[at + i].x + 0.5, points[at + i].y + 0.5);
            } else if (PixelRunsPossible()) {
                // The image's pixels opened once for the run's lines.
                const Pixels px = OpenPixels();
                for (int i = 1; i < n; ++i)
                    PixelRuns(points[at + i - 1].x, points[at + i - 1].y, points[at + i].x, points[at + i].y, &px);
                cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(m_surface));
                at += n;
                continue;
            } else {
                for (int i = 1; i < n; ++i) {
                    double x0, y0, x1, y1;
                    Ends(points[at + i - 1].x, points[at + i - 1].y, points[at + i].x, points[at + i].y, x0, y0, x1, y1);
                    if (ClipSegment(x0, y0, x1, y1, -pad, -pad, m_width + pad, m_height + pad)) {
                        cairo_move_to(m_cr, x0, y0);
                        cairo_line_to(m_cr, x1, y1);
                    }
                }
            }
            any = true;
        }
        at += n;
    }
    if (any)
        Stroke();
    if (at > 0)
        m_pos = points[at - 1];
}

// The pixels whose centres lie strictly inside a triangle or convex
// quadrilateral between pixel centres, set straight into the image; false
// (nothing set) for any other polygon. The drawing library fills the same
// pixels: away from the boundary its fixed-point edges decide as exact
// ones do while the polygon is less than 256 pixels tall, and the pixels
// on the boundary are the thin outline's, which is set over the fill.
bool PfDrawTarget::FillConvexInside(const PfPoint* p, int n, PfColorRef colour, const Pixels& px)
{
    if (n < 3 || n > 4)
        return false;
    int64_t x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    int64_t area = 0;
    for (int i = 0; i < n; ++i) {
        if (!Inside(p[i].x) || !Inside(p[i].y))
            return false;
        x0 = std::min<int64_t>(x0, p[i].x);
        x1 = std::max<int64_t>(x1, p[i].x);
        y0 = std::min<int64_t>(y0, p[i].y);
        y1 = std::max<int64_t>(y1, p[i].y);
        const PfPoint& q = p[(i + 1) % n];
        area += int64_t{p[i].x} * q.y - int64_t{q.x} * p[i].y;
    }
    if (y1 - y0 > 255)
        return false;
    // Convex: every corner on the inner side of every side (or on it); a
    // polygon without area has no inside when its corners lie on one line
    // (a crossed one has two lobes).
    const int64_t sign = area > 0 ? 1 : -1;
    for (int i = 0; i < n; ++i) {
        const PfPoint& a = p[i];
        const PfPoint& b = p[(i + 1) % n];
        const int64_t ex = int64_t{b.x} - a.x, ey = int64_t{b.y} - a.y;
        for (int j = 0; j < n; ++j) {
            const int64_t side = ex * (int64_t{p[j].y} - a.y) - ey * (int64_t{p[j].x} - a.x);
            if (area == 0 ? side != 0 : sign * side < 0)
                return false;
        }
    }
    if (area == 0)
        return true;
    const uint32_t pixel = 0xFF000000u | (PfRefRed(colour) << 16) | (PfRefGreen(colour) << 8) | PfRefBlue(colour);
    for (const PfRect& c : m_clipBoxes) {
        const int64_t top = std::max<int64_t>(y0 + 1, c.y), bottom = std::min<int64_t>(y1 - 1, int64_t{c.Bottom()} - 1);
        for (int64_t y = top; y <= bottom; ++y) {
            // The centre (x, y) is inside where sign × (side × (centre − start)) > 0
            // for every side: a bound on x from each sloped side.
            int64_t lo = std::max<int64_t>(x0 + 1, c.x), hi = std::min<int64_t>(x1 - 1, int64_t{c.Right()} - 1);
            for (int i = 0; i < n && lo <= hi; ++i) {
                const PfPoint& a = p[i];
                const PfPoint& b = p[(i + 1) % n];
                const int64_t ex = int64_t{b.x} - a.x, ey = int64_t{b.y} - a.y;
                if (ex == 0 && ey == 0)
                    continue;
                // sign × (ex (y − ay) − ey (x − ax)) > 0  ⇔  k x < m
                const int64_t k = sign * ey, m = sign * (ex * (y - a.y) + ey * a.x);
                if (k == 0) {
                    if (!(m > 0))
                        hi = lo - 1;
                } else if (k > 0) {
                    hi = std::min(hi, FloorDiv(m - 1, k));
                } else {
                    lo = std::max(lo, FloorDiv(-m, -k) + 1);
                }
            }
            if (lo > hi)
                continue;
            auto* row = reinterpret_cast<uint32_t*>(px.data + size_t(y) * px.stride);
            std::fill(row + lo, row + hi + 1, pixel);
        }
    }
    return true;
}

void PfDrawTarget::PolyPolygon(const PfPoint* points, const int* counts, int loops, PfColorRef fillColour, bool fill)
{
    m_inkKnown = false;
    if (!m_cr || m_finished || !points || !counts)
        return;
    StrokeBatch();
    // A solid's triangle or quadrilateral outlined in a thin solid pen, as
    // a wide polyline draws one a segment, skips the drawing library.
    if (fill && loops == 1 && m_penStyle != kNull && PixelRunsPossible()) {
        const Pixels px = OpenPixels();
        if (FillConvexInside(points, counts[0], fillColour, px)) {
            for (int i = 0; i < counts[0]; ++i) {
                const PfPoint& a = points[i];
                const PfPoint& b = points[(i + 1) % counts[0]];
                PixelRuns(a.x, a.y, b.x, b.y, &px);
            }
            cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(m_surface));
            return;
        }
    }
    const double pad = m_penWidth + 2.0;
    int at = 0;
    for (int l = 0; l < loops; ++l) {
        const int n = counts[l];
        if (n < 0)
            break;
        bool safe = true;
        for (int i = 0; i < n && safe; ++i)
            safe = Inside(points[at + i].x) && Inside(points[at + i].y);
        if (n >= 2 && safe) {
            cairo_move_to(m_cr, points[at].x + 0.5, points[at].y + 0.5);
            for (int i = 1; i < n; ++i)
                cairo_line_to(m_cr, points[at + i].x + 0.5, points[at + i].y + 0.5);
            cairo_close_path(m_cr);
        } else if (n >= 2) {
            std::vector<std::pair<double, double>> loop;
            for (int i = 0; i < n; ++i)
                loop.emplace_back(points[at + i].x + 0.5, points[at + i].y + 0.5);
            loop = ClipLoop(std::move(loop), -pad, -pad, m_width + pad, m_height + pad);
            if (loop.size() >= 2) {
                cairo_move_to(m_cr, loop[0].first, loop[0].second);
                for (size_t i = 1; i < loop.size(); ++i)
                    cairo_line_to(m_cr, loop[i].first, loop[i].second);
                cairo_close_path(m_cr);
            }
        }
        at += n;
    }
    // A thin solid outline is set as pixel runs over the fill, as lines are.
    const bool runs = m_penStyle != kNull && PixelRunsPossible();
    if (fill) {
        m_penApplied = false;
        SetColour(m_cr, fillColour);
        if (m_penStyle == kNull || runs)
            cairo_fill(m_cr);
        else
            cairo_fill_preserve(m_cr);
    }
    if (!runs) {
        Stroke();
        return;
    }
    cairo_new_path(m_cr);
    // The image is taken from the drawing library once for the whole outline.
    const Pixels px = OpenPixels();
    at = 0;
    for (int l = 0; l < loops; ++l) {
        const int n = counts[l];
        if (n < 0)
            break;
        for (int i = 0; n >= 2 && i < n; ++i) {
            const PfPoint& a = points[at + i];
            const PfPoint& b = points[at + (i + 1) % n];
            PixelRuns(a.x, a.y, b.x, b.y, &px);
        }
        at += n;
    }
    cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(m_surface));
}

void PfDrawTarget::Polygon(const PfPoint* points, int count, PfColorRef fillColour, bool fill)
{
    PolyPolygon(points, &count, 1, fillColour, fill);
}

void PfDrawTarget::SetPixel(int x, int y, PfColorRef colour)
{
    m_inkKnown = false;
    if (!m_cr || m_finished)
        return;
    StrokeBatch();
    m_penApplied = false;
    SetColour(m_cr, colour);
    cairo_rectangle(m_cr, x, y, 1, 1);
    cairo_fill(m_cr);
}

void PfDrawTarget::FillRect(const PfRect& rect, PfColorRef colour)
{
    m_inkKnown = false;
    if (!m_cr || m_finished || rect.width <= 0 || rect.height <= 0)
        return;
    StrokeBatch();
    m_penApplied = false;
    SetColour(m_cr, colour);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(m_cr);
}

uint8_t* PfDrawTarget::BeginPixels()
{
    if (m_kind != PfTargetKind::Screen || m_recording || !m_surface || !m_cr || m_finished)
        return nullptr;
    return OpenPixels().data;
}

void PfDrawTarget::EndPixels()
{
    if (m_surface)
        cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(m_surface));
    Touched();
}

const uint8_t* PfDrawTarget::Data() const
{
    if (m_kind != PfTargetKind::Screen || m_recording || !m_surface)
        return nullptr;
    StrokeBatch();
    auto* s = static_cast<cairo_surface_t*>(m_surface);
    cairo_surface_flush(s);
    return cairo_image_surface_get_data(s);
}

int PfDrawTarget::Stride() const
{
    if (m_kind != PfTargetKind::Screen || m_recording || !m_surface)
        return 0;
    return cairo_image_surface_get_stride(static_cast<cairo_surface_t*>(m_surface));
}

PfColorRef PfDrawTarget::GetPixel(int x, int y) const
{
    const uint8_t* data = Data();
    if (!data || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    uint32_t v;
    std::memcpy(&v, data + static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * 4, 4);
    return PfRgb(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

bool PfDrawTarget::WritePng(const std::string& path) const
{
    if (m_kind != PfTargetKind::Screen || !m_surface)
        return false;
    StrokeBatch();
    return cairo_surface_write_to_png(static_cast<cairo_surface_t*>(m_surface), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool PfDrawTarget::Finish()
{
    if (m_finished || !m_surface)
        return m_finished;
    StrokeBatch();
    auto* s = static_cast<cairo_surface_t*>(m_surface);
    if (m_kind == PfTargetKind::Screen) {
        cairo_surface_flush(s);
        return true;
    }
    m_finished = true;
    cairo_show_page(m_cr);
    cairo_surface_finish(s);
    return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
}
