// Vozuruz, the planner: the landscape drawing program of the suite. The
// program installs the drawing core's services, starts the planner's
// application object on the drawing windows' front with its settings in the
// user's folders (the landscape layer checks the catalogue and the symbol
// libraries first), and wires what the start-up asks of it: the single
// instance and the hand-over of a switch over the user's socket, the
// first-run climate-zone question and the desktop's registration.
#include <wx/app.h>
#include <wx/stdpaths.h>

#include <memory>
#include <string>
#include <vector>

#include "core/content/KtSymbolPage.h"
#include "base/lexifile/Lexifile.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtIpc.h"
#include "core/appwx/KtAppWx.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/dialogs/KtDlgChangeXYZ.h"
#include "core/dialogs/KtDlgInputXYZ.h"
#include "core/bars/CAD_PropBarApply.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwgHost.h"
#include "core/print/KtPrintInstall.h"
#include "core/printwx/KtGtkPrinters.h"
#include "core/printwx/KtPrintDlgWx.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtAppContext.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvLayers.h"
#include "core/landscapewx/LvDlgLayouts.h"
#include "core/landscapewx/LvProgramFront.h"
#include "planner/dialogswx/LvPlannerDialogLayouts.h"
#include "planner/app/LvCallouts.h"
#include "planner/app/LvKitLayout.h"
#include "planner/dialogswx/LvLegendLayout.h"
#include "planner/app/LvDlg_Legend.h"
#include "planner/app/Dlg_Defaults.h"
#include "planner/app/LvIrrigationDialogs.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerDwgHost.h"
#include "planner/app/LvPlannerSwitches.h"
#include "planner/commands/LvPaverCommands.h"
#include "planner/commands/LvPathCommands.h"
#include "planner/dialogswx/LvPlannerDialogLayouts.h"
#include "platform/PfSettings.h"
#include "platform/PfShellRegistration.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/customers/CustomerDialogViews.h"
#include "util/dialogs/CHvCustomerDialogs.h"
#include "util/dialogs/CHvDlgZonePicker.h"
#include "util/pricing/CHvSearchWindows.h"
#include "util/sql/CRegistry.h"

extern const unsigned char g_vozuruzIcon[];
extern const unsigned long g_vozuruzIcon_size;

namespace {

// The property bar asks the planner's layers: an internal planner layer is
// never made current there, and a hidden or locked one made current resets
// the layers' paint order.
bool PlannerLayerIsInternal(KtDwg* drawing, int layer)
{
    auto* planner = dynamic_cast<LvDwg*>(drawing);
    return planner && planner->Layers() && planner->Layers()->IsLayerInternal(layer, false);
}

void PlannerResetPaintOrder(KtDwg* drawing)
{
    auto* planner = dynamic_cast<LvDwg*>(drawing);
    if (planner && planner->Layers())
        planner->Layers()->ResetPaintOrder();
}

std::string IconPng()
{
    return std::string(reinterpret_cast<const char*>(g_vozuruzIcon), size_t(g_vozuruzIcon_size));
}

// The resource number of the plan template.
constexpr uint32_t kPlanResource = 100;
// The select command, the planner's base command.
constexpr int kCmdSelect = 101;
// The drawings' type: what the desktop shows for them and their extension.
constexpr const char* kDrawingTypeName = "Landscape Vozuruz Drawing";
constexpr const char* kDrawingTypeId = "Tessary.Landscape";
constexpr const char* kDrawingExtension = ".vdn";
// The filter table's keyword of the planner's native drawings.
constexpr const char* kNativeFilterKeyword = "planner";

class VozuruzContext : public KtAppContext {
public:
    VozuruzContext()
        : m_settings(std::make_unique<PfSettings>(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder()))
    {
    }
    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override
    {
        return Kt_LoadString(module, id, buffer, size);
    }
    std::string Title() override { return "Verdigo Vozuruz"; }
    std::string ProgramKey() override { return "Software\\Halvern\\Vozuruz\\18.0"; }
    PfSettings& Settings() override { return *m_settings; }

private:
    std::unique_ptr<PfSettings> m_settings;
};

// The planner's entry, with its icon, and its drawings' type, which the
// start-up registers with the desktop once the main window exists.
void GiveShellRegistration(KtApp& app)
{
    PfShellProgram program{ "halvern", "halvern-vozuruz", "Verdigo Vozuruz",
        wxStandardPaths::Get().GetExecutablePath().ToStdString(wxConvUTF8) };
    program.iconPng = IconPng();
    PfShellFileType drawings{ PfMimeTypeOf(kDrawingTypeId), kDrawingTypeName, { kDrawingExtension }, false };
    app.SetShellRegistration(std::move(program), { std::move(drawings) });
}

// The planner's front: the drawing windows with the planner's icon.
class VozuruzFront : public LvProgramFront {
public:
    VozuruzFront(KtApp& app, KtWxUi& ui)
        : LvProgramFront(app, kLvPlannerProgram, ui, g_vozuruzIcon, size_t(g_vozuruzIcon_size))
    {
    }
};

class VozuruzApp : public wxApp {
public:
    // A start that failed leaves no host behind it.
    ~VozuruzApp() override { KtDwgSetHost(nullptr); }
    // An exception nothing handled reached the main loop: the user may have
    // the changed drawings written as recovery copies, then the planner ends.
    bool OnExceptionInMainLoop() override
    {
        if (m_app)
            m_app->WriteCrashRecoveryFiles();
        return false;
    }
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        // The planner's drawings are its own native format, which the file
        // services and the save dialog then offer first.
        if (KtIni::GetString(kNativeFilter).empty())
            KtIni::SetString(kNativeFilter, kNativeFilterKeyword);
        KtInstallServices();
        // The window in which points are typed while a command waits for one.
        KtInstallKeyboardEntry();
        // Change Coordinate and Change Values of the edit bar's fields.
        KtInstallChangeDialogs();
        // The content bar's symbol pages, and the planner's pages over them.
        KtContentPagesInstall();
        // The desktop icon theme's pictures of the standard commands, where
        // it has them at the bars' size; the drawn pictures otherwise.
        KtSetButtonThemeSource(&KtDesktopThemeButtonImage);
        // The desktop print system's printers beside the PDF printer, then
        // the printer values, the sheet a new drawing takes from the default
        // printer's page and the frame's printer record.
        KtGtkPrintersInstall();
        KtPrintInstall();
        // The print command with its Print dialog (Ctrl+P, File > Print).
        KtPrintWxInstall();
        LvInstallDialogLayouts();
        LvInstallPaverCommands();
        LvInstallCallouts();
        LvInstallKits();
        LvInstallLegend();
        LvInstallLegendLayout();
        LvInstallPathCommands();
        LvInstallIrrigationCommands();
        LvInstallDefaultsDialog();
        LvInstallPlannerDialogLayouts();
        KtPropBarSetLandscapeLayers({&PlannerLayerIsInternal, &PlannerResetPaintOrder});
        PfSetUi(&m_ui);
        // The favourites dialogs of the planner's commands 1766 and 1767.
        SetSearchDialogViews(&m_searchViews);
        SetGreenhouseChooserViews(&m_greenhouseViews);
        m_app = std::make_unique<LvPlannerApp>();
        // The documents' drawings are the planner's, with its entity
        // operations.
        m_drawingHost = std::make_unique<LvPlannerDwgHost>(*m_app);
        KtDwgSetHost(m_drawingHost.get());
        m_front = std::make_unique<VozuruzFront>(*m_app, m_ui);
        m_front->SetFrameLayout(m_context.Title(), {});
        // A handed-over switch runs as the planner's own start would run it;
        // nothing else from the socket becomes a command.
        m_front->onRequest = [this](const KtIpcRequest& request, const std::string&) {
            if (request.kind == KtIpcRequest::Kind::Command && LvTakesHandOver(request.command, request.code))
                m_app->PostCommand(request.command, request.code, kPostToMainFrame);
        };
        LvPlannerApp::StartHooks hooks;
        hooks.isFirstRun = [] { return CRegistry().IsVirgin(); };
        hooks.zonePicker = [this] {
            int zones = CHvDlgZonePicker::ClimateZoneFromRegistry();
            CHvDlgZonePicker picker;
            picker.doModal(m_front->Frame(), &zones);
        };
        // The picture folder of the catalogue follows the set-up's, then the
        // first run is over.
        hooks.firstRunDone = [this] {
            if (LvDbObject* catalogue = m_app->ObjectDatabase())
                catalogue->initImagePathFromSetupRegistry();
            CRegistry().SetIsVirgin(false);
        };
        // Command 1851: the same picker on the settings' zones, which it
        // keeps on OK.
        hooks.chooseZones = [this] {
            int zones = CHvDlgZonePicker::ClimateZoneFromRegistry();
            CHvDlgZonePicker picker;
            if (!picker.doModal(m_front->Frame(), &zones))
                return false;
            CRegistry().SetClimateZone(unsigned(zones));
            return true;
        };
        // The instant proposal's customer chooser shows its window through
        // the shared dialogs' views, installed while it runs.
        hooks.runCustomerChooser = [](CDlgChooseCustomer& chooser) {
            CHvCustomerDialogViews views;
            ICustomerDialogViews* before = SetCustomerDialogViews(&views);
            const int answer = chooser.DoModal();
            SetCustomerDialogViews(before);
            return answer;
        };
        hooks.handOver = [](const std::string& line) { return KtIpcSend(kLvPlannerProgram, line); };
        // The plan: the planner's drawings in the core's plan view.
        hooks.initTemplates = [this] {
            m_plan = std::make_unique<KtMultiViewTemplate>(
                kPlanResource, &CMfcView::classCMfcView, 0, 0, kViewFlag2DSetUp, 0, nullptr, kNoBar, "Plan", 0);
        };
        m_app->SetStartHooks(std::move(hooks));
        m_app->SetCommandLine(m_commandLine);
        GiveShellRegistration(*m_app);
        KtStartInfo info;
        if (!m_app->InitInstance(info))
            return false;
        // The start-up pushed direct selection; a stack that refused it
        // gets it now, as the base under which every command runs.
        if (!KtViewsActiveCommand())
            m_front->Stack().Create(kCmdSelect, 0, m_app->GetCommandObject(kCmdSelect), 2, 0, 0);
        CallAfter([this] {
            if (m_app)
                m_app->ShowStartNotices();
        });
        return true;
    }
    int OnExit() override
    {
        m_plan.reset();
        if (m_app)
            m_app->ExitInstance();
        m_front.reset();
        KtDwgSetHost(nullptr);
        m_drawingHost.reset();
        m_app.reset();
        SetSearchDialogViews(nullptr);
        SetGreenhouseChooserViews(nullptr);
        PfSetUi(nullptr);
        KtRemoveServices();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

    std::string m_commandLine;

private:
    VozuruzContext m_context;
    KtWxUi m_ui;
    CHvSearchDialogViews m_searchViews;
    CHvGreenhouseChooserViews m_greenhouseViews;
    std::unique_ptr<LvPlannerApp> m_app;
    std::unique_ptr<LvPlannerDwgHost> m_drawingHost;
    std::unique_ptr<VozuruzFront> m_front;
    std::unique_ptr<KtMultiViewTemplate> m_plan;
};

} // namespace

int main(int argc, char** argv)
{
    auto* app = new VozuruzApp;
    app->m_commandLine = LvJoinCommandLine(argc, argv);
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
