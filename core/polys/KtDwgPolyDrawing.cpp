/*
 * Answers the polyline builder's questions from the document, reading the current values at each
 * call.
 */
#include "core/polys/KtDwgPolyDrawing.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtWalkDrawing.h"

// The cast yields null when the host is absent or is not a KtWalkDrawing.
KtWalkDrawing* KtDwgPolyDrawing::WalkDrawing() { return dynamic_cast<KtWalkDrawing*>(m_drawing.EntityHost()); }

std::int32_t KtDwgPolyDrawing::PatternMethod() const { return m_drawing.PatternMethod(); }

std::int32_t KtDwgPolyDrawing::FillColor() const { return m_drawing.FillColor(); }

std::int32_t KtDwgPolyDrawing::HatchStyle() const { return m_drawing.HatchStyle(); }

std::int32_t KtDwgPolyDrawing::FillGradient() const { return m_drawing.FillGradient(); }
