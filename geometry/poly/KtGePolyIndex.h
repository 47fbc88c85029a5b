#pragma once
// Search structures of the polygon library that answer exactly what the
// plain walks answer, without walking everything: where a point lies against
// a polygon (the crossing-number test of KtGePolygon::IsPointInOutEdge), a
// table of points merged within a fixed distance, and a grid of segment boxes.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/poly/KtGePolygon.h"

namespace ktpoly {

// IsPointInOutEdge of one polygon, by horizontal slabs of its edges. A query
// whose ray level passes within the test's tolerance of any vertex goes to
// the polygon's own walk, so the answers are the same in every case.
class PointLocator {
public:
    // The tables a build uses and drops; a caller that builds many
    // locators keeps one, so that their memory is not taken and freed again
    // for each.
    struct Scratch {
        std::vector<std::pair<int, int>> slabRange, throughRange;
        std::vector<double> border;
        std::vector<int64_t> all, cross;
        std::vector<uint32_t> order, orderTmp, at, count;
        std::vector<uint64_t> bits, bitsTmp;
    };
    // Answers nothing until built.
    PointLocator() = default;
    explicit PointLocator(const KtGePolygon& polygon);
    // Indexes polygon in place of whatever was indexed before, keeping the
    // tables' memory.
    void Build(const KtGePolygon& polygon, Scratch& scratch);
    int Locate(const AcGePoint2d& p) const;
    // The bytes its tables hold.
    size_t Capacity() const;
    // The polygon's loop of count points from first has been added to it.
    void AddLoop(unsigned first, unsigned count);

private:
    struct Edge {
        double ax, ay, bx, by;
        double right; // the larger x
    };
    int SlabOf(double y) const;
    // The slabs an edge is entered in; false, with the index dropped, when
    // the entries would outgrow the polygon.
    bool Span(const Edge& g, int& s0, int& s1);
    void Unindex();
    void AddEdge(const KtGePoint3d& a, const KtGePoint3d& b);
    // The walk over one slab's list; false when a vertex sits on the ray
    // level and the polygon's own walk must answer.
    bool Scan(const uint32_t* first, const uint32_t* last, const AcGePoint2d& p, bool& inside, bool& onEdge) const;
    // One edge's part in the walk; false for a vertex on the ray level.
    bool Step(const Edge& g, const AcGePoint2d& p, bool& inside, bool& onEdge) const;
    const KtGePolygon* m_polygon = nullptr;
    std::vector<Edge> m_edges;
    // The edges of slab s are m_ids[m_start[s]] .. m_ids[m_start[s + 1]],
    // the one reaching farthest right first; edges of loops added later are
    // in m_later[s], kept in the same order.
    std::vector<uint32_t> m_start;
    std::vector<uint32_t> m_ids;
    // The edges running right through slab s, by their left ends:
    // m_crossIds[m_crossStart[s]] .. m_crossIds[m_crossStart[s + 1]], the
    // left ends alongside, and the widest of them.
    std::vector<uint32_t> m_crossStart;
    std::vector<uint32_t> m_crossIds;
    std::vector<double> m_crossLeft;
    std::vector<double> m_crossWidth;
    std::vector<std::vector<uint32_t>> m_later;
    double m_minY = 0.0, m_invH = 0.0;
    int m_slabs = 0;
    size_t m_entries = 0;
    bool m_indexed = false;
};

// Points merged when x and y both differ by less than the merge distance;
// of several matches the one entered last wins.
class MergedPoints {
public:
    // Cells much wider than the distance: a point is looked for in its own
    // cell, and in the neighbours only when it lies that close to a border.
    explicit MergedPoints(double distance) : m_dist(distance), m_cell(distance * 1000.0), m_inv(1.0 / m_cell) {}
    // Room for n points, and for cells distinct cells among them, without
    // growing. The cells' table is written whole, the points only as they come.
    void Reserve(size_t n, size_t cells);
    // Empty again, its memory kept for the next points.
    void Clear();
    // The bytes its tables hold.
    size_t Capacity() const;
    // The index of the last point within the distance, or -1.
    int Find(double x, double y) const;
    // Appends without a search; returns its index.
    int Append(const KtGePoint3d& p);
    int FindOrAppend(const KtGePoint3d& p);
    // Empties the table of cells once no more points are looked for; the
    // points stay. Later searches see only the points appended after it.
    void DropIndex();
    std::vector<KtGePoint3d>& Points() { return m_points; }
    const std::vector<KtGePoint3d>& Points() const { return m_points; }

private:
    struct Key {
        int64_t x, y;
        bool operator==(const Key& o) const { return x == o.x && y == o.y; }
    };
    struct KeyHash {
        uint64_t operator()(const Key& k) const
        {
            return static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull
                ^ (static_cast<uint64_t>(k.y) + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
        }
    };
    // Within this range the cell arithmetic is exact to far below the distance.
    bool Near(double x, double y) const { return x > -1e6 && x < 1e6 && y > -1e6 && y < 1e6; }
    Key KeyOf(double x, double y) const;
    double m_dist;
    double m_cell;
    double m_inv;
    std::vector<KtGePoint3d> m_points;
    std::vector<int> m_next; // the previous point of the same cell
    // The newest point of each cell, by open addressing (no allocation per
    // cell): a slot holds its cell's head, -1 when empty, and the upper half
    // of the cell's hash. The cell itself is the key of its head point, so a
    // slot is half a Key and an int smaller than one holding the key: the
    // table stays in cache for the tens of thousands of points of a clip.
    struct Slot {
        uint32_t tag;
        int head;
    };
    std::vector<Slot> m_slots;
    std::vector<Slot> m_spare; // the table before the last rehash, for the next
    size_t m_used = 0;
    int* HeadOf(const Key& k);
    const int* FindHead(const Key& k) const;
    // Whether the slot's head point lies in cell k (its tag matching).
    bool Holds(const Slot& s, uint32_t tag, const Key& k) const
    {
        if (s.tag != tag)
            return false;
        const KtGePoint3d& p = m_points[static_cast<size_t>(s.head)];
        return KeyOf(p.x, p.y) == k;
    }
    void Rehash(size_t capacity);
    int FindInCell(const Key& k, double x, double y, int best) const;
    std::vector<int> m_far; // points beyond the grid's range, searched one by one
};

// Boxes of segments on a uniform grid; a query lists every segment whose
// registered box meets the query box, in ascending index.
class SegmentGrid {
public:
    SegmentGrid() = default;
    SegmentGrid(double minX, double minY, double maxX, double maxY, size_t expected);
    // Empty again over a new box, its memory kept.
    void Reset(double minX, double minY, double maxX, double maxY, size_t expected);
    // The bytes its tables hold.
    size_t Capacity() const;
    void Insert(int id, double x0, double y0, double x1, double y1);
    // Answers the number of cells and entries it looked at: the work, which
    // for long segments over a crowded grid is well above the ids found.
    size_t Query(double x0, double y0, double x1, double y1, int below, std::vector<int>& out);

private:
    void Range(double x0, double y0, double x1, double y1, int& i0, int& j0, int& i1, int& j1) const;
    double m_minX = 0.0, m_minY = 0.0, m_invW = 0.0, m_invH = 0.0;
    int m_n = 1;
    // A cell's entries in chunks of one pool, the newest chunk first: most
    // cells hold a few entries, and a grid of tens of thousands of cells
    // then costs one number per cell and no allocation of its own.
    struct Chunk {
        static constexpr uint32_t kSize = 6;
        int ids[kSize];
        uint32_t count;
        uint32_t next; // the older chunk of the cell plus one, 0 for none
    };
    std::vector<uint32_t> m_head; // a cell's newest chunk plus one, 0 for none
    std::vector<Chunk> m_chunks;
    std::vector<int> m_big;
    std::vector<uint32_t> m_stamp;
    uint32_t m_epoch = 0;
};

// The margin by which a segment's box is widened so that every contact the
// segment test can report (it accepts crossings a few millionths of a length
// past an end) lies inside it.
inline double SegmentMargin(double x0, double y0, double x1, double y1)
{
    const double dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const double dy = y1 > y0 ? y1 - y0 : y0 - y1;
    return 1e-9 + 2e-5 * (dx > dy ? dx : dy);
}

} // namespace ktpoly
