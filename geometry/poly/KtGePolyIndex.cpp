#include "geometry/poly/KtGePolyIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometry/poly/KtGePolyTol.h"
#include "geometry/primitives/KtGePointInLoop.h"

namespace ktpoly {

namespace {
constexpr int kLeft = 1, kBelow = 4, kAbove = 8;
// Slabs with at most this many edges running through are counted, not
// searched.
constexpr ptrdiff_t kCountedCrossings = 64;
} // namespace

namespace {
template <class T>
size_t BytesOf(const std::vector<T>& v)
{
    return v.capacity() * sizeof(T);
}
} // namespace

PointLocator::PointLocator(const KtGePolygon& polygon)
{
    Scratch scratch;
    Build(polygon, scratch);
}

size_t PointLocator::Capacity() const
{
    size_t later = 0;
    for (const std::vector<uint32_t>& slab : m_later)
        later += BytesOf(slab);
    return BytesOf(m_edges) + BytesOf(m_start) + BytesOf(m_ids) + BytesOf(m_crossStart) + BytesOf(m_crossIds)
        + BytesOf(m_crossLeft) + BytesOf(m_crossWidth) + BytesOf(m_later) + later;
}

void PointLocator::Build(const KtGePolygon& polygon, Scratch& scratch)
{
    m_polygon = &polygon;
    Unindex();
    m_minY = m_invH = 0.0;
    m_slabs = 0;
    m_entries = 0;
    const unsigned n = polygon.NumberPoints();
    if (n < 16)
        return;
    const KtGePoint3d* pts = polygon.Points();
    double minY = pts[0].y, maxY = pts[0].y;
    for (unsigned i = 0; i < n; ++i) {
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y))
            return;
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
    }
    // A height beyond the doubles (points near both ends of their range)
    // leaves the polygon to its own walk: no slabs can be made of it.
    if (!(maxY > minY) || !std::isfinite(maxY - minY))
        return;
    // Enough slabs to keep each short, few enough that long edges, entered
    // in every slab they span, keep the index within a few entries per edge.
    CUIntArray loopCounts;
    polygon.GetLoopCounts(loopCounts);
    double spans = 0.0;
    {
        unsigned first = 0;
        for (int k = 0; k < loopCounts.GetSize(); ++k) {
            const unsigned c = loopCounts[k];
            for (unsigned i = 0; i < c; ++i)
                spans += std::fabs(pts[first + i].y - pts[first + (i == 0 ? c - 1 : i - 1)].y);
            first += c;
        }
    }
    // Heights and spans near the doubles' end overflow to infinity over
    // infinity: one slab then.
    double budget = 12.0 * n * (maxY - minY) / std::max(spans, 1e-300);
    if (std::isnan(budget))
        budget = 1.0;
    m_slabs = static_cast<int>(std::clamp(std::min(budget, n / 2.0), 1.0, 65536.0));
    m_minY = minY;
    m_invH = m_slabs / (maxY - minY);
    m_edges.reserve(n);
    m_indexed = true;
    unsigned b = 0;
    for (int k = 0; k < loopCounts.GetSize(); ++k) {
        const unsigned c = loopCounts[k];
        for (unsigned i = 0; i < c; ++i) {
            const KtGePoint3d &p = pts[b + (i == 0 ? c - 1 : i - 1)], &q = pts[b + i];
            m_edges.push_back({p.x, p.y, q.x, q.y, std::max(p.x, q.x)});
        }
        b += c;
    }
    // Slabs in one array: counted, then filled in order. An edge that runs
    // right through a slab, both ends beyond the band any query in it can
    // see, never has a vertex on a query's ray level and crosses its ray
    // exactly when it lies wholly right of the point: such edges go to a
    // list of their own by their left ends. The other edges run from the one
    // reaching farthest right.
    std::vector<std::pair<int, int>>& slabRange = scratch.slabRange;
    slabRange.resize(m_edges.size());
    for (size_t e = 0; e < m_edges.size(); ++e)
        if (!Span(m_edges[e], slabRange[e].first, slabRange[e].second))
            return;
    const double q = KtGePolyTol::kPoint / 2;
    const double slack = 1e-9 * std::max({1.0, std::fabs(minY), std::fabs(maxY)});
    // Slab s sees queries from border[s] to border[s + 1], give or take
    // the slack; the outer slabs also take every query beyond them.
    std::vector<double>& border = scratch.border;
    border.resize(static_cast<size_t>(m_slabs) + 1);
    for (int s = 0; s <= m_slabs; ++s)
        border[static_cast<size_t>(s)] = m_minY + s / m_invH;
    border.front() = -HUGE_VAL;
    border.back() = HUGE_VAL;
    // The slabs an edge runs through form one run inside its own slabs.
    std::vector<std::pair<int, int>>& throughRange = scratch.throughRange;
    throughRange.resize(m_edges.size());
    for (size_t e = 0; e < m_edges.size(); ++e) {
        const Edge& g = m_edges[e];
        const double lo = std::min(g.ay, g.by), hi = std::max(g.ay, g.by);
        int t0 = slabRange[e].first, t1 = slabRange[e].second;
        while (t0 <= t1 && !(lo < border[static_cast<size_t>(t0)] - slack - q))
            ++t0;
        while (t1 >= t0 && !(hi > border[static_cast<size_t>(t1) + 1] + slack + q))
            --t1;
        throughRange[e] = {t0, t1};
    }
    std::vector<uint32_t>& order = scratch.order;
    order.resize(m_edges.size());
    for (size_t e = 0; e < order.size(); ++e)
        order[e] = static_cast<uint32_t>(e);
    m_start.assign(static_cast<size_t>(m_slabs) + 1, 0);
    m_crossStart.assign(static_cast<size_t>(m_slabs) + 1, 0);
    m_crossWidth.assign(static_cast<size_t>(m_slabs), 0.0);
    // Counts by differences: +1 where a run starts, -1 past its end.
    std::vector<int64_t>& all = scratch.all;
    std::vector<int64_t>& cross = scratch.cross;
    all.assign(static_cast<size_t>(m_slabs) + 1, 0);
    cross.assign(static_cast<size_t>(m_slabs) + 1, 0);
    for (size_t e = 0; e < m_edges.size(); ++e) {
        const auto [s0, s1] = slabRange[e];
        const auto [t0, t1] = throughRange[e];
        ++all[static_cast<size_t>(s0)];
        --all[static_cast<size_t>(s1) + 1];
        if (t0 <= t1) {
            ++cross[static_cast<size_t>(t0)];
            --cross[static_cast<size_t>(t1) + 1];
            const Edge& g = m_edges[e];
            const double width = g.right - std::min(g.ax, g.bx);
            for (int s = t0; s <= t1; ++s)
                m_crossWidth[static_cast<size_t>(s)] = std::max(m_crossWidth[static_cast<size_t>(s)], width);
        }
    }
    int64_t runAll = 0, runCross = 0;
    for (int s = 0; s < m_slabs; ++s) {
        runAll += all[static_cast<size_t>(s)];
        runCross += cross[static_cast<size_t>(s)];
        m_start[static_cast<size_t>(s) + 1] = m_start[static_cast<size_t>(s)] + static_cast<uint32_t>(runAll - runCross);
        m_crossStart[static_cast<size_t>(s) + 1] = m_crossStart[static_cast<size_t>(s)] + static_cast<uint32_t>(runCross);
    }
    m_ids.resize(m_start.back());
    m_crossIds.resize(m_crossStart.back());
    m_crossLeft.resize(m_crossStart.back());
    std::vector<uint32_t>& at = scratch.at;
    at.assign(m_start.begin(), m_start.end() - 1);
    // Sorted by key, ties by index: a stable radix sort of the keys' bits,
    // mapped so that unsigned order is the order of the (finite) doubles.
    std::vector<uint64_t>& bits = scratch.bits;
    std::vector<uint64_t>& bitsTmp = scratch.bitsTmp;
    std::vector<uint32_t>& orderTmp = scratch.orderTmp;
    bits.resize(m_edges.size());
    bitsTmp.resize(m_edges.size());
    orderTmp.resize(m_edges.size());
    auto sortBy = [&](auto key) {
        for (size_t e = 0; e < order.size(); ++e) {
            const double k = key(m_edges[e]) + 0.0; // -0 sorts as +0
            uint64_t u = 0;
            std::memcpy(&u, &k, sizeof u);
            bits[e] = (u >> 63) != 0 ? ~u : u | (uint64_t{1} << 63);
            order[e] = static_cast<uint32_t>(e);
        }
        // The upper 33 bits by three passes of 11; keys that agree there
        // are then put in order in their runs, which keeps the ties of
        // whole keys by index as the stable passes left them.
        constexpr int kDigit = 11;
        constexpr int kLowest = 64 - 3 * kDigit;
        constexpr size_t kBuckets = size_t{1} << kDigit;
        std::vector<uint32_t>& count = scratch.count;
        count.resize(kBuckets);
        for (int shift = kLowest; shift < 64; shift += kDigit) {
            std::fill(count.begin(), count.end(), 0u);
            for (uint64_t b : bits)
                ++count[(b >> shift) & (kBuckets - 1)];
            if (count[(bits[0] >> shift) & (kBuckets - 1)] == bits.size())
                continue; // one digit for all: the pass changes nothing
            uint32_t sum = 0;
            for (uint32_t& c : count) {
                const uint32_t here = c;
                c = sum;
                sum += here;
            }
            for (size_t e = 0; e < bits.size(); ++e) {
                const uint32_t to = count[(bits[e] >> shift) & (kBuckets - 1)]++;
                bitsTmp[to] = bits[e];
                orderTmp[to] = order[e];
            }
            bits.swap(bitsTmp);
            order.swap(orderTmp);
        }
        for (size_t b = 0; b < bits.size();) {
            size_t e = b + 1;
            while (e < bits.size() && (bits[e] >> kLowest) == (bits[b] >> kLowest))
                ++e;
            if (e - b > 1) {
                // By whole key, then by index (already so among equal keys).
                if (e - b <= 16) {
                    for (size_t i = b + 1; i < e; ++i) {
                        const uint64_t key = bits[i];
                        const uint32_t id = order[i];
                        size_t j = i;
                        for (; j > b && bits[j - 1] > key; --j) {
                            bits[j] = bits[j - 1];
                            order[j] = order[j - 1];
                        }
                        bits[j] = key;
                        order[j] = id;
                    }
                } else {
                    std::vector<std::pair<uint64_t, uint32_t>> run;
                    run.reserve(e - b);
                    for (size_t i = b; i < e; ++i)
                        run.emplace_back(bits[i], order[i]);
                    std::sort(run.begin(), run.end());
                    for (size_t i = b; i < e; ++i) {
                        bits[i] = run[i - b].first;
                        order[i] = run[i - b].second;
                    }
                }
            }
            b = e;
        }
    };
    sortBy([](const Edge& g) { return -g.right; });
    for (uint32_t id : order) {
        const auto [s0, s1] = slabRange[id];
        const auto [t0, t1] = throughRange[id];
        for (int s = s0; s <= s1; ++s) {
            if (s == t0 && t0 <= t1) {
                s = t1;
                continue;
            }
            m_ids[at[static_cast<size_t>(s)]++] = id;
        }
    }
    at.assign(m_crossStart.begin(), m_crossStart.end() - 1);
    auto leftOf = [this](uint32_t id) { return std::min(m_edges[id].ax, m_edges[id].bx); };
    sortBy([](const Edge& g) { return std::min(g.ax, g.bx); });
    for (uint32_t id : order) {
        const double left = leftOf(id);
        for (int s = throughRange[id].first; s <= throughRange[id].second; ++s) {
            const uint32_t k = at[static_cast<size_t>(s)]++;
            m_crossIds[k] = id;
            m_crossLeft[k] = left;
        }
    }
}

void PointLocator::AddLoop(unsigned first, unsigned count)
{
    if (!m_indexed)
        return;
    const KtGePoint3d* pts = m_polygon->Points() + first;
    for (unsigned i = 0; i < count; ++i) {
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) {
            Unindex(); // the walk answers from now on
            return;
        }
        AddEdge(pts[i == 0 ? count - 1 : i - 1], pts[i]);
        if (!m_indexed)
            return;
    }
}

bool PointLocator::Span(const Edge& g, int& s0, int& s1)
{
    // Each edge is entered in every slab its y range, widened by twice the
    // ray level's band, meets: the slab of a query's level then holds every
    // edge that can cross the level and every vertex inside the band.
    const double w = KtGePolyTol::kPoint;
    s0 = SlabOf(std::min(g.ay, g.by) - w);
    s1 = SlabOf(std::max(g.ay, g.by) + w);
    m_entries += static_cast<size_t>(s1 - s0 + 1);
    // Counted edge by edge, as they are entered.
    const size_t entered = static_cast<size_t>(&g - m_edges.data()) + 1;
    if (m_entries > 64 * entered + 4096) {
        // Long edges over many slabs: the index would outgrow the polygon.
        Unindex();
        return false;
    }
    return true;
}

void PointLocator::Unindex()
{
    m_indexed = false;
    m_start.clear();
    m_ids.clear();
    m_crossStart.clear();
    m_crossIds.clear();
    m_crossLeft.clear();
    m_crossWidth.clear();
    m_later.clear();
    m_edges.clear();
}

void PointLocator::AddEdge(const KtGePoint3d& a, const KtGePoint3d& b)
{
    m_edges.push_back({a.x, a.y, b.x, b.y, std::max(a.x, b.x)});
    const uint32_t id = static_cast<uint32_t>(m_edges.size() - 1);
    int s0 = 0, s1 = 0;
    if (!Span(m_edges.back(), s0, s1))
        return;
    if (m_later.empty())
        m_later.resize(static_cast<size_t>(m_slabs));
    const double right = m_edges.back().right;
    for (int s = s0; s <= s1; ++s) {
        std::vector<uint32_t>& slab = m_later[static_cast<size_t>(s)];
        auto place = std::find_if(slab.begin(), slab.end(), [&](uint32_t other) { return m_edges[other].right < right; });
        slab.insert(place, id);
    }
}

int PointLocator::SlabOf(double y) const
{
    const double f = (y - m_minY) * m_invH;
    if (!(f > 0))
        return 0;
    if (f >= m_slabs - 1)
        return m_slabs - 1;
    return static_cast<int>(f);
}

bool PointLocator::Step(const Edge& g, const AcGePoint2d& p, bool& inside, bool& onEdge) const
{
    // The walk's own tolerances: vertices within q of the ray level sit on
    // it; a crossing within e of the point is on the edge.
    const double tol = KtGePolyTol::kPoint;
    const double q = tol / 2;
    const double e = tol / 8;
    const double lo = p.y - q, hi = p.y + q;
    auto xcode = [&](double x) { return x < p.x - q ? kLeft : x > p.x + q ? 2 : 0; };
    const bool aBelow = g.ay < lo, aAbove = g.ay > hi;
    const bool bBelow = g.by < lo, bAbove = g.by > hi;
    if ((!aBelow && !aAbove) || (!bBelow && !bAbove))
        return false; // a vertex on the ray level: the walk decides
    if (aBelow == bBelow)
        return true; // both below or both above: the ray misses it
    const int pc = xcode(g.ax) | (aBelow ? kBelow : kAbove);
    const int cc = xcode(g.bx) | (bBelow ? kBelow : kAbove);
    if ((pc & cc & 13) != 0)
        return true;
    if ((pc | cc) == 12) {
        onEdge = true;
        return true;
    }
    if (pc + cc == 16 || pc + cc == 14) {
        inside = !inside;
        return true;
    }
    if (pc + cc == 13)
        return true;
    const double x = g.ax + (p.y - g.ay) * (g.bx - g.ax) / (g.by - g.ay);
    if (std::fabs(x - p.x) < e)
        onEdge = true;
    else if (p.x < x)
        inside = !inside;
    return true;
}

bool PointLocator::Scan(const uint32_t* first, const uint32_t* last, const AcGePoint2d& p, bool& inside,
    bool& onEdge) const
{
    // Edges wholly left of p cannot meet the ray, and the walk passes them
    // by even where a vertex of theirs sits on the ray level (one left of p
    // shared with an edge that reaches p's side is seen with that edge).
    const double leftOf = p.x - KtGePolyTol::kPoint / 2;
    for (const uint32_t* it = first; it != last; ++it) {
        const Edge& g = m_edges[*it];
        if (g.right < leftOf)
            break;
        if (!Step(g, p, inside, onEdge))
            return false;
    }
    return true;
}

int PointLocator::Locate(const AcGePoint2d& p) const
{
    if (!m_indexed || !std::isfinite(p.x) || !std::isfinite(p.y))
        return m_polygon->IsPointInOutEdge(p);
    const size_t sl = static_cast<size_t>(SlabOf(p.y));
    bool inside = false;
    bool onEdge = false;
    const uint32_t* ids = m_ids.data();
    if (!Scan(ids + m_start[sl], ids + m_start[sl + 1], p, inside, onEdge))
        return m_polygon->IsPointInOutEdge(p);
    // Edges through the slab: those wholly right of p each cross the ray
    // once; those near p are tested one by one; the rest lie left of it.
    const double q = KtGePolyTol::kPoint / 2;
    const double* left = m_crossLeft.data();
    const double* b = left + m_crossStart[sl];
    const double* e = left + m_crossStart[sl + 1];
    const double reach = p.x - q - 2.0 * m_crossWidth[sl] - 1e-9 * (1.0 + std::fabs(p.x));
    const double* right = nullptr;
    const double* near = nullptr;
    if (e - b <= kCountedCrossings) {
        // A short list is counted straight through, without the branches
        // of two binary searches: the sorted left ends up to p.x + q, and
        // those before the reach.
        size_t upTo = 0, before = 0;
        for (const double* it = b; it != e; ++it) {
            upTo += *it <= p.x + q ? 1 : 0;
            before += *it < reach ? 1 : 0;
        }
        right = b + upTo;
        near = b + std::min(before, upTo);
    } else {
        right = std::upper_bound(b, e, p.x + q);
        near = std::lower_bound(b, right, reach);
    }
    if ((e - right) % 2 != 0)
        inside = !inside;
    for (const double* it = near; it != right; ++it)
        if (!Step(m_edges[m_crossIds[static_cast<size_t>(it - left)]], p, inside, onEdge))
            return m_polygon->IsPointInOutEdge(p);
    if (!m_later.empty()) {
        const std::vector<uint32_t>& later = m_later[sl];
        if (!Scan(later.data(), later.data() + later.size(), p, inside, onEdge))
            return m_polygon->IsPointInOutEdge(p);
    }
    if (onEdge)
        return KtGePolygon::kOnEdge;
    return inside ? KtGePolygon::kInside : KtGePolygon::kOutside;
}

namespace {
// std::floor of a cell coordinate, as an integer: for the magnitudes of the
// points the table indexes (Near) the truncation is exact, and one step down
// makes it the floor, without the library's general rounding.
inline int64_t FloorOf(double v)
{
    const int64_t t = static_cast<int64_t>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
}
} // namespace

MergedPoints::Key MergedPoints::KeyOf(double x, double y) const
{
    return Key{FloorOf(x * m_inv), FloorOf(y * m_inv)};
}

int MergedPoints::FindInCell(const Key& k, double x, double y, int best) const
{
    const int* head = FindHead(k);
    if (head == nullptr)
        return best;
    // Chains run from the newest point down: the first match is the cell's
    // last.
    for (int i = *head; i > best; i = m_next[static_cast<size_t>(i)]) {
        const KtGePoint3d& q = m_points[static_cast<size_t>(i)];
        if (std::fabs(q.x - x) < m_dist && std::fabs(q.y - y) < m_dist)
            return i;
    }
    return best;
}

int MergedPoints::Find(double x, double y) const
{
    int best = -1;
    for (int i : m_far) {
        const KtGePoint3d& q = m_points[static_cast<size_t>(i)];
        if (i > best && std::fabs(q.x - x) < m_dist && std::fabs(q.y - y) < m_dist)
            best = i;
    }
    if (!Near(x, y))
        return best;
    const Key k = KeyOf(x, y);
    const double fx = static_cast<double>(k.x), fy = static_cast<double>(k.y);
    // Which neighbours can hold a point within the distance: those whose
    // border is nearer than twice the distance (rounding of the products
    // stays far below that).
    const double rx = x - fx * m_cell, ry = y - fy * m_cell;
    const double reach = 2.0 * m_dist;
    const int x0 = rx < reach ? -1 : 0, x1 = m_cell - rx < reach ? 1 : 0;
    const int y0 = ry < reach ? -1 : 0, y1 = m_cell - ry < reach ? 1 : 0;
    for (int dx = x0; dx <= x1; ++dx)
        for (int dy = y0; dy <= y1; ++dy)
            best = FindInCell(Key{k.x + dx, k.y + dy}, x, y, best);
    return best;
}

void MergedPoints::Reserve(size_t n, size_t cells)
{
    m_points.reserve(n);
    m_next.reserve(n);
    size_t capacity = 16;
    while (capacity < 2 * cells)
        capacity *= 2;
    if (capacity > m_slots.size())
        Rehash(capacity);
}

void MergedPoints::Clear()
{
    m_points.clear();
    m_next.clear();
    m_slots.clear();
    m_used = 0;
    m_far.clear();
}

size_t MergedPoints::Capacity() const
{
    return BytesOf(m_points) + BytesOf(m_next) + BytesOf(m_slots) + BytesOf(m_spare) + BytesOf(m_far);
}

const int* MergedPoints::FindHead(const Key& k) const
{
    if (m_slots.empty())
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    const uint64_t h = KeyHash{}(k);
    const uint32_t tag = static_cast<uint32_t>(h >> 32);
    for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.head < 0)
            return nullptr;
        if (Holds(s, tag, k))
            return &s.head;
    }
}

int* MergedPoints::HeadOf(const Key& k)
{
    if (2 * (m_used + 1) > m_slots.size())
        Rehash(std::max<size_t>(16, 2 * m_slots.size()));
    const size_t mask = m_slots.size() - 1;
    const uint64_t h = KeyHash{}(k);
    const uint32_t tag = static_cast<uint32_t>(h >> 32);
    for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.head < 0) {
            s.tag = tag;
            ++m_used;
            return &s.head;
        }
        if (Holds(s, tag, k))
            return &s.head;
    }
}

void MergedPoints::Rehash(size_t capacity)
{
    // The new table in the memory of the one before the last rehash.
    std::vector<Slot>& old = m_spare;
    old.assign(capacity, Slot{0, -1});
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.head < 0)
            continue;
        const KtGePoint3d& p = m_points[static_cast<size_t>(s.head)];
        size_t i = static_cast<size_t>(KeyHash{}(KeyOf(p.x, p.y))) & mask;
        while (m_slots[i].head >= 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
    old.clear();
}

int MergedPoints::Append(const KtGePoint3d& p)
{
    const int id = static_cast<int>(m_points.size());
    m_points.push_back(p);
    if (!Near(p.x, p.y)) {
        m_next.push_back(-1);
        m_far.push_back(id);
        return id;
    }
    int* head = HeadOf(KeyOf(p.x, p.y));
    m_next.push_back(*head); // -1 for a new cell
    *head = id;
    return id;
}

void MergedPoints::DropIndex()
{
    m_slots.clear();
    m_used = 0;
    m_far.clear();
}

int MergedPoints::FindOrAppend(const KtGePoint3d& p)
{
    const int i = Find(p.x, p.y);
    return i >= 0 ? i : Append(p);
}

SegmentGrid::SegmentGrid(double minX, double minY, double maxX, double maxY, size_t expected)
{
    Reset(minX, minY, maxX, maxY, expected);
}

size_t SegmentGrid::Capacity() const
{
    return BytesOf(m_head) + BytesOf(m_chunks) + BytesOf(m_big) + BytesOf(m_stamp);
}

void SegmentGrid::Reset(double minX, double minY, double maxX, double maxY, size_t expected)
{
    m_chunks.clear();
    m_big.clear();
    m_stamp.clear();
    m_epoch = 0;
    const double w = maxX - minX, h = maxY - minY;
    m_n = static_cast<int>(std::clamp(std::sqrt(static_cast<double>(expected)), 1.0, 1024.0));
    m_minX = minX;
    m_minY = minY;
    m_invW = w > 0 && std::isfinite(w) ? m_n / w : 0.0;
    m_invH = h > 0 && std::isfinite(h) ? m_n / h : 0.0;
    m_head.assign(static_cast<size_t>(m_n) * static_cast<size_t>(m_n), 0u);
}

void SegmentGrid::Range(double x0, double y0, double x1, double y1, int& i0, int& j0, int& i1, int& j1) const
{
    auto cell = [this](double v, double o, double inv) {
        const double f = (v - o) * inv;
        if (!(f > 0))
            return 0;
        if (f >= m_n - 1)
            return m_n - 1;
        return static_cast<int>(f);
    };
    i0 = cell(std::min(x0, x1), m_minX, m_invW);
    i1 = cell(std::max(x0, x1), m_minX, m_invW);
    j0 = cell(std::min(y0, y1), m_minY, m_invH);
    j1 = cell(std::max(y0, y1), m_minY, m_invH);
}

void SegmentGrid::Insert(int id, double x0, double y0, double x1, double y1)
{
    const double m = SegmentMargin(x0, y0, x1, y1);
    int i0, j0, i1, j1;
    Range(std::min(x0, x1) - m, std::min(y0, y1) - m, std::max(x0, x1) + m, std::max(y0, y1) + m, i0, j0, i1, j1);
    if (static_cast<int64_t>(i1 - i0 + 1) * (j1 - j0 + 1) > 64) {
        m_big.push_back(id);
        return;
    }
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            uint32_t& head = m_head[static_cast<size_t>(j) * static_cast<size_t>(m_n) + static_cast<size_t>(i)];
            if (head == 0 || m_chunks[head - 1].count == Chunk::kSize) {
                m_chunks.push_back(Chunk{{}, 0u, head});
                head = static_cast<uint32_t>(m_chunks.size());
            }
            Chunk& c = m_chunks[head - 1];
            c.ids[c.count++] = id;
        }
}

size_t SegmentGrid::Query(double x0, double y0, double x1, double y1, int below, std::vector<int>& out)
{
    size_t looked = 0;
    out.clear();
    if (++m_epoch == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0u);
        m_epoch = 1;
    }
    auto take = [&](int id) {
        if (id >= below)
            return;
        if (static_cast<size_t>(id) >= m_stamp.size())
            m_stamp.resize(static_cast<size_t>(id) * 2 + 64, 0u);
        if (m_stamp[static_cast<size_t>(id)] == m_epoch)
            return;
        m_stamp[static_cast<size_t>(id)] = m_epoch;
        out.push_back(id);
    };
    const double m = SegmentMargin(x0, y0, x1, y1);
    int i0, j0, i1, j1;
    Range(std::min(x0, x1) - m, std::min(y0, y1) - m, std::max(x0, x1) + m, std::max(y0, y1) + m, i0, j0, i1, j1);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            ++looked;
            for (uint32_t c = m_head[static_cast<size_t>(j) * static_cast<size_t>(m_n) + static_cast<size_t>(i)]; c != 0;
                 c = m_chunks[c - 1].next) {
                const Chunk& chunk = m_chunks[c - 1];
                looked += chunk.count;
                for (uint32_t k = 0; k < chunk.count; ++k)
                    take(chunk.ids[k]);
            }
        }
    looked += m_big.size();
    for (int id : m_big)
        take(id);
    // Ascending: when the ids found are a good part of all below, a pass over
    // the stamps gives them in order for less than sorting them.
    const size_t span = std::min(static_cast<size_t>(std::max(below, 0)), m_stamp.size());
    if (out.size() * 16 > span) {
        out.clear();
        for (size_t id = 0; id < span; ++id)
            if (m_stamp[id] == m_epoch)
                out.push_back(static_cast<int>(id));
        looked += span;
    } else {
        std::sort(out.begin(), out.end());
    }
    return looked;
}

} // namespace ktpoly
