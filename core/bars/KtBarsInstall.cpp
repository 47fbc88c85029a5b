// The bar layer as the application and the main frame reach it.
#include "core/bars/KtBarsInstall.h"

#include "core/bars/KtBar_Content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "core/app/KtApp.h"
#include "core/app/KtAppLandscape.h"
#include "core/app/KtAppUserButtons.h"
#include "core/app/KtButtonPictures.h"
#include "core/app/KtControlIds.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/CAD_PropBarCurrent.h"
#include "core/bars/CAD_RunButtonAction.h"
#include "core/bars/KtBarWx.h"
#include "core/bars/KtBar_Edit.h"
#include "core/bars/KtBar_Menu.h"
#include "core/bars/KtBar_Property.h"
#include "core/bars/KtBar_Status.h"
#include "core/bars/KtBar_StatusWx.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/KtBar_UserButton.h"
#include "core/bars/KtBar_ViewTool.h"
#include "core/bars/KtBar_WizardTool.h"
#include "core/bars/KtBars.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_SnapPoints.h"
#include "core/render/KtBitmap.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblCommandIcons.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtODMenuItemArray.h"
#include "core/views/KtViewsState.h"

namespace {

KtBarsAppLayer g_layer;
KtBarsFrame g_frame;

// How the frame's bars are made: the bar style, and the dock sides a bar
// may take (the frame's child bars, and bar 14's).
constexpr uint32_t kBarStyle = 0x34;
constexpr uint32_t kDockAnySide = 0xF000;
constexpr uint32_t kDockTopBottom = 0xA000;
// The bar ids the frame asks the factory for.
constexpr int kIdStatus = 0;
constexpr int kIdStandard = 1;
constexpr int kIdProperty = 3;
constexpr int kIdEdit = 4;
constexpr int kIdSnap = 6;
constexpr int kIdUserButtons = 8;
constexpr int kIdTimer = 10;
constexpr int kIdContent = 11;
constexpr int kIdWizardTools = 12;
constexpr int kIdDefault = 13;
constexpr int kIdJumpSnap = 14;
constexpr int kIdRender = 16;
constexpr int kIdSnapLockState = 19;
constexpr int kIdViewTools = 22;

KtBars* Bars()
{
    return KtGetBars();
}

// A menu row's picture: a command's own built-in one (not the id frame that
// stands for a picture still to come), the user's file first.
bool HasOwnPicture(int imageId)
{
    KtApp* app = KtGetApp();
    return app && !KtButtonPictureIsIdFrame(imageId) && app->GetButtonBitmap(imageId, 0) != nullptr;
}

KtODPicture MenuPicture(int imageId)
{
    KtODPicture picture;
    bool fromFile = false;
    picture.dib = CAD_CmdButtonBitmap(imageId, 16, fromFile, true);
    picture.user = fromFile;
    return picture;
}

// Creates one bar on frame; a bar that fails is taken away again. No bar
// (the factory has none of that id) is nothing to make.
bool CreateBar(KtBar* bar, wxWindow* frame, uint32_t dockStyle)
{
    if (!bar)
        return true;
    if (bar->Create(frame, kBarStyle, dockStyle))
        return true;
    bar->Remove();
    return false;
}

// Creates a tool box and fills it from definition.
bool CreateTools(KtBar_Tool* tools, wxWindow* frame, const KtToolBarDef* definition)
{
    if (!tools)
        return true;
    if (tools->Create(frame, kBarStyle, kDockAnySide) && tools->SetToolbox(definition))
        return true;
    tools->Remove();
    return false;
}

// A desktop colour, red in the low byte.
uint32_t RgbOf(wxSystemColour which)
{
    const wxColour c = wxSystemSettings::GetColour(which);
    return uint32_t{ c.Red() } | uint32_t{ c.Green() } << 8 | uint32_t{ c.Blue() } << 16;
}

// The bars paint in the desktop's colours.
void TakeDesktopColours()
{
    KtBarSystemColors colours;
    colours.buttonFace = RgbOf(wxSYS_COLOUR_BTNFACE);
    colours.buttonHighlight = RgbOf(wxSYS_COLOUR_BTNHIGHLIGHT);
    colours.buttonShadow = RgbOf(wxSYS_COLOUR_BTNSHADOW);
    colours.highlight = RgbOf(wxSYS_COLOUR_HIGHLIGHT);
    KtSetBarSystemColors(colours);
}

KtBar_Tool* ToolsOf(KtApp& app, int id)
{
    KtBar* bar = app.GetBarObject(id, nullptr);
    auto* tools = dynamic_cast<KtBar_Tool*>(bar);
    if (bar && !tools)
        delete bar;
    return tools;
}

const KtToolBarDef kJumpSnapBar[] = {
    { kCtl_JumpSnapMethod, 0, 0, kToolControl },
    { kCtl_JumpSnapValue, 1, 0, kToolControl },
    { 0, 0, 0, 0 },
};

// A button image file larger than this is no button image: it is not read.
constexpr off_t kMaxButtonFileBytes = 16 << 20;

// A user's button image file, read as a bitmap file.
KtButtonImage ReadButtonFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > kMaxButtonFileBytes)
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    KtBmpMemoryIn in(bytes);
    return KtBitmap::DibOpen(in);
}

// A drawing made from a stencil shows that stencil's tools on the wizard
// bar, made with its window the first time.
void ShowStencilBar(KtDwg& drawing)
{
    const KtStencilBar* stencil = drawing.StencilBar();
    KtBars* bars = Bars();
    KtApp* app = KtGetApp();
    if (!stencil || !bars || !app)
        return;
    auto* wizard = dynamic_cast<KtBar_WizardTool*>(bars->GetBar(kBarSlotWizardTools));
    const bool made = !wizard;
    if (made) {
        KtBar* bar = app->GetBarObject(kIdWizardTools, nullptr);
        wizard = dynamic_cast<KtBar_WizardTool*>(bar);
        if (!wizard || !wizard->Create(KtViews().mainFrame, kBarStyle, kDockAnySide)) {
            if (bar)
                bar->Remove();
            return;
        }
    }
    wizard->SetStencil(KtStencilParse(stencil->data), drawing.StencilBarName().c_str());
    if (made)
        wizard->InitLayout();
    else
        wizard->ForceRecalcSize();
}

} // namespace

const KtToolBarDef* KtJumpSnapBarDefinition() { return kJumpSnapBar; }

bool KtJumpSnapIsOn() { return CAD_ToolPressedState(kSnapIdJump) == 1; }

KtJumpBarChange KtJumpSnapBarFollow(KtBar* bar, bool on, bool& wasOn)
{
    if (on == wasOn)
        return KtJumpBarChange::None;
    wasOn = on;
    if (!bar)
        return KtJumpBarChange::None;
    if (!on) {
        // Hidden also when the bar counts itself hidden: its floating frame
        // may stand shown from the layout all the same.
        const bool was = bar->IsVisible();
        bar->ShowHide(false, 0);
        return was ? KtJumpBarChange::Hidden : KtJumpBarChange::None;
    }
    if (bar->IsVisible())
        return KtJumpBarChange::None;
    bar->ShowHide(true, 0);
    return KtJumpBarChange::Shown;
}

// ---- The application's side ---------------------------------------------------

KtBar* KtBarsAppLayer::NewBar(const KtBarMaking& making)
{
    switch (making.kind) {
    case KtBarKind::Tool:
        return new KtBar_Tool(making.section.c_str(), making.barId,
            making.caption.empty() ? nullptr : making.caption.c_str());
    case KtBarKind::Status: return new KtBar_Status;
    case KtBarKind::Property: return new KtBar_Property;
    case KtBarKind::Edit: return new KtBar_Edit;
    case KtBarKind::Menu: return new KtBar_Menu;
    case KtBarKind::Content: return new KtBar_Content;
    case KtBarKind::ViewTool:
        return new KtBar_ViewTool(making.section.c_str(), making.barId,
            making.caption.empty() ? nullptr : making.caption.c_str());
    case KtBarKind::WizardTool: return new KtBar_WizardTool(making.section.c_str(), making.barId);
    case KtBarKind::UserButton: return new KtBar_UserButton;
    default: return nullptr;
    }
}

std::shared_ptr<KtBars> KtBarsAppLayer::NewBars()
{
    auto bars = std::make_shared<KtBars>();
    bars->InitMetrics();
    return bars;
}

bool KtBarsAppLayer::CreateToolBox(KtBar* bar, const KtToolBarDef* definition, const std::string& path)
{
    auto* tools = dynamic_cast<KtBar_Tool*>(bar);
    if (!tools || !tools->Create(KtViews().mainFrame, kBarStyle, kDockAnySide))
        return false;
    return definition ? tools->SetToolbox(definition) : tools->ReadToolbox(path.c_str());
}

void KtBarsAppLayer::SetBarName(KtBar* bar, const std::string& name)
{
    if (bar)
        bar->SetName(name.c_str());
}

void KtBarsAppLayer::RemoveBar(KtBar* bar)
{
    if (bar)
        bar->Remove();
}

// ---- The frame's side -----------------------------------------------------------

bool KtBarsFrame::CreateStatusBar(wxWindow* frame)
{
    KtApp* app = KtGetApp();
    auto* bar = dynamic_cast<KtBar_Status*>(app && frame ? app->GetBarObject(kIdStatus, nullptr) : nullptr);
    return bar && KtMakeStatusBarWindow(*bar, frame);
}

bool KtBarsFrame::CreateBars(wxWindow* frame)
{
    KtApp* app = KtGetApp();
    KtBars* bars = Bars();
    if (!app || !bars)
        return true;
    if (frame) {
        TakeDesktopColours();
        // The desktop's colours change: the bars follow at their next paint.
        frame->Bind(wxEVT_SYS_COLOUR_CHANGED, [frame](wxSysColourChangedEvent& event) {
            TakeDesktopColours();
            frame->Refresh();
            event.Skip();
        });
        // A drawing activated, or the last one closed: the tool boxes'
        // controls show the drawing's values at the frame's next idle turn
        // (a control made before the first drawing has shown none).
        frame->Bind(wxEVT_IDLE, [](wxIdleEvent& event) {
            event.Skip();
            static const KtDwg* shownFor = nullptr;
            KtDwg* active = KtViews().activeDrawing;
            KtBars* shown = Bars();
            if (!shown || active == shownFor)
                return;
            shownFor = active;
            if (active)
                ShowStencilBar(*active);
            for (int slot = 0; slot < shown->GetCount(); ++slot)
                if (KtBar* bar = shown->GetBar(slot); bar && (bar->IsToolBar() || dynamic_cast<KtBar_Content*>(bar)))
                    bar->UpdateDrawing(active);
        });
        // The jump snap bar follows the jump snap of the active command.
        frame->Bind(wxEVT_IDLE, [](wxIdleEvent& event) {
            event.Skip();
            // The first look sets the bar as jump snap is, however the bar's
            // layout left it: a bar shown at the start with jump snap off goes.
            static bool first = true;
            static bool wasOn = false;
            if (KtBars* shown = Bars()) {
                const bool on = KtJumpSnapIsOn();
                if (first)
                    wasOn = !on;
                first = false;
                KtJumpSnapBarFollow(shown->GetJumpSnapBar(), on, wasOn);
            }
        });
    }
    const bool inPlanner = KtAppLandscape::InPlanner();
    if (!CreateBar(app->GetBarObject(kIdProperty, nullptr), frame, kDockAnySide))
        return false;
    // The planner's render bar makes itself.
    if (inPlanner)
        app->GetBarObject(kIdRender, nullptr);
    if (const KtToolBarDef* definition = app->GetStandardBar()) {
        bars->SetCount(1);
        if (!CreateTools(ToolsOf(*app, kIdStandard), frame, definition))
            return false;
    }
    if (!CreateBar(app->GetBarObject(kIdEdit, nullptr), frame, kDockAnySide))
        return false;
    if (inPlanner && !CreateBar(app->GetBarObject(kIdTimer, nullptr), frame, kDockAnySide))
        return false;
    if (!CreateBar(app->GetBarObject(kIdUserButtons, nullptr), frame, kDockAnySide)
        || !CreateBar(app->GetBarObject(kIdContent, nullptr), frame, kDockAnySide))
        return false;
    const bool beginner = inPlanner && KtIni::GetBool(kBeginner);
    if (const KtToolBarDef* definition = app->GetSnapBar()) {
        if (KtBar_Tool* snap = ToolsOf(*app, kIdSnap)) {
            PfPoint floating{ 100, 100 }, dock{ 28, 0 };
            snap->SetDefaults(floating, dock, 500, kBarDockLeft, !beginner);
            if (!CreateTools(snap, frame, definition))
                return false;
            snap->SetName("Snap");
        }
    }
    if (const KtToolBarDef* definition = app->GetSnapLockStateBar()) {
        if (KtBar_Tool* state = ToolsOf(*app, kIdSnapLockState)) {
            PfPoint floating{ 200, 100 }, dock{ 200, 0 };
            state->SetDefaults(floating, dock, 500, kBarDockTop, inPlanner ? beginner : true);
            if (!CreateTools(state, frame, definition))
                return false;
            state->SetName("Snap State");
        }
    }
    if (KtBar* jump = app->GetBarObject(kIdJumpSnap, nullptr)) {
        PfPoint floating{ 300, 10 }, dock{ 100, 0 };
        // Docked at the top by default: floating at its place it would stand
        // over the menu bar of a program whose commands start with jump snap.
        jump->SetDefaults(floating, dock, 500, kBarDockTop, false);
        if (!CreateBar(jump, frame, kDockTopBottom))
            return false;
        if (auto* tools = dynamic_cast<KtBar_Tool*>(jump); tools && !tools->SetToolbox(KtJumpSnapBarDefinition())) {
            tools->Remove();
            return false;
        }
    }
    bars->SetCount(kBarSlotFirstFree);
    // The application's own bars, its default bar, then its user bars.
    app->InitAppBars();
    if (const KtToolBarDef* definition = app->GetDefaultBar(0))
        if (!CreateTools(ToolsOf(*app, kIdDefault), frame, definition))
            return false;
    app->InitUserBars();
    bars->InitLayout(frame);
    return true;
}

void KtBarsFrame::UpdateState(int phase)
{
    if (KtBars* bars = Bars())
        bars->UpdateState(static_cast<unsigned long>(phase));
}

void KtBarsFrame::UpdateDrawing(KtDwg* drawing)
{
    if (KtBars* bars = Bars())
        bars->UpdateDrawing(drawing);
}

int KtBarsFrame::BuildBarList(KtCmd* command, unsigned flags)
{
    KtBars* bars = Bars();
    return bars ? bars->BuildBarList(command, flags) : 0;
}

bool KtBarsFrame::Initialized() const
{
    KtBars* bars = Bars();
    return bars && bars->Initialized();
}

void KtBarsFrame::PositionsChanged()
{
    KtBars* bars = Bars();
    if (!bars)
        return;
    // The docked tool boxes fit their rows again.
    for (int slot = 0; slot < bars->GetCount(); ++slot) {
        auto* tools = dynamic_cast<KtBar_Tool*>(bars->GetBar(slot));
        KtBarWindow* window = tools ? tools->Window() : nullptr;
        if (!window || !tools->IsVisible() || !tools->IsDocked())
            continue;
        const PfRect screen = window->WindowRect();
        PfPoint origin;
        if (!window->DockBarOrigin(window->DockBarId(), origin))
            continue;
        PfRect rect{ screen.x - origin.x, screen.y - origin.y, screen.width, screen.height };
        tools->PosChanged(rect);
    }
}

void KtBarsFrame::DestroyBars()
{
    KtBars* bars = Bars();
    if (!bars)
        return;
    // Where every docked bar lies, read while all of them still stand: a bar
    // whose window goes moves those after it up or along their dock, which
    // must not become their place for the next start.
    struct Place {
        int slot;
        KtBar* bar;
        KtBarDockContext context;
    };
    std::vector<Place> places;
    for (int slot = 0; slot < bars->GetCapacity(); ++slot) {
        KtBar* bar = bars->GetBar(slot);
        if (!bar || !bar->Window() || !bar->HasSavedState() || bar->GetDockBarId() < 1)
            continue;
        bar->Window()->UpdateRecord();
        places.push_back({ slot, bar, bar->DockContext() });
    }
    // Each bar writes its state while its window still stands.
    if (KtBar* status = bars->GetStatusBar())
        status->DestroyWindow();
    for (int slot = 0; slot < bars->GetCapacity(); ++slot)
        if (KtBar* bar = bars->GetBar(slot))
            bar->DestroyWindow();
    for (const Place& place : places) {
        if (bars->GetBar(place.slot) != place.bar)
            continue;
        place.bar->PaneChanged(place.context.lastDockId, place.context.lastDockRect);
        place.bar->WritePosition(false);
    }
}

bool KtBarsFrame::CreateViewToolBox(wxWindow* frame, const char* name, const KtToolBarDef* definition)
{
    KtApp* app = KtGetApp();
    KtBar* bar = app ? app->GetBarObject(kIdViewTools, name) : nullptr;
    auto* tools = dynamic_cast<KtBar_Tool*>(bar);
    if (tools && tools->Create(frame, kBarStyle, kDockAnySide) && tools->SetToolbox(definition)) {
        tools->EnableClose(false);
        return true;
    }
    if (bar)
        bar->Remove();
    return false;
}

void KtBarsFrame::ActivateBar(int slot)
{
    KtBars* bars = Bars();
    KtBar* bar = bars ? bars->GetBar(slot) : nullptr;
    if (!bar)
        return;
    if (!bar->IsVisible()) {
        bar->ShowHide(true, 0);
        bar->EnableClose(false);
    }
    bar->UpdateState(0);
}

void KtBarsFrame::HideFloatingBar(int slot)
{
    KtBars* bars = Bars();
    KtBar* bar = bars ? bars->GetBar(slot) : nullptr;
    if (bar && bar->IsVisible() && bar->IsFloatingNow())
        bar->ShowHide(false, 0);
}

void KtBarsFrame::SelectTool(int id)
{
    // While the frame goes its bars are gone: nothing to select.
    if (KtBars* bars = Bars())
        bars->SelectTool(id);
}

// ---- Installing ---------------------------------------------------------------

namespace {

// A command's built-in button image, never the user's file: a list row
// looks the same on every desk.
std::unique_ptr<std::vector<uint8_t>> BuiltInButtonImage(int command, int size)
{
    bool fromFile = false;
    return CAD_CmdButtonBitmap(command, size, fromFile, false);
}

// A popup definition's menu at the cursor, owned by the main window.
int ShowPopupMenu(const std::vector<KtPopupItem>& items)
{
    wxWindow* frame = KtViews().mainFrame;
    if (!frame || items.empty())
        return 0;
    wxMenu menu;
    for (const KtPopupItem& item : items)
        menu.Append(item.command, wxString::FromUTF8(item.label));
    const int chosen = frame->GetPopupMenuSelectionFromUser(menu);
    return chosen == wxID_NONE ? 0 : chosen;
}

long RunButtonAction(int kind, const char* action, const char* label)
{
    return static_cast<long>(CAD_RunButtonAction(kind, action, label));
}

} // namespace

void KtBarsInstall()
{
    KtSetAppBarLayer(&g_layer);
    KtSetFrameBars(&g_frame);
    // The bars' windows are panes of the main frame's docking.
    KtUseBarWindows();
    // The user's own button images are bitmap files.
    KtSetDibReader(&ReadButtonFile);
    // The drop-down lists' rows show the commands' built-in images.
    KtTblSetCommandImages(&BuiltInButtonImage);
    // The current-property setters show their values on the property bar.
    KtPropBarCurrentInstall();
    // The drawing panes and the commands show their points in the status bar.
    KtStatusInstallReadout();
    KtSetStatusSheetRunner(&KtRunStatusSheet);
    // The menus show the commands' own pictures.
    KtODSetPictureSource({&HasOwnPicture, &MenuPicture});
    // User buttons and user popup commands run their actions through the
    // bars; a popup definition's menu opens on the main window.
    KtSetPopupMenuShow(&ShowPopupMenu);
    KtAppSetUserButtonCalls({ &CAD_UserButtonString, &RunButtonAction });
    // A library made current reaches the content bar's symbol pages.
    KtSetSymbolPagesCall([](int flags, const char* path) {
        KtBar_Content* bar = KtGetContentBar();
        return bar && bar->UpdateSymbolPages(static_cast<unsigned>(flags), path);
    });
}

void KtBarsRemove()
{
    if (KtAppBarLayer* held = KtSetAppBarLayer(nullptr); held != &g_layer)
        KtSetAppBarLayer(held);
    if (KtFrameBars* held = KtSetFrameBars(nullptr); held != &g_frame)
        KtSetFrameBars(held);
    if (KtBarWindowMaker held = KtSetBarWindowMaker(nullptr); held != &KtMakeBarWnd)
        KtSetBarWindowMaker(held);
    if (KtDibReader held = KtSetDibReader(nullptr); held != &ReadButtonFile)
        KtSetDibReader(held);
    if (KtTblCommandImages held = KtTblSetCommandImages(nullptr); held != &BuiltInButtonImage)
        KtTblSetCommandImages(held);
    KtPropBarCurrentRemove();
    KtStatusRemoveReadout();
    if (KtStatusSheetRunner held = KtSetStatusSheetRunner(nullptr); held != &KtRunStatusSheet)
        KtSetStatusSheetRunner(held);
    KtODSetPictureSource({});
    if (KtPopupMenuShow held = KtSetPopupMenuShow(nullptr); held != &ShowPopupMenu)
        KtSetPopupMenuShow(held);
    if (KtAppUserButtonCalls held = KtAppSetUserButtonCalls({}); held.runAction != &RunButtonAction)
        KtAppSetUserButtonCalls(held);
}
