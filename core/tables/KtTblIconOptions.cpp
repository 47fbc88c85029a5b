/*
 * Maps the rows of option lists to the command numbers whose bitmaps serve as their icons, and
 * decides which rows of two lists are shown. Most mappings go through a lookup array or a run of
 * consecutive numbers, and both helpers answer 0 for a row out of range. The set-XYZ list also
 * asks the active drawing and a shared selection-set provider, which has to be installed before
 * the selection can affect its rows.
 */
#include "core/tables/KtTblIconOptions.h"

#include <iterator>

#include "core/tables/KtTblDrawing.h"
#include "core/util/KtAppCommands.h"

namespace {

// N is deduced from the array, so the range check follows when an entry is added or removed.
template <size_t N>
int IdOf(const int (&ids)[N], int row)
{
    return row >= 0 && static_cast<size_t>(row) < N ? ids[row] : 0;
}

// Consecutive command ids first, first + 1, ... for rows 0 to count - 1.
int RunOf(int first, int count, int row)
{
    return row >= 0 && row < count ? first + row : 0;
}

} // namespace

int KtTbl_POT::MapRowToID(int row)
{
    static const int kIds[] = {216, 3312, 3313, 3747, 234, 3314, 3315, 3316, 3317};
    return IdOf(kIds, row);
}

int KtTbl_ALIGN::MapRowToID(int row)
{
    return RunOf(3324, 9, row);
}

int KtTbl_WALL::MapRowToID(int row)
{
    return RunOf(3320, 4, row);
}

int KtTbl_DIMLINK::MapRowToID(int row)
{
    return RunOf(3307, 3, row);
}

int KtTbl_XYZSYS::MapRowToID(int row)
{
    return RunOf(620, 17, row);
}

int KtTbl_XYZSYS::IsComboRowVisible(int row)
{
    KtAppCommands* app = KtGetAppCommands();
    // A missing application object counts as 2D, so rows 0 to 10 show and 11 to 16 stay hidden.
    const bool threeD = app && app->Is3D();
    if (row >= 0 && row <= 10)
        return threeD ? 0 : 1;
    if (row >= 11 && row <= 16)
        return threeD ? 1 : 0;
    return 0;
}

int KtTbl_CIRINS::MapRowToID(int row)
{
    return RunOf(3310, 2, row);
}

int KtTbl_LITYPE::MapRowToID(int row)
{
    return RunOf(3333, 5, row);
}

int KtTbl_ALIGN2::MapRowToID(int row)
{
    static const int kIds[] = {3359, 3360, 3358, 3357};
    return IdOf(kIds, row);
}

int KtTbl_ALIGN3::MapRowToID(int row)
{
    return RunOf(3361, 6, row);
}

int KtTbl_VPORTDRAW::MapRowToID(int row)
{
    static const int kIds[] = {3297, 3296};
    return IdOf(kIds, row);
}

int KtTbl_SETXYZ::MapRowToID(int row)
{
    static const int kIds[] = {254, 255, 346};
    return row >= 0 && row <= 2 ? kIds[row] : row;
}

int KtTbl_POTOPEN::MapRowToID(int row)
{
    static const int kIds[] = {216, 3312, 3747, 3314, 3316};
    return IdOf(kIds, row);
}

namespace {

// Held but not owned: nothing here deletes it, so whoever installs it must keep it alive until it
// is replaced.
KtTblSelectionSets* g_selectionSets = nullptr;

} // namespace

KtTblSelectionSets* KtTblSetSelectionSets(KtTblSelectionSets* sets)
{
    KtTblSelectionSets* previous = g_selectionSets;
    g_selectionSets = sets;
    return previous;
}

KtTblSelectionSets* KtTblGetSelectionSets()
{
    return g_selectionSets;
}

int KtTbl_SETXYZ::IsComboRowVisible(int row)
{
    KtTblDrawing* drawing = KtTblDrawing::Active();
    KtTblSelectionSets* sets = g_selectionSets;
    switch (row) {
    case 0:
        return 1;
    case 1:
        // The count is tested first, so the question about the first entity is put only when there
        // is one.
        if (!drawing || !sets || sets->EntityCount(*drawing, 0) == 0)
            return 1;
        return sets->FirstCanIsoTransform(*drawing, 0) ? 1 : 0;
    case 2:
        return drawing && sets && sets->EntityCount(*drawing, 0) == 1 ? 1 : 0;
    default:
        return 0;
    }
}
