#include "proposal/app/CMainFrame.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "platform/PfUi.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/ProposalIds.h"
#include "proposal/shell/ProposalMenu.h"
#include "resources/proposal/ProposalStringIds.h"

namespace proposal {

namespace {

wxString text(unsigned id)
{
    return wxString::FromUTF8(LoadProposalString(id));
}

void fillMenu(wxMenu* menu, const std::vector<MenuTree>& rows)
{
    for (const MenuTree& row : rows) {
        switch (row.kind) {
        case eMenuKind::Separator: menu->AppendSeparator(); break;
        case eMenuKind::Popup: {
            auto* sub = new wxMenu;
            fillMenu(sub, row.children);
            menu->AppendSubMenu(sub, wxString::FromUTF8(row.text));
            break;
        }
        default:
            menu->Append(WxMenuId(row.id), wxString::FromUTF8(row.text), wxString::FromUTF8(CommandPrompt(row.id)));
            break;
        }
    }
}

int wxFlags(int modifiers)
{
    int f = wxACCEL_NORMAL;
    if (modifiers & kAccelCtrl)
        f |= wxACCEL_CTRL;
    if (modifiers & kAccelShift)
        f |= wxACCEL_SHIFT;
    if (modifiers & kAccelAlt)
        f |= wxACCEL_ALT;
    return f;
}

int wxKey(int key)
{
    switch (key) {
    case kKeyInsert: return WXK_INSERT;
    case kKeyDelete: return WXK_DELETE;
    case kKeyBackspace: return WXK_BACK;
    case kKeyF6: return WXK_F6;
    default: return key; // letters
    }
}

} // namespace

int WxMenuId(int command)
{
    switch (command) {
    case kCmdWindowCascade: return wxID_MDI_WINDOW_CASCADE;
    case kCmdWindowTileHorizontal: return wxID_MDI_WINDOW_TILE_HORZ;
    case kCmdWindowTileVertical: return wxID_MDI_WINDOW_TILE_VERT;
    case kCmdWindowArrange: return wxID_MDI_WINDOW_ARRANGE_ICONS;
    default: return command;
    }
}

CMainFrame::CMainFrame(CProposalCore* app)
    : wxMDIParentFrame(nullptr, kResMainFrame, text(kIdsMainTitle), wxDefaultPosition, wxSize(1000, 700),
                       wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU),
      m_app(app)
{
}

bool CMainFrame::OnCreate()
{
    auto* bar = new wxMenuBar;
    for (const MenuTree& popup : MainMenuTree()) {
        auto* menu = new wxMenu;
        fillMenu(menu, popup.children);
        bar->Append(menu, wxString::FromUTF8(popup.text));
    }
    SetMenuBar(bar);
    // Until the report layer lists templates the Reports popup has no row
    // to offer: its title is greyed rather than dropping an empty popup.
    bar->EnableTop(size_t(ReportsMenuIndex(false)), false);

    // The framework number 59393 lies above the toolkit's window ids.
    wxStatusBar* status = CreateStatusBar(4, wxSTB_DEFAULT_STYLE, wxID_ANY);
    if (!status)
        return false;
    const int widths[] = {-1, 60, 60, 60};
    status->SetStatusWidths(4, widths);
    SetStatusText(text(kIdsReady), 0);
    UpdateIndicators();

    std::vector<wxAcceleratorEntry> entries;
    for (const AccelRow& a : AcceleratorRows())
        entries.emplace_back(wxFlags(a.modifiers), wxKey(a.key), a.command);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));

    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, kCmdRangeFirst, kCmdRangeLast);
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, kCmdQuickNew);
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, kCmdInstant);
    for (int id : {kCmdWindowCascade, kCmdWindowTileHorizontal, kCmdWindowTileVertical, kCmdWindowArrange})
        Bind(wxEVT_MENU, &CMainFrame::OnWindowCommand, this, WxMenuId(id));
    Bind(wxEVT_MENU_OPEN, &CMainFrame::OnInitMenuPopup, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // The proposal windows first, each of which may refuse; then the
        // program ends with the main window.
        for (wxWindow* w : GetChildren())
            if (auto* child = dynamic_cast<wxMDIChildFrame*>(w); child && !child->Close(!event.CanVeto())) {
                event.Veto();
                return;
            }
        Destroy();
        wxTheApp->ExitMainLoop();
    });
    return true;
}

void CMainFrame::OnCommand(wxCommandEvent& event)
{
    if (m_app)
        m_app->OnAppCommand(event.GetId());
}

void CMainFrame::OnWindowCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == WxMenuId(kCmdWindowCascade))
        Cascade();
    else if (id == WxMenuId(kCmdWindowTileHorizontal))
        Tile(wxHORIZONTAL);
    else if (id == WxMenuId(kCmdWindowTileVertical))
        Tile(wxVERTICAL);
    else if (id == WxMenuId(kCmdWindowArrange))
        ArrangeIcons();
}

void CMainFrame::OnInitMenuPopup(wxMenuEvent& event)
{
    // The Reports popup is rebuilt each time it opens; until the report
    // layer lists templates its one separator stays.
    if (m_app && GetMenuBar() && event.GetMenu() == GetMenuBar()->GetMenu(ReportsMenuIndex(false)))
        m_app->BuildReportsMenu();
    // The window arrangements have windows to arrange only while a proposal
    // window is open.
    if (wxMenu* menu = event.GetMenu()) {
        const bool windows = GetActiveChild() != nullptr;
        for (int command : {kCmdWindowCascade, kCmdWindowTileHorizontal, kCmdWindowTileVertical, kCmdWindowArrange})
            if (wxMenuItem* item = menu->FindItem(WxMenuId(command)))
                item->Enable(windows);
    }
    event.Skip();
}

wxString CMainFrame::FrameTitle()
{
    wxString title = text(kIdsMainTitle);
    wxMDIChildFrame* active = GetActiveChild();
    if (active && !active->IsBeingDeleted() && !active->GetTitle().empty())
        title += " - " + active->GetTitle();
    return title;
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    UpdateIndicators();
    // The toolkit's MDI frame keeps its own title whichever window is
    // active; the title follows activation, a new title and a closed window.
    const wxString title = FrameTitle();
    if (GetTitle() != title)
        SetTitle(title);
    event.Skip();
}

void CMainFrame::UpdateIndicators()
{
    wxStatusBar* status = GetStatusBar();
    if (!status)
        return;
    // The virtual keys of the lock keys, whose answer is whether the lock is on.
    const struct {
        int field;
        int key;
        unsigned text;
    } panes[] = {{1, 0x14, kIdsIndicatorCaps}, {2, 0x90, kIdsIndicatorNum}, {3, 0x91, kIdsIndicatorScroll}};
    PfUi& ui = PfGetUi();
    for (const auto& p : panes) {
        const bool on = ui.IsKeyDown(p.key);
        const wxString want = on ? text(p.text) : wxString();
        if (status->GetStatusText(p.field) != want)
            status->SetStatusText(want, p.field);
    }
}

intptr_t CMainFrame::SendPrivateMessage(int message, uintptr_t wParam, intptr_t lParam)
{
    return m_app ? m_app->OnPrivateMessage(message, wParam, lParam) : 0;
}

} // namespace proposal
