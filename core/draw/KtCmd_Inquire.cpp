/*
 * Starts an inquiry by command id, takes the points or entity from the input command, measures
 * them and shows the figures in a modal result dialog. The input's OnInputDone clears the
 * command's own result record, sets its drawing, fills the rows and runs the dialog; its nonzero
 * answer starts the input again and zero ends the command. The row texts come from the unit lists,
 * which are formatted with a copy of the drawing's unit settings. The dialog procedure, the
 * layouts and the property runner are shared by the whole process, and without an installed
 * procedure a result dialog counts as closed.
 */
#include "core/draw/KtCmd_Inquire.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/app/KtDlgCommandRegistry.h"
#include "core/app/KtAppRoad.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtEditHost.h"
#include "core/edit/KtInquireProperties.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtDlgRunner.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Style flags each command adds to its input's.
constexpr uint32_t kStyleEntity = 0x4000100;
constexpr uint32_t kStyleMeasure = 0x2000010;
// Request flags of the point and entity inputs.
constexpr uint32_t kPointFlags = kGetSnap | kGetLock;
constexpr uint32_t kEntityFlags = kGetHighlight | kGetSelection;
constexpr uint32_t kAreaFlags = kGetLock;
// The point types of the point rows: plain lengths, and page coordinates
// (with the drawing origin, times the drawing scale).
constexpr uint32_t kTypeWorldPoint = 0x20103;
constexpr uint32_t kTypePagePoint = 0x20020103;
// Added to a point type to get the type of its y value: 0x20103 formats x and 0x1020103 formats y.
constexpr uint32_t kTypeNextAxis = 0x1000000;
// The lock a point or distance inquiry leaves on, and the command it names.
constexpr int kLockNone = 0;
constexpr int kLockCommand = 432;
constexpr int kLockModeKept1 = 4;
constexpr int kLockModeKept2 = 5;
// Snap 10 turns every snap mode off and back on.
constexpr int kSnapReset = 10;
constexpr unsigned kInvalidRegionFlags = 0x9820;
// The compass note's label is plain text.
constexpr int kLabelPlain = 1;
constexpr KtStatus kInquireOk = 0x0FFFFF0Fu;
// The most unit rows a unit list reads.
constexpr int kMostUnits = 64;
// Room for one formatted number with its terminator. It is larger than the 64 bytes of a row text,
// so CopyText can cut an entry that the unit list holds in full.
constexpr size_t kEntryRoom = 96;

// The property lists of the entity inquiry.
int RunPropertyList(int id, KtDbEntity* entity)
{
    // The drawing is that of the view active at this moment. The entity matters for the entity
    // command alone; for other ids it is ignored and may be null.
    KtCmdHost& host = KtGetCmdHost();
    KtDwg* dwg = host.DrawingOf(host.ActiveView());
    return id == kInqCmdEntity ? KtRunEntityInquiry(dwg, entity) : KtRunPropertyInquiry(dwg, id);
}

// Null until installed; while it is null, KtInquireRunDialog answers Close and
// KtInquireDialogCommand refuses to start anything.
KtDlgProc g_dialogProc = nullptr;
KtInquireLayoutOf g_layoutOf = nullptr;
// Never null, because the setter puts the default back for a null argument; the callers therefore
// call it without a test.
KtInquirePropertiesRun g_propertiesRun = &RunPropertyList;
// Written before the id is examined, so an id that starts nothing is remembered too.
int g_lastCommand = 0;

// A null text gives an empty one, and a text longer than 63 bytes is cut and still terminated.
void CopyText(char (&to)[64], const char* text)
{
    std::snprintf(to, sizeof to, "%s", text ? text : "");
}

// A number row: its value text is the value in the drawing's own unit.
void NumberRow(KtInquireResult& result, int index, int valueId, uint32_t type, double value)
{
    // The index is not checked, so it must stay within the record's four rows.
    KtInquireRow& row = result.rows[index];
    row.valueId = valueId;
    row.valueType = type;
    row.value = value;
    int current = 0;
    // The list is chosen by valueType and formatted with the record's drawing, so both must be set
    // before this call.
    const std::vector<std::string> all = KtInquireUnitEntries(result.dwg, row, &current);
    // If the drawing's unit is not an index of the list, for example 5 in a list of 5 entries, the
    // text stays empty and the row is not copied.
    if (current >= 0 && size_t(current) < all.size())
        CopyText(row.valueText, all[size_t(current)].c_str());
}

// The value type here just selects the linear unit table; the text itself is formatted with
// pointType. The z value is stored in the row, but the entries show x and y.
void PointRow(KtInquireResult& result, int index, int valueId, uint32_t pointType, const KtGePoint3d& point)
{
    KtInquireRow& row = result.rows[index];
    row.valueId = valueId;
    row.valueType = kTypeLength;
    row.pointType = pointType;
    row.point[0] = point.x;
    row.point[1] = point.y;
    row.point[2] = point.z;
    int current = 0;
    const std::vector<std::string> all = KtInquireUnitEntries(result.dwg, row, &current);
    if (current >= 0 && size_t(current) < all.size())
        CopyText(row.valueText, all[size_t(current)].c_str());
}

// A count has no unit, so its text is written directly and valueType stays at the 0 that Clear
// left, which marks plain text.
void CountRow(KtInquireResult& result, int index, int count)
{
    KtInquireRow& row = result.rows[index];
    row.valueId = kInqVertices;
    std::snprintf(row.valueText, sizeof row.valueText, "%u", unsigned(count));
}

// The active view of the application, the one every inquiry measures in.
KtView* ActiveView() { return KtGetCmdHost().ActiveView(); }

// The setting goes to the command that is active now, which need not be the caller's own; the
// fallback serves when there is no stack or nothing active on it.
KtCmd* ActiveCommand(KtCmd* fallback)
{
    KtCmdStack* stack = KtGetEditHost().CommandStack();
    KtCmd* active = stack ? stack->GetActiveCommand() : nullptr;
    return active ? active : fallback;
}

// After a point or distance the lock goes, unless the drawing keeps it.
void ReleaseLock(KtCmd* command, KtDwg* dwg)
{
    if (!dwg)
        return;
    // In modes 4 and 5 the lock stays on for the next input; in other modes it is released.
    const int mode = dwg->Variables().SnapLockMode;
    if (mode != kLockModeKept1 && mode != kLockModeKept2)
        ActiveCommand(command)->SetLock(kLockNone, kLockCommand);
}

// Copies the drawing's unit settings; a drawing without variables gives
// those of a new drawing.
KtDwgUnitValues UnitsOf(const KtDwg* dwg)
{
    KtDwgUnitValues units;
    if (!dwg)
        return units;
    // The fields are copied one by one into a separate record, so a caller may change a unit there
    // without touching the drawing's variables.
    const KtVar& v = dwg->Variables();
    units.linearType = v.UnitLinearType;
    units.angularType = v.UnitAngularType;
    units.areaType = v.UnitAreaType;
    units.volumeType = v.UnitVolumeType;
    units.linearDecPrec = v.UnitLinearDecPrec;
    units.linearFracPrec = v.UnitLinearFracPrec;
    units.angularDecPrec = v.UnitAngularDecPrec;
    units.areaDecPrec = v.UnitAreaDecPrec;
    units.scalarDecPrec = v.UnitScalarDecPrec;
    units.volumeDecPrec = v.UnitVolumeDecPrec;
    units.noLabels = v.UnitNoLabels != 0;
    units.anglesCompass = v.UnitAnglesCompass != 0;
    units.drawingScale = v.DrawingScale;
    units.sheetOriginX = v.SheetOrigin.x;
    units.sheetOriginY = v.SheetOrigin.y;
    units.tolerance = v.EqualityTolerance;
    return units;
}

// A number that cannot be formatted gives an empty string. The unit list still stores that string,
// which keeps its entries in step with the table's indexes.
std::string Format(uint32_t type, double value, const KtDwgUnits& units)
{
    char buffer[kEntryRoom] = {};
    if (!CAD_FmtNumber(type, kFmtFixed, value, buffer, sizeof buffer, &units))
        return std::string();
    return buffer;
}

} // namespace

// Resets just the rows. The drawing, the ids and the end code keep their old values, so a command
// sets the drawing and its id again after calling this.
void KtInquireResult::Clear()
{
    for (KtInquireRow& row : rows)
        row = KtInquireRow();
}

std::vector<std::string> KtInquireUnitEntries(const KtDwg* dwg, const KtInquireRow& row, int* current)
{
    std::vector<std::string> entries;
    KtDwgUnitValues units = UnitsOf(dwg);
    KtUnitTable table;
    // Will point at the one field of the local copy that the loop below rewrites; the remaining
    // settings apply to the whole list.
    int32_t* unit = nullptr;
    switch (KtTypeKind(row.valueType)) {
    case KtKind_Length:
        table = KtUnitTable::Linear;
        unit = &units.linearType;
        break;
    case KtKind_Angle:
        table = KtUnitTable::Angular;
        unit = &units.angularType;
        break;
    case KtKind_Area:
        table = KtUnitTable::Area;
        unit = &units.areaType;
        break;
    default: return entries;
    }
    // Must come before the loop, which overwrites the same field with its own index. For a kind
    // without a unit table the function has already returned, and current keeps what the caller
    // put there.
    if (current)
        *current = *unit;
    // Stops at the first index without a table row, or after 64 rows.
    for (int32_t index = 0; index < kMostUnits && KtUnitTableRow(table, index); ++index) {
        *unit = index;
        // A point gives one entry with both coordinates, such as "3, 4" in the unit being tried;
        // the second type differs by the axis step.
        if (row.pointType) {
            const std::string x = Format(row.pointType, row.point[0], units);
            const std::string y = Format(row.pointType + kTypeNextAxis, row.point[1], units);
            entries.push_back(x + ", " + y);
        } else {
            entries.push_back(Format(row.valueType, row.value, units));
        }
    }
    return entries;
}

// The values "1.5" and "2" give "1.5\r\n2\r\n". An empty value would still add a line end, so rows
// that are not to be copied must be left out by the caller.
std::string KtInquireCopyText(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values)
        text += value + "\r\n";
    return text;
}

void KtInquireSetDialogProc(KtDlgProc proc) { g_dialogProc = proc; }
KtDlgProc KtInquireDialogProc() { return g_dialogProc; }

void KtInquireSetLayouts(KtInquireLayoutOf layoutOf) { g_layoutOf = layoutOf; }

// 47 answers 46 and 51 answers 50, while 48 answers 48, so both forms of a pair open at the same
// place.
int KtInquirePositionKey(int dialogId)
{
    if (dialogId == kDlgInquireAngleCompass)
        return kDlgInquireAngle;
    if (dialogId == kDlgInquireDistanceDelta)
        return kDlgInquireDistance;
    return dialogId;
}

int KtInquireRunDialog(int dialogId, KtInquireResult& result)
{
    // Keeps the real dialog id, because the template id below may be that of the other dialog of
    // the pair.
    result.dialogId = dialogId;
    KtDialog request;
    // The toolkit keeps a dialog's place under its template id: the pair's
    // first id, with the dialog's own layout.
    request.idTemplate = KtInquirePositionKey(dialogId);
    request.hTemplate = g_layoutOf ? g_layoutOf(dialogId) : nullptr;
    request.dlgProc = g_dialogProc;
    request.flags = kDlgRememberPosition;
    request.commandId = result.commandId;
    // The procedure gets the address of the record, not a copy, so the record must outlive the
    // run.
    request.userData = reinterpret_cast<intptr_t>(&result);
    // Without a procedure nothing is opened and the run ends as if the user had closed the dialog.
    const int code = g_dialogProc ? KtDlgRun(request) : kDlgIdCancel;
    // A dialog that could not open counts as closed.
    result.endCode = code == kInqAgain ? kInqAgain : kDlgIdCancel;
    return result.endCode;
}

void KtInquireSetPropertiesRun(KtInquirePropertiesRun run) { g_propertiesRun = run ? run : &RunPropertyList; }
KtInquirePropertiesRun KtInquirePropertiesRunner() { return g_propertiesRun; }

int KtInquireLastCommand() { return g_lastCommand; }

// ---- Point ----

int KtCmd_InquireGetXYZ::Init(unsigned wParam, long lParam)
{
    // The id and flags are set before the base class's Init runs; the flags are added to those the
    // input already has.
    SetCommandID(kInqCmdPoint);
    SetCommandFlags(GetCommandFlags() | kStyleMeasure);
    return KtCmd_GetXYZ::Init(wParam, lParam);
}

int KtCmd_InquireGetXYZ::OnInputDone(CADGET* request)
{
    m_result.Clear();
    m_result.dwg = m_dwg;
    m_result.commandId = kInqCmdPoint;
    const KtGePoint3d& point = request->points[0];
    // Both rows take the same point. The page row differs by its number type alone, which applies
    // the drawing's origin and scale when the text is formatted.
    PointRow(m_result, 0, kInqWorldPoint, kTypeWorldPoint, point);
    PointRow(m_result, 1, kInqPagePoint, kTypePagePoint, point);
    // KtInquireRunDialog answers either kInqAgain or kDlgIdCancel, so this is 1 exactly when the
    // user asks to inquire again.
    const int again = KtInquireRunDialog(kDlgInquirePoint, m_result) != kDlgIdCancel;
    if (again)
        ReleaseLock(this, m_dwg);
    return again;
}

// ---- Distance ----

int KtCmd_InquireGetDistance::Init(unsigned wParam, long lParam)
{
    SetCommandID(kInqCmdDistance);
    SetCommandFlags(GetCommandFlags() | kStyleMeasure);
    return KtCmd_GetDistance::Init(wParam, lParam);
}

int KtCmd_InquireGetDistance::OnInputDone(CADGET* request)
{
    m_result.Clear();
    m_result.dwg = m_dwg;
    m_result.commandId = kInqCmdDistance;
    NumberRow(m_result, 0, kInqDistance, kTypeLength, request->value);
    // Two clicked points also give the signed deltas.
    const bool twoPoints = request->mode == 2;
    // The deltas run from the first point to the second: (1, 5) to (4, 3) gives 3 and -2.
    // Otherwise rows 1 and 2 stay empty and the dialog without deltas is shown.
    if (twoPoints) {
        NumberRow(m_result, 1, kInqDeltaX, kTypeLength, request->points[1].x - request->points[0].x);
        NumberRow(m_result, 2, kInqDeltaY, kTypeLength, request->points[1].y - request->points[0].y);
    }
    const int again =
        KtInquireRunDialog(twoPoints ? kDlgInquireDistanceDelta : kDlgInquireDistance, m_result) != kDlgIdCancel;
    if (again)
        ReleaseLock(this, m_dwg);
    return again;
}

// ---- Angle ----

int KtCmd_InquireGetAngle::Init(unsigned wParam, long lParam)
{
    SetCommandID(kInqCmdAngle);
    SetCommandFlags(GetCommandFlags() | kStyleMeasure);
    return KtCmd_GetAngle::Init(wParam, lParam);
}

int KtCmd_InquireGetAngle::OnInputDone(CADGET* request)
{
    m_result.Clear();
    m_result.dwg = m_dwg;
    m_result.commandId = kInqCmdAngle;
    NumberRow(m_result, 0, kInqAngle, kTypeAngle, request->value);
    // Without a drawing there is no compass setting, and the plain angle dialog is used.
    const bool compass = m_dwg && m_dwg->Variables().UnitAnglesCompass != 0;
    if (compass) {
        // The same angle again under the relative type, since the first row follows the compass
        // setting.
        NumberRow(m_result, 1, kInqRelativeAngle, kTypeRelativeAngle, request->value);
        // This row carries a label and no value; its empty value text keeps it out of the copied
        // text.
        KtInquireRow& note = m_result.rows[2];
        note.labelId = kInqCompassNote;
        note.labelFlags = kLabelPlain;
        CAD_MsgLoadString(nullptr, kIdsRelativeAngleIsInCompassOrientation, note.labelText, sizeof note.labelText);
    }
    return KtInquireRunDialog(compass ? kDlgInquireAngleCompass : kDlgInquireAngle, m_result) != kDlgIdCancel;
}

// ---- Area and length ----

int KtCmd_InquireGetArea::Init(unsigned wParam, long lParam)
{
    SetCommandID(kInqCmdArea);
    return KtCmd_GetArea::Init(wParam, lParam);
}

// Exactly two vertices are delivered here as the corners of a rectangle; other counts go to the
// base command. This path therefore has to do the whole finish itself: erase the band, fill the
// request, mark it delivered and end or restart.
void KtCmd_InquireGetArea::RBUp(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    if (poly.m_count != 2 || !poly.m_points) {
        KtCmd_GetArea::RBUp(event);
        return;
    }
    // Both corners are copied out before the band is erased, so nothing below reads the rubber
    // polygon.
    const KtGePoint3d a = poly.m_points[0];
    const KtGePoint3d b = poly.m_points[1];
    Unrubberband(event && event->GetView() ? event->GetView() : m_view, 0);
    CADGET& r = m_request;
    r.points[0] = a;
    r.points[1] = b;
    // The vertex list points into the request's own points array, so there is nothing to free and
    // the list stays valid as long as the request.
    r.vertices = r.points;
    r.vertexCount = 2;
    r.kind = kGetKindArea;
    m_delivered = true;
    const int keepGoing = OnInputDone(&r);
    // OnInputDone runs a modal dialog, and the command may be released by the time it returns; End
    // and Restart must not be called then.
    if (IsReleased())
        return;
    if (keepGoing == 0)
        End(0, 0);
    else
        Restart();
}

namespace {

// The measured polygon's vertices; two corners become their rectangle.
// False, after telling the user, for two corners that span no rectangle.
bool AreaVertices(const CADGET& request, std::vector<KtGePoint3d>& vertices)
{
    vertices.assign(request.vertices, request.vertices + request.vertexCount);
    if (vertices.size() >= 3)
        return true;
    // Fewer than two vertices fail without a message.
    if (vertices.size() < 2)
        return false;
    const KtGePoint3d p0 = vertices[0];
    const KtGePoint3d p1 = vertices[1];
    // Corners with the same x or the same y span no width or height. The comparison is exact.
    if (p0.x == p1.x || p0.y == p1.y) {
        CAD_MsgBox(nullptr, 0, kInvalidRegionFlags, int(kIdsInvalidRegionDefined));
        return false;
    }
    // The corners go round the rectangle, so no edges cross: (1, 2) and (5, 4) become (1, 2), (1,
    // 4), (5, 4), (5, 2), with area 8 and perimeter 12. The first corner's z serves for all four.
    vertices = {{p0.x, p0.y, p0.z}, {p0.x, p1.y, p0.z}, {p1.x, p1.y, p0.z}, {p1.x, p0.y, p0.z}};
    return true;
}

// The polygon borrows the vector's storage, so the vector must not change size during the
// measuring. For (0, 0), (3, 0), (3, 4) the open length is 7; closed, the length is 12 and the
// area 6.
void Measure(std::vector<KtGePoint3d>& vertices, bool closed, double* area, double* length)
{
    KtGePoly poly;
    poly.m_points = vertices.data();
    poly.m_count = uint32_t(vertices.size());
    poly.m_flags = closed ? KtGePoly::kClosed : 0;
    KtGeArea measured;
    CAD_CalcPoly(poly, &measured, length, nullptr);
    // The sign of the area depends on the direction in which the vertices were clicked, so the
    // absolute value is shown. The length inquiry passes null because it needs no area.
    if (area)
        *area = std::fabs(double(measured));
}

} // namespace

int KtCmd_InquireGetArea::OnInputDone(CADGET* request)
{
    SetSnap(kSnapReset, 0);
    m_request.mode = 0;
    std::vector<KtGePoint3d> vertices;
    // Nonzero without a dialog: the user can click the vertices again, and the previous result
    // record is still untouched.
    if (!AreaVertices(*request, vertices))
        return 1; // asked again
    m_result.Clear();
    m_result.dwg = m_dwg;
    m_result.commandId = kInqCmdArea;
    double area = 0.0;
    double perimeter = 0.0;
    Measure(vertices, true, &area, &perimeter);
    NumberRow(m_result, 0, kInqArea, kTypeArea, area);
    NumberRow(m_result, 1, kInqPerimeter, kTypeLength, perimeter);
    // Counted after the rectangle is built, so two clicked corners are shown as 4 vertices.
    CountRow(m_result, 2, int(vertices.size()));
    return KtInquireRunDialog(kDlgInquireArea, m_result) != kDlgIdCancel;
}

int KtCmd_InquireGetPerimeter::Init(unsigned wParam, long lParam)
{
    SetCommandID(kInqCmdPerimeter);
    return KtCmd_GetPerimeter::Init(wParam, lParam);
}

int KtCmd_InquireGetPerimeter::OnInputDone(CADGET* request)
{
    SetSnap(kSnapReset, 0);
    m_request.mode = 0;
    m_result.Clear();
    m_result.dwg = m_dwg;
    m_result.commandId = kInqCmdPerimeter;
    // Two vertices stay a path of one segment here; they are not widened to a rectangle as for an
    // area.
    std::vector<KtGePoint3d> vertices(request->vertices, request->vertices + request->vertexCount);
    double length = 0.0;
    Measure(vertices, false, nullptr, &length);
    NumberRow(m_result, 0, kInqPerimeter, kTypeLength, length);
    CountRow(m_result, 1, int(vertices.size()));
    return KtInquireRunDialog(kDlgInquireLength, m_result) != kDlgIdCancel;
}

// ---- Entity ----

int KtCmd_InquireGetEntity::Init(unsigned wParam, long lParam)
{
    SetCommandID(kInqCmdEntity);
    SetCommandFlags(GetCommandFlags() | kStyleEntity);
    return KtCmd_GetEntity::Init(wParam, lParam);
}

int KtCmd_InquireGetEntity::OnInputDone(CADGET* request)
{
    // Without an entity there is nothing to list, and the command ends.
    if (!request->entity)
        return 0;
    return g_propertiesRun(kInqCmdEntity, request->entity) != kInquireClose;
}

// ---- Starting an inquiry ----

KtStatus CAD_InquireCommand(KtDwg* /*dwg*/, int id, long /*argument*/)
{
    g_lastCommand = id;
    // The input starts in the active view; the drawing passed to this function is not used.
    KtView* view = ActiveView();
    switch (id) {
    case kInqCmdEntity:
        CAD_UserGetEntity(kInqCmdEntity, view, new (std::nothrow) KtCmd_InquireGetEntity, kIdsSelectEntity,
            kInqCmdEntity, kEntityFlags, nullptr, nullptr);
        break;
    case kInqCmdPoint: {
        KtCmd_InquireGetXYZ* command = new (std::nothrow) KtCmd_InquireGetXYZ;
        // The snap default is set after a successful start, so that it reaches the command which
        // is active by then.
        if (CAD_UserGetXYZ(kInqCmdPoint, view, command, kIdsEnterPoint, nullptr, 1, kPointFlags) == KT_STATUS_OK)
            ActiveCommand(command)->SetSnapDefault(1);
        break;
    }
    case kInqCmdDistance:
        CAD_UserGetDistance(kInqCmdDistance, view, new (std::nothrow) KtCmd_InquireGetDistance, nullptr, 0);
        break;
    case kInqCmdAngle:
        CAD_UserGetAngle(kInqCmdAngle, view, kTypeAngle, new (std::nothrow) KtCmd_InquireGetAngle, nullptr, 0);
        break;
    case kInqCmdArea:
        CAD_UserGetArea(kInqCmdArea, view, new (std::nothrow) KtCmd_InquireGetArea, kIdsEnterVertex, nullptr,
            kAreaFlags);
        break;
    case kInqCmdPerimeter:
        CAD_UserGetArea(kInqCmdPerimeter, view, new (std::nothrow) KtCmd_InquireGetPerimeter, kIdsEnterVertex,
            nullptr, kAreaFlags);
        break;
    // These three need no input, so the property list runs at once, with no entity.
    case kInqCmdSelection:
    case kInqCmdDrawing:
    case kInqCmdSymbols: g_propertiesRun(id, nullptr); break;
    default: break;
    }
    return kInquireOk;
}

int KtInquireDialogCommand(int id, KtDialog& /*request*/, uint32_t param)
{
    // Without the windows the commands say they are not built yet.
    if (!g_dialogProc)
        return kDialogNotBuilt;
    KtCmdHost& host = KtGetCmdHost();
    CAD_InquireCommand(host.DrawingOf(host.ActiveView()), id, long(param));
    return 1;
}
