/*
 * Supplies the planner's edit bar with its check boxes, tables, number fields and zone text. A
 * factory makes a control from its id; the control's Init then shows the state of the active
 * planner drawing, and its Apply or Store method writes a change back. Most controls keep no value
 * of their own, so the drawing is the shared state through which they affect each other, and some
 * also enable or disable dependants on the bar. Poly types, widths, depths, heights and the zone
 * are written to the edited entity too, inside a transaction. The call-out arrowhead lives in the
 * settings and the zone text in a static string.
 */
#include "planner/app/LvPlannerControls.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbEntity.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvFields.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "geometry/primitives/KtGePoly.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

// The styles the controls are made with.
constexpr std::uint32_t kCheckStyle = 4096;
constexpr std::uint32_t kRoofCheckStyle = 8192;
constexpr std::uint32_t kLockCheckStyle = 0x7000;
constexpr std::uint32_t kTableStyle = 0x2001400;
constexpr std::uint32_t kTableOptions = 24;
constexpr std::uint32_t kNumberStyle = 10240;
constexpr std::uint32_t kTextStyle = 6144;
// The checks of the number fields: not negative; not negative and not zero;
// made absolute.
constexpr std::uint32_t kNotNegative = kCtlDataNotNegative;
constexpr std::uint32_t kPositive = kCtlDataNotNegative | kCtlDataNotZero;
// The number class of the fields: a length.
constexpr std::uint32_t kLength = kCtlClassDistance;
constexpr int kRoofIcon = 1821;
constexpr int kArgLockCommand = 2;

// Looked up anew at each use, so a control works on whichever drawing is active at that moment.
// The result is null when the active view's drawing is no planner drawing, and callers have to
// test for it.
LvPlannerDwg* Drawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return dynamic_cast<LvPlannerDwg*>(host.DrawingOf(host.ActiveView()));
}

// A control that has no bar of its own falls back to the edit bar, which may be null as well.
KtControlBarFace* BarOf(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    return bar ? bar : KtEditBarFace();
}

// Enables a dependant of control on its bar; one not on the bar is skipped.
void EnableOnBar(const KtCtl& control, int id, bool on)
{
    KtControlBarFace* bar = BarOf(control);
    if (bar && bar->FindControl(id) != kBarNoControl)
        bar->EnableControl(id, on);
}

// The entity the bar edits (a selected planner entity), or null.
KtDbEntity* EditedEntity(const KtCtl& control)
{
    KtControlBarFace* bar = BarOf(control);
    return bar ? bar->GetEntity() : nullptr;
}

// Writes a planner field of the edited entity as one undoable change.
template <class Write>
void ChangeEntity(const KtCtl& control, Write write)
{
    // With nothing being edited, write is not called and no transaction is opened. The entity is
    // fetched once, so that begin, write and end all act on the same one.
    KtDbEntity* entity = EditedEntity(control);
    if (!entity)
        return;
    KtControlBarFace* bar = BarOf(control);
    bar->BeginTransaction(entity, nullptr);
    write(entity);
    bar->EndTransaction(entity, nullptr);
}

// Passes kLength along with the value so that the field is stored as a length. Without a field
// table or an edited entity it does nothing, and the caller's change then reaches the drawing
// alone.
void SetLengthField(LvPlannerDwg& drawing, const KtCtl& control, int field, double value)
{
    LvFields* fields = drawing.Fields();
    if (!fields)
        return;
    ChangeEntity(control, [&](KtDbEntity* entity) { fields->SetValue(entity, field, value, kLength); });
}

// The poly-group table of a group, in the active drawing.
KtTbl* GroupTable(LvPlannerDwg& drawing, LvApp::eGroup group)
{
    // Gives the table itself, for looking into its rows; GroupTableId below gives only the id,
    // which is what CreateTable takes.
    LvApp* app = drawing.App();
    KtTables* tables = KtTables::Active();
    if (!app || !tables || group == LvApp::kGroupNone)
        return nullptr;
    return tables->GetTablePtr(app->PolyGroupTable(group), &drawing);
}

// Falls back to kCtlTableNone, so that a list can still be created when there is no application or
// no group.
int GroupTableId(LvPlannerDwg& drawing, LvApp::eGroup group)
{
    LvApp* app = drawing.App();
    return app && group != LvApp::kGroupNone ? app->PolyGroupTable(group) : kCtlTableNone;
}

// Whether the row of a group table names a catalogue object.
bool RowHasObject(KtTbl* table, int row)
{
    // The row's data must be exactly one 32-bit id. A negative row, data of another size and the
    // id -1 all count as having no object.
    std::int32_t objectId = -1;
    return table && row >= 0 && table->GetRowData(row, &objectId, sizeof objectId) == sizeof objectId &&
        objectId != -1;
}

// The rows of the two soldier-course choices, given to a drawing whose
// tables have none yet.
void FillSoldierTable(LvPlannerDwg& drawing, int id)
{
    // Rows already there are kept, so that making the control again does not add the choices
    // twice.
    KtTbl* table = drawing.GetTablePtr(id);
    if (!table || table->GetCount() > 0)
        return;
    // The order matters, because the row number is what SetSoldierSides stores: 0 is none, 1 both
    // sides, 2 the left and 3 the right. Reordering the texts would change the meaning of stored
    // values.
    static const char* const kSides[] = {"None", "Both Sides", "Left Side Only", "Right Side Only"};
    static const char* const kAllNone[] = {"None", "All Sides"};
    const bool sides = id == kLvTableSoldierSides;
    const size_t count = sides ? 4 : 2;
    for (size_t i = 0; i < count; ++i) {
        auto* row = new KtRow(sides ? kSides[i] : kAllNone[i]);
        // A negative result means that the table did not take the row, so it is still owned here
        // and has to be deleted.
        if (table->AddRow(row) < 0) {
            delete row;
            return;
        }
    }
}

// Holds the zone text outside any control or drawing. It outlives the control, so a bar made later
// shows the last zone entered, in whichever drawing is then active.
std::string& ZoneText()
{
    static std::string zone;
    return zone;
}

} // namespace

// Lets other code read the zone text without being able to change it.
const std::string& LvZoneText() { return ZoneText(); }

// Makes a new control at each call and hands it to the caller. Null means that the id is not one
// of these controls. A new control class needs a case here to be reachable by its id.
KtCtl* LvPlannerControlObject(int id)
{
    switch (id) {
    case kLvCtlPaverEnableEdge: return new LvCtl_PaverEnableEdge;
    case kLvCtlPaverEnableSoldier: return new LvCtl_PaverEnableSoldier;
    case kLvCtlPaverEdgingInside: return new LvCtl_PaverEdgingInside;
    case kLvCtlPaverSoldierSides: return new LvCtl_PaverSoldierSides;
    case kLvCtlPaverSoldierAllNone: return new LvCtl_PaverSoldierAllNone;
    case kLvCtlDeleteSelection: return new LvCtl_DeleteSelection;
    case kLvCtlAddRoof: return new LvCtl_AddRoof;
    case kLvCtlLockUnlock: return new LvCtl_LockUnlock;
    case kLvCtlPolyType2: return new LvCtl_PolyType2;
    case kLvCtlDrainagePipeWidth: return new LvCtl_DrainagePipeWidth;
    case kLvCtlPolyTypeZone: return new LvCtl_PolyTypeZone;
    case kLvCtlPolyType: return new LvCtl_PolyType;
    case kLvCtlPaverPathWidth: return new LvCtl_PaverPathWidth;
    case kLvCtlMulchDepth: return new LvCtl_MulchDepth;
    case kLvCtlRetainingWallStartHeight: return new LvCtl_RetainingWallStartHeight;
    case kLvCtlRetainingWallWidth: return new LvCtl_RetainingWallWidth;
    case kLvCtlEdgingWidth: return new LvCtl_EdgingWidth;
    case kLvCtlCallOutArrowHead: return new LvCtl_CallOutArrowHead;
    case kLvCtlPaverPathEdgeWidth: return new LvCtl_PaverPathEdgeWidth;
    case kLvCtlSoldierCourseDistance: return new LvCtl_SoldierCourseDistance;
    case kLvCtlRetainingWallEnableFill: return new LvCtl_RetainingWallEnableFill;
    case kLvCtlRetainingWallEndHeight: return new LvCtl_RetainingWallEndHeight;
    case kLvCtlFlareStart: return new LvCtl_FlareStart;
    case kLvCtlFlareWidth: return new LvCtl_FlareWidth;
    default: return nullptr;
    }
}

// Only these three controls have a caption here; an empty string means that there is none for the
// id.
std::string LvPlannerControlCaption(int id)
{
    switch (id) {
    case kLvCtlPolyType2: return "Edging Poly Type";
    case kLvCtlFlareStart: return "Flare Start";
    case kLvCtlFlareWidth: return "Flare Width";
    default: return {};
    }
}

// Shows an entity's stored depth in the mulch depth field of the edit bar. The field is read as
// text and parsed as a length; if it is missing, cannot be parsed or is not finite, the number on
// the bar stays as it was.
void LvShowEntityDepth(KtDbEntity* entity)
{
    KtControlBarFace* bar = KtEditBarFace();
    LvPlannerDwg* drawing = Drawing();
    if (!bar || !drawing || !entity || !drawing->Fields())
        return;
    auto* depth = dynamic_cast<KtCtlData*>(bar->FindData(kLvCtlMulchDepth));
    std::string text;
    double value = 0;
    if (depth && drawing->Fields()->FindField(entity, LvFields::kDepth, &text) &&
        CAD_ParNumber(kLength, 0, 0, text.c_str(), &value) && std::isfinite(value))
        depth->SetNumber(value, 0, 0, false);
}

// ---- Check boxes ----

bool LvCtl_PaverEnableEdge::Init()
{
    // Without a planner drawing the box is still created, just unchecked, and no dependant is
    // touched.
    LvPlannerDwg* drawing = Drawing();
    if (!CreateCheckBox(kCheckStyle, drawing && drawing->PaverEdge() ? 1 : 0, 0))
        return false;
    if (drawing) {
        // The dependants that come after this one on the bar are made
        // enabled or not by their own Init; those before follow here.
        const bool on = drawing->PaverEdge();
        for (int id : {kLvCtlPolyType2, kLvCtlPaverPathEdgeWidth, kLvCtlPaverEdgingInside, kLvCtlPaverEnableSoldier,
                 kLvCtlPaverSoldierSides, kLvCtlPaverSoldierAllNone})
            EnableOnBar(*this, id, on);
        // The distance needs more than the edge: with the edge on but the soldier sides at 0, it
        // stays disabled.
        EnableOnBar(*this, kLvCtlSoldierCourseDistance, on && drawing->SoldierSides() != 0);
    }
    return true;
}

// Stores the edge choice and passes it on to the controls that depend on it. Turning the edge off
// only disables them here; their values are not reset by this method. The list matches the one in
// Init, and a new dependant belongs in both.
void LvCtl_PaverEnableEdge::ApplyState(int state)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    const bool on = state != 0;
    drawing->SetPaverEdge(on);
    for (int id : {kLvCtlPolyType2, kLvCtlPaverPathEdgeWidth, kLvCtlPaverEdgingInside, kLvCtlPaverEnableSoldier,
             kLvCtlPaverSoldierSides, kLvCtlPaverSoldierAllNone})
        EnableOnBar(*this, id, on);
    EnableOnBar(*this, kLvCtlSoldierCourseDistance, on && drawing->SoldierSides() != 0);
}

bool LvCtl_PaverEnableSoldier::Init()
{
    LvPlannerDwg* drawing = Drawing();
    if (!CreateCheckBox(kCheckStyle, drawing && drawing->SoldierCourse() ? 1 : 0, 0))
        return false;
    // Covers the case where this box is made after the edge box, whose Init could not find it on
    // the bar yet.
    Enable(drawing && drawing->PaverEdge());
    return true;
}

void LvCtl_PaverEnableSoldier::ApplyState(int state)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    drawing->SetSoldierCourse(state != 0);
    // The edge is not asked about again, because this box is itself enabled only while the edge is
    // on.
    EnableOnBar(*this, kLvCtlSoldierCourseDistance, state != 0);
}

bool LvCtl_PaverEdgingInside::Init()
{
    LvPlannerDwg* drawing = Drawing();
    if (!CreateCheckBox(kCheckStyle, drawing && drawing->EdgingInside() ? 1 : 0, 0))
        return false;
    Enable(drawing && drawing->PaverEdge());
    return true;
}

void LvCtl_PaverEdgingInside::ApplyState(int state)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetEdgingInside(state != 0);
}

bool LvCtl_DeleteSelection::Init()
{
    LvPlannerDwg* drawing = Drawing();
    return CreateCheckBox(kCheckStyle, drawing && drawing->DeleteSelection() ? 1 : 0, 0);
}

void LvCtl_DeleteSelection::ApplyState(int state)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetDeleteSelection(state != 0);
}

bool LvCtl_AddRoof::Init()
{
    LvPlannerDwg* drawing = Drawing();
    return CreateCheckBox(kRoofCheckStyle, drawing && drawing->AddRoof() ? 1 : 0, kRoofIcon);
}

void LvCtl_AddRoof::ApplyState(int state)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetAddRoof(state != 0);
}

bool LvCtl_LockUnlock::Init()
{
    LvPlannerDwg* drawing = Drawing();
    const bool on = drawing && drawing->OrthoLock();
    // The ids of the two lock commands serve as icon numbers as well, so the box starts with the
    // icon of its current state; SetCheckIcons then names both.
    if (!CreateCheckBox(kLockCheckStyle, on ? 1 : 0, on ? kLvCmdLockOn : kLvCmdLockOff))
        return false;
    SetCheckIcons(kLvCmdLockOn, kLvCmdLockOff);
    return true;
}

void LvCtl_LockUnlock::ApplyState(int state)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    // The drawing gets the new state before the command is posted, so the main frame finds it in
    // place when it handles the command later.
    drawing->SetOrthoLock(state != 0);
    SetIcon(state ? kLvCmdLockOn : kLvCmdLockOff);
    if (KtApp* app = KtGetApp())
        app->PostCommand(state ? kLvCmdLockOn : kLvCmdLockOff, kArgLockCommand, kPostToMainFrame);
}

bool LvCtl_CallOutArrowHead::Init()
{
    // The arrowhead choice is read from the settings and not from the drawing, so it is the same
    // for every drawing and can be shown without one.
    return CreateCheckBox(kCheckStyle, KtIni::GetBoolean(kLvSettingCalloutArrowhead) ? 1 : 0, 0);
}

void LvCtl_CallOutArrowHead::ApplyState(int state)
{
    KtIni::SetBoolean(kLvSettingCalloutArrowhead, state ? 1 : 0, true);
}

bool LvCtl_RetainingWallEnableFill::Init()
{
    LvPlannerDwg* drawing = Drawing();
    return CreateCheckBox(kCheckStyle, drawing && drawing->WallFillable() ? 1 : 0, 0);
}

// Stores whether the wall can be filled. The distance field serves walls as well as pavers, and
// for a wall it depends on this box, as LvCtl_SoldierCourseDistance::Enabled also has it.
void LvCtl_RetainingWallEnableFill::ApplyState(int state)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    drawing->SetWallFillable(state != 0);
    EnableOnBar(*this, kLvCtlSoldierCourseDistance, state != 0);
}

// ---- Tables ----

bool LvCtl_PaverSoldierSides::Init()
{
    LvPlannerDwg* drawing = Drawing();
    if (drawing)
        FillSoldierTable(*drawing, kLvTableSoldierSides);
    // The rows must have been filled in before this, because the stored side choice is used as the
    // number of the row to select.
    if (!CreateTable(kTableStyle, kTableOptions, kLvTableSoldierSides, drawing ? drawing->SoldierSides() : 0,
            GetControlIcon()))
        return false;
    Enable(drawing && drawing->PaverEdge());
    return true;
}

// Keeps the side choice and the soldier course switch in step. Row 2, the left side only, stores
// 2, turns the course on and enables the distance; row 0 stores 0, turns the course off and
// disables it.
void LvCtl_PaverSoldierSides::ApplyRow(int row)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    drawing->SetSoldierSides(row);
    drawing->SetSoldierCourse(row != 0);
    EnableOnBar(*this, kLvCtlSoldierCourseDistance, drawing->SoldierCourse());
}

bool LvCtl_PaverSoldierAllNone::Init()
{
    LvPlannerDwg* drawing = Drawing();
    if (drawing)
        FillSoldierTable(*drawing, kLvTableSoldierAllNone);
    // The four side choices are reduced to the two rows of this table: 0 shows "None", while 1, 2
    // and 3 all show "All Sides".
    const int row = drawing && drawing->SoldierSides() != 0 ? 1 : 0;
    if (!CreateTable(kTableStyle, kTableOptions, kLvTableSoldierAllNone, row, GetControlIcon()))
        return false;
    Enable(drawing && drawing->PaverEdge());
    return true;
}

bool LvCtl_PolyType::Init()
{
    LvPlannerDwg* drawing = Drawing();
    const int table = drawing ? GroupTableId(*drawing, drawing->PolyGroup()) : kCtlTableNone;
    // A poly type of -1 means that none has been chosen, and the list then opens without a
    // selected row.
    const int row = drawing && drawing->PolyType() != -1 ? drawing->PolyType() : kCtlTableNone;
    return CreateTable(kTableStyle, kTableOptions, table, row, GetControlIcon());
}

// Refuses a row that names no catalogue object, with a beep, before the base class takes it as the
// selection. The control id is tested because the second type list comes through here too and has
// its own group.
void LvCtl_PolyType::DropRow(int row)
{
    LvPlannerDwg* drawing = Drawing();
    KtTbl* table = GetTablePtr();
    // The control's own table is preferred; the lookup through the drawing is only for a control
    // that has none.
    if (!table && drawing)
        table = GroupTable(*drawing, GetControlID() == kLvCtlPolyType2 ? drawing->PolyGroup2() : drawing->PolyGroup());
    // A row without a catalogue object cannot be chosen.
    if (!RowHasObject(table, row)) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return;
    }
    KtCtlTable::DropRow(row);
}

// Stores the type in the drawing and the application and then gives it to the edited entity. The
// order matters: SetPolyGroup(entity) is told neither group nor row, so the drawing must already
// hold the new choice.
void LvCtl_PolyType::ApplyRow(int row)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    const LvApp::eGroup group = drawing->PolyGroup();
    drawing->SetPolyGroup(group, row);
    if (LvApp* app = drawing->App())
        app->SetPolyType(group, row);
    ChangeEntity(*this, [&](KtDbEntity* entity) { drawing->SetPolyGroup(entity); });
}

bool LvCtl_PolyType2::Init()
{
    LvPlannerDwg* drawing = Drawing();
    const int table = drawing ? GroupTableId(*drawing, drawing->PolyGroup2()) : kCtlTableNone;
    const int row = drawing && drawing->PolyType2() != -1 ? drawing->PolyType2() : kCtlTableNone;
    if (!CreateTable(kTableStyle, kTableOptions, table, row, GetControlIcon()))
        return false;
    // The paver edge governs this list only while the second group is edging; for any other group
    // its enabled state is left alone.
    if (drawing && drawing->PolyGroup2() == LvApp::kEdging)
        Enable(drawing->PaverEdge());
    return true;
}

// Changes the drawing's second type only. Unlike the first type, it is not passed to the
// application or the edited entity.
void LvCtl_PolyType2::ApplyRow(int row)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetPolyGroup2(drawing->PolyGroup2(), row);
}

// ---- Number fields ----

bool LvCtl_Number::Init()
{
    // The common start of the number fields: the field is created first, then filled from Value
    // and enabled by Enabled, both of which a subclass can override. m_options carries the sign
    // and zero checks given to the constructor.
    if (!CreateNumber(kNumberStyle, m_options, kLength, m_icon, 0, 0, 0, false))
        return false;
    SetNumber(Value(), 0, 0, false);
    Enable(Enabled());
    return true;
}

// Lets only finite values through to Store, so the Store methods need not test for infinity or NaN
// themselves.
void LvCtl_Number::ApplyNumber(std::uint32_t, double value)
{
    // A value that is no number changes nothing; the field shows the
    // stored one again.
    if (!std::isfinite(value)) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        SetNumber(Value(), 0, 0, false);
        return;
    }
    Store(value);
}

// One class serves the pipe, wall and edging widths; m_kind picks which planner value is shown and
// stored.
double LvCtl_PlannerWidth::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->PlannerValue(m_kind) : 0.0;
}

// Applies a width in three places: the drawing's segment widths, the poly being edited and the
// planner value of this kind. What happens to the segment widths at the end depends on whether the
// width is that of a wall.
void LvCtl_PlannerWidth::Store(double value)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    // The segment widths of the drawing and of the poly being edited.
    const double width = std::fabs(value);
    drawing->SetSegmentStartWidth(width);
    drawing->SetSegmentEndWidth(width);
    ChangeEntity(*this, [&](KtDbEntity* entity) {
        auto* poly = dynamic_cast<KtDbPoly*>(entity);
        if (!poly)
            return;
        // The record only borrows the memory of these two vectors, so they have to live until
        // SetPOLY has returned. They have one element more than the vertex count: a poly with 3
        // vertices gets room for 4.
        std::vector<KtGePoint3d> points(poly->VertexCount() + 1);
        std::vector<KtGeVertex> vertices(points.size());
        KtGePoly record;
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        record.m_count = static_cast<std::uint32_t>(points.size());
        // The whole record is read, changed and put back, so that only the widths differ
        // afterwards. If it cannot be read, the poly is left as it was.
        if (!poly->GetPOLY(record))
            return;
        record.m_width = width;
        // A curve takes just the overall width. Other types also get the width at each vertex, and
        // the flag marks the vertex data as present.
        if (poly->Type() != KtDbPoly::kTypeCurve) {
            for (std::uint32_t i = 0; i < record.m_count; ++i)
                record.m_vertices[i].setWidth(width);
            record.m_flags |= KtGePoly::kHasVertexData;
        }
        poly->SetPOLY(record);
    });
    // A wall width turns the segment width constraint on and skips the final SetSegmentWidths(0),
    // so walls go on being drawn with the width set above. Pipe and edging widths end with that
    // call instead, after their value has been stored.
    if (m_kind == LvPlannerDwg::kWallWidth)
        drawing->SetConstrainSegWidth(1);
    drawing->SetPlannerValue(m_kind, &value);
    if (m_kind != LvPlannerDwg::kWallWidth)
        drawing->SetSegmentWidths(0);
}

LvCtl_DrainagePipeWidth::LvCtl_DrainagePipeWidth()
    : LvCtl_PlannerWidth(kLvCtlDrainagePipeWidth, LvPlannerDwg::kDrainagePipeWidth, 3694)
{
}
LvCtl_RetainingWallWidth::LvCtl_RetainingWallWidth()
    : LvCtl_PlannerWidth(kLvCtlRetainingWallWidth, LvPlannerDwg::kWallWidth, 3210)
{
}
LvCtl_EdgingWidth::LvCtl_EdgingWidth() : LvCtl_PlannerWidth(kLvCtlEdgingWidth, LvPlannerDwg::kEdgingWidth, 3694) {}

LvCtl_PaverPathWidth::LvCtl_PaverPathWidth() : LvCtl_Number(kLvCtlPaverPathWidth, kPositive, 3709) {}
double LvCtl_PaverPathWidth::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->PlannerValue(LvPlannerDwg::kPathWidth) : 0.0;
}
// Changes the planner value only; an entity being edited keeps its width.
void LvCtl_PaverPathWidth::Store(double value)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetPlannerValue(LvPlannerDwg::kPathWidth, &value);
}

LvCtl_PaverPathEdgeWidth::LvCtl_PaverPathEdgeWidth() : LvCtl_Number(kLvCtlPaverPathEdgeWidth, kPositive, 3694) {}
double LvCtl_PaverPathEdgeWidth::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->PlannerValue(LvPlannerDwg::kPathEdgingWidth) : 0.0;
}
// The same rule that LvCtl_PaverEnableEdge applies when it is switched; it is needed here for the
// moment when this field is created.
bool LvCtl_PaverPathEdgeWidth::Enabled() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing && drawing->PaverEdge();
}
void LvCtl_PaverPathEdgeWidth::Store(double value)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &value);
}

LvCtl_MulchDepth::LvCtl_MulchDepth() : LvCtl_Number(kLvCtlMulchDepth, kPositive, 3706) {}
double LvCtl_MulchDepth::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->PlannerValue(LvPlannerDwg::kMulchDepth) : 0.0;
}
// Writes the depth to the edited entity, if there is one, and to the drawing's planner value, then
// calls SetSegmentWidths(0) as the pipe and edging widths do.
void LvCtl_MulchDepth::Store(double value)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    SetLengthField(*drawing, *this, LvFields::kDepth, value);
    drawing->SetPlannerValue(LvPlannerDwg::kMulchDepth, &value);
    drawing->SetSegmentWidths(0);
}

namespace {

// Shared by the two wall heights: the value goes to the given field of the edited entity and to
// the given planner value. A start height of 36 on a wall 8 wide stores 36 in both and then stores
// the width 8 again.
void StoreWallHeight(const KtCtl& control, int field, int kind, double value)
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return;
    SetLengthField(*drawing, control, field, value);
    drawing->SetPlannerValue(kind, &value);
    // The segment widths go back to the wall width.
    const double wall = drawing->PlannerValue(LvPlannerDwg::kWallWidth);
    // The wall width itself does not change; it is stored again for its effect on the segment
    // widths, so this has to come after the height. The setter takes a pointer, hence the local
    // copy.
    drawing->SetPlannerValue(LvPlannerDwg::kWallWidth, &wall);
}

} // namespace

LvCtl_RetainingWallStartHeight::LvCtl_RetainingWallStartHeight()
    : LvCtl_Number(kLvCtlRetainingWallStartHeight, kPositive, 3727)
{
}
double LvCtl_RetainingWallStartHeight::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->PlannerValue(LvPlannerDwg::kWallStartHeight) : 0.0;
}
void LvCtl_RetainingWallStartHeight::Store(double value)
{
    // The start height goes into the entity's kHeight field, separate from the end height, so that
    // the two can differ on one wall.
    StoreWallHeight(*this, LvFields::kHeight, LvPlannerDwg::kWallStartHeight, value);
}

LvCtl_RetainingWallEndHeight::LvCtl_RetainingWallEndHeight()
    : LvCtl_Number(kLvCtlRetainingWallEndHeight, kPositive, 3728)
{
}
double LvCtl_RetainingWallEndHeight::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->PlannerValue(LvPlannerDwg::kWallEndHeight) : 0.0;
}
void LvCtl_RetainingWallEndHeight::Store(double value)
{
    // The end height is kept in kDepth, the same field that LvCtl_MulchDepth writes. What kDepth
    // means therefore depends on the kind of entity, and code that reads it has to know which kind
    // it has.
    StoreWallHeight(*this, LvFields::kDepth, LvPlannerDwg::kWallEndHeight, value);
}

LvCtl_SoldierCourseDistance::LvCtl_SoldierCourseDistance()
    : LvCtl_Number(kLvCtlSoldierCourseDistance, kNotNegative, 3719)
{
}
// Replaces the common Init because the icon depends on the property group: 3719 for pavers and
// 3279 for anything else. The remaining steps repeat LvCtl_Number::Init and have to be kept like
// it.
bool LvCtl_SoldierCourseDistance::Init()
{
    LvPlannerDwg* drawing = Drawing();
    const bool paver = drawing && drawing->GetPropertyGroup() == LvApp::kPaver;
    if (!CreateNumber(kNumberStyle, kNotNegative, kLength, paver ? 3719 : 3279, 0, 0, 0, false))
        return false;
    SetNumber(Value(), 0, 0, false);
    Enable(Enabled());
    return true;
}
double LvCtl_SoldierCourseDistance::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->SoldierCourseDistance() : 0.0;
}
// For pavers both the edge and the soldier course must be on; for every other group the wall's
// fill decides. The check boxes enable the field as they change, while this gives the state when
// it is created.
bool LvCtl_SoldierCourseDistance::Enabled() const
{
    LvPlannerDwg* drawing = Drawing();
    if (!drawing)
        return false;
    if (drawing->GetPropertyGroup() == LvApp::kPaver)
        return drawing->PaverEdge() && drawing->SoldierCourse();
    return drawing->WallFillable();
}
void LvCtl_SoldierCourseDistance::Store(double value)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetSoldierCourseDistance(value);
}

// The control's own id is given a second time as its icon number. Zero is allowed, unlike for the
// widths with kPositive.
LvCtl_FlareStart::LvCtl_FlareStart() : LvCtl_Number(kLvCtlFlareStart, kNotNegative, kLvCtlFlareStart) {}
double LvCtl_FlareStart::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->FlareStart() : 0.0;
}
void LvCtl_FlareStart::Store(double value)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetFlareStart(value);
}

LvCtl_FlareWidth::LvCtl_FlareWidth() : LvCtl_Number(kLvCtlFlareWidth, kNotNegative, kLvCtlFlareWidth) {}
double LvCtl_FlareWidth::Value() const
{
    LvPlannerDwg* drawing = Drawing();
    return drawing ? drawing->FlareWidth() : 0.0;
}
void LvCtl_FlareWidth::Store(double value)
{
    if (LvPlannerDwg* drawing = Drawing())
        drawing->SetFlareWidth(value);
}

// ---- The zone ----

bool LvCtl_PolyTypeZone::Init()
{
    if (!CreateString(kTextStyle, 0, kCtlClassText, "", 0))
        return false;
    // The field is created empty and then given the zone text kept from earlier, so the entry
    // survives a rebuilt bar.
    SetString(ZoneText());
    return true;
}

// Keeps the text first, with null taken as empty, and then writes it to the edited entity. The
// order matters because the write reads ZoneText() and not the argument. The text is kept even
// when there is no planner drawing or no entity to write to.
void LvCtl_PolyTypeZone::ApplyString(const char* text)
{
    ZoneText() = text ? text : "";
    LvPlannerDwg* drawing = Drawing();
    if (!drawing || !drawing->Fields())
        return;
    ChangeEntity(*this,
        [&](KtDbEntity* entity) { drawing->Fields()->SetValue(entity, LvFields::kIrrigationZone, ZoneText().c_str()); });
}
