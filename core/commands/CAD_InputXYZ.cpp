/*
 * Turns coordinates typed in one of several coordinate systems into world points and back, and
 * feeds them to the active command. Texts are parsed into up to three numbers, which are converted
 * with a frame (UCS, grid origin and grid angle) and, for relative input, with the command's last
 * points. Angles are in radians throughout. The conversions write their result only on success, so
 * a caller's point survives bad input. The dialog helpers take field types and labels from the
 * same table that the parser uses.
 */
#include "core/commands/CAD_InputXYZ.h"

#include <cmath>
#include <string>

#include "core/app/CAD_AppFocus.h"
#include "core/commands/CAD_Lock.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Length fields along X, Y and Z, a distance, an angle and the page fields.
constexpr uint32_t kFieldX = 0x00020103;
constexpr uint32_t kFieldY = 0x01020103;
constexpr uint32_t kFieldZ = 0x02020103;
constexpr uint32_t kFieldDistance = 0x04020103;
constexpr uint32_t kFieldAngle = 0x00030103;
constexpr uint32_t kFieldPageX = 0x20020505;
constexpr uint32_t kFieldPageY = 0x21020505;

// Indexed by the system number, so the rows must stay in the order of the kInput values. The first
// number is how many fields are used; a type of 0 marks a field the system does not have.
const KtInputXYZFields kFields[kInputSystemCount] = {
    {2, {kFieldX, kFieldY, 0}, {kMsgLabelX, kMsgLabelY, 0}},
    {2, {kFieldDistance, kFieldAngle, 0}, {kMsgLabelR, kMsgLabelAngle, 0}},
    {2, {kFieldX, kFieldY, 0}, {kMsgLabelX, kMsgLabelY, 0}},
    {2, {kFieldY, kFieldZ, 0}, {kMsgLabelY, kMsgLabelZ, 0}},
    {2, {kFieldX, kFieldZ, 0}, {kMsgLabelX, kMsgLabelZ, 0}},
    {2, {kFieldX, kFieldY, 0}, {kMsgLabelX, kMsgLabelY, 0}},
    {2, {kFieldDistance, kFieldAngle, 0}, {kMsgLabelR, kMsgLabelAngle, 0}},
    {2, {kFieldX, kFieldY, 0}, {kMsgLabelX, kMsgLabelY, 0}},
    {2, {kFieldY, kFieldZ, 0}, {kMsgLabelY, kMsgLabelZ, 0}},
    {2, {kFieldX, kFieldZ, 0}, {kMsgLabelX, kMsgLabelZ, 0}},
    {2, {kFieldPageX, kFieldPageY, 0}, {kMsgLabelX, kMsgLabelY, 0}},
    {3, {kFieldX, kFieldY, kFieldZ}, {kMsgLabelX, kMsgLabelY, kMsgLabelZ}},
    {3, {kFieldDistance, kFieldAngle, kFieldZ}, {kMsgLabelR, kMsgLabelAngle, kMsgLabelZ}},
    {3, {kFieldDistance, kFieldAngle, kFieldAngle}, {kMsgLabelR, kMsgLabelAngle1, kMsgLabelAngle2}},
    {3, {kFieldX, kFieldY, kFieldZ}, {kMsgLabelX, kMsgLabelY, kMsgLabelZ}},
    {3, {kFieldDistance, kFieldAngle, kFieldZ}, {kMsgLabelR, kMsgLabelAngle, kMsgLabelZ}},
    {3, {kFieldDistance, kFieldAngle, kFieldAngle}, {kMsgLabelR, kMsgLabelAngle1, kMsgLabelAngle2}},
};

// The isometric axes are 30 degrees off the horizontal.
const double kIsoCos = std::cos(M_PI / 6);
const double kIsoSin = std::sin(M_PI / 6);

// The message that names a text a field of type cannot read.
unsigned InvalidMessageOf(uint32_t type)
{
    switch (KtTypeKind(type)) {
    case KtKind_Length: return kIdsTheLengthIsInvalid;
    case KtKind_Angle: return kIdsTheAngleIsInvalid;
    default: return kIdsNotANumberText;
    }
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// m applied to p, with (point) or without (vector) the translation.
KtGePoint3d Apply(const AcGeMatrix3d& m, const KtGePoint3d& p, bool point)
{
    // The last column of the matrix is the translation. Multiplied by 1 it moves a point, by 0 it
    // drops out, so that an offset is only turned and scaled.
    const double w = point ? 1.0 : 0.0;
    return KtGePoint3d(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3) * w,
                       m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3) * w,
                       m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3) * w);
}

KtGePoint3d Plus(const KtGePoint3d& a, const KtGePoint3d& b) { return KtGePoint3d(a.x + b.x, a.y + b.y, a.z + b.z); }
KtGePoint3d Minus(const KtGePoint3d& a, const KtGePoint3d& b) { return KtGePoint3d(a.x - b.x, a.y - b.y, a.z - b.z); }

// Grid polar is left out although it uses the UCS too: it does so only for absolute input, and the
// polar branches see to that themselves.
bool UsesUcs(int system)
{
    return system == kInputGridXY || system == kInputUserXYZ || system == kInputUserCylindrical
           || system == kInputUserSpherical;
}

bool IsPolar(int system) { return system == kInputPolar || system == kInputGridPolar; }

bool IsIsometric(int system) { return system >= kInputIsoTop && system <= kInputIsoRight; }

// The range tests need the three faces to have consecutive numbers. The conversions also subtract
// 5 from a grid face to get the plain one, so the two groups must stay 5 apart in the same order.
bool IsGridIsometric(int system) { return system >= kInputGridIsoTop && system <= kInputGridIsoRight; }

// The angle added to a polar angle: the last segment's direction, the grid's
// angle (grid polar) or none.
double PolarTurn(const KtInputXYZFrame& frame, int system, unsigned flags, unsigned lastCount,
                 const KtGePoint3d* last)
{
    // Absolute input wins over the other flag. For absolute grid polar the UCS matrix does the
    // turning, so adding the grid angle here would turn the point twice.
    if (flags & kInputAbsolute)
        return 0;
    // last[0] is the newest point and last[1] the one before it: from (0, 0) to (1, 1) the turn is
    // 45 degrees. With fewer than two points there is no segment and the turn is 0, even for grid
    // polar.
    if (flags & kInputAngleFromLast)
        return lastCount > 1 ? std::atan2(last[0].y - last[1].y, last[0].x - last[1].x) : 0;
    return system == kInputGridPolar ? frame.gridAngle : 0;
}

// The point before the UCS (or the offset, relative) of the 3D forms.
KtGePoint3d Spatial(int system, const KtGePoint3d& t)
{
    switch (system) {
    case kInputCylindrical:
    case kInputUserCylindrical: return KtGePoint3d(t.x * std::cos(t.y), t.x * std::sin(t.y), t.z);
    case kInputSpherical:
    case kInputUserSpherical: {
        // Scaled by the radius, turned by the azimuth about Z, then by minus
        // the elevation about Y.
        const double x = t.x * std::cos(t.y), y = t.x * std::sin(t.y);
        // The azimuth is applied first, so the elevation tilts only the X part and leaves Y alone.
        // Radius 2, azimuth 0 and elevation 30 degrees give about (1.73, 0, 1).
        return KtGePoint3d(x * std::cos(t.z), y, x * std::sin(t.z));
    }
    default: return t;
    }
}

KtGePoint3d SpatialInverse(int system, const KtGePoint3d& p)
{
    switch (system) {
    case kInputCylindrical:
    case kInputUserCylindrical: return KtGePoint3d(std::hypot(p.x, p.y), std::atan2(p.y, p.x), p.z);
    case kInputSpherical:
    case kInputUserSpherical: {
        // The length in the XZ plane is never negative, so the azimuth comes back between -90 and
        // 90 degrees. Radius 1 at azimuth 180 and elevation 0 returns as azimuth 0 and elevation
        // 180: other numbers for the same point.
        const double flat = std::hypot(p.x, p.z);
        return KtGePoint3d(std::hypot(flat, p.y), std::atan2(p.y, flat), std::atan2(p.z, p.x));
    }
    default: return p;
    }
}

bool Convert(const KtInputXYZFrame& frame, int system, const KtGePoint3d& t, unsigned flags, unsigned n,
             const KtGePoint3d* last, KtGePoint3d& world)
{
    const bool absolute = (flags & kInputAbsolute) != 0;
    // Relative input is an offset from last[0], so it cannot be converted before the command has a
    // point.
    if (!absolute && (n == 0 || !last))
        return false;
    if (system == kInputXY || system == kInputPageXY || system == kInputXYZ) {
        world = absolute ? t : Plus(last[0], t);
        return true;
    }
    if (IsPolar(system)) {
        // A relative 10 at 30 degrees with a grid angle of 15 degrees is a step of 10 in the
        // direction of 45 degrees. The step is flat, so the result keeps the height of the last
        // point.
        const double angle = t.y + PolarTurn(frame, system, flags, n, last);
        const KtGePoint3d step(t.x * std::cos(angle), t.x * std::sin(angle), 0);
        if (!absolute)
            world = KtGePoint3d(last[0].x + step.x, last[0].y + step.y, last[0].z);
        else
            world = system == kInputGridPolar ? Apply(frame.ucs, step, true) : step;
        return true;
    }
    if (IsIsometric(system) || IsGridIsometric(system)) {
        // The origin of the isometric axes: the last point for relative input, else the grid's
        // origin for the grid faces and the world's origin for the plain ones.
        const KtGePoint3d base = !absolute                 ? last[0]
                                 : IsGridIsometric(system) ? KtGePoint3d(frame.gridOrigin.x, frame.gridOrigin.y, 0)
                                                           : KtGePoint3d(0, 0, 0);
        const int face = IsGridIsometric(system) ? system - 5 : system;
        CAD_InputXYZIsometric(face, &t, &base, &world);
        return true;
    }
    if ((system >= kInputCylindrical && system <= kInputUserSpherical) || system == kInputGridXY) {
        const KtGePoint3d p = Spatial(system, t);
        // A relative offset goes through the UCS as a vector. The last point is already in world
        // coordinates, so adding the UCS translation would shift the result by the UCS origin.
        if (UsesUcs(system))
            world = absolute ? Apply(frame.ucs, p, true) : Plus(last[0], Apply(frame.ucs, p, false));
        else
            world = absolute ? p : Plus(last[0], p);
        return true;
    }
    return false;
}

} // namespace

bool CAD_InputXYZFieldsOf(int system, KtInputXYZFields* fields)
{
    if (system < 0 || system >= kInputSystemCount || !fields)
        return false;
    *fields = kFields[system];
    return true;
}

void CAD_InputXYZFields(int system, uint32_t* typeX, uint32_t* typeY, uint32_t* typeZ, PfWindow* dialog,
                        int /*ignored*/, int labelX, int labelY, int labelZ, int relativeCheck)
{
    PfUi& ui = PfGetUi();
    // The check box is hidden first and shown again at the end for the polar systems only, so it
    // disappears on a change from polar to another system, and also when the system number is
    // invalid.
    PfWindow* check = relativeCheck && dialog ? ui.GetDlgItem(dialog, relativeCheck) : nullptr;
    if (check)
        ui.ShowWindow(check, false);
    KtInputXYZFields fields;
    if (!CAD_InputXYZFieldsOf(system, &fields))
        return;
    uint32_t* types[3] = {typeX, typeY, typeZ};
    const int labels[3] = {labelX, labelY, labelZ};
    for (int i = 0; i < fields.count; ++i) {
        // A null type pointer or a label id of 0 skips that part, so a dialog need not have all
        // three fields. Entries beyond the system's field count are left as the caller set them.
        if (types[i])
            *types[i] = fields.types[i];
        if (labels[i])
            CAD_InputXYZLabel(dialog, labels[i], fields.labels[i]);
    }
    if (check && IsPolar(system))
        ui.ShowWindow(check, true);
}

void CAD_InputXYZLabel(PfWindow* dialog, int item, int textId)
{
    char text[33] = "";
    CAD_MsgLoadString(nullptr, unsigned(textId), text, sizeof text);
    CAD_DlgSetText(dialog, item, text, 0, 0);
}

void CAD_InputXYZPrompt(PfWindow* dialog, int item, int promptId, int system)
{
    std::string name;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* dwg = view ? host.DrawingOf(view) : nullptr;
    // The system number is also the row number in the coordinate system table. If neither table
    // gives a name, or the number is out of range, the prompt is formatted with an empty name.
    if (system >= 0 && system < kInputSystemCount) {
        // The drawing's own table, else the program's tables.
        if (KtTbl* table = dwg ? dwg->GetTablePtr(kTblIdCoordinateSystem) : nullptr; table && system < table->GetCount())
            name = table->GetRowName(system);
        KtTables* tables = KtTables::Active();
        KtTbl* shared = name.empty() && tables ? tables->GetTablePtr(kTblIdCoordinateSystem, nullptr) : nullptr;
        if (shared && system < shared->GetCount())
            name = shared->GetRowName(system);
    }
    char text[256] = "";
    CAD_MsgFormat(text, sizeof text, nullptr, unsigned(promptId), name.c_str());
    CAD_DlgSetText(dialog, item, text, 0, 0);
}

KtInputXYZFrame CAD_InputXYZActiveFrame()
{
    KtInputXYZFrame frame;
    frame.ucs.setToIdentity();
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* dwg = view ? host.DrawingOf(view) : nullptr;
    // Without an active drawing the UCS is the identity, so the user systems then act like world
    // ones.
    if (!dwg)
        return frame;
    frame.ucs = dwg->UCS();
    const KtVar& var = dwg->Variables();
    frame.gridOrigin = KtGePoint2d(var.GridOrigin.x, var.GridOrigin.y);
    frame.gridAngle = double(var.GridAngle);
    return frame;
}

int CAD_InputXYZToWorld(const KtInputXYZFrame& frame, int system, const KtGePoint3d* typed, unsigned flags,
                        unsigned lastCount, const KtGePoint3d* lastPoints, KtGePoint3d* world)
{
    if (system < 0 || system >= kInputSystemCount || !typed || !world || !Finite(*typed))
        return 0;
    if (lastCount > 0 && !lastPoints)
        return 0;
    // No more than two last points are ever used: the newest for offsets, both for the direction
    // of the last segment. Older ones are not looked at.
    for (unsigned i = 0; i < lastCount && i < 2; ++i)
        if (!Finite(lastPoints[i]))
            return 0;
    // The result is built apart and checked, because finite input can still overflow. It also lets
    // world point at the same object as typed.
    KtGePoint3d result;
    if (!Convert(frame, system, *typed, flags, lastCount, lastPoints, result) || !Finite(result))
        return 0;
    *world = result;
    return 1;
}

int CAD_InputXYZToWorld(int system, const KtGePoint3d* typed, unsigned flags, unsigned lastCount,
                        const KtGePoint3d* lastPoints, KtGePoint3d* world)
{
    return CAD_InputXYZToWorld(CAD_InputXYZActiveFrame(), system, typed, flags, lastCount, lastPoints, world);
}

// The reverse of CAD_InputXYZToWorld: with the same frame, flags and last points, the numbers it
// gives lead back to the world point. The flat systems have no third field, so polar and isometric
// answers carry 0 there and the point's height is lost.
int CAD_InputXYZFromWorld(const KtInputXYZFrame& frame, int system, const KtGePoint3d* world, unsigned flags,
                          unsigned lastCount, const KtGePoint3d* lastPoints, KtGePoint3d* typed)
{
    if (system < 0 || system >= kInputSystemCount || !typed || !world || !Finite(*world))
        return 0;
    const bool absolute = (flags & kInputAbsolute) != 0;
    if (!absolute && (lastCount == 0 || !lastPoints || !Finite(lastPoints[0])))
        return 0;
    if (lastCount > 1 && !Finite(lastPoints[1]))
        return 0;
    const KtGePoint3d& w = *world;
    KtGePoint3d t;
    if (system == kInputXY || system == kInputPageXY || system == kInputXYZ) {
        t = absolute ? w : Minus(w, lastPoints[0]);
    } else if (IsPolar(system)) {
        KtGePoint3d step = absolute ? w : Minus(w, lastPoints[0]);
        if (absolute && system == kInputGridPolar) {
            // A singular matrix has no inverse, so no typed numbers can be found for the point.
            if (frame.ucs.isSingular())
                return 0;
            step = Apply(frame.ucs.inverse(), w, true);
        }
        const double turn = PolarTurn(frame, system, flags, lastCount, lastPoints);
        // Taking the turn off can leave the range of atan2, and remainder brings the angle back to
        // between -180 and 180 degrees: a direction of 170 with a turn of -30 gives 200, returned
        // as -160.
        t = KtGePoint3d(std::hypot(step.x, step.y), std::remainder(std::atan2(step.y, step.x) - turn, 2 * M_PI), 0);
    } else if (IsIsometric(system) || IsGridIsometric(system)) {
        const KtGePoint3d base = !absolute                 ? lastPoints[0]
                                 : IsGridIsometric(system) ? KtGePoint3d(frame.gridOrigin.x, frame.gridOrigin.y, 0)
                                                           : KtGePoint3d(0, 0, 0);
        const double dx = w.x - base.x, dy = w.y - base.y;
        switch (IsGridIsometric(system) ? system - 5 : system) {
        case kInputIsoTop:
            // Solves the two equations of CAD_InputXYZIsometric for the typed pair. For dx = 1.73
            // and dy = 3 the quotients are 2 and 6, so the answer is (2 + 6) / 2 = 4 and (6 - 2) /
            // 2 = 2.
            t = KtGePoint3d((dx / kIsoCos + dy / kIsoSin) / 2, (dy / kIsoSin - dx / kIsoCos) / 2, 0);
            break;
        // On the side faces dx depends on the first number alone. It is found first, and its share
        // of the height is then taken off dy to leave the second.
        case kInputIsoLeft: t = KtGePoint3d(-dx / kIsoCos, dy + kIsoSin * dx / kIsoCos, 0); break;
        default: t = KtGePoint3d(dx / kIsoCos, dy - kIsoSin * dx / kIsoCos, 0); break;
        }
    } else {
        KtGePoint3d p = absolute ? w : Minus(w, lastPoints[0]);
        if (UsesUcs(system)) {
            if (frame.ucs.isSingular())
                return 0;
            // Passing absolute as the point flag mirrors the way in: a position has the UCS
            // translation undone, an offset does not.
            p = Apply(frame.ucs.inverse(), p, absolute);
        }
        t = SpatialInverse(system, p);
    }
    if (!Finite(t))
        return 0;
    *typed = t;
    return 1;
}

// Steps from base along the two axes of an isometric face; Z stays that of base. *world is
// overwritten before typed is read, so the two must not be the same object. An unknown face leaves
// the point at base and still answers 1.
int CAD_InputXYZIsometric(int face, const KtGePoint3d* typed, const KtGePoint3d* base, KtGePoint3d* world)
{
    *world = *base;
    const double u = typed->x, v = typed->y;
    switch (face) {
    case kInputIsoTop:
        // On the top face both axes rise, one to the right and one to the left: typed 4 and 2 give
        // x = 0.866 * (4 - 2) = 1.73 and y = 0.5 * (4 + 2) = 3.
        world->x += kIsoCos * u - kIsoCos * v;
        world->y += kIsoSin * u + kIsoSin * v;
        break;
    case kInputIsoLeft:
        // The left face runs to the left as its first number grows, and its second number is plain
        // height. The right face is its mirror image.
        world->x -= kIsoCos * u;
        world->y += kIsoSin * u + v;
        break;
    case kInputIsoRight:
        world->x += kIsoCos * u;
        world->y += kIsoSin * u + v;
        break;
    default: break;
    }
    return 1;
}

int CAD_InputXYZEnter(KtCmdStack& stack, int system, const KtGePoint3d& typed, unsigned flags, KtGePoint3d* world)
{
    KtCmd* cmd = stack.GetActiveCommand();
    if (!cmd) {
        CAD_AppRestoreFocus();
        return kInputNotEntered;
    }
    KtGePoint3d last[2];
    // GetLastXYZ counts from 1, so last[0] gets its point 1. The array holds two, which is why the
    // count is limited to 2 for the conversion below.
    const unsigned count = cmd->GetLastCount();
    if (count >= 1)
        cmd->GetLastXYZ(1, &last[0]);
    if (count > 1)
        cmd->GetLastXYZ(2, &last[1]);
    KtGePoint3d point;
    // Nothing has been sent to the command yet, so a failed conversion leaves it waiting for the
    // same point.
    if (!CAD_InputXYZToWorld(system, &typed, flags, count < 2 ? count : 2, last, &point)) {
        CAD_AppRestoreFocus();
        return kInputNotEntered;
    }
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* dwg = view ? host.DrawingOf(view) : nullptr;
    CPoint device;
    // The lock works from the last point, so the first point of a command takes the plain mapping
    // to device coordinates even while a snap lock is on.
    if (dwg && dwg->Variables().SnapLockMode != 0 && count >= 1)
        CAD_ApplyLock(view, &device, point, 0, last[0]);
    else if (view)
        view->MapXYZ_LCtoDC(point, device, 0);
    // Copied before SendXYZ, which is handed the address of point itself.
    if (world)
        *world = point;
    const int at[2] = {device.x, device.y};
    // The command is not used after this call; whether input goes on is asked of the stack.
    cmd->SendXYZ(at, &point);
    // The point may have ended the command (and so keyboard entry).
    return stack.IsKeyboardInput() && stack.GetActiveCommand() ? kInputEntered : kInputEnteredEnded;
}

// Answers -1 when all texts were read, else the index of the first bad one after naming it in a
// message. An unknown system or a null typed also answers 0, but without a message. *typed changes
// only on success.
int CAD_InputXYZParse(int system, const char* const* texts, int count, KtGePoint3d* typed)
{
    KtInputXYZFields fields;
    if (!CAD_InputXYZFieldsOf(system, &fields) || !typed)
        return 0;
    double values[3] = {0, 0, 0};
    for (int i = 0; i < count && i < 3; ++i) {
        // A text for a field the system does not have, such as a third one for polar, is still
        // read, as a length.
        const uint32_t type = fields.types[i] ? fields.types[i] : kFieldZ;
        double value = 0;
        // A null text, or no array at all, is parsed as an empty text.
        const char* text = texts && texts[i] ? texts[i] : "";
        if (!CAD_ParNumber(type, 0, 0, text, &value) || !std::isfinite(value)) {
            CAD_MsgDispatch(kMsgErrorBox, int(InvalidMessageOf(type)), text);
            return i;
        }
        values[i] = value;
    }
    *typed = KtGePoint3d(values[0], values[1], values[2]);
    return -1;
}
