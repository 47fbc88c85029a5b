#include "core/draw/KtCmd_Marker.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtPolyControls.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtEvent.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned kVkAdd = 0x6B;
constexpr unsigned kVkSubtract = 0x6D;
constexpr unsigned kVkF5 = 0x74;
constexpr int kMarkerAddErrors = 48;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

const KtCmdClassRegistrar kMarkerPoint("KtCmd_MarkerPoint", [] { return static_cast<KtCmd*>(new KtCmd_MarkerPoint); });

KtDbEntity* KtAddMarker(KtDwg* dwg, const KtGeMarker& marker, int undoId)
{
    if (!dwg || !Finite(marker.Position()))
        return nullptr;
    KtDwgAddDrawing add(*dwg);
    // A marker the entity refuses (a zero scale) opens no undo step; its
    // message says why.
    if (marker.IsValid())
        dwg->UndoOpen(undoId);
    KtDbEntity* entity = nullptr;
    const KtStatus status = CAD_EntAddMarker(&add, &marker, nullptr, nullptr, &entity);
    if (CAD_MsgIsErr(kMarkerAddErrors, status))
        entity = nullptr;
    KtPolyEntityAdded(*dwg, add, entity);
    return entity;
}

// ---- KtCmd_Marker ----

int KtCmd_Marker::Init(unsigned wParam, long lParam)
{
    if (KtControlBarFace* bar = KtEditBarFace()) {
        if (bar->BeginControlSet(m_commandId)) {
            for (int id : {kCtlMarkerMethodMenu, kCtlPolyDivider, kCtlMarkerType, kCtlMarkerOrigin, kCtlMarkerSize,
                     kCtlMarkerAngle})
                bar->AddControl(id, 0, false);
            bar->EndControlSet();
        }
    }
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_Marker::PlaceRecord(const KtGePoint3d& position, double rotation)
{
    KtGeMarker& marker = m_rubber.marker;
    const KtGePoint2d scale = m_dwg ? m_dwg->MarkerScale() : KtGePoint2d(1, 1);
    if (!std::isfinite(rotation))
        rotation = 0;
    marker.Set(position.x, position.y, scale.x, scale.y, KtGeAngle::Normal(rotation));
    marker.m_type = m_dwg ? m_dwg->MarkerType() : 0;
    m_rubber.markerType = marker.m_type;
}

// ---- KtCmd_MarkerPoint ----

void KtCmd_MarkerPoint::Start()
{
    EnableMove(1);
    EnableLBDown(1);
    EnableLBUp(1);
    EnableLBDrag(0);
    SetRubberband(kRbMarker, 0);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterBasepointCTRL2PointAlign50036);
    KtCmd::Start();
}

void KtCmd_MarkerPoint::LBDown(KtEvent* event)
{
    // The point is taken on release; a press with CTRL before the first
    // point is the base's.
    if (KtPolyCtrlHeld(event) && m_savedCount == 0)
        KtCmd::LBDown(event);
}

void KtCmd_MarkerPoint::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    const KtGePoint3d pointer = event->WorldPoint();
    if (m_savedCount == 1) {
        const KtGePoint3d& first = m_saves[0].world;
        PlaceRecord(first, std::atan2(pointer.y - first.y, pointer.x - first.x));
        SetMsgPrompt(kIdsEnterAlignedAngle);
    } else {
        PlaceRecord(pointer, m_dwg ? double(m_dwg->MarkerAngle()) : 0.0);
    }
    Unrubberband(event->GetView(), 0);
    Rubberband(event->GetView(), 0);
}

void KtCmd_MarkerPoint::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0) || !Finite(event->WorldPoint()))
        return;
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 0)
        return;
    Unrubberband(event->GetView(), 0);
    PlaceRecord(KtGePoint3d(), 0);
    KtGePoint3d position;
    double rotation = 0;
    if (KtPolyCtrlHeld(event) || m_savedCount == 2) {
        if (m_savedCount == 1) {
            SetMsgPrompt(kIdsEnterAlignedAngle);
            return;
        }
        const KtGePoint3d& a = m_saves[0].world;
        const KtGePoint3d& b = m_saves[1].world;
        if (a.x == b.x && a.y == b.y) {
            UnsaveXYZ(0);
            return;
        }
        rotation = std::atan2(b.y - a.y, b.x - a.x);
        position = a;
    } else {
        rotation = m_dwg ? double(m_dwg->MarkerAngle()) : 0.0;
        position = m_saves[0].world;
    }
    PlaceRecord(position, rotation);
    KtAddMarker(m_dwg, m_rubber.marker, m_commandId);
    Restart();
}

int KtCmd_MarkerPoint::KeyUp(KtEvent* event)
{
    if (!event || !m_dwg)
        return KtCmd::KeyUp(event);
    const unsigned key = event->GetKey();
    const bool ctrl = KtPolyCtrlHeld(event);
    double step = m_dwg->PlusMinusAngle();
    if (key == kVkAdd || key == kVkSubtract) {
        if (ctrl)
            return 1;
        if (key == kVkSubtract)
            step = -step;
    } else if (key == kVkF5 && !ctrl) {
        if (KtPolyShiftHeld(event))
            step = -step;
    } else {
        return KtCmd::KeyUp(event);
    }
    if (std::isfinite(step))
        m_dwg->SetMarkerAngle(KtGeAngle::Normal(double(m_dwg->MarkerAngle()) + step));
    ForceMove(event->GetView());
    return 1;
}
