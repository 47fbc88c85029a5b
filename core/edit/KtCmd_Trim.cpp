/*
 * Turns view clicks into edits of the drawing: a click is looked up as an entity, kept as pick
 * state, and handed with its segment and points to a geometry engine. The pick-two commands share
 * one click handler in KtCmd_TrimPair, where the number of saved points says which pick is due and
 * virtual hooks supply the prompts, pick tests, engine call and outcome. The first entity's
 * pointer, unique id and segment belong together, and the pointer is looked up again from the id
 * before the second pick uses it. Subdivide and slice save no point and do their work within a
 * single click. CAD_TrimInitControls and CAD_TrimPolyFull are free functions, the one filling the
 * edit bar and the other refusing polylines that have no room for another vertex.
 */
#include "core/edit/KtCmd_Trim.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtControlIds.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtSnap.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/geomops/CAD_TrimBool.h"
#include "core/geomops/CAD_TrimChamfer.h"
#include "core/geomops/CAD_TrimCorner.h"
#include "core/geomops/CAD_TrimDivide.h"
#include "core/geomops/CAD_TrimEdge.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/geomops/CAD_TrimFillet.h"
#include "core/geomops/CAD_TrimJoin.h"
#include "core/geomops/CAD_TrimSubdivide.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtStatus.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Snap requests of a pick: the cursor point in world coordinates without
// object snap, saved as the next input point (so that the picks count) or
// not saved.
constexpr unsigned long kSnapPickSave = 0x1a0000;
// Used by subdivide and slice, which read the point from the event, so a missed click there has no
// saved point to take back.
constexpr unsigned long kSnapPickNoSave = 0x130000;
// The pick search: the pass flags every trim pick uses.
constexpr unsigned kPickSearch = 24;
// The boolean trim's hit flags at its first and second pick.
constexpr unsigned kBoolHitFirst = 0x21000;
constexpr unsigned kBoolHitSecond = 0x20000;
// Snap mode 10 and the picking cursor.
constexpr int kTrimSnapMode = 10;
constexpr int kCursorPick = 4;
// A dropped pick leaves no sound.
constexpr unsigned kUnsaveQuiet = 0x2;
// Snap modes asked of the sliced entity for the point under the cursor.
constexpr std::uint32_t kSliceSnapFirst = 0x4000;
constexpr std::uint32_t kSliceSnapSecond = 4;
// The boolean refusal box and the polyline-full box.
constexpr unsigned kBoolRefusalFlags = 0x9610;
constexpr unsigned kPolyFullFlags = 0x9820;
// The command string kind and size of message 9534's name.
constexpr int kCommandNameKind = 0;
constexpr unsigned kCommandNameSize = 32;
constexpr int kCommandNameContext = 5;

bool IsPolyType(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

bool IsClosedPolyType(int type) { return type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed; }

// A closed ellipse (a whole turn) cannot be joined.
bool IsClosedEllipse(KtDbEntity* entity)
{
    auto* ellipse = dynamic_cast<KtDbEllipse*>(entity);
    return ellipse && ellipse->isClosed();
}

KtDbEntities* EntitiesOf(KtDwg* dwg) { return dwg ? dwg->Entities() : nullptr; }

// The captureless lambda serves as the factory: each call makes a new command object and hands it
// out as a KtCmd pointer.
template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

struct Registrations {
    Registrations()
    {
        Register<KtCmd_TrimCorner>("KtCmd_TrimCorner");
        Register<KtCmd_TrimFillet>("KtCmd_TrimFillet");
        Register<KtCmd_TrimChamfer>("KtCmd_TrimChamfer");
        Register<KtCmd_TrimEdge>("KtCmd_TrimEdge");
        Register<KtCmd_TrimDivide>("KtCmd_TrimDivide");
        Register<KtCmd_TrimBool>("KtCmd_TrimBool");
        Register<KtCmd_TrimJoin>("KtCmd_TrimJoin");
        Register<KtCmd_TrimSubdivide>("KtCmd_TrimSubdivide");
        Register<KtCmd_TrimSlice>("KtCmd_TrimSlice");
    }
};
// The registrations happen in this object's constructor during static initialisation, so a new
// trim command only needs a line there.
const Registrations kRegistrations;

} // namespace

// ---- The polyline-full check and the controls ----

int CAD_TrimPolyFull(KtDwg*, KtDbPoly* poly, int commandId)
{
    // A null polyline counts as having room, so callers can pass a dynamic_cast result straight
    // in. The count is widened to 64 bits before 1 is added, so the sum cannot overflow an int.
    if (!poly)
        return 0;
    // Full when one more vertex would go beyond the limit; a polyline the
    // limit was lowered under counts as full as well.
    if (!CAD_TrimWouldExceed(std::int64_t(poly->VertexCount()) + 1))
        return 0;
    char name[kCommandNameSize] = "";
    // A failed lookup empties the name again, so the message shows no name rather than whatever
    // the lookup left in the buffer.
    if (KtAppCommands* commands = KtGetAppCommands())
        if (!commands->GetCommandString(commandId, kCommandNameKind, name, sizeof name, nullptr, kCommandNameContext))
            name[0] = '\0';
    CAD_MsgDispatch(kPolyFullFlags, static_cast<int>(kIdsCannotPerformTooManyVertices), name);
    return 1;
}

// Once the bar has accepted the set it is ended on every path. A command id outside the switch
// leaves control at 0 and ends a set to which nothing was added.
int CAD_TrimInitControls(int commandId)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(commandId))
        return 0;
    int control = 0;
    switch (commandId) {
    case kCmdTrimFillet:
        control = kCtl_TrmFilletRadius;
        break;
    case kCmdTrimChamfer:
        control = kCtl_TrmChamfer;
        break;
    case kCmdTrimBreak:
        control = kCtl_TrmBreakLen;
        break;
    case kCmdTrimAlcove:
        control = kCtl_TrmBoxAngle;
        break;
    case kCmdTrimSubdivide:
        control = kCtl_TrmSubdivisions;
        break;
    default:
        break;
    }
    if (control)
        bar->AddControl(control, 0, false);
    return bar->EndControlSet() ? 1 : 0;
}

// ---- KtCmd_Trim ----

KtCmd_Trim::KtCmd_Trim() = default;
KtCmd_Trim::~KtCmd_Trim() = default;

int KtCmd_Trim::Init(unsigned, long)
{
    SetSnap(kTrimSnapMode, 0);
    KtControlBarFace* bar = KtEditBarFace();
    // A set with id 0 is begun first, then CAD_TrimInitControls begins the command's own. A
    // missing bar or a refusal at either step makes Init return 0, by which time the snap mode has
    // already been set.
    if (!bar || !bar->BeginControlSet(0))
        return 0;
    return CAD_TrimInitControls(m_commandId);
}

void KtCmd_Trim::End(unsigned wParam, long lParam)
{
    if (KtDbEntities* entities = EntitiesOf(m_dwg))
        entities->EditBarClear();
    KtCmd::End(wParam, lParam);
}

void KtCmd_Trim::SendEnd(unsigned wParam, long lParam)
{
    // The flag is up only while the base call runs, so that an End reached from it can tell the
    // user's end from a takeover. RestartingEnd reads it through IsUserEnd.
    m_userEnd = true;
    KtCmd::SendEnd(wParam, lParam);
    m_userEnd = false;
}

void KtCmd_Trim::RBUp(KtEvent*)
{
    m_userEnd = true;
    // End is virtual, so the right button reaches the command's own version; for edge and boolean
    // that may restart the command instead of ending it.
    End(0, 0);
    m_userEnd = false;
}

void KtCmd_Trim::SetEntity1(const KtGePoint3d& pick, KtDwg* dwg, KtDbEntity* entity, int highlight,
                            KtGePoint3d* start, KtGePoint3d* end, double* bulge)
{
    m_entity1 = entity;
    // The id is what RefindFirst searches by later; 0 stands for no pick.
    m_uid1 = entity ? entity->GetUID() : 0;
    m_type1 = entity ? entity->GetTYPE() : kTrimNoSegment;
    // Reset before the search, so a polyline whose segment cannot be found keeps kTrimNoSegment
    // and is then highlighted whole.
    m_segment1 = kTrimNoSegment;
    if (entity && IsPolyType(m_type1)) {
        int index = kTrimNoSegment;
        if (CAD_EntPickPolySeg(dwg, &pick, entity, &index, start, end, bulge, kPolySegNone))
            m_segment1 = index;
    }
    if (highlight && entity)
        if (KtDbEntities* entities = EntitiesOf(dwg))
            entities->Highlight(entity, 1, m_segment1);
}

void KtCmd_Trim::SetEntity2(const KtGePoint3d& pick, KtDwg* dwg, KtDbEntity* entity, int unhighlight)
{
    // No id is kept for the second entity, because the engine uses it within the same click.
    m_entity2 = entity;
    m_type2 = entity ? entity->GetTYPE() : kTrimNoSegment;
    m_segment2 = kTrimNoSegment;
    if (entity && IsPolyType(m_type2)) {
        int index = kTrimNoSegment;
        // The line and bulge only receive the search's outputs; the segment index is the one
        // result kept.
        AcGeLineSeg3d line;
        double bulge = 0;
        if (CAD_EntPickPolySegLine(dwg, &pick, entity, &index, &line, &bulge, kPolySegNone))
            m_segment2 = index;
    }
    if (unhighlight && m_entity1)
        if (KtDbEntities* entities = EntitiesOf(dwg))
            entities->Unhighlight(m_entity1, 1);
}

KtDbEntity* KtCmd_Trim::RefindFirst()
{
    // With an id of 0 or no drawing the host stays null, so the lookup is skipped and the result
    // is null.
    KtDbDrawing* host = m_dwg && m_uid1 ? m_dwg->EntityHost() : nullptr;
    KtDbEntity* found = host ? host->FindEntityByUID(m_uid1) : nullptr;
    // The stored pointer is replaced even when nothing is found, so an address from before an undo
    // does not survive this call.
    m_entity1 = found;
    if (!found) {
        m_uid1 = 0;
        m_segment1 = kTrimNoSegment;
    }
    return found;
}

void KtCmd_Trim::HighlightFirst(bool segmentOnly)
{
    KtDbEntity* first = RefindFirst();
    KtDbEntities* entities = EntitiesOf(m_dwg);
    if (!first || !entities)
        return;
    // The type is read from the entity just found. Anything but a polyline lights up whole,
    // whatever segmentOnly says.
    const bool segment = segmentOnly && IsPolyType(first->GetTYPE());
    entities->Highlight(first, 1, segment ? m_segment1 : kTrimNoSegment);
}

void KtCmd_Trim::UnhighlightFirst()
{
    // The lookup comes first, so an entity that has left the drawing is not touched, and its pick
    // is forgotten as a side effect.
    KtDbEntity* first = RefindFirst();
    if (KtDbEntities* entities = EntitiesOf(m_dwg); first && entities)
        entities->Unhighlight(first, 1);
}

KtDbEntity* KtCmd_Trim::Pick(KtEvent* event, unsigned long snapFlags, unsigned hitFlags, int& type)
{
    type = kFindNoEntity;
    // With kSnapPickSave the point is saved here, before the search. After a hit, NumPointsEntered
    // therefore already counts this pick.
    if (!event || !SnapXYZ(event, snapFlags, 0))
        return nullptr;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    if (view)
        type = CAD_FindEntity(view, &device, &entity, m_commandId, hitFlags, kPickSearch, nullptr, 1);
    // A type without an entity, or an entity without a type, is a miss as well; type is set back
    // so that a null result always comes with kFindNoEntity.
    if (type == kFindNoEntity || !entity) {
        type = kFindNoEntity;
        // Only a saved point is taken back. Dropping one after an unsaved pick would remove an
        // earlier point.
        if (snapFlags == kSnapPickSave)
            DropLastPoint();
        return nullptr;
    }
    return entity;
}

void KtCmd_Trim::StartOnePick(unsigned prompt)
{
    EnableLBUp(1);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(prompt);
    SetCursor(kCursorPick, 0);
    // The base is named explicitly because the commands' own Start overrides call this method; a
    // plain Start would call back into them without end.
    KtCmd::Start();
}

KtGePoint3d KtCmd_Trim::SavedPoint(unsigned n) const { return GetSave(n).world; }

void KtCmd_Trim::DropLastPoint()
{
    // With no point saved this does nothing, so callers need not check the count first.
    if (NumPointsEntered() > 0)
        UnsaveXYZ(kUnsaveQuiet);
}

void KtCmd_Trim::MarkModified()
{
    if (m_dwg)
        KtDwgGetHost().SetModified(*m_dwg, true);
}

void KtCmd_Trim::Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// ---- The pick-two commands ----

void KtCmd_TrimPair::Start()
{
    EnableLBUp(1);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    // Start also begins the next pass after a success, so the picks of the last one must go. A
    // point count of 0 makes the next click a first pick, and an id of 0 makes RefindFirst find
    // nothing.
    m_entity1 = m_entity2 = nullptr;
    m_uid1 = 0;
    m_segment1 = m_segment2 = kTrimNoSegment;
    SetMsgPrompt(FirstPrompt());
    SetCursor(kCursorPick, 0);
    KtCmd::Start();
}

bool KtCmd_TrimPair::TakeFirst(KtEvent*, KtDbEntity* picked, int)
{
    SetEntity1(SavedPoint(0), m_dwg, picked, 1, nullptr, nullptr, nullptr);
    return true;
}

void KtCmd_TrimPair::LBUp(KtEvent* event)
{
    // Read before Pick, which saves a point and so changes the count. First click: 0 before, 1
    // after, so TakeFirst runs. Second click: 1 before, 2 after, which equals GetMaxSave, so the
    // engine runs.
    const bool first = NumPointsEntered() == 0;
    int type = kFindNoEntity;
    KtDbEntity* picked = Pick(event, kSnapPickSave, HitFlags(first), type);
    if (!picked)
        return;
    if (NumPointsEntered() == 1) {
        // A hook that returns false has already put the state and the prompt in order itself, so
        // the second prompt must not be shown over it.
        if (TakeFirst(event, picked, type))
            SetMsgPrompt(SecondPrompt());
        return;
    }
    if (NumPointsEntered() != GetMaxSave())
        return;
    // The first pick is held by its id: gone since (an undo in between),
    // the pick is dropped and the first entity asked for again.
    if (!RefindFirst()) {
        InitSave(0);
        SetMsgPrompt(FirstPrompt());
        return;
    }
    // RefindFirst has just renewed m_entity1, so the hook may compare pointers. A refusal takes
    // the count from 2 to 1, and the next click is again a second pick with the first one kept.
    if (!AcceptSecond(picked, type)) {
        DropLastPoint();
        return;
    }
    // Must come before RunEngine, since the engines read the second entity and segment from the
    // members.
    SetEntity2(SavedPoint(1), m_dwg, picked, UnhighlightsAtSecond() ? 1 : 0);
    if (RunEngine())
        Succeeded();
    else
        Failed();
}

void KtCmd_TrimPair::Succeeded()
{
    MarkModified();
    // Start is virtual, so divide also resets its Ctrl state and mouse tracking here.
    Start();
}

void KtCmd_TrimPair::Failed()
{
    // The user picks the second entity again.
    HighlightFirst(false);
    // The count goes back to 1 with the first pick still held, so the next click enters LBUp as
    // the second pick.
    DropLastPoint();
}

void KtCmd_TrimPair::End(unsigned wParam, long lParam)
{
    // A count of 1 is the state between the two picks, the one in which a first entity is held and
    // lit.
    if (NumPointsEntered() == 1)
        UnhighlightFirst();
    KtCmd_Trim::End(wParam, lParam);
}

void KtCmd_TrimPair::RestartingEnd(unsigned wParam, long lParam)
{
    // Read before Start, which sets the count to 0. With a pick held, the first right click
    // restarts the command; the next finds a count of 0 and ends it. A command taking over is not
    // a user's end, so it ends this one at once even with a pick held.
    const bool picked = NumPointsEntered() == 1;
    if (picked)
        UnhighlightFirst();
    // The user's end with a pick held only drops the pick.
    if (picked && IsUserEnd()) {
        Start();
        return;
    }
    KtCmd_Trim::End(wParam, lParam);
}

// ---- Corner ----

unsigned KtCmd_TrimCorner::FirstPrompt() const { return kIdsSelect1stLineArcOrPolyline; }
unsigned KtCmd_TrimCorner::SecondPrompt() const { return kIdsSelect2ndLineArcOrPolyline; }

int KtCmd_TrimCorner::RunEngine()
{
    // The engine gets the addresses of local copies and may put other entities in them. They reach
    // the members only on success, so after a failure the members still describe what was picked.
    KtDbEntity* first = m_entity1;
    KtDbEntity* second = m_entity2;
    const int done = CAD_TrimCornerMath(m_dwg, &first, m_segment1, &second, m_segment2, SavedPoint(0), SavedPoint(1));
    if (done) {
        m_entity1 = first;
        m_entity2 = second;
    }
    return done;
}

void KtCmd_TrimCorner::Failed()
{
    // Only the picked segment of a polyline lights up again.
    HighlightFirst(true);
    DropLastPoint();
}

// ---- Fillet and chamfer ----

unsigned KtCmd_TrimFillet::FirstPrompt() const { return kIdsSelect1stLineArcCircle; }
unsigned KtCmd_TrimFillet::SecondPrompt() const { return kIdsSelect2ndLineArcCircle; }

bool KtCmd_TrimFillet::TakeFirst(KtEvent*, KtDbEntity* picked, int type)
{
    // Not highlighted yet, because the polyline may still be refused below; a refused one then has
    // no highlight to remove.
    SetEntity1(SavedPoint(0), m_dwg, picked, 0, nullptr, nullptr, nullptr);
    if (IsPolyType(type) && CAD_TrimPolyFull(m_dwg, dynamic_cast<KtDbPoly*>(picked), m_commandId)) {
        // The count returns to 0 and the id is cleared, so the next click is a first pick again.
        // Returning false leaves the first prompt standing.
        DropLastPoint();
        m_entity1 = nullptr;
        m_uid1 = 0;
        return false;
    }
    if (KtDbEntities* entities = EntitiesOf(m_dwg))
        entities->Highlight(m_entity1, 1, m_segment1);
    return true;
}

int KtCmd_TrimFillet::RunEngine()
{
    KtDbEntity* first = m_entity1;
    KtDbEntity* second = m_entity2;
    // The points are copies too, so whatever the engine writes to them leaves the saved input
    // points alone.
    KtGePoint3d p1 = SavedPoint(0), p2 = SavedPoint(1);
    const int done = CAD_TrimFilletMath(m_dwg, &first, m_segment1, &second, m_segment2, &p1, &p2);
    if (done) {
        m_entity1 = first;
        m_entity2 = second;
    }
    return done;
}

// m_type2 was recorded before the engine ran, so it still tells what the user picked even if the
// fillet has replaced the entity. The cleaning must come before the base call, whose Start clears
// m_entity1.
void KtCmd_TrimFillet::Succeeded()
{
    // A polyline picked second: what is now the first entity is cleaned
    // (the fillet may have left none).
    if (IsPolyType(m_type2) && m_entity1 && !CAD_CleanPoly(m_dwg, m_entity1, 1, 0)) {
        m_entity1 = nullptr;
        m_uid1 = 0;
    }
    KtCmd_TrimPair::Succeeded();
}

void KtCmd_TrimFillet::Failed()
{
    if (m_uid1)
        HighlightFirst(false);
    DropLastPoint();
}

unsigned KtCmd_TrimChamfer::FirstPrompt() const { return kIdsSelect1stLine; }
unsigned KtCmd_TrimChamfer::SecondPrompt() const { return kIdsSelect2ndLine; }

int KtCmd_TrimChamfer::RunEngine()
{
    // Both entities go in by value, so the members stay as picked. The check for a full polyline
    // at the first pick and the cleaning after success are inherited from the fillet.
    return CAD_TrimChamferMath(m_dwg, m_entity1, m_segment1, m_entity2, m_segment2, SavedPoint(0), SavedPoint(1));
}

void KtCmd_TrimChamfer::Failed()
{
    HighlightFirst(false);
    DropLastPoint();
}

// ---- Trim to an edge ----

unsigned KtCmd_TrimEdge::FirstPrompt() const { return kIdsSelectEdgeToTrimToLineArc; }
unsigned KtCmd_TrimEdge::SecondPrompt() const { return kIdsSelectEdgeToTrimLineArc; }

int KtCmd_TrimEdge::RunEngine()
{
    // Compared before the engine runs, because it may replace the target, after which the two
    // pointers no longer tell whether the edge was picked on itself.
    m_trimmedEdge = m_entity2 == m_entity1;
    KtDbEntity* target = m_entity2;
    const int done = CAD_TrimEdgeMath(m_dwg, m_entity1, m_segment1, &target, m_segment2, SavedPoint(1), nullptr);
    if (done)
        m_entity2 = target;
    return done;
}

void KtCmd_TrimEdge::Succeeded()
{
    // The base Succeeded is not used, because its Start would forget the edge that the next trim
    // needs.
    MarkModified();
    if (m_trimmedEdge) {
        // The edge itself was trimmed: the user picks a new edge.
        UnhighlightFirst();
        InitSave(0);
        m_entity1 = nullptr;
        m_uid1 = 0;
        SetMsgPrompt(FirstPrompt());
    } else {
        // The edge stays picked and highlighted for the next entity.
        SetNumPointsEntered(1);
        // The count has gone from 2 to 1, so the next click picks another entity to trim. If the
        // trim removed the edge from the drawing, the count goes to 0 and a new edge is asked for.
        if (!RefindFirst()) {
            InitSave(0);
            SetMsgPrompt(FirstPrompt());
        } else {
            HighlightFirst(true);
            SetMsgPrompt(SecondPrompt());
        }
    }
    // This command continues without passing through Start, so the undo step for the next trim is
    // opened here.
    if (m_dwg)
        m_dwg->UndoOpen(m_commandId);
}

// The edge keeps its highlight through the second pick, since UnhighlightsAtSecond is false, so
// there is nothing to light up again.
void KtCmd_TrimEdge::Failed() { DropLastPoint(); }

void KtCmd_TrimEdge::End(unsigned wParam, long lParam) { RestartingEnd(wParam, lParam); }

void KtCmd_TrimEdge::RBUp(KtEvent* event)
{
    // The highlight goes first; the base then calls the virtual End, which restarts the command if
    // an edge was held and ends it otherwise.
    if (NumPointsEntered() > 0)
        UnhighlightFirst();
    KtCmd_Trim::RBUp(event);
}

// ---- Divide ----

void KtCmd_TrimDivide::Start()
{
    EnableMove(1);
    // Matches the prompt that the base Start is about to show, the one without Ctrl, so Move
    // changes it only once Ctrl is down.
    m_ctrlShown = 0;
    KtCmd_TrimPair::Start();
}

void KtCmd_TrimDivide::Move(KtEvent* event)
{
    if (!event || NumPointsEntered() != 0)
        return;
    const int ctrl = (event->GetMouseFlags() & kEvtKeyCtrl) ? 1 : 0;
    // The prompt is set only when the key's state changes. Pressing Ctrl makes ctrl 1 against a
    // shown 0 and swaps the prompt once; later moves with the key still down return here.
    if (ctrl == m_ctrlShown)
        return;
    m_ctrlShown = ctrl;
    SetMsgPrompt(ctrl ? kIdsTrimDivide1stOnlySelect1stLine : kIdsSelect1stLineArcCircleCTRL1st);
}

unsigned KtCmd_TrimDivide::FirstPrompt() const { return kIdsSelect1stLineArcCircleCTRL1st; }
unsigned KtCmd_TrimDivide::SecondPrompt() const { return kIdsSelect2ndLineArcCircle; }

bool KtCmd_TrimDivide::TakeFirst(KtEvent* event, KtDbEntity* picked, int type)
{
    EnableMove(0);
    // Taken from the click itself and not from m_ctrlShown, since Ctrl can be pressed or released
    // without the mouse moving. Move is switched off just before, and Start switches it on again
    // for the next pass.
    m_firstOnly = event && (event->GetMouseFlags() & kEvtKeyCtrl) ? static_cast<int>(kEvtKeyCtrl) : 0;
    return KtCmd_TrimPair::TakeFirst(event, picked, type);
}

int KtCmd_TrimDivide::RunEngine()
{
    return CAD_TrimDivide(m_dwg, m_entity1, m_segment1, m_entity2, m_segment2, SavedPoint(0), SavedPoint(1),
                          m_firstOnly);
}

void KtCmd_TrimDivide::Succeeded()
{
    // The highlight was left on at the second pick, and it must go before the base restarts: Start
    // clears the id, after which the entity could no longer be found.
    UnhighlightFirst();
    KtCmd_TrimPair::Succeeded();
}

void KtCmd_TrimDivide::Failed()
{
    // Unlike the shared Failed, this gives up both picks, so the highlight goes before Start
    // forgets the first one.
    UnhighlightFirst();
    Beep();
    Start();
}

// ---- Join ----

unsigned KtCmd_TrimJoin::FirstPrompt() const { return kIdsSelect1stLineArcOrPolylineCTRL; }
unsigned KtCmd_TrimJoin::SecondPrompt() const { return kIdsSelect2ndLineArcOrPolyline; }

bool KtCmd_TrimJoin::TakeFirst(KtEvent* event, KtDbEntity* picked, int type)
{
    // A closed ellipse is refused before Ctrl is looked at, so it cannot start a chain either.
    if (IsClosedEllipse(picked)) {
        DropLastPoint();
        return false;
    }
    if (event && (event->GetMouseFlags() & kEvtKeyCtrl)) {
        // The Ctrl bit is taken out of the event before the chain runs, so later readers of the
        // same event see a plain click.
        event->SetMouseFlags(event->GetMouseFlags() & ~kEvtKeyCtrl);
        SetMsgPrompt(kIdsSearchingForNextEntityToJoin);
        bool joined = false;
        {
            // The block ends the wait cursor's life before Start sets the pick cursor.
            const PfWaitCursor wait;
            joined = CAD_TrimJoinChain(m_dwg, picked);
        }
        if (joined) {
            MarkModified();
            Start();
        } else {
            DropLastPoint();
            SetMsgPrompt(FirstPrompt());
        }
        // The chain needs no second entity. Whether it joined or not, the next click is a first
        // pick, so LBUp must not show the second prompt.
        return false;
    }
    return KtCmd_TrimPair::TakeFirst(event, picked, type);
}

bool KtCmd_TrimJoin::AcceptSecond(KtDbEntity* picked, int) { return !IsClosedEllipse(picked); }

int KtCmd_TrimJoin::RunEngine()
{
    // Cleared first, so a failed join does not leave the result of an earlier one behind.
    m_result = nullptr;
    return CAD_TrimJoin(m_dwg, m_entity1, m_entity2, &m_result, 1);
}

// ---- Boolean ----

unsigned KtCmd_TrimBool::FirstPrompt() const
{
    // For this operation the order of the picks matters, so the prompt says that the first polygon
    // is the one cut out of the second.
    return m_commandId == kCmdTrimBool3 ? kIdsSelectPolygonToCutOutOfSecond : kIdsSelectFirstPolygon;
}
unsigned KtCmd_TrimBool::SecondPrompt() const { return kIdsSelectSecondPolygon; }
unsigned KtCmd_TrimBool::HitFlags(bool first) const { return first ? kBoolHitFirst : kBoolHitSecond; }

bool KtCmd_TrimBool::TakeFirst(KtEvent*, KtDbEntity* picked, int type)
{
    // Only closed polylines are regions (a solid answers the boolean ids
    // too, but is no region).
    if (!IsClosedPolyType(type) || !dynamic_cast<KtDbPoly*>(picked)) {
        DropLastPoint();
        return false;
    }
    // The fields are set here without SetEntity1 because a boolean works on whole polygons: no
    // segment is searched for, and the whole outline lights up.
    m_entity1 = picked;
    m_uid1 = picked->GetUID();
    m_type1 = type;
    m_segment1 = kTrimNoSegment;
    if (KtDbEntities* entities = EntitiesOf(m_dwg))
        entities->Highlight(picked, 1, kTrimNoSegment);
    return true;
}

bool KtCmd_TrimBool::AcceptSecond(KtDbEntity* picked, int type)
{
    // The same polygon cannot be both operands. The type code and the class are both tested, as at
    // the first pick.
    return picked != m_entity1 && IsClosedPolyType(type) && dynamic_cast<KtDbPoly*>(picked);
}

int KtCmd_TrimBool::RunEngine()
{
    // SetEntity2 has just stored the segment nearest the click; it is cleared because the
    // operation concerns the whole polygon.
    m_segment2 = kTrimNoSegment;
    m_result = nullptr;
    const PfWaitCursor wait;
    auto* first = dynamic_cast<KtDbPoly*>(m_entity1);
    auto* second = dynamic_cast<KtDbPoly*>(m_entity2);
    if (!first || !second)
        return 0;
    return CAD_TrimBoolMath(m_dwg, first, second, m_commandId, &m_result);
}

void KtCmd_TrimBool::Succeeded() { KtCmd_TrimPair::Succeeded(); }

void KtCmd_TrimBool::Failed()
{
    KtAppCommands* commands = KtGetAppCommands();
    // The box is left out only when the application is there and has CAF_3D set. The first
    // highlight already went at the second pick, so restarting is all that remains.
    if (!commands || !(commands->AppFlags() & CAF_3D))
        CAD_MsgBox(nullptr, 0, kBoolRefusalFlags, static_cast<int>(kIdsCantPerformBooleanUnionIntersection));
    Start();
}

void KtCmd_TrimBool::End(unsigned wParam, long lParam) { RestartingEnd(wParam, lParam); }

// ---- Subdivide ----

void KtCmd_TrimSubdivide::Start() { StartOnePick(kIdsSelectLinePolylineArcOrCircle); }

void KtCmd_TrimSubdivide::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapPickNoSave, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    // Without a view there is nothing to search, so that counts as a miss: a beep, and the command
    // goes on waiting.
    const int type =
        view ? CAD_FindEntity(view, &device, &entity, m_commandId, 0, kPickSearch, nullptr, 1) : kFindNoEntity;
    if (type == kFindNoEntity || !entity) {
        Beep();
        return;
    }
    Unrubberband(view, 0);
    SetEntity1(event->WorldPoint(), m_dwg, entity, 0, nullptr, nullptr, nullptr);
    // For a line, arc or circle the cast gives null, which counts as having room, so the test
    // stops only full polylines.
    if (CAD_TrimPolyFull(m_dwg, dynamic_cast<KtDbPoly*>(entity), m_commandId)) {
        Beep();
    } else if (!CAD_TrimSubdivide(m_dwg, m_entity1, m_segment1)) {
        Beep();
    } else {
        MarkModified();
    }
    Start();
}

// ---- Slice ----

void KtCmd_TrimSlice::Start() { StartOnePick(kIdsSelectEntity); }

void KtCmd_TrimSlice::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapPickNoSave, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    const int type =
        view ? CAD_FindEntity(view, &device, &entity, m_commandId, 0, kPickSearch, nullptr, 1) : kFindNoEntity;
    if (type == kFindNoEntity || !entity || !m_dwg) {
        Beep();
        return;
    }
    // The pick point moved onto the entity.
    KtSnap snap(event->GetMouseX(), event->GetMouseY());
    // The second snap mode is tried only if the first finds nothing. If both fail, the event keeps
    // its own world point.
    if (entity->SnapPoint(view, snap, kSliceSnapFirst, 1) || entity->SnapPoint(view, snap, kSliceSnapSecond, 1))
        event->SetWorldPoint(snap.snapped);
    const KtGePoint3d pick = event->WorldPoint();
    Unrubberband(view, 0);
    SetEntity1(pick, m_dwg, entity, 0, nullptr, nullptr, nullptr);

    // The cutting plane through the UCS origin; its normal points away from
    // the picked side.
    AcGePoint3d origin;
    AcGeVector3d xAxis, yAxis, zAxis;
    // Only the origin is used from here; the axes are just outputs of the call.
    m_dwg->UCS().getCoordSystem(origin, xAxis, yAxis, zAxis);
    AcGeVector3d normal = m_dwg->UCSNormal();
    // With the origin at 0,0,0, a normal of 0,0,1 and a pick at 0,0,5, the product is 5 and the
    // normal becomes 0,0,-1. A pick exactly in the plane gives 0 and leaves the normal as it is.
    if (normal.dotProduct(AcGeVector3d(pick.x - origin.x, pick.y - origin.y, pick.z - origin.z)) > 0)
        normal = -normal;
    const AcGePlane plane(origin, normal);

    KtDbDrawing* host = m_dwg->EntityHost();
    KtDbEntities* entities = EntitiesOf(m_dwg);
    // The entity is erased from the view before Slice, which may change it in place; afterwards
    // its old picture could no longer be matched. The branches below draw what is left.
    KtSet set(host, 0, 0);
    if (entities)
        entities->Erase(entity);
    if (!entity->Slice(plane, set)) {
        Beep();
        if (entities)
            entities->Render(entity);
    } else if (set.GetEntityCount() > 0) {
        // Pieces in the set take the entity's place, so the original is deleted before they are
        // added and drawn.
        entity->Delete(0);
        set.AddToDwg(host, nullptr, 0);
        set.Render(0, nullptr, nullptr);
        MarkModified();
    } else {
        // Slice succeeded but returned no pieces, so the entity itself holds the result and stays
        // in the drawing. It is drawn here only when automatic redraw is off.
        MarkModified();
        if (!m_dwg->AutoRedraw() && entities)
            entities->Render(entity);
    }
    Start();
}
