/*
 * Sorts mouse, key and menu input on a drawing into picks, drags and edits of the selection, and
 * hands the drags to other commands. A press on a grip, the about point or a face of the selection
 * starts a command at once; any other press waits until it becomes a box drag or is released as a
 * pick. The press point is saved before the box or move command is sent, because that command
 * works from it. When such a command finishes, Pop finds the view and drawing again, refreshes the
 * grips if asked and goes through Start, which restores the idle state.
 */
#include "core/edit/KtCmd_SelectDirect.h"

#include <cmath>
#include <charconv>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_CmdSelect.h"
#include "core/edit/CAD_Draw.h"
#include "core/edit/CAD_Grips.h"
#include "core/edit/CAD_Marquee.h"
#include "core/edit/CAD_RepeatTransform.h"
#include "core/edit/CAD_Select.h"
#include "core/edit/CAD_Tran.h"
#include "core/edit/KtCmd_Grip.h"
#include "core/edit/KtCmd_SelectMove.h"
#include "core/edit/KtCtl_Size.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfGdiTypes.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Both classes are registered by name with a factory while the program's static objects are set
// up, so the registry can create them without knowing their types.
const KtCmdClassRegistrar kSelectDirect(
    "KtCmd_SelectDirect", [] { return static_cast<KtCmd*>(new KtCmd_SelectDirect); });
const KtCmdClassRegistrar kSelectDirectBox(
    "KtCmd_SelectDirectBox", [] { return static_cast<KtCmd*>(new KtCmd_SelectDirectBox); });

// How the selection's sends and posts start a command.
constexpr int kSendCode = 5;
// Cursor ids: the arrow, the marquee (or the selection with Ctrl), inside the
// selection's extent.
constexpr int kCursorArrow = 2;
constexpr int kCursorMarquee = 3;
constexpr int kCursorInSelection = 26;
// The box rubber band, in world and in device form, and its marquee flags.
constexpr int kRubberBox = 8;
constexpr int kRubberDeviceBox = 9;
constexpr uint32_t kRubberDeviceFlags = 0x1100000;
constexpr uint32_t kRubberDeviceMarqueeFlags = 0x1300000;
constexpr uint32_t kRubberMarqueeFlags = 0x200000;
// Pop flags: only unhighlight the automatic selection; rebuild the grips.
constexpr unsigned kPopQuiet = 0x1000;
constexpr unsigned kPopRebuildGrips = 0x10000;
// The box drag ends so that direct selection rebuilds the grips.
constexpr unsigned kEndRebuildGrips = kPopRebuildGrips;
// The event flag that suppresses the pick on release.
constexpr uint32_t kEvtNoPick = 0x200;
// The view flags of a view whose pick keeps the selection on an empty click.
constexpr uint32_t kViewFlagKeepPick = 0x4;
// Tested as a group in RBUp: one of the three bits is enough, but only together with
// kViewFlagKeepPick.
constexpr uint32_t kViewFlagsKeepPickAny = 0xE0000;
// A view whose box drag does not auto-scroll.
constexpr uint32_t kViewFlagNoAutoScroll = 0x4;
// A view busy with work of its own takes no press.
constexpr uint32_t kViewFlagBusy = 0x100;
// The snap lock mode that survives the pop with KeepOrthoLock.
constexpr int kLockModeKept = 4;
// The selection coordinate systems.
constexpr std::int32_t kSelectionCsEntity = 2;
constexpr std::int32_t kSelectionCsSet = 1;
// The selection summary's control set and its message control.
constexpr int kSummarySet = 105;
constexpr int kCtlMessage = 2374;
constexpr unsigned kSummaryMessageStyle = 144;
// The kind of a symbol insert.
constexpr int kKindInsert = 14;

// Virtual key codes.
constexpr unsigned kVkPageUp = 0x21;
// Page Up to Down are eight consecutive codes, 0x21 to 0x28. KeyUp tests them as a range and Nudge
// addresses them as offsets from kVkPageUp, so the two must be changed together.
constexpr unsigned kVkDown = 0x28;
constexpr unsigned kVkDelete = 0x2E;
constexpr unsigned kVkAdd = 0x6B;
constexpr unsigned kVkSubtract = 0x6D;
constexpr unsigned kVkF5 = 0x74;
// The key flag of a key pressed with Alt.
constexpr int kKeyFlagAlt = 0x2000;
// Characters.
constexpr unsigned kCharEscape = 27;
constexpr unsigned kCharRepeatOnce = '*';
constexpr unsigned kCharRepeatAsked = '#';

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

std::string LoadText(unsigned id)
{
    // Zeroed beforehand, so a load that writes nothing gives an empty string.
    char buffer[256] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

KtSets* SetsOf(KtDwg* drawing) { return KtDwgGetSets(drawing); }

// A drawing without sets counts as an empty selection, so callers need to test only for 0.
unsigned SelectedCount(KtDwg* drawing)
{
    KtSets* sets = SetsOf(drawing);
    return sets ? sets->GetEntityCount(KtSets::kUserSlot) : 0;
}

bool Is3DApp()
{
    KtApp* app = KtGetApp();
    return app && app->Is3D();
}

void SetSelectionCs(KtDwg* drawing, std::int32_t value)
{
    if (drawing && drawing->Entities())
        drawing->Entities()->Host().SetSelectionCoordinateSystem(value);
}

// Does nothing without a drawing or its entity list, so callers can use it on every path, also
// when no view is active.
void ClearEditBar(KtDwg* drawing)
{
    if (drawing && drawing->Entities())
        drawing->Entities()->EditBarClear();
}

void ClearGrips(KtDwg* drawing)
{
    if (KtGrips* grips = KtDwgGrips(drawing))
        grips->Clear();
}

// A drawing variable by its name; false when the drawing has none or the
// value is not a finite number.
bool Variable(KtDwg* drawing, const char* name, double* values, unsigned count)
{
    int id = 0;
    unsigned long code = 0;
    unsigned length = 0;
    if (!drawing || !KtVar::GetVariableInfo(name, id, code, length))
        return false;
    // Room for two doubles, so count must not be above 2; the callers pass 1 or 2.
    double buffer[2] = {0.0, 0.0};
    if (!drawing->GetVariable(id, buffer, static_cast<unsigned>(sizeof(double) * count)))
        return false;
    for (unsigned i = 0; i < count; ++i) {
        // On false, values may already hold a first number when the second one is not finite, so
        // callers must not use it then.
        if (!std::isfinite(buffer[i]))
            return false;
        values[i] = buffer[i];
    }
    return true;
}

// Whether the world point lies inside the grips' extent.
bool InsideSelection(KtDwg* drawing, KtView* view, const KtGePoint3d& world)
{
    KtGrips* grips = KtDwgGrips(drawing);
    // The count is tested before the extent, so an extent left from an earlier selection does not
    // answer for an empty one.
    return grips && SelectedCount(drawing) > 0 && grips->IsInExtent(view, world);
}

bool MapToWorld(KtView* view, const CPoint& device, KtGePoint3d& world)
{
    if (!view)
        return false;
    view->MapXYZ_DCtoWC(device, world, 0);
    // A point that maps to infinity or to no number is refused here, before it can become the
    // corner of a box or the start of a drag.
    return std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
}

} // namespace

std::string KtSelectionSummaryText(std::uint64_t count)
{
    // The message's "%lu" is filled here with the whole 64-bit count, so no
    // count is cut and no other conversion in the text is ever read.
    std::string text = LoadText(kIdsEntitiesSelected);
    // The largest 64-bit count has 20 digits, so to_chars always has room and its error code needs
    // no test.
    char digits[24] = {};
    const auto written = std::to_chars(digits, digits + sizeof digits, count);
    const std::string number(digits, written.ptr);
    // A text "a %lu b" with a count of 12 becomes "a 12 b": the three characters of the first
    // placeholder are replaced. A text without one, an empty one included, gives the bare number
    // "12".
    const std::size_t at = text.find("%lu");
    if (at == std::string::npos)
        return number;
    text.replace(at, 3, number);
    return text;
}

// ---- Direct selection ---------------------------------------------------------------------

void KtCmd_SelectDirect::Start()
{
    KtCmdHost& host = KtGetCmdHost();
    // Start also serves as the way back to idle from Pop and End, so the view and drawing are
    // looked up each time and may be null.
    m_view = host.ActiveView();
    m_dwg = m_view ? host.DrawingOf(m_view) : nullptr;
    m_marqueeDrag = false;
    m_rightPress = false;
    SetCursor(kCursorArrow, 0);
    if (!KtIni::GetBool(kKeepOrthoLock))
        SetLock(0, 0);
    SetMsgPrompt(kIdsReady);
    // At rest presses and moves are enabled, drags and releases are not. Press enables the drag
    // and release of the button that went down, so neither arrives without its press.
    EnableLBDown(1);
    EnableRBDown(1);
    EnableMove(1);
    EnableLBDrag(0);
    EnableRBDrag(0);
    EnableLBUp(0);
    EnableRBUp(0);
    SetRubberband(kRubberBox, 0);
    SetMaxSave(2);
    // Press and LBDrag do nothing while m_savedCount is not 0, so points of an earlier click must
    // be dropped before the next press.
    InitSave(0);
    InitKeyFlags();
    m_dragState = 0;
    host.BarsUpdateState();
    // The old controls go first; ShowSelection then fills the bar for what is selected now.
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->DestroyControls();
    // Without a view or drawing the command still stands ready for events, but there is no
    // selection to show.
    if (!m_view || !m_dwg)
        return;
    ShowSelection(SelectedCount(m_dwg));
}

bool KtCmd_SelectDirect::AnyExplodable()
{
    KtSets* sets = SetsOf(m_dwg);
    KtDbEntities* entities = m_dwg ? m_dwg->Entities() : nullptr;
    if (!sets || !entities)
        return false;
    // Stops at the first entity that allows the explode command; one is enough to offer the
    // command for the whole set.
    for (KtDbEntity* e : sets->GetSet(KtSets::kUserSlot)->Entities())
        if (entities->IsMenuEnabled(e, kCmdExplode))
            return true;
    return false;
}

void KtCmd_SelectDirect::ShowSelection(unsigned count)
{
    KtCmdHost& host = KtGetCmdHost();
    KtGrips* grips = KtDwgGrips(m_dwg);
    KtSets* sets = SetsOf(m_dwg);
    // A single entity gets the controls of its own type and the method returns, so the summary
    // below is for larger selections.
    if (count == 1 && sets && m_dwg->Entities()) {
        KtDbEntity* entity = sets->GetOneEntity(KtSets::kUserSlot);
        if (entity) {
            // A selected insert's symbol is the one the next placement puts.
            if (entity->Type() == kKindInsert)
                if (auto* insert = dynamic_cast<KtDbInsert*>(entity))
                    m_dwg->SetCurrentSymbolFromEntity(insert->Name(), insert->ObjectID());
            // The controls are created for the entity's type before the update fills them from the
            // entity.
            m_dwg->Entities()->EditBarCreate(entity, entity->Type());
            m_dwg->Entities()->EditBarUpdate(entity, 0);
        }
        SetMsgPrompt(kIdsDragHandleToMoveOrResizeEntity);
        if (grips)
            grips->Update(1, 0);
        return;
    }
    if (grips)
        grips->Update(0, 0);
    if (count > 0 && !host.IsShuttingDown()) {
        // The set's own controls (the selection's coordinate system, its size
        // in the symbol editor) come with their commands; the bar holds the
        // commands and the count.
        if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(kSummarySet)) {
            bar->AddCommand(kCmdCommand149, 0, false);
            bar->AddCommand(kCmdCommand91, 0, false);
            bar->AddCommand(kCmdCommand92, 0, false);
            if (AnyExplodable())
                bar->AddCommand(kCmdExplode, 0, false);
            bar->AddCommand(kCmdCommand595, 0, false);
            if (KtApp* app = KtGetApp(); app && app->IsSymbolEditor()) {
                bar->AddControl(kCtl_SizeWidth, 0, false);
                bar->AddControl(kCtl_SizeHeight, 0, false);
                bar->AddControl(kCtl_SizeConstrain, 0, false);
            }
            bar->AddMessage(kCtlMessage, kSummaryMessageStyle, false);
            bar->EndControlSet();
            // The text is set after the control set is closed, when its message control is part of
            // the bar.
            bar->SetMessageText(kCtlMessage, KtSelectionSummaryText(count));
        }
    }
    // With nothing selected, the ready prompt set by Start stays.
    if (count > 1)
        SetMsgPrompt(kIdsDragHandleToMoveOrResizeSelection);
}

int KtCmd_SelectDirect::Pop(unsigned flags, long)
{
    // Keeps this command in being until Pop returns, whatever the calls below do to the command
    // stack.
    Running running(this);
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* drawing = view ? host.DrawingOf(view) : nullptr;
    KtDbEntities* entities = drawing ? drawing->Entities() : nullptr;
    KtAutoSelect* autoSelect = entities ? entities->GetAutoSelectObject() : nullptr;
    // The quiet pop returns before m_view, m_dwg or any event setting is touched; only the
    // highlight of the automatic selection goes.
    if (flags & kPopQuiet) {
        if (autoSelect)
            autoSelect->Unhighlight(0);
        return 1;
    }
    m_view = view;
    m_dwg = drawing;
    EnableMBDown(1);
    EnableMBUp(1);
    EnableMBDrag(1);
    EnableMBWheelRotate(1);
    // Start leaves the lock alone when KeepOrthoLock is on, so any other lock mode has to be
    // dropped here. The lock stays only with the setting on and mode kLockModeKept.
    if (!(KtIni::GetBool(kKeepOrthoLock) && GetLockMode() == kLockModeKept))
        SetLock(0, 0);
    KtSets* sets = SetsOf(drawing);
    // The automatic selection fills an empty user selection and is never added to one that already
    // has entities.
    if (sets && autoSelect && !sets->IsAny(KtSets::kUserSlot) && !autoSelect->Members().empty()) {
        // The automatic selection may name entities deleted or undone since
        // the command that made them: only those still in the drawing's
        // main list are selected (the pointers are compared, never followed).
        const std::unordered_set<const KtDbEntity*> members(autoSelect->Members().begin(), autoSelect->Members().end());
        // Matches are collected first and added after the walk, so UserAdd never runs while the
        // main list is being traversed. The walk stops once all distinct members are found: with 3
        // members it ends after the third match, however long the list is.
        std::vector<KtDbEntity*> present;
        KtDbList* list = drawing->GetListMain();
        for (KtDbEntity* e = list ? list->Head() : nullptr; e && present.size() < members.size(); e = list->Next(e))
            if (members.count(e))
                present.push_back(e);
        for (KtDbEntity* e : present)
            sets->UserAdd(e, true);
        if (KtGrips* grips = KtDwgGrips(drawing))
            grips->SetDirty(1);
    }
    if (flags & kPopRebuildGrips) {
        // The coordinate system is chosen before the grips are updated: the entity's own for
        // exactly one selected entity, the set's for any other count, 0 included.
        SetSelectionCs(drawing, SelectedCount(drawing) == 1 ? kSelectionCsEntity : kSelectionCsSet);
        if (KtGrips* grips = KtDwgGrips(drawing))
            grips->Update(0, 1);
    }
    SetSnapOff();
    EnableKeyboardXYZ(0);
    SetCommandID(kCmdSelect);
    if (host.IsMouseCaptured() && view)
        host.ReleaseMouse(view);
    // A drag that handed over to another command may have left the views'
    // auto-scroll timer running.
    host.KillAutoScroll();
    // Comes last because it sets up the event switches, the prompt and the selection display for
    // the state reached above.
    Start();
    return 1;
}

void KtCmd_SelectDirect::End(unsigned, long)
{
    // Direct selection does not finish here: the base's end is not called. With an active view the
    // mouse is released and the command starts over; without one nothing happens.
    KtCmdHost& host = KtGetCmdHost();
    if (KtView* view = host.ActiveView()) {
        host.ReleaseMouse(view);
        Start();
    }
}

void KtCmd_SelectDirect::Follow(const KtEvent* event)
{
    // An event without a view leaves m_view and m_dwg as they are; the handlers then fall back on
    // m_view.
    if (event && event->GetView())
        TakeView(event);
}

void KtCmd_SelectDirect::LBDown(KtEvent* event) { Press(event, false); }

// Shared by both buttons. The choices go in order: a grip other than the about handle, the about
// handle, a face of the selection, and last a plain press that may become a pick or a box.
void KtCmd_SelectDirect::Press(KtEvent* event, bool right)
{
    if (!event || m_savedCount != 0)
        return;
    // Must come before the grips are looked up, since the event's view may belong to another
    // drawing than the last one.
    Follow(event);
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view || (view->Flags() & kViewFlagBusy))
        return;
    KtCmdHost& host = KtGetCmdHost();
    CAD_AppRestoreFocus();
    KtGrips* grips = KtDwgGrips(m_dwg);
    if (grips)
        grips->Unrubberband();
    const CPoint device = event->GetMousePoint();
    const bool shift = (event->GetMouseFlags() & kEvtKeyShift) != 0;
    KtGrip* hit = grips && grips->IsEnabled() ? grips->HitTest(view, device) : nullptr;
    // The about point is also found by the hit test but starts the move command rather than the
    // grip command, so it is told apart here.
    const bool about = hit && hit == grips->GetAboutHandle();
    if (hit && !about) {
        // One grip dragged: the grip command takes it (a copy of the handle)
        // and the press, as a fresh button-down of the view.
        const KtGrip handle = *hit;
        KtEvent down(view, kEvtMouse);
        down.SetMouse(device.x, device.y, event->GetMouseFlags());
        host.CommandSend(kCmdGrip, kSendCode, reinterpret_cast<long>(&handle), 0);
        // The press is passed on only if the grip command really became active. If it refused to
        // start, the press is dropped instead of coming back to this command.
        if (KtCmd* grip = host.ActiveCommand(); grip && grip != this && grip->GetCommandID() == kCmdGrip)
            grip->SendLBDown(&down);
        return;
    }
    // Kept in device coordinates, because LBDrag maps the position to world coordinates once the
    // press has turned into a drag.
    m_pressX = device.x;
    m_pressY = device.y;
    m_rightPress = right;
    host.CaptureMouse(view);
    KtGePoint3d world;
    // A drag by the about handle starts exactly at the about point, not at the pixel under the
    // pointer, so the selection does not jump by the distance between them.
    if (about)
        world = grips->aboutPoint();
    else if (!MapToWorld(view, device, world))
        return;
    // Shift switches the face drag off, so a Shift press over the selection can still begin a pick
    // or a box that adds to it.
    const bool face = !about && grips && SelectedCount(m_dwg) > 0 && !shift &&
        grips->hitFace(view, world) != KtGrips::kNoFace;
    if (about || face) {
        // The selection is dragged by the about point or by the face: the
        // move takes the press as its grab point.
        KtEvent down = *event;
        down.SetWorldPoint(world);
        // The saved points are emptied first, so the grab point is point 0 when the move command
        // starts.
        InitSave(0);
        SaveXYZ(&down, 0, nullptr);
        // For a face drag the working planes are put through the about point before the move
        // starts.
        if (face && m_dwg)
            m_dwg->SetWorkingPlanes(grips->aboutPoint());
        host.CommandSend(kCmdSelectMove, kSendCode, 0, 0);
        if (about)
            if (KtCmd* move = host.ActiveCommand(); move && move != this)
                move->SetSnapDefault(1);
        return;
    }
    // Nothing was hit, so the press is still open. Only the pressed button's drag and release are
    // enabled, and its own press is disabled until Start enables it again.
    m_dragState = 0;
    if (right) {
        EnableRBUp(1);
        EnableRBDrag(1);
        EnableRBDown(0);
    } else {
        EnableLBUp(1);
        EnableLBDrag(1);
        EnableLBDown(0);
    }
}

void KtCmd_SelectDirect::LBDrag(KtEvent* event)
{
    // Until IsDrag accepts the movement the press remains a possible click and nothing changes.
    // The button asked about is the one that went down: 2 for the right, 1 for the left.
    if (!event || m_savedCount != 0 || !IsDrag(event, m_rightPress ? 2 : 1))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtGePoint3d world;
    const CPoint press(m_pressX, m_pressY);
    if (!MapToWorld(view, press, world))
        return;
    // The box must start where the button went down, not where the drag was noticed, so a copy of
    // the event gets the press position in device and world coordinates and is saved as point 0.
    KtEvent down = *event;
    down.SetMousePoint(m_pressX, m_pressY);
    down.SetWorldPoint(world);
    SaveXYZ(&down, 0, nullptr);
    // All drags and releases are disabled before the box command is sent, so this command does not
    // also treat the coming release as a click.
    EnableLBUp(0);
    EnableLBDrag(0);
    EnableRBUp(0);
    EnableRBDrag(0);
    KtGetCmdHost().CommandSend(kCmdSelectDirectBox, kSendCode, 0, 0);
}

void KtCmd_SelectDirect::RBDrag(KtEvent* event)
{
    // The right button is marked in the event's flags, then the left button's path is shared;
    // m_rightPress tells that path which button to test.
    if (event)
        event->SetMouseFlags(event->GetMouseFlags() | kEvtKeyRight);
    LBDrag(event);
}

void KtCmd_SelectDirect::LBUp(KtEvent* event)
{
    if (!event)
        return;
    Follow(event);
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtCmdHost& host = KtGetCmdHost();
    KtSnap snap(event->GetMouseX(), event->GetMouseY());
    // A release that cannot be mapped to a world point ends the click without changing the
    // selection.
    if (!view || !SnapDCtoWC(view, snap, 0)) {
        host.ReleaseMouse(view);
        Restart();
        return;
    }
    event->SetWorldPoint(snap.snapped);
    SaveXYZ(event, 0, &snap);
    EnableLBUp(0);
    bool already = false;
    // The pick needs exactly one saved point. With kEvtNoPick it is skipped, and the grips below
    // are refreshed for the selection as it stands.
    if (m_savedCount == 1 && !(event->GetFlags() & kEvtNoPick)) {
        host.ReleaseMouse(view);
        CAD_PickSelect(view, event, &already, false);
    }
    const unsigned count = SelectedCount(m_dwg);
    KtGrips* grips = KtDwgGrips(m_dwg);
    if (count > 0) {
        if (grips) {
            grips->Unrubberband();
            grips->UpdateExtent();
        }
        KtSets* sets = SetsOf(m_dwg);
        // A single entity provides the about point itself unless the pick reported already. In the
        // other cases the grips are updated for the set, with a second argument of 1 for several
        // entities and 0 for one.
        if (count == 1 && !already && sets)
            CAD_GripsAboutFromEntity(m_dwg, sets->GetOneEntity(KtSets::kUserSlot), view);
        else if (grips)
            grips->UpdateSet(view, count > 1 ? 1 : 0, 1);
    } else {
        // Nothing is selected after the click, so neither handles nor entity controls may remain.
        ClearGrips(m_dwg);
        ClearEditBar(m_dwg);
    }
    Restart();
}

void KtCmd_SelectDirect::RBDown(KtEvent* event)
{
    if (!event)
        return;
    Follow(event);
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtGrips* grips = KtDwgGrips(m_dwg);
    KtGrip* hit = grips && grips->IsEnabled() && view ? grips->HitTest(view, event->GetMousePoint()) : nullptr;
    // Only the about handle has a menu of its own. Another grip falls through to Press and is
    // dragged with the right button just as with the left.
    if (hit && hit == grips->GetAboutHandle()) {
        grips->Unrubberband();
        CreateContextMenu();
        AppendContextMenu(kCmdCommand87, 0);
        AppendContextMenu(kCmdCommand89, 0);
        // Offered for a single entity only, matching the test that Command makes before it carries
        // out this id.
        if (SelectedCount(m_dwg) == 1)
            AppendContextMenu(kCmdCommand88, 0);
        AppendContextMenu(0, 0);
        // The check mark shows the setting that Command toggles under the same id.
        AppendContextMenu(kCmdCommand86, KtIni::GetBool(kScaleAboutAboutPoint) ? kCmdMenuChecked : 0);
        AppendContextMenu(kCmdCommand92, 0);
        const int chosen = DisplayContextMenu(view->Window(), 1);
        if (chosen > 0)
            KtGetCmdHost().PostCommand(chosen, kCmdCodeMenu);
        else
            Restart();
        return;
    }
    event->SetMouseFlags(event->GetMouseFlags() | kEvtKeyRight);
    Press(event, true);
}

void KtCmd_SelectDirect::RBUp(KtEvent* event)
{
    if (!event)
        return;
    Follow(event);
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtCmdHost& host = KtGetCmdHost();
    host.ReleaseMouse(view);
    KtSnap snap(event->GetMouseX(), event->GetMouseY());
    if (!view || !SnapDCtoWC(view, snap, 0)) {
        Restart();
        return;
    }
    event->SetWorldPoint(snap.snapped);
    // A right click within the selection's extent opens the menu for the selection as it is; no
    // pick is made, so several selected entities stay selected.
    if (InsideSelection(m_dwg, view, snap.snapped)) {
        ContextMenu(event, 0);
        return;
    }
    SaveXYZ(event, 0, &snap);
    if (m_savedCount == 1) {
        const uint32_t flags = view->Flags();
        // Both conditions are needed: flags of 0x20004 give true, while 0x4 or 0x20000 alone gives
        // false.
        const bool keep = (flags & kViewFlagKeepPick) && (flags & kViewFlagsKeepPickAny);
        // A pick that finds nothing clears the bar and the grips; the menu opened below then
        // follows whatever is still selected.
        if (!CAD_PickSelect(view, event, nullptr, keep)) {
            ClearEditBar(m_dwg);
            ClearGrips(m_dwg);
        }
        // Restarting before the menu opens brings the grips and the edit bar in line with the new
        // selection while the user chooses.
        Restart();
        // Forced, because the menu belongs to the entity just picked even when the pointer is
        // outside the extent of the grips.
        ContextMenu(event, 1);
        return;
    }
    Restart();
    ContextMenu(event, 0);
}

void KtCmd_SelectDirect::ContextMenu(KtEvent* event, unsigned forced)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view)
        return;
    KtGePoint3d world;
    const unsigned count = SelectedCount(m_dwg);
    // The mapping runs only when something is selected; a point that cannot be mapped counts as
    // outside.
    const bool inside = count > 0 && MapToWorld(view, event->GetMousePoint(), world) &&
        InsideSelection(m_dwg, view, world);
    CreateContextMenu();
    if (count > 0) {
        // An unforced click away from an existing selection gets no menu at all, so the menu just
        // created is destroyed again.
        if (!forced && !inside) {
            DestroyContextMenu();
            return;
        }
        if (KtGrips* grips = KtDwgGrips(m_dwg))
            grips->Unrubberband();
        KtSets* sets = SetsOf(m_dwg);
        // Null unless exactly one entity is selected; the entity's own edit and property items
        // below depend on it.
        KtDbEntity* one = count == 1 && sets ? sets->GetOneEntity(KtSets::kUserSlot) : nullptr;
        KtDbEntities* entities = m_dwg->Entities();
        AppendContextMenu(kCmdViewSelection, 0, LoadText(kIdsViewSelectionCtrlD));
        AppendContextMenu(0, 0);
        AppendContextMenu(kCmdEditCut, 0);
        AppendContextMenu(kCmdEditCopy, 0);
        AppendContextMenu(kCmdRubberStamp, 0);
        if (count > 1)
            AppendContextMenu(kCmdCommand595, 0);
        if (one && entities)
            entities->AppendContextMenu_Edit(one, kCmdSelect, this);
        // For several entities the command is offered without asking each one; a single entity
        // must allow it itself.
        if (count > 1 || (one && entities && entities->IsMenuEnabled(one, kCmdExplode)))
            AppendContextMenu(kCmdExplode, 0);
        // The hyperlink command (285) is never offered: opening links comes
        // with the hyperlinks.
        PostAppendContextMenu(0);
        AppendContextMenu(0, 0);
        if (one && entities)
            entities->AppendContextMenu_Property(one, kCmdSelect, this);
        else
            AppendContextMenu(kCmdCommand91, 0);
        AppendContextMenu(kCmdCommand149, 0);
    } else {
        // With nothing selected the menu holds view commands instead of edit commands.
        AppendContextMenu(kCmdViewDynamicPanZoom, 0);
        AppendContextMenu(kCmdViewDynamicPanZoom2, 0);
        AppendContextMenu(0, 0);
        AppendContextMenu(kCmdCommand351, 0);
    }
    // A positive answer is posted as a command and 0 restarts direct selection; a negative answer
    // does neither.
    const int chosen = DisplayContextMenu(view->Window(), 1);
    if (chosen > 0)
        KtGetCmdHost().PostCommand(chosen, kCmdCodeMenu);
    else if (chosen == 0)
        Restart();
    // The click that opened the menu is not an input point, so a saved one is taken back: a count
    // of 1 becomes 0 and the next press is accepted.
    if (m_savedCount > 0)
        SetNumPointsEntered(m_savedCount - 1);
    DestroyContextMenu();
}

void KtCmd_SelectDirect::Move(KtEvent* event)
{
    if (!event)
        return;
    Follow(event);
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtGrips* grips = KtDwgGrips(m_dwg);
    if (view && grips && grips->IsEnabled()) {
        // Grips come before the extent test because they can lie on or inside the selection's
        // extent, and the handle's own cursor must win there.
        if (KtGrip* hit = grips->HitTest(view, event->GetMousePoint())) {
            grips->SetCursor(*hit, view, this);
            return;
        }
    }
    if (SelectedCount(m_dwg) > 0) {
        KtGePoint3d world;
        const bool inside = MapToWorld(view, event->GetMousePoint(), world) && InsideSelection(m_dwg, view, world);
        SetCursor(inside ? kCursorInSelection : kCursorArrow, 0);
        return;
    }
    // Reached only with nothing selected, so the marquee cursor for Ctrl does not appear while
    // there is a selection.
    SetCursor((event->GetMouseFlags() & kEvtKeyCtrl) ? kCursorMarquee : kCursorArrow, 0);
}

void KtCmd_SelectDirect::LBDoubleClick(KtEvent* event)
{
    if (!m_dwg || !m_dwg->Entities())
        return;
    KtSets* sets = SetsOf(m_dwg);
    KtDbEntity* one = sets ? sets->GetOneEntity(KtSets::kUserSlot) : nullptr;
    if (!one)
        return;
    // The entity is asked first, so its own reaction happens with Alt too; Alt only holds back the
    // command it answers with.
    const int command = m_dwg->Entities()->DoubleClick(one);
    const bool alt = event && (event->GetKeyFlags() & kKeyFlagAlt);
    if (command > 0 && !alt && !KtGetCmdHost().IsAltDown())
        KtGetCmdHost().CommandSend(command, kSendCode, 0, 0);
}

int KtCmd_SelectDirect::Character(KtEvent* event)
{
    if (!event)
        return 0;
    Follow(event);
    const unsigned ch = event->GetKey();
    if (ch == kCharEscape) {
        // The selection is cleared before the restart, which then finds a count of 0 and shows no
        // entity controls. Escape is used up here and does not reach the base.
        if (KtSets* sets = SetsOf(m_dwg))
            sets->UserClear(true, true);
        ClearEditBar(m_dwg);
        ClearGrips(m_dwg);
        Restart();
        return 1;
    }
    if (ch == kCharRepeatOnce || ch == kCharRepeatAsked) {
        // Nothing happens without a selection or a transformation to repeat.
        if (SelectedCount(m_dwg) > 0)
            CAD_RepeatTransform(m_dwg, ch == kCharRepeatAsked ? 1 : 0);
        return 1;
    }
    return KtCmd::Character(event);
}

int KtCmd_SelectDirect::Nudge(KtEvent* event, unsigned key)
{
    KtGrips* grips = KtDwgGrips(m_dwg);
    KtGrip* about = grips ? grips->GetAboutHandle() : nullptr;
    // 0 tells the caller that the key was not used, because there is no selection with active,
    // enabled grips to move.
    if (!about || !grips->IsActive() || !grips->IsEnabled() || SelectedCount(m_dwg) == 0)
        return 0;
    double lines[2] = {0, 0}, snap[2] = {0, 0};
    // Both variables are read before the key is looked at, so either one missing or not finite
    // gives the warning sound and no move. The key still counts as handled.
    if (!Variable(m_dwg, "GridLines", lines, 2) || !Variable(m_dwg, "GridSnap", snap, 2)) {
        WarningSound();
        return 1;
    }
    // Page Up and Down step by the grid's lines up and down, End and Home
    // right and left; the arrows by the grid's snap.
    AcGeVector3d step;
    // The cases follow the key codes. Shift with Right is 0x27, offset 6, so a GridSnap of 0.5 and
    // 0.25 gives the step (0.5, 0, 0). Down, 0x28, is the default case and gives (0, -0.25, 0).
    switch (key) {
    case kVkPageUp: step = AcGeVector3d(0, lines[1], 0); break;
    case kVkPageUp + 1: step = AcGeVector3d(0, -lines[1], 0); break;
    case kVkPageUp + 2: step = AcGeVector3d(lines[0], 0, 0); break;
    case kVkPageUp + 3: step = AcGeVector3d(-lines[0], 0, 0); break;
    case kVkPageUp + 4: step = AcGeVector3d(-snap[0], 0, 0); break;
    case kVkPageUp + 5: step = AcGeVector3d(0, snap[1], 0); break;
    case kVkPageUp + 6: step = AcGeVector3d(snap[0], 0, 0); break;
    default: step = AcGeVector3d(0, -snap[1], 0); break;
    }
    grips->Unrubberband();
    // Copied because about points into the grips, which may change once the grip command runs.
    const KtGrip handle = *about;
    KtCmdHost& host = KtGetCmdHost();
    host.CommandSend(kCmdGrip, kSendCode, reinterpret_cast<long>(&handle), 0);
    // The step is applied only if the grip command has become active; it gets the key-up event to
    // finish the drag.
    if (auto* grip = dynamic_cast<KtCmd_Grip*>(host.ActiveCommand()))
        grip->Nudge(step, event);
    return 1;
}

bool KtCmd_SelectDirect::Turn(double angle)
{
    KtGrips* grips = KtDwgGrips(m_dwg);
    // An angle that is not finite is refused, since it would make every coordinate of the
    // selection useless.
    if (!m_dwg || !grips || !grips->GetAboutHandle() || !std::isfinite(angle))
        return false;
    // The turn is about the normal of the user coordinate system through the about point, so a
    // positive angle is counter-clockwise seen from the tip of that normal.
    AcGeVector3d axis = m_dwg->UCSNormal();
    const KtGeMatrix3d turn(AcGeMatrix3d::rotation(angle, axis, grips->aboutPoint()));
    CAD_TranSelectionSet(m_dwg, turn, 0x1001, kTranKindDirect, 1);
    // The values on the bar date from before the turn, so they are cleared, then updated from the
    // entity when there is one.
    ClearEditBar(m_dwg);
    if (KtSets* sets = SetsOf(m_dwg); sets && m_dwg->Entities())
        if (KtDbEntity* one = sets->GetOneEntity(KtSets::kUserSlot))
            m_dwg->Entities()->EditBarUpdate(one, 0);
    return true;
}

int KtCmd_SelectDirect::KeyUp(KtEvent* event)
{
    if (!event)
        return 0;
    Follow(event);
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view)
        return 0;
    const unsigned key = event->GetKey();
    const bool ctrl = host.IsCtrlDown();
    const bool shift = host.IsShiftDown();
    const bool alt = (event->GetKeyFlags() & kKeyFlagAlt) != 0 || host.IsAltDown();
    // Shift is what makes these keys move the selection; without it they go on to the base.
    if (key >= kVkPageUp && key <= kVkDown && shift)
        return Nudge(event, key);
    // The numeric plus and minus work without Ctrl, F5 without Ctrl and Alt. Shift is allowed with
    // F5, where it reverses the turn.
    if (((key == kVkAdd || key == kVkSubtract) && !ctrl) || (key == kVkF5 && !ctrl && !alt)) {
        if (SelectedCount(m_dwg) == 0) {
            WarningSound();
            return 1;
        }
        double angle = 0.0;
        if (!Variable(m_dwg, "PlusMinusAngle", &angle, 1)) {
            WarningSound();
            return 1;
        }
        // With PlusMinusAngle at 0.5, plus and F5 turn by 0.5, minus and Shift with F5 by -0.5.
        if (key == kVkSubtract || (key == kVkF5 && shift))
            angle = -angle;
        Turn(angle);
        Restart();
        return 1;
    }
    if (key == kVkDelete) {
        // Ctrl with Delete is left unhandled and does not reach the base either.
        if (ctrl)
            return 0;
        if (SelectedCount(m_dwg) > 0) {
            // The bar and the grips are cleared while the entities still exist, so neither goes on
            // showing something deleted.
            ClearEditBar(m_dwg);
            ClearGrips(m_dwg);
            CAD_DrawDelete(m_dwg, nullptr);
            host.CommandSend(kCmdSelect, kSendCode, 0, 0);
        }
        return KtCmd::KeyUp(event);
    }
    return KtCmd::KeyUp(event);
}

void KtCmd_SelectDirect::Command(int id, unsigned wParam, long lParam)
{
    // Needed because a command sent from a case below may end this one, while the base call at the
    // bottom still uses it.
    Running running(this);
    KtCmdHost& host = KtGetCmdHost();
    KtGrips* grips = KtDwgGrips(m_dwg);
    KtSets* sets = SetsOf(m_dwg);
    switch (id) {
    case kCmdCommand86:
        // The grips are updated after the setting is flipped, so they are refreshed under the new
        // value.
        KtIni::SetBool(kScaleAboutAboutPoint, !KtIni::GetBool(kScaleAboutAboutPoint));
        if (grips)
            grips->Update(1, 0);
        break;
    case kCmdCommand87:
        if (KtCmdStack* stack = GetStack()) {
            // The command gets this command's view and drawing before the stack takes it. Without
            // a stack nothing is created.
            auto* aboutMove = new KtCmd_SelectAboutMove;
            aboutMove->SetView(m_view);
            aboutMove->SetDwg(m_dwg);
            stack->Create(kCmdCommand87, kCmdSelect, aboutMove, 0, 0, 0);
        }
        break;
    case kCmdCommand88:
        // The about point is taken from the entity only when exactly one is selected; the grips
        // are updated in either case.
        if (sets && SelectedCount(m_dwg) == 1)
            CAD_GripsAboutFromEntity(m_dwg, sets->GetOneEntity(KtSets::kUserSlot), m_view);
        if (grips)
            grips->Update(1, 0);
        break;
    case kCmdCommand89:
        if (grips)
            grips->UpdateSet(m_view, 1, 1);
        break;
    case kCmdCommand150:
        if (host.ActiveView()) {
            ClearEditBar(m_dwg);
            CAD_DrawDelete(m_dwg, nullptr);
            ClearGrips(m_dwg);
            host.CommandSend(kCmdSelect, kSendCode, 0, 0);
        }
        break;
    default: break;
    }
    // The base receives every id, those handled above included.
    KtCmd::Command(id, wParam, lParam);
}

// ---- The box drag -------------------------------------------------------------------------

int KtCmd_SelectDirectBox::Init(unsigned wParam, long lParam)
{
    const int result = KtCmd::Init(wParam, lParam);
    SetSnap(10, 0);
    SetLock(0, 0);
    // Takes over the press point saved by the direct selection's drag. It becomes GetSave(0), the
    // fixed corner that LBDrag and LBUp read.
    SaveXYZFromPrev(1);
    return result;
}

void KtCmd_SelectDirectBox::Start()
{
    KtCmdHost& host = KtGetCmdHost();
    if (!m_view)
        m_view = host.ActiveView();
    if (!m_dwg && m_view)
        m_dwg = host.DrawingOf(m_view);
    // The toolkit cannot confine the cursor to the view; the capture keeps
    // the drag's events coming while it leaves the window.
    if (Is3DApp() && m_view)
        host.CaptureMouse(m_view);
    // Either button can have started the box, so drags and releases of both are enabled; a new
    // left press is not accepted during the drag.
    EnableLBDrag(1);
    EnableRBDrag(1);
    EnableLBUp(1);
    EnableRBUp(1);
    EnableLBDown(0);
}

void KtCmd_SelectDirectBox::LBDrag(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (!view)
        return;
    const unsigned keys = event->GetMouseFlags();
    const bool ctrl = (keys & kEvtKeyCtrl) != 0;
    const bool shift = (keys & kEvtKeyShift) != 0;
    // Worked out again at each move: true only with the right button down and the left one up.
    // LBUp uses it to decide whether a menu follows.
    m_right = (keys & kEvtKeyRight) != 0 && !(keys & kEvtKeyLeft);
    // Ctrl wins over Shift when both are held, here as at the release.
    SetMsgPrompt(ctrl ? kIdsMarqueeSelection
                      : shift ? kIdsSelectMoreSelectEntitiesInsideRegion : kIdsSelectEntitiesInsideRegionCTRLMarquee);
    // The old band is erased while the geometry still holds the corners it was drawn with. If the
    // pointer cannot be mapped, no band is shown until the next move.
    Unrubberband(view, 0);
    KtGePoint3d world;
    if (!MapToWorld(view, event->GetMousePoint(), world))
        return;
    KtRubberbandGeometry& band = RubberbandGeometry();
    const KtGePoint3d& from = GetSave(0).world;
    band.box = KtGeBox3d(from, world);
    // The corners run round the box: from (0, 0) to (4, 3) they are (0, 0), (4, 0), (4, 3) and (0,
    // 3). The first two take the press point's z, the last two the pointer's.
    band.corners[0] = from;
    band.corners[1] = KtGePoint3d(world.x, from.y, from.z);
    band.corners[2] = world;
    band.corners[3] = KtGePoint3d(from.x, world.y, world.z);
    if (Is3DApp()) {
        SetRubberband(kRubberDeviceBox, ctrl ? kRubberDeviceMarqueeFlags : kRubberDeviceFlags);
    } else {
        SetRubberband(kRubberBox, ctrl ? kRubberMarqueeFlags : 0);
    }
    if (ctrl) {
        SetCursor(kCursorMarquee, 0);
        m_marquee = true;
        // The earlier marquee goes as soon as a drag with Ctrl begins, before the release sets a
        // new one.
        CAD_MarqueeClear(m_dwg, false);
    }
    if (!(view->Flags() & kViewFlagNoAutoScroll))
        KtGetCmdHost().AutoScroll(view, event->GetMouseX(), event->GetMouseY());
    // Drawn last, after the cursor, the marquee and any scrolling have been dealt with.
    Rubberband(view, 0);
}

void KtCmd_SelectDirectBox::RBUp(KtEvent* event)
{
    // Set here as well, so a release without an earlier drag event still counts as one of the
    // right button.
    m_right = true;
    LBUp(event);
}

void KtCmd_SelectDirectBox::LBUp(KtEvent* event)
{
    if (!event)
        return;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const bool threeD = Is3DApp();
    if (threeD) {
        // Drags must be disabled before the mouse is released: CaptureChanged ends the command
        // while they are enabled, which would stop the drag before its box is used.
        EnableLBDrag(0);
        host.ReleaseMouse(view);
    }
    SetCursor(kCursorArrow, 0);
    KtSnap snap(event->GetMouseX(), event->GetMouseY());
    if (!view || !SnapDCtoWC(view, snap, 0)) {
        // Without a world point for the release the drag ends and the selection stays unchanged.
        End(0, 0);
        return;
    }
    Unrubberband(view, 0);
    const unsigned keys = event->GetMouseFlags();
    const bool ctrl = (keys & kEvtKeyCtrl) != 0;
    const bool shift = (keys & kEvtKeyShift) != 0;
    const KtSave& press = GetSave(0);
    const CPoint pressDevice(press.x, press.y);
    const CPoint releaseDevice(event->GetMouseX(), event->GetMouseY());
    // The keys held at the release decide, not those during the drag. With Ctrl a marquee is set
    // and no entities are selected.
    if (ctrl) {
        if (threeD)
            CAD_MarqueeSetDC(m_dwg, pressDevice, releaseDevice, view);
        else
            CAD_MarqueeSetWC(m_dwg, press.world, snap.snapped);
        ClearEditBar(m_dwg);
        End(0, 0);
        return;
    }
    // In a 3D program the box is the rectangle on the screen between the two device points;
    // otherwise it lies between two world points, with the release point snapped.
    const bool selected = threeD ? CAD_SelectDeviceBox(m_dwg, view, pressDevice, releaseDevice, shift)
                                 : CAD_SelectWorldBox(m_dwg, view, press.world, snap.snapped, shift);
    if (selected) {
        if (KtGrips* grips = KtDwgGrips(m_dwg))
            grips->UpdateExtent();
        // Read before End, because this command may be gone afterwards.
        const bool right = m_right;
        KtDwg* drawing = m_dwg;
        // The flag asks the direct selection's Pop to choose the coordinate system and rebuild the
        // grips for the new selection.
        End(kEndRebuildGrips, 0);
        if (right && drawing) {
            // The menu belongs to the command that is active after End. It is forced, since the
            // release point need not lie inside the new selection's extent.
            if (KtCmd* active = host.ActiveCommand())
                active->ContextMenu(event, 1);
        }
        return;
    }
    // The box selected nothing, so the bar and the grips are emptied and the end asks for no
    // rebuild.
    ClearEditBar(m_dwg);
    ClearGrips(m_dwg);
    End(0, 0);
}

void KtCmd_SelectDirectBox::CaptureChanged(PfWindow*)
{
    // Capture lost in the middle of a drag ends it without selecting. Once LBUp has disabled
    // drags, its own release of the mouse passes through here without effect.
    if (IsLBDragEnabled())
        End(0, 0);
}
