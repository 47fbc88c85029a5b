// In-place polyline edits. They move records only: no geometry, nothing
// allocated.
#include "core/geomops/CAD_Poly.h"

#include <algorithm>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

// Only CAD_PolySplitAt uses this pair, to clear both marks together from a tail too short to keep
// them.
constexpr uint32_t kSplineFlags = KtGePoly::kSpline | KtGePoly::kFittedCurve;

bool hasRecords(const KtGePoly& poly) { return poly.hasVertexData(); }

// A null point array passes only when the count is 0, so code that has also checked an index
// against m_count may read m_points.
bool usable(const KtGePoly* poly) { return poly && (poly->m_points != nullptr || poly->m_count == 0); }

bool indexIn(const KtGePoly& poly, int i) { return i >= 0 && static_cast<uint32_t>(i) < poly.m_count; }

// Record k describes the segment from point k to point k+1. Walked backwards, that segment starts
// with its old end width and its arc turns the other way, so bulge 0.5 becomes -0.5.
KtGeVertex reversedRecord(const KtGeVertex& v)
{
    return KtGeVertex(v.endWidth, v.startWidth, -v.bulge, v.flags);
}

} // namespace

// Point i survives in both modes. With 5 points and i = 2, the plain cut keeps points 0 to 2 and
// dropHead keeps 2 to 4.
KtGePoly* CAD_PolyTruncate(KtGePoly* poly, int i, bool dropHead)
{
    if (!usable(poly) || !indexIn(*poly, i))
        return nullptr;
    if (!dropHead) {
        poly->m_count = static_cast<uint32_t>(i) + 1;
        return poly;
    }
    const uint32_t n = poly->m_count;
    std::copy(poly->m_points + i, poly->m_points + n, poly->m_points);
    if (hasRecords(*poly))
        std::copy(poly->m_vertices + i, poly->m_vertices + n, poly->m_vertices);
    poly->m_count = n - static_cast<uint32_t>(i);
    return poly;
}

// i may equal the count, which appends. One free slot is required, because everything from i on
// moves up by one.
KtGePoly* CAD_PolyInsertPoint(KtGePoly* poly, int i, const KtGePoint3d& p, const KtGeVertex* v, uint32_t capacity)
{
    if (!usable(poly) || i < 0 || static_cast<uint32_t>(i) > poly->m_count || poly->m_count >= capacity)
        return nullptr;
    const uint32_t n = poly->m_count;
    const uint32_t at = static_cast<uint32_t>(i);
    // The ranges overlap upwards, so copying must run from the back or entries would be
    // overwritten before they are moved.
    std::copy_backward(poly->m_points + at, poly->m_points + n, poly->m_points + n + 1);
    poly->m_points[at] = p;
    // The first record given to a poly without records switches them on. The existing n entries
    // get defaults first, since the shift below would otherwise move unset data.
    if (!hasRecords(*poly) && v && poly->m_vertices) {
        poly->m_flags |= KtGePoly::kHasVertexData;
        std::fill(poly->m_vertices, poly->m_vertices + n, KtGeVertex());
    }
    if (hasRecords(*poly)) {
        KtGeVertex* rec = poly->m_vertices;
        std::copy_backward(rec + at, rec + n, rec + n + 1);
        uint32_t target = at;
        // In an open poly the last record has no segment. Appending to 3 points creates segment
        // 2-3, so v goes into record 2 and the new record 3 stays default.
        if (at == n && !poly->isClosed() && at > 0) {
            // The new last segment starts at the former last vertex.
            rec[at] = KtGeVertex();
            target = at - 1;
        }
        rec[target] = v ? *v : KtGeVertex();
        // The inserted point takes over as loop start, so the record after it gives up its mark;
        // otherwise one loop would count as two.
        if (v && v->isLoopHeader() && target + 1 <= n)
            rec[target + 1].flags &= ~KtGeVertex::kLoopHeader;
    }
    poly->m_count = n + 1;
    return poly;
}

KtGePoly* CAD_PolyRemovePoint(KtGePoly* poly, int i)
{
    if (!usable(poly) || !indexIn(*poly, i))
        return nullptr;
    const uint32_t n = poly->m_count;
    std::copy(poly->m_points + i + 1, poly->m_points + n, poly->m_points + i);
    if (hasRecords(*poly))
        std::copy(poly->m_vertices + i + 1, poly->m_vertices + n, poly->m_vertices + i);
    poly->m_count = n - 1;
    return poly;
}

// Removes the segment from i to i+1 by making i+1 the first point and i the last: 4 points with i
// = 1 become 2, 3, 0, 1. For the last i the order already fits.
void CAD_PolyOpenAt(KtGePoly* poly, int i)
{
    if (!usable(poly) || !poly->isClosed() || !indexIn(*poly, i))
        return;
    poly->m_flags &= ~KtGePoly::kClosed;
    const uint32_t n = poly->m_count;
    if (static_cast<uint32_t>(i) == n - 1)
        return;
    std::rotate(poly->m_points, poly->m_points + i + 1, poly->m_points + n);
    if (hasRecords(*poly))
        std::rotate(poly->m_vertices, poly->m_vertices + i + 1, poly->m_vertices + n);
}

// Keeps the whole outline, unlike CAD_PolyOpenAt alone: repeating the first point restores the
// segment that was opened. With 4 points and i = 1 the result is 2, 3, 0, 1, 2.
KtGePoly* CAD_PolyOpenClosed(KtGePoly* poly, int i, uint32_t capacity)
{
    if (!usable(poly))
        return nullptr;
    if (!poly->isClosed())
        return poly;
    // Checked before opening, so a refused call leaves the poly closed.
    if (!indexIn(*poly, i) || poly->m_count >= capacity)
        return nullptr;
    CAD_PolyOpenAt(poly, i);
    const uint32_t n = poly->m_count;
    poly->m_points[n] = poly->m_points[0];
    if (poly->m_vertices && n > 0)
        poly->m_vertices[n] = poly->m_vertices[n - 1];
    poly->m_count = n + 1;
    return poly;
}

void CAD_PolyReverse(KtGePoly* poly)
{
    if (!usable(poly) || poly->m_count == 0)
        return;
    const uint32_t n = poly->m_count;
    std::reverse(poly->m_points, poly->m_points + n);
    if (!hasRecords(*poly))
        return;
    // Record n-1 stays in place: it belongs to the closing segment, which still joins the last
    // point to the first after reversal. The other n-1 records swap order with their segments.
    std::reverse(poly->m_vertices, poly->m_vertices + n - 1);
    for (uint32_t k = 0; k < n; ++k)
        poly->m_vertices[k] = reversedRecord(poly->m_vertices[k]);
}

// Turns a or b where needed so that a's end meets b's start; the first matching pair of ends wins.
// b is read after c is written, so c must not share b's arrays.
int CAD_PolyJoinEnds(const KtGePoly& a, const KtGePoly& b, KtGePoly* c, uint32_t capacity)
{
    if (!usable(&a) || !usable(&b) || !c || a.isClosed() || b.isClosed() || a.m_count == 0 || b.m_count == 0)
        return 0;
    const uint32_t na = a.m_count;
    const uint32_t nb = b.m_count;
    const KtGePoint3d& aFirst = a.m_points[0];
    const KtGePoint3d& aLast = a.m_points[na - 1];
    const KtGePoint3d& bFirst = b.m_points[0];
    const KtGePoint3d& bLast = b.m_points[nb - 1];
    bool reverseA = false;
    bool reverseB = false;
    if (aFirst == bFirst)
        reverseA = true;
    else if (aLast == bFirst)
        ;
    else if (aLast == bLast)
        reverseB = true;
    else if (aFirst == bLast)
        reverseA = reverseB = true;
    else
        return 0;
    // The shared point is stored once: 4 and 3 points give 6.
    const uint32_t nc = na + nb - 1;
    if (!c->m_points || nc > capacity)
        return 0;
    const bool records = (hasRecords(a) || hasRecords(b)) && c->m_vertices;
    c->m_count = nc;
    c->m_flags = records ? KtGePoly::kHasVertexData : 0;
    if (records)
        std::fill(c->m_vertices, c->m_vertices + nc, KtGeVertex());
    std::copy(a.m_points, a.m_points + na, c->m_points);
    if (records && hasRecords(a))
        std::copy(a.m_vertices, a.m_vertices + na, c->m_vertices);
    if (reverseA) {
        // This relies on the copy sharing c's arrays: with the count cut to na, the reversal turns
        // just a's part in place.
        KtGePoly head = *c;
        head.m_count = na;
        CAD_PolyReverse(&head);
    }
    for (uint32_t k = 1; k < nb; ++k)
        c->m_points[na - 1 + k] = reverseB ? b.m_points[nb - 1 - k] : b.m_points[k];
    if (records) {
        // The joint's record held a's last entry, which had no segment; it now describes b's first
        // segment.
        KtGeVertex* out = c->m_vertices + (na - 1);
        if (!hasRecords(b)) {
            out[0] = KtGeVertex();
        } else {
            // Reversed, b's last segment comes first, so reading starts at record nb-2.
            for (uint32_t k = 0; k + 1 < nb; ++k)
                out[k] = reverseB ? reversedRecord(b.m_vertices[nb - 2 - k]) : b.m_vertices[k];
        }
    }
    return 1;
}

// Returns 2 when an open poly is cut in two, both parts holding point i, and 1 when a closed poly
// is opened at i, with out unused.
int CAD_PolySplitAt(KtGePoly* poly, int i, KtGePoly* out, uint32_t capacity)
{
    if (!usable(poly) || !indexIn(*poly, i) || poly->m_count > capacity)
        return 0;
    const uint32_t n = poly->m_count;
    const uint32_t at = static_cast<uint32_t>(i);
    if (!poly->isClosed()) {
        // A cut at either end would leave a part with a single point.
        if (at == 0 || at == n - 1 || !out || !out->m_points)
            return 0;
        const uint32_t m = n - at;
        std::copy(poly->m_points + at, poly->m_points + n, out->m_points);
        uint32_t flags = poly->m_flags;
        if (hasRecords(*poly) && out->m_vertices)
            std::copy(poly->m_vertices + at, poly->m_vertices + n, out->m_vertices);
        else
            flags &= ~KtGePoly::kHasVertexData;
        if (m <= 2)
            flags &= ~kSplineFlags;
        out->m_flags = flags;
        out->m_count = m;
        out->m_width = poly->m_width;
        out->m_bulgeNormal = poly->m_bulgeNormal;
        poly->m_count = at + 1;
        return 2;
    }
    // The repeated start point needs a slot of its own.
    if (n >= capacity)
        return 0;
    // Point i itself becomes first and last: 4 points with i = 1 give 1, 2, 3, 0, 1.
    std::rotate(poly->m_points, poly->m_points + at, poly->m_points + n);
    poly->m_points[n] = poly->m_points[0];
    if (hasRecords(*poly)) {
        std::rotate(poly->m_vertices, poly->m_vertices + at, poly->m_vertices + n);
        poly->m_vertices[n] = poly->m_vertices[0];
    }
    poly->m_count = n + 1;
    poly->m_flags &= ~KtGePoly::kClosed;
    return 1;
}
