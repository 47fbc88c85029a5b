/*
 * Lets the user choose a symbol and starts its placement, and keeps the edit bar in step with
 * both. Three command ids lead to one action function, which works on the drawing of the active
 * view and then either sends a placement command to the host or starts a pick. The pick's handler
 * stores the chosen symbol in the drawing and posts point placement. The steps pass the symbol on
 * through the drawing, not through arguments. The functions for the bar read and write the
 * drawing's variables, and leave the bar alone when there is none.
 */
#include "core/symbols/KtSymbolPlacement.h"

#include "core/app/KtAppLandscape.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/CAD_User.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbSymbol.h"
#include "geometry/primitives/KtGeExtent.h"
#include <cmath>
#include "core/entities/KtWalkDrawing.h"
#include "core/symbols/KtCmd_Symbol.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The placement controls of the edit bar.
constexpr int kCtlSymName = kCtlIdSymName;
constexpr int kCtlSymbolOpening = kCtlIdSymbolOpening;
constexpr int kCtlSymOrigin = kCtlIdSymOrigin;
constexpr int kCtlSymScale = kCtlIdSymScale;
constexpr int kCtlSymAngleZ = kCtlIdSymAngleZ;
// Widths and heights below this count as zero when the opening is sized.
constexpr double kTol = 1e-6;
constexpr int kMethodGrid = 148;
constexpr int kMethodArc = 230;
// "Selected Symbol is %s" goes to the status pane.
constexpr unsigned kMsgInfo = 0x500;

// The three ids share one function, which tells them apart by its id argument.
const KtCmdActionRegistrar kPlace(kCmdIdPlaceCurrentSymbol, KtSymbolRoadAction);
const KtCmdActionRegistrar kFromDrawing(kCmdIdSymbolFromDrawing, KtSymbolRoadAction);
const KtCmdActionRegistrar kFromLibrary(kCmdIdSymbolFromLibrary, KtSymbolRoadAction);

// Null when no view is active, so callers test the result before they use it.
KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    return view ? host.DrawingOf(view) : nullptr;
}

// The command that places the drawing's current symbol, and the packed
// reference it starts with: only the caller's flags, so that the symbol the
// drawing holds stays current.
int PlacementCommand(KtDwg& drawing, long& reference)
{
    uint32_t flags = 0;
    const int command = drawing.CurrentDrawCommand(&flags);
    // The mask drops every other flag the drawing reports. The cast through int32_t gives the same
    // number whether long has 32 or 64 bits.
    reference = static_cast<long>(static_cast<int32_t>(flags & (kSymbolRefExplode | kSymbolRefEditFields)));
    // Any command other than insert becomes point placement, so the result is one of these two.
    return command == kCmdIdSymbolInsert ? kCmdIdSymbolInsert : kCmdIdSymbolPoint;
}

} // namespace

// Controls go in between BeginControlSet and EndControlSet; when there is no bar or the set is
// refused, nothing is added.
bool SymbolInitEditBar(int commandId)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(commandId))
        return false;
    bar->AddControl(kCtlSymName, 0, false);
    // Insert gets name, opening, origin and scale; the other commands get name, origin, scale and
    // angle. In landscape the scale is left out of both.
    if (commandId == kCmdIdSymbolInsert)
        bar->AddControl(kCtlSymbolOpening, 0, false);
    bar->AddControl(kCtlSymOrigin, 0, false);
    if (!KtAppLandscape::InLandscape())
        bar->AddControl(kCtlSymScale, 0, false);
    if (commandId != kCmdIdSymbolInsert)
        bar->AddControl(kCtlSymAngleZ, 0, false);
    return bar->EndControlSet();
}

bool CAD_SymbolEnsureCurrent(KtDwg* drawing, int, int)
{
    // A null drawing gives false without opening the explorer.
    return drawing && KtDwgGetHost().RunSymbolExplorer(*drawing);
}

void SymbolSelectFromDrawing(int commandId, KtDwg* drawing)
{
    KtDbDrawing* host = drawing ? drawing->EntityHost() : nullptr;
    KtWalkDrawing* walks = host ? host->Walks() : nullptr;
    if (!walks)
        return;
    KtGet* context = walks->GetContext(0);
    if (!context)
        return;
    // The reset comes first so that the query starts from the beginning of the walk. Only its
    // status is read, hence the null outputs: it tells whether the drawing has a symbol at all
    // before the user is asked to pick.
    CAD_EntResetContext(walks, *context);
    if (CAD_EntGetNextSymbol(walks, 0, nullptr, nullptr, nullptr, nullptr) != KT_STATUS_OK) {
        CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsSymbolDoesNotExist));
        return;
    }
    CAD_UserGetEntity(commandId, KtGetCmdHost().ActiveView(), new KtCmd_SymbolSelectGetEntity,
                      kIdsSelectASymbol, commandId, 0, nullptr, nullptr);
}

int KtCmd_SymbolSelectGetEntity::OnInputDone(CADGET* request)
{
    KtDbEntity* entity = request ? request->entity : nullptr;
    if (entity && entity->GetTYPE() == KtDbGroup::kType) {
        // A group answers for the insert it holds.
        KtDbEntity* member = nullptr;
        // The loop stops at the first insert among the direct members; groups inside the group are
        // not opened. A group without an insert leaves the entity null, which ends the pick below.
        if (KtDbList* members = static_cast<KtDbGroup*>(entity)->GetEntList())
            for (KtDbEntity* e = members->Head(); e && !member; e = members->Next(e))
                if (e->GetTYPE() == KtDbInsert::kType)
                    member = e;
        entity = member;
    }
    if (!entity || entity->GetTYPE() != KtDbInsert::kType)
        return 0;
    // The command's own drawing goes before the active one.
    KtDwg* drawing = m_dwg ? m_dwg : ActiveDrawing();
    if (!drawing)
        return 0;
    const std::string name = static_cast<KtDbInsert*>(entity)->Name();
    drawing->SetCurrentSymbolFromEntity(name, entity->ObjectID());
    // The text comes from the drawing's variable, not from the local name, so this must follow the
    // call that sets the current symbol.
    CAD_MsgDispatch(kMsgInfo, static_cast<int>(kIdsSelectedSymbolIs), drawing->Variables().SymbolName.text);
    // Point placement follows whatever command id the pick was started with.
    KtGetCmdHost().PostCommand(kCmdIdSymbolPoint, 0);
    return 1;
}

long KtSymbolRoadAction(int id, int code, long value)
{
    KtDwg* drawing = ActiveDrawing();
    if (!drawing)
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    long reference = 0;
    switch (id) {
    case kCmdIdPlaceCurrentSymbol: {
        drawing->ClearSelection();
        // The explorer runs first, even during a macro. If it is cancelled or a macro is running,
        // nothing is sent, but the result is still 1 because the action was handled.
        if (!CAD_SymbolEnsureCurrent(drawing, 1, 9215) || host.IsMacroRunning())
            return 1;
        // Read after the explorer has closed, so that command and flags are those it left in the
        // drawing.
        const int command = PlacementCommand(*drawing, reference);
        host.CommandSend(command, 5, reference, 0);
        return 1;
    }
    case kCmdIdSymbolFromDrawing:
        // The pick runs under the id of the place action, not under the one received.
        SymbolSelectFromDrawing(kCmdIdPlaceCurrentSymbol, drawing);
        return 1;
    case kCmdIdSymbolFromLibrary: {
        // The drawing's reference replaces the one received.
        (void)value;
        const int command = PlacementCommand(*drawing, reference);
        // The caller's code is passed on here, while the place action sends a fixed 5.
        host.CommandSend(command, code, reference, 0);
        return 1;
    }
    default:
        return 0;
    }
}

namespace {

// Tries data fields, then check boxes, then tables, for callers that don't know the kind of a
// control. Null when none has the id.
KtCtl* BarControl(KtControlBarFace& bar, int id)
{
    if (KtCtl* c = bar.FindData(id))
        return c;
    if (KtCtl* c = bar.FindCheckBox(id))
        return c;
    return bar.FindTable(id);
}

// Shows value on the bar's number field id, when the bar shows it.
void ShowNumber(KtControlBarFace& bar, int id, double value)
{
    // The cast also gives null for a missing control or one of another class, and then nothing is
    // shown.
    if (auto* field = dynamic_cast<KtCtlData*>(bar.FindData(id)))
        field->SetNumber(value, 0.0, 0.0, false);
}

} // namespace

// Takes the size from the symbol's extent before scaling. A symbol 4 wide and 0 high with scales 2
// and 3 counts as 4 by 4: opening and x spacing become 8, y spacing 12.
int SymbolInsertUpdateOpening(KtDwg* drawing)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!drawing || !bar)
        return 0;
    auto* symbol = dynamic_cast<KtDbSymbol*>(drawing->FindOrLoadCurrentSymbol());
    KtGeExtent extent;
    if (!symbol || !symbol->GetExtent(extent))
        return 0;
    double width = extent.Max().x - extent.Min().x;
    double height = extent.Max().y - extent.Min().y;
    // Checked before any variable is written, so an unusable extent leaves the old values whole.
    if (!std::isfinite(width) || !std::isfinite(height))
        return 0;
    if (std::fabs(width) < kTol && std::fabs(height) >= kTol)
        width = height;
    else if (std::fabs(height) < kTol && std::fabs(width) >= kTol)
        height = width;
    KtVar& var = drawing->Variables();
    // A symbol flat in both directions skips this block and the next: the variables keep their
    // values and the result is still 1.
    if (std::fabs(width) >= kTol) {
        // A mirrored symbol has a negative scale; the absolute value keeps the opening positive,
        // so 5 times -2 gives 10. The product can overflow, hence the second finite test.
        const double opening = std::fabs(width * var.SymbolScale.x);
        if (std::isfinite(opening)) {
            var.SymbolOpening = opening;
            var.SymbolSpacingX = opening;
            ShowNumber(*bar, kCtlIdSymbolOpening, opening);
            ShowNumber(*bar, kCtlIdSymbolSpacingX, opening);
        }
    }
    if (std::fabs(height) >= kTol) {
        const double spacing = std::fabs(height * var.SymbolScale.y);
        if (std::isfinite(spacing)) {
            var.SymbolSpacingY = spacing;
            ShowNumber(*bar, kCtlIdSymbolSpacingY, spacing);
        }
    }
    return 1;
}

void SymbolArrayControlStates(KtDwg* drawing, int drawMethod)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar)
        return;
    const bool grid = drawMethod == kMethodGrid;
    // Without a drawing only the alignment is switched off; the two controls below depend on the
    // method alone.
    bar->EnableControl(kCtlIdGridAlign, grid && drawing && drawing->Variables().GridType == 0);
    bar->EnableControl(kCtlIdSymbolSpacingY, grid);
    bar->EnableControl(kCtlIdStaggerRows, grid);
    // The arc angle is hidden, not greyed, for other methods.
    if (KtCtl* arc = BarControl(*bar, kCtlIdArcAngleDelta))
        arc->ShowHide(drawMethod == kMethodArc);
}
