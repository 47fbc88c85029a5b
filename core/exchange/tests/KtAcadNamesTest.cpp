// Names between the drawing and DWG/DXF files: the import's name map with
// its numbered names, the export's layer map, an entity's layer, colour and
// line type, marker block names, layer counts, font names and field tags.
#include "core/exchange/KtAcadNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/entities/KtProperty.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The length passed to Map counts one place more than the name gets, so 8 leaves 7 characters. A
// numbered name must fit the same room: the suffix "_1" takes 2 of the 7 and the source's last 5
// characters fill the rest.
TEST(KtNameMap, LastCharactersAndNumberedNames)
{
    KtNameMap_ACADtoPenmark map;
    // {source name, converted name} in the order mapped, length 8.
    const struct {
        const char* name;
        const char* converted;
    } cases[] = {
        {"ABCDEFGHIJKLM", "GHIJKLM"},  // 13 characters: the last 7
        {"XXXXXXGHIJKLM", "IJKLM_1"},  // the same last 7: cut to 5, _1
        {"YYYYYYGHIJKLM", "IJKLM_2"},
        {"ABCDEFGHIJKLM", "GHIJKLM"},  // known: the same, no new entry
        {"Short", "Short"},
        {"IJKLM_1", "KLM_1_1"},        // taken: its last 5 with _1
    };
    // All rows go through one map, and each result depends on the rows before it, so their order
    // matters. "IJKLM_1" would fit as it is, but the second row already produced that value; its
    // last 5 characters "KLM_1" plus "_1" give "KLM_1_1".
    for (const auto& c : cases)
        EXPECT_EQ(map.Map(c.name, 8), c.converted) << c.name;
    // Six calls leave five entries, because the repeated source name is answered from the map.
    EXPECT_EQ(map.GetCount(), 5u);
}

// The number's own width decides how much of the name survives: 5 characters before a one-digit
// number, 4 before a two-digit one, and 7 in all either way.
TEST(KtNameMap, TwoDigitSuffixesKeepTheLength)
{
    KtNameMap_ACADtoPenmark map;
    // The first source takes the plain name "GHIJKLM", which forces a number on each later source
    // that ends the same way.
    EXPECT_EQ(map.Map("0GHIJKLM", 8), "GHIJKLM");
    // "1_GHIJKLM" to "9_GHIJKLM" are different sources with the same last 7 characters, so they
    // use up the suffixes _1 to _9.
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(map.Map(std::to_string(k) + "_GHIJKLM", 8), "IJKLM_" + std::to_string(k));
    // "_10" leaves room for the last 4 characters.
    EXPECT_EQ(map.Map("A_GHIJKLM", 8), "JKLM_10");
    // The count goes on from 10 to 11 and does not start again for the shorter stem "JKLM".
    EXPECT_EQ(map.Map("B_GHIJKLM", 8), "JKLM_11");
}

// Find goes from source name to converted name, while HasValue looks only at the converted side.
// Mixing the two up would miss names that are already taken.
TEST(KtNameMap, FindHasValueAndBuffers)
{
    KtNameMap_ACADtoPenmark map;
    // The old content shows that the buffer form really overwrites what was there.
    char out[32] = "junk";
    // Room for 7 characters: the six letters of "shrubs" and the blank before them. The leading
    // blank is kept, not trimmed.
    map.Map("Trees and shrubs", out, 8);
    EXPECT_STREQ(out, " shrubs");
    EXPECT_EQ(map.Find("Trees and shrubs"), " shrubs");
    // A name that was never mapped comes back unchanged, so the result alone does not tell whether
    // an entry exists.
    EXPECT_EQ(map.Find("Unknown"), "Unknown");
    EXPECT_TRUE(map.HasValue(" shrubs"));
    // Converted names are compared with case, so " SHRUBS" counts as still free.
    EXPECT_FALSE(map.HasValue(" SHRUBS"));
    EXPECT_FALSE(map.HasValue("Trees and shrubs"));
    // Characters, not bytes: "Bäume" keeps its umlaut whole.
    EXPECT_EQ(map.Map("Große Bäume", 6), "Bäume");
}

TEST(KtNameMap, LongEmptyAndControlNames)
{
    KtNameMap_ACADtoPenmark map;
    // 1 + 9998 + 1 = 10000 characters. The two long names differ only in the first one, which the
    // cut removes, so they collide.
    const std::string longA = "A" + std::string(9998, 'x') + "Z";
    const std::string longB = "B" + std::string(9998, 'x') + "Z";
    const std::string first = map.Map(longA, 32);
    // Length 32 leaves 31 characters: 30 times x and the final Z.
    EXPECT_EQ(first, std::string(30, 'x') + "Z");
    const std::string second = map.Map(longB, 32);
    // The suffix takes 2 of the 31 places, so 29 characters of the source remain: 28 times x and
    // the Z.
    EXPECT_EQ(second, std::string(28, 'x') + "Z_1");
    EXPECT_EQ(second.size(), 31u);
    // An empty name never becomes an empty converted name.
    EXPECT_EQ(map.Map("", 32), "_1");
    // The empty source is an entry like others: asked again it gives the same "_1", not "_2".
    EXPECT_EQ(map.Map("", 32), "_1");
    // A name of only one character more than the room.
    EXPECT_EQ(map.Map("abc", 2), "c");

    // Control characters are dropped, not replaced by a blank: the tab in "Beds\t1" leaves
    // "Beds1". 0x7F goes as well, while the bytes of an umlaut stay. A name made only of control
    // characters becomes empty, so callers must expect an empty result.
    const struct {
        const char* in;
        const char* out;
    } controls[] = {
        {"Beds\t1", "Beds1"}, {"\x01\x02Path\x7F", "Path"}, {"Bäume\r\n", "Bäume"}, {"\x1F", ""}, {"Plain", "Plain"},
    };
    for (const auto& c : controls)
        EXPECT_EQ(CAD_AcadRemoveControls(c.in), c.out) << c.out;
    // Here the number is the count of characters itself, with no place taken off for an end as in
    // Map. 4 gives four characters, 0 gives none, and a count beyond the name's 5 characters gives
    // the whole name.
    EXPECT_EQ(CAD_AcadLastChars("Bäume", 4), "äume");
    EXPECT_EQ(CAD_AcadLastChars("Bäume", 0), "");
    EXPECT_EQ(CAD_AcadLastChars("Bäume", 9), "Bäume");
}

// The layer map is one shared map outside any object: it has to be created before Add works, and
// it lasts until it is destroyed. The steps below depend on each other in this order.
TEST(KtAcadLayerMap, CreateAddLookupDestroy)
{
    char out[16] = "junk";
    // A lookup without a map reports 0 and still empties the buffer, so "junk" cannot be taken for
    // a layer name.
    EXPECT_EQ(CAD_AcadLayerMapLookup("A", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(CAD_AcadLayerMapAdd("A", "A1", 1), 0); // no map
    CAD_AcadLayerMapCreate();
    EXPECT_EQ(CAD_AcadLayerMapAdd("A", "A1", 0), 1);
    // With 0 as the last argument an existing entry wins: the call returns 0 and "A1" stays, as
    // the next lookup shows.
    EXPECT_EQ(CAD_AcadLayerMapAdd("A", "A2", 0), 0);
    std::string value;
    EXPECT_EQ(CAD_AcadLayerMapLookup("A", value), 1);
    EXPECT_EQ(value, "A1");
    // With 1 as the last argument the entry is replaced, and the call reports success.
    EXPECT_EQ(CAD_AcadLayerMapAdd("A", "A2", 1), 1);
    EXPECT_EQ(CAD_AcadLayerMapLookup("A", out, sizeof out), 1);
    EXPECT_STREQ(out, "A2");
    // Keys are compared with case. The failed lookup also clears the "A2" left in the buffer by
    // the lookup before.
    EXPECT_EQ(CAD_AcadLayerMapLookup("a", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    CAD_AcadLayerMapDestroy();
    // The string form clears its output on failure too; value still held "A1" until here.
    EXPECT_EQ(CAD_AcadLayerMapLookup("A", value), 0);
    EXPECT_EQ(value, "");
    CAD_AcadLayerMapDestroy(); // twice is harmless
}

// Block names and line type names are both found by number. An unknown marker type returns false,
// while an unknown line type gives an empty string.
TEST(KtAcadNames, MarkerBlockNames)
{
    const struct {
        int type;
        const char* name;
    } cases[] = {
        {0, "CROSS"}, {1, "XMARK"}, {2, "BOX"}, {3, "DIAMOND"}, {4, "CIRCLE"}, {5, "FBOX"}, {6, "FDIAMOND"},
        {7, "FCIRCLE"}, {8, "OMEGA"}, {9, "HEMI"}, {10, "BREAK"}, {11, "MEDARROW"}, {12, "LONGARROW"},
        {13, "ARROW"}, {14, "SHORTARROW"}, {15, "CROSSHAIR"}, {17, "OPENARROW"}, {18, "SLASH"},
        {19, "BACKSLASH"}, {20, "HEXAGON"}, {21, "DETAIL"}, {22, "ROUND"},
    };
    for (const auto& c : cases) {
        char out[32] = "";
        EXPECT_TRUE(CAD_AcadMarkerBlockName(c.type, out, sizeof out)) << c.type;
        EXPECT_STREQ(out, c.name);
    }
    // 16 is a gap inside the range and 23 lies just past its end, so a check of the bounds alone
    // would not do. On failure the buffer keeps its old text, unlike the layer map lookup, which
    // empties it; callers have to test the result.
    for (const int type : {16, 23, -1, 1000}) {
        char out[32] = "as it was";
        EXPECT_FALSE(CAD_AcadMarkerBlockName(type, out, sizeof out)) << type;
        EXPECT_STREQ(out, "as it was");
    }
    // The position in this list is the line type's number: 0 to 8 are known, and 9 is the first
    // one outside.
    const char* lineTypes[] = {"CONTINUOUS", "HIDDEN", "DASHED", "CENTER", "PHANTOM", "DOT", "DASHDOT", "DIVIDE",
                               "BORDER"};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(CAD_AcadLineTypeName(k), lineTypes[k]);
    EXPECT_EQ(CAD_AcadLineTypeName(9), "");
}

// The base name starts after the last slash or backslash and ends before the first dot or
// underscore. The folder has to go first: in "dir.x\\simplex" the dot belongs to the folder and
// must not cut the name.
TEST(KtAcadNames, StyleBaseNamesAndFontFlags)
{
    const struct {
        const char* path;
        const char* base;
    } bases[] = {
        {"C:\\Fonts\\romans_x.shx", "romans"}, {"/usr/share/fonts/SWISSBI.shx", "SWISSBI"}, {"txt", "txt"},
        {"a.b_c", "a"}, {"dir.x\\simplex", "simplex"}, {"", ""},
    };
    for (const auto& b : bases)
        EXPECT_EQ(CAD_AcadStyleBaseName(b.path), b.base) << b.path;

    // The flags depend on the font-name map, so it must be filled before the cases run.
    CAD_TblInitFontMap();
    const struct {
        const char* path;
        int flags;
    } cases[] = {
        {"F:\\Fonts\\SWISSBI.shx", 3}, {"SWISSI.shx", 2}, {"SWISSB.shx", 1}, {"SWISSBO.shx", 1},
        {"SWISS.shx", 0}, {"swissbi.shx", 0}, {"ROMANS.shx", 0}, {"SWISSXBI.shx", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAD_AcadFontFlags(c.path), c.flags) << c.path;
    // Not a key of the font-name map: 0.
    auto& map = FontFileFaceMap();
    // The face is saved because the map is shared: the entry has to go back, or later users of the
    // map would miss SWISSBI.
    const std::string face = map["SWISSBI"];
    map.erase("SWISSBI");
    EXPECT_EQ(CAD_AcadFontFlags("SWISSBI.shx"), 0);
    map["SWISSBI"] = face;
    // With the entry back the same name gives 3 again, so it was the missing key and not the
    // spelling that gave 0.
    EXPECT_EQ(CAD_AcadFontFlags("SWISSBI.shx"), 3);
}

// Each test gets its own tables and an active drawing with no layers, the stock pens and a filled
// colour cache. Teardown takes this apart in reverse, so that no global state points to a deleted
// drawing.
class KtAcadDrawingTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        // The drawing's tables must exist before Layers() and Pens() are used, since both look
        // them up through this drawing.
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        // Removes the layers a new drawing starts with, so that the tests count from zero rows.
        Layers().ZeroContents();
        ASSERT_EQ(Pens().InitStock(), 1);
        CAD_InitAcadColorCache(1);
    }
    void TearDown() override
    {
        // Some tests create the layer map and leave it; destroying it here keeps their entries out
        // of the next test.
        CAD_AcadLayerMapDestroy();
        // The active pointer is cleared before the drawing is deleted, otherwise it would dangle.
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    KtTbl_LAYER& Layers() { return *dynamic_cast<KtTbl_LAYER*>(m_tables->GetTablePtr(kTblIdLayer, m_drawing.get())); }
    KtTbl_PEN& Pens() { return *dynamic_cast<KtTbl_PEN*>(m_tables->GetTablePtr(kTblIdPen, m_drawing.get())); }
    int AddLayer(const char* name) { return Layers().AddLAY(name, "", KtLayer::eLayerState(0), 1, 0, 0, 0); }
    // The property stores no colour or style of its own: both go into a pen, and the property
    // refers to that pen by the value Merge returns.
    KtProperty PropertyOf(int layer, int colour, int style)
    {
        KtProperty property;
        property.SetLayer(layer);
        property.SetPen(Pens().Merge(colour, 0, style));
        return property;
    }

    // Declared before the drawing, so that member destruction also releases the drawing first and
    // the tables after it.
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
};

// The return value is the number of layers the file needs, and count receives the rows in the
// table. They differ by one when no layer is named exactly "0", because the file needs that layer
// in any case: A and B give 3 and 2.
TEST_F(KtAcadDrawingTest, LayerCounts)
{
    // Starting at -1 shows that both outputs are written, even when the value is 0.
    int count = -1, first = -1;
    AddLayer("A");
    AddLayer("B");
    EXPECT_EQ(CAD_AcadLayerCount(m_drawing.get(), &count, &first), 3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, 0);
    Layers().ZeroContents();
    AddLayer("0");
    AddLayer("B");
    // The last argument may be null when the first layer is not wanted. Here "0" is among the two
    // rows, so nothing is added.
    EXPECT_EQ(CAD_AcadLayerCount(m_drawing.get(), &count, nullptr), 2);
    EXPECT_EQ(count, 2);
    // "0" found as the last row too, and "00" or " 0" are not it.
    Layers().ZeroContents();
    AddLayer("00");
    AddLayer(" 0");
    AddLayer("0");
    EXPECT_EQ(CAD_AcadLayerCount(m_drawing.get(), &count, nullptr), 3);
    EXPECT_EQ(count, 3);
    Layers().ZeroContents();
    AddLayer("00");
    AddLayer("Beds");
    // Two rows and no exact "0": 2 + 1 = 3.
    EXPECT_EQ(CAD_AcadLayerCount(m_drawing.get(), &count, nullptr), 3);
    Layers().ZeroContents();
    // An empty table still needs one layer in the file, the "0".
    EXPECT_EQ(CAD_AcadLayerCount(m_drawing.get(), &count, &first), 1);
    EXPECT_EQ(count, 0);
    // A new drawing's only layer is "1": the file's layer "0" comes on top.
    Layers().ResetContents();
    EXPECT_EQ(CAD_AcadLayerCount(m_drawing.get(), &count, &first), 2);
    EXPECT_EQ(count, 1);
}

TEST_F(KtAcadDrawingTest, EntityLayerColourAndLineType)
{
    const int beds = AddLayer("Beds");
    const int path = AddLayer("Path\x01Stone");
    ASSERT_NE(beds, Hv::kidNotInTable);
    ASSERT_NE(path, Hv::kidNotInTable);
    // The current layer is set to a real one, so that the row without a layer shows that "0" is
    // written and not the current layer.
    m_drawing->SetCurrentLayer(beds);

    // {layer handle, colour index, style, layer written, ACI, line type}.
    const struct {
        int layer;
        int colour;
        int style;
        const char* layerName;
        int aci;
        const char* lineType;
    } cases[] = {
        {beds, 1, 0, "Beds", 1, "CONTINUOUS"},
        {path, 2, 1, "PathStone", 5, "HIDDEN"},
        {Hv::kidNotInTable, 16, 8, "0", 10, "BORDER"},
        {beds, -1, -1, "Beds", 256, "BYLAYER"},
        {beds, 8, 4, "Beds", 9, "PHANTOM"},
    };
    for (const auto& c : cases) {
        KtAcadEntityProperties out;
        // False takes the layer name from the drawing's own table; the export's layer map is not
        // asked.
        CAD_AcadPropertyValues(m_drawing.get(), PropertyOf(c.layer, c.colour, c.style), false, out);
        EXPECT_EQ(out.layer, c.layerName);
        EXPECT_EQ(out.aci, c.aci) << c.layerName;
        EXPECT_EQ(out.lineType, c.lineType) << c.layerName;
    }
}

TEST_F(KtAcadDrawingTest, MappedLayerNamesStayWhole)
{
    const int beds = AddLayer("Beds");
    const int path = AddLayer("Path");
    // The map has to exist before the calls with true below, which take the layer name from it.
    CAD_AcadLayerMapCreate();
    // A numbered name of the export, longer than 31 characters.
    const std::string numbered = "Perennial_beds_along_the_south_wall_12";
    ASSERT_EQ(CAD_AcadLayerMapAdd("Beds", numbered, 0), 1);
    KtAcadEntityProperties out;
    CAD_AcadPropertyValues(m_drawing.get(), PropertyOf(beds, 1, 0), true, out);
    EXPECT_EQ(out.layer, numbered);
    // Not in the map: empty.
    CAD_AcadPropertyValues(m_drawing.get(), PropertyOf(path, 1, 0), true, out);
    // "Path" is a layer of the drawing, but with the map in use there is no fallback to the
    // table's name. As out is used again, this also shows that the earlier name is cleared.
    EXPECT_EQ(out.layer, "");
    // Into buffers: the whole name when the buffer holds it.
    char layer[64] = "", lineType[16] = "";
    int aci = -1;
    // Without an entity the layer comes out empty and the colour is set to 0, replacing the -1
    // from before.
    CAD_AcadEntityProperties(m_drawing.get(), nullptr, 1, layer, sizeof layer, &aci, lineType, sizeof lineType);
    EXPECT_STREQ(layer, "");
    EXPECT_EQ(aci, 0);
}

// The field keyword is recognised by its row in the operator table, not by a fixed word. A null
// name asks for any field; a given name is compared without regard to case.
TEST_F(KtAcadDrawingTest, FieldTags)
{
    KtTbl* operators = m_tables->GetTablePtr(kTblIdDBStringOperators, m_drawing.get());
    ASSERT_NE(operators, nullptr);
    const char* keywords[] = {"left", "right", "mid", "upper", "field"};
    // The table is emptied first so that the keywords land on rows 0 to 4 and "field" gets row 4,
    // the row the tag check reads.
    while (operators->GetCount() > 0)
        operators->DeleteRow(0);
    for (const char* k : keywords)
        operators->AddRow(new KtRow(k, k, nullptr, 0));
    ASSERT_EQ(operators->GetCount(), 5);

    const struct {
        const char* text;
        const char* name;
        bool has;
    } cases[] = {
        {"Bed <%field(Area)>", "Area", true},
        {"Bed <%field(Area)>", "AREA", true},
        {"Bed <%field(Area)>", "Width", false},
        {"Bed <%field(Area)>", nullptr, true},
        {"Bed <%field(Area)", nullptr, true},             // runs to the end
        {"\\<%field(Area)> and <%field(Width)>", "Width", true},
        {"\\<%field(Area)> and <%field(Width)>", "Area", false},
        {"\\<%field(Area)>", nullptr, false},              // escaped only
        {"<%field(Area)> then <b>", nullptr, false},       // the last tag counts
        {"<%upper(Area)>", nullptr, false},                // not row 4
        {"<field(Area)>", nullptr, false},
        {"<%field(Area>", nullptr, false},
        {"<%field()>", nullptr, false},
        {"<%field(abcdefghijklmnopqrstuvwxyz12345)>", nullptr, true},  // 31 characters
        {"<%field(abcdefghijklmnopqrstuvwxyz123456)>", nullptr, false}, // 32
        {"no tag", nullptr, false},
    };
    // Only the last tag that is not escaped decides, and its name must have 1 to 31 characters
    // within closed brackets. The closing "%>" side is more lenient: a tag may run to the end of
    // the text.
    for (const auto& c : cases)
        EXPECT_EQ(CAD_AcadTextHasFieldTag(m_drawing.get(), c.text, c.name), c.has) << c.text;
}

TEST_F(KtAcadDrawingTest, FontNamesToRows)
{
    auto* fonts = dynamic_cast<KtTbl_FONT*>(m_tables->GetTablePtr(kTblIdFont, m_drawing.get()));
    ASSERT_NE(fonts, nullptr);
    // An unknown font falls back to this row, under a western and an Asian code page alike.
    const int deflt = fonts->GetDefaultFont();
    EXPECT_EQ(CAD_AcadFontToIndex(m_drawing.get(), "NoSuchFontAnywhere"), deflt);
    // The code page is shared state: 932 counts as Asian and 1252 does not. The test puts 1252
    // back at its end so that later tests do not inherit the Asian rules.
    CAD_AcadSetCodePage(932);
    EXPECT_TRUE(CAD_AcadAsianCodePage());
    EXPECT_EQ(CAD_AcadFontToIndex(m_drawing.get(), "NoSuchFontAnywhere"), deflt);
    CAD_AcadSetCodePage(1252);
    EXPECT_FALSE(CAD_AcadAsianCodePage());

    // A vector font of the font-name map goes to its face's row; the face
    // name itself finds it too. "bigfont" is MS Mincho (written here as
    // its Unicode characters) only under an Asian code page.
    const int face = fonts->AddRow(new KtRow("Garden Sans", "Garden Sans"));
    const int mincho = fonts->AddRow(new KtRow("\uFF2D\uFF33 \u660E\u671D", "\uFF2D\uFF33 \u660E\u671D"));
    ASSERT_NE(face, Hv::kidNotInTable);
    ASSERT_NE(mincho, Hv::kidNotInTable);
    // If the new row were the default row, a failed lookup would give the same number and the
    // checks below would prove nothing.
    ASSERT_NE(face, deflt);
    // The lookup takes two steps: GARDENV leads to the face name, and the face name leads to the
    // row.
    FontFileFaceMap()["GARDENV"] = "Garden Sans";
    EXPECT_EQ(CAD_AcadFontToIndex(m_drawing.get(), "GARDENV"), face);
    EXPECT_EQ(CAD_AcadFontToIndex(m_drawing.get(), "Garden Sans"), face);
    EXPECT_NE(CAD_AcadFontToIndex(m_drawing.get(), "bigfont"), mincho);
    CAD_AcadSetCodePage(932);
    EXPECT_EQ(CAD_AcadFontToIndex(m_drawing.get(), "bigfont"), mincho);
    EXPECT_EQ(CAD_AcadFontToIndex(m_drawing.get(), "EXTFONT"), mincho);
    // The Asian code page only adds the big font names; ordinary vector fonts are still found
    // through the map.
    EXPECT_EQ(CAD_AcadFontToIndex(m_drawing.get(), "GARDENV"), face);
    CAD_AcadSetCodePage(1252);
    // The font-name map outlives the drawing, so the added key has to be removed by hand.
    FontFileFaceMap().erase("GARDENV");
}

} // namespace
