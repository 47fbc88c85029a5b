/*
 * Works out the size, type and descriptive texts of landscape areas (polys and ellipses) and of
 * plant symbols in a drawing. The wrappers keep nothing but the entity they are given: each call
 * reads the geometry from the entity and the planner's fields from the drawing that owns it, so an
 * edit shows in the next call. A value typed into a field can take the place of the measured one,
 * and the call-out is built on the results after that. At the end a static object hooks these
 * functions into the poly editor, which reaches them only through those hooks.
 */
#include "core/landscape/LvPoly.h"

#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/document/KtDwgTextHost.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvFields.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtPolyEditHooks.h"
#include "core/app/KtApp.h"
#include "core/entities/KtCurveServices.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// A field value this close to zero counts as no value.
constexpr double kZeroValue = 1e-6;
constexpr size_t kNumberChars = 31;

// Polys are matched by class, so every poly type passes, while an ellipse is matched by its type.
// The measuring methods rely on this: once it holds, whatever is not an ellipse is cast to
// KtDbPoly without another test.
bool IsArea(const KtDbEntity* entity)
{
    return entity && (entity->Class() == KtDbPoly::kClass || entity->Type() == KtDbEllipse::kType);
}

// Null for a null entity and also when the owning drawing is not a landscape one, since the
// dynamic_cast then fails. The callers therefore test the result before they touch any fields.
LvDwg* DrawingOf(const KtDbEntity* entity)
{
    return entity ? dynamic_cast<LvDwg*>(KtDwgTextHost::DrawingOf(entity->GetDwg())) : nullptr;
}

std::string Format(uint32_t type, double value)
{
    // Zeroed and one longer than kNumberChars, so there is room for the terminator and the text is
    // empty if the formatter writes nothing.
    char text[kNumberChars + 1] = {};
    CAD_FmtNumber(type, 0, value, text, sizeof text);
    return text;
}

// A field read as a length; false when absent.
bool LengthField(const LvDwg* drawing, const KtDbEntity* entity, int number, double& value)
{
    // Cleared first, so that a caller who ignores the result, as Callout does for the height, does
    // not work with a stale number.
    value = 0;
    return drawing && drawing->Fields()->Value(entity, number, &value, kTypeLength);
}

// The length of the hidden segments of a poly: the seams that join the
// rings of a band into one region are drawn invisible and are no edge of it.
// A segment starts at its hidden vertex and runs to the next point of its
// loop, or back to the loop's first point.
double HiddenLength(const KtGePolygon& outline)
{
    const KtGeVertex* vertices = outline.Vertices();
    const unsigned n = outline.NumberPoints();
    if (!vertices || n < 2)
        return 0;
    const bool loops = n > 3;
    // Point 0 does not count as a header because start already points to it; with three points or
    // fewer the whole outline is taken as one loop.
    auto header = [&](unsigned i) { return loops && i > 0 && vertices[i].isLoopHeader(); };
    double hidden = 0;
    unsigned start = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (header(i))
            start = i;
        if (!vertices[i].isHidden())
            continue;
        // With loops at points 0-3 and 4-7, a hidden point 3 is followed by header 4, so its
        // segment closes back to 0; a hidden point 7 is the last one and closes back to 4.
        const unsigned next = i + 1 < n && !header(i + 1) ? i + 1 : start;
        const double c = outline.Point(i)->distanceTo(*outline.Point(next));
        if (vertices[i].hasBulge()) {
            // The bulge is the tangent of a quarter of the arc's angle, and the arc length is
            // chord * theta / (2 * sin(theta / 2)). A bulge of 1 is a half circle: theta is pi,
            // the sine is 1, and a chord of 2 gives a length of pi. A zero sine would divide by
            // zero, so the chord itself is taken then.
            const double theta = 4.0 * std::atan(vertices[i].bulge);
            const double half = std::sin(theta / 2);
            hidden += half != 0.0 ? std::fabs(c * theta / (2 * half)) : c;
        } else {
            hidden += c;
        }
    }
    return hidden;
}

// The poly's area and perimeter by its segments, curves along their sampled
// points.
void Measure(const KtDbEntity* entity, double* area, double* perimeter)
{
    // The entity must be a KtDbPoly, which the cast does not check; callers rule out ellipses
    // first. Either output may be null when only the other is wanted.
    const auto* poly = static_cast<const KtDbPoly*>(entity);
    KtGePoly record;
    KtGeArea a;
    if (!poly->GetPOLY(record))
        record = KtGePoly();
    // A record that could not be read was replaced by an empty one above, so half-filled data is
    // not measured.
    CAD_CalcPoly(record, &a, perimeter, nullptr);
    if (area)
        *area = a;
}

} // namespace

// ---- LvPoly ----------------------------------------------------------------------

LvDwg* LvPoly::Drawing() const
{
    return DrawingOf(m_entity);
}

bool LvPoly::IsValid(const KtDbEntity* entity)
{
    if (!IsArea(entity))
        return false;
    // A link to a price or a catalogue object is enough by itself. Without one, the poly counts
    // only if its type field holds a name that maps to a known group.
    if (entity->PriceID() != -1 || entity->ObjectID() != -1)
        return true;
    LvDwg* drawing = DrawingOf(entity);
    std::string name;
    return drawing && drawing->Fields()->FindField(entity, LvFields::kLandscapePolyType, &name) &&
        LvApp::MapPolyGroup(name.c_str()) != LvApp::kGroupNone;
}

bool LvPoly::IsClosed() const
{
    if (!IsValid())
        return false;
    if (m_entity->Class() == KtDbPoly::kClass)
        return static_cast<const KtDbPoly*>(m_entity)->IsClosed();
    return static_cast<const KtDbEllipse*>(m_entity)->isClosed() != 0;
}

int32_t LvPoly::Type() const
{
    // INT_MIN stands for having no entity, so it must not be used as a real type.
    return m_entity ? m_entity->Type() : INT_MIN;
}

LvApp::eGroup LvPoly::Group() const
{
    LvDwg* drawing = Drawing();
    return drawing ? drawing->GetPolyGroup(m_entity, nullptr) : LvApp::kGroupNone;
}

LvPoly& LvPoly::SetGroup(LvApp::eGroup group)
{
    // Without a landscape drawing the call changes nothing, yet still returns the poly so that
    // calls can be chained.
    if (LvDwg* drawing = Drawing())
        drawing->SetPolyGroup(m_entity, group);
    return *this;
}

int LvPoly::ObjectID() const
{
    return m_entity ? m_entity->ObjectID() : -1;
}

int LvPoly::PriceID() const
{
    return m_entity ? m_entity->PriceID() : -1;
}

std::string LvPoly::PolyType() const
{
    LvDwg* drawing = Drawing();
    const int id = ObjectID();
    // The text is the common name of the linked catalogue object, not the group; it is empty when
    // the poly is unlinked.
    return drawing && drawing->App() && id != -1 ? drawing->App()->CommonName(id) : std::string();
}

KtGeArea LvPoly::Area() const
{
    if (!IsArea(m_entity))
        return 0.0;
    // An ellipse returns here, before the area field is looked at, so only a poly's area can be
    // overridden by a typed one.
    if (m_entity->Type() == KtDbEllipse::kType) {
        KtGeEllipArc3d arc;
        static_cast<const KtDbEllipse*>(m_entity)->get(arc);
        return arc.pieArea();
    }
    double area = 0;
    Measure(m_entity, &area, nullptr);
    // A typed area is an area, so it is read as one.
    double typed = 0;
    LvDwg* drawing = Drawing();
    if (drawing && drawing->Fields()->Value(m_entity, LvFields::kArea, &typed, kTypeArea) &&
        std::fabs(typed) > kZeroValue)
        area = typed;
    return area;
}

double LvPoly::Perimeter() const
{
    if (!IsArea(m_entity))
        return 0.0;
    if (m_entity->Type() == KtDbEllipse::kType) {
        KtGeEllipArc3d arc;
        static_cast<const KtDbEllipse*>(m_entity)->get(arc);
        return arc.piePerimeter();
    }
    double perimeter = 0;
    Measure(m_entity, nullptr, &perimeter);
    const auto* poly = static_cast<const KtDbPoly*>(m_entity);
    // The seams are counted in the measured perimeter and have to come off again. Curves skip this
    // step.
    if (poly->Type() != KtDbPoly::kTypeCurve) {
        KtGePolygon outline;
        poly->Get(outline);
        perimeter -= HiddenLength(outline);
    }
    double typed = 0;
    LvDwg* drawing = Drawing();
    // The group is tested first because kUser4 is taken as a length for retaining walls only. The
    // typed length replaces the result outright, so it must come after the seams are subtracted; a
    // typed zero keeps the measured value.
    if (drawing && Group() == LvApp::kRetainingWall && LengthField(drawing, m_entity, LvFields::kUser4, typed) &&
        std::fabs(typed) > kZeroValue)
        perimeter = typed;
    return perimeter;
}

KtGePoint3d LvPoly::Centroid() const
{
    if (!IsArea(m_entity))
        return KtGePoint3d();
    if (m_entity->Type() == KtDbEllipse::kType)
        return static_cast<const KtDbEllipse*>(m_entity)->center();
    KtGePolygon outline;
    static_cast<const KtDbPoly*>(m_entity)->Get(outline);
    return outline.Centroid();
}

KtGeArea LvPoly::FaceArea() const
{
    LvDwg* drawing = Drawing();
    if (!drawing || Group() != LvApp::kRetainingWall)
        return 0.0;
    double height = 0, depth = 0;
    if (!LengthField(drawing, m_entity, LvFields::kHeight, height) ||
        !LengthField(drawing, m_entity, LvFields::kDepth, depth))
        return 0.0;
    // The wall's length times the mean of its two heights: a length of 10 with 4 and 2 gives 30.
    // Perimeter already returns the typed length if there is one. Both fields must be present, or
    // the face area is 0.
    return Perimeter() * (height + depth) / 2;
}

std::string LvPoly::Callout() const
{
    LvDwg* drawing = Drawing();
    if (!IsValid() || !drawing)
        return {};
    const LvApp::eGroup group = Group();
    // A poly can be valid through its price or object link alone and still have no group, in which
    // case there is no call-out.
    if (group == LvApp::kGroupNone)
        return {};
    const double perimeter = Perimeter();
    const double area = Area();
    double height = 0;
    // For mulch this variable holds the depth, which the volume below multiplies by the area; the
    // other groups read their height into it.
    LengthField(drawing, m_entity, group == LvApp::kMulch ? LvFields::kDepth : LvFields::kHeight, height);
    const std::string p = Format(kTypeLength, perimeter);
    const std::string a = Format(kTypeArea, area);
    switch (group) {
    case LvApp::kGrass:
    case LvApp::kPaver: return a;
    case LvApp::kWeedBarrier:
    case LvApp::kBaseMaterial: return p + " / " + a;
    case LvApp::kMulch: return p + " / " + a + " / " + Format(kTypeVolume, area * height);
    case LvApp::kEdging:
    case LvApp::kElectricalWire:
    case LvApp::kLinkable:
    case LvApp::kDrainagePipe: return p;
    case LvApp::kRetainingWall: {
        double depth = 0;
        // A wall with no depth field is taken as equally high throughout: a height of 4 makes the
        // mean 4, so the face is perimeter times height.
        if (!LengthField(drawing, m_entity, LvFields::kDepth, depth))
            depth = height;
        return p + " / " + Format(kTypeArea, perimeter * (height + depth) / 2);
    }
    case LvApp::kIrrigationPipe: {
        std::string zone;
        if (drawing->Fields()->FindField(m_entity, LvFields::kIrrigationZone, &zone))
            return p + " (" + Kt_LoadString(nullptr, kIdsIrrigationZone) + "=" + zone + ") ";
        return p;
    }
    default: return {};
    }
}

// ---- LvInsert --------------------------------------------------------------------

bool LvInsert::IsValid() const
{
    if (!m_entity)
        return false;
    if (m_entity->Type() == KtDbInsert::kType)
        return true;
    if (m_entity->Type() != KtDbGroup::kType)
        return false;
    // A group stands for a plant only if the drawing recognises it as a cluster; an ordinary group
    // is refused.
    LvDwg* drawing = DrawingOf(m_entity);
    return drawing && drawing->IsGroupCluster(static_cast<KtDbGroup*>(m_entity)) != nullptr;
}

int LvInsert::ObjectID() const
{
    return m_entity ? m_entity->ObjectID() : -1;
}

std::string LvInsert::PlantSize() const
{
    if (!IsValid())
        return {};
    LvDwg* drawing = DrawingOf(m_entity);
    std::string size;
    // A size stored on the plant itself wins over the catalogue's default, which is asked for only
    // when the field is not found.
    if (drawing && drawing->Fields()->FindField(m_entity, LvFields::kPlantSize, &size))
        return size;
    LvDbObject* objects = drawing && drawing->App() ? drawing->App()->ObjectDatabase() : nullptr;
    return objects ? objects->DefaultPlantSize(ObjectID()) : std::string();
}

int LvInsertArray::Find(const KtDbInsert* insert) const
{
    // Entries are compared by entity address, so two inserts of the same plant stay distinct. The
    // first match is returned, or -1 if there is none.
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i].Entity() == insert)
            return int(i);
    return -1;
}

namespace {

// The catalogue rows a poly adds to the inquiry: its group, then its
// object (or that it has none), the object's default size, price and the
// poly's call-out, and a blank row.
int InquirePlannerRows(KtDbEntity* entity, KtDlg_InquireProperties* dialog, int row)
{
    KtApp* app = KtGetApp();
    LvApp* lv = app ? app->GetLvApp() : nullptr;
    // Each add call returns the row for the next one, so returning row unchanged tells the caller
    // that nothing was added.
    if (!lv || !entity || !dialog)
        return row;
    std::string group;
    if (LvDwg* drawing = DrawingOf(entity);
        drawing && drawing->Fields()->FindField(entity, LvFields::kLandscapePolyType, &group) && !group.empty())
        row = dialog->AddLabelRow(kIdsPolyGroup, group, row);
    const int id = entity->ObjectID();
    if (id == -1) {
        row = dialog->AddLabelRow(kIdsPolyType, KtApp::LoadStringA(kIdsNotLinkedToDatabase, nullptr), row);
        return dialog->AddBlankRow(row);
    }
    std::string name, size, price;
    int priceId = -1;
    if (LvDbObject* objects = lv->ObjectDatabase()) {
        // A catalogue that cannot be read leaves the rows empty, not the
        // inquiry unanswered.
        try {
            name = objects->CommonName(id);
            // The size has to be read before the price id, which is looked up by it. If a later
            // call throws, what was read before it is still shown, and an unread price id appears
            // as -1.
            size = objects->DefaultPlantSize(id);
            priceId = objects->PriceID(id, size);
            price = objects->Price(id, true);
        } catch (const std::exception&) {
        }
    }
    row = dialog->AddLabelRow(kIdsPolyType, "(" + std::to_string(id) + ") " + name, row);
    row = dialog->AddLabelRow(kIdsDefaultSize, size, row);
    row = dialog->AddLabelRow(kIdsPrice10361, "(" + std::to_string(priceId) + ") " + price, row);
    row = dialog->AddLabelRow(kIdsCallout, LvPoly(entity).Callout(), row);
    return dialog->AddBlankRow(row);
}

// The polyline's edit bar leaves out the poly-type list for a planner poly;
// its inquiry starts with the catalogue rows.
struct LvPlannerPolyHookInstall {
    LvPlannerPolyHookInstall()
    {
        // Runs during static initialisation, so the hooks are in place without an explicit call,
        // provided this object file is linked into the program.
        KtGetPolyEditHooks().isPlannerPoly = [](const KtDbEntity* entity) { return LvPoly::IsValid(entity); };
        KtGetPolyEditHooks().inquireRows = &InquirePlannerRows;
    }
    ~LvPlannerPolyHookInstall()
    {
        // Cleared so that the poly editor is not left with hooks into code that is shutting down.
        KtGetPolyEditHooks().isPlannerPoly = nullptr;
        KtGetPolyEditHooks().inquireRows = nullptr;
    }
    // Copying is barred because the destruction of a copy would clear the hooks while the original
    // is still in use.
    LvPlannerPolyHookInstall(const LvPlannerPolyHookInstall&) = delete;
    LvPlannerPolyHookInstall& operator=(const LvPlannerPolyHookInstall&) = delete;
} g_plannerPolyHook;

} // namespace
