#include "core/controls/KtCtl_DrawingScale.h"

#include <cmath>
#include <cstring>

#include <wx/window.h>

#include "core/app/KtApp.h"
#include "core/app/KtCtlRegistry.h"
#include "core/controls/KtCtlWindow.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblUnits.h"
#include "core/tables/KtVar.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

const KtCtlClassRegistrar kScaleRegistration("KtCtl_DrawingScale", [](int) -> KtCtl* {
    return new KtCtl_DrawingScale;
});
const KtCtlClassRegistrar kSheetRegistration("KtCtl_SheetSize", [](int) -> KtCtl* { return new KtCtl_SheetSize; });

KtCtlSheetCalls g_calls;

// The paper-size finder's answer for a size in no row.
constexpr int32_t kNoPaper = int32_t(0x80000000u);
// The standard sizing of SheetSizingMethod: the sheet is a paper of the table.
constexpr int kSheetSizingStandard = 0;


KtDwg* ActiveDwg()
{
    return dynamic_cast<KtDwg*>(KtTblDrawing::Active());
}

bool Usable(double factor)
{
    return std::isfinite(factor) && factor > KtCustomScales::kSmallestFactor
        && factor < KtCustomScales::kLargestFactor;
}

} // namespace

KtCtlSheetCalls KtCtlSetSheetCalls(KtCtlSheetCalls calls)
{
    const KtCtlSheetCalls before = g_calls;
    g_calls = calls;
    return before;
}

std::optional<double> KtScaleRowFactor(const KtScaleRowSpace& space, int row)
{
    if (row <= 0)
        return std::nullopt;
    const int n = space.customCount < 0 ? 0 : space.customCount;
    std::optional<double> factor;
    if (row <= n) {
        if (size_t(row - 1) < space.custom.size())
            factor = space.custom[size_t(row - 1)];
    } else {
        // Built-in row j = row - N; row 0 of the table is the custom one.
        const int64_t j = int64_t(row) - n;
        if (j >= 1 && size_t(j) < space.standard.size())
            factor = space.standard[size_t(j)];
    }
    if (!factor || !Usable(*factor))
        return std::nullopt;
    return factor;
}

KtScaleRowSpace KtScaleRowSpaceOfApp()
{
    KtScaleRowSpace space;
    for (const KtCustomScales::Entry& entry : KtCustomScales::List())
        space.custom.push_back(entry.factor);
    KtTables* tables = KtTables::Active();
    space.customCount = tables ? tables->CustomScales() : 0;
    KtTbl* table = tables ? tables->GetTablePtr(kTblIdDrawingScale, KtTblDrawing::Active()) : nullptr;
    for (int row = 0; table && row < table->GetCount(); ++row) {
        // The row's own data: the table's row-data call counts the custom
        // scales in.
        unsigned char data[16] = {};
        double factor = 0;
        KtRow* r = table->GetRowPtr(row);
        if (r && r->GetData(data, sizeof data) >= sizeof factor)
            std::memcpy(&factor, data, sizeof factor);
        space.standard.push_back(factor);
    }
    return space;
}

// ---- Both drop-downs ---------------------------------------------------------------

bool KtCtlPaperTable::CreateOnBar(void* parent, int /*windowId*/)
{
    return KtCtlCreateInBar(*this, static_cast<wxWindow*>(parent), nullptr, 0);
}

void KtCtlPaperTable::SetControlRect(int left, int top, int right, int bottom)
{
    KtCtlTable::SetControlRect(CRect(left, top, right, bottom), 1);
}

void KtCtlPaperTable::UpdateState()
{
    KtDwg* drawing = ActiveDwg();
    Enable(drawing != nullptr);
    // The table kept is the active drawing's: a bar made before the first
    // drawing kept none, and a drawing closed or another one activated
    // leaves the kept one behind. The label names a row of the table now
    // kept, and the control is as wide as that table's widest row.
    KtCtlTableRows* rows = KtCtlGetTableRows();
    KtTbl* table = drawing && rows ? rows->ActiveTable(GetTable()) : nullptr;
    const int row = drawing ? CurrentRow(*drawing) : GetRow();
    if (table != GetTablePtr()) {
        CreateTable(GetControlStyle(), GetOptions(), GetTable(), row, GetControlIcon());
        if (table)
            CalculateSize();
    } else if (drawing) {
        SetRow(row);
    }
    Repaint();
}

void KtCtlPaperTable::SheetChanged(KtDwg& drawing)
{
    if (g_calls.updateSheet)
        g_calls.updateSheet(drawing);
    if (KtApp* app = KtGetApp())
        app->CommandSend(kCmdZoomPage, kCmdZoomPageArgument, 0, 0);
}

// ---- The drawing scale ---------------------------------------------------------------

int KtCtl_DrawingScale::CurrentRow(KtDwg& drawing)
{
    const double scale = drawing.Variables().DrawingScale;
    return std::isfinite(scale) && g_calls.findScale ? g_calls.findScale(scale) : 0;
}

bool KtCtl_DrawingScale::Init()
{
    KtDwg* drawing = ActiveDwg();
    const int row = drawing ? CurrentRow(*drawing) : 0;
    if (!CreateTable(kCtlScaleStyle, kCtlScaleOptions, kTblIdDrawingScale, row, kCtlNoId))
        return false;
    CalculateSize();
    return true;
}

void KtCtl_DrawingScale::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDwg();
    if (!drawing)
        return;
    const std::optional<double> factor = KtScaleRowFactor(KtScaleRowSpaceOfApp(), row);
    // Row 0, and a row whose factor is missing or unusable, change nothing.
    if (!factor) {
        SetRow(CurrentRow(*drawing));
        return;
    }
    drawing->Variables().DrawingScale = *factor;
    SheetChanged(*drawing);
    SetRow(row);
}

// ---- The sheet size ------------------------------------------------------------------

int KtCtl_SheetSize::CurrentRow(KtDwg& drawing)
{
    const int32_t row = g_calls.findPaper ? g_calls.findPaper(drawing.Variables().SheetSize, nullptr) : kNoPaper;
    return row == kNoPaper ? 0 : row;
}

bool KtCtl_SheetSize::Init()
{
    KtDwg* drawing = ActiveDwg();
    const int row = drawing ? CurrentRow(*drawing) : 0;
    if (!CreateTable(kCtlScaleStyle, kCtlScaleOptions, kTblIdPaperSize, row, kCtlNoId))
        return false;
    CalculateSize();
    return true;
}

void KtCtl_SheetSize::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDwg();
    if (!drawing || row < 0 || row >= kPaperSizeCount)
        return;
    KtVar& v = drawing->Variables();
    v.SheetSizingMethod = kSheetSizingStandard;
    v.SheetSize = PaperSizes[row];
    SheetChanged(*drawing);
    SetRow(row);
}
