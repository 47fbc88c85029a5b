// The property grid: insertion and alphabetical order, value texts by type,
// visibility and scrolling limits, and when notifications 100 and 101 reach
// the parent.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "util/dialogs/CFlatControls.h"
#include "util/dialogs/CPropertyEditor.h"
#include "util/dialogs/tests/WxTestApp.h"

namespace {

// One notification copied by value, so that a test can still look at it after the event object is
// gone.
struct Notified {
    int code;
    long category, property;
    std::string value;
};

// A new frame and grid are built for each test, so indices start at 0 again and seen holds just
// what that test caused, in order of arrival.
class PropertyGrid : public testing::Test {
protected:
    void SetUp() override
    {
        // The height is 26 + 5 * 22 + 40 = 176: the button strip, five rows of 22, and 40 pixels
        // to spare below the grid.
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(400, 26 + 5 * 22 + 40));
        grid = new CPropertyEditor;
        // A failure here ends SetUp and gtest then leaves out the test body, but TearDown still
        // runs, so frame must be set before this line.
        ASSERT_TRUE(grid->CreateEx(0, 0, wxRect(0, 0, 300, 26 + 5 * 22), frame, 12346));
        // Bound on the frame and not on the grid: a notification counts only once it has reached
        // the parent.
        frame->Bind(EVT_PROPERTY_NOTIFY, [this](CPropertyNotifyEvent& e) {
            seen.push_back({e.m_code, e.m_category, e.m_property, e.m_value});
        });
        frame->Show();
        WxTestYield();
        // A wxFrame stretches its only child over its whole client area when it is sized. The grid
        // is put back to five rows here, or the scroll limit of 6 tested below would not hold.
        grid->SetSize(0, 0, 300, 26 + 5 * 22);
    }
    void TearDown() override
    {
        // The frame owns the grid as its child window, so the grid goes with it. Destroy may put
        // off deleting a top level window, hence the events run afterwards.
        frame->Destroy();
        WxTestYield();
    }
    wxFrame* frame = nullptr;
    CPropertyEditor* grid = nullptr;
    std::vector<Notified> seen;
};

TEST_F(PropertyGrid, NamesSortWithoutCaseAndEqualNamesGoFirst)
{
    // The returned index is what later calls take as their category argument; -1 as position
    // appends.
    const long c = grid->InsertCategory(-1, "Quote", 2, 2);
    EXPECT_EQ(grid->InsertProperty(c, -1, "beta", "1"), 0);
    EXPECT_EQ(grid->InsertProperty(c, -1, "Alpha", "2"), 1);
    EXPECT_EQ(grid->InsertProperty(c, -1, "alpha", "3"), 2);
    // The list grows as beta; Alpha, beta; alpha, Alpha, beta. "alpha" equals "Alpha" when case is
    // ignored and still lands in front of it, so a newcomer goes before its equals. The indices
    // returned above follow insertion and not this order.
    EXPECT_EQ(grid->AlphabeticalNames(), (std::vector<std::string>{"alpha", "Alpha", "beta"}));
    // There is only one category, so index 5 names none and the insertion answers -1.
    EXPECT_EQ(grid->InsertProperty(5, -1, "none", ""), -1);
    // Inserted before index 0: the others keep their values, found by position.
    EXPECT_EQ(grid->InsertProperty(c, 0, "first", "0"), 0);
    std::string v;
    // "first" has taken index 0 and pushed "beta" from 0 to 1, where its value "1" must be found.
    grid->GetPropertyValue(c, 1, v);
    EXPECT_EQ(v, "1");
    // Preset, so that a string left alone can be told from one that was emptied: index 9 does not
    // exist and must not touch it.
    v = "unchanged";
    grid->GetPropertyValue(c, 9, v);
    EXPECT_EQ(v, "unchanged");
}

TEST_F(PropertyGrid, ValuesShowByType)
{
    const long c = grid->InsertCategory(-1, "Quote", 2, 2);
    // The values go in as plain text and the types are set afterwards, so the stored text "maybe"
    // has to be read as a yes/no value, which comes out as "No".
    grid->InsertProperty(c, -1, "Accepted", "maybe");
    grid->InsertProperty(c, -1, "Date", "text");
    // A null value is allowed and reads back as "<None>", unlike an empty string.
    grid->InsertProperty(c, -1, "Plain", nullptr);
    grid->SetPropertyType(c, 0, kPropYesNo);
    grid->SetPropertyType(c, 1, kPropDate);
    std::string v;
    grid->GetPropertyValue(c, 0, v);
    EXPECT_EQ(v, "No");
    grid->SetPropertyValue(c, 0, true);
    grid->GetPropertyValue(c, 0, v);
    EXPECT_EQ(v, "Yes");
    const wxDateTime day(24, wxDateTime::Dec, 2026);
    grid->SetPropertyValue(c, 1, day);
    grid->GetPropertyValue(c, 1, v);
    // The expected text comes from FormatDate as well, because its form follows the locale; a
    // literal would tie the test to one.
    EXPECT_EQ(v, day.FormatDate().ToStdString());
    grid->GetPropertyValue(c, 2, v);
    EXPECT_EQ(v, "<None>");
}

TEST_F(PropertyGrid, HiddenAndCollapsedRowsTakeNoSpaceAndScrollingStops)
{
    const long c = grid->InsertCategory(-1, "A", 2, 2);
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Nine properties and the category's own row make the ten visible rows counted next.
    for (int i = 0; i < 9; ++i)
        grid->InsertProperty(c, -1, "p" + std::to_string(i), "");
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_EQ(grid->CountVisible(), 10u);
    // A client of 26 + 5 rows scrolls to 10 - 5 + 1 = 6 at most.
    wxScrollWinEvent bottom(wxEVT_SCROLLWIN_BOTTOM, 0, wxVERTICAL);
    // The scroll event is built by hand and given straight to the handler, so the result does not
    // depend on a scroll bar being shown or moved.
    grid->GetEventHandler()->ProcessEvent(bottom);
    EXPECT_EQ(grid->GetScrollPosition(), 6);
    wxScrollWinEvent top(wxEVT_SCROLLWIN_TOP, 0, wxVERTICAL);
    grid->GetEventHandler()->ProcessEvent(top);
    EXPECT_EQ(grid->GetScrollPosition(), 0);

    grid->ShowProperty(c, 3, false);
    // An index that does not exist answers like a hidden property, so a caller need not check the
    // range first.
    EXPECT_FALSE(grid->IsVisible(c, 3));
    EXPECT_FALSE(grid->IsVisible(c, 99));
    // One of ten rows is hidden, which leaves 9 to paint.
    EXPECT_EQ(grid->CountVisible(), 9u);
    EXPECT_EQ(grid->Count(), 10u); // hidden ones count here
    grid->SetCategorized(false);
    // Without categories the header row goes too: 9 properties less the hidden one are 8.
    EXPECT_EQ(grid->CountVisible(), 8u);
}

TEST_F(PropertyGrid, YesNoReportsAtOnceTextOnlyWhenTheEditorCloses)
{
    const long c = grid->InsertCategory(-1, "Quote", 2, 2);
    grid->InsertProperty(c, -1, "Accepted", "");
    grid->InsertProperty(c, -1, "Name", "old");
    grid->SetPropertyType(c, 0, kPropYesNo);

    grid->BeginEdit(c, 0);
    // The editor's child windows are found by id: 102 is the choice of a yes/no property, 100 the
    // text field of a plain one.
    auto* choice = dynamic_cast<CFlatComboBox*>(grid->FindWindow(102));
    ASSERT_NE(choice, nullptr);
    // The stored value is the empty string, which a yes/no property shows as "No".
    EXPECT_EQ(choice->GetStringSelection(), "No");
    choice->Choose(0); // "Yes", as the user picks it from the list
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, kPropertyChanged);
    EXPECT_EQ(seen[0].property, 0);
    EXPECT_EQ(seen[0].value, "Yes");

    // Cleared before the next BeginEdit, so that the check for an empty list further down also
    // proves that leaving the choice does not report its value again.
    seen.clear();
    grid->BeginEdit(c, 1);
    auto* edit = dynamic_cast<wxTextCtrl*>(grid->FindWindow(100));
    ASSERT_NE(edit, nullptr);
    edit->SetValue("new name");
    EXPECT_TRUE(seen.empty()); // typing reports nothing yet
    // Update closes the open editor, and the typed text is reported at that moment.
    grid->Update();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, kPropertyChanged);
    EXPECT_EQ(seen[0].property, 1);
    EXPECT_EQ(seen[0].value, "new name");
    // Closed already: nothing more.
    grid->Update();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PropertyGrid, ButtonPressReports101Then100)
{
    const long c = grid->InsertCategory(-1, "Quote", 2, 2);
    grid->InsertProperty(c, -1, "Notes", "text");
    grid->SetPropertyType(c, 0, kPropButton);
    grid->BeginEdit(c, 0);
    // The button sits at the right end of the value cell of the first
    // property row (hit rows start six pixels below the painted rows).
    const int width = grid->GetClientSize().GetWidth();
    // The event is bare, with only a position set. x lies ten pixels from the right edge, on the
    // button.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.m_x = width - 10;
    // With a strip of 26 and rows of 22 this is 26 + 1 + 6 + 22 + 10 = 65. The category's hit row
    // covers 33 to 54 and the property's 55 to 76, so 65 is well inside the latter.
    press.m_y = CPropertyEditor::kStrip + 1 + 6 + CPropertyEditor::kRow + 10;
    grid->GetEventHandler()->ProcessEvent(press);
    // One press gives two notifications in a fixed order: the button's, without a value, and then
    // the change with the property's text, although the text is still the same.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].code, kPropertyButton);
    EXPECT_EQ(seen[0].value, "");
    EXPECT_EQ(seen[1].code, kPropertyChanged);
    EXPECT_EQ(seen[1].value, "text");
}

} // namespace

namespace {

TEST_F(PropertyGrid, ModeButtonsSwitchOnReleaseAndTheSplitterDragsFreely)
{
    const long c = grid->InsertCategory(-1, "A", 2, 2);
    grid->InsertProperty(c, -1, "one", "");
    // Events go directly to the handler, so the place of the real pointer does not matter.
    auto mouse = [&](wxEventType type, int x, int y) {
        wxMouseEvent e(type);
        e.m_x = x;
        e.m_y = y;
        grid->GetEventHandler()->ProcessEvent(e);
    };
    // y 10 lies within the strip above the rows; x 40 meets the right button and x 10 the left
    // one.
    mouse(wxEVT_MOTION, 40, 10);
    EXPECT_EQ(grid->GetToolTipText(), "Alphabetic");
    mouse(wxEVT_MOTION, 10, 10);
    EXPECT_EQ(grid->GetToolTipText(), "Categorized");
    // Away from the buttons the tip has to be emptied, or the last button's text would show over
    // the rows.
    mouse(wxEVT_MOTION, 100, 100);
    EXPECT_EQ(grid->GetToolTipText(), "");
    // Only the release is sent, without a press before it, and that is enough to switch.
    mouse(wxEVT_LEFT_UP, 40, 10); // the alphabetical button
    EXPECT_FALSE(grid->IsCategorized());
    mouse(wxEVT_LEFT_UP, 40, 10); // already alphabetical: stays
    EXPECT_FALSE(grid->IsCategorized());
    mouse(wxEVT_LEFT_UP, 10, 10);
    EXPECT_TRUE(grid->IsCategorized());

    // The split line lies at width - width * 60 / 100.
    const int width = grid->GetClientSize().GetWidth();
    // With a client width of 300 the line lies at 300 - 180 = 120.
    const int split = width - width * 60 / 100;
    // One pixel beside the line still takes hold of it.
    mouse(wxEVT_LEFT_DOWN, split + 1, 60);
    mouse(wxEVT_MOTION, width + 30, 60);
    // The share is not held within 0 and 100: dragging 30 pixels past the right edge makes it
    // negative.
    EXPECT_LT(grid->GetValueShare(), 0); // beyond the right edge
    mouse(wxEVT_LEFT_UP, width + 30, 60);
    // If the release had not ended the drag, this move to the far left would make the share
    // positive again.
    mouse(wxEVT_MOTION, 10, 60); // no drag any more
    EXPECT_LT(grid->GetValueShare(), 0);
}

TEST_F(PropertyGrid, CollapsedCategoryHidesItsRowsAndMovesTheNextMarker)
{
    const long a = grid->InsertCategory(-1, "A", 2, 2);
    const long b = grid->InsertCategory(-1, "B", 2, 2);
    grid->InsertProperty(a, -1, "a1", "");
    grid->InsertProperty(a, -1, "a2", "");
    grid->InsertProperty(b, -1, "b1", "");
    // Two category rows and three properties.
    EXPECT_EQ(grid->CountVisible(), 5u);
    auto press = [&](int y) {
        wxMouseEvent e(wxEVT_LEFT_DOWN);
        e.m_x = 8;
        e.m_y = y;
        grid->GetEventHandler()->ProcessEvent(e);
    };
    // Category A's marker: the first hit row, from y 33.
    press(CPropertyEditor::kStrip + 1 + 6 + 2);
    // a1 and a2 are gone; A, B and b1 remain.
    EXPECT_EQ(grid->CountVisible(), 3u);
    // B's marker moved up to the second row.
    press(CPropertyEditor::kStrip + 1 + 6 + CPropertyEditor::kRow + 2);
    // The press was at 26 + 1 + 6 + 22 + 2 = 57, in the second hit row. Before A was collapsed
    // that row belonged to a1, so the hit test must use the rows as now shown. Only A and B are
    // left.
    EXPECT_EQ(grid->CountVisible(), 2u);
}

} // namespace

namespace {

TEST(PropertyGridTips, ModeButtonsNameThemselvesOthersSayTheirId)
{
    EXPECT_EQ(CPropertyEditor::ToolTipText(CPropertyEditor::kBitmapCategorized), "Categorized");
    EXPECT_EQ(CPropertyEditor::ToolTipText(CPropertyEditor::kBitmapAlphabetic), "Alphabetic");
    EXPECT_EQ(CPropertyEditor::ToolTipText(12), "Control ID = 12");
    // The smallest 32-bit int, written as a difference because 2147483648 does not fit an int
    // before the minus is applied.
    EXPECT_EQ(CPropertyEditor::ToolTipText(-2147483647 - 1), "Control ID = -2147483648");
}

TEST(PropertyGridPictures, SizesAsDrawnAndMagentaLeftOut)
{
    // The markers' sample pixel is (1, 1) and that of the larger pictures the corner (0, 0); each
    // must have come out fully transparent.
    const struct {
        int id, width, height, x, y; // (x, y): a background pixel
    } rows[] = {{CPropertyEditor::kBitmapExpanded, 9, 9, 1, 1},     {CPropertyEditor::kBitmapCollapsed, 9, 9, 1, 1},
                {CPropertyEditor::kBitmapCategorized, 16, 16, 0, 0}, {CPropertyEditor::kBitmapAlphabetic, 16, 16, 0, 0},
                {CPropertyEditor::kBitmapDropDown, 18, 19, 0, 0},    {3027, 18, 19, 0, 0}};
    for (const auto& row : rows) {
        const wxBitmap picture = HvControlBitmap(row.id);
        ASSERT_TRUE(picture.IsOk()) << row.id;
        EXPECT_EQ(picture.GetWidth(), row.width) << row.id;
        EXPECT_EQ(picture.GetHeight(), row.height) << row.id;
        const wxImage image = picture.ConvertToImage();
        // Fatal, because wxImage has no alpha values to ask for when the channel is missing.
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetAlpha(row.x, row.y), 0) << row.id;
    }
    // The expanded marker differs from the collapsed one by its upright bar.
    EXPECT_NE(HvControlBitmap(3000).ConvertToImage().GetAlpha(4, 2), HvControlBitmap(3001).ConvertToImage().GetAlpha(4, 2));
    // An unknown id gives an invalid bitmap, which callers can test with IsOk.
    EXPECT_FALSE(HvControlBitmap(4242).IsOk());
}

} // namespace
