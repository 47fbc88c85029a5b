#include "core/draw/KtCmd_PolygonIrregular.h"

#include <cstring>

#include "core/app/KtAppResources.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtProperty.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kZeroStyle = 1e-6;
constexpr unsigned kPolygonKind = 6;

const KtCmdClassRegistrar kRegistration(
    "KtCmd_PolygonIrregular", [] { return static_cast<KtCmd*>(new KtCmd_PolygonIrregular); });

} // namespace

bool KtPolyHasVertexStyle(const KtGePoly& poly)
{
    if (!poly.m_vertices)
        return false;
    for (uint32_t i = 0; i < poly.m_count; ++i) {
        const KtGeVertex& v = poly.m_vertices[i];
        if (KtGe::IsNotZero(v.startWidth, kZeroStyle) || KtGe::IsNotZero(v.endWidth, kZeroStyle)
            || KtGe::IsNotZero(v.bulge, kZeroStyle))
            return true;
    }
    return false;
}

int KtCmd_PolygonIrregular::Init(unsigned wParam, long lParam)
{
    KtRememberDrawMethod(m_commandId);
    InitPolyControls(m_commandId, kPolygonKind);
    m_polyOptions = kPolyOptFreeShape;
    return KtCmd_RubberbandPoly::Init(wParam, lParam);
}

void KtCmd_PolygonIrregular::Start()
{
    SetRubberband(kRbPoly, kRbMovingPoint | kRbClosed);
    SetMsgPrompt(kIdsEnterVertex);
    KtCmd_RubberbandPoly::Start();
}

void KtCmd_PolygonIrregular::SwitchToShapeBuffers(KtEvent* event)
{
    KtGePoint3d pointer;
    const bool known = SwitchInput(event, pointer);
    KtGePoly& poly = m_rubber.poly;
    const uint32_t count = poly.m_count;
    const uint32_t flags = poly.m_flags;
    UsePolyBuffers(kPolyBufShapePoints, kPolyBufShapeVertices);
    if (!poly.m_points || !poly.m_vertices)
        return;
    CAD_ClearVTXBuffer(poly.m_vertices);
    const unsigned room = KtPolyBufferVertices(kPolyBufShapePoints, kPolyBufShapeVertices);
    poly.m_count = count <= room ? count : room;
    poly.m_flags = flags & ~KtGePoly::kHasVertexData;
    if (poly.m_count && known) {
        poly.m_points[poly.m_count] = pointer;
        Unrubberband(event && event->GetView() ? event->GetView() : m_view, 0);
    }
}

void KtCmd_PolygonIrregular::Switch(KtEvent* event)
{
    SwitchToShapeBuffers(event);
}

KtProperty* KtCmd_PolygonIrregular::GetPolyProps(KtEvent*, KtProperty* record)
{
    KtGePoly& poly = m_rubber.poly;
    poly.m_flags = kFreePolygonFlags;
    if (KtPolyHasVertexStyle(poly))
        poly.m_flags |= KtGePoly::kHasVertexData;
    if (!record)
        return nullptr;
    record->SetToDefault(m_dwg);
    return record;
}
