// Planar entities whose extrusion is not the Z axis (other programs' mirrored
// arcs, (0, 0, -1)): their points are read into world coordinates and written
// back into their object coordinate system, both checked against the world
// points ezdxf computes. The fixture mirrored_entities.dxf and its expected
// points were written by ezdxf (data/make_mirrored_entities.py).
#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/tests/DxfTestTools.h"
#include "geometry/primitives/KtGe.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Checks extruded entities in both directions against rows keyed by layer and role, such as
// "corner2". On reading, Ours finds the entity by its layer and turns the role into a world point,
// so the layer name serves as the entity's identity. On writing, CopyByWorldPoints rebuilds the
// entities in a second database, dxfOut saves it, and a Python script has ezdxf print rows of the
// same form, which ParseRows turns back into a map. A hand-built circle record covers the order of
// groups separately. The write tests need the system's Python with ezdxf.
constexpr double kTolerance = 1e-9;

// Returns the first entity of model space on the layer, or null. A second entity on the same layer
// would stay hidden, so the fixture has to keep one entity to a layer.
AcDbEntity* OnLayer(AcDbDatabase& db, const std::string& layer)
{
    for (AcDbObjectId id : db.modelSpace()->entityIds())
        if (auto* e = db.getObject<AcDbEntity>(id); e && e->layer() == layer)
            return e;
    return nullptr;
}

// The point at angle a of an arc, by the arbitrary-axis rule of the
// geometry library (the rule the drawing's own arcs count their angles by).
AcGePoint3d OnArc(const AcDbArc& arc, double a)
{
    // For the normal (0, 0, -1) the rule gives x = (-1, 0, 0) and y = (0, 1, 0). Angle 0 of an arc
    // with centre (-3, 4, -5) and radius 2 is therefore (-5, 4, -5), to the left of the centre and
    // not to its right.
    AcGeVector3d x, y;
    KtGe::ArbitraryAxes(arc.normal().normal(), x, y);
    return arc.center() + x * (arc.radius() * std::cos(a)) + y * (arc.radius() * std::sin(a));
}

// Gives the number behind the prefix, 2 for "corner2" with "corner", or -1 when the role starts
// otherwise, as "center" does. The prefix must be followed by digits, since std::stoi throws
// without them.
int Index(const std::string& role, const std::string& prefix)
{
    return role.rfind(prefix, 0) == 0 ? std::stoi(role.substr(prefix.size())) : -1;
}

// The database's world point for a row of the expected file.
std::optional<AcGePoint3d> Ours(AcDbDatabase& db, const std::string& layer, const std::string& role)
{
    // The entity's class picks the branch and the role picks the point. A role that doesn't suit
    // the class ends at the nullopt below, which the caller reports as a failure with the row's
    // name.
    AcDbEntity* e = OnLayer(db, layer);
    if (!e)
        return std::nullopt;
    if (auto* arc = dynamic_cast<AcDbArc*>(e)) {
        // fmod keeps the sign of its first argument, so 4 pi is added to make a negative
        // difference positive first. An arc from 300 to 30 degrees gives -270 + 720 = 450, and 450
        // mod 360 = 90, which puts its middle at 300 + 45 = 345 degrees. The script finds the
        // middle with Python's %, which already gives a non-negative result.
        const double sweep = std::fmod(arc->endAngle() - arc->startAngle() + 4 * M_PI, 2 * M_PI);
        if (role == "center")
            return arc->center();
        if (role == "start")
            return OnArc(*arc, arc->startAngle());
        if (role == "end")
            return OnArc(*arc, arc->endAngle());
        if (role == "mid")
            return OnArc(*arc, arc->startAngle() + sweep / 2);
    } else if (auto* circle = dynamic_cast<AcDbCircle*>(e); circle && role == "center") {
        return circle->center();
    } else if (auto* corners = dynamic_cast<AcDbCornersEntity*>(e); corners && Index(role, "corner") >= 0) {
        AcGePoint3d p;
        // p counts only when the call succeeds; a corner index the entity refuses falls through to
        // nullopt instead of passing off an unset point as a result.
        if (corners->getPointAt(Index(role, "corner"), p) == Acad::eOk)
            return p;
    } else if (auto* text = dynamic_cast<AcDbText*>(e)) {
        if (role == "insert")
            return text->position();
        if (role == "align")
            return text->alignmentPoint();
    } else if (auto* lw = dynamic_cast<AcDbPolyline*>(e); lw && Index(role, "vertex") >= 0) {
        AcGePoint3d p;
        if (lw->getPointAt(unsigned(Index(role, "vertex")), p) == Acad::eOk)
            return p;
    } else if (auto* pl = dynamic_cast<AcDbPolylineEntity*>(e); pl && Index(role, "vertex") >= 0) {
        // The branch condition has ruled out -1, so the conversion to an unsigned type can't wrap
        // to a huge index.
        const std::size_t i = std::size_t(Index(role, "vertex"));
        if (i < pl->vertices().size())
            return pl->vertexPosition(pl->vertices()[i]);
    } else if (auto* ref = dynamic_cast<AcDbBlockReference*>(e); ref && role == "insert") {
        return ref->position();
    } else if (auto* point = dynamic_cast<AcDbPoint*>(e); point && role == "location") {
        // A DXF POINT holds its location in world coordinates even when it has an extrusion, so
        // the script prints it without to_wcs, unlike the other kinds.
        return point->position();
    }
    return std::nullopt;
}

// Uses EXPECT and not ASSERT, so one wrong point shows all its differing coordinates, and the loop
// goes on to the remaining rows.
void ExpectNear(const std::array<double, 3>& expected, const AcGePoint3d& actual, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected[0], kTolerance) << what;
    EXPECT_NEAR(actual.y, expected[1], kTolerance) << what;
    EXPECT_NEAR(actual.z, expected[2], kTolerance) << what;
}

// The same rows as the fixture's script, from any file ezdxf reads.
const char* kWorldPointsScript = R"PY(
import sys, ezdxf
from ezdxf.math import Vec3
doc = ezdxf.readfile(sys.argv[1])
def row(e, role, p):
    p = Vec3(p)
    print("%s %s %r %r %r" % (e.dxf.layer, role, p.x, p.y, p.z))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "ARC":
        row(e, "center", e.ocs().to_wcs(e.dxf.center))
        row(e, "start", e.start_point)
        row(e, "end", e.end_point)
        mid = e.dxf.start_angle + ((e.dxf.end_angle - e.dxf.start_angle) % 360) / 2
        row(e, "mid", e.ocs().to_wcs(Vec3(e.dxf.center) + Vec3.from_deg_angle(mid, e.dxf.radius)))
    elif t == "CIRCLE":
        row(e, "center", e.ocs().to_wcs(e.dxf.center))
    elif t in ("SOLID", "TRACE"):
        for i, key in enumerate(("vtx0", "vtx1", "vtx2", "vtx3")):
            row(e, "corner%d" % i, e.ocs().to_wcs(e.dxf.get(key)))
    elif t == "TEXT":
        row(e, "insert", e.ocs().to_wcs(e.dxf.insert))
        row(e, "align", e.ocs().to_wcs(e.dxf.align_point))
    elif t == "LWPOLYLINE":
        for i, p in enumerate(e.vertices_in_wcs()):
            row(e, "vertex%d" % i, p)
    elif t == "POLYLINE":
        z = Vec3(e.dxf.elevation).z
        for i, v in enumerate(e.vertices):
            row(e, "vertex%d" % i, e.ocs().to_wcs(Vec3(v.dxf.location).replace(z=z)))
    elif t == "INSERT":
        row(e, "insert", e.ocs().to_wcs(e.dxf.insert))
    elif t == "POINT":
        row(e, "location", e.dxf.location)
)PY";

// Goes through a file because the row reader takes a path. The script prints with %r, which writes
// a Python float so that it reads back to the same double, so the text adds no error of its own.
// Lines that don't hold two words and three numbers, such as most warnings mixed into the output,
// are passed over by the reader.
DxfTestWorldPoints ParseRows(const std::string& text)
{
    PfTestFolder folder("dxf-rows");
    const std::filesystem::path file = folder.Path() / "rows.expected";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the next line reads it.
    std::ofstream(file) << text;
    return DxfTestReadWorldPoints(file);
}

} // namespace

TEST(DxfExtrusion, MirroredAndTiltedEntitiesReadAtTheirWorldPoints)
{
    const DxfTestWorldPoints expected = DxfTestReadWorldPoints(DxfTestData("mirrored_entities.expected"));
    // An unreadable file gives an empty map, and the loop below would then pass without checking a
    // thing. The exact count also shows rows lost to a repeated layer and role, which share one
    // key.
    ASSERT_EQ(expected.size(), 39u) << "the rows of the fixture's expected points";
    AcDbDatabase db(false);
    PfTestFolder folder("dxf-extrusion");
    const std::string log = (folder.Path() / "log.txt").string();
    // The log is read only if the assertion fails, and by then dxfIn has returned.
    ASSERT_EQ(db.dxfIn(DxfTestData("mirrored_entities.dxf").string(), log), Acad::eOk) << PfTestReadFile(log);
    for (const auto& [key, point] : expected) {
        const std::string what = key.first + " " + key.second;
        const std::optional<AcGePoint3d> ours = Ours(db, key.first, key.second);
        // Has to stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(ours.has_value()) << what;
        ExpectNear(point, *ours, what);
    }
}

TEST(DxfExtrusion, AMirroredEntityIsItsWorldGeometryWhereverItsExtrusionComesInTheRecord)
{
    // The extrusion first, then the centre: the order a file may hold them in.
    const std::string file = DxfTestText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "CIRCLE"}, {8, "0"}, {210, "0"},
        {220, "0"}, {230, "-1"}, {10, "3"}, {20, "4"}, {30, "5"}, {40, "2"}, {0, "ENDSEC"}, {0, "EOF"}});
    PfTestFolder folder("dxf-extrusion-order");
    const std::filesystem::path path = folder.Path() / "in.dxf";
    std::ofstream(path) << file;
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(path.string(), (folder.Path() / "log.txt").string()), Acad::eOk);
    // The record's group 8 puts the circle on layer "0", and it is the only entity in the file.
    auto* circle = dynamic_cast<AcDbCircle*>(OnLayer(db, "0"));
    ASSERT_NE(circle, nullptr);
    // (x, y, z) of the system of (0, 0, -1) is (-x, y, -z) in the world.
    ExpectNear({-3, 4, -5}, circle->center(), "centre");
}

// The fixture's entities made anew from their world points and normals, as
// an export makes them: arcs, circles, solids, traces, texts, inserts and
// points (the polylines take their vertices as the file holds them).
void CopyByWorldPoints(AcDbDatabase& from, AcDbDatabase& to)
{
    // The inserts below refer to their block by name, so the target gets a block of that name
    // first. It stays empty, as only the insertion points are compared.
    auto shrub = std::make_unique<AcDbBlockTableRecord>();
    shrub->setName("Shrub");
    AcDbObjectId shrubId;
    // The table takes ownership of the record, so shrub is empty after this call.
    ASSERT_EQ(to.getBlockTable()->add(shrubId, std::move(shrub)), Acad::eOk);
    for (AcDbObjectId id : from.modelSpace()->entityIds()) {
        auto* e = from.getObject<AcDbEntity>(id);
        std::unique_ptr<AcDbEntity> made;
        if (auto* arc = dynamic_cast<AcDbArc*>(e)) {
            made = std::make_unique<AcDbArc>(arc->center(), arc->normal(), arc->radius(), arc->startAngle(),
                arc->endAngle());
        } else if (auto* circle = dynamic_cast<AcDbCircle*>(e)) {
            made = std::make_unique<AcDbCircle>(circle->center(), circle->normal(), circle->radius());
        } else if (auto* corners = dynamic_cast<AcDbCornersEntity*>(e)) {
            std::unique_ptr<AcDbCornersEntity> c;
            // Solids and traces share the corner interface, so the exact class decides which to
            // make. Anything else with corners would turn into a trace.
            if (e->isA() == &AcDbSolid::kClass)
                c = std::make_unique<AcDbSolid>();
            else
                c = std::make_unique<AcDbTrace>();
            // These classes are made without arguments, so the normal has to be set by hand.
            // Without it the copy would keep its default normal and no longer test a tilted or
            // mirrored extrusion.
            c->setNormal(corners->normal());
            for (int i = 0; i < 4; ++i) {
                AcGePoint3d p;
                corners->getPointAt(i, p);
                c->setPointAt(i, p);
            }
            made = std::move(c);
        } else if (auto* text = dynamic_cast<AcDbText*>(e)) {
            auto t = std::make_unique<AcDbText>();
            t->setNormal(text->normal());
            t->setTextString(text->textString());
            // DXF gives the second alignment point a meaning only for text with a justification
            // other than the default, and the script reads align_point. The mode is therefore
            // copied along with both points.
            t->setHorizontalMode(text->horizontalMode());
            t->setPosition(text->position());
            t->setAlignmentPoint(text->alignmentPoint());
            made = std::move(t);
        } else if (auto* ref = dynamic_cast<AcDbBlockReference*>(e)) {
            auto r = std::make_unique<AcDbBlockReference>();
            r->setBlockName(ref->blockName());
            r->setNormal(ref->normal());
            r->setPosition(ref->position());
            made = std::move(r);
        } else if (auto* point = dynamic_cast<AcDbPoint*>(e)) {
            auto p = std::make_unique<AcDbPoint>(point->position());
            p->setNormal(point->normal());
            made = std::move(p);
        }
        // Polylines match no branch above and are left out here, which is why the write test skips
        // the "vertex" rows.
        if (!made)
            continue;
        // The layer name is half of the key that the written rows are looked up by, so the copy
        // must keep it.
        auto layer = std::make_unique<AcDbLayerTableRecord>();
        layer->setName(e->layer());
        to.getLayerTable()->add(std::move(layer));
        made->setLayer(e->layer());
        // Ownership passes to model space; made must not be used after this.
        to.modelSpace()->appendAcDbEntity(std::move(made));
    }
}

class DxfExtrusionWrite : public ::testing::TestWithParam<AcDb::AcDbDwgVersion> {};

TEST_P(DxfExtrusionWrite, EzdxfReadsEntitiesMadeFromWorldPointsAtThosePoints)
{
    const DxfTestWorldPoints expected = DxfTestReadWorldPoints(DxfTestData("mirrored_entities.expected"));
    AcDbDatabase read(false);
    PfTestFolder folder("dxf-extrusion-write");
    ASSERT_EQ(read.dxfIn(DxfTestData("mirrored_entities.dxf").string(), (folder.Path() / "log.txt").string()),
        Acad::eOk);
    AcDbDatabase db;
    CopyByWorldPoints(read, db);
    const std::string out = (folder.Path() / "out.dxf").string();
    ASSERT_EQ(db.dxfOut(out, 16, GetParam()), Acad::eOk) << db.lastSaveError();
    auto [status, text] = DxfTestPython(folder.Path(), kWorldPointsScript, {out});
    // The script's error output is merged into text, so a failure shows Python's traceback.
    ASSERT_EQ(status, 0) << text;
    const DxfTestWorldPoints theirs = ParseRows(text);
    int checked = 0;
    for (const auto& [key, point] : expected) {
        if (key.second.rfind("vertex", 0) == 0)
            continue;
        const std::string what = key.first + " " + key.second;
        // Uses find because operator[] would insert a missing row as (0, 0, 0) and hide that the
        // entity was not written.
        auto it = theirs.find(key);
        ASSERT_NE(it, theirs.end()) << what << " is not in the written file:\n" << text;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(it->second[std::size_t(i)], point[std::size_t(i)], kTolerance) << what;
        ++checked;
    }
    // Guards the skip above: of the fixture's 39 rows, 6 are polyline vertices, which leaves 33.
    // If more rows were skipped, the comparisons alone would still pass.
    EXPECT_EQ(checked, 33) << "rows of the arcs, circle, solid, trace, text, insert and point";
}

INSTANTIATE_TEST_SUITE_P(Releases, DxfExtrusionWrite, ::testing::Values(AcDb::kDHL_AC1009, AcDb::kDHL_AC1024),
    [](const ::testing::TestParamInfo<AcDb::AcDbDwgVersion>& info) {
        // Test names must be unique within the suite. A third release would also be called "R2010"
        // here and needs a name of its own.
        return info.param == AcDb::kDHL_AC1009 ? std::string("R12") : std::string("R2010");
    });
