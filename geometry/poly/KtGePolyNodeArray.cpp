// The polygon node graph: filling, merging coincident points, and the sweep
// that splits every crossing and overlap of two edges at a node.
#include "geometry/poly/KtGePolyNodeArray.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "geometry/poly/KtGePolyTol.h"

namespace {
using EdgeRec = KtGePolygon::PolyEdge;

constexpr double kTol = KtGePolyTol::kPoint;
// Arrays of a graph whose caller never gave a growth step grow by this.
constexpr int kDefaultGrowth = 16;

[[noreturn]] void badIndex(const char* what)
{
    throw std::invalid_argument(what);
}

bool isFinite(double v)
{
    return std::isfinite(v);
}

// Nodes sort by x, then y, exactly: a strict order that std::sort can rely
// on even where points lie within the tolerance of each other (the tolerant
// comparison is not transitive). NaN sorts last.
bool lessXY(const KtGePoint3d& a, const KtGePoint3d& b)
{
    const bool na = std::isnan(a.x), nb = std::isnan(b.x);
    if (na != nb)
        return nb;
    if (!na && a.x != b.x)
        return a.x < b.x;
    const bool ma = std::isnan(a.y), mb = std::isnan(b.y);
    if (ma != mb)
        return mb;
    return !ma && a.y < b.y;
}
} // namespace

// Nodes by cells of the tolerance, so that the node within the tolerance of
// a point is found by looking at the 3 x 3 cells around it.
struct KtGePolygon::PolyNodeArray::PointIndex {
    struct Key {
        int64_t x;
        int64_t y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            const uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k.y);
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };
    // Coordinates beyond this many cells from the origin lie hundreds of
    // cells apart from the next double, so only equal ones are within the
    // tolerance: there each value (by its bits, four neighbouring doubles to
    // a key) has a key of its own, past the range of the cells. Sharing one
    // outer cell, a run of huge crossings made each new node scan them all.
    static constexpr double kMaxCell = 4.0e18;

    explicit PointIndex(double c, size_t expected) : cell(c) { heads.reserve(expected); }

    static int64_t Coord(double v, double cell)
    {
        if (std::isnan(v))
            return std::numeric_limits<int64_t>::min();
        const double q = std::floor(v / cell);
        if (q > -kMaxCell && q < kMaxCell)
            return static_cast<int64_t>(q);
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof(bits));
        // The magnitude's bits grow with it; a quarter of them (at most
        // 2.3e18) past 4e18 stays within int64_t.
        const int64_t far = static_cast<int64_t>(kMaxCell) + static_cast<int64_t>((bits & ~(1ull << 63)) >> 2);
        return v < 0.0 ? -far : far;
    }
    // Each cell holds the head of a list threaded through next[], newest
    // first: no allocation per cell.
    void Insert(const KtGePoint3d& p, unsigned node)
    {
        if (node >= next.size())
            next.resize(std::max<size_t>(node + 1, next.size() * 2), kNone);
        auto [it, added] = heads.try_emplace(Key{Coord(p.x, cell), Coord(p.y, cell)}, node);
        next[node] = added ? kNone : it->second;
        it->second = node;
    }
    void Erase(const KtGePoint3d& p, unsigned node)
    {
        auto it = heads.find({Coord(p.x, cell), Coord(p.y, cell)});
        if (it == heads.end() || node >= next.size())
            return;
        if (it->second == node) {
            if (next[node] == kNone)
                heads.erase(it);
            else
                it->second = next[node];
            return;
        }
        for (unsigned k = it->second; next[k] != kNone; k = next[k])
            if (next[k] == node) {
                next[k] = next[node];
                return;
            }
    }
    // Calls f(node) for every node in the cells around p.
    template <class F> void Near(const KtGePoint3d& p, F&& f) const
    {
        const int64_t cx = Coord(p.x, cell), cy = Coord(p.y, cell);
        if (cx == std::numeric_limits<int64_t>::min() || cy == std::numeric_limits<int64_t>::min())
            return; // NaN is near nothing
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto it = heads.find({cx + dx, cy + dy});
                if (it != heads.end())
                    for (unsigned n = it->second; n != kNone; n = next[n])
                        f(n);
            }
    }

    static constexpr unsigned kNone = ~0u;
    double cell;
    std::unordered_map<Key, unsigned, KeyHash> heads;
    std::vector<unsigned> next;
};

// The sweep's index of edges by a uniform grid of boxes. An edge is listed in
// every cell its box (widened by a margin) covers, or, when that is too many
// cells, in a list that every query reads. Boxes of edges only shrink while
// they are split, except by the few tolerances a merged node may lie off the
// exact crossing; an edge that leaves its cells is listed again.
struct KtGePolygon::PolyNodeArray::EdgeGrid {
    static constexpr long kMaxCellsPerEdge = 256;

    struct Range {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool wide = false;
        bool listed = false;
    };

    void Build(const PolyNodeArray& g)
    {
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL, sum = 0.0, big = 0.0;
        unsigned n = 0;
        for (unsigned e = 0; e < g.m_edgeCount; ++e) {
            const EdgeRec& d = g.m_edges[static_cast<int>(e)];
            if (!Usable(d))
                continue;
            minX = std::min(minX, d.minX);
            minY = std::min(minY, d.minY);
            maxX = std::max(maxX, d.maxX);
            maxY = std::max(maxY, d.maxY);
            sum += std::max(d.maxX - d.minX, d.maxY - d.minY);
            ++n;
        }
        big = std::max({std::fabs(minX), std::fabs(minY), std::fabs(maxX), std::fabs(maxY), 1.0});
        margin = 4.0 * (kTol + KtGePolyTol::GlobalPoint()) + 1e-12 * big;
        x0 = minX;
        y0 = minY;
        nx = ny = 1;
        cell = 1.0;
        const double w = maxX - minX, h = maxY - minY;
        if (n > 0 && isFinite(w) && isFinite(h) && isFinite(sum)) {
            // Cells about the size of an edge, no more cells than edges.
            const double avg = std::max(sum / n, 1e-300);
            const double cap = std::sqrt(static_cast<double>(n) + 16.0);
            const double size = std::max({avg, w / cap, h / cap});
            if (size > 0.0 && isFinite(size)) {
                cell = size;
                nx = static_cast<int>(std::min(cap, std::floor(w / size) + 1.0));
                ny = static_cast<int>(std::min(cap, std::floor(h / size) + 1.0));
                nx = std::max(nx, 1);
                ny = std::max(ny, 1);
            }
        }
        cells.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), {});
        ranges.assign(g.m_edgeCount, {});
        stamp.assign(g.m_edgeCount, 0);
        wide.clear();
        wideGone = 0;
        for (unsigned e = 0; e < g.m_edgeCount; ++e)
            Update(g, e);
    }

    static bool Usable(const EdgeRec& d)
    {
        return isFinite(d.minX) && isFinite(d.minY) && isFinite(d.maxX) && isFinite(d.maxY);
    }
    int Cell(double v, double origin, int count) const
    {
        const double q = std::floor((v - origin) / cell);
        if (!(q > 0.0))
            return 0;
        if (!(q < count - 1))
            return count - 1;
        return static_cast<int>(q);
    }
    Range RangeOf(double ax, double ay, double bx, double by) const
    {
        Range r;
        r.x0 = Cell(ax - margin, x0, nx);
        r.x1 = Cell(bx + margin, x0, nx);
        r.y0 = Cell(ay - margin, y0, ny);
        r.y1 = Cell(by + margin, y0, ny);
        return r;
    }
    static long Cells(const Range& r) { return static_cast<long>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1); }
    // Lists edge e where its box now lies, unless it is listed there already.
    void Update(const PolyNodeArray& g, unsigned e)
    {
        if (e >= ranges.size()) {
            ranges.resize(e + 1);
            stamp.resize(e + 1, 0);
        }
        const EdgeRec& d = g.m_edges[static_cast<int>(e)];
        Range& old = ranges[e];
        if (!Usable(d))
            return;
        Range r = RangeOf(d.minX, d.minY, d.maxX, d.maxY);
        if (old.wide) {
            // A wide edge cut short enough leaves the list every query
            // reads (Query passes over it there) for its cells.
            if (Cells(r) > kMaxCellsPerEdge)
                return;
            old = Range{};
            if (++wideGone > wide.size() / 2) {
                wide.erase(std::remove_if(wide.begin(), wide.end(), [&](unsigned w) { return !ranges[w].wide; }),
                    wide.end());
                wideGone = 0;
            }
        }
        if (old.listed && r.x0 >= old.x0 && r.x1 <= old.x1 && r.y0 >= old.y0 && r.y1 <= old.y1)
            return;
        r.listed = true;
        if (Cells(r) > kMaxCellsPerEdge) {
            r.wide = true;
            wide.push_back(e);
        } else {
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x)
                    cells[static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x)].push_back(e);
        }
        old = r;
    }
    // Whether the last Query found edge e.
    bool Found(unsigned e) const { return e < stamp.size() && stamp[e] == round; }
    // The edges listed near the box of edge b, each once.
    void Query(const PolyNodeArray& g, unsigned b, std::vector<unsigned>& out)
    {
        out.clear();
        const EdgeRec& d = g.m_edges[static_cast<int>(b)];
        if (!Usable(d))
            return;
        ++round;
        auto take = [&](unsigned e) {
            if (stamp[e] != round) {
                stamp[e] = round;
                out.push_back(e);
            }
        };
        const Range r = RangeOf(d.minX, d.minY, d.maxX, d.maxY);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                for (unsigned e : cells[static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x)])
                    take(e);
        for (unsigned e : wide)
            if (ranges[e].wide)
                take(e);
    }

    double x0 = 0.0, y0 = 0.0, cell = 1.0, margin = 0.0;
    int nx = 1, ny = 1;
    std::vector<std::vector<unsigned>> cells;
    std::vector<unsigned> wide;
    size_t wideGone = 0; // entries of wide that are no longer wide
    std::vector<Range> ranges;
    std::vector<uint64_t> stamp;
    uint64_t round = 0;
};

KtGePolygon::PolyNodeArray::PolyNodeArray() = default;

KtGePolygon::PolyNodeArray::~PolyNodeArray() = default;

KtGePolygon::PolyNode& KtGePolygon::PolyNodeArray::Node(unsigned i)
{
    if (i >= m_nodeCount)
        badIndex("PolyNodeArray: node index out of range");
    return ElementAt(static_cast<int>(i));
}

const KtGePolygon::PolyNode& KtGePolygon::PolyNodeArray::Node(unsigned i) const
{
    if (i >= m_nodeCount)
        badIndex("PolyNodeArray: node index out of range");
    return ElementAt(static_cast<int>(i));
}

KtGePolygon::PolyEdge& KtGePolygon::PolyNodeArray::Edge(unsigned i)
{
    if (i >= m_edgeCount)
        badIndex("PolyNodeArray: edge index out of range");
    return m_edges[static_cast<int>(i)];
}

const KtGePolygon::PolyEdge& KtGePolygon::PolyNodeArray::Edge(unsigned i) const
{
    if (i >= m_edgeCount)
        badIndex("PolyNodeArray: edge index out of range");
    return m_edges[static_cast<int>(i)];
}

void KtGePolygon::PolyNodeArray::SetArraySize(unsigned n)
{
    m_growBy = static_cast<int>(std::min<unsigned>(n, 1u << 28));
    const int size = 2 * m_growBy;
    SetSize(std::max(size, static_cast<int>(m_nodeCount)));
    m_edges.SetSize(std::max(size, static_cast<int>(m_edgeCount)));
}

void KtGePolygon::PolyNodeArray::Purge()
{
    RemoveAll();
    m_edges.RemoveAll();
    m_edgeOrder.RemoveAll();
    SetSize(2 * m_growBy);
    m_edges.SetSize(2 * m_growBy);
    m_nodeCount = m_sortedCount = m_edgeCount = 0;
    m_pointIndex.reset();
}

void KtGePolygon::PolyNodeArray::Grow()
{
    SetSize(GetSize() + (m_growBy > 0 ? m_growBy : kDefaultGrowth));
}

unsigned KtGePolygon::PolyNodeArray::AddNode(const KtGePoint3d& point)
{
    if (m_sortedCount != 0 && m_pointIndex) {
        // A node of the sorted graph within the point tolerance stands for
        // its representative; the nearest one when several are.
        const double gtol = KtGePolyTol::GlobalPoint();
        long best = -1;
        double bestD = 1e99;
        auto consider = [&](unsigned n, double tol, bool strict) {
            const KtGePoint3d& q = ElementAt(static_cast<int>(n)).point;
            const double dx = std::fabs(q.x - point.x), dy = std::fabs(q.y - point.y);
            if (strict ? !(dx < tol && dy < tol) : !(dx <= tol && dy <= tol))
                return;
            const double d = dx * dx + dy * dy;
            if (d < bestD || (d == bestD && static_cast<long>(n) < best)) {
                bestD = d;
                best = static_cast<long>(n);
            }
        };
        m_pointIndex->Near(point, [&](unsigned n) {
            if (n < m_sortedCount)
                consider(n, kTol, false);
        });
        if (best >= 0)
            return static_cast<unsigned>(ElementAt(static_cast<int>(best)).mark);
        // Nodes added since the sort (crossings): the nearest within the
        // global point tolerance.
        m_pointIndex->Near(point, [&](unsigned n) {
            if (n >= m_sortedCount)
                consider(n, gtol, true);
        });
        if (best >= 0)
            return static_cast<unsigned>(best);
    }
    if (m_nodeCount == static_cast<unsigned>(GetSize()))
        Grow();
    PolyNode& n = ElementAt(static_cast<int>(m_nodeCount));
    n.point = point;
    n.edges.RemoveAll();
    n.mark = 0;
    if (m_sortedCount != 0 && m_pointIndex)
        m_pointIndex->Insert(point, m_nodeCount);
    return m_nodeCount++;
}

unsigned KtGePolygon::PolyNodeArray::AppendEdge(unsigned a, unsigned b)
{
    if (a >= m_nodeCount || b >= m_nodeCount)
        badIndex("PolyNodeArray: edge between nodes that are not in the graph");
    if (m_edgeCount == static_cast<unsigned>(m_edges.GetSize()))
        m_edges.SetSize(m_edges.GetSize() + (m_growBy > 0 ? m_growBy : kDefaultGrowth));
    const unsigned e = m_edgeCount++;
    PolyEdge& d = m_edges[static_cast<int>(e)];
    d = PolyEdge{};
    d.first = static_cast<int32_t>(a);
    d.second = static_cast<int32_t>(b);
    CalcEdgeBound(e);
    return e;
}

void KtGePolygon::PolyNodeArray::AddEdge(unsigned a, unsigned b)
{
    if (a == b)
        return;
    const unsigned e = AppendEdge(a, b);
    AddEdgeToNode(a, e);
    AddEdgeToNode(b, e);
}

unsigned KtGePolygon::PolyNodeArray::NextPolyEdge(unsigned a, unsigned b)
{
    const unsigned e = AppendEdge(a, b);
    if (m_grid)
        m_grid->Update(*this, e);
    return e;
}

void KtGePolygon::PolyNodeArray::AddEdgeToNode(unsigned node, unsigned edge)
{
    Node(node).edges.Add(edge);
}

void KtGePolygon::PolyNodeArray::RemoveEdgeAtNode(unsigned node, unsigned edge)
{
    CUIntArray& list = Node(node).edges;
    for (int k = 0; k < list.GetSize(); ++k)
        if (list[k] == edge) {
            list.RemoveAt(k);
            return;
        }
}

void KtGePolygon::PolyNodeArray::ChangeEdgeAtNode(unsigned node, unsigned oldEdge, unsigned newEdge)
{
    for (unsigned& e : Node(node).edges) {
        ++m_listScans;
        if (e == oldEdge) {
            e = newEdge;
            return;
        }
    }
}

void KtGePolygon::PolyNodeArray::CalcEdgeBound(unsigned edge)
{
    PolyEdge& d = Edge(edge);
    const KtGePoint3d& a = Node(static_cast<unsigned>(d.first)).point;
    const KtGePoint3d& b = Node(static_cast<unsigned>(d.second)).point;
    d.maxX = std::max(a.x, b.x);
    d.maxY = std::max(a.y, b.y);
    d.minX = std::min(a.x, b.x);
    d.minY = std::min(a.y, b.y);
}

void KtGePolygon::PolyNodeArray::CalcEdgeParam(unsigned node, PolyEdge* edge)
{
    if (edge == nullptr)
        badIndex("PolyNodeArray: no edge");
    const unsigned other = static_cast<unsigned>(edge->first) == node ? static_cast<unsigned>(edge->second)
                                                                       : static_cast<unsigned>(edge->first);
    const KtGePoint3d& a = Node(node).point;
    const KtGePoint3d& b = Node(other).point;
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dy) < KtGePolyTol::kFixed) {
        edge->rise = 0.0;
        edge->invSlope = dx >= 0.0 ? HUGE_VAL : -HUGE_VAL;
    } else {
        edge->rise = dy;
        edge->invSlope = dx / dy;
    }
}

int KtGePolygon::PolyNodeArray::ComparePoints(unsigned i, unsigned j) const
{
    const KtGePoint3d& a = Node(i).point;
    const KtGePoint3d& b = Node(j).point;
    if (a.x + kTol < b.x)
        return -1;
    if (b.x < a.x - kTol)
        return 1;
    if (a.y + kTol < b.y)
        return -1;
    if (b.y < a.y - kTol)
        return 1;
    return 0;
}

int KtGePolygon::PolyNodeArray::IsBetween(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b)
{
    double v = p.y, lo = a.y, hi = b.y;
    if (std::fabs(a.x - b.x) > std::fabs(a.y - b.y)) {
        v = p.x;
        lo = a.x;
        hi = b.x;
    }
    if (lo > hi)
        std::swap(lo, hi);
    return v >= lo && v <= hi ? 1 : 0;
}

void KtGePolygon::PolyNodeArray::QuicksortXY(unsigned lo, unsigned hi)
{
    if (lo >= hi)
        return;
    if (hi >= m_nodeCount)
        badIndex("PolyNodeArray: sort past the nodes");
    PolyNode* first = GetData() + lo;
    std::sort(first, GetData() + hi + 1,
        [](const PolyNode& a, const PolyNode& b) { return lessXY(a.point, b.point); });
}

void KtGePolygon::PolyNodeArray::QuicksortEdges(CUIntArray& order, unsigned lo, unsigned hi)
{
    if (lo >= hi)
        return;
    if (hi >= static_cast<unsigned>(order.GetSize()))
        badIndex("PolyNodeArray: sort past the edge order");
    for (unsigned k = lo; k <= hi; ++k)
        (void)Edge(order[static_cast<int>(k)]);
    unsigned* first = order.GetData() + lo;
    std::sort(first, order.GetData() + hi + 1, [this](unsigned a, unsigned b) {
        return static_cast<unsigned>(m_edges[static_cast<int>(a)].first)
            < static_cast<unsigned>(m_edges[static_cast<int>(b)].first);
    });
}

void KtGePolygon::PolyNodeArray::SortEdges()
{
    m_edgeOrder.SetSize(static_cast<int>(m_edgeCount));
    for (unsigned e = 0; e < m_edgeCount; ++e) {
        m_edgeOrder[static_cast<int>(e)] = e;
        PolyEdge& d = m_edges[static_cast<int>(e)];
        if (d.second < d.first)
            std::swap(d.first, d.second);
    }
    if (m_edgeCount > 1)
        QuicksortEdges(m_edgeOrder, 0, m_edgeCount - 1);
}

void KtGePolygon::PolyNodeArray::RemoveDuplicatePoints()
{
    for (unsigned i = 0; i < m_nodeCount; ++i)
        ElementAt(static_cast<int>(i)).mark = static_cast<int32_t>(i);
    m_sortedCount = m_nodeCount;
    if (m_nodeCount > 1)
        QuicksortXY(0, m_nodeCount - 1);
    std::vector<unsigned> position(m_nodeCount);
    for (unsigned i = 0; i < m_nodeCount; ++i)
        position[static_cast<unsigned>(ElementAt(static_cast<int>(i)).mark)] = i;

    // Each node merges into the nearest representative within the point
    // tolerance, or becomes one. Looking around the node rather than only at
    // the last representative keeps apart points that sort next to each
    // other but lie far apart in y.
    m_pointIndex = std::make_unique<PointIndex>(std::max(kTol, KtGePolyTol::GlobalPoint()), m_nodeCount);
    for (unsigned m = 0; m < m_nodeCount; ++m) {
        PolyNode& node = ElementAt(static_cast<int>(m));
        long rep = -1;
        double repD = HUGE_VAL;
        m_pointIndex->Near(node.point, [&](unsigned r) {
            const KtGePoint3d& q = ElementAt(static_cast<int>(r)).point;
            const double dx = std::fabs(q.x - node.point.x), dy = std::fabs(q.y - node.point.y);
            if (!(dx <= kTol && dy <= kTol))
                return;
            const double d = dx * dx + dy * dy;
            if (d < repD || (d == repD && static_cast<long>(r) < rep)) {
                repD = d;
                rep = static_cast<long>(r);
            }
        });
        if (rep < 0) {
            node.mark = static_cast<int32_t>(m);
            m_pointIndex->Insert(node.point, m);
            continue;
        }
        PolyNode& r = ElementAt(static_cast<int>(rep));
        r.edges.Append(node.edges);
        node.edges.RemoveAll();
        node.mark = static_cast<int32_t>(rep);
    }
    // Merged nodes are found too, and answer with their representative.
    for (unsigned m = 0; m < m_nodeCount; ++m) {
        const PolyNode& node = ElementAt(static_cast<int>(m));
        if (node.mark != static_cast<int32_t>(m))
            m_pointIndex->Insert(node.point, m);
    }

    auto rep = [&](int32_t before) {
        if (static_cast<uint32_t>(before) >= position.size())
            badIndex("PolyNodeArray: edge names a node that is not in the graph");
        return ElementAt(static_cast<int>(position[static_cast<uint32_t>(before)])).mark;
    };
    for (unsigned e = 0; e < m_edgeCount; ++e) {
        PolyEdge& d = m_edges[static_cast<int>(e)];
        d.first = rep(d.first);
        d.second = rep(d.second);
        // A zero-length edge leaves its node; the last edge, mapped the same
        // way, takes its slot, which is looked at again.
        while (e < m_edgeCount && m_edges[static_cast<int>(e)].first == m_edges[static_cast<int>(e)].second) {
            const unsigned n = static_cast<unsigned>(m_edges[static_cast<int>(e)].first);
            RemoveEdgeAtNode(n, e);
            RemoveEdgeAtNode(n, e);
            const unsigned last = m_edgeCount - 1;
            if (e != last) {
                PolyEdge& moved = m_edges[static_cast<int>(e)];
                moved = m_edges[static_cast<int>(last)];
                moved.first = rep(moved.first);
                moved.second = rep(moved.second);
                ChangeEdgeAtNode(static_cast<unsigned>(moved.first), last, e);
                ChangeEdgeAtNode(static_cast<unsigned>(moved.second), last, e);
            }
            --m_edgeCount;
        }
    }
    for (unsigned e = 0; e < m_edgeCount; ++e)
        CalcEdgeBound(e);
}

bool KtGePolygon::PolyNodeArray::Splits(unsigned e, unsigned h) const
{
    const KtGePoint3d& u = Node(static_cast<unsigned>(Edge(e).first)).point;
    const KtGePoint3d& v = Node(static_cast<unsigned>(Edge(e).second)).point;
    const KtGePoint3d& w = Node(h).point;
    auto d2 = [](const KtGePoint3d& a, const KtGePoint3d& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    };
    const double whole = d2(u, v);
    return d2(u, w) < whole && d2(w, v) < whole;
}

bool KtGePolygon::PolyNodeArray::SplitEdge(unsigned e, unsigned h)
{
    if (!Splits(e, h))
        return false;
    const unsigned q = static_cast<unsigned>(Edge(e).second);
    const unsigned n = NextPolyEdge(h, q);
    ChangeEdgeAtNode(q, e, n);
    Edge(e).second = static_cast<int32_t>(h);
    CalcEdgeBound(e);
    if (m_grid)
        m_grid->Update(*this, e);
    AddEdgeToNode(h, e);
    AddEdgeToNode(h, n);
    return true;
}

// b = p-q is the edge at the outer sweep position, a = r-s the later one.
void KtGePolygon::PolyNodeArray::IntersectPair(unsigned bi, unsigned ai)
{
    const unsigned p = static_cast<unsigned>(Edge(bi).first), q = static_cast<unsigned>(Edge(bi).second);
    const unsigned r = static_cast<unsigned>(Edge(ai).first), s = static_cast<unsigned>(Edge(ai).second);
    const KtGePoint3d P = Node(p).point, Q = Node(q).point, R = Node(r).point, S = Node(s).point;
    double x = 0.0, y = 0.0;
    const int status = SegLineLineInt(P.x, P.y, Q.x, Q.y, R.x, R.y, S.x, S.y, &x, &y);
    auto touched = [&](unsigned e) {
        CalcEdgeBound(e);
        if (m_grid)
            m_grid->Update(*this, e);
    };
    auto setFirst = [&](unsigned e, unsigned n) { Edge(e).first = static_cast<int32_t>(n); };
    auto setSecond = [&](unsigned e, unsigned n) { Edge(e).second = static_cast<int32_t>(n); };
    switch (status) {
    case 1: {
        const unsigned before = m_nodeCount;
        const unsigned h = AddNode(KtGePoint3d(x, y, P.z));
        bool split = false;
        if (ComparePoints(h, p) != 0 && ComparePoints(h, q) != 0 && ComparePoints(h, r) != 0
            && ComparePoints(h, s) != 0) {
            if (h != p && h != q)
                split = SplitEdge(bi, h);
            if (h != r && h != s)
                split = SplitEdge(ai, h) || split;
        }
        if (!split && m_nodeCount > before) {
            // The crossing is an end after all, or lies within neither edge:
            // the node appended for it goes.
            if (m_pointIndex)
                m_pointIndex->Erase(Node(h).point, h);
            --m_nodeCount;
        }
        break;
    }
    case 2:
        if (r != p && s != p)
            SplitEdge(ai, p);
        break;
    case 3:
        if (r != q && s != q)
            SplitEdge(ai, q);
        break;
    case 4:
        if (r != q && r != p)
            SplitEdge(bi, r);
        break;
    case 5:
        if (s != q && s != p)
            SplitEdge(bi, s);
        break;
    case -7: { // p r s q
        const unsigned n1 = NextPolyEdge(s, q);
        ChangeEdgeAtNode(q, bi, n1);
        AddEdgeToNode(s, n1);
        setSecond(bi, r);
        touched(bi);
        AddEdgeToNode(r, bi);
        const unsigned n2 = NextPolyEdge(r, s);
        AddEdgeToNode(r, n2);
        AddEdgeToNode(s, n2);
        break;
    }
    case -5: { // p s r q
        const unsigned n1 = NextPolyEdge(r, q);
        ChangeEdgeAtNode(q, bi, n1);
        AddEdgeToNode(r, n1);
        setSecond(bi, s);
        touched(bi);
        AddEdgeToNode(s, bi);
        const unsigned n2 = NextPolyEdge(r, s);
        AddEdgeToNode(r, n2);
        AddEdgeToNode(s, n2);
        break;
    }
    case -6: { // r p q s
        const unsigned n1 = NextPolyEdge(q, s);
        ChangeEdgeAtNode(s, ai, n1);
        AddEdgeToNode(q, n1);
        setSecond(ai, p);
        touched(ai);
        AddEdgeToNode(p, ai);
        const unsigned n2 = NextPolyEdge(p, q);
        AddEdgeToNode(p, n2);
        AddEdgeToNode(q, n2);
        break;
    }
    case -4: { // r q p s
        const unsigned n1 = NextPolyEdge(p, s);
        ChangeEdgeAtNode(s, ai, n1);
        AddEdgeToNode(p, n1);
        setSecond(ai, q);
        touched(ai);
        AddEdgeToNode(q, ai);
        const unsigned n2 = NextPolyEdge(p, q);
        AddEdgeToNode(p, n2);
        AddEdgeToNode(q, n2);
        break;
    }
    case -3: {
        const unsigned u = (r == p || r == q) ? s : r;
        if (u != p && u != q)
            SplitEdge(bi, u);
        break;
    }
    case -2: {
        const unsigned moved = (r == p || s == p) ? q : p;
        if (moved == r || moved == s || !Splits(ai, moved))
            break;
        const unsigned n = NextPolyEdge(moved, s);
        ChangeEdgeAtNode(s, ai, n);
        setSecond(ai, moved);
        touched(ai);
        AddEdgeToNode(moved, ai);
        AddEdgeToNode(moved, n);
        break;
    }
    case -1: {
        const bool rInB = IsBetween(R, P, Q) != 0, pInA = IsBetween(P, R, S) != 0;
        if (rInB && pInA) { // overlap p..r
            const unsigned n1 = NextPolyEdge(p, s);
            ChangeEdgeAtNode(s, ai, n1);
            AddEdgeToNode(p, n1);
            setSecond(ai, p);
            ChangeEdgeAtNode(p, bi, ai);
            setFirst(bi, r);
            AddEdgeToNode(r, bi);
            const unsigned n2 = NextPolyEdge(p, r);
            AddEdgeToNode(p, n2);
            AddEdgeToNode(r, n2);
        } else if (rInB) { // overlap r..q
            const unsigned n1 = NextPolyEdge(q, s);
            ChangeEdgeAtNode(s, ai, n1);
            AddEdgeToNode(q, n1);
            setSecond(ai, q);
            ChangeEdgeAtNode(q, bi, ai);
            setSecond(bi, r);
            AddEdgeToNode(r, bi);
            const unsigned n2 = NextPolyEdge(q, r);
            AddEdgeToNode(q, n2);
            AddEdgeToNode(r, n2);
        } else if (pInA) { // overlap p..s
            const unsigned n1 = NextPolyEdge(p, r);
            ChangeEdgeAtNode(r, ai, n1);
            AddEdgeToNode(p, n1);
            setFirst(ai, p);
            ChangeEdgeAtNode(p, bi, ai);
            setFirst(bi, s);
            AddEdgeToNode(s, bi);
            const unsigned n2 = NextPolyEdge(p, s);
            AddEdgeToNode(p, n2);
            AddEdgeToNode(s, n2);
        } else { // overlap q..s
            const unsigned n1 = NextPolyEdge(q, r);
            ChangeEdgeAtNode(r, ai, n1);
            AddEdgeToNode(q, n1);
            setFirst(ai, q);
            ChangeEdgeAtNode(q, bi, ai);
            setSecond(bi, s);
            AddEdgeToNode(s, bi);
            const unsigned n2 = NextPolyEdge(q, s);
            AddEdgeToNode(q, n2);
            AddEdgeToNode(s, n2);
        }
        touched(ai);
        touched(bi);
        break;
    }
    default: // 0, 6, -8: apart, touching ends only, or the same edge
        break;
    }
}

int KtGePolygon::PolyNodeArray::IntersectEdges(const AbortCheck& abort)
{
    RemoveDuplicatePoints();
    SortEdges();
    const unsigned n = m_edgeCount;
    // Splits add at most two edges per crossing of two of the n edges and
    // three per overlap; past that the input is not one the sweep can finish
    // (it keeps re-splitting at tolerance-sized crossings), and it stops as
    // if aborted.
    const uint64_t maxEdges =
        std::min<uint64_t>(3ull * n * n + 4ull * n + 64ull, std::numeric_limits<int32_t>::max() / 2);
    // Within that bound a run of re-splitting can still work for minutes:
    // queries that keep meeting thousands of edges piled at one place, or a
    // node that gathers edges so that every change of its list is a long
    // scan. The sweep counts the edges its queries find and the list places
    // it scans, and past four million and 512 per edge there are it stops as
    // well. A 10,000-segment hatch stays far below, a star of 61 edges that
    // all cross each other below; denser knots than that give up.
    // The ends of the edge being tested only move inwards, each to a node
    // strictly within it, so they move at most once per node while it is
    // tested. Past that (and a little slack) rounding far beyond the
    // tolerance has collinear pieces cutting each other back and forth
    // without end, and the sweep stops the same way, long before the budget.
    constexpr unsigned kEndMovesSlack = 16;
    m_listScans = 0;
    long long work = 0;
    auto spent = [&] { return work + m_listScans > 4000000ll + 512ll * m_edgeCount; };
    std::vector<unsigned> position(n);
    for (unsigned k = 0; k < n; ++k)
        position[m_edgeOrder[static_cast<int>(k)]] = k;
    auto positionOf = [&](unsigned e) { return e < n ? position[e] : e; };

    EdgeGrid grid;
    grid.Build(*this);
    unsigned gridBuiltFor = m_edgeCount;
    m_grid = &grid;
    struct Release {
        EdgeGrid*& grid;
        ~Release() { grid = nullptr; }
    } release{m_grid};

    const double tol = kTol;
    auto overlap = [&](unsigned a, unsigned b) {
        const PolyEdge& A = m_edges[static_cast<int>(a)];
        const PolyEdge& B = m_edges[static_cast<int>(b)];
        return !(A.maxX + tol < B.minX) && !(B.maxX + tol < A.minX) && !(A.maxY + tol < B.minY)
            && !(B.maxY + tol < A.minY) && EdgeGrid::Usable(A) && EdgeGrid::Usable(B);
    };

    std::vector<unsigned> candidates;
    for (unsigned i = 0; i < m_edgeCount; ++i) {
        if (abort && abort())
            return 0;
        if (m_edgeCount > maxEdges || spent())
            return 0;
        // Crossings multiply the edges while the cells stay as built: once
        // the edges have doubled, the cells are made again for them all, so
        // that a query keeps meeting only the edges near it.
        if (m_edgeCount >= 2 * gridBuiltFor + 64) {
            grid.Build(*this);
            gridBuiltFor = m_edgeCount;
        }
        const unsigned b = i < n ? m_edgeOrder[static_cast<int>(i)] : i;
        const unsigned present = m_edgeCount;
        // Every later edge whose box meets b's, in sweep order: the pairs a
        // scan of all later positions would test.
        grid.Query(*this, b, candidates);
        work += 1 + static_cast<long long>(candidates.size());
        if (candidates.size() * 16 > m_edgeCount) {
            // Many edges meet b's box: walking the later positions in order
            // and keeping those found costs less than sorting them.
            candidates.clear();
            for (unsigned p = i + 1; p < m_edgeCount; ++p) {
                const unsigned e = p < n ? m_edgeOrder[static_cast<int>(p)] : p;
                if (grid.Found(e))
                    candidates.push_back(e);
            }
            work += m_edgeCount - i;
        } else {
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                 [&](unsigned a) { return positionOf(a) <= i; }),
                candidates.end());
            std::sort(candidates.begin(), candidates.end(),
                [&](unsigned x, unsigned y) { return positionOf(x) < positionOf(y); });
        }
        unsigned moves = 0;
        auto intersect = [&](unsigned a) {
            const int32_t first = Edge(b).first, second = Edge(b).second;
            IntersectPair(b, a);
            if (Edge(b).first != first || Edge(b).second != second)
                ++moves;
            return moves <= m_nodeCount + kEndMovesSlack;
        };
        for (unsigned a : candidates) {
            if (spent())
                return 0;
            if (overlap(a, b) && !intersect(a))
                return 0;
        }
        // Edges split off while b was tested come after all of them.
        for (unsigned a = present; a < m_edgeCount && m_edgeCount <= maxEdges && !spent(); ++a) {
            ++work;
            if (overlap(a, b) && !intersect(a))
                return 0;
        }
    }
    for (unsigned k = 0; k < m_nodeCount; ++k)
        ElementAt(static_cast<int>(k)).mark = 0;
    return 1;
}

void KtGePolygon::PolyNodeArray::RemoveHangingEdges()
{
    for (unsigned e = 0; e < m_edgeCount; ++e)
        m_edges[static_cast<int>(e)].useCount = 1;
    auto degree = [&](int32_t node) { return Node(static_cast<unsigned>(node)).edges.GetSize(); };
    for (unsigned start = 0; start < m_edgeCount; ++start) {
        unsigned c = start;
        // Follow the chain from a node with this edge alone: each edge on it
        // hangs, and leaves the list of the node further on.
        while (m_edges[static_cast<int>(c)].useCount != 0) {
            PolyEdge& d = m_edges[static_cast<int>(c)];
            int32_t further;
            if (degree(d.first) == 1)
                further = d.second;
            else if (degree(d.second) == 1)
                further = d.first;
            else
                break;
            d.useCount = 0;
            RemoveEdgeAtNode(static_cast<unsigned>(further), c);
            if (further == d.first && further == d.second)
                break;
            const CUIntArray& rest = Node(static_cast<unsigned>(further)).edges;
            if (rest.GetSize() != 1)
                break;
            c = rest[0];
            if (c >= m_edgeCount)
                break;
        }
    }
}
