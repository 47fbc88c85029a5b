// The procedures a dialog's combo boxes are subclassed with, over a box of
// their own: a typed character selects the item and tells the parent at
// once; the colour boxes take a press or Alt+Down for the palette picker,
// whose answer is selected and told by posted messages, and the box never
// drops its list; any other box, and the pen-colour box while "Show full
// palette" is clear, leaves the press to the box.
#include "core/dialogs/sheets/CAD_TableCombo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tables/KtTblPalette.h"

namespace {

// A box whose items keep their strings unless told otherwise; it notes
// what the procedure did to it.
class RecordingBox : public KtComboBoxSite {
public:
    int ControlId() const override { return id; }
    bool HasStrings() const override { return true; }
    // Counts data, while ItemString indexes texts unchecked with the same index, so a test has to
    // fill both vectors to the same length.
    int Count() const override { return int(data.size()); }
    int Selection() const override { return selection; }
    std::string ItemString(int index) const override { return texts[size_t(index)]; }
    intptr_t ItemData(int index) const override { return data[size_t(index)]; }
    // A posted selection is noted but does not move the current one, as a posted message has not
    // been handled yet when the procedure returns. A direct one takes effect at once. Keeping two
    // lists lets a test tell which way the procedure went.
    void Select(int index, bool posted) override
    {
        (posted ? postedSelections : selections).push_back(index);
        if (!posted)
            selection = index;
    }
    void NotifyParent(bool posted) override { ++(posted ? postedNotices : notices); }
    bool FullPaletteTicked() const override { return ticked; }
    void TakeFocus() override { focused = true; }
    // Shows no picker: it notes the colour and mode it was asked to start with and returns the
    // answer set beforehand.
    int32_t PickColor(int32_t start, bool penMode) override
    {
        picks.push_back({start, penMode});
        return answer;
    }

    int id = 0;
    std::vector<std::string> texts;
    std::vector<intptr_t> data;
    int selection = -1;
    bool ticked = false;
    // Left at this value, the box behaves as if the picker had been cancelled.
    int32_t answer = kComboNoColor;

    std::vector<int> selections, postedSelections;
    int notices = 0, postedNotices = 0;
    bool focused = false;
    struct Pick {
        int32_t start;
        bool penMode;
    };
    std::vector<Pick> picks;
};

// The item data differ from the indexes: "Solid" is at index 2 but holds 0. A procedure that
// selected by data instead of by index would therefore fail the cases that expect 2.
RecordingBox Styles(int selection)
{
    RecordingBox box;
    box.id = 2688;
    box.texts = {"By-Layer", "Dashed", "Solid", "Dotted", "Short Dash", "Center"};
    box.data = {-1, 1, 0, 2, 3, 4};
    box.selection = selection;
    return box;
}

struct CharCase {
    const char* name;
    KtComboProc proc;
    int selection;
    const char* typed;
    int selected; // -1: nothing happens
};

// The search begins after the selection and wraps. From 1, "S" finds "Solid" at 2. From 4, "s"
// passes "Center", goes round past "By-Layer" and "Dashed" and ends at 2, although "Short Dash" at
// 4 starts with S as well. With no selection it begins at 0, so "d" finds "Dashed" at 1.
const CharCase kChars[] = {
    {"NextStartingSo", KtComboProc::TypeAhead, 1, "S", 2},
    {"WrapsToTheFirst", KtComboProc::TypeAhead, 4, "s", 2},
    {"FromNoSelection", KtComboProc::TypeAhead, -1, "d", 1},
    {"LowerCaseMatchesUpper", KtComboProc::TypeAhead, 0, "c", 5},
    {"NoItemStartsSo", KtComboProc::TypeAhead, 2, "Q", -1},
    {"PaletteBoxesTypeAheadToo", KtComboProc::Palette, 1, "D", 3},
};

class ComboProcChar : public ::testing::TestWithParam<CharCase> {};

TEST_P(ComboProcChar, SelectsTheItemAndTellsTheParentAtOnce)
{
    const CharCase& c = GetParam();
    RecordingBox box = Styles(c.selection);
    const int handled = KtComboProcEvent(c.proc, box, KtComboEvent::Char, c.typed);
    // Without a match the event is reported as not handled, and the selection has to stay where it
    // was.
    if (c.selected < 0) {
        EXPECT_EQ(handled, 0);
        EXPECT_TRUE(box.selections.empty());
        EXPECT_EQ(box.notices, 0);
        EXPECT_EQ(box.selection, c.selection);
    } else {
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(box.selections, std::vector<int>{c.selected});
        EXPECT_EQ(box.notices, 1);
    }
    // Holds for both outcomes and both procedures: typing selects and tells directly, and even the
    // palette procedure opens no picker for a character.
    EXPECT_TRUE(box.postedSelections.empty());
    EXPECT_EQ(box.postedNotices, 0);
    EXPECT_TRUE(box.picks.empty());
}

INSTANTIATE_TEST_SUITE_P(Styles, ComboProcChar, ::testing::ValuesIn(kChars),
    [](const auto& info) { return std::string(info.param.name); });

// penMode is compared just for the cases that open the picker; in the others its value has no
// effect.
struct PressCase {
    const char* name;
    KtComboProc proc;
    int id;
    bool ticked;
    KtComboEvent event;
    bool opens;
    bool penMode;
};

// Opening depends on the procedure, the control and, for 2682, the tick. 3443 and the fill boxes
// open with the tick clear, 2688 stays shut with it set, and the type-ahead procedure leaves even
// 2683 and 3443 alone.
const PressCase kPresses[] = {
    {"PenColourTickedClick", KtComboProc::Palette, 2682, true, KtComboEvent::LeftDown, true, true},
    {"PenColourTickedDoubleClick", KtComboProc::Palette, 2682, true, KtComboEvent::LeftDoubleClick, true, true},
    {"PenColourTickedAltDown", KtComboProc::Palette, 2682, true, KtComboEvent::AltDown, true, true},
    {"PenColourClearDropsItsList", KtComboProc::Palette, 2682, false, KtComboEvent::LeftDown, false, false},
    {"PenColourClearAltDown", KtComboProc::Palette, 2682, false, KtComboEvent::AltDown, false, false},
    {"Colour3443Always", KtComboProc::Palette, 3443, false, KtComboEvent::LeftDown, true, true},
    {"FillSolid", KtComboProc::Palette, 2683, false, KtComboEvent::AltDown, true, false},
    {"FillGradient", KtComboProc::Palette, 3295, false, KtComboEvent::LeftDown, true, false},
    {"Fill3486", KtComboProc::Palette, 3486, false, KtComboEvent::LeftDown, true, false},
    {"Fill3532", KtComboProc::Palette, 3532, false, KtComboEvent::LeftDoubleClick, true, false},
    {"OtherBoxWithPaletteProc", KtComboProc::Palette, 2688, true, KtComboEvent::LeftDown, false, false},
    {"TypeAheadNeverPicks", KtComboProc::TypeAhead, 2683, true, KtComboEvent::LeftDown, false, false},
    {"TypeAheadAltDown", KtComboProc::TypeAhead, 3443, true, KtComboEvent::AltDown, false, false},
};

class ComboProcPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ComboProcPress, OpensThePickerOnlyForTheColourBoxes)
{
    const PressCase& c = GetParam();
    RecordingBox box;
    box.id = c.id;
    box.ticked = c.ticked;
    box.texts = {"a", "b", "c"};
    box.data = {1, 5, 9};
    box.selection = 1;
    box.answer = kComboNoColor;
    const int handled = KtComboProcEvent(c.proc, box, c.event);
    EXPECT_EQ(handled, c.opens ? 1 : 0);
    // Has to end the test on a mismatch, because picks[0] is read below and would be out of range
    // in an empty vector.
    ASSERT_EQ(box.picks.size(), c.opens ? 1u : 0u);
    // The box takes the focus exactly when the picker opens; a press left to the box must not move
    // it.
    EXPECT_EQ(box.focused, c.opens);
    if (!c.opens)
        return;
    EXPECT_EQ(box.picks[0].penMode, c.penMode);
    // Cancelled: the selection there was is posted again, nobody is told.
    EXPECT_EQ(box.postedSelections, std::vector<int>{1});
    EXPECT_EQ(box.postedNotices, 0);
    EXPECT_TRUE(box.selections.empty());
}

INSTANTIATE_TEST_SUITE_P(Boxes, ComboProcPress, ::testing::ValuesIn(kPresses),
    [](const auto& info) { return std::string(info.param.name); });

// The picker starts on the data of the selected item, 2. Its answer 40 is looked up in the data
// and found at index 3, and that index is what gets posted, not the colour.
TEST(ComboProcPicker, ThePenColourBoxStartsOnItsColourAndSelectsTheOneChosen)
{
    RecordingBox box;
    box.id = 2682;
    box.ticked = true;
    box.texts = {"By-Layer", "Red", "Green", "Palette 40"};
    box.data = {-1, 1, 2, 40};
    box.selection = 2;
    box.answer = 40;
    EXPECT_EQ(KtComboProcEvent(KtComboProc::Palette, box, KtComboEvent::AltDown), 1);
    ASSERT_EQ(box.picks.size(), 1u);
    EXPECT_EQ(box.picks[0].start, 2);
    EXPECT_EQ(box.postedSelections, std::vector<int>{3});
    EXPECT_EQ(box.postedNotices, 1);
    // Nothing may be selected or told directly here: both go by posted message, unlike type-ahead.
    EXPECT_TRUE(box.selections.empty());
    EXPECT_EQ(box.notices, 0);
}

// An answer that no item holds differs from a cancelled picker: a cancel posts the old selection
// again, while here nothing is posted at all. The tick is left clear, since 3443 opens without it.
TEST(ComboProcPicker, WithoutASelectionThePickerStartsOnNoColour)
{
    RecordingBox box;
    box.id = 3443;
    box.texts = {"Red"};
    box.data = {1};
    box.answer = 7; // no item holds it: nothing is selected
    EXPECT_EQ(KtComboProcEvent(KtComboProc::Palette, box, KtComboEvent::LeftDown), 1);
    ASSERT_EQ(box.picks.size(), 1u);
    EXPECT_EQ(box.picks[0].start, kComboNoColor);
    EXPECT_TRUE(box.postedSelections.empty());
    EXPECT_EQ(box.postedNotices, 0);
}

// Covers both conversions: the selected row becomes a colour index for the picker, and the answer
// becomes a row again before the items are searched. The expected index 2 is where row 90 stands.
TEST(ComboProcPicker, AFillBoxHoldsPaletteRowsAndThePickerColourIndexes)
{
    const int row = 37;
    const int colour = KtTbl_PALETTE::PALtoCOLOR(row);
    // A row equal to its own colour index would let the test pass without any conversion, so the
    // two must differ.
    ASSERT_NE(colour, row);
    const int chosen = 90;
    const int chosenColour = KtTbl_PALETTE::PALtoCOLOR(chosen);
    // The answer can be found again only if the colour maps back to the same row, so this is
    // established before the box is used.
    ASSERT_EQ(KtTbl_COLOR::COLORtoPAL(chosenColour), chosen);
    RecordingBox box;
    box.id = 2683;
    box.texts = {"x", "y", "z"};
    box.data = {5, row, chosen};
    box.selection = 1;
    box.answer = chosenColour;
    EXPECT_EQ(KtComboProcEvent(KtComboProc::Palette, box, KtComboEvent::LeftDown), 1);
    ASSERT_EQ(box.picks.size(), 1u);
    EXPECT_EQ(box.picks[0].start, colour);
    EXPECT_FALSE(box.picks[0].penMode);
    EXPECT_EQ(box.postedSelections, std::vector<int>{2});
    EXPECT_EQ(box.postedNotices, 1);
}

} // namespace
