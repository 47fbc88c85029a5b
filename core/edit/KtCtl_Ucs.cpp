/*
 * Runs the input-bar fields that change the active drawing's user coordinate system and its
 * extrusion thickness. A UCS entry is turned into a complete new matrix and passed to KtUcsApply;
 * when that returns false, the views are not redrawn from here. With AbsoluteUCSChanges off the
 * change is multiplied on the right, so it acts in the axes of the current UCS. The thickness
 * field works apart from this: it writes the drawing's variable, then the curve on the edit bar.
 * No control keeps a drawing pointer, so each call looks up the active one.
 */
#include "core/edit/KtCtl_Ucs.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtCmd_Ucs.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblUCS.h"
#include "core/tables/KtUCS.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtStatus.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// How the fields are made.
constexpr std::uint32_t kTableStyle = 0x2000;
constexpr std::uint32_t kTableFlags = 36;
constexpr std::uint32_t kFieldStyle = 0x2800;
constexpr std::uint32_t kRotateXStyle = 0x3800;
constexpr std::uint32_t kRotateStyle = 0x1800;
constexpr std::uint32_t kThreeNumbers = 0x80;
constexpr std::uint32_t kOneNumber = 8;
constexpr std::int32_t kFormatCoordinate = 0x20508;
constexpr std::int32_t kFormatAngle = 0x30103;
constexpr std::int32_t kFormatLength = 0x4020103;
// Label texts of the command-string library.
constexpr int kLabelOrigin = 634;
constexpr int kLabelRotateX = 3212;
constexpr int kLabelRotate = 3207;
constexpr int kLabelThickness = 1725;
// The source of the commands the controls send.
constexpr int kSourceControl = 5;

// Can be null, so callers test it: the apply methods then return at once, and the Init methods
// that use it show zeros.
KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// A missing application object counts as 2D, which leaves the X and Y rotations greyed.
bool ThreeD()
{
    const KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

void RedrawViews() { KtGetCmdHost().CommandSend(kCmdRedrawAll, kSourceControl, 0, 0); }

// One bad coordinate is enough to refuse the point: in the relative case the matrix product would
// spread a NaN to all three coordinates of the new origin.
bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// An index other than 0 or 1 gives Z; the three rotation classes pass 0, 1 and 2.
const AcGeVector3d& Axis(int axis)
{
    return axis == 0 ? AcGeVector3d::kXAxis : axis == 1 ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis;
}

// The curve kinds that carry a thickness: line, arc, circle, the polyline
// kinds and the ellipse.
bool HasThickness(std::int32_t type) { return (type >= 1 && type <= 7) || type == 18; }

// Tries the concrete classes in turn and returns false, with nothing changed, for an entity of
// another kind.
bool SetThickness(KtDbEntity& entity, double t)
{
    if (auto* line = dynamic_cast<KtDbLine*>(&entity))
        line->setThickness(t);
    else if (auto* arc = dynamic_cast<KtDbArc*>(&entity))
        arc->setThickness(t);
    else if (auto* circle = dynamic_cast<KtDbCircle*>(&entity))
        circle->setThickness(t);
    else if (auto* ellipse = dynamic_cast<KtDbEllipse*>(&entity))
        ellipse->setThickness(t);
    else if (auto* poly = dynamic_cast<KtDbPoly*>(&entity))
        poly->setThickness(t);
    else
        return false;
    return true;
}

// The reading twin of SetThickness: a class added to one chain belongs in the other too. t is
// written only when the result is true.
bool Thickness(const KtDbEntity& entity, double& t)
{
    if (auto* line = dynamic_cast<const KtDbLine*>(&entity))
        t = line->thickness();
    else if (auto* arc = dynamic_cast<const KtDbArc*>(&entity))
        t = arc->thickness();
    else if (auto* circle = dynamic_cast<const KtDbCircle*>(&entity))
        t = circle->thickness();
    else if (auto* ellipse = dynamic_cast<const KtDbEllipse*>(&entity))
        t = ellipse->thickness();
    else if (auto* poly = dynamic_cast<const KtDbPoly*>(&entity))
        t = poly->thickness();
    else
        return false;
    return true;
}

// The curve with a thickness that the edit bar edits; null for none.
KtDbEntity* EditedCurve()
{
    const KtControlBarFace* bar = KtEditBarFace();
    KtDbEntity* entity = bar ? bar->GetEntity() : nullptr;
    return entity && HasThickness(entity->GetTYPE()) ? entity : nullptr;
}

} // namespace

// ---- The UCS table ---------------------------------------------------------------------------

bool KtCtl_UcsTable::Init() { return CreateTable(kTableStyle, kTableFlags, kTblIdUserCoordinateSystem, 0, 0); }

void KtCtl_UcsTable::ApplyRow(int row)
{
    KtDwg* dwg = ActiveDrawing();
    auto* table = dwg ? dynamic_cast<KtTbl_UCS*>(dwg->GetUCSPtr()) : nullptr;
    // The range test also covers an empty table, where a count of 0 refuses every row.
    if (!table || row < 0 || row >= table->GetCount())
        return;
    // A nonzero id marks a preset, whose matrix is computed from the id; with 0 the row supplies
    // its own stored matrix.
    const int id = table->MapRowToID(row);
    KtGeMatrix3d matrix;
    if (id) {
        KtUCS preset;
        preset.SetPreset(id);
        matrix = preset.GetMatrix();
        // The preset is read in the axes of the current UCS, so choosing the same one twice turns
        // the UCS twice. World and View skip the product and replace the UCS as they are.
        if (!dwg->Variables().AbsoluteUCSChanges && id != kUCSIdWorld && id != kUCSIdView)
            matrix = KtGeMatrix3d(dwg->UCS() * matrix);
    } else {
        matrix = table->GetRowMatrix(row);
    }
    if (!KtUcsApply(*dwg, matrix))
        return;
    KtUcsBarAfterChange();
}

// ---- The origin ------------------------------------------------------------------------------

bool KtCtl_UcsOrigin::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    const AcGeVector3d t = dwg ? dwg->UCS().translation() : AcGeVector3d();
    return CreateNumber(kFieldStyle, kThreeNumbers, kFormatCoordinate, kLabelOrigin, t.x, t.y, t.z, false);
}

void KtCtl_UcsOrigin::UpdateOnChange()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // In relative mode the field holds an offset still to be applied, not a position, so it goes
    // back to zeros.
    const AcGeVector3d t = dwg->Variables().AbsoluteUCSChanges ? dwg->UCS().translation() : AcGeVector3d();
    SetNumber(t.x, t.y, t.z, true);
}

void KtCtl_UcsOrigin::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    if (!Finite(point)) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        UpdateOnChange();
        return;
    }
    // Example: the UCS origin is (10, 0, 0), its axes are turned 90 degrees about Z, and (5, 0, 0)
    // is entered. The absolute case puts the origin at (5, 0, 0); the relative case moves it 5
    // along the UCS's X, which is the world's Y, to (10, 5, 0).
    KtGeMatrix3d matrix = dwg->UCS();
    if (dwg->Variables().AbsoluteUCSChanges) {
        // Column 3 of the matrix is the translation; writing only that column keeps the directions
        // of the axes.
        matrix(0, 3) = point.x;
        matrix(1, 3) = point.y;
        matrix(2, 3) = point.z;
    } else {
        matrix = KtGeMatrix3d(matrix * AcGeMatrix3d::translation(AcGeVector3d(point.x, point.y, point.z)));
    }
    if (KtUcsApply(*dwg, matrix))
        RedrawViews();
    // Both updates run even when the matrix was not applied, so the field ends up showing the
    // drawing's own origin, or zeros in relative mode, and not the rejected entry.
    UpdateUcsBarOrigin();
    UpdateOnChange();
}

// ---- The rotations ---------------------------------------------------------------------------

KtCtl_UcsRotateX::KtCtl_UcsRotateX() : KtCtl_UcsRotate(kId, 0, kRotateXStyle, kLabelRotateX) {}
KtCtl_UcsRotateY::KtCtl_UcsRotateY() : KtCtl_UcsRotate(kId, 1, kRotateStyle, kLabelRotate) {}
KtCtl_UcsRotateZ::KtCtl_UcsRotateZ() : KtCtl_UcsRotate(kId, 2, kRotateStyle, kLabelRotate) {}

bool KtCtl_UcsRotate::Init()
{
    if (!CreateNumber(m_style, kOneNumber, kFormatAngle, m_label, 0, 0, 0, false))
        return false;
    // Sets the greyed state at creation, without waiting for the first change notice.
    UpdateOnChange();
    return true;
}

void KtCtl_UcsRotate::UpdateOnChange() { Enable(m_axis == 2 || ThreeD()); }

void KtCtl_UcsRotate::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // The limit holds for both directions, and the limit itself is still accepted. A NaN compares
    // false with any limit, so the finiteness test is needed beside the range test.
    if (!std::isfinite(value) || std::fabs(value) > kUcsAngleLimit) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        SetNumber(0, 0, 0, true);
        return;
    }
    const KtGeMatrix3d ucs = dwg->UCS();
    KtGeMatrix3d matrix;
    if (dwg->Variables().AbsoluteUCSChanges) {
        // The world rotation is centred on the UCS origin so that the origin stays put. With the
        // origin at (10, 0, 0), a quarter turn about Z about the world's zero would carry it to
        // (0, 10, 0).
        const AcGePoint3d origin = AcGePoint3d::kOrigin + ucs.translation();
        matrix = KtGeMatrix3d(AcGeMatrix3d::rotation(value, Axis(m_axis), origin) * ucs);
    } else {
        // On the right, the rotation happens inside the UCS before its translation is added, so
        // the origin stays fixed without naming a centre.
        matrix = KtGeMatrix3d(ucs * AcGeMatrix3d::rotation(value, Axis(m_axis)));
    }
    if (KtUcsApply(*dwg, matrix))
        RedrawViews();
}

// ---- The extrusion thickness -----------------------------------------------------------------

bool KtCtl_ExtrusionThickness::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!CreateNumber(kFieldStyle, kOneNumber, kFormatLength, kLabelThickness, dwg ? dwg->disExtrude() : 0, 0, 0,
                      false))
        return false;
    // The field starts with the drawing's disExtrude; this puts the edited curve's own thickness
    // over it when there is one.
    UpdateOnChange();
    return true;
}

void KtCtl_ExtrusionThickness::UpdateOnChange()
{
    // Without a suitable curve the field keeps what it shows.
    double t = 0;
    if (const KtDbEntity* curve = EditedCurve(); curve && Thickness(*curve, t))
        SetNumber(t, 0, 0, true);
}

void KtCtl_ExtrusionThickness::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    if (!std::isfinite(value)) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        // The drawing's value comes first as the fallback; UpdateOnChange then replaces it with
        // the curve's thickness if the edit bar shows a curve.
        SetNumber(dwg->disExtrude(), 0, 0, true);
        UpdateOnChange();
        return;
    }
    // The drawing's variable is set even when no curve is being edited.
    dwg->SetdisExtrude(value);
    KtDbEntity* curve = EditedCurve();
    if (!curve)
        return;
    // Read once, so that the Erase before the change and the rendering after it stay paired. With
    // automatic redraw on, neither is called here.
    const bool autoRedraw = dwg->AutoRedraw() != 0;
    if (!autoRedraw)
        curve->Erase();
    KtControlBarFace* bar = KtEditBarFace();
    // The transaction must open before the thickness changes and close after it, so that the edit
    // is one undoable step. The bar needs no null test, as EditedCurve found the curve through it.
    bar->BeginTransaction(curve, nullptr);
    SetThickness(*curve, value);
    bar->EndTransaction(curve, nullptr);
    if (!autoRedraw)
        curve->RenderAllPanes(0);
}

// ---- The factory -----------------------------------------------------------------------------

namespace {

// A new control needs both its class name in this list and a case in KtUcsControlObject.
const char* const kUcsControlClasses[] = {"KtCtl_UcsTable", "KtCtl_UcsOrigin", "KtCtl_UcsRotateX",
    "KtCtl_UcsRotateY", "KtCtl_UcsRotateZ", "KtCtl_ExtrusionThickness"};
const KtCtlClassRegistrar kRegistration(kUcsControlClasses, KtUcsControlObject);

} // namespace

// Each call allocates a new control and keeps no pointer to it here.
KtCtl* KtUcsControlObject(int id)
{
    switch (id) {
    case KtCtl_UcsTable::kId: return new KtCtl_UcsTable;
    case KtCtl_UcsOrigin::kId: return new KtCtl_UcsOrigin;
    case KtCtl_UcsRotateX::kId: return new KtCtl_UcsRotateX;
    case KtCtl_UcsRotateY::kId: return new KtCtl_UcsRotateY;
    case KtCtl_UcsRotateZ::kId: return new KtCtl_UcsRotateZ;
    case KtCtl_ExtrusionThickness::kId: return new KtCtl_ExtrusionThickness;
    default: return nullptr;
    }
}
