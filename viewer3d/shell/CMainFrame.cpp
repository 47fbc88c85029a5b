/*
 * Builds the editor's MDI main window and routes its commands. OnCreate has to follow the
 * constructor; it makes the frame, menu, status bar, tool bar and panes before it binds the
 * handlers. A command reaches RunCommand, which passes it to the active document, handles it here
 * or hands it to the application, and the update events use the same rules to enable the items.
 * m_bars leads from a View command to the tool bar or pane it shows, while wxAUI holds whether
 * that window is visible. The menu bar is exchanged at idle time, depending on whether a document
 * is open.
 */
#include "viewer3d/shell/CMainFrame.h"

#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/SolidorDocCommands.h"

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "platform/PfIconTheme.h"
#include "platform/PfMessage.h"
#include "platformwx/PfWxButtonImage.h"
#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/LoadResString.h"
#include "viewer3d/shell/SolidorBitmaps.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorMenus.h"
#include "viewer3d/shell/SolidorServices.h"
#include "viewer3d/shell/CSolidorPanes.h"

namespace solidor {

namespace {

constexpr int kStatusFields = 4;

// The text of a string resource, converted from UTF-8 for wx.
wxString Text(unsigned id)
{
    return wxString::FromUTF8(LoadResString(id));
}

// A tool button's 16 x 16 picture, its alpha kept.
wxBitmap ToolBitmap(int id)
{
    return wxBitmap(PfWxButtonImage("solidor", ToolBarSheet(), id, 16));
}

} // namespace

// Only stores the references; no window exists until OnCreate has run.
CMainFrame::CMainFrame(CLumoraSolidorApp& app, wxDocManager* manager) : m_app(app), m_manager(manager) {}

CMainFrame::~CMainFrame()
{
    // The panes' windows are this frame's children and go with it.
    if (CSolidorPanes* panes = SolidorPanes())
        panes->WindowsDestroyed();
    // wxAuiManager must be detached before the window it manages is destroyed, because it hooks
    // into that window's event handling.
    m_aui.UnInit();
}

// The window is built from the outside in. A false return can leave a partly built frame, and the
// handlers are bound only when every bar and pane was made.
bool CMainFrame::OnCreate()
{
    const wxString title = wxString::FromUTF8(MainFrameTitle());
    // The style keeps wx from adding its own Window menu, so the menu bar holds just what
    // BuildMenuBar makes.
    if (!Create(m_manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1100, 740),
            wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU))
        return false;
    SetMenuBar(BuildMenuBar(kIdrMainFrameRes));
    // The status bar: the message pane, then caps, num and scroll lock.
    wxStatusBar* status = CreateStatusBar(kStatusFields, wxSTB_DEFAULT_STYLE, WxId(kIdViewStatusBar));
    if (!status)
        return false;
    // A width of -1 takes the space left over, so the message pane grows with the window while the
    // three lock fields stay 40 pixels wide.
    const int widths[kStatusFields] = {-1, 40, 40, 40};
    status->SetStatusWidths(kStatusFields, widths);
    SetStatusText(Text(kIdsReady), 0);

    m_aui.SetManagedWindow(this);
    // The MDI client area becomes the centre pane and fills what the docked bars leave free.
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("client").CenterPane());
    auto* tools = new wxAuiToolBar(this, WxId(kIdViewToolbar), wxDefaultPosition, wxDefaultSize,
        wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    tools->SetName(Text(kIdsToolbar));
    tools->SetToolBitmapSize(wxSize(16, 16));
    for (const ToolButton& button : ToolBarTable()) {
        // An id of 0 in the table stands for a separator.
        if (button.id == 0)
            tools->AddSeparator();
        else
            tools->AddTool(WxId(button.id), button.tip, ToolBitmap(button.id), button.tip);
    }
    // A wxAuiToolBar has to be realized after its tools are added, otherwise they are not laid
    // out.
    tools->Realize();
    if (!m_aui.AddPane(tools, wxAuiPaneInfo().Name("toolbar").Caption(Text(kIdsToolbar)).ToolbarPane().Top()))
        return false;
    // Keyed by the View command and not by the window's own id, so ToggleBar and IsBarVisible can
    // look the window up straight from the command.
    m_bars[kIdViewToolbar] = tools;

    // The side panes are the installed panels' windows; a program that
    // installs none (the shell's own tests) gets plain panels with the titles.
    auto pane = [this](int id, unsigned titleId) -> wxWindow* {
        auto* panel = new wxPanel(this, id, wxDefaultPosition, wxSize(200, 100));
        panel->SetName(Text(titleId));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(panel, wxID_ANY, Text(titleId)), 0, wxALL, 6);
        panel->SetSizer(sizer);
        return panel;
    };
    CSolidorPanes* panes = SolidorPanes();
    // The panes' windows must be created before they are asked for below. Each one that is then
    // null is replaced by a plain panel, separately for the two sides.
    if (panes && !panes->CreateWindows(this))
        return false;
    wxWindow* workspace = panes && panes->WorkspaceWindow() ? panes->WorkspaceWindow() : pane(kIdWorkspaceBar, kIdsWorkspace);
    // The panels' bar is as wide as its form and its two tabs.
    const int workspaceWidth = panes && panes->WorkspaceWindow() ? 270 : 185;
    if (!m_aui.AddPane(workspace, wxAuiPaneInfo().Name("workspace").Caption(Text(kIdsWorkspace)).Left()
                                      .BestSize(workspaceWidth, 100).MinSize(150, 100).TopDockable(false).BottomDockable(false)
                                      .Hide()))
        return false;
    m_bars[kIdViewWorkspace] = workspace;
    wxWindow* content = panes && panes->ContentWindow() ? panes->ContentWindow() : pane(kIdContentBar, kIdsContentExplorer);
    if (!m_aui.AddPane(content, wxAuiPaneInfo().Name("content").Caption(Text(kIdsContentExplorer)).Right()
                                    .BestSize(200, 100).MinSize(150, 100)))
        return false;
    m_bars[kIdViewContentExplorer] = content;
    // The workspace pane was made hidden: flipping it shows it.
    m_aui.GetPane(workspace).Show(!m_aui.GetPane(workspace).IsShown());
    // Changes to wxAUI panes show only after Update, so one call here lays out all the panes added
    // above.
    m_aui.Update();
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(AcceleratorEntries().size()), AcceleratorEntries().data()));

    BindCommands();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    // Idle time follows the handling of pending events, so the menu bar is not exchanged in the
    // middle of a menu command. Skip lets the other idle handlers run as well.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        SyncMenus();
        event.Skip();
    });
    // The first menu takes the list of recent files. It is connected here for the first menu bar,
    // because SyncMenus does so only when it changes to another one.
    if (wxFileHistory* history = m_manager->GetFileHistory())
        if (wxMenu* file = GetMenuBar()->GetMenu(0))
            history->UseMenu(file), history->AddFilesToMenu(file);
    return true;
}

void CMainFrame::BindCommands()
{
    // Only the commands' own ids: wx asks every window for its state with
    // an update event of the window's id that climbs to this frame, and an
    // answer for an id that is no command (the frame, the canvas, the panes)
    // would switch that window off. The bars' windows share the ids of
    // their View commands and are always answered "enabled".
    for (const int command : FrameCommandIds()) {
        Bind(wxEVT_MENU, &CMainFrame::OnMenuCommand, this, WxId(command));
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, WxId(command));
    }
    // The recent files use a run of consecutive ids; the last one belongs to the range, hence the
    // minus one.
    const int mruFirst = WxId(kIdFileMruFirst);
    Bind(wxEVT_MENU, &CMainFrame::OnMenuCommand, this, mruFirst, mruFirst + kRecentFileCount - 1);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, mruFirst, mruFirst + kRecentFileCount - 1);
}

void CMainFrame::SyncMenus()
{
    const int wanted = m_manager && m_manager->GetDocuments().GetCount() > 0 ? kIdrSolidorTypeRes : kIdrMainFrameRes;
    // This runs at every idle event, so it must end early while the right menu is in place.
    if (wanted == m_menuId)
        return;
    wxFileHistory* history = m_manager ? m_manager->GetFileHistory() : nullptr;
    // The file history keeps pointers to the menus it fills. The old menu is taken out before its
    // bar is replaced, and the new one is registered and filled afterwards.
    if (history && GetMenuBar() && GetMenuBar()->GetMenu(0))
        history->RemoveMenu(GetMenuBar()->GetMenu(0));
    SetMenuBar(BuildMenuBar(wanted));
    m_menuId = wanted;
    if (history && GetMenuBar()->GetMenu(0)) {
        history->UseMenu(GetMenuBar()->GetMenu(0));
        history->AddFilesToMenu(GetMenuBar()->GetMenu(0));
    }
}

wxWindow* CMainFrame::Bar(int id) const
{
    const auto found = m_bars.find(id);
    return found == m_bars.end() ? nullptr : found->second;
}

bool CMainFrame::IsBarVisible(int id)
{
    // The status bar belongs to the frame and is no wxAUI pane, so it is not in m_bars.
    if (id == kIdViewStatusBar)
        return GetStatusBar() && GetStatusBar()->IsShown();
    wxWindow* bar = Bar(id);
    return bar && m_aui.GetPane(bar).IsOk() && m_aui.GetPane(bar).IsShown();
}

bool CMainFrame::ToggleBar(int id)
{
    if (id == kIdViewStatusBar) {
        if (wxStatusBar* status = GetStatusBar()) {
            status->Show(!status->IsShown());
            // Showing or hiding the status bar does not lay the frame out again by itself; the
            // size event does that.
            SendSizeEvent();
        }
        return true;
    }
    wxWindow* bar = Bar(id);
    if (!bar)
        return false;
    // A reference into the manager's own list: Show changes the pane itself, and the Update below
    // makes it visible.
    wxAuiPaneInfo& info = m_aui.GetPane(bar);
    info.Show(!info.IsShown());
    if (id == kIdViewWorkspace || id == kIdViewContentExplorer)
        m_app.RefreshPanes(0, false);
    m_aui.Update();
    return true;
}

CLumoraSolidorDoc* CMainFrame::ActiveDocument() const
{
    return m_manager ? dynamic_cast<CLumoraSolidorDoc*>(m_manager->GetCurrentDocument()) : nullptr;
}

bool CMainFrame::IsCommandEnabled(int id) const
{
    // Document commands are asked first and need an active document. UpdateCommand may store
    // changed flags in that document, even though this method is const.
    if (FindDocCommand(id)) {
        CLumoraSolidorDoc* document = ActiveDocument();
        bool enabled = false, checked = false;
        return document && document->UpdateCommand(id, ActiveSceneLink(), enabled, checked) && enabled;
    }
    if (id == kIdFileSave || id == kIdFileSaveAs) {
        // Saving needs a view with a scene that is not in print preview, the same conditions
        // OnSaveDocument tests.
        const CSolidorSceneLink* link = ActiveSceneLink();
        return ActiveDocument() && link && link->SceneFacts().hasScene && !link->SceneFacts().previewing;
    }
    if (id == kIdFileClose)
        return m_manager && m_manager->GetCurrentDocument();
    if ((id == kIdWindowCascade || id == kIdWindowTile || id == kIdWindowArrange))
        return m_manager && m_manager->GetCurrentDocument();
    // What depends on no document is offered whenever it is built.
    return IsBuiltCommand(id);
}

void CMainFrame::RunCommand(int id)
{
    if (!IsCommandEnabled(id)) {
        ShowNotBuilt(id);
        return;
    }
    if (FindDocCommand(id)) {
        if (CLumoraSolidorDoc* document = ActiveDocument())
            document->RunCommand(id, ActiveSceneLink());
        return;
    }
    switch (id) {
    case kIdFileSave:
        if (CLumoraSolidorDoc* document = ActiveDocument())
            document->Save();
        return;
    case kIdFileSaveAs:
        if (CLumoraSolidorDoc* document = ActiveDocument())
            document->SaveAs();
        return;
    case kIdViewToolbar: case kIdViewStatusBar: case kIdViewWorkspace: case kIdViewContentExplorer:
        ToggleBar(id);
        return;
    case kIdWindowCascade: Cascade(); return;
    case kIdWindowTile: Tile(wxVERTICAL); return;
    case kIdWindowArrange: ArrangeIcons(); return;
    // IsCommandEnabled has already made sure that there is a manager and a current document for
    // this command.
    case kIdFileClose:
        if (wxDocument* document = m_manager->GetCurrentDocument())
            m_manager->CloseDocument(document);
        return;
    case kIdAppExit: Close(); return;
    default:
        // The offset from the first id is the index in the history: kIdFileMruFirst + 2 opens
        // entry 2, the third file, if the history holds more than two.
        if (id >= kIdFileMruFirst && id < kIdFileMruFirst + kRecentFileCount) {
            if (wxFileHistory* history = m_manager->GetFileHistory())
                if (static_cast<size_t>(id - kIdFileMruFirst) < history->GetCount())
                    m_app.OpenDocumentFile(history->GetHistoryFile(static_cast<size_t>(id - kIdFileMruFirst)).ToStdString(wxConvUTF8));
            return;
        }
        m_app.OnCommand(id);
        return;
    }
}

void CMainFrame::OnMenuCommand(wxCommandEvent& event)
{
    // Events carry the wx id made by WxId; CommandOf turns it back into the command number used in
    // the tables.
    RunCommand(CommandOf(event.GetId()));
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const int id = CommandOf(event.GetId());
    // One call to UpdateCommand answers both questions, where IsCommandEnabled would drop the
    // check state. Without a document both stay false, so the item is disabled and unchecked.
    if (FindDocCommand(id)) {
        CLumoraSolidorDoc* document = ActiveDocument();
        bool enabled = false, checked = false;
        if (document)
            document->UpdateCommand(id, ActiveSceneLink(), enabled, checked);
        event.Enable(enabled);
        // Plain items cannot carry a check mark, so they are asked first.
        if (event.IsCheckable())
            event.Check(checked);
        return;
    }
    event.Enable(IsCommandEnabled(id));
    switch (id) {
    case kIdViewToolbar: case kIdViewStatusBar: case kIdViewWorkspace: case kIdViewContentExplorer:
        event.Check(IsBarVisible(id));
        break;
    default:
        break;
    }
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    // The names are copied because the event and its list are gone by the time the delayed call
    // runs.
    std::vector<std::string> paths;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        paths.push_back(event.GetFiles()[i].ToStdString(wxConvUTF8));
    Raise();
    // The projects open once the drop is over: the dragging program waits
    // for its answer until the handler returns, and a project's build takes
    // its time.
    CallAfter([this, paths] {
        for (const std::string& path : paths)
            m_app.OpenDocumentFile(path);
    });
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // Clear closes the documents, and the user may cancel at an unsaved one; the window then stays
    // open. When the close cannot be vetoed, Clear is told to force it, so no cancel can hold it
    // up.
    if (m_manager && !m_manager->Clear(!event.CanVeto())) {
        event.Veto();
        return;
    }
    // Every project window is closed: the frame goes now.
    Destroy();
}

void CMainFrame::ShowNotBuilt(int command)
{
    // Stored before the box opens, so the value can already be read while the box waits for its
    // answer.
    m_lastNotBuilt = command;
    PfMessageBox(NotBuiltText(CommandName(command)), PfMessageKind::Warning);
}

CChildFrame::CChildFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent, const wxString& title)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, title)
{
    // A drop on a project window belongs to the main window, as on the
    // frame around it: the windows in between (the tabs of the project
    // windows) take drops of their own kind and would refuse files.
    if (auto* main = dynamic_cast<CMainFrame*>(parent)) {
        DragAcceptFiles(true);
        // The event is handed on unchanged and ends in the main frame's OnDropFiles. The captured
        // pointer stays valid because the main frame is the parent of this window.
        Bind(wxEVT_DROP_FILES, [main](wxDropFilesEvent& event) { main->ProcessWindowEvent(event); });
    }
}

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, kIddAbout, "About Verdigo 3D Editor")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxBitmap picture = LoadBitmapResource(kIdbAbout);
    // The picture is optional: when it cannot be loaded, the dialog shows only the text and the
    // button.
    if (picture.IsOk())
        sizer->Add(new wxStaticBitmap(this, wxID_ANY, picture), 0, wxALL | wxALIGN_CENTRE, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Version 18.2 April 18, 2012"), 0, wxALL | wxALIGN_CENTRE, 8);
    // With the standard id wxID_OK the dialog closes through wxDialog's own handling, so no
    // handler is bound.
    sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL | wxALIGN_CENTRE, 8);
    SetSizerAndFit(sizer);
}

} // namespace solidor
