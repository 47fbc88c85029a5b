// The clip engine: one table of edges of both operands, split at every
// contact, labelled, selected and chained into loops.
#include "geometry/poly/KtGePolyClipUID.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/poly/KtGePolyIndex.h"
#include "geometry/poly/KtGePolyScratch.h"
#include "geometry/poly/KtGePolyTol.h"

namespace {
// Points closer than this in both x and y are one point of the table.
constexpr double kMergeDistance = KtGePolyTol::kClipMerge;
// The piece limit bounds the pieces, not the pairs tested among them: edges
// that keep splitting each other (huge or degenerate coordinates) would
// test for hours. Past this many pair tests (at least, or this many per
// input point) the call fails like the limit; honest operands test a few
// dozen pairs per point.
constexpr long long kMinPairBudget = 1000000;
constexpr long long kPairBudgetPerPoint = 64;
// The grid's cells and entries looked at for those pairs, by the same
// budget: an honest query looks at a few cells per pair it finds, a long
// piece over a crowded grid at many.
constexpr long long kGridLooksPerPair = 16;
// An outer loop whose doubled area is below this is no area at all.
constexpr double kDegenerateArea2 = KtGePolyTol::kMinArea;
// The pieces of one edge lie one after the other along it, so a split never
// lands on a point that already ends a piece of the same edge: when it does,
// rounding has the pieces overlapping and splitting each other in circles
// (coordinates far beyond what the merge distance can tell apart), which
// would only end at the pair budget. Past this many such splits the call
// fails as at the budget; a stray one of rounding is let through.
constexpr int kMaxPathRevisits = 32;

uint64_t PairKey(int a, int b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Entries grouped by a key of their two ends, each group in table order.
class PairGroups {
public:
    template <class KeyOf>
    void Build(int n, KeyOf keyOf)
    {
        std::vector<std::pair<uint64_t, int>>& keyed = m_keyed;
        keyed.clear();
        keyed.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keyed.emplace_back(keyOf(i), i);
        std::sort(keyed.begin(), keyed.end());
        m_sorted.resize(keyed.size());
        m_first.assign(static_cast<size_t>(n), 0);
        m_last.assign(static_cast<size_t>(n), 0);
        size_t g = 0;
        for (size_t k = 0; k < keyed.size(); ++k) {
            m_sorted[k] = keyed[k].second;
            if (k == 0 || keyed[k].first != keyed[k - 1].first)
                g = k;
            m_first[static_cast<size_t>(keyed[k].second)] = static_cast<int>(g);
        }
        for (size_t k = keyed.size(); k-- > 0;) {
            const bool end = k + 1 == keyed.size() || keyed[k].first != keyed[k + 1].first;
            m_last[static_cast<size_t>(keyed[k].second)] =
                end ? static_cast<int>(k + 1) : m_last[static_cast<size_t>(keyed[k + 1].second)];
        }
    }
    // The entries sharing i's key, i included, in table order.
    const int* begin(int i) const { return m_sorted.data() + m_first[static_cast<size_t>(i)]; }
    const int* end(int i) const { return m_sorted.data() + m_last[static_cast<size_t>(i)]; }
    size_t Capacity() const
    {
        return m_keyed.capacity() * sizeof(m_keyed[0])
            + (m_sorted.capacity() + m_first.capacity() + m_last.capacity()) * sizeof(int);
    }

private:
    std::vector<std::pair<uint64_t, int>> m_keyed;
    std::vector<int> m_sorted, m_first, m_last;
};

// A set of keys (never all ones) in one open-addressed table, kept from
// call to call without taking memory again.
class KeySet {
public:
    void Clear()
    {
        if (m_count != 0)
            std::fill(m_slots.begin(), m_slots.end(), kEmpty);
        m_count = 0;
    }
    // Whether the key was new.
    bool Insert(uint64_t key)
    {
        if (2 * (m_count + 1) > m_slots.size())
            Grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Slot(key) & mask;; i = (i + 1) & mask) {
            if (m_slots[i] == key)
                return false;
            if (m_slots[i] == kEmpty) {
                m_slots[i] = key;
                ++m_count;
                return true;
            }
        }
    }
    size_t Capacity() const { return m_slots.capacity() * sizeof(uint64_t); }

private:
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    static size_t Slot(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20); }
    void Grow()
    {
        std::vector<uint64_t> old(std::max<size_t>(64, 2 * m_slots.size()), kEmpty);
        old.swap(m_slots);
        m_count = 0;
        for (uint64_t k : old)
            if (k != kEmpty)
                Insert(k);
    }
    std::vector<uint64_t> m_slots;
    size_t m_count = 0;
};
} // namespace

// The tables of a call, kept for the thread's next call (ktpoly::ScratchLease).
struct KtGePolyClipUID::Work {
    ktpoly::MergedPoints points{kMergeDistance};
    UID_EDGE_ARRAY edges;  // the edge table: the second operand's edges, then the first's pieces
    UID_EDGE_ARRAY pieces; // the first operand's pieces while they are split
    UID_EDGE_ARRAY table;  // a copy of the edge table, for a second selection
    CUIntArray secondMap;  // the second operand's point numbers to table indices
    ktpoly::SegmentGrid grid;
    std::vector<int> candidates;
    ktpoly::PointLocator in1, in2; // where points lie against the first and the second operand
    ktpoly::PointLocator::Scratch locatorScratch;
    PairGroups byPair;
    std::vector<unsigned> loops1, loops2; // the operands' loop bounds
    // The loop assembler's.
    std::vector<int> fromStart, fromList, fill, loopPoints, loopSizes, chain, chainPoints, visit;
    std::vector<uint32_t> visitStamp, usedStamp;
    // The points ending a piece of the first operand's edge being split:
    // marked with that edge's number.
    std::vector<uint32_t> onPath;
    uint32_t pathMark = 0;
    // Per entry of the edge table while it is split: the second operand's
    // edge it is a piece of; per such edge, its ends; and the points (paired
    // with the edge's number) the edge has been split at.
    std::vector<int> edgeOrigin, originStart, originEnd;
    KeySet edgeSplits;
    int revisits = 0;
    int counter = 0;
    long long pairTests = 0;
    long long pairBudget = 0;
    long long gridLooks = 0;
    bool tooMany = false;

    const KtGePoint3d& P(int i) const { return points.Points()[static_cast<size_t>(i)]; }
    void Reset()
    {
        points.Clear();
        edges.RemoveAll();
        pieces.RemoveAll();
        table.RemoveAll();
        secondMap.RemoveAll();
        candidates.clear();
        edgeOrigin.clear();
        originStart.clear();
        originEnd.clear();
        edgeSplits.Clear();
        revisits = 0;
        counter = 0;
        pairTests = pairBudget = gridLooks = 0;
        tooMany = false;
    }
    // About the bytes its tables hold.
    size_t Capacity() const
    {
        auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
        const size_t entry = sizeof(UID_EDGE);
        return points.Capacity() + grid.Capacity() + in1.Capacity() + in2.Capacity() + byPair.Capacity()
            + entry * static_cast<size_t>(edges.GetSize() + pieces.GetSize() + table.GetSize())
            + bytes(candidates) + bytes(locatorScratch.slabRange) + bytes(locatorScratch.throughRange)
            + bytes(locatorScratch.border) + bytes(locatorScratch.all) + bytes(locatorScratch.cross)
            + bytes(locatorScratch.order) + bytes(locatorScratch.orderTmp) + bytes(locatorScratch.at)
            + bytes(locatorScratch.bits) + bytes(locatorScratch.bitsTmp) + bytes(fromStart) + bytes(fromList)
            + bytes(fill) + bytes(loopPoints) + bytes(loopSizes) + bytes(chain) + bytes(chainPoints) + bytes(visit)
            + bytes(visitStamp) + bytes(usedStamp) + bytes(onPath) + bytes(edgeOrigin) + bytes(originStart)
            + bytes(originEnd) + edgeSplits.Capacity();
    }
};

namespace {
using Edge = KtGePolyClipUID::UID_EDGE;


void LoopBounds(const KtGePolygon& p, std::vector<unsigned>& starts)
{
    CUIntArray counts;
    p.GetLoopCounts(counts);
    starts.assign(1, 0u);
    for (int k = 0; k < counts.GetSize(); ++k)
        starts.push_back(starts.back() + counts[k]);
}

bool AllFinite(const KtGePolygon& p)
{
    const KtGePoint3d* pts = p.Points();
    for (unsigned i = 0; i < p.NumberPoints(); ++i)
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y) || !std::isfinite(pts[i].z))
            return false;
    return true;
}
} // namespace

int KtGePolyClipUID::OrientLoops(KtGePolygon& polygon)
{
    std::vector<unsigned> s;
    LoopBounds(polygon, s);
    KtGePoint3d* pts = polygon.Points();
    int result = 1;
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const unsigned b = s[k], e = s[k + 1];
        double sum = 0.0;
        for (unsigned i = b; i < e; ++i) {
            const KtGePoint3d& p = pts[i == b ? e - 1 : i - 1];
            sum += (p.x - pts[i].x) * (p.y + pts[i].y);
        }
        if (k == 0 && !(std::fabs(sum) >= kDegenerateArea2))
            return 0;
        if (k == 0 ? sum < 0.0 : sum > 0.0) {
            std::reverse(pts + b, pts + e);
            result = -1;
        }
    }
    return s.size() > 1 ? result : 0;
}

int KtGePolyClipUID::AddMergedPoint(Work& w, const KtGePoint3d& p)
{
    return w.points.FindOrAppend(p);
}

int KtGePolyClipUID::LiesBetween(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c)
{
    const double dx = b.x - c.x, dy = b.y - c.y;
    double ab, bb;
    if (std::fabs(dx) > std::fabs(dy)) {
        ab = a.x - c.x;
        bb = dx;
    } else {
        ab = a.y - c.y;
        bb = dy;
    }
    const bool sameSign = ab == 0.0 || (ab > 0.0) == (bb > 0.0);
    return sameSign && std::fabs(ab) <= std::fabs(bb) ? 1 : 0;
}

int KtGePolyClipUID::ClassifyEdge(const Work& w, const UID_EDGE& e, const KtGePolygon& polygon)
{
    const KtGePoint3d& a = w.P(e.start);
    const KtGePoint3d& b = w.P(e.end);
    const int r = polygon.IsPointInOutEdge(AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2));
    if (r != KtGePolygon::kOnEdge)
        return r;
    for (const KtGePoint3d* q : {&a, &b}) {
        const int t = polygon.IsPointInOutEdge(AcGePoint2d(q->x, q->y));
        if (t != KtGePolygon::kOnEdge)
            return t;
    }
    return KtGePolygon::kOnEdge;
}

namespace {
// The classification of every entry, with each operand's point location
// indexed once for the whole table.
int ClassifyIndexed(const KtGePolyClipUID::Work& w, const Edge& e, const ktpoly::PointLocator& other)
{
    const KtGePoint3d& a = w.P(e.start);
    const KtGePoint3d& b = w.P(e.end);
    const int r = other.Locate(AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2));
    if (r != KtGePolygon::kOnEdge)
        return r;
    for (const KtGePoint3d* q : {&a, &b}) {
        const int t = other.Locate(AcGePoint2d(q->x, q->y));
        if (t != KtGePolygon::kOnEdge)
            return t;
    }
    return KtGePolygon::kOnEdge;
}
} // namespace

int KtGePolyClipUID::BuildEdgeTable(Work& w, KtGePolygon& first, KtGePolygon& second)
{
    std::vector<unsigned>& s2 = w.loops2;
    std::vector<unsigned>& s1 = w.loops1;
    LoopBounds(second, s2);
    LoopBounds(first, s1);
    const KtGePoint3d* p2 = second.Points();
    const KtGePoint3d* p1 = first.Points();

    // The grid spans both operands; crossings lie inside it but for the
    // test's small slack past segment ends, which its margins cover. Cells
    // for about a quarter of an edge each: edges of a long outline lie in a
    // band across it, not spread over it.
    const KtGeExtent& e1 = first.Extent();
    const KtGeExtent& e2 = second.Extent();
    w.grid.Reset(std::min(e1.Min().x, e2.Min().x), std::min(e1.Min().y, e2.Min().y),
        std::max(e1.Max().x, e2.Max().x), std::max(e1.Max().y, e2.Max().y),
        4 * (static_cast<size_t>(first.NumberPoints()) + second.NumberPoints()));

    w.pairBudget = std::max(kMinPairBudget,
        kPairBudgetPerPoint * (static_cast<long long>(first.NumberPoints()) + second.NumberPoints()));
    // The operands' points and about as many crossings again; the cells'
    // table for the points and a quarter more (it grows past them), as the
    // crossings of honest operands are a few per hundred points.
    const size_t operandPoints = static_cast<size_t>(first.NumberPoints()) + second.NumberPoints();
    w.points.Reserve(2 * operandPoints, operandPoints + operandPoints / 4);
    w.secondMap.SetSize(static_cast<int>(second.NumberPoints()));
    for (unsigned i = 0; i < second.NumberPoints(); ++i)
        w.secondMap[static_cast<int>(i)] =
            static_cast<unsigned>(MergeSwitch() != 0 ? w.points.Append(p2[i]) : AddMergedPoint(w, p2[i]));

    auto addEdge = [&](int a, int b) {
        UID_EDGE e;
        e.source = 1;
        e.start = a;
        e.end = b;
        const int id = w.edges.Add(e);
        w.edgeOrigin.push_back(static_cast<int>(w.originEnd.size()));
        w.originStart.push_back(a);
        w.originEnd.push_back(b);
        const KtGePoint3d &pa = w.P(a), &pb = w.P(b);
        w.grid.Insert(id, pa.x, pa.y, pb.x, pb.y);
        return id;
    };
    // A split at a point already on the same edge's way (see
    // kMaxPathRevisits).
    auto revisit = [&]() {
        if (++w.revisits > kMaxPathRevisits)
            w.tooMany = true;
    };
    auto markOnPath = [&](int p) {
        const size_t i = static_cast<size_t>(p);
        if (w.onPath.size() <= i)
            w.onPath.resize(std::max(i + 1, 2 * w.onPath.size()), 0);
        const bool again = w.onPath[i] == w.pathMark;
        w.onPath[i] = w.pathMark;
        return again;
    };
    for (size_t k = 0; k + 1 < s2.size(); ++k) {
        const unsigned b = s2[k], e = s2[k + 1];
        for (unsigned i = b; i < e; ++i) {
            const int a = static_cast<int>(w.secondMap[static_cast<int>(i == b ? e - 1 : i - 1)]);
            const int c = static_cast<int>(w.secondMap[static_cast<int>(i)]);
            if (a != c)
                addEdge(a, c);
        }
    }

    // Splits: a piece keeps its start and gets p as end, the rest follows as
    // a new entry of the same table. Returns the new entry's index.
    auto splitPiece = [&](int ai, int p, int status, int direction) {
        UID_EDGE n;
        n.start = p;
        n.end = w.pieces[ai].end;
        n.status = status;
        n.direction = direction;
        w.pieces[ai].end = p;
        if (markOnPath(p))
            revisit();
        const int id = w.pieces.Add(n);
        if (w.pieces.GetSize() >= kMaxPieces)
            w.tooMany = true;
        return id;
    };
    auto splitEdge = [&](int bi, int p, int status, int direction) {
        UID_EDGE n;
        n.source = 1;
        n.start = p;
        n.end = w.edges[bi].end;
        n.status = status;
        n.direction = direction;
        w.edges[bi].end = p;
        const int origin = w.edgeOrigin[static_cast<size_t>(bi)];
        const size_t o = static_cast<size_t>(origin);
        if (p == w.originStart[o] || p == w.originEnd[o] || !w.edgeSplits.Insert(PairKey(origin, p)))
            revisit();
        const KtGePoint3d &pa = w.P(w.edges[bi].start), &pb = w.P(p);
        // The shortened edge's box can reach a little past its old one.
        w.grid.Insert(bi, pa.x, pa.y, pb.x, pb.y);
        const int id = w.edges.Add(n);
        w.edgeOrigin.push_back(origin);
        // The second operand's edges split without bound as well; the same
        // limit keeps the pair tests from running away.
        if (w.edges.GetSize() >= kMaxPieces)
            w.tooMany = true;
        const KtGePoint3d &qa = w.P(p), &qb = w.P(n.end);
        w.grid.Insert(id, qa.x, qa.y, qb.x, qb.y);
        return id;
    };
    auto share = [](UID_EDGE& x, int direction) {
        x.status = 2;
        x.direction = direction;
    };
    auto sameWay = [&](int a0, int a1, int b0, int b1) {
        const KtGePoint3d &u = w.P(a0), &d = w.P(a1), &g = w.P(b0), &q = w.P(b1);
        return (d.x - u.x) * (q.x - g.x) + (d.y - u.y) * (q.y - g.y) > 0.0 ? 1 : 0;
    };

    // One piece against one edge, by the segment test's status.
    auto test = [&](int ai, int bi) {
        const int u = w.pieces[ai].start, d = w.pieces[ai].end;
        const int g = w.edges[bi].start, q = w.edges[bi].end;
        const KtGePoint3d &U = w.P(u), &D = w.P(d), &G = w.P(g), &Q = w.P(q);
        double x = 0.0, y = 0.0;
        const int st = KtGePolygon::SegLineLineInt(U.x, U.y, D.x, D.y, G.x, G.y, Q.x, Q.y, &x, &y);
        switch (st) {
        case 1: {
            const int X = AddMergedPoint(w, KtGePoint3d(x, y, U.z));
            if (X != u && X != d)
                splitPiece(ai, X, 0, -1);
            if (X != g && X != q)
                splitEdge(bi, X, 0, -1);
            w.counter += 2;
            break;
        }
        case 2:
            splitEdge(bi, u, 0, -1);
            w.counter += 1;
            break;
        case 3:
            splitEdge(bi, d, 0, -1);
            w.counter += 1;
            break;
        case 4:
            splitPiece(ai, g, 0, -1);
            w.counter += 1;
            break;
        case 5:
            splitPiece(ai, q, 0, -1);
            w.counter += 1;
            break;
        case -8: {
            const int dir = u == g ? 1 : 0;
            share(w.pieces[ai], dir);
            share(w.edges[bi], dir);
            w.counter += 2;
            break;
        }
        case -7: { // b inside a, same way: (u g) (g w shared) (w d)
            const int mid = splitPiece(ai, g, 2, 1);
            splitPiece(mid, q, 0, -1);
            share(w.edges[bi], 1);
            w.counter += 2;
            break;
        }
        case -5: { // b inside a, opposite: (u w) (w g shared) (g d)
            const int mid = splitPiece(ai, q, 2, 0);
            splitPiece(mid, g, 0, -1);
            share(w.edges[bi], 0);
            w.counter += 2;
            break;
        }
        case -6: { // a inside b, same way: (g u) (u d shared) (d w)
            const int mid = splitEdge(bi, u, 2, 1);
            splitEdge(mid, d, 0, -1);
            share(w.pieces[ai], 1);
            w.counter += 2;
            break;
        }
        case -4: { // a inside b, opposite: (g d) (d u shared) (u w)
            const int mid = splitEdge(bi, d, 2, 0);
            splitEdge(mid, u, 0, -1);
            share(w.pieces[ai], 0);
            w.counter += 2;
            break;
        }
        case -3: { // collinear from a shared end, a longer: cut a at b's other end
            const int dir = sameWay(u, d, g, q);
            if (u == g || u == q) {
                splitPiece(ai, u == g ? q : g, 0, -1);
                share(w.pieces[ai], dir);
            } else {
                const int n = splitPiece(ai, d == g ? q : g, 0, -1);
                share(w.pieces[n], dir);
            }
            share(w.edges[bi], dir);
            w.counter += 2;
            break;
        }
        case -2: { // collinear from a shared end, b longer: cut b at a's other end
            const int dir = sameWay(u, d, g, q);
            if (g == u || g == d) {
                splitEdge(bi, g == u ? d : u, 0, -1);
                share(w.edges[bi], dir);
            } else {
                const int n = splitEdge(bi, q == u ? d : u, 0, -1);
                share(w.edges[n], dir);
            }
            share(w.pieces[ai], dir);
            w.counter += 2;
            break;
        }
        case -1: { // collinear, partly overlapping
            const int dir = sameWay(u, d, g, q);
            const bool gInA = LiesBetween(G, D, U) != 0;
            const bool uInB = LiesBetween(U, Q, G) != 0;
            const int na = splitPiece(ai, gInA ? g : q, 0, -1);
            // The part of a inside b is the one that holds a's end lying in b.
            share(uInB ? w.pieces[ai] : w.pieces[na], dir);
            const int nb = splitEdge(bi, uInB ? u : d, 0, -1);
            share(gInA ? w.edges[bi] : w.edges[nb], dir);
            w.counter += 2;
            break;
        }
        default:
            break;
        }
    };

    // An edge's end is the next edge's start: while the table has not grown
    // the same point finds the same entry again.
    const KtGePoint3d* lastPoint = nullptr;
    int lastEntry = -1;
    size_t lastSize = 0;
    auto entryOf = [&](const KtGePoint3d& p) {
        if (lastPoint != nullptr && w.points.Points().size() == lastSize && lastPoint->x == p.x
            && lastPoint->y == p.y && lastPoint->z == p.z)
            return lastEntry;
        lastEntry = AddMergedPoint(w, p);
        lastPoint = &p;
        lastSize = w.points.Points().size();
        return lastEntry;
    };
    for (size_t k = 0; k + 1 < s1.size() && !w.tooMany; ++k) {
        const unsigned b = s1[k], e = s1[k + 1];
        for (unsigned i = b; i < e && !w.tooMany; ++i) {
            const int a = entryOf(p1[i == b ? e - 1 : i - 1]);
            const int c = entryOf(p1[i]);
            if (a == c)
                continue;
            UID_EDGE piece;
            piece.source = 2;
            piece.start = a;
            piece.end = c;
            // A new edge: its ends begin its way.
            if (++w.pathMark == 0) {
                std::fill(w.onPath.begin(), w.onPath.end(), 0u);
                w.pathMark = 1;
            }
            markOnPath(a);
            markOnPath(c);
            int ai = w.pieces.Add(piece);
            if (w.pieces.GetSize() >= kMaxPieces)
                w.tooMany = true;
            // The edge and every piece split off it, each against the
            // edges there were when its test began; only edges whose boxes
            // can meet it are looked at, in table order.
            for (; ai < w.pieces.GetSize() && !w.tooMany; ++ai) {
                const KtGePoint3d &pa = w.P(w.pieces[ai].start), &pb = w.P(w.pieces[ai].end);
                const size_t looked = w.grid.Query(pa.x, pa.y, pb.x, pb.y, w.edges.GetSize(), w.candidates);
                w.pairTests += static_cast<long long>(w.candidates.size());
                w.gridLooks += static_cast<long long>(looked);
                if (w.pairTests > w.pairBudget || w.gridLooks > kGridLooksPerPair * w.pairBudget) {
                    w.tooMany = true;
                    break;
                }
                for (int bi : w.candidates) {
                    test(ai, bi);
                    if (w.tooMany)
                        break;
                }
            }
        }
    }
    if (w.tooMany)
        return 0;

    // The pieces join the table; degenerate entries leave it, the others
    // keeping their order. The search of the points is done with.
    w.points.DropIndex();
    const int joined = w.edges.Append(w.pieces);
    w.pieces.RemoveAll();
    {
        UID_EDGE* E = w.edges.GetData();
        const int n = w.edges.GetSize();
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            if (i >= joined)
                E[i].source = 2;
            if (E[i].start != E[i].end)
                E[kept++] = E[i];
        }
        w.edges.SetSize(kept);
    }

    // Classification against the other operand.
    w.in1.Build(first, w.locatorScratch);
    w.in2.Build(second, w.locatorScratch);
    const ktpoly::PointLocator &in1 = w.in1, &in2 = w.in2;
    // Grouped only when an entry on the other's boundary looks for its twin.
    bool grouped = false;
    for (int i = 0; i < w.edges.GetSize(); ++i) {
        UID_EDGE& x = w.edges[i];
        if (x.status == 2)
            continue;
        const int r = ClassifyIndexed(w, x, x.source == 1 ? in1 : in2);
        if (r == 0) {
            x.status = 0;
            continue;
        }
        w.counter += 2;
        x.status = 1;
        if (r != 2)
            continue;
        if (!grouped) {
            w.byPair.Build(w.edges.GetSize(), [&](int j) {
                const UID_EDGE& y = w.edges[j];
                return PairKey(std::min(y.start, y.end), std::max(y.start, y.end));
            });
            grouped = true;
        }
        int twin = -1;
        for (const int* j = w.byPair.begin(i); j != w.byPair.end(i); ++j)
            if (*j != i) {
                twin = *j;
                break;
            }
        if (twin >= 0) {
            UID_EDGE& t = w.edges[twin];
            const int dir = t.start == x.start ? 1 : 0;
            x.status = t.status = 2;
            x.direction = t.direction = dir;
        } else if (x.direction == -1) {
            x.status = 2;
        }
    }
    return w.counter > 1 ? 1 : 0;
}

int KtGePolyClipUID::SelectUnion(Work& w, KtGePolygonList& out)
{
    for (int i = 0; i < w.edges.GetSize(); ++i) {
        UID_EDGE& x = w.edges[i];
        x.discard = x.status == 1 || (x.status == 2 && x.direction == 0) ? 1 : 0;
    }
    return AssembleLoops(w, out);
}

int KtGePolyClipUID::SelectIntersection(Work& w, KtGePolygonList& out)
{
    if (w.edges.GetSize() == 0)
        return 0;
    int kept = 0;
    for (int i = 0; i < w.edges.GetSize(); ++i) {
        UID_EDGE& x = w.edges[i];
        x.discard = x.status == 0 || (x.status == 2 && x.direction == 0) ? 1 : 0;
        kept += x.discard == 0 ? 1 : 0;
    }
    if (kept < 3)
        return 0;
    return AssembleLoops(w, out);
}

int KtGePolyClipUID::SelectDifference(Work& w, KtGePolygonList& out)
{
    if (w.edges.GetSize() == 0)
        return 0;
    int removing = 0;
    for (int i = 0; i < w.edges.GetSize(); ++i) {
        const UID_EDGE& x = w.edges[i];
        removing += x.status == 1 || (x.status == 2 && x.direction != 0) ? 1 : 0;
    }
    if (removing < 2)
        return 0;
    int kept = 0;
    for (int i = 0; i < w.edges.GetSize(); ++i) {
        UID_EDGE& x = w.edges[i];
        const bool drop = (x.source == 1 && x.status == 1) || (x.status == 2 && x.direction == 1)
            || (x.source == 2 && x.status == 0);
        x.discard = drop ? 1 : 0;
        kept += drop ? 0 : 1;
        if (x.source == 2)
            std::swap(x.start, x.end);
    }
    if (kept > 2)
        AssembleLoops(w, out);
    return 1;
}

int KtGePolyClipUID::AssembleLoops(Work& w, KtGePolygonList& out)
{
    const int n = w.edges.GetSize();
    const int np = static_cast<int>(w.points.Points().size());
    UID_EDGE* E = w.edges.GetData();
    // Entries by start point (in table order) and by their two ends.
    std::vector<int>& fromStart = w.fromStart;
    std::vector<int>& fromList = w.fromList;
    fromStart.assign(static_cast<size_t>(np) + 1, 0);
    fromList.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        if (E[i].discard != 1)
            ++fromStart[static_cast<size_t>(E[i].start) + 1];
    for (int p = 0; p < np; ++p)
        fromStart[static_cast<size_t>(p) + 1] += fromStart[static_cast<size_t>(p)];
    {
        std::vector<int>& fill = w.fill;
        fill.assign(fromStart.begin(), fromStart.end() - 1);
        for (int i = 0; i < n; ++i)
            if (E[i].discard != 1)
                fromList[static_cast<size_t>(fill[static_cast<size_t>(E[i].start)]++)] = i;
    }
    // The twins of an entry: the entries from its start to its end, itself
    // among them, in table order. Dropped entries are in no list and never
    // asked about (a drop is never undone).
    auto forTwins = [&](int i, auto&& f) {
        const int to = E[i].end;
        for (int k = fromStart[static_cast<size_t>(E[i].start)]; k < fromStart[static_cast<size_t>(E[i].start) + 1]; ++k) {
            const int j = fromList[static_cast<size_t>(k)];
            if (E[j].end == to)
                f(j);
        }
    };

    int available = 0; // entries with discard 0
    for (int i = 0; i < n; ++i)
        available += E[i].discard == 0 ? 1 : 0;
    int cursor = 0; // every entry before it has discard 1 or 2
    auto setDiscard = [&](int i, int v) {
        if (E[i].discard == 0 && v != 0)
            --available;
        else if (E[i].discard != 0 && v == 0) {
            ++available;
            cursor = std::min(cursor, i);
        }
        E[i].discard = v;
    };
    auto reopenTwins = [&](int i) {
        forTwins(i, [&](int j) {
            if (E[j].discard == 2)
                setDiscard(j, 0);
        });
    };

    std::vector<int>& loopPoints = w.loopPoints;
    std::vector<int>& loopSizes = w.loopSizes;
    std::vector<int>& chain = w.chain;
    std::vector<int>& chainPoints = w.chainPoints;
    std::vector<int>& visit = w.visit;
    std::vector<uint32_t>& visitStamp = w.visitStamp;
    std::vector<uint32_t>& usedStamp = w.usedStamp;
    loopPoints.clear();
    loopSizes.clear();
    chain.clear();
    chainPoints.clear();
    visit.assign(static_cast<size_t>(np), 0);
    visitStamp.assign(static_cast<size_t>(np), 0);
    usedStamp.assign(static_cast<size_t>(n), 0);
    uint32_t epoch = 0;
    // Every attempt consumes an entry; the bound only guards the loop.
    long long guard = 4LL * n + 16;

    while (guard-- > 0) {
        // 1. A start.
        int start = -1;
        for (; cursor < n; ++cursor) {
            const int i = cursor;
            if (E[i].discard != 0)
                continue;
            bool twinConsumed = false;
            forTwins(i, [&](int j) {
                if (j == i)
                    return;
                if (E[j].discard == 2)
                    twinConsumed = true;
                else
                    setDiscard(j, 2);
            });
            if (twinConsumed) {
                setDiscard(i, 2);
                continue;
            }
            start = i;
            break;
        }
        if (start < 0)
            break;
        // 2. A fresh chain.
        ++epoch;
        auto visitOf = [&](int p) -> int& {
            if (visitStamp[static_cast<size_t>(p)] != epoch) {
                visitStamp[static_cast<size_t>(p)] = epoch;
                visit[static_cast<size_t>(p)] = 0;
            }
            return visit[static_cast<size_t>(p)];
        };
        auto used = [&](int i) { return usedStamp[static_cast<size_t>(i)] == epoch; };
        setDiscard(start, 2);
        usedStamp[static_cast<size_t>(start)] = epoch;
        visitOf(E[start].start) = -1;
        visitOf(E[start].end) = 0;
        chain.assign(1, start);
        chainPoints.assign(1, E[start].end);
        bool closed = false;
        size_t from = 0;
        for (;;) {
            // 3. The next entry from the chain's end, cyclically after the
            // last chain entry in table order.
            const int last = chain.back();
            const int at = E[last].end;
            int next = -1, wrap = -1;
            for (int k = fromStart[static_cast<size_t>(at)]; k < fromStart[static_cast<size_t>(at) + 1]; ++k) {
                const int i = fromList[static_cast<size_t>(k)];
                if (E[i].discard != 0 || used(i))
                    continue;
                if (i > last) {
                    next = i;
                    break;
                }
                if (wrap < 0)
                    wrap = i;
            }
            if (next < 0)
                next = wrap;
            if (next < 0)
                break;
            chain.push_back(next);
            usedStamp[static_cast<size_t>(next)] = epoch;
            chainPoints.push_back(E[next].end);
            int& v = visitOf(E[next].end);
            if (v == 0) {
                v = static_cast<int>(chain.size());
                continue;
            }
            if (v > 0) {
                // A lasso: the loop is the part after the earlier visit.
                reopenTwins(chain[0]);
                from = static_cast<size_t>(v);
            }
            closed = true;
            break;
        }
        if (closed) {
            for (size_t k = from; k < chain.size(); ++k)
                setDiscard(chain[k], 2);
            const size_t count = chain.size() - from;
            if (count >= 3) {
                loopSizes.push_back(static_cast<int>(count));
                loopPoints.insert(loopPoints.end(), chainPoints.begin() + static_cast<std::ptrdiff_t>(from),
                    chainPoints.end());
            }
            continue;
        }
        // 4. A dead end: give up this start when anything else is left.
        const int openInChain = static_cast<int>(chain.size()) - 1;
        if (available > openInChain)
            continue;
        // 5. Nothing left to try from here.
        reopenTwins(chain[0]);
        setDiscard(chain.back(), 2);
    }
    if (loopSizes.empty())
        return 0;
    const int made = KtGePolygon::MakePolygonsFromLoops(static_cast<int>(loopSizes.size()), loopSizes.data(),
        loopPoints.data(), w.points.Points().data(), out);
    return made > 0 ? 1 : 0;
}

int KtGePolyClipUID::Clip(int type, KtGePolygon& first, KtGePolygon& second, KtGePolygonList& out)
{
    m_gaveUp = 0;
    try {
        if (first.NumberPoints() < 3 || second.NumberPoints() < 3 || !AllFinite(first) || !AllFinite(second))
            return 0;
        if (OrientLoops(first) == 0 || OrientLoops(second) == 0)
            return 0;
        const ktpoly::ScratchLease<Work> lease;
        Work& w = *lease;
        if (BuildEdgeTable(w, first, second) == 0) {
            m_gaveUp = w.tooMany ? 1 : 0;
            return 0;
        }
        int r = 0;
        switch (type) {
        case kUnion:
            r = SelectUnion(w, out);
            break;
        case kIntersection:
            r = SelectIntersection(w, out);
            break;
        case kDifference:
            r = SelectDifference(w, out);
            break;
        default:
            break;
        }
        for (KtGePolygon* p : out)
            p->SetBulgeNormal(second.BulgeNormal());
        return r;
    } catch (...) {
        return 0;
    }
}

int KtGePolyClipUID::ClipIntersectAndDiffer(KtGePolygon& first, KtGePolygon& second,
    KtGePolygonList& intersection, KtGePolygonList& difference)
{
    m_gaveUp = 0;
    try {
        if (first.NumberPoints() < 3 || second.NumberPoints() < 3 || !AllFinite(first) || !AllFinite(second))
            return 0;
        if (OrientLoops(first) == 0 || OrientLoops(second) == 0)
            return 0;
        const ktpoly::ScratchLease<Work> lease;
        Work& w = *lease;
        if (BuildEdgeTable(w, first, second) == 0) {
            m_gaveUp = w.tooMany ? 1 : 0;
            return 0;
        }
        // The selections rewrite the marks and turn the first operand's
        // entries round: the difference works on the table as built.
        w.table = w.edges;
        const int r = SelectIntersection(w, intersection);
        if (intersection.IsEmpty())
            return r;
        w.edges = w.table;
        SelectDifference(w, difference);
        return 1;
    } catch (...) {
        return 0;
    }
}
