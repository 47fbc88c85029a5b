/*
 * Draws circles that touch two picked entities at the drawing's CircleRadius, or three picked
 * entities at whatever radius fits. Each click is turned into a Pick, which names the entity by
 * uid, group member and polyline segment, and Resolve looks the entity up again whenever it is
 * needed. Once one pick is missing, pointer moves preview the circle and the candidate under the
 * cursor through DrawRubberbandUser. The last click solves again, fills m_rubber.circle3d for
 * KtCmd_Circle::AddEntity and restarts the command, with a beep when no circle was found.
 */
#include "core/draw/KtCmd_CircleTangent.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtPickRecord.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoEntities.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kTwoPi = KtGeAngle::kTwoPi;
// Segments whose bulge is smaller than this in size are drawn as straight lines.
constexpr double kFlatBulge = 1e-6;
// Exclusive-or drawing: the same shape drawn a second time in the same colour restores the pixels.
constexpr unsigned kXor = 0x80;
// The pick: the plain world point of the mouse, no object snap.
constexpr unsigned long kSnapPick = 0x120000;
// Search flags of a click and of a moving pointer.
constexpr unsigned kFindClick = 24;
constexpr unsigned kFindMove = 1048;
constexpr int kCursorPick = 4;
// HighlightColor: none.
constexpr int32_t kNoHighlight = -1;

// One class carries three type numbers, so a polyline has to be tested against all of them. PickAt
// uses this to decide whether a segment is needed.
bool IsPoly(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

// The static instance below registers both commands while the program's statics are initialised.
struct Registrations {
    Registrations()
    {
        Register<KtCmd_CircleTangent2>("KtCmd_CircleTangent2");
        Register<KtCmd_CircleTangent3>("KtCmd_CircleTangent3");
    }
};
const Registrations kRegistrations;

} // namespace

// ---- The pick history ----

int EntitySelection::Matches(const Selection* other) const
{
    // The cast makes a null or a record of the other kind compare as different. Members of one
    // group differ by position: uid 12 member 2 does not match uid 12 member 3.
    const auto* same = dynamic_cast<const EntitySelection*>(other);
    return same && same->entity == entity && same->member == member ? 1 : 0;
}

int PolySelection::Matches(const Selection* other) const
{
    // The segment counts too, so two sides of one polyline are different picks and a circle may
    // touch both.
    const auto* same = dynamic_cast<const PolySelection*>(other);
    return same && same->entity == entity && same->member == member && same->segment == segment ? 1 : 0;
}

int CircleTanSelectionHistory::Contains(const Selection* selection) const
{
    // A null selection is never contained, and Add drops it, so the list holds no null entries.
    if (!selection)
        return 0;
    for (const std::unique_ptr<Selection>& held : m_list)
        if (selection->Matches(held.get()))
            return 1;
    return 0;
}

void CircleTanSelectionHistory::Add(std::unique_ptr<Selection> selection)
{
    if (selection)
        m_list.push_back(std::move(selection));
}

// ---- The candidate's drawing ----

void CAD_DrawTangentCandidate(KtDC* dc, KtDbEntity* candidate, int segment)
{
    if (!dc || !candidate)
        return;
    // With no highlight colour set, the device context keeps the colour it came with and just the
    // shape is drawn.
    const int32_t h = KtIni::GetIndex(kHighlightColor);
    if (h != kNoHighlight) {
        if (KtDbDrawing* host = candidate->GetDwg()) {
            int32_t k = 0;
            if (!host->GetActuals(candidate->Pen(), &k, nullptr, nullptr))
                k = 0;
            uint32_t own = 0;
            // These two indices are looked up in the viewed drawing's colour table together with
            // the entity's layer; other indices convert directly. Without a table own stays 0, and
            // the highlight colour itself is used.
            if (k == -1 || k == -2) {
                KtDwg* dwg = KtGetCmdHost().DrawingOf(dc->GetView());
                auto* colours = dwg ? dynamic_cast<KtTbl_COLOR*>(dwg->GetColorPtr()) : nullptr;
                own = colours ? colours->GetRGB(k, dwg, candidate->Layer()) : 0;
            } else {
                own = host->GetRGB(KtTbl_COLOR::COLORtoPAL(k));
            }
            const uint32_t highlight = host->GetRGB(KtTbl_COLOR::COLORtoPAL(h));
            // Exclusive-or over the entity's own colour has to yield the highlight colour, so the
            // pen is the difference of the two. For own 0xFF0000 and highlight 0x00FF00 the pen is
            // 0xFFFF00, and 0xFF0000 ^ 0xFFFF00 = 0x00FF00.
            dc->SetColor((highlight ^ own) & 0xFFFFFF);
        }
    }
    switch (candidate->GetTYPE()) {
    case KtDbLine::kType: {
        AcGeLineSeg3d line;
        static_cast<KtDbLine*>(candidate)->GetLINE(line);
        dc->DrawLine(line, kXor);
        break;
    }
    case KtDbCircle::kType: {
        AcGeCircArc3d circle;
        static_cast<KtDbCircle*>(candidate)->GetCIRCLE(circle);
        dc->DrawCircle(circle, kXor);
        break;
    }
    case KtDbArc::kType: {
        AcGeCircArc3d arc;
        static_cast<KtDbArc*>(candidate)->GetARC(arc);
        dc->DrawArc(arc, kXor);
        break;
    }
    case KtDbPoly::kTypeOpen:
    case KtDbPoly::kTypeRegular:
    case KtDbPoly::kTypeClosed: {
        auto* poly = dynamic_cast<KtDbPoly*>(candidate);
        AcGeLineSeg3d line;
        double bulge = 0;
        // A segment index the polyline cannot supply draws nothing; just the one picked segment is
        // drawn, not the whole polyline.
        if (!poly || !poly->GetSegment(segment, line, bulge))
            break;
        // A bulge of either sign is an arc: a clockwise one is negative.
        if (!std::isfinite(bulge) || std::fabs(bulge) < kFlatBulge) {
            dc->DrawLine(line, kXor);
            break;
        }
        KtGeCircArc2d arc;
        const KtGePoint3d a(line.startPoint().x, line.startPoint().y, line.startPoint().z);
        const KtGePoint3d b(line.endPoint().x, line.endPoint().y, line.endPoint().z);
        // The bulge is the tangent of a quarter of the included angle, so 1 is a half circle: ends
        // (0,0) and (2,0) give radius 1 about (1,0).
        if (CAD_GeoBulgeToArc(a, b, bulge, &arc) == KT_STATUS_OK)
            dc->DrawArc(arc, kXor);
        break;
    }
    default:
        break;
    }
}

// ---- KtCmd_CircleTangent ----

void KtCmd_CircleTangent::StartPicking(unsigned picks)
{
    // Forgets the previous circle's picks and spot marks before input is switched on. Moves stay
    // off until LBUp has enough picks for a preview.
    for (Pick& p : m_picks)
        p = Pick();
    m_candidate = Pick();
    if (m_dwg)
        m_dwg->SpotClearAll(true);
    EnableLBUp(1);
    EnableMove(0);
    SetRubberband(kRbUser, 0);
    SetMaxSave(picks);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterFirstPoint);
    SetCursor(kCursorPick, 0);
    KtCmd::Start();
}

// Finds the entity under the mouse and describes it in pick. A null return may leave some fields
// filled, but set is written last, and Resolve ignores a pick without it.
KtDbEntity* KtCmd_CircleTangent::PickAt(KtEvent* event, bool move, Pick& pick)
{
    pick = Pick();
    KtView* view = event ? event->GetView() : nullptr;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    if (!dwg || !SnapXYZ(event, kSnapPick, 0))
        return nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    KtDbEntity* entity = nullptr;
    int type = CAD_FindEntity(view, &device, &entity, m_commandId, 0, move ? kFindMove : kFindClick, nullptr, 1);
    if (type == kFindNoEntity || !entity)
        return nullptr;
    // Taken before entity is replaced by a group's member: for a group this is the group's uid,
    // and the member is told by its position.
    pick.uid = entity->GetUID();
    if (type == KtDbGroup::kType) {
        const KtPickRecord& record = dwg->PickRecord();
        auto* group = dynamic_cast<KtDbGroup*>(entity);
        if (!group || !record.entity)
            return nullptr;
        int index = 0;
        if (KtDbList* members = group->GetEntList())
            for (KtDbEntity* member : members->Entities()) {
                // The pick record names the member that was hit; its place in the group's list is
                // kept, so the third member gives 2. If it is not in the list, the pick is
                // refused.
                if (member == record.entity)
                    pick.member = index;
                ++index;
            }
        if (pick.member < 0)
            return nullptr;
        entity = record.entity;
        type = record.type;
    }
    pick.point = event->WorldPoint();
    if (IsPoly(type)) {
        int index = kPolySegNone;
        KtGePoint3d start, end;
        double bulge = 0;
        CAD_EntPickPolySeg(dwg, &pick.point, entity, &index, &start, &end, &bulge, kPolySegNone);
        // A polyline is usable here just by one of its segments, so a hit that yields none counts
        // as no pick.
        if (index == kPolySegNone || index < 0)
            return nullptr;
        pick.segment = index;
    }
    // A uid of 0 cannot be looked up again, so such an entity is not accepted.
    pick.set = pick.uid != 0;
    return pick.set ? entity : nullptr;
}

// Searches by uid on each call instead of keeping a pointer, so an entity deleted between two
// clicks comes back as null rather than as a dangling pointer. A group that has lost the member's
// position, or a uid that is no longer a group, gives null as well.
KtDbEntity* KtCmd_CircleTangent::Resolve(const Pick& pick)
{
    KtDbDrawing* host = pick.set && m_dwg ? m_dwg->EntityHost() : nullptr;
    KtDbEntity* entity = host ? host->FindEntityByUID(pick.uid) : nullptr;
    if (entity && pick.member >= 0) {
        auto* group = dynamic_cast<KtDbGroup*>(entity);
        KtDbEntity* found = nullptr;
        int index = 0;
        if (KtDbList* members = group ? group->GetEntList() : nullptr)
            for (KtDbEntity* member : members->Entities())
                if (index++ == pick.member)
                    found = member;
        entity = found;
    }
    return entity;
}

KtDbEntity* KtCmd_CircleTangent::GetCandidate() { return Resolve(m_candidate); }

void KtCmd_CircleTangent::Highlight(const Pick& pick, bool on)
{
    KtDbEntity* entity = Resolve(pick);
    KtDbEntities* entities = m_dwg ? m_dwg->Entities() : nullptr;
    if (!entity || !entities)
        return;
    if (on)
        entities->Highlight(entity, 1, pick.segment);
    else
        entities->Unhighlight(entity, 1);
}

// Call before using earlier picks. A false return means that one had vanished and the command has
// already been cleaned up and restarted, so the caller must return at once. A count of 0 is true.
bool KtCmd_CircleTangent::PicksAlive(unsigned count)
{
    bool alive = true;
    for (unsigned i = 0; i < count && i < 3; ++i)
        alive = alive && Resolve(m_picks[i]) != nullptr;
    if (alive)
        return true;
    Unrubberband(m_view, 0);
    // The surviving picks lose their highlight before Start, because StartPicking clears m_picks
    // and they could no longer be found.
    for (unsigned i = 0; i < count && i < 3; ++i)
        Highlight(m_picks[i], false);
    if (m_dwg)
        m_dwg->SpotClearAll(true);
    Start();
    return false;
}

std::unique_ptr<Selection> KtCmd_CircleTangent::RecordOf(const Pick& pick)
{
    // A pick with a segment is recorded by that segment, others by entity and member alone; the
    // history therefore blocks one side of a polyline, not all of it.
    if (pick.segment != kCmdNone)
        return std::make_unique<PolySelection>(pick.uid, pick.member, pick.segment);
    return std::make_unique<EntitySelection>(pick.uid, pick.member);
}

void KtCmd_CircleTangent::End(unsigned wParam, long lParam)
{
    Unrubberband(m_view, 0);
    // The saved count tells how many picks are still highlighted, so the highlights go before the
    // base command ends.
    for (unsigned i = 0; i < m_savedCount && i < 3; ++i)
        Highlight(m_picks[i], false);
    KtCmd::End(wParam, lParam);
}

int KtCmd_CircleTangent::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc)
        return 0;
    // The candidate's drawing may change the pen colour, so the context is saved and put back. The
    // circle is drawn first, still in the incoming colour.
    KtDCContext saved;
    dc->SaveContext(saved);
    dc->DrawArc(m_rubber.arc2, kXor);
    CAD_DrawTangentCandidate(dc, Resolve(m_candidate), m_candidate.segment);
    dc->RestoreContext(saved);
    return 1;
}

// ---- KtCmd_CircleTangent2 ----

void KtCmd_CircleTangent2::Start() { StartPicking(2); }

void KtCmd_CircleTangent2::Move(KtEvent* event)
{
    if (!event || m_savedCount != 1 || !PicksAlive(1))
        return;
    Pick pick;
    KtDbEntity* entity = PickAt(event, true, pick);
    KtView* view = event->GetView();
    // DrawRubberbandUser reads m_candidate and arc2, so the old band is erased before either
    // changes. If no new circle is found, the candidate stays empty and nothing is drawn.
    Unrubberband(view, 0);
    m_candidate = Pick();
    KtDbEntity* first = Resolve(m_picks[0]);
    if (!entity || !first || !m_dwg)
        return;
    const double radius = m_dwg->CircleRadius();
    // Entities and pick points go in the same order, the first pick at index 0.
    KtDbEntity* const entities[2] = {first, entity};
    const KtGePoint3d picks[2] = {m_picks[0].point, pick.point};
    KtGePoint3d centre;
    if (!CAD_GeoCircleTangent2(m_dwg, entities, picks, radius, &centre))
        return;
    m_candidate = pick;
    m_rubber.arc2.Set(KtGePoint2d(centre.x, centre.y), radius);
    Rubberband(view, 0);
}

void KtCmd_CircleTangent2::LBUp(KtEvent* event)
{
    if (!event || !PicksAlive(m_savedCount))
        return;
    Pick pick;
    KtDbEntity* entity = PickAt(event, false, pick);
    if (!entity)
        return;
    Highlight(pick, true);
    SaveXYZ(event, 1, nullptr);
    // SaveXYZ has already raised the count, so the first click fills slot 0 and the second slot 1.
    m_picks[m_savedCount - 1] = pick;
    if (m_savedCount == 1) {
        SetMsgPrompt(kIdsEnterSecondPoint);
        if (m_dwg)
            m_dwg->SpotMark(pick.point, true);
        // From here on Move can preview, since one pick and the radius are known.
        EnableMove(1);
        return;
    }
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    m_candidate = Pick();
    KtDbEntity* first = Resolve(m_picks[0]);
    // Highlights are removed before the circle is added, because the restart below clears the
    // picks that name these entities.
    Highlight(m_picks[0], false);
    Highlight(m_picks[1], false);
    const double radius = m_dwg ? m_dwg->CircleRadius() : 0.0;
    m_rubber.arc2.SetRadius(radius);
    KtDbEntity* const entities[2] = {first, entity};
    const KtGePoint3d picks[2] = {m_picks[0].point, m_picks[1].point};
    KtGePoint3d centre;
    if (first && m_dwg && CAD_GeoCircleTangent2(m_dwg, entities, picks, radius, &centre)) {
        m_rubber.arc2.SetCenter(KtGePoint2d(centre.x, centre.y));
        // The solution is used in two dimensions: the circle is placed at z = 0, facing world Z,
        // whatever the height of the picked points.
        m_rubber.circle3d.set(AcGePoint3d(centre.x, centre.y, 0.0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
            radius, 0.0, kTwoPi);
        AddEntity(event, 0);
    } else {
        Beep();
    }
    KtRestartShape(*this);
}

// ---- KtCmd_CircleTangent3 ----

KtCmd_CircleTangent3::~KtCmd_CircleTangent3() = default;

int KtCmd_CircleTangent3::Init(unsigned wParam, long lParam)
{
    // The history is made once and kept; Start empties it for each circle. Contains and Add are
    // guarded by null tests elsewhere, so the command also works before Init.
    if (!m_history)
        m_history = std::make_unique<CircleTanSelectionHistory>();
    return KtCmd_Circle::Init(wParam, lParam);
}

void KtCmd_CircleTangent3::Start()
{
    // Every new circle starts with an empty history.
    if (m_history)
        m_history->Clear();
    StartPicking(3);
}

void KtCmd_CircleTangent3::Move(KtEvent* event)
{
    if (!event || m_savedCount != 2 || !PicksAlive(2))
        return;
    Pick pick;
    KtDbEntity* entity = PickAt(event, true, pick);
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    m_candidate = Pick();
    if (!entity || !m_dwg)
        return;
    const std::unique_ptr<Selection> record = RecordOf(pick);
    // An entity or segment that is already picked gets no preview, matching LBUp, which ignores a
    // click on it.
    if (m_history && m_history->Contains(record.get()))
        return;
    KtDbEntity* const entities[3] = {Resolve(m_picks[0]), Resolve(m_picks[1]), entity};
    const KtGePoint3d picks[3] = {m_picks[0].point, m_picks[1].point, pick.point};
    KtGeCircArc2d circle;
    if (!CAD_GeoCircleTangent3(m_dwg, entities, picks, &circle))
        return;
    m_candidate = pick;
    // The radius comes from the solution here, not from the drawing's CircleRadius.
    m_rubber.arc2.Set(circle.Center(), circle.Radius());
    Rubberband(view, 0);
}

void KtCmd_CircleTangent3::LBUp(KtEvent* event)
{
    if (!event || !PicksAlive(m_savedCount))
        return;
    Pick pick;
    KtDbEntity* entity = PickAt(event, false, pick);
    if (!entity)
        return;
    std::unique_ptr<Selection> record = RecordOf(pick);
    if (m_history) {
        if (m_history->Contains(record.get()))
            return; // the same entity or segment twice: ignored
        // Ownership passes to the history and record is empty afterwards. This happens before the
        // count rises, so each accepted pick has its record.
        m_history->Add(std::move(record));
    }
    Highlight(pick, true);
    SaveXYZ(event, 1, nullptr);
    m_picks[m_savedCount - 1] = pick;
    if (m_savedCount < 3) {
        SetMsgPrompt(m_savedCount == 1 ? kIdsEnterSecondPoint : kIdsEnterThirdPoint);
        if (m_dwg)
            m_dwg->SpotMark(pick.point, true);
        // Moves begin at the second pick, because a preview needs two fixed entities and the one
        // under the cursor.
        if (m_savedCount == 2)
            EnableMove(1);
        return;
    }
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    m_candidate = Pick();
    Highlight(m_picks[2], false);
    Highlight(m_picks[0], false);
    Highlight(m_picks[1], false);
    KtDbEntity* const entities[3] = {Resolve(m_picks[0]), Resolve(m_picks[1]), entity};
    const KtGePoint3d picks[3] = {m_picks[0].point, m_picks[1].point, m_picks[2].point};
    KtGeCircArc2d circle;
    // The earlier picks are looked up afresh and must both still exist; a missing one ends in the
    // beep, just like three entities that no circle touches.
    if (entities[0] && entities[1] && m_dwg && CAD_GeoCircleTangent3(m_dwg, entities, picks, &circle)) {
        m_rubber.circle3d.set(AcGePoint3d(circle.Center().x, circle.Center().y, 0.0), AcGeVector3d::kZAxis,
            AcGeVector3d::kXAxis, circle.Radius(), 0.0, kTwoPi);
        AddEntity(event, 0);
    } else {
        Beep();
    }
    KtRestartShape(*this);
}
