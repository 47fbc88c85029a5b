/*
 * Answers a view's and a drawing context's questions about one drawing by forwarding them to it
 * and to its tables. The object holds only a reference to the drawing and caches nothing, so an
 * answer follows the tables as they stand at the call. Many tables are reached by base pointer and
 * cast to the class needed; a missing table or another class gives a fallback such as false, null,
 * -1 or colour 0. The row lookups for styles, widths and fonts share one helper that accepts whole
 * records only.
 */
#include "core/document/KtDwgRenderTables.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblStyle.h"

namespace {

// Keeps x and y and drops z: a box from (0, 0, -5) to (420, 297, 5) becomes (0, 0) to (420, 297).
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
    // The row is read into a zeroed local record and copied only when its full size arrived, so
    // out keeps its old value on failure.
    Record record{};
    if (!rows || rows->GetRowData(row, &record, sizeof record) != sizeof record)
        return false;
    out = record;
    return true;
}

} // namespace

bool KtDwgRenderTables::GetExtent(KtGeExtent& extent, bool flag) { return m_dwg.GetExtent(extent, flag); }

bool KtDwgRenderTables::GetExtent(KtGeBox2d& box, bool flag) { return m_dwg.GetExtent(box, flag); }

bool KtDwgRenderTables::GetListExtent(KtGeExtent& extent)
{
    KtDbList* main = m_dwg.GetListMain();
    return main && main->GetExtent(extent);
}

KtGeBox2d KtDwgRenderTables::SheetBox() const { return Flat(m_dwg.DrawingSheet()); }

KtGeBox2d KtDwgRenderTables::LimitsBox() const { return Flat(m_dwg.GridLimits()); }

bool KtDwgRenderTables::Marquee(KtDCMarquee& out)
{
    KtGeBox2d world;
    KtGeBox3d normalised;
    KtView* view = nullptr;
    // Both boxes must be had before out is touched; the second call also supplies the view that
    // goes with the normalised one.
    if (!m_dwg.HasMarquee() || !m_dwg.GetMarqueeWC(world) || !m_dwg.GetMarqueeNC(normalised, &view))
        return false;
    const std::vector<AcGePoint3d>& points = m_dwg.MarqueePoints(false);
    const std::vector<AcGePoint3d>& pointsNC = m_dwg.MarqueePoints(true);
    out.polygon.assign(points.begin(), points.end());
    out.polygonNC.assign(pointsNC.begin(), pointsNC.end());
    out.boxMin = KtGePoint3d(world.Min().x, world.Min().y, 0.0);
    out.boxMax = KtGePoint3d(world.Max().x, world.Max().y, 0.0);
    out.boxMinNC = normalised.Min();
    out.boxMaxNC = normalised.Max();
    out.view = view;
    return true;
}

bool KtDwgRenderTables::HasSelection()
{
    bool any = false;
    // The visitor has no way to stop the walk, so the whole selection is visited even after the
    // first entity is found.
    m_dwg.ForEachSelected([&any](KtDbEntity&) { any = true; });
    return any;
}

void KtDwgRenderTables::ForEachEntityExtent(bool selection, const std::function<void(const KtGeExtent&)>& each)
{
    auto visit = [&each](KtDbEntity& entity) {
        KtGeExtent extent;
        // Entities that report no extent are passed over, so the callback never gets a box that
        // was not filled in.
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

void KtDwgRenderTables::ResetWorkingPlanes() { m_dwg.ResetWorkingPlanes(); }

bool KtDwgRenderTables::GetPen(int32_t pen, int32_t layer, const KtDCParentList* parents, KtPen& out)
{
    auto* pens = dynamic_cast<KtTbl_PEN*>(m_dwg.GetPenPtr());
    return pens && pens->GetPEN(pen, layer, parents, &out) != 0;
}

bool KtDwgRenderTables::GetPenRows(int32_t pen, int32_t layer, const KtDCParentList* parents, int32_t& colour,
    int32_t& width, int32_t& style)
{
    auto* pens = dynamic_cast<KtTbl_PEN*>(m_dwg.GetPenPtr());
    // Read into locals so that the caller's three values stay as they were when the lookup fails.
    int c = 0, w = 0, s = 0;
    if (!pens || !pens->GetRows(pen, layer, parents, &c, &w, &s))
        return false;
    colour = c;
    width = w;
    style = s;
    return true;
}

int32_t KtDwgRenderTables::MergePen(int32_t colour, int32_t width, int32_t style)
{
    auto* pens = dynamic_cast<KtTbl_PEN*>(m_dwg.GetPenPtr());
    return pens ? pens->Merge(colour, width, style) : -1;
}

COLORREF KtDwgRenderTables::ColorRGB(int32_t colourIndex, int32_t layer)
{
    auto* colours = dynamic_cast<KtTbl_COLOR*>(m_dwg.GetColorPtr());
    return colours ? colours->GetRGB(colourIndex, &m_dwg, layer) : 0;
}

COLORREF KtDwgRenderTables::PaletteRGB(int32_t colourIndex, int32_t layer)
{
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(m_dwg.GetPalettePtr());
    // A drawing without a palette table answers with the colour table's value, and with 0, black,
    // when that is missing too.
    return palette ? palette->GetRGB(colourIndex, layer) : ColorRGB(colourIndex, layer);
}

int32_t KtDwgRenderTables::FindClosestColorRow(COLORREF rgb) { return KtTbl_COLOR::FindClosestRow(&m_dwg, rgb); }

bool KtDwgRenderTables::BuiltinStyle(int32_t index, KtStyle& out) { return RowRecord(m_dwg, kTblIdStyle, index, out); }

KtLineStyle* KtDwgRenderTables::UserLineStyle(int32_t index)
{
    auto* styles = dynamic_cast<KtTbl_STYLE*>(m_dwg.GetTablePtr(kTblIdStyle));
    return styles ? styles->UserStyle(index) : nullptr;
}

const KtMkrShape* KtDwgRenderTables::MarkerShape(int32_t type)
{
    KtTbl* markers = m_dwg.GetTablePtr(kTblIdMarkerTypes);
    int first = 0;
    unsigned count = 0;
    if (markers)
        markers->GetRange(&first, &count);
    // Both sides are widened to 64 bits because int plus unsigned would be unsigned, and a
    // negative type would then compare as a huge number. With first -5 and count 8, types -5 to 2
    // pass and 3 is refused.
    if (!markers || type < first || int64_t(type) >= int64_t(first) + count)
        return nullptr;
    const auto* geometry = dynamic_cast<const KtMkrGeometry*>(markers->GetRowObjectPtr(type));
    return geometry ? &geometry->Shape() : nullptr;
}

int32_t KtDwgRenderTables::WidthRow(int32_t index)
{
    // A missing or short row gives width 1.
    int32_t width = 1;
    return RowRecord(m_dwg, kTblIdWidth, index, width) ? width : 1;
}

bool KtDwgRenderTables::FontRecord(int32_t faceRow, KtGeFontRecord& out)
{
    return RowRecord(m_dwg, kTblIdFont, faceRow, out);
}

double KtDwgRenderTables::GlobalLineScaleFactor() { return m_dwg.GlobalLineScaleFactor(); }
int32_t KtDwgRenderTables::SplineSegments() { return int32_t(m_dwg.SplineSegments()); }
int32_t KtDwgRenderTables::FittedRenderDepth() { return m_dwg.FittedRenderDepth(); }
int32_t KtDwgRenderTables::EllipseSegments() { return int32_t(m_dwg.EllipseSegments()); }
KtGePoint2d KtDwgRenderTables::GridLines() { return m_dwg.GridLines(); }
double KtDwgRenderTables::HatchSpacing() { return m_dwg.HatchSpacing(); }
KtGePoint2d KtDwgRenderTables::GridSnap() { return m_dwg.GridSnap(); }
int32_t KtDwgRenderTables::ColorToPalette(int32_t colourIndex) { return KtTbl_COLOR::COLORtoPAL(colourIndex); }

bool KtDwgRenderTables::HatchRow(int32_t row, KtHatchPattern*& pattern)
{
    pattern = nullptr;
    KtTbl* hatches = m_dwg.GetHatchPtr();
    int first = 0;
    unsigned count = 0;
    if (hatches)
        hatches->GetRange(&first, &count);
    if (!hatches || row < first || int64_t(row) >= int64_t(first) + count)
        return false;
    // True says only that the row is in range. The pattern stays null when the table is not a
    // KtTbl_HATCH, so a caller must test it apart from the result.
    if (auto* table = dynamic_cast<KtTbl_HATCH*>(hatches))
        pattern = table->Pattern(row);
    return true;
}
