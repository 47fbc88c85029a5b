#pragma once
// A drawing as a view and its drawing context see it: the extents of its entities, the sheet and
// limits boxes of its variables, its selection, and the tables its entities
// are drawn with (pens, colours, palette, line styles, widths, fonts) and
// the variables of curve precision. The drawing owns one, which tables
// draw their samples through; the views add the selection's grips.
#include "core/render/KtDCHosts.h"
#include "core/render/KtViewHosts.h"

class KtDwg;

class KtDwgRenderTables : public KtViewDrawing, public KtDCDrawing {
public:
    explicit KtDwgRenderTables(KtDwg& drawing) : m_dwg(drawing) {}
    KtDwg& Drawing() const { return m_dwg; }

    // ---- KtViewDrawing ----
    bool GetExtent(KtGeExtent& extent, bool flag) override;
    bool GetExtent(KtGeBox2d& box, bool flag) override;
    bool GetListExtent(KtGeExtent& extent) override;
    KtGeBox2d SheetBox() const override;
    KtGeBox2d LimitsBox() const override;
    bool HasSelection() override;
    void ForEachEntityExtent(bool selection, const std::function<void(const KtGeExtent&)>& each) override;
    // The drawing keeps no local-to-world stack of its own yet.
    const KtTransform* Transform() const override { return nullptr; }
    void ResetWorkingPlanes() override;
    KtDCDrawing* RenderTables() override { return this; }

    // ---- KtDCDrawing ----
    bool GetPen(int32_t pen, int32_t layer, const KtDCParentList* parents, KtPen& out) override;
    bool GetPenRows(int32_t pen, int32_t layer, const KtDCParentList* parents, int32_t& colour, int32_t& width,
        int32_t& style) override;
    int32_t MergePen(int32_t colour, int32_t width, int32_t style) override;
    COLORREF ColorRGB(int32_t colourIndex, int32_t layer) override;
    COLORREF PaletteRGB(int32_t colourIndex, int32_t layer) override;
    int32_t FindClosestColorRow(COLORREF rgb) override;
    bool BuiltinStyle(int32_t index, KtStyle& out) override;
    // The line style a user row of the style table owns; none for another.
    KtLineStyle* UserLineStyle(int32_t index) override;
    // The shape the marker table's row of the type owns.
    const KtMkrShape* MarkerShape(int32_t type) override;
    int32_t WidthRow(int32_t index) override;
    bool FontRecord(int32_t faceRow, KtGeFontRecord& out) override;
    double GlobalLineScaleFactor() override;
    // Sheet units per world unit: the drawing keeps no scale variable yet.
    double DrawingScale() override { return 1.0; }
    int32_t SplineSegments() override;
    int32_t FittedRenderDepth() override;
    int32_t EllipseSegments() override;
    KtGePoint2d GridLines() override;
    double HatchSpacing() override;
    KtGePoint2d GridSnap() override;
    int32_t ColorToPalette(int32_t colourIndex) override;
    // The drawing's hatch table is the application's.
    bool HatchRow(int32_t row, KtHatchPattern*& pattern) override;
    const KtTransform* Transform() override { return nullptr; }
    // The drawing's marquee, for its rubber-band layer.
    bool Marquee(KtDCMarquee& out) override;

private:
    KtDwg& m_dwg;
};
