/*
 * Sets up the vertex-by-vertex polyline on top of KtCmd_RubberbandPoly, which is left to handle
 * the clicks, and supplies the vertex limit, start width and input state that related commands
 * share. Slots 0 to m_count - 1 of the poly hold the entered vertices, and slot m_count holds the
 * moving pointer. Switch refills that slot after a change of drawing kind, and DrawRubberbandUser
 * draws up to it.
 */
#include "core/draw/KtCmd_PolylineSingle.h"

#include <cmath>

#include "core/app/KtAppResources.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtProperty.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kZeroWidth = 1e-6;
constexpr unsigned kPolylineKind = 4;
// The user rubber band of a derived command: the whole polyline.
constexpr uint32_t kRbWhole = 0x10000000;
constexpr unsigned kXorPoly = 0x10000080;

const KtCmdClassRegistrar kRegistration(
    "KtCmd_PolylineSingle", [] { return static_cast<KtCmd*>(new KtCmd_PolylineSingle); });

} // namespace

unsigned KtFreePolyMaximum()
{
    const int32_t setting = KtIni::GetIndex(kMaxVertices);
    // A setting of zero or less gives a limit of 0, not an unlimited one. Larger settings are
    // capped by the buffers: 5000 with room for 2000 gives 2000.
    const unsigned wanted = setting > 0 ? static_cast<unsigned>(setting) : 0u;
    const unsigned room = KtPolyBufferVertices(kPolyBufInputPoints, kPolyBufInputVertices);
    return wanted < room ? wanted : room;
}

KtProperty* KtPolyStartWidthProps(KtDwg* dwg, KtGePoly& poly, KtProperty* record)
{
    if (!record || !dwg)
        return nullptr;
    record->SetToDefault(dwg);
    const double width = dwg->SegmentStartWidth();
    // A width that is no number is no width.
    if (!(poly.m_flags & KtGePoly::kHasVertexData) && std::isfinite(width) && KtGe::IsNotZero(width, kZeroWidth)
        && poly.m_vertices) {
        for (uint32_t i = 0; i < poly.m_count; ++i) {
            poly.m_vertices[i].startWidth = width;
            poly.m_vertices[i].endWidth = width;
        }
        // The flag marks the widths as present, so a second call for the same poly leaves them
        // alone, as it does vertex data that was there before.
        poly.m_flags |= KtGePoly::kHasVertexData;
    }
    return record;
}

int KtCmd_PolylineSingle::Init(unsigned wParam, long lParam)
{
    KtRememberDrawMethod(m_commandId);
    InitPolyControls(m_commandId, kPolylineKind);
    m_polyOptions = kPolyOptFreeShape;
    return KtCmd_RubberbandPoly::Init(wParam, lParam);
}

void KtCmd_PolylineSingle::Start()
{
    SetRubberband(kRbPoly, kRbMovingPoint);
    SetMsgPrompt(kIdsEnterVertex);
    KtCmd_RubberbandPoly::Start();
}

void KtCmd_PolylineSingle::Move(KtEvent* event)
{
    // The hint about deleting the last vertex appears only once there is a vertex to delete.
    SetMsgPrompt(m_rubber.poly.m_count ? kIdsEnterVertexDELETEDeleteLastVertex : kIdsEnterVertex);
    KtCmd_RubberbandPoly::Move(event);
}

bool KtCmd_PolylineSingle::SwitchInput(KtEvent* event, KtGePoint3d& pointer)
{
    const unsigned entered = m_rubber.poly.m_count;
    EnableLBUp(1);
    // Until a vertex is entered there is no band to follow the pointer, so moves stay off.
    EnableMove(entered ? 1 : 0);
    SetMaxSave(KtFreePolyMaximum());
    SetMsgPrompt(kIdsEnterVertex);
    InitKeyFlags();
    KtView* view = event && event->GetView() ? event->GetView() : m_view;
    int x = 0, y = 0;
    // The input settings above are already in force when this fails; false only means that the
    // pointer's position is unknown.
    if (!view || !KtGetCmdHost().CursorPosition(view, x, y))
        return false;
    view->MapXYZ_DCtoWC(CPoint(x, y), pointer, 0);
    return std::isfinite(pointer.x) && std::isfinite(pointer.y) && std::isfinite(pointer.z);
}

void KtCmd_PolylineSingle::Switch(KtEvent* event)
{
    EnableLBDown(1);
    EnableLBDrag(0);
    KtGePoint3d pointer;
    const bool known = SwitchInput(event, pointer);
    KtGePoly& poly = m_rubber.poly;
    if (poly.m_count && poly.m_points) {
        // Puts the cursor's present position in the pointer slot, so the band does not run to
        // where it was before the switch. When the position is unknown, the old point stays.
        if (known && poly.m_count <= m_maxPoints)
            poly.m_points[poly.m_count] = pointer;
        Rubberband(event && event->GetView() ? event->GetView() : m_view, 0);
    }
}

int KtCmd_PolylineSingle::DrawRubberbandUser(KtDC* dc, uint32_t flags, void*)
{
    const KtGePoly& own = m_rubber.poly;
    if (!dc || !own.m_points || own.m_count == 0)
        return 0;
    // Working on a copy lets the count include the pointer without adding it to the entered
    // vertices.
    KtGePoly poly = own; // shares the points
    poly.m_count = own.m_count + 1; // the pointer vertex too
    // DrawPoly draws the segments that end at start or later.
    unsigned start = 0;
    // With 3 entered vertices the copy has 4 and start is 3, so only the segment from the last
    // vertex to the pointer is drawn. With kRbWhole, or a single vertex, drawing starts at 0.
    if (!(flags & kRbWhole) && own.m_count >= 2)
        start = poly.m_count - 1;
    dc->DrawPoly(poly, poly.m_flags, start, kXorPoly);
    return 1;
}

KtProperty* KtCmd_PolylineSingle::GetPolyProps(KtEvent*, KtProperty* record)
{
    return KtPolyStartWidthProps(m_dwg, m_rubber.poly, record);
}
