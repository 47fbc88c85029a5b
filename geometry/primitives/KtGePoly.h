#pragma once
// The light polyline record the drawing core hands to the geometry library:
// flags, a point count and borrowed point and vertex arrays, a constant
// width and the normal that gives bulges their sign. It owns nothing; copies
// share the arrays.
#include <cstdint>
#include <deque>

#include "base/hv/HvArray.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfArray.h"

class KtGeCircArc2d;

class KtGePoly {
public:
    static constexpr uint32_t kClosed = 0x1;
    static constexpr uint32_t kCircle = 0x4;
    static constexpr uint32_t kSpline = 0x8;
    static constexpr uint32_t kFittedCurve = 0x10;
    static constexpr uint32_t kHasVertexData = 0x20;
    static constexpr uint32_t kCircumscribed = 0x100;
    static constexpr uint32_t kInscribed = 0x200;
    static constexpr uint32_t kBooleanLoops = 0x800;
    static constexpr uint32_t kSegmentHighlight = 0x10000;

    // analyze() options: cut bulges into segments; draw hidden segments.
    static constexpr unsigned kAnalyzeCutBulges = 1;
    static constexpr unsigned kAnalyzeHidden = 2;

    KtGePoly() = default;

    bool isClosed() const { return (m_flags & kClosed) != 0; }
    bool isCircle() const { return (m_flags & kCircle) != 0; }
    bool isSpline() const { return (m_flags & kSpline) != 0; }
    bool isFittedCurve() const { return (m_flags & kFittedCurve) != 0; }
    bool isCircumscribed() const { return (m_flags & kCircumscribed) != 0; }
    bool isInscribed() const { return (m_flags & kInscribed) != 0; }
    bool isRegular() const { return (m_flags & (kCircumscribed | kInscribed)) != 0; }
    bool useSegmentHighlight() const { return (m_flags & kSegmentHighlight) != 0; }
    bool hasVertexData() const { return (m_flags & kHasVertexData) != 0 && m_vertices != nullptr; }

    void setWidth(double w);
    const AcGeVector3d& bulgeNormal() const { return m_bulgeNormal; }
    void setBulgeNormal(const AcGeVector3d& n) { m_bulgeNormal = n; }
    bool isConstWidth(double* w) const;

    int numberHoles() const;
    // Append the first index (or the point count) of every loop; return the
    // number of loops.
    int getLoops(HvIntArray& out) const;
    int getLoopCounts(HvIntArray& out) const;
    int findNextVertex(int i) const;
    int findLastVertex(int i) const;
    bool areSegmentsAdjacent(int i, int j) const;

    AcGePlane plane() const;
    AcGeVector3d normal() const { return plane().normal(); }
    bool isPlanar() const;
    bool isValid() const;
    // 0 outside, 1 inside, 2 on an edge; loops combine by parity, edges are
    // the straight chords.
    int isPointInOutEdge(const KtGePoint2d& p) const;

    void analyze(unsigned& segments, unsigned& stripPoints, unsigned& strips, bool& hasArcs, bool& hasHidden,
        bool& hasWidth, unsigned options, int n) const;

    static unsigned CalcSegsInBulge(const KtGeAngle& included, unsigned n);
    static unsigned CalcSegsInBulge(const KtGeCircArc2d& arc, unsigned n);

    uint32_t m_flags = 0;
    uint32_t m_word2 = 0; // carried for the drawing core, not read here
    uint32_t m_count = 0;
    KtGePoint3d* m_points = nullptr;
    KtGeVertex* m_vertices = nullptr;
    double m_width = 0.0;
    uint32_t m_word3 = 0; // carried for the drawing core, not read here
    uint32_t m_word4 = 0;
    AcGeVector3d m_bulgeNormal{0.0, 0.0, 1.0};

private:
    // Loops are only recognised with vertex data and more than 3 points.
    bool hasLoops() const { return hasVertexData() && m_count > 3; }
    bool startsLoop(uint32_t i) const { return i > 0 && i < m_count && m_vertices[i].isLoopHeader(); }
};

// Borrowed polylines: neither container deletes what it holds.
class KtGePolyArray : public PfArray<KtGePoly*> {};

class KtGePolyList {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void AddTail(KtGePoly* p) { m_items.push_back(p); }
    void AddHead(KtGePoly* p) { m_items.push_front(p); }
    // Null on an empty list.
    KtGePoly* GetHead() const { return m_items.empty() ? nullptr : m_items.front(); }
    KtGePoly* GetTail() const { return m_items.empty() ? nullptr : m_items.back(); }
    KtGePoly* RemoveHead()
    {
        if (m_items.empty())
            return nullptr;
        KtGePoly* p = m_items.front();
        m_items.pop_front();
        return p;
    }
    void RemoveAll() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::deque<KtGePoly*> m_items;
};
