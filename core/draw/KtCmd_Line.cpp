/*
 * Draws straight lines with four commands on a common base: a single line, a chain, a line at an
 * angle to a picked entity and a line perpendicular to one. The commands snap their clicks and
 * keep them in m_saves; Move computes m_rubber.line for the rubber band, and the click that
 * completes the input sets the final line, which AddEntity puts into the drawing. The last two
 * commands first pick a reference, which is remembered by its UID rather than by a pointer and is
 * found and measured again at the second click. The commands are registered by name during static
 * initialization.
 */
#include "core/draw/KtCmd_Line.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtCtl_Line.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtPickRecord.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "geometry/primitives/KtGe.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kStraighten = 1e-6;
// Below this a thickness counts as none, and a normal counts as too short to give a direction.
constexpr double kFlat = 1e-6;
constexpr unsigned kXor = 0x80;
// Statuses that stop the adding: warnings and error boxes.
constexpr uint32_t kAddErrors = 48;
// Snap requests: a hover that erases the rubber band; a click with object
// snap that releases the axis lock; the picking clicks of 223 (no object
// snap, the point saved; then object snap after the first point) and of
// 222 (the point not saved by the snap).
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapAnglePick = 0x1a0000;
constexpr unsigned long kSnapAngleEnd = 0xe0000;
constexpr unsigned long kSnapPerpendicular = 0x160000;
// The snap engine's caller bit of a hover.
constexpr unsigned long kSnapEngineHover = 0x200000;
// UnsaveXYZ without the warning sound: a pick that finds nothing leaves no trace.
constexpr unsigned kUnsaveQuiet = 0x2;
// IsZeroDistance against every saved point.
constexpr unsigned kZeroAnySaved = 0x2;
// The pick: no hit flags of its own, every layer pass.
constexpr unsigned kLinePickSearch = 0x10;
// The picking cursor.
constexpr int kCursorPick = 4;
// How far the four trial directions of a line at an angle reach.
constexpr double kTrialReach = 10.0;
// Ids of the line tool's edit-bar set.
constexpr int kCtlDrawMethodLine = 3687;
constexpr int kCtlDivider = kCtlPolyDivider;
constexpr int kCtlExtrusion = kCtlPolyExtrusion;
constexpr int kCtlWallFirst = 2434;
constexpr int kCtlWallSecond = 2435;
constexpr int kCtlWallThird = 2436;
constexpr int kCtlLineStart = KtCtl_LineStart::kId;
constexpr int kCtlLineEnd = KtCtl_LineEnd::kId;
constexpr int kCtlLineLength = KtCtl_LineLength::kId;
constexpr int kCtlLineAngle = KtCtl_LineAngle::kId;
constexpr int kCtlLineLineAngle = KtCtl_LineLineAngle::kId;
constexpr unsigned kCmpEqualGiven = kMthCmpEq | kMthCmpGivenTol;
// A polyline segment whose bulge is within this distance of 0 is treated as straight.
constexpr double kBulgeZero = 1e-6;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool Is3D() { return KtGetEntityAidsHost().Is3D(); }

// A missing event counts as Ctrl not held.
bool CtrlHeld(const KtEvent* event) { return event && (event->GetMouseFlags() & kEvtKeyCtrl); }

bool IsPoly(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

// The thickness a new line takes: disExtrude while it is a number.
double Thickness(const KtDwg& dwg)
{
    // A value that is not finite gives 0, which draws and adds a flat line.
    const double t = dwg.disExtrude();
    return std::isfinite(t) ? t : 0.0;
}

AcGeVector3d UcsNormal(const KtDwg& dwg)
{
    const AcGeVector3d n = dwg.UCSNormal();
    // The length is tested before normalizing, since a vector of no length has no direction; such
    // a normal, or one that is not finite, is replaced by the z axis.
    if (std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z) && n.length() > kFlat)
        return n.normal();
    return AcGeVector3d(0, 0, 1);
}

template <class C> void Register(const char* name)
{
    // The cast gives the factory the base pointer as its return type; each call of the factory
    // makes a new command object.
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

// The constructor does all the work, and the constant below exists just to run it before the
// commands are looked up by name.
struct Registrations {
    Registrations()
    {
        Register<KtCmd_LineSingle>("KtCmd_LineSingle");
        Register<KtCmd_LineMultiple>("KtCmd_LineMultiple");
        Register<KtCmd_LineAngle>("KtCmd_LineAngle");
        Register<KtCmd_LinePerpendicular>("KtCmd_LinePerpendicular");
    }
};
const Registrations kRegistrations;

} // namespace

// Fills the edit bar for one line command. The answer is false when there is no bar or it refuses
// the set; Init ignores it, so the command also works without a bar.
bool InitLineControls(int commandId)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(commandId))
        return false;
    const bool in3D = Is3D();
    // The draw-method menu, the divider and the extrusion control are
    // listed for the bar; it shows those its factory knows.
    bar->AddControl(kCtlDrawMethodLine, 0, false);
    bar->AddControl(kCtlDivider, 0, false);
    if (in3D)
        bar->AddControl(kCtlExtrusion, 0, false);
    // The double line shows three wall fields in place of the start, end and length fields.
    if (commandId == kCmdLineDouble) {
        for (int id : {kCtlWallFirst, kCtlWallSecond, kCtlWallThird})
            bar->AddControl(id, 0, false);
    } else {
        for (int id : {kCtlLineStart, kCtlLineEnd, kCtlLineLength})
            bar->AddControl(id, 0, false);
        // The angle field is offered in 2D alone.
        if (!in3D)
            bar->AddControl(kCtlLineAngle, 0, false);
    }
    if (commandId == kCmdLineAngle)
        bar->AddControl(kCtlLineLineAngle, 0, false);
    // Closes the set that BeginControlSet opened; both failing paths above leave before a set is
    // open.
    bar->EndControlSet();
    return true;
}

// ---- KtCmd_Line ----

KtCmd_Line::~KtCmd_Line() = default;

// The command id must be set before this call: it is remembered as the last drawing method and
// decides which controls the bar gets.
int KtCmd_Line::Init(unsigned wParam, long lParam)
{
    KtRememberDrawMethod(m_commandId);
    InitLineControls(m_commandId);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_Line::Start()
{
    EnableLBDown(1);
    EnableLBUp(1);
    // Moves are ignored until the first point is saved, because a rubber band needs a start; the
    // click handlers turn them on.
    EnableMove(0);
    // In 3D the command draws the band itself through DrawRubberbandUser, so that a line with
    // thickness is shown as a solid.
    SetRubberband(Is3D() ? kRbUser : kRbLine, 0);
    // Two saved points complete a line.
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    KtCmd::Start();
}

void KtCmd_Line::SetLine(const KtGePoint3d& start, const KtGePoint3d& end) { m_rubber.line.set(start, end); }

// Answers 1 when something was drawn and 0 when there is no device context or no solid could be
// built.
int KtCmd_Line::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc)
        return 0;
    const AcGeLineSeg3d& line = m_rubber.line;
    const double thickness = m_dwg ? Thickness(*m_dwg) : 0.0;
    if (!KtGe::IsNotZero(thickness, kFlat)) {
        dc->DrawLine(line.startPoint(), line.endPoint(), kXor);
        return 1;
    }
    // A temporary line that never enters the drawing; it serves to build the solid from the normal
    // and thickness that AddEntity will also use.
    KtDbLine solid(line.startPoint(), line.endPoint());
    solid.setNormal(m_dwg ? UcsNormal(*m_dwg) : AcGeVector3d(0, 0, 1));
    solid.setThickness(thickness);
    const KtGeHedron* hedron = solid.GetHedron();
    if (!hedron)
        return 0;
    // The hedron was obtained from the temporary line, so it is drawn while that line still
    // exists.
    dc->DrawHedron(*hedron, kXor);
    return 1;
}

// Adds m_rubber.line to the drawing and answers the new entity, or null when there is no drawing
// or the adding failed. The caller must have set the rubber line to the final points first. The
// four commands below pass mode 0.
KtDbEntity* KtCmd_Line::AddEntity(KtEvent* event, unsigned mode)
{
    // The event's view comes first, then the command's own; if the view leads to no drawing, m_dwg
    // is used.
    KtView* view = event && event->GetView() ? event->GetView() : m_view;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!dwg)
        dwg = m_dwg;
    if (!dwg)
        return nullptr;
    const AcGePoint3d start = m_rubber.line.startPoint();
    AcGePoint3d end = m_rubber.line.endPoint();
    KtGe::Straighten(start, end, kStraighten);
    // The straightened end is written back, because the entity is created from the rubber line.
    m_rubber.line.set(start, end);

    KtDwgAddDrawing add(*dwg);
    // Opened before the line is added, so that the addition falls within this undo step.
    if (m_undoStepPerLine)
        dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    const KtStatus status = CAD_EntAddLine(&add, &m_rubber.line, nullptr, nullptr, &entity);
    // With an error status the entity pointer is not used, whatever the call left in it.
    if (CAD_MsgIsErr(kAddErrors, status))
        entity = nullptr;
    if (entity) {
        // The adding call gets just the two end points, so the normal and the thickness are set on
        // the finished entity.
        entity->setNormal(UcsNormal(*dwg));
        if (auto* line = dynamic_cast<KtDbLine*>(entity))
            line->setThickness(Thickness(*dwg));
    }
    // Mode 1 does its own follow-up: it marks the drawing modified, appends the line to the
    // automatic selection and records it as the last one added. In other modes KtPolyEntityAdded
    // does the follow-up, and it is called even when no entity was created.
    if (entity && mode == 1) {
        KtDwgGetHost().SetModified(*dwg, true);
        if (KtDbEntities* entities = dwg->Entities())
            if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
                autoSelect->Append(entity);
        if (KtDbDrawing* host = add.EntityHost())
            host->SetLastAdded(entity);
        return entity;
    }
    KtPolyEntityAdded(*dwg, add, entity);
    return entity;
}

// Finds the entity under the cursor and remembers it for FindPicked. What is kept is a UID and a
// member index, so nothing dangles if the entity is deleted between the two clicks.
KtDbEntity* KtCmd_Line::PickEntity(KtEvent* event, int& type)
{
    ForgetPicked();
    KtDbEntity* group = nullptr;
    KtDbEntity* entity = FindUnder(event, type, kLinePickSearch, &group);
    if (!entity)
        return nullptr;
    // A member of a group is remembered by the group's UID and its place in the group: the third
    // member gets index 2. An index of -1 means that the entity stands alone.
    m_pickedUid = group ? group->GetUID() : entity->GetUID();
    m_pickedMember = -1;
    if (auto* g = dynamic_cast<KtDbGroup*>(group)) {
        int index = 0;
        if (KtDbList* members = g->GetEntList())
            for (KtDbEntity* member : members->Entities()) {
                if (member == entity)
                    m_pickedMember = index;
                ++index;
            }
        // The hit entity is not directly in the group's list, so its place cannot be recorded and
        // the pick is refused.
        if (m_pickedMember < 0)
            return nullptr;
    }
    // A UID of 0 is the mark of no pick, so FindPicked would not find such an entity again.
    m_picked = m_pickedUid != 0;
    return entity;
}

// The same search as for a pick, but the remembered pick stays as it was. The member flag may be
// null; it tells whether the hit lies in a group.
KtDbEntity* KtCmd_Line::EntityUnder(KtEvent* event, int& type, unsigned search, bool* member)
{
    KtDbEntity* group = nullptr;
    KtDbEntity* entity = FindUnder(event, type, search, &group);
    if (member)
        *member = group != nullptr;
    return entity;
}

// Answers the entity that was really hit. For a hit in a group, the group goes to the group
// argument, and both the result and the type are those of the member.
KtDbEntity* KtCmd_Line::FindUnder(KtEvent* event, int& type, unsigned search, KtDbEntity** group)
{
    *group = nullptr;
    KtView* view = event ? event->GetView() : nullptr;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!dwg)
        return nullptr;
    // The event is not null here: without one there is no view, and without a view no drawing.
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    KtDbEntity* entity = nullptr;
    type = CAD_FindEntity(view, &device, &entity, m_commandId, 0, search, nullptr, 1);
    if (type == kFindNoEntity || !entity)
        return nullptr;
    if (type != KtDbGroup::kType)
        return entity;
    // The search answers the group itself; the member under the cursor is in the drawing's pick
    // record.
    const KtPickRecord& record = dwg->PickRecord();
    if (!dynamic_cast<KtDbGroup*>(entity) || !record.entity)
        return nullptr;
    *group = entity;
    type = record.type;
    return record.entity;
}

// Turns the remembered UID and index back into an entity. The result is null, with type
// kFindNoEntity, when nothing was picked, the UID is gone or the group has too few members left.
KtDbEntity* KtCmd_Line::FindPicked(int& type)
{
    KtDbDrawing* host = m_picked && m_dwg ? m_dwg->EntityHost() : nullptr;
    KtDbEntity* entity = host ? host->FindEntityByUID(m_pickedUid) : nullptr;
    if (entity && m_pickedMember >= 0) {
        auto* group = dynamic_cast<KtDbGroup*>(entity);
        KtDbEntity* found = nullptr;
        // Must count in the same list order as PickEntity, or the index would name a different
        // member.
        int index = 0;
        if (KtDbList* members = group ? group->GetEntList() : nullptr)
            for (KtDbEntity* member : members->Entities())
                if (index++ == m_pickedMember)
                    found = member;
        entity = found;
    }
    type = entity ? entity->GetTYPE() : kFindNoEntity;
    return entity;
}

void KtCmd_Line::ForgetPicked()
{
    m_picked = false;
    m_pickedUid = 0;
    m_pickedMember = -1;
}

// ---- KtCmd_LineSingle ----

void KtCmd_LineSingle::Start()
{
    SetMsgPrompt(kIdsEnterStartpoint);
    KtCmd_Line::Start();
}

void KtCmd_LineSingle::Move(KtEvent* event)
{
    // Before the first click there is no start point to draw from.
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1 || m_savedCount == 0)
        return;
    const KtGePoint3d cursor = event->WorldPoint();
    // With the cursor on the start the line would have no length, so the band is left as it is.
    if (cursor.isEqualTo(m_saves[0].world))
        return;
    SetLine(m_saves[0].world, cursor);
    Rubberband(event->GetView(), 0);
}

void KtCmd_LineSingle::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    // Tested before the point is saved, so a click on an earlier point changes nothing and the
    // user can click again.
    if (IsZeroDistance(event, kZeroAnySaved))
        return; // it beeped
    if (m_savedCount == 0)
        SetMsgPrompt(kIdsEnterEndpoint);
    // The band is erased before the new line is added in its place.
    Unrubberband(event->GetView(), 0);
    SaveXYZ(event, 1, nullptr);
    // True after the first click, with 1 point of 2 saved: from now on moves draw the band.
    if (m_savedCount < GetMaxSave())
        EnableMove(1);
    if (m_savedCount < 2)
        return;
    if (!m_saves[0].world.isEqualTo(m_saves[1].world)) {
        SetLine(m_saves[0].world, m_saves[1].world);
        AddEntity(event, 0);
    }
    // The next line starts from a fresh first point, unlike in the chain command, where the end
    // point is carried over.
    KtRestartShape(*this);
}

// ---- KtCmd_LineMultiple ----

void KtCmd_LineMultiple::Start()
{
    SetMsgPrompt(kIdsEnterStartpoint);
    KtCmd_Line::Start();
}

void KtCmd_LineMultiple::Restart()
{
    EnableLBUp(1);
    EnableLBDown(1);
    SetMaxSave(2);
    InitKeyFlags();
    // The next line starts where the last one ended.
    if (m_savedCount >= 2) {
        // After a line from A to B, B becomes the first saved point, and one more click completes
        // the next line.
        m_saves[0] = m_saves[1];
        m_savedCount = 1;
    }
    SetMsgPrompt(kIdsEnterEndpointCTRLMove50073);
    if (m_dwg) {
        // The old marks go first, so that just the start of the next line is marked.
        m_dwg->SpotClearAll(true);
        if (m_savedCount >= 1)
            m_dwg->SpotMark(m_saves[0].world, true);
    }
    KtCmd::Restart();
}

void KtCmd_LineMultiple::SaveXYZChanged(const KtGePoint3d& point, int controlId)
{
    // A change in one of the line's four fields goes on to ResetSaveFirstXYZ; changes from other
    // controls are ignored.
    if (controlId == kCtlLineAngle || controlId == kCtlLineEnd || controlId == kCtlLineLength
        || controlId == kCtlLineStart)
        ResetSaveFirstXYZ(point);
}

void KtCmd_LineMultiple::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    // While Ctrl is held the next click moves the start, so the prompt changes and no band is
    // drawn; the key flag is cleared again by a move without Ctrl.
    if (CtrlHeld(event)) {
        SetMsgPrompt(kIdsEnterNewStartPoint);
        m_keyFlags[1] = 1;
        return;
    }
    SetMsgPrompt(kIdsEnterEndpointCTRLMove50073);
    m_keyFlags[1] = 0;
    if (m_savedCount == 0)
        return;
    const KtGePoint3d cursor = event->WorldPoint();
    if (cursor.isEqualTo(m_saves[0].world))
        return;
    SetLine(m_saves[0].world, cursor);
    Rubberband(view, 0);
}

// Clicks at A and B, a Ctrl click at C and a click at D add the lines AB and CD: the Ctrl click
// adds no line, but its point still becomes the next start.
void KtCmd_LineMultiple::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    if (IsZeroDistance(event, kZeroAnySaved))
        return; // it beeped
    if (m_savedCount == 0)
        SetMsgPrompt(kIdsEnterEndpointCTRLMove50073);
    SaveXYZ(event, 1, nullptr);
    EnableMove(1);
    if (m_savedCount < 2)
        return;
    Unrubberband(event->GetView(), 0);
    // With Ctrl the click only moves the start of the chain.
    if (!CtrlHeld(event) && !m_saves[0].world.isEqualTo(m_saves[1].world)) {
        SetLine(m_saves[0].world, m_saves[1].world);
        AddEntity(event, 0);
    }
    // Runs with or without a new line, because it is what moves the second point into the place of
    // the first.
    Restart();
}

// ---- KtCmd_LineAngle ----

void KtCmd_LineAngle::Start()
{
    SetMsgPrompt(kIdsSelectLine);
    // Reads the starting angle; Move and the second click read it again.
    ReadOffset();
    SetCursor(kCursorPick, 0);
    ForgetPicked();
    KtCmd_Line::Start();
}

// Takes the drawing's line angle into m_offset. On false, without a drawing or with an angle that
// is not finite, m_offset keeps its earlier value.
bool KtCmd_LineAngle::ReadOffset()
{
    if (!m_dwg)
        return false;
    const double angle = m_dwg->LineAngle();
    if (!std::isfinite(angle))
        return false;
    m_offset = KtGeAngle(angle);
    return true;
}

// Works out where the new line starts and which direction its angle is measured from. m_base and
// m_reference are written together just before a successful return, so a refused pick leaves both
// as they were.
bool KtCmd_LineAngle::ReferenceOf(KtEvent* event, KtDbEntity* entity, int type, const KtGePoint3d& pick)
{
    KtDwg* dwg = m_dwg;
    if (!entity || !dwg)
        return false;
    KtDwgAddDrawing add(*dwg);
    AcGeLineSeg3d segment;
    if (type == KtDbLine::kType) {
        if (CAD_EntGetLine(&add, entity, &segment) != KT_STATUS_OK)
            return false;
    } else if (IsPoly(type)) {
        // For a polyline, the segment belonging to the pick point serves as the reference, not the
        // whole polyline.
        double bulge = 0;
        if (!CAD_EntPickPolySegLine(dwg, &pick, entity, nullptr, &segment, &bulge, kPolySegNone))
            return false;
        if (!CAD_MthCompare(bulge, kCmpEqualGiven, kBulgeZero, 0.0))
            return false; // an arc segment has no one direction
    } else if (type == KtDbArc::kType) {
        KtGeCircArc2d arc;
        if (CAD_EntGetArc(&add, entity, &arc) != KT_STATUS_OK)
            return false;
        KtView* view = event ? event->GetView() : m_view;
        const double pixel = view ? view->onePixel() : 0.0;
        // Turns the pick radius from pixels into drawing units: a radius of 5 at 0.1 unit per
        // pixel gives 0.5.
        const double tolerance = static_cast<double>(KtIni::GetIndex(kPickRadius)) * pixel;
        KtGePoint3d end;
        // An arc must be picked near one of its ends, since the new line starts there.
        if (!CAD_GeoPickArcEnd(arc, pick, &end, tolerance))
            return false;
        KtGePoint3d onArc;
        KtGeAngle direction;
        if (CAD_GeoArcAngleAtPoint(arc, end, &onArc, &direction) != KT_STATUS_OK)
            return false;
        // The arc is two-dimensional, so the height comes from the pick.
        end.z = pick.z;
        m_base = end;
        m_reference = direction;
        return true;
    } else {
        // A circle, or anything else the pick lets through, has no end to
        // start from: refused like an unusable pick.
        return false;
    }
    // The call requires a place for the foot point, but just the direction is used.
    KtGePoint3d foot;
    KtGeAngle direction;
    if (CAD_GeoSegAngleAtPoint(segment, pick, &foot, &direction) != KT_STATUS_OK)
        return false;
    const KtGePoint3d s = segment.startPoint(), e = segment.endPoint();
    // The line starts at the end nearer to the pick. On a segment from (0, 0) to (10, 0), a pick
    // at x = 3 gives (0, 0), and one exactly in the middle gives the end point (10, 0).
    m_base = pick.distanceTo(s) < pick.distanceTo(e) ? s : e;
    m_reference = direction;
    return true;
}

// Tries the four directions that make the offset angle with the reference and ends the line at the
// foot of the perpendicular from the cursor. With base (0, 0), reference 0, offset 30 degrees and
// the cursor at (8, 3), the direction of 30 degrees wins and the line ends near (7.30, 4.21). On 0
// the line is left unchanged.
int KtCmd_LineAngle::CalcAngleLine(KtView*, const KtGePoint3d& cursor, const KtGePoint3d& base, KtGeAngle reference,
    AcGeLineSeg3d& line)
{
    const double ref = reference, off = m_offset;
    // In radians. A reference of 0 and an offset of 30 degrees give 30, 210, -30 and 150 degrees.
    const double directions[4] = {ref + off, ref + off + KtGeAngle::kPi, ref - off, ref - off + KtGeAngle::kPi};
    double best = 0;
    bool found = false;
    KtGePoint3d end;
    for (double direction : directions) {
        double s = 0, c = 1;
        if (CAD_MthSinCos(direction, &s, &c) != KT_STATUS_OK || !std::isfinite(s) || !std::isfinite(c))
            continue;
        // The trial points lie at the same distance from the base, so comparing their distances to
        // the cursor compares the directions.
        const KtGePoint3d trial(base.x + kTrialReach * c, base.y + kTrialReach * s, base.z);
        const double d = trial.distanceTo(cursor);
        // On a tie the earlier direction stays.
        if (!std::isfinite(d) || (found && !(d < best)))
            continue;
        KtGePoint3d foot = base;
        if (!CAD_GeoPerpendicularFoot(AcGeLineSeg3d(base, trial), cursor, &foot))
            continue;
        // Recorded after the foot is found, so a direction without a foot cannot displace a usable
        // one.
        best = d;
        end = foot;
        found = true;
    }
    // When the foot falls on the base the line would have no length, and none is given.
    if (!found || !Finite(end) || end.isEqualTo(base))
        return 0;
    line.set(base, end);
    return 1;
}

void KtCmd_LineAngle::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    SetMsgPrompt(kIdsEnterPoint);
    if (m_savedCount == 0)
        return;
    // LineAngle is read again, so a change on the edit bar shows at once.
    if (!ReadOffset())
        return;
    // The base and the reference come from the first click; a cursor that gives no line leaves the
    // band as it was.
    if (CalcAngleLine(event->GetView(), event->WorldPoint(), m_base, m_reference, m_rubber.line))
        Rubberband(event->GetView(), 0);
}

void KtCmd_LineAngle::LBUp(KtEvent* event)
{
    if (!event)
        return;
    // The first click picks the reference and the second gives the end. The number of saved points
    // tells which of them this is.
    if (m_savedCount == 0) {
        // This snap saves the point itself, so there is no separate save, and the count is checked
        // afterwards to see that a point really arrived.
        if (!SnapXYZ(event, kSnapAnglePick, 0) || m_savedCount == 0)
            return;
        int type = 0;
        KtDbEntity* entity = PickEntity(event, type);
        const KtGePoint3d pick = m_saves[0].world;
        if (!entity || !ReferenceOf(event, entity, type, pick)) {
            ForgetPicked();
            // Removes the saved point again, so that the next click counts as a first click.
            UnsaveXYZ(kUnsaveQuiet);
            return;
        }
        // The original pick is kept apart because the saved point is replaced by the line's base
        // below; the second click needs it to choose the same segment and end again.
        m_pick = pick;
        SetMsgPrompt(kIdsEnterPoint);
        EnableMove(1);
        SetSnapDefault(1);
        // From here on, the first saved point is the start of the new line and no longer the place
        // that was clicked.
        m_saves[0].world = m_base;
        SaveLastXYZ(m_base, 0);
        return;
    }
    // The picked entity is found again: an undo or a delete since the pick
    // may have taken it or changed it.
    int type = 0;
    KtDbEntity* entity = FindPicked(type);
    if (!entity || !ReferenceOf(event, entity, type, m_pick)) {
        Unrubberband(event->GetView(), 0);
        KtRestartShape(*this);
        return;
    }
    // This snap saves the second point, which is then read from m_saves[1].
    if (!SnapXYZ(event, kSnapAngleEnd, 0) || m_savedCount < 2)
        return;
    Unrubberband(event->GetView(), 0);
    if (ReadOffset() && CalcAngleLine(event->GetView(), m_saves[1].world, m_base, m_reference, m_rubber.line)) {
        AddEntity(event, 0);
        KtRestartShape(*this);
        return;
    }
    UnsaveXYZ(0); // the click gives no line: refused with the warning sound
}

// ---- KtCmd_LinePerpendicular ----

void KtCmd_LinePerpendicular::Start()
{
    SetMsgPrompt(kIdsSelectLineArcOrCircle);
    SetCursor(kCursorPick, 0);
    ForgetPicked();
    // Null means that no reference is held; Move draws nothing until a pick sets it.
    m_geometry = nullptr;
    m_type = 0;
    KtCmd_Line::Start();
}

// Saves a click by hand, because this command's snap request does not save the point. When the
// places are full it beeps, stores nothing and answers false.
bool KtCmd_LinePerpendicular::StoreClick(KtEvent* event)
{
    if (m_savedCount >= GetMaxSave()) {
        Beep();
        return false;
    }
    KtSave& save = m_saves[m_savedCount];
    save = KtSave{};
    save.kind = kSavePoint;
    save.x = event->GetMouseX();
    save.y = event->GetMouseY();
    save.snapFlags = kSnapDevice;
    if (m_savedCount == 0)
        save.world = event->WorldPoint();
    ++m_savedCount;
    return true;
}

// Reads the picked entity into the command's own members and points m_geometry at the one that
// m_type describes. The pointer thus stays valid as long as the command, even if the entity is
// deleted. On failure m_geometry is null.
bool KtCmd_LinePerpendicular::KeepGeometry(KtEvent*, KtDbEntity* entity, int type, const KtGePoint3d& pick)
{
    KtDwg* dwg = m_dwg;
    if (!entity || !dwg)
        return false;
    KtDwgAddDrawing add(*dwg);
    m_geometry = nullptr;
    if (type == KtDbLine::kType) {
        if (CAD_EntGetLine(&add, entity, &m_segment) != KT_STATUS_OK)
            return false;
        m_type = kGeoPerpLine;
        m_geometry = &m_segment;
    } else if (type == KtDbArc::kType) {
        KtGeCircArc2d arc;
        if (CAD_EntGetArc(&add, entity, &arc) != KT_STATUS_OK)
            return false;
        // An arc is kept as its full circle; the type still tells the calculation that it was an
        // arc.
        m_circle.Set(arc.Center(), arc.Radius());
        m_type = kGeoPerpArc;
        m_geometry = &m_circle;
    } else if (type == KtDbCircle::kType) {
        if (CAD_EntGetCircle(&add, entity, &m_circle) != KT_STATUS_OK)
            return false;
        m_type = kGeoPerpCircle;
        m_geometry = &m_circle;
    } else if (IsPoly(type)) {
        double bulge = 0;
        if (!CAD_EntPickPolySegLine(dwg, &pick, entity, nullptr, &m_segment, &bulge, kPolySegNone))
            return false;
        // A straight polyline segment is handled like a line; a curved one is first turned into
        // its arc and then kept as a circle, like a picked arc.
        if (CAD_MthCompare(bulge, kCmpEqualGiven, kBulgeZero, 0.0)) {
            m_type = kGeoPerpLine;
            m_geometry = &m_segment;
        } else {
            KtGeCircArc2d arc;
            if (CAD_GeoBulgeToArc(m_segment.startPoint(), m_segment.endPoint(), bulge, &arc) != KT_STATUS_OK)
                return false;
            m_circle2.Set(arc.Center(), arc.Radius());
            m_type = kGeoPerpArc;
            m_geometry = &m_circle2;
        }
    } else if (type == KtDbEllipse::kType) {
        if (CAD_EntGetEllipse(&add, entity, &m_ellipse) != KT_STATUS_OK)
            return false;
        m_type = kGeoPerpEllipse;
        m_geometry = &m_ellipse;
    } else {
        // Entities of other types are refused, with m_geometry already null.
        return false;
    }
    return true;
}

KtStatus KtCmd_LinePerpendicular::CalcPerpendicular(KtView* view, const void* geometry, int type,
    const KtGePoint3d& first, const KtGePoint3d& second, AcGeLineSeg3d& line)
{
    // The saved points go along with the two world points, so m_saves must be filled before this
    // call.
    return CAD_GeoPerpendicularLine(view, geometry, type, first, second, &line, m_saves);
}

void KtCmd_LinePerpendicular::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    SetMsgPrompt(kIdsEnterPoint);
    if (m_savedCount == 0 || !m_geometry)
        return;
    KtSave& hover = m_saves[1];
    hover.world = event->WorldPoint();
    hover.x = event->GetMouseX();
    hover.y = event->GetMouseY();
    if (CalcPerpendicular(event->GetView(), m_geometry, m_type, m_saves[0].world, hover.world, m_rubber.line)
        == KT_STATUS_OK)
        Rubberband(event->GetView(), 0);
}

void KtCmd_LinePerpendicular::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapPerpendicular, 0))
        return;
    KtView* view = event->GetView();
    if (m_savedCount == 0) {
        // The click is stored before the pick, so each refusal below has to remove it again.
        if (!StoreClick(event))
            return;
        int type = 0;
        KtDbEntity* entity = PickEntity(event, type);
        if (!entity) {
            UnsaveXYZ(kUnsaveQuiet);
            return;
        }
        // The click only places the pick on the entity: with the hover bit
        // the two-point intersection does not start its own pick of a
        // second entity, which would take the command's next click.
        KtSnap snap(event->GetMouseX(), event->GetMouseY());
        // Moves the pick onto the entity. If the snap finds nothing or its point is not finite,
        // the clicked point stays.
        if (CAD_SnapFind(view, &snap, entity, event->GetFlags() | kSnapEngineHover) && Finite(snap.snapped)) {
            event->SetWorldPoint(snap.snapped);
            m_saves[0].world = snap.snapped;
        }
        // Comes after the snap, because for a polyline the pick point decides which segment is
        // kept.
        if (!KeepGeometry(event, entity, type, m_saves[0].world)) {
            ForgetPicked();
            UnsaveXYZ(kUnsaveQuiet);
            return;
        }
        SaveLastXYZ(m_saves[0].world, 0);
        m_saves[1].world = m_saves[0].world;
        SetMsgPrompt(kIdsEnterPoint);
        EnableMove(1);
        SetSnapDefault(1);
        return;
    }
    // The picked entity is found again and its geometry read anew: an undo
    // or a delete since the pick may have taken it or changed it.
    int type = 0;
    KtDbEntity* entity = FindPicked(type);
    if (!entity || !KeepGeometry(event, entity, type, m_saves[0].world)) {
        Unrubberband(view, 0);
        KtRestartShape(*this);
        return;
    }
    // Raises the count to 2; a refused click below lowers it again, so the picked reference stays
    // and the user can try another point.
    if (!StoreClick(event))
        return;
    const KtGePoint3d click = event->WorldPoint();
    SaveLastXYZ(click, 0);
    Unrubberband(view, 0);
    // A point entered without a move before it stands for the hover too.
    const KtGePoint3d hover = m_saves[1].world.isEqualTo(m_saves[0].world) ? click : m_saves[1].world;
    if (CalcPerpendicular(view, m_geometry, m_type, m_saves[0].world, hover, m_rubber.line) == KT_STATUS_OK
        && CalcPerpendicular(view, m_geometry, m_type, m_saves[0].world, click, m_rubber.line) == KT_STATUS_OK) {
        AddEntity(event, 0);
        KtRestartShape(*this);
        return;
    }
    UnsaveXYZ(0); // no line to that point: refused with the warning sound
}
