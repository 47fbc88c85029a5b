/*
 * Holds a polyline as an array of points, an optional parallel array of vertex records and one
 * flag word from which both type codes are worked out. SetPOLY, Set and Load_CAD3D replace the
 * arrays, work out m_polyType again from the flags and end in ClearCache, which the smaller
 * setters call too. isPlanar and GetFaceList fill their caches on first use and trust them until
 * ClearCache runs, so a change that skips it gets answers for the old shape. GetSegment and both
 * GetBulge overloads find the end of a segment through NextVertex, which keeps them inside one
 * loop. Holes lie in the same arrays after the outer loop, each begun by a record marked as loop
 * header.
 */
#include "core/polys/KtDbPoly.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/polys/KtGeFacelist2d.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfArchive.h"

using kt_curves::kZeroTol;

const KtDbClass KtDbPoly::classKtDbPoly{"KtDbPoly", KtDbPoly::kTypeOpen, &KtDbPoly::CreateObject};

namespace {

// A poly record names one of four type codes; each creates a poly.
const KtDbClass classRegular{"KtDbPoly", KtDbPoly::kTypeRegular, &KtDbPoly::CreateObject};
const KtDbClass classClosed{"KtDbPoly", KtDbPoly::kTypeClosed, &KtDbPoly::CreateObject};
const KtDbClass classCurve{"KtDbPoly", KtDbPoly::kTypeCurve, &KtDbPoly::CreateObject};
// These take the class objects above, so they stay below them: objects at namespace scope in one
// source file are initialised in the order they are defined.
const KtDbClassRegistration registrations[] = {
    KtDbClassRegistration(classCurve), KtDbClassRegistration(classClosed), KtDbClassRegistration(classRegular),
    KtDbClassRegistration(KtDbPoly::classKtDbPoly)};

// File versions: before 410 a record holds one more word before the flags;
// up to 402 the z of a 3D point is not kept.
constexpr std::uint16_t kVersionNoLeadWord = 410;
// This bound is inclusive and the one above exclusive: version 402 still loses z and 403 keeps it,
// while 409 still has the extra word and 410 does not.
constexpr std::uint16_t kVersionFlatZ = 402;

// These two bits describe what one object in memory has cached. They are masked out on copying,
// saving and loading, and ClearCache drops them.
constexpr std::uint32_t kCacheBits = KtDbPoly::kHedronFailed | KtDbPoly::kCacheMark;

// Tells whether a record says more than a plain, visible segment without width. Widths are
// compared by magnitude, so a negative one counts too.
bool Carries(const KtGeVertex& v)
{
    return v.flags != 0 || v.hasBulge() || std::fabs(v.startWidth) >= kZeroTol || std::fabs(v.endWidth) >= kZeroTol;
}

} // namespace

std::int32_t KtDbPoly::PolyFlagToType(std::uint32_t flags)
{
    // The closed form of each kind is numbered one above its open form: flags 0x11 (fitted and
    // closed) give 7 + 1 = 8, and 0x10 alone gives 7.
    const std::int32_t closed = (flags & kClosed) ? 1 : 0;
    if (flags & kSpline)
        return 5 + closed;
    if (flags & kFitted)
        return 7 + closed;
    if (flags & kCircle)
        return 3 + closed;
    return 1 + closed;
}

std::int32_t KtDbPoly::TypeOfFlags(std::uint32_t flags)
{
    // Curves are tested before the closed bit, so a closed spline is still a curve (7). The
    // regular bits count only on a closed poly, and either one is enough: 0x101 gives 5, but 0x100
    // without the closed bit gives 4.
    if (flags & (kSpline | kFitted))
        return kTypeCurve;
    if (!(flags & kClosed))
        return kTypeOpen;
    if (flags & kRegular)
        return kTypeRegular;
    return kTypeClosed;
}

// ---- Construction and copying ---------------------------------------------------

KtDbPoly::KtDbPoly() { m_extent.SetDirty(true); }

KtDbPoly::KtDbPoly(const KtDbPoly& other) : KtDbEntity(other) { CopyData(other); }

KtDbPoly& KtDbPoly::operator=(const KtDbPoly& other)
{
    // Without this test, assigning a poly to itself would empty the arrays before they are copied.
    if (this != &other) {
        m_points.clear();
        m_vertices.clear();
        CopyData(other);
    }
    return *this;
}

KtDbPoly::~KtDbPoly() = default;

void KtDbPoly::CopyData(const KtDbPoly& other)
{
    // This has to come before the members are taken over, because it resets m_planar to -1 and
    // would wipe the answer copied below.
    ClearCache();
    KtDbEntity::CopyData(other);
    // The hedron, face list and curve points are not copied, so the marks that speak of them must
    // not be either.
    m_flags = other.m_flags & ~kCacheBits;
    m_polyType = other.m_polyType;
    m_normal = other.m_normal;
    // The points are the same, so a planarity already worked out for the source holds for the copy
    // as well; -1 carries over as not yet known.
    m_planar = other.m_planar;
    m_thickness = other.m_thickness;
    m_count = other.m_count;
    m_points = other.m_points;
    // The source's array is taken only when its flag vouches for it. If nothing was taken, the
    // flag is cleared below so that flag and array agree in the copy.
    m_vertices = other.HasVertexData() ? other.m_vertices : std::vector<KtGeVertex>();
    if (m_vertices.empty())
        m_flags &= ~kHasVertexData;
    m_width = other.m_width;
    m_currentSeg = other.m_currentSeg;
}

// ---- Geometry in and out ---------------------------------------------------------

void KtDbPoly::TakeVertices(const KtGeVertex* source, std::uint32_t count)
{
    bool keep = false;
    // Stops at the first record that carries something. A null source or a count of zero leaves
    // keep false, so v[0] below exists whenever it is touched.
    for (std::uint32_t i = 0; source && i < count && !keep; ++i)
        keep = Carries(source[i]);
    if (keep) {
        // Built in a local first: if the allocation throws, m_vertices and the flag are still as
        // they were.
        std::vector<KtGeVertex> v(source, source + count);
        // The first vertex belongs to the outer loop. A header mark there would make NumberHoles
        // count one hole too many and HideHoleEdges hide the outline as well.
        v[0].flags &= ~KtGeVertex::kLoopHeader;
        m_vertices = std::move(v);
        m_flags |= kHasVertexData;
    } else {
        // An old array never outlives the flag: readers that skip the flag
        // would take stale records for the new points.
        m_vertices.clear();
        m_vertices.shrink_to_fit();
        m_flags &= ~kHasVertexData;
    }
}

// Takes points, flags, vertex records and overall width from poly; the entity's normal and
// thickness stay as they are. When memory runs out it returns kStatusNoMemory, with the type and
// caches still brought into line with whatever flags are then set.
KtStatus KtDbPoly::SetPOLY(const KtGePoly& poly)
{
    m_property.SetMode(m_property.Mode() & ~kModeSegmentHighlight);
    m_currentSeg = -1;
    KtEntityChange change(*this);
    try {
        if (poly.m_points) {
            // The copy is complete before m_points is replaced. That lets poly be a record that
            // borrows these same arrays through GetPolyPtr, and it keeps the old points if the
            // allocation fails.
            std::vector<KtGePoint3d> points(poly.m_points, poly.m_points + poly.m_count);
            m_points = std::move(points);
            m_count = poly.m_count;
        } else {
            // Without points the old ones stay, and so does their count:
            // the arrays never disagree with the count.
            if (m_points.size() != m_count)
                m_count = static_cast<std::uint32_t>(m_points.size());
        }
        // The vertex bit is taken out here and set again only by TakeVertices, once it has found
        // records worth keeping. A bit set in poly is therefore not enough by itself.
        m_flags = poly.m_flags & ~kHasVertexData;
        if ((poly.m_flags & kHasVertexData) && poly.m_vertices && poly.m_points)
            TakeVertices(poly.m_vertices, m_count);
        else
            TakeVertices(nullptr, 0);
    } catch (const std::bad_alloc&) {
        // The flags may already be the new ones when the vertex array fails, so the type is
        // derived again here too.
        m_polyType = PolyFlagToType(m_flags);
        ClearCache();
        return kStatusNoMemory;
    }
    m_polyType = PolyFlagToType(m_flags);
    m_width = poly.m_width;
    m_currentSeg = -1;
    ClearCache();
    return KT_STATUS_OK;
}

// Makes the entity a plain closed poly with the polygon's points. Holes come along through the
// loop headers in its vertex records.
KtStatus KtDbPoly::Set(const KtGePolygon& polygon)
{
    ClearCurvePts();
    m_property.SetMode(m_property.Mode() & ~kModeSegmentHighlight);
    m_currentSeg = -1;
    KtEntityChange change(*this);
    try {
        const std::uint32_t count = polygon.NumberPoints();
        m_points.assign(polygon.Points(), polygon.Points() + count);
        m_count = count;
        // A full assignment, not an added bit: circle, spline, fitted and regular marks of the
        // former shape would be wrong for the new points.
        m_flags = kClosed;
        TakeVertices(polygon.HasVertexData() ? polygon.Vertices() : nullptr, count);
    } catch (const std::bad_alloc&) {
        m_polyType = PolyFlagToType(m_flags);
        ClearCache();
        return kStatusNoMemory;
    }
    m_polyType = PolyFlagToType(m_flags);
    m_width = 0.0;
    m_currentSeg = -1;
    ClearCache();
    return KT_STATUS_OK;
}

// Sets only the two pointers, not the count or flags. They point into the entity's own arrays, so
// they hold only until those are next replaced, and writing through them does not clear the
// caches.
void KtDbPoly::GetPolyPtr(KtGePoly& poly) const
{
    auto* self = const_cast<KtDbPoly*>(this);
    poly.m_points = self->m_points.empty() ? nullptr : self->m_points.data();
    poly.m_vertices = HasVertexData() ? self->m_vertices.data() : nullptr;
}

bool KtDbPoly::GetPOLY(KtGePoly& poly) const
{
    // A record without buffers of its own borrows the entity's arrays.
    if (!poly.m_points && !poly.m_vertices)
        GetPolyPtr(poly);
    // Buffers of the caller's hold the count it gives on entry; a poly
    // longer than that (one read from a file can outgrow the work buffers)
    // is refused before anything is written past their end.
    const bool copiesPoints = poly.m_points && poly.m_points != m_points.data();
    // Comparing addresses tells a caller's buffer from a borrowed array. Borrowed arrays need
    // neither the size check nor a copy onto themselves.
    const bool copiesVertices = poly.m_vertices && poly.m_vertices != m_vertices.data();
    if ((copiesPoints || copiesVertices) && poly.m_count < m_count)
        return false;
    poly.m_flags = m_flags;
    poly.m_word2 = static_cast<std::uint32_t>(m_polyType);
    // Until here m_count was the capacity the caller gave; from now on it is the number of
    // vertices. The size check therefore has to come first.
    poly.m_count = m_count;
    poly.m_word3 = static_cast<std::uint32_t>(m_currentSeg);
    poly.m_width = m_width;
    poly.setBulgeNormal(m_normal);
    if (poly.m_points && poly.m_points != m_points.data() && m_count)
        std::copy(m_points.begin(), m_points.begin() + m_count, poly.m_points);
    if (poly.m_vertices) {
        if (poly.m_vertices != m_vertices.data()) {
            // A caller's vertex buffer is filled even when the poly has no records, with default
            // ones, so that no old content is left in the first m_count places.
            if (HasVertexData())
                std::copy(m_vertices.begin(), m_vertices.begin() + m_count, poly.m_vertices);
            else
                std::fill(poly.m_vertices, poly.m_vertices + m_count, KtGeVertex());
        }
    } else {
        // A caller that brings only a point buffer gets no records, so the flags it receives must
        // not promise any.
        poly.m_flags &= ~kHasVertexData;
    }
    return true;
}

void KtDbPoly::Get(KtGePolygon& polygon) const
{
    polygon.SetPointsVertices(m_count, Points(), (m_flags & kHasVertexData) ? Vertices() : nullptr);
    polygon.SetBulgeNormal(normal());
}

bool KtDbPoly::GetPolyArrays(KtGePoint3d*& points, KtGeVertex*& vertices)
{
    // Hands out writable arrays and returns true even for an empty poly, so the caller has to test
    // points for null.
    points = m_points.empty() ? nullptr : m_points.data();
    vertices = HasVertexData() ? m_vertices.data() : nullptr;
    return true;
}

// ---- Simple setters ----------------------------------------------------------------

void KtDbPoly::setNormal(const AcGeVector3d& n)
{
    ClearCache();
    KtEntityChange change(*this);
    m_normal = n;
    ClearCache();
}

void KtDbPoly::setThickness(double t)
{
    KtEntityChange change(*this);
    m_thickness = t;
    ClearCache();
}

void KtDbPoly::SetPolyFlags(std::uint32_t flags)
{
    KtEntityChange change(*this);
    m_flags = flags;
    // The bit cannot be switched on by a flag word alone; it needs records to stand for.
    if (m_vertices.empty())
        m_flags &= ~kHasVertexData;
    m_polyType = PolyFlagToType(m_flags);
    ClearCache();
}

void KtDbPoly::SetWidth(double w)
{
    KtEntityChange change(*this);
    m_width = w;
    // Each record has its own start and end width, which IsConstantWC reads in place of m_width
    // for any poly that is not a curve. Widths set per segment are overwritten here.
    if (HasVertexData())
        for (KtGeVertex& v : m_vertices)
            v.setWidth(w);
    ClearCache();
}

void KtDbPoly::HideAllEdges()
{
    KtEntityChange change(*this);
    // The hidden mark lives in the vertex records, so a poly without them is left as it was.
    if (HasVertexData())
        for (KtGeVertex& v : m_vertices)
            v.flags |= KtGeVertex::kHidden;
    ClearCache();
}

void KtDbPoly::HideHoleEdges()
{
    KtEntityChange change(*this);
    if (HasVertexData()) {
        // Once the first loop header is met, all later vertices belong to holes. With 7 points and
        // a header at index 4, vertices 4 to 6 are hidden and 0 to 3 keep their state.
        bool inHoles = false;
        for (KtGeVertex& v : m_vertices) {
            inHoles = inHoles || v.isLoopHeader();
            if (inHoles)
                v.flags |= KtGeVertex::kHidden;
        }
    }
    ClearCache();
}

int KtDbPoly::NumberHoles() const
{
    if (!HasVertexData())
        return 0;
    int n = 0;
    // The outer loop has no header mark, so the number of headers is the number of holes: one
    // header at index 4 of 7 points gives 1.
    for (const KtGeVertex& v : m_vertices)
        n += v.isLoopHeader() ? 1 : 0;
    return n;
}

bool KtDbPoly::IsConstantWC(double* width) const
{
    // A curve is judged by m_width alone. The width is handed out even when the answer is false
    // because it is zero.
    if (Type() == kTypeCurve) {
        if (width)
            *width = m_width;
        return !(std::fabs(m_width) < kZeroTol);
    }
    const std::size_t n = std::min<std::size_t>(m_count, m_vertices.size());
    if (!HasVertexData() || n == 0)
        return false;
    // The closing record of a closed poly, and the last one of an open poly
    // (which starts no segment), do not count.
    const KtGeVertex& first = m_vertices[0];
    if (!KtGe::IsEqualTo(first.startWidth, first.endWidth))
        return false;
    // The last record is left out: with n = 4, records 1 and 2 are compared with the one before
    // them, and with n = 2 only the first record's own two widths matter.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const KtGeVertex& v = m_vertices[i];
        const KtGeVertex& before = m_vertices[i - 1];
        if (!KtGe::IsEqualTo(v.startWidth, v.endWidth) || !KtGe::IsEqualTo(v.startWidth, before.startWidth) ||
            !KtGe::IsEqualTo(v.endWidth, before.endWidth))
            return false;
    }
    // For these polys a constant width of zero also counts as constant, unlike for a curve.
    if (width)
        *width = first.startWidth;
    return true;
}

// ---- Caches ---------------------------------------------------------------------------

void KtDbPoly::ClearCache()
{
    // The caches are dropped together, since they are all derived from the same points, flags and
    // normal. Calling this twice does no harm, which the setters make use of.
    SetExtentDirty();
    ClearCurvePts();
    DeleteFaceList();
    m_hedron.reset();
    // A failed hedron says something about the old geometry only, so its mark goes along with the
    // hedron itself.
    m_flags &= ~kCacheBits;
    m_planar = -1;
}

void KtDbPoly::SetExtentDirty()
{
    // The entity's own extent is marked first, then m_list, when there is one, is told which
    // member changed.
    m_extent.SetDirty(true);
    if (m_list)
        m_list->SetExtentDirty(this);
}

void KtDbPoly::ClearCurvePts()
{
    m_curvePoints.clear();
    m_curvePoints.shrink_to_fit();
    // Points and tolerance go together: keeping the old tolerance would claim points that have
    // just been released.
    m_curveTolerance = -1.0;
}

void KtDbPoly::DeleteFaceList() { m_faceList.reset(); }

KtGeFacelist2d* KtDbPoly::GetFaceList(unsigned level)
{
    // There is one list per poly. Asking for another level rebuilds it in place, so a pointer from
    // an earlier call then shows the new level, and ClearCache destroys the object behind it.
    if (!m_faceList)
        m_faceList = std::make_unique<KtGeFacelist2d>(this);
    if (!m_faceList->IsBuilt() || m_faceList->Level() != level)
        m_faceList->Build(level);
    return m_faceList.get();
}

// ---- Geometry queries -------------------------------------------------------------------

bool KtDbPoly::IsGeometryValid()
{
    if (m_points.empty() || m_count < 2)
        return false;
    // Coinciding points are refused only when they are all there is; repeated points in a longer
    // poly pass.
    if (m_count == 2 && m_points[0].isEqualTo(m_points[1], KtGe::m_tol))
        return false;
    // A circle is held by exactly two points, while a spline or fitted curve needs at least three:
    // a circle with 3 points and a spline with 2 are both invalid.
    if ((m_flags & kCircle) && m_count != 2)
        return false;
    if ((m_flags & (kSpline | kFitted)) && m_count <= 2)
        return false;
    return true;
}

bool KtDbPoly::isPlanar() const
{
    // The test runs once on a temporary record that borrows the points; later calls return the
    // stored 0 or 1 until ClearCache sets -1 again.
    if (m_planar < 0) {
        KtGePoly poly;
        poly.m_flags = m_flags;
        poly.m_word2 = static_cast<std::uint32_t>(m_polyType);
        poly.m_count = m_count;
        poly.m_points = const_cast<KtGePoint3d*>(Points());
        m_planar = poly.isPlanar() ? 1 : 0;
    }
    return m_planar == 1;
}

bool KtDbPoly::isClockwise() const
{
    // Only a closed poly has a sense of rotation, so an open one answers false, which does not
    // mean counter-clockwise.
    if (!IsClosed() || m_count < 2 || m_points.size() < m_count)
        return false;
    const bool data = HasVertexData();
    double sum = 0.0;
    // Adds the signed term of one segment, using the bulge stored at its start. The term starts at
    // zero, so a segment for which no value is written adds nothing.
    auto add = [&](std::uint32_t from, std::uint32_t to) {
        double term = 0.0;
        CAD_PolySegMeasure(m_points[from], m_points[to], data ? m_vertices[from].bulge : 0.0, nullptr, &term);
        sum += term;
    };
    std::uint32_t prev = 0, loop = 0;
    for (std::uint32_t i = 1; i < m_count; ++i) {
        // A header means that the previous loop has ended, so that loop is closed to its own start
        // and no segment is counted between the two. With 7 points and a header at 4, the segment
        // 3 to 0 is added, then 4 to 5, 5 to 6 and, after the loop, 6 to 4.
        if (data && m_vertices[i].isLoopHeader()) {
            add(prev, loop);
            loop = i;
        } else {
            add(prev, i);
        }
        prev = i;
    }
    add(prev, loop);
    // The sum runs over the outer loop and the holes together, and a sum of exactly zero answers
    // false.
    return sum < 0.0;
}

bool KtDbPoly::Is3D() const
{
    // Flat here means lying at z = 0 with the normal along positive Z. A normal of (0, 0, -1) or
    // points all at z = 5 already count as 3D.
    if (!m_normal.isEqualTo(AcGeVector3d::kZAxis, KtGe::m_tol))
        return true;
    if (std::fabs(m_thickness) >= kZeroTol)
        return true;
    for (std::uint32_t i = 0; i < m_count && i < m_points.size(); ++i)
        if (std::fabs(m_points[i].z) >= kZeroTol)
            return true;
    return false;
}

// ---- Property hooks --------------------------------------------------------------------

int KtDbPoly::HasMaterial() const { return KtGetEntityAidsHost().Is3D() ? 1 : 0; }

// ---- The record ---------------------------------------------------------------------------

void KtDbPoly::Save_CAD3D(KtSaveContext& ctx)
{
    // The order of the writes is the file format: Load_CAD3D reads the fields back one by one in
    // this same order, so a change here needs its match there.
    KtDbEntity::Save_CAD3D(ctx);
    const bool solid = (ctx.GetEntityFlags() & kRec3d) != 0;
    if (solid) {
        ctx.WriteVector3d(m_normal);
        ctx.WriteDouble(m_thickness);
    }
    const bool vertices = HasVertexData();
    // The cache marks say what this copy has built, not what the polyline is.
    const std::uint32_t flags = m_flags & ~kCacheBits;
    // The vertex bit tells the reader whether records follow the points, so it is written only
    // when they really do.
    ctx.WriteULong(vertices ? flags : flags & ~kHasVertexData);
    ctx.WriteInt(m_polyType);
    ctx.WriteULong(m_count);
    ctx.WriteDouble(m_width);
    // Two place-holding words. Load_CAD3D reads and drops both, the second standing where the
    // current segment would be.
    ctx.WriteInt(0);
    ctx.WriteInt(-1);
    for (std::uint32_t i = 0; i < m_count; ++i) {
        // A record that is not 3D loses z, the normal and the thickness; on loading they become 0,
        // the Z axis and 0.
        if (solid)
            ctx.WritePoint3d(m_points[i]);
        else
            ctx.WritePoint2d(AcGePoint2d(m_points[i].x, m_points[i].y));
    }
    if (vertices)
        for (std::uint32_t i = 0; i < m_count; ++i)
            ctx.WriteVertex(m_vertices[i]);
}

void KtDbPoly::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    const bool solid = (load.GetEntityFlags() & kRec3d) != 0;
    if (solid) {
        load.ReadVector3d(m_normal);
        m_thickness = kt_curves::ReadFiniteDouble(load, "thickness");
    } else {
        // Set explicitly, because the object being loaded may hold values from before.
        m_normal = AcGeVector3d::kZAxis;
        m_thickness = 0.0;
    }
    const std::uint16_t version = load.Version();
    if (version < kVersionNoLeadWord)
        (void)load.ReadInt();
    std::uint32_t flags = load.ReadUInt();
    (void)load.ReadInt(); // the stored type: the flags decide it
    const std::uint32_t count = load.ReadUInt();
    m_width = kt_curves::ReadFiniteDouble(load, "width");
    (void)load.ReadInt();
    (void)load.ReadInt(); // the current segment: never restored
    m_currentSeg = -1;
    flags &= ~kSegmentHighlight;
    m_property.SetMode(m_property.Mode() & ~kModeSegmentHighlight);

    // The arrays are sized only for what the record can hold.
    const std::uint64_t pointBytes = solid ? 24 : 16;
    // Worked out in 64 bits, so that even the largest 32-bit count cannot wrap. Ten 3D points with
    // vertex records need 10 * (24 + 32) = 560 bytes, and ten flat ones without need 160.
    const std::uint64_t need = count * (pointBytes + ((flags & kHasVertexData) ? 32 : 0));
    // This stands before the arrays are sized, so a damaged count ends in an error instead of a
    // huge allocation.
    if (need > load.BytesLeft())
        throw PfArchiveError(PfArchiveCause::BadValue, "stream: a polyline with more points than its record holds");
    // Points and records are read into locals, so if the stream fails midway the entity's arrays,
    // count and flags still belong together.
    std::vector<KtGePoint3d> points(count);
    for (KtGePoint3d& p : points) {
        if (solid) {
            load.ReadPoint3d(p);
            if (version <= kVersionFlatZ)
                p.z = 0.0;
        } else {
            load.ReadPoint2d(p);
        }
    }
    std::vector<KtGeVertex> vertices;
    if (flags & kHasVertexData) {
        vertices.resize(count);
        for (KtGeVertex& v : vertices)
            load.ReadVertex(v);
        // An empty array cannot back the bit, and there is no first record to correct.
        if (count == 0)
            flags &= ~kHasVertexData;
        else
            vertices[0].flags &= ~KtGeVertex::kLoopHeader; // the first vertex starts no hole
    }
    m_points = std::move(points);
    m_vertices = std::move(vertices);
    m_count = count;
    m_flags = flags & ~kCacheBits;
    m_polyType = PolyFlagToType(m_flags);
    // Runs only after points, flags and type are in place, since it works on the entity itself.
    // The ClearCache after it then drops everything built for the earlier geometry.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    ClearCache();
}

int KtDbPoly::NextVertex(int index) const
{
    // The smaller of count and array size is the limit, so an index that passes the test below can
    // be used on m_points.
    const int count = static_cast<int>(std::min<std::size_t>(m_count, m_points.size()));
    if (index < 0 || index >= count)
        return -1;
    // The loop walk reads the records only when there is one for every point.
    KtGePoly walk;
    walk.m_flags = m_flags & ~kHasVertexData;
    walk.m_count = static_cast<std::uint32_t>(count);
    if (HasVertexData() && m_vertices.size() >= std::size_t(count)) {
        walk.m_flags |= kHasVertexData;
        walk.m_vertices = const_cast<KtGeVertex*>(m_vertices.data());
    }
    walk.m_points = const_cast<KtGePoint3d*>(m_points.data());
    const int next = walk.findNextVertex(index);
    // The result is checked against the range again, so callers can use any value that is not
    // negative as an index.
    return next >= 0 && next < count ? next : -1;
}

int KtDbPoly::GetSegment(int index, AcGeLineSeg3d& segment, double& bulge) const
{
    const int count = static_cast<int>(std::min<std::size_t>(m_count, m_points.size()));
    // The last point of an open poly starts no segment: with 5 points, indices 0 to 3 are accepted
    // and 4 only when the poly is closed.
    if (index < 0 || index > count - 1 || (!IsClosed() && index == count - 1))
        return 0;
    // A segment runs to the next vertex of its loop: the following one, or
    // at the end of a loop of a closed poly back to that loop's first.
    if (const int next = NextVertex(index); next >= 0)
        segment = AcGeLineSeg3d(m_points[index], m_points[next]);
    // Written even when no next vertex was found, and 0 (a straight line) when the point has no
    // record.
    bulge = HasVertexData() && std::size_t(index) < m_vertices.size() ? m_vertices[index].bulge : 0.0;
    return 1;
}

int KtDbPoly::GetBulge(int index, AcGeCircArc3d& arc) const
{
    const int count = static_cast<int>(std::min<std::size_t>(m_count, m_points.size()));
    if (index < 0 || index >= count || !HasVertexData() || std::size_t(index) >= m_vertices.size())
        return 0;
    const double bulge = m_vertices[index].bulge;
    // Written as a negated comparison so that a bulge that is not a number fails it too; infinity
    // is caught by the second test. isPlanar comes last because it may have to do the work of the
    // first call.
    if (!(std::fabs(bulge) >= KtGeVertex::kBulgeTol) || !std::isfinite(bulge) || !isPlanar())
        return 0;
    const int next = NextVertex(index);
    if (next < 0)
        return 0;
    // Made in a local, so the caller's arc stays untouched when the construction fails.
    AcGeCircArc3d made;
    if (!KtGe::bulgeToArc3d(m_points[index], m_points[next], bulge, m_normal, made))
        return 0;
    arc = made;
    return 1;
}

int KtDbPoly::GetBulge(int index, KtGeCircArc2d& arc) const
{
    AcGeLineSeg3d segment;
    double bulge = 0;
    // NextVertex is asked again because GetSegment can return 1 without having set the segment,
    // and the end points read below would then mean nothing.
    if (!GetSegment(index, segment, bulge) || NextVertex(index) < 0 || !(std::fabs(bulge) > KtGeVertex::kBulgeTol))
        return 0;
    const AcGePoint3d a = segment.startPoint(), b = segment.endPoint();
    return CAD_GeoBulgeToArc(KtGePoint3d(a.x, a.y, a.z), KtGePoint3d(b.x, b.y, b.z), bulge, &arc) == KT_STATUS_OK
               ? 1
               : 0;
}
