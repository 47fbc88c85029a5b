// The image editor's thumbnail size and progress dialogs under real input:
// a stored size outside 25..80 opens at 50, a size chosen by the keys is
// stored in both places on OK and drawn as the preview square, Cancel keeps
// the stored size, and the progress window opens centred over its parent
// with its title and an empty bar.
#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/gauge.h>

#include "photo/catalogue/CatalogueSettings.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CProgressDlg.h"
#include "photo/cataloguewx/CThumbnailDlg.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/sql/CRegistry.h"

using namespace pictavo;

namespace {

// The application side: the preferences of the case's own store.
class SizeShell : public CContentShell {
public:
    explicit SizeShell(PfSettings& store) : m_store(store) {}
    // The pictavo:: qualifier is needed: inside the class the plain name finds this override,
    // which takes no store.
    int ReadThumbnailSize() override { return pictavo::ReadThumbnailSize(&m_store); }
    bool WriteThumbnailSize(int size) override { return pictavo::WriteThumbnailSize(size, &m_store); }

private:
    // Held by reference, so the store must outlive the shell.
    PfSettings& m_store;
};

// Each case gets a settings store and shell of its own. RunSize opens the size dialog modally
// while the case's callback plays the user's part through ChooseBy and Click; what ended up stored
// is checked after the dialog has closed.
class DialogsGuiTest : public ::testing::Test, protected PfXDialogFixture {
protected:
    // The toolkit must be running before a frame can be made, and the store and shell are in place
    // before any dialog asks for a size. A failed assertion leaves early, yet gtest still calls
    // TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(PfWxTestStart("pictavo_cataloguewx_gui_tests")) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(input.Ok()) << input.Error();
        CRegistry::UseStore(&store);
        CContentShell::Install(&shell);
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Pictavo Dialogs Test", wxPoint(100, 80), wxSize(800, 600)));
    }
    // Store and shell are members of the case and die after this, so the pointers installed for
    // the whole process are cleared here; otherwise the next case would start with dangling ones.
    void TearDown() override
    {
        CContentShell::Install(nullptr);
        CRegistry::UseStore(nullptr);
        CloseFrame();
    }
    // Fills only the preferences entry; the size kept through CRegistry is set separately. A
    // failed assertion here leaves just this helper, not the calling test.
    void Store(const std::string& size) { ASSERT_TRUE(store.SetString(kImageEditorPreferencesKey, "CEThumbSize", size)); }
    std::string Stored()
    {
        return store.GetString(PfSettingsRoot::CurrentUser, kImageEditorPreferencesKey, "CEThumbSize").value_or("");
    }
    // Runs the size dialog while act drives it; the dialog's result.
    int RunSize(const std::function<void(CThumbnailDlg&, PfXWindow)>& act, bool& shown)
    {
        CThumbnailDlg dialog;
        // 0 is also what Cancel gives, so a dialog that never ran looks like a cancelled one.
        // Callers therefore assert shown before they trust the result.
        int result = 0;
        // act runs while DoModal is still on the stack, so it has to close the dialog itself, by
        // Escape or a button.
        shown = DriveDialog(
            "Thumbnail Size", [&](PfXWindow window) { act(dialog, window); }, [&] { result = dialog.DoModal(); });
        return result;
    }
    // The size list opened by a click and moved by the keys.
    void ChooseBy(CThumbnailDlg& dialog, int downs)
    {
        wxWindow* list = dialog.FindWindow(kIdcThumbnailSizeList);
        // Screen coordinates, because the click is addressed to the root window.
        const wxRect r = list->GetScreenRect();
        input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2);
        // Lets the opened list appear before the keys are sent. The steps count from the row
        // selected at that moment, not from the top.
        PfWxPump(10, 30);
        for (int i = 0; i < downs; ++i)
            input.Key("Down");
        input.Key("Return");
        PfWxPump(10, 30);
    }
    static std::string Selected(CThumbnailDlg& dialog)
    {
        auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(kIdcThumbnailSizeList));
        return list->GetStringSelection().utf8_string();
    }
    void Click(wxWindow* button)
    {
        const wxRect r = button->GetScreenRect();
        input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2);
        PfWxPump(5, 20);
    }

    // Order matters: the store's paths come from the folder and the shell refers to the store, so
    // they are built in this order and destroyed in reverse.
    PfTestFolder folder;
    PfSettings store{folder.String() + "/user", folder.String() + "/machine"};
    SizeShell shell{store};
};

TEST_F(DialogsGuiTest, AStoredSizeOutsideTheListOpensAt50)
{
    // One value below the range, one above it and one that is no number.
    for (const char* stored : {"20", "90", "x"}) {
        Store(stored);
        std::string selected;
        bool shown = false;
        const int result = RunSize(
            [&](CThumbnailDlg& dialog, PfXWindow) {
                selected = Selected(dialog);
                input.Key("Escape");
            },
            shown);
        ASSERT_TRUE(shown) << stored;
        EXPECT_EQ(selected, "50") << stored;
        EXPECT_EQ(result, 0) << stored;
        EXPECT_EQ(Stored(), "50") << "Cancel writes the size it opened with";
    }
}

TEST_F(DialogsGuiTest, ASizeChosenByTheKeysIsStoredInBothPlacesAndPreviewed)
{
    Store("50");
    // Differs from both 50 and 80, so the check for 80 below passes only if OK wrote here too.
    CRegistry().SetThumbnailSize(100);
    wxRect square, band;
    std::string selected;
    bool shown = false;
    const int result = RunSize(
        [&](CThumbnailDlg& dialog, PfXWindow window) {
            ChooseBy(dialog, 6); // 50 is row 5 of 0..11: six rows down is 80
            selected = Selected(dialog);
            // Read while the dialog is open; it is a local of RunSize and gone once that returns.
            square = dialog.PreviewRect();
            band = dialog.PreviewBand();
            input.KeepScreenshot(window, "thumbnail-size-80.png");
            Click(dialog.FindWindow(1));
        },
        shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(selected, "80");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Stored(), "80");
    EXPECT_EQ(CRegistry().GetThumbnailSize(), 80);
    EXPECT_EQ(square.width, 80);
    EXPECT_EQ(square.height, 80);
    EXPECT_EQ(square.y, band.y);
    EXPECT_EQ(band.height, 80) << "the largest square fills the band";
    // 40 is half the 80-pixel edge, which puts the square in the middle of the band's width.
    EXPECT_EQ(square.x, band.width / 2 - 40);
}

TEST_F(DialogsGuiTest, CancelAfterChoosingAnotherSizeKeepsTheStoredOne)
{
    Store("35");
    CRegistry().SetThumbnailSize(35);
    std::string selected;
    bool shown = false;
    const int result = RunSize(
        [&](CThumbnailDlg& dialog, PfXWindow) {
            // The sizes go up in fives from 25, so 35 is row 2 and two rows down is row 4, 45.
            ChooseBy(dialog, 2);
            selected = Selected(dialog);
            // The Cancel button has id 2, but the dialog's result is 0.
            Click(dialog.FindWindow(2));
        },
        shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(selected, "45");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Stored(), "35");
    EXPECT_EQ(CRegistry().GetThumbnailSize(), 35);
}

TEST_F(DialogsGuiTest, TheProgressWindowOpensCentredOverItsParentWithAnEmptyBar)
{
    {
        // The inner scope also runs the destructor of a dialog that was never shown, before the
        // real one opens.
        CProgressDlg never("Never shown", reinterpret_cast<PfWindow*>(frame));
        never.End(); // no window: nothing happens
        EXPECT_FALSE(never.m_progress.IsAttached());
    }
    CProgressDlg progress("Loading Objects...", reinterpret_cast<PfWindow*>(frame));
    ASSERT_TRUE(progress.Show());
    PfWxPump(10, 20);
    const PfXWindow window = input.WaitForWindow("Loading Objects...");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(progress.m_progress.GetPos(), 0);
    const wxRect parent = frame->GetScreenRect(), mine = progress.Window()->GetScreenRect();
    // The tolerance covers the half pixels lost when odd sizes are halved as integers.
    EXPECT_NEAR(mine.x + mine.width / 2, parent.x + parent.width / 2, 2);
    EXPECT_NEAR(mine.y + mine.height / 2, parent.y + parent.height / 2, 2);
    progress.m_progress.SetPos(50);
    progress.SetText("please wait...");
    PfWxPump(10, 20);
    input.KeepScreenshot(window, "progress-half.png");
    EXPECT_EQ(progress.m_progress.GetPos(), 50);
    // End detaches the bar, so a late position update from a caller is ignored rather than
    // reaching a finished window.
    progress.End();
    EXPECT_FALSE(progress.m_progress.IsAttached());
    progress.m_progress.SetPos(80); // detached: nothing
    progress.DestroyWindow();
    // The X server removes the window in its own time, so its going is waited for, up to 3
    // seconds.
    EXPECT_TRUE(input.WaitForWindowGone("Loading Objects...", 3000));
}

} // namespace
