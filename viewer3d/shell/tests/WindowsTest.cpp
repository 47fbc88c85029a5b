// The shell's windows on the display: the options dialog's members and what
// OK stores, the texture pickers' lists, the nested popup menu, and where the
// status-bar progress bar goes.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>

#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/shell/CChooseTextureDlg.h"
#include "viewer3d/shell/COptionsDlg.h"
#include "viewer3d/shell/CProgressDlg.h"
#include "viewer3d/shell/CSolidorPreferences.h"
#include "viewer3d/shell/CUIMenu.h"
#include "viewer3d/shell/SolidorIds.h"

using namespace solidor;

namespace {

// Starts the toolkit once before the first test and ends it after the last. The dialogs, menus and
// frames of the tests need it running, and no main loop is ever entered, so events are handled
// only when a test calls Pump.
class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Static, so that the count, which is passed by reference, and the argument array outlive
        // SetUp.
        static int argc = 1;
        static char name[] = "solidor_shell_gui_tests";
        static char* argv[] = {name, nullptr};
        // The application object must be set before wxEntryStart, which initialises it; the
        // toolkit owns it from then on and deletes it in the clean-up.
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run -a";
        wxTheApp->CallOnInit();
    }
    void TearDown() override { wxEntryCleanup(); }
};
// Registered while the program's globals are initialised, before the tests run. GoogleTest owns
// the environment and deletes it.
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new WxEnvironment);

// Several rounds, because handling one event can queue others, such as a resize that follows a
// show. The true lets a nested Yield return quietly where it would otherwise be reported as an
// error.
void Pump()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

// The dialogs get the store's preferences and a separate cache by reference, so a test can see
// after OK or Cancel what reached each of them.
class Options : public testing::Test {
protected:
    PfTestFolder folder{"solidor-options"};
    PfSettings store{(folder.Path() / "user").string(), (folder.Path() / "machine").string()};
    CSolidorPreferences prefs{store};
    CachedPreferences cache;

    // Also false when the dialog has no control of that id or the control is not a radio button.
    bool Checked(wxDialog& dialog, int id)
    {
        auto* button = dynamic_cast<wxRadioButton*>(dialog.FindWindow(id));
        return button && button->GetValue();
    }
};

TEST_F(Options, AStoredSizeOfNoButtonShowsThirtyAndOkKeepsIt)
{
    // The size buttons have consecutive ids from kIdcGrid10 in steps of ten, so + 2 is 30 and + 5
    // is 60. No button stands for 35, and the dialog falls back to 30 instead of rounding up to
    // the next button.
    prefs.SetTerrainGridSize(35);
    COptionsDlg dialog(nullptr, prefs, cache);
    dialog.OnInitDialog();
    EXPECT_TRUE(Checked(dialog, kIdcGrid10 + 2));
    EXPECT_FALSE(Checked(dialog, kIdcGrid10 + 3));
    // OK without a click on a size keeps the stored 35; writing back the button shown would change
    // it to 30 behind the user's back.
    dialog.OnOK();
    EXPECT_EQ(prefs.GetTerrainGridSize(), 35);
}

TEST_F(Options, ClickingOpenGlTwiceLeavesItChosen)
{
    COptionsDlg dialog(nullptr, prefs, cache);
    dialog.OnInitDialog();
    // A fresh store reads 0 for OpenGL, which the dialog shows as DirectX chosen.
    EXPECT_TRUE(Checked(dialog, kIdcDirectX));
    // The two drivers exclude each other, and a click selects rather than toggles: the second
    // click must not switch back to DirectX.
    dialog.OnClicked(kIdcOpenGL);
    dialog.OnClicked(kIdcOpenGL);
    EXPECT_EQ(dialog.m_bOpenGL, 1);
    EXPECT_EQ(dialog.m_bDirectX, 0);
    dialog.OnOK();
    EXPECT_EQ(prefs.GetUseOpenGL(), 1);
}

TEST_F(Options, OkStoresTheMembersAndTheCacheCancelStoresNothing)
{
    {
        // The first dialog lives in a block of its own, so it is gone before the store is read and
        // the second dialog opens.
        COptionsDlg dialog(nullptr, prefs, cache);
        dialog.OnInitDialog();
        dialog.OnClicked(kIdcShadows);             // 1 -> 0
        dialog.OnClicked(kIdcTransparentGround);   // 0 -> 1
        dialog.OnClicked(kIdcWhiteBackground);     // 0 -> 1
        dialog.OnClicked(kIdcGrid10 + 5);          // 60
        dialog.OnCancel();
    }
    EXPECT_EQ(prefs.GetShowShadows(), 1);
    EXPECT_EQ(prefs.GetTerrainGridSize(), 30);
    // Starts again from the stored values. Had the cancelled clicks been kept, the click on the
    // shadows below would turn 0 back into 1 and the check for 0 would fail.
    COptionsDlg dialog(nullptr, prefs, cache);
    dialog.OnInitDialog();
    dialog.OnClicked(kIdcShadows);
    dialog.OnClicked(kIdcTransparentGround);
    dialog.OnClicked(kIdcWhiteBackground);
    dialog.OnClicked(kIdcGrid10);
    dialog.OnOK();
    EXPECT_EQ(prefs.GetShowShadows(), 0);
    // OK updates the cache along with the store, so readers of the cache see the new values
    // without another read.
    EXPECT_EQ(cache.showShadows, 0);
    EXPECT_EQ(prefs.GetTransparentGroundBitmap(), 1);
    EXPECT_EQ(cache.transparentGroundBitmap, 1);
    EXPECT_EQ(prefs.GetWhiteBackground(), 1);
    EXPECT_EQ(prefs.GetTerrainGridSize(), 10);
}

// The client data of a row is a bitmap number stored in the pointer itself. It is only cast back
// and must never be followed or freed.
std::vector<intptr_t> ListData(CChooseTextureDlgBase& dialog)
{
    std::vector<intptr_t> data;
    for (unsigned i = 0; i < dialog.List()->GetCount(); ++i)
        data.push_back(reinterpret_cast<intptr_t>(dialog.List()->GetClientData(i)));
    return data;
}

TEST(TexturePickers, TheListsHoldTheirBitmapsInOrder)
{
    CChooseTextureDlg ground(nullptr);
    ground.OnInitDialog();
    // The numbers skip 3301: row 0 is 3300 but row 1 is 3302. A row's bitmap therefore has to come
    // from its client data and cannot be worked out as the first number plus the row.
    EXPECT_EQ(ListData(ground), (std::vector<intptr_t>{3300, 3302, 3303, 3304, 3305, 3306, 3307, 3308, 3309}));
    EXPECT_EQ(ground.List()->GetString(0), "Grass Texture");
    EXPECT_EQ(ground.List()->GetString(8), "Texture 08");
    CChooseSkyTextureDlg sky(nullptr);
    sky.OnInitDialog();
    EXPECT_EQ(ListData(sky), (std::vector<intptr_t>{3350, 3352, 3353, 3354, 3355, 3356, 3357, 3358, 3359, 3360}));
    EXPECT_EQ(sky.List()->GetString(9), "Texture White");
    CChooseRoofTextureDlg roof(nullptr);
    roof.OnInitDialog();
    EXPECT_EQ(ListData(roof), (std::vector<intptr_t>{3450, 3452, 3453, 3454, 3455, 3456, 3457, 3458, 3459}));
    EXPECT_EQ(roof.List()->GetString(0), "Roof Texture");
}

TEST(TexturePickers, OkWaitsForASelectionWhichShowsItsBitmap)
{
    CChooseSkyTextureDlg sky(nullptr);
    sky.OnInitDialog();
    Pump();
    // Nothing is selected at first, so OK is disabled until OnSelChange finds a row.
    EXPECT_FALSE(sky.FindWindow(wxID_OK)->IsEnabled());
    // The preview is the first picture shown.
    EXPECT_EQ(sky.ShownBitmap(), kIdbPreview);
    // Selecting a row from code sends no event in wxWidgets, so the handler is called by hand. Row
    // 3 of the sky list holds 3354.
    sky.List()->SetSelection(3);
    sky.OnSelChange();
    EXPECT_TRUE(sky.FindWindow(wxID_OK)->IsEnabled());
    EXPECT_EQ(sky.Chosen(), 3354);
    EXPECT_EQ(sky.ShownBitmap(), 3354);
    sky.OnOK();
    EXPECT_EQ(sky.Chosen(), 3354);
    // A double click with no row selected clears the earlier choice: Chosen goes from 3354 to 0,
    // the answer for no texture.
    sky.List()->SetSelection(wxNOT_FOUND);
    sky.OnDblClk();
    EXPECT_EQ(sky.Chosen(), 0);
}

TEST(UIMenu, ADeeperItemMakesTheItemBeforeItASubmenu)
{
    CUIMenu menu;
    // The last number of an item is its depth. "Oak" at depth 1 turns "Trees" before it into a
    // submenu, "Maple" joins it there, and "Roses" at depth 0 returns to the top, which leaves two
    // items in the outer menu.
    menu.Add({100, "Trees", 0});
    menu.Add({101, "Oak", 1});
    menu.Add({102, "Maple", 1});
    menu.Add({103, "Roses", 0});
    // The pointer owns the outer menu, and that menu owns its submenu, so first and sub are valid
    // only as long as built is.
    std::unique_ptr<wxMenu> built = menu.BuildMenu();
    ASSERT_EQ(built->GetMenuItemCount(), 2u);
    wxMenuItem* first = built->FindItemByPosition(0);
    ASSERT_TRUE(first->IsSubMenu());
    EXPECT_EQ(first->GetItemLabelText(), "Trees");
    wxMenu* sub = first->GetSubMenu();
    ASSERT_EQ(sub->GetMenuItemCount(), 2u);
    EXPECT_EQ(sub->FindItemByPosition(0)->GetId(), 101);
    EXPECT_EQ(sub->FindItemByPosition(1)->GetItemLabelText(), "Maple");
    EXPECT_EQ(built->FindItemByPosition(1)->GetId(), 103);
    // Finds an item by its id whatever its depth; an id that was not added gives null.
    EXPECT_EQ(menu.ItemOf(102)->text, "Maple");
    EXPECT_EQ(menu.ItemOf(0), nullptr);
}

TEST(UIMenu, AnEmptyTextIsASeparatorThatCannotBeChosen)
{
    CUIMenu menu;
    menu.Add({5, "First", 0});
    menu.Add({6, "", 0});
    std::unique_ptr<wxMenu> built = menu.BuildMenu();
    ASSERT_EQ(built->GetMenuItemCount(), 2u);
    EXPECT_TRUE(built->FindItemByPosition(1)->IsSeparator());
    // The separator was added with id 6, yet the lookup gives null, so a command with that id
    // leads to no item.
    EXPECT_EQ(menu.ItemOf(6), nullptr);
}

TEST(ProgressBar, HalfOfWhatRemainsRightOfTheMessageInsetByATenth)
{
    // Pane 0 at (2, 3), 400 x 20; message 60 wide; a space 4 wide: margin 8.
    const wxRect rect = ProgressBarRect(wxRect(2, 3, 400, 20), 60, 4, 50);
    // The message ends at 62 and a margin of 8 on either side puts the bar's left edge at 78. From
    // there to the pane's end at 402 are 324 pixels; half of them, 162, are taken off, which
    // leaves the right edge at 240.
    const int left = 2 + 60 + 2 * 8;
    const int right = 402 - (402 - left) * 50 / 100;
    EXPECT_EQ(rect.GetLeft(), left);
    EXPECT_EQ(rect.GetLeft() + rect.GetWidth(), right);
    // A tenth of the height of 20 is 2, left free above and below, so the bar starts at 5 and is
    // 16 high.
    EXPECT_EQ(rect.GetTop(), 3 + 2);
    EXPECT_EQ(rect.GetHeight(), 20 - 4);
    // Without a message the bar starts at the pane's edge; size 0 leaves no width.
    EXPECT_EQ(ProgressBarRect(wxRect(0, 0, 100, 10), 0, 4, 100), wxRect(0, 1, 100, 8));
    EXPECT_EQ(ProgressBarRect(wxRect(0, 0, 100, 10), 0, 4, 0).GetWidth(), 0);
}

TEST(ProgressBar, ItGoesIntoPaneZeroWhateverPaneIsAskedAndRestoresTheIdleText)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "progress");
    wxStatusBar* status = frame->CreateStatusBar(4);
    // The -1 gives pane 0 all the width that the three fixed panes of 40 leave, so there is room
    // for the message and the bar.
    const int widths[4] = {-1, 40, 40, 40};
    status->SetStatusWidths(4, widths);
    frame->SetSize(800, 300);
    frame->Show();
    // CProgressBar is given no window, so the frame with the status bar is made the application's
    // top window before the bar is built.
    wxTheApp->SetTopWindow(frame);
    // Lets the frame be shown and laid out first, because the pane's rectangle is measured below.
    Pump();
    {
        // Asks for pane 2, while the bar reports and uses pane 0. The block matters: the idle text
        // comes back when the bar is destroyed at its end.
        CProgressBar bar("Recording", 50, 100, true, 2);
        ASSERT_NE(bar.Control(), nullptr);
        EXPECT_EQ(bar.Pane(), 0);
        wxRect pane;
        status->GetFieldRect(0, pane);
        const wxRect placed = bar.Control()->GetRect();
        EXPECT_GT(placed.GetLeft(), pane.GetLeft());
        EXPECT_LE(placed.GetLeft() + placed.GetWidth(), pane.GetLeft() + pane.GetWidth());
        // For whole pixels, less than the bottom plus one means that the bar may touch the pane's
        // lower edge but not pass it.
        EXPECT_LT(placed.GetTop() + placed.GetHeight(), pane.GetTop() + pane.GetHeight() + 1);
        bar.StepIt();
        EXPECT_EQ(bar.Control()->GetValue(), 1);
    }
    EXPECT_EQ(status->GetStatusText(0).ToStdString().rfind("Ready - left mouse button", 0), 0u);
    // Taken back before the frame goes, so the application does not keep it as its top window.
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    // Destroy only queues a top-level window for deletion; the idle handling run here deletes it
    // while the toolkit is still up.
    Pump();
}

} // namespace
