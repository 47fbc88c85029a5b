#pragma once
// The edges and fills drop-down icons are drawn with, on a target's pixels.
// Rectangles are right and bottom exclusive; empty, inverted and oversized
// ones paint nothing.
#include "core/tables/KtTblDrawItem.h"
#include "core/tables/KtTblPalette.h"
#include "platform/PfGdiTypes.h"

// Whether r is a rectangle worth painting: not empty and within 2^24.
bool KtTblComboRectOk(const tagRECT& r);
void KtTblFillRect(PfDrawTarget& dc, const tagRECT& r, PfColorRef colour);

// The swatch painter of the tables on a target: frames and edges on the
// rectangle's outermost pixels (a sunken edge is two pixels deep: shadow
// and dark shadow above and left, highlight and light below and right).
class KtTblTargetSwatch : public KtTblSwatchDC {
public:
    explicit KtTblTargetSwatch(PfDrawTarget& target) : m_target(target) {}
    void FillSolid(const tagRECT& rect, PfColorRef rgb) override;
    void Frame(const tagRECT& rect, PfColorRef rgb) override;
    void SunkenEdge(const tagRECT& rect) override;
    PfColorRef ButtonShadow() override;

private:
    PfDrawTarget& m_target;
};
