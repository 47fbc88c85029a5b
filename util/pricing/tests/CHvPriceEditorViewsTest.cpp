// The price grid's windows on the display, driven by real clicks and keys
// from a second thread while the dialog runs modally as its callers run it:
// the by-project window opens on its project, named with its origin; a click
// on the plant shows its price rows; the toolbar's Add button opens Price
// Details, where a cost typed under cost plus shows list and net price at
// once, and OK adds the row to the grid and to Prices; Escape closes.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "platform/PfIconTheme.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfToolkitCall.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/dialogs/HvEmbeddedPng.h"
#include "util/dialogs/CHvDataGrid.h"
#include "util/dialogs/CFlatControls.h"
#include "util/pricing/CHvPriceEditorViews.h"
#include "util/pricing/CPriceEditorAll.h"
#include "util/pricing/CPriceEditorByProject.h"
#include "util/pricing/PricingImage.h"
#include "util/pricing/tests/PriceGridFixture.h"

#include <gtk/gtk.h>
// Last: Xlib's macros (None, Status, Bool) would rename words of the headers above.
#include <X11/Xlib.h>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango\n"
           "leak:libcairo.so\n";
}

extern const unsigned char g_halvernPriceButtons16[];
extern const unsigned long g_halvernPriceButtons16_size;
extern const unsigned char g_halvernPriceButtonList[];
extern const unsigned long g_halvernPriceButtonList_size;

namespace {

// The display connections of the two threads share Xlib's own state: made
// safe before the toolkit opens its connection.
const bool kThreadsReady = XInitThreads() != 0;

const testing::Environment* const kToolkit =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("halvern_pricing_windows_tests"));

std::atomic<bool> g_ended{false};

template <class T>
std::optional<T> OnToolkit(std::function<T()> fn)
{
    return PfOnToolkit<T>(std::move(fn), g_ended);
}

// Called on the toolkit's thread: the shown top-level window of that type.
template <class W>
W* Shown()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<W*>(w); t && t->IsShown())
            return t;
    return nullptr;
}

// The GTK toolbar inside the toolkit's widget of a wx toolbar.
GtkWidget* FindToolbar(GtkWidget* widget)
{
    if (!widget || GTK_IS_TOOLBAR(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c && !found; c = c->next)
        found = FindToolbar(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

struct Point {
    int x = 0, y = 0;
};

// Called on the toolkit's thread: the centre of a widget's part, in screen pixels.
Point Centre(wxWindow* w, const wxRect& part)
{
    const wxPoint p = w->ClientToScreen(wxPoint(part.x + part.width / 2, part.y + part.height / 2));
    return Point{p.x, p.y};
}

class PriceWindows : public PriceGridTest {
protected:
    void SetUp() override
    {
        PriceGridTest::SetUp();
        m_fake = SetPriceEditorViews(&m_views);
        if (ready)
            greenhouse = Open(HvDbSchema::eDatabase::Greenhouse);
    }
    void TearDown() override
    {
        SetPriceEditorViews(m_fake);
        PriceGridTest::TearDown();
    }
    // A click at a screen point on the window of that title.
    bool ClickAt(PfXInput& input, PfXWindow window, const std::optional<Point>& at)
    {
        if (!at)
            return false;
        const PfXRect frame = input.Geometry(window);
        return input.Click(window, at->x - frame.x, at->y - frame.y);
    }
    // The person at the mouse and keyboard; what they saw.
    void Drive();
    // Runs the all-objects price window over one plant with one price row,
    // as its caller does; drive is the person at the window once it is up
    // and focused, on a thread of its own, after whom Escape closes it.
    void RunAllObjects(const std::function<void(PfXInput&, PfXWindow)>& drive);
    std::string picker, listShown, netShown, problem;
    int rowsAfter = 0;

    CHvPriceEditorViews m_views;
    IPriceEditorViews* m_fake = nullptr;
    CSqlConnection greenhouse;
};

TEST_P(PriceWindows, AddThroughPriceDetailsInTheProjectsPriceWindow)
{
    if (!ready)
        return;
    const int plant = AddObject("Boxwood", AddSubcategory(1, 2.5));
    const int price = AddPrice(plant, {"B-1", "1 gal", 0, 4, 0, true});
    int project = 0;
    {
        CSqlCommand cmd(greenhouse);
        cmd.SetStatement("insert into Greenhouses ([Name], GeneratedBy, ProjectTime) values ('Back yard', 0, 0)");
        cmd.ExecuteNonQuery();
        project = cmd.GetIdentity();
        cmd.SetStatement("insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Size)"
                         " values (@GreenhouseID, @ObjectID, @PriceID, '1 gal')");
        cmd.AddParameter("@GreenhouseID", project);
        cmd.AddParameter("@ObjectID", plant);
        cmd.AddParameter("@PriceID", price);
        cmd.ExecuteNonQuery();
    }
    // The caller's main window, the dialog's parent.
    auto* main = new wxFrame(nullptr, wxID_ANY, "Price test main window", wxDefaultPosition, wxSize(300, 200));
    main->Show();
    PfWxPump(5);
    CPriceEditorByProject editor(reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(main)));
    editor.SetDefaultGreenhouseID(project);

    g_ended = false;
    std::thread person([this] {
        Drive();
        // Whatever happened, the modal windows end, so the test ends.
        OnToolkit<bool>([] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
            return true;
        });
    });
    const int answer = m_views.RunPriceEditor(editor);
    g_ended = true;
    person.join();
    main->Destroy();
    PfWxPump(5);
    ASSERT_TRUE(kThreadsReady);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(answer, CPriceGridEditor::IDOK);
    EXPECT_EQ(picker, "Back yard [Vozuruz]");
    EXPECT_EQ(listShown, "25.00") << "cost 10 times the multiplier 2.5";
    EXPECT_EQ(netShown, "25.00");
    EXPECT_EQ(rowsAfter, 2);
    EXPECT_EQ(PriceCount(plant), 2);
    CSqlCommand cmd(object);
    cmd.SetStatement("select Cost, ListPrice, SizeOrUnit from Prices where ObjectID = @ObjectID and SKU = 'B-3'");
    cmd.AddParameter("@ObjectID", plant);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read()) << "the added row is not in Prices";
    EXPECT_DOUBLE_EQ(r.GetDouble(0), 10);
    EXPECT_DOUBLE_EQ(r.GetDouble(1), 25);
    EXPECT_EQ(r.GetString(2), "3 gal");
}

void PriceWindows::Drive()
{
    {
        PfXInput input;
        auto fail = [&](const std::string& why) {
            problem = why;
            return;
        };
        if (!input.Ok())
            return fail(input.Error());
        const PfXWindow window = input.WaitForWindow("Object Prices by Project", 20000);
        if (!window)
            return fail("the window did not come up");
        input.Focus(window);
        input.Sync(window);
        picker = OnToolkit<std::string>([] {
                     auto* picker = dynamic_cast<CEditPickerCtrl*>(
                         Shown<CHvPriceEditorWindow>()->FindWindow(CPriceGridEditor::kIdcProjectPicker));
                     return picker ? picker->GetText() : std::string("?");
                 }).value_or("?");
        // The plant's line of the list.
        const std::optional<Point> line = OnToolkit<Point>([] {
            wxListCtrl* list = Shown<CHvPriceEditorWindow>()->List();
            wxRect r;
            list->GetItemRect(0, r);
            return Centre(list, r);
        });
        // A press the display's toolkit lost while the new window settled gets
        // a second click, as a hand gives one.
        const auto rowShown = [] {
            return OnToolkit<int>([] { return Shown<CHvPriceEditorWindow>()->Grid()->GetNumberRows(); }).value_or(0) ==
                   1;
        };
        bool shown = false;
        for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
            if (!ClickAt(input, window, line))
                return fail("no click on the plant");
            shown = input.WaitFor(rowShown, 5000);
        }
        if (!shown)
            return fail("a click on the plant showed no price row");
        // The toolbar's first button, Add, where the toolkit lays it out.
        const std::optional<Point> add = OnToolkit<Point>([] {
            wxToolBar* bar = Shown<CHvPriceEditorWindow>()->ToolBar();
            GtkWidget* toolbar = FindToolbar(bar->GetHandle());
            if (!toolbar)
                return Point{-1, -1};
            GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), 0));
            int x = 0, y = 0;
            gtk_widget_translate_coordinates(item, toolbar, 0, 0, &x, &y);
            const wxPoint origin = bar->GetScreenPosition();
            return Point{origin.x + x + gtk_widget_get_allocated_width(item) / 2,
                         origin.y + y + gtk_widget_get_allocated_height(item) / 2};
        });
        input.KeepScreenshot(window, "price-window-by-project-plant.png");
        if (!ClickAt(input, window, add))
            return fail("no click on Add");
        const PfXWindow details = input.WaitForWindow("Price Details", 10000);
        if (!details)
            return fail("Add opened no Price Details");
        input.Focus(details);
        input.Sync(details);
        auto editAt = [](int id) {
            return OnToolkit<Point>([id] {
                wxWindow* w = Shown<CHvPriceDetailsWindow>()->FindWindow(id);
                return Centre(w, wxRect(w->GetClientSize()));
            });
        };
        auto text = [](int id) {
            return OnToolkit<std::string>([id] {
                       auto* t = dynamic_cast<wxTextCtrl*>(Shown<CHvPriceDetailsWindow>()->FindWindow(id));
                       return t ? t->GetValue().utf8_string() : std::string();
                   })
                .value_or("");
        };
        ClickAt(input, details, editAt(CDlgPriceItemDetails::kIdcSku));
        input.Type("B-3");
        ClickAt(input, details, editAt(CDlgPriceItemDetails::kIdcSize));
        input.Type("3 gal");
        ClickAt(input, details, editAt(CDlgPriceItemDetails::kIdcCost));
        input.Key("Ctrl+A");
        input.Type("10");
        // Under cost plus the list price follows the cost at once.
        input.WaitFor([&] { return text(CDlgPriceItemDetails::kIdcListPrice) == "25.00"; }, 5000);
        listShown = text(CDlgPriceItemDetails::kIdcListPrice);
        netShown = text(CDlgPriceItemDetails::kIdcNet);
        input.KeepScreenshot(details, "price-details-cost-plus.png");
        ClickAt(input, details, editAt(wxID_OK));
        if (!input.WaitForWindowGone("Price Details", 10000))
            return fail("OK left Price Details open");
        input.WaitFor([&] {
            rowsAfter = OnToolkit<int>([] { return Shown<CHvPriceEditorWindow>()->Grid()->GetNumberRows(); })
                            .value_or(0);
            return rowsAfter == 2;
        }, 10000);
        // The picture once the window has painted what Price Details covered.
        input.ExposeAll(window);
        input.Sync(window);
        input.Sync(window);
        input.KeepScreenshot(window, "price-window-by-project-added.png");
        input.Focus(window);
        input.Key("Escape");
        input.WaitForWindowGone("Object Prices by Project", 10000);
    }
}

void PriceWindows::RunAllObjects(const std::function<void(PfXInput&, PfXWindow)>& drive)
{
    const int plant = AddObject("Boxwood", AddSubcategory(0, 1));
    AddPrice(plant, {"B-1", "1 gal", 12, 4, 0, true});
    auto* main = new wxFrame(nullptr, wxID_ANY, "Price test main window", wxDefaultPosition, wxSize(300, 200));
    main->Show();
    PfWxPump(5);
    CPriceEditorAll editor(reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(main)));
    g_ended = false;
    std::thread person([&] {
        PfXInput input;
        if (!input.Ok()) {
            problem = input.Error();
        } else if (const PfXWindow window = input.WaitForWindow("Object Prices", 20000); !window) {
            problem = "the window did not come up";
        } else {
            input.Focus(window);
            input.Sync(window);
            input.Sync(window);
            drive(input, window);
            input.Key("Escape");
            input.WaitForWindowGone("Object Prices", 10000);
        }
        OnToolkit<bool>([] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
            return true;
        });
    });
    m_views.RunPriceEditor(editor);
    g_ended = true;
    person.join();
    main->Destroy();
    PfWxPump(5);
}

// The window of all objects as it first opens, seen by a person: the
// grid's twelve columns share its whole width, and the labour headers are
// not cut (each at least as wide as its caption measured in the header's
// font); Escape closes.
TEST_P(PriceWindows, TheGridsColumnsFillItWhenTheWindowOpens)
{
    if (!ready)
        return;
    struct Seen {
        int client = 0, sum = 0, listed = 0;
        std::vector<std::pair<int, int>> labour; // width, caption's width
    };
    std::optional<Seen> seen;
    RunAllObjects([&](PfXInput& input, PfXWindow window) {
        seen = OnToolkit<Seen>([] {
            Seen out;
            CHvDataGrid* grid = Shown<CHvPriceEditorWindow>()->Grid();
            out.listed = Shown<CHvPriceEditorWindow>()->List()->GetItemCount();
            out.client = grid->GetGridWindow()->GetClientSize().GetWidth();
            for (int c = 1; c < CPriceGridEditor::kColumnCount; ++c)
                out.sum += grid->GetColSize(c);
            wxClientDC dc(grid);
            dc.SetFont(grid->GetLabelFont());
            for (int c : {CPriceGridEditor::kColLaborFlat, CPriceGridEditor::kColLaborHours})
                out.labour.emplace_back(grid->GetColSize(c), dc.GetTextExtent(grid->GetColLabelValue(c)).GetWidth());
            return out;
        });
        input.KeepScreenshot(window, "price-window-all-objects-opened.png");
    });
    EXPECT_EQ(problem, "");
    ASSERT_TRUE(seen.has_value());
    EXPECT_GT(seen->client, 0);
    EXPECT_EQ(seen->listed, 1) << "the object list shows the catalogue's object";
    EXPECT_NEAR(seen->sum, seen->client, 4) << "the columns fill the grid's width";
    for (const auto& [width, caption] : seen->labour)
        EXPECT_GE(width, caption) << "a labour header is cut";
}

// The tool bar as the screen shows it on opening: every button shows its
// command's picture (the desktop theme's where it has one at 16 pixels,
// the drawn one otherwise), whole, a greyed one in the toolkit's greyed
// look; none an empty or stock picture.
TEST_P(PriceWindows, TheToolBarShowsEachCommandsPicture)
{
    if (!ready)
        return;
    const PfButtonSheet sheet{g_halvernPriceButtons16, g_halvernPriceButtons16_size, g_halvernPriceButtonList,
                              g_halvernPriceButtonList_size};
    std::vector<int> tools;
    std::vector<int> missing;
    RunAllObjects([&](PfXInput& input, PfXWindow window) {
        tools = OnToolkit<std::vector<int>>([] {
                    std::vector<int> ids;
                    wxToolBar* bar = Shown<CHvPriceEditorWindow>()->ToolBar();
                    for (size_t i = 0; i < bar->GetToolsCount(); ++i)
                        if (const wxToolBarToolBase* tool = bar->GetToolByPos(int(i)); tool && !tool->IsSeparator())
                            ids.push_back(tool->GetId());
                    return ids;
                }).value_or(std::vector<int>{});
        input.WaitFor([&] {
            const PfImage shot = input.Capture(window);
            missing.clear();
            for (int id : tools) {
                PfImage picture;
                if (!PfButtonPicture("prices", sheet, id, 16, picture)
                    || (!PfFindPicture(shot, picture).found && !PfFindPicture(shot, PfToolkitDisabled(picture)).found))
                    missing.push_back(id);
            }
            return missing.empty();
        });
        input.KeepScreenshot(window, "price-window-tool-bar.png");
    });
    EXPECT_EQ(problem, "");
    const std::vector<int> named = {CPriceGridEditor::kCmdAdd, CPriceGridEditor::kCmdDelete, CPriceGridEditor::kCmdEdit,
                                    CPriceGridEditor::kCmdIncreaseFont, CPriceGridEditor::kCmdDecreaseFont};
    EXPECT_EQ(tools, named);
    for (int id : missing)
        ADD_FAILURE() << "the tool bar's button " << id << " does not show its picture";
}

DB_TEST_ENGINES(PriceWindows);

// The dialogs' icon is the picture of icon 2203 as its file holds it, read
// here by the toolkit from the file itself; bytes that are no PNG give no
// picture instead of a crash.
TEST(PricingImage, DialogIconIsThePictureOfItsFile)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxImage file(VERDIGO_PRICING_ICON_2203, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(file.IsOk());
    const wxIcon icon = PricingImageDialogIcon();
    ASSERT_TRUE(icon.IsOk());
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    const wxImage shown = bitmap.ConvertToImage();
    ASSERT_EQ(shown.GetWidth(), file.GetWidth());
    ASSERT_EQ(shown.GetHeight(), file.GetHeight());
    int differ = 0;
    for (int y = 0; y < file.GetHeight(); ++y)
        for (int x = 0; x < file.GetWidth(); ++x)
            if (file.GetAlpha(x, y) != 0 &&
                (shown.GetRed(x, y) != file.GetRed(x, y) || shown.GetGreen(x, y) != file.GetGreen(x, y) ||
                 shown.GetBlue(x, y) != file.GetBlue(x, y)))
                ++differ;
    EXPECT_EQ(differ, 0);

    const unsigned char notPng[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    wxLogNull quiet;
    EXPECT_FALSE(HvEmbeddedPng(notPng, sizeof notPng).IsOk());
}

} // namespace
