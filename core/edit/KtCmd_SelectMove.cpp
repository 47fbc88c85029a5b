/*
 * Drags a selection within its drawing, into another open drawing or out to another program, and
 * places the grips' about point. Init fixes m_sourceView and m_sourceDwg, while m_view and m_dwg
 * follow the pointer; MoveOrCopy compares the two drawings to choose between transforming in place
 * and transferring through a memory file. The displacement runs from save slot 0, the press, to
 * m_drop, so both must be set before Command starts the move. LBDrag previews, and a release or a
 * menu choice commits. While m_dragState is 0, a release goes back to the previous command
 * instead.
 */
#include "core/edit/KtCmd_SelectMove.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Draw.h"
#include "core/edit/CAD_Tran.h"
#include "core/edit/KtCmd_Grip.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSet.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtFilterObject.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtCmdClassRegistrar kSelectMove(
    "KtCmd_SelectMove", [] { return static_cast<KtCmd*>(new KtCmd_SelectMove); });
const KtCmdClassRegistrar kSelectAboutMove(
    "KtCmd_SelectAboutMove", [] { return static_cast<KtCmd*>(new KtCmd_SelectAboutMove); });

// The edit bar's control set of the move and its message control.
constexpr int kMoveControlSet = kCmdSelectMove;
constexpr int kCtlMessage = 2374;
constexpr unsigned kCtlMessageStyle = 16;
// Cursors: the drag, the drag with the rubber band shown, no drop here.
constexpr int kCursorDrag = 14;
constexpr int kCursorDragging = 5;
constexpr int kCursorNoDrop = 20;
// The application flag that keeps drags inside the main window.
constexpr uint32_t kAppFlagNoDragOut = 0x10000;
// The snap words of the hover, the left and the right release, and of the
// about-point click.
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapDrop = 0xF0000;
constexpr unsigned long kSnapRightDrop = 0xE0000;
constexpr unsigned long kSnapClick = 0x20002;
// The rubber band's kinds and the grip cube's flags.
constexpr int kRubberSelection = 14;
constexpr int kRubberGripCube = 18;
constexpr uint32_t kRubberGripCubeFlags = 0x600000;
constexpr int kRubberCircle = 5;
// A right release that came with a context-menu key, not a drag.
constexpr uint32_t kEvtMenuKey = 0x2000;
// The lock kept over the move with KeepOrthoLock, and the lock-off command.
constexpr int kLockOrtho = 4;
constexpr int kCmdLockOff = 432;
// The memory file a transfer is written into.
constexpr std::size_t kTransferInitialBytes = 8194;
// Save and load flags of a transfer: the selection only, read quietly,
// selected and placed by the displacement.
constexpr std::uint32_t kTransferSaveFlags = 7;
constexpr std::uint32_t kTransferLoadFlags = 7;

// The filter id of the native drawing file.
constexpr int kNativeDrawingFilter = 1;
// The kind of an embedded object.
constexpr int kKindOleObject = 15;

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

std::string Kt2Text(unsigned id) { return Kt_LoadString(Kt2_Module(), id); }

KtSets* SetsOf(KtDwg* drawing) { return KtDwgGetSets(drawing); }

// A drawing that is null or has no sets counts as having nothing selected only as far as
// KtDwgGetSets returns null for it; a null result gives 0.
unsigned SelectedCount(KtDwg* drawing)
{
    KtSets* sets = SetsOf(drawing);
    return sets ? sets->GetEntityCount(KtSets::kUserSlot) : 0;
}

void ClearEditBar(KtDwg* drawing)
{
    if (drawing && drawing->Entities())
        drawing->Entities()->EditBarClear();
}

// The application's native filter, owned by the caller; null without an
// filter factory.
std::unique_ptr<KtFilterObject> NativeFilter()
{
    // The result can be null when the application or the factory supplies no filter.
    // KtSelectMoveExport tests for that, so callers pass the pointer on unchecked.
    KtApp* app = KtGetApp();
    if (app && app->NativeFilterIndex() != kFilterNoId)
        return std::unique_ptr<KtFilterObject>(app->GetFilterObject(app->NativeFilterIndex()));
    // Without an application the drawings are written as native drawings.
    return std::unique_ptr<KtFilterObject>(KtApp::MakeFilterObject(kNativeDrawingFilter));
}

void ShowError(unsigned id)
{
    const std::string text = Kt2Text(id);
    CAD_MsgDispatchText(kMsgErrorBox, text.c_str());
}

bool FinitePoint(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

// Handle sizes 0, 1 and 2 stand for 16, 24 and 32 pixels, and any other value counts as 32. The
// radius is 5/16 of that in integer arithmetic: 5, 7 (120 / 16 = 7.5, cut off) and 10.
int KtAboutCircleRadius(int handleSize)
{
    const int handle = handleSize == 0 ? 16 : handleSize == 1 ? 24 : 32;
    return handle * 5 / 16;
}

// ---- The transfer into another drawing ----------------------------------------------------

std::vector<std::uint8_t> KtSelectMoveExport(KtFilterObject* filter, KtDwg* source)
{
    return KtSelectMoveExport(filter, source, kTransferSaveFlags);
}

// An empty vector is the one sign of failure: null arguments, a refused export and an exception
// while writing all end in it. Callers must therefore test for empty before using the bytes.
std::vector<std::uint8_t> KtSelectMoveExport(KtFilterObject* filter, KtDwg* source, std::uint32_t saveFlags)
{
    if (!filter || !source || !source->EntityHost())
        return {};
    std::vector<std::uint8_t> reserve;
    reserve.reserve(kTransferInitialBytes);
    PfMemFile file(std::move(reserve));
    try {
        KtSaveContext save(source->EntityHost(), &file, saveFlags);
        if (!filter->ExportDrawing(source->EntityHost(), save))
            return {};
        // Flushed inside the try block, as writing out the rest can throw too, and before TakeData
        // empties the file.
        save.Flush();
    } catch (const PfArchiveError&) {
        return {};
    } catch (const PfFileException&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
    return file.TakeData();
}

bool KtSelectMoveTransfer(KtFilterObject* filter, KtDwg* source, KtDwg* target, const KtGeMatrix3d& displacement,
    bool move)
{
    if (!source || !target || !target->EntityHost()) {
        ShowError(kKt2IdsSelectionNotTransferred);
        return false;
    }
    std::vector<std::uint8_t> bytes = KtSelectMoveExport(filter, source);
    // This also covers a null filter, whose export is empty, so filter can be dereferenced for the
    // import below. Nothing in the target has been touched yet.
    if (bytes.empty()) {
        ShowError(kKt2IdsSelectionNotTransferred);
        return false;
    }
    // The read is one undo step of the target; what a failed read added is
    // rolled back out of it, so the target is as it was.
    target->UndoOpen(kCmdSelectMove);
    KtUndoState state;
    // The state is taken after UndoOpen, so a rollback goes back to the start of this step and
    // leaves earlier steps alone. If no state could be taken, the rollback is skipped.
    const bool rollback = target->UndoGetState(state);
    PfMemFile file(std::move(bytes));
    bool read = false;
    try {
        KtLoad load(target->EntityHost(), &file, kTransferLoadFlags | KtLoad::kLoadRecordUndo, &displacement);
        read = filter->ImportDrawing(target->EntityHost(), load) != 0;
    } catch (const PfArchiveError&) {
        read = false;
    } catch (const PfFileException&) {
        read = false;
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        if (rollback)
            target->UndoBackup(state);
        if (KtSets* sets = SetsOf(target))
            sets->UserClear(true, false);
        ShowError(kKt2IdsSelectionNotTransferred);
        return false;
    }
    target->UndoOpen(kCmdSelectMove);
    ClearEditBar(target);
    if (KtGrips* grips = KtDwgGrips(target))
        grips->Update(0, 0);
    // The originals are deleted only after the target has read the copy. A failed export or import
    // has returned by now with the source selection still in place.
    if (move) {
        CAD_DrawDelete(source, nullptr);
        if (KtSets* sets = SetsOf(source))
            sets->UserClear(false, false);
        ClearEditBar(source);
    }
    return true;
}

// ---- The move ------------------------------------------------------------------------------

int KtCmd_SelectMove::Init(unsigned wParam, long lParam)
{
    KtCmdHost& host = KtGetCmdHost();
    // Must come first: it fills save slot 0 from the previous command, and that point is the start
    // of the drag radius and of the displacement.
    SaveXYZFromPrev(1);
    // The press that started the move counts for the drag radius.
    m_pressX = GetSave(0).x;
    m_pressY = GetSave(0).y;
    // The source pair stays as set here for the whole drag. LBDrag changes m_view and m_dwg as the
    // pointer crosses views, so those two name the target at the end.
    m_sourceView = m_view ? m_view : host.ActiveView();
    m_sourceDwg = m_dwg ? m_dwg : (m_sourceView ? host.DrawingOf(m_sourceView) : nullptr);
    if (!m_view)
        m_view = m_sourceView;
    if (!m_dwg)
        m_dwg = m_sourceDwg;
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(kMoveControlSet))
        return 0;
    bar->AddMessage(kCtlMessage, kCtlMessageStyle, false);
    bar->EndControlSet();
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_SelectMove::Start()
{
    EnableLBDrag(1);
    EnableRBDrag(1);
    EnableLBUp(1);
    EnableRBUp(1);
    // The press has already happened in the previous command; this one waits for drags and a
    // release.
    EnableLBDown(0);
    SetCursor(kCursorDrag, 0);
    m_rubberActive = false;
    m_activating = false;
    m_dragState = 0;
    KtCmd::Start();
    // The working planes are set through the press point for the length of the drag, and End
    // resets them. Without an entered point, slot 0 holds nothing to use.
    if (m_sourceDwg && NumPointsEntered() > 0)
        m_sourceDwg->SetWorkingPlanes(GetSave(0).world);
}

void KtCmd_SelectMove::End(unsigned wParam, long lParam)
{
    if (m_sourceDwg)
        m_sourceDwg->ResetWorkingPlanes();
    KtCmd::End(wParam, lParam);
}

void KtCmd_SelectMove::EnableKeyboardXYZ(unsigned mode)
{
    // Mode 0 marks the drag as real. Until then LBDrag shows no preview, and a release is handed
    // back as a click.
    if (mode == 0)
        m_dragState = 1;
    KtCmd::EnableKeyboardXYZ(mode);
}

KtView* KtCmd_SelectMove::ViewOf(const KtEvent* event) const
{
    return event && event->GetView() ? event->GetView() : m_view;
}

// Translation from the press to the drop: from (10, 5, 0) to (13, 9, 0) it is (3, 4, 0). If either
// point has a coordinate that is not finite, no translation is set; MoveOrCopy refuses such points
// before it gets here.
KtGeMatrix3d KtCmd_SelectMove::Displacement() const
{
    const KtGePoint3d& from = GetSave(0).world;
    KtGeMatrix3d move;
    if (FinitePoint(from) && FinitePoint(m_drop))
        move.setToTranslation(m_drop - from);
    return move;
}

void KtCmd_SelectMove::ShowLabel()
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar)
        return;
    char text[512] = {};
    CAD_FmtMoveStatus(GetSave(0).world, m_drop, text, sizeof text);
    bar->SetMessageText(kCtlMessage, text);
}

void KtCmd_SelectMove::LBDrag(KtEvent* event)
{
    if (!event)
        return;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = ViewOf(event);
    if (!view)
        return;
    KtApp* app = KtGetApp();
    const bool noDragOut = app && (app->AppFlags() & kAppFlagNoDragOut);
    // Events without mouse data always count as inside the main window.
    const bool inside =
        !(event->GetFlags() & kEvtMouse) || host.IsInMainWindow(view, event->GetMouseX(), event->GetMouseY());
    if (!inside) {
        if (noDragOut) {
            // With m_dragState at 0, a release out here does not move the selection. The view and
            // drawing of the last position inside are kept.
            m_dragState = 0;
            SetCursor(kCursorNoDrop, 0);
            return;
        }
        DragOut(event);
        return;
    }
    if (noDragOut && GetCursorId() == kCursorNoDrop)
        SetCursor(m_rubberActive ? kCursorDragging : kCursorDrag, 0);

    CPoint client;
    // The pointer has crossed into another view. The band is cleared in the old view first, then
    // the event gets the new view and its client coordinates, because the scrolling and snapping
    // below read their position from the event. The capture moves along so that later drags and
    // the release still arrive.
    if (KtView* other = host.ViewAtPoint(view, event->GetMouseX(), event->GetMouseY(), client);
        other && other != view) {
        Unrubberband(view, 0);
        event->SetMousePoint(client.x, client.y);
        host.ReleaseMouse(view);
        host.CaptureMouse(other);
        event->SetView(other);
        view = other;
    }
    KtDwg* target = host.DrawingOf(view);
    if (target && target != host.DrawingOf(host.ActiveView())) {
        // The flag is true while the frame is being activated, so code that runs inside that call
        // can see that the drag caused it.
        m_activating = true;
        Unrubberband(view, 0);
        host.ActivateViewFrame(view);
        m_activating = false;
    }
    m_view = view;
    // This drawing is the one MoveOrCopy will use as its target. Over a view without a drawing the
    // last one is kept.
    if (target)
        m_dwg = target;

    // With both buttons down the drag counts as a left one, so the right button's drag test needs
    // the right button alone.
    const bool right = (event->GetMouseFlags() & kEvtKeyRight) && !(event->GetMouseFlags() & kEvtKeyLeft);
    if (!m_rubberActive && IsDrag(event, right ? 2 : 1)) {
        m_rubberActive = true;
        EnableSnap(1);
        SetSnapDefault(1);
    }
    // When the view has scrolled, the preview waits for the next drag event.
    if (host.AutoScroll(view, event->GetMouseX(), event->GetMouseY()))
        return;
    const bool ctrl = (event->GetMouseFlags() & kEvtKeyCtrl) != 0;
    SetMsgPrompt(ctrl ? kIdsCopySelectedEntities : kIdsMoveSelectedEntitiesCTRLCopy);
    // The prompt above has already followed the Ctrl key, even when no preview is drawn. Only a
    // snap result of exactly 1 updates the band, whereas the releases accept any result but 0.
    if (!m_dragState || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    // The old band is removed before m_drop and the matrix change, as it was drawn with their
    // former values.
    Unrubberband(view, 0);
    m_drop = event->WorldPoint();
    RubberbandMatrix() = Displacement();
    if (KtIni::GetBool(kRubberbandEntities))
        SetRubberband(kRubberSelection, 0);
    else
        SetRubberband(kRubberGripCube, kRubberGripCubeFlags);
    SetCursor(kCursorDragging, 0);
    Rubberband(view, 0);
    ShowLabel();
}

// Every way out of here ends the command, whether or not anything was handed over. The source is
// checked before its sets are read, because its last window may have closed during the drag.
void KtCmd_SelectMove::DragOut(KtEvent* event)
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = ViewOf(event);
    Unrubberband(view, 0);
    host.ReleaseMouse(view);
    if (!SourceOpen()) {
        WarningSound();
        End(0, 0);
        return;
    }
    KtDwg* source = m_sourceDwg;
    KtSets* sets = SetsOf(source);
    // The test applies to a selection of exactly one entity; an embedded object among several goes
    // on to the export.
    if (sets && sets->GetEntityCount(KtSets::kUserSlot) == 1) {
        KtDbEntity* one = sets->GetOneEntity(KtSets::kUserSlot);
        if (one && one->Type() == kKindOleObject) {
            // Embedded objects have no drag of their own here.
            ShowError(kKt2IdsEmbeddedObjectNoDrag);
            End(0, 0);
            return;
        }
    }
    std::unique_ptr<KtFilterObject> filter = NativeFilter();
    const std::vector<std::uint8_t> bytes = KtSelectMoveExport(filter.get(), source);
    if (bytes.empty()) {
        ShowError(kKt2IdsSelectionNotTransferred);
        End(0, 0);
        return;
    }
    std::string extension = KtIni::GetString(kNativeExtension);
    if (extension.empty())
        extension = "VDN";
    // Whatever the other program answers, it received a copy: a "move"
    // there deletes nothing here.
    host.DragOut(view, bytes, extension);
    End(0, 0);
}

void KtCmd_SelectMove::HandBack(KtEvent* event, bool right)
{
    // The previous command is fetched before End, which finishes this one. From there on only
    // direct and the event are used. The entered points are reset to 0 and the release enabled, so
    // that a press and release on the spot reach direct selection as a plain click.
    KtCmd* direct = GetPreviousCommand();
    End(0, 0);
    if (!direct)
        return;
    direct->SetNumPointsEntered(0);
    if (right) {
        direct->EnableRBUp(1);
        direct->RBUp(event);
    } else {
        direct->EnableLBUp(1);
        direct->LBUp(event);
    }
}

void KtCmd_SelectMove::LBUp(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = ViewOf(event);
    Unrubberband(view, 0);
    // Snapping comes before the m_dragState test here, so a failed snap ends the command without
    // handing the click back. RBUp tests in the opposite order.
    if (!SnapXYZ(event, kSnapDrop, 0)) {
        End(0, 0);
        return;
    }
    if (m_dragState == 0) {
        HandBack(event, false);
        return;
    }
    m_drop = event->WorldPoint();
    TakeView(event);
    // Ctrl is read at the release: pressing or letting go of it during the drag changes the result
    // up to the last moment.
    Command((event->GetMouseFlags() & kEvtKeyCtrl) ? kCmdCommand282 : kCmdCommand281, 0, 0);
    End(0, 0);
}

void KtCmd_SelectMove::RBUp(KtEvent* event)
{
    if (!event || (event->GetFlags() & kEvtMenuKey))
        return;
    KtView* view = ViewOf(event);
    if (m_dragState == 0) {
        Unrubberband(view, 0);
        HandBack(event, true);
        return;
    }
    if (!SnapXYZ(event, kSnapRightDrop, 0)) {
        Unrubberband(view, 0);
        End(0, 0);
        return;
    }
    m_drop = event->WorldPoint();
    TakeView(event);
    CreateContextMenu();
    AppendContextMenu(kCmdCommand281, kCmdMenuDefault, Kt_LoadString(nullptr, kIdsMoveHere));
    AppendContextMenu(kCmdCommand282, 0, Kt_LoadString(nullptr, kIdsCopyHere));
    AppendContextMenu(0, 0);
    // Ending the move from its own menu is what leaving the menu does.
    AppendContextMenu(kCmdEndCommand, kCmdMenuGrayed);
    KtApp* app = KtGetApp();
    // The preview stays visible while the menu is open and is removed once it closes. Any result
    // other than the two commands moves nothing, and the command ends either way.
    const int chosen = DisplayContextMenu(app ? app->GetFrame() : nullptr, 1);
    Unrubberband(view, 0);
    if (chosen == kCmdCommand281 || chosen == kCmdCommand282)
        Command(chosen, 0, 0);
    End(0, 0);
}

void KtCmd_SelectMove::Command(int id, unsigned wParam, long lParam)
{
    if (id == kCmdCommand281 || id == kCmdCommand282)
        MoveOrCopy(id == kCmdCommand282);
    KtCmd::Command(id, wParam, lParam);
}

bool KtCmd_SelectMove::SourceOpen() const
{
    // Compared, never followed: the source's window may have closed while
    // the drag went on elsewhere.
    return m_sourceDwg && !KtGetCmdHost().DrawingViews(m_sourceDwg).empty();
}

void KtCmd_SelectMove::MoveOrCopy(bool copy)
{
    if (!SourceOpen()) {
        WarningSound();
        return;
    }
    KtDwg* source = m_sourceDwg;
    KtDwg* target = m_dwg ? m_dwg : source;
    // Safe to ask only after SourceOpen, since counting follows the source pointer. An empty
    // selection returns without a sound.
    if (SelectedCount(source) == 0)
        return;
    if (!FinitePoint(m_drop) || !FinitePoint(GetSave(0).world)) {
        WarningSound();
        return;
    }
    const KtGeMatrix3d move = Displacement();
    KtCmdHost& host = KtGetCmdHost();
    KtGrips* grips = KtDwgGrips(source);
    // Within one drawing the entities are transformed directly as one undo step, and the grips
    // follow by the same matrix for a copy as for a move.
    if (target == source) {
        unsigned flags = copy ? kTranCopy : kTranMove;
        if (KtIni::GetBool(kAutoRedraw))
            flags |= kTranNoDraw;
        CAD_TranSelectionSet(source, move, flags | kTranUndoStep, kTranKindDirect, 0);
        if (grips) {
            grips->Unrubberband();
            grips->transformBy(move);
        }
    } else {
        std::unique_ptr<KtFilterObject> filter = NativeFilter();
        const bool moved = KtSelectMoveTransfer(filter.get(), source, target, move, !copy);
        if (grips)
            grips->Update(1, 0);
        // The views are listed again because m_sourceView may have closed even though the drawing
        // is still open in another one. The source frame is activated first and the target's after
        // it, so a successful transfer ends in the target and a failed one in the source.
        const std::vector<KtView*> sourceViews = host.DrawingViews(source);
        if (std::find(sourceViews.begin(), sourceViews.end(), m_sourceView) != sourceViews.end())
            host.ActivateViewFrame(m_sourceView);
        if (moved && m_view)
            host.ActivateViewFrame(m_view);
        if (grips)
            grips->Unrubberband();
        // From here on grips means the target's, whose extent is updated below.
        grips = KtDwgGrips(target);
    }
    if (grips)
        grips->UpdateExtent();
    // The lock survives only if the setting is on and the lock is the ortho one. With the setting
    // on and another lock, or with the setting off, it is cleared.
    if (!(KtIni::GetBool(kKeepOrthoLock) && GetLockMode() == kLockOrtho))
        SetLock(0, kCmdLockOff);
}

// ---- The about point ----------------------------------------------------------------------

void KtCmd_SelectAboutMove::Start()
{
    SetMsgPrompt(kIdsMoveReferencePoint);
    EnableMove(1);
    EnableSnap(1);
    EnableLBDown(1);
    SetRubberband(kRubberCircle, 0);
    SetMaxSave(1);
    // The current about point goes into slot 0 as the last point before the base command starts;
    // without grips the slot is left alone.
    if (KtGrips* grips = KtDwgGrips(m_dwg))
        SaveLastXYZ(grips->aboutPoint(), 0);
    SetSnapDefault(1);
    KtCmd::Start();
}

void KtCmd_SelectAboutMove::Move(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    Unrubberband(view, 0);
    const KtGePoint3d& at = event->WorldPoint();
    // Multiplying by the size of one pixel turns the radius into world units, so the circle looks
    // equally large at any zoom. Handle size 1 gives 7 pixels, which at 0.5 units per pixel is 3.5
    // units.
    const double radius = KtAboutCircleRadius(KtIni::GetIndex(kHandleSize)) * view->onePixel();
    RubberbandGeometry().arc = KtGeCircArc2d(AcGePoint2d(at.x, at.y), radius);
    Rubberband(view, 0);
    SetMsgPrompt(kIdsMoveReferencePoint);
}

void KtCmd_SelectAboutMove::LBDown(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!SnapXYZ(event, kSnapClick, 0))
        return;
    const KtGePoint3d at = event->WorldPoint();
    // A failed snap or a point that is not finite leaves the command running for another click. A
    // usable point ends it, even if the drawing has no grips to take it.
    if (!FinitePoint(at))
        return;
    Unrubberband(view, 0);
    if (KtGrips* grips = KtDwgGrips(m_dwg)) {
        grips->HoldAboutPoint(at);
        grips->UpdateSet(view, 0, 1);
    }
    End(0, 0);
}
