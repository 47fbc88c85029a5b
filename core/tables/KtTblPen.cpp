/*
 * Interns combinations of colour, width and line-style rows as shared pens and resolves a pen
 * index into drawing values. InitStock must run before the first Merge, because the records the
 * constructor makes do not count as free. Merge fills the vector from the front and caches the
 * values of rows of 0 or more; by-layer rows stay open in the stored pen. GetPEN and GetRows let
 * ResolvePEN settle the open rows of a copy, first from the enclosing entities, then from the
 * layer.
 */
#include "core/tables/KtTblPen.h"

#include <new>

#include "core/entities/KtDbEntity.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The style row's data: the line's pen style is its first word.
constexpr unsigned kStyleDataBytes = 56;

KtTbl* AppTable(int id)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, nullptr) : nullptr;
}

// Shows message 9338 with the table's name; false when value lies outside
// the table (a table the program lacks checks nothing).
bool InRange(int id, int value, unsigned flags)
{
    KtTbl* table = AppTable(id);
    if (!table)
        return true;
    int first = 0;
    unsigned count = 0;
    table->GetRange(&first, &count);
    // The sum is taken in 64 bits so that it cannot overflow. The first row may be negative: with
    // first -2 and count 10, the values -2 to 7 pass.
    if (value >= first && int64_t(value) < int64_t(first) + count)
        return true;
    char name[kTblTextBuffer] = "";
    KtTables::Active()->GetTableName(id, name, sizeof name);
    CAD_MsgDispatch(flags, kIdsTableValueOutOfRangeInTable, name);
    return false;
}

} // namespace

KtTbl_PEN::KtTbl_PEN() : m_pens(size_t(kInitialPens))
{
    // Zero-filled records, as the table is made; InitStock marks them free.
    for (KtPen& pen : m_pens)
        pen = KtPen{0, 0, 0, 0, 0, 0, 0, 0};
}

KtPen KtTbl_PEN::FreePen()
{
    KtPen pen{};
    pen.colourIndex = Hv::kidNotInTable;
    pen.widthIndex = Hv::kidNotInTable;
    pen.lineStyle = Hv::kidNotInTable;
    pen.width = 0;
    return pen;
}

// The pointer lasts only until Merge grows the vector, which may move the records.
const KtPen* KtTbl_PEN::PenPtr(int pen) const
{
    if (pen < 0 || size_t(pen) >= m_pens.size() || IsFree(m_pens[size_t(pen)]))
        return nullptr;
    return &m_pens[size_t(pen)];
}

void KtTbl_PEN::ReportInvalid(unsigned flags) const
{
    CAD_MsgDispatch(flags, kIdsTableValueOutOfRangeInTable, RegisteredName().c_str());
}

// Null or the table itself leaves the pens alone and still answers 1. The cached values are copied
// as they are, not resolved again for this table's drawing.
int KtTbl_PEN::Copy(const KtTbl_PEN* other)
{
    if (other && other != this) {
        m_pens = other->m_pens;
        m_defaultPen = other->m_defaultPen;
    }
    return 1;
}

int KtTbl_PEN::InitStock()
{
    for (KtPen& pen : m_pens)
        pen = FreePen();
    // Every record is free here, so this pen lands at index 0. Merge answers kidNotInTable when a
    // table refuses row 0, though the pen is still made there, so the default is then set to 0
    // directly.
    m_defaultPen = Merge(0, 0, 0);
    if (m_defaultPen == Hv::kidNotInTable)
        m_defaultPen = 0;
    return 1;
}

void KtTbl_PEN::ResolveColour(KtPen& pen, int layer) const
{
    if (pen.colourIndex < 0)
        return;
    auto* colours = dynamic_cast<KtTbl_COLOR*>(AppTable(kTblIdColor));
    pen.rgb = colours ? colours->GetRGB(pen.colourIndex, m_drawing, layer) : 0;
}

void KtTbl_PEN::ResolveWidth(KtPen& pen) const
{
    if (pen.widthIndex < 0)
        return;
    uint32_t width = 0;
    KtTbl* widths = AppTable(kTblIdWidth);
    // A missing table or a row without a full 4-byte value gives width 1.
    pen.width = widths && widths->GetRowData(pen.widthIndex, &width, sizeof width) == sizeof width ? width : 1;
}

void KtTbl_PEN::ResolveStyle(KtPen& pen) const
{
    if (pen.lineStyle < 0)
        return;
    uint32_t data[kStyleDataBytes / 4] = {};
    KtTbl* styles = AppTable(kTblIdStyle);
    pen.gdiStyle = styles && styles->GetRowData(pen.lineStyle, data, sizeof data) >= 4 ? data[0] : 0;
}

int KtTbl_PEN::Merge(int colour, int width, int style)
{
    // A stored pen never holds the by-block value.
    colour = colour == kByBlock ? kByLayer : colour;
    width = width == kByBlock ? kByLayer : width;
    style = style == kByBlock ? kByLayer : style;
    bool corrected = false;
    if (!InRange(kTblIdColor, colour, kMsgErrorBox))
        colour = 0, corrected = true;
    if (!InRange(kTblIdStyle, style, kMsgErrorBox))
        style = 0, corrected = true;
    if (!InRange(kTblIdWidth, width, kMsgErrorBox))
        width = 0, corrected = true;
    size_t index = 0;
    for (; index < m_pens.size(); ++index) {
        const KtPen& pen = m_pens[index];
        // Used pens are packed at the front, so the first free record ends the search and becomes
        // the new pen's place. Merge(-2, 3, 0) looks for the rows -1, 3, 0 and shares a pen that
        // has them.
        if (IsFree(pen))
            break;
        if (pen.colourIndex == colour && pen.lineStyle == style && pen.widthIndex == width)
            return corrected ? Hv::kidNotInTable : int(index);
    }
    if (index == m_pens.size()) {
        try {
            // With 256 records all used, index is 256 and the vector grows to 272, so the new pen
            // takes the first added record. Without memory the caller gets the default pen.
            m_pens.resize(m_pens.size() + kGrowPens, FreePen());
        } catch (const std::bad_alloc&) {
            CAD_MsgOutOfMemory();
            return m_defaultPen;
        }
    }
    KtPen& pen = m_pens[index];
    pen = KtPen{0, 0, 0, 0, 0, 0, 0, 0};
    pen.colourIndex = colour;
    pen.widthIndex = width;
    pen.lineStyle = style;
    pen.width = 0;
    // The colour is looked up with the drawing's current layer. Negative rows skip their lookup
    // and keep the zeros set above.
    const int layer = m_drawing ? m_drawing->CurrentLayer() : Hv::kidNotInTable;
    ResolveColour(pen, layer);
    ResolveWidth(pen);
    ResolveStyle(pen);
    return corrected ? Hv::kidNotInTable : int(index);
}

int KtTbl_PEN::Merge(PfColorRef rgb, int width, int style)
{
    int row = KtTbl_COLOR::FindClosestRow(m_drawing, rgb);
    return Merge(row < 0 ? 0 : row, width, style);
}

void KtTbl_PEN::UpdatePensFromPalette()
{
    // Only colour rows 0 to 255 are looked up again; a by-layer pen gets its colour in ResolvePEN.
    auto* colours = dynamic_cast<KtTbl_COLOR*>(AppTable(kTblIdColor));
    for (KtPen& pen : m_pens)
        if (!IsFree(pen) && pen.colourIndex >= 0 && pen.colourIndex <= 255)
            pen.rgb = colours ? colours->GetRGB(pen.colourIndex, m_drawing, -1) : 0;
}

int KtTbl_PEN::GetActuals(int pen, int* colour, int* width, int* style)
{
    const KtPen* p = PenPtr(pen);
    if (!p) {
        ReportInvalid(kMsgErrorBox);
        return 0;
    }
    if (colour)
        *colour = p->colourIndex;
    if (width)
        *width = p->widthIndex;
    if (style)
        *style = p->lineStyle;
    return 1;
}

void KtTbl_PEN::ResolvePEN(KtPen& pen, int layer, const KtDbEntList* list)
{
    // By block: the enclosing entities, innermost first.
    if (list) {
        for (const KtDbEntity* outer : *list) {
            // The walk ends once no row is by block. An enclosing entity with an invalid pen is
            // reported by GetActuals and passed over.
            if (pen.colourIndex != kByBlock && pen.widthIndex != kByBlock && pen.lineStyle != kByBlock)
                break;
            if (!outer)
                continue;
            int colour = 0, width = 0, style = 0;
            if (!GetActuals(outer->Pen(), &colour, &width, &style))
                continue;
            if (pen.colourIndex == kByBlock) {
                pen.colourIndex = colour;
                ResolveColour(pen, outer->Layer());
            }
            if (pen.widthIndex == kByBlock) {
                pen.widthIndex = width;
                ResolveWidth(pen);
            }
            if (pen.lineStyle == kByBlock) {
                pen.lineStyle = style;
                ResolveStyle(pen);
            }
        }
    }
    auto fallBack = [&pen](int32_t value) {
        if (pen.colourIndex == value)
            pen.colourIndex = 0, pen.rgb = 0;
        if (pen.widthIndex == value)
            pen.widthIndex = 0, pen.width = 1;
        if (pen.lineStyle == value)
            pen.lineStyle = 0, pen.gdiStyle = 0;
    };
    // Rows still by block after the walk become row 0, with colour value 0, width 1 and pen style
    // 0. By-layer rows get the same values below when no layer record is found.
    fallBack(kByBlock);
    KtLayer record;
    KtTables* tables = KtTables::Active();
    auto* layers = tables && m_drawing ? dynamic_cast<KtTbl_LAYER*>(tables->GetSortPtr(kTblIdLayer, m_drawing))
                                       : nullptr;
    if (layer == Hv::kidNotInTable || !layers || !layers->GetLayer(layer, record)) {
        fallBack(kByLayer);
        return;
    }
    if (pen.colourIndex == kByLayer) {
        pen.colourIndex = record.colour;
        ResolveColour(pen, layer);
    }
    if (pen.widthIndex == kByLayer) {
        pen.widthIndex = record.width;
        ResolveWidth(pen);
    }
    if (pen.lineStyle == kByLayer) {
        pen.lineStyle = record.style;
        ResolveStyle(pen);
    }
}

int KtTbl_PEN::GetPEN(int pen, int layer, const KtDbEntList* list, KtPen* out)
{
    const KtPen* p = PenPtr(pen);
    if (!p) {
        ReportInvalid(kMsgWarning);
        return 0;
    }
    // Entities with the same index share the stored pen, so only a copy is resolved.
    KtPen copy = *p;
    // Without a layer, the innermost enclosing entity that has one supplies it, else the drawing's
    // current layer. GetRows does not do this: there a missing layer turns by-layer rows into row
    // 0.
    if (layer == Hv::kidNotInTable) {
        if (list)
            for (const KtDbEntity* outer : *list)
                if (outer && outer->Layer() != Hv::kidNotInTable) {
                    layer = outer->Layer();
                    break;
                }
        if (layer == Hv::kidNotInTable && m_drawing)
            layer = m_drawing->CurrentLayer();
    }
    ResolvePEN(copy, layer, list);
    if (out)
        *out = copy;
    return 1;
}

int KtTbl_PEN::GetRows(int pen, int layer, const KtDbEntList* list, int* colour, int* width, int* style)
{
    const KtPen* p = PenPtr(pen);
    if (!p) {
        ReportInvalid(kMsgErrorBox);
        return 0;
    }
    KtPen copy = *p;
    ResolvePEN(copy, layer, list);
    if (colour)
        *colour = copy.colourIndex;
    if (width)
        *width = copy.widthIndex;
    if (style)
        *style = copy.lineStyle;
    return 1;
}
