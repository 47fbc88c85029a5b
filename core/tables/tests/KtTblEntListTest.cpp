// The tables with records of their own and the option tables: the entity
// lists and their record, the light record (byte for byte against the
// layout), the guides record while merging, scale row numbers with custom
// scales, which option rows drop-downs show, and the report of a row the
// program does not carry out.
#include "core/tables/KtTblEntList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/entities/KtDbList.h"
#include "core/render/KtLight.h"
#include "core/settings/KtRegKeyArray.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/CAD_Msg.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblOptions.h"
#include "core/tables/tests/KtTblDrawingFixture.h"
#include "core/tables/KtVar.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/records/KtGeGuides.h"
#include "platform/PfArchive.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// A drawing of tables with its own guides and add list.
class GuidesDrawing : public KtTblDrawing {
public:
    KtGeGuides* Guides() override { return &guides; }
    // Keeps the list that the entity-list table hands to the drawing, so a test can compare it
    // with row 0. The pointer is only borrowed.
    void SetAddList(KtDbList* list) override { addList = list; }
    KtGeGuides guides;
    KtDbList* addList = nullptr;
};

// Runs the shared fixture with GuidesDrawing as the drawing type, so m_drawing gives direct access
// to the guides and the add list. Record and Load pass a table's bytes through memory files, which
// lets tests compare them exactly or feed in handmade ones.
class KtTblEntListTest : public KtTblDrawingTest<GuidesDrawing> {
protected:
    KtTbl_ENTLIST& Lists() { return Table<KtTbl_ENTLIST>(kTblIdEntityList); }
    KtTbl_LIGHT& Lights() { return Table<KtTbl_LIGHT>(kTblIdLightSources); }
    static std::vector<uint8_t> Record(KtTbl& table)
    {
        KtMemFile file;
        KtSaveContext save(nullptr, &file);
        table.Save_CAD3D(save);
        // Flushed before the bytes are fetched, so that nothing written is still waiting in the
        // save context.
        save.Flush();
        return file.GetData();
    }
    // Feeds the bytes to the table as one whole record. The tests expect -1 from a record that was
    // read through, and a PfArchiveError from one that is cut short.
    static int Load(KtTbl& table, const std::vector<uint8_t>& bytes, uint32_t flags = 0)
    {
        KtMemFile file(bytes);
        KtLoad load(nullptr, &file, flags);
        // The record's length is the full size of the bytes, so a count or size larger than what
        // remains can be noticed by the reader.
        load.SetRecordLength(uint32_t(bytes.size()));
        return table.Load_CAD3D(load);
    }
    // The eight lights of a new drawing.
    void DefaultLights()
    {
        // The order of the AddLight calls fixes the rows that other tests rely on: the head lamp
        // is row 0, the ambient light row 1 and the points rows 2 to 7. SetColor then replaces the
        // white given to the constructor, which is why the records show 0x646464.
        auto head = std::make_unique<KtLight_Point>(AcGePoint3d(0, 0, 0), 0xFFFFFF, kLightSameColor,
            kLightSameColor, 1.0f, 0.0f, 0.0f, 1);
        head->SetColor(0x646464);
        Lights().AddLight("Head Lamp", std::move(head));
        auto ambient = std::make_unique<KtLight_Ambient>(0, 0);
        ambient->SetColor(0x4B4B4B);
        Lights().AddLight("Ambient", std::move(ambient));
        for (int i = 1; i <= 6; ++i) {
            auto point = std::make_unique<KtLight_Point>(AcGePoint3d(500, 500, 0), 0xFFFFFF, kLightSameColor,
                kLightSameColor, 1.0f, 0.0f, 0.0f, 0);
            point->m_state = 0;
            point->SetColor(0x646464);
            Lights().AddLight(("Point " + std::to_string(i)).c_str(), std::move(point));
        }
    }
};

// ---- Entity lists -----------------------------------------------------------------------

TEST_F(KtTblEntListTest, ANewDrawingHasItsMainAndStaticLists)
{
    ASSERT_EQ(Lists().Init(), 1);
    ASSERT_EQ(Lists().GetCount(), 2);
    EXPECT_EQ(Lists().GetRowName(0), "Main");
    EXPECT_EQ(Lists().GetRowName(1), "Static");
    ASSERT_NE(Lists().GetList(0), nullptr);
    EXPECT_EQ(Lists().GetList(0)->Kind(), kEntListMain);
    EXPECT_EQ(Lists().GetList(1)->Kind(), kEntListStatic);
    // Init also makes the main list the drawing's add list; it must be the very same object as row
    // 0, not a copy.
    EXPECT_EQ(m_drawing->addList, Lists().GetList(0));
    // A row past the end gives a null list instead of failing.
    EXPECT_EQ(Lists().GetList(2), nullptr);

    // "Main", its type and its empty list record, then the empty name; the
    // static list is never written.
    EXPECT_EQ(Record(Lists()), KtTestBytes().str("Main").u32(0).u32(0).str("").data);
}

TEST_F(KtTblEntListTest, ReadListsJoinTheirNamesakesOrBecomeRows)
{
    ASSERT_EQ(Lists().Init(), 1);
    const std::string longName(10000, 'n');
    // Starting from Main and Static, "MAIN" matches row 0 and adds nothing, "Trees" becomes row 2,
    // "Scratch" is dropped, and the long name becomes row 3, hence four rows. The empty name ends
    // the record.
    EXPECT_EQ(Load(Lists(), KtTestBytes()
                                .str("MAIN").u32(0).u32(0)         // row 0's list, whatever the case
                                .str("Trees").u32(5).u32(0)        // a new row of the stored type
                                .str("Scratch").u32(2).u32(0)      // a static list: read and dropped
                                .str(longName).u32(77).u32(0)      // a long name, an unknown type
                                .str("")
                                .data),
        -1);
    ASSERT_EQ(Lists().GetCount(), 4);
    EXPECT_EQ(Lists().GetRowName(2), "Trees");
    EXPECT_EQ(Lists().GetList(2)->Kind(), 5);
    EXPECT_EQ(Lists().GetList(3)->Kind(), 77);
    char name[kTblTextBuffer];
    // The 10000-character name comes back as its first 255 characters.
    Lists().GetRowName(3, name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(255, 'n'));
}

TEST_F(KtTblEntListTest, AnEntityOfAnUnknownKindIsSkippedAndTheListsAfterItRead)
{
    ASSERT_EQ(Lists().Init(), 1);
    // Main announces one entity of kind 9999 with a length of 3, followed by "abc". The reader has
    // to step over exactly those 3 bytes; one more or one less and "Trees" would be read from the
    // wrong place.
    EXPECT_EQ(Load(Lists(), KtTestBytes()
                                .str("Main").u32(0).u32(1).i32(9999).u32(3).raw("abc", 3)
                                .str("Trees").u32(5).u32(0)
                                .str("")
                                .data),
        -1);
    EXPECT_TRUE(Lists().GetList(0)->IsEmpty());
    ASSERT_EQ(Lists().GetCount(), 3);
    EXPECT_EQ(Lists().GetRowName(2), "Trees");
}

TEST_F(KtTblEntListTest, ACutShortListRecordThrows)
{
    ASSERT_EQ(Lists().Init(), 1);
    // The first record ends before the number of entities. The second announces 2147483648
    // entities with no bytes behind them. Both must throw rather than leave a half-read list that
    // looks complete.
    EXPECT_THROW(Load(Lists(), KtTestBytes().str("Main").u32(0).data), PfArchiveError);
    EXPECT_THROW(Load(Lists(), KtTestBytes().str("Main").u32(0).u32(1u << 31).data), PfArchiveError);
}

// ---- Lights -----------------------------------------------------------------------------

TEST_F(KtTblEntListTest, TheLightRecordFollowsItsLayout)
{
    DefaultLights();
    const std::vector<uint8_t> bytes = Record(Lights());
    // The count, six bytes for the ambient light, 38 for each point light.
    ASSERT_EQ(bytes.size(), 1u + 6 + 7 * 38);
    EXPECT_EQ(bytes[0], 8);
    const std::vector<uint8_t> head = KtTestBytes().u8(3).u8(1).u32(0x646464).f64(0).f64(0).f64(0).f64(1.0).data;
    // The ranges follow from those sizes: the head lamp is bytes 1 to 38, the ambient light 39 to
    // 44 and the first point 45 to 82. The last double is the falloff level 1.0, not the
    // coefficient 0 that the light holds.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + 39), head);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 39, bytes.begin() + 45), KtTestBytes().u8(0).u8(1).u32(0x4B4B4B).data);
    const std::vector<uint8_t> point1 = KtTestBytes().u8(3).u8(0).u32(0x646464).f64(500).f64(500).f64(0).f64(1.0).data;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 45, bytes.begin() + 83), point1);
}

TEST_F(KtTblEntListTest, ReadingTheLightRecordUpdatesTheLightsThereAre)
{
    DefaultLights();
    KtTestBytes b;
    // The count byte claims 255 entries for a table of 8 rows. Each entry begins with its kind,
    // and kinds 7 and 255 consist of that single byte, so the entries after them still line up.
    b.u8(255);
    b.u8(3).u8(0).u32(0x102030).f64(1).f64(2).f64(3).f64(0.5); // the head lamp
    b.u8(0).u8(0).u32(0x050505);                               // the ambient light
    b.u8(7);                                                   // an unknown kind: nothing more
    b.u8(255);                                                 // an empty row
    b.u8(3).u8(1).u32(1).f64(std::numeric_limits<double>::quiet_NaN()).f64(0).f64(0).f64(0); // NaN: kept
    for (int i = 5; i < 255; ++i)
        b.u8(255);
    const size_t before = m_out.boxes.size();
    EXPECT_EQ(Load(Lights(), b.data), -1);
    // One missing-row report for each of the 247 entries beyond the 8 rows.
    EXPECT_EQ(m_out.boxes.size(), before + 247);
    const auto* head = dynamic_cast<KtLight_Point*>(Lights().GetLight(0));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_state, 0u);
    // A loaded colour ends up as SetColor leaves it: the first colour is cleared and the value
    // goes to the others.
    EXPECT_EQ(head->m_colors[0], 0u);
    EXPECT_EQ(head->GetColor(), 0x102030u);
    EXPECT_DOUBLE_EQ(head->m_position.y, 2);
    EXPECT_NEAR(head->GetFalloffLevel(), 0.5, 1e-6);
    EXPECT_EQ(Lights().GetLight(1)->GetColor(), 0x050505u);
    EXPECT_EQ(Lights().GetLight(1)->m_state, 0u);
    const auto* fifth = dynamic_cast<KtLight_Point*>(Lights().GetLight(4));
    // Row 4 got the entry with the NaN. Its state changed from 0 to 1, but x stayed at 500, so a
    // bad coordinate does not cost the light the rest of its entry.
    EXPECT_EQ(fifth->m_state, 1u);
    EXPECT_DOUBLE_EQ(fifth->m_position.x, 500);

    // Two lights are announced, but the first, of kind 0, breaks off after its state byte, before
    // the colour.
    EXPECT_THROW(Load(Lights(), KtTestBytes().u8(2).u8(0).u8(1).data), PfArchiveError);
}

TEST_F(KtTblEntListTest, TheLightTableHoldsAtMostTwoHundredFiftyFiveLights)
{
    // The record stores the count in one byte, so 255 is the largest number it can hold. Equal
    // names are accepted; each call still gets a new row.
    for (int i = 0; i < kLightRowsMax; ++i)
        ASSERT_EQ(Lights().AddLight("L", std::make_unique<KtLight_Ambient>(0, 0)), i);
    // The refused light must leave the count at 255, or the count byte would wrap to 0 when saved.
    EXPECT_EQ(Lights().AddLight("L", std::make_unique<KtLight_Ambient>(0, 0)), Hv::kidNotInTable);
    EXPECT_EQ(Lights().GetCount(), kLightRowsMax);
    EXPECT_EQ(Record(Lights())[0], 255);
}

TEST(KtLightPoint, FallOffLevelsAndColours)
{
    KtLight_Point p(AcGePoint3d(), 0x111111, kLightSameColor, 0x222222, 1, 0, 0, 0);
    EXPECT_EQ(p.m_colors[1], 0x111111u);
    EXPECT_EQ(p.m_colors[2], 0x222222u);
    EXPECT_DOUBLE_EQ(p.GetFalloffLevel(), 1.0);
    p.SetFalloffLevel(0.25);
    // Level 0.25 becomes 10^(-6 * 0.25) = 10^-1.5, about 0.0316. The tolerance allows for
    // m_factors holding a float.
    EXPECT_NEAR(p.m_factors[2], std::pow(10.0, -1.5), 1e-7);
    EXPECT_NEAR(p.GetFalloffLevel(), 0.25, 1e-6);
    p.SetFalloffLevel(1.0);
    EXPECT_EQ(p.m_factors[2], 0.0f);
}

TEST(KtLightPoint, FalloffLevelsReadBackFromTheirCoefficients)
{
    // level -> coefficient 10^(-6 level), 0 for level 1; a coefficient
    // below 1e-6 reads as level 1.
    struct Case {
        double level;
        float coefficient;
        double readBack;
    } const cases[] = {
        {0.0, 1.0f, 0.0},
        {0.5, 0.001f, 0.5},
        {1.0, 0.0f, 1.0},
        {1.0 / 3, 0.01f, 1.0 / 3},
    };
    for (const Case& c : cases) {
        // The coefficient starts at 0.25, which none of these cases expects, so a SetFalloffLevel
        // that did nothing would be caught.
        KtLight_Point p(AcGePoint3d(), 0, kLightSameColor, kLightSameColor, 1, 0, 0.25f, 0);
        p.SetFalloffLevel(c.level);
        EXPECT_EQ(p.m_factors[2], c.coefficient) << c.level;
        EXPECT_NEAR(p.GetFalloffLevel(), c.readBack, 1e-7) << c.level;
    }
    // The level of a stored coefficient is worked out in single precision,
    // so 0.001 reads back as exactly one half.
    KtLight_Point half(AcGePoint3d(), 0, kLightSameColor, kLightSameColor, 1, 0, 0.001f, 0);
    EXPECT_EQ(half.GetFalloffLevel(), 0.5);
    // The negative value matters because it has no logarithm; it must be caught by the lower limit
    // before the level is worked out.
    for (float tiny : {5e-7f, -5e-7f, 0.0f}) {
        KtLight_Point p(AcGePoint3d(), 0, kLightSameColor, kLightSameColor, 1, 0, tiny, 0);
        EXPECT_EQ(p.GetFalloffLevel(), 1.0) << tiny;
    }
    // Levels outside 0 to 1 are taken at their nearer end, so no level
    // stores an infinite coefficient; one that is no number changes nothing.
    const struct {
        double level;
        float coefficient;
    } outside[] = {{-1e300, 1.0f}, {-7, 1.0f}, {2, 0.0f}, {std::numeric_limits<double>::infinity(), 0.0f},
        {std::numeric_limits<double>::quiet_NaN(), 0.25f}};
    for (const auto& c : outside) {
        // Here 0.25 is also the expected result of the NaN case, showing that the old coefficient
        // was kept.
        KtLight_Point p(AcGePoint3d(), 0, kLightSameColor, kLightSameColor, 1, 0, 0.25f, 0);
        p.SetFalloffLevel(c.level);
        EXPECT_EQ(p.m_factors[2], c.coefficient) << c.level;
    }
    KtLight_Point justAbove(AcGePoint3d(), 0, kLightSameColor, kLightSameColor, 1, 0, 2e-6f, 0);
    // Just above the limit the formula applies again: -log10(2e-6) / 6 is about 0.95, not 1.
    EXPECT_NEAR(justAbove.GetFalloffLevel(), -std::log10(2e-6) / 6, 1e-6);
}

TEST(KtLightPoint, ColoursTypesAndSetColor)
{
    KtLight_Point white(AcGePoint3d(), 0xFFFFFF, kLightSameColor, kLightSameColor, 1, 0, 0, 0);
    EXPECT_EQ(white.m_colors[0], 0xFFFFFFu);
    EXPECT_EQ(white.m_colors[1], 0xFFFFFFu);
    EXPECT_EQ(white.m_colors[2], 0xFFFFFFu);
    // The third colour follows the second, not the first.
    KtLight_Point own(AcGePoint3d(), 0x010101, 0x020202, kLightSameColor, 1, 0, 0, 0);
    EXPECT_EQ(own.m_colors[2], 0x020202u);
    // On a point light SetColor clears the first colour and writes the second and third, and
    // GetColor reads the value back from those. The ambient light below keeps its colour in the
    // first instead, so code that reads m_colors directly has to know the kind of light.
    own.SetColor(0x123456);
    EXPECT_EQ(own.m_colors[0], 0u);
    EXPECT_EQ(own.m_colors[1], 0x123456u);
    EXPECT_EQ(own.m_colors[2], 0x123456u);
    EXPECT_EQ(own.GetColor(), 0x123456u);
    EXPECT_EQ(own.Type(), 3);

    KtLight_Ambient ambient(0x303030, 0);
    EXPECT_EQ(ambient.Type(), 0);
    EXPECT_EQ(ambient.m_colors[1], 0u);
    EXPECT_EQ(ambient.m_colors[2], 0u);
    ambient.SetColor(0x404040);
    EXPECT_EQ(ambient.GetColor(), 0x404040u);
    EXPECT_EQ(ambient.m_colors[0], 0x404040u);
}

TEST_F(KtTblEntListTest, FalloffLevelOneSavesAndLoadsAsCoefficientZero)
{
    DefaultLights();
    auto* head = dynamic_cast<KtLight_Point*>(Lights().GetLight(0));
    ASSERT_NE(head, nullptr);
    // A coefficient below the 1e-6 limit counts as level 1, so the record cannot preserve it: 5e-7
    // goes out as 1.0 and comes back as 0.
    head->m_factors[2] = 5e-7f;
    const std::vector<uint8_t> bytes = Record(Lights());
    double level = 0;
    // The head lamp's level lies behind the count (1), its kind, state and colour (6) and three
    // position doubles (24), at byte 31. It is copied out because that offset is not aligned for a
    // double.
    std::memcpy(&level, &bytes[1 + 6 + 24], 8);
    EXPECT_EQ(level, 1.0);
    // Changed before loading, so that the 0 expected below can only come from the record.
    head->m_factors[2] = 0.5f;
    EXPECT_EQ(Load(Lights(), bytes), -1);
    EXPECT_EQ(head->m_factors[2], 0.0f);
}

// ---- Guides -----------------------------------------------------------------------------

TEST_F(KtTblEntListTest, GuidesAreKeptWhenMergingAndRefuseHugeCounts)
{
    auto& guides = Table<KtTbl_GUIDES>(kTblIdGuidelines);
    // A drawing without guides writes no bytes at all, not even zero counts.
    EXPECT_TRUE(Record(guides).empty());
    m_drawing->guides.AddCircle(AcGePoint3d(1, 2, 0), 3);
    const std::vector<uint8_t> bytes = Record(guides);
    // Two counts come first, here 0 and 1, then the circle as x, y and radius. The z of its centre
    // is not stored.
    EXPECT_EQ(bytes, KtTestBytes().i32(0).i32(1).f64(1).f64(2).f64(3).data);

    GuidesDrawing other;
    m_tables->CreateDrawingTables(other);
    auto* theirs = dynamic_cast<KtTbl_GUIDES*>(m_tables->GetTablePtr(kTblIdGuidelines, &other));
    ASSERT_NE(theirs, nullptr);
    // A merge reports the same -1 as a normal load but adds nothing, so the drawing keeps its own
    // guides. The second load, without the flag, shows that the same bytes do carry a circle.
    EXPECT_EQ(Load(*theirs, bytes, KtLoad::kLoadMerge), -1);
    EXPECT_EQ(other.guides.CircleCount(), 0);
    EXPECT_EQ(Load(*theirs, bytes), -1);
    EXPECT_EQ(other.guides.CircleCount(), 1);

    // The first count is negative when read as a signed number. The next one is the largest
    // positive int with only 8 bytes behind it. Both must be refused before guides are read for
    // them.
    EXPECT_THROW(Load(*theirs, KtTestBytes().i32(int32_t(0x80000000u)).data), PfArchiveError);
    EXPECT_THROW(Load(*theirs, KtTestBytes().i32(0x7FFFFFFF).f64(0).data), PfArchiveError);
}

// ---- Scales -------------------------------------------------------------------------------

class ListSink : public KtTblListSink {
public:
    void ResetContent() override { items.clear(); }
    // Answers the new item's index, which SetItemData then uses to attach the row number, so both
    // end up in the same pair.
    int AddItem(const std::string& text) override
    {
        items.push_back({text, 0});
        return int(items.size()) - 1;
    }
    void SetItemData(int index, intptr_t value) override { items[size_t(index)].second = value; }
    void SetCurSel(int index) override { selected = index; }
    void SetRedraw(bool) override {}
    void Invalidate() override {}
    void ClearSelections() override {}
    void SetSel(int) override {}
    std::vector<std::pair<std::string, intptr_t>> items;
    int selected = -1;
};

TEST_F(KtTblEntListTest, CustomScalesTakeTheNumbersAfterRowZero)
{
    KtRegKeyArray custom("Scales\\Custom", 1024);
    ASSERT_NE(custom.Add("Mine 1:7"), KtRegKeyArray::kNone);
    ASSERT_NE(custom.Add("Mine 1:9"), KtRegKeyArray::kNone);
    // Two custom scales are slipped in after row 0. Numbers 1 and 2 now mean the custom ones, and
    // a standard row n from 1 upwards is reached as n + 2.
    m_tables->SetCustomScales(2);
    auto& scales = Table<KtTbl_SCALE>(kTblIdDrawingScale);
    ASSERT_GT(scales.GetCount(), 2);
    // The standard rows by their own names.
    const std::string row0 = scales.GetRowPtr(0)->Name();
    const std::string row1 = scales.GetRowPtr(1)->Name();
    EXPECT_EQ(scales.GetRowName(0), row0);
    EXPECT_EQ(scales.GetRowName(1), "Mine 1:7");
    EXPECT_EQ(scales.GetRowName(2), "Mine 1:9");
    EXPECT_EQ(scales.GetRowName(3), row1);
    char text[64] = "x";
    EXPECT_EQ(scales.GetRowName(-1, text, sizeof text), 0);

    // Each scale row number once, in order, named as above.
    ListSink combo;
    EXPECT_TRUE(scales.FillCombo(&combo, 2, kFillCombo));
    // GetCount covers only the standard rows, so the drop-down holds two more items than it says.
    ASSERT_EQ(int(combo.items.size()), scales.GetCount() + 2);
    std::set<intptr_t> numbers;
    for (size_t i = 0; i < combo.items.size(); ++i) {
        EXPECT_EQ(combo.items[i].second, intptr_t(i));
        EXPECT_EQ(combo.items[i].first, scales.GetRowName(int(i)));
        numbers.insert(combo.items[i].second);
    }
    // A set drops repeats, so equal sizes mean that no row number was given to two items.
    EXPECT_EQ(numbers.size(), combo.items.size());
    EXPECT_EQ(combo.selected, 2);
}

// ---- Drop-down visibility ------------------------------------------------------------------

TEST_F(KtTblEntListTest, OptionRowsShownByTheKindOfProgram)
{
    auto& snap = Table<KtTbl_SNAP>(kTblIdSnap);
    auto& lock = Table<KtTbl_LOCK>(kTblIdLock);
    auto& types = Table<KtTbl_ETI>(kTblIdEntityTypes);
    struct Case {
        KtTbl* table;
        int row;
        int in2d;
        int in3d;
    };
    // Each case gives the table, the row, and whether a 2D and then a 3D program shows it. Snap
    // row 5 is for 2D only and row 14 for 3D only. Numbers outside a table, such as snap rows -1
    // and 16, must answer 0 rather than fail.
    const Case cases[] = {{&snap, 0, 1, 1}, {&snap, 5, 1, 0}, {&snap, 6, 1, 0}, {&snap, 7, 1, 1},
        {&snap, 8, 1, 0}, {&snap, 14, 0, 1}, {&snap, 15, 1, 0}, {&snap, 16, 0, 0}, {&snap, -1, 0, 0},
        {&lock, 0, 1, 1}, {&lock, 3, 0, 1}, {&lock, 5, 1, 1}, {&types, -1, 0, 0}, {&types, 0, 0, 0},
        {&types, 1, 1, 1}, {&types, 9, 1, 0}, {&types, 14, 1, 1}, {&types, 15, 1, 0}, {&types, 20, 0, 0},
        {&types, 21, 0, 1}, {&types, 28, 0, 0}, {&types, 29, 0, 1}, {&types, 31, 0, 0}, {&types, 35, 0, 1},
        {&types, 36, 0, 0}};
    for (const Case& c : cases) {
        // The same table object is asked twice with different flags, so the answer has to be
        // worked out at each call and not remembered.
        m_app.flags = 0;
        EXPECT_EQ(c.table->IsComboRowVisible(c.row), c.in2d) << c.table->GetTable() << " row " << c.row;
        m_app.flags = CAF_3D;
        EXPECT_EQ(c.table->IsComboRowVisible(c.row), c.in3d) << c.table->GetTable() << " row " << c.row;
    }
    // A 2D program shows "Z-axis" on the isometric grids of the active drawing.
    m_app.flags = 0;
    // The grid type comes from the active drawing, so the drawing must be made active before its
    // variable has any effect. Lock row 3 is then shown for grid types 2, 3 and 4 only.
    KtTblDrawing::SetActive(m_drawing.get());
    for (int grid : {0, 1, 2, 3, 4, 5}) {
        m_drawing->Variables().GridType = grid;
        EXPECT_EQ(lock.IsComboRowVisible(3), grid >= 2 && grid <= 4 ? 1 : 0) << grid;
    }
}

TEST_F(KtTblEntListTest, ARowNotCarriedOutIsReported)
{
    // The message takes its words from the tables: row 1 of the lights supplies "Ambient", so the
    // lights have to exist first.
    DefaultLights();
    CAD_MsgBadTableRow(m_drawing.get(), kTblIdLightSources, 1);
    // Stops here when nothing was reported, since back() on an empty list is undefined.
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text,
        "Operation 'Ambient' in table 'Light Sources' not operational (reserved for future use).");
}

} // namespace
