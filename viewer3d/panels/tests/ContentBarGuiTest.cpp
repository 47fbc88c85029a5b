// The catalogue browser under real input, beside the program's own 3D view
// started in this process on a project: a click on the Plants tab and on its
// menu button opens the starter catalogue's plant categories, the chosen
// subcategory fills the page with its thumbnails, and an item dragged into
// the view joins the scene where it was dropped. All input is the X
// server's, given through the XTest extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfEngineLeaks.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "viewer3d/shell/tests/SolidorInProcess.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "viewer3d/panels/CContentBar.h"
#include "viewer3d/panels/CContentView.h"
#include "viewer3d/panels/ContentRules.h"
#include "viewer3d/projectfile/C3DObjectInfo.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"
#include "viewer3d/projectfile/tests/PlannerGardenText.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"

using namespace solidor;
namespace fs = std::filesystem;

namespace {

using solidor_tests::Pump;

// A failed ASSERT leaves this function only, which must return void for it; the calling code
// carries on and the failure is still recorded.
void WritePicture(const fs::path& path, int width, int height, PfRgba colour)
{
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(PfEncodePng(PfImage(width, height, colour), bytes));
    PfTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Lays out a project from the two-plant fixture and returns the archive's path. The view text
// names oak.png and rose.png by their full paths in folder, so those files must stay there: the
// archive packs only the view text and its picture. EXPECT is used because a function with a
// return value can't hold an ASSERT; the path comes back even when packing failed.
std::string MakeProject(const fs::path& folder)
{
    const fs::path parts = folder / "plan-parts";
    fs::create_directories(parts);
    WritePicture(folder / "oak.png", 16, 16, PfRgba::Opaque(230, 20, 200));
    WritePicture(folder / "rose.png", 8, 8, PfRgba::Opaque(250, 250, 20));
    WritePicture(parts / "Garden plan.png", 8, 6, PfRgba::Opaque(20, 160, 40));
    // The two pictures differ in size and colour, 16 x 16 and 8 x 8, so the two plants can be told
    // apart.
    const std::string text = fixtures::PlannerGardenText(
        PfTestReadFile(fs::path(VERDIGO_PROJECTFILE_DATA) / "planner-two-plants.vew"), (folder / "oak.png").string(),
        (folder / "rose.png").string());
    PfTestWriteFile(parts / "Garden plan.vew", text);
    const std::string archive = (folder / "My Plan.vd3").string();
    std::string error;
    EXPECT_TRUE(C3DZipCreate(archive,
                             {{(parts / "Garden plan.vew").string(), "Garden plan.vew"},
                              {(parts / "Garden plan.png").string(), "Garden plan.png"}},
                             error))
        << error;
    return archive;
}

// Hands over a recipe, not a finished project: MakeProject runs as a callback, once the start
// knows the folder. On failure why carries the reason for the test's message.
bool StartInProcess(std::string& why)
{
    solidor_tests::InProcessStart how;
    how.folder = "solidor-content";
    how.program = "solidor_panels_gui_tests";
    how.project = [](const fs::path& folder) { return MakeProject(folder); };
    return solidor_tests::StartInProcess(how, why);
}

// Opens the catalogue the registry's database path points to, adding the slash if it lacks one.
// The result can be null or not open, so callers test both before using it.
std::unique_ptr<CDbLandscape_ex> Catalogue()
{
    std::string folder = CRegistry().GetDatabasePath();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return C3DOpenCatalogue(folder + "Verdigo-Object.mdb");
}

// Sends keys to the popup menu once it is open: the menu's nested loop runs
// while the click that opened it is being handled, so the keys come from a
// timer inside that loop, through a connection of its own.
class PopupKeys : public wxTimer {
public:
    explicit PopupKeys(std::vector<std::string> keys) : m_keys(std::move(keys)) {}
    void Notify() override
    {
        // Without an X connection the timer stops with keys unsent, so Done stays false and the
        // waiting test times out instead of hanging.
        if (m_next >= m_keys.size() || !m_x.Ok()) {
            Stop();
            return;
        }
        // A menu holds the toolkit's grab while it is open (a tool tip does not).
        if (!m_open) {
            // Looked at anew on each tick until a menu shell holds the grab. A key sent earlier
            // would go to the window under the menu.
            GtkWidget* grab = gtk_grab_get_current();
            m_open = grab && GTK_IS_MENU_SHELL(grab);
            return;
        }
        // The menu takes the keyboard a moment after the toolkit's grab.
        if (m_settle-- > 0)
            return;
        // One key a tick, so that a submenu has time to open between two of them. With the 100 ms
        // interval the tests use, the first key goes out four ticks, about 400 ms, after the tick
        // that saw the menu.
        m_x.Key(m_keys[m_next++]);
    }
    // Stays true after the menu has closed, so a failed test can tell a menu that never came from
    // one whose keys did nothing.
    bool Opened() const { return m_open; }
    // Means that the keys were sent, not that the menu has acted on them; tests still wait for the
    // effect.
    bool Done() const { return m_next >= m_keys.size(); }

private:
    PfXInput m_x;
    std::vector<std::string> m_keys;
    size_t m_next = 0;
    bool m_open = false;
    // Ticks let pass after the grab is seen. It goes on counting below zero, which the test for a
    // positive value allows.
    int m_settle = 3;
};

// Gives each test the program on a fresh project, a content bar in its own window and an X input
// source. Tests act through real clicks, drags and keys, then wait for the outcome on the
// program's objects, since input is handled some time after it is sent.
class ContentBarInput : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(StartInProcess(why)) << why;
        app = SolidorApp();
        ASSERT_TRUE(input.Ok()) << input.Error();
        // The program runs in this process, so its events must be pumped while the test waits;
        // this has to be set before the first WaitFor.
        input.SetPump(Pump);
        // The view can exist before its renderer has finished building, so each stage is tested in
        // turn, and view is taken anew on each try.
        ASSERT_TRUE(input.WaitFor([&] {
            view = dynamic_cast<CLumoraSolidorView*>(app->GetActiveView());
            return view && view->GetRenderer() && view->GetRenderer()->BuildSucceeded() && view->Canvas();
        }, 60000)) << "the project's view was not built";
        canvas = view->Canvas()->NativeHandle();
        // A zero handle means the canvas has no window of the X server's yet.
        ASSERT_NE(canvas, 0u);
        // The bar in a window of its own at the screen's top left, clear of the view's middle.
        frame = new wxFrame(nullptr, wxID_ANY, "Content Explorer test", wxPoint(0, 0), wxSize(300, 480));
        // The frame is its parent and deletes it, so the bar has no clean-up of its own.
        bar = new CContentBar(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(bar, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        // Found by its title, which must stay equal to the one the frame was made with. The handle
        // is what later input is aimed at.
        window = input.WaitForWindow("Content Explorer test", 20000);
        ASSERT_NE(window, 0u) << input.Error();
        ASSERT_TRUE(input.Sync(window)) << input.Error();
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at a failed ASSERT, and then there may be no frame
        // yet.
        if (frame)
            frame->Destroy();
        // Destroy only puts a top-level window on the list of those to delete; pumping lets the
        // program carry that out before the next test.
        Pump();
    }

    // Clicks the middle of a window's screen rectangle.
    bool ClickOn(const wxRect& screen)
    {
        // The rectangle is in screen coordinates, so the click is given relative to the root
        // window: x 100 and width 40 click at 120.
        return input.Click(input.Root(), screen.x + screen.width / 2, screen.y + screen.height / 2);
    }

    // A drag between two screen points, given relative to the bar's window.
    bool DragOnScreen(const wxPoint& from, const wxPoint& to)
    {
        // Each step waits for the program: the toolkit folds motions that
        // come together into one, and a drag starts only after a few.
        const PfXRect r = input.Geometry(window);
        // The window's place is read once, so it must not move during the drag. Points outside it
        // are fine: they simply become negative or larger than its size.
        if (!input.MoveTo(window, from.x - r.x, from.y - r.y) || !input.Press(1) || !input.Sync(window))
            return false;
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i) {
            // Multiplying before dividing keeps whole-number steps even and makes the last one
            // land exactly on the end point: from 10 to 130 gives 20, 30 and so on up to 130.
            const int x = from.x + (to.x - from.x) * i / kSteps - r.x;
            const int y = from.y + (to.y - from.y) * i / kSteps - r.y;
            if (!input.MoveTo(window, x, y) || !input.Sync(window))
                return false;
        }
        // The button goes up only after the last motion has been handled, so the drop is taken at
        // the end point.
        return input.Release(1) && input.Sync(window);
    }

    // Chooses the Plants tab with a click on it.
    bool ChoosePlants()
    {
        // The tab's place depends on theme and font, so a 3-pixel grid over the notebook's top 40
        // pixels is probed with HitTest until it answers with the Plants page.
        wxNotebook* tabs = bar->Tabs();
        const wxRect r = tabs->GetScreenRect();
        for (int y = 2; y < 40; y += 3)
            for (int x = 2; x < r.width; x += 3) {
                long flags = 0;
                if (tabs->HitTest(wxPoint(x, y), &flags) != kContentPlants)
                    continue;
                // HitTest takes coordinates within the notebook, the click takes the screen's. The
                // extra 4 and 2 pixels move the click in from the tab's very edge, where the grid
                // may first have met it.
                if (!input.Click(input.Root(), r.x + x + 4, r.y + y + 2))
                    return false;
                return input.WaitFor([&] { return tabs->GetSelection() == kContentPlants; }, 10000);
            }
        return false;
    }

    // The Plants page showing the first plant subcategory of the catalogue.
    CContentView* PlantsListed()
    {
        if (!ChoosePlants())
            return nullptr;
        CContentView* page = bar->Page(kContentPlants);
        // A page that already lists something is taken as it is; listing again would only add a
        // fill.
        if (page->Items().empty()) {
            std::unique_ptr<CDbLandscape_ex> catalogue = Catalogue();
            if (!catalogue || !catalogue->IsOpen())
                return nullptr;
            const std::vector<CUIMenuItem> menu = ContentCategoryMenu(*catalogue, ContentPageCategories(kContentPlants));
            // Category rows carry 0 in data1, subcategories their positive id, so this skips the
            // headings.
            const auto sub = std::find_if(menu.begin(), menu.end(), [](const CUIMenuItem& i) { return i.data1 > 0; });
            if (sub == menu.end())
                return nullptr;
            // The test's own connection is closed before the page reads the catalogue. The menu
            // rows are copies, so sub stays valid.
            catalogue.reset();
            page->ListSubcategory(sub->data1, sub->text);
        }
        // The condition covers both halves of the "or": an empty page or a failed sync gives null.
        return page->Items().empty() || !input.Sync(window) ? nullptr : page;
    }

    // A click on the page's first item (or its list's top left when it has
    // none), then the menu key (Shift+F10) and keys in the menu it opens.
    bool ContextMenu(CContentView* page, const std::vector<std::string>& keys)
    {
        wxListCtrl* list = page->List();
        wxPoint at = list->ClientToScreen(wxPoint(20, 20));
        wxRect item;
        // The rectangle is relative to the list, so its middle is turned into a screen point here
        // and made relative to the bar's window for the click.
        if (list->GetItemCount() > 0 && list->GetItemRect(0, item, wxLIST_RECT_ICON))
            at = list->ClientToScreen(item.GetPosition() + wxPoint(item.width / 2, item.height / 2));
        const PfXRect r = input.Geometry(window);
        if (!input.Click(window, at.x - r.x, at.y - r.y, 1) || !input.Sync(window))
            return false;
        PopupKeys typing(keys);
        // Started before the menu key is sent, because the open menu may keep control until it is
        // closed.
        typing.Start(100);
        // Tells only that the key was sent. That the menu came is shown by Done, since PopupKeys
        // types nothing before it sees the grab.
        const bool opened = input.Key("Shift+F10");
        const bool done = opened && input.WaitFor([&] { return typing.Done(); }, 20000);
        typing.Stop();
        return done && input.Sync(window);
    }

    // Every picture's stored thumbnail, as the catalogue file holds it.
    static std::vector<std::vector<std::uint8_t>> StoredThumbnails()
    {
        std::string folder = CRegistry().GetDatabasePath();
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        // Reads the file through a connection of its own, past the page and its pictures in
        // memory, so a change written to disk can't go unnoticed.
        CSqlConnection db;
        db.SetDatabaseFile(folder + "Verdigo-Object.mdb");
        db.Open();
        std::vector<std::vector<std::uint8_t>> out;
        // The fixed order lets two readings be compared entry by entry.
        CSqlDataReader r = CSqlCommand("select Thumbnail from Pictures order by PictureID", db).ExecuteQuery();
        while (r.Read())
            out.push_back(r.IsDBNull(0) ? std::vector<std::uint8_t>() : r.GetBinary(0));
        return out;
    }

    // The app and view belong to the program and are only borrowed here.
    CLumoraSolidorApp* app = nullptr;
    CLumoraSolidorView* view = nullptr;
    PfXInput input;
    PfXWindow canvas = 0;
    PfXWindow window = 0;
    wxFrame* frame = nullptr;
    CContentBar* bar = nullptr;
};

TEST_F(ContentBarInput, TheMenuButtonListsThePlantCategoriesAndASubcategoryShowsItsThumbnails)
{
    std::unique_ptr<CDbLandscape_ex> catalogue = Catalogue();
    ASSERT_TRUE(catalogue && catalogue->IsOpen()) << "the starter catalogue is not there";
    const std::vector<CUIMenuItem> expected = ContentCategoryMenu(*catalogue, ContentPageCategories(kContentPlants));
    // Also guards the indexing of the first two rows below.
    ASSERT_GE(expected.size(), 2u) << "the starter catalogue has no plant subcategories";
    // The first row with a subcategory: under its category's submenu, or at the top.
    const bool nested = expected[0].data1 == 0 && expected[1].level == 1;
    // A copy, so it doesn't depend on expected's layout: row 1 when row 0 is a category heading,
    // else row 0.
    const CUIMenuItem first = nested ? expected[1] : expected[0];
    catalogue.reset();

    ASSERT_TRUE(ChoosePlants()) << input.Error();
    CContentView* page = bar->Page(kContentPlants);
    ASSERT_TRUE(page->IsEnabled()) << "the page is off while a project is open";
    ASSERT_NE(page->MenuButton(), nullptr);
    // The click goes to a screen position, so the button must really be visible there first.
    ASSERT_TRUE(input.WaitFor([&] { return page->MenuButton()->IsShownOnScreen(); }, 10000));
    // Down marks the top row. For a nested menu Right opens its submenu on the first entry, and
    // Return picks the same row that first holds.
    PopupKeys keys(nested ? std::vector<std::string>{"Down", "Right", "Return"} : std::vector<std::string>{"Down", "Return"});
    keys.Start(100);
    ASSERT_TRUE(ClickOn(page->MenuButton()->GetScreenRect())) << input.Error();
    // Waits for the page's subcategory rather than for the keys, which may be sent before the page
    // has loaded. The message tells a menu that never opened from a wrong choice.
    ASSERT_TRUE(input.WaitFor([&] { return page->CurrentSubcategory() == first.data1; }, 30000))
        << "the menu " << (keys.Opened() ? "opened" : "never opened") << "; listed " << page->CurrentSubcategory()
        << " instead of " << first.text;
    keys.Stop();
    ASSERT_FALSE(page->Items().empty());
    EXPECT_EQ(page->List()->GetItemCount(), static_cast<int>(page->Items().size()));
    // The expected size goes through ContentThumbSize, so the check follows the stored preference
    // rather than a fixed number.
    const int size = ContentThumbSize(app->GetThumbSize());
    wxImageList* images = page->List()->GetImageList(wxIMAGE_LIST_NORMAL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), static_cast<int>(page->Items().size()));
    for (int i = 0; i < static_cast<int>(page->Items().size()); ++i) {
        // An item without a picture would give a negative index, which must not reach GetBitmap.
        ASSERT_GE(page->ImageOf(i), 0) << page->Items()[static_cast<size_t>(i)].name;
        const wxBitmap picture = images->GetBitmap(page->ImageOf(i));
        EXPECT_EQ(picture.GetWidth(), size);
        EXPECT_EQ(picture.GetHeight(), size);
    }
    // The button names the category and the subcategory.
    EXPECT_NE(page->MenuButton()->GetLabel().ToStdString(wxConvUTF8).find(first.text), std::string::npos);
    input.KeepScreenshot(window, "content-bar-plants.png");
}

TEST_F(ContentBarInput, AnItemDraggedIntoTheViewJoinsTheSceneWhereItWasDropped)
{
    ASSERT_TRUE(ChoosePlants()) << input.Error();
    CContentView* page = bar->Page(kContentPlants);
    if (page->Items().empty()) {
        std::unique_ptr<CDbLandscape_ex> catalogue = Catalogue();
        ASSERT_TRUE(catalogue && catalogue->IsOpen());
        const std::vector<CUIMenuItem> menu = ContentCategoryMenu(*catalogue, ContentPageCategories(kContentPlants));
        const auto sub = std::find_if(menu.begin(), menu.end(), [](const CUIMenuItem& i) { return i.data1 > 0; });
        ASSERT_NE(sub, menu.end());
        catalogue.reset();
        page->ListSubcategory(sub->data1, sub->text);
    }
    ASSERT_FALSE(page->Items().empty());
    ASSERT_TRUE(input.Sync(window)) << input.Error();
    C3DScene* scene = view->GetRenderer()->GetScene();
    // Counted after the page is filled and just before the drag, so the one object added can only
    // be the dragged one.
    const int before = scene->GetObjectCount();

    wxListCtrl* list = page->List();
    wxRect item;
    ASSERT_TRUE(list->GetItemRect(0, item, wxLIST_RECT_ICON));
    const wxPoint from = list->ClientToScreen(item.GetPosition() + wxPoint(item.width / 2, item.height / 2));
    const wxRect target = view->Canvas()->GetScreenRect();
    // Three quarters across and down: in an 800 x 600 view at the origin that is (600, 450), away
    // from the bar's window at the top left.
    const wxPoint to(target.x + target.width * 3 / 4, target.y + target.height * 3 / 4);
    ASSERT_FALSE(frame->GetScreenRect().Contains(to)) << "the bar's window covers the drop point";
    // The row's item data gives the place in Items, which need not equal the row. Copied before
    // the drag, so a later refill can't change what is compared.
    const ContentItem dragged = page->Items()[static_cast<size_t>(list->GetItemData(0))];
    ASSERT_TRUE(DragOnScreen(from, to)) << input.Error();
    // The drop is handled after the button is released, hence the wait. Two added objects would
    // fail as well as none.
    ASSERT_TRUE(input.WaitFor([&] { return scene->GetObjectCount() == before + 1; }, 20000))
        << "nothing joined the scene";
    // The new object is expected last in the records. The array is kept in a variable because
    // added refers into it.
    const C3DObjectInfoArray records = scene->SaveRecords();
    const C3DObjectInfo& added = records.back();
    EXPECT_EQ(added.ObjectID, dragged.objectId);
    EXPECT_EQ(added.PictureIndex, dragged.pictureIndex);
    EXPECT_GT(added.Width, 0);
    // It stands on the ground under the drop pixel.
    const wxPoint client = view->Canvas()->ScreenToClient(to);
    // The record's CenterY is the scene's z, so it is compared with ground.z. The tolerance of 2
    // leaves room for centres kept as whole numbers.
    const Ogre::Vector3 ground = view->GetRenderer()->GroundPointAt(client.x, client.y);
    EXPECT_NEAR(added.CenterX, ground.x, 2.0);
    EXPECT_NEAR(added.CenterY, ground.z, 2.0);
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

TEST_F(ContentBarInput, ACataloguePictureWithoutASizeTakesThePicturesOwnAsDeepAsWide)
{
    C3DScene* scene = view->GetRenderer()->GetScene();
    const fs::path picture = solidor_tests::Folder() / "tall.png";
    WritePicture(picture, 24, 40, PfRgba::Opaque(30, 120, 30));
    const int before = scene->GetObjectCount();
    // Cleared first, so the flag found set at the end comes from adding the object.
    view->GetDocument()->Modify(false);
    // Width 0 makes both sizes come from the 24 x 40 picture: the height of 50 given here is not
    // kept, as the 40 below shows.
    ASSERT_NE(scene->AddCatalogueObject(picture.string(), Ogre::Vector3(12.7f, 0, -3.4f), "Tall", 0, 50, 70001, 3), nullptr);
    ASSERT_EQ(scene->GetObjectCount(), before + 1);
    // Copied, because the array SaveRecords returns is gone at the end of this statement.
    const C3DObjectInfo added = scene->SaveRecords().back();
    EXPECT_EQ(added.Width, 24);
    EXPECT_EQ(added.Depth, 24);
    EXPECT_EQ(added.Height, 40);
    // The fraction is cut off towards zero: 12.7 gives 12, not 13, and -3.4 gives -3, not -4.
    EXPECT_EQ(added.CenterX, 12);
    EXPECT_EQ(added.CenterY, -3);
    EXPECT_EQ(added.ObjectID, 70001);
    EXPECT_EQ(added.PictureIndex, 3);
    EXPECT_EQ(added.Description, "Tall");
    EXPECT_EQ(added.Path, picture.string());
    EXPECT_TRUE(view->GetDocument()->IsModified());
    // Given sizes are kept, the depth again the width.
    ASSERT_NE(scene->AddCatalogueObject(picture.string(), Ogre::Vector3(0, 0, 0), "Sized", 60, 90, 12, 1), nullptr);
    const C3DObjectInfo sized = scene->SaveRecords().back();
    EXPECT_EQ(sized.Width, 60);
    EXPECT_EQ(sized.Depth, 60);
    EXPECT_EQ(sized.Height, 90);
}

TEST_F(ContentBarInput, ADropOnAnotherWindowAddsNothing)
{
    ASSERT_TRUE(ChoosePlants()) << input.Error();
    CContentView* page = bar->Page(kContentPlants);
    if (page->Items().empty()) {
        std::unique_ptr<CDbLandscape_ex> catalogue = Catalogue();
        ASSERT_TRUE(catalogue && catalogue->IsOpen());
        const std::vector<CUIMenuItem> menu = ContentCategoryMenu(*catalogue, ContentPageCategories(kContentPlants));
        const auto sub = std::find_if(menu.begin(), menu.end(), [](const CUIMenuItem& i) { return i.data1 > 0; });
        ASSERT_NE(sub, menu.end());
        catalogue.reset();
        page->ListSubcategory(sub->data1, sub->text);
    }
    ASSERT_FALSE(page->Items().empty());
    ASSERT_TRUE(input.Sync(window)) << input.Error();
    C3DScene* scene = view->GetRenderer()->GetScene();
    const int before = scene->GetObjectCount();
    wxListCtrl* list = page->List();
    wxRect item;
    ASSERT_TRUE(list->GetItemRect(0, item, wxLIST_RECT_ICON));
    const wxPoint from = list->ClientToScreen(item.GetPosition() + wxPoint(item.width / 2, item.height / 2));
    // Onto the bar's own tabs.
    const wxRect tabs = bar->Tabs()->GetScreenRect();
    // The point lies in the bar's own window, so the drag is a full one that merely ends in the
    // wrong place.
    ASSERT_TRUE(DragOnScreen(from, wxPoint(tabs.x + 20, tabs.y + 10))) << input.Error();
    ASSERT_TRUE(input.Sync(window)) << input.Error();
    // Until the drag is over an unchanged count would prove nothing.
    ASSERT_TRUE(input.WaitFor([&] { return !page->IsDragging(); }, 10000));
    EXPECT_EQ(scene->GetObjectCount(), before);
    // And the drop itself refuses a view that is not the active one.
    EXPECT_FALSE(page->DropItem(0, nullptr, wxPoint(10, 10)));
}

TEST_F(ContentBarInput, SetThumbnailSizeScalesInMemoryAndTheViewsFlip)
{
    CContentView* page = PlantsListed();
    ASSERT_NE(page, nullptr) << input.Error();
    // Taken before the size changes, to be compared with the file afterwards.
    const auto stored = StoredThumbnails();
    // Stands in for the size dialog: it sets 80 and answers true as OK would, so no modal window
    // waits for input.
    CContentView::SetThumbSizeAsker([](wxWindow*, int& size) {
        size = 80;
        return true;
    });
    // Read before the menu is used; the new fill is recognised by the count having grown.
    const int fills = page->FillCount();
    // The first row of the menu in icon view sets the thumbnail size.
    ASSERT_TRUE(ContextMenu(page, {"Down", "Return"})) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return page->FillCount() > fills; }, 20000)) << "the page was not filled again";
    EXPECT_EQ(app->GetThumbSize(), 80);
    ASSERT_NE(page->List()->GetImageList(wxIMAGE_LIST_NORMAL), nullptr);
    int w = 0, h = 0;
    page->List()->GetImageList(wxIMAGE_LIST_NORMAL)->GetSize(0, w, h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 80);
    // Nothing of the catalogue changed: the other programs keep their thumbnails.
    EXPECT_EQ(StoredThumbnails(), stored);
    input.KeepScreenshot(window, "content-bar-thumbnails-80.png");

    // List View: the page fills again with small pictures.
    const int before = page->FillCount();
    ASSERT_TRUE(ContextMenu(page, {"Down", "Down", "Return"})) << input.Error();
    // Both conditions are needed: the view may report list mode before its small pictures are in
    // place.
    ASSERT_TRUE(input.WaitFor([&] { return page->IsListView() && page->FillCount() > before; }, 20000));
    wxImageList* small = page->List()->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(small, nullptr);
    small->GetSize(0, w, h);
    EXPECT_EQ(w, kContentListThumbSize);
    EXPECT_EQ(h, kContentListThumbSize);
    // Icon View again: the only row in list view.
    ASSERT_TRUE(ContextMenu(page, {"Down", "Return"})) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !page->IsListView(); }, 20000));
    // The size and the asker outlive this test's page, the asker being static, so both are put
    // back for the tests that follow.
    app->SetThumbSize(50);
    CContentView::SetThumbSizeAsker({});
}

TEST_F(ContentBarInput, TheFavoritesPageFlipsItsViewWithoutReloading)
{
    CContentView* page = bar->Page(kContentFavorites);
    // The bar opens on Favorites, so no tab needs a click here.
    ASSERT_EQ(bar->Tabs()->GetSelection(), kContentFavorites);
    ASSERT_TRUE(input.WaitFor([&] { return page->List()->IsShownOnScreen(); }, 10000));
    const int fills = page->FillCount();
    const size_t items = page->Items().size();
    // Compared with the mode at the start, so the check is on the flip itself.
    const bool listView = page->IsListView();
    ASSERT_TRUE(ContextMenu(page, {"Down", "Down", "Return"})) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return page->IsListView() != listView; }, 20000));
    // Unlike the Plants page, which fills again on a flip, this one must keep its fill count and
    // its items.
    EXPECT_EQ(page->FillCount(), fills);
    EXPECT_EQ(page->Items().size(), items);
}

} // namespace
