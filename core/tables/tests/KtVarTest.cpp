// The drawing variables record: the catalogue and the field table as data
// against the published tables, the defaults of new drawings by kind of
// program, access by id and name, rescaling, texts counted in characters,
// and the variables stream written and read, damaged streams included.
#include "core/tables/KtVar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblVar.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfArchive.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// The path comes from the KT_TABLES_TEST_DATA macro, so the build must define it. The stream
// fixture is opened below this directory.
const std::string kData = KT_TABLES_TEST_DATA;

// A drawing of tables only whose command stack's snap is known.
class SnapDrawing : public KtTblDrawing {
public:
    // Defaults and loading both leave this value in SnapMode, so tests look for 0x55 there and not
    // for a value they stored themselves.
    int32_t UserSnap() const override { return snap; }
    // Counts the calls, so a test can check that one load aligns the user coordinate system to the
    // grid exactly once.
    void SetUCStoGrid() override { ++aligned; }
    int32_t snap = 0x55;
    int aligned = 0;
};

// Gives each test a tables-only drawing with a fresh variables record. The measurement system and
// the kind of program come from m_numbers and m_flags, which SetUp installs as the sources the
// code under test asks. Tests set up a record with Defaults, then pass it through Stream and Load
// as plain bytes.
class KtVarTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // Both setters return the source that was in place before. It is kept so that TearDown can
        // put it back.
        m_previousNumbers = KtSetNumberSettingSource(&m_numbers);
        m_previousApp = KtSetAppCommands(&m_flags);
        // The sources are installed before the tables are built, so whatever asks for a setting or
        // a program flag during the build already gets the test's answers.
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<SnapDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        if (auto* palette = KtTblPaletteOf(m_drawing.get()))
            palette->LoadDefaultPalette();
    }
    // Undoes SetUp in reverse: the drawing goes before the tables that made its own tables. The
    // sources must be put back here because m_numbers and m_flags are members and end with the
    // fixture; the installed pointers would otherwise dangle.
    void TearDown() override
    {
        m_drawing.reset();
        m_tables.reset();
        KtSetAppCommands(m_previousApp);
        KtSetNumberSettingSource(m_previousNumbers);
        KtUtilTest::TearDown();
    }
    KtVar& Var() { return m_drawing->Variables(); }
    // Sets all the inputs afresh on each call, so a second call in one test keeps nothing of the
    // first one's program kind. Flags go straight to SetToDefaults, for example kVarKeepSheet.
    void Defaults(bool us, bool threeD, bool planner = false, unsigned flags = 0)
    {
        // 1 stands for US units and 0 for metric.
        m_numbers.values[kMeasurementSystem] = us ? 1 : 0;
        m_flags.flags = threeD ? CAF_3D : 0;
        m_flags.flags2 = planner ? kAppFlags2Planner : 0;
        Var().SetToDefaults(*m_drawing, flags, nullptr);
    }
    // Writes the record as it stands into a memory file and returns the bytes. A test can call it
    // repeatedly and compare the results.
    std::vector<uint8_t> Stream()
    {
        KtMemFile file;
        KtSaveContext save(nullptr, &file);
        Var().Save_CAD3D(save, m_drawing.get());
        // The save context is flushed before the bytes are taken, so nothing it still holds is
        // left out of the copy.
        save.Flush();
        return file.GetData();
    }
    // Reads bytes into the existing record without clearing it first, so variables the stream
    // doesn't name keep their values apart from the rules applied after reading. Errors of the
    // reader pass through to the caller, which the damaged-stream test relies on.
    void Load(const std::vector<uint8_t>& bytes, uint16_t version = 415, uint16_t revision = 0)
    {
        KtMemFile file(bytes);
        KtLoad load(nullptr, &file);
        // The version and the table revision must be set before the load, since they decide the
        // form in which row references are read.
        load.SetVersion(version);
        load.SetTableRevision(revision);
        Var().Load_CAD3D(load, m_drawing.get());
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previousNumbers = nullptr;
    KtTestAppFlags m_flags;
    KtAppCommands* m_previousApp = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<SnapDrawing> m_drawing;
};

// ---- The catalogue as data ---------------------------------------------------------------

TEST(KtVarCatalog, IdsRunOneToThreeFortyWithTheirPublishedEntries)
{
    const KtVarEntry* catalog = KtVar::Catalog();
    int stored = 0;
    // The catalogue is ordered by id without gaps: position p holds id p + 1, so position 0 is
    // PenColor with id 1.
    for (int p = 0; p < kVarCount; ++p) {
        EXPECT_EQ(catalog[p].id, p + 1);
        stored += catalog[p].HasStorage() ? 1 : 0;
    }
    // 253 variables with storage, 87 known by id and name only.
    EXPECT_EQ(stored, 253);

    // One expected catalogue entry. The rows that use it are a sample: the several type codes,
    // entries with and without storage, and since values from 100 to 802.
    struct Row {
        int id;
        const char* name;
        uint32_t code;
        int since;
        uint32_t length;
        bool stored;
    };
    // Entries as the published field table and list of names give them.
    const Row rows[] = {
        {1, "PenColor", 0xC0101, 100, 0, true},
        {6, "ZoomMethod", 0xC0101, 100, 0, false},
        {13, "szLayerName", 0x204, 100, 32, false},
        {24, "ProjectTitle", 0x204, 100, 40, true},
        {73, "MarkerScale", 0x20020505, 100, 1, true},
        {77, "WallWidth", 0x4020103, 100, 0, true},
        {89, "CircleOffset", 0x4020103, 100, 1, false},
        {132, "TimeCreated", 0x102, 100, 0, true},
        {144, "SheetPages", 0x9, 100, 0, true},
        {136, "Windows", 0x7, 100, 0, false},
        {214, "SymbolLibrary", 0x204, 200, 260, false},
        {256, "TextStyle", 0xD0101, 300, 0, true},
        {303, "AutoPlay", 0x204, 500, 260, true},
        {319, "GridLimits", 0x20006, 700, 0, true},
        {333, "ModifiedOnOpen", 0x80101, 700, 0, false},
        {339, "GradientType", 0xC0101, 801, 0, true},
        {340, "CoordinateSystemRelative", 0xC0101, 802, 1, true},
    };
    for (const Row& r : rows) {
        // Names the entry in every failure message below, as the checks themselves show just the
        // numbers.
        SCOPED_TRACE(r.name);
        const KtVarEntry* e = KtVar::Entry(r.id);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->name, r.name);
        EXPECT_EQ(e->code, r.code);
        EXPECT_EQ(e->since, r.since);
        EXPECT_EQ(e->length, r.length);
        EXPECT_EQ(e->HasStorage(), r.stored);
    }
    // Ids start at 1 and end at 340, so the neighbours on both sides must give null and not a
    // nearby entry.
    EXPECT_EQ(KtVar::Entry(0), nullptr);
    EXPECT_EQ(KtVar::Entry(341), nullptr);
}

TEST(KtVarCatalog, OnlyTheSixRowReferencesAreLinked)
{
    // Variable id to the number of the table its value is a row of. Ids 72 and 201 share table 28,
    // and 96 and 197 share table 12.
    const std::map<int, int> linked = {{3, 9}, {4, 10}, {72, 28}, {201, 28}, {96, 12}, {197, 12}};
    for (int id = 1; id <= kVarCount; ++id) {
        const KtVarEntry* e = KtVar::Entry(id);
        const auto it = linked.find(id);
        // Checked for every id in both directions, so a link added to a variable outside this list
        // fails as well as a missing one.
        EXPECT_EQ(e->IsLinked(), it != linked.end()) << e->name;
        if (it != linked.end()) {
            EXPECT_EQ(e->linked, it->second) << e->name;
        }
    }
}

TEST(KtVarCatalog, ScaledLengthsAreTheSheetLengths)
{
    // Length 1 marks exactly the values measured on the sheet (the 0x20000000
    // class), and the one integer shown minus one.
    for (int id = 1; id <= kVarCount; ++id) {
        const KtVarEntry* e = KtVar::Entry(id);
        // Texts are left out because their length is a size in characters and not a mark. Entries
        // without storage are left out too: CircleOffset has length 1 without the 0x20000000 bit.
        if (!e->HasStorage() || e->Kind() == kVarKindText)
            continue;
        const bool sheet = (e->code & 0x20000000u) != 0;
        // MarkerScale, code 0x20020505, has the bit and length 1. WallWidth, code 0x4020103, lacks
        // the bit and has length 0. Id 340 is the exception, with length 1 but no bit.
        EXPECT_EQ(e->length == 1, sheet || id == 340) << e->name;
    }
}

TEST(KtVarCatalog, TextSizesAreThePublishedOnes)
{
    const std::map<std::string, unsigned> sizes = {{"ProjectCageCode", 32}, {"ProjectScale", 32},
        {"ProjectSheet", 32}, {"UserAngleLabel", 32}, {"UserAreaLabel", 32}, {"UserLengthLabel", 32},
        {"UserPageLabel", 32}, {"Wizard", 32}, {"ProjectCompany", 40}, {"ProjectDraftsman", 40},
        {"ProjectDrawing", 40}, {"ProjectName", 40}, {"ProjectRevision", 40}, {"ProjectTitle", 40},
        {"Bitmap3dFileName", 64}, {"Bitmap3dName", 64}, {"DecalFileName", 64}, {"DecalName", 64},
        {"ProjectKeywords", 64}, {"SymbolName", 64}, {"TextureName", 64}, {"DimFormatAngular", 256},
        {"DimFormatDiameter", 256}, {"DimFormatLinear", 256}, {"DimFormatOrdinate", 256},
        {"DimFormatRadial", 256}, {"UserChar1", 256}, {"UserChar2", 256}, {"UserChar3", 256},
        {"UserChar4", 256}, {"UserChar5", 256}, {"AutoPlay", 260}, {"OverlayName", 260}};
    // Collects the stored texts from the catalogue itself. Comparing the count as well as the
    // names makes a new text variable fail here until its size is added to the list.
    std::set<std::string> texts;
    for (int id = 1; id <= kVarCount; ++id) {
        const KtVarEntry* e = KtVar::Entry(id);
        if (e->HasStorage() && e->Kind() == kVarKindText)
            texts.insert(e->name);
    }
    EXPECT_EQ(texts.size(), sizes.size());
    for (const auto& [name, size] : sizes) {
        const KtVarEntry* e = KtVar::EntryByName(name.c_str());
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->length, size) << name;
    }
    // The published size 40 counts the terminator, which leaves 39 characters. Each may take up to
    // 4 bytes in UTF-8, so the buffer is 4 x 39 + 1 = 157 bytes.
    EXPECT_EQ(sizeof(KtVar().ProjectTitle.text), 4u * 39 + 1);
}

// ---- Defaults ------------------------------------------------------------------------------

struct DefaultsCase {
    // Becomes the end of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    bool us;
    bool threeD;
    // Expected for length, area and volume alike: 0 in the US cases, 5 in the metric ones.
    int unitLinear;
    double gridSnap;
    // The grid line spacing is kept apart for x and y because the metric 3D defaults differ
    // between the two.
    double gridLinesX;
    double gridLinesY;
    double textHeight;
    // Expected for both FillColor and FillGradient.
    int fill;
    unsigned ellipse;
    int coordinateSystem;
    int relative;
};

// Joins the drawing fixture with the parameter, so each case runs SetUp and TearDown on its own
// record.
class KtVarDefaults : public KtVarTest, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(KtVarDefaults, FollowTheMeasurementSystemAndTheProgram)
{
    const DefaultsCase& c = GetParam();
    Defaults(c.us, c.threeD);
    EXPECT_EQ(Var().UnitLinearType, c.unitLinear);
    EXPECT_EQ(Var().UnitAreaType, c.unitLinear);
    EXPECT_EQ(Var().UnitVolumeType, c.unitLinear);
    // Lengths are held in inches whatever the display units are. The metric snap 0.3937 is 10 mm /
    // 25.4, and the metric 3D snap 19.685 is 500 mm / 25.4.
    EXPECT_DOUBLE_EQ(Var().GridSnap.x, c.gridSnap);
    EXPECT_DOUBLE_EQ(Var().GridSnap.y, c.gridSnap);
    EXPECT_DOUBLE_EQ(Var().GridDots.x, c.gridSnap);
    // In metric 3D the lines are 5 m apart in x (5000 / 25.4 = 196.85) and 2 m in y (2000 / 25.4 =
    // 78.74).
    EXPECT_DOUBLE_EQ(Var().GridLines.x, c.gridLinesX);
    EXPECT_DOUBLE_EQ(Var().GridLines.y, c.gridLinesY);
    EXPECT_DOUBLE_EQ(Var().TextHeight, c.textHeight);
    EXPECT_EQ(Var().FillColor, c.fill);
    EXPECT_EQ(Var().FillGradient, c.fill);
    EXPECT_EQ(Var().EllipseSegments, c.ellipse);
    EXPECT_EQ(Var().PatternMethod, c.threeD ? 1 : 0);
    EXPECT_EQ(Var().CoordinateSystem, c.coordinateSystem);
    EXPECT_EQ(Var().CoordinateSystemRelative, c.relative);
    EXPECT_EQ(Var().SelectionCoordinateSystem, c.threeD ? 1 : 0);
    // Values the same in every program.
    EXPECT_EQ(Var().HatchStyle, 1);
    EXPECT_EQ(Var().LayerNumber, Hv::kidNotInTable);
    EXPECT_DOUBLE_EQ(Var().DrawingScale, 1.0);
    EXPECT_DOUBLE_EQ(Var().TrimBoxAngle, 1.5707963267948977);
    // Angles are stored in radians: 7.5 degrees for US drawings and 15 for metric ones.
    EXPECT_DOUBLE_EQ(Var().GridSnapAngle, M_PI / 180 * (c.us ? 7.5 : 15));
    EXPECT_EQ(Var().crGround, 0x408000u);
    EXPECT_EQ(Var().crSky, 0xF9DD80u);
    EXPECT_DOUBLE_EQ(Var().vecExtrude.z, 1.0);
    EXPECT_EQ(Var().iDRAWMETHOD, 216);
    EXPECT_EQ(Var().kshowGrids, 2);
    EXPECT_EQ(Var().DrawingCodePage, 1252);
    // This is the value of SnapDrawing::UserSnap, not a constant of the defaults.
    EXPECT_EQ(Var().SnapMode, 0x55);
    EXPECT_STREQ(Var().DimFormatLinear.text, "<>");
    EXPECT_STREQ(Var().DimFormatRadial.text, "R <>");
    // In memory the text is UTF-8, where "ø" takes two bytes. The stream holds it as a single
    // byte, which the fixture test below allows for.
    EXPECT_STREQ(Var().DimFormatDiameter.text, "ø <>");
    // The dimension and database fonts follow the text font, so a change to how the default font
    // is chosen moves all three.
    EXPECT_EQ(Var().DimTextFont, Var().TextFont);
    EXPECT_EQ(Var().DBVisibleFont, Var().TextFont);
}

// Two measurement systems by two kinds of program. The last argument names each case by its first
// field in place of a running index.
INSTANTIATE_TEST_SUITE_P(Programs, KtVarDefaults,
    ::testing::Values(DefaultsCase{"Us2d", true, false, 0, 0.25, 1, 1, 0.25, 1, 36, 0, 1},
        DefaultsCase{"Metric2d", false, false, 5, 0.39370078740157477, 0.7874015748031495, 0.7874015748031495,
            0.39370078740157477, 1, 36, 0, 1},
        DefaultsCase{"Us3d", true, true, 0, 24, 96, 96, 0.25, 255, 18, 11, 0},
        DefaultsCase{"Metric3d", false, true, 5, 19.685039370078737, 196.85039370078738, 78.74015748031495,
            0.39370078740157477, 255, 18, 11, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KtVarTest, ThePlannerJumpsByDistance)
{
    Defaults(true, false, true);
    EXPECT_EQ(Var().JumpType, 0);
    EXPECT_DOUBLE_EQ(Var().JumpDistance, 6.0);
    EXPECT_DOUBLE_EQ(Var().JumpPercent, 0.25);
    // The same record is set up again without the planner flag. The distance of 6 must drop back
    // to 0, so SetToDefaults may not leave planner values behind.
    Defaults(true, false, false);
    EXPECT_EQ(Var().JumpType, 1);
    EXPECT_DOUBLE_EQ(Var().JumpDistance, 0.0);
}

TEST_F(KtVarTest, WithoutAPrinterTheSheetIsSeventeenByEleven)
{
    Defaults(true, false);
    EXPECT_DOUBLE_EQ(Var().SheetSize.x, 17);
    EXPECT_DOUBLE_EQ(Var().SheetSize.y, 11);
    // The box runs from the origin to the sheet size with no depth. DrawingExtents starts out
    // equal to it.
    EXPECT_EQ(Var().DrawingSheet, KtGeBox3d(0, 0, 0, 17, 11, 0));
    EXPECT_EQ(Var().DrawingExtents, Var().DrawingSheet);
    EXPECT_EQ(Var().SheetPages, CPoint(1, 1));
    EXPECT_EQ(Var().PrintView, -2);
    EXPECT_EQ(Var().PrintSizingMethod, 1);
    EXPECT_EQ(Var().SheetOrient, 2);
    EXPECT_EQ(Var().PageOrient, 2);

    // Keeping the sheet as cleared.
    Defaults(true, false, false, kVarKeepSheet);
    // The record held a 17 by 11 sheet a moment ago. With kVarKeepSheet the sheet's size, box and
    // margins end up empty, yet SheetOrient below is still set to 2.
    EXPECT_EQ(Var().DrawingSheet, KtGeBox3d());
    EXPECT_EQ(Var().DrawingExtents, KtGeBox3d());
    EXPECT_DOUBLE_EQ(Var().SheetSize.x, 0);
    EXPECT_EQ(Var().SheetMargin, KtGeBox3d());
    EXPECT_EQ(Var().SheetOrient, 2);
}

TEST_F(KtVarTest, TheDefaultPenAvoidsTheSheetColour)
{
    // A black sheet (standard colour 0) is nearest to colour row 0.
    KtIni::SetIndex(kSheetColor, 0);
    Defaults(true, false);
    // Row 0 would not show on a sheet of its own colour, so the pen moves to row 7.
    EXPECT_EQ(Var().PenColor, 7);
    // A white sheet is not.
    KtIni::SetIndex(kSheetColor, -1);
    Defaults(true, false);
    EXPECT_EQ(Var().PenColor, 0);
    // 3D programs draw with row 15 on a sheet not nearest to it.
    Defaults(true, true);
    // The sheet is still the white one set above; just the kind of program has changed.
    EXPECT_EQ(Var().PenColor, 15);
}

TEST_F(KtVarTest, TheDefaultFontCountsOnlyWhenTheConfigurationHasThatFamily)
{
    // The font table is fetched without a drawing, from the tables that all drawings share.
    auto* fonts = dynamic_cast<KtTbl_FONT*>(m_tables->GetTablePtr(kTblIdFont, nullptr));
    ASSERT_NE(fonts, nullptr);
    int liberation = -1;
    // Looks the row up by name because its number depends on the fonts the configuration holds.
    for (int row = 0; row < fonts->GetCount(); ++row)
        if (fonts->GetRowName(row) == "Liberation Sans")
            liberation = row;
    ASSERT_GE(liberation, 0) << "the pinned fonts hold Liberation Sans";
    // A second row to be the table's default.
    const int other = fonts->AddRow(new KtRow("Stick", "stick"));
    // AddRow gives the new row's number, or kidNotInTable when the row was refused. The checks
    // below need a default row different from Liberation Sans to tell the two outcomes apart.
    ASSERT_NE(other, Hv::kidNotInTable);
    fonts->SetDefaultFont(other);
    ASSERT_EQ(fonts->GetDefaultFont(), other);

    // Written in lower case on purpose: the configured family is matched without regard to case.
    KtIni::SetString(kDefaultFont, "liberation sans");
    Defaults(true, false);
    EXPECT_EQ(Var().TextFont, liberation);
    EXPECT_EQ(Var().DimTextFont, liberation);
    // A family the configuration replaces by another keeps the default font.
    for (const char* face : {"Arial", "No Such Face", ""}) {
        // A replaced family, an unknown one and an empty setting must all end at the table's
        // default row, not at the row of the replacement font.
        KtIni::SetString(kDefaultFont, face);
        Defaults(true, false);
        EXPECT_EQ(Var().TextFont, other) << face;
    }
}

TEST_F(KtVarTest, ZeroClearsOnlyUpToItsLevel)
{
    Defaults(true, false);
    Var().GridAngle = 0.5;
    Var().ProjectTitle.text[0] = 'x';
    Var().crSky = 7; // no catalogue entry: never cleared
    // ProjectTitle has since 100 and is cleared at level 100, so the level is inclusive. GridAngle
    // outlasts this call and is cleared by kVarZeroAll.
    Var().Zero(100);
    EXPECT_DOUBLE_EQ(Var().GridAngle, 0.5);
    // Just the first byte is checked, which is enough to make the text empty.
    EXPECT_EQ(Var().ProjectTitle.text[0], 0);
    EXPECT_EQ(Var().HatchStyle, 0);
    EXPECT_EQ(Var().crSky, 7u);
    Var().Zero(kVarZeroAll);
    EXPECT_DOUBLE_EQ(Var().GridAngle, 0);
}

// ---- Access by id --------------------------------------------------------------------------

TEST_F(KtVarTest, VariablesAreFoundByNameAndId)
{
    // The start values differ from what the calls must write, so an output left untouched would
    // show.
    int id = -1;
    unsigned long code = 1;
    unsigned length = 1;
    // Names are looked up without regard to case.
    EXPECT_TRUE(KtVar::GetVariableInfo("pencolor", id, code, length));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(code, 0xC0101u);
    // False has two meanings here. For a variable without storage the id and code are still filled
    // in; for an unknown name all three outputs become 0. A caller tells them apart by the id.
    EXPECT_FALSE(KtVar::GetVariableInfo("ZoomMethod", id, code, length));
    EXPECT_EQ(id, 6);
    EXPECT_EQ(code, 0xC0101u);
    EXPECT_FALSE(KtVar::GetVariableInfo("NoSuchVariable", id, code, length));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(length, 0u);

    void* field = nullptr;
    // This overload counts positions from 0, and hands out the address of the field inside the
    // record, not a copy.
    EXPECT_TRUE(Var().GetVariableInfo(72, id, code, &field, length)); // position 72: id 73
    EXPECT_EQ(id, 73);
    EXPECT_EQ(field, &Var().MarkerScale);
    EXPECT_EQ(length, 1u);
    id = 9;
    // Position 340 is one past the last entry. Unlike the lookup by name, this leaves the id as it
    // was, here 9.
    EXPECT_FALSE(Var().GetVariableInfo(340, id, code, &field, length));
    EXPECT_EQ(id, 9);
}

TEST_F(KtVarTest, ValuesAreCopiedByTheirWidth)
{
    const KtGePoint2d snap(2.5, 3.5);
    // Id 17 is GridSnap, a point of two doubles. No size is passed in: SetVariable takes the 16
    // bytes by the variable's kind, so the pointer must lead to a value of that type.
    EXPECT_TRUE(Var().SetVariable(17, &snap));
    KtGePoint2d out;
    EXPECT_TRUE(Var().GetVariable(17, &out, sizeof out));
    EXPECT_EQ(out, snap);
    const int32_t colour = 300;
    EXPECT_TRUE(Var().SetVariable(5, &colour));
    EXPECT_EQ(Var().FillColor, 300); // only reading a file limits it
    EXPECT_FALSE(Var().SetVariable(6, &colour)); // no storage

    // The text has 50 characters: 26 letters, 10 digits and 14 capitals. ProjectTitle takes 39, so
    // it ends after 36 + 3 at "ABC". Shortening still counts as success.
    EXPECT_TRUE(Var().SetVariable(24, "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN"));
    EXPECT_STREQ(Var().ProjectTitle.text, "abcdefghijklmnopqrstuvwxyz0123456789ABC");
    // With room for 10 bytes the caller gets 9 characters and the terminator, and again true, so
    // the result doesn't tell that the text was cut.
    char small[10];
    EXPECT_TRUE(Var().GetVariable(24, small, sizeof small));
    EXPECT_STREQ(small, "abcdefghi");
}

TEST_F(KtVarTest, TextsCountCharactersNotBytes)
{
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "é";
    KtVarSetText(Var().ProjectTitle, fifty.c_str());
    // "é" takes 2 bytes, so 39 characters are 78 bytes. A limit counted in bytes would have cut
    // the text after 19 characters.
    EXPECT_EQ(std::string(Var().ProjectTitle.text), fifty.substr(0, 39 * 2));
    // A null text is allowed and empties the field.
    KtVarSetText(Var().ProjectTitle, nullptr);
    EXPECT_STREQ(Var().ProjectTitle.text, "");
}

TEST_F(KtVarTest, ScaleDataRescalesSheetLengthsOnly)
{
    Defaults(true, false);
    Var().ScaleData(0.5);
    // Text heights are measured on the sheet and are halved: 0.25 to 0.125, and for dimensions
    // 0.125 to 0.0625.
    EXPECT_DOUBLE_EQ(Var().TextHeight, 0.125);
    EXPECT_DOUBLE_EQ(Var().DimTextHeight, 0.0625);
    EXPECT_DOUBLE_EQ(Var().MarkerScale.x, 0.5);
    EXPECT_DOUBLE_EQ(Var().MarkerScale.y, 0.5);
    // Wall width is a length in the drawing, not on the sheet, so it stays.
    EXPECT_DOUBLE_EQ(Var().WallWidth, 0.25);
    // Its catalogue length is 1 like that of the sheet lengths, yet it is an integer and must not
    // be scaled.
    EXPECT_EQ(Var().CoordinateSystemRelative, 1);
}

// ---- The variables stream ----------------------------------------------------------------------

// Reads a stream item by item by the storage kinds of the published type
// codes; the ids in order, or a failure.
std::vector<int> WalkStream(const std::vector<uint8_t>& bytes, std::map<int, std::vector<uint8_t>>& values)
{
    // Steps through a stream without using the reader under test; just the catalogue's links are
    // borrowed. It expects a whole stream in the current form, and any bytes after the terminator,
    // such as a user hatch name, fail the last check.
    std::vector<int> ids;
    size_t at = 0;
    auto take = [&](size_t n) {
        std::vector<uint8_t> v(bytes.begin() + long(at), bytes.begin() + long(at + n));
        at += n;
        return v;
    };
    auto i32 = [&] {
        int32_t v;
        std::memcpy(&v, take(4).data(), 4);
        return v;
    };
    // Each item is a 4-byte id, a 4-byte type code and the value. Id 0 ends the list and has no
    // code.
    while (at + 4 <= bytes.size()) {
        const int id = i32();
        if (id == 0)
            break;
        const uint32_t code = uint32_t(i32());
        const KtVarEntry* e = KtVar::Entry(id);
        // A link in the catalogue isn't enough: the code must also carry one of the 0xC0000 bits
        // for the value to be a row reference.
        const bool linked = e && e->IsLinked() && (code & 0xC0000);
        // The line style and hatch rows are referred to by number and name.
        const bool numbered = linked && (e->linked == kTblIdStyle || e->linked == kTblIdHatchStyle);
        // Stays 0 for a kind not listed, so such an item would be recorded with an empty value.
        size_t n = 0;
        switch (code & 0xFF) {
        // A numbered reference is 4 bytes of row, a length byte and the name, so the length sits
        // at offset 4: row 1 with "Iron" takes 5 + 4 = 9 bytes. By name alone it takes 1 + 4 = 5,
        // and a plain integer takes 4.
        case 1: n = numbered ? 5u + bytes[at + 4] : linked ? 1u + bytes[at] : 4; break;
        case 2: n = 4; break;
        case 3: n = 8; break;
        // Counts a single length byte before the text, which is enough for the short texts these
        // tests write.
        case 4: n = 1u + bytes[at]; break;
        case 5: n = 16; break;
        case 6: n = 48; break;
        case 7: n = 16; break;
        case 9: n = 8; break;
        }
        values[id] = take(n);
        ids.push_back(id);
    }
    EXPECT_EQ(at, bytes.size()) << "the terminator ends the stream";
    return ids;
}

TEST_F(KtVarTest, ANewDrawingWritesEveryStoredVariableInIdOrder)
{
    Defaults(true, false);
    KtVarSetText(Var().ProjectTitle, "Garden");
    const std::vector<uint8_t> bytes = Stream();
    std::map<int, std::vector<uint8_t>> values;
    const std::vector<int> ids = WalkStream(bytes, values);
    ASSERT_EQ(ids.size(), 253u);
    // Strictly rising ids show the order and also that no variable is written twice.
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]);
    EXPECT_EQ(values.count(6), 0u); // ZoomMethod has no storage

    // Items as the layout gives them, written out by hand.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
        KtTestBytes().i32(1).u32(0xC0101).i32(Var().PenColor).data);
    EXPECT_EQ(values[24], KtTestBytes().str("Garden").data);
    EXPECT_EQ(values[17], KtTestBytes().f64(0.25).f64(0.25).data);
    EXPECT_EQ(values[144], KtTestBytes().i32(1).i32(1).data);
    // A box is written as its low corner and then its high corner, x, y and z each: here the 17 by
    // 11 sheet.
    EXPECT_EQ(values[40], KtTestBytes().f64(0).f64(0).f64(0).f64(17).f64(11).f64(0).data);
    // PenStyle by its row in the line-style table, number and name; the
    // hatch row 1 likewise ("Iron", the first built-in hatch); the marker
    // by its name alone.
    KtTbl* styles = m_tables->GetTablePtr(kTblIdStyle, nullptr);
    EXPECT_EQ(values[3], KtTestBytes().i32(0).str(styles->GetRowName(0)).data);
    EXPECT_EQ(values[4], KtTestBytes().i32(1).str("Iron").data);
}

TEST_F(KtVarTest, StyleAndHatchReferencesOfEitherFormReadBackToTheirRows)
{
    // The row reference record (number, then name) and the name alone that
    // the first files of this build hold, each followed by what a file
    // holds next: the next variable, or the terminator.
    KtTbl* styles = m_tables->GetTablePtr(kTblIdStyle, nullptr);
    ASSERT_NE(styles, nullptr);
    // The table's first row and count are asked for, so the test doesn't assume where its
    // numbering begins.
    int first = 0;
    unsigned count = 0;
    styles->GetRange(&first, &count);
    ASSERT_GE(count, 4u);
    // The fourth row differs from the row PenStyle holds before the load, so a reference that
    // wasn't read can't pass. This is why at least 4 rows are required.
    const int row = first + 3;
    const std::string name = styles->GetRowName(row);
    struct Case {
        const char* form;
        // Whether the row number stands before the name, and whether the terminator follows the
        // hatch directly.
        bool numbered;
        bool last;
    };
    for (const Case& c : {Case{"number and name", true, false}, Case{"name only", false, false},
             Case{"number and name, last", true, true}, Case{"name only, last", false, true}}) {
        Defaults(true, false);
        Var().PenStyle = first;
        Var().HatchStyle = 1;
        KtTestBytes in;
        in.i32(3).u32(0xC0101);
        if (c.numbered)
            in.i32(row);
        in.str(name);
        in.i32(4).u32(0xC0101);
        if (c.numbered)
            in.i32(7);
        in.str("");
        // FillColor after the references shows that the reader took exactly the bytes of each
        // form. One byte too many or too few would spoil this item.
        if (!c.last)
            in.i32(5).u32(0xC0101).i32(9);
        in.i32(0);
        Load(in.data);
        EXPECT_EQ(Var().PenStyle, row) << c.form;
        // The hatch name is empty in both forms. With a number, row 7 counts by itself; with the
        // name alone there is nothing to look up, and the earlier row 1 stays.
        EXPECT_EQ(Var().HatchStyle, c.numbered ? 7 : 1) << c.form;
        if (!c.last) {
            EXPECT_EQ(Var().FillColor, 9) << c.form;
        }
    }
}

TEST_F(KtVarTest, TheFirstFilesStyleReferenceReadsToItsRowWhateverTheStyleIsCalled)
{
    // The first files of this build name the line style row by its name
    // alone, and only what follows tells that form from the number and the
    // name. Read as a number and a name, the bytes of a name of 40
    // characters whose fourth is '$' (36) end where the next variable
    // begins; the name of every built-in row and such user names must
    // still read to their rows, with every other variable as stored. The
    // number and the name read back too, for user names longer than the
    // 31 characters of a current-name buffer.
    auto* styles = dynamic_cast<KtTbl_STYLE*>(m_tables->GetTablePtr(kTblIdStyle, nullptr));
    ASSERT_NE(styles, nullptr);
    int first = 0;
    unsigned count = 0;
    styles->GetRange(&first, &count);
    std::vector<std::string> names;
    for (int r = first; r < first + int(count); ++r)
        names.push_back(styles->GetRowName(r));
    // Stored by name alone this takes 1 + 40 = 41 bytes. Read as number and name, the length byte
    // and "Edg" make the number, '$' gives a length of 36, and 4 + 1 + 36 is 41 again. The reader
    // can't decide by where the item ends.
    const std::string aligned = "Edg$" + std::string(36, 'x');
    const std::string wide = "Hedge" + std::string(60, 'y');
    for (const std::string& user : {aligned, wide}) {
        ASSERT_NE(styles->AddRow(new KtRow(user.c_str(), user.c_str())), Hv::kidNotInTable);
        names.push_back(user);
    }
    for (const std::string& name : names) {
        int row = 0;
        ASSERT_TRUE(styles->ParseName(name.c_str(), &row)) << name;
        // Written from US 3D defaults and read over metric 2D ones below, so values left from
        // before the load differ from the stored ones.
        Defaults(true, true);
        Var().PenStyle = row;
        Var().FillColor = 7;
        const std::vector<uint8_t> stored = Stream();
        // The same stream with both references in the first form: the
        // style's name, the hatch table's empty name.
        std::map<int, std::vector<uint8_t>> values;
        WalkStream(stored, values);
        // The offset of the PenStyle value: items 1 and 2 take 8 bytes of id and code plus a
        // 4-byte value each, and the third item's own 8 bytes follow, 32 in all.
        const size_t penAt = 3 * 8 + 2 * 4;
        // Past the PenStyle value and the 8 bytes of id and code of item 4, so it is where the
        // HatchStyle value begins.
        const size_t hatchAt = penAt + values[kVarPenStyle].size() + 8;
        std::vector<uint8_t> old(stored.begin(), stored.begin() + long(penAt));
        const std::vector<uint8_t> pen = KtTestBytes().str(name).data;
        old.insert(old.end(), pen.begin(), pen.end());
        // Copies the id and code of HatchStyle unchanged; just the two values take the first form.
        old.insert(old.end(), stored.begin() + long(hatchAt - 8), stored.begin() + long(hatchAt));
        // A zero length byte is the empty name. It leaves the default hatch row 1, which is also
        // the stored row, so the streams can be equal below.
        old.push_back(0);
        old.insert(old.end(), stored.begin() + long(hatchAt + values[kVarHatchStyle].size()), stored.end());

        Defaults(false, false);
        Load(old);
        EXPECT_EQ(Var().PenStyle, row) << name;
        EXPECT_EQ(Var().FillColor, 7) << name;
        // Writing the record again compares all the stored variables at once, in the current form
        // with number and name.
        EXPECT_EQ(Stream(), stored) << name;
        // And the number and the name read back to the same row.
        Defaults(false, false);
        Load(stored);
        EXPECT_EQ(Var().PenStyle, row) << name;
    }
}

// A value of the fixture: numbers and pi joined by * and / from the left.
double Evaluate(const std::string& text)
{
    // Works strictly from left to right without precedence: "pi/180*15" is (pi / 180) x 15. A word
    // that is neither "pi" nor begins with a number makes std::stod throw, which fails the test.
    double value = 0;
    char op = '*';
    size_t at = 0;
    bool first = true;
    while (at <= text.size()) {
        const size_t end = text.find_first_of("*/", at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const double v = word == "pi" ? M_PI : std::stod(word);
        // Uses the operator found before this word; the one after it is stored for the next round.
        value = first ? v : op == '*' ? value * v : value / v;
        first = false;
        if (end == std::string::npos)
            break;
        op = text[end];
        at = end + 1;
    }
    return value;
}

std::vector<double> Numbers(const std::string& list)
{
    // Splits at commas and evaluates each part, so a list without a comma gives one value.
    std::vector<double> v;
    size_t at = 0;
    for (size_t comma; (comma = list.find(',', at)) != std::string::npos; at = comma + 1)
        v.push_back(Evaluate(list.substr(at, comma - at)));
    v.push_back(Evaluate(list.substr(at)));
    return v;
}

TEST_F(KtVarTest, ANewDrawingsStreamEqualsTheHandWrittenFixture)
{
    // Each line holds an id, a hexadecimal type code and a value, separated by tabs. The value
    // starts with a letter for its kind, and its content begins at the third character. Empty
    // lines and lines starting with '#' are passed over.
    std::ifstream in(kData + "/new-drawing.variables");
    ASSERT_TRUE(in) << "the fixture";
    auto* fonts = dynamic_cast<KtTbl_FONT*>(m_tables->GetTablePtr(kTblIdFont, nullptr));
    ASSERT_NE(fonts, nullptr);
    // The font's row number depends on the fonts at hand, so the fixture writes "font" and the row
    // is put in here.
    const int font = fonts->GetDefaultFont();
    KtTestBytes expected;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string id, code, value;
        std::getline(fields, id, '\t');
        std::getline(fields, code, '\t');
        std::getline(fields, value, '\t');
        expected.i32(std::stoi(id)).u32(uint32_t(std::stoul(code, nullptr, 16)));
        const char kind = value[0];
        const std::string v = value.size() > 2 ? value.substr(2) : std::string();
        switch (kind) {
        // Parsed as 64 bits and then cut to 32, so values above the signed range can be written as
        // plain positive numbers.
        case 'i': expected.i32(v == "font" ? font : int32_t(std::stoll(v))); break;
        case 'u': expected.u32(uint32_t(std::stoul(v))); break;
        case 'd': expected.f64(Evaluate(v)); break;
        case 's': expected.str(v); break;
        case 'p':
        case 'b':
            for (double n : Numbers(v))
                expected.f64(n);
            break;
        case 'c':
            for (double n : Numbers(v))
                expected.i32(int32_t(n));
            break;
        // A table and a row, written as the row number and then its name. A row outside the table
        // gives the number with an empty name.
        case '#': {
            const int table = std::stoi(v.substr(0, v.find(' ')));
            const int row = std::stoi(v.substr(v.find(' ') + 1));
            KtTbl* t = m_tables->GetTablePtr(table, m_drawing.get());
            int first = 0;
            unsigned count = 0;
            t->GetRange(&first, &count);
            expected.i32(row).str(row >= first && row < first + int(count) ? t->GetRowName(row) : std::string());
            break;
        }
        // A reference by name alone, with no number before it. Here too "font" stands for the
        // default font's row.
        case '@': {
            const int table = std::stoi(v.substr(0, v.find(' ')));
            const std::string row = v.substr(v.find(' ') + 1);
            expected.str(m_tables->GetTablePtr(table, m_drawing.get())->GetRowName(row == "font" ? font : std::stoi(row)));
            break;
        }
        // An unknown kind ends the test at once, as all bytes after it would be out of step.
        default: FAIL() << line;
        }
    }
    expected.i32(0);

    Defaults(true, false);
    const std::vector<uint8_t> written = Stream();
    // Texts are written in the files' code page: "ø" is one byte there.
    std::vector<uint8_t> fixture = expected.data;
    // The length byte counts bytes in the file's code page: "ø <>" is 5 bytes in UTF-8 and 4 in
    // code page 1252, so the length changes together with the letter.
    const std::vector<uint8_t> utf8 = {0x05, 0xC3, 0xB8, ' ', '<', '>'};
    const std::vector<uint8_t> cp1252 = {0x04, 0xF8, ' ', '<', '>'};
    auto at = std::search(fixture.begin(), fixture.end(), utf8.begin(), utf8.end());
    ASSERT_NE(at, fixture.end());
    fixture.erase(at, at + long(utf8.size()));
    fixture.insert(at, cp1252.begin(), cp1252.end());
    ASSERT_EQ(written.size(), fixture.size());
    // Stops at the first difference, which names the variable at fault; after a shift nearly all
    // later bytes would differ too.
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], fixture[i]) << "byte " << i;

    // Read back into a cleared record, it writes the same stream.
    Var().Zero(kVarZeroAll);
    Load(written);
    EXPECT_EQ(Stream(), written);
}

TEST_F(KtVarTest, TheStreamReadsBackIntoAClearedRecord)
{
    Defaults(false, true);
    KtVarSetText(Var().UserChar3, "Beet");
    Var().GridLimits = KtGeBox3d(-1, -2, -3, 4, 5, 6);
    Var().SheetPages = CPoint(3, 2);
    const std::vector<uint8_t> bytes = Stream();
    // A copy of the whole record, kept to compare with after the original is cleared and read
    // back.
    const KtVar written = Var();
    Var().Zero(kVarZeroAll);
    Load(bytes);
    for (int id = 1; id <= kVarCount; ++id) {
        const KtVarEntry* e = KtVar::Entry(id);
        // SnapMode is left out because the load takes it from the drawing and not from the stream.
        if (!e->HasStorage() || id == kVarSnapMode)
            continue;
        // A row reference reads back only where its table has that row (the
        // marker table keeps none yet).
        if (e->IsLinked()) {
            KtTbl* table = m_tables->GetTablePtr(e->linked, m_drawing.get());
            const int32_t row = *static_cast<const int32_t*>(written.FieldAddress(id));
            if (!table || table->GetRowName(row).empty())
                continue;
        }
        // Zero for everything that isn't a text, and this picks the comparison below. Texts are
        // compared up to their terminator, as the bytes behind it carry no meaning.
        const unsigned n = e->Kind() == kVarKindText ? 4 * (e->length - 1) + 1 : 0;
        const void* a = written.FieldAddress(id);
        const void* b = Var().FieldAddress(id);
        // Bytes to compare by kind. Kind 4, text, is absent because it never gets here; another
        // kind not listed would make at() throw.
        static const std::map<int, size_t> widths = {{1, 4}, {2, 4}, {3, 8}, {5, 16}, {6, 48}, {7, 16}, {9, 8}};
        if (n) {
            EXPECT_STREQ(static_cast<const char*>(a), static_cast<const char*>(b)) << e->name;
        } else {
            EXPECT_EQ(std::memcmp(a, b, widths.at(e->Kind())), 0) << e->name;
        }
    }
    EXPECT_EQ(m_drawing->aligned, 1);
}

TEST_F(KtVarTest, ATerminatorAloneStillAppliesTheReadRules)
{
    Defaults(true, false);
    Var().SnapMode = 1;
    Var().WallWidth = 0;
    Var().HatchStyle = 16;
    Var().TextAspect = 0.9;
    // Row 16 is a user hatch, so the reader expects its name after the terminator. The load
    // further down has hatch row 1 and needs no name there.
    Load(KtTestBytes().i32(0).str("Brick").data);
    EXPECT_EQ(Var().SnapMode, 0x55);
    EXPECT_DOUBLE_EQ(Var().WallWidth, 0.25);
    EXPECT_EQ(Var().HatchStyle, 1); // no user hatch of that name
    EXPECT_DOUBLE_EQ(Var().TextAspect, 0.9);

    // Changed without calling Defaults: the wall width rule asks for the measurement system at the
    // time of reading.
    m_numbers.values[kMeasurementSystem] = 0;
    Var().WallWidth = 1e-7;
    Load(KtTestBytes().i32(0).data);
    // A width as small as 1e-7 counts as none and is replaced by the metric default, 5 mm / 25.4 =
    // 0.19685. The US default above is 0.25.
    EXPECT_DOUBLE_EQ(Var().WallWidth, 0.19685039370078738);
}

TEST_F(KtVarTest, ReadValuesAreCheckedAndOddItemsSkipped)
{
    Defaults(true, false);
    Var().TextAspect = 0.6;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Refused and skipped items stand between good ones, so a wrong count of skipped bytes would
    // also spoil the values that follow.
    Load(KtTestBytes()
            .i32(5).u32(0xC0101).i32(300)            // FillColor limited
            .i32(318).u32(0xC0101).i32(-5)           // FillGradient limited
            .i32(999).u32(0x101).i32(7)              // unknown id
            .i32(6).u32(0xC0101).i32(7)              // no storage
            .i32(192).u32(0x101).i32(7)              // TextAspect with a foreign code
            .i32(int32_t(0x80000000u)).u16(3).raw("abc", 3) // escape
            .i32(319).u32(6).f64(1).f64(2).f64(3).f64(4).f64(5).f64(6) // an old box
            .i32(97).u32(0x24020103).f64(nan)        // TextHeight NaN: refused
            .i32(203).u32(0x4020103).f64(1e300)      // CircleRadius: refused
            .i32(24).u32(0x204).str(std::string(300, 'q')) // over-long title
            .i32(183).u32(0x204).str(std::string(10000, 'z')) // a text past 260 bytes
            .i32(998).u32(0x204).str(std::string(10000, 's')) // skipped, past 260 bytes
            .i32(0)
            .data);
    EXPECT_EQ(Var().FillColor, 255);
    // The limits are 0 and 255: 300 became 255 above, and -5 becomes 0 here.
    EXPECT_EQ(Var().FillGradient, 0);
    EXPECT_DOUBLE_EQ(Var().TextAspect, 0.6);
    // The item carries the code 6 where the catalogue has 0x20006. It is still accepted as a box,
    // unlike TextAspect, whose code names another kind of value.
    EXPECT_EQ(Var().GridLimits, KtGeBox3d(1, 2, 3, 4, 5, 6));
    // A refused number leaves the value from before the load, here the default 0.25.
    EXPECT_DOUBLE_EQ(Var().TextHeight, 0.25);
    EXPECT_DOUBLE_EQ(Var().CircleRadius, 1.0);
    EXPECT_EQ(std::string(Var().ProjectTitle.text), std::string(39, 'q'));
    // The room for 256 counts the terminator, so 255 of the 10000 characters stay. The rest must
    // still be read past.
    EXPECT_EQ(std::string(Var().UserChar1.text), std::string(255, 'z'));
}

TEST_F(KtVarTest, DamagedStreamsThrowAndStopReading)
{
    Defaults(true, false);
    // Runs all the cases on the same record, which isn't set back between them.
    auto throws = [&](const std::vector<uint8_t>& bytes) {
        EXPECT_THROW(Load(bytes), PfArchiveError);
    };
    throws(KtTestBytes().i32(int32_t(0x80000000u)).u16(60000).raw("ab", 2).data); // escape past the end
    throws(KtTestBytes().i32(1).u32(0xC0101).data);                                // value cut short
    throws(KtTestBytes().i32(1).u32(0xC0101).i32(2).data);                         // no terminator
    throws(KtTestBytes().i32(24).u32(0x204).u16(0xFFFF).data);                     // text length past the end
    // A fill read before the break is already within its range.
    throws(KtTestBytes().i32(5).u32(0xC0101).i32(300).i32(7).data);
    // 300 was limited as soon as it was read, not after the terminator. What was read before the
    // error stays in the record.
    EXPECT_EQ(Var().FillColor, 255);
}

TEST_F(KtVarTest, OlderMinorVersionsReadRowReferencesAsNumbers)
{
    Defaults(true, false);
    // Minor version 2 of a version-401 file: the row number itself.
    Load(KtTestBytes().i32(3).u32(0xC0101).i32(4).i32(0).data, 401, 2);
    // This older form has neither a name nor a length byte after the number.
    EXPECT_EQ(Var().PenStyle, 4);
    // Minor version 3: by the line-style table's row name.
    KtTbl* styles = m_tables->GetTablePtr(kTblIdStyle, nullptr);
    Load(KtTestBytes().i32(3).u32(0xC0101).str(styles->GetRowName(2)).i32(0).data, 401, 3);
    EXPECT_EQ(Var().PenStyle, 2);
}

TEST_F(KtVarTest, ANewDrawingIsWrittenWithoutAMessageWhileTheHatchTableIsEmpty)
{
    Defaults(true, false);
    KtTbl* hatches = m_tables->GetTablePtr(kTblIdHatchStyle, m_drawing.get());
    ASSERT_NE(hatches, nullptr);
    // A hatch table whose builder was refused keeps no rows.
    hatches->Clear();
    ASSERT_EQ(hatches->GetCount(), 0);
    ASSERT_EQ(Var().HatchStyle, 1);
    // Asking a table for a missing row can report it in a message box, so the count of boxes shows
    // whether saving did so.
    const size_t before = m_out.boxes.size();
    const std::vector<uint8_t> bytes = Stream();
    EXPECT_EQ(m_out.boxes.size(), before);
    // The default style is still written, by its number and the empty name.
    std::map<int, std::vector<uint8_t>> values;
    WalkStream(bytes, values);
    // The number 1 is enough to find the default hatch again when the table has its rows.
    EXPECT_EQ(values[kVarHatchStyle], KtTestBytes().i32(1).str("").data);
}

TEST_F(KtVarTest, AUserHatchIsWrittenByNameAfterTheTerminator)
{
    Defaults(true, false);
    // Row 17 is beyond the built-in hatches, so its number alone isn't enough and its name follows
    // the list.
    Var().HatchStyle = 17;
    const std::vector<uint8_t> bytes = Stream();
    // Row 17 is the start-up row "DblCrossHatch".
    const std::vector<uint8_t> tail = KtTestBytes().i32(0).str("DblCrossHatch").data;
    // Without this check the iterator below could be moved in front of the first byte.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(tail.size()), bytes.end()), tail);
}

// ---- The variable table ----------------------------------------------------------------------

TEST_F(KtVarTest, TheVariableTableNamesTheVariablesByTheirIds)
{
    KtTbl* table = m_tables->GetTablePtr(kTblIdDrawingVariables, m_drawing.get());
    ASSERT_NE(dynamic_cast<KtTbl_VAR*>(table), nullptr);
    // All 340 variables are rows, including those without storage, and row numbers are the ids,
    // starting at 1.
    EXPECT_EQ(table->GetCount(), 340);
    EXPECT_EQ(table->GetRowName(1), "PenColor");
    EXPECT_EQ(table->GetRowName(340), "CoordinateSystemRelative");
    char text[32] = "x";
    // Row 0 gives length 0 and clears the caller's buffer.
    EXPECT_EQ(table->GetRowName(0, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(table->GetRowParse(96, text, sizeof text), 1);
    EXPECT_STREQ(text, "TextFont");
    const size_t before = m_out.boxes.size();
    // Past the last id GetRowParse returns 0 and reports one message.
    EXPECT_EQ(table->GetRowParse(341, text, sizeof text), 0);
    EXPECT_EQ(m_out.boxes.size(), before + 1); // the missing-row report
}

TEST_F(KtVarTest, TheVariableRecordIsSkippedWhenMerging)
{
    Defaults(true, false);
    KtTbl* table = m_tables->GetTablePtr(kTblIdDrawingVariables, m_drawing.get());
    const std::vector<uint8_t> body = KtTestBytes().i32(5).u32(0xC0101).i32(9).i32(0).data;
    std::vector<uint8_t> bytes = body;
    // One byte behind the record shows where the reader stands afterwards.
    bytes.push_back(0x7E);
    KtMemFile file(bytes);
    KtLoad load(nullptr, &file, KtLoad::kLoadMerge);
    // The length tells the load how many bytes belong to the record, which it needs in order to
    // pass over them.
    load.SetRecordLength(uint32_t(body.size()));
    EXPECT_EQ(table->Load_CAD3D(load), -1);
    // Still the US default and not the 9 in the record, so merging leaves the target drawing's own
    // variables alone.
    EXPECT_EQ(Var().FillColor, 1);
    EXPECT_EQ(load.ReadByte(), 0x7E);
}

} // namespace
