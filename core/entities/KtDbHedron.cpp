/*
 * Puts the drawing entity's operations on top of the polyhedron in m_faces: selection, drawing,
 * undoable edits, conversion to polylines and the file record. TransformBy and Slice work in
 * place, so they open the change first and abort it when the polyhedron refuses; Stretch3D works
 * on a copy and opens the change only once a vertex has moved. The region tests ask every usable
 * edge and fold the answers with Combine. The m_index of the vertices is scratch space that both
 * the 3D region test and the stretch use, so each of them sets it before reading it.
 */
#include "core/entities/KtDbHedron.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"

using namespace kt_curves;

const KtDbClass KtDbHedron::classKtDbHedron{"KtDbHedron", KtDbHedron::kType, &KtDbHedron::CreateObject};

namespace {

// Runs during static initialisation. The class object must be defined above it in this same file,
// so that it is initialised before it is registered.
const KtDbClassRegistration registration(KtDbHedron::classKtDbHedron);

// What Render answers, drawn or not.
constexpr KtStatus kRendered = 0x0FFFFF0F;
constexpr std::uint32_t kModeHighlight = 0x2;
constexpr std::int32_t kPatternSolid = 1;
constexpr std::int32_t kColorByLayer = -1;
constexpr std::int32_t kColorBySymbol = -2;
constexpr const char* kPolyClass = "KtDbPoly";

const KtSelectList& SelectList()
{
    static const KtSelectList list{{185, 186, 187, 418, 419, 420, 424, 430, 1609, 1611, 1620, 1621, 1733}, {}, {}, {}};
    return list;
}

// Folds one edge's answer into the answers before it: crossing as soon as
// one crosses or two differ.
bool Combine(int answer, int& common)
{
    // common starts at -1, meaning no answer yet. With the answers outside, outside, inside, the
    // third edge differs, common becomes crossing and true tells the caller to stop looking.
    if (answer == KtGeBox2d::kCrossing || (common != -1 && answer != common)) {
        common = KtGeBox2d::kCrossing;
        return true;
    }
    common = answer;
    return false;
}

// Reads a face's material through the drawing the record is read into; a
// face material without a drawing cannot be read, which refuses the record.
KtGeMaterial* ReadFaceMaterial(HvLoad& hv)
{
    // The reader callback is given only the base type HvLoad, so the drawing is reached by casting
    // down; any other reader yields no material.
    auto* load = dynamic_cast<KtLoad*>(&hv);
    KtDbDrawing* dwg = load ? load->GetDrawing() : nullptr;
    return dwg ? dwg->LoadCreateMaterial(*load) : nullptr;
}

// The palette entry that stands for a colour index (the fixed colours 8 to
// 15 sit at the palette's end).
std::int32_t ColorToPalette(std::int32_t colour)
{
    // Worked values: 7 stays 7, 8 becomes 248, 15 becomes 255, 16 becomes 8 and 255 becomes 247.
    if (colour >= 8 && colour <= 15)
        return colour + 240;
    return colour >= 16 ? colour - 8 : colour;
}

// Newell's normal of a face's loop: the plane a stretched face lies in best.
bool FitPlane(const KtGeFace3d& face, AcGePlane& plane)
{
    // Each edge adds its share, so one collinear corner or a slightly warped loop does not spoil
    // the sum. For the unit square (0,0), (1,0), (1,1), (0,1) at z = 0 only the edge from (1,1) to
    // (0,1) adds to n.z, giving (0,0,2): twice the area, pointing up for a counter-clockwise loop.
    AcGeVector3d n(0.0, 0.0, 0.0);
    const KtGeCoedge3dPtrList& loop = face.Coedges();
    const int count = loop.GetCount();
    for (int i = 0; i < count; ++i) {
        const KtGeVertex3d* a = loop.GetAt(i)->StartVertex();
        // The modulo joins the last vertex to the first, which closes the loop.
        const KtGeVertex3d* b = loop.GetAt((i + 1) % count)->StartVertex();
        if (!a || !b)
            return false;
        n.x += (a->y - b->y) * (a->z + b->z);
        n.y += (a->z - b->z) * (a->x + b->x);
        n.z += (a->x - b->x) * (a->y + b->y);
    }
    // A loop collapsed to a line or a point sums to zero and has no direction to normalise; the
    // caller then leaves the face's plane alone.
    if (!IsFinite(n) || n.isZeroLength())
        return false;
    plane = AcGePlane(face.Center(), n.normal());
    return true;
}

// Moves the vertices whose places in the view's normalised coordinates lie
// in the stretch region by its displacement, and lays the faces that had a
// vertex moved into their new plane. False when no vertex moved.
bool StretchVertices(KtGeHedron& h, const KtStretch& stretch, const KtView& view)
{
    // m_index marks the moved vertices; a copy brings whatever it last held.
    for (KtGeVertex3d* v : h.Vertices())
        v->m_index = 0;
    bool moved = false;
    for (KtGeVertex3d* v : h.Vertices()) {
        KtGePoint3d nc;
        view.MapXYZ_WCtoNC(*v, nc);
        if (!CAD_PointInRegion3D(nc, stretch.regionKind, stretch.box3d, stretch.polygon, 0x11))
            continue;
        // The region is tested in view coordinates, but the displacement is added in world
        // coordinates.
        const KtGePoint3d to = KtGePoint3d(*v) + stretch.displacement;
        if (!IsFinite(to))
            continue;
        // The cast assigns the coordinates only, so the vertex keeps its own data, m_index among
        // it.
        static_cast<KtGePoint3d&>(*v) = to;
        v->m_index = 1;
        moved = true;
    }
    if (!moved)
        return false;
    // A face needs a new plane as soon as one of its vertices moved, even if the others stayed.
    // Faces with no moved vertex keep theirs unchanged.
    for (KtGeFace3d* f : h.Faces()) {
        bool touched = false;
        for (const KtGeCoedge3d* c : f->Coedges())
            touched = touched || (c->StartVertex() && c->StartVertex()->m_index == 1);
        AcGePlane plane;
        if (touched && FitPlane(*f, plane))
            f->SetPlane(plane);
    }
    for (KtGeVertex3d* v : h.Vertices())
        v->m_index = 0;
    // The vertices were written directly, not through a method of the polyhedron, so the extent is
    // asked for with true here, where GetExtent passes false.
    h.Extent(true);
    return true;
}

} // namespace

KtDbHedron::KtDbHedron() = default;

KtDbHedron::KtDbHedron(KtGeHedron* h) : m_faces(h) { m_material.reset(); }

KtDbHedron::KtDbHedron(const KtDbHedron& other) : KtDbEntity(other) { CopyData(other); }

KtDbHedron& KtDbHedron::operator=(const KtDbHedron& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

KtDbHedron::~KtDbHedron() = default;

void KtDbHedron::CopyData(const KtDbHedron& other)
{
    KtDbEntity::CopyData(other);
    // The new copy is made before reset lets go of the old list, so a copy that throws leaves this
    // entity's faces as they were.
    m_faces.reset(other.m_faces ? new KtGeHedron(*other.m_faces) : nullptr);
}

// ---- Selection -------------------------------------------------------------------------------

int KtDbHedron::IsSelectable(std::int32_t commandId, int flag)
{
    return IsSelectableBy(*this, SelectList(), commandId, flag, false, false);
}

// Tests the edges by their world x and y, ignoring z: against the box when mode is not zero,
// against the polygon otherwise. Faces are not tested, so a region that lies within a face and
// meets no edge gets the edges' answer. The result is -1 when no edge has both ends.
int KtDbHedron::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view)
{
    if (!m_faces)
        return KtDbEntity::RegionTest2D(mode, box, poly, view);
    int common = -1;
    for (const KtGeEdge3d* e : m_faces->Edges()) {
        const KtGeVertex3d* a = e->StartVertex();
        const KtGeVertex3d* b = e->EndVertex();
        if (!a || !b)
            continue;
        const AcGeLineSeg2d segment(AcGePoint2d(a->x, a->y), AcGePoint2d(b->x, b->y));
        const int answer = mode != 0 ? box.IsInOut(segment) : KtGetCurveServices().SegInPoly(segment, poly);
        if (Combine(answer, common))
            break;
    }
    return common;
}

// Works like RegionTest2D, but on edges clipped and projected by the view. Without a face list or
// a view the answer is 0, while -1 still means that no edge could be tested.
int KtDbHedron::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    if (!m_faces || !view)
        return 0;
    // Each vertex into the eye's coordinates once; the edges share them.
    const KtGeVertex3dPtrList& vertices = m_faces->Vertices();
    // m_index becomes the vertex's position in this list, which is how an edge finds the eye
    // points of its ends below.
    std::vector<KtGePoint3d> eye(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        view->MapXYZ_WCtoEC(*vertices[i], eye[i]);
        vertices[i]->m_index = static_cast<std::int32_t>(i);
    }
    int common = -1;
    for (const KtGeEdge3d* e : m_faces->Edges()) {
        const KtGeVertex3d* a = e->StartVertex();
        const KtGeVertex3d* b = e->EndVertex();
        // An end that is not in the vertex list would carry an index set by someone else.
        // Comparing the list entry with the end itself skips such an edge instead of using another
        // vertex's point.
        if (!a || !b || vertices.GetAt(a->m_index) != a || vertices.GetAt(b->m_index) != b)
            continue;
        // These are copies because the clipping overwrites them with normalised coordinates, while
        // the other edges still need the eye points.
        KtGePoint3d p0 = eye[static_cast<std::size_t>(a->m_index)];
        KtGePoint3d p1 = eye[static_cast<std::size_t>(b->m_index)];
        // An edge clipped away entirely counts as outside. One edge inside the region and one out
        // of view therefore combine to crossing.
        int answer = KtGeBox2d::kOutside;
        if (view->ClipLineECtoNC(p0, p1) != 0) {
            if (mode != 0)
                answer = box.IsInOut(AcGeLineSeg3d(p0, p1));
            else
                answer = KtGetCurveServices().SegInPoly(
                    AcGeLineSeg2d(AcGePoint2d(p0.x, p0.y), AcGePoint2d(p1.x, p1.y)), poly);
        }
        if (Combine(answer, common))
            break;
    }
    return common;
}

int KtDbHedron::isHit(KtHit& hit)
{
    if (!m_faces)
        return 0;
    return hit.isOn(*m_faces);
}

// ---- Drawing, extent ---------------------------------------------------------------------------

KtStatus KtDbHedron::Render(KtDC* dc, unsigned flags)
{
    if (!PreRender(dc, flags))
        return kRendered;
    const KtProperty& p = Property();
    const bool highlighted = (p.Mode() & kModeHighlight) != 0;
    dc->SetPen(p.Pen(), highlighted || (flags & kRenderHighlighted) ? 1 : 0, 0);
    dc->SetLineScaleFactor(p.StyleScale());
    dc->SetMaterial(GetMaterialPtr());
    // The entity's own highlight is passed on in the flags, so that the faces and RenderDBA see it
    // just as if the caller had asked for it.
    if (highlighted)
        flags |= kRenderHighlighted;
    // Drawn whatever the program's 3D mode: a face list has no flat form.
    if (m_faces)
        dc->DrawHedron(*m_faces, flags);
    RenderDBA(dc, flags);
    return kRendered;
}

bool KtDbHedron::GetExtent(KtGeExtent& extent)
{
    if (!m_faces)
        return false;
    extent = m_faces->Extent(false);
    return true;
}

KtSet* KtDbHedron::Flatten(const AcGePlane& plane) const
{
    return CAD_HedronFlatten(m_faces.get(), plane, Property());
}

// ---- Changes --------------------------------------------------------------------------------------

int KtDbHedron::TransformBy(const KtGeMatrix3d& m)
{
    KtUndoState state;
    // Opened before the transform because the polyhedron changes in place, and the record has to
    // hold the state before that.
    BeginChange(&state);
    if (!m_faces || !m_faces->Transform(m)) {
        // Nothing changed: the record just made goes again.
        AbortChange(state);
        return 0;
    }
    KtDbEntity::TransformBy(m); // an entity material follows
    EndChange();
    return 1;
}

int KtDbHedron::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    if (!m_faces || !view)
        return 0;
    auto stretched = std::make_unique<KtGeHedron>(*m_faces);
    if (!StretchVertices(*stretched, stretch, *view))
        return 0;
    // Nothing after this point can be refused, so no undo state is kept for an abort.
    BeginChange(nullptr);
    // In copy mode this entity keeps its faces and the stretched ones go into a new entity handed
    // to the set; otherwise they replace the faces here.
    if (stretch.mode == KtStretch::kModeCopy) {
        auto copy = std::make_unique<KtDbHedron>(stretched.release());
        copy->SetProperty(Property());
        copy->SetMaterial(GetMaterialPtr());
        set.Add(copy.release());
    } else {
        m_faces = std::move(stretched);
    }
    EndChange();
    return 1;
}

int KtDbHedron::Slice(const AcGePlane& plane, KtSet&)
{
    if (!m_faces)
        return 0;
    KtUndoState state;
    BeginChange(&state);
    if (!m_faces->Slice(plane)) {
        // Nothing was cut away: no step to undo.
        AbortChange(state);
        return 0;
    }
    EndChange();
    return 1;
}

void KtDbHedron::SetMaterial(const KtGeMaterial*) {}

void KtDbHedron::SetFaceMaterial(int face, const KtGeMaterial* material)
{
    KtGeFace3d* f = m_faces ? m_faces->Face(face) : nullptr;
    if (!f)
        return;
    // Made only after the face was found, so a wrong index leaves no undo record. The change lasts
    // until this object goes out of scope, after the material is set.
    KtEntityChange change(*this);
    f->SetMaterial(material ? material->Copy() : nullptr);
}

void KtDbHedron::AddControls(KtControlBarFace* bar, int how) { KtDbEntity::AddControls(bar, how); }

// ---- Conversion -----------------------------------------------------------------------------------

int KtDbHedron::CanExplode()
{
    return KtGetCurveServices().InLandscape() ? 0 : 1;
}

// ConvertTo ignores its flags, so the 2 has no effect there. The caller takes over the returned
// set, and this entity stays as it is.
KtSet* KtDbHedron::Explode(std::uint32_t) { return ConvertTo(KtDbClassRegistry::FindByName(kPolyClass), 2); }

KtSet* KtDbHedron::ConvertTo(const KtDbClass* cls, std::uint32_t)
{
    // The polyline class lives above this folder: it is known by its name.
    if (!m_faces || !cls || std::string(cls->name) != kPolyClass)
        return nullptr;
    KtProperty property = Property();
    std::int32_t colour = PenColor();
    // Layer and symbol colours name no palette entry by themselves, so any negative colour fills
    // with entry 0. An explicit colour 9 fills with entry 249.
    if (colour == kColorByLayer || colour == kColorBySymbol || colour < 0)
        colour = 0;
    property.SetPattern(kPatternSolid, ColorToPalette(colour));
    auto set = std::make_unique<KtSet>(nullptr, 0, 0);
    set->InitEntArray(static_cast<std::size_t>(m_faces->Faces().GetCount()));
    for (const KtGeFace3d* face : m_faces->Faces()) {
        std::vector<KtGePoint3d> points;
        points.reserve(static_cast<std::size_t>(face->NumVertices()));
        for (const KtGeCoedge3d* c : face->Coedges())
            if (const KtGeVertex3d* v = c->StartVertex())
                points.emplace_back(*v);
        // A face with fewer than two usable vertices gives no poly, so the set may hold fewer
        // entities than the polyhedron has faces.
        if (points.size() < 2)
            continue;
        KtGePoly record;
        record.m_flags = KtGePoly::kClosed;
        record.m_count = static_cast<std::uint32_t>(points.size());
        // The record only borrows the local vector, which dies at the end of this pass, so the
        // record must not be kept beyond it.
        record.m_points = points.data();
        record.setBulgeNormal(face->Plane().normal());
        KtDbEntity* poly = KtMakePolyEntity(record, this);
        if (!poly)
            continue;
        poly->SetProperty(property);
        // The face's own material wins; the entity's is the fallback.
        const KtGeMaterial* material = face->Material() ? face->Material() : GetMaterialPtr();
        if (material)
            poly->SetMaterial(material);
        set->Add(poly);
    }
    if (!set->IsAny())
        return nullptr;
    return set.release();
}

// ---- Inquiry, record ---------------------------------------------------------------------------------

void KtDbHedron::Inquire(KtDlg_InquireProperties* d)
{
    if (d)
        d->AddPropertyRows(this, 0, 0xDF);
}

// The base record comes first and the polyhedron after it, the order in which Load_CAD3D reads
// them.
void KtDbHedron::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    if (m_faces) {
        m_faces->Save_CAD3D(ctx);
        return;
    }
    // Only between dynamic creation and a read has an entity no face list:
    // it writes an empty polyhedron, which reads back as one.
    ctx.WriteULong(0u); // flags
    ctx.WriteInt(0);    // vertices
    ctx.WriteInt(0);    // edges
    ctx.WriteInt(0);    // faces
}

void KtDbHedron::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    m_faces.reset();
    // The old list is already gone here, so a read that yields nothing leaves the entity without
    // faces. TransformBy then finds none, aborts its change and returns 0.
    m_faces.reset(KtGeHedron::Create(load, &ReadFaceMaterial));
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    ClearCache();
}
