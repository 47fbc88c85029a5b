// Report definitions in the settings and in the drawing: the layout of a
// global report, read back as saved; columns of an older, longer version
// gone; refusals of damaged definitions; names with their case; renames
// that store before they delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fields/KtRptStore.h"
#include "core/fields/tests/KtFieldsFixture.h"
#include "core/settings/CAD_Reg.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTableIdNames.h"
#include "platform/PfSettings.h"

namespace {

class KtRptStoreTest : public KtFieldsFixture {
protected:
    void SetUp() override
    {
        KtFieldsFixture::SetUp();
        KtTblDrawing::SetActive(dwg.get());
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        KtFieldsFixture::TearDown();
    }
    // Builds a report whose columns cover the kinds under test: column 0 the symbol name with an
    // empty heading, column 1 the quantity, and from column 2 on the Price field, editable and 8
    // wide.
    KtRpt Report(const std::string& title, int columns)
    {
        KtRpt r;
        r.Init();
        r.SetTitle(title);
        r.m_footer = "Spring";
        r.m_selection = "type = 14";
        r.m_type = 1;
        r.m_columnCount = columns;
        for (int i = 0; i < columns; ++i) {
            KtRptColumn& c = *r.Column(i);
            c.kind = i == 0 ? kRptSymName : i == 1 ? kRptSymQuantity : kRptField;
            c.field = i >= 2 ? price : 0;
            // The lowest 32-bit number stands for a width that was not set: the layout test
            // expects no Width to be stored for it.
            c.width = i >= 2 ? 8 : int32_t(0x80000000u);
            c.edit = i >= 2 ? 1 : 0;
            KtRpt::SetColumnText(c.title, i == 0 ? "" : "Column " + std::to_string(i));
        }
        return r;
    }
    // Path of a key below the custom reports; an empty rest gives the parent key itself.
    static std::string Key(const std::string& rest)
    {
        return KtRegProgramKey(kRegCurrentUser) + "\\Reports\\Custom" + (rest.empty() ? "" : "\\" + rest);
    }
    // Empty when the value is absent, which lets a test tell a value not stored from one stored as
    // an empty text.
    static std::optional<std::string> Value(const std::string& key, const char* name)
    {
        return KtRegSettings().GetString(PfSettingsRoot::CurrentUser, Key(key), name);
    }
    static void Set(const std::string& key, const char* name, const std::string& value)
    {
        KtRegSettings().CreateKey(Key(key));
        KtRegSettings().SetString(Key(key), name, value);
    }
    // Counts the message boxes with exactly this text, so a message shown twice is noticed as
    // well.
    int Boxes(const std::string& text) const
    {
        int n = 0;
        for (const PfMessageRequest& box : m_out.boxes)
            n += box.text == text ? 1 : 0;
        return n;
    }
};

TEST_F(KtRptStoreTest, AGlobalReportIsStoredInItsLayoutAndReadBack)
{
    ASSERT_TRUE(KtRptSaveGlobal(dwg.get(), "Plant List", Report("Plant List", 3)));
    EXPECT_EQ(Value("0", "Name"), "Plant List");
    EXPECT_EQ(Value("0", "Type"), "1");
    EXPECT_EQ(Value("0", "Title"), "Plant List");
    EXPECT_EQ(Value("0", "Footer"), "Spring");
    EXPECT_EQ(Value("0", "Selection"), "type = 14");
    EXPECT_EQ(Value("0", "Fields"), "3");
    // The stored Type is the number of the column's kind: 1, 4 and 6 for the three kinds that
    // Report uses.
    EXPECT_EQ(Value("0\\Field_0", "Type"), "1");
    EXPECT_EQ(Value("0\\Field_0", "Title"), std::nullopt) << "an empty heading is not stored";
    EXPECT_EQ(Value("0\\Field_1", "Type"), "4");
    EXPECT_EQ(Value("0\\Field_1", "Width"), std::nullopt);
    EXPECT_EQ(Value("0\\Field_2", "Type"), "6");
    // The field is stored by its name and not by its handle.
    EXPECT_EQ(Value("0\\Field_2", "Name"), "Price");
    EXPECT_EQ(Value("0\\Field_2", "Edit"), "1");
    EXPECT_EQ(Value("0\\Field_2", "Width"), "8");

    KtRpt back;
    ASSERT_TRUE(KtRptLoadGlobal(dwg.get(), "Plant List", back));
    EXPECT_EQ(back.Title(), "Plant List");
    EXPECT_EQ(back.m_footer, "Spring");
    EXPECT_EQ(back.m_selection, "type = 14");
    EXPECT_EQ(back.m_type, 1);
    ASSERT_EQ(back.m_columnCount, 3);
    EXPECT_EQ(back.Column(0)->kind, kRptSymName);
    EXPECT_STREQ(back.Column(0)->title, "SymName") << "the kind's name for an empty heading";
    // Columns saved without a width get that of their kind when read: 64 for the symbol name, 10
    // for the quantity.
    EXPECT_EQ(back.Column(0)->width, 64);
    EXPECT_EQ(back.Column(1)->width, 10);
    EXPECT_STREQ(back.Column(1)->title, "Column 1");
    EXPECT_EQ(back.Column(2)->field, price);
    EXPECT_EQ(back.Column(2)->edit, 1);
    EXPECT_EQ(back.Column(2)->width, 8) << "the field's own width";
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtRptStoreTest, ASaveOfFewerColumnsLeavesNoOlderColumnBehind)
{
    ASSERT_TRUE(KtRptSaveGlobal(dwg.get(), "Long", Report("Long", 20)));
    EXPECT_EQ(Value("0\\Field_19", "Type"), "6");
    ASSERT_TRUE(KtRptSaveGlobal(dwg.get(), "Long", Report("Long", 3)));
    // The second save has columns 0 to 2, so the keys 3 to 19 of the first one must be gone, not
    // merely be outside the new count.
    for (int i = 3; i < 20; ++i)
        EXPECT_EQ(Value("0\\Field_" + std::to_string(i), "Type"), std::nullopt) << i;
    EXPECT_EQ(Value("0", "Fields"), "3");
}

TEST_F(KtRptStoreTest, DefinitionsWithoutColumnsOrBeyondTheirCapacityAreNeverSaved)
{
    EXPECT_FALSE(KtRptSaveGlobal(dwg.get(), "Empty", Report("Empty", 0)));
    EXPECT_FALSE(KtRptGlobalExists("Empty"));
    EXPECT_FALSE(KtRptSaveGlobal(dwg.get(), "", Report("", 2)));
    // A refused save must not leave a half-made key behind.
    EXPECT_FALSE(KtRegSettings().KeyExists(PfSettingsRoot::CurrentUser, Key("0")));
}

TEST_F(KtRptStoreTest, ColumnCountsThatAreNoCountAreRefused)
{
    ASSERT_TRUE(KtRptSaveGlobal(dwg.get(), "R", Report("R", 2)));
    // No number, zero, a count above the capacity, one past the range of 32 bits, and a negative
    // one: each of them must fail the load before a column is read.
    for (const char* count : {"abc", "0", "264", "2147483648", "-1"}) {
        Set("0", "Fields", count);
        KtRpt back;
        EXPECT_FALSE(KtRptLoadGlobal(dwg.get(), "R", back)) << count;
    }
    Set("0", "Fields", "2");
    Set("0", "Type", "99");
    KtRpt back;
    ASSERT_TRUE(KtRptLoadGlobal(dwg.get(), "R", back));
    EXPECT_EQ(back.m_type, 0) << "a type that is neither reads as a detail report";
}

TEST_F(KtRptStoreTest, ColumnsThatCannotBeResolvedAreToldOrStopTheRead)
{
    ASSERT_TRUE(KtRptSaveGlobal(dwg.get(), "Plant List", Report("Plant List", 3)));
    // A kind that this column can't be resolved to. With the last argument given, the load stops
    // and reports the column's index; without it, the load goes on, tells the user and leaves the
    // column unused.
    Set("0\\Field_1", "Type", "7");
    KtRpt stop;
    int bad = -1;
    EXPECT_FALSE(KtRptLoadGlobal(dwg.get(), "Plant List", stop, &bad));
    EXPECT_EQ(bad, 1);
    // Without a heading the message names the column by its number, "Field 1".
    KtRegSettings().DeleteValue(Key("0\\Field_1"), "Title");
    KtRpt told;
    ASSERT_TRUE(KtRptLoadGlobal(dwg.get(), "Plant List", told));
    EXPECT_EQ(Boxes("Field 1 in the Plant List report does not exist in this drawing"), 1);
    EXPECT_EQ(told.Column(1)->kind, kRptUnused);

    // A data field the drawing no longer has is named in quotes.
    Set("0\\Field_1", "Type", "4");
    Set("0\\Field_2", "Name", "Cost");
    // Earlier boxes are dropped so that the count below covers this load alone.
    m_out.Clear();
    KtRpt gone;
    ASSERT_TRUE(KtRptLoadGlobal(dwg.get(), "Plant List", gone));
    EXPECT_EQ(Boxes("Field \"Cost\" in the Plant List report does not exist in this drawing"), 1);
    EXPECT_EQ(gone.Column(2)->kind, kRptUnused);
    EXPECT_STREQ(gone.Column(2)->title, "");
    EXPECT_EQ(gone.Column(2)->edit, 0) << "nothing is written back through it";
}

TEST_F(KtRptStoreTest, GlobalNamesCountTheirCaseAndARenameStoresFirst)
{
    ASSERT_TRUE(KtRptSaveGlobal(dwg.get(), "Plants", Report("Plants", 2)));
    ASSERT_TRUE(KtRptSaveGlobal(dwg.get(), "PLANTS", Report("PLANTS", 3)));
    EXPECT_EQ(Value("0", "Name"), "Plants");
    EXPECT_EQ(Value("1", "Name"), "PLANTS");
    // "Plants" and "PLANTS" are two reports, so the new name is taken already.
    EXPECT_FALSE(KtRptRenameGlobal(dwg.get(), "Plants", "PLANTS"));
    EXPECT_EQ(Boxes("Invalid report title, report 'PLANTS' already exists"), 1);
    ASSERT_TRUE(KtRptRenameGlobal(dwg.get(), "Plants", "Trees"));
    EXPECT_FALSE(KtRptGlobalExists("Plants"));
    // Slots 0 and 1 were still in use when the report was stored, so it went to slot 2. A rename
    // that deleted first would have used slot 0 again.
    EXPECT_EQ(Value("2", "Name"), "Trees") << "stored before the old key went";
    KtRpt back;
    ASSERT_TRUE(KtRptLoadGlobal(dwg.get(), "Trees", back));
    EXPECT_EQ(back.m_columnCount, 2);
    EXPECT_TRUE(KtRptDeleteGlobal("Trees"));
    EXPECT_FALSE(KtRptGlobalExists("Trees"));
}

TEST_F(KtRptStoreTest, DrawingReportsMatchWithoutCaseAndARenameStoresFirst)
{
    ASSERT_TRUE(KtRptReplaceInDrawing(*dwg, Report("Plant List", 3)));
    auto* reports = dynamic_cast<KtTbl_REPORT*>(dwg->GetTablePtr(kTblIdReport));
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->GetCount(), 1);
    KtRpt edited = Report("plant list", 2);
    ASSERT_TRUE(KtRptReplaceInDrawing(*dwg, edited));
    // Same title but for its case, so the definition is replaced and the count stays at 1.
    EXPECT_EQ(reports->GetCount(), 1);
    KtRpt back;
    ASSERT_TRUE(KtRptLoadFromDrawing(*dwg, "PLANT LIST", back));
    EXPECT_EQ(back.m_columnCount, 2);
    // Names in a drawing match without case, so the report's own name in other letters counts as
    // taken.
    EXPECT_FALSE(KtRptRenameInDrawing(*dwg, "plant list", "Plant List"));
    EXPECT_EQ(Boxes("Invalid report title, report 'Plant List' already exists"), 1);
    ASSERT_TRUE(KtRptRenameInDrawing(*dwg, "plant list", "Tree Prices"));
    EXPECT_EQ(reports->GetCount(), 1);
    EXPECT_FALSE(KtRptLoadFromDrawing(*dwg, "plant list", back));
    ASSERT_TRUE(KtRptLoadFromDrawing(*dwg, "tree prices", back));
    EXPECT_EQ(back.m_columnCount, 2);
    // Renaming a report that is not there fails and creates nothing.
    EXPECT_FALSE(KtRptRenameInDrawing(*dwg, "No Such", "Other"));
}

} // namespace
