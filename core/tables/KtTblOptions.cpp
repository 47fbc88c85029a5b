/*
 * Answers, for tables of program options, which rows a drop-down shows and which command id a row
 * stands for, and numbers the drawing scales. Visibility comes from strings with one rule
 * character per row, which Shown resolves against the kind of program at the time of the call. The
 * scale methods share one numbering that depends on the current count of custom scales, so a row
 * number is only good while that count stays the same.
 */
#include "core/tables/KtTblOptions.h"

#include "core/settings/KtRegKeyArray.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblUnits.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr const char* kCustomScalesKey = "Scales\\Custom";
constexpr int kCustomScaleRoom = 1024;

bool ThreeD()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

int CustomScales()
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->CustomScales() : 0;
}

// Rows of a drop-down by the kind of program: 'a' always, '2' only in 2D
// programs, '3' only in 3D programs, anything else never.
int Shown(char rule)
{
    switch (rule) {
    case 'a': return 1;
    case '2': return ThreeD() ? 0 : 1;
    case '3': return ThreeD() ? 1 : 0;
    default: return 0;
    }
}

} // namespace

// ---- Drawing scales ----------------------------------------------------------------

int KtTbl_SCALE::ScaleRowCount()
{
    return GetCount() + CustomScales();
}

int KtTbl_SCALE::GetRowName(int row, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    const int b = CustomScales();
    if (row < 0)
        return 0;
    // With b = 2, rows 1 and 2 read custom scales 0 and 1, and row 3 becomes standard row 1 below.
    // Row 0 skips this branch.
    if (row != 0 && row <= b) {
        const KtRegKeyArray scales(kCustomScalesKey, kCustomScaleRoom);
        return buf && size && scales.GetIndexName(row - 1, buf, size) ? 1 : 0;
    }
    const int standard = row > 0 ? row - b : row;
    KtRow* r = GetRowPtr(standard); // reports a missing row
    if (!r)
        return 0;
    if (r->GetName(buf, size))
        return 1;
    return r->GetParse(buf, size) ? 1 : 0;
}

int KtTbl_SCALE::FillList(KtTblListSink* window, int first, unsigned count, unsigned flags, int current)
{
    if (!window)
        return 0;
    if (!(flags & kFillKeep))
        window->ResetContent();
    // Only the standard rows are tested, so custom scales alone fill nothing.
    if (GetCount() == 0) {
        CAD_MsgDispatch(kMsgDebugEcho, kIdsNoRowsInTable, unsigned(m_id));
        return 0;
    }
    // Redrawing goes off only after the early returns, so each path that turns it off also turns
    // it on again.
    window->SetRedraw(false);
    int added = 0;
    for (int64_t i = first; i < int64_t(first) + int64_t(count); ++i) {
        char name[kTblTextBuffer];
        // The result is not tested: a number without a name still gets an item, and added counts
        // it.
        GetRowName(int(i), name, sizeof name);
        const int index = window->AddItem(name);
        // The row number goes in at the index AddItem returned, which need not equal i.
        window->SetItemData(index, intptr_t(i));
        if (i == current)
            window->SetCurSel(index);
        ++added;
    }
    window->SetRedraw(true);
    window->Invalidate();
    return added;
}

bool KtTbl_SCALE::FillCombo(KtTblListSink* box, int current, unsigned flags)
{
    // Every scale row number once: the custom scales come with their
    // numbers 1 to b, the standard rows with theirs.
    FillList(box, 0, unsigned(ScaleRowCount()), flags & kFillCombo, current);
    return true;
}

// ---- Drop-down visibility ---------------------------------------------------------

int KtTbl_SNAP::IsComboRowVisible(int row)
{
    // Rows 0 to 15: 5 "Intersection", 6 "Perpendicular", 8 "Tangent" and 15
    // "2 Point Intersection" in 2D only, 14 "Face" in 3D only.
    static const char kRules[] = "aaaaa22a2aaaaa32";
    return row >= 0 && row <= 15 ? Shown(kRules[row]) : 0;
}

int KtTbl_LOCK::IsComboRowVisible(int row)
{
    if (row != 3)
        return 1;
    // "Z-axis": 3D programs, and 2D programs on an isometric grid.
    if (ThreeD())
        return 1;
    const KtTblDrawing* drawing = KtTblDrawing::Active();
    // Without a drawing there is no grid kind to ask, so the row stays hidden.
    if (!drawing)
        return 0;
    const int32_t grid = drawing->Variables().GridType;
    // Grid kinds 2 to 4 are the rows KtTbl_GRID maps to its isometric ids.
    return grid >= 2 && grid <= 4 ? 1 : 0;
}

int KtTbl_ETI::IsComboRowVisible(int row)
{
    // Rows -1 to 35.
    static const char kRules[] = "--aaaaaaaa22222a2a2aa-3333333-33--333";
    // The string starts at row -1, hence the added 1: row 9 reads character 10, a '2', and shows
    // only in 2D programs. The range test must come first, as it guards the index.
    return row >= -1 && row <= 35 ? Shown(kRules[row + 1]) : 0;
}

// ---- Grid options ------------------------------------------------------------------

namespace {

int RowId(const int* ids, int count, int row)
{
    // 0 stands for a row without a command id.
    return row >= 0 && row < count ? ids[row] : 0;
}

} // namespace

int KtTbl_LENS::MapRowToID(int row)
{
    return row >= 0 && row < kLensCount ? kLensIconFirst + row : 0;
}

int KtTbl_PROJ::MapRowToID(int row)
{
    // Three groups of standard views, perspective, parallel and isometric,
    // each after a separator row.
    constexpr int kPerspectiveTop = 1694, kViewTop = 1700, kIsoSouthWest = 1706;
    // The ids run on without a gap while the rows skip 0, 7 and 14: row 6 gives 1699, row 8 gives
    // 1700 and row 18 gives 1709.
    if (row >= 1 && row <= 6)
        return kPerspectiveTop + row - 1;
    if (row >= 8 && row <= 13)
        return kViewTop + row - 8;
    if (row >= 15 && row <= 18)
        return kIsoSouthWest + row - 15;
    return 0;
}

int KtTbl_GRID::MapRowToID(int row)
{
    // A list and not a sum, because the ids jump: row 1 is 3381 and row 2 is 3383.
    static const int kIds[] = {kGridIdRectangular, kGridIdCircular, kGridIdIsoTop, kGridIdIsoLeft, kGridIdIsoRight};
    return RowId(kIds, 5, row);
}

int KtTbl_GRID::IsComboRowVisible(int row)
{
    static const char kRules[] = "aa222";
    return row >= 0 && row <= 4 ? Shown(kRules[row]) : 0;
}

int KtTbl_GRIDSTYLE::MapRowToID(int row)
{
    static const int kIds[] = {kGridStyleIdLines, kGridStyleIdCrosses, kGridStyleIdDots};
    return RowId(kIds, 3, row);
}

int KtTbl_GRIDSTYLE::IsComboRowVisible(int row)
{
    static const char kRules[] = "a22";
    return row >= 0 && row <= 2 ? Shown(kRules[row]) : 0;
}

int KtTbl_GRIDMINOR::MapRowToID(int row)
{
    static const int kIds[] = {kGridMinorIdNone, kGridMinorIdSubdivisions, kGridMinorIdOffset,
                               kGridMinorIdDoubleOffset};
    return RowId(kIds, 4, row);
}

int KtTbl_GRIDMINOR::IsComboRowVisible(int row)
{
    return row >= 0 && row <= 3 ? 1 : 0;
}
