#include "core/polys/CAD_OffsetCurve.h"

#include <new>
#include <vector>

#include "core/geomops/CAD_OffsetPoly.h"
#include "core/polys/KtDbPoly.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// The position code of a crossing inside both segments.
constexpr unsigned kInsideBoth = 0x303;

bool isEnd(const KtGePoint3d& x, const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c,
    const KtGePoint3d& d)
{
    const AcGeTol& tol = AcGeContext::gTol;
    return x.IsEqualTo(a, tol) || x.IsEqualTo(b, tol) || x.IsEqualTo(c, tol) || x.IsEqualTo(d, tol);
}

// The open offset outline with the loops between crossing edges cut out.
std::vector<KtGePoint3d> withoutLoops(const KtGePoly& offset)
{
    const uint32_t n = offset.m_count;
    const KtGePoint3d* p = offset.m_points;
    std::vector<KtGePoint3d> kept;
    kept.reserve(n);
    KtGePoint3d start = p[0];
    uint32_t q = 0;
    while (q + 1 < n) {
        kept.push_back(start);
        bool cut = false;
        for (uint32_t r = q + 1; q > 0 && r + 1 < n; ++r) {
            AcGePoint3d x;
            if (KtGe::Intersect(start, p[q + 1], p[r], p[r + 1], &x) != kInsideBoth)
                continue;
            const KtGePoint3d crossing(x.x, x.y, x.z);
            if (isEnd(crossing, start, p[q + 1], p[r], p[r + 1]))
                continue;
            start = crossing;
            q = r;
            cut = true;
            break;
        }
        if (!cut)
            start = p[++q];
    }
    kept.push_back(p[n - 1]);
    return kept;
}

} // namespace

bool CAD_OffsetCurve(KtDbPoly* entity, double d, double factor, KtGePoly* out, uint32_t capacity)
{
    if (entity == nullptr || out == nullptr)
        return false;
    try {
        uint32_t count = 0;
        const KtGePoint3d* curve = entity->GetCurvePts(0.0, count);
        if (curve == nullptr || count == 0)
            return false;
        const bool closed = (entity->PolyFlags() & KtGePoly::kClosed) != 0;
        // The generated points of a closed curve end where they began; the
        // closed poly made of them closes by itself, without an edge of no
        // length that would stop the offset.
        if (closed && count > 1 && curve[count - 1].IsEqualTo(curve[0], AcGeContext::gTol))
            --count;
        const std::vector<KtGePoint3d> points(curve, curve + count);
        KtGePoly expanded;
        expanded.m_flags = closed ? KtGePoly::kClosed : 0;
        expanded.m_count = count;
        expanded.m_points = const_cast<KtGePoint3d*>(points.data());
        if (!expanded.isValid())
            return false;
        // Through an entity of its own the points take the normal form
        // every polyline keeps.
        KtDbPoly normal;
        if (normal.SetPOLY(expanded) != KT_STATUS_OK)
            return false;
        KtGePoly record;
        normal.GetPOLY(record);
        if (!CAD_OffsetPoly(record, d, factor, out, capacity))
            return false;
        if (closed)
            return true;
        const std::vector<KtGePoint3d> kept = withoutLoops(*out);
        if (kept.size() == out->m_count)
            return true;
        for (std::size_t i = 0; i < kept.size(); ++i)
            out->m_points[i] = kept[i];
        out->m_count = static_cast<uint32_t>(kept.size());
        out->m_flags = entity->PolyFlags() & ~KtGePoly::kHasVertexData;
        return out->m_count > 1;
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return false;
    }
}
