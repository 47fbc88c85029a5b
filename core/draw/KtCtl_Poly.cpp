/*
 * Puts polyline widths, the segment bulge and the poly type on the edit bar and carries a typed
 * value or picked row to the active drawing's variables, to the running command's rubber band or
 * notice and, for the polyline width and the types, to the poly the bar edits. A static registrar
 * ties the class names to one factory, which builds a control from its id. Init fills a control
 * from the drawing, UpdateOnChange puts the edited poly's value in its place, and the Apply
 * methods take the user's change. The controls add no fields of their own, so drawing, command and
 * poly are looked up afresh on each call.
 */
#include "core/draw/KtCtl_Poly.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtDbEntities.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr uint32_t kOneNumber = 0x20;
constexpr uint32_t kTwoNumbers = 0x10;
// The command notice of a new poly type.
constexpr int kCmdPolyTypeChanged = 90;
constexpr unsigned kPolyTypeNotice = 29;
constexpr uint32_t kTypeScalar = 0x00010103;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

KtCmd* ActiveCommand() { return KtGetCmdHost().ActiveCommand(); }

void EraseRubberband()
{
    // The view comes from the command itself, not from the host's active view. With no command
    // running there is no band to erase.
    if (KtCmd* command = ActiveCommand())
        command->Unrubberband(command->GetView(), kRbMovingPoint);
}

void DrawRubberband()
{
    if (KtCmd* command = ActiveCommand())
        command->Rubberband(command->GetView(), kRbMovingPoint);
}

KtDbPoly* EditedPoly(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    // The cast gives null for a bar without an entity as well as for an entity of another class,
    // so callers need just one null test.
    return bar ? dynamic_cast<KtDbPoly*>(bar->GetEntity()) : nullptr;
}

// The row of the open-type list that shows a poly type.
int OpenRowOfType(int type)
{
    // Five rows stand for the types 0 to 8, so some types share a row: 3 and 4 both show as row 2,
    // 7 and 8 as row 4. Types 1 and 2, and a number outside the range, fall to row 1.
    switch (type) {
    case 0:
        return 0;
    case 3:
    case 4:
        return 2;
    case 5:
    case 6:
        return 3;
    case 7:
    case 8:
        return 4;
    default:
        return 1;
    }
}

// The common step of both type lists: the type to the command's polyline
// or the edited poly, then the variable and the running command.
void ApplyType(KtCtlTable& control, int type)
{
    KtCmdHost& host = KtGetCmdHost();
    KtDbPoly* edited = EditedPoly(control);
    // edited is null when the bar holds no poly. The type is still passed on for the active view
    // and the running command is still told; just the entity update below is left out. Both
    // callers store their row in the drawing after this returns.
    SetPolyType(host.ActiveView(), type, edited, true, control.GetBar());
    if (KtDwg* dwg = host.DrawingOf(host.ActiveView()); edited && dwg && dwg->Entities())
        dwg->Entities()->EditBarUpdate(edited, 0);
    if (KtCmd* command = ActiveCommand())
        command->Command(kCmdPolyTypeChanged, kPolyTypeNotice, type);
}

const char* const kPolyControlClasses[] = {"KtCtl_PolyWidth", "KtCtl_SegWidth", "KtCtl_SegBulge",
    "KtCtl_PolyTypeOpen", "KtCtl_PolyTypeOpenClose"};
// Being at namespace scope, this registers the five names during static initialisation. A further
// control needs its name in the array and a case in the factory.
const KtCtlClassRegistrar kRegistration(kPolyControlClasses, KtPolyControlObject);

} // namespace

KtCtl* KtPolyControlObject(int id)
{
    switch (id) {
    case KtCtl_PolyWidth::kId:
        return new KtCtl_PolyWidth;
    case KtCtl_SegWidth::kId:
        return new KtCtl_SegWidth;
    case KtCtl_SegBulge::kId:
        return new KtCtl_SegBulge;
    case KtCtl_PolyTypeOpen::kId:
        return new KtCtl_PolyTypeOpen;
    case KtCtl_PolyTypeOpenClose::kId:
        return new KtCtl_PolyTypeOpenClose;
    default:
        return nullptr;
    }
}

// ---- KtCtl_PolyWidth ----

bool KtCtl_PolyWidth::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!CreateNumber(0, kOneNumber, static_cast<int32_t>(kTypeLength), 0, dwg ? dwg->SegmentStartWidth() : 0.0, 0, 0,
            false))
        return false;
    // The drawing's default is already in the field; the width of an edited poly now replaces it.
    // Without such a poly the default stays.
    UpdateOnChange();
    return true;
}

void KtCtl_PolyWidth::UpdateOnChange()
{
    KtDbPoly* poly = EditedPoly(*this);
    if (!poly)
        return;
    const int type = KtDbPoly::PolyFlagToType(poly->PolyFlags());
    // Types 5 to 8, and a poly without vertex data, are shown with the single width of the whole
    // poly. The others need their vertices compared.
    const bool curve = type >= 5 && type <= 8;
    if (curve || !(poly->PolyFlags() & KtGePoly::kHasVertexData)) {
        SetNumber(poly->Width(), 0, 0, true);
        return;
    }
    // The one width all segments share; the field stays as it is else.
    std::vector<KtGePoint3d> points(poly->VertexCount() + 1);
    // The record only points into these two vectors, so they must live as long as it is used.
    // m_count carries their size, one more than the vertex count.
    std::vector<KtGeVertex> vertices(points.size());
    KtGePoly record;
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    record.m_count = static_cast<uint32_t>(points.size());
    double width = 0;
    if (poly->GetPOLY(record) && record.isConstWidth(&width))
        SetNumber(width, 0, 0, true);
}

void KtCtl_PolyWidth::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg || !std::isfinite(value)) {
        UpdateOnChange();
        return;
    }
    // The sign is dropped, so -2.5 gives a width of 2.5. NaN and infinity were turned back above
    // and reach neither the drawing nor the vertices.
    const double width = std::fabs(value);
    // The band comes off while the drawing still holds the widths it was drawn with; the redraw at
    // the end uses the new ones.
    EraseRubberband();
    dwg->SetSegmentStartWidth(width);
    dwg->SetSegmentEndWidth(width);
    if (KtDbPoly* poly = EditedPoly(*this)) {
        KtGePoly record;
        std::vector<KtGePoint3d> points(poly->VertexCount() + 1);
        std::vector<KtGeVertex> vertices(points.size());
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        record.m_count = static_cast<uint32_t>(points.size());
        if (poly->GetPOLY(record)) {
            record.m_width = width;
            // For a curve just m_width is set. Other polys also get the width in each vertex, and
            // the flag marks that data as present; without it UpdateOnChange would read Width()
            // instead of the vertices.
            if (poly->Type() != KtDbPoly::kTypeCurve) {
                for (uint32_t i = 0; i < record.m_count; ++i)
                    record.m_vertices[i].setWidth(width);
                record.m_flags |= KtGePoly::kHasVertexData;
            }
            // GetBar() can't be null here, since the poly was found through it. The transaction
            // opens after GetPOLY has succeeded, so a failed read leaves the poly untouched.
            GetBar()->BeginTransaction(poly, nullptr);
            poly->SetPOLY(record);
            GetBar()->EndTransaction(poly, nullptr);
        }
    }
    DrawRubberband();
}

// ---- KtCtl_SegWidth ----

bool KtCtl_SegWidth::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    return CreateNumber(0, kTwoNumbers, static_cast<int32_t>(kTypeLength), 0, dwg ? dwg->SegmentStartWidth() : 0.0,
        dwg ? dwg->SegmentEndWidth() : 0.0, 0, dwg && dwg->ConstrainSegWidth() == 1);
}

void KtCtl_SegWidth::ApplyXYZ(std::uint32_t, const KtGePoint3d& widths)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg || !std::isfinite(widths.x) || !std::isfinite(widths.y))
        return;
    dwg->SetSegmentStartWidth(widths.x);
    dwg->SetSegmentEndWidth(widths.y);
    // Equal widths switch the constraint on and unequal ones switch it off: 0.5 and 0.5 store 1,
    // 0.5 and 0.25 store 0.
    dwg->SetConstrainSegWidth(KtGe::IsEqualTo(widths.x, widths.y) ? 1 : 0);
    DrawRubberband();
}

void KtCtl_SegWidth::SetConstrained(bool on)
{
    if (KtDwg* dwg = ActiveDrawing())
        dwg->SetConstrainSegWidth(on ? 1 : 0);
}

// ---- KtCtl_SegBulge ----

bool KtCtl_SegBulge::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    return CreateNumber(0, kOneNumber, static_cast<int32_t>(kTypeScalar), 0, dwg ? dwg->SegmentBulge() : 0.0, 0, 0,
        false);
}

void KtCtl_SegBulge::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    const double limit = KtIni::GetNumber(kMaxBulge);
    // The limit itself is allowed: with a MaxBulge of 2, both 2 and -2 are stored and 2.5 is
    // refused. NaN needs the isfinite test, because it compares false with both bounds.
    if (!std::isfinite(value) || value > limit || value < -limit) {
        char high[64] = "", low[64] = "";
        CAD_FmtNumber(kTypeScalar, 0, limit, high, sizeof high);
        CAD_FmtNumber(kTypeScalar, 0, -limit, low, sizeof low);
        CAD_MsgDispatch(kMsgWarning | CADMSG_BOX, static_cast<int>(kIdsTheBulgeMustBeLessThanOr), high, low);
        SetNumber(dwg->SegmentBulge(), 0, 0, true);
    } else {
        dwg->SetSegmentBulge(value);
    }
    EraseRubberband();
    DrawRubberband();
}

// ---- KtCtl_PolyTypeOpen ----

bool KtCtl_PolyTypeOpen::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!CreateTable(0, kTablePolyTypeOpen, dwg ? dwg->PolyTypeOpen() : 1))
        return false;
    UpdateOnChange();
    return true;
}

void KtCtl_PolyTypeOpen::UpdateOnChange()
{
    if (KtDbPoly* poly = EditedPoly(*this))
        SetRow(OpenRowOfType(KtDbPoly::PolyFlagToType(poly->PolyFlags())));
}

void KtCtl_PolyTypeOpen::ApplyRow(int row)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg || row < 0 || row > 4) {
        UpdateOnChange();
        return;
    }
    // A row here is not a type number, so it is translated for the command and the poly. The
    // drawing keeps the row itself, which Init hands back to CreateTable unchanged.
    ApplyType(*this, PolyTypeOpenRowToType(row));
    dwg->SetPolyTypeOpen(row);
    SetRow(row);
}

// ---- KtCtl_PolyTypeOpenClose ----

bool KtCtl_PolyTypeOpenClose::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!CreateTable(0, kTablePolyTypeOpenClose, dwg ? dwg->PolyTypeOpenClose() : 1))
        return false;
    UpdateOnChange();
    return true;
}

void KtCtl_PolyTypeOpenClose::UpdateOnChange()
{
    if (KtDbPoly* poly = EditedPoly(*this))
        SetRow(KtDbPoly::PolyFlagToType(poly->PolyFlags()));
}

void KtCtl_PolyTypeOpenClose::ApplyRow(int row)
{
    KtDwg* dwg = ActiveDrawing();
    // This list has one row for each type from 0 to 8, so row and type are the same number and
    // need no mapping in either direction. Type 6 is row 6 here but row 3 in the shorter list.
    if (!dwg || row < 0 || row > 8) {
        UpdateOnChange();
        return;
    }
    ApplyType(*this, row);
    dwg->SetPolyTypeOpenClose(row);
    SetRow(row);
}
