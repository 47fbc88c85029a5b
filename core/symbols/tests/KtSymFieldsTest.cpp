// The "Symbol Fields" rules: what several symbols share, how an edited list
// reaches each symbol, and which values dialog 94 accepts by field type.
#include <gtest/gtest.h>

#include "core/document/KtDwg.h"
#include "core/entities/KtField.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSymFields.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "core/tables/KtTblLayer.h"

namespace {

using List = KtSymFieldList;

struct MergeCase {
    const char* name;
    // What the symbols visited so far have in common. Each entry pairs a field's number with its
    // text, and entries are matched by that number, not by their place.
    List accumulated;
    std::string accumulatedLink;
    List symbol;
    std::string symbolLink;
    List expected;
    std::string expectedLink;
};

class KtSymFieldsMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(KtSymFieldsMerge, KeepsOnlyWhatBothHold)
{
    const MergeCase& c = GetParam();
    // Copies, because MergeSymFields changes the list and the link in place and the parameter is
    // const.
    List accumulated = c.accumulated;
    std::string link = c.accumulatedLink;
    MergeSymFields(accumulated, link, c.symbol, c.symbolLink);
    EXPECT_EQ(accumulated, c.expected);
    EXPECT_EQ(link, c.expectedLink);
}

// A field whose texts differ keeps its entry but loses its text: 2 with "b" and "c" becomes 2 with
// "". A field missing from the symbol is emptied in the same way, yet a symbol with no fields at
// all leaves the list untouched. The order is that of the accumulated list. Links that differ,
// even by case, become empty. The lambda supplies the test names, which may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, KtSymFieldsMerge,
    ::testing::Values(MergeCase{"SamePlaces", {{1, "a"}, {2, "b"}}, "x", {{1, "a"}, {2, "c"}}, "x",
                          {{1, "a"}, {2, ""}}, "x"},
        MergeCase{"OtherOrder", {{1, "a"}, {2, "b"}}, "x", {{2, "b"}, {1, "a"}}, "y", {{1, "a"}, {2, "b"}}, ""},
        MergeCase{"MissingField", {{1, "a"}, {3, "c"}}, "", {{1, "a"}}, "", {{1, "a"}, {3, ""}}, ""},
        MergeCase{"SymbolWithoutFieldsKeepsTheList", {{1, "a"}}, "", {}, "", {{1, "a"}}, ""},
        MergeCase{"CaseMatters", {{1, "Oak"}}, "L", {{1, "oak"}}, "l", {{1, ""}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ApplyCase {
    const char* name;
    List working;
    // The fields to change, where an empty text means removal. An entry that merging emptied
    // because the symbols differ would therefore delete that field from a symbol if it were passed
    // on here, so callers must hand over just the fields that were really edited.
    List edited;
    List expected;
};

class KtSymFieldsApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(KtSymFieldsApply, ReplacesRemovesOrAppends)
{
    const ApplyCase& c = GetParam();
    List working = c.working;
    std::string link = "old";
    // The final false says that the hyperlink was not edited, so "new" is ignored and the symbol
    // keeps its own link.
    ApplySymFields(working, link, c.edited, "new", false);
    EXPECT_EQ(working, c.expected);
    EXPECT_EQ(link, "old");
}

// A field is found by number wherever it stands and replaced in its place, so the order of the
// others survives. An empty text takes the entry out and closes the gap. A field the symbol lacks
// goes to the end, even with an empty text, as in the last case.
INSTANTIATE_TEST_SUITE_P(Cases, KtSymFieldsApply,
    ::testing::Values(ApplyCase{"Replaced", {{1, "a"}, {2, "b"}}, {{1, "z"}}, {{1, "z"}, {2, "b"}}},
        ApplyCase{"FoundElsewhere", {{2, "b"}, {1, "a"}}, {{1, "z"}}, {{2, "b"}, {1, "z"}}},
        ApplyCase{"EmptyRemovesWherever", {{2, "b"}, {3, "c"}, {1, "a"}}, {{1, ""}}, {{2, "b"}, {3, "c"}}},
        ApplyCase{"Appended", {{2, "b"}}, {{5, "e"}}, {{2, "b"}, {5, "e"}}},
        ApplyCase{"EmptyAbsentIsAppended", {}, {{4, ""}}, {{4, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KtSymFieldsApplyLink, AChangedHyperlinkIsTaken)
{
    // With no edited fields at all the link is still taken: it depends on its flag and not on the
    // list.
    List working;
    std::string link = "old";
    ApplySymFields(working, link, {}, "new", true);
    EXPECT_EQ(link, "new");
}

TEST(KtSymFieldsText, NamesAreCutAtCharactersAndTrimmedOfBlanks)
{
    EXPECT_EQ(KtSymCutChars(std::string(65, 'a'), 64), std::string(64, 'a'));
    // Two-byte characters count once and are never split.
    EXPECT_EQ(KtSymCutChars("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    // Spaces and tabs go from both ends, and a text of nothing but blanks becomes empty.
    EXPECT_EQ(KtSymTrim("  Gate \t"), "Gate");
    EXPECT_EQ(KtSymTrim(" \t "), "");
}

// ---- Dialog 94 ----------------------------------------------------------------------------

class KtSymFieldsDialog : public KtSlbFixture {
protected:
    // Defines a field in the drawing's field table and returns its number, which is not negative
    // on success. A length of 0 leaves the limit to the dialog's default.
    int AddField(const char* name, uint8_t type, uint8_t length = 0)
    {
        KtField field;
        field.type[0] = type;
        field.type[1] = length;
        // The cast is unchecked and relies on GetFieldPtr() pointing at a KtTbl_FIELD.
        return static_cast<KtTbl_FIELD*>(m_dwg->GetFieldPtr())->AddFLD(name, &field);
    }
    std::vector<std::string> TakeBoxes() { return Boxes(); }
};

struct ValueCase {
    const char* name;
    uint8_t type;
    const char* value;
    bool valid;
};

// The parameter comes in through WithParamInterface because the fixture already derives from a
// gtest Test; TestWithParam would bring in a second one.
class KtSymFieldsValue : public KtSymFieldsDialog, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(KtSymFieldsValue, IsCheckedByItsFieldsType)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(KtSymFieldValueValid(c.type, c.value), c.valid) << c.value;
}

// Strings take anything, while the other types must parse in their own notation, so a length may
// be written as 5' 6". An empty number is valid, which lets a field be left blank.
INSTANTIATE_TEST_SUITE_P(Cases, KtSymFieldsValue,
    ::testing::Values(ValueCase{"StringAnything", KtTbl_FIELD::kString, "abc", true},
        ValueCase{"NumberLetters", KtTbl_FIELD::kNumber, "abc", false},
        ValueCase{"NumberPlain", KtTbl_FIELD::kNumber, "12.5", true},
        ValueCase{"NumberEmpty", KtTbl_FIELD::kNumber, "", true},
        ValueCase{"LengthFeetInches", KtTbl_FIELD::kLength, "5' 6\"", true},
        ValueCase{"LengthLetters", KtTbl_FIELD::kLength, "tall", false},
        ValueCase{"AngleDegrees", KtTbl_FIELD::kAngle, "45", true},
        ValueCase{"AngleLetters", KtTbl_FIELD::kAngle, "xyz", false},
        ValueCase{"AreaNumber", KtTbl_FIELD::kArea, "12", true},
        ValueCase{"AreaLetters", KtTbl_FIELD::kArea, "big", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KtSymFieldsDialog, ANumberFieldRefusesLettersWith9501AndTheRowOpensAgain)
{
    AddField("Height", KtTbl_FIELD::kNumber);
    KtSymRecord record;
    record.name = "Oak";
    KtSymFieldsDlgModel dialog(m_dwg.get(), record, true);
    // Four fixed rows come first, from the symbol name in row 0 to the hyperlink in row 3, and the
    // drawing's fields follow. One field gives 4 + 1 = 5 rows, and Height is row 4.
    ASSERT_EQ(dialog.RowCount(), 5);
    EXPECT_EQ(dialog.Rows()[0].label, "SymbolName");
    EXPECT_EQ(dialog.Rows()[3].label, "Hyperlink");
    EXPECT_EQ(dialog.Rows()[4].limit, kSymFieldDefaultLength);
    dialog.SetValue(4, "abc");
    // A refused Ok() reports the row to edit again and writes no fields into the record, so the
    // same dialog can be corrected and accepted afterwards.
    const KtSymFieldsDlgModel::Accept accept = dialog.Ok(record);
    EXPECT_FALSE(accept.ok);
    EXPECT_EQ(accept.editRow, 4);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"abc is an invalid Number (Height)"}));
    EXPECT_TRUE(record.fields.empty());
    dialog.SetValue(4, "12");
    ASSERT_TRUE(dialog.Ok(record).ok);
    ASSERT_EQ(record.fields.size(), 1u);
    EXPECT_EQ(record.fields[0].text, "12");
    EXPECT_TRUE(record.fieldsChanged);
}

TEST_F(KtSymFieldsDialog, AnEmptyNameIsRefusedWith8681)
{
    KtSymRecord record;
    record.name = "Oak";
    KtSymFieldsDlgModel dialog(m_dwg.get(), record, true);
    // Blanks alone count as no name. The refusal points back at row 0, and the record keeps "Oak".
    dialog.SetValue(0, "   ");
    const KtSymFieldsDlgModel::Accept accept = dialog.Ok(record);
    EXPECT_FALSE(accept.ok);
    EXPECT_EQ(accept.editRow, 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Symbol Name required"}));
    EXPECT_EQ(record.name, "Oak");
}

TEST_F(KtSymFieldsDialog, ThreeHundredFieldsStoreMaxFieldsAndSay8589ForEachExtra)
{
    KtIni::SetIndex(kMaxFields, 256);
    // The drawing accepts all 300 fields although the limit is 256, because the limit holds for
    // each symbol's own list and not for the table.
    for (int i = 0; i < 300; ++i)
        ASSERT_GE(AddField(("F" + std::to_string(1000 + i)).c_str(), KtTbl_FIELD::kString, 8), 0);
    KtSymRecord record;
    record.name = "Oak";
    KtSymFieldsDlgModel dialog(m_dwg.get(), record, true);
    ASSERT_EQ(dialog.RowCount(), 304);
    for (int row = 4; row < 304; ++row)
        dialog.SetValue(row, "v");
    // Going over the limit does not refuse the dialog. The first 256 values fill the record, and
    // each of the remaining 300 - 256 = 44 is dropped with a message of its own.
    ASSERT_TRUE(dialog.Ok(record).ok);
    EXPECT_EQ(record.fields.size(), 256u);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 44u);
    EXPECT_EQ(boxes[0], "Maximum number of database fields (256) per entity exceeded!");
}

TEST_F(KtSymFieldsDialog, SeveralSymbolsTakeOnlyTheMarkedRowsAndNeverTheName)
{
    const int height = AddField("Height", KtTbl_FIELD::kString, 10);
    KtSymRecord record;
    record.name = "Multiple items selected";
    record.type = "";
    // The last argument is false when the dialog stands for several symbols. The name is then
    // locked, since one text would rename them all, and just the marked rows reach the record.
    KtSymFieldsDlgModel dialog(m_dwg.get(), record, false);
    EXPECT_FALSE(dialog.IsEditable(0, 1));
    EXPECT_TRUE(dialog.IsEditable(1, 1));
    // Column 1 holds the value; column 0 cannot be edited even in a row whose value can.
    EXPECT_FALSE(dialog.IsEditable(1, 0));
    EXPECT_EQ(dialog.Rows()[4].limit, 10);
    // A value typed marks its row; a click on a marked row's cell unmarks it.
    dialog.SetValue(2, "Deciduous");
    EXPECT_EQ(dialog.UpdateText(2), "1");
    dialog.SetValue(4, "30");
    // Typing "30" marked row 4 and this click unmarks it, so the text is left out of the record:
    // fields stays empty and fieldsChanged stays false.
    dialog.ToggleMark(4);
    EXPECT_EQ(dialog.UpdateText(4), "0");
    ASSERT_TRUE(dialog.Ok(record).ok);
    EXPECT_FALSE(record.nameChanged);
    // The type row was never touched, so its empty text is not taken as a wish to clear the type
    // of every symbol.
    EXPECT_FALSE(record.typeChanged);
    EXPECT_TRUE(record.descriptionChanged);
    EXPECT_EQ(record.description, "Deciduous");
    EXPECT_FALSE(record.fieldsChanged);
    EXPECT_TRUE(record.fields.empty());
    (void)height;
}

} // namespace
