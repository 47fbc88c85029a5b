/*
 * Changes the type of a polyline, either the one the active command is still drawing or one stored
 * in the drawing. For the command only flag bits are swapped in its rubber-band record. An entity
 * is read into a working KtGePoly, its widths, flags, points and bulges are reshaped for the new
 * type, and CAD_EntSetPoly writes it back in one go, so a return before that leaves the entity as
 * it was. The poly edit dialog reaches the same path through a hook that a static object installs.
 */
#include "core/draw/KtPolyControls.h"

#include <cstring>
#include <vector>

#include "core/app/KtAppResources.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/polys/KtPolyEditHooks.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGe.h"
#include "core/util/KtStatus.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The bits a type change replaces on a rubber band; kCircle and kHasVertexData keep what they
// held.
constexpr uint32_t kTypeBits = KtGePoly::kClosed | KtGePoly::kSpline | KtGePoly::kFittedCurve;
constexpr double kZeroWidth = 1e-6;

// The poly flags of types 0 to 8 beside the vertex-data bit.
uint32_t FlagsOfType(int type)
{
    switch (type) {
    case 2:
        return KtGePoly::kClosed;
    case 3:
        return KtGePoly::kCircle | KtGePoly::kHasVertexData;
    case 4:
        return KtGePoly::kClosed | KtGePoly::kCircle | KtGePoly::kHasVertexData;
    case 5:
        return KtGePoly::kSpline;
    case 6:
        return KtGePoly::kSpline | KtGePoly::kClosed;
    case 7:
        return KtGePoly::kFittedCurve;
    case 8:
        return KtGePoly::kFittedCurve | KtGePoly::kClosed;
    default:
        return 0;
    }
}

bool HasBulges(const KtGePoly& poly)
{
    if (!poly.hasVertexData())
        return false;
    for (uint32_t i = 0; i < poly.m_count; ++i)
        if (poly.m_vertices[i].hasBulge())
            return true;
    return false;
}

// The refusal's message; the edit bar shows the poly's own type again.
void Refuse(unsigned message)
{
    CAD_MsgDispatch(kMsgWarning | CADMSG_BOX, static_cast<int>(message));
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->NotifyOfChange();
}

} // namespace

void SetPolyType(KtView* view, int type, KtDbEntity* entity, bool transaction, KtControlBarFace* bar)
{
    if (type < 0 || type > 8)
        return;
    KtCmdHost& host = KtGetCmdHost();
    if (!entity) {
        KtCmd* command = host.ActiveCommand();
        if (!command)
            return;
        const int id = command->GetCommandID();
        if (id != kCmdCurveFitted && id != kCmdCurveSpline && id != kCmdPolylineSingle && id != kCmdPolygonIrregular)
            return;
        KtGePoly& poly = command->RubberbandGeometry().poly;
        poly.m_flags = (poly.m_flags & ~kTypeBits) | (FlagsOfType(type) & kTypeBits);
        return;
    }
    auto* target = dynamic_cast<KtDbPoly*>(entity);
    KtDwg* dwg = view ? host.DrawingOf(view) : nullptr;
    if (!target || !dwg)
        return;
    const int current = KtDbPoly::PolyFlagToType(target->PolyFlags());
    if (current == type)
        return;
    const unsigned room = KtPolyBufferVertices(kPolyBufShapePoints, kPolyBufShapeVertices);
    if (room == 0)
        return;
    KtGePoly poly;
    // A poly longer than the work buffers (read from a file, or drawn
    // before MaxVertices was lowered) is copied into arrays of its own
    // size: the entity copies all its vertices, whatever room there is.
    std::vector<KtGePoint3d> ownPoints;
    std::vector<KtGeVertex> ownVertices;
    const uint32_t count = target->VertexCount();
    if (count > room) {
        ownPoints.resize(size_t(count) + 1);
        ownVertices.resize(size_t(count) + 1);
        poly.m_points = ownPoints.data();
        poly.m_vertices = ownVertices.data();
    } else {
        poly.m_points = static_cast<KtGePoint3d*>(CAD_AppGetBufPtr(kPolyBufShapePoints));
        poly.m_vertices = static_cast<KtGeVertex*>(CAD_AppGetBufPtr(kPolyBufShapeVertices));
        // The shared buffer can hold values from an earlier use, and the code below sets single
        // fields such as a bulge, so the others start from zero.
        std::memset(static_cast<void*>(poly.m_vertices), 0, sizeof(KtGeVertex) * (room + 1));
    }
    poly.m_count = count;
    if (!target->GetPOLY(poly) || poly.m_count == 0 || poly.m_count != count)
        return;
    // Read now, because the flags are reset before the switch.
    const bool wasOpen = !poly.isClosed();
    double width = 0;
    // Types 1 to 4 can carry a width per vertex; if it is the same throughout, it is also put in
    // m_width, where the curve branch below looks for it.
    if (current >= 1 && current <= 4) {
        if (poly.hasVertexData() && poly.isConstWidth(&width))
            poly.m_width = width;
    } else if (current >= 5 && (type == 1 || type == 2)) {
        // A curve's one width becomes every vertex's.
        if (KtGe::IsNotZero(poly.m_width, kZeroWidth)) {
            for (uint32_t i = 0; i < poly.m_count; ++i)
                poly.m_vertices[i].setWidth(poly.m_width);
            poly.m_flags |= KtGePoly::kHasVertexData;
        }
    }
    // Drops the type bits, so each case adds just its own and types 0 and 1 need nothing more.
    poly.m_flags &= KtGePoly::kHasVertexData;
    const uint32_t n = poly.m_count;
    const bool bulges = HasBulges(poly);
    switch (type) {
    case 2:
        // Without a bulge, two points or A, B, A would close into a line running back on itself;
        // with one they can enclose an area.
        if ((n == 2 && !bulges) || (n == 3 && poly.m_points[0].isEqualTo(poly.m_points[2]) && !bulges) || n < 2) {
            Refuse(kIdsNotEnoughPointsToCreatePolygon);
            return;
        }
        poly.m_flags |= KtGePoly::kClosed;
        // A repeated first point would make the closing edge zero long, so the points A, B, C, A
        // become a closed A, B, C.
        if (poly.m_count > 2 && poly.m_points[poly.m_count - 1].isEqualTo(poly.m_points[0]))
            --poly.m_count;
        if (wasOpen && poly.hasVertexData() && poly.m_count >= 2) {
            KtGeVertex& closing = poly.m_vertices[poly.m_count - 1];
            closing.startWidth = poly.m_vertices[poly.m_count - 2].endWidth;
            closing.endWidth = poly.m_vertices[0].startWidth;
            closing.bulge = 0;
        }
        break;
    case 3:
    case 4:
        if (n < 2)
            return;
        poly.m_flags |= FlagsOfType(type);
        // A bulge is the tangent of a quarter of the swept angle, so 1 is a half circle and two of
        // them make the full one. Vertex 1 is written here, hence the two-point minimum.
        poly.m_vertices[0].bulge = 1;
        poly.m_vertices[1].bulge = 1;
        break;
    case 5:
    case 7:
        if (n <= 2) {
            Refuse(kIdsNotEnoughPointsToCreateCurve);
            return;
        }
        poly.m_flags |= FlagsOfType(type);
        break;
    case 6:
    case 8:
        // A, B, A has just two distinct points once closed; the open curves above accept it.
        if (n < 3 || (n == 3 && poly.m_points[0].isEqualTo(poly.m_points[2]))) {
            Refuse(kIdsNotEnoughPointsToCreateCurve);
            return;
        }
        poly.m_flags |= FlagsOfType(type);
        break;
    default:
        break;
    }
    KtDwgAddDrawing add(*dwg);
    // Opened only after the refusals are past, so a refused change opens no transaction.
    if (transaction && bar)
        bar->BeginTransaction(entity, nullptr);
    CAD_EntSetPoly(&add, entity, &poly);
    if (transaction && bar)
        bar->EndTransaction(entity, nullptr);
}

namespace {

// The polyline's edit dialog changes a poly's type as the type controls do.
bool ChangePolyTypeForEditDialog(KtView* view, int type, KtDbEntity* entity)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!poly)
        return false;
    SetPolyType(view, type, entity, false);
    // SetPolyType returns nothing, so success is read back from the entity; a poly already of that
    // type also counts as true.
    return KtDbPoly::PolyFlagToType(poly->PolyFlags()) == type;
}

// Registers the hook at program start and clears it at exit; copying is deleted because a copy's
// destructor would clear the hook too early.
struct KtPolyTypeHookInstall {
    KtPolyTypeHookInstall() { KtGetPolyEditHooks().setPolyType = &ChangePolyTypeForEditDialog; }
    ~KtPolyTypeHookInstall() { KtGetPolyEditHooks().setPolyType = nullptr; }
    KtPolyTypeHookInstall(const KtPolyTypeHookInstall&) = delete;
    KtPolyTypeHookInstall& operator=(const KtPolyTypeHookInstall&) = delete;
} g_polyTypeHook;

} // namespace
