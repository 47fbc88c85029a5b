// The harness of the control bars: the drawing harness's application on the
// drawing windows' front, with the bars every drawing program installs and
// two tool boxes of its own, "Test tools" (section "TestTools") and "Test
// shapes" ("TestShapes"), both docked at the top unless their settings under
// "Bars" place them elsewhere, and a bar without content but with a sizing
// strip at its inner side, "Test sized" ("TestSized"), docked at the left and
// made to dock only at the left or right; and, when KT_BARS_HARNESS_SET is
// set, "Test set" ("TestSet"), docked at the bottom, whose first set holds
// four window commands. Its settings are the user's
// ($XDG_CONFIG_HOME). It writes what it did, one line each, to the file
// named by KT_HARNESS_LOG: "ready"; whenever one of its bars (or the
// user tool box "Custom_1" that its settings may name) changes
// "bar <section> shown <0|1> screen <0|1> dock <location> at <x> <y> <width>
// <height> overflow <0|1>" (the bar's visible flag, whether its window is on the screen, the dock location 0 floating, 1 left, 2 right, 3 top, 4 bottom, the
// window's screen rectangle, whether a tool box is in overflow) and, for
// the set tool box, "button TestSet <set> at <x> <y> <width> <height>" (on
// the screen); "double-click <ms>" (the desktop's time) after "ready";
// "command <id> code <code>" for each command the set tool box posts; for each pop-up menu shown "popup
// <item>|<item>..." with a checked item as "[x] <text>", then "popup
// closed"; "closing" when the frame goes.
//
//   KtBarsHarness
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppBars.h"
#include "core/appwx/KtAppWx.h"
#include "core/bars/KtBar.h"
#include "core/bars/KtBarWx.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtToolBar.h"
#include "core/bars/harness/KtBarsHarnessApp.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtAppContext.h"
#include "core/views/KtBars.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "platform/PfSettings.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

// The select command, the base command of the drawing programs.
constexpr int kCmdSelect = 101;
// How often the bars' places are looked at.
constexpr int kBarWatchMs = 100;
// The factory id of a user tool box.
constexpr int kFactoryUserTools = 21;
// The sized bar's docked size at its first start, its bar style (tool tips
// and fly-by, which the bar keeps out) and the sides it docks at.
constexpr KtBarSize kSizedBarSize{ 60, 200 };
constexpr uint32_t kBarStyleTooltips = kCbrsTooltips | kCbrsFlyBy;
constexpr uint32_t kDockSides = kCbrsAlignLeft | kCbrsAlignRight;

// The two tool boxes: two sets and three sets of commands, the second with
// a set of two tools.
const KtToolBarDef kTestTools[] = {
    { kCmdSelect, 0, 0, 0 },
    { 245, 1, 0, 0 },
    { 0, 0, 0, 0 },
};
const KtToolBarDef kTestShapes[] = {
    { 245, 0, 0, 0 },
    { 246, 1, 0, 0 },
    { 247, 1, 1, 0 },
    { 101, 2, 0, 0 },
    { 0, 0, 0, 0 },
};

// The set tool box: the window commands' set of four, then one more.
const KtToolBarDef kTestSet[] = {
    { 381, 0, 0, 0 },
    { 382, 0, 1, 0 },
    { 386, 0, 2, 0 },
    { 383, 0, 3, 0 },
    { 384, 1, 0, 0 },
    { 0, 0, 0, 0 },
};

bool InTestSet(int id)
{
    for (const KtToolBarDef* e = kTestSet; e->id; ++e)
        if (e->id == id)
            return true;
    return false;
}

class HarnessApp : public KtApp {
public:
    void InitAppBars() override
    {
        AddToolBox("TestTools", "Test tools", kTestTools, { 0, 0 });
        AddToolBox("TestShapes", "Test shapes", kTestShapes, { 120, 0 });
        AddSizedBar();
        if (std::getenv("KT_BARS_HARNESS_SET"))
            AddToolBox("TestSet", "Test set", kTestSet, { 0, 0 }, kBarDockBottom);
    }
    // The harness has no document for the window commands: the set's tools
    // stay enabled, and a posted one starts as far as the tool boxes see.
    int IsCommandDisabled(int id, int context) override
    {
        return InTestSet(id) ? 0 : KtApp::IsCommandDisabled(id, context);
    }
    void PostCommand(int id, int code, int where) override
    {
        if (!InTestSet(id)) {
            KtApp::PostCommand(id, code, where);
            return;
        }
        KtHarnessLog("command " + std::to_string(id) + " code " + std::to_string(code));
        CAD_BarsSelectTool(id);
    }

private:
    void AddToolBox(const char* section, const char* caption, const KtToolBarDef* definition, PfPoint dockPoint,
        int dock = kBarDockTop)
    {
        KtAppBarLayer& layer = KtGetAppBarLayer();
        KtBar* bar = GetBarObject(kFactoryUserTools, section);
        if (!bar) {
            KtHarnessLog(std::string("no tool box ") + section);
            return;
        }
        PfPoint floating{ 300, 300 };
        bar->SetDefaults(floating, dockPoint, 100, dock, true);
        if (!layer.CreateToolBox(bar, definition, std::string())) {
            KtHarnessLog(std::string("tool box not made ") + section);
            layer.RemoveBar(bar);
            return;
        }
        layer.SetBarName(bar, caption);
    }
    // A plain bar that the user sizes by the strip at its right.
    void AddSizedBar()
    {
        auto* bar = new KtBar("TestSized", kBarIndexFree, "Test sized");
        PfPoint floating{ 300, 400 }, dockPoint{ 0, 0 };
        bar->SetDefaults(floating, dockPoint, 100, kBarDockLeft, true);
        bar->SetDockSize(kSizedBarSize);
        bar->EnableSizers(true, false);
        if (!bar->Create(KtViews().mainFrame, kBarStyleTooltips, kDockSides)) {
            KtHarnessLog("bar not made TestSized");
            delete bar;
        }
    }
};

class HarnessWxApp : public KtBarsHarnessWxApp {
public:
    HarnessWxApp() : KtBarsHarnessWxApp("KtBarsHarness") {}
    bool OnInit() override
    {
        wxFrame* frame = Start(std::make_unique<HarnessApp>(), "Bars harness");
        if (!frame)
            return false;
        frame->Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
            event.Skip();
            wxMenu* menu = event.GetMenu();
            if (!menu || menu->GetMenuBar())
                return;
            std::string items;
            for (wxMenuItem* item : menu->GetMenuItems())
                if (!item->IsSeparator())
                    items += (items.empty() ? "" : "|") + std::string(item->IsCheckable() && item->IsChecked() ? "[x] " : "")
                        + std::string(item->GetItemLabelText().utf8_str());
            KtHarnessLog("popup " + items);
        });
        frame->Bind(wxEVT_MENU_CLOSE, [](wxMenuEvent& event) {
            event.Skip();
            if (event.GetMenu() && !event.GetMenu()->GetMenuBar())
                KtHarnessLog("popup closed");
        });
        WatchUntilClosed(*frame, kBarWatchMs, [this] { ReportBars(); });
        KtHarnessLog("ready");
        KtHarnessLog("double-click " + std::to_string(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)));
        return true;
    }

private:
    // The place of each of the harness's tool boxes, when it changed.
    void ReportBars()
    {
        KtBars* bars = KtGetBars();
        if (!bars)
            return;
        // And the first user tool box, which a test's settings may name.
        for (const char* section : { "TestTools", "TestShapes", "TestSized", "Custom_1", "TestSet" }) {
            KtBar* bar = bars->GetBar(section);
            if (!bar || !bar->Window())
                continue;
            const PfRect r = bar->Window()->WindowRect();
            wxWindow* window = bar->GetWindowHandle();
            const bool onScreen = window && window->IsShownOnScreen();
            std::string line = std::string("bar ") + section + " shown " + (bar->IsVisible() ? "1" : "0")
                + " screen " + (onScreen ? "1" : "0")
                + " dock " + std::to_string(bar->GetDockLocation()) + " at " + std::to_string(r.x) + " "
                + std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height);
            // A docked tool box shorter than its sets is in overflow.
            if (auto* tools = dynamic_cast<KtBar_Tool*>(bar))
                line += std::string(" overflow ") + (tools->IsOverflow() ? "1" : "0");
            std::string& last = m_lines[section];
            if (line != last)
                KtHarnessLog(line);
            last = line;
            if (std::string(section) == "TestSet")
                if (auto* tools = dynamic_cast<KtBar_Tool*>(bar); tools && window)
                    ReportButtons(*tools, *window);
        }
    }
    // Where the set tool box's buttons are on the screen.
    void ReportButtons(KtBar_Tool& tools, wxWindow& window)
    {
        // The bar's client lies inside its window's frame.
        auto* pane = dynamic_cast<KtBarWnd*>(&window);
        if (!pane)
            return;
        const wxRect inside = pane->InsideRect();
        const wxPoint origin = window.ClientToScreen(wxPoint(inside.x, inside.y));
        for (int set = 0; set < tools.GetCtlCount(); ++set) {
            PfRect r;
            if (!tools.GetButtonRect(set, r))
                continue;
            const std::string line = "button TestSet " + std::to_string(set) + " at " + std::to_string(origin.x + r.x)
                + " " + std::to_string(origin.y + r.y) + " " + std::to_string(r.width) + " "
                + std::to_string(r.height);
            std::string& last = m_lines["button " + std::to_string(set)];
            if (line != last)
                KtHarnessLog(line);
            last = line;
        }
    }

    std::map<std::string, std::string> m_lines; // the last line of each section
};

} // namespace

int main(int, char** argv)
{
    return KtHarnessMain<HarnessWxApp>(argv);
}
