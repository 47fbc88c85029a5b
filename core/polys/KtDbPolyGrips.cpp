// Editing a selected poly in the drawing through its grips: one grip per
// vertex and one per segment, what dragging each does, and the commands a
// grip offers on the edit bar.
//
// A grip is kept by the grip machinery while the poly changes under it (an
// undo can shorten the poly), so every grip id is checked against the
// points there are now: a stale one is refused with the beep.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Goes with the refusals that show a text, the point limit and a vertex already in place; other
// refusals only beep.
constexpr unsigned kMsgFlags = 0x1610;
// Grip flags of a segment grip: the current one, and any other.
constexpr int kSegmentCurrent = KtGrip::kSelected | KtGrip::kCanMove;
// A segment grip that is not the current one can still be dragged, it is just not drawn.
constexpr int kSegmentOther = KtGrip::kCanMove | KtGrip::kInvisible;
// The message control's style on the edit bar.
constexpr unsigned kMessageStyle = 144;
// Commands posted when the poly is no longer valid geometry: back to
// selection, then delete it.
constexpr int kCmdSelectDirect = 101;
constexpr int kCmdDeleteSelection = 150;
constexpr int kPostedCode = 2;
// The mode bits a split-off poly does not take over (selected, highlighted).
constexpr std::uint32_t kModeSelectionBits = 0x2 | 0x4;
// Curve bits dropped from a piece too short to be a curve.
constexpr std::uint32_t kCurveBits = KtDbPoly::kSpline | KtDbPoly::kFitted;
// Error bits reported when a split fails.
constexpr std::uint32_t kErrorMask = 0x20;
// The extend offset is this many pick radii.
constexpr double kExtendRadii = 6.0;

// Tested before a point is stored: a NaN coordinate compares unequal to everything, so the checks
// for coinciding neighbours would let it through.
bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void Beep() { CAD_MsgDispatch(CADMSG_BEEP, -1, ""); }

// Null when the entity is in no drawing or the drawing has no walk object, so callers test the
// result before they erase or render.
KtDbEntities* EntitiesOf(KtDbEntity& e)
{
    KtDbDrawing* dwg = e.GetDwg();
    KtWalkDrawing* walks = dwg ? dwg->Walks() : nullptr;
    return walks ? walks->GetEntitiesObject() : nullptr;
}

KtControlBarFace* EditBar() { return KtEditBarFace(); }

// The drawing document of an entity, for its undo groups; null for an
// entity of no document.
KtDwg* DocumentOf(KtDbEntity& e)
{
    // The cast gives null both for an entity without a drawing and for a drawing that is not
    // hosted by a document.
    auto* host = dynamic_cast<KtDwgEntityHost*>(e.GetDwg());
    return host ? &host->Drawing() : nullptr;
}

// The edit bar with only the grip machinery's command.
void BareBar(KtControlBarFace* bar)
{
    if (!bar)
        return;
    bar->DestroyControls();
    bar->BeginControlSet(KtDbPoly::kCmdEditVertices);
    bar->AddCommand(KtDbPoly::kCmdGrip, 0, false);
    bar->EndControlSet();
}

void ShowSelectedCount(KtControlBarFace* bar, unsigned long count)
{
    if (!bar)
        return;
    char text[128] = {};
    CAD_MsgFormat(text, sizeof text, nullptr, kIdsVerticesSelected, count);
    bar->SetMessageText(KtDbPoly::kCtlMessage, text);
}

// The largest point count that grips may reach is one less than this.
long MaxVertices() { return KtIni::GetIndex(kMaxVertices); }

// With a setting of 1000, a poly of 998 points may still grow to 999 (999 >= 1000 is false), while
// one of 999 is refused.
bool AtLimit(std::uint32_t count) { return static_cast<long>(count) + 1 >= MaxVertices(); }

// Erase from the views, change, redraw: the bracket of every grip edit.
class KtGripEdit {
public:
    // The erase comes first, while the poly still has the shape that is on the screen; after the
    // change the old outline could no longer be found from its points.
    explicit KtGripEdit(KtDbPoly& poly) : m_poly(poly), m_entities(EntitiesOf(poly))
    {
        if (m_entities)
            m_entities->Erase(&m_poly);
        m_poly.BeginChange(nullptr);
    }
    // Closes the change on every way out of the scope. The poly must therefore outlive the
    // bracket: code that deletes the entity has to return before one is opened.
    ~KtGripEdit()
    {
        if (m_open)
            Close();
    }
    KtGripEdit(const KtGripEdit&) = delete;
    KtGripEdit& operator=(const KtGripEdit&) = delete;

    void Close()
    {
        m_open = false;
        m_poly.EndChange();
        if (m_entities)
            m_entities->Render(&m_poly);
    }

private:
    KtDbPoly& m_poly;
    KtDbEntities* m_entities;
    // Cleared by Close, so that the destructor does not end the change and render a second time.
    bool m_open = true;
};

} // namespace

// ---- Loops -------------------------------------------------------------------------------

int KtDbPoly::LoopStartOf(int index) const
{
    // Walks back from index to the nearest loop header. Index 0 is never tested, because the first
    // ring carries no header flag. With 7 points and a header at 4, index 5 gives 4 and index 2
    // gives 0.
    if (!HasVertexData())
        return 0;
    for (int i = index; i > 0; --i)
        if (m_vertices[static_cast<std::size_t>(i)].isLoopHeader())
            return i;
    return 0;
}

// Index of the point where the segment starting at index ends; the last point of a ring leads back
// to that ring's start. With 7 points and a header at 4: 1 gives 2, 3 gives 0, 6 gives 4. The last
// point of an open poly wraps as well, so callers must rule that one out themselves.
int KtDbPoly::SegmentEndOf(int index) const
{
    const int n = static_cast<int>(PointCount());
    const int next = index + 1;
    if (next >= n || (HasVertexData() && m_vertices[static_cast<std::size_t>(next)].isLoopHeader()))
        return LoopStartOf(index);
    return next;
}

// The smallest of the recorded count and the array sizes, so an index below it is in range for the
// points and, when there is vertex data, for the vertices too. Edits that insert or rotate first
// cut the arrays to this length, to keep both in step.
std::uint32_t KtDbPoly::PointCount() const
{
    std::size_t n = std::min<std::size_t>(m_count, m_points.size());
    if (HasVertexData())
        n = std::min(n, m_vertices.size());
    return static_cast<std::uint32_t>(n);
}

// The sign is tested before the cast, as a negative id would turn into a huge unsigned one. In an
// open poly of 4 points, point grip 3 passes but segment grip 3 does not.
bool KtDbPoly::IsGripOfThis(const KtGrip& grip) const
{
    const std::uint32_t n = PointCount();
    if (grip.id() < 0 || static_cast<std::uint32_t>(grip.id()) >= n)
        return false;
    // The last point of an open poly starts no segment (an undo may have
    // opened the poly the grip was made for).
    const bool segment = grip.type() == KtGrip::kLineSegment || grip.type() == KtGrip::kArcSegment;
    return !(segment && !IsClosed() && static_cast<std::uint32_t>(grip.id()) + 1 == n);
}

// Gives each point a vertex record that starts with the poly's own width, so the poly looks the
// same as before. Needed before a flag or bulge is written to a vertex; does nothing when the data
// is already there.
void KtDbPoly::MakeVertexData()
{
    if (HasVertexData())
        return;
    KtGeVertex v;
    v.startWidth = m_width;
    v.endWidth = m_width;
    m_vertices.assign(m_points.size(), v);
    m_flags |= kHasVertexData;
}

bool KtDbPoly::VertexSelected(std::uint32_t i) const
{
    return HasVertexData() && i < m_vertices.size() && (m_vertices[i].flags & kVertexSelected);
}

// Runs over the whole array rather than up to PointCount, so no selected flag stays behind in a
// surplus entry.
void KtDbPoly::ClearVertexSelection()
{
    if (HasVertexData())
        for (KtGeVertex& v : m_vertices)
            v.flags &= ~kVertexSelected;
}

// Called by edits that move, add or drop points, or bend a segment, since the shape is then no
// longer regular. The type is derived from the flags and has to be worked out again whenever they
// change.
void KtDbPoly::DropRegular()
{
    m_flags &= ~kRegular;
    m_polyType = PolyFlagToType(m_flags);
}

// ---- Grips ----------------------------------------------------------------------------------

int KtDbPoly::GetGripPoints(KtGripArray& grips, std::uint32_t /*flags*/) const
{
    // Segment grips are appended first and point grips after them. An empty poly must leave here,
    // because the plane below is built on point 0.
    const std::uint32_t n = PointCount();
    if (n == 0)
        return 0;
    bool anyBulge = false;
    for (std::uint32_t i = 0; HasVertexData() && i < n; ++i)
        anyBulge = anyBulge || m_vertices[i].hasBulge();
    // A bulge describes an arc in the poly's plane, so once one vertex has a bulge, all grips are
    // held to that plane. Without bulges, points may be dragged off it.
    const bool limit = HasVertexData() && anyBulge && isPlanar();
    const AcGePlane plane(m_points[0], m_normal);
    auto append = [&](KtGrip& g) {
        if (limit)
            g.LimitTo(plane);
        grips.SetAtGrow(grips.GetSize(), g);
    };

    for (std::uint32_t i = 0; i < n; ++i) {
        if (!IsClosed() && i + 1 == n)
            continue;
        const KtGePoint3d& a = m_points[i];
        const KtGePoint3d& b = m_points[static_cast<std::size_t>(SegmentEndOf(static_cast<int>(i)))];
        const double bulge = HasVertexData() ? m_vertices[i].bulge : 0.0;
        KtGrip g;
        AcGeCircArc3d arc;
        // The tests run in order and arc is filled only by the last one. A bulge that is not
        // finite or gives no arc falls back to a straight segment's grip.
        const bool isArc = HasVertexData() && m_vertices[i].hasBulge() && std::isfinite(bulge) &&
                           KtGe::bulgeToArc3d(a, b, bulge, m_normal, arc);
        // The grip sits in the middle of its segment.
        KtGePoint3d mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        // The middle of the chord would lie off the curve; half way between the angles is on it.
        // From 0 to pi the grip sits at pi/2, the top of the half circle.
        if (isArc)
            mid = arc.evalPoint((arc.startAng() + arc.endAng()) / 2);
        g.set(mid, isArc ? KtGrip::kArcSegment : KtGrip::kLineSegment, this, static_cast<int>(i), AcGeVector3d(),
              mid);
        // A segment of no length gets neither arc nor line.
        if (isArc)
            g.SetArc(arc);
        else if (a != b)
            g.SetLine(a, b);
        // m_currentSeg is shared: gripSelect also puts the index of a selected vertex in it. The
        // second test keeps segment i from showing as current when it is vertex i that was picked.
        const bool current = static_cast<int>(i) == m_currentSeg && !VertexSelected(i);
        g.SetFlags(current ? kSegmentCurrent : kSegmentOther);
        append(g);
    }

    for (std::uint32_t i = 0; i < n; ++i) {
        KtGrip g;
        g.set(m_points[i], KtGrip::kPoint, this, static_cast<int>(i), AcGeVector3d(), m_points[i]);
        int f = KtGrip::kCanMove;
        if (HasVertexData() && (m_vertices[i].flags & (kVertexMarked | kVertexSelected)))
            f |= KtGrip::kSelected;
        // The first point of an open curve is left out, as no part of the curve leads up to it.
        if (Type() == kTypeCurve && !(i == 0 && !IsClosed()))
            f |= KtGrip::kPath;
        g.SetFlags(f);
        append(g);
    }
    return 1;
}

// Moves one point, or returns 0 with nothing changed. Both neighbours are checked before the first
// write: the point may not fall on either of them, and an adjoining segment with a bulge must
// still make an arc.
int KtDbPoly::SetPolyPt(int index, const KtGePoint3d& point, int force)
{
    const int n = static_cast<int>(PointCount());
    if (index < 0 || index >= n || !Finite(point))
        return 0;
    const auto bulgeAt = [this](int i) { return HasVertexData() ? m_vertices[static_cast<std::size_t>(i)].bulge : 0.0; };
    const auto hasBulge = [this](int i) { return HasVertexData() && m_vertices[static_cast<std::size_t>(i)].hasBulge(); };
    if (index > 0 || IsClosed()) {
        const int prev = index > 0 ? index - 1 : n - 1;
        const KtGePoint3d& q = m_points[static_cast<std::size_t>(prev)];
        // With force 0 a selected neighbour may be met, as it can be about to move too. If
        // vertices at x = 0 and x = 1 both shift by 1 in turn, the first lands on 1 while the
        // second is still there.
        if (!(VertexSelected(static_cast<std::uint32_t>(prev)) && force == 0) && point == q)
            return 0;
        KtGeCircArc2d arc;
        if (hasBulge(prev) && CAD_GeoBulgeToArc(q, point, bulgeAt(prev), &arc) != KT_STATUS_OK)
            return 0;
    }
    if (index < n - 1 || IsClosed()) {
        const int next = index < n - 1 ? index + 1 : 0;
        // The segment after the point takes its bulge from the point itself, the one before it
        // from the previous vertex; hence index here and prev above.
        const KtGePoint3d& q = m_points[static_cast<std::size_t>(next)];
        if (!(VertexSelected(static_cast<std::uint32_t>(next)) && force == 0) && point == q)
            return 0;
        KtGeCircArc2d arc;
        if (hasBulge(index) && CAD_GeoBulgeToArc(point, q, bulgeAt(index), &arc) != KT_STATUS_OK)
            return 0;
    }
    DropRegular();
    m_points[static_cast<std::size_t>(index)] = point;
    ClearCache();
    return 1;
}

int KtDbPoly::gripMove(KtView* view, KtGripArray& grips, KtEvent& event)
{
    return KtDbEntity::gripMove(view, grips, event);
}

// Dragging a point moves it. Dragging a segment inserts a vertex at the cursor, or with Ctrl bends
// the segment into an arc through the cursor. Curves have no arcs of this kind, so with them Ctrl
// makes no difference.
int KtDbPoly::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d p = event.WorldPoint();
    if (!IsGripOfThis(grip) || !Finite(p)) {
        Beep();
        return 0;
    }
    const int id = grip.id();
    if (grip.type() == KtGrip::kPoint) {
        KtGripEdit edit(*this);
        // A refused position leaves the point where it was; the bracket then just draws the poly
        // again.
        SetPolyPt(id, p, 0);
        return 1;
    }
    if (grip.type() != KtGrip::kLineSegment && grip.type() != KtGrip::kArcSegment) {
        Beep();
        return 0;
    }
    // Here n is the index of the segment's end point, not a count as in the other methods.
    const int n = SegmentEndOf(id);
    const KtGePoint3d a = m_points[static_cast<std::size_t>(id)];
    const KtGePoint3d b = m_points[static_cast<std::size_t>(n)];

    if ((event.GetMouseFlags() & kEvtKeyCtrl) && Type() != kTypeCurve) {
        KtGeCircArc2d arc;
        arc.Set(AcGePoint2d(a.x, a.y), AcGePoint2d(p.x, p.y), AcGePoint2d(b.x, b.y));
        // Written as a negation so that a NaN radius is refused too; a test for <= 0 would let it
        // pass. The refusals come before the bracket and MakeVertexData, so a failed drag leaves
        // the poly untouched.
        if (!(arc.Radius() > 0.0) || !std::isfinite(arc.Radius())) {
            Beep();
            return 0;
        }
        KtGePoint3d start, end;
        double bulge = 0.0;
        CAD_GeoArcToBulge(arc, &start, &end, &bulge);
        if (!std::isfinite(bulge)) {
            Beep();
            return 0;
        }
        KtGripEdit edit(*this);
        MakeVertexData();
        // The bulge belongs to the arc's own direction. If the arc starts at b instead of a, the
        // same arc run from a to b has the opposite sign: 0.5 becomes -0.5.
        if (!KtGePoint2d(start.x, start.y).isEqualTo(KtGePoint2d(a.x, a.y)))
            bulge = -bulge;
        m_vertices[static_cast<std::size_t>(id)].bulge = bulge;
        DropRegular();
        ClearCache();
        return 1;
    }

    if (AtLimit(PointCount())) {
        CAD_MsgDispatch(kMsgFlags, kIdsMaximumNumberOfPointsAlreadyExist);
        return 0;
    }
    if (p == a || p == b) {
        CAD_MsgDispatch(kMsgFlags, kIdsAVertexAlreadyExistsAtThatPoint);
        return 0;
    }
    KtGripEdit edit(*this);
    // Both arrays are cut to the same length first, so that one index inserts the point and its
    // vertex at matching places.
    m_points.resize(PointCount());
    if (HasVertexData())
        m_vertices.resize(PointCount());
    // The new point goes in front of the segment's end. For the segment that closes a ring this is
    // the ring's start, so the new point becomes the ring's first: with points 0 to 3, dragging
    // segment 3 inserts at 0, and the ring runs from old point 3 through the new point to old
    // point 0.
    const std::size_t at = static_cast<std::size_t>(n);
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), p);
    if (HasVertexData()) {
        KtGeVertex v = m_vertices[static_cast<std::size_t>(id)];
        // The header flag must stay on the first point of its ring. The copy drops the one it may
        // have from id, takes over the one at the insertion place, and the point pushed back loses
        // it. With a header at 4 and 7 points, dragging segment 6 puts a new header at 4 and old
        // point 4 becomes a plain 5.
        v.flags &= ~KtGeVertex::kLoopHeader;
        if (at < m_vertices.size())
            v.flags |= m_vertices[at].flags & KtGeVertex::kLoopHeader;
        m_vertices.insert(m_vertices.begin() + static_cast<std::ptrdiff_t>(at), v);
        if (at + 1 < m_vertices.size())
            m_vertices[at + 1].flags &= ~KtGeVertex::kLoopHeader;
    }
    m_count = static_cast<std::uint32_t>(m_points.size());
    DropRegular();
    ClearCache();
    return 1;
}

// Updates the vertex selection and the current segment, then rebuilds the edit bar for them. A
// null grip means nothing is selected. The control set is begun here at once, so each way out has
// to end it, either directly or through refresh.
void KtDbPoly::gripSelect(KtView* view, KtGrip* grip, KtEvent& event, int how)
{
    KtControlBarFace* bar = EditBar();
    if (bar) {
        bar->DestroyControls();
        bar->BeginControlSet(kCmdEditVertices);
        bar->AddCommand(kCmdGrip, 0, false);
    }
    auto refresh = [this, bar] {
        if (bar)
            bar->EndControlSet();
        if (KtDbEntities* entities = EntitiesOf(*this))
            entities->EditBarUpdate(this, 0);
    };
    if (!grip) {
        ClearVertexSelection();
        m_currentSeg = -1;
        if (bar)
            bar->EndControlSet();
        return;
    }
    if (!IsGripOfThis(*grip)) {
        Beep();
        if (bar)
            bar->EndControlSet();
        return;
    }
    const std::uint32_t n = PointCount();
    const std::uint32_t id = static_cast<std::uint32_t>(grip->id());
    const bool curve = (m_flags & kCurveBits) != 0;
    // The fewest points that must remain: a closed poly or a curve needs 3, an open one 2.
    const std::uint32_t keep = (curve || IsClosed()) ? 3 : 2;

    if (grip->type() == KtGrip::kPoint) {
        // The selected flag is kept in the vertex data, so picking a point creates that data if
        // the poly had none.
        MakeVertexData();
        // A nonzero how toggles this vertex and leaves the others alone. Otherwise the vertex
        // becomes the only selected one, unless it is selected already: then the group stays, so
        // that it can be dragged as a whole.
        if (how)
            m_vertices[id].flags ^= kVertexSelected;
        else if (!VertexSelected(id)) {
            ClearVertexSelection();
            m_vertices[id].flags |= kVertexSelected;
        }
        std::uint32_t k = 0;
        for (std::uint32_t i = 0; i < n; ++i)
            if (VertexSelected(i)) {
                ++k;
                // Ends as the last selected index, which is the selected vertex itself when k is
                // 1; for other counts it is reset to -1 below.
                m_currentSeg = static_cast<int>(i);
            }
        if (k < n && bar)
            bar->AddCommand(kCmdSelectAll, 0, false);
        if (k != 1) {
            if (bar) {
                bar->AddControl(kCtlVerticesAlign, 0, false);
                if (n - k > keep)
                    bar->AddCommand(kCmdDelete, 0, false);
                bar->AddControl(kCtlVerticesSetX, 0, false);
                bar->AddControl(kCtlVerticesSetY, 0, false);
                if (KtGetEntityAidsHost().Is3D())
                    bar->AddControl(kCtlVerticesSetZ, 0, false);
                bar->AddMessage(kCtlMessage, kMessageStyle, false);
            }
            refresh();
            // The text is set only after refresh has ended the control set that holds the message
            // control; gripCmd_OnSelectAll keeps the same order.
            ShowSelectedCount(bar, k);
            m_currentSeg = -1;
            // Toggling off the last vertex leaves nothing selected, so the bar is built again
            // without vertex controls. The call goes no deeper, as a null grip returns early.
            if (k == 0)
                gripSelect(nullptr, nullptr, event, 0);
            return;
        }
        const bool end = !IsClosed() && (id == 0 || id + 1 == n);
        if (bar) {
            // A closed poly of 4 points may lose one and keep 3; a triangle gets no delete
            // command.
            if (n > keep)
                bar->AddCommand(kCmdDelete, 0, false);
            if (end)
                bar->AddCommand(kCmdExtend, 0, false);
            // A poly with holes cannot be cut open at one ring.
            if (!curve && !end && NumberHoles() == 0)
                bar->AddCommand(kCmdDivide, 0, false);
            bar->AddControl(kCtlVertex, 0, false);
        }
    } else if (grip->type() == KtGrip::kLineSegment || grip->type() == KtGrip::kArcSegment) {
        // Points and segments are not selected together: picking a segment drops the vertices.
        ClearVertexSelection();
        if (!curve) {
            if (bar) {
                if (NumberHoles() == 0) {
                    if (IsClosed())
                        bar->AddCommand(kCmdOpen, 0, false);
                    else if (n > 2)
                        bar->AddCommand(kCmdClose, 0, false);
                    if (n > 2)
                        bar->AddCommand(kCmdRemoveSegment, 0, false);
                }
                bar->AddCommand(kCmdSegmentMove, 0, false);
                bar->AddControl(kCtlSegHide, 0, false);
                bar->AddControl(kCtlSegWidth, 0, false);
                bar->AddControl(kCtlSegBulge, 0, false);
            }
            // GetGripPoints shows this segment's grip as selected from now on. Curves have no
            // current segment.
            m_currentSeg = static_cast<int>(id);
        } else {
            m_currentSeg = -1;
        }
    }
    (void)view;
    refresh();
}

// ---- Grip commands ------------------------------------------------------------------------------

void KtDbPoly::gripCommand(KtView* view, KtGripArray& grips, unsigned command)
{
    // Removing a segment may delete the poly: it runs for one grip only, the
    // one the grips' own order would take first.
    if (command == static_cast<unsigned>(kCmdRemoveSegment)) {
        if (grips.GetCount() > 0)
            gripCommand(view, grips[grips.GetCount() - 1], command);
        return;
    }
    KtDbEntity::gripCommand(view, grips, command);
}

void KtDbPoly::gripCommand(KtView* view, KtGrip& grip, unsigned command)
{
    // Returns before the check, so the machinery's own command does not beep for a stale grip.
    if (command == static_cast<unsigned>(kCmdGrip))
        return;
    // The handlers use grip.id() as an index without testing it again. This check is their
    // precondition, and a new caller of a handler must make it too.
    if (!IsGripOfThis(grip)) {
        Beep();
        return;
    }
    switch (command) {
    case kCmdSelectAll: gripCmd_OnSelectAll(view, grip); break;
    case kCmdDivide: gripCmd_OnDivide(view, grip); break;
    case kCmdHide: gripCmd_OnHide(view, grip); break;
    case kCmdUnhide: gripCmd_OnUnhide(view, grip); break;
    case kCmdDelete: gripCmd_OnDelete(view, grip); break;
    case kCmdOpen: gripCmd_OnOpen(view, grip); break;
    case kCmdClose: gripCmd_OnClose(view, grip); break;
    case kCmdExtend: gripCmd_OnExtend(view, grip); break;
    case kCmdRemoveSegment: gripCmd_OnRemoveSegment(view, grip); break;
    case kCmdSegmentMove:
        // The grip-editing command starts the segment move itself, as a
        // command above it; nothing is left for the poly to do.
        break;
    default: break;
    }
}

void KtDbPoly::gripCmd_OnSelectAll(KtView*, KtGrip&)
{
    if (HasVertexData())
        for (KtGeVertex& v : m_vertices)
            v.flags |= kVertexSelected;
    KtControlBarFace* bar = EditBar();
    if (bar) {
        bar->DestroyControls();
        bar->BeginControlSet(kCmdEditVertices);
        bar->AddCommand(kCmdGrip, 0, false);
        bar->AddControl(kCtlVerticesAlign, 0, false);
        bar->AddControl(kCtlVerticesSetX, 0, false);
        bar->AddControl(kCtlVerticesSetY, 0, false);
        if (KtGetEntityAidsHost().Is3D())
            bar->AddControl(kCtlVerticesSetZ, 0, false);
        bar->AddMessage(kCtlMessage, kMessageStyle, false);
        bar->EndControlSet();
    }
    if (KtDbEntities* entities = EntitiesOf(*this))
        entities->EditBarUpdate(this, 0);
    ShowSelectedCount(bar, PointCount());
    m_currentSeg = -1;
}

void KtDbPoly::gripCmd_OnHide(KtView*, KtGrip& grip)
{
    KtGripEdit edit(*this);
    MakeVertexData();
    m_vertices[static_cast<std::size_t>(grip.id())].flags |= KtGeVertex::kHidden;
    ClearCache();
}

void KtDbPoly::gripCmd_OnUnhide(KtView*, KtGrip& grip)
{
    // Hidden flags live in the vertex data; without it nothing is hidden, and there is no need to
    // erase and redraw.
    if (!HasVertexData())
        return;
    KtGripEdit edit(*this);
    m_vertices[static_cast<std::size_t>(grip.id())].flags &= ~KtGeVertex::kHidden;
    ClearCache();
}

void KtDbPoly::gripCmd_OnDelete(KtView*, KtGrip& grip)
{
    const std::size_t id = static_cast<std::size_t>(grip.id());
    {
        // The inner scope closes the change and redraws before the validity test and the posted
        // commands below.
        KtGripEdit edit(*this);
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(id));
        if (HasVertexData()) {
            const bool header = m_vertices[id].isLoopHeader();
            m_vertices.erase(m_vertices.begin() + static_cast<std::ptrdiff_t>(id));
            // A deleted ring start hands its header to the point that moves into its place, or the
            // ring would merge with the one before it. With a header at 4, deleting 4 makes old
            // point 5 the header at 4.
            if (header && id < m_vertices.size())
                m_vertices[id].flags |= KtGeVertex::kLoopHeader;
            // The point that has become the first one may have been a header; the first ring
            // carries none.
            if (!m_vertices.empty())
                m_vertices[0].flags &= ~KtGeVertex::kLoopHeader;
            if (m_vertices.empty())
                m_flags &= ~kHasVertexData;
        }
        --m_count;
        m_currentSeg = -1;
        DropRegular();
        ClearCache();
    }
    BareBar(EditBar());
    if (!IsGeometryValid()) {
        KtGetCmdHost().PostCommand(kCmdSelectDirect, kPostedCode);
        KtGetCmdHost().PostCommand(kCmdDeleteSelection, kPostedCode);
    }
}

// Turns A B C D with first 2 into C D A B. The vertices turn along, so each segment keeps its
// width and bulge. The caller must have cut both arrays to one length that is above first, and it
// sets the flags and clears the cache itself. Only for a poly of one ring.
void KtDbPoly::RotateToStartAt(std::size_t first)
{
    std::rotate(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(first), m_points.end());
    if (HasVertexData()) {
        std::rotate(m_vertices.begin(), m_vertices.begin() + static_cast<std::ptrdiff_t>(first), m_vertices.end());
        m_vertices[0].flags &= ~KtGeVertex::kLoopHeader;
    }
}

void KtDbPoly::gripCmd_OnOpen(KtView*, KtGrip& grip)
{
    // Turning the ring list would run the outline into its holes.
    if (!IsClosed() || NumberHoles() > 0)
        return;
    {
        KtGripEdit edit(*this);
        const std::size_t n = PointCount();
        m_points.resize(n);
        if (HasVertexData())
            m_vertices.resize(n);
        // Starting behind the picked segment makes it the closing one, and clearing kClosed then
        // drops it without losing a point. For A B C D and segment 1 (B to C) the order becomes C
        // D A B, open between B and C. Segment 3 gives (3 + 1) % 4 = 0, so nothing turns.
        RotateToStartAt((static_cast<std::size_t>(grip.id()) + 1) % n);
        m_flags &= ~(kClosed | kRegular | kOpened);
        m_polyType = PolyFlagToType(m_flags);
        ClearCache();
    }
    BareBar(EditBar());
}

void KtDbPoly::gripCmd_OnClose(KtView* view, KtGrip& grip)
{
    {
        KtGripEdit edit(*this);
        const std::size_t n = PointCount();
        // An end point that lies on the start would become a closing segment of no length, so it
        // is dropped: A B C A becomes a closed A B C.
        if (n >= 2 && m_points[0].isEqualTo(m_points[n - 1], KtGe::m_tol)) {
            m_points.resize(n - 1);
            if (HasVertexData())
                m_vertices.resize(n - 1);
            m_count = static_cast<std::uint32_t>(n - 1);
        }
        m_flags |= kClosed;
        m_polyType = PolyFlagToType(m_flags);
        ClearCache();
    }
    KtEvent event(view, 0);
    // The points may have become fewer, so the grip is checked again. Selecting it anew rebuilds
    // the bar for a closed poly.
    if (IsGripOfThis(grip))
        gripSelect(view, &grip, event, 0);
}

void KtDbPoly::gripCmd_OnExtend(KtView* view, KtGrip& grip)
{
    const std::uint32_t n = PointCount();
    if (AtLimit(n)) {
        CAD_MsgDispatch(kMsgFlags, kIdsMaximumNumberOfPointsAlreadyExist);
        return;
    }
    const double pixel = view ? view->onePixel() : 1.0;
    // The offset is a fixed distance on the screen, turned into drawing units: a radius of 5 at
    // 0.1 units per pixel gives 5 * 0.1 * 6 = 3, so the new point lies 3 to the right and 3 up.
    // Without a view a pixel counts as 1 unit.
    const double d = static_cast<double>(KtIni::GetIndex(kPickRadius)) * pixel * kExtendRadii;
    // A pick radius of nothing would put the new point on the end itself.
    if (!std::isfinite(d) || d == 0.0) {
        Beep();
        return;
    }
    {
        KtGripEdit edit(*this);
        m_points.resize(n);
        if (HasVertexData())
            m_vertices.resize(n);
        // Grip 0 extends the poly before its first point, the other end behind its last.
        if (grip.id() != 0) {
            const KtGePoint3d& e = m_points[n - 1];
            m_points.push_back(KtGePoint3d(e.x + d, e.y + d, e.z));
            if (HasVertexData()) {
                m_vertices.push_back(m_vertices[n - 1]);
                if (n >= 2) {
                    // The old last vertex now starts a segment, so it takes the data of the
                    // segment before it, with both widths set to that segment's end width. After a
                    // segment from 2 to 4 wide, the new one is 4 throughout.
                    m_vertices[n - 1] = m_vertices[n - 2];
                    m_vertices[n - 1].flags &= ~KtGeVertex::kLoopHeader;
                    m_vertices[n - 1].startWidth = m_vertices[n - 1].endWidth;
                }
            }
        } else {
            const KtGePoint3d s = m_points[0];
            m_points.insert(m_points.begin(), KtGePoint3d(s.x + d, s.y + d, s.z));
            if (HasVertexData()) {
                KtGeVertex v = m_vertices[0];
                // The new first segment keeps the width at which the old one starts: in front of a
                // segment from 2 to 4 wide it is 2 throughout.
                v.endWidth = v.startWidth;
                m_vertices.insert(m_vertices.begin(), v);
            }
        }
        m_count = n + 1;
        DropRegular();
        ClearCache();
    }
    KtEvent event(view, 0);
    // Inserting in front shifts the indices, and the new vertex may have copied a selected flag; a
    // null grip clears the selection and the current segment.
    gripSelect(nullptr, nullptr, event, 0);
}

void KtDbPoly::gripCmd_OnDivide(KtView* view, KtGrip& grip)
{
    const std::uint32_t n = PointCount();
    const std::size_t id = static_cast<std::size_t>(grip.id());
    if (AtLimit(n))
        return;
    if (!IsClosed() && (id == 0 || id + 1 == n))
        return;
    // Cutting the ring list open would run the outline into its holes.
    if (NumberHoles() > 0) {
        Beep();
        return;
    }
    // One undo step for the change and the new poly.
    if (KtDwg* dwg = DocumentOf(*this))
        dwg->UndoOpen(kCmdDivide);
    if (IsClosed()) {
        KtGripEdit edit(*this);
        m_points.resize(n);
        if (HasVertexData())
            m_vertices.resize(n);
        // A closed poly is cut at the vertex, not split in two: it starts there and repeats that
        // point at its end. A B C D cut at B becomes B C D A B, open, with all four segments kept.
        RotateToStartAt(id);
        m_points.push_back(m_points[0]);
        if (HasVertexData())
            m_vertices.push_back(m_vertices[0]);
        m_count = n + 1;
        m_flags &= ~kClosed;
        m_polyType = PolyFlagToType(m_flags);
        ClearCache();
    } else {
        // The copy is made while this poly still has its points. Both parts keep the dividing
        // vertex: A B C D E divided at 2 leaves A B C here and C D E in the piece.
        std::unique_ptr<KtDbEntity> made = Copy();
        auto* piece = static_cast<KtDbPoly*>(made.get());
        piece->m_points.assign(m_points.begin() + static_cast<std::ptrdiff_t>(id), m_points.begin() + n);
        if (piece->HasVertexData()) {
            piece->m_vertices.assign(m_vertices.begin() + static_cast<std::ptrdiff_t>(id), m_vertices.begin() + n);
            // The dividing vertex was selected to offer this command, and the piece should not
            // start out with that selection.
            piece->m_vertices[0].flags &= ~(kVertexSelected | KtGeVertex::kLoopHeader);
        }
        piece->m_count = n - static_cast<std::uint32_t>(id);
        if (piece->m_count <= 2)
            piece->m_flags &= ~kCurveBits;
        piece->m_polyType = PolyFlagToType(piece->m_flags);
        piece->m_currentSeg = -1;
        piece->ClearCache();
        // A new entity of the drawing: it takes the next id, not this one's.
        piece->SetUID(0);
        {
            KtGripEdit edit(*this);
            m_points.resize(id + 1);
            if (HasVertexData())
                m_vertices.resize(id + 1);
            m_count = static_cast<std::uint32_t>(id + 1);
            if (m_count <= 2)
                m_flags &= ~kCurveBits;
            m_polyType = PolyFlagToType(m_flags);
            ClearCache();
        }
        if (KtDbDrawing* dwg = GetDwg()) {
            // The pointer lets go of the piece as it is handed to the drawing. This poly has
            // already been drawn by its bracket, so only the piece is left to render.
            KtDbEntity* added = made.release();
            added->AddToDwg(dwg, m_list, 0);
            if (KtDbEntities* entities = EntitiesOf(*this))
                entities->Render(added);
        }
    }
    KtEvent event(view, 0);
    gripSelect(nullptr, nullptr, event, 0);
}

void KtDbPoly::gripCmd_OnRemoveSegment(KtView*, KtGrip& grip)
{
    // Offered without holes only: opening or cutting the ring list would
    // run the outline into its holes.
    if (NumberHoles() > 0)
        return;
    KtDwg* dwg = DocumentOf(*this);
    if (dwg)
        dwg->UndoOpen(kCmdRemoveSegment);
    const std::uint32_t n = PointCount();
    const std::size_t id = static_cast<std::size_t>(grip.id());
    // With 2 points or fewer no line would be left once the segment is gone, so the whole entity
    // is deleted.
    if (n <= 2) {
        // The entity goes: the active command ends first, and the change
        // is never left open on an entity that no longer exists.
        if (KtCmd* active = KtGetCmdHost().ActiveCommand())
            active->End(0, 0);
        BareBar(EditBar());
        if (KtDbEntities* entities = EntitiesOf(*this))
            entities->Erase(this);
        // The poly may be gone after this call, so the method returns at once and touches no
        // member.
        Delete(0);
        return;
    }
    KtGripEdit edit(*this);
    m_points.resize(n);
    if (HasVertexData())
        m_vertices.resize(n);
    m_count = n;
    if (IsClosed()) {
        // As when opening: the removed segment becomes the closing one, which the cleared flag
        // then drops, and the points all stay.
        RotateToStartAt((id + 1) % n);
        m_flags &= ~(kClosed | kRegular | kOpened);
        m_polyType = PolyFlagToType(m_flags);
        m_currentSeg = -1;
        ClearCache();
    } else if (id == 0 || id + 2 >= n) {
        KtGePoly poly;
        GetPOLY(poly);
        std::vector<KtGePoint3d> points(m_points);
        std::vector<KtGeVertex> vertices(m_vertices);
        if (id == 0) {
            points.erase(points.begin());
            if (!vertices.empty())
                vertices.erase(vertices.begin());
        } else {
            points.pop_back();
            if (!vertices.empty())
                vertices.pop_back();
        }
        // The record is pointed at local copies, so SetPOLY does not read from the arrays it
        // replaces. The copies have to live until the call returns.
        poly.m_points = points.data();
        poly.m_vertices = vertices.empty() ? nullptr : vertices.data();
        poly.m_count = static_cast<std::uint32_t>(points.size());
        CAD_MsgIsErr(kErrorMask, SetPOLY(poly));
        m_currentSeg = -1;
    } else if (dwg) {
        // The points after the segment become a poly of their own.
        KtGePoly rest;
        GetPOLY(rest);
        // Removing segment 1 of A B C D E gives C D E to the new poly and leaves A B here. Unlike
        // a divide, the two parts share no point.
        std::vector<KtGePoint3d> restPoints(m_points.begin() + static_cast<std::ptrdiff_t>(id + 1), m_points.end());
        std::vector<KtGeVertex> restVertices;
        if (HasVertexData())
            restVertices.assign(m_vertices.begin() + static_cast<std::ptrdiff_t>(id + 1), m_vertices.end());
        rest.m_points = restPoints.data();
        rest.m_vertices = restVertices.empty() ? nullptr : restVertices.data();
        rest.m_count = static_cast<std::uint32_t>(restPoints.size());
        // The flag must agree with the null vertex pointer set above.
        if (restVertices.empty())
            rest.m_flags &= ~kHasVertexData;
        KtProperty property = Property();
        property.SetMode(property.Mode() & ~kModeSelectionBits);
        KtDbEntity* added = nullptr;
        KtDwgAddDrawing target(*dwg);
        // The new poly is added before this one is shortened, so a failed add leaves all points
        // here.
        if (!CAD_MsgIsErr(kErrorMask, CAD_EntAddPoly(&target, &rest, nullptr, &property, &added))) {
            KtGePoly keep;
            GetPOLY(keep);
            std::vector<KtGePoint3d> keepPoints(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(id + 1));
            std::vector<KtGeVertex> keepVertices;
            if (HasVertexData())
                keepVertices.assign(m_vertices.begin(), m_vertices.begin() + static_cast<std::ptrdiff_t>(id + 1));
            keep.m_points = keepPoints.data();
            keep.m_vertices = keepVertices.empty() ? nullptr : keepVertices.data();
            keep.m_count = static_cast<std::uint32_t>(keepPoints.size());
            const KtStatus kept = SetPOLY(keep);
            if (CAD_MsgIsErr(kErrorMask, kept)) {
                // This poly could not be shortened, so the added one is taken back; otherwise the
                // points behind the segment would be in the drawing twice.
                if (added)
                    added->Delete(0);
            } else if (added) {
                if (KtDbEntities* entities = EntitiesOf(*this))
                    entities->Render(added);
            }
        }
    }
    BareBar(EditBar());
}
