// What a text asks of a real drawing: the justification table's nine rows,
// the font table's names and kinds and its map of former vector fonts, the
// drawing's tab width in both measurement systems and its match-properties
// font variable, the colour table's names; and a text in an outline font
// turned into outline polylines through the drawing's font table.
#include "core/document/KtDwgTextHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtSet.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblFontSource.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/records/KtGeFontRecord.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

class KtDwgTextHostTest : public KtDwgFileFixture {
protected:
    std::unique_ptr<KtDwg> NewDrawing(bool inches = true)
    {
        m_numbers.values[kMeasurementSystem] = inches ? 1 : 0;
        return KtDwgFileFixture::NewDrawing();
    }
    KtTbl_FONT* Fonts() { return dynamic_cast<KtTbl_FONT*>(m_tables->GetTablePtr(kTblIdFont, nullptr)); }
    // A row of the font table for a stroke font (kind 0) of that face.
    int AddVectorFontRow(const char* face)
    {
        KtGeFontRecord record;
        record.heightRatio = 1.0;
        record.widthFactor = 1.0;
        record.fontType = 0;
        std::strncpy(record.faceName, face, sizeof record.faceName - 1);
        auto* row = new KtRow(face, face, &record, sizeof record);
        const int added = Fonts()->AddRow(row);
        if (added == Hv::kidNotInTable)
            delete row;
        return added;
    }
    // The row of the face the table has from the system's fonts.
    int FontRow(const char* face)
    {
        int row = Hv::kidNotInTable;
        return Fonts() && Fonts()->ParseName(face, &row) ? row : Hv::kidNotInTable;
    }

    KtTextEntityHost& Host() { return KtGetTextEntityHost(); }
};

TEST_F(KtDwgTextHostTest, IsTheHostOfTheProcess)
{
    EXPECT_NE(dynamic_cast<KtDwgTextHost*>(&KtGetTextEntityHost()), nullptr);
    auto dwg = NewDrawing();
    EXPECT_EQ(KtDwgTextHost::DrawingOf(dwg->EntityHost()), dwg.get());
    EXPECT_EQ(KtDwgTextHost::DrawingOf(nullptr), nullptr);
}

// The justification table's rows as the table's start-up list gives them:
// name and 4-byte data (horizontal 1 left, 2 centre, 4 right; vertical 8
// top, 16 centre, 32 bottom).
struct AlignmentRow {
    std::int32_t row;
    const char* name;
    std::uint32_t data;
    int horizontal;
    int vertical;
};
const AlignmentRow kAlignmentRows[] = {
    {0, "Left Bottom", 0x21, 1, 32},  {1, "Center Bottom", 0x22, 2, 32}, {2, "Right Bottom", 0x24, 4, 32},
    {3, "Left Center", 0x11, 1, 16},  {4, "Center Center", 0x12, 2, 16}, {5, "Right Center", 0x14, 4, 16},
    {6, "Left Top", 0x09, 1, 8},      {7, "Center Top", 0x0A, 2, 8},     {8, "Right Top", 0x0C, 4, 8},
};

TEST_F(KtDwgTextHostTest, AlignmentRowsAreTheJustificationTable)
{
    for (const AlignmentRow& a : kAlignmentRows) {
        SCOPED_TRACE(a.name);
        std::uint32_t data = 0;
        ASSERT_TRUE(Host().AlignmentData(a.row, data));
        EXPECT_EQ(data, a.data);
        EXPECT_EQ(Host().AlignmentName(a.row), a.name);
        std::int32_t found = -1;
        ASSERT_TRUE(Host().FindAlignmentRow(a.data, found));
        EXPECT_EQ(found, a.row);
    }
    // Rows the table lacks and data no row holds answer nothing, quietly.
    std::uint32_t data = 77;
    EXPECT_FALSE(Host().AlignmentData(9, data));
    EXPECT_FALSE(Host().AlignmentData(-1, data));
    EXPECT_EQ(data, 77u);
    EXPECT_EQ(Host().AlignmentName(9), "");
    std::int32_t row = 42;
    EXPECT_FALSE(Host().FindAlignmentRow(0x03, row));
    EXPECT_EQ(row, 42);
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtDwgTextHostTest, TextAlignmentModesFollowTheTableRows)
{
    auto dwg = NewDrawing();
    auto* text = new KtDbText; // the drawing's main list owns it
    text->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    for (const AlignmentRow& a : kAlignmentRows) {
        text->setAlignment(a.row);
        EXPECT_EQ(text->horizontalMode(), a.horizontal) << a.name;
        EXPECT_EQ(text->verticalMode(), a.vertical) << a.name;
    }
    // Left Center made right: Right Center; then made top: Right Top.
    text->setAlignment(3);
    text->setHorizontalMode(4);
    EXPECT_EQ(text->alignment(), 5);
    text->setVerticalMode(8);
    EXPECT_EQ(text->alignment(), 8);
}

TEST_F(KtDwgTextHostTest, FontRowsTellTheirNameAndKind)
{
    const int outline = FontRow("Liberation Sans");
    ASSERT_NE(outline, Hv::kidNotInTable) << "the suite's fonts include Liberation Sans";
    EXPECT_EQ(Host().FontName(outline), "Liberation Sans");
    EXPECT_TRUE(Host().IsTrueTypeFont(outline));

    const int stroke = AddVectorFontRow("Simplex");
    ASSERT_NE(stroke, Hv::kidNotInTable);
    EXPECT_EQ(Host().FontName(stroke), "Simplex");
    EXPECT_FALSE(Host().IsTrueTypeFont(stroke));

    // A row past the table's end: no name, no outline font, no report.
    EXPECT_EQ(Host().FontName(stroke + 1), "");
    EXPECT_FALSE(Host().IsTrueTypeFont(stroke + 1));
    EXPECT_FALSE(Host().IsTrueTypeFont(-5));
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtDwgTextHostTest, OldVectorFontsMapToCurrentRows)
{
    auto dwg = NewDrawing();
    const int simplex = AddVectorFontRow("Simplex");
    ASSERT_NE(simplex, Hv::kidNotInTable);

    // "CAD Slant" is replaced by Simplex, adds flag 0x2 and narrows by
    // 0.676155 (entry 15 of the former vector fonts).
    int flags = 0x1;
    double factor = 0.8;
    EXPECT_EQ(Host().MapVectorFonts(dwg->EntityHost(), "CAD Slant", 0, "abc", flags, factor), simplex);
    EXPECT_EQ(flags, 0x3);
    EXPECT_NEAR(factor, 0.8 * 0.676155, 1e-12);

    // By number: entry 15 is the same font; a number above 18 names the
    // current row number - 19 and leaves flags and factor alone.
    flags = 0;
    factor = 1.0;
    EXPECT_EQ(Host().MapVectorFonts(dwg->EntityHost(), nullptr, 15, "abc", flags, factor), simplex);
    EXPECT_EQ(flags, 0x2);
    EXPECT_NEAR(factor, 0.676155, 1e-12);
    flags = 0;
    factor = 1.0;
    EXPECT_EQ(Host().MapVectorFonts(dwg->EntityHost(), nullptr, 25, "abc", flags, factor), 6);
    EXPECT_EQ(Host().MapVectorFonts(dwg->EntityHost(), "", 19, "abc", flags, factor), 0);
    EXPECT_EQ(flags, 0);
    EXPECT_DOUBLE_EQ(factor, 1.0);

    // A current face is its own row, unchanged.
    const int outline = FontRow("Liberation Sans");
    ASSERT_NE(outline, Hv::kidNotInTable);
    EXPECT_EQ(Host().MapVectorFonts(dwg->EntityHost(), "Liberation Sans", 0, "abc", flags, factor), outline);
    EXPECT_EQ(flags, 0);
    EXPECT_DOUBLE_EQ(factor, 1.0);
}

TEST_F(KtDwgTextHostTest, TabWidthIsTheDrawingsVariable)
{
    // New drawings: half an inch in inch units, 20 mm (in inches) otherwise.
    auto inches = NewDrawing(true);
    EXPECT_DOUBLE_EQ(Host().DrawingTabWidth(inches->EntityHost()), 0.5);
    auto metric = NewDrawing(false);
    EXPECT_DOUBLE_EQ(Host().DrawingTabWidth(metric->EntityHost()), 20.0 / 25.4);
    // It is the drawing's own variable, whatever the setting says now.
    m_numbers.values[kMeasurementSystem] = 1;
    EXPECT_DOUBLE_EQ(Host().DrawingTabWidth(metric->EntityHost()), 20.0 / 25.4);
    inches->SetTabWidth(0.3);
    EXPECT_DOUBLE_EQ(Host().DrawingTabWidth(inches->EntityHost()), 0.3);
    // Without a drawing: the program's default of the setting.
    EXPECT_DOUBLE_EQ(Host().DrawingTabWidth(nullptr), 0.5);
    m_numbers.values[kMeasurementSystem] = 0;
    EXPECT_DOUBLE_EQ(Host().DrawingTabWidth(nullptr), 20.0 / 25.4);
}

TEST_F(KtDwgTextHostTest, ChangeFontIsTheDrawingsVariable)
{
    auto dwg = NewDrawing();
    dwg->SetChangeFont(1);
    EXPECT_TRUE(Host().ChangeFont(dwg->EntityHost()));
    dwg->SetChangeFont(0);
    EXPECT_FALSE(Host().ChangeFont(dwg->EntityHost()));
    EXPECT_FALSE(Host().ChangeFont(nullptr));
}

TEST_F(KtDwgTextHostTest, ColourNamesComeFromTheColourTable)
{
    auto dwg = NewDrawing();
    KtDbDrawing* db = dwg->EntityHost();
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(dwg->GetPalettePtr());
    ASSERT_NE(palette, nullptr);
    // A new drawing without Default.PAL has the AutoCAD palette, whose row 8
    // is ACI 10.
    EXPECT_TRUE(Host().IsACADPalette(db));
    EXPECT_EQ(Host().ColorName(db, 16), "RGB(255,0,0)");
    ASSERT_EQ(palette->LoadHalvern4Palette(), 1);
    struct Case {
        std::int32_t color;
        const char* name;
    };
    // By-Layer and the sixteen fixed colours are the colour table's own rows
    // (index 8 the first of the dark band: "Gray"); from index 16 on the
    // drawing's palette rows from 8, here the classic palette ("Apricot").
    const Case cases[] = {{-1, "By-Layer"}, {0, "Black"},  {1, "Red"},      {7, "White"},
                          {8, "Gray"},      {9, "Dark Red"}, {15, "Dark Gray"}, {16, "Apricot"}};
    for (const Case& c : cases)
        EXPECT_EQ(Host().ColorName(db, c.color), c.name) << c.color;
    // Indexes the table lacks have no name, and no report.
    EXPECT_EQ(Host().ColorName(db, -2), "");
    EXPECT_EQ(Host().ColorName(db, 256), "");
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(Host().ColorName(nullptr, 1), "");
    // The classic palette is no AutoCAD palette.
    EXPECT_FALSE(Host().IsACADPalette(db));
}

// The inquiry's label rows by label id; the other kinds of row are left out.
class LabelRows : public KtDlg_InquireProperties {
public:
    int AddPointRow(int, const KtGePoint3d&, std::uint32_t, int row) override { return row + 1; }
    int AddNumberRow(int, double, std::uint32_t, int row) override { return row + 1; }
    int AddIntegerRow(int, std::int32_t, int row) override { return row + 1; }
    int AddLabelRow(int id, const std::string& text, int row) override
    {
        labels.emplace_back(id, text);
        return row + 1;
    }
    int AddBlankRow(int row) override { return row + 1; }
    int AddPropertyRows(KtDbEntity*, int row, std::uint32_t) override { return row + 1; }
    std::string Label(int id) const
    {
        for (const auto& l : labels)
            if (l.first == id)
                return l.second;
        return "(none)";
    }
    std::vector<std::pair<int, std::string>> labels;
};

// The inquiry of a text in a drawing names its font row, its justification
// row and its colour (number and name) from the drawing's tables.
TEST_F(KtDwgTextHostTest, TextInquiryNamesFontJustificationAndColour)
{
    constexpr int kFont = 8898, kJustification = 8903, kColor = 8873;
    auto dwg = NewDrawing();
    const int outline = FontRow("Liberation Sans");
    ASSERT_NE(outline, Hv::kidNotInTable);
    auto* text = new KtDbText;
    text->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtTextFragment run;
    run.SetHeight(1.0);
    run.SetFont(static_cast<std::uint32_t>(outline));
    run.SetColor(8);
    text->SetTextString("Bed", run);
    text->setAlignment(7);

    LabelRows rows;
    text->Inquire(&rows);
    EXPECT_EQ(rows.Label(kFont), "Liberation Sans");
    EXPECT_EQ(rows.Label(kJustification), "Center Top");
    // Colour index 8 is shown as number 9 by the colour table's name: in
    // the AutoCAD palette of a new drawing its AutoCAD colour index.
    EXPECT_EQ(rows.Label(kColor), "9: Gray");
    // Index 16, palette row 8, is ACI 10 there (index + 1 would be 17).
    run.SetColor(16);
    text->SetTextString("Bed", run);
    LabelRows palette;
    text->Inquire(&palette);
    EXPECT_EQ(palette.Label(kColor), "10: RGB(255,0,0)");
    run.SetColor(8);

    // Runs By-Layer: the number 0, the colour the text's pen stands for
    // (the stock pen: black) and the By-Layer row's name.
    run.SetColor(-1);
    text->SetTextString("Bed", run);
    LabelRows byLayer;
    text->Inquire(&byLayer);
    EXPECT_EQ(byLayer.Label(kColor), "0: Black (By-Layer)");
}

// Each character with ink of "Hi o" becomes one closed polyline: "H" has one
// contour, "i" two (stem and dot), "o" two (outside and counter); the blank
// has none.
TEST_F(KtDwgTextHostTest, TextInAnOutlineFontConvertsToOutlinePolylines)
{
    auto dwg = NewDrawing();
    const int outline = FontRow("Liberation Sans");
    ASSERT_NE(outline, Hv::kidNotInTable);
    auto* text = new KtDbText;
    text->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtTextFragment run;
    run.SetHeight(2.0);
    run.SetFont(static_cast<std::uint32_t>(outline));
    text->SetTextString("Hi o", run);
    text->setPosition(KtGePoint3d(10, 20, 0));

    const int contours[] = {1, 2, 2};
    std::unique_ptr<KtSet> set(text->Convert(KtDbText::kCmdToPolylines, 0));
    ASSERT_TRUE(set);
    std::vector<std::unique_ptr<KtDbEntity>> made;
    for (KtDbEntity* e : set->Entities())
        made.emplace_back(e);
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        auto* poly = dynamic_cast<KtDbPoly*>(made[k].get());
        ASSERT_NE(poly, nullptr);
        EXPECT_TRUE(poly->IsClosed());
        ASSERT_GT(poly->VertexCount(), 2u);
        // A poly of one contour may keep no vertex flags at all.
        const KtGeVertex* vertices = poly->Vertices();
        int n = 1;
        for (std::uint32_t v = 1; vertices && v < poly->VertexCount(); ++v)
            n += (vertices[v].flags & 0x4) ? 1 : 0;
        EXPECT_EQ(n, contours[k]) << "character " << k;
        // The outlines lie on the text's line: from its insertion point up
        // to its height (a little below the base line at most).
        for (std::uint32_t v = 0; v < poly->VertexCount(); ++v) {
            EXPECT_GE(poly->Points()[v].x, 10.0 - 1e-9);
            EXPECT_GE(poly->Points()[v].y, 20.0 - 0.1);
            EXPECT_LE(poly->Points()[v].y, 22.0);
        }
    }

    // The same text in a stroke font has no outlines.
    const int stroke = AddVectorFontRow("Simplex");
    ASSERT_NE(stroke, Hv::kidNotInTable);
    text->SetFaceRow(stroke);
    EXPECT_EQ(text->Convert(KtDbText::kCmdToPolylines, 0), nullptr);
}

} // namespace
