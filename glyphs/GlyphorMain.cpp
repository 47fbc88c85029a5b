// Glyphor, the symbol editor: the drawing program of the suite that edits
// one library symbol at a time. The program installs the drawing core's
// services, starts the editor's application object on the drawing windows'
// front with its settings in the user's folders (the landscape layer checks
// the catalogue and the symbol libraries first), and wires what the start-up
// asks of it: the single instance, the hand-over of a second start over the
// user's socket (answered where the second start waits), the editor's
// documents of symbol drawings and the desktop's registration.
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
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/dialogs/KtDlgChangeXYZ.h"
#include "core/dialogs/KtDlgInputXYZ.h"
#include "core/document/KtDwgHost.h"
#include "core/landscapewx/LvDlgLayouts.h"
#include "core/landscapewx/LvProgramFront.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/print/KtPrintInstall.h"
#include "core/printwx/KtGtkPrinters.h"
#include "core/printwx/KtPrintDlgWx.h"
#include "core/services/KtServices.h"
#include "core/util/KtAppContext.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "glyphs/app/LvSymbolApp.h"
#include "glyphs/app/LvSymbolDwgHost.h"
#include "glyphs/dialogs/LvSymbolDialogs.h"
#include "platform/PfSettings.h"
#include "platform/PfShellRegistration.h"
#include "util/editor/COEMainWindow.h"
#include "util/pricing/CHvPriceEditorViews.h"
#include "util/pricing/CHvSearchWindows.h"

extern const unsigned char g_glyphorIcon[];
extern const unsigned long g_glyphorIcon_size;

namespace {

// The resource number of the drawing template.
constexpr uint32_t kDrawingResource = 100;
// The select command, the base under which every command runs.
constexpr int kCmdSelect = 101;

std::string IconPng()
{
    return std::string(reinterpret_cast<const char*>(g_glyphorIcon), size_t(g_glyphorIcon_size));
}

class GlyphorContext : public KtAppContext {
public:
    GlyphorContext()
        : m_settings(std::make_unique<PfSettings>(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder()))
    {
    }
    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override
    {
        return Kt_LoadString(module, id, buffer, size);
    }
    std::string Title() override { return LvSymbolTitle(); }
    std::string ProgramKey() override { return LvSymbolProgramKey(); }
    PfSettings& Settings() override { return *m_settings; }

private:
    std::unique_ptr<PfSettings> m_settings;
};

// The editor's desktop entry with its icon; it opens no type of file.
void GiveShellRegistration(KtApp& app)
{
    PfShellProgram program{ "halvern", "halvern-glyphor", LvSymbolTitle(),
        wxStandardPaths::Get().GetExecutablePath().ToStdString(wxConvUTF8) };
    program.iconPng = IconPng();
    app.SetShellRegistration(std::move(program), {});
}

// The editor's front: the drawing windows with the editor's icon.
class GlyphorFront : public LvProgramFront {
public:
    GlyphorFront(KtApp& app, KtWxUi& ui)
        : LvProgramFront(app, kLvSymbolProgram, ui, g_glyphorIcon, size_t(g_glyphorIcon_size))
    {
    }
};

class GlyphorApp : public wxApp {
public:
    // A start that failed leaves no host behind it.
    ~GlyphorApp() override
    {
        KtDwgSetHost(nullptr);
        SetCatalogueEditorViews(nullptr);
        SetSearchDialogViews(nullptr);
        SetGreenhouseChooserViews(nullptr);
        SetPriceEditorViews(nullptr);
    }
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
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
        // The desktop print system's printers beside the PDF printer, the
        // printer values and the print command with its Print dialog.
        KtGtkPrintersInstall();
        KtPrintInstall();
        KtPrintWxInstall();
        LvInstallDialogLayouts();
        LvSymbolInstallDialogs();
        PfSetUi(&m_ui);
        // The catalogue editor's window, for the catalogue object of a
        // symbol linked to the database.
        SetCatalogueEditorViews(&m_editorViews);
        // The editor's panes open the catalogue's choosers, favourites and
        // price grids.
        SetSearchDialogViews(&m_searchViews);
        SetGreenhouseChooserViews(&m_greenhouseViews);
        SetPriceEditorViews(&m_priceViews);
        m_app = std::make_unique<LvSymbolApp>();
        // Every document's drawing is a symbol drawing.
        m_drawingHost = std::make_unique<LvSymbolDwgHost>(*m_app);
        KtDwgSetHost(m_drawingHost.get());
        m_front = std::make_unique<GlyphorFront>(*m_app, m_ui);
        m_front->SetFrameLayout(LvSymbolTitle(), {});
        // A second start's requests; what asks the user a question runs at
        // the main loop's next turn, outside the socket's.
        m_front->onRequest = [this](const KtIpcRequest& request, const std::string&) {
            if (m_app)
                m_app->TakeRequest(request, [this](std::function<void()> work) {
                    CallAfter([this, work] {
                        if (m_app)
                            work();
                    });
                });
        };
        LvSymbolApp::StartHooks hooks;
        hooks.handOver = [](const std::string& line) { return KtIpcSend(kLvSymbolProgram, line); };
        hooks.ask = [](const std::string& line, std::string& answer) {
            return KtIpcAsk(kLvSymbolProgram, line, answer);
        };
        hooks.initTemplates = [this] {
            m_symbols = std::make_unique<KtMultiViewTemplate>(kDrawingResource, &CMfcView::classCMfcView, 0, 0,
                kViewFlag2DSetUp, 0, nullptr, kNoBar, "Symbol", 0);
        };
        m_app->SetStartHooks(std::move(hooks));
        m_app->SetCommandLine(m_commandLine);
        GiveShellRegistration(*m_app);
        KtStartInfo info;
        if (!m_app->InitInstance(info))
            return false;
        if (!KtViewsActiveCommand())
            m_front->Stack().Create(kCmdSelect, 0, m_app->GetCommandObject(kCmdSelect), 2, 0, 0);
        return true;
    }
    int OnExit() override
    {
        m_symbols.reset();
        if (m_app)
            m_app->ExitInstance();
        m_front.reset();
        KtDwgSetHost(nullptr);
        m_drawingHost.reset();
        m_app.reset();
        SetCatalogueEditorViews(nullptr);
        SetSearchDialogViews(nullptr);
        SetGreenhouseChooserViews(nullptr);
        SetPriceEditorViews(nullptr);
        PfSetUi(nullptr);
        KtRemoveServices();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

    std::string m_commandLine;

private:
    GlyphorContext m_context;
    KtWxUi m_ui;
    COEMainWindowViews m_editorViews;
    CHvSearchDialogViews m_searchViews;
    CHvGreenhouseChooserViews m_greenhouseViews;
    CHvPriceEditorViews m_priceViews;
    std::unique_ptr<LvSymbolApp> m_app;
    std::unique_ptr<LvSymbolDwgHost> m_drawingHost;
    std::unique_ptr<GlyphorFront> m_front;
    std::unique_ptr<KtMultiViewTemplate> m_symbols;
};

} // namespace

int main(int argc, char** argv)
{
    auto* app = new GlyphorApp;
    app->m_commandLine = LvJoinCommandLine(argc, argv);
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
