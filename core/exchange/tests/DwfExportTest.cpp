// The DWF export of real drawings, read back by the DWF reader: the extent
// and the mapping worked out by hand, the header (views, units, background,
// colour map), layers, colours, inverted pens, line patterns, the three file
// forms, the writers of each kind, masked layers, the installed filter and a
// failure of the writer that keeps the drawing and reports once.
#include "core/exchange/DwfExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtFilters.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/dwf/DwfReader.h"
#include "core/dwf/WT_Objects.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/text/KtTextFragment.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtVar.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/KtExchange.h"
#include "core/app/KtApp.h"
#include "core/app/CAD_DocFile.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/KtFilterHost.h"
#include "core/views/KtDoc.h"
#include "core/views/KtViewsState.h"
#include "core/polys/KtDbPicture.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtDrawingBytes.h"

namespace {

// Gives each test a new drawing and undoes its changes to the seven settings listed in SetUp,
// which live in KtIni and not in the fixture, so they would leak into later tests. A typical test
// fills the drawing through Add, calls Export to write it to memory and read it back, and compares
// the result with Expected, which works out the mapping apart from the exporter.
class DwfExportTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
        // The values are stored by position, not by id, so this list and the one in TearDown must
        // name the same settings in the same order.
        for (int id : {kIniDwfWriteBinary, kIniDwfWriteCompressed, kIniDwfUseCoordSpace, kIniDwfWriteHiddenLayers,
                 kIniEnlargePercentage, kIniInvertPenColor, kIniInvertPatternColor})
            m_saved.push_back(KtIni::GetIndex(id));
    }
    void TearDown() override
    {
        int i = 0;
        for (int id : {kIniDwfWriteBinary, kIniDwfWriteCompressed, kIniDwfUseCoordSpace, kIniDwfWriteHiddenLayers,
                 kIniEnlargePercentage, kIniInvertPenColor, kIniInvertPatternColor})
            KtIni::SetIndex(id, m_saved[std::size_t(i++)]);
        // The drawing goes before the base class tears down, so nothing of the fixture is undone
        // while a drawing made from it still exists.
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    // Puts a newly allocated entity at the drawing's own list, which holds it from then on, and
    // returns the pointer for further changes. A layer of -1 leaves the entity's layer alone;
    // kNoLayer is a different value and means that the entity has none.
    template <class E> E* Add(E* entity, int layer = -1)
    {
        if (layer != -1)
            entity->SetLayer(layer);
        entity->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
        return entity;
    }
    // A symbol of the drawing named name whose one line, (0, 0)-(1, 0), has
    // no layer of its own.
    void AddSymbolOfALayerlessLine(const char* name, KtDbSymbol*& symbol)
    {
        // The symbol comes back through a parameter because ASSERT_GE returns from the function on
        // failure and so needs a void one. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, or
        // they would go on with a null symbol.
        symbol = new KtDbSymbol;
        symbol->SetName(name);
        ASSERT_GE(symbol->AddToDwg(m_dwg->EntityHost(), nullptr, 0), 0);
        auto* inside = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        inside->SetLayer(kNoLayer);
        symbol->GetEntList(kSymList2D)->Add(inside);
    }
    // The line (0, 10)-(10, 0) of the drawing's list without a layer of its
    // own.
    void AddLayerlessLine()
    {
        KtDbLine* loose = Add(new KtDbLine(KtGePoint3d(0, 10, 0), KtGePoint3d(10, 0, 0)));
        // Set after Add, so that whatever layer the line had on entering the drawing is replaced.
        loose->SetLayer(kNoLayer);
    }
    KtDbPoly* AddPoly(std::vector<KtGePoint3d> points, bool closed, std::vector<KtGeVertex> vertices = {})
    {
        // record merely points into the two vectors, which live until this function returns. Its
        // single count stands for both arrays, so vertices must be empty or as long as points; the
        // vertex flag is set just when there is vertex data to read.
        auto* poly = new KtDbPoly;
        KtGePoly record;
        record.m_count = std::uint32_t(points.size());
        record.m_points = points.data();
        if (!vertices.empty()) {
            record.m_vertices = vertices.data();
            record.m_flags |= KtGePoly::kHasVertexData;
        }
        if (closed)
            record.m_flags |= KtGePoly::kClosed;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        return Add(poly);
    }
    // The export into memory and the reader's view of it.
    DwfDocument Export(std::string* bytes = nullptr)
    {
        // EXPECT is used here instead of ASSERT because the function returns a value. A failed
        // read therefore still hands back a document, perhaps an empty one, and callers assert the
        // number of drawables before they index into them.
        KtMemFile file;
        KtSaveContext save(m_dwg->EntityHost(), &file);
        EXPECT_EQ(DwfWriteDrawing(&save), 1);
        // The context may still hold written bytes, so it is flushed before the file's data is
        // looked at.
        save.Flush();
        const std::vector<std::uint8_t>& data = file.GetData();
        if (bytes)
            bytes->assign(data.begin(), data.end());
        DwfDocument doc;
        std::string why;
        EXPECT_TRUE(DwfRead(data.data(), data.size(), doc, &why)) << why;
        return doc;
    }
    // The mapping of a point for an extent x0..x1, y0..y1 grown by 6 %.
    static WT_Logical_Point Expected(double x, double y, double x0, double y0, double x1, double y1,
        double range = 536870912.0)
    {
        // The margin is 3 % of each side at both ends. For the extent 2..12 by 1..6 the origin is
        // (1.7, 0.85) and the longer side 10.6, so with the range 65535 the point (12, 6) lands on
        // 10.3 / 10.6 and 5.15 / 10.6 of it: (63680, 31840). Coordinates are truncated, not
        // rounded, and the tests that compare points exactly depend on that.
        const double w = x1 - x0, h = y1 - y0;
        const double ox = x0 - w * 0.03, oy = y0 - h * 0.03;
        const double scale = range / std::max(w * 1.06, h * 1.06);
        return WT_Logical_Point{std::int32_t(std::trunc((x - ox) * scale)), std::int32_t(std::trunc((y - oy) * scale))};
    }

    // The layer of an entity that has none of its own.
    static constexpr std::int32_t kNoLayer = static_cast<std::int32_t>(0x80000000u);
    std::unique_ptr<KtDwg> m_dwg;
    // The settings as SetUp found them, in the order of its list.
    std::vector<int> m_saved;
};

// With no entity to measure, the extent is the drawing's sheet, and the view still gets its
// margin.
TEST_F(DwfExportTest, AnEmptyDrawingExportsTheSheetGrownBySixPercent)
{
    const KtGeBox3d sheet = m_dwg->DrawingSheet();
    const DwfDocument doc = Export();
    EXPECT_EQ(doc.version, "06.00");
    EXPECT_TRUE(doc.ended);
    EXPECT_TRUE(doc.drawables.empty());
    const double x0 = sheet.Min().x, y0 = sheet.Min().y, x1 = sheet.Max().x, y1 = sheet.Max().y;
    EXPECT_EQ(doc.view.m_min, (WT_Logical_Point{0, 0}));
    // Expected takes the extent without its margin, so the view's upper corner is asked for as a
    // point 3 % of each side beyond the sheet's.
    EXPECT_EQ(doc.view.m_max, Expected(x1 + (x1 - x0) * 0.03, y1 + (y1 - y0) * 0.03, x0, y0, x1, y1));
    // The longer side spans the whole range.
    EXPECT_NEAR(double(std::max(doc.view.m_max.m_x, doc.view.m_max.m_y)), 536870912.0, 1.0);
}

// The line is 10 wide and 5 high, so x is the side that must fill the range while y uses about
// half of it. Running it with both coordinate ranges shows that the setting changes the scale and
// nothing else about the mapping.
TEST_F(DwfExportTest, TheLongerSideOfTheGrownExtentSpansTheRange)
{
    Add(new KtDbLine(KtGePoint3d(2, 1, 0), KtGePoint3d(12, 6, 0)));
    for (const bool small : {false, true}) {
        KtIni::SetBoolean(kIniDwfUseCoordSpace, small ? 1 : 0);
        const double range = small ? 65535.0 : 536870912.0;
        const DwfDocument doc = Export();
        ASSERT_EQ(doc.drawables.size(), 1u);
        const DwfDrawable& line = doc.drawables[0];
        ASSERT_EQ(line.kind, DwfDrawable::Kind::Polyline);
        ASSERT_EQ(line.points.size(), 2u);
        EXPECT_EQ(line.points[0], Expected(2, 1, 2, 1, 12, 6, range));
        EXPECT_EQ(line.points[1], Expected(12, 6, 2, 1, 12, 6, range));
        EXPECT_EQ(doc.view.m_min, (WT_Logical_Point{0, 0}));
        EXPECT_NEAR(double(doc.view.m_max.m_x), range, 1.0);
        // The range function must follow the setting as it stands at the moment, not a value
        // remembered from the first export.
        EXPECT_EQ(DwfCoordinateRange(), range);
    }
}

TEST_F(DwfExportTest, UnitsNameTheBaseUnitAndMapItsPointsIntoTheFile)
{
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(24, 12, 0)));
    // Several unit types share a name: 1, 2, 7 and 8 are all feet, 0 and 6 inches. The last column
    // is the number of inches in the named unit, the drawing's coordinates being inches.
    const struct {
        int type;
        const char* name;
        double inches;
    } rows[] = {{0, "Inches", 1}, {1, "Feet", 12}, {2, "Feet", 12}, {3, "Meters", 39.37007874015748},
        {4, "Centimeters", 0.39370078740157477}, {5, "Millimeters", 0.03937007874015748}, {6, "Inches", 1},
        {7, "Feet", 12}, {8, "Feet", 12}};
    for (const auto& row : rows) {
        m_dwg->SetUnitLinearType(row.type);
        const DwfDocument doc = Export();
        SCOPED_TRACE(row.type);
        EXPECT_EQ(doc.info.m_units.m_text, row.name);
        // The matrix is laid out for row vectors: the translation stands in elements 12 and 13,
        // and y contributes to x through element 4.
        const double* m = doc.info.m_units.m_matrix;
        // (2 units, 1 unit) in the named unit lands where the inches land.
        const double x = 2 * m[0] + 1 * m[4] + m[12], y = 2 * m[1] + 1 * m[5] + m[13];
        // For metres the test point is (78.74, 39.37) inches, well outside the 24 x 12 extent; the
        // mapping is linear, so it still holds there. The tolerance of one unit covers the
        // truncation in Expected, which the matrix does not do.
        const WT_Logical_Point at = Expected(2 * row.inches, 1 * row.inches, 0, 0, 24, 12);
        EXPECT_NEAR(x, at.m_x, 1.0);
        EXPECT_NEAR(y, at.m_y, 1.0);
        EXPECT_EQ(m[10], 1.0);
        EXPECT_EQ(m[15], 1.0);
        EXPECT_EQ(m[2], 0.0);
    }
}

// Pens are written as indices, so the colour map must keep the palette's rows in their order; a
// map with the same colours in another order would recolour the drawing.
TEST_F(DwfExportTest, TheColourMapIsThePaletteAndPensAreItsIndices)
{
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(m_dwg->GetPalettePtr());
    ASSERT_NE(palette, nullptr);
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.color_map.size(), palette->GetCount());
    for (int row = 0; row < palette->GetCount(); ++row) {
        // A colour reference keeps red in its lowest byte: 0x0000FF comes apart as (255, 0, 0).
        const PfColorRef c = palette->GetRGB(row);
        EXPECT_EQ(doc.color_map.map(row), WT_RGBA32(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)))
            << row;
    }
    ASSERT_EQ(doc.drawables.size(), 1u);
    EXPECT_GE(doc.drawables[0].color_index, 0);
}

TEST_F(DwfExportTest, APenOfTheSheetColourIsWrittenInverted)
{
    // The sheet is white: a white pen becomes the entry nearest black.
    KtIni::SetIndex(kIniInvertPenColor, 1);
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(m_dwg->GetPalettePtr());
    ASSERT_NE(palette, nullptr);
    KtDbLine* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    // The first palette row that is white, as a colour index.
    int white = -1;
    // Colour numbers and palette rows are different numberings. SetPenColor wants the number, so
    // the search runs over numbers and looks at the row each one maps to, passing over those whose
    // row is outside the palette.
    for (int index = 0; index < 256 && white < 0; ++index) {
        const int row = KtTbl_COLOR::COLORtoPAL(index);
        if (row >= 0 && row < palette->GetCount() && palette->GetRGB(row) == 0xFFFFFF)
            white = index;
    }
    ASSERT_GE(white, 0);
    line->SetPenColor(white);
    DwfDocument doc = Export();
    // The inversion hangs on the pen matching the background, so the white background is made
    // certain before the black pen is judged.
    ASSERT_EQ(doc.background, WT_RGBA32(255, 255, 255));
    ASSERT_EQ(doc.drawables.size(), 1u);
    EXPECT_EQ(doc.drawables[0].color, WT_RGBA32(0, 0, 0));
    // With the setting off the same pen keeps its white, which shows that the black above came
    // from the inversion.
    KtIni::SetIndex(kIniInvertPenColor, 0);
    doc = Export();
    EXPECT_EQ(doc.drawables[0].color, WT_RGBA32(255, 255, 255));
}

// Compression applies to the binary form alone: the second row asks for compressed text and must
// get plain text.
TEST_F(DwfExportTest, ThreeFormsReadBackTheSameAndAsciiNeverCompresses)
{
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 3, 0)));
    Add(new KtDbCircle(KtGePoint3d(5, 5, 0), 2));
    const struct {
        int binary, compressed;
        bool isBinary, isCompressed;
    } forms[] = {{0, 0, false, false}, {0, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}};
    std::vector<DwfDrawable> first;
    for (const auto& f : forms) {
        KtIni::SetBoolean(kIniDwfWriteBinary, f.binary);
        KtIni::SetBoolean(kIniDwfWriteCompressed, f.compressed);
        std::string bytes;
        const DwfDocument doc = Export(&bytes);
        // Numbers the four forms 0 to 3 in a failure message, binary counting 2 and compressed 1.
        SCOPED_TRACE(f.binary * 2 + f.compressed);
        EXPECT_EQ(doc.binary, f.isBinary);
        EXPECT_EQ(doc.compressed, f.isCompressed);
        // The 12 bytes of the header and the 10 of the trailer are readable text in all four
        // forms, the compressed one included, so a reader can tell the file before unpacking
        // anything.
        EXPECT_EQ(bytes.substr(0, 12), "(DWF V06.00)");
        EXPECT_EQ(bytes.substr(bytes.size() - 10), "(EndOfDWF)");
        ASSERT_EQ(doc.drawables.size(), 2u);
        // The first form, plain text, becomes the reference for the points of the others; exact
        // equality means that no form loses precision.
        if (first.empty())
            first = doc.drawables;
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(doc.drawables[i].points, first[i].points);
    }
}

// The circle sets the extent to -1..1 both ways; the arc lies on its first quarter and adds
// nothing to it.
TEST_F(DwfExportTest, CirclesAndArcsArePolylinesOfTheirOutline)
{
    Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 1));
    Add(new KtDbArc(KtGePoint3d(0, 0, 0), 1, KtGeAngle(0.0), KtGeAngle(KtGeAngle::kPi / 2)));
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 2u);
    const DwfDrawable& circle = doc.drawables[0];
    EXPECT_EQ(circle.kind, DwfDrawable::Kind::Polyline);
    // 36 outline points and the first again.
    ASSERT_EQ(circle.points.size(), 37u);
    EXPECT_EQ(circle.points.front(), circle.points.back());
    // Every point lies on the mapped circle (the extent is -1..1 square).
    const WT_Logical_Point c = Expected(0, 0, -1, -1, 1, 1);
    // The grown extent is 2 x 1.06 = 2.12 wide, which makes a radius of 1 about 253 million units.
    // Centre and points are each truncated, hence the tolerance of 2.
    const double r = 536870912.0 / 2.12;
    for (const WT_Logical_Point& p : circle.points)
        EXPECT_NEAR(std::hypot(p.m_x - c.m_x, p.m_y - c.m_y), r, 2.0);
    const DwfDrawable& arc = doc.drawables[1];
    EXPECT_EQ(arc.kind, DwfDrawable::Kind::Polyline);
    EXPECT_EQ(arc.points.front(), Expected(1, 0, -1, -1, 1, 1));
    // The arc ends at (0, 1), straight above the centre, so its last x must be the centre's.
    EXPECT_NEAR(arc.points.back().m_x, c.m_x, 2.0);
}

TEST_F(DwfExportTest, BulgesAreSampledEveryFiveDegrees)
{
    // A half circle bulge (1) from (0,0) to (2,0): 180 / 5 + 1 points on the
    // arc, then the end vertex.
    std::vector<KtGeVertex> vertices(2);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 stands for 180 degrees. It
    // belongs to the segment that starts at its vertex.
    vertices[0].bulge = 1.0;
    KtDbPoly* poly = AddPoly({{0, 0, 0}, {2, 0, 0}}, false, vertices);
    std::vector<KtGePoint3d> points;
    DwfExport::FlattenPoly(*poly, points, false, 0, -1);
    // 37 points on the arc, from 0 to 180 degrees in steps of 5, and the end vertex make 38. The
    // loop leaves the end vertex to the check after it and holds the others to the unit circle
    // around (1, 0).
    ASSERT_EQ(points.size(), 38u);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        EXPECT_NEAR(std::hypot(points[i].x - 1, points[i].y), 1.0, 1e-9) << i;
    EXPECT_NEAR(points.back().x, 2.0, 1e-12);
    // A closed range repeats its first point.
    points.clear();
    // Four corners and the first again make five points; the list was emptied before so that the
    // half circle's points do not count.
    KtDbPoly* square = AddPoly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    DwfExport::FlattenPoly(*square, points, true, 0, -1);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.back().x, 0.0);
    EXPECT_EQ(points.back().y, 0.0);
}

// The order matters: drawables are painted in file order, so an outline written before the fill
// would be partly covered by it.
TEST_F(DwfExportTest, AFilledPolyIsAPolygonThenItsOutline)
{
    KtDbPoly* square = AddPoly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    square->SetPattern(1, 0);
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 2u);
    EXPECT_EQ(doc.drawables[0].kind, DwfDrawable::Kind::Polygon);
    // The polygon repeats its first corner, as the closed outline does: 4 + 1 points.
    EXPECT_EQ(doc.drawables[0].points.size(), 5u);
    EXPECT_EQ(doc.drawables[1].kind, DwfDrawable::Kind::Polyline);
    EXPECT_EQ(doc.drawables[1].points[2], Expected(4, 4, 0, 0, 4, 4));
}

// The layer number in the file is the handle plus one, and the name goes through as UTF-8, here
// with a two-byte letter.
TEST_F(DwfExportTest, LayersAreNumberedOnePastTheHandleAndMaskedOnesAreLeftOut)
{
    auto* layers = static_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    const int trees = layers->AddLAY("B\xC3\xA4ume", "", KtLayer::kEditable, 3, 0, 0, 0);
    const int hidden = layers->AddLAY("Hidden", "", KtLayer::kMasked, 1, 0, 0, 0);
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)), trees);
    Add(new KtDbLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 0, 0)), hidden);
    // The same drawing is exported with the setting off and on. Off, the line on the masked layer
    // disappears; on, it follows the other in list order under its own layer number.
    KtIni::SetBoolean(kIniDwfWriteHiddenLayers, 0);
    DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 1u);
    EXPECT_EQ(doc.drawables[0].layer, trees + 1);
    EXPECT_EQ(doc.layers.at(trees + 1), "B\xC3\xA4ume");
    KtIni::SetBoolean(kIniDwfWriteHiddenLayers, 1);
    doc = Export();
    ASSERT_EQ(doc.drawables.size(), 2u);
    EXPECT_EQ(doc.drawables[1].layer, hidden + 1);
}

// Guards against taking a handle for a row position when a layer's name is looked up, a mix-up
// that shows no sign as long as the two happen to agree.
TEST_F(DwfExportTest, EachEntitysLayerCarriesItsOwnLayersName)
{
    // Rows are sorted by name and a deleted layer leaves a handle no row
    // stands for, so handles and row positions part ways here.
    auto* layers = static_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    const int gone = layers->AddLAY("Aaa Gone", "", KtLayer::kEditable, 1, 0, 0, 0);
    const char* const names[] = {"Electrical", "Drainage", "Base Material", "Edging"};
    std::vector<int> handles;
    for (const char* name : names)
        handles.push_back(layers->AddLAY(name, "", KtLayer::kEditable, 3, 0, 0, 0));
    // DeleteRow wants a row, AddLAY gave a handle, so FindHandle translates between them; the
    // assertion after it makes sure that the handle is really vacant.
    layers->DeleteRow(layers->FindHandle(gone));
    ASSERT_EQ(layers->HandleName(gone), nullptr);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        // If handle and row were equal, a lookup by the wrong one would still find the right name
        // and the test would prove nothing.
        ASSERT_NE(handles[i], layers->FindHandle(handles[i])) << names[i] << ": the case needs a handle apart from its row";
        const double y = double(i);
        Add(new KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(10, y + 0.5, 0)), handles[i]);
    }
    DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), handles.size());
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(doc.drawables[i].layer, handles[i] + 1) << names[i];
        ASSERT_EQ(doc.layers.count(doc.drawables[i].layer), 1u) << names[i];
        EXPECT_EQ(doc.layers.at(doc.drawables[i].layer), names[i]);
    }
}

// Line patterns are numbers in the file, so the table is checked entry by entry: style 2 maps to
// 7, which the reader gives back as Long_Dash.
TEST_F(DwfExportTest, BuiltInStylesWriteTheirNamedPatterns)
{
    const int expected[] = {1, 5, 7, 13, 12, 3, 4, 14, 16};
    for (int style = 0; style < 9; ++style)
        EXPECT_EQ(DwfLinePatternOfStyle(style), expected[style]) << style;
    // From 9 on a style comes from the drawing's table and has no pattern of the file's own, so
    // the answer is 1, solid, just as for a negative style.
    EXPECT_EQ(DwfLinePatternOfStyle(9), 1);
    EXPECT_EQ(DwfLinePatternOfStyle(-1), 1);
    KtDbLine* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    line->SetPenStyle(2);
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 1u);
    EXPECT_EQ(doc.drawables[0].line_pattern, WT_Line_Pattern::Long_Dash);
}

TEST_F(DwfExportTest, AHatchLineIsATwoPointPolylineInItsPensColourAndPattern)
{
    // A dashed line fixes the extent (0..10 both ways) and the pen.
    KtDbLine* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0)));
    line->SetPenStyle(2);
    // An ordinary export of the dashed line supplies the colour index to expect, so the test need
    // not know how a pen becomes an index.
    const DwfDocument plain = Export();
    ASSERT_EQ(plain.drawables.size(), 1u);
    KtMemFile file;
    KtSaveContext save(m_dwg->EntityHost(), &file);
    {
        // The test drives the exporter by hand: header, one hatch line, end mark, close.
        // WriteHeader measures the drawing and sets up the mapping, so it has to come before the
        // hatch line; the block ends the exporter's life before the context is flushed.
        DwfExport exporter(m_dwg.get());
        ASSERT_EQ(exporter.WriteHeader(&save), 1);
        // Outside a hatch computation there is no exporter to write to.
        DwfHatchLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0), line->Pen(), line->Layer());
        exporter.WriteHatchLine(KtGePoint3d(0, 10, 0), KtGePoint3d(10, 0, 0), line->Pen(), line->Layer());
        WT_End_Of_DWF().serialize(exporter);
        exporter.close();
    }
    save.Flush();
    DwfDocument doc;
    std::string why;
    ASSERT_TRUE(DwfRead(file.GetData().data(), file.GetData().size(), doc, &why)) << why;
    // A single drawable shows two things: the free function wrote nothing, and the header wrote no
    // entity, the dashed line having served just for the extent and the pen.
    ASSERT_EQ(doc.drawables.size(), 1u);
    const DwfDrawable& hatch = doc.drawables[0];
    EXPECT_EQ(hatch.kind, DwfDrawable::Kind::Polyline);
    EXPECT_EQ(hatch.points,
        (std::vector<WT_Logical_Point>{Expected(0, 10, 0, 0, 10, 10), Expected(10, 0, 0, 0, 10, 10)}));
    EXPECT_EQ(hatch.line_pattern, WT_Line_Pattern::Long_Dash);
    EXPECT_EQ(hatch.color_index, plain.drawables[0].color_index);
}

TEST_F(DwfExportTest, AHatchedPolyWritesItsHatchLinesWhereTheFillDrawsThem)
{
    // Hatch 1 (45 degrees) turned by -45 runs along x; spacing 0.25 x 4 = 1
    // from the anchor at half the grid snap: y = 0.125 + k across 0..10.
    KtVar& var = m_dwg->Variables();
    var.HatchSpacing = 0.25;
    var.HatchScale = 1;
    var.HatchAngle = KtGeAngle(0.0);
    var.GridSnap = KtGePoint2d(0.25, 0.25);
    KtDbPoly* poly = AddPoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    // The qualified call runs the base class's version and not an override of KtDbPoly.
    poly->KtDbEntity::SetPattern(2, 1);
    poly->SetHatchScale(4);
    poly->SetHatchAngle(KtGeAngle(-3.14159265358979323846 / 4));
    const DwfDocument doc = Export();
    // The outline of the square has more than two points, so keeping the horizontal two-point
    // polylines leaves the hatch lines alone.
    std::vector<std::vector<WT_Logical_Point>> lines;
    for (const DwfDrawable& d : doc.drawables)
        if (d.kind == DwfDrawable::Kind::Polyline && d.points.size() == 2 && d.points[0].m_y == d.points[1].m_y)
            lines.push_back(d.points);
    // From y = 0.125 in steps of 1 the last line inside the square is 9.125; the next, 10.125, is
    // past its upper edge. That makes ten.
    ASSERT_EQ(lines.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const double y = 0.125 + k;
        EXPECT_EQ(lines[size_t(k)],
            (std::vector<WT_Logical_Point>{Expected(0, y, 0, 0, 10, 10), Expected(10, y, 0, 0, 10, 10)}))
            << "line " << k;
    }
}

TEST_F(DwfExportTest, AnInsertMapsItsSymbolThroughItsPlacement)
{
    auto* symbol = new KtDbSymbol;
    symbol->SetName("Shrub");
    // The definition enters the drawing before an insert refers to it.
    ASSERT_GE(symbol->AddToDwg(m_dwg->EntityHost(), nullptr, 0), 0);
    symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    auto* insert = new KtDbInsert;
    ASSERT_TRUE(insert->SetDefinition(symbol));
    insert->setPosition(KtGePoint3d(10, 5, 0));
    insert->setScaleFactors(AcGeScale3d(2, 2, 1));
    // Scale comes first, then the turn, then the move: (1, 0) becomes (2, 0), (0, 2) and finally
    // (10, 7). In another order the end would land elsewhere.
    insert->setRotation(KtGeAngle(KtGeAngle::kPi / 2));
    Add(insert);
    // A second line fixes the extent: 0..20 by 0..10.
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 10, 0)));
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 2u);
    // The symbol's line, doubled and turned a quarter: (10,5) to (10,7).
    ASSERT_EQ(doc.drawables[0].points.size(), 2u);
    const WT_Logical_Point a = Expected(10, 5, 0, 0, 20, 10), b = Expected(10, 7, 0, 0, 20, 10);
    // The placement goes through a matrix whose turn is not exact in floating point, so truncation
    // may drop a unit; hence 2 units of tolerance and not equality.
    EXPECT_NEAR(doc.drawables[0].points[0].m_x, a.m_x, 2);
    EXPECT_NEAR(doc.drawables[0].points[0].m_y, a.m_y, 2);
    EXPECT_NEAR(doc.drawables[0].points[1].m_x, b.m_x, 2);
    EXPECT_NEAR(doc.drawables[0].points[1].m_y, b.m_y, 2);
}

// A dimension for the walk: a group whose kind is a linear dimension, its
// members the dimension's parts.
class TestDimension : public KtDbGroup {
public:
    // Overriding one overload hides the others of the same name, which is why the using
    // declaration below brings them back.
    std::int32_t GetTYPE() const override { return 10; }
    using KtDbGroup::GetTYPE;
};

TEST_F(DwfExportTest, DimensionPartsTakeTheDimensionsColourAndPattern)
{
    // With inversion on, a pen matching the sheet would change colour; off, the indices can be
    // compared directly with the palette rows of colours 1 and 2.
    KtIni::SetIndex(kIniInvertPenColor, 0);
    auto* dimension = new TestDimension;
    std::vector<KtDbLine*> parts;
    for (int i = 0; i < 2; ++i) {
        parts.push_back(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 5, 0)));
        dimension->GetEntList()->Add(parts.back());
    }
    Add(dimension);
    // Pens are set once the entities are in the drawing: the dimension's
    // own (a group's setters reach its members only), then the parts' own
    // colour and style.
    dimension->KtDbEntity::SetPenColor(1);
    dimension->KtDbEntity::SetPenStyle(2); // DASHED
    for (KtDbLine* part : parts) {
        part->SetPenColor(2);
        part->SetPenStyle(0);
        // The parts must really have a pen of their own, or taking the dimension's would look the
        // same as keeping theirs.
        ASSERT_NE(part->Pen(), dimension->Pen());
    }
    // This line sets the extent to 0..10 both ways and is also the check that the dimension's pen
    // ends with the dimension: the last drawable has to be solid again.
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0)));
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 3u);
    // Two colour numbers could share a palette row; then the index checks below could not tell
    // whose colour was used.
    ASSERT_NE(KtTbl_COLOR::COLORtoPAL(1), KtTbl_COLOR::COLORtoPAL(2));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(doc.drawables[std::size_t(i)].color_index, KtTbl_COLOR::COLORtoPAL(1)) << i;
        EXPECT_EQ(doc.drawables[std::size_t(i)].line_pattern, WT_Line_Pattern::Long_Dash) << i;
        EXPECT_EQ(doc.drawables[std::size_t(i)].points[0], Expected(i, 0, 0, 0, 10, 10)) << i;
    }
    EXPECT_EQ(doc.drawables[2].line_pattern, WT_Line_Pattern::Solid);
}

// The default layer is a state of the walk through the drawing: a top-level insert sets it, and
// whatever has no layer afterwards takes it, inside the symbol or not. The order in which entities
// are added is therefore part of the test.
TEST_F(DwfExportTest, EntitiesWithoutALayerTakeTheLayerOfTheLastTopLevelInsert)
{
    auto* layers = static_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    const int hedges = layers->AddLAY("Hedges", "", KtLayer::kEditable, 3, 0, 0, 0);
    KtDbSymbol* symbol = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddSymbolOfALayerlessLine("Hedge", symbol));
    auto* insert = new KtDbInsert;
    ASSERT_TRUE(insert->SetDefinition(symbol));
    insert->setPosition(KtGePoint3d(2, 2, 0));
    Add(insert, hedges);
    // After the insert: a line of its own layer, then one without a layer,
    // which keeps the insert's (the default is not reset).
    const int path = layers->AddLAY("Path", "", KtLayer::kEditable, 1, 0, 0, 0);
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0)), path);
    AddLayerlessLine();
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 3u);
    // Drawables come in the order of the walk: the symbol's line, the line on Path, the loose
    // line. An entity with its own layer uses it without becoming the new default, so the third is
    // back on Hedges.
    EXPECT_EQ(doc.drawables[0].layer, hedges + 1);
    EXPECT_EQ(doc.drawables[1].layer, path + 1);
    EXPECT_EQ(doc.drawables[2].layer, hedges + 1);
    EXPECT_EQ(doc.layers.at(hedges + 1), "Hedges");
}

TEST_F(DwfExportTest, OnlyAnInsertOfTheDrawingsOwnListGivesTheDefaultLayer)
{
    // An insert inside a group stands in the group's list, not the
    // drawing's: entering it leaves the default layer as the insert of the
    // drawing's list set it.
    auto* layers = static_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    const int hedges = layers->AddLAY("Hedges", "", KtLayer::kEditable, 3, 0, 0, 0);
    const int beds = layers->AddLAY("Beds", "", KtLayer::kEditable, 2, 0, 0, 0);
    KtDbSymbol* symbol = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddSymbolOfALayerlessLine("Shrub", symbol));
    auto* top = new KtDbInsert;
    ASSERT_TRUE(top->SetDefinition(symbol));
    Add(top, hedges);
    auto* group = new KtDbGroup;
    auto* grouped = new KtDbInsert;
    ASSERT_TRUE(grouped->SetDefinition(symbol));
    grouped->setPosition(KtGePoint3d(3, 3, 0));
    grouped->SetLayer(beds);
    group->GetEntList()->Add(grouped);
    Add(group, beds);
    AddLayerlessLine();
    // The kind of list is what tells the drawing's own entities from a group's members, so the
    // test first makes sure that the two lists differ in it.
    ASSERT_EQ(m_dwg->GetListMain()->Kind(), KtDbList::kKindMain);
    ASSERT_NE(group->GetEntList()->Kind(), KtDbList::kKindMain);
    const DwfDocument doc = Export();
    // The symbol's line under the top insert, under the grouped insert, then
    // the loose line: all three on the top insert's layer.
    ASSERT_EQ(doc.drawables.size(), 3u);
    // Had the grouped insert changed the default, the second and third drawables would be on Beds
    // instead.
    EXPECT_EQ(doc.drawables[0].layer, hedges + 1);
    EXPECT_EQ(doc.drawables[1].layer, hedges + 1);
    EXPECT_EQ(doc.drawables[2].layer, hedges + 1);
}

TEST_F(DwfExportTest, AWidePolylineIsItsFaces)
{
    KtIni::SetIndex(kIniInvertPenColor, 0);
    // A line fixes the extent: -10..20 both ways.
    Add(new KtDbLine(KtGePoint3d(-10, -10, 0), KtGePoint3d(20, 20, 0)));
    KtDbPoly* wide = AddPoly({{0, 0, 0}, {10, 0, 0}}, false);
    // The width is laid half to each side of the centre line, so the segment along y = 0 covers
    // -0.5 to 0.5.
    wide->SetWidth(1.0);
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 2u);
    // One face of four corners, right side first: a polygon, not the
    // centre line.
    const DwfDrawable& face = doc.drawables[1];
    EXPECT_EQ(face.kind, DwfDrawable::Kind::Polygon);
    auto at = [](double x, double y) { return Expected(x, y, -10, -10, 20, 20); };
    const std::vector<WT_Logical_Point> corners = {at(0, -0.5), at(10, -0.5), at(10, 0.5), at(0, 0.5)};
    // Four points, not five: unlike the fill of a closed polyline, a face does not repeat its
    // first corner.
    ASSERT_EQ(face.points.size(), corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(face.points[i].m_x, corners[i].m_x, 1) << i;
        EXPECT_NEAR(face.points[i].m_y, corners[i].m_y, 1) << i;
    }
    // The polygon is drawn between fill on and fill off: what follows is
    // not filled.
    std::string bytes;
    // The search below looks for opcodes as text, so this export must be in the plain form; the
    // binary form would not contain them like that.
    KtIni::SetBoolean(kIniDwfWriteBinary, 0);
    Export(&bytes);
    EXPECT_NE(bytes.find("F\nP 4 "), std::string::npos);
    EXPECT_NE(bytes.find("\nf\n"), std::string::npos);
}

TEST_F(DwfExportTest, AFilledWidePolylineIsItsFillThenItsFacesInThePen)
{
    KtIni::SetIndex(kIniInvertPenColor, 0);
    KtIni::SetIndex(kIniInvertPatternColor, 0);
    Add(new KtDbLine(KtGePoint3d(-10, -10, 0), KtGePoint3d(20, 20, 0)));
    KtDbPoly* square = AddPoly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    square->SetWidth(0.5);
    square->SetPenColor(1);
    square->SetPattern(1, 0);
    const DwfDocument doc = Export();
    // The line, the fill, then one face per side at least.
    ASSERT_GE(doc.drawables.size(), 2u + 4u);
    EXPECT_EQ(doc.drawables[1].kind, DwfDrawable::Kind::Polygon);
    EXPECT_EQ(doc.drawables[1].color_index, square->Property().Solid());
    // Fill and pen need different indices, or the checks could not tell the fill from the faces.
    ASSERT_NE(square->Property().Solid(), KtTbl_COLOR::COLORtoPAL(1));
    // How many faces the corners add is left open; what counts is that they are all in the pen's
    // colour and that no centre line comes out as a polyline.
    for (std::size_t i = 2; i < doc.drawables.size(); ++i) {
        EXPECT_EQ(doc.drawables[i].color_index, KtTbl_COLOR::COLORtoPAL(1)) << i;
        EXPECT_NE(doc.drawables[i].kind, DwfDrawable::Kind::Polyline) << i;
    }
}

TEST_F(DwfExportTest, ATextIsItsRunAtItsPointWithItsBounds)
{
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 10, 0)));
    auto* text = new KtDbText;
    text->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    KtTextFragment run;
    run.SetHeight(0.5);
    text->SetTextString("Ahorn \xC3\xA4", run);
    text->setPosition(KtGePoint3d(4, 3, 0));
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 2u);
    const DwfDrawable& t = doc.drawables[1];
    ASSERT_EQ(t.kind, DwfDrawable::Kind::Text);
    // The text is given as UTF-8 and read back as UTF-16: the two bytes C3 A4 become the one unit
    // 00E4.
    EXPECT_EQ(t.text, u"Ahorn \u00E4");
    ASSERT_EQ(t.points.size(), 5u);
    // Unrotated: the bounds run right along x and up along y from the
    // insertion point, the height 0.5 inch mapped.
    const double scale = 536870912.0 / (20 * 1.06);
    // Point 0 is the insertion point; 1 to 4 are the corners of the bounds, counter-clockwise from
    // the lower left. The lower left corner of an unrotated text is its insertion point, so the
    // first two agree.
    EXPECT_EQ(t.points[0], t.points[1]);
    EXPECT_EQ(t.points[1].m_y, t.points[2].m_y);
    EXPECT_GT(t.points[2].m_x, t.points[1].m_x);
    EXPECT_EQ(t.points[4].m_x, t.points[1].m_x);
    // Half an inch at 536870912 / 21.2 units an inch is about 12.66 million units.
    EXPECT_NEAR(double(t.points[4].m_y - t.points[1].m_y), 0.5 * scale, 2.0);
    EXPECT_EQ(t.font.m_rotation, 0);
    EXPECT_GT(t.font.m_height, 0);
}

// Goes through the marker types and lets each shape's own flags and type say what the export
// should contain, so the expectations follow the marker table and are not a second copy of it.
TEST_F(DwfExportTest, MarkersAreTheirShapesThroughTheirPlacement)
{
    // The marker rows own their shapes when the tables are made with the
    // programs' maker installed.
    const KtTblRowObjects before = KtTblSetRowObjects(KtTblRowObjects());
    // Starting from a copy of the present makers changes the marker maker alone and leaves the
    // others in force.
    KtTblRowObjects makers = before;
    makers.markerGeometry = &KtMkrGeometryMake;
    KtTblSetRowObjects(makers);
    // The drawing is let go before the tables are made anew, since it was made with the old ones;
    // the new tables build their row objects with the maker just installed.
    m_dwg.reset();
    m_tables = KtTablesInitTables();
    // Each type, in a drawing of its own: what its shape says it becomes.
    int shapes = 0;
    for (int type = 0; type < 24; ++type) {
        m_dwg = NewDrawing();
        Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 10, 0)));
        KtTbl* table = m_dwg->GetTablePtr(28);
        ASSERT_NE(table, nullptr);
        // Rows without a shape are passed over here, and the count at the end makes sure that this
        // did not happen to nearly all of them.
        const auto* geometry = dynamic_cast<const KtMkrGeometry*>(table->GetRowObjectPtr(type));
        if (!geometry)
            continue;
        ++shapes;
        SCOPED_TRACE(type);
        auto* marker = new KtDbMarker;
        marker->setMarkerType(type);
        marker->setPosition(KtGePoint3d(10, 5, 0));
        marker->setSize(KtGeSize2d(1, 1));
        Add(marker);
        const DwfDocument doc = Export();
        const KtMkrShape& shape = geometry->Shape();
        ASSERT_GE(doc.drawables.size(), 2u);
        const DwfDrawable& first = doc.drawables[1];
        if (shape.flags & KtMkrShape::kPolygon) {
            EXPECT_EQ(first.kind, DwfDrawable::Kind::Polygon);
            // A polygon shape may be filled or just outlined, so its fill is compared with the
            // flag and not taken for granted.
            EXPECT_EQ(first.fill, (shape.flags & KtMkrShape::kFilled) != 0);
            EXPECT_EQ(first.points.size(), shape.points.size());
        } else if (shape.type == 23) {
            EXPECT_EQ(first.kind, DwfDrawable::Kind::Polymarker);
            // Within one unit: the placement's matrix rounds apart from the
            // closed form.
            EXPECT_NEAR(first.points[0].m_x, Expected(10, 5, 0, 0, 20, 10).m_x, 1);
            EXPECT_NEAR(first.points[0].m_y, Expected(10, 5, 0, 0, 20, 10).m_y, 1);
        } else if (shape.type == 7) {
            EXPECT_EQ(first.kind, DwfDrawable::Kind::Polygon);
            EXPECT_TRUE(first.fill);
        } else {
            // One polyline for each curve of the shape, plus the line that sets the extent.
            EXPECT_EQ(doc.drawables.size(), 1 + shape.curves.size());
            EXPECT_EQ(first.kind, DwfDrawable::Kind::Polyline);
            EXPECT_FALSE(first.fill);
        }
        // After the marker the fill is off again.
        EXPECT_FALSE(doc.drawables.back().fill && !(shape.flags & KtMkrShape::kPolygon) && shape.type != 7);
    }
    EXPECT_GT(shapes, 10);
    // The drawing made with the marker tables goes first, then the makers found at the start are
    // put back for the tests that follow.
    m_dwg.reset();
    KtTblSetRowObjects(before);
}

// A packed bottom-up DIB of 2 x 2 pixels, 24 bits, rows padded to 4 bytes:
// bottom row blue, green; top row red, white.
std::vector<std::uint8_t> Dib24()
{
    // Builds the 40-byte bitmap header field by field. put writes the n low bytes of v, lowest
    // first, whatever the byte order of the machine; fields it does not touch stay zero.
    std::vector<std::uint8_t> dib(40, 0);
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int k = 0; k < n; ++k)
            dib[at + std::size_t(k)] = std::uint8_t(v >> (8 * k));
    };
    // Header size at 0, width at 4, height at 8, planes at 12, bits per pixel at 14. A positive
    // height means that the bottom row is stored first. A row of 2 x 3 = 6 bytes is padded to 8,
    // so the pixels take 16 bytes.
    put(0, 40, 4);
    put(4, 2, 4);
    put(8, 2, 4);
    put(12, 1, 2);
    put(14, 24, 2);
    const std::uint8_t rows[] = {255, 0, 0, 0, 255, 0, 0, 0, /* bottom: blue, green (BGR) */
        0, 0, 255, 255, 255, 255, 0, 0 /* top: red, white */};
    dib.insert(dib.end(), std::begin(rows), std::end(rows));
    return dib;
}

TEST_F(DwfExportTest, APictureIsItsPixelsTopRowFirstInRgb)
{
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 10, 0)));
    for (const bool mirror : {false, true}) {
        m_dwg = NewDrawing();
        Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 10, 0)));
        auto* picture = new KtDbPicture(nullptr, KtGeInstance(2, 2, 4, 4, KtGeAngle(0.0)));
        picture->SetDIB(std::make_unique<std::vector<std::uint8_t>>(Dib24()));
        picture->SetFlipH(mirror ? 1 : 0);
        Add(picture);
        const DwfDocument doc = Export();
        SCOPED_TRACE(mirror);
        ASSERT_EQ(doc.drawables.size(), 2u);
        const DwfDrawable& image = doc.drawables[1];
        ASSERT_EQ(image.kind, DwfDrawable::Kind::Image);
        EXPECT_EQ(image.format, WT_Image_Format::RGB);
        EXPECT_EQ(image.rows, 2);
        EXPECT_EQ(image.columns, 2);
        // Three conversions show here: rows turned top first, BGR turned into RGB, padding
        // dropped. That gives red, white, blue, green; mirrored, each row is reversed to white,
        // red, green, blue while the rows keep their order.
        const std::vector<std::uint8_t> plain = {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0};
        const std::vector<std::uint8_t> mirrored = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
        EXPECT_EQ(image.data, mirror ? mirrored : plain);
        // The flip is done in the pixels: the image's corners still run from left to right.
        EXPECT_LT(image.points[0].m_x, image.points[1].m_x);
    }
}

TEST_F(DwfExportTest, SixteenBitPicturesAreTheirChannelsInRgb)
{
    // 2 x 1 pixels of 16 bits: 5-5-5 by default, 5-6-5 by bit fields.
    // Values: red full, green half-ish; blue full.
    struct Case {
        bool fields;
        std::uint16_t a, b;
        std::vector<std::uint8_t> rgb;
    };
    // A channel is widened as value x 255 / maximum and truncated: 16 of 31 is 131.6 and becomes
    // 131, 32 of 63 is 129.5 and becomes 129. The first pixel of each case combines two channels,
    // so a wrong mask or shift shows up in a neighbouring colour.
    const Case cases[] = {
        // 5-5-5: 0x7C00 red; 0x0010 blue 16 of 31 -> 131; 0x03E0 green.
        {false, 0x7C00 | 0x0010, 0x03E0, {255, 0, 131, 0, 255, 0}},
        // 5-6-5: 0xF800 red, 0x001F blue; 0x0400 green 32 of 63 -> 129.
        {true, 0xF800 | 0x001F, 0x0400, {255, 0, 255, 0, 129, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        m_dwg = NewDrawing();
        Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 10, 0)));
        std::vector<std::uint8_t> dib(40, 0);
        auto put = [&](std::size_t at, std::uint32_t v, int n) {
            for (int k = 0; k < n; ++k)
                dib[at + std::size_t(k)] = std::uint8_t(v >> (8 * k));
        };
        put(0, 40, 4);
        put(4, 2, 4);
        put(8, 1, 4);
        put(12, 1, 2);
        put(14, 16, 2);
        if (c.fields) {
            // Compression 3 announces bit fields: three 32-bit masks for red, green and blue
            // follow the 40-byte header, and the pixels start after them. Without it 16 bits mean
            // 5-5-5 and the pixels follow the header at once.
            put(16, 3, 4);
            for (std::uint32_t m : {0xF800u, 0x07E0u, 0x001Fu})
                for (int k = 0; k < 4; ++k)
                    dib.push_back(std::uint8_t(m >> (8 * k)));
        }
        // Pixels are stored low byte first. Two of them fill 4 bytes, so the row needs no padding.
        for (std::uint16_t px : {c.a, c.b}) {
            dib.push_back(std::uint8_t(px));
            dib.push_back(std::uint8_t(px >> 8));
        }
        auto* picture = new KtDbPicture(nullptr, KtGeInstance(2, 2, 4, 2, KtGeAngle(0.0)));
        picture->SetDIB(std::make_unique<std::vector<std::uint8_t>>(dib));
        Add(picture);
        const DwfDocument doc = Export();
        ASSERT_EQ(doc.drawables.size(), 2u);
        const DwfDrawable& image = doc.drawables[1];
        ASSERT_EQ(image.kind, DwfDrawable::Kind::Image);
        EXPECT_EQ(image.format, WT_Image_Format::RGB);
        EXPECT_EQ(image.columns, 2);
        EXPECT_EQ(image.rows, 1);
        EXPECT_EQ(image.data, c.rgb);
    }
}

TEST_F(DwfExportTest, AQuarterTurnMovesEveryPixelAndFortyFiveDegreesLeavesCornersClear)
{
    // 3 x 2 pixels, each its own red value (10 * index).
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 6; ++i)
        rgb.insert(rgb.end(), {std::uint8_t(10 * i), 0, 0});
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(DwfExport::RotateDib(rgb, 3, 2, KtGeAngle::kPi / 2, w, h, rgba));
    // Corners (0,0), (0,-3), (2,-3), (2,0): spans 2 by 3, plus one.
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 4);
    // Every source pixel lands, each on pixels of its own.
    std::vector<int> seen;
    // An alpha of 255 marks the destination pixels that the source covers. Their red divided by 10
    // is the source index; sorting and removing repeats allows a source pixel to cover several
    // destination pixels.
    for (int i = 0; i < w * h; ++i)
        if (rgba[std::size_t(i) * 4 + 3] == 255)
            seen.push_back(rgba[std::size_t(i) * 4] / 10);
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The turn by hand: source x runs up the destination (-y), source y
    // along +x; pixel (sx, sy) has its centre at (sy + 0.5, 2.5 - sx).
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
            // Source pixel (0, 0) goes to row 2, column 0, and (2, 1) to row 0, column 1 with red
            // 10 x (3 + 2) = 50. The destination is one pixel larger each way than the turned
            // picture, so a row is w = 3 long and not 2.
            const std::size_t at = (std::size_t(2 - sx) * std::size_t(w) + std::size_t(sy)) * 4;
            EXPECT_EQ(rgba[at + 3], 255) << sx << "," << sy;
            EXPECT_EQ(rgba[at], 10 * (sy * 3 + sx)) << sx << "," << sy;
        }
    // 45 degrees over a 20 x 20 bitmap: the destination's corners stay clear.
    std::vector<std::uint8_t> square(20 * 20 * 3, 200);
    ASSERT_TRUE(DwfExport::RotateDib(square, 20, 20, KtGeAngle::kPi / 4, w, h, rgba));
    // Byte 3 of a pixel is its alpha. Looked at are the first and last pixel of the first row and
    // the first of the last row, clear, and the middle pixel, covered.
    EXPECT_EQ(rgba[3], 0);
    EXPECT_EQ(rgba[(std::size_t(w) - 1) * 4 + 3], 0);
    EXPECT_EQ(rgba[((std::size_t(h) - 1) * std::size_t(w)) * 4 + 3], 0);
    EXPECT_EQ(rgba[(std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)) * 4 + 3], 255);
    // Past the size limit nothing is made.
    EXPECT_FALSE(DwfExport::RotateDib(square, 65535, 65535, KtGeAngle::kPi / 4, w, h, rgba));
}

TEST_F(DwfExportTest, ATurnedPictureIsAnRgbaImageOverItsExtent)
{
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 10, 0)));
    // A picture of 4 x 4 turned by 45 degrees: the upright rectangle around it has corners that
    // the picture does not reach, which is why the image needs an alpha channel where the unturned
    // one is plain RGB.
    auto* picture = new KtDbPicture(nullptr, KtGeInstance(8, 4, 4, 4, KtGeAngle(KtGeAngle::kPi / 4)));
    picture->SetDIB(std::make_unique<std::vector<std::uint8_t>>(Dib24()));
    Add(picture);
    const DwfDocument doc = Export();
    ASSERT_EQ(doc.drawables.size(), 2u);
    const DwfDrawable& image = doc.drawables[1];
    ASSERT_EQ(image.kind, DwfDrawable::Kind::Image);
    EXPECT_EQ(image.format, WT_Image_Format::RGBA);
    // Four bytes for each pixel and no padding at the end of a row.
    EXPECT_EQ(image.data.size(), std::size_t(image.rows) * std::size_t(image.columns) * 4);
    // The two points are the lower left and upper right corners of the extent; the turn is already
    // in the pixels and must not swap them.
    EXPECT_LT(image.points[0].m_x, image.points[1].m_x);
    EXPECT_LT(image.points[0].m_y, image.points[1].m_y);
}

TEST_F(DwfExportTest, DashedArcsAreOutlineEllipsesSplitAtAngleZero)
{
    KtDbLine* line = Add(new KtDbLine(KtGePoint3d(-2, -2, 0), KtGePoint3d(2, 2, 0)));
    KtMemFile file;
    KtSaveContext save(m_dwg->EntityHost(), &file);
    {
        DwfExport exporter(m_dwg.get());
        ASSERT_EQ(exporter.WriteHeader(&save), 1);
        DwfPattern pattern;
        pattern.Init(m_dwg.get(), line, &exporter);
        // The line has a built-in style, so the walker is plain and passes each arc on whole. What
        // splits the first arc is therefore the output of the ellipses, not the dash pattern.
        ASSERT_TRUE(pattern.IsPlain());
        // From 300 to 60 degrees: across angle 0, two ellipses.
        pattern.WalkArc(KtGeCircArc2d(AcGePoint2d(0, 0), 1.0, KtGeAngle(5 * KtGeAngle::kPi / 3),
            KtGeAngle(KtGeAngle::kPi / 3 + KtGeAngle::kTwoPi), AcGeVector2d(1, 0), false));
        // From 30 to 90 degrees: one.
        pattern.WalkArc(KtGeCircArc2d(AcGePoint2d(0, 0), 1.0, KtGeAngle(KtGeAngle::kPi / 6), KtGeAngle(KtGeAngle::kPi / 2),
            AcGeVector2d(1, 0), false));
        exporter.write_end_of_dwf();
        exporter.close();
    }
    save.Flush();
    DwfDocument doc;
    ASSERT_TRUE(DwfRead(file.GetData().data(), file.GetData().size(), doc));
    // Two ellipses from the first arc and one from the second; the line in the drawing just sets
    // the extent and is not written.
    ASSERT_EQ(doc.drawables.size(), 3u);
    for (const DwfDrawable& d : doc.drawables) {
        EXPECT_EQ(d.kind, DwfDrawable::Kind::Ellipse);
        EXPECT_EQ(d.major, d.minor);
        EXPECT_EQ(d.points[0], Expected(0, 0, -2, -2, 2, 2));
        // Radius 1 in an extent 4 x 1.06 = 4.24 wide.
        EXPECT_NEAR(double(d.major), 536870912.0 / 4.24, 1.0);
    }
    // Angles are written as 16-bit fractions of a full turn and truncated: 300 degrees is 54612,
    // 60 is 10922, 30 is 5461 and 90 is 16383. The first part ends at 65535, the full turn, and
    // the second starts at 0, so start stays below end in both.
    EXPECT_EQ(doc.drawables[0].start, std::uint16_t(65535.0 * 5 / 6));
    EXPECT_EQ(doc.drawables[0].end, 65535);
    EXPECT_EQ(doc.drawables[1].start, 0);
    EXPECT_EQ(doc.drawables[1].end, std::uint16_t(65535.0 / 6));
    EXPECT_EQ(doc.drawables[2].start, std::uint16_t(65535.0 / 12));
    EXPECT_EQ(doc.drawables[2].end, std::uint16_t(65535.0 / 4));
}

TEST_F(DwfExportTest, AClosedPolyWithEveryEdgeHiddenWritesOnlyItsFill)
{
    std::vector<KtGeVertex> hidden(4);
    // The flag on a vertex hides the edge that starts there; with four vertices in a closed square
    // the edge back to the start is covered too.
    for (KtGeVertex& v : hidden)
        v.flags = KtGeVertex::kHidden;
    KtDbPoly* square = AddPoly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true, hidden);
    square->SetPattern(1, 0);
    const DwfDocument doc = Export();
    // Without hidden edges the same square gives a fill and an outline; here the outline has
    // nothing to show and must be left out, not written empty.
    ASSERT_EQ(doc.drawables.size(), 1u);
    EXPECT_EQ(doc.drawables[0].kind, DwfDrawable::Kind::Polygon);
}

TEST_F(DwfExportTest, TheExportLeavesTheDrawingAsItWas)
{
    Add(new KtDbCircle(KtGePoint3d(5, 5, 0), 2));
    Add(new KtDbArc(KtGePoint3d(0, 0, 0), 1, KtGeAngle(0.0), KtGeAngle(1.0)));
    // The repeated first point makes a segment of no length. An export may pass over it, but must
    // not tidy it away in the drawing itself.
    AddPoly({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, false);
    const auto before = KtDrawingBytes(*m_dwg);
    const std::size_t count = m_dwg->GetListMain()->GetCount();
    Export();
    EXPECT_EQ(m_dwg->GetListMain()->GetCount(), count);
    // Comparing the drawing's bytes also catches changes inside entities, which the count of the
    // list would not show.
    EXPECT_EQ(KtDrawingBytes(*m_dwg), before);
}

TEST_F(DwfExportTest, ExtremeEnlargementsStayFinite)
{
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0)));
    // Applied as it stands, -200 % would turn a side of 10 into -10 and the scale negative; 0
    // leaves no margin, so points sit on the very edge of the range; the last value makes the
    // drawing tiny within it. In all three cases the coordinates have to stay between 0 and the
    // range.
    for (const int percent : {-200, 0, 1000000000}) {
        KtIni::SetIndex(kIniEnlargePercentage, percent);
        const DwfDocument doc = Export();
        ASSERT_EQ(doc.drawables.size(), 1u) << percent;
        EXPECT_GE(doc.drawables[0].points[0].m_x, 0) << percent;
        EXPECT_LE(doc.drawables[0].points[1].m_x, 536870912) << percent;
    }
}

TEST_F(DwfExportTest, AWriterFailureIsOneFileErrorAndTheDrawingStays)
{
    // A fill colour outside the colour map is the writer's usage error.
    KtDbPoly* square = AddPoly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    KtProperty property = square->Property();
    property.SetPattern(m_dwg.get(), 1, 100000, 0, 1.0, 0);
    // The whole property is set at once to get the colour number in as it is; the assertion after
    // it makes sure that it was not brought into range on the way, for then nothing would fail.
    square->SetProperty(property);
    ASSERT_EQ(square->Property().Solid(), 100000);
    const auto before = KtDrawingBytes(*m_dwg);
    KtMemFile file;
    KtSaveContext save(m_dwg->EntityHost(), &file);
    try {
        DwfWriteDrawing(&save);
        // Reached when nothing was thrown. Without it an export that wrongly succeeds would let
        // the test pass.
        ADD_FAILURE() << "the failed export passed";
    } catch (const KtFileException& e) {
        EXPECT_NE(std::string(e.GetReason()).find("DWF"), std::string::npos) << e.GetReason();
    }
    // Checked after the exception, so it also covers anything the export would have had to undo
    // while unwinding.
    EXPECT_EQ(KtDrawingBytes(*m_dwg), before);
}

TEST_F(DwfExportTest, AFailedDwfSaveOverAFileKeepsItByteForByteAndSaysSoOnce)
{
    // The program's filters, the DWF export in them; what was there before
    // is given back at the end.
    const KtNativeFile nativeBefore = KtFilterSetNativeFile(KtNativeFile());
    const KtApp::NativeFilterStep stepBefore = KtApp::SetNativeFilterStep(nullptr);
    const KtApp::FilterFactory factoryBefore = KtApp::SetFilterFactory(nullptr);
    KtFiltersInstall();
    KtExchangeInstall();
    // The hooks are put back in a destructor because a failed ASSERT leaves the test early, and
    // later tests would then run with this one's filters.
    struct Restore {
        KtNativeFile native;
        KtApp::NativeFilterStep step;
        KtApp::FilterFactory factory;
        ~Restore()
        {
            KtExchangeRemove();
            KtFilterSetNativeFile(native);
            KtApp::SetNativeFilterStep(step);
            KtApp::SetFilterFactory(factory);
        }
    } restore{nativeBefore, stepBefore, factoryBefore};
    // The program's catalogue of filters as the document's host.
    KtTbl* types = m_tables->GetTablePtr(kTblIdFilterType, nullptr);
    ASSERT_NE(types, nullptr);
    std::int32_t native = KtFiltersInitNative(types);
    if (native == kNoFilter)
        native = 29;
    KtFilterCatalogue catalogue(types, native);
    KtDocHost* const hostBefore = KtSetDocHost(&catalogue);
    // Declared after the catalogue, so it is destroyed first and the global host never points to a
    // catalogue that is gone. The document, declared later still, goes before both.
    struct RestoreHost {
        KtDocHost* host;
        ~RestoreHost() { KtSetDocHost(host); }
    } restoreHost{hostBefore};
    constexpr int kDwfFilter = 35;
    const std::string path = m_folder + "/Garden.dwf";
    // The length is given because the text contains a zero byte, at which a plain C string would
    // stop: 12 + 10 + 3 + 10 = 35 bytes.
    const std::string old = std::string("(DWF V06.00)old garden\0\x01\x02(EndOfDWF)", 35);
    // The stream is a temporary and closes at the end of the statement, so the old file is
    // complete on disk before the save starts.
    std::ofstream(path, std::ios::binary).write(old.data(), std::streamsize(old.size()));
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnNewDocument());
    KtDwg* dwg = doc.GetDwg();
    ASSERT_NE(dwg, nullptr);
    // Lines enough to fill the writer's buffer before it fails, so that a
    // save straight into the file would have changed it.
    for (int i = 0; i < 4000; ++i) {
        auto* line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 5, 0));
        line->AddToDwg(dwg->EntityHost(), dwg->GetListMain(), 0);
    }
    // Then a fill colour outside the colour map: the writer's usage error.
    auto* square = new KtDbPoly;
    std::vector<KtGePoint3d> corners = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    KtGePoly record;
    record.m_count = std::uint32_t(corners.size());
    record.m_points = corners.data();
    record.m_flags |= KtGePoly::kClosed;
    ASSERT_EQ(square->SetPOLY(record), KT_STATUS_OK);
    KtProperty property = square->Property();
    property.SetPattern(dwg, 1, 100000, 0, 1.0, 0);
    square->SetProperty(property);
    square->AddToDwg(dwg->EntityHost(), dwg->GetListMain(), 0);
    // Messages from setting up the document are dropped, so that the count below is that of the
    // save alone.
    m_out.Clear();
    // The save takes its filter from this shared state and not from the path's ending, so it is
    // set for the call and put back straight after it, before an assertion can leave the test.
    KtViews().currentFilter = kDwfFilter;
    const bool saved = doc.DoSave(path);
    KtViews().currentFilter = kNoFilter;
    EXPECT_FALSE(saved);
    std::ifstream in(path, std::ios::binary);
    std::stringstream now;
    now << in.rdbuf();
    // The whole content is compared, zero byte included; a partly written or shortened file would
    // differ even if it still began with the right header.
    EXPECT_EQ(now.str(), old);
    // One message, the writer's reason.
    std::string shown;
    // Collects the messages so that a wrong count shows what was said and not just how many there
    // were.
    for (const auto& box : m_out.boxes)
        shown += "[" + box.caption + "] " + box.text + "\n";
    ASSERT_EQ(m_out.boxes.size(), 1u) << shown;
    EXPECT_NE(m_out.boxes[0].text.find("The DWF file could not be written"), std::string::npos) << m_out.boxes[0].text;
}

TEST_F(DwfExportTest, TheFilterWritesThroughTheInstalledExportOnly)
{
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0)));
    KtFilter_DWF filter(35);
    // out is assigned last, so a save that throws leaves it as it was.
    auto save = [&](std::vector<std::uint8_t>& out) {
        KtMemFile file;
        KtSaveContext context(m_dwg->EntityHost(), &file);
        const int result = filter.ExportDrawing(m_dwg->EntityHost(), context);
        context.Flush();
        out = file.GetData();
        return result;
    };
    std::vector<std::uint8_t> bytes;
    // The export has not been installed at this point, so the filter has nothing to write through
    // and must throw a file error that names the format, not return as if it had saved.
    try {
        save(bytes);
        ADD_FAILURE() << "a DWF save without the export passed";
    } catch (const KtFileException& e) {
        EXPECT_NE(std::string(e.GetReason()).find("DWF"), std::string::npos);
    }
    KtExchangeInstall();
    EXPECT_EQ(save(bytes), 1);
    // Taken out again at once, so that other tests find the filter as this one did; the bytes
    // already written are read back without it.
    KtExchangeRemove();
    DwfDocument doc;
    ASSERT_TRUE(DwfRead(bytes.data(), bytes.size(), doc));
    EXPECT_EQ(doc.drawables.size(), 1u);
}

} // namespace
