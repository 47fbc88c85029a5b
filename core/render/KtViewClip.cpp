// Clipping to the view: point tests, lines in eye and clip space, polygons
// stage by stage and by the four-dimensional Sutherland-Hodgman clipper, and
// the view's own one-pixel line drawing.
#include "core/render/KtView.h"

#include <cairo.h>

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGe.h"

namespace {

constexpr double kClipTol = 1e-12;

struct Clip4 {
    double x, y, z, w;
};

Clip4 ToClip(const KtGeMatrix3d& m, const KtGePoint3d& p)
{
    const auto& e = m.entry;
    return {e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3], e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3],
            e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3], e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3]};
}

Clip4 Lerp(const Clip4& a, const Clip4& b, double t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
}

// Clip space back to normalised coordinates; w = 0 keeps the old values.
void Divide(const Clip4& c, KtGePoint3d& out)
{
    if (c.w == 0.0)
        return;
    const double r = 1.0 / c.w;
    out.Set(c.x * r, c.y * r, c.z * r);
}

// The outcode of a clip-space point against the planes that are in use.
unsigned SH_Code4D(const Clip4& p, bool front, bool back)
{
    unsigned code = 0;
    if (p.w + p.x < 0)
        code |= 1;
    else if (p.w - p.x < 0)
        code |= 2;
    if (p.w + p.y < 0)
        code |= 4;
    else if (p.w - p.y < 0)
        code |= 8;
    if (front && -p.z < 0)
        code |= 16;
    else if (back && p.w + p.z < 0)
        code |= 32;
    return code;
}

// The plane function of plane k in clip space: inside where it is >= 0.
double PlaneValue(int k, const Clip4& p)
{
    switch (k) {
    case 0: return p.w + p.x;
    case 1: return p.w - p.x;
    case 2: return p.w + p.y;
    case 3: return p.w - p.y;
    case 4: return -p.z;
    default: return p.w + p.z;
    }
}

bool SH_Inside4D(int k, const Clip4& p)
{
    return PlaneValue(k, p) >= 0;
}

Clip4 SH_Intersect4D(int k, const Clip4& s, const Clip4& p)
{
    const double t = k == 4 ? -s.z / (p.z - s.z) : PlaneValue(k, s) / (PlaneValue(k, s) - PlaneValue(k, p));
    return Lerp(s, p, t);
}

void SH_Output4D(std::vector<Clip4>& out, const Clip4& p)
{
    out.push_back(p);
}

// One vertex p of a plane's pass, with the plane's previous vertex s.
void SH_Vertex4D(int k, const Clip4& s, const Clip4& p, std::vector<Clip4>& out)
{
    const bool pin = SH_Inside4D(k, p), sin = SH_Inside4D(k, s);
    if (pin && !sin)
        SH_Output4D(out, SH_Intersect4D(k, s, p));
    if (pin)
        SH_Output4D(out, p);
    else if (sin)
        SH_Output4D(out, SH_Intersect4D(k, s, p));
}

// The 4D clip of a closed polygon against the planes up to lastPlane; fewer
// than 3 points left give an empty result. The output grows as it needs.
std::vector<Clip4> Clip4D(std::vector<Clip4> polygon, int lastPlane)
{
    std::vector<Clip4> next;
    for (int k = 0; k <= lastPlane && !polygon.empty(); ++k) {
        next.clear();
        Clip4 s = polygon.back();
        for (const Clip4& p : polygon) {
            SH_Vertex4D(k, s, p, next);
            s = p;
        }
        polygon.swap(next);
    }
    if (polygon.size() < 3)
        polygon.clear();
    return polygon;
}

} // namespace

int KtView::IsClippedWC(const KtGePoint3d& p) const
{
    if (!(m_flags & kClipActive))
        return 0;
    if (!Is3D())
        return m_clipBox2d.IsInside(AcGePoint2d(p.x, p.y)) ? 0 : 1;
    KtGePoint3d e;
    MapXYZ_WCtoEC(p, e);
    return IsClippedEC(e);
}

int KtView::IsClippedWC(const KtGeBox3d& box) const
{
    if (Is3D())
        return 0;
    const double l = m_clipBox2d.Min().x, b = m_clipBox2d.Min().y, r = m_clipBox2d.Max().x, t = m_clipBox2d.Max().y;
    if (box.Min().x > r || box.Min().y > t || box.Max().x < l || box.Max().y < b)
        return 2;
    if (box.Min().x > l && box.Min().y > b && box.Max().x < r && box.Max().y < t)
        return 0;
    return 1;
}

int KtView::IsClippedEC(const KtGePoint3d& p) const
{
    if (!(m_flags & kClipActive))
        return 0;
    if (IsPerspective() && (-p.z < m_front || -p.z > m_back))
        return 1;
    KtGePoint2d n;
    MapXYZ_ECtoNC(p, n);
    return n.x >= -1.000001 && n.x <= 1.000001 && n.y >= -1.000001 && n.y <= 1.000001 ? 0 : 1;
}

int KtView::IsClippedDC(const CPoint& p, bool screen) const
{
    if (!m_pView)
        return 1;
    CRect window;
    if (!m_pView->GetWindowRect(window))
        return 1;
    const CPoint s = screen ? p : m_pView->ClientToScreen(p);
    return window.PtInRect(s) ? 0 : 1;
}

bool KtView::ClipEdgeEC(eEdge plane, const KtGePoint3d& p, const AcGeVector3d& v, double& t0, double& t1) const
{
    const double l = ViewLeft(), r = ViewRight(), b = ViewBottom(), tp = ViewTop();
    const double nz = -m_front, fz = -m_back;
    double n = 0, d = 1;
    const bool perspective = IsPerspective();
    switch (plane) {
    case kLeft:
        if (perspective) { n = -p.z * l + p.x * nz; d = -v.x * nz + v.z * l; }
        else { n = l - p.x; d = v.x; }
        break;
    case kRight:
        if (perspective) { n = r * p.z - p.x * nz; d = v.x * nz - r * v.z; }
        else { n = p.x - r; d = -v.x; }
        break;
    case kBottom:
        if (perspective) { n = -b * p.z + p.y * nz; d = -v.y * nz + b * v.z; }
        else { n = b - p.y; d = v.y; }
        break;
    case kTop:
        if (perspective) { n = tp * p.z - p.y * nz; d = v.y * nz - tp * v.z; }
        else { n = p.y - tp; d = -v.y; }
        break;
    case kFront: n = p.z - nz; d = -v.z; break;
    case kBack: n = fz - p.z; d = v.z; break;
    default: break;
    }
    return KtGe::Clipt(d, n, t0, t1, false, kClipTol);
}

int KtView::ClipLineECtoNC(KtGePoint3d& p0, KtGePoint3d& p1) const
{
    Clip4 a, b;
#if defined(__SSE2__)
    {
        // Both ends at once, one in each lane, each lane through the
        // arithmetic of ToClip and Divide in their order. With both ends
        // inside every plane in use nothing narrows the segment, so the
        // full clip below would keep it as it is.
        const auto& m = m_projPairs.entry;
        const __m128d ex = _mm_loadh_pd(_mm_load_sd(&p0.x), &p1.x), ey = _mm_loadh_pd(_mm_load_sd(&p0.y), &p1.y),
                      ez = _mm_loadh_pd(_mm_load_sd(&p0.z), &p1.z);
        auto row = [&](int r) {
            return _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_load_pd(m[r][0]), ex), _mm_mul_pd(_mm_load_pd(m[r][1]), ey)),
                                         _mm_mul_pd(_mm_load_pd(m[r][2]), ez)),
                              _mm_load_pd(m[r][3]));
        };
        const __m128d x = row(0), y = row(1);
        __m128d z, w;
        if (m_projPairs.depthOnly) {
            // Zero times a finite x or y adds nothing but, at most, the sign
            // of a zero (which no test below tells apart).
            z = _mm_add_pd(_mm_mul_pd(_mm_load_pd(m[2][2]), ez), _mm_load_pd(m[2][3]));
            w = _mm_add_pd(_mm_mul_pd(_mm_load_pd(m[3][2]), ez), _mm_load_pd(m[3][3]));
        } else {
            z = row(2);
            w = row(3);
        }
        const __m128d zero = _mm_setzero_pd();
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
        // w + x >= 0 and w - x >= 0 is |x| <= w, exactly (a sum of doubles
        // is zero only when it is exactly zero); the same for y. -z >= 0 is
        // z <= 0. A plane not in use passes everything.
        const __m128d all = _mm_cmpeq_pd(zero, zero);
        const __m128d sides = _mm_and_pd(_mm_cmple_pd(_mm_and_pd(x, magnitude), w), _mm_cmple_pd(_mm_and_pd(y, magnitude), w));
        const __m128d front = _mm_or_pd(_mm_cmple_pd(z, zero), m_clipFront == 1 ? zero : all);
        const __m128d back = _mm_or_pd(_mm_cmpge_pd(_mm_add_pd(w, z), zero), m_clipBack == 1 ? zero : all);
        // A point at w = 0 keeps the coordinates it had: the general way.
        const __m128d divides = _mm_andnot_pd(_mm_cmpeq_pd(w, zero), _mm_and_pd(sides, _mm_and_pd(front, back)));
        if (_mm_movemask_pd(divides) == 3) {
            const __m128d r = _mm_div_pd(_mm_set1_pd(1.0), w);
            const __m128d nx = _mm_mul_pd(x, r), ny = _mm_mul_pd(y, r), nz = _mm_mul_pd(z, r);
            // Each coordinate on its own: a caller that reads them back at
            // once gets them forwarded, where a wide store that crosses a
            // cache line would stall it.
            _mm_storel_pd(&p0.x, nx);
            _mm_storel_pd(&p0.y, ny);
            _mm_storel_pd(&p0.z, nz);
            _mm_storeh_pd(&p1.x, nx);
            _mm_storeh_pd(&p1.y, ny);
            _mm_storeh_pd(&p1.z, nz);
            return 1;
        }
        auto high = [](__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); };
        a = Clip4{_mm_cvtsd_f64(x), _mm_cvtsd_f64(y), _mm_cvtsd_f64(z), _mm_cvtsd_f64(w)};
        b = Clip4{high(x), high(y), high(z), high(w)};
        // Zero times an end that is not finite is no zero: such an end takes
        // the whole product, as everywhere else.
        if (m_projPairs.depthOnly
            && !(std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p1.x) && std::isfinite(p1.y))) {
            a = ToClip(m_proj, p0);
            b = ToClip(m_proj, p1);
        }
    }
#else
    a = ToClip(m_proj, p0);
    b = ToClip(m_proj, p1);
#endif
    // Both ends beyond one plane: no part of the segment can be inside it,
    // whatever the order in which the planes are tried.
    const bool front = m_clipFront == 1, back = m_clipBack == 1;
    if ((a.w + a.x < 0 && b.w + b.x < 0) || (a.w - a.x < 0 && b.w - b.x < 0) || (a.w + a.y < 0 && b.w + b.y < 0) ||
        (a.w - a.y < 0 && b.w - b.y < 0) || (front && -a.z < 0 && -b.z < 0) || (back && a.w + a.z < 0 && b.w + b.z < 0))
        return 0;
    const Clip4 d{b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w};
    double t0 = 0, t1 = 1;
    // The parametric test of one plane (no tolerance), in line.
    auto clipt = [&](double den, double num) {
        if (den > 0.0) {
            const double t = num / den;
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
            return true;
        }
        if (den < 0.0) {
            const double t = num / den;
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
            return true;
        }
        return !(num > 0.0);
    };
    if (front && !clipt(-d.z, a.z))
        return 0;
    if (back && !clipt(d.w + d.z, -(a.w + a.z)))
        return 0;
    if (!clipt(d.w - d.x, -(a.w - a.x)) || !clipt(d.w + d.x, -(a.w + a.x)) || !clipt(d.w + d.y, -(a.w + a.y)) ||
        !clipt(d.w - d.y, -(a.w - a.y)))
        return 0;
    int code = 1;
    const Clip4 start = a;
    auto along = [&](double t) { return Clip4{start.x + t * d.x, start.y + t * d.y, start.z + t * d.z, start.w + t * d.w}; };
    if (t1 < 1) {
        b = along(t1);
        code |= 4;
    }
    if (t0 > 0) {
        a = along(t0);
        code |= 2;
    }
    // A point at w = 0 keeps the coordinates it had.
    Divide(a, p0);
    Divide(b, p1);
    return code;
}

int KtView::ClipLineEC(KtGePoint3d& p0, KtGePoint3d& p1) const
{
    KtGePoint3d a = p0, b = p1;
    const int code = ClipLineECtoNC(a, b);
    if (!code)
        return 0;
    MapXYZ_NCtoEC(a, p0);
    MapXYZ_NCtoEC(b, p1);
    return code;
}

int KtView::ClipLineWC(KtGePoint3d& p0, KtGePoint3d& p1) const
{
    AcGePoint2d a(p0.x, p0.y), b(p1.x, p1.y);
    const int result = m_clipBox2d.ClipLine(a, b);
    if (result == 0)
        return 0;
    p0.x = a.x;
    p0.y = a.y;
    p1.x = b.x;
    p1.y = b.y;
    return result;
}

int KtView::ClipLineLCtoDC(const KtGePoint3d& p0, const KtGePoint3d& p1, CPoint& d0, CPoint& d1) const
{
    if (m_mapState & kMapped3d) {
        KtGePoint3d a, b;
        MapXYZ_LCtoEC(p0, a);
        MapXYZ_LCtoEC(p1, b);
        const int code = ClipLineECtoNC(a, b);
        if (code) {
            MapXYZ_NCtoDC(KtGePoint2d(a.x, a.y), d0);
            MapXYZ_NCtoDC(KtGePoint2d(b.x, b.y), d1);
        }
        return code;
    }
    KtGePoint3d a, b;
    MapXYZ_LCtoWC(p0, a);
    MapXYZ_LCtoWC(p1, b);
    const int code = ClipLineWC(a, b);
    if (!code)
        return 0;
    if (!MapXYZ_WCtoDC(KtGePoint2d(a.x, a.y), d0, 0) || !MapXYZ_WCtoDC(KtGePoint2d(b.x, b.y), d1, 0))
        return 0;
    return code;
}

namespace {

// One stage of the eye-space polygon clip: every edge from the previous
// vertex narrowed by the stage's two planes. Edge visibilities ride along
// when given.
template <typename Narrow>
void Stage(const std::vector<KtGePoint3d>& in, const std::vector<bool>* inEdges, std::vector<KtGePoint3d>& out,
           std::vector<bool>* outEdges, Narrow narrow)
{
    out.clear();
    if (outEdges)
        outEdges->clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t prev = (i + n - 1) % n;
        const KtGePoint3d& q = in[prev];
        const KtGePoint3d& p = in[i];
        const AcGeVector3d v = p - q;
        double t0 = 0, t1 = 1;
        if (!narrow(q, v, t0, t1))
            continue;
        const bool visible = inEdges ? (*inEdges)[prev] : true;
        out.push_back(std::fabs(t0) < 1e-6 ? q : q + v * t0);
        if (outEdges)
            outEdges->push_back(visible);
        if (t1 < 1) {
            out.push_back(q + v * t1);
            // The piece from the exit point runs along the clipping plane.
            if (outEdges)
                outEdges->push_back(false);
        }
    }
}

} // namespace

namespace {

// The plan-view box's planes: stage 0 its right and left edges, stage 1 its
// bottom and top.
bool NarrowToBox(const KtGeBox2d& box, int stage, const KtGePoint3d& q, const AcGeVector3d& v, double& t0, double& t1)
{
    if (stage == 0)
        return KtGe::Clipt(-v.x, q.x - box.Max().x, t0, t1, false, kClipTol) &&
               KtGe::Clipt(v.x, box.Min().x - q.x, t0, t1, false, kClipTol);
    return KtGe::Clipt(v.y, box.Min().y - q.y, t0, t1, false, kClipTol) &&
           KtGe::Clipt(-v.y, q.y - box.Max().y, t0, t1, false, kClipTol);
}

// The closed polygon a through the stages in turn, with its edge
// visibilities when given; false as soon as a stage keeps 2 points or fewer.
template <typename Narrow>
bool RunStages(int stages, std::vector<KtGePoint3d>& a, std::vector<bool>* edges, Narrow narrow)
{
    std::vector<KtGePoint3d> b;
    std::vector<bool> eb;
    for (int stage = 0; stage < stages; ++stage) {
        Stage(a, edges, b, edges ? &eb : nullptr, [&](const KtGePoint3d& q, const AcGeVector3d& v, double& t0, double& t1) {
            return narrow(stage, q, v, t0, t1);
        });
        if (b.size() <= 2)
            return false;
        a.swap(b);
        if (edges)
            edges->swap(eb);
    }
    return true;
}

std::vector<bool> EdgeMask(uint32_t edges, int count)
{
    std::vector<bool> mask;
    for (int i = 0; i < count; ++i)
        mask.push_back(i < 32 ? ((edges >> i) & 1u) != 0 : true);
    return mask;
}

} // namespace

int KtView::ClipFace(const KtGePoint3d* points, uint32_t edges, int count, std::vector<KtGePoint3d>& out,
                     std::vector<bool>* outEdges) const
{
    out.clear();
    if (outEdges)
        outEdges->clear();
    if (!points || count < 3)
        return 0;
    std::vector<KtGePoint3d> a(points, points + count);
    std::vector<bool> mask = EdgeMask(edges, count);
    const eEdge stages[3][2] = {{kFront, kBack}, {kRight, kLeft}, {kBottom, kTop}};
    if (!RunStages(3, a, &mask, [&](int stage, const KtGePoint3d& q, const AcGeVector3d& v, double& t0, double& t1) {
            return ClipEdgeEC(stages[stage][0], q, v, t0, t1) && ClipEdgeEC(stages[stage][1], q, v, t0, t1);
        }))
        return 0;
    out = std::move(a);
    if (outEdges)
        *outEdges = std::move(mask);
    return static_cast<int>(out.size());
}

int KtView::ClipPolygon(const KtGePoint3d* points, int count, std::vector<KtGePoint3d>& out) const
{
    return ClipFace(points, 0xFFFFFFFFu, count, out, nullptr);
}

int KtView::ClipFace2d(const KtGePoint2d* points, uint32_t edges, int count, std::vector<KtGePoint2d>& out,
                       std::vector<bool>* outEdges) const
{
    out.clear();
    if (outEdges)
        outEdges->clear();
    if (!points || count < 3)
        return 0;
    std::vector<KtGePoint3d> a;
    for (int i = 0; i < count; ++i)
        a.emplace_back(points[i].x, points[i].y, 0);
    std::vector<bool> mask = EdgeMask(edges, count);
    if (!RunStages(2, a, &mask, [&](int stage, const KtGePoint3d& q, const AcGeVector3d& v, double& t0, double& t1) {
            return NarrowToBox(m_clipBox2d, stage, q, v, t0, t1);
        }))
        return 0;
    for (const KtGePoint3d& p : a)
        out.emplace_back(p.x, p.y);
    if (outEdges)
        *outEdges = std::move(mask);
    return static_cast<int>(out.size());
}

int KtView::ClipPolygon2d(const HvIntArray& rings, const KtGePoint3d* points, int count, HvIntArray& outRings,
                          KtGePoint2dArray& out) const
{
    outRings.RemoveAll();
    out.RemoveAll();
    if (!points || count <= 0)
        return 0;
    const double tol = KtGe::m_tol.equalPoint();
    int start = 0;
    for (int ring = 0; ring < rings.GetCount() && start < count; ++ring) {
        const int n = std::min(std::max(rings[ring], 0), count - start);
        std::vector<KtGePoint3d> a(points + start, points + start + n), b;
        start += n;
        for (int stage = 0; stage < 2 && a.size() > 2; ++stage) {
            Stage(a, nullptr, b, nullptr, [&](const KtGePoint3d& q, const AcGeVector3d& v, double& t0, double& t1) {
                return NarrowToBox(m_clipBox2d, stage, q, v, t0, t1);
            });
            if (stage == 1) {
                // A point equal to the one added before it is not added again.
                std::vector<KtGePoint3d> kept;
                for (const KtGePoint3d& p : b)
                    if (kept.empty() || p.distanceTo(kept.back()) > tol)
                        kept.push_back(p);
                b.swap(kept);
            }
            a.swap(b);
        }
        if (a.size() <= 2)
            continue;
        for (const KtGePoint3d& p : a)
            out.Add(KtGePoint2d(p.x, p.y));
        out.Add(KtGePoint2d(a.front().x, a.front().y));
        outRings.Add(static_cast<int>(a.size()) + 1);
    }
    return out.GetCount();
}

namespace {

enum class Visible { None, Whole, Clipped };

// The polygon in clip space, with its outcodes: invisible when every point
// is beyond one plane, whole when none is beyond any, else clipped.
Visible ClipInClipSpace(const KtGeMatrix3d& proj, const KtGePoint3d* points, int count, int clipFront, int clipBack,
                        std::vector<Clip4>& clip)
{
    const bool front = clipFront == 1, back = clipBack == 1;
    clip.clear();
    clip.reserve(static_cast<size_t>(count));
    unsigned all = 63, any = 0;
    for (int i = 0; i < count; ++i) {
        clip.push_back(ToClip(proj, points[i]));
        const unsigned code = SH_Code4D(clip.back(), front, back);
        all &= code;
        any |= code;
    }
    if (all)
        return Visible::None;
    if (!any)
        return Visible::Whole;
    clip = Clip4D(std::move(clip), back ? 5 : (front ? 4 : 3));
    return clip.empty() ? Visible::None : Visible::Clipped;
}

} // namespace

int KtView::ClipPolygonEC(const KtGePoint3d* points, int count, KtGePoint3dArray& out) const
{
    out.RemoveAll();
    if (!points || count < 3)
        return 0;
    std::vector<Clip4> clip;
    switch (ClipInClipSpace(m_proj, points, count, m_clipFront, m_clipBack, clip)) {
    case Visible::None: return 0;
    case Visible::Whole:
        for (int i = 0; i < count; ++i)
            out.Add(points[i]);
        return count;
    case Visible::Clipped: break;
    }
    for (const Clip4& c : clip) {
        KtGePoint3d n(c.x, c.y, c.z);
        Divide(c, n);
        out.Add(m_projInv * n);
    }
    return out.GetCount();
}

int KtView::ClipPolygonECtoNC(const KtGePoint3d* points, int count, KtGePoint2dArray& out) const
{
    out.RemoveAll();
    if (!points || count < 3)
        return 0;
    std::vector<Clip4> clip;
    if (ClipInClipSpace(m_proj, points, count, m_clipFront, m_clipBack, clip) == Visible::None)
        return 0;
    for (const Clip4& c : clip) {
        KtGePoint3d n(c.x, c.y, c.z);
        Divide(c, n);
        out.Add(KtGePoint2d(n.x, n.y));
    }
    return out.GetCount();
}

int KtView::ClipPolygonECtoNC(const KtGePolygon& in, KtGePolygon& out) const
{
    CUIntArray loops;
    in.GetLoopCounts(loops);
    int total = 0;
    unsigned start = 0;
    for (int k = 0; k < loops.GetCount(); ++k) {
        const unsigned n = loops[k];
        if (start + n > in.NumberPoints())
            break;
        KtGePoint2dArray clipped;
        const int got = ClipPolygonECtoNC(in.Points() + start, static_cast<int>(n), clipped);
        start += n;
        std::vector<KtGePoint3d> points;
        for (int i = 0; i < clipped.GetCount(); ++i)
            points.emplace_back(clipped[i].x, clipped[i].y, 0);
        if (k == 0) {
            if (got == 0)
                return 0;
            out.SetPoints(static_cast<unsigned>(points.size()), points.data());
        } else if (got > 0) {
            KtGePolygon hole;
            hole.SetPoints(static_cast<unsigned>(points.size()), points.data());
            out.AddHole(hole);
        }
        total += got;
    }
    out.SetBulgeNormal(AcGeVector3d::kZAxis);
    return total;
}

void KtView::StrokeSegments(const std::vector<std::pair<CPoint, CPoint>>& segments, cairo_t* dc) const
{
    cairo_t* target = dc ? dc : m_hDC;
    if (!target || segments.empty())
        return;
    // One-pixel lines on pixel centres, without antialiasing, as a device
    // line from pixel to pixel looks.
    cairo_save(target);
    cairo_set_antialias(target, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(target, 1.0);
    cairo_set_line_cap(target, CAIRO_LINE_CAP_BUTT);
    for (const auto& s : segments) {
        cairo_move_to(target, s.first.x + 0.5, s.first.y + 0.5);
        cairo_line_to(target, s.second.x + 0.5, s.second.y + 0.5);
    }
    cairo_stroke(target);
    cairo_restore(target);
}

void KtView::DrawLine(const AcGePoint3d& p0, const AcGePoint3d& p1, cairo_t* dc, uint32_t) const
{
    if (m_flags & kNoDirectDrawing)
        return;
    CPoint a, b;
    if (ClipLineLCtoDC(KtGePoint3d(p0.x, p0.y, p0.z), KtGePoint3d(p1.x, p1.y, p1.z), a, b))
        StrokeSegments({{a, b}}, dc);
}

void KtView::DrawLine(const AcGePoint2d& p0, const AcGePoint2d& p1, cairo_t* dc, uint32_t value) const
{
    DrawLine(AcGePoint3d(p0.x, p0.y, 0), AcGePoint3d(p1.x, p1.y, 0), dc, value);
}

void KtView::DrawPolyline(const AcGePoint3d* points, int count, bool closed, cairo_t* dc, uint32_t) const
{
    if ((m_flags & kNoDirectDrawing) || !points || count < 2)
        return;
    std::vector<std::pair<CPoint, CPoint>> segments;
    const int n = closed ? count : count - 1;
    for (int i = 0; i < n; ++i) {
        const AcGePoint3d& p = points[i];
        const AcGePoint3d& q = points[(i + 1) % count];
        CPoint a, b;
        if (ClipLineLCtoDC(KtGePoint3d(p.x, p.y, p.z), KtGePoint3d(q.x, q.y, q.z), a, b))
            segments.emplace_back(a, b);
    }
    StrokeSegments(segments, dc);
}

void KtView::DrawBox(const KtGeBox3d& box, cairo_t* dc, uint32_t) const
{
    if (m_flags & kNoDirectDrawing)
        return;
    const KtGePoint3d& a = box.Min();
    const KtGePoint3d& b = box.Max();
    const bool flat[3] = {std::fabs(b.x - a.x) < 1e-6, std::fabs(b.y - a.y) < 1e-6, std::fabs(b.z - a.z) < 1e-6};
    auto corner = [&](int i) { return KtGePoint3d((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z); };
    std::vector<std::pair<CPoint, CPoint>> segments;
    // The twelve edges join corners that differ in one axis bit; on a flat
    // axis the corners coincide, so only the edges from its low side are
    // drawn, once, and edges along it not at all.
    for (int i = 0; i < 8; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            if (i & (1 << axis))
                continue;
            if (flat[axis])
                continue;
            bool duplicate = false;
            for (int other = 0; other < 3; ++other)
                if (other != axis && flat[other] && (i & (1 << other)))
                    duplicate = true;
            if (duplicate)
                continue;
            CPoint p, q;
            if (ClipLineLCtoDC(corner(i), corner(i | (1 << axis)), p, q))
                segments.emplace_back(p, q);
        }
    StrokeSegments(segments, dc);
}
