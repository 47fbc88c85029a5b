#pragma once
// A polyline vertex's widths and bulge: start width, end width and bulge
// (the tangent of a quarter of the arc's angle; 0 for a straight segment),
// with a flags word for the vertex's own state.
#include <cstdint>

class KtGeVertex {
public:
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
    uint32_t flags = 0;

    KtGeVertex() = default;
    KtGeVertex(double start, double end, double b, uint32_t f) : startWidth(start), endWidth(end), bulge(b), flags(f) {}

    KtGeVertex& set(double start, double end, double b, uint32_t f)
    {
        startWidth = start;
        endWidth = end;
        bulge = b;
        flags = f;
        return *this;
    }
    KtGeVertex& setWidth(double start, double end)
    {
        startWidth = start;
        endWidth = end;
        return *this;
    }
};
