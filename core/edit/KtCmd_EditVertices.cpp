/*
 * Edits one selected entity by its grips. KtCmd_EditVertices selects grips, runs their menu
 * commands and Delete, and starts a nested command when a press becomes a drag:
 * KtCmd_VertexDragGrip moves a temporary copy and changes the entity on release,
 * KtCmd_VertexDragSelect selects the vertices in a box. Both reach the editor through m_previous.
 * Selecting or changing anything rebuilds the grip list, so the entity is looked up by UID and
 * grips by their identity whenever they are needed, instead of keeping pointers across a rebuild.
 */
#include "core/edit/KtCmd_EditVertices.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSet.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtStatus.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

const KtCmdClassRegistrar kEditVertices("KtCmd_EditVertices",
    [] { return static_cast<KtCmd*>(new KtCmd_EditVertices); });
const KtCmdClassRegistrar kVertexDragGrip("KtCmd_VertexDragGrip",
    [] { return static_cast<KtCmd*>(new KtCmd_VertexDragGrip); });
const KtCmdClassRegistrar kVertexDragSelect("KtCmd_VertexDragSelect",
    [] { return static_cast<KtCmd*>(new KtCmd_VertexDragSelect); });

// The edit bar's one button while the editor runs: the grip machinery's.
constexpr int kCmdGripButton = kCmdCommand85;
// The send code of the nested commands.
constexpr int kSendCode = 5;
// The polyline class of the entity-type table.
constexpr std::int32_t kPolylineClass = 3;
// The entity's edit-mode bit and the moving copy's.
constexpr unsigned kModeEditing = 0x4;
// Cursors: the arrow, the drag's cross.
constexpr int kCursorArrow = 2;
constexpr int kCursorDrag = 5;
// The Delete key.
constexpr unsigned kVkDelete = 0x2E;
// Event flags: the held point, a point typed at the keyboard.
constexpr uint32_t kEvtHeld = 0x20;
constexpr uint32_t kEvtTyped = 0x100;
// Flags of the right release that never ends the command.
constexpr uint32_t kEvtKeepCommand = 0x2000;
// The snap requests: the drag's hover snap, the release's click snap, no
// snap for the box.
constexpr unsigned long kSnapHover = 0x200000;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapNone = 0x100000;
// The entity search of a double click: the selection command's filter.
constexpr int kFindCommand = 101;
constexpr unsigned kFindFlags = 24;
// The copy is drawn as a moving copy; the grip-edit figure masks this bit.
constexpr unsigned kRenderCopy = 128;
constexpr uint32_t kGripEditMask = 0x20000000;
// The limit of a grip drag, drawn in XOR grey.
constexpr COLORREF kLimitColour = 0x808080;
constexpr unsigned kXor = 0x80;
// Half the length an infinite line limit is drawn with.
constexpr double kLimitReach = 1e6;
// The highlight of the whole entity (no vertex).
constexpr std::int32_t kWholeEntity = static_cast<std::int32_t>(0x80000000u);
// The box selection is normalised with this tolerance.
constexpr double kBoxTolerance = 1e-6;
// Taking a saved point back without the warning sound.
constexpr unsigned kUnsaveQuiet = 0x2;
// The prompt pane.
constexpr unsigned kPromptFlags = 0x500;

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Position and selection are left out of the comparison, so a grip kept from before a rebuild
// still matches its successor after it was moved or selected.
bool SameGrip(const KtGrip& a, const KtGrip& b)
{
    return a.entity() == b.entity() && a.type() == b.type() && a.id() == b.id();
}

bool IsVertex(const KtGrip& grip) { return grip.type() == KtGrip::kPoint; }

bool IsSegment(const KtGrip& grip) { return grip.type() == KtGrip::kLineSegment || grip.type() == KtGrip::kArcSegment; }

// A device point of view mapped to world, no snapping.
KtGePoint3d ToWorld(KtView* view, const CPoint& device)
{
    KtGePoint3d world;
    if (view)
        view->MapXYZ_DCtoWC(device, world, 0);
    return world;
}

// The event's point in world: the given one, or its device point mapped.
KtGePoint3d EventWorld(const KtEvent& event)
{
    // A typed point is already in world coordinates, and the mouse position of such an event does
    // not describe it.
    if (event.GetFlags() & kEvtTyped)
        return event.WorldPoint();
    return ToWorld(event.GetView(), event.GetMousePoint());
}

// Each change of the entity is an undo step of its own, named after the
// editor.
void OpenVertexStep(KtDwg* dwg)
{
    if (dwg)
        dwg->UndoOpen(kCmdEditVertices);
}

// Undo recording held off for a moving copy's changes: a kind that keeps
// its drawing would otherwise record the copy in the entity's name.
class KtUndoHeld {
public:
    // m_was keeps the state found, so a hold placed inside another one leaves undo suspended until
    // the outer one ends. A null drawing makes the object do nothing.
    explicit KtUndoHeld(KtDwg* dwg) : m_dwg(dwg), m_was(dwg && (dwg->CreationFlags() & kDwgUndoSuspended))
    {
        if (m_dwg)
            m_dwg->SuspendUndo(true);
    }
    ~KtUndoHeld()
    {
        if (m_dwg)
            m_dwg->SuspendUndo(m_was);
    }
    // A copy would put the old state back a second time, possibly while the first hold is still
    // meant to last.
    KtUndoHeld(const KtUndoHeld&) = delete;
    KtUndoHeld& operator=(const KtUndoHeld&) = delete;

private:
    KtDwg* m_dwg;
    bool m_was;
};

bool IsGripCommand(int id)
{
    // The comparison is unsigned, so a negative id could match a constant by its bit pattern; the
    // id > 0 test shuts that out.
    switch (static_cast<unsigned>(id)) {
    case kVertexCmdSelectAll:
    case kVertexCmdDivide:
    case kVertexCmdHide:
    case kVertexCmdUnhide:
    case kVertexCmdDelete:
    case kVertexCmdOpen:
    case kVertexCmdClose:
    case kVertexCmdExtend:
    case kVertexCmdRemoveSegment:
    case kVertexCmdSegmentMove: return id > 0;
    default: return false;
    }
}

std::string Kt2Text(unsigned id) { return Kt_LoadString(Kt2_Module(), id); }

} // namespace

// ---- Rules ----------------------------------------------------------------------------------

KtGePoint3d KtVertexHoldToLimit(const KtGrip& grip, const KtGePoint3d& point)
{
    // Projects the point at a right angle onto the grip's line, segment or plane. The divisions by
    // the squared length make the result independent of the length of the direction or normal.
    // Without a limit the point comes back unchanged.
    switch (grip.LimitType()) {
    case KtGrip::kLimitLine: {
        const AcGeLine3d* line = grip.LimitLine();
        const AcGePoint3d origin = line->pointOnLine();
        const AcGeVector3d d = line->vector();
        const double dd = d.dotProduct(d);
        // Written as a negated comparison so that NaN is caught as well as zero. A line without a
        // direction cannot hold anything, so the point stays free.
        if (!(dd > 0.0))
            return point;
        // Example: origin (0,0,0), d (2,0,0) and point (3,4,0) give dd 4 and t 6/4 = 1.5, so the
        // held point is (3,0,0).
        const double t = (point - origin).dotProduct(d) / dd;
        return KtGePoint3d(origin + d * t);
    }
    case KtGrip::kLimitLineSeg: {
        const AcGeLineSeg3d* seg = grip.LimitLineSeg();
        const AcGePoint3d a = seg->startPoint();
        const AcGeVector3d d = seg->endPoint() - a;
        const double dd = d.dotProduct(d);
        // A segment of zero length still has one place to be, its start, so the point is held
        // there instead of being left free.
        if (!(dd > 0.0))
            return KtGePoint3d(a);
        double t = (point - a).dotProduct(d) / dd;
        // Keeps the point between the ends: on the segment from (0,0) to (10,0), the point (14,3)
        // gives t 1.4, cut to 1, and lands on (10,0).
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        return KtGePoint3d(a + d * t);
    }
    case KtGrip::kLimitPlane: {
        const AcGePlane* plane = grip.LimitPlane();
        const AcGeVector3d n = plane->normal();
        const double nn = n.dotProduct(n);
        if (!(nn > 0.0))
            return point;
        // h counts lengths of n: with n (0,0,2), a plane through the origin and point (1,1,6), h
        // is 12/4 = 3, and taking off n * 3 gives (1,1,0).
        const double h = (point - plane->pointOnPlane()).dotProduct(n) / nn;
        return KtGePoint3d(point - n * h);
    }
    default: return point;
    }
}

// KeyUp passes a deletion on when the polyline has more vertices than this: an open one with three
// may lose a vertex, a closed one with three may not.
unsigned KtVertexMinimumCount(bool closed, bool curve) { return closed || curve ? 3u : 2u; }

// One vertex among the selected grips is enough to choose vertex deletion; a selection without
// vertices removes segments. Zero means there is nothing to delete.
unsigned KtVertexDeleteCommand(const KtGripArray& selected)
{
    if (selected.IsEmpty())
        return 0;
    for (int i = 0; i < selected.GetCount(); ++i)
        if (IsVertex(selected[i]))
            return kVertexCmdDelete;
    return kVertexCmdRemoveSegment;
}

// ---- KtCmd_EditVertices ---------------------------------------------------------------------

KtCmd_EditVertices::KtCmd_EditVertices() = default;
KtCmd_EditVertices::~KtCmd_EditVertices() = default;

// Null once the entity is gone from the drawing, for instance after a clean-up, so callers test
// the result each time they need it.
KtDbEntity* KtCmd_EditVertices::Entity() const
{
    KtDbDrawing* host = m_dwg && m_entityUid ? m_dwg->EntityHost() : nullptr;
    return host ? host->FindEntityByUID(m_entityUid) : nullptr;
}

KtGrips* KtCmd_EditVertices::Grips() const { return KtDwgGrips(m_dwg); }

// The pointer leads into the live grip list and must not be used after the next Rebuild; look the
// grip up again then.
KtGrip* KtCmd_EditVertices::Find(const KtGrip& copy) const
{
    KtGrips* grips = Grips();
    if (!grips)
        return nullptr;
    for (unsigned i = 0; i < grips->GetHandleCount(); ++i)
        if (SameGrip((*grips)[i], copy))
            return &(*grips)[i];
    return nullptr;
}

KtGrip* KtCmd_EditVertices::CurrentGrip() const { return m_current ? Find(*m_current) : nullptr; }

// Kind 0 takes grips of every type. The result follows the order of the grip list, which decides
// what selected[0] means in LBDown.
KtGripArray KtCmd_EditVertices::SelectedGrips(int kind) const
{
    KtGripArray out;
    KtGrips* grips = Grips();
    if (!grips)
        return out;
    for (unsigned i = 0; i < grips->GetHandleCount(); ++i) {
        const KtGrip& g = (*grips)[i];
        if (g.IsSelected() && (kind == 0 || g.type() == kind))
            out.Add(g);
    }
    return out;
}

void KtCmd_EditVertices::Rebuild()
{
    if (KtGrips* grips = Grips())
        grips->Update(0, 0);
}

int KtCmd_EditVertices::Init(unsigned wParam, long lParam)
{
    CAD_AppRestoreFocus();
    KtSets* sets = m_dwg ? KtDwgGetSets(m_dwg) : nullptr;
    // The editor works on exactly one entity. This and the tests below refuse before any state has
    // changed, and LBDoubleClick ends the command when it gets the 0.
    if (!sets || sets->GetEntityCount(KtSets::kUserSlot) != 1)
        return 0;
    KtDbEntity* entity = sets->GetOneEntity(KtSets::kUserSlot);
    KtGrips* grips = Grips();
    if (!entity || !grips || !m_dwg->Entities())
        return 0;
    m_entityUid = entity->GetUID();
    if (KtControlBarFace* bar = KtEditBarFace()) {
        bar->BeginControlSet(kCmdEditVertices);
        bar->AddCommand(kCmdGripButton, 0, false);
        bar->EndControlSet();
    }
    m_current.reset();
    m_isPolyClass = CAD_EntGetTypeClass(nullptr, CAD_EntGetType(entity)) == kPolylineClass ? 1 : 0;
    if (m_isPolyClass)
        if (auto* poly = dynamic_cast<KtDbPoly*>(entity))
            poly->setCurrentSeg(-1);
    // Marks the entity as being edited; Unhighlight takes the mark off again, through Finish, when
    // the editor ends or moves on to another entity.
    m_dwg->Entities()->SetMode(entity, kModeEditing, 1);
    grips->Unrubberband();
    // The grips now show the entity's own points and segments. End switches them back to the
    // transform grips.
    grips->setType(KtGrips::kEntity);
    grips->Update(0, 0);
    return KtCmd::Init(wParam, lParam);
}

// Runs again after each nested command and when a double click changes the entity, so it sets all
// input switches and the press state afresh. Drag and release stay off until LBDown sees a press.
void KtCmd_EditVertices::Start()
{
    KtCmd::Start();
    SetCursor(kCursorArrow, 0);
    EnableApplicationSubclass(1);
    EnableLBDown(1);
    EnableRBDown(1);
    EnableMove(1);
    EnableLBDoubleClick(1);
    EnableLBDrag(0);
    EnableLBUp(0);
    SetMaxSave(2);
    SetRubberband(kRbUser, 0);
    InitSave(0);
    InitKeyFlags();
    m_pressed = false;
    unsigned prompt = kKt2IdsVertexDragPrompt;
    // Only polylines get a prompt that also speaks of adding; curves have a different one from the
    // other polylines.
    if (m_isPolyClass) {
        const KtDbEntity* entity = Entity();
        const bool curve = entity && CAD_EntGetType(entity) == KtDbPoly::kTypeCurve;
        prompt = curve ? kKt2IdsVertexDragOrAddPrompt : kKt2IdsVertexDragOrAddBulgePrompt;
    }
    SetMsgPrompt(prompt);
    Rubberband(m_view, 0);
}

void KtCmd_EditVertices::ShowMsg()
{
    // The prompts are the core's own texts, not the message file's.
    if (m_prompt == 0)
        return;
    CAD_MsgDispatchText(kPromptFlags, Kt2Text(m_prompt).c_str());
}

int KtCmd_EditVertices::DrawRubberbandUser(KtDC* dc, uint32_t flags, void*)
{
    const KtDbEntity* entity = Entity();
    if (!dc || !entity)
        return 0;
    return entity->RubberbandGripEdit(dc, static_cast<int>(flags & kGripEditMask)) == KT_STATUS_OK ? 1 : 0;
}

void KtCmd_EditVertices::Move(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtGrips* grips = Grips();
    if (view && grips) {
        if (KtGrip* hit = grips->HitTest(view, event->GetMousePoint())) {
            grips->SetCursor(*hit, view, this);
            return;
        }
    }
    SetCursor(kCursorArrow, 0);
}

// A press selects at once but leaves open whether it is a click or a drag: it records the place,
// turns on drag and release, and LBDrag or LBUp decides. A press beside the grips does something
// only on the polyline class, where it may begin a selection box.
void KtCmd_EditVertices::LBDown(KtEvent* event)
{
    KtDbEntity* entity = Entity();
    KtGrips* grips = Grips();
    if (!event || !entity || !grips)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const bool shift = (event->GetMouseFlags() & kEvtKeyShift) != 0;
    const KtGePoint3d press = EventWorld(*event);
    KtGrip* hit = view ? grips->HitTest(view, event->GetMousePoint()) : nullptr;
    if (hit) {
        // Stored by value, because the selection and Rebuild below replace the list that hit
        // points into.
        m_current = *hit;
        const int kind = hit->type();
        // This is a test on the order of the type values, so a new grip type must take its place
        // with care. Point-like grips save their own position, so the drag starts at the grip and
        // not at the cursor; a segment saves the place where it was pressed.
        if (kind >= KtGrip::kPoint && kind <= KtGrip::kRotation) {
            SaveLastXYZ(hit->point(), 0);
        } else if (IsSegment(*hit)) {
            SaveLastXYZ(press, 0);
        } else {
            WarningSound();
            SaveLastXYZ(press, 0);
        }
        m_pressed = true;
        m_pressX = event->GetMouseX();
        m_pressY = event->GetMouseY();
        m_dragState = 0;
        EnableLBDrag(1);
        EnableLBUp(1);
        // A plain click on a selected grip may be the start of dragging the whole selection, so
        // reducing the selection to this grip is put off until LBUp. LBDrag clears the mark.
        m_selectOnRelease = !shift && hit->IsSelected() ? 1 : 0;
    } else {
        m_current.reset();
        if (!m_isPolyClass)
            return;
        // This saved point becomes the first corner of the box: KtCmd_VertexDragSelect fetches it
        // from this command when it starts.
        KtSnap snap(event->GetMouseX(), event->GetMouseY(), press);
        SaveXYZ(event, 0, &snap);
        m_pressed = true;
        m_pressX = event->GetMouseX();
        m_pressY = event->GetMouseY();
        m_dragState = 0;
        EnableLBDrag(1);
        EnableLBUp(1);
        // With Shift the box that may follow adds to the grips selected.
        if (shift)
            return;
        m_selectOnRelease = 0;
    }
    KtGrip* current = CurrentGrip();
    // After a press beside the grips without Shift, current is null, and the entity drops its grip
    // selection.
    entity->gripSelect(view, current, *event, shift ? 1 : 0);
    Rebuild();
    // With Shift the pressed grip need not be the one to continue from, so the first selected grip
    // becomes current, or none when nothing is selected.
    if (shift) {
        KtGripArray selected = SelectedGrips(0);
        if (selected.IsEmpty())
            m_current.reset();
        else
            m_current = selected[0];
    } else {
        // The list was rebuilt, so hit is stale and the grip under the cursor is searched again.
        KtGrip* again = view ? grips->HitTest(view, event->GetMousePoint()) : nullptr;
        if (again)
            m_current = *again;
        else
            m_current.reset();
    }
}

void KtCmd_EditVertices::LBDrag(KtEvent* event)
{
    // Small movements of the mouse during a click do not count as a drag and leave the press
    // waiting for its release.
    if (!event || !m_pressed || !IsDrag(event, 1))
        return;
    m_selectOnRelease = 0;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    KtGrip* current = CurrentGrip();
    // The nested command handles the rest of the drag and the release; Start sets these switches
    // again when the editor resumes.
    EnableLBDrag(0);
    EnableLBUp(0);
    // No current grip means the press was beside the grips, so a box is drawn. A grip that cannot
    // move starts nothing, and only the picture taken off above is put back.
    if (!current) {
        KtGetCmdHost().CommandSend(kCmdVertexDragSelect, kSendCode, 0, 0);
    } else if (current->CanMove()) {
        KtGetCmdHost().CommandSend(kCmdVertexDragGrip, kSendCode, 0, 0);
    } else {
        Rubberband(view, 0);
    }
}

void KtCmd_EditVertices::LBUp(KtEvent* event)
{
    KtDbEntity* entity = Entity();
    if (!event || !entity)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtGrip* current = CurrentGrip();
    if (!current) {
        // The press beside the grips saved a point that no box used. It is taken back, or repeated
        // clicks would fill the two places that Start allows.
        if (m_savedCount > 0)
            UnsaveXYZ(kUnsaveQuiet);
    } else if (m_selectOnRelease) {
        // Reduces the selection to the clicked grip: the first call clears it, the second selects
        // the grip alone. The grip is kept by value and found again in between, because Rebuild
        // replaces the list current points into.
        const KtGrip keep = *current;
        entity->gripSelect(view, nullptr, *event, 0);
        Rebuild();
        KtGrip* again = Find(keep);
        entity->gripSelect(view, again, *event, 0);
        Rebuild();
        m_current = keep;
    }
    m_selectOnRelease = 0;
    m_pressed = false;
    EnableLBDrag(0);
    EnableLBUp(0);
    EnableSnap(0);
}

void KtCmd_EditVertices::LBDoubleClick(KtEvent* event)
{
    if (!event || !m_dwg)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtDbEntity* found = nullptr;
    const CPoint at = event->GetMousePoint();
    if (!view || CAD_FindEntity(view, &at, &found, kFindCommand, 0, kFindFlags, nullptr, 1) == kFindNoEntity || !found)
        return;
    // The entity names the command that edits it; zero means a double click does nothing to it.
    const int id = found->DoubleClick();
    if (id == 0)
        return;
    KtSets* sets = KtDwgGetSets(m_dwg);
    if (!sets)
        return;
    // The UID and drawing are taken now, since the entity may be deleted by a clean-up below and
    // the command's members should not be read after End.
    const std::uint32_t uid = found->GetUID();
    KtDwg* dwg = m_dwg;
    if (id == kCmdEditVertices) {
        Unrubberband(view, 0);
        // The entity left behind is finished as End would finish it: its
        // edit-mode bit, highlight and grip selection do not stay.
        if (KtDbEntity* previous = Entity(); previous && previous->GetUID() != uid)
            Finish(previous);
        KtDbEntity* again = dwg->EntityHost() ? dwg->EntityHost()->FindEntityByUID(uid) : nullptr;
        sets->UserClear(true, true);
        // Init accepts a selection of exactly one entity, hence the clearing before the entity is
        // added. If any of the three steps fails, the command ends instead of editing nothing.
        if (again && sets->UserAdd(again, true) && Init(0, 0)) {
            Start();
            return;
        }
        End(0, 0);
        return;
    }
    // End comes first because it finishes the entity edited so far, whose clean-up may delete it.
    // If that was the entity clicked, the lookup by UID finds nothing and no command is sent.
    End(0, 0);
    KtDbEntity* again = dwg->EntityHost() ? dwg->EntityHost()->FindEntityByUID(uid) : nullptr;
    sets->UserClear(true, true);
    if (again && sets->UserAdd(again, true))
        KtGetCmdHost().CommandSend(id, kSendCode, 0, 0);
}

void KtCmd_EditVertices::RBDown(KtEvent* event)
{
    m_keepOnRightUp = false;
    KtGrips* grips = Grips();
    if (!event || !grips)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtGrip* hit = view ? grips->HitTest(view, event->GetMousePoint()) : nullptr;
    if (!hit)
        return;
    // Command falls back on the current grip when none is selected, so a menu command reaches the
    // grip clicked even if it is not selected.
    m_current = *hit;
    const KtGrip grip = *hit;
    CreateContextMenu();
    bool any = false;
    const auto add = [&](bool on, unsigned id) {
        if (!on)
            return;
        AppendContextMenu(static_cast<int>(id), 0);
        any = true;
    };
    add(grip.CanDelete(), kVertexCmdDelete);
    add(grip.CanExtend(), kVertexCmdExtend);
    add(grip.CanDivide(), kVertexCmdDivide);
    add(grip.CanOpen(), kVertexCmdOpen);
    add(grip.CanClose(), kVertexCmdClose);
    add(grip.CanUnhide(), kVertexCmdUnhide);
    add(grip.CanHide(), kVertexCmdHide);
    PostAppendContextMenu(static_cast<unsigned>(grip.type()));
    // Set before the menu is shown, and even when there is none, so that the release of this right
    // click does not reach the End in RBUp.
    m_keepOnRightUp = true;
    if (!any && m_menu.empty()) {
        DestroyContextMenu();
        return;
    }
    EnableLBUp(0);
    SetCursor(kCursorArrow, 0);
    const int chosen = DisplayContextMenu(view->Window(), 1);
    DestroyContextMenu();
    // A result of zero or less means nothing was chosen from the menu.
    if (chosen > 0)
        Command(chosen, 0, 0);
}

void KtCmd_EditVertices::RBUp(KtEvent* event)
{
    // The mark serves one release: it is cleared here, and the next right click beside the grips
    // ends the command.
    if (m_keepOnRightUp || (event && (event->GetFlags() & kEvtKeepCommand))) {
        m_keepOnRightUp = false;
        return;
    }
    End(0, 0);
}

int KtCmd_EditVertices::KeyUp(KtEvent* event)
{
    if (!event)
        return 0;
    // Delete is kept for the grips here; other keys go to the host as shortcuts.
    if (event->GetKey() != kVkDelete)
        return KtGetCmdHost().RunShortCutCommand(event);
    KtView* view = event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    auto* poly = dynamic_cast<KtDbPoly*>(Entity());
    if (poly) {
        const unsigned minimum = KtVertexMinimumCount(poly->IsClosed(), CAD_EntGetType(poly) == KtDbPoly::kTypeCurve);
        if (poly->VertexCount() > minimum) {
            KtGripArray selected = SelectedGrips(0);
            // The undo step is opened once there is a command to run, so pressing Delete with
            // nothing selected leaves no empty step behind.
            if (const unsigned command = KtVertexDeleteCommand(selected)) {
                OpenVertexStep(m_dwg);
                poly->gripCommand(view, selected, command);
                m_current.reset();
                Rebuild();
            }
        }
    }
    Rubberband(view, 0);
    // Delete counts as handled even if nothing was removed, so the key does not go on to other
    // handlers.
    return 1;
}

// While the editor runs, Select All means the vertices of the edited entity. It is answered as
// handled even when the entity or its grips are missing, so the drawing's own selection is not
// changed in its place.
long KtCmd_EditVertices::SubclassAppCommand(int id, int wParam, long lParam)
{
    if (id != kCmdSelectAll)
        return KtCmd::SubclassAppCommand(id, wParam, lParam);
    KtDbEntity* entity = Entity();
    KtGrips* grips = Grips();
    KtView* view = KtGetCmdHost().ActiveView();
    if (!view)
        view = m_view;
    if (!entity || !grips)
        return 1;
    KtEvent event(view, kEvtView);
    event.SetWM(static_cast<unsigned>(id), wParam);
    // Each selection rebuilds the grips: the vertices are picked by id.
    std::vector<KtGrip> todo;
    for (unsigned i = 0; i < grips->GetHandleCount(); ++i)
        if (IsVertex((*grips)[i]) && !(*grips)[i].IsSelected())
            todo.push_back((*grips)[i]);
    for (const KtGrip& g : todo) {
        // Selecting one vertex may affect others, so each is looked up again and skipped if it has
        // vanished or is selected by now.
        KtGrip* live = Find(g);
        if (live && !live->IsSelected()) {
            entity->gripSelect(view, live, event, 1);
            Rebuild();
        }
    }
    Rebuild();
    return 1;
}

void KtCmd_EditVertices::Command(int id, unsigned wParam, long lParam)
{
    // The grip commands of the menu and of the edit bar go to the entity;
    // the others (the end command among them) are the base command's.
    if (!IsGripCommand(id)) {
        KtCmd::Command(id, wParam, lParam);
        return;
    }
    // The segment move runs as a command of its own above this one, on the
    // entity this one edits.
    if (static_cast<unsigned>(id) == kVertexCmdSegmentMove) {
        // The class is found by its registered name. The entity is tested before create() is
        // called, so no command object is made when there is nothing to edit.
        KtCmdCreator create = KtFindCommandClass("KtCmd_SegmentMove");
        KtCmdStack* stack = GetStack();
        if (!create || !stack || !Entity() || !stack->Create(id, GetCommandID(), create(), 0, 0, 0))
            CAD_MsgDispatchText(CADMSG_BEEP, "");
        return;
    }
    KtDbEntity* entity = Entity();
    if (!entity)
        return;
    // The selected grips take precedence over the current one, which is used when nothing is
    // selected.
    KtGripArray selected = SelectedGrips(0);
    if (selected.IsEmpty())
        if (KtGrip* current = CurrentGrip())
            selected.Add(*current);
    Unrubberband(m_view, 0);
    OpenVertexStep(m_dwg);
    entity->gripCommand(m_view, selected, static_cast<unsigned>(id));
    // The command may have removed or renumbered grips, so the old identity could be missing or
    // name a different grip.
    m_current.reset();
    Rubberband(m_view, 0);
    Rebuild();
    ShowMsg();
}

// Resumes the editor after a nested command: the grips are set to the entity's own kind again,
// since the nested command may have changed the entity, and Start renews the input switches.
int KtCmd_EditVertices::Pop(unsigned, long)
{
    if (KtGrips* grips = Grips()) {
        grips->setType(KtGrips::kEntity);
        grips->Update(0, 0);
    }
    Start();
    return 0;
}

void KtCmd_EditVertices::Unhighlight(KtDbEntity* entity)
{
    KtDbEntities* entities = m_dwg ? m_dwg->Entities() : nullptr;
    if (!entities || !entity)
        return;
    entities->SetMode(entity, kModeEditing, 0);
    entities->SetHighlight(entity, 0);
    entities->Highlight(entity, 0, kWholeEntity);
}

// Leaves an entity as if it had not been edited: no selected grips, no editing mark, no highlight.
// Polylines are also cleaned up, which can delete one that has degenerated, so callers must not
// use the pointer afterwards.
void KtCmd_EditVertices::Finish(KtDbEntity* entity)
{
    if (!entity || !m_dwg)
        return;
    KtView* view = m_view ? m_view : KtGetCmdHost().ActiveView();
    KtEvent event(view, kEvtView);
    entity->gripSelect(view, nullptr, event, 0);
    Unhighlight(entity);
    if (CAD_EntGetTypeClass(nullptr, CAD_EntGetType(entity)) != kPolylineClass)
        return;
    // Read before the clean-up, since the entity cannot be asked once it is deleted.
    const std::uint32_t uid = entity->GetUID();
    if (CAD_CleanPoly(m_dwg, entity, 1, 0))
        return;
    // The clean-up deleted it: the selection must not keep it.
    KtDbDrawing* host = m_dwg->EntityHost();
    // A zero result alone does not prove the deletion; the entity is gone only if its UID is no
    // longer found.
    if (host && host->FindEntityByUID(uid))
        return;
    if (KtSets* sets = KtDwgGetSets(m_dwg))
        if (KtSet* selection = sets->GetSet(KtSets::kUserSlot))
            selection->Delete(entity);
}

void KtCmd_EditVertices::End(unsigned wParam, long lParam)
{
    KtGrips* grips = Grips();
    if (grips) {
        // The grips are taken off the screen and disabled while the entity is finished, because
        // Finish changes the selection and perhaps the shape they belong to.
        grips->Unrubberband();
        grips->SetEnabled(0);
    }
    Unrubberband(m_view, 0);
    Finish(Entity());
    m_current.reset();
    if (m_dwg && m_dwg->Entities())
        m_dwg->Entities()->EditBarClear();
    // Fetched again after Finish, then enabled and set to the transform kind, which replaces the
    // vertex grips shown during editing.
    grips = Grips();
    if (grips) {
        grips->SetEnabled(1);
        grips->setType(KtGrips::kTransform);
        grips->Update(0, 0);
    }
    KtCmd::End(wParam, lParam);
}

// ---- KtCmd_VertexDragGrip -------------------------------------------------------------------

KtCmd_VertexDragGrip::KtCmd_VertexDragGrip() = default;
KtCmd_VertexDragGrip::~KtCmd_VertexDragGrip() = default;

// Null when the command below is not the vertex editor; the callers test for that.
KtCmd_EditVertices* KtCmd_VertexDragGrip::Editor() const { return dynamic_cast<KtCmd_EditVertices*>(m_previous); }

KtDbEntity* KtCmd_VertexDragGrip::Entity() const
{
    KtDbDrawing* host = m_dwg && m_entityUid ? m_dwg->EntityHost() : nullptr;
    return host ? host->FindEntityByUID(m_entityUid) : nullptr;
}

// Each drag step starts from a new copy of the unchanged entity, so moves do not add up: after a
// step to x = 5, a step to x = 8 is applied to the original shape. False means the entity is gone
// or gave no copy.
bool KtCmd_VertexDragGrip::FreshCopy()
{
    m_copy.reset();
    KtDbEntity* entity = Entity();
    if (!entity)
        return false;
    m_copy = entity->Copy();
    if (!m_copy)
        return false;
    m_copy->SetDwg(m_dwg ? m_dwg->EntityHost() : nullptr);
    m_copy->SetMode(m_copy->Mode() | kModeEditing);
    return true;
}

// Dragging a segment without Ctrl counts as adding one vertex and is refused when that reaches the
// limit: with a limit of 100, a polyline of 99 is refused and one of 98 is not. Curves, vertex
// grips and drags with Ctrl are not tested.
bool KtCmd_VertexDragGrip::InsertRefused(const KtEvent& event) const
{
    if (!m_grip || !IsSegment(*m_grip) || (event.GetMouseFlags() & kEvtKeyCtrl))
        return false;
    const auto* poly = dynamic_cast<const KtDbPoly*>(Entity());
    if (!poly || CAD_EntGetType(poly) == KtDbPoly::kTypeCurve)
        return false;
    return static_cast<long>(poly->VertexCount()) + 1 >= KtIni::GetIndex(kMaxVertices);
}

void KtCmd_VertexDragGrip::MoveCopy(KtView* view, KtEvent& event)
{
    if (!m_copy || InsertRefused(event))
        return;
    KtUndoHeld held(m_dwg);
    m_copy->gripMove(view, m_moving, event);
}

void KtCmd_VertexDragGrip::Start()
{
    KtCmd_EditVertices* editor = Editor();
    // The UID and grip are taken over once, so the drag no longer depends on what the editor holds
    // as current.
    if (editor) {
        if (KtDbEntity* entity = editor->Entity())
            m_entityUid = entity->GetUID();
        if (KtGrip* grip = editor->CurrentGrip())
            m_grip = *grip;
    }
    FreshCopy();
    m_moving.RemoveAll();
    if (m_grip) {
        // The dragged grip goes first, and the other selected grips follow. SameGrip keeps it from
        // being added twice when it is selected itself.
        m_moving.Add(*m_grip);
        if (KtGrips* grips = KtDwgGrips(m_dwg))
            for (unsigned i = 0; i < grips->GetHandleCount(); ++i) {
                const KtGrip& g = (*grips)[i];
                if (g.IsSelected() && !SameGrip(g, *m_grip))
                    m_moving.Add(g);
            }
    }
    EnableMove(0);
    EnableLBDrag(1);
    EnableLBUp(1);
    EnableSnap(1);
    SetCursor(kCursorDrag, 0);
    SetRubberband(kRbUser, 0);
    // Snapped points should lie where the limit allows. A normal at a right angle to the line or
    // segment gives a working plane through the grip that contains it; a limiting plane is used as
    // it is.
    if (m_grip && IsVertex(*m_grip) && m_grip->LimitType() != KtGrip::kLimitNone && m_dwg) {
        InitSave(1);
        ResetSaveFirstXYZ(m_grip->point());
        const AcGePoint3d at(m_grip->point());
        if (const AcGeLine3d* line = m_grip->LimitLine())
            m_dwg->SetWorkingPlanes(at, line->direction().perpVector());
        else if (const AcGeLineSeg3d* seg = m_grip->LimitLineSeg())
            m_dwg->SetWorkingPlanes(at, seg->direction().perpVector());
        else if (const AcGePlane* plane = m_grip->LimitPlane())
            m_dwg->SetWorkingPlanes(plane->pointOnPlane(), plane->normal());
    }
    KtCmd::Start();
    // Tested after the base Start, so that End acts on a command that has been started. Without a
    // grip or an entity there is nothing to drag.
    if (!m_grip || !Entity())
        End(0, 0);
}

int KtCmd_VertexDragGrip::DrawRubberbandUser(KtDC* dc, uint32_t flags, void*)
{
    if (!dc || !m_copy)
        return 1;
    m_copy->Render(dc, kRenderCopy);
    m_copy->RubberbandGripEdit(dc, static_cast<int>(flags & kGripEditMask));
    if (m_moving.IsEmpty() || !m_grip || m_grip->LimitType() == KtGrip::kLimitNone)
        return 1;
    KtDCContext saved;
    // The XOR colour is set for the limit line alone; restoring the context keeps it from
    // affecting what is drawn next.
    dc->SaveContext(saved);
    dc->SetXORColor(kLimitColour);
    if (const AcGeLine3d* line = m_grip->LimitLine()) {
        const AcGePoint3d p = line->pointOnLine();
        const AcGeVector3d d = line->direction() * kLimitReach;
        dc->DrawLine(KtGePoint3d(p - d), KtGePoint3d(p + d), kXor);
    } else if (const AcGeLineSeg3d* seg = m_grip->LimitLineSeg()) {
        dc->DrawLine(KtGePoint3d(seg->startPoint()), KtGePoint3d(seg->endPoint()), kXor);
    }
    dc->RestoreContext(saved);
    return 1;
}

void KtCmd_VertexDragGrip::LBDrag(KtEvent* event)
{
    if (!event || m_ended || !m_grip)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtCmdHost& host = KtGetCmdHost();
    // The entity can disappear while the button is held, and the drag ends then.
    if (!Entity()) {
        End(0, 0);
        return;
    }
    if (view && host.IsAtViewEdge(view, event->GetMouseX(), event->GetMouseY())) {
        if (host.AutoScroll(view, event->GetMouseX(), event->GetMouseY()))
            SetSnapFlags(GetSnapFlags());
    }
    // Without a usable point the copy is hidden and only the cursor follows the mouse. Clearing
    // m_last makes the next good point draw again, even if it equals the one before.
    if (SnapXYZ(event, kSnapHover, 0) == 0 || !Finite(event->WorldPoint())) {
        const CPoint mouse = event->GetMousePoint();
        host.SetFullScreenCursor(view, &mouse, nullptr, nullptr, 0);
        if (m_copyDrawn) {
            Unrubberband(view, 0);
            m_copyDrawn = false;
        }
        m_last.reset();
        return;
    }
    // The held point is written back into the event because gripMove takes its target from there.
    const KtGePoint3d held = KtVertexHoldToLimit(*m_grip, event->WorldPoint());
    event->SetWorldPoint(held);
    event->AddFlags(kEvtHeld);
    // While the copy is shown, the same point again would give the same picture, so it is not
    // redrawn.
    if (m_copyDrawn && m_last && *m_last == held)
        return;
    // The old picture must go before FreshCopy replaces the copy it was drawn from.
    if (m_copyDrawn)
        Unrubberband(view, 0);
    m_last = held;
    if (!FreshCopy()) {
        End(0, 0);
        return;
    }
    MoveCopy(view, *event);
    Rubberband(view, 0);
    m_copyDrawn = true;
}

void KtCmd_VertexDragGrip::LBUp(KtEvent* event)
{
    if (!event || m_ended)
        return;
    KtCmd_EditVertices* editor = Editor();
    // The editor does not see this release, so it is told here that the press is over.
    if (editor)
        editor->ForgetPress();
    EnableSnap(0);
    EnableMove(1);
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtCmdHost& host = KtGetCmdHost();
    KtGrips* grips = KtDwgGrips(m_dwg);
    // The grips are off for the click snap alone. They come back before the test that may end the
    // command early, or they would stay disabled.
    if (grips)
        grips->SetEnabled(0);
    bool ok = true;
    if (!(event->GetFlags() & kEvtTyped)) {
        host.ReleaseMouse(view);
        ok = SnapXYZ(event, kSnapClick, 0) == 1;
    }
    ok = ok && Finite(event->WorldPoint());
    grips = KtDwgGrips(m_dwg);
    if (grips)
        grips->SetEnabled(1);
    KtDbEntity* entity = Entity();
    // Ending here leaves the entity as it was, since the drag has moved only the copy.
    if (!ok || !entity || !m_grip) {
        End(0, 0);
        return;
    }
    // The release snaps with other flags than the hover and may give another point, so the limit
    // is applied again.
    event->SetWorldPoint(KtVertexHoldToLimit(*m_grip, event->WorldPoint()));
    Unrubberband(view, 0);
    m_copyDrawn = false;
    OpenVertexStep(m_dwg);
    // Only now does the entity itself change, in one move from its original shape and inside the
    // undo step just opened.
    entity->gripMove(view, m_moving, *event);
    if (m_dwg)
        m_dwg->AutoRedraw();
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->NotifyOfChange();
    if (editor)
        editor->ClearCurrentGrip();
    End(0, 0);
}

void KtCmd_VertexDragGrip::RBUp(KtEvent* event)
{
    if (event && (event->GetFlags() & kEvtKeepCommand))
        return;
    End(0, 0);
}

void KtCmd_VertexDragGrip::End(unsigned wParam, long lParam)
{
    // End can be reached from Start, LBDrag and LBUp. The flag makes a second call harmless, and
    // the mouse handlers test it to ignore events that arrive late.
    if (m_ended)
        return;
    m_ended = true;
    // Erased while the copy still exists; the copy is freed further down.
    if (m_copyDrawn)
        Unrubberband(m_view, 0);
    m_copyDrawn = false;
    KtGetCmdHost().KillAutoScroll();
    m_copy.reset();
    KtCmd::End(wParam, lParam);
}

// ---- KtCmd_VertexDragSelect -----------------------------------------------------------------

KtCmd_EditVertices* KtCmd_VertexDragSelect::Editor() const { return dynamic_cast<KtCmd_EditVertices*>(m_previous); }

void KtCmd_VertexDragSelect::Start()
{
    SetSnapOff();
    EnableSnap(0);
    EnableMove(0);
    EnableLBDrag(1);
    EnableLBUp(1);
    // Takes over the point the editor saved at the press. It is the fixed corner, and the box
    // starts with no size there.
    SaveXYZFromPrev(1);
    const KtGePoint3d p = m_saves[0].world;
    m_box.set(AcGePoint3d(p), AcGePoint3d(p));
    KtCmd::Start();
}

int KtCmd_VertexDragSelect::DrawRubberband(KtView* view, uint32_t flags, int kind, void* data)
{
    // The base draws from m_rubber, so the current box is handed over just before each drawing.
    m_rubber.box = m_box;
    return KtCmd::DrawRubberband(view, flags, kind, data);
}

void KtCmd_VertexDragSelect::LBDrag(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    // The box on the screen is erased before m_box changes, while the two still agree.
    Unrubberband(view, 0);
    KtCmdHost& host = KtGetCmdHost();
    if (view && host.IsAtViewEdge(view, event->GetMouseX(), event->GetMouseY()))
        host.AutoScroll(view, event->GetMouseX(), event->GetMouseY());
    const KtGePoint3d at = EventWorld(*event);
    if (!Finite(at))
        return;
    // Built from the saved press each time, then ordered, so dragging to the left or down works
    // too: press (10,10) and cursor (4,12) give a box from (4,10) to (10,12).
    m_box.set(AcGePoint3d(m_saves[0].world), AcGePoint3d(at));
    m_box.Normalize(0.0);
    SetRubberband(kRbBox, 0);
    Rubberband(view, 0);
}

void KtCmd_VertexDragSelect::LBUp(KtEvent* event)
{
    if (!event)
        return;
    KtCmd_EditVertices* editor = Editor();
    if (editor)
        editor->ForgetPress();
    KtView* view = event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    SetSnapOff();
    EnableMove(1);
    KtGePoint3d release;
    if (event->GetFlags() & kEvtTyped) {
        release = event->WorldPoint();
    } else {
        KtGetCmdHost().ReleaseMouse(view);
        // Object snap is off for the box, so the corner is where the mouse was released. If no
        // point results, the command ends and the selection stays as it was.
        if (SnapXYZ(event, kSnapNone, 0) != 1) {
            End(0, 0);
            return;
        }
        release = event->WorldPoint();
    }
    if (!Finite(release)) {
        End(0, 0);
        return;
    }
    const KtGePoint3d press = m_saves[0].world;
    // The box is flat and z is not looked at: a vertex at (5,5,100) is inside a box from (0,0) to
    // (10,10).
    KtGeBox2d box(press.x, press.y, release.x, release.y);
    box.Normalize(kBoxTolerance);
    // What is needed later is taken into locals, because the command's members should not be read
    // after End. Ending first brings the editor back with its grips before they are selected.
    KtDwg* dwg = m_dwg;
    KtDbEntity* entity = editor ? editor->Entity() : nullptr;
    KtEvent selectEvent = *event;
    End(0, 0);
    KtGrips* grips = KtDwgGrips(dwg);
    if (!entity || !grips)
        return;
    // The hits are gathered by value before anything is selected, since each selection rebuilds
    // the list being walked.
    std::vector<KtGrip> inside;
    for (unsigned i = 0; i < grips->GetHandleCount(); ++i) {
        const KtGrip& g = (*grips)[i];
        if (IsVertex(g) && box.IsInside(AcGePoint2d(g.point().x, g.point().y)))
            inside.push_back(g);
    }
    for (const KtGrip& g : inside) {
        // The grips are rebuilt after each selection: the grip is found
        // again by its id.
        for (unsigned i = 0; i < grips->GetHandleCount(); ++i) {
            KtGrip& live = (*grips)[i];
            if (SameGrip(live, g)) {
                // Grips that are already selected are passed over; the others are added to the
                // selection, so a box begun with Shift extends it.
                if (!live.IsSelected())
                    entity->gripSelect(view, &live, selectEvent, 1);
                break;
            }
        }
        grips->Update(0, 0);
    }
    grips->Update(0, 0);
}
