// The area and plant wrappers and the drawing's gathering: validity, poly
// groups, area, perimeter and face area, the call-out of each group, plants
// in clusters and symbol fills, entities by source and filter, the
// recursion test of a new symbol, sprinkler names and the text report.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvPoly.h"
#include "core/landscape/LvSymbols.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/polys/KtDbPoly.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// Expected call-outs go through CAD_FmtNumber as well, so the tests fix which quantities appear
// and in what order without depending on how a number is written. The zeroed buffer makes the
// result an empty string if nothing is written to it.
std::string Fmt(uint32_t type, double value)
{
    char text[32] = {};
    CAD_FmtNumber(type, 0, value, text, sizeof text);
    return text;
}

// A drawing with the planner tables and helpers for tagged areas, inserts and groups. Rectangle
// and Group put what they make into the drawing, while Insert returns a loose entity that the
// caller must pass to Add or Group.
class LvPolyTest : public LvDwgTest {
protected:
    void SetUp() override
    {
        LvDwgTest::SetUp();
        PlannerTables();
    }
    LvFields& Fields() { return *dwg->Fields(); }
    // A closed width x depth rectangle: area width * depth, perimeter
    // 2 (width + depth).
    KtDbPoly* Rectangle(double width, double depth, const char* group)
    {
        // The corners run counter-clockwise from the origin, so the centre lies at half the width
        // and depth. Rectangles of one test overlap, which is harmless because each is measured by
        // itself.
        const KtGePoint3d corners[4] = {{0, 0, 0}, {width, 0, 0}, {width, depth, 0}, {0, depth, 0}};
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->Set(KtGePolygon(corners, 4)), KT_STATUS_OK);
        Add(poly);
        // With a null group the Landscape Poly Type field is left unset, which gives the tests an
        // area that nothing classifies.
        if (group) {
            EXPECT_TRUE(Fields().SetValue(poly, LvFields::kLandscapePolyType, group));
        }
        return poly;
    }
    // An insert of the definition of that name, made for the test.
    KtDbInsert* Insert(const char* name, bool masked = false)
    {
        // Inserts asked for under the same name share one definition, as they would in a drawing.
        // The definition is owned by the symbols vector and not by the insert, so it has to
        // outlive it.
        auto* insert = new KtDbInsert;
        KtDbSymbol* definition = nullptr;
        for (auto& symbol : symbols)
            if (symbol->Name() == name)
                definition = symbol.get();
        if (!definition) {
            symbols.push_back(std::make_unique<KtDbSymbol>());
            definition = symbols.back().get();
            definition->SetName(name);
        }
        EXPECT_TRUE(insert->SetDefinition(definition));
        if (masked)
            insert->SetFlags(insert->Flags() | KtDbEntity::kFlagMasked);
        return insert;
    }
    // The members go into the group's own entity list and not into the main list. A search of the
    // drawing therefore reaches them through the group, and the flags tell it whether the group is
    // a cluster or a symbol fill.
    KtDbGroup* Group(int32_t flags, std::initializer_list<KtDbEntity*> members)
    {
        auto* group = Add(new KtDbGroup);
        group->SetFlags(flags);
        for (KtDbEntity* member : members)
            group->GetEntList()->Add(member);
        return group;
    }

    // Declared after the drawing's fixture, so the inserts go first.
    std::vector<std::unique_ptr<KtDbSymbol>> symbols;
};

// Two things make an area valid: a link such as a price, or a type text that maps to a known
// group. The entity must also be a poly, whatever its fields say.
TEST_F(LvPolyTest, AnAreaIsValidByItsLinksOrItsGroup)
{
    KtDbPoly* untagged = Rectangle(10, 10, nullptr);
    EXPECT_FALSE(LvPoly(untagged).IsValid());
    KtDbPoly* priced = Rectangle(10, 10, nullptr);
    // The price link alone is enough for validity. The area still has no group, and without one
    // there is no quantity to call out, so the text is empty.
    priced->SetPriceID(3);
    EXPECT_TRUE(LvPoly(priced).IsValid());
    EXPECT_EQ(LvPoly(priced).Group(), LvApp::kGroupNone);
    EXPECT_EQ(LvPoly(priced).Callout(), "");
    // A type text is present here but maps to no group, so it counts as little as an unset field.
    KtDbPoly* unknown = Rectangle(10, 10, "Lawn");
    EXPECT_FALSE(LvPoly(unknown).IsValid());
    // The type text is matched without regard to case: "grass" gives the same group as "Grass".
    KtDbPoly* grass = Rectangle(10, 10, "grass");
    EXPECT_TRUE(LvPoly(grass).IsValid());
    EXPECT_EQ(LvPoly(grass).Group(), LvApp::kGrass);
    EXPECT_TRUE(LvPoly(grass).IsClosed());
    // The field can be written to a line too, so the tag by itself proves nothing; the wrapper has
    // to check the kind of entity as well.
    auto* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    ASSERT_TRUE(Fields().SetValue(line, LvFields::kLandscapePolyType, "Grass"));
    EXPECT_FALSE(LvPoly(line).IsValid());
    // A wrapper made without an entity must still answer: invalid, object -1 and an empty
    // call-out.
    EXPECT_FALSE(LvPoly().IsValid());
    EXPECT_EQ(LvPoly().ObjectID(), -1);
    EXPECT_EQ(LvPoly().Callout(), "");
}

TEST_F(LvPolyTest, TheGroupIsWrittenOnlyForAGroupOnAnArea)
{
    KtDbPoly* poly = Rectangle(10, 10, "Mulch");
    // Neither of these values is a group an area can carry. The refusal must leave the old type
    // untouched, which the Mulch read back below confirms.
    EXPECT_FALSE(dwg->SetPolyGroup(poly, LvApp::kAnnotation));
    EXPECT_FALSE(dwg->SetPolyGroup(poly, LvApp::kGroupNone));
    std::string name;
    EXPECT_EQ(dwg->GetPolyGroup(poly, &name), LvApp::kMulch);
    EXPECT_EQ(name, "Mulch");
    EXPECT_TRUE(dwg->SetPolyGroup(poly, LvApp::kPaver));
    EXPECT_EQ(dwg->GetPolyGroup(poly, &name), LvApp::kPaver);
    // The text stored is the one MapPolyGroup gives for the group, so writing a group and reading
    // its name back agree with the application's own table.
    EXPECT_EQ(name, LvApp::MapPolyGroup(LvApp::kPaver));
    auto* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    EXPECT_FALSE(dwg->SetPolyGroup(line, LvApp::kPaver));
    // No poly type chosen: nothing is linked.
    dwg->SetPolyGroup(LvApp::kPaver, -1);
    // This form takes no group of its own and relies on the choice made by the call before it.
    // With -1 as the type, that choice is incomplete and the call reports false.
    EXPECT_FALSE(dwg->SetPolyGroup(poly));
}

TEST_F(LvPolyTest, AreaPerimeterAndTheTypedValuesThatReplaceThem)
{
    // 120 x 240 gives an area of 28800, a perimeter of 2 x 360 = 720 and a centre at (60, 120).
    KtDbPoly* lawn = Rectangle(120, 240, "Grass");
    EXPECT_NEAR(double(LvPoly(lawn).Area()), 28800.0, 1e-6);
    EXPECT_NEAR(LvPoly(lawn).Perimeter(), 720.0, 1e-9);
    const KtGePoint3d centre = LvPoly(lawn).Centroid();
    EXPECT_NEAR(centre.x, 60, 1e-9);
    EXPECT_NEAR(centre.y, 120, 1e-9);
    // A typed area is read as an area: two square feet are 288 square inches.
    ASSERT_TRUE(Fields().SetValue(lawn, LvFields::kArea, "2 sq ft"));
    EXPECT_NEAR(double(LvPoly(lawn).Area()), 288.0, 1e-6);
    // A typed zero counts as no typed value: the measured 28800 comes back instead of an area of
    // 0.
    ASSERT_TRUE(Fields().SetValue(lawn, LvFields::kArea, "0"));
    EXPECT_NEAR(double(LvPoly(lawn).Area()), 28800.0, 1e-6);
    // A retaining wall's typed length replaces its perimeter.
    KtDbPoly* wall = Rectangle(100, 10, "Retaining Wall");
    // Measured, this wall would be 2 x (100 + 10) = 220 long; the typed 50 takes its place.
    ASSERT_TRUE(Fields().SetValue(wall, LvFields::kUser4, "50"));
    EXPECT_NEAR(LvPoly(wall).Perimeter(), 50.0, 1e-9);
    // The same field on a grass area changes nothing. It is read as a length for the wall's group,
    // so the perimeter here stays at the measured 720.
    ASSERT_TRUE(Fields().SetValue(lawn, LvFields::kUser4, "50"));
    EXPECT_NEAR(LvPoly(lawn).Perimeter(), 720.0, 1e-9);
}

// The centre of an area is the centre of its surface, not the average of
// its corners: an L of three 12 in squares has it at (10, 10), its six
// corners average (12, 12).
TEST_F(LvPolyTest, TheCentroidIsTheSurfacesCentre)
{
    // The three squares have their centres at (6, 6), (18, 6) and (6, 18), whose mean is (10, 10).
    // The area is 3 x 144 = 432, and the sides add up to 24 + 12 + 12 + 12 + 12 + 24 = 96.
    const KtGePoint3d corners[6] = {{0, 0, 0}, {24, 0, 0}, {24, 12, 0}, {12, 12, 0}, {12, 24, 0}, {0, 24, 0}};
    auto* l = new KtDbPoly;
    ASSERT_EQ(l->Set(KtGePolygon(corners, 6)), KT_STATUS_OK);
    Add(l);
    const KtGePoint3d centre = LvPoly(l).Centroid();
    EXPECT_NEAR(centre.x, 10, 1e-9);
    EXPECT_NEAR(centre.y, 10, 1e-9);
    EXPECT_NEAR(double(LvPoly(l).Area()), 432, 1e-9);
    EXPECT_NEAR(LvPoly(l).Perimeter(), 96, 1e-9);
}

// A curve area is measured along its curve: the fitted curve through the
// corners of a square of side s bulges out by 3h(2s - h)/10 on each side
// (its pieces are Bezier curves with inner control points h = s/(3 sqrt 2)
// off the chord), s^2 (1 + 0.4 sqrt 2 - 1/15) in all, not the s^2 of its
// corners.
TEST_F(LvPolyTest, ACurveAreaIsMeasuredAlongTheCurve)
{
    // For s = 120, h is about 28.28 and each side bulges by about 1796.5. Four of these on top of
    // 14400 give about 21586, so a tolerance of 1 still tells the curve clearly from its corner
    // polygon.
    const double s = 120;
    KtGePoint3d points[4] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}};
    KtGePoly record;
    record.m_count = 4;
    record.m_points = points;
    record.m_flags = KtGePoly::kClosed | KtGePoly::kFittedCurve;
    auto* bed = new KtDbPoly;
    ASSERT_EQ(bed->SetPOLY(record), KT_STATUS_OK);
    Add(bed);
    // The flags of the record must have produced a curve. Checking that first keeps a wrong type
    // from showing up as a puzzling difference in area.
    ASSERT_EQ(bed->Type(), KtDbPoly::kTypeCurve);
    EXPECT_NEAR(double(LvPoly(bed).Area()), s * s * (1 + 0.4 * std::sqrt(2.0) - 1.0 / 15), 1.0);
    // Just a lower bound: a curve through the four corners has to be longer than the four straight
    // sides, 480 in all.
    EXPECT_GT(LvPoly(bed).Perimeter(), 4 * s);
}

// A band between a 100 in square and the square grown by 6 in, one region
// whose two rings are joined by seams drawn hidden: its edges are the two
// rings, 400 + 448 = 848 in, the seams none; its area 112 x 112 - 100 x 100.
TEST_F(LvPolyTest, TheHiddenSeamsOfABandAreNoPartOfItsPerimeter)
{
    // Points 0 to 4 are the inner ring, counter-clockwise, and points 5 to 9 the outer ring,
    // clockwise. Each ring repeats its first corner so that its fourth side is an edge of its own,
    // and the seams then run from corner to corner.
    KtGePoint3d points[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0},
                            {-6, -6, 0}, {-6, 106, 0}, {106, 106, 0}, {106, -6, 0}, {-6, -6, 0}};
    KtGeVertex vertices[10];
    // A vertex's flag applies to the edge that leaves it. Vertex 4 starts the seam from (0, 0) to
    // (-6, -6), and vertex 9 starts the closing edge back to point 0.
    vertices[4].flags = KtGeVertex::kHidden;
    vertices[9].flags = KtGeVertex::kHidden;
    KtGePoly record;
    record.m_count = 10;
    record.m_points = points;
    record.m_vertices = vertices;
    record.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
    auto* band = new KtDbPoly;
    ASSERT_EQ(band->SetPOLY(record), KT_STATUS_OK);
    Add(band);
    ASSERT_TRUE(Fields().SetValue(band, LvFields::kLandscapePolyType, "Edging"));
    EXPECT_NEAR(LvPoly(band).Perimeter(), 848.0, 1e-9);
    // The rings run in opposite directions, so their signed areas partly cancel: 10000 - 12544 =
    // -2544. The test is about the size, hence the absolute value.
    EXPECT_NEAR(std::fabs(double(LvPoly(band).Area())), 2544.0, 1e-6);
    // The same rings with the seams shown: they are edges like any other,
    // two of 6 sqrt 2 each.
    vertices[4].flags = 0;
    vertices[9].flags = 0;
    // This second poly gets no type: measuring a perimeter does not depend on the area being
    // valid. Each seam is about 8.49 long, so the total is about 864.97.
    auto* shown = new KtDbPoly;
    ASSERT_EQ(shown->SetPOLY(record), KT_STATUS_OK);
    Add(shown);
    EXPECT_NEAR(LvPoly(shown).Perimeter(), 848.0 + 12 * std::sqrt(2.0), 1e-9);
}

TEST_F(LvPolyTest, TheCalloutOfEachGroup)
{
    struct Case {
        const char* group;
        std::string expected;
    };
    // Perimeter and area of the 120 x 240 rectangle that the loop makes for every case. No depth,
    // height or zone is set, so the texts show what a group calls out from its shape alone.
    const double p = 720, a = 28800;
    const Case cases[] = {
        {"Grass", Fmt(kTypeArea, a)},
        {"Paver", Fmt(kTypeArea, a)},
        {"Weed Barrier", Fmt(kTypeLength, p) + " / " + Fmt(kTypeArea, a)},
        {"Base Material", Fmt(kTypeLength, p) + " / " + Fmt(kTypeArea, a)},
        // Without a depth the volume is 0.
        {"Mulch", Fmt(kTypeLength, p) + " / " + Fmt(kTypeArea, a) + " / " + Fmt(kTypeVolume, 0)},
        {"Edging", Fmt(kTypeLength, p)},
        {"Irrigation Pipe", Fmt(kTypeLength, p)},
        {"Electrical Wire", Fmt(kTypeLength, p)},
        {"Linkable", Fmt(kTypeLength, p)},
        {"Drainage Pipe", Fmt(kTypeLength, p)},
        {"Light Strings", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        KtDbPoly* poly = Rectangle(120, 240, c.group);
        // An unknown group would have an empty call-out too. Without this check the "Light
        // Strings" case would pass even if its name were not recognised.
        ASSERT_NE(LvApp::MapPolyGroup(c.group), LvApp::kGroupNone);
        EXPECT_EQ(LvPoly(poly).Callout(), c.expected);
    }
}

TEST_F(LvPolyTest, CalloutsThatReadDepthHeightAndZone)
{
    // The volume is area times depth, 28800 x 3 = 86400. The height of 100 is set to show that it
    // plays no part for mulch.
    KtDbPoly* mulch = Rectangle(120, 240, "Mulch");
    ASSERT_TRUE(Fields().SetValue(mulch, LvFields::kDepth, "3"));
    ASSERT_TRUE(Fields().SetValue(mulch, LvFields::kHeight, "100"));
    EXPECT_EQ(LvPoly(mulch).Callout(),
        Fmt(kTypeLength, 720) + " / " + Fmt(kTypeArea, 28800) + " / " + Fmt(kTypeVolume, 28800 * 3));
    // A wall 36 high without a depth: the call-out takes the height twice,
    // the face area none.
    KtDbPoly* wall = Rectangle(100, 10, "Retaining Wall");
    // The call-out averages height and depth, with the height standing in for a missing depth: 220
    // x (36 + 36) / 2 = 7920. FaceArea makes no such substitution and gives 0 until a depth is
    // typed.
    ASSERT_TRUE(Fields().SetValue(wall, LvFields::kHeight, "36"));
    EXPECT_EQ(LvPoly(wall).Callout(), Fmt(kTypeLength, 220) + " / " + Fmt(kTypeArea, 220 * 36));
    EXPECT_EQ(double(LvPoly(wall).FaceArea()), 0.0);
    ASSERT_TRUE(Fields().SetValue(wall, LvFields::kDepth, "12"));
    // With both values present the two agree: the mean of 36 and 12 is 24, and 220 x 24 = 5280.
    EXPECT_NEAR(double(LvPoly(wall).FaceArea()), 220 * (36 + 12) / 2.0, 1e-9);
    EXPECT_EQ(LvPoly(wall).Callout(), Fmt(kTypeLength, 220) + " / " + Fmt(kTypeArea, 220 * (36 + 12) / 2.0));
    KtDbPoly* pipe = Rectangle(120, 240, "Irrigation Pipe");
    ASSERT_TRUE(Fields().SetValue(pipe, LvFields::kIrrigationZone, "North"));
    // The space after the closing bracket belongs to the expected text; the comparison is exact.
    EXPECT_EQ(LvPoly(pipe).Callout(), Fmt(kTypeLength, 720) + " (Irrigation Zone=North) ");
}

TEST_F(LvPolyTest, PlantsOfClustersFillsAndLooseInserts)
{
    // The cluster's plants are inserts carrying the masked flag. The unmasked one sits between
    // them in the group to show that it is passed over and the order of the others is kept.
    KtDbInsert* a = Insert("Rose", true);
    KtDbInsert* b = Insert("Rose", true);
    KtDbInsert* c = Insert("Oak", true);
    KtDbInsert* unmasked = Insert("Fern");
    Group(LvDwg::kGroupCluster, {a, b, unmasked, c});
    KtDbInsert* fill = Insert("Ivy");
    // In a symbol fill the insert counts without being masked, and the line beside it is ignored
    // because it is no insert.
    Group(LvDwg::kGroupSymbolFill, {new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), fill});
    KtDbInsert* loose = Add(Insert("Rose"));
    KtDbInsert* hidden = Add(Insert("Rose"));
    // This insert differs from the loose one by its layer alone, and being on the import layer is
    // what keeps it out of the plants.
    dwg->Layers()->MoveToLayer(hidden, LvLayers::kImport);

    LvInsertArray plants;
    HvIntArray groups;
    ASSERT_EQ(dwg->GetPlants(plants, groups, LvDwg::kSourceDrawing), 5);
    EXPECT_EQ(plants[0].Entity(), a);
    EXPECT_EQ(plants[1].Entity(), b);
    EXPECT_EQ(plants[2].Entity(), c);
    EXPECT_EQ(plants[3].Entity(), fill);
    EXPECT_EQ(plants[4].Entity(), loose);
    // The two arrays run in parallel: groups[i] tells which group plants[i] came from. The
    // cluster's members share 0, the fill has 1, and -1 marks an insert that stands in the drawing
    // by itself.
    ASSERT_EQ(groups.GetSize(), 5);
    EXPECT_EQ(groups[0], 0);
    EXPECT_EQ(groups[2], 0);
    EXPECT_EQ(groups[3], 1); // the fill keeps the number the cluster raised
    EXPECT_EQ(groups[4], -1);
    EXPECT_EQ(plants.Find(fill), 3);
    EXPECT_EQ(plants.Find(hidden), -1);

    // A source that yields no plants must also empty both arrays; otherwise a caller would go on
    // with the five entries of the call before.
    EXPECT_EQ(dwg->GetPlants(plants, groups, 18), 0);
    EXPECT_EQ(plants.GetSize(), 0);
    EXPECT_EQ(groups.GetSize(), 0);
    EXPECT_EQ(dwg->GetPlants(plants, 0u), 5);
    // Four inserts share the "Rose" definition, yet the count is 1: the two in the cluster and the
    // one on the import layer are not instances here.
    EXPECT_EQ(dwg->GetInstances(plants, loose), 1);
    // The Insert helper compares names exactly, so "rose" gets a second definition. Each of the
    // two inserts then has one instance, although the names differ only in case.
    KtDbInsert* other = Add(Insert("rose"));
    EXPECT_EQ(dwg->GetInstances(plants, loose), 1);
    EXPECT_EQ(dwg->GetInstances(plants, other), 1);
}

TEST_F(LvPolyTest, EntitiesBySourceAndFilter)
{
    KtDbInsert* insert = Add(Insert("Rose"));
    KtDbPoly* grass = Rectangle(10, 10, "Grass");
    auto* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    auto* off = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)));
    dwg->Layers()->MoveToLayer(off, LvLayers::kTree);
    // Masking the layer hides the second line without removing it. That is why the counts below
    // are 3 for what is shown and 4 for everything.
    dwg->Layers()->SetState(LvLayers::kTree, KtLayer::kMasked);
    KtDbEntityArray found;
    EXPECT_EQ(dwg->GetEntities(found, LvDwg::kEntitiesSelection), 0);
    // A source of 0 adapts to the selection. With nothing selected it gives the three shown
    // entities; once the line is selected, the same call further down gives just the line.
    EXPECT_EQ(dwg->GetEntities(found, 0), 3);
    EXPECT_EQ(dwg->GetEntities(found, LvDwg::kEntitiesAll), 4);
    // The kind filter is combined with the source by OR: it narrows the entities the source
    // supplies and does not replace it.
    EXPECT_EQ(dwg->GetEntities(found, LvDwg::kEntitiesAll | LvDwg::kEntitiesInserts), 1);
    EXPECT_EQ(found.front(), insert);
    EXPECT_EQ(dwg->GetEntities(found, LvDwg::kEntitiesShown | LvDwg::kEntitiesPolys), 1);
    EXPECT_EQ(found.front(), grass);
    Select(line);
    EXPECT_EQ(dwg->GetEntities(found, 0), 1);
    EXPECT_EQ(found.front(), line);
    // Asking for the shown entities by name ignores the selection, so the count is 3 again while a
    // line is selected.
    EXPECT_EQ(dwg->GetEntities(found, LvDwg::kEntitiesShown), 3);
    EXPECT_EQ(dwg->SelectedEntity(), line);
    EXPECT_FALSE(dwg->IsAnySymbol());
    // Select adds to the selection, so the line and the insert are now both in it. A single
    // selected entity no longer exists, hence null and -1, while the test for a symbol looks
    // through all of them.
    Select(insert);
    EXPECT_EQ(dwg->SelectedEntity(), nullptr);
    EXPECT_EQ(dwg->SelectedEntityObjectID(), -1);
    EXPECT_TRUE(dwg->IsAnySymbol());
}

TEST_F(LvPolyTest, ASymbolThatWouldHoldItselfIsFoundAtAnyDepth)
{
    // Definitions chained a hundred thousand deep: top holds an insert of
    // the next, down to "Bottom".
    constexpr int kDepth = 100000;
    // A walk that called itself once per level would need a hundred thousand nested calls and
    // could exhaust the stack, so this depth demands a walk with its own list of work.
    std::vector<std::unique_ptr<KtDbSymbol>> chain;
    for (int i = 0; i < kDepth; ++i) {
        auto symbol = std::make_unique<KtDbSymbol>();
        symbol->SetName(i == kDepth - 1 ? "Bottom" : ("S" + std::to_string(i)).c_str());
        chain.push_back(std::move(symbol));
    }
    for (int i = 0; i + 1 < kDepth; ++i) {
        auto* insert = new KtDbInsert;
        chain[size_t(i)]->GetEntList(kSymList2D)->Add(insert);
        ASSERT_TRUE(insert->SetDefinition(chain[size_t(i + 1)].get()));
    }
    auto* top = Add(new KtDbInsert);
    ASSERT_TRUE(top->SetDefinition(chain.front().get()));
    Select(top);
    // "bottom" is found in the last definition although it was named "Bottom": the walk goes all
    // the way down and ignores case. "Elsewhere" gives false only after the whole chain has been
    // searched.
    EXPECT_TRUE(dwg->Symbols()->IsRecursive("bottom"));
    EXPECT_TRUE(dwg->Symbols()->IsRecursive("S0"));
    EXPECT_FALSE(dwg->Symbols()->IsRecursive("Elsewhere"));
    EXPECT_TRUE(dwg->Symbols()->IsNested());
    EXPECT_FALSE(dwg->Symbols()->IsSelectionValid(false));
    // The order matters: the insert leaves the selection and the main list before it is deleted,
    // so neither keeps a pointer to freed memory.
    dwg->Selection()->UserClear(false, false);
    dwg->GetListMain()->Remove(top);
    delete top;
    // The lists are cleared while every definition still exists. The vector destroys its symbols
    // one after another, and the inserts refer to the next symbol in the chain.
    for (auto& symbol : chain)
        symbol->GetEntList(kSymList2D)->Clear();
}

// Each definition holds two inserts of the next: a walk that does not keep
// to each definition once would open 2^60 of them.
TEST_F(LvPolyTest, TheRecursionTestOpensEachSymbolOnce)
{
    // The number of paths doubles with each level, so L59 can be reached in 2^59 ways although
    // there are just 60 definitions to look at.
    constexpr int kLevels = 60;
    std::vector<std::unique_ptr<KtDbSymbol>> chain;
    for (int i = 0; i < kLevels; ++i) {
        chain.push_back(std::make_unique<KtDbSymbol>());
        chain.back()->SetName(("L" + std::to_string(i)).c_str());
    }
    for (int i = 0; i + 1 < kLevels; ++i)
        for (int copy = 0; copy < 2; ++copy) {
            auto* insert = new KtDbInsert;
            chain[size_t(i)]->GetEntList(kSymList2D)->Add(insert);
            ASSERT_TRUE(insert->SetDefinition(chain[size_t(i + 1)].get()));
        }
    auto* top = Add(new KtDbInsert);
    ASSERT_TRUE(top->SetDefinition(chain.front().get()));
    Select(top);
    // A name that is not there allows no early end, so this is the call that would practically
    // never return if definitions were opened again and again.
    EXPECT_FALSE(dwg->Symbols()->IsRecursive("Nowhere"));
    EXPECT_TRUE(dwg->Symbols()->IsRecursive("l59"));
    dwg->Selection()->UserClear(false, false);
    dwg->GetListMain()->Remove(top);
    delete top;
    for (auto& symbol : chain)
        symbol->GetEntList(kSymList2D)->Clear();
}

TEST_F(LvPolyTest, ANewSymbolHoldsCopiesOfTheSelection)
{
    auto* a = Add(new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(4, 6, 0)));
    auto* b = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 5, 0)));
    // This line is not selected and must not turn up in the symbol, which is why two members are
    // expected below and not three.
    Add(new KtDbLine(KtGePoint3d(9, 9, 0), KtGePoint3d(9, 8, 0)));
    Select(a);
    Select(b);
    // A symbol cannot be made without a name; the refusal leaves the selection usable for the next
    // call.
    EXPECT_EQ(dwg->Symbols()->CreateSymbol(nullptr, "Beds", "", false), nullptr);
    KtDbSymbol* bed = dwg->Symbols()->CreateSymbol("Bed", "Beds", "two edges", false);
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed->Name(), "Bed");
    EXPECT_EQ(dwg->FindSymbol("Bed"), bed);
    std::vector<KtGePoint3d> starts;
    // The members must be different objects from the selected lines but have the same coordinates:
    // the start at (1, 2) is kept, so the geometry is not moved to the origin. The cast holds
    // because only lines were selected.
    for (KtDbEntity* member : *bed->GetEntList(kSymList2D)) {
        ASSERT_NE(member, a);
        ASSERT_NE(member, b);
        starts.push_back(static_cast<KtDbLine*>(member)->startPoint());
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], KtGePoint3d(1, 2, 0));
    EXPECT_EQ(starts[1], KtGePoint3d(0, 0, 0));
    EXPECT_EQ(dwg->GetListMain()->Head(), a); // the selection stays in the drawing
    EXPECT_TRUE(dwg->Symbols()->IsExisting(-1, "Bed"));
    // The name is taken by a definition that holds entities.
    EXPECT_EQ(dwg->Symbols()->CreateSymbol("Bed", "Beds", "", false), nullptr);
}

TEST_F(LvPolyTest, SprinklerNames)
{
    struct Case {
        double radius;
        double arc;
        const char* expected;
    };
    const double pi = KtGeAngle::kPi;
    // Radius and arc are written as whole numbers with the fraction dropped: 144.9 gives 144, and
    // 90.5 degrees gives 90. Sizes that make no sprinkler give an empty name: not a number, a
    // negative or huge radius, and an arc that is zero, negative or, like 4 pi, more than a full
    // turn.
    const Case cases[] = {
        {144, pi / 2, "Head_144_90"},
        {144.9, 2 * pi, "Head_144_360"},
        {12, 0.5 * pi / 180 * 181, "Head_12_90"},
        {std::nan(""), pi, ""},
        {-1, pi, ""},
        {1e300, pi, ""},
        {12, 0, ""},
        {12, -pi, ""},
        {12, 4 * pi, ""},
        {12, std::nan(""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(LvSymbols::SprinklerName("Head", c.radius, c.arc), c.expected);
    }
}

namespace {

// A head symbol of the drawing: one short line, the given catalogue object.
KtDbSymbol* Head(LvDwg& drawing, const char* name, int objectId)
{
    // The symbol is entered in the drawing's table, so later searches by name or object can meet
    // it. Its line runs from -1 to 1, which makes an insert of it 2 wide and 0 deep; the report
    // test relies on that.
    auto* head = new KtDbSymbol;
    head->SetName(name);
    EXPECT_GE(head->AddToDwg(drawing.EntityHost(), nullptr, 0), 0);
    head->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0)));
    head->SetObjectID(objectId);
    return head;
}

std::vector<std::string> TypeNames(const KtDbSymbol& symbol)
{
    // Names come in list order, so a comparison also checks the order in which the entities were
    // added. The casts are tried from left to right and the first that fits decides.
    std::vector<std::string> names;
    for (const KtDbEntity* entity : *symbol.GetEntList(kSymList2D))
        names.push_back(dynamic_cast<const KtDbArc*>(entity)      ? "arc"
                        : dynamic_cast<const KtDbCircle*>(entity) ? "circle"
                        : dynamic_cast<const KtDbLine*>(entity)   ? "line"
                                                                    : "other");
    return names;
}

} // namespace

TEST_F(LvPolyTest, ASprinklerIsTheHeadWithItsDashedCoverageAndIsFoundAgain)
{
    const double degree = KtGeAngle::kPi / 180;
    LvSymbols& symbols = *dwg->Symbols();
    KtDbSymbol* head = Head(*dwg, "Rotor", 310);
    KtDbSymbol* quarter = symbols.CreateSprinkler(*head, 144, 90 * degree);
    ASSERT_NE(quarter, nullptr);
    EXPECT_NE(quarter, head);
    EXPECT_EQ(quarter->Name(), "Rotor_144_90");
    EXPECT_EQ(quarter->ObjectID(), 310);
    EXPECT_EQ(dwg->FindSymbol("Rotor_144_90"), quarter);
    // The head's line, then the arc and its two radius lines.
    EXPECT_EQ(TypeNames(*quarter), (std::vector<std::string>{"line", "arc", "line", "line"}));
    EXPECT_EQ(TypeNames(*head), (std::vector<std::string>{"line"})) << "the head is left as it was";
    // Copied into a vector for access by position. The order checked above gives the meaning of
    // each index: 0 is the head's line, 1 the arc, 2 and 3 the radius lines.
    std::vector<KtDbEntity*> members(quarter->GetEntList(kSymList2D)->begin(), quarter->GetEntList(kSymList2D)->end());
    const auto* arc = static_cast<const KtDbArc*>(members[1]);
    EXPECT_DOUBLE_EQ(arc->radius(), 144);
    // The coverage starts at angle 0 and opens counter-clockwise. For 90 degrees and a radius of
    // 144 the two radius lines therefore end at (144, 0) and (0, 144).
    EXPECT_NEAR(double(arc->startAngle()), 0, 1e-12);
    EXPECT_NEAR(double(arc->endAngle()), KtGeAngle::kPi / 2, 1e-12);
    EXPECT_EQ(arc->PenStyle(), 5);
    // The pen style of the coverage must not spread to the line copied from the head.
    EXPECT_EQ(members[0]->PenStyle() == 5, false);
    const auto* first = static_cast<const KtDbLine*>(members[2]);
    const auto* second = static_cast<const KtDbLine*>(members[3]);
    EXPECT_EQ(first->startPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_TRUE(first->endPoint().isEqualTo(KtGePoint3d(144, 0, 0)));
    EXPECT_TRUE(second->endPoint().isEqualTo(KtGePoint3d(0, 144, 0)));
    EXPECT_EQ(first->PenStyle(), 5);
    // Found again within a degree of the arc, at the same radius only.
    EXPECT_EQ(symbols.CreateSprinkler(*head, 144, 90 * degree), quarter);
    // Half a degree from the existing quarter is close enough to reuse it. The 92 degrees below
    // are two degrees away and make a new symbol, as does a radius of 150 with the same arc.
    EXPECT_EQ(symbols.CreateSprinkler(*head, 144, 90.5 * degree), quarter);
    KtDbSymbol* wider = symbols.CreateSprinkler(*head, 144, 92 * degree);
    ASSERT_NE(wider, nullptr);
    EXPECT_NE(wider, quarter);
    EXPECT_EQ(wider->Name(), "Rotor_144_92");
    KtDbSymbol* longer = symbols.CreateSprinkler(*head, 150, 90 * degree);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(longer->Name(), "Rotor_150_90");
    // A full turn is a circle.
    KtDbSymbol* full = symbols.CreateSprinkler(*head, 60, 2 * KtGeAngle::kPi);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Name(), "Rotor_60_360");
    EXPECT_EQ(TypeNames(*full), (std::vector<std::string>{"line", "circle"}));
    // The full turn has to be recognised as well, although its coverage is a circle without start
    // and end angles to compare.
    EXPECT_EQ(symbols.CreateSprinkler(*head, 60, 2 * KtGeAngle::kPi), full);
}

TEST_F(LvPolyTest, ASprinklerOfAHeadWithoutAnObjectIsNeverFoundAndBadSizesMakeNone)
{
    LvSymbols& symbols = *dwg->Symbols();
    // An object id of -1 means that the head belongs to no catalogue object, so the sprinkler made
    // from it has nothing to be found by. The second call makes another symbol even though the
    // name is the same.
    KtDbSymbol* head = Head(*dwg, "Spray", -1);
    KtDbSymbol* full = symbols.CreateSprinkler(*head, 48, 2 * KtGeAngle::kPi);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Name(), "Spray_48_360");
    // Never found as a sprinkler: each call makes one.
    KtDbSymbol* again = symbols.CreateSprinkler(*head, 48, 2 * KtGeAngle::kPi);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, full);
    EXPECT_EQ(again->Name(), "Spray_48_360");
    // The sizes below are the ones that get no name from SprinklerName. They must be refused
    // before anything is added, so the table's count may not change.
    const int before = dwg->GetSymbolPtr()->GetCount();
    const double pi = KtGeAngle::kPi;
    const struct {
        double radius;
        double arc;
    } bad[] = {{std::nan(""), pi}, {-1, pi}, {1e300, pi}, {12, 0}, {12, -pi}, {12, 4 * pi}, {12, std::nan("")}};
    for (const auto& c : bad)
        EXPECT_EQ(symbols.CreateSprinkler(*head, c.radius, c.arc), nullptr) << c.radius << " " << c.arc;
    EXPECT_EQ(dwg->GetSymbolPtr()->GetCount(), before);
}

std::string ReadReport(const std::filesystem::path& log)
{
    // Binary mode keeps the line ends as they are in the file, so they can be compared with "\n"
    // on every platform. A log that cannot be opened reads as an empty string, and the searches on
    // it then fail.
    std::ifstream in(log.string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One line per entity, the lines typed from the report's layout: an insert,
// a poly with its field list, another entity with its size; with only the
// other entities asked for, the insert (its head 2 inches wide) and the
// poly are listed among them.
TEST_F(LvPolyTest, TheReportListsInsertsPolysAndOtherEntities)
{
    PfTestFolder folder;
    // The log is written beside the drawing under the same name with the ending .log, so the
    // drawing's path is set into the test folder first.
    dwg->FileInfo().path = (folder.Path() / "Bed.vdn").string();
    auto* rose = new KtDbInsert;
    ASSERT_TRUE(rose->SetDefinition(Head(*dwg, "Rose", 12)));
    Add(rose);
    ASSERT_EQ(rose->ObjectID(), 12);
    dwg->Layers()->MoveToLayer(rose, LvLayers::kTree);
    KtDbPoly* lawn = Rectangle(120, 240, "Grass");
    dwg->Layers()->MoveToLayer(lawn, LvLayers::kGrass);
    auto* edge = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(24, 12, 0)));
    dwg->Layers()->MoveToLayer(edge, LvLayers::kMiscellaneous);
    // The name column is 51 wide, "Rose" plus 47 spaces, and the layer column 16, "Tree" plus 12.
    // The poly has no object and no name, so its line shows -1 and 51 spaces.
    const std::string insertLine = "insert [   1]   12 Rose" + std::string(47, ' ') + " Tree" + std::string(12, ' ') + " \n";
    const std::string polyLine = "poly   [   1]   -1 " + std::string(51, ' ') + " Grass" + std::string(11, ' ') +
        " 'Landscape Poly Type'='Grass'\n";
    auto other = [](const char* type, int n, double x, double y, const char* layer) {
        const std::string w = Fmt(kTypeLength, x), d = Fmt(kTypeLength, y);
        const std::string name = type;
        // The type is padded to 7 characters, and a longer one such as "PolyIrregular" is neither
        // cut nor padded. The sizes are right-aligned in 12 characters each; the formatted text
        // must not be longer, because the unsigned subtraction would wrap.
        return name + std::string(name.size() < 7 ? 7 - name.size() : 0, ' ') + "[   " + std::to_string(n) + "]" +
            std::string(32, ' ') + std::string(12 - w.size(), ' ') + w + "," + std::string(12 - d.size(), ' ') + d +
            " " + layer + "\n";
    };
    ASSERT_TRUE(dwg->Report(LvDwg::kReportDrawing));
    std::string report = ReadReport(folder.Path() / "Bed.log");
    EXPECT_NE(report.find("\n" + insertLine + polyLine + other("Line", 1, 24, 12, "Miscellaneous") +
                  "\nTotal Entities 3 (inserts=1, polys=1, others=1)\n"),
        std::string::npos)
        << report;
    // The report goes to the same log and replaces what was there. One running number now covers
    // all three entities, and the totals count the insert and the poly as others.
    ASSERT_TRUE(dwg->Report(LvDwg::kReportOtherEntities));
    report = ReadReport(folder.Path() / "Bed.log");
    EXPECT_NE(report.find("Layer\n" + other("Insert", 1, 2, 0, "Tree") + other("PolyIrregular", 2, 120, 240, "Grass") +
                  other("Line", 3, 24, 12, "Miscellaneous") + "\nTotal Entities 3 (inserts=0, polys=0, others=3)\n"),
        std::string::npos)
        << report;
}

TEST_F(LvPolyTest, TheReportOfADrawingWithoutEntities)
{
    PfTestFolder folder;
    const std::string path = (folder.Path() / "Garden.vdn").string();
    dwg->FileInfo().path = path;
    ASSERT_TRUE(dwg->Report(LvDwg::kReportDrawing));
    std::ifstream in((folder.Path() / "Garden.log").string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the report begins with its title.
    EXPECT_EQ(report.rfind("Report of " + path + "\n", 0), 0u) << report;
    EXPECT_NE(report.find("\nTables...\n\n"), std::string::npos);
    EXPECT_NE(report.find("\nLayer Table\n\n"), std::string::npos);
    EXPECT_NE(report.find(" Miscellaneous\n"), std::string::npos);
    EXPECT_NE(report.find("\nField Table\n\n"), std::string::npos);
    EXPECT_NE(report.find(" Garden Kit Number\n"), std::string::npos);
    EXPECT_EQ(report.find("NOT IMPLEMENTED"), std::string::npos);
    EXPECT_NE(report.find("Type            ID Name                                                Layer\n"),
        std::string::npos);
    const std::string total = "\nTotal Entities 0 (inserts=0, polys=0, others=0)\n";
    // The total must be the last thing in the report. The length is checked first because the
    // unsigned subtraction in the next line would wrap for a shorter text.
    ASSERT_GE(report.size(), total.size());
    EXPECT_EQ(report.substr(report.size() - total.size()), total);
    // A folder that cannot be written: false, nothing shown.
    dwg->FileInfo().path = (folder.Path() / "missing" / "Garden.vdn").string();
    EXPECT_FALSE(dwg->Report(LvDwg::kReportDrawing));
}

} // namespace
