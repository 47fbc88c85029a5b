// The harness of the drawing documents: the application object on the
// drawing windows' front with the program's document manager and a plan
// template, its settings in the user's folders ($XDG_CONFIG_HOME), boxes
// shown as real message boxes. It writes what it did, one line each, to the
// file named by KT_HARNESS_LOG: "ready", then for the drawing it was asked
// to open "opened <title of its window>" or "not opened", and
// "auto-saved" once an auto-save tick wrote the copy.
//
//   KtDocHarness [--open <drawing>] [--aged-autosave] [--property-folder <folder>]
//                [--garden-styles] [--report-styles] [--hatched-island] [--pick-entities]
//                [--select-boxes] [--edit-grips] [--slow-reading <ms>] [--three-d]
//
// --aged-autosave sets AutoSaveTime to 10 minutes, and adds a line to the
// opened drawing 11 minutes ago, so that the frame's next auto-save tick
// saves it. --property-folder is where the line-pattern and hatch-pattern
// files are read from (none without it). --garden-styles adds to the opened
// drawing a line in the style HEDGE and one with the hatch BRICK, leaving
// the drawing changed for the user to save ("added styles"); --report-styles writes "style <name> row <n> dashes
// <a>,<b>,...", "hatch <name> row <n> families <k>" and "line style <n>"
// for the rows the opened drawing's lines use. --hatched-island adds to the
// opened drawing an entity of the harness's own that fills the square
// (9, 2)-(15, 8) with the island (11, 4)-(13, 6) in the cross-hatch row
// (16) at hatch scale 1, not saved ("added island"). --pick-entities asks
// the user for one entity after another in the opened drawing's window, as
// the select command's pick does: "asking" before each question, then
// "picked <n>" for the entity n of the drawing's main list (0 its oldest),
// and "picked none" when the user cancels, which ends the questions.
//
// --select-boxes makes the base command one standing for the selection
// commands: a drag with the left button selects by the box it spans through
// the drawing's selection sets, totally inside when dragged to the right,
// also what it crosses when dragged to the left, flipping what it holds with
// Shift down; after each it writes "selected" and the places of the
// selection's entities in the drawing's main list, in the selection's order.
//
// --edit-grips makes the base command one standing for grip editing: it
// selects by boxes as --select-boxes does and then shows the selected
// entities' own handles; a drag from a handle moves the handle's point to
// where the button is let go, snapped to the drawing's grid, as one undo
// step, and writes "moved <place> grip <id> to <x> <y>".
//
// --camera-views gives the opened drawing a 3D view besides its plan, as the
// 3D programs' drawings have, and F9 in a drawing window starts the
// eye-level camera placed from the plan (command 1663), as its key would;
// while a 3D view is the active one its camera is written "camera eye <x>
// <y> <z> target <x> <y> <z> lens <radians>" whenever it changes.
//
// --render-to <file> sizes the main frame so that the opened drawing's pane
// is 800 x 600 pixels ("render ready"); F7 pressed in the frame then renders
// the drawing whole (erased, with its background) into a picture of the
// pane's view, as an image file is made from a drawing, written as PNG to
// file: "rendered <w>x<h> at <x>,<y> answer <n>" (the picture's size, the
// pane's place in the main window, the pass's answer), or "not rendered".
//
// --big-render <ms> adds to the opened drawing entities of the harness's own
// that each take ms to draw and draw nothing, standing for a drawing that
// is slow to draw ("big render ready"); F8 pressed in the frame then renders
// the drawing whole into a picture of 4000 x 3000 pixels of the pane's view
// under an animated progress row in the main frame's status bar: "big render
// bar <w>x<h> at <x>,<y>" (the bar's place in the main window) once the row
// is there, "big render <w>x<h> answer <n>" with the pass's answer, and
// "big render ended, status <text>" with the status line once the row went.
//
// --test-bar puts a bar of its own, "Test bar", into the frame's docking
// areas (on the left unless the settings under "Bars\TestBar" place it
// elsewhere) and writes "bar edge <code> at <x> <y> <width> <height> caption
// <pixels> client <x> <y>" whenever its place changes (the settings' edge
// code, its window's screen rectangle, its caption's height above it, the
// frame's client origin on the screen); for every
// pop-up menu shown "popup <item>|<item>..." and "popup closed"; for each
// context menu the bar is asked for "bar context menu at <x> <y>" (the
// screen point).
//
// --three-d gives the harness a 3D kind of window whose windows hold the 3D
// splitter (its template flag 0x800) and opens the drawing's 3D window over
// its plan ("3d window <main window's title>"). F6 in a drawing window
// starts dynamic zoom (command 699), as its key would. Whenever they
// change it writes
// "3d layout splitter <x> <y> <w> <h> main <x> <y> <w> <h> sides <n>"
// followed by "<kind> <x> <y> <w> <h>" for each side pane from the top
// (kind side, top, front or plain; the splitter's place on the screen, the
// panes' in its client), and "3d zoom <factor> dragged <0|1> scenes <n>
// client <w> <h> command <id>" for the main pane's view (its zoom, its drag
// mark, its count of recorded views, its client size) and the id of the
// running command.
//
// Its macro host is the program's; macros it runs may call HarnessLog(text),
// which writes "macro <text>" to the log.
//
// Long work the user is shown is logged: "progress <title>" when it begins,
// "row <title> bar <w>x<h> at <x>,<y>" once its row shows in the main
// frame's status bar (the bar's place in the main window), "progress
// stopped" when the user stopped it and "progress ended, status <text>"
// with the status line's text once it is over, and in between "bar <n> at
// clock <ms>" each time the bar shows another percentage and "progress
// stopped at clock <ms>" (the machine's steady clock, as a test beside the
// program reads it); each box the user is shown
// is logged as "box <text>". --slow-reading <ms> makes each step of long
// work (a drawing's reading) wait ms first, as on a slow network drive: the
// work is still the program's own.
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/appwx/KtAppWx.h"
#include "core/commands/KtCmd.h"
#include "core/commands/CAD_SnapToGrid.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbEntity.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblStyle.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_User.h"
#include "core/macro/KtMacro.h"
#include "core/macro/KtMacros.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtAppContext.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocManager.h"
#include "core/views/KtDockBarsWx.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtProcess.h"
#include "core/views/KtSplitterWnd.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfSettings.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessFrame.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

// The minutes of the aged clock, and how long ago the drawing changed.
constexpr int32_t kAgedAutoSaveMinutes = 10;
constexpr auto kAgedChange = std::chrono::minutes(11);
// The select command, the base command of the drawing programs.
constexpr int kCmdSelect = 101;
// The whole-drawing pass erases and draws the background first, into a
// picture of the pane's size.
constexpr unsigned kRenderEraseAndBackground = 0x6;
constexpr int kRenderPaneWidth = 800, kRenderPaneHeight = 600;
// How often, and how far apart, the frame is sized again for the pane.
constexpr int kRenderFitTries = 20, kRenderFitMs = 100;
// How often the camera of a 3D view is looked at.
constexpr int kCameraWatchMs = 100;
// How often the 3D window's splitter and main view are looked at.
constexpr int kThreeDWatchMs = 50;
// The big render's picture, its count of slow entities, and its key.
constexpr int kBigRenderWidth = 4000, kBigRenderHeight = 3000;
constexpr int kBigRenderSlowEntities = 600;
constexpr unsigned kRenderErase = 0x2;
// The line style and hatch tables, and the rows the garden styles use.
constexpr int kTblIdStyleTable = 9;
constexpr int kTblIdHatchTable = 10;
constexpr const char* kGardenStyle = "HEDGE";
constexpr const char* kGardenHatch = "BRICK";

// The cross-hatch row of every drawing's hatch table.
constexpr int32_t kCrossHatchRow = 16;

// A square with a square island, filled in its pattern of the hatch table
// as a region with holes fills: the outer ring, then the island's ring
// flagged as the head of a loop.
class IslandSquare : public KtDbEntity {
public:
    IslandSquare()
    {
        m_points = {{9, 2, 0}, {15, 2, 0}, {15, 8, 0}, {9, 8, 0}, {11, 4, 0}, {13, 4, 0}, {13, 6, 0}, {11, 6, 0}};
        m_vertices.resize(m_points.size());
        m_vertices[4].flags = KtGeVertex::kLoopHeader;
        SetPattern(kt_curves::kPatternHatch, kCrossHatchRow);
        SetHatchScale(1.0);
    }
    KtStatus Render(KtDC* dc, unsigned flags) override
    {
        if (!PreRender(dc, flags))
            return KT_STATUS_OK;
        kt_curves::SetCurvePen(*this, dc, flags);
        kt_curves::SetCurveFill(*this, dc, false);
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
        poly.m_count = uint32_t(m_points.size());
        poly.m_points = m_points.data();
        poly.m_vertices = m_vertices.data();
        dc->DrawPattern(poly, 0, flags);
        return KT_STATUS_OK;
    }
    bool GetExtent(KtGeExtent& extent) override
    {
        extent = KtGeExtent(AcGePoint3d(9, 2, 0), AcGePoint3d(15, 8, 0));
        return true;
    }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<IslandSquare>(*this); }

private:
    std::vector<KtGePoint3d> m_points;
    std::vector<KtGeVertex> m_vertices;
};

// A number as the log writes it.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// HarnessLog(text): what a macro tells the test.
KtStatus HarnessLog(KtMacro* macro, int nargs)
{
    macro->PopInit(kPopBackward);
    std::string text;
    for (int i = 0; i < nargs; ++i)
        text += macro->PopString();
    macro->PopN(nargs);
    KtHarnessLog("macro " + text);
    return macro->PushNumber(kDtcNumber, 1);
}

// The place of each entity of the drawing's main list, oldest first, 0.
std::string Places(KtDwg& dwg, const std::vector<KtDbEntity*>& entities)
{
    std::string text;
    KtDbList* list = dwg.GetListMain();
    for (KtDbEntity* entity : entities) {
        int place = 0;
        KtDbEntity* at = list ? list->Head() : nullptr;
        while (at && at != entity) {
            at = list->Next(at);
            ++place;
        }
        text += " " + (at ? std::to_string(place) : std::string("?"));
    }
    return text;
}

// The selection commands' box: pressed, dragged and released with the left
// button in a drawing window.
class BoxSelectCmd : public KtCmd {
public:
    void Start() override
    {
        KtCmd::Start();
        EnableLBDown(1);
        EnableLBUp(1);
    }
    void LBDown(KtEvent* event) override
    {
        m_down = event->GetMousePoint();
        m_pressed = true;
    }
    void LBUp(KtEvent* event) override
    {
        if (!m_pressed)
            return;
        m_pressed = false;
        CMfcView* pane = KtViews().activeView;
        KtView* view = pane ? pane->GetKtView() : nullptr;
        KtDwg* dwg = pane && pane->GetDocument() ? pane->GetDocument()->GetDwg() : nullptr;
        KtSets* sets = KtDwgGetSets(dwg);
        if (!view || !sets)
            return;
        const CPoint up = event->GetMousePoint();
        KtGePoint3d a, b;
        view->MapXYZ_DCtoWC(m_down, a, 0);
        view->MapXYZ_DCtoWC(up, b, 0);
        int mode = up.x >= m_down.x ? KtSets::kRegionInside | KtSets::kRegionTotally
                                    : KtSets::kRegionInside | KtSets::kRegionPartially;
        if (event->GetMouseFlags() & kEvtKeyShift)
            mode |= KtSets::kRegionToggle;
        KtGeBox2d box(a.x, a.y, b.x, b.y);
        box.Normalize(0.0);
        if (!sets->UserRegion2D(&box, mode, view)) {
            KtHarnessLog("not selected");
            return;
        }
        Selected(dwg);
        pane->InvalidateBitmap();
        KtHarnessLog("selected" + Places(*dwg, sets->GetSet(KtSets::kUserSlot)->Entities()));
    }

protected:
    // After a box selected, while the window still shows what it showed.
    virtual void Selected(KtDwg*) {}

private:
    CPoint m_down;
    bool m_pressed = false;
};

// The grip-editing command's drag over the selection's entities: the box
// selects as above and shows the selected entities' own handles; pressed on
// a handle, the handle's point goes where the button is let go, snapped to
// the drawing's grid, as one undo step.
class GripEditCmd : public BoxSelectCmd {
public:
    void LBDown(KtEvent* event) override
    {
        m_dragging = false;
        KtView* view = nullptr;
        KtDwg* dwg = Active(view);
        KtGrips* grips = KtDwgGrips(dwg);
        if (grips && view && grips->type() == KtGrips::kEntity) {
            KtGrip* hit = grips->HitTest(view, event->GetMousePoint());
            if (hit && hit->entity()) {
                m_handle = *hit;
                m_dragging = true;
                return;
            }
        }
        BoxSelectCmd::LBDown(event);
    }
    void LBUp(KtEvent* event) override
    {
        KtView* view = nullptr;
        KtDwg* dwg = Active(view);
        if (!m_dragging) {
            BoxSelectCmd::LBUp(event);
            return;
        }
        m_dragging = false;
        if (!dwg || !view)
            return;
        CPoint up = event->GetMousePoint();
        KtGePoint3d world;
        view->MapXYZ_DCtoWC(up, world, 0);
        CAD_SnapToGrid(view, up, world);
        KtEvent moved(*event);
        moved.SetWorldPoint(world);
        dwg->UndoOpen("Grip edit");
        KtDbEntity* entity = m_handle.entity();
        if (!entity->gripMove(view, m_handle, moved)) {
            KtHarnessLog("not moved");
            return;
        }
        if (KtGrips* grips = KtDwgGrips(dwg))
            grips->Update(0, 0);
        if (CMfcView* pane = KtViews().activeView)
            pane->InvalidateBitmap();
        KtHarnessLog("moved" + Places(*dwg, {entity}) + " grip " + std::to_string(m_handle.id()) + " to " + Number(world.x) +
            " " + Number(world.y));
    }

protected:
    // The selected entities show their own handles, drawn in place of the
    // selection box's before the window is painted again.
    void Selected(KtDwg* dwg) override
    {
        if (KtGrips* grips = KtDwgGrips(dwg)) {
            grips->setType(KtGrips::kEntity);
            grips->Update(0, 0);
        }
    }

private:
    static KtDwg* Active(KtView*& view)
    {
        CMfcView* pane = KtViews().activeView;
        view = pane ? pane->GetKtView() : nullptr;
        return pane && pane->GetDocument() ? pane->GetDocument()->GetDwg() : nullptr;
    }

    KtGrip m_handle;
    bool m_dragging = false;
};

// The application of --camera-views: its drawing windows' keys are F9 for
// the eye-level camera.
class CameraKeysApp : public KtApp {
public:
    const char* LoadViewAccelerator() override { return "HarnessCameraView"; }
    std::string_view AcceleratorResources() const override { return "HarnessCameraView\tF9\t1663\n"; }
};

// The application of --three-d: F6 in a drawing window is dynamic zoom.
class ThreeDKeysApp : public KtApp {
public:
    const char* LoadViewAccelerator() override { return "HarnessThreeD"; }
    std::string_view AcceleratorResources() const override { return "HarnessThreeD\tF6\t699\n"; }
};

// Stands for the costly part of a large drawing in the big render: there it
// takes its time to draw; it draws nothing, and the window's own paints do
// not wait for it.
bool g_bigRenderRuns = false;
class SlowEntity : public KtDbEntity {
public:
    explicit SlowEntity(int ms) : m_ms(ms) {}
    KtStatus Render(KtDC*, unsigned) override
    {
        if (g_bigRenderRuns)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_ms));
        return KT_STATUS_OK;
    }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<SlowEntity>(*this); }

private:
    int m_ms;
};

// The drawing programs' window bridge, telling the log what the user is
// shown of long work and of boxes.
class HarnessUi : public KtWxUi {
public:
    int slowStepMs = 0;

    void BeginProgress(PfWindow* parent, const std::string& title, int64_t total) override
    {
        KtHarnessLog("progress " + title);
        m_rowSeen = false;
        m_stopped = false;
        m_barShown = -1;
        KtWxUi::BeginProgress(parent, title, total);
    }
    bool StepProgress(int64_t done) override
    {
        if (slowStepMs > 0)
            wxMilliSleep(unsigned(slowStepMs));
        const bool goOn = KtWxUi::StepProgress(done);
        if (!m_rowSeen)
            m_rowSeen = LogRow();
        LogBar();
        if (!goOn && !m_stopped) {
            m_stopped = true;
            KtHarnessLog("progress stopped");
            KtHarnessLog("progress stopped at clock " + std::to_string(SteadyMs()));
        }
        return goOn;
    }
    void EndProgress() override
    {
        KtWxUi::EndProgress();
        wxStatusBar* bar = KtViews().mainFrame ? KtViews().mainFrame->GetStatusBar() : nullptr;
        KtHarnessLog("progress ended, status " + (bar ? std::string(bar->GetStatusText().utf8_str()) : std::string("none")));
    }
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        KtHarnessLog("box " + request.text);
        return KtWxUi::MessageBox(request);
    }

private:
    // The row of the work in the main frame's status bar, once it shows.
    bool LogRow()
    {
        KtMDIFrame* main = KtViews().mainFrame;
        wxStatusBar* bar = main ? main->GetStatusBar() : nullptr;
        auto* gauge = bar ? dynamic_cast<wxGauge*>(bar->FindWindow(kProcessBarId)) : nullptr;
        auto* title = bar ? dynamic_cast<wxStaticText*>(bar->FindWindow(kProcessTitleId)) : nullptr;
        if (!gauge || !title || !gauge->IsShownOnScreen())
            return false;
        const wxPoint at = gauge->GetScreenPosition() - main->GetScreenPosition();
        KtHarnessLog("row " + std::string(title->GetLabel().utf8_str()) + " bar " + std::to_string(gauge->GetSize().x) + "x"
            + std::to_string(gauge->GetSize().y) + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
        return true;
    }

    // The bar's position each time it moves, with the time it was seen
    // there.
    void LogBar()
    {
        KtMDIFrame* main = KtViews().mainFrame;
        wxStatusBar* bar = main ? main->GetStatusBar() : nullptr;
        auto* gauge = bar ? dynamic_cast<wxGauge*>(bar->FindWindow(kProcessBarId)) : nullptr;
        if (!gauge || gauge->GetValue() == m_barShown)
            return;
        m_barShown = gauge->GetValue();
        KtHarnessLog("bar " + std::to_string(m_barShown) + " at clock " + std::to_string(SteadyMs()));
    }
    // The machine's steady clock in milliseconds, which a test beside the
    // program reads too.
    static long long SteadyMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    bool m_rowSeen = false;
    bool m_stopped = false;
    int m_barShown = -1;
};

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        // The pattern files are read when the tables are made.
        KtIni::SetString(kPathProperty, m_propertyFolder.c_str());
        KtInstallServices();
        m_ui.slowStepMs = m_slowStepMs;
        PfSetUi(&m_ui);
        if (m_cameraViews)
            m_app = std::make_unique<CameraKeysApp>();
        else if (m_threeD)
            m_app = std::make_unique<ThreeDKeysApp>();
        else
            m_app = std::make_unique<KtApp>();
        m_app->m_appName = "Drawing harness";
        m_app->m_appFlags |= CAF_NOSTARTDOC;
        m_front = std::make_unique<KtViewsFront>(*m_app, "KtDocHarness");
        m_front->SetFrameLayout("Drawing harness", {});
        KtStartInfo info;
        if (!m_app->InitInstance(info)) {
            KtHarnessLog("start failed");
            return false;
        }
        // Its windows show the plan on a plain sheet, without the sheet's
        // edge and the grid, so that its tests find the plan's own ink.
        KtIni::SetBool(kDisplaySheet, false);
        KtIni::SetBool(kDisplayGrid, false);
        if (auto* macros = dynamic_cast<KtMacros*>(KtGetAppMacroHost()))
            macros->RegisterProcedure(nullptr, &HarnessLog, kDtcNumber, "HarnessLog", "...", int(kSymNoHelp));
        wxFrame* frame = m_front->Frame();
        m_ui.SetFrame(frame);
        frame->SetSize(0, 0, 800, 600);
        if (m_testBar)
            AddTestBar(frame);
        // The select command is the base command, under which the frame's
        // auto-save may run. The box and grip tests stand their own command
        // in for the program's direct selection.
        if (m_editGrips || m_selectBoxes || !KtViewsActiveCommand())
            m_front->Stack().Create(kCmdSelect, 0,
                                    m_editGrips     ? new GripEditCmd
                                    : m_selectBoxes ? new BoxSelectCmd
                                                    : new KtCmd,
                                    1, 0, 0);
        if (m_aged) {
            KtIni::SetIndex(kAutoSaveTime, kAgedAutoSaveMinutes);
            if (KtMDIFrame* main = KtViews().mainFrame)
                main->StartAutoSaveTimer();
        }
        m_plan = std::make_unique<KtMultiViewTemplate>(
            100, &CMfcView::classCMfcView, 0, 0, kViewFlag2DSetUp, 0, nullptr, kNoBar, "Plan", 0);
        if (m_cameraViews) {
            m_plan->AddView(&CMfcView::classCMfcView, 1, 0, kViewFlag3D, 0, nullptr, kNoBar, "3D", 0);
            m_cameraWatch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ReportCamera(); });
            m_cameraWatch.Start(kCameraWatchMs);
        }
        if (m_threeD)
            m_plan->AddView(&CMfcView::classCMfcView, 1, kTemplateFlag3dSplitter, kViewFlag3D | kViewFlagNoScroll, 0,
                nullptr, kNoBar, "3D", 0);
        KtHarnessLog("ready");
        CallAfter([this] { OpenTheDrawing(); });
        return true;
    }
    int OnExit() override
    {
        m_watch.Stop();
        m_cameraWatch.Stop();
        m_threeDWatch.Stop();
        m_plan.reset();
        if (m_app)
            m_app->ExitInstance();
        m_front.reset();
        PfSetUi(nullptr);
        KtRemoveServices();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

    std::string m_open;
    bool m_aged = false;
    std::string m_propertyFolder;
    bool m_gardenStyles = false;
    bool m_reportStyles = false;
    bool m_hatchedIsland = false;
    bool m_pickEntities = false;
    bool m_selectBoxes = false;
    bool m_editGrips = false;
    bool m_testBar = false;
    bool m_cameraViews = false;
    bool m_threeD = false;
    std::string m_renderTo;
    wxTimer m_renderFit;
    int m_renderTries = 0;
    int m_slowStepMs = 0;
    int m_bigRenderMs = 0;

private:
    // A bar of the harness's own in the frame's docking areas, its place and
    // the pop-up menus shown written to the log.
    void AddTestBar(wxFrame* frame)
    {
        KtMDIFrame* main = KtViews().mainFrame;
        KtDockAreas* areas = main ? main->DockAreas() : nullptr;
        if (!areas) {
            KtHarnessLog("no docking areas");
            return;
        }
        constexpr int kBarWidth = 160, kBarHeight = 60;
        m_bar = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(kBarWidth, kBarHeight));
        m_bar->SetBackgroundColour(wxColour(40, 120, 200));
        m_bar->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent& event) {
            const wxPoint at = event.GetPosition();
            KtHarnessLog("bar context menu at " + std::to_string(at.x) + " " + std::to_string(at.y));
        });
        KtDockPlace defaults;
        defaults.dockId = kDockLeft;
        defaults.dockWidth = kBarWidth;
        defaults.dockHeight = kBarHeight;
        areas->AddBar(m_bar, "TestBar", "Test bar", defaults);
        areas->Manager().Bind(wxEVT_AUI_RENDER, [this](wxAuiManagerEvent& event) {
            event.Skip();
            CallAfter([this] { ReportTestBar(); });
        });
        frame->Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
            event.Skip();
            wxMenu* menu = event.GetMenu();
            if (!menu || menu->GetMenuBar())
                return;
            std::string items;
            for (wxMenuItem* item : menu->GetMenuItems())
                if (!item->IsSeparator())
                    items += (items.empty() ? "" : "|") + std::string(item->GetItemLabelText().utf8_str());
            KtHarnessLog("popup " + items);
        });
        frame->Bind(wxEVT_MENU_CLOSE, [](wxMenuEvent& event) {
            event.Skip();
            if (event.GetMenu() && !event.GetMenu()->GetMenuBar())
                KtHarnessLog("popup closed");
        });
    }
    void ReportTestBar()
    {
        KtMDIFrame* main = KtViews().mainFrame;
        KtDockAreas* areas = main ? main->DockAreas() : nullptr;
        if (!areas || !m_bar || !m_bar->IsShownOnScreen())
            return;
        const KtDockPlace place = areas->PlaceOf(m_bar);
        const wxRect r = m_bar->GetScreenRect();
        const int caption = areas->Manager().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
        const wxPoint client = main->ClientToScreen(wxPoint(0, 0));
        const std::string line = "bar edge " + std::to_string(KtDockEdgeOfArea(place.dockId)) + " at "
            + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " "
            + std::to_string(r.height) + " caption " + std::to_string(caption) + " client "
            + std::to_string(client.x) + " " + std::to_string(client.y);
        if (line != m_barLine)
            KtHarnessLog(line);

        m_barLine = line;
    }
    // The camera of the active view while it is a 3D view, when it changed.
    void ReportCamera()
    {
        CMfcView* window = KtViews().activeView;
        KtView* view = window ? window->GetKtView() : nullptr;
        if (!view || !view->Is3D())
            return;
        const KtGePoint3d eye = view->EyePoint(), target = view->TargetPoint();
        const std::string line = "camera eye " + Number(eye.x) + " " + Number(eye.y) + " " + Number(eye.z)
            + " target " + Number(target.x) + " " + Number(target.y) + " " + Number(target.z) + " lens "
            + Number(double(view->ViewAngle()));
        if (line != m_cameraLine)
            KtHarnessLog(line);
        m_cameraLine = line;
    }
    void OpenTheDrawing()
    {
        if (m_open.empty())
            return;
        if (!m_app->OpenDocumentFile(m_open.c_str())) {
            KtHarnessLog("not opened");
            return;
        }
        KtDoc* doc = nullptr;
        for (KtDoc* open : m_plan->GetDocuments())
            doc = open;
        KtChildFrame* child = KtViews().mainFrame ? KtViews().mainFrame->MDIGetActive() : nullptr;
        KtHarnessLog("opened " + (child ? std::string(child->GetTitle().utf8_str()) : std::string("?")));
        if (doc && m_gardenStyles)
            AddGardenStyles(*doc);
        if (doc && m_reportStyles)
            ReportStyles(*doc);
        if (doc && m_hatchedIsland) {
            doc->GetDwg()->GetListMain()->Add(new IslandSquare);
            if (CMfcView* view = KtViews().activeView)
                view->InvalidateBitmap();
            KtHarnessLog("added island");
        }
        if (m_aged && doc) {
            // A change the user's file does not have: the copy shows it was
            // written from the drawing, not copied from the file.
            doc->GetDwg()->GetListMain()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(9, 9, 0)));
            doc->SetModifiedFlag(true);
            doc->SetLastSaveTime(std::chrono::steady_clock::now() - kAgedChange);
            // Tells the log when the frame's tick has written the copy.
            m_copy = KtDoc::AutoSaveName(doc->GetPathName());
            m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                std::error_code error;
                if (std::filesystem::exists(m_copy, error)) {
                    KtHarnessLog("auto-saved");
                    m_watch.Stop();
                }
            });
            m_watch.Start(200);
        }
        if (doc && m_pickEntities)
            CallAfter([this, doc] { AskForEntities(*doc); });
        if (doc && !m_renderTo.empty())
            PrepareRender(*doc);
        if (doc && m_bigRenderMs > 0)
            PrepareBigRender(*doc);
        if (doc && m_threeD)
            OpenThreeD(*doc);
    }

    // The drawing's 3D window, its splitter and main view watched.
    void OpenThreeD(KtDoc& doc)
    {
        KtChildFrame* frame = m_plan->CreateNewView(&doc, kViewFlag3D);
        KtMDIFrame* main = KtViews().mainFrame;
        if (!frame || !main) {
            KtHarnessLog("3d not opened");
            return;
        }
        m_threeDFrame = frame;
        KtHarnessLog("3d window " + std::string(main->GetTitle().utf8_str()));
        m_threeDWatch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ReportThreeD(); });
        m_threeDWatch.Start(kThreeDWatchMs);
    }
    static std::string Rect(const wxRect& r)
    {
        return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " "
            + std::to_string(r.height);
    }
    KtSplitterWnd3d* ThreeDSplitter() const
    {
        if (m_threeDFrame)
            for (wxWindow* child : m_threeDFrame->GetChildren())
                if (auto* splitter = dynamic_cast<KtSplitterWnd3d*>(child))
                    return splitter;
        return nullptr;
    }
    void ReportThreeD()
    {
        KtSplitterWnd3d* splitter = ThreeDSplitter();
        CMfcView* pane = splitter ? splitter->GetPane(0, 0) : nullptr;
        if (!pane || !splitter->IsShownOnScreen())
            return;
        std::string line = "3d layout splitter " + Rect(wxRect(splitter->GetScreenPosition(), splitter->GetSize()))
            + " main " + Rect(pane->GetRect()) + " sides " + std::to_string(splitter->SideCount());
        for (int i = 0; i < splitter->SideCount(); ++i) {
            CMfcView* side = splitter->GetSidePane(i);
            const KtView* view = side->GetKtView();
            const uint32_t flags = view ? view->Flags() : 0;
            const char* kind = (flags & KtView::kOrthoSide) ? "side"
                : (flags & KtView::kOrthoTop)               ? "top"
                : (flags & KtView::kOrthoFront)             ? "front"
                                                            : "plain";
            line += std::string(" ") + kind + " " + Rect(side->GetRect());
        }
        if (line != m_threeDLayout)
            KtHarnessLog(line);
        m_threeDLayout = line;
        if (const KtView* view = pane->GetKtView()) {
            const wxSize client = pane->GetClientSize();
            char factor[32];
            std::snprintf(factor, sizeof factor, "%.12g", view->ZoomFactor());
            const std::string zoom = "3d zoom " + std::string(factor) + " dragged "
                + std::to_string((view->Flags() & 0x8) ? 1 : 0) + " scenes " + std::to_string(view->SceneCount())
                + " client " + std::to_string(client.x) + " " + std::to_string(client.y) + " command "
                + std::to_string(KtViewsActiveCommand() ? KtViewsActiveCommand()->GetCommandID() : 0);
            if (zoom != m_threeDZoom)
                KtHarnessLog(zoom);
            m_threeDZoom = zoom;
        }
    }

    // The pane made 800 x 600 pixels, and F7 in the frame to render.
    void PrepareRender(KtDoc& doc)
    {
        KtMDIFrame* main = KtViews().mainFrame;
        CMfcView* window = KtViews().activeView;
        if (!main || !window) {
            KtHarnessLog("render not ready");
            return;
        }
        main->Bind(wxEVT_CHAR_HOOK, [this, &doc](wxKeyEvent& event) {
            if (event.GetKeyCode() != WXK_F7) {
                event.Skip();
                return;
            }
            CallAfter([this, &doc] { RenderPicture(doc); });
        });
        m_renderTries = kRenderFitTries;
        m_renderFit.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FitRenderPane(); });
        FitRenderPane();
    }

    // The frame sized by what the pane lacks, again after the bars have
    // laid themselves out in the new width (which may change their height),
    // until the pane holds its size; then ready.
    void FitRenderPane()
    {
        KtMDIFrame* main = KtViews().mainFrame;
        CMfcView* window = KtViews().activeView;
        if (!main || !window) {
            KtHarnessLog("render not ready");
            return;
        }
        const wxSize wanted(kRenderPaneWidth, kRenderPaneHeight);
        if (window->GetClientSize() == wanted || m_renderTries-- <= 0) {
            KtHarnessLog("render ready");
            return;
        }
        main->SetSize(main->GetSize() + wanted - window->GetClientSize());
        m_renderFit.StartOnce(kRenderFitMs);
    }

    // The drawing rendered whole into a picture of the active view, as an
    // image file would be made from it, written as PNG to m_renderTo.
    void RenderPicture(KtDoc& doc)
    {
        CMfcView* window = KtViews().activeView;
        KtView* view = window ? window->GetKtView() : nullptr;
        KtDwg* dwg = doc.GetDwg();
        if (!view || !dwg) {
            KtHarnessLog("not rendered");
            return;
        }
        KtDC dc;
        if (!dc.BitmapStart(view, KtGetDCApp().SheetColor())) {
            KtHarnessLog("not rendered");
            return;
        }
        const int answer = dwg->RenderDrawing(&dc, kRenderEraseAndBackground);
        const std::vector<uint8_t> dib = dc.BitmapEnd();
        // A bottom-up 24-bit picture after its 40-byte header, rows padded
        // to four bytes.
        constexpr size_t kHeader = 40;
        int32_t width = 0, height = 0;
        if (dib.size() >= kHeader) {
            std::memcpy(&width, dib.data() + 4, 4);
            std::memcpy(&height, dib.data() + 8, 4);
        }
        const size_t stride = (size_t(std::max(width, 0)) * 3 + 3) & ~size_t(3);
        if (width <= 0 || height <= 0 || dib.size() < kHeader + stride * size_t(height)) {
            KtHarnessLog("not rendered");
            return;
        }
        wxImage image(width, height);
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = dib.data() + kHeader + stride * size_t(height - 1 - y);
            for (int x = 0; x < width; ++x)
                image.SetRGB(x, y, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        }
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!image.SaveFile(wxString::FromUTF8(m_renderTo.c_str()), wxBITMAP_TYPE_PNG)) {
            KtHarnessLog("not rendered");
            return;
        }
        // Where the pane lies in the main window, for comparing the two.
        wxPoint at = window->ClientToScreen(wxPoint(0, 0));
        if (KtMDIFrame* main = KtViews().mainFrame)
            at -= main->GetScreenPosition();
        KtHarnessLog("rendered " + std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(at.x) + ","
            + std::to_string(at.y) + " answer " + std::to_string(answer));
    }

    // The slow entities, and F8 in the frame to start the big render.
    void PrepareBigRender(KtDoc& doc)
    {
        KtDbList* list = doc.GetDwg()->GetListMain();
        KtMDIFrame* main = KtViews().mainFrame;
        if (!list || !main) {
            KtHarnessLog("big render not ready");
            return;
        }
        for (int i = 0; i < kBigRenderSlowEntities; ++i)
            list->Add(new SlowEntity(m_bigRenderMs));
        main->Bind(wxEVT_CHAR_HOOK, [this, &doc](wxKeyEvent& event) {
            if (event.GetKeyCode() != WXK_F8 || m_bigRendering) {
                event.Skip();
                return;
            }
            m_bigRendering = true;
            CallAfter([this, &doc] { BigRender(doc); });
        });
        KtHarnessLog("big render ready");
    }

    // The drawing rendered whole into 4000 x 3000 pixels of the active
    // view's sight under an animated progress row.
    void BigRender(KtDoc& doc)
    {
        CMfcView* window = KtViews().activeView;
        KtView* view = window ? window->GetKtView() : nullptr;
        KtDwg* dwg = doc.GetDwg();
        KtMDIFrame* main = KtViews().mainFrame;
        wxStatusBar* status = main ? main->GetStatusBar() : nullptr;
        if (!view || !dwg || !status) {
            KtHarnessLog("big render not started");
            m_bigRendering = false;
            return;
        }
        {
            KtProcess process("Rendering", "", nullptr, nullptr, true);
            if (wxWindow* bar = status->FindWindow(kProcessBarId)) {
                status->Update();
                const wxPoint at = bar->GetScreenPosition() - main->GetScreenPosition();
                KtHarnessLog("big render bar " + std::to_string(bar->GetSize().x) + "x" + std::to_string(bar->GetSize().y)
                    + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
            }
            KtView picture(*view);
            KtGeBox2d box = view->GetBox2WC();
            KtDC dc;
            if (!picture.SetView2d(CRect(0, 0, kBigRenderWidth, kBigRenderHeight), box, nullptr)
                || !dc.BitmapStart(&picture, KtGetDCApp().SheetColor())) {
                KtHarnessLog("big render not started");
            } else {
                g_bigRenderRuns = true;
                const int answer = dwg->RenderDrawing(&dc, kRenderErase);
                g_bigRenderRuns = false;
                const std::vector<uint8_t> dib = dc.BitmapEnd();
                int32_t width = 0, height = 0;
                if (dib.size() >= 12) {
                    std::memcpy(&width, dib.data() + 4, 4);
                    std::memcpy(&height, dib.data() + 8, 4);
                }
                KtHarnessLog("big render " + std::to_string(width) + "x" + std::to_string(height) + " answer "
                    + std::to_string(answer));
            }
        }
        KtHarnessLog("big render ended, status " + std::string(status->GetStatusText().utf8_str()));
        m_bigRendering = false;
    }

    // One entity after another until the user cancels, each answer logged
    // by its place in the drawing's main list.
    void AskForEntities(KtDoc& doc)
    {
        KtDbList* list = doc.GetDwg()->GetListMain();
        for (;;) {
            CMfcView* view = KtViews().activeView;
            KtHarnessLog("asking");
            KtDbEntity* entity = nullptr;
            KtStatus status = KT_STATUS_OK;
            const KtStatus asked = CAD_UserGetEntity(
                kCmdSelect, view ? view->GetKtView() : nullptr, nullptr, 0, kCmdSelect, 0, &entity, &status);
            if (asked != KT_STATUS_OK || !entity) {
                KtHarnessLog("picked none");
                return;
            }
            int place = 0;
            KtDbEntity* at = list ? list->Head() : nullptr;
            while (at && at != entity) {
                at = list->Next(at);
                ++place;
            }
            KtHarnessLog(at ? "picked " + std::to_string(place) : std::string("picked elsewhere"));
        }
    }

    // A line in the garden style and one with the garden hatch, not saved.
    void AddGardenStyles(KtDoc& doc)
    {
        KtDwg* dwg = doc.GetDwg();
        auto* styles = dynamic_cast<KtTbl_STYLE*>(dwg->GetTablePtr(kTblIdStyleTable));
        auto* hatches = dynamic_cast<KtTbl_HATCH*>(dwg->GetTablePtr(kTblIdHatchTable));
        auto* pens = dynamic_cast<KtTbl_PEN*>(dwg->GetPenPtr());
        int style = 0, hatch = 0;
        if (!styles || !hatches || !pens || !styles->ParseUserStyle(kGardenStyle, style)
            || !hatches->ParseUserHatch(kGardenHatch, hatch)) {
            KtHarnessLog("no garden styles");
            return;
        }
        auto* hedge = new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(20, 1, 0));
        hedge->SetPen(pens->Merge(1, 0, style), false);
        dwg->GetListMain()->Add(hedge);
        auto* bed = new KtDbLine(KtGePoint3d(1, 3, 0), KtGePoint3d(20, 3, 0));
        bed->SetPattern(kt_curves::kPatternHatch, hatch);
        dwg->GetListMain()->Add(bed);
        doc.SetModifiedFlag(true);
        KtHarnessLog("added styles");
    }
    // The user rows the drawing's lines use, as the drawing brought them.
    void ReportStyles(KtDoc& doc)
    {
        KtDwg* dwg = doc.GetDwg();
        auto* styles = dynamic_cast<KtTbl_STYLE*>(dwg->GetTablePtr(kTblIdStyleTable));
        auto* hatches = dynamic_cast<KtTbl_HATCH*>(dwg->GetTablePtr(kTblIdHatchTable));
        int style = 0, hatch = 0;
        if (styles && styles->ParseUserStyle(kGardenStyle, style))
            if (KtLineStyle* own = styles->UserStyle(style)) {
                std::string dashes;
                for (int i = 0; i < own->segmentCount(); ++i)
                    dashes += (i ? "," : "") + Number(own->segment(i));
                KtHarnessLog(std::string("style ") + kGardenStyle + " row " + std::to_string(style) + " dashes " + dashes);
            }
        if (hatches && hatches->ParseUserHatch(kGardenHatch, hatch))
            if (KtHatchPattern* own = hatches->Pattern(hatch))
                KtHarnessLog(std::string("hatch ") + kGardenHatch + " row " + std::to_string(hatch) + " families "
                    + std::to_string(own->hatchLineCount()));
        auto* pens = dynamic_cast<KtTbl_PEN*>(dwg->GetPenPtr());
        KtDbList* lines = dwg->GetListMain();
        for (KtDbEntity* entity = lines ? lines->Head() : nullptr; entity; entity = lines->Next(entity)) {
            int lineStyle = 0;
            if (pens && pens->GetActuals(entity->Pen(), nullptr, nullptr, &lineStyle) && lineStyle >= kFirstUserStyleRow)
                KtHarnessLog("line style " + std::to_string(lineStyle));
        }
    }

    KtHarnessContext m_context{ "Verdigo", "Software\\Halvern\\KtDocHarness\\1.0" };
    HarnessUi m_ui;
    std::unique_ptr<KtApp> m_app;
    std::unique_ptr<KtViewsFront> m_front;
    std::unique_ptr<KtMultiViewTemplate> m_plan;
    wxTimer m_watch;
    bool m_bigRendering = false;
    wxTimer m_cameraWatch;
    std::string m_cameraLine;
    // Gone with its window.
    wxWeakRef<KtChildFrame> m_threeDFrame;
    wxTimer m_threeDWatch;
    std::string m_threeDLayout;
    std::string m_threeDZoom;
    std::string m_copy;
    wxWindow* m_bar = nullptr;
    std::string m_barLine;
};

} // namespace

int main(int argc, char** argv)
{
    auto* app = new HarnessWxApp;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--open" && i + 1 < argc)
            app->m_open = argv[++i];
        else if (arg == "--aged-autosave")
            app->m_aged = true;
        else if (arg == "--property-folder" && i + 1 < argc)
            app->m_propertyFolder = argv[++i];
        else if (arg == "--garden-styles")
            app->m_gardenStyles = true;
        else if (arg == "--report-styles")
            app->m_reportStyles = true;
        else if (arg == "--hatched-island")
            app->m_hatchedIsland = true;
        else if (arg == "--pick-entities")
            app->m_pickEntities = true;
        else if (arg == "--select-boxes")
            app->m_selectBoxes = true;
        else if (arg == "--edit-grips")
            app->m_editGrips = true;
        else if (arg == "--camera-views")
            app->m_cameraViews = true;
        else if (arg == "--three-d")
            app->m_threeD = true;
        else if (arg == "--test-bar")
            app->m_testBar = true;
        else if (arg == "--render-to" && i + 1 < argc)
            app->m_renderTo = argv[++i];
        else if (arg == "--slow-reading" && i + 1 < argc)
            app->m_slowStepMs = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--big-render" && i + 1 < argc)
            app->m_bigRenderMs = std::max(0, std::atoi(argv[++i]));
    }
    return KtHarnessRun(app, argv);
}
