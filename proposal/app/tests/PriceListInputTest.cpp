// The proposal program's price list of all objects as a person uses it, on
// private folders with a catalogue of fixture plants: Tools > Price List >
// All Objects opens "Object Prices"; a click on a plant shows its price
// rows, a double click on the List cell of its first row opens the cell,
// 12.3456 typed and Enter store 12.35 and its net price in the Prices row,
// and the grid shows "$12.35"; Escape closes the window.
//
// The application object and its main window start in this process as the
// program starts them, with the toolkit's loop on this thread; the person is
// a second thread with a display connection of its own (XTest). Where the
// list and the cell lie, and what the cell shows, is read from the toolkit's
// own widgets.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/listctrl.h>

#include "proposal/app/CProposalApp.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfToolkitCall.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/db/HvDbSchema.h"
#include "util/dialogs/CHvDataGrid.h"
#include "util/pricing/CHvPriceEditorViews.h"
#include "util/pricing/CPriceGridEditor.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

// Last: Xlib's macros (None, Status, Bool) would rename words of the headers above.
#include <X11/Xlib.h>
#include <glib.h>

using namespace proposal;

// The toolkit's libraries keep their caches (fonts, types) until the process ends.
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

namespace {

std::atomic<bool> g_loopEnded{false};

template <class T>
std::optional<T> OnToolkit(std::function<T()> fn, int timeoutMs = 10000)
{
    return PfOnToolkit<T>(std::move(fn), g_loopEnded, timeoutMs);
}

// Called on the toolkit's thread: the price window that is shown, if any.
CHvPriceEditorWindow* PriceWindow()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<CHvPriceEditorWindow*>(w); p && p->IsShown())
            return p;
    return nullptr;
}

// A point of a widget in screen coordinates.
struct ScreenPoint {
    int x = 0, y = 0;
};

struct Shown {
    int rows = 0;
    int firstPriceID = 0;
    std::string listCell;
};

class Person {
public:
    explicit Person(int plant) : m_plant(plant) {}

    void Run()
    {
        ASSERT_TRUE(m_input.Ok()) << m_input.Error();
        m_main = m_input.WaitForWindow("Verdigo Proposal", 60000);
        ASSERT_NE(m_main, 0u) << "the main window did not come up";
        ASSERT_TRUE(m_input.Focus(m_main)) << m_input.Error();
        ASSERT_TRUE(m_input.Sync(m_main)) << m_input.Error();

        // Tools > Price List > All Objects, by their mnemonics.
        ASSERT_TRUE(m_input.Key("Alt+T"));
        ASSERT_TRUE(m_input.Sync(m_main));
        ASSERT_TRUE(m_input.Key("r"));
        ASSERT_TRUE(m_input.Sync(m_main));
        ASSERT_TRUE(m_input.Key("a"));
        m_prices = m_input.WaitForWindow("Object Prices", 20000);
        ASSERT_NE(m_prices, 0u) << "Tools > Price List > All Objects opened no price list";
        ASSERT_TRUE(m_input.Focus(m_prices));
        ASSERT_TRUE(m_input.Sync(m_prices));

        // The plant's line of the object list, where the toolkit shows it. A
        // window that is still being laid out on a busy machine may move the
        // line under the pointer: the line is found again and clicked again,
        // as a person would when the first click showed nothing.
        Shown shown;
        bool rowsShown = false;
        for (int attempt = 0; attempt < 3 && !rowsShown; ++attempt) {
            const std::optional<std::optional<ScreenPoint>> item = OnToolkit<std::optional<ScreenPoint>>([this] {
                std::optional<ScreenPoint> at;
                CHvPriceEditorWindow* w = PriceWindow();
                if (!w)
                    return at;
                const auto& objects = w->Data().m_objects;
                for (size_t i = 0; i < objects.size(); ++i) {
                    if (objects[i].objectID != m_plant)
                        continue;
                    w->List()->EnsureVisible(static_cast<long>(i));
                    wxRect r;
                    if (!w->List()->GetItemRect(static_cast<long>(i), r))
                        return at;
                    const wxPoint p = w->List()->ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2));
                    at = ScreenPoint{p.x, p.y};
                }
                return at;
            });
            ASSERT_TRUE(item && *item) << "the plant is not in the object list";
            ASSERT_TRUE(m_input.Sync(m_prices));
            ASSERT_TRUE(Click(**item, false));

            // Its rows show in the grid.
            rowsShown = m_input.WaitFor([&] {
                shown = Read();
                return shown.rows > 0;
            }, 5000);
        }
        ASSERT_TRUE(rowsShown) << "a click on the plant showed no price rows";
        // The picture once the window has painted what changed.
        m_input.ExposeAll(m_prices);
        m_input.Sync(m_prices);
        m_input.Sync(m_prices);
        m_input.KeepScreenshot(m_prices, "price-list-plant-chosen.png");

        // A double click on the List cell of the first row opens it.
        const std::optional<ScreenPoint> cell = OnToolkit<ScreenPoint>([] {
            CHvDataGrid* g = PriceWindow()->Grid();
            g->MakeCellVisible(0, CPriceGridEditor::kColList);
            const wxRect r = g->CellToRect(0, CPriceGridEditor::kColList);
            int x = 0, y = 0;
            g->CalcScrolledPosition(r.x + r.width / 2, r.y + r.height / 2, &x, &y);
            const wxPoint p = g->GetGridWindow()->ClientToScreen(wxPoint(x, y));
            return ScreenPoint{p.x, p.y};
        });
        ASSERT_TRUE(cell.has_value());
        ASSERT_TRUE(Click(*cell, true));
        ASSERT_TRUE(m_input.WaitFor([] {
            return OnToolkit<bool>([] { return PriceWindow() && PriceWindow()->Grid()->IsCellEditControlShown(); })
                .value_or(false);
        }, 5000)) << "the double click opened no editor in the cell";
        ASSERT_TRUE(m_input.Type("12.3456"));
        ASSERT_TRUE(m_input.Key("Return"));
        ASSERT_TRUE(m_input.Sync(m_prices));

        // The row holds 12.35 and its net price; the grid shows "$12.35".
        priceID = shown.firstPriceID;
        EXPECT_TRUE(m_input.WaitFor([&] {
            shown = Read();
            return shown.listCell == "$12.35";
        }, 10000)) << "the List cell shows \"" << shown.listCell << "\"";
        // The picture once the window has painted what changed.
        m_input.ExposeAll(m_prices);
        m_input.Sync(m_prices);
        m_input.Sync(m_prices);
        m_input.KeepScreenshot(m_prices, "price-list-12.35-stored.png");

        ASSERT_TRUE(m_input.Key("Escape"));
        EXPECT_TRUE(m_input.WaitForWindowGone("Object Prices", 10000)) << "Escape did not close the price list";
        ASSERT_TRUE(m_input.RequestClose(m_main)) << m_input.Error();
        EXPECT_TRUE(m_input.WaitFor([] { return g_loopEnded.load(); }, 30000)) << "the program did not end";
    }

    int priceID = 0;

private:
    Shown Read()
    {
        return OnToolkit<Shown>([] {
                   Shown s;
                   CHvPriceEditorWindow* w = PriceWindow();
                   if (!w)
                       return s;
                   s.rows = w->Grid()->GetNumberRows();
                   if (!w->Data().m_aRecords.empty())
                       s.firstPriceID = w->Data().m_aRecords[0]->GetPriceID();
                   if (s.rows > 0)
                       s.listCell = w->Grid()->CellText(0, CPriceGridEditor::kColList);
                   return s;
               })
            .value_or(Shown{});
    }
    bool Click(const ScreenPoint& at, bool twice)
    {
        const PfXRect frame = m_input.Geometry(m_prices);
        const int x = at.x - frame.x, y = at.y - frame.y;
        return twice ? m_input.DoubleClick(m_prices, x, y) : m_input.Click(m_prices, x, y);
    }

    int m_plant;
    PfXInput m_input;
    PfXWindow m_main = 0, m_prices = 0;
};

TEST(PriceListByInput, ATypedListPriceIsStoredAtTwoDecimalsAndShownInTheGrid)
{
    ASSERT_TRUE(XInitThreads());
    PfTestFolder folder("proposal-price-list");
    PfTestUsePrivateUserFolders(folder.Path());
    // The databases made, a company stored (no Company Setup at start) and
    // the fixture plants, the first row of the chosen plant at 10 % discount.
    int plant = 0;
    {
        std::string error;
        ASSERT_TRUE(HvDbSchema::CreateMissingFiles(CRegistry().GetDatabasePath(), &error)) << error;
        CSqlConnection quote;
        quote.SetDatabaseConnection(CRegistry().GetQuoteServer(), CSqlConnection::kFile);
        quote.Open();
        CSqlCommand("update Company set CompanyName = 'Lee Landscapes'", quote).ExecuteNonQuery();
        CSqlConnection object;
        object.SetDatabaseConnection(CRegistry().GetObjectServer(), CSqlConnection::kFile);
        object.Open();
        plant = BuildFixtureCatalogue(object, 40).firstObjectID + 7;
        CSqlCommand cmd("update Prices set Discount = 10 where ObjectID = @ObjectID", object);
        cmd.AddParameter("@ObjectID", plant);
        cmd.ExecuteNonQuery();
    }

    static int argc = 1;
    static char name[] = "Proposal";
    static char* argv[] = {name, nullptr};
    auto* app = new CProposalApp;
    wxApp::SetInstance(app);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run -a";
    ASSERT_TRUE(wxTheApp->CallOnInit()) << "the program did not start";
    Person person(plant);
    std::thread thread([&person] {
        person.Run();
        if (!g_loopEnded)
            OnToolkit<bool>([] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                        d->EndModal(wxID_CANCEL);
                g_idle_add(
                    [](gpointer) -> gboolean {
                        if (wxTheApp)
                            wxTheApp->ExitMainLoop();
                        return G_SOURCE_REMOVE;
                    },
                    nullptr);
                return true;
            });
    });
    wxTheApp->OnRun();
    g_loopEnded = true;
    thread.join();
    wxTheApp->OnExit();
    wxEntryCleanup();

    ASSERT_GT(person.priceID, 0);
    CSqlConnection object;
    object.SetDatabaseConnection(CRegistry().GetObjectServer(), CSqlConnection::kFile);
    object.Open();
    CSqlCommand cmd("select ListPrice, NetPrice from Prices where PriceID = @PriceID", object);
    cmd.AddParameter("@PriceID", person.priceID);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_DOUBLE_EQ(r.GetDouble(0), 12.35);
    // 12.35 less 10 % is 11.115: 11.12 at two decimals, a half going up.
    EXPECT_DOUBLE_EQ(r.GetDouble(1), 11.12);
}

} // namespace
