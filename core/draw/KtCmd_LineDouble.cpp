#include "core/draw/KtCmd_LineDouble.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/draw/KtDrawAids.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtDC.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kXor = 0x80;
// A face closer than this to the reference line lies on it.
constexpr double kOnReference = 1e-6;
// The narrowest wall that still has two faces.
constexpr double kThinnest = 1e-6;
// The tolerance of two face directions being the same.
constexpr double kSameDirection = 1e-6;
// The sharpest corner while WallMinAngle is no number.
constexpr double kDefaultMinAngle = KtGeAngle::kPi / 18;
// Snap requests: a hover that erases the rubber band; a click with object
// snap that releases the axis lock.
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapClick = 0x20002;
// IsZeroDistance against every saved point.
constexpr unsigned kZeroAnySaved = 0x2;
// UnsaveXYZ without the warning sound.
constexpr unsigned kUnsaveQuiet = 0x2;
// Entities erased from and drawn again into the views.
constexpr int kPaintErase = 2;
constexpr int kPaintDraw = 1;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool CtrlHeld(const KtEvent* event) { return event && (event->GetMouseFlags() & kEvtKeyCtrl); }

using KtDrawAids::Finite;

bool Finite(const AcGeLineSeg3d& s) { return Finite(s.startPoint()) && Finite(s.endPoint()); }

AcGePoint2d Flat(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

double Direction(const AcGeLineSeg3d& s) { return KtGeAngle::Angle(Flat(s.startPoint()), Flat(s.endPoint())); }

// Two directions are the same when they are equal as numbers or differ by
// nothing once folded into one turn (0 and just below 2pi are the same).
bool SameDirection(double a, double b)
{
    if (KtGe::IsEqualTo(a, b))
        return true;
    const double folded = std::remainder(a - b, KtGeAngle::kTwoPi);
    return std::fabs(folded) <= kSameDirection;
}

const KtStatus kGeometricProblem = KtStatusMake(kIdsGeometricProblemProbablyIgnored, kMsgWarning);

// Whether the drawing's width gives a wall: a number, not zero.
bool UsableWidth(const KtDwg* dwg)
{
    const double width = dwg ? dwg->WallWidth() : 0.0;
    return std::isfinite(width) && std::fabs(width) > kThinnest;
}

struct Registration {
    Registration()
    {
        KtRegisterCommandClass("KtCmd_LineDouble", [] { return static_cast<KtCmd*>(new KtCmd_LineDouble); });
    }
};
const Registration kRegistration;

} // namespace

int CalcWallSides(const KtDwg* dwg, const AcGeLineSeg3d& reference, AcGeLineSeg3d& face1, AcGeLineSeg3d& face2)
{
    const double h = (dwg ? dwg->WallWidth() : 0.0) / 2;
    double c = 0;
    switch (dwg ? dwg->WallOffsetMethod() : kWallMethodCenter) {
    case kWallMethodLeft: c = h; break;
    case kWallMethodRight: c = -h; break;
    case kWallMethodUser: c = dwg->WallOffsetDistance(); break;
    default: c = 0; break;
    }
    const double o1 = c + h, o2 = c - h;
    const AcGePoint3d s = reference.startPoint(), e = reference.endPoint();
    const double a = e.x - s.x, b = e.y - s.y;
    double length = 0;
    CAD_MthSqrt(a * a + b * b, &length);
    // The normal points to the right looking from start to end, Y up.
    double nx = 0, ny = 0;
    if (length > 0) {
        nx = b / length;
        ny = -a / length;
    }
    const auto shifted = [&](const AcGePoint3d& p, double o) { return AcGePoint3d(p.x + o * nx, p.y + o * ny, p.z); };
    face1.set(shifted(s, o1), shifted(e, o1));
    face2.set(shifted(s, o2), shifted(e, o2));
    return std::fabs(o1) <= kOnReference || std::fabs(o2) <= kOnReference ? 0 : 1;
}

KtCmd_LineDouble::KtCmd_LineDouble()
{
    // A leg's join and its two faces are one undo step.
    m_undoStepPerLine = false;
}

void KtCmd_LineDouble::Start()
{
    m_newChain = true;
    SetMsgPrompt(kIdsEnterStartpoint);
    KtCmd_Line::Start();
    SetRubberband(kRbUser, 0);
}

void KtCmd_LineDouble::Restart()
{
    EnableLBUp(1);
    EnableLBDown(1);
    SetMaxSave(2);
    // The next leg starts where the last one ended.
    if (m_savedCount >= 2) {
        m_saves[0] = m_saves[1];
        m_savedCount = 1;
    }
    m_newChain = false;
    SetMsgPrompt(kIdsEnterEndpointCTRLMove50017);
    InitKeyFlags();
    KtCmd::Restart();
}

int KtCmd_LineDouble::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc)
        return 0;
    const AcGeLineSeg3d& line = m_rubber.line;
    AcGeLineSeg3d face1, face2;
    const int apart = CalcWallSides(m_dwg, line, face1, face2);
    if (apart == 1)
        dc->DrawLine(line.startPoint(), line.endPoint(), kXor);
    for (const AcGeLineSeg3d* face : {&face1, &face2})
        if (Finite(*face))
            dc->DrawLine(face->startPoint(), face->endPoint(), kXor);
    return 1;
}

void KtCmd_LineDouble::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    if (CtrlHeld(event)) {
        SetMsgPrompt(kIdsEnterNewStartPoint);
        m_keyFlags[1] = 1;
        return;
    }
    SetMsgPrompt(kIdsEnterEndpointCTRLMove50017);
    m_keyFlags[1] = 0;
    if (m_savedCount == 0)
        return;
    const KtGePoint3d cursor = event->WorldPoint();
    if (cursor.isEqualTo(m_saves[0].world))
        return;
    SetLine(m_saves[0].world, cursor);
    Rubberband(event->GetView(), 0);
}

bool KtCmd_LineDouble::FindFaces(KtDbLine*& face1, KtDbLine*& face2)
{
    KtDbDrawing* host = m_dwg ? m_dwg->EntityHost() : nullptr;
    KtDbLine* found[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        KtDbEntity* entity = host && m_faceUid[i] ? host->FindEntityByUID(m_faceUid[i]) : nullptr;
        found[i] = dynamic_cast<KtDbLine*>(entity);
        if (!found[i])
            return false;
    }
    // The join works on the faces as the drawing holds them now.
    for (int i = 0; i < 2; ++i) {
        AcGeLineSeg3d segment;
        found[i]->GetLINE(segment);
        if (!Finite(segment))
            return false;
        m_face[i] = segment;
    }
    face1 = found[0];
    face2 = found[1];
    return true;
}

KtStatus KtCmd_LineDouble::JoinWall(KtView*, AcGeLineSeg3d& face1, AcGeLineSeg3d& face2)
{
    KtGeAngle limit = m_dwg ? m_dwg->WallMinAngle() : KtGeAngle(kDefaultMinAngle);
    if (!std::isfinite(double(limit)))
        limit = kDefaultMinAngle;
    const double m = std::fabs(double(limit));
    const double most = KtGeAngle::kTwoPi - m;

    KtDbLine* entities[2] = {nullptr, nullptr};
    if (!m_newChain && !FindFaces(entities[0], entities[1]))
        m_newChain = true; // a face of the last leg is gone: a new wall
    if (!m_newChain) {
        AcGeLineSeg3d* faces[2] = {&face1, &face2};
        AcGePoint3d corners[2];
        for (int i = 0; i < 2; ++i) {
            KtGePoint3d crossing;
            if (CAD_GeoIntersectSegs(*faces[i], m_face[i], &crossing)) {
                corners[i] = crossing;
                continue;
            }
            if (!SameDirection(Direction(*faces[i]), Direction(m_face[i]))) {
                if (i == 0)
                    Beep(); // a U-turn
                return kGeometricProblem;
            }
            corners[i] = m_face[i].endPoint();
        }
        AcGeLineSeg3d cut[2];
        for (int i = 0; i < 2; ++i) {
            const double angle = KtGeAngle::Angle(Flat(corners[i]), Flat(faces[i]->endPoint()),
                Flat(m_face[i].startPoint()));
            if (!(angle >= m) || !(angle <= most))
                return kGeometricProblem;
            cut[i].set(m_face[i].startPoint(), corners[i]);
            // A corner at or behind the start of the last face would leave
            // that face without a length.
            if (!Finite(cut[i]) || !CAD_GeoIsValidLine(cut[i]))
                return kGeometricProblem;
        }
        KtDwgAddDrawing add(*m_dwg);
        KtDbEntities* views = m_dwg->Entities();
        for (int i = 0; i < 2; ++i) {
            if (views)
                views->Paint(entities[i], nullptr, kPaintErase);
            if (CAD_EntSetLine(&add, entities[i], &cut[i]) == KT_STATUS_OK)
                m_face[i] = cut[i];
            if (views)
                views->Paint(entities[i], nullptr, kPaintDraw);
            faces[i]->set(corners[i], faces[i]->endPoint());
        }
    }
    m_face[0] = face1;
    m_face[1] = face2;
    m_newChain = false;
    if (m_dwg)
        KtDwgGetHost().SetModified(*m_dwg, true);
    return KT_STATUS_OK;
}

void KtCmd_LineDouble::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    if (IsZeroDistance(event, kZeroAnySaved))
        return; // it beeped
    if (m_savedCount == 0)
        SetMsgPrompt(kIdsEnterEndpointCTRLMove50017);
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount < GetMaxSave())
        EnableMove(1);
    if (m_savedCount < 2)
        return;
    KtView* view = event->GetView();
    const AcGeLineSeg3d reference(m_saves[0].world, m_saves[1].world);
    SetLine(m_saves[0].world, m_saves[1].world);
    Unrubberband(view, 0);
    const bool moveStart = CtrlHeld(event);
    if (!moveStart && m_dwg) {
        AcGeLineSeg3d faces[2];
        CalcWallSides(m_dwg, reference, faces[0], faces[1]);
        // A width or distance that is no number, no width at all, or one
        // lost beside a huge distance gives no wall: the click is refused
        // and nothing is written.
        if (!UsableWidth(m_dwg) || !Finite(faces[0]) || !Finite(faces[1])
            || (faces[0].startPoint().isEqualTo(faces[1].startPoint())
                && faces[0].endPoint().isEqualTo(faces[1].endPoint()))) {
            UnsaveXYZ(0);
            return;
        }
        m_dwg->UndoOpen(m_commandId);
        if (JoinWall(view, faces[0], faces[1]) != KT_STATUS_OK) {
            UnsaveXYZ(kUnsaveQuiet);
            return;
        }
        KtAutoSelect* selection = m_dwg->Entities() ? m_dwg->Entities()->GetAutoSelectObject() : nullptr;
        if (selection) {
            selection->Unhighlight(0);
            selection->Clear();
        }
        for (int i = 0; i < 2; ++i) {
            m_rubber.line = faces[i];
            KtDbEntity* entity = AddEntity(event, 1);
            m_faceUid[i] = entity ? entity->GetUID() : 0;
            if (auto* line = dynamic_cast<KtDbLine*>(entity))
                line->GetLINE(m_face[i]);
        }
        if (selection)
            selection->Select();
    }
    Restart();
    if (moveStart)
        m_newChain = true;
}
