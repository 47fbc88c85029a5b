// The polyline's conversions: polys to lines and arcs, curves to lines or a
// plain poly, hatched polys to their hatch lines as well; and the maker
// through which the entity folder's conversions make polys, installed when
// this library starts.
#include "core/polys/KtDbPolyConvert.h"

#include <cmath>
#include <functional>
#include <memory>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbHedron.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/geomops/CAD_GeoCurveWalk.h"
#include "core/geomops/KtMakePoly.h"
#include "core/polys/CAD_ComputeHatchLines.h"
#include "core/polys/CAD_Convert.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtViewHosts.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Compared with the magnitude of a curve's width, so a negative width counts as well. At or below
// it, the converted poly gets no vertex data.
constexpr double kZeroWidth = 1e-6;
constexpr double kZeroThickness = 1e-6;
constexpr std::int32_t kPatternHatch = 2;

// Raised by a line conversion of a poly that has a pattern, and left raised until
// KtConvertSetRedrawRequest lowers it.
bool g_redrawRequested = false;

// The drawing's variables that shape its curves, through the renderer's
// view of it; null for a poly of no drawing.
KtDCDrawing* CurveVariables(const KtDbPoly& curve)
{
    // The cast also gives null for a drawing that is not a KtDwgEntityHost. Each later step
    // tolerates null, so the expansion may run without any variables.
    auto* host = dynamic_cast<KtDwgEntityHost*>(curve.GetDwg());
    KtViewDrawing* view = host ? host->Drawing().ViewHost() : nullptr;
    return view ? view->RenderTables() : nullptr;
}

// The curve's points as its drawing shows it; false when it has none.
bool ExpandCurvePoly(const KtDbPoly& curve, std::vector<KtGePoint3d>& points)
{
    KtGePoly record;
    if (!curve.GetPOLY(record))
        return false;
    return CAD_GeoExpandCurvePoly(CurveVariables(curve), record, points) == 1 && !points.empty();
}

// The segment sink of the conversion running now.
const std::function<void(const AcGeLineSeg3d&, const KtProperty&)>* g_hatchSink = nullptr;

// The callback has no context argument, so it finds its receiver through g_hatchSink. It returns 1
// even when it drops a segment.
int TakeHatchSegment(KtDwg*, AcGeLineSeg3d* segment, KtProperty* property)
{
    if (g_hatchSink && segment && property)
        (*g_hatchSink)(*segment, *property);
    return 1;
}

// The hatch lines of the poly's own hatch, each with its family's pen.
void ComputeHatchLines(const KtDbPoly& poly, const KtProperty& property, std::int32_t hatchIndex,
    const std::function<void(const AcGeLineSeg3d&, const KtProperty&)>& callback)
{
    // A poly without a drawing borrows the active one. If that is missing too, or is no entity
    // host, no hatch line is produced and the callback is never called.
    KtDbDrawing* dwg = poly.GetDwg() ? poly.GetDwg() : KtGetEntityAidsHost().ActiveDrawing();
    auto* host = dynamic_cast<KtDwgEntityHost*>(dwg);
    if (!host)
        return;
    // The hatch computation takes a pointer it could write through, so it gets a copy and the
    // caller's property stays as it was.
    KtProperty record = property;
    // The earlier sink is kept and put back on both the normal and the throwing path. A nested
    // conversion thus returns to the outer sink, and the global never keeps pointing at a callback
    // that has gone out of scope.
    const auto* before = g_hatchSink;
    g_hatchSink = &callback;
    try {
        CAD_ComputeHatchLines(&host->Drawing(), const_cast<KtDbPoly*>(&poly), &record, hatchIndex, 0,
            &TakeHatchSegment);
    } catch (...) {
        g_hatchSink = before;
        throw;
    }
    g_hatchSink = before;
}

bool IsCurve(const KtDbPoly& poly) { return poly.Type() == KtDbPoly::kTypeCurve; }

// Turns an empty set into null, so callers see one answer for "nothing was made". Otherwise
// ownership passes to the caller.
KtSet* Result(std::unique_ptr<KtSet> set) { return set && set->IsAny() ? set.release() : nullptr; }

// A free poly holding a copy of the record, or null when it is refused.
std::unique_ptr<KtDbPoly> NewPoly(const KtGePoly& record)
{
    if (!record.isValid())
        return nullptr;
    auto poly = std::make_unique<KtDbPoly>();
    // The record passing its own check is not enough: the poly must also accept it and then find
    // its geometry valid. A half-made poly is freed here.
    if (poly->SetPOLY(record) != KT_STATUS_OK || !poly->IsGeometryValid())
        return nullptr;
    // The normal is set separately, after the points are in, from the record's bulge normal.
    poly->setNormal(record.bulgeNormal());
    return poly;
}

class KtPolyMaker : public KtPolyEntityMaker {
public:
    KtDbEntity* MakePoly(const KtGePoly& poly, const KtDbEntity* like) const override
    {
        // A refused record gives null. With no entity to imitate, the poly keeps its default
        // property.
        std::unique_ptr<KtDbPoly> made = NewPoly(poly);
        if (made && like)
            made->SetProperty(like->Property());
        return made.release();
    }

    KtDbEntity* MakeEllipticalArcPoly(const KtGePoint3d& centre, const KtGePoint3d& majorEnd, double ratio,
        const KtGeAngle& start, const KtGeAngle& end, bool closed, const KtDbEntity& like) const override
    {
        const std::uint32_t flags = KtGePoly::kHasVertexData | (closed ? KtGePoly::kClosed : 0u);
        KtMakePoly builder(32);
        builder.open(nullptr, flags, &like.Property(), 1);
        builder.addEllipticalArc(centre, majorEnd, ratio, start, end, 0, 0.0, 0);
        // Fewer than two points make no segment, so the builder is left before close and nothing
        // is emitted.
        if (builder.getSize() < 2)
            return nullptr;
        // Without a drawing the builder's emitter makes the free poly; a
        // closed chain's repeated end point is dropped by the builder's close.
        KtDbEntity* emitted = builder.close();
        if (emitted)
            emitted->SetProperty(like.Property());
        return emitted;
    }
};

// Defined before g_install because objects in one source file are initialized in order, so the
// installed address refers to a finished object.
const KtPolyMaker g_maker;

// Installs the maker when the library is loaded; every program that links
// the polyline has it.
struct KtPolyMakerInstall {
    KtPolyMakerInstall() { KtSetPolyEntityMaker(&g_maker); }
} g_install;

} // namespace

bool KtConvertRedrawRequested() { return g_redrawRequested; }
void KtConvertSetRedrawRequest(bool raised) { g_redrawRequested = raised; }

// The caller owns the returned set. Null means fewer than two points, a target other than line or
// plain poly, or a poly that was refused.
KtSet* KtConvertCurvePoints(const KtDbPoly& curve, const std::vector<KtGePoint3d>& points, const KtDbClass* target)
{
    if (points.size() < 2)
        return nullptr;
    const bool closed = curve.IsClosed();
    auto set = std::make_unique<KtSet>(nullptr, 0, 0);
    if (target == &KtDbLine::GetThisClass()) {
        KtProperty property = curve.Property();
        property.SetPattern(0, 0);
        // The closing line needs more than two points. Five points of a closed curve give four
        // lines plus one back to the start; two points give one line, since a second would retrace
        // it.
        const bool back = closed && points.size() > 2;
        set->InitEntArray(points.size() + (back ? 1 : 0));
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            set->Add(new KtDbLine(points[i], points[i + 1], &property));
        if (back)
            set->Add(new KtDbLine(points.back(), points.front(), &property));
        return Result(std::move(set));
    }
    if (target != &KtDbPoly::GetThisClass())
        return nullptr;
    // The record only points at this copy and at the vertices below, so both must live until
    // NewPoly has taken its own copy.
    std::vector<KtGePoint3d> copy(points);
    std::vector<KtGeVertex> vertices;
    KtGePoly record;
    record.m_flags = closed ? KtGePoly::kClosed : 0u;
    record.m_count = static_cast<std::uint32_t>(copy.size());
    record.m_points = copy.data();
    record.setBulgeNormal(curve.normal());
    const double width = curve.Width();
    // Width travels in the vertex data: one vertex for each point, with the flag and the pointer
    // set together.
    if (std::fabs(width) > kZeroWidth) {
        vertices.assign(copy.size(), KtGeVertex(width, width, 0.0, 0));
        record.m_flags |= KtGePoly::kHasVertexData;
        record.m_vertices = vertices.data();
    }
    std::unique_ptr<KtDbPoly> poly = NewPoly(record);
    if (!poly)
        return nullptr;
    poly->SetProperty(curve.Property());
    set->Add(poly.release());
    return Result(std::move(set));
}

// A curve converts only to lines or a plain poly, any other poly only to a hedron or lines.
// Classes are matched by address, so a derived class does not match.
KtSet* KtDbPoly::ConvertTo(const KtDbClass* cls, std::uint32_t)
{
    if (IsCurve(*this)) {
        if (cls != &KtDbLine::GetThisClass() && cls != &KtDbPoly::GetThisClass())
            return nullptr;
        std::vector<KtGePoint3d> points;
        if (!ExpandCurvePoly(*this, points))
            return nullptr;
        return KtConvertCurvePoints(*this, points, cls);
    }
    if (cls == &KtDbHedron::GetThisClass()) {
        // The extruded or filled faces, as a face list of their own.
        const KtGeHedron* faces = GetHedron();
        if (!faces)
            return nullptr;
        // The hedron from GetHedron stays in the poly's cache, so the new entity gets a copy.
        auto hedron = std::make_unique<KtDbHedron>(new KtGeHedron(*faces));
        hedron->SetProperty(Property());
        auto set = std::make_unique<KtSet>(nullptr, 0, 0);
        set->Add(hedron.release());
        return Result(std::move(set));
    }
    if (cls != &KtDbLine::GetThisClass() || m_count < 2)
        return nullptr;

    KtProperty property = Property();
    property.SetPattern(0, 0);
    auto set = std::make_unique<KtSet>(nullptr, 0, 0);
    set->InitEntArray(m_count);
    KtGePoly record;
    GetPOLY(record);
    const bool data = HasVertexData();
    for (int i = 0; i < static_cast<int>(m_count); ++i) {
        // A negative index means that no segment starts at this vertex.
        const int next = record.findNextVertex(i);
        if (next < 0)
            continue;
        double bulge = 0.0;
        if (data) {
            // A vertex's hidden mark and bulge belong to the segment that starts there.
            if (m_vertices[static_cast<std::size_t>(i)].isHidden())
                continue;
            bulge = m_vertices[static_cast<std::size_t>(i)].bulge;
        }
        const KtGePoint3d& p1 = m_points[static_cast<std::size_t>(i)];
        const KtGePoint3d& p2 = m_points[static_cast<std::size_t>(next)];
        // A nearly straight segment becomes a line, unless its ends coincide within tolerance.
        if (std::fabs(bulge) < KtGeVertex::kBulgeTol) {
            if (!p1.IsEqualTo(p2, KtGe::m_tol))
                set->Add(new KtDbLine(p1, p2, &property));
        } else {
            CAD_ConvertBulgeSegment(*set, p1, p2, bulge, property);
        }
    }

    std::int32_t method = 0, index = 0;
    Pattern(method, index);
    // Any pattern raises the request, but only a hatch is turned into lines below; the lines
    // themselves carry no pattern.
    if (method != 0)
        KtConvertSetRedrawRequest(true);
    if (method == kPatternHatch) {
        KtProperty hatch = Property();
        KtDbDrawing* dwg = GetDwg() ? GetDwg() : KtGetEntityAidsHost().ActiveDrawing();
        if (dwg)
            hatch.SetPen(dwg->Merge(PenColor(), 0, 0));
        // One context serves all segments of this hatch, and its lines join the outline's in the
        // same set.
        KtConvertHatchContext context;
        context.result = set.get();
        ComputeHatchLines(*this, hatch, index, [&context](const AcGeLineSeg3d& segment, const KtProperty& p) {
            CAD_ConvertHatchSegment(context, segment, p);
        });
    }
    return Result(std::move(set));
}

// The curve codes work only on curves and the line code only on other polys; a mismatch gives
// null.
KtSet* KtDbPoly::Convert(int code, std::uint32_t flags)
{
    if (IsCurve(*this)) {
        if (code == kConvertCurveToLines)
            return ConvertTo(&KtDbLine::GetThisClass(), flags);
        if (code == kConvertCurveToPlainPoly)
            return ConvertTo(&KtDbPoly::GetThisClass(), flags);
        return nullptr;
    }
    return code == kConvertPolyToLines ? ConvertTo(&KtDbLine::GetThisClass(), flags) : nullptr;
}

int KtDbPoly::CanExplode()
{
    if (KtGetCurveServices().InLandscape())
        return 0;
    return IsCurve(*this) ? 0 : 1;
}

KtSet* KtDbPoly::Explode(std::uint32_t flags)
{
    // A thick poly explodes into its face list, not into lines.
    if (std::fabs(m_thickness) > kZeroThickness && GetHedron())
        return ConvertTo(&KtDbHedron::GetThisClass(), flags);
    if (IsCurve(*this))
        return nullptr;
    return ConvertTo(&KtDbLine::GetThisClass(), flags);
}
