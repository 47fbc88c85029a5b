// The content bar under a virtual X server over a catalogue made by each
// case, driven by real input: tab clicks show their pages (and do nothing
// without a document), the title menus fill a page with the subcategory
// chosen by the keyboard and leave out the linkable ones, a click on an
// entry and OK answer the object's whole id, Cancel answers nothing, and the
// quick-design pane hides its tabs and OK and shows its light green list;
// neither a chooser nor the quick-design pane lets an entry be dragged.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>

#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentBar.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/tests/ContentGuiFixture.h"
#include "photo/tests/PictavoMenuWaits.h"
#include "platform/PfImageCodec.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/pricing/CHvSearchWindows.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/sql/CRegistry.h"

namespace {

using pictavo::CContentBar;
using pictavo::CContentView;

const char* const kFrameTitle = "Pictavo Content Bar";
constexpr int kTolerance = 12;
// Longer than the toolkit's double-click time, so two clicks stay two clicks.
constexpr auto kPastDoubleClick = std::chrono::milliseconds(700);

// The image editor as the bar sees it: a document or none, and what the
// main frame was asked.
class FakeShell : public pictavo::CContentShell {
public:
    bool HasActiveView() override { return document; }
    bool HasActiveDocument() override { return document; }
    void EndModalState() override { ++modalEnds; }
    void HideObjectChooser() override { ++chooserHides; }
    void HideQuickDesignPane() override { ++paneHides; }
    pictavo::CDbLandscape_ex* GetCatalogue() override { return catalogue; }

    bool document = true;
    int modalEnds = 0, chooserHides = 0, paneHides = 0;
    pictavo::CDbLandscape_ex* catalogue = nullptr;
};

struct Colour {
    std::uint8_t r, g, b;
};

// The objects of the one plant subcategory: ids past 16 bits whose low half
// is another object's id, each picture one colour.
struct TestObject {
    int id;
    const char* name;
    Colour colour;
};
constexpr TestObject kTrees[] = {
    {4464, "Alder", {200, 30, 30}},
    {70000, "Birch", {30, 40, 210}},
    {3, "Cedar", {30, 170, 60}},
};

class ContentBarTest : public ContentGuiTest<FakeShell> {
protected:
    ContentBarTest() : ContentGuiTest(kFrameTitle) {}

    void SetUp() override
    {
        ContentGuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeCatalogue();
        OpenCatalogue();
    }

    // The plant, groundcover and paver pages' subcategories are the case's
    // own, in a known order; the trees have pictures of their colours.
    void MakeCatalogue()
    {
        using D = HvDbSchema::eDatabase;
        Exec(D::Object, "delete from Subcategories");
        Exec(D::Object, "delete from Categories");
        const char* categories[] = {"Trees", "Shrubs", "Annuals", "Groundcover", "Patterns", "Miscellaneous", "User",
                                    "Lighting"};
        for (int id = 1; id <= 8; ++id)
            Exec(D::Object, "insert into Categories (CategoryID, Category) values (" + std::to_string(id) + ", '" +
                                categories[id - 1] + "')");
        const std::string folder = Folder() + "/pictures/";
        std::filesystem::create_directories(folder);
        AddSubcategory(1, "Test Trees", folder);
        AddSubcategory(2, "Test Shrubs", folder);
        AddSubcategory(3, "Test Annuals", folder);
        AddSubcategory(4, "Grass", folder);
        AddSubcategory(4, "Linkable Lights", folder);
        AddSubcategory(4, "Mulch", folder);
        // One object in each other subcategory: a fill of an empty one changes nothing.
        int other = 100;
        for (const char* name : {"Test Shrubs", "Test Annuals", "Grass", "Linkable Lights", "Mulch"}) {
            Exec(D::Object, "insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName) values (" +
                                std::to_string(++other) + ", " + std::to_string(SubcategoryId(name)) + ", 'In " +
                                name + "', 'B')");
            Exec(D::Object, "insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason) values (" +
                                std::to_string(other) + ", 'Alder.png', 1, 38)");
        }
        const int trees = SubcategoryId("Test Trees");
        for (const TestObject& o : kTrees) {
            Exec(D::Object, "insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName) values (" +
                                std::to_string(o.id) + ", " + std::to_string(trees) + ", '" + o.name + "', 'B " +
                                o.name + "')");
            const std::string file = std::string(o.name) + ".png";
            WritePicture(folder + file, o.colour);
            Exec(D::Object, "insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason) values (" +
                                std::to_string(o.id) + ", '" + file + "', 1, 38)");
        }
    }

    void AddSubcategory(int category, const std::string& name, const std::string& folder)
    {
        Exec(HvDbSchema::eDatabase::Object,
             "insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB) values (" +
                 std::to_string(category) + ", '" + name + "', 0, '" + folder + "', '')");
    }

    int SubcategoryId(const std::string& name)
    {
        CSqlConnection c = Open(HvDbSchema::eDatabase::Object);
        CSqlCommand cmd("select SubcategoryID from Subcategories where Subcategory = @Name", c);
        cmd.AddParameter("@Name", name);
        CSqlDataReader reader = cmd.ExecuteQuery();
        return reader.Read() ? reader.GetInt32(0) : -1;
    }

    static void WritePicture(const std::string& path, Colour c)
    {
        PfImage picture(120, 90);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                picture.SetPixel(x, y, PfRgba::Opaque(c.r, c.g, c.b));
        std::vector<uint8_t> png;
        ASSERT_TRUE(PfEncodePng(picture, png));
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }

    // The bar in a frame of its own, as the main frame makes it.
    // Wide enough, the frame shows every tab at once.
    void MakeBar(const std::string& title, bool chooser, int width = 760)
    {
        frame = new wxFrame(nullptr, wxID_ANY, kFrameTitle, wxPoint(10, 10), wxSize(width, 420));
        // As the main frame does, the frame greys every command it does not
        // answer when its windows ask; the pane's own controls must not ask it.
        frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) {
            if (event.GetId() >= 1 && event.GetId() <= 0x7FFE)
                event.Enable(false);
            else
                event.Skip();
        });
        bar = new CContentBar();
        bar->m_bChooser = chooser;
        ASSERT_TRUE(bar->CreateBar(frame, title, wxID_ANY));
        ShowFrame(bar);
        if (HasFatalFailure())
            return;
        // What the main frame does with a chooser it shows, and on every
        // change of the active document.
        if (chooser)
            bar->PrepareChooser();
        bar->UpdateForDocument();
        PfWxPump(5);
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // The middle of a tab's label, by the notebook's own hit test.
    wxPoint TabPoint(int tab) const
    {
        wxNotebook* tabs = bar->GetTabControl();
        const int y = tabs->GetSize().GetHeight() / 2;
        for (int x = 2; x < tabs->GetSize().GetWidth(); x += 2) {
            long flags = 0;
            if (tabs->HitTest(wxPoint(x, y), &flags) == tab && (flags & wxBK_HITTEST_ONLABEL))
                return OnTop(tabs, wxPoint(x + 6, y));
        }
        ADD_FAILURE() << "tab " << tab << " not found";
        return wxPoint(-1, -1);
    }

    wxPoint Middle(const wxWindow* window) const
    {
        const wxSize s = window->GetSize();
        return OnTop(window, wxPoint(s.GetWidth() / 2, s.GetHeight() / 2));
    }

    void Click(const wxPoint& at)
    {
        std::this_thread::sleep_for(kPastDoubleClick); // apart from the last click: no double click
        ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // A click that opens a popup menu and the keys given to it: the menu's
    // wait runs inside the click's handling, so the input comes from a
    // thread of its own while this one lets the toolkit run.
    void ClickAndKeys(const wxPoint& at, const std::vector<std::string>& keys)
    {
        std::this_thread::sleep_for(kPastDoubleClick); // apart from the last click: no double click
        const std::vector<PfXWindow> before = PictavoMenus(input);
        std::atomic<bool> done{false};
        std::string failure;
        const PfXWindow window = top;
        std::thread driver([&] {
            PfXInput own;
            if (!own.Ok() || !own.Click(window, at.x, at.y)) {
                failure = "the click was not given";
            } else if (const ::testing::AssertionResult ready = PictavoMenuReady(own, window, before); !ready) {
                failure = ready.message();
            } else {
                // Each key once the menu shows the answer to the one before.
                for (const std::string& key : keys)
                    if (const ::testing::AssertionResult answered = PictavoMenuKey(own, window, key); !answered) {
                        failure = answered.message();
                        break;
                    }
            }
            done = true;
        });
        // The driver's waits are bounded each; this one is only reached
        // when they all run out.
        const auto start = std::chrono::steady_clock::now();
        while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(180))
            PfWxPump(1, 10);
        driver.join();
        ASSERT_TRUE(failure.empty()) << failure;
        PfWxPump(10, 10);
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // A click that opens a modal dialog, and what a person then does in it:
    // the dialog runs inside the click's handling, so the person acts from a
    // thread of its own while this one lets the toolkit run. The person
    // answers what went wrong, nothing when all went well.
    void ClickAndDo(const wxPoint& at, const std::function<std::string(PfXInput&)>& person)
    {
        std::this_thread::sleep_for(kPastDoubleClick); // apart from the last click: no double click
        std::atomic<bool> done{false};
        std::string failure;
        const PfXWindow window = top;
        std::thread driver([&] {
            PfXInput own;
            failure = !own.Ok() || !own.Click(window, at.x, at.y) ? "the click was not given" : person(own);
            done = true;
        });
        const auto start = std::chrono::steady_clock::now();
        while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(180))
            PfWxPump(1, 10);
        driver.join();
        ASSERT_TRUE(failure.empty()) << failure;
        PfWxPump(10, 10);
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // Opens the Plants page and fills it with the trees through its title menu:
    // the first category's submenu, its one entry.
    void FillTreesByMenu()
    {
        Click(TabPoint(CContentView::kPlants));
        ASSERT_TRUE(input.WaitFor([&] { return bar->GetActiveView() == bar->m_pViewPlants; }));
        ASSERT_TRUE(bar->m_pViewPlants->m_btnTitle.Exists());
        ClickAndKeys(Middle(bar->m_pViewPlants->m_btnTitle.GetWindow()), {"Down", "Right", "Return"});
        ASSERT_TRUE(input.WaitFor([&] { return bar->m_pViewPlants->GetItemCount() == 3; }))
            << bar->m_pViewPlants->GetItemCount() << " entries of subcategory " << bar->m_pViewPlants->m_nSubcategoryID
            << " (trees " << SubcategoryId("Test Trees") << ")";
    }

    // The entry of an object on a page, -1 without one.
    static int EntryOf(const CContentView* view, int objectId)
    {
        for (int i = 0; i < view->GetItemCount(); ++i)
            if (view->Entry(i)->m_data.m_nID == objectId)
                return i;
        return -1;
    }

    wxPoint EntryPoint(CContentView* view, int index) const
    {
        const wxRect cell = view->ItemRect(index);
        return OnTop(view, view->CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 3)));
    }

    CContentBar* bar = nullptr;
};

bool Near(const PfRgba& p, Colour c)
{
    return std::abs(p.r - c.r) <= kTolerance && std::abs(p.g - c.g) <= kTolerance && std::abs(p.b - c.b) <= kTolerance;
}

TEST(ContentBarTitle, QuickDesignWordsInAnyCase)
{
    const struct {
        const char* title;
        bool quick;
    } cases[] = {
        {"Plotwise Tools Docking Toolbar", true},
        {"PLOTWISE TOOLS DOCKING TOOLBAR", true},
        {"plotwise tools docking toolbar", true},
        {"Strumenti Disegna", true},
        {"Superfici", true},
        {"Oberflächewerkzeuge", true},
        {"OBERFLÄCHEWERKZEUGE", true},
        {"Content Explorer", false},
        {"Content Explorer 2", false},
        {"Select Object", false},
        {"Oberflachewerkzeuge", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CContentBar::IsQuickDesignTitle(c.title), c.quick) << c.title;
}

TEST_P(ContentBarTest, TabClicksShowTheirPagesAndTheTitleMenuFillsOne)
{
    ASSERT_NO_FATAL_FAILURE(MakeBar("Content Explorer", false));
    EXPECT_EQ(bar->GetActiveView(), bar->m_pViewFavorites);
    EXPECT_FALSE(bar->m_bQuickDesign);
    // Eleven tabs, titled as the pages.
    ASSERT_EQ(bar->GetTabControl()->GetPageCount(), 11u);
    const char* titles[] = {"Favorites", "Plants", "Groundcover", "Paver", "Miscellaneous", "Lighting",
                            "Outdoor Living", "User", "Search", "Greenhouse", "Assemblies"};
    for (int tab = 0; tab < 11; ++tab) {
        EXPECT_EQ(bar->GetTabControl()->GetPageText(static_cast<size_t>(tab)), titles[tab]);
        EXPECT_EQ(bar->ViewOfTab(tab)->m_nMode, tab);
    }
    ASSERT_NO_FATAL_FAILURE(FillTreesByMenu());
    CContentView* plants = bar->m_pViewPlants;
    EXPECT_EQ(plants->m_nSubcategoryID, SubcategoryId("Test Trees"));
    // The title names the category, then the subcategory.
    EXPECT_EQ(plants->m_btnTitle.GetText(), "Trees - Test Trees");
    // Each entry's thumbnail shows its object's colour.
    ASSERT_TRUE(input.WaitFor([&] { return !plants->ThumbnailsPending(0, plants->GetItemCount() - 1); }, 20000));
    // The pointer off the title button, whose tip would come up over the
    // first thumbnail while it rests there.
    const wxPoint away = OnTop(plants, wxPoint(plants->GetClientSize().x - 20, plants->GetClientSize().y - 20));
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return PictavoMenus(input).empty(); }, 20000)) << "a tip stays over the page";
    plants->Refresh();
    plants->Update();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    input.KeepScreenshot(top, "content-bar-plants.png");
    const PfImage shot = input.Capture(top);
    for (const TestObject& o : kTrees) {
        const int index = EntryOf(plants, o.id);
        ASSERT_GE(index, 0) << o.name;
        EXPECT_EQ(plants->Entry(index)->m_strText, o.name);
        const wxRect cell = plants->ItemRect(index);
        const int edge = plants->ThumbnailEdge();
        const wxPoint at = OnTop(plants, plants->CalcScrolledPosition(
                                             wxPoint(cell.x + cell.width / 2, cell.y + 6 + edge / 2)));
        EXPECT_TRUE(Near(shot.Pixel(at.x, at.y), o.colour)) << o.name;
    }
    // The first row of thumbnails starts below the title button, which
    // would otherwise cover the top of its pictures and names.
    const wxRect button = plants->m_btnTitle.GetWindow()->GetRect();
    EXPECT_GE(plants->CalcScrolledPosition(plants->ItemRect(0).GetTopLeft()).y, button.GetBottom() + 1);
    // A click on the band beside the button chooses no entry.
    EXPECT_EQ(plants->HitTest(wxPoint(button.GetRight() + 20, button.GetBottom())), -1);
    // The second category of the menu: its own submenu.
    ClickAndKeys(Middle(plants->m_btnTitle.GetWindow()), {"Down", "Down", "Right", "Return"});
    EXPECT_TRUE(input.WaitFor([&] { return plants->m_nSubcategoryID == SubcategoryId("Test Shrubs"); }));
    // Escape chooses nothing and leaves the page as it was.
    ClickAndKeys(Middle(plants->m_btnTitle.GetWindow()), {"Down", "Escape"});
    EXPECT_EQ(plants->m_nSubcategoryID, SubcategoryId("Test Shrubs"));
}

TEST_P(ContentBarTest, TheGroundcoverMenuLeavesOutLinkableSubcategories)
{
    ASSERT_NO_FATAL_FAILURE(MakeBar("Content Explorer", false));
    Click(TabPoint(CContentView::kGroundcover));
    CContentView* ground = bar->m_pViewGroundcover;
    ASSERT_TRUE(input.WaitFor([&] { return bar->GetActiveView() == ground; }));
    // One category: its subcategories directly; the second entry after
    // "Grass" is "Mulch" once "Linkable Lights" is left out.
    ClickAndKeys(Middle(ground->m_btnTitle.GetWindow()), {"Down", "Down", "Return"});
    EXPECT_TRUE(input.WaitFor([&] { return ground->m_nSubcategoryID == SubcategoryId("Mulch"); }))
        << ground->m_nSubcategoryID;
}

TEST_P(ContentBarTest, WithoutADocumentTheTabsAndPagesAreDisabled)
{
    shell.document = false;
    ASSERT_NO_FATAL_FAILURE(MakeBar("Content Explorer", false));
    EXPECT_FALSE(bar->GetTabControl()->IsEnabled());
    for (CContentView* view : bar->Views())
        EXPECT_FALSE(view->IsEnabled()) << view->m_nMode;
    EXPECT_FALSE(bar->m_pViewPlants->m_btnTitle.GetWindow()->IsEnabled());
    Click(TabPoint(CContentView::kPlants));
    PfWxPump(10, 10);
    EXPECT_EQ(bar->GetActiveView(), bar->m_pViewFavorites);
}

// With a project open, the frame's idle update of its command ids leaves
// the bar's own tabs and page buttons alone: a real click chooses a page.
TEST_P(ContentBarTest, WithAProjectTheFramesIdleUpdateLeavesTheTabsWorking)
{
    shell.document = true;
    ASSERT_NO_FATAL_FAILURE(MakeBar("Content Explorer", false));
    PfWxPump(5, 20);
    EXPECT_TRUE(bar->GetTabControl()->IsEnabled());
    Click(TabPoint(CContentView::kPlants));
    EXPECT_TRUE(input.WaitFor([&] { return bar->GetActiveView() == bar->m_pViewPlants; }));
    EXPECT_TRUE(bar->m_pViewPlants->m_btnTitle.GetWindow()->IsEnabled());
}

TEST_P(ContentBarTest, TheChooserAnswersTheClickedObjectsWholeId)
{
    ASSERT_NO_FATAL_FAILURE(MakeBar("Select Object", true));
    EXPECT_TRUE(bar->m_btnOK.IsShown());
    EXPECT_TRUE(bar->m_btnCancel.IsShown());
    EXPECT_EQ(bar->m_nChosenID, -1);
    EXPECT_EQ(bar->m_nChosenData, -1);
    ASSERT_NO_FATAL_FAILURE(FillTreesByMenu());
    CContentView* plants = bar->m_pViewPlants;
    // Nothing chosen yet: OK waits for a choice.
    PfWxPump(5, 20);
    EXPECT_FALSE(bar->m_btnOK.IsEnabled());
    const int birch = EntryOf(plants, 70000);
    ASSERT_GE(birch, 0);
    Click(EntryPoint(plants, birch));
    ASSERT_TRUE(input.WaitFor([&] { return plants->GetSelected(nullptr, nullptr) == birch; }));
    ASSERT_TRUE(input.WaitFor([&] { return bar->m_btnOK.IsEnabled(); }));
    input.KeepScreenshot(top, "content-bar-chooser-selected.png");
    Click(Middle(bar->m_btnOK.GetWindow()));
    ASSERT_TRUE(input.WaitFor([&] { return shell.chooserHides == 1; }));
    // 70000 is not 4464 (its low 16 bits), the alder's id.
    EXPECT_EQ(bar->m_nChosenID, 70000);
    EXPECT_EQ(bar->m_nChosenData, (int64_t{1} << 32) | 70000);
    EXPECT_EQ(bar->m_strChosenName, "Birch");
    EXPECT_GE(shell.modalEnds, 1);

    // Cancel gives up the choice whatever was chosen before.
    Click(Middle(bar->m_btnCancel.GetWindow()));
    ASSERT_TRUE(input.WaitFor([&] { return shell.chooserHides == 2; }));
    EXPECT_EQ(bar->m_nChosenID, -1);
    EXPECT_EQ(bar->m_nChosenData, -1);
    EXPECT_EQ(bar->m_strChosenName, "");
    EXPECT_EQ(shell.paneHides, 0);
}

TEST_P(ContentBarTest, TheQuickDesignPaneHidesItsTabsAndOkAndShowsItsColour)
{
    ASSERT_NO_FATAL_FAILURE(MakeBar("Plotwise Tools Docking Toolbar", true));
    EXPECT_TRUE(bar->m_bQuickDesign);
    EXPECT_FALSE(bar->GetTabControl()->IsShown());
    EXPECT_FALSE(bar->m_btnOK.IsShown());
    EXPECT_TRUE(bar->m_btnCancel.IsShown());
    // The title buttons of a quick-design chooser stay disabled.
    EXPECT_FALSE(bar->m_pViewPlants->m_btnTitle.GetWindow()->IsEnabled());
    CContentView* shown = dynamic_cast<CContentView*>(bar->GetActiveView());
    ASSERT_NE(shown, nullptr);
    shown->Refresh();
    shown->Update();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    input.KeepScreenshot(top, "content-bar-quick-design.png");
    const PfImage shot = input.Capture(top);
    const wxSize size = shown->GetClientSize();
    const wxPoint at = OnTop(shown, wxPoint(size.GetWidth() - 10, size.GetHeight() - 10));
    EXPECT_TRUE(Near(shot.Pixel(at.x, at.y), Colour{220, 223, 188}))
        << int(shot.Pixel(at.x, at.y).r) << " " << int(shot.Pixel(at.x, at.y).g) << " " << int(shot.Pixel(at.x, at.y).b);
    // Cancel ends the quick-design choice and hides the pane.
    Click(Middle(bar->m_btnCancel.GetWindow()));
    ASSERT_TRUE(input.WaitFor([&] { return shell.paneHides == 1; }));
    EXPECT_GE(shell.modalEnds, 2);
}

// A press on an entry and a move well past the drag distance with the
// button held: the content explorer's page starts a drag (its picture
// follows the pointer) while an editing view is active; the "Select
// Object" chooser and the quick-design pane do not, nor the explorer
// without an editing view.
TEST_P(ContentBarTest, ChoosersAndTheQuickDesignPaneStartNoDrag)
{
    struct Case {
        const char* title;
        bool chooser;
        bool activeView;
        bool drags;
    };
    const Case cases[] = {
        {"Content Explorer", false, true, true},
        {"Select Object", true, true, false},
        {"Plotwise Tools Docking Toolbar", false, true, false},
        {"Content Explorer", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << (c.activeView ? "" : " without an editing view"));
        shell.document = true;
        ASSERT_NO_FATAL_FAILURE(MakeBar(c.title, c.chooser));
        EXPECT_EQ(bar->m_bQuickDesign, std::string(c.title) == "Plotwise Tools Docking Toolbar");
        auto* view = dynamic_cast<CContentView*>(bar->GetActiveView());
        ASSERT_NE(view, nullptr);
        view->FillSubcategory(SubcategoryId("Test Trees"));
        ASSERT_TRUE(input.WaitFor([&] { return view->GetItemCount() == 3 && !view->ThumbnailsPending(0, 2); }));
        // The last editing view closed with the page still filled.
        shell.document = c.activeView;
        PfWxPump(5, 20);
        const wxPoint from = EntryPoint(view, 0);
        std::this_thread::sleep_for(kPastDoubleClick); // apart from the last click: no double click
        ASSERT_TRUE(input.MoveTo(top, from.x, from.y)) << input.Error();
        ASSERT_TRUE(input.Press(1)) << input.Error();
        PfWxPump(3, 20);
        for (int i = 1; i <= 8; ++i) {
            ASSERT_TRUE(input.MoveTo(top, from.x + 5 * i, from.y + 8 * i)) << input.Error();
            ASSERT_TRUE(input.Sync(top)) << input.Error();
        }
        PfWxPump(5, 20);
        bool pictureShown = false;
        for (wxWindow* w : view->GetChildren())
            if (auto* popup = dynamic_cast<wxPopupWindow*>(w); popup && popup->IsShown())
                pictureShown = true;
        EXPECT_EQ(view->m_bDragging, c.drags);
        EXPECT_EQ(pictureShown, c.drags);
        ASSERT_TRUE(input.Release(1)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(10, 20);
        EXPECT_FALSE(view->m_bDragging);
        frame->Destroy();
        frame = nullptr;
        bar = nullptr;
        EXPECT_TRUE(input.WaitForWindowGone(kFrameTitle));
    }
}

// The Search page: the search dialog's OK shows what it found; a later
// search that is cancelled keeps those results on the page.
TEST_P(ContentBarTest, ACancelledSearchKeepsTheResultsShown)
{
    // The search dialog's windows, as the image editor installs them.
    struct Installed {
        CHvSearchDialogViews views;
        ISearchDialogViews* before = SetSearchDialogViews(&views);
        ~Installed() { SetSearchDialogViews(before); }
    } installed;
    // Every criterion "All", the name "Birch" matched exactly.
    CRegistry reg;
    reg.SetCategoriesSelection(1u << 31);
    reg.SetSunSelection(0x8000000Fu);
    reg.SetFlowerColorSelection(0x800001FFu);
    reg.SetFlowerSeasonSelection(0x800001FFu);
    reg.SetClimateZoneSelection(0x800003FFu);
    reg.SetNameComparisonType(3);
    reg.SetAllSizesSelection(1);
    reg.SetNameSelection("Birch");
    ASSERT_NO_FATAL_FAILURE(MakeBar("Content Explorer", false, 1240));
    CContentView* search = bar->m_pViewSearch;
    // In the dialog: Return is its OK, Escape its Cancel.
    auto answer = [](const std::string& key) {
        return [key](PfXInput& x) -> std::string {
            const PfXWindow dialog = x.WaitForWindow("Search", 20000);
            if (!dialog)
                return "the search dialog did not come up";
            if (!x.HasFocus(dialog) && !x.Focus(dialog))
                return x.Error();
            x.Sync(dialog);
            if (!x.Key(key))
                return x.Error();
            return x.WaitForWindowGone("Search", 20000) ? "" : "the search dialog stayed after " + key;
        };
    };
    // Showing the page runs its search.
    ASSERT_NO_FATAL_FAILURE(ClickAndDo(TabPoint(CContentView::kSearch), answer("Return")));
    ASSERT_TRUE(input.WaitFor([&] { return bar->GetActiveView() == search && search->GetItemCount() == 1; }))
        << search->GetItemCount() << " entries";
    EXPECT_EQ(search->Entry(0)->m_data.m_nID, 70000);
    EXPECT_EQ(search->Entry(0)->m_strText, "Birch");
    ASSERT_TRUE(search->m_btnSearch.Exists());
    ASSERT_NO_FATAL_FAILURE(ClickAndDo(Middle(search->m_btnSearch.GetWindow()), answer("Escape")));
    ASSERT_TRUE(input.WaitFor([&] { return !search->ThumbnailsPending(0, search->GetItemCount() - 1); }, 20000));
    input.KeepScreenshot(top, "content-bar-search-cancelled.png");
    ASSERT_EQ(search->GetItemCount(), 1) << "the cancelled search wiped the results";
    EXPECT_EQ(search->Entry(0)->m_data.m_nID, 70000);
    // The results' ids stay for showing them under other names.
    constexpr int kBotanicalNames = 1015; // the results' command of botanical names
    search->ShowSearchResultsAs(kBotanicalNames);
    ASSERT_EQ(search->GetItemCount(), 1);
    EXPECT_EQ(search->Entry(0)->m_strText, "B Birch");
}

DB_TEST_ENGINES(ContentBarTest);

} // namespace
