// The curve services this library installs, through the entities that call
// them: the walls of thick arcs and circles, the side faces of extrusions
// added to a real drawing, filled curves written as polyline records for old
// file versions, and thick curves flattened to the lines of their faces.
#include "core/polys/KtPolyServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/polys/tests/KtPolysDwgFixture.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfFile.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double kTwoPi = 6.28318530717958647692;
// A free curve is sampled with this many points for its wall.
constexpr int kFreeSamples = 36;

void ExpectPoint(const AcGePoint3d& got, const AcGePoint3d& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

std::vector<AcGePoint3d> FaceCorners(const KtGeFace3d& face)
{
    std::vector<AcGePoint3d> corners;
    for (const KtGeCoedge3d* c : face.Coedges())
        corners.push_back(*c->StartVertex());
    return corners;
}

std::vector<double> GroupLineLengths(KtSet& set)
{
    std::vector<double> lengths;
    auto* group = dynamic_cast<KtDbGroup*>(set.GetOneEntity());
    if (!group) {
        ADD_FAILURE() << "the flattening is no group";
        return lengths;
    }
    for (KtDbEntity* e : group->GetEntList()->Entities()) {
        auto* line = dynamic_cast<KtDbLine*>(e);
        if (!line) {
            ADD_FAILURE() << "a member that is no line";
            continue;
        }
        EXPECT_NEAR(line->startPoint().z, 0.0, 1e-9);
        EXPECT_NEAR(line->endPoint().z, 0.0, 1e-9);
        lengths.push_back(line->startPoint().distanceTo(line->endPoint()));
    }
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

// ---- Installation -------------------------------------------------------------------------

TEST(KtPolyServices, InstalledWhenTheLibraryStartsAndGivenWayToATestsOwn)
{
    EXPECT_NE(dynamic_cast<KtPolyServices*>(&KtGetCurveServices()), nullptr);
    KtCurveServices own;
    KtCurveServices* before = KtSetCurveServices(&own);
    EXPECT_EQ(&KtGetCurveServices(), &own);
    EXPECT_NE(dynamic_cast<KtPolyServices*>(before), nullptr) << "what was installed were this library's services";
    KtSetCurveServices(before);
    EXPECT_NE(dynamic_cast<KtPolyServices*>(&KtGetCurveServices()), nullptr);
}

// ---- Context menus ----------------------------------------------------------------------------

TEST(KtPolyServices, EntityMenuItemsReachTheCommandsContextMenu)
{
    // A line's edit items (157, 199) under their command texts, then its
    // property item: 341 under "%s &Info..." with the line's kind name.
    KtCmd command;
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0));
    line.AppendContextMenu_Edit(101, &command);
    line.AppendContextMenu_Property(101, &command);
    EXPECT_TRUE(command.IsContextMenu());
    const auto& items = command.ContextMenuItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 157);
    EXPECT_EQ(items[0].text, "");
    EXPECT_EQ(items[1].id, 199);
    EXPECT_EQ(items[2].id, 341);
    EXPECT_EQ(items[2].text, line.GetEntityName() + " &Info...");
    // Without a command nothing is appended anywhere.
    line.AppendContextMenu_Property(101, nullptr);
    EXPECT_EQ(command.ContextMenuItems().size(), 3u);
}

// ---- Walls of thick curves ------------------------------------------------------------------

struct WallCase {
    const char* name;
    bool circle;
    KtGePoint3d centre;
    double radius;
    double start, end; // the arc's angles
    double thickness;
};

class KtPolyServicesWall : public ::testing::TestWithParam<WallCase> {};

// The wall of a free curve samples it at 36 equal parameter steps from its
// start to its end (a circle's last sample is its first again), lifts each
// sample by the thickness along the normal and joins neighbours by quads:
// bottom k, bottom k + 1, top k + 1, top k. The circle's closing quad would
// join two equal samples and is left out.
TEST_P(KtPolyServicesWall, CornersAndQuadsFollowTheSamples)
{
    const WallCase& c = GetParam();
    std::unique_ptr<KtDbEntity> curve;
    if (c.circle)
        curve = std::make_unique<KtDbCircle>(c.centre, c.radius, AcGeVector3d::kZAxis, c.thickness);
    else
        curve = std::make_unique<KtDbArc>(c.centre, c.radius, KtGeAngle(c.start), KtGeAngle(c.end),
                                          AcGeVector3d::kZAxis, c.thickness);
    const KtGeHedron* wall = curve->GetHedron();
    ASSERT_NE(wall, nullptr);
    const int steps = kFreeSamples - 1;
    auto bottom = [&](int k) {
        const double a = c.start + (c.end - c.start) * k / steps;
        return AcGePoint3d(c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a), c.centre.z);
    };
    auto top = [&](int k) { return bottom(k) + AcGeVector3d(0, 0, c.thickness); };
    ASSERT_EQ(wall->Vertices().size(), std::size_t(2 * kFreeSamples));
    for (int k = 0; k < kFreeSamples; ++k) {
        ExpectPoint(*wall->Vertices()[std::size_t(2 * k)], bottom(k), "bottom " + std::to_string(k));
        ExpectPoint(*wall->Vertices()[std::size_t(2 * k + 1)], top(k), "top " + std::to_string(k));
    }
    ASSERT_EQ(wall->Faces().GetCount(), steps);
    for (int k = 0; k < steps; ++k) {
        const std::vector<AcGePoint3d> corners = FaceCorners(*wall->Faces()[std::size_t(k)]);
        ASSERT_EQ(corners.size(), 4u);
        const std::string face = "face " + std::to_string(k);
        ExpectPoint(corners[0], bottom(k), face);
        ExpectPoint(corners[1], bottom(k + 1), face);
        ExpectPoint(corners[2], top(k + 1), face);
        ExpectPoint(corners[3], top(k), face);
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, KtPolyServicesWall,
                         ::testing::Values(WallCase{"ArcRaised", false, {1, 2, 0}, 3.0, 0.5, 2.0, 2.0},
                                           WallCase{"ArcLowered", false, {-4, 0, 1}, 1.5, 1.0, 4.0, -0.75},
                                           WallCase{"CircleRaised", true, {0, 0, 1}, 2.0, 0.0, kTwoPi, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Flattening thick curves ----------------------------------------------------------------

// Onto the ground a wall's upright edges shrink to points and are left out;
// its bottom and top edges both lie over the chords between neighbouring
// samples. An arc of sweep s sampled 36 times has 35 chords of 2 r sin(s / 70).
TEST(KtPolyServices, AThickArcFlattensToTheChordsOfItsWallTwice)
{
    const double radius = 3.0, sweep = 1.5;
    KtDbArc arc(KtGePoint3d(1, 2, 4), radius, KtGeAngle(0.5), KtGeAngle(0.5 + sweep), AcGeVector3d::kZAxis, 2.0);
    KtProperty property = arc.Property();
    property.SetLayer(3);
    arc.SetProperty(property);
    std::unique_ptr<KtSet> set(arc.Flatten(AcGePlane::kXYPlane));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetEntityCount(), 1);
    EXPECT_EQ(set->GetOneEntity()->Property().Layer(), 3);
    const std::vector<double> lengths = GroupLineLengths(*set);
    ASSERT_EQ(lengths.size(), std::size_t(2 * (kFreeSamples - 1)));
    const double chord = 2.0 * radius * std::sin(sweep / (2.0 * (kFreeSamples - 1)));
    for (double l : lengths)
        EXPECT_NEAR(l, chord, 1e-9);
    set->DeleteEntities(0);
}

// A thick line's wall is one quad; seen from the side (onto the plane y = 0)
// all four edges keep their lengths, from above only the two long ones
// remain, lying on each other.
TEST(KtPolyServices, AThickLineFlattensToTheEdgesOfItsQuad)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0));
    line.setThickness(3.0);
    std::unique_ptr<KtSet> side(line.Flatten(AcGePlane::kZXPlane));
    ASSERT_NE(side, nullptr);
    std::vector<double> lengths;
    for (KtDbEntity* e : dynamic_cast<KtDbGroup&>(*side->GetOneEntity()).GetEntList()->Entities()) {
        auto* l = dynamic_cast<KtDbLine*>(e);
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(l->startPoint().y, 0.0, 1e-12);
        EXPECT_NEAR(l->endPoint().y, 0.0, 1e-12);
        lengths.push_back(l->startPoint().distanceTo(l->endPoint()));
    }
    std::sort(lengths.begin(), lengths.end());
    ASSERT_EQ(lengths.size(), 4u);
    EXPECT_NEAR(lengths[0], 3.0, 1e-12);
    EXPECT_NEAR(lengths[1], 3.0, 1e-12);
    EXPECT_NEAR(lengths[2], 4.0, 1e-12);
    EXPECT_NEAR(lengths[3], 4.0, 1e-12);
    side->DeleteEntities(0);

    std::unique_ptr<KtSet> above(line.Flatten(AcGePlane::kXYPlane));
    ASSERT_NE(above, nullptr);
    const std::vector<double> ground = GroupLineLengths(*above);
    ASSERT_EQ(ground.size(), 2u);
    EXPECT_NEAR(ground[0], 4.0, 1e-12);
    EXPECT_NEAR(ground[1], 4.0, 1e-12);
    above->DeleteEntities(0);
}

// ---- Extrusions in a real drawing ---------------------------------------------------------------

class KtPolyServicesDwg : public KtPolysDwgTest {
protected:
    KtDbList& Main() { return *m_dwg->GetListMain(); }

    // The closed four-point record of a poly entity.
    static std::vector<KtGePoint3d> Corners(const KtDbEntity* e)
    {
        auto* poly = dynamic_cast<const KtDbPoly*>(e);
        if (!poly || !poly->Points()) {
            ADD_FAILURE() << "no poly";
            return {};
        }
        EXPECT_TRUE(poly->IsClosed());
        EXPECT_FALSE(poly->HasVertexData());
        EXPECT_TRUE(poly->normal().isEqualTo(AcGeVector3d::kZAxis));
        return std::vector<KtGePoint3d>(poly->Points(), poly->Points() + poly->VertexCount());
    }
};

// A line extruded by a matrix gains one face in its drawing: start, start
// moved, end moved, end, with the line's property without pattern or mode.
TEST_F(KtPolyServicesDwg, AnExtrudedLineAddsItsFaceToTheDrawing)
{
    KtDwgAddDrawing dwg(*m_dwg);
    const AcGeLineSeg3d seg(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0));
    KtProperty given;
    given.SetLayer(0);
    given.SetPattern(1, 3);
    given.SetMode(0x8);
    KtDbEntity* line = nullptr;
    ASSERT_EQ(CAD_EntAddLine(&dwg, &seg, nullptr, &given, &line), KT_STATUS_OK);
    ASSERT_EQ(Main().GetCount(), 1u);

    KtGeMatrix3d lift;
    lift.setToTranslation(AcGeVector3d(0, 0, 5));
    std::unique_ptr<KtSet> set(line->ExtrudeBy(lift));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetEntityCount(), 1);
    KtDbEntity* face = set->GetOneEntity();
    EXPECT_EQ(face->GetDwg(), line->GetDwg());
    EXPECT_EQ(Main().GetCount(), 2u);
    EXPECT_EQ(Main().Head(), line);
    EXPECT_EQ(face->Property().PatternMethod(), 0);
    EXPECT_EQ(face->Property().Mode(), 0u);
    EXPECT_EQ(face->Property().Layer(), line->Property().Layer());
    const std::vector<KtGePoint3d> got = Corners(face);
    const KtGePoint3d want[4] = {{1, 1, 0}, {1, 1, 5}, {4, 5, 5}, {4, 5, 0}};
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectPoint(got[std::size_t(i)], want[i], "corner " + std::to_string(i));
}

// A closed square extruded upwards gains four side faces, one per side in
// order, the last one closing the loop.
TEST_F(KtPolyServicesDwg, AnExtrudedSquareAddsItsFourSidesToTheDrawing)
{
    KtDwgAddDrawing dwg(*m_dwg);
    KtGePoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    KtGePoly record;
    record.m_flags = KtGePoly::kClosed;
    record.m_count = 4;
    record.m_points = square;
    KtDbEntity* base = nullptr;
    ASSERT_EQ(CAD_EntAddPoly(&dwg, &record, nullptr, nullptr, &base), KT_STATUS_OK);

    KtGeMatrix3d lift;
    lift.setToTranslation(AcGeVector3d(1, 0, 3));
    std::unique_ptr<KtSet> set(base->ExtrudeBy(lift));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetEntityCount(), 4);
    EXPECT_EQ(Main().GetCount(), 5u);
    const AcGeVector3d up(1, 0, 3);
    for (int side = 0; side < 4; ++side) {
        const KtGePoint3d a = square[side], b = square[(side + 1) % 4];
        const KtGePoint3d want[4] = {a, a + up, b + up, b};
        const std::vector<KtGePoint3d> got = Corners(set->Entities()[std::size_t(side)]);
        ASSERT_EQ(got.size(), 4u);
        for (int i = 0; i < 4; ++i)
            ExpectPoint(got[std::size_t(i)], want[i], "side " + std::to_string(side) + " corner " + std::to_string(i));
    }
}

// Through the entity folder's own name: the new poly takes the property and
// the field values; a refused record adds nothing.
TEST_F(KtPolyServicesDwg, TheEntityFoldersAddTakesPropertyAndFields)
{
    KtDwgAddDrawing dwg(*m_dwg);
    KtDbDrawing* host = dwg.EntityHost();
    ASSERT_NE(host, nullptr);
    KtGePoint3d points[3] = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    KtGePoly poly;
    poly.m_count = 3;
    poly.m_points = points;
    KtProperty property;
    property.SetLayer(0);
    property.SetStyleScale(2.5);
    KtDbFieldExchangeItem item;
    item.id = 0;
    item.number = 7.25;
    std::strcpy(item.text, "hedge");
    KtDbFieldsExchange fields;
    fields.values = &item;
    fields.count = 1;
    fields.hyperlink = "http://x.y/z";
    fields.objectID = 12;
    KtDbEntity* made = nullptr;
    ASSERT_TRUE(CAD_EntAddPoly(host, poly, &fields, property, &made));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Main().GetCount(), 1u);
    EXPECT_EQ(made->Property().StyleScale(), 2.5);
    ASSERT_EQ(made->GetFieldCount(), 1u);
    EXPECT_EQ(made->Fields().values[0].number, 7.25);
    EXPECT_EQ(made->Fields().values[0].text, "hedge");
    EXPECT_EQ(made->Fields().hyperlink, "http://x.y/z");
    EXPECT_EQ(made->Fields().objectID, 12);

    KtGePoly lone;
    lone.m_count = 1;
    lone.m_points = points;
    KtDbEntity* none = made;
    EXPECT_FALSE(CAD_EntAddPoly(host, lone, nullptr, property, &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Main().GetCount(), 1u);
}

// Without a document's drawing there is nowhere to add the face: a free
// line extrudes to nothing, and a drawing of another kind is not used.
TEST(KtPolyServices, NoFaceIsAddedWithoutADocumentsDrawing)
{
    KtDbLine free(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtGeMatrix3d lift;
    lift.setToTranslation(AcGeVector3d(0, 0, 1));
    EXPECT_EQ(free.ExtrudeBy(lift), nullptr);

    KtFakeDrawing other;
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    line->AddToDwg(&other, nullptr, KtDbEntity::kAddNoUndo);
    EXPECT_EQ(line->ExtrudeBy(lift), nullptr);
    EXPECT_EQ(other.GetListMain()->GetCount(), 1u);
}

// ---- Filled curves in old records ---------------------------------------------------------------

class KtPolyServicesRecord : public ::testing::Test {
protected:
    KtPolyServicesRecord()
    {
        dwg.lastUid = 60;
        dwg.fields.push_back({"Height", KtField{{1, 2, 3}, 7}});
    }

    Bytes Write(KtDbEntity& e, std::int32_t version)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file);
        ctx.SetVersion(version);
        e.WriteEntity(ctx);
        ctx.Flush();
        return file.GetData();
    }

    std::unique_ptr<KtDbPoly> ReadPoly(const Bytes& bytes, std::uint16_t version)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        load.SetVersion(version);
        std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
        EXPECT_EQ(load.BytesLeft(), 0u) << "the record is read to its end";
        if (!e || e->GetRuntimeClass().name != KtDbPoly::GetThisClass().name)
            return nullptr;
        return std::unique_ptr<KtDbPoly>(static_cast<KtDbPoly*>(e.release()));
    }

    static void GiveFields(KtDbEntity& e)
    {
        KtDbFieldExchangeItem item;
        item.id = 0;
        item.number = 1.75;
        std::strcpy(item.text, "oak");
        KtDbFieldsExchange x;
        x.values = &item;
        x.count = 1;
        x.uid = e.GetUID();
        x.hyperlink = "http://a.b/c";
        x.dbFlag = 1;
        x.priceID = 200;
        e.SetFields(x);
    }

    static KtProperty Filled()
    {
        KtProperty p;
        p.SetLayer(0);
        p.SetStyleScale(2.0);
        p.SetPattern(1, 4);
        return p;
    }

    KtFakeDrawing dwg;
    KtFakeDrawing reader;
};

// A filled circle written for version 412 is the record of a polyline of two
// half circles with the circle's property and fields: the same bytes as such
// a polyline made by hand writes.
TEST_F(KtPolyServicesRecord, AFilledCircleIsWrittenAsThePolylineOfItsTwoHalves)
{
    auto* circle = new KtDbCircle(KtGePoint3d(2, 3, 0), 1.5);
    circle->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    circle->SetProperty(Filled());
    GiveFields(*circle);

    KtDbPoly byHand;
    byHand.SetProperty(Filled());
    byHand.SetUID(circle->GetUID());
    GiveFields(byHand);
    KtGePoint3d halves[2] = {{0.5, 3, 0}, {3.5, 3, 0}};
    KtGeVertex bulges[2] = {KtGeVertex(1.0, 0u), KtGeVertex(1.0, 0u)};
    KtGePoly record;
    record.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
    record.m_count = 2;
    record.m_points = halves;
    record.m_vertices = bulges;
    ASSERT_EQ(byHand.SetPOLY(record), KT_STATUS_OK);

    const Bytes written = Write(*circle, 412);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], KtDbPoly::kTypeClosed);
    EXPECT_EQ(written, Write(byHand, 412));

    std::unique_ptr<KtDbPoly> back = ReadPoly(written, 412);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->VertexCount(), 2u);
    ASSERT_NE(back->Vertices(), nullptr);
    EXPECT_EQ(back->Points()[0], halves[0]);
    EXPECT_EQ(back->Points()[1], halves[1]);
    EXPECT_EQ(back->Vertices()[0].bulge, 1.0);
    EXPECT_EQ(back->Vertices()[1].bulge, 1.0);
    EXPECT_EQ(back->Property().PatternMethod(), 1);
    EXPECT_EQ(back->Property().StyleScale(), 2.0);
    ASSERT_EQ(back->GetFieldCount(), 1u);
    EXPECT_EQ(back->Fields().values[0].number, 1.75);
    EXPECT_EQ(back->Fields().values[0].text, "oak");
    EXPECT_EQ(back->Fields().hyperlink, "http://a.b/c");
    EXPECT_EQ(back->Fields().priceID, 200);
}

// A filled closed ellipse becomes a closed polyline through 36 points at
// equal parameter steps: centre + a cos t along the major axis + b sin t
// along the minor axis.
TEST_F(KtPolyServicesRecord, AFilledEllipseIsWrittenAsItsOutline)
{
    const double a = 10.0, ratio = 0.5;
    auto* ellipse = new KtDbEllipse(KtGePoint3d(1, -2, 0), ratio, AcGeVector3d(0, a, 0), AcGeVector3d::kZAxis,
                                    0.0, kTwoPi, 0.0);
    ellipse->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    ellipse->SetProperty(Filled());
    GiveFields(*ellipse);
    const Bytes written = Write(*ellipse, 412);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], KtDbPoly::kTypeClosed);
    std::unique_ptr<KtDbPoly> back = ReadPoly(written, 412);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsClosed());
    ASSERT_EQ(back->VertexCount(), 36u);
    for (int k = 0; k < 36; ++k) {
        const double t = kTwoPi * k / 36;
        // Major axis along +y, minor axis along -x (the normal is +z).
        const AcGePoint3d want(1 - a * ratio * std::sin(t), -2 + a * std::cos(t), 0);
        ExpectPoint(back->Points()[k], want, "outline point " + std::to_string(k));
    }
    EXPECT_EQ(back->Property().PatternMethod(), 1);
    ASSERT_EQ(back->GetFieldCount(), 1u);
    EXPECT_EQ(back->Fields().values[0].text, "oak");
}

// The services refuse a record no polyline takes, so the writer reports the
// failure rather than a body that cannot be read back.
TEST_F(KtPolyServicesRecord, ARecordWithoutPointsIsRefused)
{
    KtDbLine like(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    PfMemFile file;
    KtSaveContext ctx(&dwg, &file);
    ctx.SetVersion(412);
    KtGePoly empty;
    EXPECT_FALSE(KtGetCurveServices().SavePolyBody(ctx, like, empty));
    ctx.Flush();
    EXPECT_TRUE(file.GetData().empty());
}

} // namespace
