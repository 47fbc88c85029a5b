#include "core/views/KtDwgViewDrawing.h"

#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblStyle.h"

namespace {

KtGeBox2d Flat(const KtGeBox3d& box)
{
    return KtGeBox2d(box.Min().x, box.Min().y, box.Max().x, box.Max().y);
}

// The whole record of a row of one of the drawing's tables; false when the
// table or the row gives fewer bytes.
template <class Record>
bool RowRecord(KtDwg& dwg, int table, int32_t row, Record& out)
{
    KtTbl* rows = dwg.GetTablePtr(table);
    Record record{};
    if (!rows || rows->GetRowData(row, &record, sizeof record) != sizeof record)
        return false;
    out = record;
    return true;
}

} // namespace

bool KtDwgViewDrawing::GetExtent(KtGeExtent& extent, bool flag) { return m_dwg.GetExtent(extent, flag); }

bool KtDwgViewDrawing::GetExtent(KtGeBox2d& box, bool flag) { return m_dwg.GetExtent(box, flag); }

bool KtDwgViewDrawing::GetListExtent(KtGeExtent& extent)
{
    KtDbList* main = m_dwg.GetListMain();
    return main && main->GetExtent(extent);
}

KtGeBox2d KtDwgViewDrawing::SheetBox() const { return Flat(m_dwg.DrawingSheet()); }

KtGeBox2d KtDwgViewDrawing::LimitsBox() const { return Flat(m_dwg.GridLimits()); }

bool KtDwgViewDrawing::HasSelection()
{
    bool any = false;
    m_dwg.ForEachSelected([&any](KtDbEntity&) { any = true; });
    return any;
}

void KtDwgViewDrawing::ForEachEntityExtent(bool selection, const std::function<void(const KtGeExtent&)>& each)
{
    auto visit = [&each](KtDbEntity& entity) {
        KtGeExtent extent;
        if (entity.GetExtent(extent))
            each(extent);
    };
    if (selection) {
        m_dwg.ForEachSelected(visit);
        return;
    }
    if (KtDbList* main = m_dwg.GetListMain())
        for (KtDbEntity* entity : main->Entities())
            if (entity)
                visit(*entity);
}

void KtDwgViewDrawing::ResetWorkingPlanes() { m_dwg.ResetWorkingPlanes(); }

bool KtDwgViewDrawing::GetPen(int32_t pen, int32_t layer, const KtDCParentList* parents, KtPen& out)
{
    auto* pens = dynamic_cast<KtTbl_PEN*>(m_dwg.GetPenPtr());
    return pens && pens->GetPEN(pen, layer, parents, &out) != 0;
}

bool KtDwgViewDrawing::GetPenRows(int32_t pen, int32_t layer, const KtDCParentList* parents, int32_t& colour,
    int32_t& width, int32_t& style)
{
    auto* pens = dynamic_cast<KtTbl_PEN*>(m_dwg.GetPenPtr());
    int c = 0, w = 0, s = 0;
    if (!pens || !pens->GetRows(pen, layer, parents, &c, &w, &s))
        return false;
    colour = c;
    width = w;
    style = s;
    return true;
}

int32_t KtDwgViewDrawing::MergePen(int32_t colour, int32_t width, int32_t style)
{
    auto* pens = dynamic_cast<KtTbl_PEN*>(m_dwg.GetPenPtr());
    return pens ? pens->Merge(colour, width, style) : -1;
}

COLORREF KtDwgViewDrawing::ColorRGB(int32_t colourIndex, int32_t layer)
{
    auto* colours = dynamic_cast<KtTbl_COLOR*>(m_dwg.GetColorPtr());
    return colours ? colours->GetRGB(colourIndex, &m_dwg, layer) : 0;
}

COLORREF KtDwgViewDrawing::PaletteRGB(int32_t colourIndex, int32_t layer)
{
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(m_dwg.GetPalettePtr());
    return palette ? palette->GetRGB(colourIndex, layer) : ColorRGB(colourIndex, layer);
}

int32_t KtDwgViewDrawing::FindClosestColorRow(COLORREF rgb) { return KtTbl_COLOR::FindClosestRow(&m_dwg, rgb); }

bool KtDwgViewDrawing::BuiltinStyle(int32_t index, KtStyle& out) { return RowRecord(m_dwg, kTblIdStyle, index, out); }

KtLineStyle* KtDwgViewDrawing::UserLineStyle(int32_t index)
{
    auto* styles = dynamic_cast<KtTbl_STYLE*>(m_dwg.GetTablePtr(kTblIdStyle));
    return styles ? styles->UserStyle(index) : nullptr;
}

const KtMkrShape* KtDwgViewDrawing::MarkerShape(int32_t type)
{
    KtTbl* markers = m_dwg.GetTablePtr(kTblIdMarkerTypes);
    int first = 0;
    unsigned count = 0;
    if (markers)
        markers->GetRange(&first, &count);
    if (!markers || type < first || int64_t(type) >= int64_t(first) + count)
        return nullptr;
    const auto* geometry = dynamic_cast<const KtMkrGeometry*>(markers->GetRowObjectPtr(type));
    return geometry ? &geometry->Shape() : nullptr;
}

int32_t KtDwgViewDrawing::WidthRow(int32_t index)
{
    int32_t width = 1;
    return RowRecord(m_dwg, kTblIdWidth, index, width) ? width : 1;
}

bool KtDwgViewDrawing::FontRecord(int32_t faceRow, KtGeFontRecord& out)
{
    return RowRecord(m_dwg, kTblIdFont, faceRow, out);
}

double KtDwgViewDrawing::GlobalLineScaleFactor() { return m_dwg.GlobalLineScaleFactor(); }
int32_t KtDwgViewDrawing::SplineSegments() { return int32_t(m_dwg.SplineSegments()); }
int32_t KtDwgViewDrawing::FittedRenderDepth() { return m_dwg.FittedRenderDepth(); }
int32_t KtDwgViewDrawing::EllipseSegments() { return int32_t(m_dwg.EllipseSegments()); }
KtGePoint2d KtDwgViewDrawing::GridLines() { return m_dwg.GridLines(); }
double KtDwgViewDrawing::HatchSpacing() { return m_dwg.HatchSpacing(); }
KtGePoint2d KtDwgViewDrawing::GridSnap() { return m_dwg.GridSnap(); }
int32_t KtDwgViewDrawing::ColorToPalette(int32_t colourIndex) { return KtTbl_COLOR::COLORtoPAL(colourIndex); }

bool KtDwgViewDrawing::HatchRow(int32_t row, KtHatchPattern*& pattern)
{
    pattern = nullptr;
    KtTbl* hatches = m_dwg.GetHatchPtr();
    int first = 0;
    unsigned count = 0;
    if (hatches)
        hatches->GetRange(&first, &count);
    if (!hatches || row < first || int64_t(row) >= int64_t(first) + count)
        return false;
    if (auto* table = dynamic_cast<KtTbl_HATCH*>(hatches))
        pattern = table->Pattern(row);
    return true;
}

bool KtDwgViewDrawing::DrawGrips(KtDC* dc, int erase)
{
    KtGrips* grips = KtDwgGrips(&m_dwg);
    return grips && grips->DrawGrips(dc, erase) != 0;
}
