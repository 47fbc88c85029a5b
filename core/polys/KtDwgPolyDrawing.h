#pragma once
// A drawing document as the polyline builder asks for it: its entity walk,
// its pattern variables, and the document itself, into which the installed
// emitter adds the builder's polys. A light view of one drawing; make one
// where a builder is opened.
#include "core/geomops/KtMakePoly.h"

class KtDwgPolyDrawing : public KtPolyDrawing {
public:
    explicit KtDwgPolyDrawing(KtDwg& drawing) : m_drawing(drawing) {}

    KtWalkDrawing* WalkDrawing() override;
    std::int32_t PatternMethod() const override;
    std::int32_t FillColor() const override;
    std::int32_t HatchStyle() const override;
    std::int32_t FillGradient() const override;
    KtDwg* Dwg() override { return &m_drawing; }

private:
    KtDwg& m_drawing;
};
