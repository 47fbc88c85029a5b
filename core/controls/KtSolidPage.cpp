/*
 * Shows the drawing's palette as swatches and applies the picked colour, either as a solid fill or
 * to the selected entities. UpdateDrawing fills the list, SizeControls and SizeSwatches fit it to
 * the page, and UpdateState selects the drawing's fill colour in it. StartDrawCommand and Apply
 * then act on the list's current selection. The two buttons exist only outside 3D, so the methods
 * that touch them ask Is3D first.
 */
#include "core/controls/KtSolidPage.h"

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/bars/KtBar.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtSets.h"
#include "core/controls/KtFillPageRules.h"
#include "core/controls/KtFillPages.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtCtl.h"
#include "core/entities/KtDbEntity.h"
#include "core/tables/KtMaterial.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"

namespace {
constexpr int kPatternSolid = 1;
constexpr int kPropertyGroupPen = 0;
constexpr int kPenColorControl = 2674;
constexpr int kNoType = static_cast<int>(0x80000000u);
// The list's place below the tabs and its lowest bottom.
constexpr int kListLeft = 1;
constexpr int kLowestBottom = 84;
// Outside 3D this leaves room for a gap of 4, a button of 22 and 5 pixels beneath it.
constexpr int kBottomGap = 31;
constexpr int kFillButtonSize = 22;
constexpr int kOptionsLeft = 26;


// Without an application object the answer is false, so the page takes the 2D path.
bool Is3D()
{
    KtApp* app = KtGetApp();
    return app && app->Is3D();
}

} // namespace

KtSolidPage::KtSolidPage()
{
    SetPageID(kContentPageSolid);
}

KtSolidPage::~KtSolidPage() = default;

int KtSolidPage::Create(wxWindow* parent)
{
    // Any control that cannot be created makes the whole call return 0. The rectangle given to the
    // list below is only a starting size, which SizeControls replaces.
    if (!Is3D()) {
        m_fill.SetBar(ParentWindow());
        m_options.SetBar(ParentWindow());
        if (!m_fill.Create(parent, kCmdSolidFill, kCmdSolidFill)
            || !m_options.Create(parent, kCmdFillOptions, kCmdFillOptions))
            return 0;
    }
    return m_palette.Create(parent, CRect(1, 31, 92, 62), kSolidPaletteList, KtBarFrameLookNow().flatMenus) ? 1 : 0;
}

bool KtSolidPage::ShowPage(bool show)
{
    ShowControl(&m_palette, show ? kPageSwShowNA : kPageSwHide);
    if (Is3D())
        return true;
    ShowControl(&m_fill, show ? kPageSwShow : kPageSwHide);
    ShowControl(&m_options, show ? kPageSwShow : kPageSwHide);
    EnableControl(&m_fill, !KtFillPageCommandDisabled(kCmdSolidFill));
    EnableControl(&m_options, !KtFillPageCommandDisabled(kCmdFillOptions));
    // Only the 2D path gets here, so showing the page in 3D does not select the fill colour again.
    if (show)
        UpdateState(0);
    return true;
}

bool KtSolidPage::SizeControls(int width, int height)
{
    const KtBar_Content* bar = ParentWindow();
    int bottom = Is3D() ? height - ((bar ? bar->GetBottomControlsHeight(BottomControlsKind()) : 32) + 4)
                        : height - kBottomGap;
    // At height 300 outside 3D the list ends at 269 and the buttons span 273 to 295. At height 100
    // the computed 69 is raised to 84, and the buttons move down with it.
    bottom = std::max(bottom, kLowestBottom);
    MoveControl(&m_palette, CRect(kListLeft, kContentPageTop, kListLeft + width - 2, bottom));
    // This must follow the move, because the cell size is computed from the list's client area.
    SizeSwatches();
    if (!Is3D()) {
        MoveControl(&m_fill, CRect(kListLeft, bottom + 4, kListLeft + kFillButtonSize, bottom + 4 + kFillButtonSize));
        MoveControl(&m_options,
            CRect(kOptionsLeft, bottom + 4, kOptionsLeft + kFillButtonSize, bottom + 4 + kFillButtonSize));
    }
    return true;
}

void KtSolidPage::SizeSwatches()
{
    // Twice: a new cell size can change what the list's client holds.
    for (int pass = 0; pass < 2; ++pass) {
        const KtSwatchCell cell =
            KtSolidSwatchCell(m_palette.GetCount(), m_palette.ClientWidth(), m_palette.ClientHeight());
        m_palette.SetColumnWidth(cell.width);
        m_palette.SetItemHeight(cell.height);
    }
}

void KtSolidPage::UpdateDrawing(KtDwg* drawing)
{
    // The scroll position is read before ResetContent empties the list and put back once the rows
    // and cell sizes exist again. A null drawing leaves the list empty, and redraw is switched
    // back on either way.
    const int top = m_palette.GetTopIndex();
    m_palette.SetRedraw(false);
    m_palette.ResetContent();
    if (drawing) {
        if (KtTbl* palette = drawing->GetPalettePtr())
            palette->FillCombo(&m_palette, drawing->FillColor());
        SizeSwatches();
        m_palette.SetTopIndex(top);
        UpdateLibrary();
    }
    m_palette.SetRedraw(true);
    m_palette.Invalidate();
}

bool KtSolidPage::UpdateControls(int /*change*/, int /*change2*/)
{
    if (Is3D())
        return true;
    EnableControl(&m_fill, !KtFillPageCommandDisabled(kCmdSolidFill));
    EnableControl(&m_options, !KtFillPageCommandDisabled(kCmdFillOptions));
    return true;
}

bool KtSolidPage::UpdateState(unsigned long /*flags*/)
{
    UpdateControls(kPageStateChanged, kPageStateChanged);
    if (KtDwg* drawing = KtFillPageDrawing())
        m_palette.SelectColor(drawing->FillColor());
    return true;
}

bool KtSolidPage::StartDrawCommand()
{
    if (m_palette.GetCurSel() < 0)
        return false;
    const int index = m_palette.SelectedColor();
    KtApp* app = KtGetApp();
    KtDwg* drawing = KtFillPageDrawing();
    if (!app)
        return false;
    // Without a drawing the pattern is not set, but the command is still sent.
    if (drawing) {
        app->SetPropertyGroup(kPropertyGroupPen);
        app->SetPattern(drawing, kPatternSolid, index);
        app->PropertyChanged();
    }
    // Index 4 is sent as 0x30000005. The added 1 keeps index 0 apart from an empty low part.
    app->CommandSend(kCmdSolidFill, kFillPageSource, (long(index) + 1) | kSolidFillBit, 0);
    return true;
}

bool KtSolidPage::Apply()
{
    if (Is3D())
        ApplyColor3D();
    else
        ApplyColor2D();
    return true;
}

void KtSolidPage::ApplyColor3D()
{
    KtDwg* drawing = KtFillPageDrawing();
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    // Nothing is touched, and no undo step is opened, unless entities are selected and a swatch is
    // picked.
    if (!sets || !sets->IsAny(KtSets::kUserSlot) || m_palette.GetCurSel() < 0)
        return;
    const int colour = KtTbl_PALETTE::PALtoCOLOR(m_palette.SelectedColor());
    // The undo step is opened before the pen colour and the entities change, so that both come
    // after its start.
    drawing->UndoOpen(kCmdSolidColorUndo);
    drawing->SetPenColor(colour);
    if (KtBars* bars = KtGetBars())
        if (KtBar* property = bars->GetBar(kBarSlotProperty))
            if (KtCtl* control = property->FindTable(kPenColorControl))
                control->Invalidate(true);
    // The entities keep copies of the material.
    const KtMaterial_COLOR material(colour, 0, KtColor(0.0f, 0.0f, 0.0f), KtColor(0.0f, 0.0f, 0.0f));
    bool changed = false;
    if (sets->GetReset(KtSets::kUserSlot)) {
        while (KtDbEntity* entity = sets->GetNext(KtSets::kUserSlot)) {
            // Entities without a type or a material are passed over and do not count as a change,
            // so a selection made up only of these leaves the modified flag alone.
            if (entity->GetTYPE() == kNoType || !entity->HasMaterial())
                continue;
            entity->SetMaterial(&material);
            entity->SetPenColor(colour);
            changed = true;
        }
    }
    if (changed)
        drawing->EntityHost()->SetDrawingModifiedFlag(true);
    // The selection is drawn here only when the drawing does not redraw by itself.
    if (!drawing->AutoRedraw())
        sets->Render(KtSets::kUserSlot, 0, nullptr, nullptr);
}
