// The mappings between local, world, eye, normalised, device and user
// coordinates, the 2D mapping of plan views and the device viewport of 3D
// views.
#include "core/render/KtView.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtTransform.h"

namespace {

// Device coordinates are whole pixels truncated towards zero; a value the
// device cannot hold (NaN, beyond the limits) is clamped and reported.
inline bool ToDevice(double v, std::int32_t& out)
{
    if (!(v >= KtView::kDeviceMin)) {
        out = static_cast<std::int32_t>(KtView::kDeviceMin);
        return false;
    }
    if (v > KtView::kDeviceMax) {
        out = static_cast<std::int32_t>(KtView::kDeviceMax);
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

void KtView::MapXYZ_LCtoWC(const KtGePoint3d& p, KtGePoint3d& out) const
{
    const KtTransform* stack = m_pDwg ? m_pDwg->Transform() : nullptr;
    if (!stack || stack->isIdentity())
        out = p;
    else
        out = stack->matrix3d() * p;
}

void KtView::MapXYZ_LCtoWC(KtGePoint3d& p) const
{
    if (const KtTransform* stack = m_pDwg ? m_pDwg->Transform() : nullptr)
        stack->MapXYZ_LCtoWC(p);
}

void KtView::MapXYZ_WCtoEC(const KtGePoint3d& p, KtGePoint3d& out) const
{
    out = m_view * p;
}

void KtView::MapXYZ_ECtoWC(const KtGePoint3d& p, KtGePoint3d& out) const
{
    out = m_viewInv * p;
}

void KtView::MapXYZ_LCtoEC(const KtGePoint3d& p, KtGePoint3d& out) const
{
    KtGePoint3d w;
    MapXYZ_LCtoWC(p, w);
    MapXYZ_WCtoEC(w, out);
}

void KtView::MapXYZ_ECtoNC(const KtGePoint3d& p, KtGePoint3d& out) const
{
    out = m_proj * p;
}

void KtView::MapXYZ_ECtoNC(const KtGePoint3d& p, KtGePoint2d& out) const
{
    const KtGePoint3d n = m_proj * p;
    out.Set(n.x, n.y);
}

void KtView::MapXYZ_NCtoEC(const KtGePoint3d& p, KtGePoint3d& out) const
{
    out = m_projInv * p;
}

void KtView::MapXYZ_NCtoEC(const KtGePoint2d& p, KtGePoint3d& out) const
{
    out = m_projInv * KtGePoint3d(p.x, p.y, 0);
}

void KtView::MapXYZ_WCtoNC(const KtGePoint3d& p, KtGePoint3d& out) const
{
    KtGePoint3d e;
    MapXYZ_WCtoEC(p, e);
    MapXYZ_ECtoNC(e, out);
}

void KtView::MapXYZ_WCtoNC(const KtGePoint3d& p, KtGePoint2d& out) const
{
    KtGePoint3d e;
    MapXYZ_WCtoEC(p, e);
    MapXYZ_ECtoNC(e, out);
}

void KtView::MapXYZ_NCtoWC(const KtGePoint3d& p, KtGePoint3d& out) const
{
    KtGePoint3d e;
    MapXYZ_NCtoEC(p, e);
    MapXYZ_ECtoWC(e, out);
}

void KtView::MapXYZ_NCtoWC(const KtGePoint2d& p, KtGePoint3d& out) const
{
    KtGePoint3d e;
    MapXYZ_NCtoEC(p, e);
    MapXYZ_ECtoWC(e, out);
}

int KtView::MapXYZ_NCtoDC(const KtGePoint2d& p, CPoint& out) const
{
    std::int32_t x = 0, y = 0;
    ToDevice(p.x * m_devHalf.sx + m_devCentre.x, x);
    ToDevice(p.y * m_devHalf.sy + m_devCentre.y, y);
    out = CPoint(x, y);
    return 1;
}

void KtView::MapXYZ_DCtoNC(const CPoint& p, KtGePoint2d& out) const
{
    out.Set((p.x - m_devCentre.x) / m_devHalf.sx, (p.y - m_devCentre.y) / m_devHalf.sy);
}

int KtView::MapXYZ_ECtoDC(const KtGePoint3d& p, CPoint& out) const
{
    KtGePoint2d n;
    MapXYZ_ECtoNC(p, n);
    return MapXYZ_NCtoDC(n, out);
}

void KtView::MapVector_WCtoNC(const AcGeVector3d& v, AcGeVector2d& out) const
{
    if (!Is3D()) {
        out = AcGeVector2d(v.x, v.y);
        return;
    }
    const AcGeVector3d n = m_proj * (m_view * v);
    out = AcGeVector2d(n.x, n.y);
}

namespace {

// Two doubles side by side: x and y go through the same operations at once,
// each exactly as it would alone.
typedef double Pair __attribute__((vector_size(16)));

// How a 3D view's world points reach normalised coordinates.
enum class WorldW {
    // Perspective with the usual projection (its last row (0, 0, q, 0)) and
    // an affine view matrix: the normalised w is q times the eye depth that
    // the depth test needs anyway, exactly as the projection of the eye
    // point gives it.
    FromDepth,
    // Parallel with w exactly 1 for every finite point: no division.
    One,
    // Anything else: w from the composed matrix.
    General,
};

// What mapping world points of a 3D view to the device reads of the view,
// gathered once.
struct WorldToDeviceTerms {
    double v20, v21, v22, v23, v30, v31, v32, v33; // view matrix rows 2 and 3: eye depth
    Pair c0, c1, c2, c3;                           // composed matrix, rows 0 and 1 by column
    double w0, w1, w2, w3;                         // composed matrix, row 3
    double q;                                      // projection's w per unit of eye depth (FromDepth)
    Pair half, centre;
    double front, back;
    WorldW kind;
    bool perspective, affine, inRange;
};

WorldToDeviceTerms Terms(const AcGeMatrix3d& view, const AcGeMatrix3d& proj, const AcGeMatrix3d& viewProj,
                         bool perspective, double front, double back, const AcGeScale2d& half,
                         const AcGeVector2d& centre)
{
    const auto& v = view.entry;
    const auto& m = viewProj.entry;
    const auto& pr = proj.entry;
    WorldToDeviceTerms t;
    t.v20 = v[2][0], t.v21 = v[2][1], t.v22 = v[2][2], t.v23 = v[2][3];
    t.v30 = v[3][0], t.v31 = v[3][1], t.v32 = v[3][2], t.v33 = v[3][3];
    t.c0 = Pair{m[0][0], m[1][0]};
    t.c1 = Pair{m[0][1], m[1][1]};
    t.c2 = Pair{m[0][2], m[1][2]};
    t.c3 = Pair{m[0][3], m[1][3]};
    t.w0 = m[3][0], t.w1 = m[3][1], t.w2 = m[3][2], t.w3 = m[3][3];
    t.q = pr[3][2];
    t.half = Pair{half.sx, half.sy};
    t.centre = Pair{centre.x, centre.y};
    t.front = front;
    t.back = back;
    t.perspective = perspective;
    t.affine = t.v30 == 0.0 && t.v31 == 0.0 && t.v32 == 0.0 && t.v33 == 1.0;
    if (perspective && t.affine && pr[3][0] == 0.0 && pr[3][1] == 0.0 && pr[3][3] == 0.0 && t.q != 0.0)
        t.kind = WorldW::FromDepth;
    else if (!perspective && t.w0 == 0.0 && t.w1 == 0.0 && t.w2 == 0.0 && t.w3 == 1.0)
        t.kind = WorldW::One;
    else
        t.kind = WorldW::General;
    // A visible point lies within the device limits when the viewport does.
    t.inRange = std::fabs(half.sx) * 1.000001 + std::fabs(centre.x) < KtView::kDeviceMax &&
                std::fabs(half.sy) * 1.000001 + std::fabs(centre.y) < KtView::kDeviceMax;
    return t;
}

// Normalised x and y to the device, once the point is known to be visible.
inline void NormalisedToDevice(const WorldToDeviceTerms& t, const Pair& n, CPoint& out)
{
    const Pair d = n * t.half + t.centre;
    std::int32_t dx = 0, dy = 0;
    if (t.inRange) {
        dx = static_cast<std::int32_t>(d[0]);
        dy = static_cast<std::int32_t>(d[1]);
    } else {
        ToDevice(d[0], dx);
        ToDevice(d[1], dy);
    }
    out = CPoint(dx, dy);
}

// One world point of a 3D view to the device: the eye depth from the view
// matrix for the perspective test, then the composed matrix straight to
// normalised coordinates. Both the one-point and the array form answer
// through this arithmetic, so they answer alike to the bit. With an affine
// view matrix the depth needs no division (its w is exactly 1 for every
// finite point, and a point that is not finite is refused either way).
inline bool WorldToDevice(const WorldToDeviceTerms& t, const AcGePoint3d& p, CPoint& out)
{
    Pair n = t.c0 * p.x + t.c1 * p.y + t.c2 * p.z + t.c3;
    if (t.kind == WorldW::FromDepth) {
        const double ez = t.v20 * p.x + t.v21 * p.y + t.v22 * p.z + t.v23;
        if (-ez < t.front || -ez > t.back)
            return false;
        const double nw = t.q * ez;
        if (nw != 0.0)
            n *= 1.0 / nw;
    } else if (t.kind == WorldW::General) {
        if (t.perspective) {
            double ez = t.v20 * p.x + t.v21 * p.y + t.v22 * p.z + t.v23;
            if (!t.affine) {
                const double ew = t.v30 * p.x + t.v31 * p.y + t.v32 * p.z + t.v33;
                if (ew != 1.0 && ew != 0.0)
                    ez /= ew;
            }
            if (-ez < t.front || -ez > t.back)
                return false;
        }
        const double nw = t.w0 * p.x + t.w1 * p.y + t.w2 * p.z + t.w3;
        if (nw != 1.0 && nw != 0.0)
            n *= 1.0 / nw;
    }
    // NaN fails the test as well.
    if (!((std::fabs(n[0]) <= 1.000001) & (std::fabs(n[1]) <= 1.000001)))
        return false;
    NormalisedToDevice(t, n, out);
    return true;
}

#if defined(__SSE2__)
// Two world points a step, one in each lane, every lane through the
// arithmetic of WorldToDevice in its order: the answers are the one-point
// form's to the bit. For the kinds FromDepth and One with a viewport within
// the device limits; returns how many points it mapped (all but an odd
// last one).
template <bool kFromDepth>
std::size_t WorldToDevicePairs(const WorldToDeviceTerms& t, const AcGePoint3d* points, std::size_t count, CPoint* out,
                               bool* visible)
{
    const __m128d v20 = _mm_set1_pd(t.v20), v21 = _mm_set1_pd(t.v21), v22 = _mm_set1_pd(t.v22), v23 = _mm_set1_pd(t.v23);
    const __m128d x0 = _mm_set1_pd(t.c0[0]), x1 = _mm_set1_pd(t.c1[0]), x2 = _mm_set1_pd(t.c2[0]), x3 = _mm_set1_pd(t.c3[0]);
    const __m128d y0 = _mm_set1_pd(t.c0[1]), y1 = _mm_set1_pd(t.c1[1]), y2 = _mm_set1_pd(t.c2[1]), y3 = _mm_set1_pd(t.c3[1]);
    const __m128d q = _mm_set1_pd(t.q), one = _mm_set1_pd(1.0), zero = _mm_setzero_pd();
    const __m128d limit = _mm_set1_pd(1.000001), magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    // -ez >= front is ez <= -front, exactly.
    const __m128d nearest = _mm_set1_pd(-t.front), farthest = _mm_set1_pd(-t.back);
    const __m128d hx = _mm_set1_pd(t.half[0]), hy = _mm_set1_pd(t.half[1]);
    const __m128d cx = _mm_set1_pd(t.centre[0]), cy = _mm_set1_pd(t.centre[1]);
    auto dot = [](__m128d a, __m128d b, __m128d c, __m128d d, __m128d px, __m128d py, __m128d pz) {
        return _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(a, px), _mm_mul_pd(b, py)), _mm_mul_pd(c, pz)), d);
    };
    std::size_t i = 0;
    for (; i + 1 < count; i += 2) {
        const double* a = &points[i].x;
        const double* b = &points[i + 1].x;
        const __m128d px = _mm_loadh_pd(_mm_load_sd(a), b), py = _mm_loadh_pd(_mm_load_sd(a + 1), b + 1),
                      pz = _mm_loadh_pd(_mm_load_sd(a + 2), b + 2);
        __m128d nx = dot(x0, x1, x2, x3, px, py, pz);
        __m128d ny = dot(y0, y1, y2, y3, px, py, pz);
        __m128d depthOk = zero;
        if constexpr (kFromDepth) {
            const __m128d ez = dot(v20, v21, v22, v23, px, py, pz);
            depthOk = _mm_and_pd(_mm_cmple_pd(ez, nearest), _mm_cmpge_pd(ez, farthest));
            __m128d w = _mm_mul_pd(q, ez);
            // w = 0 divides by 1, as the one-point form leaves n as it is.
            w = _mm_add_pd(w, _mm_and_pd(_mm_cmpeq_pd(w, zero), one));
            const __m128d r = _mm_div_pd(one, w);
            nx = _mm_mul_pd(nx, r);
            ny = _mm_mul_pd(ny, r);
        }
        __m128d ok = _mm_and_pd(_mm_cmple_pd(_mm_and_pd(nx, magnitude), limit), _mm_cmple_pd(_mm_and_pd(ny, magnitude), limit));
        if constexpr (kFromDepth)
            ok = _mm_and_pd(ok, depthOk);
        const int shown = _mm_movemask_pd(ok);
        const __m128i dx = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(nx, hx), cx));
        const __m128i dy = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(ny, hy), cy));
        const __m128i xy = _mm_unpacklo_epi32(dx, dy); // x0 y0 x1 y1
        visible[i] = (shown & 1) != 0;
        visible[i + 1] = (shown & 2) != 0;
        // A point that is not shown keeps its device point.
        if (shown == 3) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[i]), xy);
        } else {
            if (shown & 1)
                _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[i]), xy);
            if (shown & 2)
                _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[i + 1]), _mm_unpackhi_epi64(xy, xy));
        }
    }
    return i;
}
#endif

} // namespace

bool KtView::MapWorldToDevice(const AcGePoint3d& p, CPoint& out) const
{
    return WorldToDevice(Terms(m_view, m_proj, m_viewProj, IsPerspective(), m_front, m_back, m_devHalf, m_devCentre), p,
                         out);
}

bool KtView::MapXYZ_WCtoDC(const AcGePoint3d& p, CPoint& out, unsigned flags) const
{
    if (m_mapState & kMapped3d)
        return MapWorldToDevice(p, out);
    if ((flags & 0x01) || (m_mapState & kMapped2d))
        return Map2dClamped(p.x, p.y, out, flags);
    return false;
}

void KtView::MapXYZ_WCtoDC(const AcGePoint3d* points, std::size_t count, CPoint* out, bool* visible) const
{
    if (!(m_mapState & kMapped3d)) {
        for (std::size_t i = 0; i < count; ++i)
            visible[i] = MapXYZ_WCtoDC(points[i], out[i], 0);
        return;
    }
    // The view is read once for the whole array.
    const WorldToDeviceTerms t =
        Terms(m_view, m_proj, m_viewProj, IsPerspective(), m_front, m_back, m_devHalf, m_devCentre);
    std::size_t i = 0;
#if defined(__SSE2__)
    if (t.inRange && t.kind == WorldW::FromDepth)
        i = WorldToDevicePairs<true>(t, points, count, out, visible);
    else if (t.inRange && t.kind == WorldW::One)
        i = WorldToDevicePairs<false>(t, points, count, out, visible);
#endif
    for (; i < count; ++i)
        visible[i] = WorldToDevice(t, points[i], out[i]);
}

bool KtView::Map2dClamped(double wx, double wy, CPoint& out, unsigned flags) const
{
    bool ok = true;
    std::int32_t x = 0, y = 0;
    if (!(flags & 0x10))
        ok = ToDevice((wx - m_box2WC.Min().x) * m_scale2d.x + m_devOrigin.x, x) && ok;
    if (!(flags & 0x08))
        ok = ToDevice((wy - m_box2WC.Min().y) * m_scale2d.y + m_devOrigin.y, y) && ok;
    out = CPoint(x, y);
    return ok;
}

bool KtView::MapXYZ_WCtoDC(const KtGePoint2d& p, CPoint& out, unsigned flags) const
{
    return Map2dClamped(p.x, p.y, out, flags);
}

int KtView::MapXYZ_WCtoDC(const KtGePoint2d& p, KtGePoint2d& out, unsigned) const
{
    out.Set(m_devOrigin.x + (p.x - m_box2WC.Min().x) * m_scale2d.x, m_devOrigin.y + (p.y - m_box2WC.Min().y) * m_scale2d.y);
    return 1;
}

bool KtView::MapXYZ_LCtoDC(const AcGePoint3d& p, CPoint& out, unsigned) const
{
    KtGePoint3d w;
    MapXYZ_LCtoWC(KtGePoint3d(p.x, p.y, p.z), w);
    return MapXYZ_WCtoDC(w, out, 0);
}

bool KtView::MapXYZ_LCtoDC(const KtGePoint2d& p, CPoint& out, unsigned flags) const
{
    return MapXYZ_LCtoDC(AcGePoint3d(p.x, p.y, 0), out, flags);
}

void KtView::MapXYZ_DCtoWC(const CPoint& p, KtGePoint3d& out, unsigned flags) const
{
    if (m_mapState & kMapped3d) {
        if (flags & 0x20) {
            KtGePoint2d n;
            MapXYZ_DCtoNC(p, n);
            MapXYZ_NCtoWC(n, out);
        } else {
            MapXYZ_DCtoUC(m_planeUC.pointOnPlane(), m_planeUC.normal(), p, out);
        }
        return;
    }
    if ((flags & 0x01) || (m_mapState & kMapped2d))
        // In doubles: a device point near the int range's end must not
        // overflow on its way to the world.
        out.Set((double(p.x) - m_devOrigin.x) / m_scale2d.x + m_box2WC.Min().x,
                (double(p.y) - m_devOrigin.y) / m_scale2d.y + m_box2WC.Min().y, 0);
}

void KtView::MapXYZ_DCtoLC(const CPoint& p, KtGePoint3d& out) const
{
    KtGePoint3d w;
    MapXYZ_DCtoWC(p, w, 0);
    const KtTransform* stack = m_pDwg ? m_pDwg->Transform() : nullptr;
    if (stack && !stack->isIdentity()) {
        const AcGePoint3d local = stack->matrix3d().inverse() * static_cast<const AcGePoint3d&>(w);
        out.Set(local.x, local.y, local.z);
    } else {
        out = w;
    }
}

void KtView::MapXYZ_DCtoUC(const KtGePoint3d& point, const AcGeVector3d& normal, const CPoint& p, KtGePoint3d& out) const
{
    const AcGePlane plane(point, normal);
    if (!(m_mapState & kMapped3d)) {
        // A view mapped only as a plan has no projection to take the point
        // back through: its plan point, seen straight down onto the plane.
        KtGePoint3d w;
        MapXYZ_DCtoWC(p, w, 0x01);
        AcGePoint3d hit;
        if (plane.intersectWith(AcGeLine3d(w, AcGeVector3d(0, 0, 1)), hit))
            out = KtGePoint3d(hit.x, hit.y, hit.z);
        else
            out = w;
        return;
    }
    KtGePoint2d n;
    MapXYZ_DCtoNC(p, n);
    if (IsPerspective()) {
        KtGePoint3d f;
        MapXYZ_NCtoWC(n, f);
        AcGePoint3d hit;
        const AcGeVector3d direction = f - m_eye;
        if (direction.length() > 0 && plane.intersectWith(AcGeLine3d(m_eye, direction), hit)) {
            const double fromEye = hit.distanceTo(m_eye), fromFront = hit.distanceTo(f), eyeToFront = m_eye.distanceTo(f);
            // A plane behind the eye is met on the far side: the front point stands.
            if (fromEye < fromFront && fromFront > eyeToFront)
                out = f;
            else
                out = KtGePoint3d(hit.x, hit.y, hit.z);
        } else {
            out = f;
        }
        return;
    }
    KtGePoint3d e;
    MapXYZ_NCtoEC(n, e);
    KtGePoint3d f;
    MapXYZ_ECtoWC(e, f);
    AcGeVector3d direction = m_target - m_eye;
    if (IsOblique() && static_cast<double>(m_obliqueAngle) != 0.0) {
        double cx = 0, cy = 0;
        ObliqueTerms(cx, cy);
        direction = m_viewInv * AcGeVector3d(cx, cy, 1);
    }
    AcGePoint3d hit;
    if (direction.length() > 0 && plane.intersectWith(AcGeLine3d(f, direction), hit))
        out = KtGePoint3d(hit.x, hit.y, hit.z);
    else
        out = f;
}

int KtView::SetView2d(const CRect& rect, KtGeBox2d& box, cairo_t* dc)
{
    // A rectangle of no width has no aspect to fit the box to, as one of no
    // height has none.
    if (rect.top == rect.bottom || rect.left == rect.right)
        return 0;
    const double w = static_cast<double>(rect.right) - rect.left;
    const double h = static_cast<double>(rect.bottom) - rect.top;
    KtGeBox2d asked = box;
    asked.Normalize(1e-6);
    const double bw = asked.Max().x - asked.Min().x, bh = asked.Max().y - asked.Min().y;
    if (!std::isfinite(bw) || !std::isfinite(bh) || (std::fabs(bw) < 1e-12 && std::fabs(bh) < 1e-12))
        return 0;
    const bool intoOwnBox = &box == &m_box2d;
    m_devOrigin = CPoint(rect.left, rect.bottom);
    m_devCorner = CPoint(rect.right, rect.top);
    m_box2WC = asked;
    m_sceneBox = asked;
    m_box2d = asked;
    m_clipBox2d = asked;
    const double boxAspect = std::fabs(bw) < 1e-12 ? 0.0 : (std::fabs(bh) < 1e-12 ? std::numeric_limits<double>::max() : bw / bh);
    const double deviceAspect = (w / h) * GetPixelAspect(dc);
    const KtGePoint2d c = m_box2WC.Center();
    if (deviceAspect > boxAspect) {
        const double half = deviceAspect * bh / 2;
        m_box2WC.set(c.x - half, m_box2WC.Min().y, c.x + half, m_box2WC.Max().y);
    } else if (deviceAspect < boxAspect) {
        const double half = bw / deviceAspect / 2;
        m_box2WC.set(m_box2WC.Min().x, c.y - half, m_box2WC.Max().x, c.y + half);
    }
    const double ww = m_box2WC.Max().x - m_box2WC.Min().x, wh = m_box2WC.Max().y - m_box2WC.Min().y;
    m_scale2d.Set(std::fabs(ww) < 1e-12 ? 1.0 : w / ww, std::fabs(wh) < 1e-12 ? 1.0 : -h / wh);
    box = m_box2WC;
    m_clipBox2d = intoOwnBox ? m_box2WC : m_box2d;
    if (intoOwnBox)
        m_box2d = m_box2WC;
    m_deviceRect = rect;
    m_onePixel = std::fabs(m_scale2d.x) < 1e-12 ? 1e12 : 1.0 / m_scale2d.x;
    m_longSpan = 8300.0 / m_scale2d.x;
    m_mapState |= kMapped2d;
    // No embedded items are edited in place here, so nothing is repositioned.
    if (m_pView)
        m_pView->ResetFont();
    return 1;
}

int KtView::SetOwnView2d(const CRect& rect, bool fromScene)
{
    if (fromScene)
        m_box2d = m_sceneBox;
    return SetView2d(rect, m_box2d, nullptr);
}

int KtView::Mapping(const CRect& rect)
{
    m_devCentre = AcGeVector2d((static_cast<double>(rect.left) + rect.right) / 2, (static_cast<double>(rect.top) + rect.bottom) / 2);
    m_devHalf = AcGeScale2d((static_cast<double>(rect.right) - rect.left) / 2, (static_cast<double>(rect.bottom) - rect.top) / 2);
    const double w = ViewRight() - ViewLeft(), h = ViewTop() - ViewBottom();
    if (w / h == 0.0)
        return 0;
    m_devHalf.sy = -m_devHalf.sy;
    return 1;
}

int KtView::MapToViewport(const CRect* rect)
{
    CRect r;
    if (rect)
        r = *rect;
    else if (!ClientRect(r))
        return 0;
    if (r.Width() == 0 || r.Height() == 0)
        return 0;
    return Mapping(r);
}

void KtView::GetScaleWD(double& x, double& y) const
{
    x = m_scale2d.x;
    y = m_scale2d.y;
}

double KtView::GetPixelAspect(cairo_t*) const
{
    // Pixels are square on every display and surface here; with or without
    // a window, with flag 0x40 or not, the pixel's width over its height is 1.
    return 1.0;
}

double KtView::GetPick() const
{
    return KtIni::GetIndex(kPickRadius) * m_onePixel;
}
