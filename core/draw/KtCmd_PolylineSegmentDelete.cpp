/*
 * Turns a click into the removal of one polyline segment. LBUp finds the entity under the pointer,
 * checks that it is a polyline, looks up the segment at the snapped point and passes its index to
 * the polyline in a grip, so the entity itself changes its geometry. The class keeps no state of
 * its own between clicks.
 */
#include "core/draw/KtCmd_PolylineSegmentDelete.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Draw.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned long kSnapPlain = 0x120000;
constexpr unsigned kPickSearch = 0x10;
constexpr int kPickCursor = 4;

bool IsPoly(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

} // namespace

const KtCmdClassRegistrar kSegmentDelete(
    "KtCmd_PolylineSegmentDelete", [] { return static_cast<KtCmd*>(new KtCmd_PolylineSegmentDelete); });

int KtCmd_PolylineSegmentDelete::Init(unsigned wParam, long lParam)
{
    // An empty set: the bar shows no fields while segments are deleted.
    if (KtControlBarFace* bar = KtEditBarFace())
        if (bar->BeginControlSet(m_commandId))
            bar->EndControlSet();
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_PolylineSegmentDelete::Start()
{
    EnableLBUp(1);
    SetMsgPrompt(kIdsSelectPolySegmentToDelete);
    SetCursor(kPickCursor, 0);
    KtCmd::Start();
}

void KtCmd_PolylineSegmentDelete::LBUp(KtEvent* event)
{
    KtView* view = event ? event->GetView() : nullptr;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!dwg)
        return;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    KtDbEntity* entity = nullptr;
    const int type = CAD_FindEntity(view, &device, &entity, m_commandId, 0, kPickSearch, nullptr, 1);
    auto* poly = IsPoly(type) ? dynamic_cast<KtDbPoly*>(entity) : nullptr;
    if (!poly)
        return;
    // Tested before the holes, the snap and the segment search, so a click that finds such a short
    // polyline is enough to delete it.
    if (poly->VertexCount() <= 2) {
        CAD_DrawDelete(dwg, poly);
        return;
    }
    if (poly->NumberHoles() != 0) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return;
    }
    // The entity was found by its device position, but the segment search needs a world point, so
    // the snap must succeed before WorldPoint is read.
    if (!SnapXYZ(event, kSnapPlain, 0))
        return;
    const KtGePoint3d point = event->WorldPoint();
    int index = -1;
    // The index starts at -1, so a search that succeeds without giving a segment is refused too.
    if (!CAD_EntPickPolySeg(dwg, &point, poly, &index, nullptr, nullptr, nullptr, kPolySegNone) || index < 0)
        return;
    KtGrip grip(KtGrip::kPoint, index, point);
    poly->gripCommand(view, grip, KtDbPoly::kCmdRemoveSegment);
}
