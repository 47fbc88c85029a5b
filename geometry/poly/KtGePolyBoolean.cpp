// Booleans of polygons with holes and arcs: operands cleaned, cut into
// segments and made simple, the clip engine on every pair, the result packed
// into one polygon and its arcs rebuilt from the records of the cut.
#include "geometry/poly/KtGePolyBoolean.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/poly/KtGePolyClipUID.h"
#include "geometry/poly/KtGePolyScratch.h"
#include "geometry/poly/KtGePolyTol.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {
using ArcInfo = KtGePolygon::PolyboolArcInfo;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// The arc's own angle of the direction (dx, dy) from its centre, in
// [start angle, start angle + 2 pi).
double AngleOnArc(const AcGeCircArc2d& arc, double dx, double dy)
{
    const AcGeVector2d ref = arc.refVec();
    double cr = ref.x * dy - ref.y * dx;
    if (arc.isClockWise())
        cr = -cr;
    double phi = std::atan2(cr, ref.x * dx + ref.y * dy);
    const double s = arc.startAng();
    while (phi < s)
        phi += kTwoPi;
    while (phi >= s + kTwoPi)
        phi -= kTwoPi;
    return phi;
}

// Whether the XY point lies on the arc: within tol of its circle and inside
// its angular extent (or within tol of one of its ends).
bool OnArc(const AcGeCircArc2d& arc, double x, double y, double tol)
{
    const AcGePoint2d c = arc.center();
    const double dx = x - c.x, dy = y - c.y;
    const double r = std::hypot(dx, dy);
    if (!(std::fabs(r - arc.radius()) <= tol))
        return false;
    if (AngleOnArc(arc, dx, dy) <= arc.endAng())
        return true;
    const AcGePoint2d ps = arc.startPoint(), pe = arc.endPoint();
    return std::hypot(x - ps.x, y - ps.y) <= tol || std::hypot(x - pe.x, y - pe.y) <= tol;
}

// Whether the XY point lies on the straight segments that the record's arc
// was cut into: a point of the cut, or a crossing on one of its chords.
// Within the on-arc tolerance alone lies a whole band around the circle, as
// wide as a cut segment's sagitta (units for a large radius), and a real
// corner of the polygon there would be taken into the arc.
bool OnCut(const ArcInfo& rec, double x, double y)
{
    const AcGeCircArc2d& arc = rec.arc;
    const double r = arc.radius();
    const double half = (rec.stepLength - KtGe::m_tol.equalPoint()) / (2 * r);
    if (!(half > 0.0) || !std::isfinite(half))
        return false;
    const double step = 2 * std::asin(std::min(half, 1.0));
    const double s = arc.startAng(), sweep = arc.endAng() - s;
    const int n = std::max(1, static_cast<int>(std::lround(sweep / step)));
    const AcGePoint2d c = arc.center();
    const double phi = AngleOnArc(arc, x - c.x, y - c.y);
    // The crossings of the clip engine may have been merged with a point
    // up to its merge distance away; far from the origin a few units of the
    // last place count too.
    const double tol = 4 * KtGePolyTol::kClipMerge + 1e-12 * (r + std::fabs(c.x) + std::fabs(c.y));
    // The chord of phi's share of the sweep, and its neighbours (phi on a
    // cut point, or just past either end of the arc, wrapped round).
    const int k = static_cast<int>(std::floor((phi - s) / step));
    for (int j : {k - 1, k, k + 1, n - 1, 0}) {
        if (j < 0 || j >= n)
            continue;
        const AcGeLineSeg2d chord(arc.evalPoint(s + j * step), arc.evalPoint(j + 1 == n ? arc.endAng() : s + (j + 1) * step));
        if (chord.distanceTo(AcGePoint2d(x, y)) <= tol)
            return true;
    }
    return false;
}

bool OnRecord(const ArcInfo& rec, const KtGePoint3d& p)
{
    return OnArc(rec.arc, p.x, p.y, rec.onArcTol) && OnCut(rec, p.x, p.y);
}

KtGePolygon* Copy(const KtGePolygon& p)
{
    return new KtGePolygon(p);
}
} // namespace

KtGePolyBoolean::KtGePolyBoolean() = default;

KtGePolyBoolean::~KtGePolyBoolean() = default;

void KtGePolyBoolean::ResetArcConstructor()
{
    m_arcs.RemoveAll();
    m_arcs.m_matrix.setToIdentity();
    m_outPoints.RemoveAll();
    m_outVertices.RemoveAll();
    m_loopStart = 0;
    m_firstArc = nullptr;
    m_chain.clear();
    m_candidates.clear();
}

int KtGePolyBoolean::ProcessNI(EClipType type, KtGePolygon& first, KtGePolygon& second, KtGePolygonList& list)
{
    KtGePolyClipUID engine;
    return engine.Clip(static_cast<int>(type), first, second, list);
}

int KtGePolyBoolean::Process(EClipType type, const KtGePolygon& first, const KtGePolygon& second, KtGePolygon& out)
{
    ResetArcConstructor();
    KtGePolygon a(first), b(second);
    KtGePolygonList la, lb, result;
    KtGeLineSeg3dArray segments;
    KtGePolygon::PolyboolArcInfoArray* records = m_reconstructArcs != 0 ? &m_arcs : nullptr;
    for (auto [copy, list] : {std::pair{&a, &la}, std::pair{&b, &lb}}) {
        copy->CleanDuplicatePoints();
        copy->ConvertBulgesToSegments(m_maxBulgeSegments, records);
        segments.RemoveAll();
        copy->MakeVisibleList(*list, segments, 0);
    }
    switch (type) {
    case kUnion:
        ProcessUnion(la, lb, result);
        break;
    case kIntersection:
        ProcessIntersection(la, lb, result);
        break;
    case kDifference:
        ProcessDifference(la, lb, result);
        break;
    default:
        break;
    }
    int r = 0;
    if (m_gaveUp)
        result.Purge(); // a part of the answer is no answer: out stays as it was
    m_gaveUp = false;
    if (!result.IsEmpty()) {
        const bool arcs = m_reconstructArcs != 0 && m_arcs.GetSize() > 0;
        if (result.GetCount() == 1) {
            if (arcs)
                MakePolygonWithArcs(result.GetHead(), &out);
            else
                out = *result.GetHead();
        } else if (arcs) {
            KtGePolygon packed;
            MakePolygonFromList(packed, result);
            MakePolygonWithArcs(&packed, &out);
        } else {
            // Packed in place: the pieces of a difference make a large
            // polygon, not worth a copy.
            out = KtGePolygon();
            MakePolygonFromList(out, result);
        }
        r = 1;
    }
    result.Purge();
    la.Purge();
    lb.Purge();
    ResetArcConstructor();
    return r;
}

int KtGePolyBoolean::Clip(KtGePolyClipUID& engine, int type, KtGePolygon& a, KtGePolygon& b, KtGePolygonList& out)
{
    if (m_gaveUp)
        return 0;
    const int r = engine.Clip(type, a, b, out);
    m_gaveUp = engine.GaveUp() != 0;
    return r;
}

int KtGePolyBoolean::ProcessIntersection(KtGePolygonList& first, KtGePolygonList& second, KtGePolygonList& result)
{
    m_gaveUp = false;
    KtGePolyClipUID engine;
    for (KtGePolygon* b : second)
        for (KtGePolygon* a : first)
            Clip(engine, KtGePolyClipUID::kIntersection, *a, *b, result);
    return 1;
}

int KtGePolyBoolean::ProcessUnion(KtGePolygonList& first, KtGePolygonList& second, KtGePolygonList& result)
{
    m_gaveUp = false;
    KtGePolyClipUID engine;
    std::vector<KtGePolygon*> pending(second.begin(), second.end());
    std::vector<KtGePolygon*> merged, untouched;
    // The polygons to merge in turn: those of the first list (the caller's),
    // then every further polygon a union came back with (owned). An outline
    // that pinches to a point comes back as several polygons, and each is
    // part of the union; each goes on to meet the others like a polygon of
    // the first list.
    struct Work {
        KtGePolygon* polygon;
        bool owned;
    };
    std::vector<Work> work;
    for (KtGePolygon* a : first)
        work.push_back({a, false});
    // Pieces of one union touch at points only, which the engine does not
    // count as meeting; should it ever keep answering with pieces, those
    // past this bound are kept as they came, so that the merging ends.
    const size_t maxWork = 4 * (work.size() + pending.size()) + 64;
    std::vector<KtGePolygon*> kept;
    // Replaces current by the union's first polygon; a current that was
    // itself a union result is freed.
    auto unite = [&](KtGePolygon*& current, bool& owned, KtGePolygon& other) {
        KtGePolygonList out;
        if (Clip(engine, KtGePolyClipUID::kUnion, *current, other, out) == 0 || out.IsEmpty()) {
            out.Purge();
            return false;
        }
        KtGePolygon* next = out.RemoveHead();
        while (!out.IsEmpty()) {
            KtGePolygon* piece = out.RemoveHead();
            if (work.size() < maxWork) {
                work.push_back({piece, true});
            } else {
                kept.push_back(piece);
            }
        }
        if (owned)
            delete current;
        current = next;
        owned = true;
        return true;
    };
    for (size_t w = 0; w < work.size(); ++w) {
        KtGePolygon* current = work[w].polygon;
        bool owned = work[w].owned;
        bool fresh = owned; // a piece of a union is a union result already
        for (size_t i = 0; i < pending.size();) {
            if (unite(current, owned, *pending[i])) {
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                fresh = true;
            } else {
                ++i;
            }
        }
        for (size_t i = 0; i < merged.size();) {
            if (unite(current, owned, *merged[i])) {
                delete merged[i];
                merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i));
                fresh = true;
            } else {
                ++i;
            }
        }
        (fresh ? merged : untouched).push_back(current);
    }
    merged.insert(merged.end(), kept.begin(), kept.end());
    if (merged.empty())
        return 0;
    for (KtGePolygon* m : merged)
        result.AddTail(m);
    for (KtGePolygon* u : untouched)
        result.AddTail(Copy(*u));
    for (KtGePolygon* p : pending)
        result.AddTail(Copy(*p));
    return 1;
}

int KtGePolyBoolean::ProcessDifference(KtGePolygonList& first, KtGePolygonList& second, KtGePolygonList& result)
{
    m_gaveUp = false;
    KtGePolyClipUID engine;
    bool changed = false;
    std::vector<KtGePolygon*> untouched;
    for (KtGePolygon* b : second) {
        std::vector<KtGePolygon*> pieces{b};
        bool whole = true;
        for (KtGePolygon* a : first) {
            if (pieces.empty())
                break;
            bool hit = false;
            std::vector<KtGePolygon*> next, cut;
            for (KtGePolygon* y : pieces) {
                KtGePolygonList out;
                if (Clip(engine, KtGePolyClipUID::kDifference, *a, *y, out) != 0) {
                    for (KtGePolygon* p : out)
                        next.push_back(p);
                    out.RemoveAll();
                    hit = changed = true;
                    cut.push_back(y);
                } else {
                    out.Purge();
                    if (!whole)
                        next.push_back(y);
                }
            }
            if (!whole) {
                for (KtGePolygon* y : cut)
                    delete y;
                pieces.swap(next);
            } else if (hit) {
                whole = false; // b itself belongs to the caller
                pieces.swap(next);
            } else {
                for (KtGePolygon* p : next)
                    delete p;
            }
        }
        if (whole)
            untouched.push_back(b);
        else
            for (KtGePolygon* p : pieces)
                result.AddTail(p);
    }
    if (changed)
        for (KtGePolygon* u : untouched)
            result.AddTail(Copy(*u));
    return changed ? 1 : 0;
}

int KtGePolyBoolean::MakePolygonFromList(KtGePolygon& out, KtGePolygonList& list)
{
    if (list.GetCount() == 1) {
        out = *list.GetHead();
        return 1;
    }
    const ktpoly::ScratchLease<ktpoly::PointTables> lease;
    std::vector<KtGePoint3d>& pts = lease->pts;
    std::vector<KtGeVertex>& verts = lease->verts;
    // Sized once: a difference can come back in hundreds of pieces.
    size_t total = 0;
    for (const KtGePolygon* p : list)
        total += p->NumberPoints();
    pts.reserve(total);
    verts.reserve(total);
    for (const KtGePolygon* p : list) {
        const size_t at = pts.size();
        pts.insert(pts.end(), p->Points(), p->Points() + p->NumberPoints());
        if (p->Vertices() != nullptr)
            verts.insert(verts.end(), p->Vertices(), p->Vertices() + p->NumberPoints());
        else
            verts.resize(pts.size());
        if (at < verts.size())
            verts[at].flags |= KtGeVertex::kLoopHeader;
    }
    out.SetPointsVertices(static_cast<unsigned>(pts.size()), pts.data(), verts.data());
    if (!list.IsEmpty())
        out.SetBulgeNormal(list.GetHead()->BulgeNormal());
    return 1;
}

int KtGePolyBoolean::MakePolygonList(KtGePolygonList& list, KtGePoint3d* points, int* loopCounts, void*, int n)
{
    unsigned total = 0;
    for (int k = 0; k < n; ++k)
        total += loopCounts[k] > 0 ? static_cast<unsigned>(loopCounts[k]) : 0u;
    std::vector<KtGeVertex> verts;
    KtGePoly poly;
    poly.m_count = total;
    poly.m_points = points;
    poly.m_flags = KtGePoly::kBooleanLoops;
    if (n > 1) {
        verts.resize(total);
        unsigned at = 0;
        for (int k = 0; k < n; ++k) {
            if (at < total)
                verts[at].flags = KtGeVertex::kLoopHeader;
            at += loopCounts[k] > 0 ? static_cast<unsigned>(loopCounts[k]) : 0u;
        }
        poly.m_vertices = verts.data();
        poly.m_flags |= KtGePoly::kHasVertexData;
    }
    KtGePolygon::MakePolygonsFromPoly(poly, list);
    return 1;
}

// ---- Arc reconstruction.

int KtGePolyBoolean::InitArcNodeSequence(KtGePoint3d* p)
{
    m_chain.clear();
    m_candidates.clear();
    for (int i = 0; i < m_arcs.GetSize(); ++i)
        if (OnRecord(m_arcs[i], *p))
            m_candidates.push_back(&m_arcs[i]);
    if (m_candidates.empty())
        return 0;
    m_chain.push_back(p);
    return 1;
}

int KtGePolyBoolean::IsPointOnArcList(KtGePoint3d* p, int& continues)
{
    continues = 0;
    if (m_chain.empty())
        return 0;
    const double d = m_chain.back()->distanceTo(*p);
    KtGePolygon::PolyboolArcInfoList kept;
    for (ArcInfo* rec : m_candidates)
        if (!(rec->stepLength < d) && OnRecord(*rec, *p))
            kept.push_back(rec);
    if (kept.empty())
        return 0; // the candidates stay as they were
    m_candidates.swap(kept);
    m_chain.push_back(p);
    continues = 1;
    return 1;
}

int KtGePolyBoolean::IsPointOnArc(const KtGePoint3d& p, double d, KtGePolygon::PolyboolArcInfo* rec) const
{
    if (rec == nullptr || rec->stepLength < d)
        return 0;
    return OnRecord(*rec, p) ? 1 : 0;
}

int KtGePolyBoolean::SimilarArcs(const KtGePolygon::PolyboolArcInfo* a, const KtGePolygon::PolyboolArcInfo* b)
{
    if (a == b)
        return 1;
    if (a == nullptr || b == nullptr)
        return 0;
    const KtGePoint2d ca(a->arc.center().x, a->arc.center().y);
    return ca.IsEqualTo(b->arc.center(), KtGe::m_tol)
            && std::fabs(a->arc.radius() - b->arc.radius()) < KtGe::m_tol.equalPoint()
        ? 1
        : 0;
}

int KtGePolyBoolean::IsArcSegClockwise2d(const AcGePoint2d& centre, const AcGePoint2d& p1, const AcGePoint2d& p2)
{
    const double a1 = KtGeAngle::Angle(p1 - centre), a2 = KtGeAngle::Angle(p2 - centre);
    double d = a2 - a1;
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    return d < 0 ? 1 : 0;
}

KtGePolygon::PolyboolArcInfo* KtGePolyBoolean::ReconstructArc(double& bulge, KtGePoint3d& start, KtGePoint3d& end)
{
    if (m_chain.size() < 2 || m_candidates.empty())
        return nullptr;
    ArcInfo* first = m_candidates.front();
    for (ArcInfo* rec : m_candidates)
        if (!SimilarArcs(first, rec))
            return nullptr;
    AcGeCircArc2d arc = first->arc;
    const AcGePoint2d c = arc.center();
    auto xy = [](const KtGePoint3d* p) { return AcGePoint2d(p->x, p->y); };
    const bool cw = IsArcSegClockwise2d(c, xy(m_chain[0]), xy(m_chain[1])) != 0;
    AcGePoint2d f = xy(m_chain.front()), l = xy(m_chain.back());
    if (cw)
        std::swap(f, l); // built counter-clockwise from the last point to the first
    if (!(arc.startPoint().isEqualTo(f, AcGeContext::gTol) && arc.endPoint().isEqualTo(l, AcGeContext::gTol))) {
        double s;
        if (arc.startPoint().isEqualTo(f, AcGeContext::gTol)) {
            s = KtGeAngle::Angle(arc.refVec()) + arc.startAng();
            if (s > kTwoPi)
                s -= kTwoPi;
        } else {
            s = KtGeAngle::Angle(f - c);
        }
        const double sweep =
            KtGeAngle::Angle(AcGePoint2d(0, 0), AcGePoint2d(0, 0) + (f - c), AcGePoint2d(0, 0) + (l - c));
        arc.set(c, arc.radius(), s, s + sweep, AcGeVector2d(1, 0), false);
    }
    const AcGePoint2d ps = arc.startPoint(), pe = arc.endPoint();
    const double z = m_chain[0]->z;
    start = KtGePoint3d(ps.x, ps.y, z);
    end = KtGePoint3d(pe.x, pe.y, z);
    bulge = std::tan((arc.endAng() - arc.startAng()) / 4);
    if (cw) {
        std::swap(start, end);
        bulge = -bulge;
    }
    return first;
}

KtGePolygon::PolyboolArcInfo* KtGePolyBoolean::BuildArcEdge(int, KtGeVertex& v)
{
    double bulge = 0.0;
    KtGePoint3d s, e;
    ArcInfo* rec = ReconstructArc(bulge, s, e);
    if (rec != nullptr) {
        KtGeVertex w = v;
        w.bulge = bulge;
        m_outPoints.Add(s);
        m_outVertices.Add(w);
        m_arcEnd = e;
    } else {
        for (KtGePoint3d* p : m_chain) {
            m_outPoints.Add(*p);
            m_outVertices.Add(v);
            v.flags &= ~KtGeVertex::kLoopHeader;
        }
    }
    v.flags &= ~KtGeVertex::kLoopHeader;
    v.bulge = 0.0;
    return rec;
}

int KtGePolyBoolean::MakePolygonWithArcs(const KtGePolygon* source, KtGePolygon* out)
{
    if (source == nullptr || out == nullptr)
        return 0;
    if (m_arcs.GetSize() == 0) {
        *out = *source;
        return 1;
    }
    const AcGeMatrix3d m = m_arcs.m_matrix;
    KtGePolygon copy = *source * m;
    m_outPoints.RemoveAll();
    m_outVertices.RemoveAll();
    m_chain.clear();
    m_candidates.clear();
    if (copy.NumberPoints() == 0) {
        *out = KtGePolygon();
        return 1;
    }
    const double z0 = copy.Point(0)->z;
    KtGeVertex v;
    CUIntArray counts;
    copy.GetLoopCounts(counts);
    const bool loops = counts.GetSize() > 1;
    KtGePoint3d* pts = copy.Points();
    unsigned b = 0;
    auto plain = [&](const KtGePoint3d& p, double z) {
        m_outPoints.Add(KtGePoint3d(p.x, p.y, z));
        m_outVertices.Add(v);
        v.flags &= ~KtGeVertex::kLoopHeader;
    };
    for (int k = 0; k < counts.GetSize(); ++k) {
        const unsigned n = counts[k];
        m_chain.clear();
        m_candidates.clear();
        if (loops)
            v.flags |= KtGeVertex::kLoopHeader;
        m_loopStart = m_outPoints.GetSize();
        m_firstArc = nullptr;
        int cont = 0;
        for (unsigned i = 0; i < n; ++i) {
            KtGePoint3d* p = &pts[b + i];
            if (!m_chain.empty()) {
                if (IsPointOnArcList(p, cont) != 0)
                    continue;
                KtGePoint3d* prev = m_chain.back();
                const bool firstOut = m_outPoints.GetSize() == m_loopStart;
                ArcInfo* rec = BuildArcEdge(0, v);
                m_chain.clear();
                if (rec != nullptr) {
                    if (firstOut)
                        m_firstArc = rec;
                    // The arc's end starts the next element.
                    if (InitArcNodeSequence(prev) != 0) {
                        if (IsPointOnArcList(p, cont) != 0)
                            continue;
                        plain(m_arcEnd, prev->z);
                        m_chain.clear();
                    }
                }
            }
            if (InitArcNodeSequence(p) == 0)
                plain(*p, z0);
        }
        if (!m_chain.empty()) {
            KtGePoint3d* firstPt = &pts[b];
            KtGePoint3d* lastPt = &pts[b + n - 1];
            const bool nothingYet = m_outPoints.GetSize() == 0 || m_outPoints.GetSize() == m_loopStart;
            if (nothingYet || IsPointOnArcList(firstPt, cont) == 0) {
                const int before = m_outPoints.GetSize();
                ArcInfo* rec = BuildArcEdge(0, v);
                m_chain.clear();
                ArcInfo* fa = m_firstArc;
                if (fa != nullptr && lastPt->distanceTo(*firstPt) <= fa->stepLength && OnRecord(*fa, *lastPt)) {
                    // The closing segment lies on the first arc: widen it.
                    const double d = lastPt->distanceTo(*firstPt);
                    const double r = fa->arc.radius();
                    KtGeVertex& fv = m_outVertices[m_loopStart];
                    const double half = std::asin(std::min(1.0, d / (2 * r))) / 2;
                    fv.bulge = std::tan(std::atan(fv.bulge) + (fv.bulge > 0 ? half : -half));
                    m_outPoints[m_loopStart] = KtGePoint3d(lastPt->x, lastPt->y, m_outPoints[m_loopStart].z);
                    // Emitted as plain points, the chain already ends with
                    // that point: it is not kept twice.
                    if (rec == nullptr && m_outPoints.GetSize() > before && m_outPoints.GetSize() - 1 > m_loopStart) {
                        m_outPoints.RemoveAt(m_outPoints.GetSize() - 1);
                        m_outVertices.RemoveAt(m_outVertices.GetSize() - 1);
                    }
                } else if (rec != nullptr) {
                    plain(m_arcEnd, lastPt->z);
                }
            } else {
                bool joined = false;
                if (m_firstArc != nullptr && m_outPoints.GetSize() - m_loopStart > 1) {
                    double bulge = 0.0;
                    KtGePoint3d s, e;
                    ArcInfo* rec = ReconstructArc(bulge, s, e);
                    if (rec != nullptr && SimilarArcs(rec, m_firstArc)) {
                        KtGeVertex& fv = m_outVertices[m_loopStart];
                        fv.bulge = std::tan(std::atan(fv.bulge) + std::atan(bulge));
                        m_outPoints[m_loopStart] = s;
                        joined = true;
                    }
                }
                if (!joined) {
                    const int before = m_outPoints.GetSize();
                    // Emitted as plain points the chain ends on the loop's
                    // first point, which the loop already holds.
                    if (BuildArcEdge(0, v) == nullptr && m_outPoints.GetSize() > before
                        && m_outPoints.GetSize() - 1 > m_loopStart) {
                        m_outPoints.RemoveAt(m_outPoints.GetSize() - 1);
                        m_outVertices.RemoveAt(m_outVertices.GetSize() - 1);
                    }
                }
                m_chain.clear();
            }
        }
        b += n;
    }
    out->SetPointsVertices(static_cast<unsigned>(m_outPoints.GetSize()), m_outPoints.GetData(), m_outVertices.GetData());
    out->SetBulgeNormal(AcGeVector3d(0, 0, 1));
    *out *= m.inverse();
    m_chain.clear();
    m_candidates.clear();
    return 1;
}
