/*
 * Connects the edit bar's dimension fields to the drawing's dimension variables and to the
 * dimension selected on the bar. The factory makes a control from its id, Init fills the field,
 * UpdateOnChange shows the stored value again, and the Apply methods check a typed value before
 * they write it. Most changes to a selected dimension read its record, alter it and set it back
 * between BeginTransaction and EndTransaction on the same entity. The controls keep no pointer to
 * drawing or dimension: both are looked up on each call and either may be null.
 * CAD_DimLinAdjustRotation holds the geometry for turning a linear dimension.
 */
#include "core/draw/KtCtl_Dimension.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Dimension.h"
#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimOrd.h"
#include "core/entities/KtDbDimension.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr int kTableLink = 50;
constexpr std::uint32_t kTableOptions = 40;
constexpr std::uint32_t kBarStyle = 0x2000;
constexpr std::uint32_t kLengthStyle = 0x1000;
constexpr std::uint32_t kEntityStyle = 0x2002;
constexpr std::uint32_t kTextStyle = 0x1812;
constexpr std::uint32_t kTextClass = 516;
constexpr std::uint32_t kAngleFlags = 8;
constexpr std::uint32_t kDefaultFlags = 11;
constexpr std::uint32_t kBaselineFlags = 9;
constexpr std::uint32_t kPointFlags = 0x40;
constexpr std::uint32_t kPointClass = 0x20508;
constexpr int kAngleIcon = 3207;
constexpr int kOriginIcon = 631;
constexpr int kOriginIconPlain = 620;
// While this application flag is clear the origin field takes icon 620; with the flag set, or with
// no application object, it takes 631.
constexpr std::uint32_t kAppFlagOriginIcon = 0x200;
// Two format bits. The controls that place a text by hand set both, while the rotation adjustment
// takes either one as reason enough to leave the text where it is.
constexpr std::uint32_t kTextByHand = 0x1800;
constexpr int kMethodBaseline = 2;
// ApplyRow refuses rows outside kFirstMethod to kLastMethod, so a longer table needs kLastMethod
// raised with it.
constexpr int kFirstMethod = 0;
constexpr int kLastMethod = 2;
constexpr unsigned kDmtDiameter = 6;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// Looks up the drawing of the view that is active at the moment of the call. Callers test the
// result for null.
KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// Null when the control has no bar, the bar has no entity, or the entity is not a T. A non-null
// result therefore also proves that GetBar() is not null, which the callers rely on when they open
// a transaction.
template <class T> T* BarEntity(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    return bar ? dynamic_cast<T*>(bar->GetEntity()) : nullptr;
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A length variable that is no number, or negative, shows as 0.
double Shown(double value) { return std::isfinite(value) ? value : 0.0; }

// The drawing's format text of an entity type of dimension.
std::string DrawingFormatText(int entityType)
{
    const KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return "<>";
    // The types are those given to the label controls: 10, 11, 12 and 13. A type without its own
    // case gets the ordinate format.
    switch (entityType) {
    case KtDbDimLin::kType: return dwg->DimFormatLinear();
    case 11: return dwg->DimFormatAngular();
    case KtDbDimDia::kType: return dwg->DimFormatDiameter();
    default: return dwg->DimFormatOrdinate();
    }
}

std::string LoadText(unsigned id)
{
    // The buffer starts zeroed, so the result is an empty string if the load writes nothing.
    char buffer[64] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// A new control needs its class name here and a case for its id in KtDimensionControlObject.
const char* const kClasses[] = {"KtCtl_DmlDimMethod", "KtCtl_DmlAngleZ", "KtCtl_DmlDefExtLen",
    "KtCtl_DmlBaselineExtLen", "KtCtl_DmdAngleZ", "KtCtl_DmlLabelText", "KtCtl_DmaLabelText", "KtCtl_DmdLabelText",
    "KtCtl_DmoLabelText", "KtCtl_DmoOrigin", "KtCtl_DmoOrdinate", "KtCtl_DmoText"};
const KtCtlClassRegistrar kRegistration(kClasses, KtDimensionControlObject);

// The linear dimensions turn through the commands' adjustment.
struct AdjusterInstall {
    AdjusterInstall() { KtDbDimLin::SetRotationAdjuster(&CAD_DimLinAdjustRotation); }
};
// Constructed during static initialisation, so the adjuster is in place without an explicit call.
const AdjusterInstall kAdjuster;

} // namespace

KtCtl* KtDimensionControlObject(int id)
{
    // Each call makes a new control, and no pointer to it is kept here.
    switch (id) {
    case KtCtl_DmlDimMethod::kId: return new KtCtl_DmlDimMethod;
    case KtCtl_DmlAngleZ::kId: return new KtCtl_DmlAngleZ;
    case KtCtl_DmlDefExtLen::kId: return new KtCtl_DmlDefExtLen;
    case KtCtl_DmlBaselineExtLen::kId: return new KtCtl_DmlBaselineExtLen;
    case KtCtl_DmdAngleZ::kId: return new KtCtl_DmdAngleZ;
    case KtCtl_DmlLabelText::kId: return new KtCtl_DmlLabelText;
    case KtCtl_DmaLabelText::kId: return new KtCtl_DmaLabelText;
    case KtCtl_DmdLabelText::kId: return new KtCtl_DmdLabelText;
    case KtCtl_DmoLabelText::kId: return new KtCtl_DmoLabelText;
    case KtCtl_DmoOrigin::kId: return new KtCtl_DmoOrigin;
    case KtCtl_DmoOrdinate::kId: return new KtCtl_DmoOrdinate;
    case KtCtl_DmoText::kId: return new KtCtl_DmoText;
    default: return nullptr;
    }
}

// ---- The rotation adjustment ----

void CAD_DimLinAdjustRotation(KtView*, KtGeDML& dim, const KtGeAngle& angle)
{
    // Angle and record are copied before anything is written: the old rotation is needed to
    // measure the extension lines, and angle is a reference that could refer to the record's own
    // field. A value that is not finite returns here with the record untouched.
    const double theta = angle;
    const double rho = dim.m_rotation;
    const KtGePoint3d p1 = dim.m_points[0], p2 = dim.m_points[1], line = dim.m_points[2];
    if (!std::isfinite(theta) || !std::isfinite(rho) || !Finite(p1) || !Finite(p2) || !Finite(line))
        return;
    // The extension lines run along u through their points; each meets the
    // dimension line at the foot of the dimension-line point.
    const double ux = std::cos(rho + kHalfPi), uy = std::sin(rho + kHalfPi);
    // Distance of the dimension line from each point, measured along u. With p1 (0,0), p2 (10,4),
    // dimension-line point (5,7) and rotation 0, u is (0,1), d1 is 7 and d2 is 3, so length
    // becomes 3.
    const double d1 = std::fabs((line.x - p1.x) * ux + (line.y - p1.y) * uy);
    const double d2 = std::fabs((line.x - p2.x) * ux + (line.y - p2.y) * uy);
    double length = d1 < d2 ? d1 : d2;
    dim.m_rotation = KtGeAngle(theta);
    // d1 and d2 carry no sign, so the direction from p1 to p2 picks the side: between 135 and 315
    // degrees length is negated and the offset runs against w.
    const double phi = KtGeAngle::Normal(std::atan2(p2.y - p1.y, p2.x - p1.x));
    if (phi > 3 * kPi / 4 && phi < 7 * kPi / 4)
        length = -length;
    // w is for the new angle what u was for the old one: the unit vector at right angles to the
    // dimension line.
    const double wx = std::cos(theta + kHalfPi), wy = std::sin(theta + kHalfPi);
    const KtGePoint3d a(p1.x + length * wx, p1.y + length * wy, p1.z);
    const KtGePoint3d b(p2.x + length * wx, p2.y + length * wy, p2.z);
    // Of the two lines at angle theta, through a or through b, the one that
    // leaves neither extension line shorter than |length| on its side:
    // through a when the first point lies that far out already, else
    // through b. Both are the same line when the points are level.
    const double k = (p1.x - p2.x) * wx + (p1.y - p2.y) * wy;
    // With p1 (0,0), p2 (10,4) and length 3: at theta 0, w is (0,1) and k is -4, so the line runs
    // through b at y 7, 3 from p2 and 7 from p1. At theta 90 degrees, w is (-1,0) and k is 10, so
    // it runs through a at x -3, 3 from p1 and 13 from p2.
    const bool throughA = length >= 0 ? k >= 0 : k <= 0;
    KtGePoint3d s, e;
    if (throughA) {
        // t is the signed distance along w from p2 to the line through a. It equals k + length,
        // and as both have the same sign here it is no shorter than length.
        const double t = (a.x - p2.x) * wx + (a.y - p2.y) * wy;
        s = a;
        e = KtGePoint3d(p2.x + t * wx, p2.y + t * wy, p2.z);
    } else {
        // The mirror case: t equals length - k, where k has the opposite sign to length, so the
        // extension line from p1 is the longer one.
        const double t = (b.x - p1.x) * wx + (b.y - p1.y) * wy;
        s = KtGePoint3d(p1.x + t * wx, p1.y + t * wy, p1.z);
        e = b;
    }
    // The middle of the dimension line is stored. Any point on that line would give the same d1
    // and d2 at the next turn.
    dim.m_points[2] = KtGePoint3d((s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2);
    if (!(dim.m_format.m_flags & kTextByHand))
        dim.m_points[3] = dim.m_points[2];
}

// ---- KtCtl_DmlDimMethod ----

bool KtCtl_DmlDimMethod::Init()
{
    // Without a drawing the table starts on row 0.
    const KtDwg* dwg = ActiveDrawing();
    return CreateTable(kBarStyle, kTableOptions, kTableLink, dwg ? dwg->DimMethod() : 0, 0);
}

// Takes a chosen row as the link method. A row out of range beeps and puts the table back on the
// drawing's method, with nothing else changed.
void KtCtl_DmlDimMethod::ApplyRow(int row)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    if (row < kFirstMethod || row > kLastMethod) {
        Beep();
        SetRow(dwg->DimMethod());
        return;
    }
    KtControlBarFace* bar = GetBar();
    // The baseline offset field is a separate control and may be absent from the bar. It is
    // enabled here for row 2 only, which keeps it in step with the state its own Init set.
    if (auto* baseline = dynamic_cast<KtCtlData*>(bar ? bar->FindData(KtCtl_DmlBaselineExtLen::kId) : nullptr))
        baseline->OnEnable(row == kMethodBaseline);
    // The control shows on the linear commands' sets; any other active
    // command only has the variable changed.
    if (auto* linear = dynamic_cast<KtCmd_DimensionLinear*>(KtGetCmdHost().ActiveCommand()))
        linear->SetLinkMethod(row);
    else
        dwg->SetDimMethod(row);
    SetRow(row);
}

// ---- KtCtl_DmlAngleZ ----

bool KtCtl_DmlAngleZ::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    const double angle = dwg ? double(dwg->DimRotationAngle()) : 0.0;
    return CreateNumber(kBarStyle, kAngleFlags, kTypeAngle, kAngleIcon, std::isfinite(angle) ? angle : 0.0, 0, 0,
        false);
}

void KtCtl_DmlAngleZ::UpdateOnChange()
{
    // A rotation that is not finite is not shown; the field keeps what it had.
    if (const KtDbDimLin* dim = BarEntity<KtDbDimLin>(*this))
        if (std::isfinite(double(dim->Rotation())))
            SetNumber(dim->Rotation(), 0, 0, true);
}

// Writes the angle, in radians, to the drawing's variable and, if a linear dimension is selected,
// turns that dimension too. The finite test comes first so that neither receives a bad value.
void KtCtl_DmlAngleZ::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!std::isfinite(value)) {
        Beep();
        if (dwg)
            SetNumber(Shown(dwg->DimRotationAngle()), 0, 0, false);
        return;
    }
    if (dwg)
        dwg->SetDimRotationAngle(KtGeAngle(value));
    if (KtDbDimLin* dim = BarEntity<KtDbDimLin>(*this)) {
        KtControlBarFace* bar = GetBar();
        bar->BeginTransaction(dim, nullptr);
        dim->AdjRotAng(KtGetCmdHost().ActiveView(), KtGeAngle(value));
        bar->EndTransaction(dim, nullptr);
    }
}

// ---- The offsets ----

namespace {

// The same record set back on a selected linear dimension, so that it is
// laid out again with the new variables.
void Relayout(KtCtl& control)
{
    KtDbDimLin* dim = BarEntity<KtDbDimLin>(control);
    if (!dim)
        return;
    // The record goes back unaltered: setting it is what makes the dimension lay itself out again.
    // Callers must therefore store the new variable before they call this.
    KtGeDML record;
    dim->GetDIMLIN(record);
    KtControlBarFace* bar = control.GetBar();
    bar->BeginTransaction(dim, nullptr);
    dim->SetDIMLIN(record);
    bar->EndTransaction(dim, nullptr);
}

// An offset may be 0 or more; anything else is refused with the beep.
bool UsableOffset(double value) { return std::isfinite(value) && value >= 0.0; }

} // namespace

bool KtCtl_DmlDefExtLen::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    return CreateNumber(kLengthStyle, kDefaultFlags, kTypeLength, 0, dwg ? Shown(dwg->DimDefaultOffset()) : 0.0, 0,
        0, false);
}

void KtCtl_DmlDefExtLen::UpdateOnChange()
{
    // The selected dimension only decides whether the field is refreshed; the number shown is the
    // drawing's variable.
    if (BarEntity<KtDbDimLin>(*this))
        if (const KtDwg* dwg = ActiveDrawing())
            SetNumber(Shown(dwg->DimDefaultOffset()), 0, 0, false);
}

void KtCtl_DmlDefExtLen::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    if (!UsableOffset(value)) {
        Beep();
        SetNumber(Shown(dwg->DimDefaultOffset()), 0, 0, false);
        return;
    }
    // The variable is stored first, because Relayout is there to apply it to the selected
    // dimension.
    dwg->SetDimDefaultOffset(value);
    Relayout(*this);
}

bool KtCtl_DmlBaselineExtLen::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!CreateNumber(kLengthStyle, kBaselineFlags, kTypeLength, 0, dwg ? Shown(dwg->BaselineOffset()) : 0.0, 0, 0,
            false))
        return false;
    // Enabled state needs the created field, so it follows CreateNumber. Without a drawing the
    // field stays disabled.
    OnEnable(dwg && dwg->DimMethod() == kMethodBaseline);
    return true;
}

void KtCtl_DmlBaselineExtLen::UpdateOnChange()
{
    if (BarEntity<KtDbDimLin>(*this))
        if (const KtDwg* dwg = ActiveDrawing())
            SetNumber(Shown(dwg->BaselineOffset()), 0, 0, false);
}

void KtCtl_DmlBaselineExtLen::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // Zero is accepted. A negative or non-finite offset leaves variable and dimension alone and
    // restores the number shown.
    if (!UsableOffset(value)) {
        Beep();
        SetNumber(Shown(dwg->BaselineOffset()), 0, 0, false);
        return;
    }
    dwg->SetBaselineOffset(value);
    Relayout(*this);
}

// ---- KtCtl_DmdAngleZ ----

bool KtCtl_DmdAngleZ::Init() { return CreateNumber(kEntityStyle, kAngleFlags, kTypeAngle, kAngleIcon, 0, 0, 0, false); }

void KtCtl_DmdAngleZ::UpdateOnChange()
{
    if (const KtDbDimDia* dim = BarEntity<KtDbDimDia>(*this))
        if (std::isfinite(double(dim->Rotation())))
            SetNumber(dim->Rotation(), 0, 0, true);
}

// Swings the text of the selected dimension round its centre. With nothing suitable selected it
// returns without a beep, since this field has no drawing variable behind it.
void KtCtl_DmdAngleZ::ApplyNumber(std::uint32_t, double value)
{
    KtDbDimDia* dim = BarEntity<KtDbDimDia>(*this);
    if (!dim)
        return;
    if (!std::isfinite(value)) {
        Beep();
        UpdateOnChange();
        return;
    }
    KtGeDMD record;
    dim->GetDIMDIA(record);
    const KtGePoint3d c = record.m_points[0], t = record.m_points[1];
    // Only x and y turn; the text keeps its z. With centre (0,0) and text at (3,4) the distance is
    // 5, so an angle of 0 puts the text at (5,0).
    const double distance = std::hypot(t.x - c.x, t.y - c.y);
    record.m_points[1] = KtGePoint3d(c.x + distance * std::cos(value), c.y + distance * std::sin(value), t.z);
    record.m_angle = KtGeAngle(value);
    // Marks the text as placed by hand, to go with the position just computed.
    record.m_format.m_flags |= kTextByHand;
    KtControlBarFace* bar = GetBar();
    bar->BeginTransaction(dim, nullptr);
    dim->SetDIMDIA(record);
    bar->EndTransaction(dim, nullptr);
}

// ---- The texts ----

bool KtCtl_DimLabelText::Init()
{
    // The field starts with the drawing's format for this kind; a selected dimension's own text
    // comes with UpdateOnChange.
    const std::string text = DrawingFormatText(m_entityType);
    return CreateString(kTextStyle, 0, kTextClass, text.c_str(), 0);
}

void KtCtl_DimLabelText::UpdateOnChange()
{
    // The cast accepts a dimension of any kind, so the type is compared as well. Otherwise the
    // linear text field would show an angular dimension's text.
    KtDbDimension* dim = BarEntity<KtDbDimension>(*this);
    if (dim && dim->Type() == m_entityType)
        SetString(dim->DimensionText());
}

// Sets the text of the selected dimension if it is of this control's kind. Null is treated as an
// empty text.
void KtCtl_DimLabelText::ApplyString(const char* text)
{
    KtDbDimension* dim = BarEntity<KtDbDimension>(*this);
    if (!dim || dim->Type() != m_entityType)
        return;
    std::string label = text ? text : "";
    // An empty text stands for the measured value.
    if (label.empty()) {
        // Type 12 covers both radius and diameter, so DMT() decides which string resource is
        // loaded. The other kinds take the measured-value mark.
        if (m_entityType == KtDbDimDia::kType)
            label = LoadText(dim->DMT() == kDmtDiameter ? kIdsText8612 : kIdsR8613);
        else
            label = KtGeDMF::kMeasuredValue;
    }
    KtControlBarFace* bar = GetBar();
    bar->BeginTransaction(dim, nullptr);
    // Text and regeneration share one transaction, so they form a single undoable step.
    dim->SetDimensionText(label.c_str());
    dim->Regen();
    bar->EndTransaction(dim, nullptr);
}

// ---- The ordinate points ----

KtCtl_DmoOrigin::KtCtl_DmoOrigin()
    : KtCtl_DmoPoint(kId, KtGetApp() && !(KtGetApp()->AppFlags() & kAppFlagOriginIcon) ? kOriginIconPlain : kOriginIcon)
{
}

bool KtCtl_DmoPoint::Init()
{
    return CreateXYZ(kEntityStyle, kPointFlags, kPointClass, m_icon, KtGePoint3d());
}

void KtCtl_DmoPoint::UpdateOnChange()
{
    const KtDbDimOrd* dim = BarEntity<KtDbDimOrd>(*this);
    if (!dim)
        return;
    // One body serves the three point controls, told apart by id. The default branch is the text
    // control, so a new point control needs its own case here and in ApplyXYZ.
    switch (GetControlID()) {
    case KtCtl_DmoOrigin::kId: SetXYZ(dim->Origin()); break;
    case KtCtl_DmoOrdinate::kId: SetXYZ(dim->DefiningPoint()); break;
    default: SetXYZ(dim->LeaderEndPoint()); break;
    }
}

void KtCtl_DmoPoint::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbDimOrd* dim = BarEntity<KtDbDimOrd>(*this);
    if (!dim)
        return;
    if (!Finite(point)) {
        Beep();
        UpdateOnChange();
        return;
    }
    KtGeDMO record;
    // The whole record is read first, so the points that are not edited go back as they were.
    dim->GetDIMORD(record);
    switch (GetControlID()) {
    case KtCtl_DmoOrigin::kId:
        record.m_points[0] = point;
        record.m_format.m_flags |= kTextByHand;
        break;
    case KtCtl_DmoOrdinate::kId: record.m_points[1] = point; break;
    default:
        // Leader end and text position are set to the same point, so they move together.
        record.m_points[2] = point;
        record.m_points[3] = point;
        break;
    }
    KtControlBarFace* bar = GetBar();
    bar->BeginTransaction(dim, nullptr);
    // A refused record only beeps; EndTransaction still runs, so the brackets stay paired.
    if (dim->SetDIMORD(record) != KT_STATUS_OK)
        Beep();
    bar->EndTransaction(dim, nullptr);
}
