/*
 * Builds, places, hit-tests and draws the handles round a drawing's selection. Update is the main
 * path: it erases what is shown, measures the selection through UpdateExtent, which hands the box
 * to m_cube, settles the about point and has UpdateSet rebuild the handles. Rotation handles are
 * placed from the about point, so it must be settled before BuildHandles runs. In a 3D view the
 * handles depend on which faces are seen, so hit-testing and drawing rebuild them first. In entity
 * mode the selected entities supply the handles themselves and the box is not used.
 */
#include "core/commands/KtGrips.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "core/app/KtApp.h"
#include "core/commands/CAD_SnapToGrid.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtRubberband.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtSet.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

// The selection coordinate systems.
constexpr int32_t kSelectionGrid = 1;
constexpr int32_t kSelectionEntity = 2;
// Grid kinds whose angle turns the selection's box.
constexpr int32_t kGridRectangular = 0;
constexpr int32_t kGridCircular = 1;
constexpr int32_t kTextType = 9;
// The snap word's Grid mode.
constexpr uint32_t kSnapGrid = 0x1;
// Rubber-band bits: the active command's figure and the grips.
constexpr unsigned kBandWithGrips = 9;
// The inverting pen, drawn solid (1) or in the plain style (0).
constexpr int32_t kInvertingPen = KtDC::kPenWhite;
constexpr unsigned kShowCursorForce = 32;
// The direct-selection command and what places its about point.
constexpr int kCmdDirectSelection = 101;
constexpr int kCmdAboutOnEntity = 88;
constexpr double kTinyVector = 1e-6;

// Encloses four corners of the extent after m has moved them, so the result can be larger than
// what it surrounds. A 2 by 2 square about the origin turned by 45 degrees gives a box reaching
// about 1.41 each way.
KtGeBox3d PlanCornersBox(const KtGeExtent& extent, const KtGeMatrix3d& m)
{
    AcGePoint3d corners[4];
    KtGeBox3d(extent.Min(), extent.Max()).MakeArray(corners);
    KtGeExtent out;
    for (AcGePoint3d& c : corners)
        out += AcGePoint3d(m * c);
    return KtGeBox3d(out.Min(), out.Max());
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// An extent whose corners, size and centre are all numbers: what the box and
// its handles can be worked out from without overflowing.
bool Measurable(const KtGeExtent& e)
{
    if (e.IsEmpty() || !Finite(e.Min()) || !Finite(e.Max()))
        return false;
    const KtGePoint3d lo = e.Min(), hi = e.Max();
    // Two finite corners can still overflow together: -1e308 and 1e308 differ by 2e308, more than
    // a double holds. The sums are tested too because the centre is half of one.
    return Finite(KtGePoint3d(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z)) &&
           Finite(KtGePoint3d(hi.x + lo.x, hi.y + lo.y, hi.z + lo.z));
}

} // namespace

// Creates the grips on first use and leaves them owned by the drawing's KtSets. The result is null
// when the drawing has no sets, which the functions below test for.
KtGrips* KtDwgGrips(KtDwg* drawing)
{
    KtSets* sets = KtDwgGetSets(drawing);
    if (!sets)
        return nullptr;
    if (!sets->m_grips)
        sets->m_grips = std::make_shared<KtGrips>(drawing, KtGrips::kTransform);
    return sets->m_grips.get();
}

void KtGripsClear(KtDwg* drawing)
{
    if (KtGrips* grips = KtDwgGrips(drawing))
        grips->Clear();
}

void KtGripsUpdate(KtDwg* drawing)
{
    if (KtGrips* grips = KtDwgGrips(drawing))
        grips->Update(0, 0);
}

void KtGripsMarkDirty(KtDwg* drawing)
{
    if (KtGrips* grips = KtDwgGrips(drawing))
        grips->SetDirty(1);
}

KtGrips::KtGrips(KtDwg* drawing, int type) : m_type(type), m_drawing(drawing) {}

KtSet* KtGrips::Selection() const
{
    KtSets* sets = m_drawing ? KtDwgGetSets(m_drawing) : nullptr;
    return sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
}

// The point is stored even when there is no about handle; the 0 returned then says that no handle
// was moved. Everything in the handle but its position is carried over.
int KtGrips::SetAboutPoint(const KtGePoint3d& point)
{
    m_about = point;
    KtGrip* about = GetAboutHandle();
    if (!about)
        return 0;
    about->set(point, about->type(), about->entity(), about->id(), about->direction(), about->reference());
    about->SetVisible(1);
    return 1;
}

// The count and extent kept here are what Update compares to decide whether the pivot still
// belongs to the selection.
int KtGrips::HoldAboutPoint(const KtGePoint3d& point)
{
    m_aboutHeld = true;
    m_heldCount = m_entityCount;
    m_heldExtent = m_extent;
    return SetAboutPoint(point);
}

// The pointer leads into m_grips, so use it before the handles are rebuilt or cleared.
KtGrip* KtGrips::GetAboutHandle()
{
    for (int i = 0; i < m_grips.GetCount(); ++i)
        if (m_grips[i].isAbout())
            return &m_grips[i];
    return nullptr;
}

KtGrip& KtGrips::operator[](unsigned index)
{
    if (index >= GetHandleCount())
        throw std::out_of_range("grip handle index");
    return m_grips[static_cast<int>(index)];
}

KtGeMatrix3d KtGrips::Orientation(KtSet& selection) const
{
    if (!m_drawing)
        return KtGeMatrix3d();
    const KtVar& v = m_drawing->Variables();
    switch (v.SelectionCoordinateSystem) {
    case kSelectionGrid: {
        const KtApp* app = KtGetApp();
        if (app && app->Is3D())
            return m_drawing->UCS();
        const double angle = v.GridAngle;
        if ((v.GridType == kGridRectangular || v.GridType == kGridCircular) && !KtGeAngle(angle).IsZero())
            return AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis, AcGePoint3d());
        return KtGeMatrix3d();
    }
    case kSelectionEntity: {
        KtGeMatrix3d m;
        if (selection.GetReset())
            if (KtDbEntity* first = selection.GetNext())
                m = first->ECSMatrix();
        // Fetching the first entity moved the selection's cursor; without this rewind the loop in
        // UpdateExtent would start after that entity.
        selection.GetReset();
        return m;
    }
    default:
        // Other values (a damaged drawing's -1 or 7) measure in the world.
        return KtGeMatrix3d();
    }
}

// Measures in the selection's own axes: entities are taken back through the inverse of m, and
// m_cube places the finished box in the world through m. Returns 0 when nothing is selected or
// nothing could be measured.
int KtGrips::UpdateExtent()
{
    m_entityCount = 0;
    KtSet* selection = Selection();
    if (!selection || !selection->GetReset() || !selection->IsAny())
        return 0;
    m_extent.SetToEmpty();
    const KtGeMatrix3d m = Orientation(*selection);
    const KtGeMatrix3d inverse = m.inverse();
    const bool identity = inverse.isEqualTo(KtGeMatrix3d());
    KtDbDrawing* host = m_drawing ? m_drawing->EntityHost() : nullptr;
    while (KtDbEntity* entity = selection->GetNext()) {
        // Counted before it is measured, so an entity left out of the box below still adds to the
        // count.
        ++m_entityCount;
        KtGeExtent e;
        if (identity) {
            entity->GetExtent(e);
        } else if (entity->Type() == kTextType) {
            KtGePoint3d corners[4];
            static_cast<KtDbText*>(entity)->GetBoundingBox(corners, host);
            for (const KtGePoint3d& c : corners)
                e += AcGePoint3d(inverse * AcGePoint3d(c));
        } else if (entity->IsRotateable()) {
            // Measured on a copy that never joins the drawing: it takes no
            // id, no place in the entity list and no undo record.
            std::unique_ptr<KtDbEntity> copy = entity->Copy();
            if (copy) {
                copy->TransformBy(inverse);
                copy->GetExtent(e);
            }
        } else {
            KtGeExtent own;
            entity->GetExtent(own);
            const KtGeBox3d box = PlanCornersBox(own, inverse);
            e.set(box.Min(), box.Max());
        }
        // An entity out of range (no number, or too far out to measure
        // beside the others) is left out of the box.
        KtGeExtent grown = m_extent;
        // Grown on trial, so an entity that would make the joint box overflow leaves m_extent as
        // it was.
        grown += e;
        if (Measurable(e) && Measurable(grown))
            m_extent = grown;
    }
    if (m_extent.IsEmpty())
        return 0;
    m_cube.Set(m_extent, m);
    return 1;
}

// The box's centre, moved to the grid only when the handle setting is on and the active command's
// stack has grid snap. If a step fails, the plain centre is returned.
KtGePoint3d KtGrips::SnappedCentre(KtView* view) const
{
    KtGePoint3d centre = m_cube.GetCenter();
    if (!view || !KtIni::GetIndex(kSnapHandleToGrid))
        return centre;
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    KtCmdStack* stack = command ? command->GetStack() : nullptr;
    if (!stack || !(stack->GetUserSnap() & kSnapGrid))
        return centre;
    CPoint device;
    if (!view->MapXYZ_WCtoDC(centre, device, 0))
        return centre;
    KtGePoint3d snapped = centre;
    if (CAD_SnapToGrid(view, device, snapped))
        centre = snapped;
    return centre;
}

// Reads the face and edge marks in m_cube, so for a box UpdateView must already have run for the
// view. Rotation handles are placed from m_about as it stands.
void KtGrips::BuildHandles()
{
    m_grips.RemoveAll();
    AcGePoint3d origin;
    AcGeVector3d ax, ay, az;
    m_cube.GetMatrix().getCoordSystem(origin, ax, ay, az);
    KtGePoint3d p, r;
    AcGeVector3d d;
    auto add = [&](int type, int id) {
        if (!Finite(p) || !Finite(r))
            return;
        KtGrip g;
        g.set(p, type, nullptr, id, d, r);
        m_grips.Add(g);
    };
    if (m_cube.GetDimensions() == 1) {
        bool rotation = true;
        KtSet* selection = Selection();
        if (selection && selection->GetEntityCount() == 1 && selection->GetReset())
            if (KtDbEntity* only = selection->GetNext())
                rotation = only->IsRotateable() != 0;
        if (rotation && m_cube.RotationGrip(2, m_about, p, d, r))
            add(KtGrip::kRotation, KtGrip::kIdRotateZ);
        const KtGePoint3d c0 = m_cube.Corner(0), c6 = m_cube.Corner(6);
        p = c0, d = -ax, r = c6;
        add(KtGrip::kPoint, KtGrip::kIdLineEnd);
        p = c6, d = ax, r = c0;
        add(KtGrip::kPoint, KtGrip::kIdLineEnd);
    } else if (m_cube.GetDimensions() >= 2) {
        for (int c = 0; c < KtGeCube::kCorners; ++c)
            if (m_cube.CornerGrip(c, p, d, r))
                add(KtGrip::kPoint, KtGrip::kIdFirstCorner + c);
        for (int e = 0; e < KtGeCube::kEdges; ++e) {
            int side = 0;
            // Each edge has two ids, one for each face it borders. Edge 1 with side 1 gives the
            // first edge id plus 3, that is 15, which plane below finds in its z list.
            if (m_cube.EdgeGrip(e, p, d, r, side))
                add(KtGrip::kDirection, KtGrip::kIdFirstEdge + 2 * e + side);
        }
        for (int axis = 0; axis < 3; ++axis)
            if (m_cube.RotationGrip(axis, m_about, p, d, r))
                add(KtGrip::kRotation, KtGrip::kIdRotateX + axis);
    }
    // Being last in the list, the about handle is the first one HitTest tries, so it wins where
    // handles overlap.
    p = m_about, d = AcGeVector3d::kXAxis, r = KtGePoint3d();
    add(KtGrip::kPoint, KtGrip::kIdAbout);
}

// In transform mode the order is fixed: UpdateView settles which faces are seen, then the about
// point is settled, and BuildHandles uses both.
int KtGrips::UpdateSet(KtView* view, int resetAbout, int draw)
{
    if (m_type == kEntity) {
        m_grips.RemoveAll();
        KtSet* selection = Selection();
        if (!selection || !selection->GetReset() || !selection->IsAny())
            return 0;
        while (KtDbEntity* entity = selection->GetNext())
            entity->GetGripPoints(m_grips, static_cast<std::uint32_t>(m_type));
    } else {
        m_cube.UpdateView(view);
        if (resetAbout) {
            m_about = SnappedCentre(view);
            m_aboutHeld = false;
        }
        BuildHandles();
    }
    m_active = 1;
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    KtCmdStack* stack = command ? command->GetStack() : nullptr;
    // A grayed selection still gets its handles built and marked active, but this call does not
    // enable them; DrawGrips requires both flags.
    if (stack && stack->IsSelectionGrayed())
        return 1;
    m_enabled = 1;
    if (draw && view) {
        KtDrawViewIteration it = CAD_FirstDrawView(view, 0);
        for (KtView* v = CAD_NextDrawView(it); v; v = CAD_NextDrawView(it))
            if (KtDC* dc = v->GetKtDC())
                dc->Rubberband(kBandWithGrips);
    }
    return 1;
}

void KtGrips::Update(int holdAbout, int resetAbout)
{
    // Erasing comes first, while the list still holds the handles that were drawn.
    Unrubberband();
    m_dirty = 0;
    if (m_type == kEntity) {
        UpdateSet(KtGetCmdHost().ActiveView(), 0, 1);
        return;
    }
    if (!UpdateExtent()) {
        Clear();
        return;
    }
    // The user's pivot stays while the selection is the one it was placed
    // for; a changed selection gets its own.
    if (m_aboutHeld) {
        // An equal count and extent are taken to mean the same selection.
        if (m_entityCount == m_heldCount && m_extent == m_heldExtent)
            holdAbout = 1;
        else
            m_aboutHeld = false;
    }
    if (m_active) {
        const KtGePoint3d held = m_about;
        if (holdAbout && !GetAboutHandle())
            holdAbout = 0;
        // With several entities or a held pivot the caller's resetAbout is overruled: the point is
        // either kept or moved to the box's centre.
        if (m_entityCount != 1 || holdAbout) {
            if (holdAbout)
                SetAboutPoint(held);
            resetAbout = !holdAbout;
        } else {
            KtCmd* active = KtGetCmdHost().ActiveCommand();
            KtCmd* below = active ? active->GetPreviousCommand() : nullptr;
            // Direct selection may be the active command or the one just under it; the first match
            // takes over and nothing more is built here.
            for (KtCmd* c : {active, below}) {
                if (c && c->GetCommandID() == kCmdDirectSelection) {
                    // Direct selection places the about point on the entity
                    // and builds the handles itself.
                    c->Command(kCmdAboutOnEntity, 0, 0);
                    return;
                }
            }
            resetAbout = 1;
        }
    } else if (m_entityCount == 1) {
        // When the grips were not yet active, a single entity that supplies an about point of its
        // own is pivoted there instead of at the box's centre.
        KtSet* selection = Selection();
        KtGePoint3d own;
        if (selection && selection->GetReset())
            if (KtDbEntity* only = selection->GetNext())
                if (only->GetAbout(own))
                    m_about = own;
        resetAbout = 0;
    }
    UpdateSet(KtGetCmdHost().ActiveView(), resetAbout, 1);
}

// Also ends the hold on the about point and returns to transform mode. With the count at 0,
// GetExtent and GetCenterXYZ return false until a selection is measured again.
void KtGrips::Clear()
{
    Unrubberband();
    m_grips.RemoveAll();
    m_entityCount = 0;
    m_aboutHeld = false;
    m_dirty = m_active = m_enabled = 0;
    m_type = kTransform;
}

void KtGrips::GetGripPoints(KtDbEntity* entity)
{
    if (entity)
        entity->GetGripPoints(m_grips, static_cast<std::uint32_t>(m_type));
}

bool KtGrips::GetExtent(KtGeBox3d& box) const
{
    if (!m_entityCount)
        return false;
    // m_extent is in the selection's axes, so its corners go through the box's matrix to give a
    // box along the world axes.
    box = PlanCornersBox(m_extent, m_cube.GetMatrix());
    return true;
}

bool KtGrips::GetExtent(KtGeBox2d& box) const
{
    KtGeBox3d b;
    if (!GetExtent(b))
        return false;
    box = KtGeBox2d(b.Min().x, b.Min().y, b.Max().x, b.Max().y);
    return true;
}

bool KtGrips::GetCenterXYZ(KtGePoint3d& centre, int snap) const
{
    if (!m_entityCount)
        return false;
    centre = snap ? SnappedCentre(KtGetCmdHost().ActiveView()) : m_cube.GetCenter();
    return true;
}

// Moves the about point and the handles whose ids run from kIdAbout to kIdRotateZ. Other handles,
// and the box itself, are left where they are.
void KtGrips::transformBy(const KtGeMatrix3d& m)
{
    for (int i = 0; i < m_grips.GetCount(); ++i)
        if (m_grips[i].id() >= KtGrip::kIdAbout && m_grips[i].id() <= KtGrip::kIdRotateZ)
            m_grips[i].transformBy(m);
    m_about.transformBy(m);
}

// Returns a plane normal to one of the box's axes, and names the other two in cyclic order through
// first and second: 1 and 2 for a normal along x, 2 and 0 for y, 0 and 1 for z.
AcGePlane KtGrips::plane(const KtGrip& handle, int& first, int& second) const
{
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    m_cube.GetMatrix().getCoordSystem(origin, x, y, z);
    // Edge handles by the face they sit on: 12 + 2 x edge + side.
    static constexpr int kNormalY[] = {12, 16, 20, 24, 29, 30, 33, 34};
    // Id 13 is edge 0 with side 1. That edge borders faces 1 and 2, so side 1 is the bottom and
    // the normal is z. These lists must stay in step with kEdgeFaces in KtGeCube.cpp.
    static constexpr int kNormalZ[] = {13, 15, 17, 19, 21, 23, 25, 27};
    static constexpr int kNormalX[] = {14, 18, 22, 26, 28, 31, 32, 35};
    // An entity's own handle is given -1 so that its id cannot match a box handle's; it ends at
    // the z plane below.
    const int id = handle.entity() ? -1 : handle.id();
    auto in = [id](const int(&ids)[8]) {
        for (int v : ids)
            if (v == id)
                return true;
        return false;
    };
    if (id == KtGrip::kIdRotateX) {
        first = 1, second = 2;
        return AcGePlane(m_about, x);
    }
    if (id == KtGrip::kIdRotateX + 1) {
        first = 2, second = 0;
        return AcGePlane(m_about, y);
    }
    if (in(kNormalY)) {
        first = 2, second = 0;
        return AcGePlane(handle.point(), y);
    }
    if (in(kNormalZ)) {
        first = 0, second = 1;
        return AcGePlane(handle.point(), z);
    }
    if (in(kNormalX)) {
        first = 1, second = 2;
        return AcGePlane(handle.point(), x);
    }
    // What remains, such as corners, the z rotation and entity handles, gets the box's x and y
    // plane through the about point.
    first = 0, second = 1;
    return AcGePlane(m_about, z);
}

KtGrip* KtGrips::HitTest(KtView* view, const CPoint& device)
{
    if (!view)
        return nullptr;
    // The faces seen may differ in this view from those at the last build. With draw at 0, no
    // rubber band is started from here.
    if (view->Is3D() && m_type == kTransform && m_grips.GetCount())
        UpdateSet(view, 0, 0);
    for (int i = m_grips.GetCount() - 1; i >= 0; --i)
        if (m_grips[i].HitTest(view, device))
            return &m_grips[i];
    return nullptr;
}

int KtGrips::CursorId(const KtGrip& handle, KtView* view) const
{
    if (handle.isRotation())
        return kGripCursorRotate;
    if (handle.isScaling() && view) {
        AcGeVector2d n;
        view->MapVector_WCtoNC(handle.direction(), n);
        // A direction along the line of sight projects to almost nothing, too short to normalise,
        // and is passed on as it is.
        if (n.length() > kTinyVector)
            n.normalize();
        return KtGrip::SizeCursorAlong(n.x, n.y);
    }
    return kGripCursorMove;
}

void KtGrips::SetCursor(const KtGrip& handle, KtView* view, KtCmd* command) const
{
    if (!command || KtGetCmdHost().IsContextHelpMode())
        return;
    const KtVar* v = m_drawing ? &m_drawing->Variables() : nullptr;
    command->SetCursorType(command->IsSnapValid() && v ? KtCmd::SnapCursorType(uint32_t(v->SnapMode)) : 0);
    command->SetCursor(CursorId(handle, view), 0);
    command->ShowCursor(kShowCursorForce);
}

int KtGrips::DrawGrips(KtDC* dc, int erase)
{
    if (!dc || !m_enabled || !m_active || m_grips.IsEmpty())
        return 0;
    KtView* view = dc->GetView();
    if (view && view->Is3D() && m_type == kTransform)
        UpdateSet(view, 0, 0);
    const int n = m_grips.GetCount();
    if (!erase) {
        if (m_type == kTransform) {
            // The box and the axes choose their coloured pens only when the context is not
            // rubber-banding, so that is suspended around them and restored only if it was
            // suspended here.
            const int suspended = dc->DisableRubberband();
            DrawCube(view, dc);
            if (suspended)
                dc->RestoreRubberband();
        }
        for (int i = 0; i < n; ++i) {
            const KtGrip& g = m_grips[i];
            if (g.Invisible())
                continue;
            if (g.Flags() & KtGrip::kInvertPen)
                dc->SetPen(kInvertingPen, 1, 0);
            // The second argument is the previous handle, and for the first handle the last one:
            // with three handles the pairs are 0 and 2, 1 and 0, 2 and 1.
            g.Rubberband(dc, &m_grips[i == 0 ? n - 1 : i - 1]);
        }
        return 1;
    }
    // Erasing reverses the drawing order: handles from last to first with the same neighbours,
    // then the box.
    for (int i = n - 1; i >= 0; --i) {
        const KtGrip& g = m_grips[i];
        if (!g.Invisible())
            g.Unrubberband(dc, &m_grips[i == 0 ? n - 1 : i - 1]);
    }
    if (m_type == kTransform) {
        dc->SetPen(kInvertingPen, 0, 0);
        DrawCube(view, dc);
    }
    return 1;
}

void KtGrips::DrawCube(KtView* view, KtDC* dc, unsigned flags)
{
    if (!dc)
        return;
    m_cube.UpdateView(view);
    m_cube.Draw(dc, flags);
    DrawAxes(view, dc, flags);
}

void KtGrips::DrawAxes(KtView*, KtDC* dc, unsigned flags)
{
    if (!dc)
        return;
    KtDCDrawing* tables = dc->GetDwg();
    for (int i = 0; i < m_grips.GetCount(); ++i) {
        const KtGrip& g = m_grips[i];
        if (!g.isRotation())
            continue;
        int32_t pen = KtDC::kPenWhite;
        if (!dc->IsRubberbanding() && tables) {
            static constexpr uint32_t kAxisColours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
            // This works as an index because the rotation ids follow kIdRotateX in the order x, y,
            // z.
            const uint32_t rgb = kAxisColours[g.id() - KtGrip::kIdRotateX];
            pen = tables->MergePen(tables->FindClosestColorRow(rgb), 0, 0);
        }
        dc->SetPen(pen, 0, 0);
        dc->DrawLine(m_about, g.point(), flags);
    }
}

void KtGrips::Unrubberband()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* active = host.ActiveView();
    // The views are touched only while the active one shows this drawing; the handles are marked
    // not visible either way.
    if (active && host.DrawingOf(active) == m_drawing)
        for (KtView* v : host.DrawingViews(m_drawing))
            if (KtDC* dc = v ? v->GetKtDC() : nullptr)
                dc->Unrubberband(kBandWithGrips);
    for (int i = 0; i < m_grips.GetCount(); ++i)
        m_grips[i].SetVisible(0);
}

// A grip's cursor is shown through the command, which lives above the
// entities that hold the grips.
void KtGrip::setCursor(KtView* view, KtCmd* command) const
{
    const int id = CursorId(view);
    if (command && id)
        command->SetCursor(id, 0);
}
