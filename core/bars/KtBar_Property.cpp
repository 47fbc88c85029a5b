/*
 * Shows the layer, pen and fill controls and carries the user's choices to the active drawing.
 * Create adds the rows of kTable that the application flags allow and records where each landed in
 * g_indexes, through which the fill controls are later found and switched. Choices arrive as
 * button events or through OnCommand, and both end in OnValueCommand, which picks the
 * CAD_PropBarApply function. In the other direction, a new drawing or size refreshes the controls
 * through CAD_PropBarUpdate.
 */
#include "core/bars/KtBar_Property.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>
#include <array>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/bars/CAD_PropBarApply.h"
#include "core/bars/CAD_PropBarCurrent.h"
#include "core/bars/KtBarWx.h"
#include "core/bars/KtBars.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCtl.h"
#include "core/tables/KtVar.h"
#include "core/tables/KtTblDrawing.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The bar whose Create last succeeded. g_indexes describes this bar alone, so the two must be
// changed together.
KtBar_Property* g_bar = nullptr;
// The index of each row of the table on the bar, for the program's life.
std::array<int, KtBar_Property::kRows> g_indexes = [] {
    std::array<int, KtBar_Property::kRows> all{};
    // Zero is a valid index on the bar, so unused rows need kBarNoControl and not the array's
    // zeros.
    all.fill(kBarNoControl);
    return all;
}();

// The table's row of a control; -1 for a control not in it.
int RowOf(int controlId)
{
    for (int i = 0; i < KtBar_Property::kRows; ++i)
        if (KtBar_Property::kTable[i].id == controlId)
            return i;
    return -1;
}

// The six controls of the fill table.
constexpr int kFillControls[] = { kCtlPropNone, kCtlPropSolid, kCtlPropHatch, kCtlPropHatchScale,
    kCtlPropGradient, kCtlPropGradientType };


} // namespace

// Each row holds a control's id, its layout word and whether it belongs to the layer group. The
// order is that in which Create adds the controls, and a row's position is also its place in
// g_indexes. The layer row must stay before the colour row, whose layout depends on it.
const KtBar_Property::Row KtBar_Property::kTable[KtBar_Property::kRows] = {
    { kCtlPropLayerOptions, 0, true },
    { kCtlPropLayer, 0, true },
    { kCtlPropColor, 0x80, false },
    { kCtlPropStyle, 0x8000, false },
    { kCtlPropWidth, 0x8000, false },
    { kCtlPropPattern, 0x80, false },
    { kCtlPropNone, 0x40, false },
    { kCtlPropSolid, 0x40, false },
    { kCtlPropHatch, 0x40, false },
    { kCtlPropGradient, 0, false },
    { kCtlPropHatchScale, 0x40, false },
    { kCtlPropGradientType, 0, false },
};

// Method 2 shows the hatch and its scale and hides the other four fill controls; a method not
// listed, such as 3, hides all six.
bool KtPropBarFillShows(int method, int controlId)
{
    switch (method) {
    case 0: return controlId == kCtlPropNone;
    case 1: return controlId == kCtlPropSolid;
    case 2: return controlId == kCtlPropHatch || controlId == kCtlPropHatchScale;
    case 6: return controlId == kCtlPropGradient || controlId == kCtlPropGradientType;
    default: return false;
    }
}

void CAD_PropBarShowFillControls(KtBar_Property* bar, int method)
{
    if (!bar)
        return;
    for (int id : kFillControls) {
        // Null for a control that Create left out, and for all of them when bar is not the one
        // g_indexes describes.
        KtCtl* control = bar->RememberedControl(id);
        if (!control)
            continue;
        control->ShowHide(KtPropBarFillShows(method, id));
        control->Invalidate(true);
    }
}

KtBar_Property::KtBar_Property() : KtBar_Control("Property", kPropertyBarIndex)
{
    // The application's own text when it has one ("Layer and Property" in
    // the planner).
    SetName(kIdsProperty9394);
    SetCapacity(kPropertyBarCapacity);
    PfPoint floating{ 100, 100 };
    PfPoint dock{ kPropertyBarDockX, kPropertyBarDockY };
    SetDefaults(floating, dock, GetMruWidth(), GetDockBarId(), IsVisible());
}

KtBar_Property::~KtBar_Property()
{
    // An older bar destroyed after a newer one was created must not wipe the newer one's indexes.
    if (g_bar == this) {
        g_bar = nullptr;
        g_indexes.fill(kBarNoControl);
    }
}

KtBar_Property* KtBar_Property::Global()
{
    return g_bar;
}

int KtBar_Property::RememberedIndex(int controlId) const
{
    const int row = RowOf(controlId);
    // Any bar but the global one gets kBarNoControl, since the stored indexes would point at
    // unrelated controls on it.
    return row < 0 || g_bar != this ? kBarNoControl : g_indexes[static_cast<size_t>(row)];
}

KtCtl* KtBar_Property::RememberedControl(int controlId) const
{
    const int index = RememberedIndex(controlId);
    return index == kBarNoControl ? nullptr : GetControl(index);
}

uint32_t KtBar_Property::LayoutOf(const Row& row, bool layerControlPresent) const
{
    // The colour control gets 0x80 only when the layer control is really on the bar; the layout in
    // its own table row is not read.
    if (row.id == kCtlPropColor)
        return layerControlPresent ? 0x80 : 0;
    return row.layout;
}

int KtBar_Property::Create(wxWindow* parent, uint32_t style, uint32_t /*dockStyle*/)
{
    const uint32_t flags = ApplicationFlags();
    // Done before the base call, so that the flag is already off when the window is made.
    if (flags & kAppFlagPropBarHidden)
        SetVisibleFlag(false);
    if (!KtBar_Control::Create(parent, style, kCbrsAlignTop | kCbrsAlignBottom))
        return 0;
    g_bar = this;
    // Rows skipped below write no index, so those left by a former bar have to be cleared first.
    g_indexes.fill(kBarNoControl);
    bool layerPresent = false;
    for (int i = 0; i < kRows; ++i) {
        const Row& row = kTable[i];
        // With kAppFlagNoLayerControls set the two layer rows are skipped, the other ten are added
        // if the pen flag is clear, and the colour control gets layout 0.
        if (row.layerGroup ? (flags & kAppFlagNoLayerControls) : (flags & kAppFlagNoPenControls))
            continue;
        AddControl(row.id, LayoutOf(row, layerPresent), false);
        // The index is looked up because it differs from i once a row has been skipped. A control
        // that was not added yields kBarNoControl and then does not count as a present layer
        // control.
        g_indexes[static_cast<size_t>(i)] = FindControl(row.id);
        if (row.id == kCtlPropLayer && g_indexes[static_cast<size_t>(i)] != kBarNoControl)
            layerPresent = true;
    }
    EndControlSet();
    // The pane takes the length of the controls now on the bar.
    if (auto* wnd = dynamic_cast<KtBarWnd*>(Window()))
        wnd->Relayout();
    // A control's choice comes as a command event with the whole value.
    if (wxWindow* window = GetWindowHandle()) {
        // The value comes as a full int here, whereas OnCommand has only 16 bits for it. Commands
        // the bar does not know are skipped on to other handlers.
        window->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (!OnValueCommand(event.GetId(), event.GetInt()))
                event.Skip();
        });
        // The focus given to the bar goes on to its current control.
        window->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            OnSetFocus();
        });
    }
    return 1;
}

KtBarSize KtBar_Property::CalcDynamicLayout(int /*length*/, uint32_t /*mode*/)
{
    const KtBarInsets& margins = GetMargins();
    // The width reaches to the rightmost edge of the controls that have windows, leaving out index
    // 0. With margins of 2 and a right edge at 300 it is 306; with no such control it is 12. The
    // requested length and mode play no part.
    int width = margins.left + 4;
    for (int i = 1; i < GetControlCount(); ++i) {
        KtCtl* control = GetControl(i);
        if (control && control->GetWindow())
            width = std::max(width, static_cast<int>(control->GetControlRect().right));
    }
    width += margins.right + 4;
    KtBars* bars = KtGetBars();
    return KtBarSize{ width, bars ? bars->GetBarHeight() : 16 };
}

void KtBar_Property::UpdateDrawing(KtDwg* drawing)
{
    // Without a drawing the controls are only hidden, not destroyed, so the indexes in g_indexes
    // stay valid for the next one.
    if (drawing)
        CAD_PropBarUpdate(drawing);
    else
        ShowHideAllControls(false);
}

bool KtBar_Property::EnableAllControls(bool enable)
{
    for (int i = 0; i < GetControlCount(); ++i) {
        KtCtl* control = GetControl(i);
        if (!control)
            continue;
        // The kCtlPropNone control stays disabled even when all the others are enabled.
        const bool on = enable && control->GetControlID() != kCtlPropNone;
        control->Enable(on);
        control->OnEnable(on);
        control->Repaint();
    }
    RepaintBar();
    return true;
}

bool KtBar_Property::OnCommand(uint32_t wParam, intptr_t lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    // The high word is read as signed, so negative values survive: 0xFFFE0064 gives command 100
    // with value -2.
    const int value = static_cast<int16_t>(static_cast<uint16_t>(wParam >> 16));
    if (OnValueCommand(id, value))
        return true;
    return KtBar_Control::OnCommand(wParam, lParam);
}

bool KtBar_Property::OnValueCommand(int commandId, int value)
{
    KtDwg* drawing = ActiveDrawing();
    // Without a drawing, or for a number that is negative or carries foreign bits, the command is
    // declined and left to the caller.
    if (!drawing || commandId < 0 || (static_cast<uint32_t>(commandId) & kPropBarForeignBits))
        return false;
    void (*apply)(KtDwg*, int) = nullptr;
    switch (commandId) {
    case kCmdPropSheet:
    case kCmdPropSheetPens:
    case kCmdPropSheetLayers:
        // The sheet commands are posted to the main window and their value is dropped; nothing is
        // applied to the drawing here.
        HideTip();
        PostToMainWindow(commandId);
        return true;
    case kCmdPropLayer: apply = &CAD_PropBarApplyLayer; break;
    case kCmdPropPenColor: apply = &CAD_PropBarApplyPenColor; break;
    case kCmdPropPenWidth: apply = &CAD_PropBarApplyPenWidth; break;
    case kCmdPropPenStyle: apply = &CAD_PropBarApplyPenStyle; break;
    case kCmdPropFillMethod: apply = &CAD_PropBarApplyFillMethod; break;
    case kCmdPropHatch: apply = &CAD_PropBarApplyHatch; break;
    case kCmdPropFillColor: apply = &CAD_PropBarApplyFillColor; break;
    case kCmdPropBitmap: apply = &CAD_PropBarApplyBitmap; break;
    case kCmdPropGradient: apply = &CAD_PropBarApplyGradient; break;
    default: return false;
    }
    // Only commands found in the switch get this far, so an unknown one does not hide the tip.
    HideTip();
    apply(drawing, value);
    return true;
}

void KtBar_Property::OnSize(bool minimized)
{
    if (minimized)
        return;
    KtDwg* drawing = ActiveDrawing();
    if (!drawing) {
        ShowHideAllControls(false);
        return;
    }
    // While the application is sizing, the controls stay as they are and are not refreshed at each
    // step.
    if (ApplicationState() & kAppStateSizing)
        return;
    CAD_PropBarUpdate(drawing);
    // Showing everything has to come first: it also brings up fill controls the current method
    // does not use, and the next call hides those again.
    ShowHideAllControls(true);
    CAD_PropBarShowFillControls(this, drawing->Variables().PatternMethod);
}

void KtBar_Property::OnSetFocus()
{
    if (!ActiveDrawing())
        return;
    if (KtCtl* control = GetControl(GetCurrentControl()))
        control->SetFocus();
}

void KtBar_Property::PaintClient(wxDC& dc, const wxRect& inside)
{
    const PfColorRef face = KtAppBarMetrics().faceColor;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(PfRefRed(face), PfRefGreen(face), PfRefBlue(face))));
    dc.DrawRectangle(inside);
}

uint32_t KtBar_Property::ApplicationFlags() const
{
    KtApp* app = KtGetApp();
    // Without an application no flag is set, so Create adds every row and leaves the visible flag
    // alone.
    return app ? app->AppFlags() : 0;
}

uint32_t KtBar_Property::ApplicationState() const
{
    KtApp* app = KtGetApp();
    return app ? app->m_state : 0;
}

KtDwg* KtBar_Property::ActiveDrawing() const
{
    return dynamic_cast<KtDwg*>(KtTblDrawing::Active());
}

void KtBar_Property::PostToMainWindow(int command)
{
    if (KtApp* app = KtGetApp())
        app->PostCommand(command, 0, kPostToMainFrame);
}
