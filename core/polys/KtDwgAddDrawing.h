#pragma once
// The drawing object as the creation layer drives it: its entity host, its
// main list, its add context and stack, and its current properties. A
// light view of one drawing; make one where a call needs it.
#include "core/polys/CAD_EntAdd.h"

class KtDwg;

class KtDwgAddDrawing : public KtAddDrawing {
public:
    explicit KtDwgAddDrawing(KtDwg& drawing) : m_drawing(drawing) {}

    KtDbDrawing* EntityHost() override;
    KtDbList* GetListMain() override;
    Context GetAddContext() const override;
    void SetAddContext(const Context& context) override;
    void SaveAddContext() override;
    void RestoreAddContext() override;
    // The current pen (PenColor, PenWidth, PenStyle merged into the pen
    // table), the current layer, the line-style scale and the fill pattern
    // method with the hatch style; the rest as a new property.
    KtProperty CurrentProperty() override;
    void CurrentPen(std::int32_t& colour, std::int32_t& width, std::int32_t& style) override;

private:
    KtDwg& m_drawing;
};
