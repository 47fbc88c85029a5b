#pragma once
// A polyline vertex's widths and bulge: start width, end width and bulge
// (the tangent of a quarter of the arc's included angle; positive turns
// counter-clockwise about the bulge normal; 0 for a straight segment), with a
// flags word: 1 the segment that starts here is hidden, 4 this vertex starts
// a new loop (a hole).
#include <cstdint>

#include "platform/PfArray.h"

class KtGeVertex {
public:
    static constexpr uint32_t kHidden = 0x1;
    static constexpr uint32_t kLoopHeader = 0x4;
    // Below this a bulge draws as a straight segment.
    static constexpr double kBulgeTol = 1e-6;

    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
    uint32_t flags = 0;

    KtGeVertex() = default;
    explicit KtGeVertex(unsigned f) : flags(f) {}
    KtGeVertex(double b, unsigned f) : bulge(b), flags(f) {}
    explicit KtGeVertex(double width) : startWidth(width), endWidth(width) {}
    KtGeVertex(double start, double end, double b, uint32_t f) : startWidth(start), endWidth(end), bulge(b), flags(f) {}

    KtGeVertex& set(double width)
    {
        return set(width, width, 0.0, 0);
    }
    KtGeVertex& set(double start, double end, double b, uint32_t f)
    {
        startWidth = start;
        endWidth = end;
        bulge = b;
        flags = f;
        return *this;
    }
    KtGeVertex& setWidth(double width) { return setWidth(width, width); }
    KtGeVertex& setWidth(double start, double end)
    {
        startWidth = start;
        endWidth = end;
        return *this;
    }
    KtGeVertex& setBulge(double b)
    {
        bulge = b;
        return *this;
    }
    KtGeVertex& setFlag(unsigned f)
    {
        flags = f;
        return *this;
    }
    double getBulge() const { return bulge; }

    bool isHidden() const { return (flags & kHidden) != 0; }
    bool isLoopHeader() const { return (flags & kLoopHeader) != 0; }
    bool hasBulge() const { return bulge >= kBulgeTol || bulge <= -kBulgeTol; }
};

// The vertices of a polyline or polygon, by value.
class KtGeVertexArray : public PfArray<KtGeVertex> {};
