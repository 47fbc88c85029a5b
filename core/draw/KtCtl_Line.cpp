/*
 * Edits a line through four edit-bar fields, for start, end, length and angle, and the drawing's
 * line angle through a fifth. The four turn a typed value into a new pair of end points and pass
 * it to ChangeLine, which checks it, changes the line in one transaction and informs the active
 * command. Each then calls UpdateOnChange, so the field shows the stored geometry whether the
 * value was taken or refused. The fifth works on the drawing's variable and needs no selected
 * line.
 */
#include "core/draw/KtCtl_Line.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbLine.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// How the number fields are made: style bits, field flags, value format,
// icon.
struct FieldRow {
    // These values go unchanged to CreateNumber, in this order.
    uint32_t style;
    uint32_t flags;
    int32_t format;
    int32_t icon;
};
constexpr FieldRow kStartField{0x2802, 64, 0x20508, 3204};
constexpr FieldRow kEndField{0x2802, 64, 0x20508, 3205};
constexpr FieldRow kLengthField{0x2802, 9, 0x4020103, 3206};
constexpr FieldRow kAngleField{0x2802, 32, 0x30103, 3207};
// The angle field shows the icon of the command it serves.
constexpr FieldRow kLineAngleField{0x2800, 8, 0x4030103, kCmdLineAngle};

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// Null when there is no bar or its entity is not a line. Apply methods then return without a beep,
// and a non-null line means that GetBar() is not null in ChangeLine.
KtDbLine* EditedLine(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    return bar ? dynamic_cast<KtDbLine*>(bar->GetEntity()) : nullptr;
}

// a, b and c are the starting values: a number field uses the first, and the point fields start
// with all three at 0.
bool Create(KtCtlData& control, const FieldRow& row, double a, double b, double c)
{
    return control.CreateNumber(row.style, row.flags, row.format, row.icon, a, b, c, false);
}

// The direction of the line from start to end; 0 for a line of no length.
double Direction(const KtDbLine& line)
{
    // Measured in the xy plane, in radians: a line from (0,0) to (0,5) gives pi/2. A line whose
    // ends differ only in z also gives 0.
    const KtGePoint3d s = line.startPoint(), e = line.endPoint();
    const double dx = e.x - s.x, dy = e.y - s.y;
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    return KtGeAngle::Angle(dy, dx);
}

double Length(const KtDbLine& line) { return line.startPoint().distanceTo(line.endPoint()); }

// The point length from start at angle, in the start's plane; false when
// it is not a number.
bool PointAt(const KtGePoint3d& start, double angle, double length, KtGePoint3d& out)
{
    double s = 0, c = 1;
    if (CAD_MthSinCos(angle, &s, &c) != KT_STATUS_OK)
        return false;
    // From (1,2) at angle 0 a length of 5 gives (6,2). out is written before the test, so callers
    // may use it only when the result is true. The test also catches a length so large that the
    // sum overflows.
    out = KtGePoint3d(start.x + length * c, start.y + length * s, start.z);
    return Finite(out);
}

// One change of the edited line: start or end set inside the bar's
// transaction, the grips re-centred, and the running command told the
// point its next line may start from. False, nothing changed, when the
// new line would have no length or a point that is not a number.
bool ChangeLine(KtCtl& control, KtDbLine& line, const KtGePoint3d& start, const KtGePoint3d& end,
    const KtGePoint3d& told)
{
    // Checked before the transaction opens, so a refused change leaves no undo step and the line
    // stays as it was.
    if (!Finite(start) || !Finite(end) || start.isEqualTo(end))
        return false;
    KtControlBarFace* bar = control.GetBar();
    bar->BeginTransaction(&line, nullptr);
    // The end first where the new start would meet the old end.
    if (start.isEqualTo(line.endPoint())) {
        // Moving a line from (0,0)-(10,0) to (10,0)-(20,0) start first would leave it for a moment
        // with both ends at (10,0). Setting the end first passes through (0,0)-(20,0) instead.
        line.setEndPoint(end);
        line.setStartPoint(start);
    } else {
        line.setStartPoint(start);
        line.setEndPoint(end);
    }
    bar->EndTransaction(&line, nullptr);
    // The grips and the command are told once the line has its final points and the transaction is
    // closed.
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* dwg = host.DrawingOf(view);
    CAD_GripsRecenter(dwg ? dwg->EntityHost() : nullptr, &line, view);
    // There may be no active command, and the change still counts as done. The control's id goes
    // along, so the command can tell which field the point came from.
    if (KtCmd* command = host.ActiveCommand())
        command->SaveXYZChanged(told, control.GetControlId());
    return true;
}

// A new control needs its class name here and a case in KtLineControlObject.
const char* const kLineControlClasses[] = {"KtCtl_LineStart", "KtCtl_LineEnd", "KtCtl_LineLength",
    "KtCtl_LineAngle", "KtCtl_LineLineAngle"};
const KtCtlClassRegistrar kRegistration(kLineControlClasses, KtLineControlObject);

} // namespace

KtCtl* KtLineControlObject(int id)
{
    switch (id) {
    case KtCtl_LineStart::kId:
        return new KtCtl_LineStart;
    case KtCtl_LineEnd::kId:
        return new KtCtl_LineEnd;
    case KtCtl_LineLength::kId:
        return new KtCtl_LineLength;
    case KtCtl_LineAngle::kId:
        return new KtCtl_LineAngle;
    case KtCtl_LineLineAngle::kId:
        return new KtCtl_LineLineAngle;
    default:
        return nullptr;
    }
}

// ---- KtCtl_LineStart ----

bool KtCtl_LineStart::Init() { return Create(*this, kStartField, 0, 0, 0); }

void KtCtl_LineStart::UpdateOnChange()
{
    if (KtDbLine* line = EditedLine(*this))
        SetXYZ(line->startPoint());
}

void KtCtl_LineStart::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbLine* line = EditedLine(*this);
    if (!line)
        return;
    // The command is told the end point although the start moved, since that is where a following
    // line would begin.
    if (!ChangeLine(*this, *line, point, line->endPoint(), line->endPoint()))
        Beep();
    UpdateOnChange();
}

// ---- KtCtl_LineEnd ----

bool KtCtl_LineEnd::Init() { return Create(*this, kEndField, 0, 0, 0); }

void KtCtl_LineEnd::UpdateOnChange()
{
    if (KtDbLine* line = EditedLine(*this))
        SetXYZ(line->endPoint());
}

void KtCtl_LineEnd::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbLine* line = EditedLine(*this);
    if (!line)
        return;
    // Here the moved point is itself the end, so it is also the one the command is told.
    if (!ChangeLine(*this, *line, line->startPoint(), point, point))
        Beep();
    UpdateOnChange();
}

// ---- KtCtl_LineLength ----

bool KtCtl_LineLength::Init() { return Create(*this, kLengthField, 0, 0, 0); }

void KtCtl_LineLength::UpdateOnChange()
{
    if (KtDbLine* line = EditedLine(*this))
        SetNumber(Length(*line), 0, 0, true);
}

// Keeps start and direction and moves the end. On a line from (0,0) to (10,0) a typed 4 puts the
// end at (4,0); a typed 0 would make both ends equal and is refused with the beep.
void KtCtl_LineLength::ApplyNumber(std::uint32_t, double value)
{
    KtDbLine* line = EditedLine(*this);
    if (!line)
        return;
    KtGePoint3d end;
    const KtGePoint3d start = line->startPoint();
    // The order of the tests matters: PointAt fills end, and ChangeLine runs only if that
    // succeeded.
    if (!std::isfinite(value) || !PointAt(start, Direction(*line), value, end)
        || !ChangeLine(*this, *line, start, end, end))
        Beep();
    UpdateOnChange();
}

// ---- KtCtl_LineAngle ----

bool KtCtl_LineAngle::Init() { return Create(*this, kAngleField, 0, 0, 0); }

void KtCtl_LineAngle::UpdateOnChange()
{
    if (KtDbLine* line = EditedLine(*this))
        SetNumber(Direction(*line), 0, 0, true);
}

// Turns the line about its start and keeps its length. A line from (0,0) to (3,4) has length 5, so
// an angle of 0 puts the end at (5,0). A line of no length stays so at any angle and is refused.
void KtCtl_LineAngle::ApplyNumber(std::uint32_t, double value)
{
    KtDbLine* line = EditedLine(*this);
    if (!line)
        return;
    KtGePoint3d end;
    const KtGePoint3d start = line->startPoint();
    if (!std::isfinite(value) || !PointAt(start, value, Length(*line), end)
        || !ChangeLine(*this, *line, start, end, end))
        Beep();
    UpdateOnChange();
}

// ---- KtCtl_LineLineAngle ----

bool KtCtl_LineLineAngle::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    // With no drawing the field starts at 45 degrees; a stored angle that is not finite shows as
    // 0.
    const double angle = dwg ? static_cast<double>(dwg->LineAngle()) : KtGeAngle::kPi / 4;
    return Create(*this, kLineAngleField, std::isfinite(angle) ? angle : 0.0, 0, 0);
}

void KtCtl_LineLineAngle::UpdateOnChange()
{
    // An angle that is not finite is skipped, and the field keeps its last number.
    if (const KtDwg* dwg = ActiveDrawing(); dwg && std::isfinite(static_cast<double>(dwg->LineAngle())))
        SetNumber(dwg->LineAngle(), 0, 0, true);
}

// Stores the angle in the drawing only; a line selected on the bar is not turned. A value that is
// not finite beeps and leaves the variable as it was.
void KtCtl_LineLineAngle::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    if (!std::isfinite(value))
        Beep();
    else
        dwg->SetLineAngle(KtGeAngle(value));
    UpdateOnChange();
}
