// The workspace bar in the program's own start-up in this process, under a
// person's input through the X server's test extension: the start docks the
// installed panels' bar, the Objects page's check box hides an object (its
// picture goes from the view), and the Properties page's Width field takes a
// typed width for the selected object; the change-all step, the rotation,
// the lock and the preview; the thumbnail size dialog and the menu button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/renderer.h>
#include <wx/slider.h>
#include <wx/timer.h>
#include <wx/textctrl.h>

#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfEngineLeaks.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "viewer3d/shell/tests/SolidorInProcess.h"
#include "viewer3d/panels/CSolidorPanels.h"
#include "viewer3d/panels/CLumoraMenuButton.h"
#include "viewer3d/panels/CTabObjects.h"
#include "viewer3d/panels/CTabProperties.h"
#include "viewer3d/panels/CThumbnailDlg.h"
#include "viewer3d/panels/CWorkspaceBar.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/projectfile/tests/PlannerGardenText.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/CMainFrame.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorServices.h"

using namespace solidor;
namespace fs = std::filesystem;

namespace {

// SetUp waits for the main window under this title, so a program that starts with another title
// shows up as that 20 second wait running out.
const char* const kTitle = "Verdigo 3D Editor";
// The two picture colours lie far apart: 230 in green and 180 in blue. CountNear's tolerance of 40
// per channel therefore can't take a yellow pixel of the rose for a magenta one of the oak.
constexpr PfRgba kMagenta = PfRgba::Opaque(230, 20, 200);
constexpr PfRgba kYellow = PfRgba::Opaque(250, 250, 20);

// The ASSERT returns from this function alone. After a failed encode MakeProject goes on with the
// picture unwritten, while the recorded failure still fails the running test.
void WritePicture(const fs::path& path, int width, int height, PfRgba colour)
{
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(PfEncodePng(PfImage(width, height, colour), bytes));
    PfTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// The planner's golden project as a small garden: the oak a magenta picture,
// the rose a yellow one.
std::string MakeProject(const fs::path& folder, const std::string& name = "Garden", const std::string& oakName = "O")
{
    // The parts folder holds the two files that are packed into the archive. The plants' pictures
    // stay outside the archive, in folder itself, and the project's text names them by path, so
    // folder has to stay in place while a view may load them.
    const fs::path parts = folder / "plan-parts";
    fs::create_directories(parts);
    WritePicture(folder / "oak.png", 16, 16, kMagenta);
    WritePicture(folder / "rose.png", 8, 8, kYellow);
    WritePicture(parts / "Garden plan.png", 8, 6, PfRgba::Opaque(20, 160, 40));
    std::string text = fixtures::PlannerGardenText(
        PfTestReadFile(fs::path(VERDIGO_PROJECTFILE_DATA) / "planner-two-plants.vew"), (folder / "oak.png").string(),
        (folder / "rose.png").string());
    // The text has to contain this line: find would otherwise return npos and replace would throw
    // std::out_of_range. The closing quote belongs to the pattern, so a longer description that
    // starts with O doesn't match. With the default oakName the same text is put back.
    const std::string oak = "Description = \"O\"";
    text.replace(text.find(oak), oak.size(), "Description = \"" + oakName + "\"");
    PfTestWriteFile(parts / "Garden plan.vew", text);
    const std::string archive = (folder / (name + ".vd3")).string();
    std::string error;
    // Each pair gives a file on disk and its name inside the archive. The inner names stay "Garden
    // plan" whatever name the archive has. The check is an EXPECT because an ASSERT returns
    // without a value, which a function returning a string can't do.
    EXPECT_TRUE(C3DZipCreate(archive,
        {{(parts / "Garden plan.vew").string(), "Garden plan.vew"}, {(parts / "Garden plan.png").string(), "Garden plan.png"}},
        error))
        << error;
    return archive;
}

// Each channel is compared by itself and alpha is left out. With a tolerance of 40, (200, 50, 200)
// is near kMagenta, its differences being 30, 30 and 0, while a single channel 41 away is enough
// to refuse a pixel.
bool Near(PfRgba a, PfRgba b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// For kMagenta a pixel counts with red from 190, green up to 60 and blue from 160 to 240. The
// tests set wide limits on the count, above 100 for a shown picture and under 10 for a hidden one,
// so a few stray pixels don't decide the result.
int CountNear(const PfImage& image, PfRgba colour)
{
    int count = 0;
    for (const PfRgba& p : image.Pixels())
        count += Near(p, colour, 40) ? 1 : 0;
    return count;
}

// Null until the installs callback in StartInProcess has run. It holds the address of the panels
// that InstallSolidorPanels returns by reference; nothing here deletes them.
CSolidorPanels* g_panels = nullptr;

// The program's start: the view class and the panels, as main gives them.
bool StartInProcess(std::string& why)
{
    // The struct gathers the callbacks and names for the shared start helper, which runs them. The
    // project callback receives the folder to build in and returns the path of the archive made
    // there.
    solidor_tests::InProcessStart how;
    how.folder = "solidor-workspace";
    how.program = "solidor_workspace_gui_tests";
    how.project = [](const fs::path& folder) { return MakeProject(folder); };
    // SetUp dereferences g_panels once the start has returned true, so this callback has to have
    // run by then. The view class is given here too, because SetUp's wait accepts a
    // CLumoraSolidorView and no other class.
    how.installs = [] {
        CLumoraSolidorApp::UseViewClass(wxCLASSINFO(CLumoraSolidorView));
        g_panels = &InstallSolidorPanels();
    };
    how.uninstalls = [] { SetSolidorPanes(nullptr); };
    return solidor_tests::StartInProcess(how, why);
}
using solidor_tests::Pump;

// Fixture for the tests that drive the running program. Input goes through the X server while
// results are read straight from the program's own objects, so a test can compare what the screen
// shows with what the scene holds. There is no TearDown: a test that sets the preview flag,
// scrolls a page or modifies the project puts that state back itself.
class WorkspaceBarWindow : public testing::Test {
protected:
    // The order matters: first the program, then the input connection with its pump, then the main
    // window, and last the built view, from which the renderer, scene and canvas are taken. An
    // ASSERT that fails here keeps the test body from running, so the bodies can use the pointers
    // without checking them.
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(StartInProcess(why)) << why;
        app = SolidorApp();
        ASSERT_TRUE(input.Ok()) << input.Error();
        // The program lives in this same process, so its events have to be run while the test
        // waits. The pump is set before the first wait; without it a wait would block the very
        // work it waits for.
        input.SetPump(Pump);
        top = input.WaitForWindow(kTitle, 20000);
        ASSERT_NE(top, 0u) << input.Error();
        // The condition stores the view it checks, so on success view is the one that passed. The
        // && chain tests each pointer before using it, as the document, renderer and scene come
        // into being one after the other. The count of 2 stands for the oak and the rose.
        ASSERT_TRUE(input.WaitFor([&] {
            view = CurrentView();
            return view && view->GetRenderer() && view->GetRenderer()->BuildSucceeded() && view->Canvas()
                && view->GetRenderer()->GetScene() && view->GetRenderer()->GetScene()->GetObjectCount() == 2;
        }, 60000)) << "the project's view was not built";
        renderer = view->GetRenderer();
        scene = renderer->GetScene();
        bar = g_panels->WorkspaceBar();
        ASSERT_NE(bar, nullptr);
        // Captures are taken from the canvas window alone, so colours in the panels or the frame
        // don't enter the pixel counts. A handle of 0 means there is no X window to capture.
        canvas = view->Canvas()->NativeHandle();
        ASSERT_NE(canvas, 0u);
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // Gives null unless exactly one document is open. SetUp thus keeps waiting both before the
    // project has loaded and while a second project is still open.
    CLumoraSolidorView* CurrentView() const
    {
        wxDocManager* manager = app->GetDocManager();
        if (!manager || manager->GetDocuments().GetCount() != 1)
            return nullptr;
        return FirstView();
    }

    // Returns null without a document. The dynamic_cast also gives null for a document that has no
    // view yet or a view of another class, which a waiting caller reads as "not built".
    CLumoraSolidorView* FirstView() const
    {
        wxDocManager* manager = app->GetDocManager();
        if (!manager || manager->GetDocuments().GetCount() == 0)
            return nullptr;
        auto* document = static_cast<wxDocument*>(manager->GetDocuments().GetFirst()->GetData());
        return dynamic_cast<CLumoraSolidorView*>(document->GetFirstView());
    }

    // Compares the file name without its folder, so a test need not know where the project was
    // made. The first match wins, and null means that no object shows the picture. It reads scene,
    // so it can be called once SetUp has filled that.
    CLumora3DSceneObject* ObjectShowing(const std::string& picture) const
    {
        for (CLumora3DSceneObject* object : scene->objects)
            if (object && fs::path(object->path).filename() == picture)
                return object;
        return nullptr;
    }

    // A screen point of a window's client point.
    PfXPoint OnScreen(wxWindow* window, wxPoint at) const
    {
        // Clicks are sent relative to the root window, so a client point has to be moved by the
        // window's place on the screen. In a window whose client area starts at (100, 200), the
        // point (5, 10) becomes (105, 210).
        const wxPoint p = window->ClientToScreen(at);
        return {p.x, p.y};
    }

    // Selects object as a user does from the workspace: a click on its row of
    // the Objects page, beside the check box, once the list holds it.
    void SelectByItsRow(CLumora3DSceneObject* object)
    {
        // A fatal failure inside ChoosePage ends that function but not its caller. The wrapper
        // macro makes this one return too, so it doesn't click on a page that isn't shown.
        ASSERT_NO_FATAL_FAILURE(ChoosePage(1));
        CTabObjects* list = bar->Objects();
        long row = -1;
        // The condition assigns row as it polls, so the row that ended the wait is the one used
        // below. A negative row means the object isn't listed yet.
        ASSERT_TRUE(input.WaitFor([&] { return (row = list->RowOfNumber(object->number)) >= 0; }, 10000))
            << "the Objects page does not list the object";
        wxRect label;
        ASSERT_TRUE(list->GetItemRect(row, label, wxLIST_RECT_LABEL));
        const PfXPoint at = OnScreen(list, wxPoint(label.x + label.width / 2, label.y + label.height / 2));
        ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return renderer->GetSelectedObject() == object; }, 10000))
            << "the row's click selected no object";
    }

    // Clicks the tab of a page by real input, found by the notebook's own hit test.
    void ChoosePage(int page)
    {
        // The tab strip is searched in steps of 2 pixels through the top 60 rows of the notebook,
        // and the first point that hits the page ends both loops. The click goes 4 right and 3
        // down from there, off the tab's edge: a hit at (61, 5) clicks (65, 8).
        wxNotebook* tabs = bar->Tabs();
        const wxSize size = tabs->GetSize();
        wxPoint at(-1, -1);
        for (int y = 1; y < 60 && at.x < 0; y += 2)
            for (int x = 1; x < size.x && at.x < 0; x += 2)
                if (tabs->HitTest(wxPoint(x, y)) == page)
                    at = wxPoint(x + 4, y + 3);
        // A picture of the window is taken for a tab that wasn't found, when the environment
        // variable names a folder for it. It has to come before the ASSERT, which leaves the
        // function.
        if (at.x < 0 && std::getenv("SOLIDOR_SCREENSHOTS"))
            input.Screenshot(top, std::string(std::getenv("SOLIDOR_SCREENSHOTS")) + "/no-tab.png");
        ASSERT_GE(at.x, 0) << "no tab " << page << " in a notebook of " << size.x << " x " << size.y;
        const PfXPoint p = OnScreen(tabs, at);
        ASSERT_TRUE(input.Click(input.Root(), p.x, p.y)) << input.Error();
        // The wait also succeeds at once when the page was already selected. The check box test
        // uses that to put a harmless click between two others.
        ASSERT_TRUE(input.WaitFor([&] { return tabs->GetSelection() == page; }, 10000)) << "page " << page;
    }

    // Apart from input, which is made anew for each test, these are pointers and window ids of the
    // running program. SetUp fills them and the fixture doesn't own them. They belong to the first
    // project's window, so a test that opens a second project must leave the first one open.
    CLumoraSolidorApp* app = nullptr;
    PfXInput input;
    PfXWindow top = 0;
    PfXWindow canvas = 0;
    CLumoraSolidorView* view = nullptr;
    C3DRenderer* renderer = nullptr;
    C3DScene* scene = nullptr;
    CWorkspaceBar* bar = nullptr;
};

TEST_F(WorkspaceBarWindow, TheStartDocksTheInstalledPanelsBarAndShowsBothPanes)
{
    EXPECT_EQ(SolidorPanes(), g_panels);
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Bar(kIdViewWorkspace), static_cast<wxWindow*>(bar));
    EXPECT_TRUE(frame->IsBarVisible(kIdViewWorkspace));
    EXPECT_TRUE(frame->IsBarVisible(kIdViewContentExplorer));
    EXPECT_TRUE(bar->IsShownOnScreen());
    ASSERT_EQ(bar->Tabs()->GetPageCount(), 2u);
    EXPECT_EQ(bar->Tabs()->GetPageText(0), "Properties");
    EXPECT_EQ(bar->Tabs()->GetPageText(1), "Objects");
    // The answer of a refresh is whether a document is active.
    EXPECT_EQ(app->RefreshPanes(0, false), 1);
    EXPECT_TRUE(bar->Tabs()->IsEnabled() && bar->Properties()->IsEnabled() && bar->Objects()->IsEnabled());
}

TEST_F(WorkspaceBarWindow, TheLockAndThePrintPreviewDisableTheListBothPagesAndTheTabs)
{
    // True when the tabs and both pages are off together. EXPECT_FALSE(allOff()) therefore passes
    // as soon as one of the three is enabled.
    const auto allOff = [&] {
        return !bar->Tabs()->IsEnabled() && !bar->Properties()->IsEnabled() && !bar->Objects()->IsEnabled();
    };
    app->RefreshPanes(1, false);
    EXPECT_TRUE(allOff());
    app->RefreshPanes(0, false);
    EXPECT_FALSE(allOff());
    // The flag is set directly and no real preview is started. The refresh is what carries it to
    // the bar, so each change of the flag is followed by one, and the flag goes back to 0 before
    // the test ends.
    view->previewing = 1;
    app->RefreshPanes(0, false);
    EXPECT_TRUE(allOff());
    // Disabled, the tabs take no click.
    wxNotebook* tabs = bar->Tabs();
    // The pages are numbered 0 and 1, so 1 - page is the one not shown. The search works as in
    // ChoosePage, which can't be used here because it waits for the page to change.
    const int page = tabs->GetSelection();
    wxPoint other(-1, -1);
    for (int y = 1; y < 60 && other.x < 0; y += 2)
        for (int x = 1; x < tabs->GetSize().x && other.x < 0; x += 2)
            if (tabs->HitTest(wxPoint(x, y)) == 1 - page)
                other = wxPoint(x + 4, y + 3);
    ASSERT_GE(other.x, 0);
    const PfXPoint at = OnScreen(tabs, other);
    ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
    // The expected result is that nothing changes, so there is no condition to wait for. The Sync
    // lets the click arrive first; without it the check could pass before the tabs had seen the
    // click.
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    EXPECT_EQ(tabs->GetSelection(), page);
    view->previewing = 0;
    app->RefreshPanes(0, false);
    EXPECT_FALSE(allOff());
}

TEST_F(WorkspaceBarWindow, TheObjectsPagesCheckBoxHidesTheObjectAndItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(ChoosePage(1));
    CTabObjects* list = bar->Objects();
    ASSERT_TRUE(input.WaitFor([&] { return list->GetItemCount() == 2; }, 10000)) << list->GetItemCount();
    CLumora3DSceneObject* oak = ObjectShowing("oak.png");
    ASSERT_NE(oak, nullptr);
    ASSERT_TRUE(oak->visible);
    const long row = list->RowOfNumber(oak->number);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->GetItemText(row).ToStdString(), oak->description);
    EXPECT_TRUE(list->IsItemChecked(row));
    // The oak has to be seen in the view before it is hidden. Without this step the later check
    // for fewer than 10 magenta pixels would also pass on a view that had drawn nothing.
    ASSERT_TRUE(input.WaitFor([&] { return CountNear(input.Capture(canvas), kMagenta) > 100; }, 30000))
        << "the oak's picture was not in the view";

    wxRect bounds;
    ASSERT_TRUE(list->GetItemRect(row, bounds, wxLIST_RECT_BOUNDS));
    // The box's size comes from the native renderer because it varies with the theme. With the row
    // at x 0 and a box 16 wide, the click lands at 0 + 5 + 8 = 13, the middle of the box.
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(list);
    // The list's check box stands at the row's left, 5 pixels in.
    const PfXPoint at = OnScreen(list, wxPoint(bounds.x + 5 + box.x / 2, bounds.y + bounds.height / 2));
    ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !oak->visible; }, 10000)) << "the check box did not hide the oak";
    EXPECT_FALSE(list->IsItemChecked(row));
    EXPECT_TRUE(view->GetDocument()->IsModified());
    // The visible flag changes before the picture does. The view has to be drawn again, so the
    // pixels get a wait of their own.
    ASSERT_TRUE(input.WaitFor([&] { return CountNear(input.Capture(canvas), kMagenta) < 10; }, 30000))
        << "the oak's picture stayed in the view";
    input.KeepScreenshot(top, "workspace-objects-oak-hidden.png");
    // The other object stays.
    CLumora3DSceneObject* rose = ObjectShowing("rose.png");
    ASSERT_NE(rose, nullptr);
    EXPECT_TRUE(rose->visible);

    // Ticked again, it comes back: a click on the page's tab between the
    // two keeps them from making a double click.
    ASSERT_NO_FATAL_FAILURE(ChoosePage(1));
    ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return oak->visible; }, 10000));
    ASSERT_TRUE(input.WaitFor([&] { return CountNear(input.Capture(canvas), kMagenta) > 100; }, 30000));
    // wxWidgets asks about saving when a modified document is closed. Clearing the flag keeps that
    // question away and leaves the next check of IsModified with a clean start.
    view->GetDocument()->Modify(false);
}

TEST_F(WorkspaceBarWindow, ThePropertiesPagesWidthTakesTheTypedWidthOfTheSelectedObject)
{
    CLumora3DSceneObject* oak = ObjectShowing("oak.png");
    ASSERT_NE(oak, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByItsRow(oak));
    ASSERT_NO_FATAL_FAILURE(ChoosePage(0));
    wxTextCtrl* width = bar->Properties()->Field(kIdFieldWidth);
    ASSERT_NE(width, nullptr);
    // The page is filled after the selection, so both its enabling and its text are waited for.
    // The 60 is the oak's width in the project text.
    ASSERT_TRUE(input.WaitFor([&] { return width->IsEnabled() && width->GetValue() == "60"; }, 10000))
        << "the page showed " << width->GetValue() << " for the oak's width " << oak->width;
    EXPECT_EQ(bar->Properties()->Field(kIdFieldHorz)->GetValue(), "50");
    // A picture object takes a render type, its rotation and its steps.
    EXPECT_TRUE(bar->Properties()->RenderType()->IsEnabled());
    EXPECT_EQ(bar->Properties()->RenderType()->GetSelection(), 0);
    EXPECT_TRUE(bar->Properties()->Slider(kIdSliderRotate)->IsEnabled());
    EXPECT_FALSE(bar->Properties()->Slider(kIdSliderModelScale)->IsEnabled()) << "a picture has no model scale";
    EXPECT_TRUE(bar->Properties()->FindWindow(kIdSpinWidth)->IsEnabled());
    // The object's size is read from the scale of its parent node. This shows that a typed width
    // reaches the drawn scene and not just the object's own field.
    const Ogre::SceneNode* parent = scene->sceneManager->getSceneNode(oak->nodeName + "_parent");
    EXPECT_FLOAT_EQ(parent->getScale().x, 60);

    const wxSize size = width->GetSize();
    const PfXPoint at = OnScreen(width, wxPoint(size.x / 2, size.y / 2));
    ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return width->HasFocus(); }, 10000));
    // Ctrl+A marks the old text so that typing replaces it. Otherwise the characters would be
    // inserted into the 60 already standing there.
    ASSERT_TRUE(input.Key("ctrl+a")) << input.Error();
    ASSERT_TRUE(input.Type("12.5")) << input.Error();
    // Typing passes through "1", "12" and "12.", and a field's text is applied as it changes. The
    // wait therefore asks for the final text and the final width together.
    ASSERT_TRUE(input.WaitFor([&] { return width->GetValue() == "12.5" && std::abs(oak->width - 12.5f) < 1e-4; }, 10000))
        << "the field shows " << width->GetValue() << ", the oak's width is " << oak->width;
    // The picture itself is 12.5 wide, its height and place as they were.
    EXPECT_FLOAT_EQ(parent->getScale().x, 12.5f);
    EXPECT_FLOAT_EQ(oak->height, 60);
    EXPECT_FLOAT_EQ(oak->centerX, 50);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    input.KeepScreenshot(top, "workspace-properties-width-12.5.png");
    // A lone minus changes nothing.
    ASSERT_TRUE(input.Key("ctrl+a")) << input.Error();
    // The minus is the start of a negative number but not yet a number. The wait for the text
    // shows that the field took the key before the width is checked to be still 12.5.
    ASSERT_TRUE(input.Type("-")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return width->GetValue() == "-"; }, 10000));
    EXPECT_FLOAT_EQ(oak->width, 12.5f);
    view->GetDocument()->Modify(false);
}

TEST_F(WorkspaceBarWindow, AClickOnAnObjectsRowSelectsItAndThePropertiesPageShowsIt)
{
    // Clearing the selection first makes sure that the rose is selected by the click below and not
    // by something earlier.
    renderer->SelectObject(nullptr);
    ASSERT_NO_FATAL_FAILURE(ChoosePage(1));
    CTabObjects* list = bar->Objects();
    ASSERT_TRUE(input.WaitFor([&] { return list->GetItemCount() == 2; }, 10000));
    CLumora3DSceneObject* rose = ObjectShowing("rose.png");
    ASSERT_NE(rose, nullptr);
    const long row = list->RowOfNumber(rose->number);
    ASSERT_GE(row, 0);
    wxRect label;
    ASSERT_TRUE(list->GetItemRect(row, label, wxLIST_RECT_LABEL));
    const PfXPoint at = OnScreen(list, wxPoint(label.x + label.width / 2, label.y + label.height / 2));
    ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return renderer->GetSelectedObject() == rose; }, 10000))
        << "the row's click selected no object";
    EXPECT_TRUE(rose->selected);
    EXPECT_TRUE(rose->visible) << "a click beside the check box keeps the object shown";
    ASSERT_NO_FATAL_FAILURE(ChoosePage(0));
    wxTextCtrl* horz = bar->Properties()->Field(kIdFieldHorz);
    ASSERT_TRUE(input.WaitFor([&] {
        return horz->IsEnabled() && horz->GetValue() == "455";
    }, 10000)) << horz->GetValue() << " for the rose's CenterX of 455";
    // The rose's record: 12 wide.
    EXPECT_EQ(bar->Properties()->Field(kIdFieldWidth)->GetValue(), "12");
}

// The width of the hatch's blue in a picture of the dialog; 0 without any.
int HatchWidth(const PfImage& picture)
{
    // The start values are chosen so that the first blue pixel replaces both, and right stays -1
    // when there is none. Columns are gathered over all rows, so gaps between the hatch lines
    // don't matter: blue from column 20 to column 69 gives 69 - 20 + 1 = 50.
    int left = picture.Width(), right = -1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (Near(picture.Pixels()[static_cast<size_t>(y * picture.Width() + x)], PfRgba::Opaque(0, 128, 255), 30)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

TEST_F(WorkspaceBarWindow, ChangeAllWidthsPlusWidensEveryPictureByOne)
{
    ASSERT_NO_FATAL_FAILURE(ChoosePage(0));
    CLumora3DSceneObject* oak = ObjectShowing("oak.png");
    CLumora3DSceneObject* rose = ObjectShowing("rose.png");
    ASSERT_TRUE(oak && rose);
    // The expected values are worked out from the sizes found now, so the test doesn't depend on
    // the widths in the project text.
    const float oakWidth = oak->width, roseWidth = rose->width, roseHeight = rose->height;
    wxWindow* spin = bar->Properties()->FindWindow(kIdSpinAllWidth);
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(input.WaitFor([&] { return spin->IsShownOnScreen() && spin->IsEnabled(); }, 10000));
    // The spin's "+" is its right half.
    const wxSize size = spin->GetSize();
    // Three quarters of the width is the middle of the right half: in a spin 40 wide the click
    // goes to x 30.
    const PfXPoint plus = OnScreen(spin, wxPoint(size.x * 3 / 4, size.y / 2));
    ASSERT_TRUE(input.Click(input.Root(), plus.x, plus.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return std::abs(rose->width - (roseWidth + 1)) < 1e-4; }, 10000))
        << "the rose is " << rose->width << " wide";
    EXPECT_FLOAT_EQ(oak->width, oakWidth + 1);
    EXPECT_FLOAT_EQ(rose->height, roseHeight) << "only the widths change";
    EXPECT_TRUE(view->GetDocument()->IsModified());
    view->GetDocument()->Modify(false);
}

TEST_F(WorkspaceBarWindow, RotateObjectTurnsTheSelectedObjectAndMarksTheProjectModified)
{
    CLumora3DSceneObject* rose = ObjectShowing("rose.png");
    ASSERT_NE(rose, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectByItsRow(rose));
    ASSERT_NO_FATAL_FAILURE(ChoosePage(0));
    // Selecting the rose comes first and the flag is cleared after it, so a modified project
    // further down is the rotation's doing.
    view->GetDocument()->Modify(false);
    wxSlider* rotate = bar->Properties()->Slider(kIdSliderRotate);
    ASSERT_TRUE(input.WaitFor([&] { return rotate->IsEnabled(); }, 10000));
    // The slider lies below the page's fold: the page is scrolled to it.
    bar->Properties()->Scroll(0, bar->Properties()->GetVirtualSize().y);
    // The scroll asks for more than the page has and so ends at the bottom. The slider counts as
    // reached when its lower edge is above the page's; a click sent earlier could land on whatever
    // lay there before.
    ASSERT_TRUE(input.WaitFor([&] { return rotate->IsShownOnScreen() && rotate->GetScreenRect().GetBottom() <
        bar->Properties()->GetScreenRect().GetBottom(); }, 10000)) << "the slider was not scrolled into view";
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const wxSize size = rotate->GetSize();
    const PfXPoint at = OnScreen(rotate, wxPoint(size.x / 2, size.y / 2));
    // The click serves to give the slider the focus. Whatever value it leaves, End then takes the
    // slider to its maximum of 360 and Home to 0.
    ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return rotate->HasFocus(); }, 10000));
    ASSERT_TRUE(input.Key("End")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return rotate->GetValue() == 360 && rose->rotation == 360; }, 10000))
        << "the slider shows " << rotate->GetValue() << ", the rose's rotation is " << rose->rotation;
    EXPECT_TRUE(view->GetDocument()->IsModified()) << "a rotation is saved with the project";
    ASSERT_TRUE(input.Key("Home")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return rose->rotation == 0; }, 10000)) << rose->rotation;
    view->GetDocument()->Modify(false);
    bar->Properties()->Scroll(0, 0);
}

TEST_F(WorkspaceBarWindow, TheMenuButtonShowsItsCaptionAndOpensItsMenuWhereTheChoiceIsTaken)
{
    wxDialog host(app->GetMainFrame(), wxID_ANY, "Menu button");
    auto* button = new CLumoraMenuButton(&host, wxID_ANY, "Plants");
    // Each entry has an id, a text and a level. Deciduous and Evergreen, at level 1, go under
    // Trees, which leaves Trees and Shrubs as the two rows of the top level.
    button->Menu().Add({1, "Trees", 0});
    button->Menu().Add({2, "Deciduous", 1});
    button->Menu().Add({3, "Evergreen", 1});
    button->Menu().Add({4, "Shrubs", 0});
    std::vector<int> chosen;
    button->OnChoose([&chosen](const CUIMenuItem& item) { chosen.push_back(item.id); });
    host.SetClientSize(200, 80);
    host.Show();
    const PfXWindow window = input.WaitForWindow("Menu button", 10000);
    ASSERT_NE(window, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(window)) << input.Error();
    EXPECT_EQ(button->GetLabel(), "Plants");

    // The menu runs its own loop: the keys go to it once it stands, from a
    // timer that loop runs.
    const std::vector<PfXWindow> before = input.TopLevels();
    // The timer fires while input is inside its own WaitFor, so the handler sends its keys through
    // a second connection and doesn't re-enter the first.
    PfXInput keys;
    ASSERT_TRUE(keys.Ok()) << keys.Error();
    bool sent = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (sent)
            return;
        for (const PfXWindow w : keys.TopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && keys.IsPopup(w) && keys.IsMapped(w)) {
                // Set before the keys go out, so a later tick of the 50 ms timer can't send them
                // again into the open menu.
                sent = true;
                // The second row of the top level: Shrubs.
                keys.Key("Down");
                keys.Key("Down");
                keys.Key("Return");
                return;
            }
    });
    timer.Start(50);
    const wxSize size = button->GetSize();
    const PfXPoint at = OnScreen(button, wxPoint(size.x / 2, size.y / 2));
    ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
    // The result is kept and the timer stopped before the ASSERT, so a failed wait doesn't leave
    // the timer running while the test returns.
    const bool done = input.WaitFor([&] { return !chosen.empty(); }, 20000);
    timer.Stop();
    ASSERT_TRUE(done) << "no choice came from the menu (its popup " << (sent ? "opened" : "never opened") << ")";
    EXPECT_EQ(chosen, std::vector<int>{4});
    host.Hide();
}

TEST_F(WorkspaceBarWindow, TheObjectListFollowsTheProjectWindowBroughtToTheFront)
{
    ASSERT_NO_FATAL_FAILURE(ChoosePage(1));
    CTabObjects* list = bar->Objects();
    // True when a row carries the oak's name and the list has exactly two rows. The count keeps a
    // list holding both projects' objects from passing.
    const auto lists = [&](const char* oakName) {
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row) == oakName)
                return list->GetItemCount() == 2;
        return false;
    };
    ASSERT_TRUE(input.WaitFor([&] { return lists("O"); }, 10000));
    // A folder of its own is needed because MakeProject writes the same picture names, which would
    // replace the first project's files.
    const fs::path folder = solidor_tests::Folder() / "second";
    fs::create_directories(folder);
    const std::string second = MakeProject(folder, "Second garden", "Second oak");
    ASSERT_TRUE(app->OpenDocumentFile(second));
    wxDocManager* manager = app->GetDocManager();
    // CurrentView gives null with two documents open, so the manager is asked for its current view
    // here, and that view must be another one than the first project's.
    ASSERT_TRUE(input.WaitFor([&] {
        auto* current = dynamic_cast<CLumoraSolidorView*>(manager->GetCurrentView());
        return manager->GetDocuments().GetCount() == 2 && current && current != view && current->GetRenderer()
            && current->GetRenderer()->BuildSucceeded();
    }, 60000)) << "the second project's view was not built";
    ASSERT_TRUE(input.WaitFor([&] { return lists("Second oak"); }, 10000)) << "the list kept the first project's objects";
    // Taken while the second window is in front. After the click on the first tab, the manager's
    // current document is the first project again.
    wxDocument* secondDocument = manager->GetCurrentDocument();

    // The first project's window to the front by a click on its tab, the
    // first at the window area's top left.
    wxWindow* client = app->GetMainFrame()->GetClientWindow();
    ASSERT_NE(client, nullptr);
    const PfXPoint at = OnScreen(client, wxPoint(40, 14));
    ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return manager->GetCurrentView() == view; }, 10000)) << "the first window stayed behind";
    ASSERT_TRUE(input.WaitFor([&] { return lists("O"); }, 10000)) << "the list kept the second project's objects";

    // With the flag cleared there is nothing to ask about on closing. The last wait brings the
    // count back to one document, the state that CurrentView needs.
    secondDocument->Modify(false);
    ASSERT_TRUE(manager->CloseDocument(secondDocument, true));
    ASSERT_TRUE(input.WaitFor([&] { return manager->GetDocuments().GetCount() == 1; }, 10000));
}

class ThumbnailDialogWindow : public WorkspaceBarWindow {
protected:
    // Opens the dialog, chooses the size entry by the keyboard from the one
    // shown, and answers it with the button of id.
    void ChooseAndAnswer(int fromIndex, int toIndex, int button, const char* shot)
    {
        // The dialog is shown modeless, so control returns here and the waits below can run the
        // program's events. It stands on the stack and goes away with this function, also when an
        // ASSERT returns early.
        CThumbnailDlg dialog(app->GetMainFrame(), *app);
        dialog.Show();
        const PfXWindow window = input.WaitForWindow("Thumbnail Size", 10000);
        ASSERT_NE(window, 0u) << input.Error();
        ASSERT_TRUE(input.Sync(window)) << input.Error();
        ASSERT_EQ(dialog.Sizes()->GetSelection(), fromIndex);
        EXPECT_EQ(dialog.Sizes()->GetStringSelection(), wxString::Format("%d", ThumbnailSizes()[static_cast<size_t>(fromIndex)]));
        // The preview's hatch is as wide as the chosen size in pixels. The checks allow 2 pixels
        // of difference for its edges.
        const int shownSize = ThumbnailSizes()[static_cast<size_t>(fromIndex)];
        ASSERT_TRUE(input.WaitFor([&] { return std::abs(HatchWidth(input.Capture(window)) - shownSize) <= 2; }, 10000))
            << "the preview is " << HatchWidth(input.Capture(window)) << " wide for " << shownSize;
        // The list opens under a click; the arrow keys walk it and Return takes the entry.
        const wxSize size = dialog.Sizes()->GetSize();
        const PfXPoint at = OnScreen(dialog.Sizes(), wxPoint(size.x / 2, size.y / 2));
        ASSERT_TRUE(input.Click(input.Root(), at.x, at.y)) << input.Error();
        // Sends one Down for each entry between the two, so toIndex has to lie after fromIndex;
        // with a smaller one no key would be sent and the wait below would run out.
        for (int i = fromIndex; i < toIndex; ++i)
            ASSERT_TRUE(input.Key("Down")) << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return dialog.Sizes()->GetSelection() == toIndex; }, 10000))
            << "the list shows entry " << dialog.Sizes()->GetSelection();
        const int chosenSize = ThumbnailSizes()[static_cast<size_t>(toIndex)];
        ASSERT_TRUE(input.WaitFor([&] { return std::abs(HatchWidth(input.Capture(window)) - chosenSize) <= 2; }, 10000))
            << "the preview is " << HatchWidth(input.Capture(window)) << " wide for " << chosenSize;
        input.KeepScreenshot(window, shot);
        wxWindow* answer = dialog.FindWindow(button);
        ASSERT_NE(answer, nullptr);
        const PfXPoint press = OnScreen(answer, wxPoint(answer->GetSize().x / 2, answer->GetSize().y / 2));
        ASSERT_TRUE(input.Click(input.Root(), press.x, press.y)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !dialog.IsShown(); }, 10000)) << "the dialog stayed open";
    }
};

TEST_F(ThumbnailDialogWindow, ShowsTheStoredFiftyAndCancelAfterChoosingEightyKeepsFifty)
{
    // The stored size is set first so that the dialog opens on a known entry, whatever an earlier
    // run left behind.
    ASSERT_TRUE(app->SetThumbSize(50));
    ASSERT_NO_FATAL_FAILURE(ChooseAndAnswer(ThumbnailIndexOf(50), ThumbnailIndexOf(80), wxID_CANCEL, "thumbnail-80-cancel.png"));
    EXPECT_EQ(app->GetThumbSize(), 50);
}

TEST_F(ThumbnailDialogWindow, OkAfterChoosingEightyStoresEighty)
{
    ASSERT_TRUE(app->SetThumbSize(50));
    ASSERT_NO_FATAL_FAILURE(ChooseAndAnswer(ThumbnailIndexOf(50), ThumbnailIndexOf(80), wxID_OK, "thumbnail-80-ok.png"));
    EXPECT_EQ(app->GetThumbSize(), 80);
    // Puts the 50 back, since the OK has really changed the program's setting.
    ASSERT_TRUE(app->SetThumbSize(50));
}

} // namespace
