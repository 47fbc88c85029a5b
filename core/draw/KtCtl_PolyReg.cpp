/*
 * Runs the edit-bar fields for regular polygons, corner lengths and fixed segments. The number
 * fields share KtCtl_DrawingNumber, which does the checking, the warning sound and the refresh and
 * leaves reading and writing to each field's Load and Store. The polygon fields look first for a
 * regular polygon being edited and rebuild it from its own centre, radius, angle, method and side
 * count with one of these replaced; without one they fall back to the drawing's default or the
 * running command. The method list and the centre field follow the same pattern with their own
 * Apply methods.
 */
#include "core/draw/KtCtl_PolyReg.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_PolyReg.h"
#include "core/entities/KtControlBarFace.h"
#include "core/polys/KtDbPoly.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

constexpr std::uint32_t kFieldStyle = 0x2800;
constexpr std::uint32_t kFieldFlags = 8;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// The regular polygon the edit bar edits, with its frame; null for none.
KtDbPoly* EditedPolygon(const KtCtl& control, KtGePoint3d* centre, double* radius, KtGeAngle* angle)
{
    KtControlBarFace* bar = control.GetBar();
    auto* poly = bar ? dynamic_cast<KtDbPoly*>(bar->GetEntity()) : nullptr;
    // The frame lookup also decides whether the poly counts as a regular polygon. Callers that
    // need just the centre pass null for radius and angle, and the outputs may be used only when
    // the result is not null.
    if (!poly || !GetRegularPolygonFrame(ActiveDrawing(), poly, centre, radius, angle))
        return nullptr;
    return poly;
}

// The method is read from the polygon's own flag, not from the drawing's default, so that changing
// its radius, angle, sides or centre does not switch it between circumscribed and inscribed.
int MethodOf(const KtDbPoly& poly) { return (poly.PolyFlags() & kPolyFlagRegEdgeMid) ? kPolygonRegCircumscribe : 1; }

// Keeps NaN and infinity out of the number fields; they show as 0.
double Shown(double value) { return std::isfinite(value) ? value : 0.0; }

// Each class name is registered on its own, yet all share one factory that tells them apart by id.
// A new field needs both a registrar here and a case in the factory.
const KtCtlClassRegistrar kSides("KtCtl_PrgNSides", KtPolyRegControlObject);
const KtCtlClassRegistrar kRadius("KtCtl_PrgRadius", KtPolyRegControlObject);
const KtCtlClassRegistrar kCorner1("KtCtl_CornerLength1", KtPolyRegControlObject);
const KtCtlClassRegistrar kCorner2("KtCtl_CornerLength2", KtPolyRegControlObject);
const KtCtlClassRegistrar kPolygonAngle("KtCtl_PrgAngleZ", KtPolyRegControlObject);
const KtCtlClassRegistrar kCircInsc("KtCtl_PrgCircInsc", KtPolyRegControlObject);
const KtCtlClassRegistrar kCentre("KtCtl_PrgCenter", KtPolyRegControlObject);
const KtCtlClassRegistrar kSegmentLength("KtCtl_SegmentLength", KtPolyRegControlObject);
const KtCtlClassRegistrar kSegmentAngle("KtCtl_SegmentAngle", KtPolyRegControlObject);

constexpr int kTableCircInsc = 83;
constexpr int kRowCircumscribe = 0;
constexpr int kRowInscribe = 1;
constexpr std::uint32_t kCentreStyle = 0x2802;
constexpr std::uint32_t kCentreFlags = 0x40;
constexpr std::uint32_t kCentreKind = 0x20508;
constexpr int kCentreIcon = 3214;

KtCmd_PolygonRegCenterRadius* RunningPolygon()
{
    // Gives null when no command runs or when the running one is of another class.
    return dynamic_cast<KtCmd_PolygonRegCenterRadius*>(KtGetCmdHost().ActiveCommand());
}


} // namespace

KtCtl* KtPolyRegControlObject(int id)
{
    switch (id) {
    case KtCtl_PrgNSides::kId: return new KtCtl_PrgNSides;
    case KtCtl_PrgRadius::kId: return new KtCtl_PrgRadius;
    case KtCtl_CornerLength1::kId: return new KtCtl_CornerLength1;
    case KtCtl_CornerLength2::kId: return new KtCtl_CornerLength2;
    case KtCtl_PrgAngleZ::kId: return new KtCtl_PrgAngleZ;
    case KtCtl_PrgCircInsc::kId: return new KtCtl_PrgCircInsc;
    case KtCtl_PrgCenter::kId: return new KtCtl_PrgCenter;
    case KtCtl_SegmentLength::kId: return new KtCtl_SegmentLength;
    case KtCtl_SegmentAngle::kId: return new KtCtl_SegmentAngle;
    default: return nullptr;
    }
}

bool KtCtl_DrawingNumber::Init()
{
    // Kind, Icon and Load are virtual and so must be called from here rather than from the
    // constructor, where the derived field's versions could not be reached yet.
    return CreateNumber(kFieldStyle, kFieldFlags, Kind(), Icon(), Shown(Load()), 0, 0, false);
}

void KtCtl_DrawingNumber::UpdateOnChange()
{
    if (ActiveDrawing())
        SetNumber(Shown(Load()), 0, 0, true);
}

void KtCtl_DrawingNumber::ApplyNumber(std::uint32_t, double value)
{
    // The order of the tests matters: Store runs last, with a finite value and an active drawing,
    // and the Store methods use ActiveDrawing() without a null test because of it.
    if (!std::isfinite(value) || !ActiveDrawing() || !Store(value))
        Beep();
    // Reloads after success as well as refusal, so the field shows what was kept and not what was
    // typed. A corner length typed as -3, for example, is stored as 3.
    UpdateOnChange();
}

double KtCtl_PrgNSides::Load() const
{
    KtGePoint3d centre;
    // A regular polygon has as many vertices as sides, so the vertex count serves as the value.
    if (KtDbPoly* poly = EditedPolygon(*this, &centre, nullptr, nullptr))
        return double(poly->VertexCount());
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? double(dwg->PolygonSides()) : double(kPolygonSidesLeast);
}

bool KtCtl_PrgNSides::Store(double value)
{
    // Whole numbers of sides from 3 to 32.
    if (value != std::floor(value) || value < kPolygonSidesLeast || value > kPolygonSidesMost)
        return false;
    // The range test has to come before this cast, since converting a negative or too large double
    // to unsigned is undefined. 6 passes, 6.5 fails because its floor is 6, and 2 and 33 are out
    // of range.
    const unsigned sides = static_cast<unsigned>(value);
    // The side count becomes the drawing's default even when a polygon is being edited, unlike the
    // radius, which goes to one or the other.
    ActiveDrawing()->SetPolygonSides(sides);
    KtGePoint3d centre;
    double radius = 0;
    KtGeAngle angle;
    if (KtDbPoly* poly = EditedPolygon(*this, &centre, &radius, &angle))
        KtRebuildRegularPolygon(GetBar(), ActiveDrawing(), poly, centre, radius, angle, MethodOf(*poly), sides);
    return true;
}

double KtCtl_PrgRadius::Load() const
{
    KtGePoint3d centre;
    double radius = 0;
    KtGeAngle angle;
    if (EditedPolygon(*this, &centre, &radius, &angle))
        return radius;
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? dwg->PolygonRadius() : 0.0;
}

bool KtCtl_PrgRadius::Store(double value)
{
    // Refuses zero and negative values; written this way round, the test would turn NaN back too.
    if (!(value > 0.0))
        return false;
    KtGePoint3d centre;
    double radius = 0;
    KtGeAngle angle;
    // A selected polygon takes the radius; else it is the default.
    if (KtDbPoly* poly = EditedPolygon(*this, &centre, &radius, &angle)) {
        // Only the radius is new. Centre, angle, method and side count are passed back as read
        // from the polygon, because the rebuild takes the full set.
        KtRebuildRegularPolygon(
            GetBar(), ActiveDrawing(), poly, centre, value, angle, MethodOf(*poly), poly->VertexCount());
        return true;
    }
    ActiveDrawing()->SetPolygonRadius(value);
    return true;
}

double KtCtl_CornerLength1::Load() const
{
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? dwg->CornerLength1() : 0.0;
}

bool KtCtl_CornerLength1::Store(double value)
{
    // A negative length is accepted and loses its sign rather than being refused.
    ActiveDrawing()->SetCornerLength1(std::fabs(value));
    return true;
}

double KtCtl_CornerLength2::Load() const
{
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? dwg->CornerLength2() : 0.0;
}

bool KtCtl_CornerLength2::Store(double value)
{
    ActiveDrawing()->SetCornerLength2(std::fabs(value));
    return true;
}

double KtCtl_PrgAngleZ::Load() const
{
    KtGePoint3d centre;
    double radius = 0;
    KtGeAngle angle;
    if (EditedPolygon(*this, &centre, &radius, &angle))
        return double(angle);
    // The angle has no default in the drawing as the radius does, so without an edited polygon it
    // comes from the running command, or is 0 when that is not the centre-and-radius one.
    const KtCmd_PolygonRegCenterRadius* polygon = RunningPolygon();
    return polygon ? double(polygon->Angle()) : 0.0;
}

bool KtCtl_PrgAngleZ::Store(double value)
{
    KtGePoint3d centre;
    double radius = 0;
    KtGeAngle angle;
    // An edited polygon takes precedence over the running command, in the same order as in Load,
    // so the refresh afterwards reads the angle from the place it was written to.
    if (KtDbPoly* poly = EditedPolygon(*this, &centre, &radius, &angle)) {
        KtRebuildRegularPolygon(
            GetBar(), ActiveDrawing(), poly, centre, radius, value, MethodOf(*poly), poly->VertexCount());
        return true;
    }
    KtCmd_PolygonRegCenterRadius* polygon = RunningPolygon();
    if (!polygon)
        return true;
    polygon->SetAngle(KtGeAngle::Normal(value));
    return true;
}


bool KtCtl_PrgCircInsc::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    // Any method other than circumscribe shows as inscribe, and so does having no drawing. An
    // edited polygon's own method then replaces this row.
    const int row = dwg && dwg->PolygonRegMethod() == kPolygonRegCircumscribe ? kRowCircumscribe : kRowInscribe;
    if (!CreateTable(0, kTableCircInsc, row))
        return false;
    UpdateOnChange();
    return true;
}

void KtCtl_PrgCircInsc::UpdateOnChange()
{
    KtGePoint3d centre;
    if (KtDbPoly* poly = EditedPolygon(*this, &centre, nullptr, nullptr))
        SetRow(MethodOf(*poly) == kPolygonRegCircumscribe ? kRowCircumscribe : kRowInscribe);
}

void KtCtl_PrgCircInsc::ApplyRow(int row)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg || (row != kRowCircumscribe && row != kRowInscribe)) {
        UpdateOnChange();
        return;
    }
    // Rows and method numbers differ, so the row is converted before it is stored: row 1 is method
    // 1, while row 0 is kPolygonRegCircumscribe.
    const int method = row == kRowCircumscribe ? kPolygonRegCircumscribe : 1;
    dwg->SetPolygonRegMethod(method);
    KtGePoint3d centre;
    double radius = 0;
    KtGeAngle angle;
    // The new method goes to the rebuild in place of MethodOf, which would still give the old one.
    // The drawing's default has changed by now, whether or not a polygon is edited.
    if (KtDbPoly* poly = EditedPolygon(*this, &centre, &radius, &angle))
        KtRebuildRegularPolygon(GetBar(), dwg, poly, centre, radius, angle, method, poly->VertexCount());
    SetRow(row);
}

bool KtCtl_PrgCenter::Init()
{
    return CreateXYZ(kCentreStyle, kCentreFlags, kCentreKind, kCentreIcon, KtGePoint3d());
}

void KtCtl_PrgCenter::UpdateOnChange()
{
    KtGePoint3d centre;
    if (EditedPolygon(*this, &centre, nullptr, nullptr))
        SetXYZ(centre);
}

void KtCtl_PrgCenter::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtGePoint3d centre;
    double radius = 0;
    KtGeAngle angle;
    KtDbPoly* poly = EditedPolygon(*this, &centre, &radius, &angle);
    // There is no default centre to fall back on, so a point typed without an edited polygon is
    // refused. z is not tested because it is not used.
    if (!poly || !std::isfinite(point.x) || !std::isfinite(point.y)) {
        Beep();
        UpdateOnChange();
        return;
    }
    // The polygon is placed at z 0 whatever was typed: (3, 4, 7) moves the centre to (3, 4, 0).
    KtRebuildRegularPolygon(GetBar(), ActiveDrawing(), poly, KtGePoint3d(point.x, point.y, 0), radius, angle,
        MethodOf(*poly), poly->VertexCount());
    UpdateOnChange();
}

double KtCtl_SegmentLength::Load() const
{
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? dwg->SegmentLength() : 0.0;
}

bool KtCtl_SegmentLength::Store(double value)
{
    // Just zero is refused; a negative length is stored with its sign, unlike the corner lengths.
    if (value == 0.0)
        return false;
    ActiveDrawing()->SetSegmentLength(value);
    return true;
}

double KtCtl_SegmentAngle::Load() const
{
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? double(dwg->SegmentAngle()) : 0.0;
}

bool KtCtl_SegmentAngle::Store(double value)
{
    // The angle is normalised before it is stored, so the refresh in ApplyNumber may show another
    // number than the one typed.
    ActiveDrawing()->SetSegmentAngle(KtGeAngle::Normal(value));
    return true;
}
