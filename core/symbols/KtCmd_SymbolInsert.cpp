/*
 * Places a symbol such as a door in a straight wall with two clicks and cuts the opening it needs.
 * The first click finds a polyline segment or a line and saves the foot of the click on it; the
 * second gives the direction, which decides how the symbol is mirrored. CalcInsert does the
 * geometry for both the cursor preview in Move and the final placement in LBUp, where it also
 * hands the wall to CutPoly or CutLine. The picked wall is remembered in the m_picked fields
 * between the clicks and its points are read anew at each calculation. The wall is cut before the
 * insert is added, and the insert is added only when CalcInsert succeeds.
 */
#include "core/symbols/KtCmd_SymbolInsert.h"

#include <cmath>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSymbolPlacement.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Registers a factory under the class name, so the command can be created from that string.
const KtCmdClassRegistrar kRegistration("KtCmd_SymbolInsert", [] { return static_cast<KtCmd*>(new KtCmd_SymbolInsert); });

constexpr unsigned long kSnapInsertMove = 0x8200000;
constexpr unsigned long kSnapInsertClick = 0x20000;
// The entities a wall may be: the walk's filter, with bit 0x1 of the
// command's options the wider one.
constexpr unsigned kWalkWalls = 0x38;
constexpr unsigned kWalkWallsWide = 0x3C;
// Both wall searches use this walker and reset it before they start, so one search must not run
// inside the other.
constexpr int kWalker = 0;
constexpr int kCallerInsert = 341;
constexpr unsigned kMsgInsertRefused = kMsgErrorBox | CADMSG_BEEP;
constexpr unsigned kVertexHidden = 0x1;
// The errors of an insert's creation that are shown.
constexpr uint32_t kInsertRefusals = 0x30;
constexpr double kTol = 1e-6;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// A little above a quarter turn: pointing square to the wall keeps x.
constexpr double kBehind = 1.5707963267948977;

void Beep() { CAD_MsgDispatch(CADMSG_BEEP, kMsgIdLiteral, ""); }

// Turns the pick radius from pixels into drawing units: 5 pixels at 0.2 units per pixel give 1.0.
// Without an active view the result is 0, and SymbolInsertFindLine then finds nothing, as its test
// is strictly less than.
double Tolerance()
{
    KtView* view = KtGetCmdHost().ActiveView();
    return view ? std::max(0, KtIni::GetIndex(kPickRadius)) * view->onePixel() : 0.0;
}

// Distance in the xy plane; z is ignored. The foot is clamped to the segment's ends: for p (13, 4)
// and a segment from (0, 0) to (10, 0), t is 1.3, clamped to 1, and the distance to (10, 0) is 5.
// A segment of no length measures to a.
double SegmentDistance(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b)
{
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0.0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

bool Same(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::fabs(a.x - b.x) < kTol && std::fabs(a.y - b.y) < kTol && std::fabs(a.z - b.z) < kTol;
}

KtWalkDrawing* Walks(KtDwg* drawing)
{
    KtDbDrawing* host = drawing ? drawing->EntityHost() : nullptr;
    return host ? host->Walks() : nullptr;
}

// A null command, or one that is not a KtCmd_Symbol, gets the narrower filter.
unsigned WalkFilter(KtCmd* command)
{
    auto* symbol = dynamic_cast<KtCmd_Symbol*>(command);
    return symbol && (symbol->Options() & KtCmd_Symbol::kOptionWideWalk) ? kWalkWallsWide : kWalkWalls;
}

} // namespace

// Takes the first polyline in walk order that the pick accepts, not the nearest one. Each output
// may be null, and all are left untouched when 0 is returned, so callers must set their own
// defaults.
extern "C" int SymbolInsertFindPolySegment(KtCmd* command, KtDwg* drawing, const KtGePoint3d* point,
    KtDbEntity** poly, int* segment, AcGeLineSeg3d* segmentLine, double* bulge)
{
    KtWalkDrawing* walks = Walks(drawing);
    if (!walks || !point)
        return 0;
    walks->GetReset(WalkFilter(command), kWalker);
    int found = 0;
    for (KtDbEntity* e = walks->GetNext(kWalker); e && !found; e = walks->GetNext(kWalker)) {
        if (!dynamic_cast<KtDbPoly*>(e))
            continue;
        int index = 0;
        AcGeLineSeg3d line;
        double b = 0.0;
        if (CAD_EntPickPolySegLine(drawing, point, e, &index, &line, &b, kPolySegNone)) {
            found = 1;
            if (poly)
                *poly = e;
            if (segment)
                *segment = index;
            if (segmentLine)
                *segmentLine = line;
            if (bulge)
                *bulge = b;
        }
    }
    return found;
}

// The counterpart for single lines, with the same first-hit rule and optional outputs. Entities
// are matched by exact type, and a line that cannot be read is passed over.
extern "C" int SymbolInsertFindLine(KtCmd* command, KtDwg* drawing, const KtGePoint3d* point, KtDbEntity** line,
    AcGeLineSeg3d* segmentLine)
{
    KtWalkDrawing* walks = Walks(drawing);
    if (!walks || !point)
        return 0;
    const double tolerance = Tolerance();
    KtDwgAddDrawing add(*drawing);
    walks->GetReset(WalkFilter(command), kWalker);
    for (KtDbEntity* e = walks->GetNext(kWalker); e; e = walks->GetNext(kWalker)) {
        if (e->GetTYPE() != KtDbLine::kType)
            continue;
        AcGeLineSeg3d seg;
        if (CAD_EntGetLine(&add, e, &seg) != KT_STATUS_OK)
            continue;
        const KtGePoint3d a(seg.startPoint()), b(seg.endPoint());
        if (SegmentDistance(*point, a, b) < tolerance) {
            if (line)
                *line = e;
            if (segmentLine)
                *segmentLine = seg;
            return 1;
        }
    }
    return 0;
}

// ---- The command ------------------------------------------------------------------------

int KtCmd_SymbolInsert::Init(unsigned wParam, long lParam)
{
    KtCmdHost& host = KtGetCmdHost();
    if (!m_view)
        m_view = host.ActiveView();
    if (!m_dwg && m_view)
        m_dwg = host.DrawingOf(m_view);
    if (!m_dwg)
        return 0;
    int library = 0;
    // The long parameter packs both the library and the symbol's index within it.
    const int index = UnpackReference(lParam, library);
    m_dwg->SetCurrentSymbolFromLibrary(library, index);
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->BeginControlSet(0);
    // If no symbol name is set after the library lookup, the default symbol is tried; with
    // neither, the command does not start.
    if (!m_dwg->Variables().SymbolName.text[0] && !m_dwg->SetDefaultCurrentSymbol())
        return 0;
    SymbolInitEditBar(kCmdIdSymbolInsert);
    SymbolInsertUpdateOpening(m_dwg);
    SetRubberband(PlacementRubberband(), 0);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_SymbolInsert::Start()
{
    if (!m_dwg)
        return;
    m_dwg->FindOrLoadCurrentSymbol();
    EnableLBDrag(1);
    EnableApplicationSubclass(1);
    EnableLBUp(1);
    EnableMove(1);
    InitSave(0);
    InitKeyFlags();
    // Two points complete the command: the place on the wall and the direction.
    SetMaxSave(2);
    SetMsgPrompt(kIdsEnterPointOnLineOrPolyline);
    SetRubberband(PlacementRubberband(), 0);
    const KtVar& var = m_dwg->Variables();
    // Gives the rubber band a valid matrix from the current scale and angle before the first
    // cursor move; Move and CalcInsert replace these values later.
    m_insert.Set(0.0, 0.0, var.SymbolScale.x, var.SymbolScale.y, var.SymbolAngle);
    m_insert.SetPosition(0.0, 0.0, 0.0);
    m_rubberMatrix.setToInstance(m_insert);
    m_insert.m_name = var.SymbolName.text;
    KtCmd::Start();
}

long KtCmd_SymbolInsert::SubclassAppCommand(int id, int wParam, long lParam)
{
    // A library pick is handled here unless the drawing's current command is the symbol point
    // command; that case and all other ids go to the base class.
    if (id != kCmdIdSymbolFromLibrary || !m_dwg || m_dwg->CurrentDrawCommand() == kCmdIdSymbolPoint)
        return KtCmd_Symbol::SubclassAppCommand(id, wParam, lParam);
    TakeLibrarySymbol(lParam);
    SymbolInsertUpdateOpening(m_dwg);
    return 1;
}

int KtCmd_SymbolInsert::Character(KtEvent* event)
{
    // The symbol command's own keys work only until the wall point is saved. After that, keys go
    // straight to KtCmd, past KtCmd_Symbol.
    if (m_savedCount == 0)
        return KtCmd_Symbol::Character(event);
    return KtCmd::Character(event);
}

void KtCmd_SymbolInsert::LBDrag(KtEvent* event)
{
    // In drag mode the button is held between the two points, so a drag must update the preview
    // just as a plain move does.
    if (m_dragMode)
        SendMove(event);
    else
        KtCmd::LBDrag(event);
}

// Picking a polyline drops any picked line, and SetPickedLine does the reverse, so at most one
// flag is set. An entity that is not a polyline leaves nothing picked.
void KtCmd_SymbolInsert::SetPickedPoly(KtDbEntity* poly, int segment)
{
    m_pickedPoly = dynamic_cast<KtDbPoly*>(poly);
    m_pickedSegment = segment;
    m_polyPicked = m_pickedPoly ? 1 : 0;
    m_linePicked = 0;
    m_pickedLine = nullptr;
}

void KtCmd_SymbolInsert::SetPickedLine(KtDbEntity* line)
{
    m_pickedLine = line;
    m_linePicked = line ? 1 : 0;
    m_polyPicked = 0;
    m_pickedPoly = nullptr;
}

KtDbEntity* KtCmd_SymbolInsert::PickedEntity() const
{
    if (m_polyPicked)
        return m_pickedPoly;
    return m_linePicked ? m_pickedLine : nullptr;
}

void KtCmd_SymbolInsert::Move(KtEvent* event)
{
    if (!event || !m_dwg)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const KtVar& var = m_dwg->Variables();
    // Before the first click there is no wall to align with, so the symbol follows the snapped
    // cursor unrotated and unmirrored. The preview is a copy, which leaves m_insert as it was.
    if (m_savedCount == 0) {
        if (SnapXYZ(event, kSnapInsertMove, 0) != 1)
            return;
        KtDbEntity* symbol = m_dwg->FindOrLoadCurrentSymbol();
        if (!symbol)
            return;
        m_rubber.entity = symbol;
        KtGeInsert preview = m_insert;
        const KtGePoint3d cursor = event->WorldPoint();
        preview.Set(cursor.x, cursor.y, std::fabs(var.SymbolScale.x), std::fabs(var.SymbolScale.y), KtGeAngle(0.0));
        m_rubberMatrix.setToInstance(preview);
        Rubberband(view, 0);
        return;
    }
    // The second point gives only a direction, so it is not snapped here. An event that already
    // carries a world point keeps it; otherwise the mouse pixel is mapped.
    KtGePoint3d cursor = event->WorldPoint();
    if (view && (event->GetFlags() & kEvtWorldPoint) == 0)
        view->MapXYZ_DCtoWC(CPoint(event->GetMouseX(), event->GetMouseY()), cursor, 0);
    // CalcInsert overwrites m_insert, so the old placement is kept to tell whether the preview has
    // changed.
    const KtGeInsert before = m_insert;
    if (!CalcInsert(m_dwg, m_saves[0].world, cursor, 0)) {
        Unrubberband(view, 0);
        return;
    }
    // The symbol moves only when the cursor crosses to another side or end, so most moves need no
    // redraw. The shown test matters: after a failed calculation the band is hidden while m_insert
    // still holds the last good placement, and without it the band would stay hidden.
    const bool same = Same(before.Position(), m_insert.Position()) &&
                      std::fabs(double(before.Rotation()) - double(m_insert.Rotation())) < kTol &&
                      std::fabs(before.ScaleFactors().sx - m_insert.ScaleFactors().sx) < kTol &&
                      std::fabs(before.ScaleFactors().sy - m_insert.ScaleFactors().sy) < kTol &&
                      IsRubberbandShown();
    if (same)
        return;
    Unrubberband(view, 0);
    if (KtDbEntity* symbol = m_dwg->FindOrLoadCurrentSymbol()) {
        m_rubber.entity = symbol;
        m_rubberMatrix.setToInstance(m_insert);
        Rubberband(view, 0);
    }
}

void KtCmd_SymbolInsert::LBUp(KtEvent* event)
{
    if (!event || !m_dwg || !SnapXYZ(event, kSnapInsertClick, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (m_savedCount == 0) {
        KtGePoint3d point = event->WorldPoint();
        KtDbEntity* poly = nullptr;
        int segment = 0;
        AcGeLineSeg3d wall;
        double bulge = 0.0;
        KtDbEntity* line = nullptr;
        // Polylines are tried before lines, so where both lie under the click the polyline is
        // taken.
        if (SymbolInsertFindPolySegment(this, m_dwg, &point, &poly, &segment, &wall, &bulge)) {
            SetPickedPoly(poly, segment);
        } else if (SymbolInsertFindLine(this, m_dwg, &point, &line, &wall)) {
            SetPickedLine(line);
            bulge = 0.0;
        } else {
            // Nothing usable was hit. A second search over any entity only chooses the response: a
            // message if something else lies there, a beep if the spot is empty.
            m_polyPicked = m_linePicked = 0;
            KtDbEntity* any = nullptr;
            CPoint device(event->GetMouseX(), event->GetMouseY());
            if (view && CAD_FindEntity(view, &device, &any, kCallerInsert, 0, 0, nullptr, 0) && any)
                CAD_MsgDispatch(kMsgInsertRefused, static_cast<int>(kIdsCantInsertSymbolOnThisEntityType));
            else
                Beep();
            return;
        }
        // Only straight segments can take an opening. A bulge that is not finite is refused too,
        // and the pick is cleared so that the next click starts afresh.
        if (!std::isfinite(bulge) || std::fabs(bulge) >= kTol) {
            CAD_MsgDispatch(kMsgInsertRefused, static_cast<int>(kIdsCantInsertSymbolOnABulge));
            m_polyPicked = m_linePicked = 0;
            return;
        }
        if (!FreePoint() && view) {
            CPoint device(event->GetMouseX(), event->GetMouseY());
            if (!(event->GetFlags() & kEvtWorldPoint) && !CAD_SnapDCtoWC(view, device, point, 1, nullptr, nullptr)) {
                Beep();
                return;
            }
        }
        // A click refused above keeps the option; one that gets this far clears it, even if a
        // later check refuses the click.
        m_options &= ~kOptionFreePoint;
        // The click may be slightly off the wall. Its foot is saved instead, because CalcInsert
        // measures the opening from this point and then requires both ends to lie on the segment.
        KtGePoint3d foot;
        if (!CAD_GeoPerpendicularFoot(wall, point, &foot)) {
            Beep();
            return;
        }
        if (m_polyPicked) {
            KtGePoly record;
            if (CAD_EntGetPoly(nullptr, m_pickedPoly, &record) != KT_STATUS_OK || !record.m_points) {
                Beep();
                return;
            }
            // The hidden flag of vertex k belongs to the segment that starts there, which is how
            // CutPoly marks an opening. This stops a second symbol from being set in an existing
            // one.
            if (record.hasVertexData() && m_pickedSegment >= 0 &&
                static_cast<uint32_t>(m_pickedSegment) < record.m_count &&
                record.m_vertices[m_pickedSegment].isHidden()) {
                CAD_MsgDispatch(kMsgInsertRefused, static_cast<int>(kIdsCantInsertSymbolOnAHiddenSegment));
                return;
            }
            // The cut adds two vertices, so room is checked before the point is accepted. With a
            // limit of 100, a polyline of 98 points is refused and one of 97 grows to 99.
            const long most = KtIni::GetIndex(kMaxVertices);
            if (static_cast<long>(record.m_count) >= most - 2) {
                CAD_MsgBox(view ? view->Window() : nullptr, 0, kMsgWarning,
                    static_cast<int>(kIdsMaximumNumberOfPointsAlreadyExist));
                return;
            }
        }
        event->SetWorldPoint(foot);
    }
    // Saves the foot on the first click and the direction point on the second; both clicks share
    // this path.
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount < 2) {
        SetMsgPrompt(kIdsDirection);
        return;
    }
    Unrubberband(view, 0);
    // The opening and the insert are one step: one undo gives the wall back.
    m_dwg->UndoOpen(m_commandId);
    m_oneStep = true;
    if (CalcInsert(m_dwg, m_saves[0].world, m_saves[1].world, 1))
        AddEntity(event, 0);
    m_oneStep = false;
    Restart();
}

// Reads the ends from the entity each time rather than from a stored copy. For a polyline's last
// segment the end wraps round to point 0: with 4 points, segment 3 runs from point 3 to point 0.
bool KtCmd_SymbolInsert::WallSegment(KtGePoint3d& start, KtGePoint3d& end)
{
    if (m_polyPicked && m_pickedPoly) {
        KtGePoly poly;
        if (CAD_EntGetPoly(nullptr, m_pickedPoly, &poly) != KT_STATUS_OK || !poly.m_points || poly.m_count < 2 ||
            m_pickedSegment < 0 || static_cast<uint32_t>(m_pickedSegment) >= poly.m_count)
            return false;
        const uint32_t k = static_cast<uint32_t>(m_pickedSegment);
        start = poly.m_points[k];
        end = poly.m_points[k + 1 < poly.m_count ? k + 1 : 0];
        return true;
    }
    if (m_linePicked && m_pickedLine && m_dwg) {
        KtDwgAddDrawing add(*m_dwg);
        AcGeLineSeg3d line;
        if (CAD_EntGetLine(&add, m_pickedLine, &line) != KT_STATUS_OK)
            return false;
        start = KtGePoint3d(line.startPoint());
        end = KtGePoint3d(line.endPoint());
        return true;
    }
    return false;
}

// Works out the placement at wall point p, facing q, and stores it in m_insert. With commit 0 it
// stops there, so Move can call it freely; with commit 1 it also cuts the wall. A refusal for size
// or a missing wall leaves m_insert unchanged.
int KtCmd_SymbolInsert::CalcInsert(KtDwg* drawing, const KtGePoint3d& p, const KtGePoint3d& q, int commit)
{
    if (!drawing)
        return 0;
    auto* symbol = dynamic_cast<KtDbSymbol*>(drawing->FindOrLoadCurrentSymbol());
    KtGeExtent extent;
    if (!symbol || !symbol->GetExtent(extent))
        return 0;
    const KtVar& var = drawing->Variables();
    // Offset along the wall from the insertion point to the symbol's left edge, which is where the
    // opening begins.
    const double w = extent.Min().x * var.SymbolScale.x;
    const double opening = var.SymbolOpening;
    KtGePoint3d a, b;
    // The message appears only on commit; during a move the preview just disappears.
    auto tooSmall = [commit] {
        if (commit)
            CAD_MsgDispatch(kMsgInsertRefused, static_cast<int>(kIdsCantInsertSymbolBecauseSegmentIsToo));
        return 0;
    };
    if (!WallSegment(a, b))
        return 0;
    // A wall of no length has no direction to align with.
    if (Same(a, b) || !std::isfinite(w) || !std::isfinite(opening) || opening < 0.0)
        return tooSmall();
    double sx = std::fabs(var.SymbolScale.x), sy = std::fabs(var.SymbolScale.y);
    const double theta = std::atan2(b.y - a.y, b.x - a.x);
    const double dx = std::cos(theta), dy = std::sin(theta);
    // Angle from the wall's direction to the cursor, brought into the range of half a turn either
    // way: 340 degrees becomes -20. A negative value means the cursor is right of the wall's
    // direction, and the symbol is mirrored across the wall.
    double side = double(KtGeAngle::Normal(std::atan2(q.y - p.y, q.x - p.x) - theta));
    if (side > kPi)
        side -= kTwoPi;
    if (side < 0.0)
        sy = -sy;
    side = std::fabs(side);
    KtGePoint3d from, to;
    // For a wall from (0, 0) to (10, 0), p (4, 0), opening 3 and w 0.5, a cursor ahead gives an
    // opening from x 4.5 to 7.5. A cursor behind mirrors the symbol along the wall and gives 0.5
    // to 3.5.
    if (side > kBehind) {
        sx = -sx;
        from = KtGePoint3d(p.x - (opening + w) * dx, p.y - (opening + w) * dy, p.z);
        to = KtGePoint3d(p.x - w * dx, p.y - w * dy, p.z);
    } else {
        from = KtGePoint3d(p.x + w * dx, p.y + w * dy, p.z);
        to = KtGePoint3d(p.x + (w + opening) * dx, p.y + (w + opening) * dy, p.z);
    }
    // Both ends must lie on the picked segment, so an opening cannot run past a corner even when
    // the neighbouring segment continues straight on.
    const AcGeLineSeg3d wall(a, b);
    if (!CAD_GeoIsPointOnSeg(from, wall) || !CAD_GeoIsPointOnSeg(to, wall))
        return tooSmall();
    m_insert.SetScaleFactors(sx, sy, 1.0);
    m_insert.m_name = var.SymbolName.text;
    m_insert.SetRotation(KtGeAngle(theta));
    m_insert.SetPosition(p);
    if (!commit)
        return 1;
    // An insert that cannot be placed (a zero scale) cuts no opening.
    if (!m_insert.IsValid()) {
        CAD_MsgIsErr(kInsertRefusals, kEntStatusInsertZeroScale);
        return 0;
    }
    // An opening of no length sets the symbol and leaves the wall whole.
    if (opening < kTol)
        return 1;
    // The opening runs along the wall's direction from its near end.
    const bool forwards = (to.x - from.x) * dx + (to.y - from.y) * dy >= 0.0;
    // The cutting methods rely on this order: they join the wall's start to the first point and
    // the second point to its end. Swapped points would make the pieces overlap.
    const KtGePoint3d& near = forwards ? from : to;
    const KtGePoint3d& far = forwards ? to : from;
    return m_polyPicked ? CutPoly(drawing, near, far) : CutLine(drawing, near, far);
}

int KtCmd_SymbolInsert::CutPoly(KtDwg* drawing, const KtGePoint3d& from, const KtGePoint3d& to)
{
    KtDbPoly* entity = m_pickedPoly;
    if (!entity)
        return 0;
    // Erased while it still has its old shape. The failure returns below must therefore draw it
    // again.
    entity->Erase();
    KtGePoly poly;
    if (CAD_EntGetPoly(nullptr, entity, &poly) != KT_STATUS_OK || !poly.m_points || m_pickedSegment < 0 ||
        static_cast<uint32_t>(m_pickedSegment) >= poly.m_count) {
        entity->RenderAllPanes(0);
        return 0;
    }
    const uint32_t count = poly.m_count;
    const uint32_t k = static_cast<uint32_t>(m_pickedSegment);
    std::vector<KtGePoint3d> points(poly.m_points, poly.m_points + count);
    std::vector<KtGeVertex> vertices;
    if (poly.hasVertexData())
        vertices.assign(poly.m_vertices, poly.m_vertices + count);
    else
        vertices.assign(count, KtGeVertex());
    // The closing segment's two new vertices follow the last one.
    const uint32_t at = k + 1;
    // Both new vertices take the width at which the segment ended. One that widens from 2 to 4
    // thus reaches 4 at the opening and goes on at 4 beyond it.
    const double width = vertices[k].endWidth;
    // Cutting segment 0 of A, B, C gives A, from, to, B, C. The vertex at from is hidden, so the
    // stretch to the next point becomes the gap, while the one at to is visible and carries the
    // rest of the wall. The polyline stays one entity.
    points.insert(points.begin() + at, {from, to});
    vertices.insert(vertices.begin() + at,
        {KtGeVertex(width, width, 0.0, kVertexHidden), KtGeVertex(width, width, 0.0, 0)});
    KtGePoly changed = poly;
    changed.m_count = static_cast<uint32_t>(points.size());
    changed.m_points = points.data();
    changed.m_vertices = vertices.data();
    // A polyline that had no vertex data gets it now; the hidden flag has nowhere else to be kept.
    changed.m_flags |= KtGePoly::kHasVertexData;
    KtDwgAddDrawing add(*drawing);
    entity->BeginChange(nullptr);
    const KtStatus status = CAD_EntSetPoly(&add, entity, &changed);
    entity->EndChange();
    if (status != KT_STATUS_OK) {
        entity->RenderAllPanes(0);
        return 0;
    }
    // A clean-up that leaves nothing deletes the line: it is not drawn again.
    if (CAD_CleanPoly(drawing, entity, 1, 0))
        entity->RenderAllPanes(0);
    return 1;
}

int KtCmd_SymbolInsert::CutLine(KtDwg* drawing, const KtGePoint3d& from, const KtGePoint3d& to)
{
    KtDbEntity* entity = m_pickedLine;
    if (!entity)
        return 0;
    KtDwgAddDrawing add(*drawing);
    AcGeLineSeg3d line;
    if (CAD_EntGetLine(&add, entity, &line) != KT_STATUS_OK)
        return 0;
    // Taken before the change, so that the second piece of a split line gets the same properties
    // as the first.
    const KtProperty property = entity->Property();
    const KtGePoint3d start(line.startPoint()), end(line.endPoint());
    entity->Erase();
    AcGeLineSeg3d kept;
    bool split = false;
    // An opening that touches one end only shortens the line. Otherwise the line splits: 0 to 10
    // with an opening from 4 to 7 keeps 0 to 4 in the existing entity and adds 7 to 10 as a new
    // line.
    if (Same(start, from))
        kept.set(to, end);
    else if (Same(end, to))
        kept.set(start, from);
    else {
        kept.set(start, from);
        split = true;
    }
    // The change is closed before the status is tested, so a failed set does not leave it open.
    entity->BeginChange(nullptr);
    const KtStatus status = CAD_EntSetLine(&add, entity, &kept);
    entity->EndChange();
    if (status != KT_STATUS_OK) {
        entity->RenderAllPanes(0);
        return 0;
    }
    if (split) {
        const AcGeLineSeg3d rest(to, end);
        KtDbEntity* added = nullptr;
        if (CAD_EntAddLine(&add, &rest, nullptr, &property, &added) == KT_STATUS_OK && added)
            added->RenderAllPanes(0);
    }
    entity->RenderAllPanes(0);
    return 1;
}
