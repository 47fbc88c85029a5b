// The rows of the property list without its window: the row adders and
// their index threading, the common property rows and their selection bits,
// data fields (formulas as stored, empty values skipped, the automatic-field
// switch given back), the drawing summary, the symbol list's column sort,
// and the start functions handing the filled list to the installed window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/KtInquireList.h"
#include "core/edit/KtInquireProperties.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtVar.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Buf.h"
#include "core/tables/KtTblText.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Rows = std::vector<KtInquireList::Row>;
using kt_curves::kFmtLength;

std::vector<std::string> Labels(const Rows& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.label);
    return out;
}

// Takes the first row with this label. The fallback text keeps a missing row apart from a row that
// exists with an empty value.
std::string ValueOf(const Rows& rows, const std::string& label)
{
    for (const auto& r : rows)
        if (r.label == label)
            return r.value;
    return "<no row>";
}

// Adds fixed units, an active drawing and application flags to the drawing fixture, so that the
// formatted values in the tests come out the same on every run.
class KtInquireListTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(KtEditDrawingTest::SetUp());
        // Inches and square inches, two decimals.
        dwg->Variables().UnitLinearType = 0;
        dwg->Variables().UnitLinearDecPrec = 2;
        dwg->Variables().UnitAreaType = 0;
        dwg->Variables().UnitAreaDecPrec = 2;
        // Numbers are formatted in the active drawing's units.
        KtTblDrawing::SetActive(dwg.get());
        // Installed last and removed first; the flags in app are read again each time a list is
        // filled, so a test can change them in between.
        m_appBefore = KtSetAppCommands(&app);
    }
    void TearDown() override
    {
        // The active drawing is cleared before the base class takes the drawing down, so that it
        // does not go on pointing to one that is gone.
        KtSetAppCommands(m_appBefore);
        KtTblDrawing::SetActive(nullptr);
        KtEditDrawingTest::TearDown();
    }
    // Answers the pen table entry for this combination, which is what SetPen expects, or -1 when
    // the drawing's table is not of the kind that can merge.
    int Pen(int colour, int width, int style)
    {
        auto* pens = dynamic_cast<KtTbl_PEN*>(dwg->GetPenPtr());
        return pens ? pens->Merge(colour, width, style) : -1;
    }
    // Only the first type byte is set. The answer is the id that SetFields needs, or the
    // not-in-table value, which callers that depend on it check.
    int AddField(const char* name, uint8_t type)
    {
        KtField field;
        field.type[0] = type;
        return static_cast<KtTbl_FIELD*>(dwg->GetFieldPtr())->AddFLD(name, &field);
    }
    // The entity's field values, each (field id, text), and its hyperlink.
    static void SetFields(KtDbEntity& e, const std::vector<std::pair<int, std::string>>& values,
                          const std::string& hyperlink = {})
    {
        // The exchange only points to these items, so they have to stay alive until SetFields has
        // returned.
        std::vector<KtDbFieldExchangeItem> items(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            items[i].id = values[i].first;
            // An item's text has a fixed size and the copy is bounded by it. The hyperlink is a
            // string and has no such limit, which is why the long value test uses the link.
            KtTblCopyText(values[i].second, items[i].text, sizeof items[i].text);
        }
        KtDbFieldsExchange exchange;
        exchange.values = items.data();
        exchange.count = uint32_t(items.size());
        exchange.hyperlink = hyperlink;
        e.SetFields(exchange);
    }

    KtTestAppFlags app;

private:
    KtAppCommands* m_appBefore = nullptr;
};

// ---- Row adders -----------------------------------------------------------------------

TEST_F(KtInquireListTest, EachAdderInsertsAtItsIndexAndAnswersTheNext)
{
    KtInquireList list(dwg.get(), kInquireDrawing, nullptr);
    int row = 0;
    // Each adder takes the index to insert at and answers the index after its row, so passing the
    // result on appends. Here that runs 0, 1, 2, 3 and ends at 4.
    row = list.AddIntegerRow(kIdsTotalEntities, -42, row);
    EXPECT_EQ(row, 1);
    row = list.AddRow("Own label", "own value", row);
    row = list.AddLabelRow(kIdsLayer8904, "Beds", row);
    row = list.AddBlankRow(row);
    EXPECT_EQ(row, 4);
    // A row inserted before the others moves them down.
    EXPECT_EQ(list.AddRow("First", "", 0), 1);
    // Everything moved down by one when the last row went in at index 0, so "Total Entities",
    // added first, is now second.
    const Rows expected = {{"First", ""}, {"Total Entities", "-42"}, {"Own label", "own value"},
        {"Layer", "Beds"}, {"", ""}};
    ASSERT_EQ(list.Rows().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.Rows()[i].label, expected[i].label) << i;
        EXPECT_EQ(list.Rows()[i].value, expected[i].value) << i;
    }
}

// The cut falls inside the word "fields": its first five letters end at character 32. A short
// label passes through whole.
TEST_F(KtInquireListTest, LabelsByMessageIdKeepAtMostThirtyTwoCharacters)
{
    // "Maximum number of database fields (%u) per entity exceeded!" cut.
    EXPECT_EQ(KtInquireList::Label(kIdsMaximumNumberOfDatabaseFieldsPerEntity), "Maximum number of database field");
    EXPECT_EQ(KtInquireList::Label(kIdsExtentSize), "Extent Size");
}

TEST_F(KtInquireListTest, PointsShowTwoValuesInA2dViewAndThreeIn3d)
{
    const KtGePoint3d p(1.5, -2.25, 7);
    KtInquireList list(dwg.get(), kInquireDrawing, nullptr);
    EXPECT_FALSE(list.ShowsZ()); // the fixture's plan view
    list.AddPointRow(kIdsCenter, p, kFmtLength, 0);
    list.AddPoint2dRow(kIdsCenter, KtGePoint2d(3, 4), kFmtLength, 1);
    // Affects just the rows added from now on; the two already in the list keep the text they were
    // given.
    list.SetShowsZ(true);
    list.AddPointRow(kIdsCenter, p, kFmtLength, 2);
    list.AddPoint2dRow(kIdsCenter, KtGePoint2d(3, 4), kFmtLength, 3);
    ASSERT_EQ(list.Rows().size(), 4u);
    EXPECT_EQ(list.Rows()[0].value, "1.50\", -2.25\"");
    EXPECT_EQ(list.Rows()[1].value, "3.00\", 4.00\"");
    EXPECT_EQ(list.Rows()[2].value, "1.50\", -2.25\", 7.00\"");
    EXPECT_EQ(list.Rows()[3].value, "3.00\", 4.00\""); // two values whatever the view
}

TEST_F(KtInquireListTest, TheExtentSizeIsMaximumMinusMinimumWithZOnlyIn3d)
{
    // Radius 1.5 around (5, 5) spans 3.5 to 6.5 both ways, which makes 3.00 by 3.00. The circle is
    // flat, so the third value is 0.00.
    auto* circle = Add(new KtDbCircle(KtGePoint3d(5, 5, 0), 1.5));
    KtInquireList list(dwg.get(), kInquireEntity, circle);
    list.AddExtentRow(circle, 0);
    list.SetShowsZ(true);
    list.AddExtentRow(circle, 1);
    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.Rows()[0].label, "Extent Size");
    EXPECT_EQ(list.Rows()[0].value, "3.00\", 3.00\"");
    EXPECT_EQ(list.Rows()[1].value, "3.00\", 3.00\", 0.00\"");
}

TEST_F(KtInquireListTest, TheActionButtonCallsItsCallbackWithTheListedEntity)
{
    // Static because the callback is a plain function pointer: a lambda that captured a local
    // variable could not be converted to one.
    static KtDbEntity* called = nullptr;
    KtDbLine* line = Line(0, 0, 10, 0);
    KtInquireList list(dwg.get(), kInquireEntity, line);
    EXPECT_FALSE(list.HasAction());
    list.SetActionButton([](KtDbEntity* e) { called = e; }, "Edit Object");
    EXPECT_TRUE(list.HasAction());
    EXPECT_EQ(list.ActionText(), "Edit Object");
    list.RunAction();
    EXPECT_EQ(called, line);
    // A null callback takes the button away, and the text passed along with it is dropped as well.
    list.SetActionButton(nullptr, "ignored");
    EXPECT_FALSE(list.HasAction());
    EXPECT_EQ(list.ActionText(), "");
}

// ---- Property rows -------------------------------------------------------------------

struct SelectionCase {
    const char* name;
    // A set of bits, tried one or a few at a time below. 0x100 leaves out the blank row before the
    // common properties.
    uint32_t selection;
    std::vector<std::string> labels;
};

class KtInquireSelection : public KtInquireListTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(KtInquireSelection, EachBitAddsItsRowsInOrder)
{
    KtDbLine* line = Line(0, 0, 10, 0);
    KtInquireList list(dwg.get(), kInquireEntity, line);
    // There are no field values, just a hyperlink, so that the field bit has exactly one row to
    // show.
    SetFields(*line, {}, "https://example.org/rose");
    list.AddPropertyRows(line, 0, GetParam().selection);
    EXPECT_EQ(Labels(list.Rows()), GetParam().labels);
}

// As the cases show, 0x80 is the extent, 0x0E colour, style and width, 0x20 the pattern, 0x01 the
// layer, 0x10 the UID and 0x40 the fields. The last two bring a blank row of their own even with
// 0x100. For example 0xDF is everything except the pattern, and without 0x100 its first blank
// follows the extent row.
INSTANTIATE_TEST_SUITE_P(Bits, KtInquireSelection,
    testing::Values(SelectionCase{"None", 0, {""}}, SelectionCase{"NoLeadingBlank", 0x100, {}},
        SelectionCase{"Extent", 0x180, {"Extent Size"}},
        SelectionCase{"Pen", 0x10E, {"Color", "Style", "Width"}},
        SelectionCase{"LayerAndPattern", 0x121, {"Pattern", "Layer"}},
        SelectionCase{"UidHasItsBlank", 0x110, {"", "UID"}},
        SelectionCase{"FieldsHaveTheirBlank", 0x140, {"", "Hyperlink"}},
        SelectionCase{"Line", 0xDF,
            {"Extent Size", "", "Color", "Style", "Width", "Layer", "", "UID", "", "Hyperlink"}}),
    [](const testing::TestParamInfo<SelectionCase>& i) { return std::string(i.param.name); });

TEST_F(KtInquireListTest, AByLayerColourShowsTheLayersColourWithTheStoredEntry)
{
    auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    const int beds = layers->AddLAY("Beds", "", KtLayer::kEditable, 1, 0, 0, 0);
    ASSERT_NE(beds, Hv::kidNotInTable);
    KtDbLine* line = Line(0, 0, 10, 0);
    line->SetLayer(beds);
    // The pen says by layer, so the colour name has to be looked up through the layer while the
    // number still comes from the pen's own entry.
    line->SetPen(Pen(KtTbl_PEN::kByLayer, 0, 0), false);
    KtInquireList list(dwg.get(), kInquireEntity, line);
    // 0x103 is colour and layer without the leading blank.
    list.AddPropertyRows(line, 0, 0x103);
    // Red (colour 1) from the layer; the stored entry is by layer, which
    // numbers as 0 on the standard CAD palette.
    EXPECT_EQ(ValueOf(list.Rows(), "Color"), "0: Red (By-Layer)");
    EXPECT_EQ(ValueOf(list.Rows(), "Layer"), "Beds");
}

TEST_F(KtInquireListTest, APlainColourShowsItsNumberAndPaletteName)
{
    KtDbLine* line = Line(0, 0, 10, 0);
    // The counterpart of the by-layer case: the colour is stored in the pen itself, so number and
    // name belong together and no suffix follows.
    line->SetPen(Pen(1, 0, 0), false);
    KtInquireList list(dwg.get(), kInquireEntity, line);
    list.AddPropertyRows(line, 0, 0x102);
    // The drawing's palette is the standard CAD one: red is its colour 1.
    EXPECT_EQ(ValueOf(list.Rows(), "Color"), "1: Red");
}

TEST_F(KtInquireListTest, APolylineListsItsPointsAndLengthThenTheCommonRows)
{
    auto* poly = new KtDbPoly();
    // The shape only points to these, so the vector has to live at least until SetPOLY has taken
    // the shape.
    std::vector<KtGePoint3d> points{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    KtGePoly shape;
    shape.m_count = uint32_t(points.size());
    shape.m_points = points.data();
    ASSERT_EQ(poly->SetPOLY(shape), KT_STATUS_OK);
    Add(poly);
    KtInquireList list(dwg.get(), kInquireEntity, poly);
    list.Fill();
    ASSERT_FALSE(list.Rows().empty());
    EXPECT_EQ(list.Rows()[0].label, "Number of Points");
    EXPECT_EQ(list.Rows()[0].value, "3");
    EXPECT_EQ(ValueOf(list.Rows(), "Length"), "7.00\"") << "4 along, 3 up";
    // The bounding box runs from (0, 0) to (4, 3), shown without z because the fixture has a plan
    // view.
    EXPECT_EQ(ValueOf(list.Rows(), "Extent Size"), "4.00\", 3.00\"");
    // The trailing blank belongs to the data fields: the polyline has none and no hyperlink, so
    // nothing follows it.
    EXPECT_EQ(Labels(list.Rows()), (std::vector<std::string>{"Number of Points", "Length", "Extent Size", "",
                                       "Color", "Style", "Width", "Layer", "", "UID", ""}));
}

struct WidthCase {
    const char* name;
    // Goes straight into the shape's flags; the test adds the vertex data flag itself when widths
    // are listed.
    uint32_t flags;
    double width;
    std::vector<double> vertexWidths; // start and end of each vertex; empty: no vertex data
    const char* expected;
};

class KtInquireWidth : public KtInquireListTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(KtInquireWidth, APolylinesWidthRowFollowsItsWidths)
{
    const WidthCase& c = GetParam();
    std::vector<KtGePoint3d> points{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    std::vector<KtGeVertex> vertices(points.size());
    KtGePoly shape;
    shape.m_count = uint32_t(points.size());
    shape.m_points = points.data();
    shape.m_flags = c.flags;
    shape.m_width = c.width;
    // The vertex array and its flag are set together or not at all, since the flag promises that
    // there is a record for each point.
    if (!c.vertexWidths.empty()) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            // Two numbers per vertex, so three points need six: vertex 1 takes elements 2 and 3.
            vertices[i].startWidth = c.vertexWidths[2 * i];
            vertices[i].endWidth = c.vertexWidths[2 * i + 1];
        }
        shape.m_vertices = vertices.data();
        shape.m_flags |= KtGePoly::kHasVertexData;
    }
    auto* poly = new KtDbPoly();
    ASSERT_EQ(poly->SetPOLY(shape), KT_STATUS_OK);
    Add(poly);
    KtInquireList list(dwg.get(), kInquireEntity, poly);
    list.AddPropertyRows(poly, 0, 0x108);
    EXPECT_EQ(ValueOf(list.Rows(), "Width"), c.expected);
}

// No width at all reads "Hairline" and one width throughout shows its value. Widths that differ
// between vertices have no single value, so the row says "World Size". The curve case holds the
// same varying records as the last one but shows 0.50, because its overall width wins.
INSTANTIATE_TEST_SUITE_P(Widths, KtInquireWidth,
    testing::Values(WidthCase{"Plain", 0, 0.0, {}, "Hairline"},
        WidthCase{"WideConstant", 0x8, 0.5, {}, "0.50\""},
        // A curve is drawn with its one overall width, whatever its records hold.
        WidthCase{"CurveWithRecords", 0x10, 0.5, {0, 1, 1, 0, 0, 0}, "0.50\""},
        WidthCase{"VerticesConstant", 0, 0.25, {0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, "0.25\""},
        WidthCase{"VerticesVarying", 0, 0.0, {0, 1, 1, 0, 0, 0}, "World Size"}),
    [](const testing::TestParamInfo<WidthCase>& i) { return std::string(i.param.name); });

TEST_F(KtInquireListTest, ASolidFillNamesItsPaletteColourAndAnEmptyOneSaysNone)
{
    KtDbLine* line = Line(0, 0, 10, 0);
    // A new line has no fill, so the pattern row is still there and says so instead of being left
    // out.
    KtInquireList none(dwg.get(), kInquireEntity, line);
    none.AddPropertyRows(line, 0, 0x120);
    EXPECT_EQ(ValueOf(none.Rows(), "Pattern"), "None");
    auto* circle = Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 1));
    circle->SetPattern(1, 1); // solid, palette row 1
    KtInquireList solid(dwg.get(), kInquireEntity, circle);
    solid.AddPropertyRows(circle, 0, 0x120);
    // Palette row 1 is colour 1, red, the CAD palette's 1.
    EXPECT_EQ(ValueOf(solid.Rows(), "Pattern"), "Solid: 1: Red");
}

TEST_F(KtInquireListTest, ACircleListsCentreRadiusAreaAndLengthUnderItsName)
{
    auto* circle = Add(new KtDbCircle(KtGePoint3d(10, 20, 0), 2));
    KtInquireList list(dwg.get(), kInquireEntity, circle);
    // Fill puts the rows special to the kind of entity first and the common ones after them, so
    // the first four are checked by position and the total only as a minimum.
    list.Fill();
    EXPECT_EQ(list.Caption(), "Circle Info");
    ASSERT_GE(list.Rows().size(), 4u);
    EXPECT_EQ(list.Rows()[0].label, "Center");
    EXPECT_EQ(list.Rows()[0].value, "10.00\", 20.00\"");
    EXPECT_EQ(list.Rows()[1].label, "Radius");
    EXPECT_EQ(list.Rows()[1].value, "2.00\"");
    // pi r^2 and 2 pi r, both 4 pi = 12.566... for r = 2.
    EXPECT_EQ(list.Rows()[2].label, "Area");
    EXPECT_EQ(list.Rows()[2].value, "12.57 sq in");
    EXPECT_EQ(list.Rows()[3].label, "Length");
    EXPECT_EQ(list.Rows()[3].value, "12.57\"");
}

// ---- Data fields ----------------------------------------------------------------------

TEST_F(KtInquireListTest, FieldsShowNameAndTypeWithFormulasAsStoredAndEmptyValuesLeftOut)
{
    const int species = AddField("Species", 0);
    const int cost = AddField("Cost", 0);
    const int note = AddField("Note", 0);
    ASSERT_NE(species, Hv::kidNotInTable);
    KtDbLine* line = Line(0, 0, 10, 0);
    // The values are given in the order in which the rows must appear. The formula would divide by
    // zero if anything tried to work it out.
    SetFields(*line, {{species, "Rosa canina"}, {cost, "=1/0"}, {note, ""}});
    KtInquireList list(dwg.get(), kInquireEntity, line);
    list.AddPropertyRows(line, 0, 0x140);
    ASSERT_EQ(list.Rows().size(), 3u); // the blank, two values; the empty note has none
    // Field type 0 is the "Undefined" row of the field types.
    EXPECT_EQ(list.Rows()[1].label, "Species (Undefined)");
    EXPECT_EQ(list.Rows()[1].value, "Rosa canina");
    EXPECT_EQ(list.Rows()[2].label, "Cost (Undefined)");
    EXPECT_EQ(list.Rows()[2].value, "=1/0"); // no " [result]", nothing worked out
}

TEST_F(KtInquireListTest, ThreeHundredFieldsGiveAtMost256RowsAndALongValueStaysWhole)
{
    // A single field is enough, since an entity may carry several values for the same field id;
    // this one gets 300 of them.
    const int field = AddField("Tag", 0);
    ASSERT_NE(field, Hv::kidNotInTable);
    std::vector<std::pair<int, std::string>> values;
    for (int i = 0; i < 300; ++i)
        values.push_back({field, "v" + std::to_string(i)});
    KtDbLine* line = Line(0, 0, 10, 0);
    // Far longer than a fixed text buffer would hold, to show that neither storing nor listing
    // shortens it.
    const std::string link(10000, 'x');
    SetFields(*line, values, link);
    ASSERT_EQ(line->Fields().Count(), 300u);
    KtInquireList list(dwg.get(), kInquireEntity, line);
    list.AddPropertyRows(line, 0, 0x140);
    // The blank, then the hyperlink and 255 field values: 256 in all.
    ASSERT_EQ(list.Rows().size(), 257u);
    EXPECT_EQ(list.Rows()[1].label, "Hyperlink");
    EXPECT_EQ(list.Rows()[1].value, link);
    EXPECT_EQ(list.Rows()[256].value, "v254");
}

// Records the automatic-field switch as each field row arrives.
class SwitchWatch : public KtInquireList {
public:
    using KtInquireList::KtInquireList;
    // Looks at the switch before passing the row on. The blank row does not come through here, so
    // a list with one field value leaves one entry in seen.
    int AddRow(const std::string& label, const std::string& value, int row) override
    {
        seen.push_back(Drawing()->Variables().DBAutoFields);
        return KtInquireList::AddRow(label, value, row);
    }
    // The switch value at each row, in the order the rows arrived.
    std::vector<uint32_t> seen;
};

TEST_F(KtInquireListTest, TheAutomaticFieldSwitchIsAllOnForTheFieldsAndGivenBackAfter)
{
    const int field = AddField("Species", 0);
    KtDbLine* line = Line(0, 0, 10, 0);
    SetFields(*line, {{field, "Rosa"}});
    // Unusual values on purpose: were the switches reset to a default instead of being given back,
    // 7 and 3 would not come out again.
    dwg->Variables().DBAutoFields = 7;
    dwg->Variables().DBVisibleFields = 3;
    for (uint32_t flags2 : {0u, kAppFlag2RenderDBA}) {
        app.flags2 = flags2;
        SwitchWatch list(dwg.get(), kInquireEntity, line);
        list.AddPropertyRows(line, 0, 0x140);
        ASSERT_EQ(list.seen.size(), 1u);
        // The switch is raised to 255 only while the application flag is set; without it the rows
        // are made with the drawing's own value.
        EXPECT_EQ(list.seen[0], flags2 ? 255u : 7u);
        EXPECT_EQ(dwg->Variables().DBAutoFields, 7u);
        EXPECT_EQ(dwg->Variables().DBVisibleFields, 3);
    }
}

// ---- Summary and symbol counts -------------------------------------------------------

TEST_F(KtInquireListTest, TheDrawingSummaryCountsEntitiesByKind)
{
    // The circle reaches from 19 to 21 in x. Together the three span (0, -3) to (21, 5): the
    // lowest y comes from the second line and the highest from the first.
    Line(0, 0, 10, 5);
    Line(2, -3, 4, 4);
    Add(new KtDbCircle(KtGePoint3d(20, 0, 0), 1));
    KtInquireList list(dwg.get(), kInquireDrawing, nullptr);
    list.Fill();
    EXPECT_EQ(list.Caption(), "Drawing Info");
    const Rows& rows = list.Rows();
    // Enough rows for the checks by position that follow; the exact number is asserted further
    // down.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0].label, "Minimum XY");
    EXPECT_EQ(rows[0].value, "0.00\", -3.00\"");
    EXPECT_EQ(rows[1].label, "Maximum XY");
    EXPECT_EQ(rows[1].value, "21.00\", 5.00\"");
    EXPECT_EQ(rows[2].label, "");
    // Lines are one kind, the circle another: two kind rows of 2 and 1.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[3].value, "2");
    EXPECT_EQ(rows[4].value, "1");
    // The wording of the kind names is left open; they just have to exist and differ.
    EXPECT_FALSE(rows[3].label.empty());
    EXPECT_NE(rows[3].label, rows[4].label);
    EXPECT_EQ(rows[5].label, "------------------------------");
    EXPECT_EQ(rows[5].value, "");
    EXPECT_EQ(rows[6].label, "Total Entities");
    EXPECT_EQ(rows[6].value, "3");
    EXPECT_EQ(rows[7].label, "Symbol Definitions");
    EXPECT_EQ(rows[7].value, "0");
}

// The selection's summary: the drawing with a selection set of its own.
class KtInquireSelectionSummary : public KtInquireListTest {
protected:
    // The factory and the buffers have to be in place before the base class makes the drawing,
    // because the drawing gets its selection sets from that factory.
    void SetUp() override
    {
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        ASSERT_NO_FATAL_FAILURE(KtInquireListTest::SetUp());
        host.drawing = dwg.get();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
    }
    void TearDown() override
    {
        // The drawing goes first, while the buffers its selection may use still exist; then the
        // buffers, and the factory last.
        KtInquireListTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    // Borrowed from the drawing and not to be used after the base TearDown.
    KtSets* sets = nullptr;

private:
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

TEST_F(KtInquireSelectionSummary, CountsOnlyTheSelectedEntities)
{
    KtDbLine* first = Line(0, 0, 10, 5);
    Line(2, -3, 4, 4);
    auto* circle = Add(new KtDbCircle(KtGePoint3d(20, 0, 0), 1));
    // Starts from an empty selection, so that just the two entities added next are counted.
    sets->UserClear(true, false);
    ASSERT_TRUE(sets->UserAdd(first, false));
    ASSERT_TRUE(sets->UserAdd(circle, false));
    KtInquireList list(dwg.get(), kInquireSelection, nullptr);
    list.Fill();
    // The blank at the front is part of the caption.
    EXPECT_EQ(list.Caption(), " Selection Info");
    const Rows& rows = list.Rows();
    // Two extent rows, a blank, one line, one circle, the separator and the total make seven. The
    // second line is in the drawing but not selected, so the total is 2.
    ASSERT_EQ(rows.size(), 7u); // no symbol definitions row for a selection
    EXPECT_EQ(rows[3].value, "1");
    EXPECT_EQ(rows[4].value, "1");
    EXPECT_EQ(rows[5].label, "------------------------------");
    EXPECT_EQ(rows[6].label, "Total Entities");
    EXPECT_EQ(rows[6].value, "2");
}

// A symbol definition of the drawing, used count times, with a catalogue
// object id (-1: none).
KtDbSymbol* Define(KtDwg& drawing, const char* name, int count, int objectId)
{
    // Handed over to the drawing with AddToDwg; callers get the pointer to look at and do not
    // delete it.
    auto* s = new KtDbSymbol;
    s->SetName(name);
    EXPECT_GE(s->AddToDwg(drawing.EntityHost(), nullptr, 0), 0) << name;
    s->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0)), true);
    // The use count is raised directly, so no symbol has to be placed in the drawing, and the
    // summary finds no entities.
    for (int i = 0; i < count; ++i)
        s->IncrementRefCount();
    KtDbFieldsExchange fields;
    // Reads the current fields first and writes them back with just the object id changed, so
    // nothing else in the definition is overwritten.
    s->GetFields(fields);
    fields.objectID = objectId;
    s->SetFields(fields);
    return s;
}

TEST_F(KtInquireListTest, TheSymbolCountsListEachDefinitionWithItsUseAndCatalogueLink)
{
    // The -1 means no catalogue object, which adds the note behind the count. The second
    // definition has an object id and shows its bare count, also when it is 0.
    Define(*dwg, "Rose", 3, -1);
    Define(*dwg, "Birch", 0, 12);
    KtInquireList list(dwg.get(), kInquireSymbolCounts, nullptr);
    list.Fill();
    EXPECT_EQ(list.Caption(), "Symbol Count");
    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.Rows()[0].label, "Rose");
    EXPECT_EQ(list.Rows()[0].value, "3 (Not Linked to Database)");
    EXPECT_EQ(list.Rows()[1].label, "Birch");
    EXPECT_EQ(list.Rows()[1].value, "0");

    // The definitions hold a line each, but those lines belong to the symbols and must not appear
    // in the drawing's total.
    KtInquireList summary(dwg.get(), kInquireDrawing, nullptr);
    summary.Fill();
    EXPECT_EQ(ValueOf(summary.Rows(), "Symbol Definitions"), "2");
    EXPECT_EQ(ValueOf(summary.Rows(), "Total Entities"), "0"); // definitions are not drawn entities
}

// A command that keeps the cursors it is given.
class CursorLog : public KtCmd {
public:
    // Keeps the ids in call order and ignores the second argument, so the test sees which cursor
    // was shown and which came after it.
    void SetCursor(int id, unsigned) override { ids.push_back(id); }
    std::vector<int> ids;
};

class CursorHost : public KtEditDrawingHost {
public:
    KtCmd* ActiveCommand() override { return command; }
    KtCmd* command = nullptr;
};

TEST_F(KtInquireListTest, CountingShowsTheWaitCursorAndGivesTheCommandsBack)
{
    Line(0, 0, 1, 1);
    CursorLog command;
    CursorHost cursors;
    cursors.dwg = dwg.get();
    cursors.command = &command;
    // The log and the host are locals of this test, so the previous host has to be back before
    // they go out of scope.
    KtCmdHost* before = KtSetCmdHost(&cursors);
    KtInquireList list(dwg.get(), kInquireDrawing, nullptr);
    list.Fill();
    KtSetCmdHost(before);
    // Cursor 1 during the count and then 0, each once: the cursor changes for the whole count and
    // not per entity.
    EXPECT_EQ(command.ids, (std::vector<int>{1, 0}));
    EXPECT_EQ(ValueOf(list.Rows(), "Total Entities"), "1");
}

struct SortCase {
    const char* name;
    // Column numbers in click order, 0 for the name and 1 for the count.
    std::vector<int> clicks;
    // What the last click answered, which is the direction the list is then sorted in.
    bool lastAscending;
    std::vector<std::string> names;
};

class KtInquireSort : public KtInquireListTest, public testing::WithParamInterface<SortCase> {};

TEST_P(KtInquireSort, ClicksSortAscendingThenDescendingThenAscending)
{
    KtInquireList list(dwg.get(), kInquireSymbolCounts, nullptr);
    int row = 0;
    // Mixed case names and counts with text behind them, so that a plain text comparison would get
    // both columns wrong.
    row = list.AddRow("rose", "9", row);
    row = list.AddRow("Birch", "10 (Not Linked to Database)", row);
    row = list.AddRow("apple", "2 [Nested Symbol]", row);
    // Starts as the opposite of what a first click has to answer.
    bool ascending = false;
    for (int column : GetParam().clicks)
        ascending = list.SortByColumn(column);
    EXPECT_EQ(ascending, GetParam().lastAscending);
    EXPECT_EQ(Labels(list.Rows()), GetParam().names);
}

// Names compare without regard to case, since a capital B would otherwise come before "apple".
// Counts compare as numbers, 2, 9, 10, where as text "10" would come first. A click on the same
// column turns the direction round, and a click on another column starts ascending again.
INSTANTIATE_TEST_SUITE_P(Clicks, KtInquireSort,
    testing::Values(SortCase{"NameOnce", {0}, true, {"apple", "Birch", "rose"}},
        SortCase{"NameTwice", {0, 0}, false, {"rose", "Birch", "apple"}},
        SortCase{"NameThrice", {0, 0, 0}, true, {"apple", "Birch", "rose"}},
        SortCase{"CountByNumber", {1}, true, {"apple", "rose", "Birch"}},
        SortCase{"CountTwice", {1, 1}, false, {"Birch", "rose", "apple"}},
        SortCase{"OtherColumnStartsAscending", {0, 1}, true, {"apple", "rose", "Birch"}}),
    [](const testing::TestParamInfo<SortCase>& i) { return std::string(i.param.name); });

TEST_F(KtInquireListTest, OnlyTheSymbolListSorts)
{
    KtInquireList list(dwg.get(), kInquireDrawing, nullptr);
    list.AddRow("b", "1", 0);
    list.AddRow("a", "2", 1);
    // The answer is false and the rows stay in the order they were added, although sorting by name
    // would have swapped them.
    EXPECT_FALSE(list.SortByColumn(0));
    EXPECT_EQ(Labels(list.Rows()), (std::vector<std::string>{"b", "a"}));
}

TEST_F(KtInquireListTest, ColumnsAreNamedForTheirList)
{
    KtInquireList symbols(dwg.get(), kInquireSymbolCounts, nullptr);
    // No entity is needed here, because titles and widths depend just on the inquiry id.
    KtInquireList entity(dwg.get(), kInquireEntity, nullptr);
    EXPECT_EQ(symbols.ColumnTitle(0), "Symbol Name");
    EXPECT_EQ(symbols.ColumnTitle(1), "Symbol Count");
    // Of 300 pixels the symbol names get 200, where the other lists split the width evenly.
    EXPECT_EQ(symbols.FirstColumnWidth(300), 200);
    EXPECT_EQ(entity.ColumnTitle(0), "Property");
    EXPECT_EQ(entity.ColumnTitle(1), "Value");
    EXPECT_EQ(entity.FirstColumnWidth(300), 150);
}

// ---- Start functions -----------------------------------------------------------------

struct Shown {
    // What the window was given, copied out because the list ends with the start function that
    // made it.
    std::string caption;
    size_t rows = 0;
    int id = 0;
};
// Global because the window is installed as a plain function, which has no object to keep its
// record in.
Shown g_shown;
// Not reset between tests, so a test sets it before an inquiry whose answer depends on it.
int g_answer = kInquireAgain;

// Takes the place of the real window: it notes the list it was handed and ends at once with the
// chosen end code.
int FakeWindow(KtInquireList& list)
{
    g_shown = {list.Caption(), list.Rows().size(), list.InquiryId()};
    return g_answer;
}

class KtInquireStart : public KtInquireListTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(KtInquireListTest::SetUp());
        m_before = KtSetInquireWindow(&FakeWindow);
        // Back to id 0, which none of the start functions' lists may leave behind, so a 0
        // afterwards means that the window was not reached.
        g_shown = {};
    }
    void TearDown() override
    {
        KtSetInquireWindow(m_before);
        KtInquireListTest::TearDown();
    }

private:
    KtInquireWindow m_before = nullptr;
};

TEST_F(KtInquireStart, TheEntitysListReachesTheWindowAndItsEndCodeComesBack)
{
    auto* circle = Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 1));
    g_answer = kInquireAgain;
    EXPECT_EQ(KtRunEntityInquiry(dwg.get(), circle), kInquireAgain);
    EXPECT_EQ(g_shown.caption, "Circle Info");
    EXPECT_EQ(g_shown.id, kInquireEntity);
    // A minimum, since the common rows follow the four that belong to a circle.
    EXPECT_GE(g_shown.rows, 4u);
    g_answer = 5; // any other end code
    // Just the again code is passed on. Anything else, like 5 or 0, comes back as closed, so a
    // caller that loops on the answer cannot be kept going by an odd code.
    EXPECT_EQ(KtRunEntityInquiry(dwg.get(), circle), kInquireClose);
    g_answer = 0; // a window that could not open
    EXPECT_EQ(KtRunEntityInquiry(dwg.get(), circle), kInquireClose);
}

TEST_F(KtInquireStart, NoEntityNoDrawingOrAnUnknownIdOpensNothing)
{
    EXPECT_EQ(KtRunEntityInquiry(dwg.get(), nullptr), kInquireClose);
    EXPECT_EQ(KtRunPropertyInquiry(nullptr, kInquireDrawing), kInquireClose);
    // An entity inquiry needs its entity, so its id is not accepted by the function for whole
    // lists.
    EXPECT_EQ(KtRunPropertyInquiry(dwg.get(), kInquireEntity), kInquireClose);
    // The closed answer alone would not prove this, because a window can give it too; the
    // untouched record does.
    EXPECT_EQ(g_shown.id, 0);
    g_answer = kInquireClose;
    EXPECT_EQ(KtRunPropertyInquiry(dwg.get(), kInquireSymbolCounts), kInquireClose);
    EXPECT_EQ(g_shown.caption, "Symbol Count");
    EXPECT_EQ(g_shown.id, kInquireSymbolCounts);
}

TEST_F(KtInquireListTest, WithoutAWindowTheInquiryEndsClosed)
{
    // Uses the fixture without the fake window, so it removes whatever is installed by itself and
    // puts it back at the end.
    const KtInquireWindow before = KtSetInquireWindow(nullptr);
    auto* circle = Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 1));
    EXPECT_EQ(KtRunEntityInquiry(dwg.get(), circle), kInquireClose);
    KtSetInquireWindow(before);
}

} // namespace
