// A content view's context menu under a virtual X server, driven by real
// input: a right click on the list of a plant page offers "Set Thumbnail
// Size..." and "List View"; choosing the first, 80 by the keys in the size
// dialog and OK make the catalogue's thumbnails again at 80 pixels under a
// progress window; "List View" shows the entries as rows of small pictures,
// whose menu offers "Icon View" back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "photo/catalogue/CatalogueSettings.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/CThumbnailDlg.h"
#include "photo/cataloguewx/tests/ContentGuiFixture.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfWxMenuTexts.h"
#include "util/sql/CRegistry.h"

namespace {

using pictavo::CContentView;

const char* const kFrameTitle = "Pictavo Content Menu";
constexpr int kObjects = 6;
constexpr int kTolerance = 12;

PfRgba ColourOf(int i) { return PfRgba::Opaque(static_cast<uint8_t>(40 * i), 90, static_cast<uint8_t>(250 - 40 * i)); }

bool Near(PfRgba a, PfRgba b)
{
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

// The application side: the catalogue and the thumbnail size of the case's own store.
class MenuShell : public pictavo::CContentShell {
public:
    bool HasActiveView() override { return true; }
    bool HasActiveDocument() override { return true; }
    pictavo::CDbLandscape_ex* GetCatalogue() override { return catalogue; }
    int ReadThumbnailSize() override { return pictavo::ReadThumbnailSize(store); }
    bool WriteThumbnailSize(int size) override { return pictavo::WriteThumbnailSize(size, store); }
    pictavo::CDbLandscape_ex* catalogue = nullptr;
    PfSettings* store = nullptr;
};

// Every top-level window shown while the case runs, by its title: the
// progress window lives only while a fill runs, with no turn of the event
// loop for a test to look at the screen.
class ShownWindows : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_SHOW) {
            auto* window = dynamic_cast<wxDialog*>(event.GetEventObject());
            if (window && static_cast<wxShowEvent&>(event).IsShown())
                titles.push_back(window->GetTitle().utf8_string());
        }
        return Event_Skip;
    }
    std::vector<std::string> titles;
};

class ContentMenuTest : public ContentGuiTest<MenuShell> {
protected:
    ContentMenuTest() : ContentGuiTest(kFrameTitle) {}

    void SetUp() override
    {
        ContentGuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The timer needs the toolkit, started by now.
        steps = std::make_unique<Steps>();
        steps->test = this;
        // The shared settings are the case's own already (the databases'
        // fixture); the image editor's preferences lie in a store of their own.
        shell.store = &store;
        ASSERT_TRUE(store.SetString(pictavo::kImageEditorPreferencesKey, "CEThumbSize", "50"));
        subcategory = AddPictureSubcategory("Menu");
        ASSERT_NE(subcategory, -1);
        CSqlConnection c = Open(HvDbSchema::eDatabase::Object);
        for (int i = 0; i < kObjects; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Shrub %d", i);
            const std::string file = std::string(name) + ".png";
            ASSERT_NO_FATAL_FAILURE(WritePicture(PictureFolder() + file, PfImage(200, 200, ColourOf(i))));
            AddObject(c, 500 + i, subcategory, name, file);
        }
        OpenCatalogue();
        if (HasFatalFailure())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, kFrameTitle, wxPoint(10, 10), wxSize(520, 420));
        view = new CContentView(CContentView::kPlants, db.get());
        ASSERT_TRUE(view->Create(frame));
        view->Bind(wxEVT_MENU_OPEN, &ContentMenuTest::OnMenuOpen, this);
        ShowFrame(view);
        if (HasFatalFailure())
            return;
        view->FillSubcategory(subcategory);
        PfWxPump(5);
        ASSERT_TRUE(WaitForPictures());
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        wxEvtHandler::AddFilter(&shown);
        filtering = true;
    }

    void TearDown() override
    {
        if (steps)
            steps->Stop();
        if (filtering)
            wxEvtHandler::RemoveFilter(&shown);
        ContentGuiTest::TearDown();
    }

    bool WaitForPictures() { return ContentGuiTest::WaitForPictures(view); }
    // The middle of an entry's picture in the list as it is scrolled now, on the frame.
    wxPoint PictureMiddle(int index) const { return EntryPictureOnTop(view, index); }
    bool Shows(const wxPoint& at, PfRgba colour) { return ContentGuiTest::Shows(at, colour, kTolerance); }

    // The menu as shown; once it is on the screen the keys follow.
    void OnMenuOpen(wxMenuEvent& event)
    {
        event.Skip();
        wxMenu* menu = event.GetMenu();
        if (!menu || menu->GetMenuItemCount() == 0)
            return;
        menus.push_back(PfWxMenuTexts(*menu));
        step = 0;
        steps->Start(300);
    }

    // The size dialog open on the screen, or null.
    static wxDialog* SizeDialog()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsShownOnScreen() && dialog->GetTitle() == "Thumbnail Size")
                return dialog;
        }
        return nullptr;
    }

    static void ClickMiddle(PfXInput& input, wxWindow* window)
    {
        const wxRect r = window->GetScreenRect();
        input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2);
    }

    // One step of the person's hand a tick: the menu's keys, then in the
    // size dialog the list opened, six rows down (50 to 80), and OK. The
    // ticks come from the menu's and the dialog's own event loops, which the
    // case's code must not hold up.
    void NextStep()
    {
        switch (step) {
        case 0:
            input.KeepScreenshot(input.Root(), menuShot);
            for (const std::string& key : menuKeys)
                input.Key(key);
            ++step;
            if (menuOnly) {
                step = 4;
                steps->Stop();
            }
            return;
        case 1:
            if (!(dialog = SizeDialog()))
                return;
            ClickMiddle(input, dialog->FindWindow(pictavo::kIdcThumbnailSizeList));
            ++step;
            return;
        case 2:
            for (int i = 0; i < 6; ++i)
                input.Key("Down");
            input.Key("Return");
            ++step;
            return;
        case 3: {
            auto* list = dynamic_cast<wxChoice*>(dialog->FindWindow(pictavo::kIdcThumbnailSizeList));
            chosen = list->GetStringSelection().utf8_string();
            if (const PfXWindow window = input.WaitForWindow("Thumbnail Size", 1000))
                input.KeepScreenshot(window, "content-menu-size-80.png");
            wxWindow* ok = dialog->FindWindow(1);
            if (ok)
                ClickMiddle(input, ok);
            ++step;
            steps->Stop();
            return;
        }
        default:
            steps->Stop();
            return;
        }
    }

    PfTestFolder settingsFolder;
    PfSettings store{settingsFolder.String() + "/user", settingsFolder.String() + "/machine"};
    CContentView* view = nullptr;
    int subcategory = 0;
    ShownWindows shown;
    bool filtering = false;
    std::vector<std::vector<std::string>> menus;
    wxDialog* dialog = nullptr;
    std::string chosen;
    int step = 0;
    // The keys given to the menu, and whether the case ends with them.
    std::vector<std::string> menuKeys{"Down", "Return"};
    bool menuOnly = false;
    std::string menuShot = "content-menu.png";
    struct Steps : wxTimer {
        ContentMenuTest* test = nullptr;
        void Notify() override { test->NextStep(); }
    };
    std::unique_ptr<Steps> steps;
};

TEST_P(ContentMenuTest, SetThumbnailSizeRebuildsTheThumbnailsAt80UnderAProgressWindow)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_EQ(view->GetItemCount(), kObjects);
    ASSERT_EQ(view->ThumbnailEdge(), 50);
    // 30 pixels below the picture's middle lies outside a 50-pixel thumbnail
    // and inside an 80-pixel one.
    const wxPoint before = PictureMiddle(1);
    EXPECT_TRUE(Shows(before, ColourOf(1)));
    EXPECT_FALSE(Near(input.Capture(top).Pixel(before.x, before.y + 30), ColourOf(1)));

    ASSERT_TRUE(input.MoveTo(top, before.x, before.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfWxPump(10, 20);
    ASSERT_TRUE(input.Click(top, before.x, before.y, 3)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return step >= 4; }, 30000)) << "the menu, the size dialog and OK went through";
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Set Thumbnail Size...", "List View"}));
    EXPECT_EQ(chosen, "80");
    ASSERT_TRUE(input.WaitFor([&] { return SizeDialog() == nullptr && view->ThumbnailEdge() == 80; }));
    ASSERT_TRUE(WaitForPictures());
    EXPECT_EQ(store.GetString(PfSettingsRoot::CurrentUser, pictavo::kImageEditorPreferencesKey, "CEThumbSize").value_or(""),
              "80");
    EXPECT_EQ(CRegistry().GetThumbnailSize(), 80);
    EXPECT_NE(std::find(shown.titles.begin(), shown.titles.end(), "Loading Objects..."), shown.titles.end())
        << "the thumbnails are made again under the progress window";
    EXPECT_EQ(view->GetItemCount(), kObjects);
    PfWxPump(5);
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const wxPoint after = PictureMiddle(1);
    EXPECT_TRUE(Shows(after, ColourOf(1)));
    EXPECT_TRUE(Shows(wxPoint(after.x, after.y + 30), ColourOf(1)));
    input.KeepScreenshot(top, "content-thumbnails-80.png");
}

TEST_P(ContentMenuTest, ListViewShowsRowsOfSmallPicturesAndIconViewTurnsBack)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const wxPoint entry = PictureMiddle(1);
    // A right click, then the second entry.
    menuKeys = {"Down", "Down", "Return"};
    menuOnly = true;
    menuShot = "content-menu-icon-view.png";
    ASSERT_TRUE(input.Click(top, entry.x, entry.y, 3)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return step >= 4; }, 30000)) << "no menu came up";
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Set Thumbnail Size...", "List View"}));
    ASSERT_TRUE(input.WaitFor([&] { return view->m_bListStyle; }));
    ASSERT_TRUE(WaitForPictures());
    EXPECT_EQ(view->GetItemCount(), kObjects);
    // Rows one under another, each a 33-pixel picture 2 from the left
    // edge with its name beside it.
    const wxRect second = view->ItemRect(1);
    EXPECT_EQ(second.x, 0);
    EXPECT_EQ(second.y - view->ItemRect(0).y, view->CellHeight());
    const wxPoint rowPicture = OnTop(view, view->CalcScrolledPosition(wxPoint(second.x + 2 + 16, second.y + 1 + 16)));
    EXPECT_TRUE(Shows(rowPicture, ColourOf(1)));
    // 20 pixels to the right of the picture's middle is past its edge.
    EXPECT_FALSE(Near(input.Capture(top).Pixel(rowPicture.x + 20, rowPicture.y), ColourOf(1)));
    input.KeepScreenshot(top, "content-list-view.png");

    // The menu of list style has only "Icon View", which turns back.
    step = 0;
    menuKeys = {"Down", "Return"};
    menuShot = "content-menu-list-view.png";
    ASSERT_TRUE(input.Click(top, rowPicture.x, rowPicture.y, 3)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return step >= 4; }, 30000)) << "no menu came up in list style";
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1], std::vector<std::string>{"Icon View"});
    ASSERT_TRUE(input.WaitFor([&] { return !view->m_bListStyle; }));
    ASSERT_TRUE(WaitForPictures());
    EXPECT_EQ(view->ThumbnailEdge(), 50);
    EXPECT_TRUE(Shows(PictureMiddle(1), ColourOf(1)));
}

DB_TEST_ENGINES(ContentMenuTest);

} // namespace
