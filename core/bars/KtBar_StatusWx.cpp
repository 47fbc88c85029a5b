// The status bar's window over the toolkit's status bar, and the Status Bar
// Properties sheet laid out from its template (resources/kt2/
// status-dialogs.xrc, compiled in) and run through the dialog toolkit.
#include "core/bars/KtBar_StatusWx.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/wrapsizer.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtCmd_Simple.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/bars/KtBar_Status.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/KtAppCommands.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtMDIFrame.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

// EnsurePages reads exactly the given number of bytes from this array, so the two symbols must
// always describe the same data; nothing relies on a terminator.
extern const unsigned char g_kt2StatusDialogsXrc[];
extern const unsigned long g_kt2StatusDialogsXrc_size;

namespace {

// Ids of the sheet's controls.
enum : int {
    kHistoryText = 2230,
    kCommandLevel = 2227,
    kCommandName = 2228,
    kHistorySize = 2229,
    kShowAbsolute = 2969,
    kAbsoluteModes = 2967,
    kShowRelative = 2973,
    kRelativeModes = 3060,
    kMatchGrid = 3061,
    kRubberbandLength = 3079,
};
// A button's command id is the row's base plus the mode, so mode 3 is 623 in the absolute row and
// 1023 in the relative one. FillModes builds the ids this way, and its handler subtracts the base
// to get the mode back and compares the base to tell the rows apart.
constexpr int kFirstAbsoluteModeCmd = 620;
constexpr int kFirstRelativeModeCmd = 1020;
// Tooltips of the mode buttons are cut here.
constexpr size_t kModeTipChars = 80;
// The gap between the panes.
constexpr int kPaneGap = 2;
// Help for the bar.
constexpr int kStatusBarHelp = 1013;

// Carries out the KtStatusPanes calls on a wxStatusBar and passes size, mouse and text events back
// to the bar. The window owns the bar it refers to, so the bar must come from new and must not be
// deleted elsewhere while the window lives.
class KtStatusBarWnd : public wxStatusBar, public KtStatusPanes {
public:
    KtStatusBarWnd(wxFrame* frame, KtBar_Status& bar)
        : wxStatusBar(frame, KtWxWindowId(kIdStatusBar), wxSTB_DEFAULT_STYLE), m_frame(frame), m_bar(bar)
    {
        // GetPartCount reports these three fields from the start, while GetParts stays empty until
        // the first SetParts.
        SetFieldsCount(3);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            // Skip lets wxStatusBar handle the event as well; without it the base class would not
            // place its own fields.
            event.Skip();
            m_bar.OnSize();
        });
        Bind(wxEVT_MOTION, &KtStatusBarWnd::OnMotion, this);
        Bind(wxEVT_LEFT_DOWN, &KtStatusBarWnd::OnLeftDown, this);
        Bind(wxEVT_LEFT_DCLICK, &KtStatusBarWnd::OnDoubleClick, this);
        Bind(wxEVT_RIGHT_UP, &KtStatusBarWnd::OnRightUp, this);
    }
    // The bar goes with its window, as the frame's other bars go with theirs.
    ~KtStatusBarWnd() override
    {
        // The bar is detached first, so that its destructor does not call back into a window that
        // is already being destroyed.
        m_bar.SetPanes(nullptr);
        delete &m_bar;
    }

    // The message pane's texts join the history.
    void DoUpdateStatusText(int number) override
    {
        // The toolkit calls this when a pane's text changes, so texts the frame writes by itself,
        // such as menu help, reach the history as well as those that come through SetText.
        wxStatusBar::DoUpdateStatusText(number);
        if (number == kStatusPaneMessage)
            m_bar.NoteMessage(std::string(GetStatusText(number).utf8_str()));
    }

    int GetPartCount() const override { return GetFieldsCount(); }
    std::vector<int> GetParts() const override { return m_edges; }
    std::string GetText(int pane) const override
    {
        if (pane < 0 || pane >= GetFieldsCount())
            return {};
        return std::string(GetStatusText(pane).utf8_str());
    }
    PfRect GetRect(int pane) const override
    {
        wxRect r;
        // GetFieldRect can fail even for a valid index; the caller then gets an empty rectangle,
        // as for a pane out of range.
        if (pane < 0 || pane >= GetFieldsCount() || !GetFieldRect(pane, r))
            return {};
        return {r.x, r.y, r.width, r.height};
    }
    void GetBorders(int borders[3]) const override
    {
        borders[0] = GetBorderX();
        borders[1] = GetBorderY();
        borders[2] = kPaneGap;
    }
    void SetParts(const std::vector<int>& edges) override
    {
        // The edges are right-hand positions counted from the left, while the toolkit wants one
        // width per field: 100, 250, 400 become widths 100, 150, 150. Edges equal to the last ones
        // are dropped, so repeated size events do not lay the fields out again.
        if (edges.empty() || edges == m_edges)
            return;
        m_edges = edges;
        std::vector<int> widths(edges.size());
        int left = 0;
        for (size_t i = 0; i < edges.size(); ++i) {
            // An edge that does not lie past the one before it gives a width of 1. A negative
            // width must not get through, because wxStatusBar reads it as a proportional share and
            // not as pixels.
            widths[i] = std::max(edges[i] - left, 1);
            left = edges[i];
        }
        // The field count has to match before the widths are set, since SetStatusWidths expects
        // exactly one width per existing field.
        if (GetFieldsCount() != int(edges.size()))
            SetFieldsCount(int(edges.size()));
        SetStatusWidths(int(widths.size()), widths.data());
    }
    // Simple mode is only remembered for IsSimple; the fields on screen stay as they are.
    void SetSimple(bool simple) override { m_simple = simple; }
    bool IsSimple() const override { return m_simple; }
    void SetText(int pane, int style, const std::string& text) override
    {
        // Pane 255 is taken as the message pane. It has to be tested before the range check, which
        // would refuse it, and its style is ignored.
        if (pane == 255) {
            wxStatusBar::SetStatusText(wxString::FromUTF8(text), kStatusPaneMessage);
            return;
        }
        if (pane < 0 || pane >= GetFieldsCount())
            return;
        // The tray's data is drawn, not written.
        if (style & kStatusTextOwnerDraw) {
            // The text of an owner-drawn pane is a decimal number made of tray flags. Text that is
            // no number reads as 0 and so clears the pane; with the macro bit set the pane shows
            // one symbol.
            m_tray = uint32_t(std::strtoul(text.c_str(), nullptr, 10));
            wxStatusBar::SetStatusText(m_tray & kStatusTrayMacro ? wxString::FromUTF8("\xE2\x96\xB6") : wxString(),
                                       pane);
            return;
        }
        // Text that is already shown is not written again, which spares a redraw when the bar
        // refreshes its panes with unchanged values.
        if (GetText(pane) != text)
            wxStatusBar::SetStatusText(wxString::FromUTF8(text), pane);
    }
    // This measures the frame and not the status bar, so the answer does not depend on whether the
    // bar is shown or already sized.
    int ClientWidth() const override { return m_frame->GetClientSize().x; }
    int FontHeight() const override { return GetCharHeight(); }
    int TextWidth(const std::string& text) const override { return GetTextExtent(wxString::FromUTF8(text)).x; }
    bool FrameMaximized() const override { return m_frame->IsMaximized(); }
    bool FrameMinimized() const override { return m_frame->IsIconized(); }
    void ShowPanes(bool show) override
    {
        if (IsShown() == show)
            return;
        Show(show);
        // Showing or hiding a child does not lay the frame out again, so the size event makes it
        // give the bar's strip to its contents or take it back.
        m_frame->SendSizeEvent();
    }
    void Repaint() override
    {
        // Refresh only marks the window for painting; Update paints it before the caller goes on.
        Refresh();
        Update();
    }

private:
    void OnMotion(wxMouseEvent& event)
    {
        event.Skip();
        const std::string tip = m_bar.TipAt({event.GetX(), event.GetY()});
        // Motion events arrive in a stream, so the tooltip is touched only when the text under the
        // mouse differs from the last one.
        if (tip != m_tip) {
            m_tip = tip;
            if (tip.empty())
                UnsetToolTip();
            else
                SetToolTip(wxString::FromUTF8(tip));
        }
    }
    void OnLeftDown(wxMouseEvent& event)
    {
        event.Skip();
        // A single click does something here only in help mode: it opens help for the macro item's
        // command, or for the bar when the click lies elsewhere.
        if (!CAD_HelpModeCursor())
            return;
        if (m_bar.GetTrayItemFromPt({event.GetX(), event.GetY()}) == kStatusTrayMacro)
            CAD_HelpShow(kCmdCommand510, 0, 1);
        else
            CAD_HelpShow(kStatusBarHelp, 1, 1);
    }
    void OnDoubleClick(wxMouseEvent& event)
    {
        event.Skip();
        if (m_bar.GetTrayItemFromPt({event.GetX(), event.GetY()}) == kStatusTrayMacro)
            m_bar.OnCommand(kCmdCommand510, 0);
    }
    void OnRightUp(wxMouseEvent& event)
    {
        // Not while a modal dialog runs.
        if (auto* dialog = dynamic_cast<wxDialog*>(wxGetActiveWindow()); dialog && dialog->IsModal())
            return;
        // The point is handed over before a menu opens because OnContextMenu takes no position
        // itself.
        m_bar.SetMenuPoint({event.GetX(), event.GetY()});
        if (m_bar.GetTrayItemFromPt({event.GetX(), event.GetY()}) == kStatusTrayMacro) {
            // The macro item's menu is borrowed from the active command. The old menu is destroyed
            // first so that its entries do not show up beside the single one added here. Without
            // an active command no menu opens, but the focus is still given back.
            if (KtCmd* active = KtGetCmdHost().ActiveCommand()) {
                active->DestroyContextMenu();
                active->CreateContextMenu();
                active->AppendContextMenu(kCmdCommand510, 0);
                const int chosen = active->DisplayContextMenu(KtPf(this), 1);
                // Zero or less means that nothing was chosen, and no command is sent.
                if (chosen > 0)
                    m_bar.OnCommand(uint32_t(chosen), 0);
            }
            CAD_AppRestoreFocus();
            return;
        }
        m_bar.OnContextMenu();
        CAD_AppRestoreFocus();
    }

    wxFrame* m_frame;
    KtBar_Status& m_bar;
    // The right edges last given to SetParts, kept for GetParts and for spotting an unchanged
    // layout.
    std::vector<int> m_edges;
    bool m_simple = false;
    uint32_t m_tray = 0;
    std::string m_tip;
};

// ---- The sheet -------------------------------------------------------------

struct SheetRun {
    KtBar_Status* bar = nullptr;
    // The working copy that both pages edit. The bar itself changes only when CoordinatesPageProc
    // passes this to KtStatusSheetApply.
    KtStatusSheetState state;
    // The buttons belong to their holder window; these pointers only let the toggle handler reach
    // the rest of a row.
    std::vector<wxToggleButton*> absolute;
    std::vector<wxToggleButton*> relative;
    // Points into a local array of KtRunStatusSheet and is valid only while that function runs.
    KtPropSheetPage* pages = nullptr;
};
// The page procedures are plain functions without a context argument, so they share the running
// sheet through this variable. It holds one sheet at a time.
SheetRun g_run;

void EnsurePages()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before loading, so a failed load is not tried again; PageLayout then finds no panel and
    // returns false.
    loaded = true;
    wxXmlResource::Get()->InitAllHandlers();
    wxMemoryInputStream in(g_kt2StatusDialogsXrc, g_kt2StatusDialogsXrc_size);
    // The unique_ptr frees the document when loading fails; on success release hands it to
    // wxXmlResource, which owns it from then on.
    auto doc = std::make_unique<wxXmlDocument>();
    if (doc->Load(in))
        wxXmlResource::Get()->LoadDocument(doc.release(), "kt2-status-dialogs");
}

bool PageLayout(PfWindow* page, int id)
{
    wxWindow* w = KtWx(page);
    EnsurePages();
    // The panel is found by name, which is the prefix followed by the dialog id in decimal.
    wxPanel* form = wxXmlResource::Get()->LoadPanel(w, "status-page-" + std::to_string(id));
    if (!form)
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(form, 1, wxEXPAND);
    // The page window now owns the sizer, and the form is its child, so both go when the page is
    // destroyed.
    w->SetSizer(sizer);
    return true;
}

bool MessageLayout(PfWindow* page) { return PageLayout(page, kDlgMessageAreaOptions); }
bool CoordinatesLayout(PfWindow* page) { return PageLayout(page, kDlgCoordinateOptions); }

PfWindow* Item(PfWindow* page, int id) { return PfGetUi().GetDlgItem(page, id); }

void Check(PfWindow* page, int id, bool on)
{
    if (PfWindow* item = Item(page, id))
        PfGetUi().SetCheck(item, on);
}

bool Checked(PfWindow* page, int id)
{
    // A control missing from the page reads as unchecked.
    PfWindow* item = Item(page, id);
    return item && PfGetUi().GetCheck(item);
}

std::string ModeName(int mode)
{
    KtTables* tables = KtTables::Active();
    KtDwg* drawing = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
    KtTbl* table = tables ? tables->GetTablePtr(kTblIdCoordinateSystem, drawing) : nullptr;
    // The table without a drawing is tried only when the first lookup found no table, not when a
    // row is missing. Mode 7 in a table of five rows therefore gets the name "7".
    if (!table && tables)
        table = tables->GetTablePtr(kTblIdCoordinateSystem, nullptr);
    if (table && mode >= 0 && mode < table->GetCount())
        return table->GetRowName(mode);
    return std::to_string(mode);
}

// One toggle button per mode, carrying the mode's command id; only the
// chosen mode's is down.
std::vector<wxToggleButton*> FillModes(PfWindow* page, int holderId, int firstCommand, int chosen, bool enabled)
{
    std::vector<wxToggleButton*> buttons;
    wxWindow* holder = KtWx(Item(page, holderId));
    if (!holder)
        return buttons;
    // The buttons wrap onto a second row where the page is narrow.
    auto* row = new wxWrapSizer(wxHORIZONTAL);
    const bool tips = KtIni::GetBool(kDisplayToolTips);
    // Without the application's command service the choice of modes is made as for a drawing that
    // is not 3D.
    for (int mode : KtStatusModeButtons(KtGetAppCommands() && KtGetAppCommands()->Is3D())) {
        auto* button = new wxToggleButton(holder, firstCommand + mode, wxString::FromUTF8(ModeName(mode)),
                                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->SetValue(mode == chosen);
        button->Enable(enabled);
        if (tips) {
            char tip[256] = {};
            if (KtAppCommands* commands = KtGetAppCommands())
                commands->GetCommandString(firstCommand + mode, 3, tip, sizeof tip, nullptr, 5);
            std::string text = tip;
            if (text.size() > kModeTipChars)
                text.resize(kModeTipChars);
            button->SetToolTip(wxString::FromUTF8(text));
        }
        row->Add(button, 0, wxRIGHT | wxBOTTOM, 2);
        buttons.push_back(button);
    }
    holder->SetSizer(row);
    holder->Layout();
    // Toggle events rise from the buttons to the holder, so one handler serves the whole row. It
    // sets each button again, the pressed one included, so the row acts like radio buttons:
    // pressing the button that is down leaves it down. SetValue sends no event, so this does not
    // loop. The list is read from g_run at event time, as it is stored there only after FillModes
    // returns.
    holder->Bind(wxEVT_TOGGLEBUTTON, [firstCommand](wxCommandEvent& event) {
        const int mode = event.GetId() - firstCommand;
        auto& buttons = firstCommand == kFirstAbsoluteModeCmd ? g_run.absolute : g_run.relative;
        (firstCommand == kFirstAbsoluteModeCmd ? g_run.state.absoluteMode : g_run.state.relativeMode) = mode;
        for (wxToggleButton* b : buttons)
            b->SetValue(b->GetId() == event.GetId());
    });
    return buttons;
}

intptr_t MessagePageProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // The sheet's own handling sees a message first, and a non-zero answer ends it here. The
    // offset must match this page's place in the array of KtRunStatusSheet.
    if (const intptr_t handled = CAD_PropSheetSubclass(page, g_run.pages + 0, message, wParam, lParam))
        return handled;
    if (message == KtDlgMsg::InitDialog) {
        if (PfWindow* history = Item(page, kHistoryText))
            PfGetUi().SetWindowText(history, g_run.state.history);
        Check(page, kCommandLevel, g_run.state.commandLevel);
        Check(page, kCommandName, g_run.state.commandName);
        if (PfWindow* size = Item(page, kHistorySize))
            PfGetUi().SetWindowText(size, std::to_string(g_run.state.historySize));
        return 1;
    }
    if (message != KtDlgMsg::Notify)
        return 0;
    // The fields are stored both on leaving the page and on applying, so the shared state is
    // current even if the sheet is applied from the other page.
    if (lParam == kDlgNotifyKillActive || lParam == kDlgNotifyApply) {
        int size = g_run.state.historySize;
        // A refused size keeps the page open.
        if (!CAD_DlgGetValue(page, kHistorySize, kMessageStack, &size))
            return 1;
        // Nothing is stored until the size has been accepted, so a refused entry leaves the check
        // box values in the state untouched too.
        g_run.state.historySize = size;
        g_run.state.commandLevel = Checked(page, kCommandLevel);
        g_run.state.commandName = Checked(page, kCommandName);
    }
    return 0;
}

intptr_t CoordinatesPageProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (const intptr_t handled = CAD_PropSheetSubclass(page, g_run.pages + 1, message, wParam, lParam))
        return handled;
    if (message == KtDlgMsg::InitDialog) {
        Check(page, kShowAbsolute, g_run.state.showAbsolute);
        Check(page, kShowRelative, g_run.state.showRelative);
        Check(page, kMatchGrid, g_run.state.matchGrid);
        Check(page, kRubberbandLength, g_run.state.rubberbandLength);
        // The buttons are made here and not in the template, because the set of modes and their
        // names depend on the program and the drawing. Without a drawing they are shown but
        // disabled.
        g_run.absolute = FillModes(page, kAbsoluteModes, kFirstAbsoluteModeCmd, g_run.state.absoluteMode,
                                   g_run.state.hasDrawing);
        g_run.relative = FillModes(page, kRelativeModes, kFirstRelativeModeCmd, g_run.state.relativeMode,
                                   g_run.state.hasDrawing);
        return 1;
    }
    // The modes need no reading here, as the toggle handler has already put them into the state.
    if (message == KtDlgMsg::Notify && lParam == kDlgNotifyApply) {
        g_run.state.showAbsolute = Checked(page, kShowAbsolute);
        g_run.state.showRelative = Checked(page, kShowRelative);
        g_run.state.matchGrid = Checked(page, kMatchGrid);
        g_run.state.rubberbandLength = Checked(page, kRubberbandLength);
        // This passes on the whole state, including what the message page stored. A refusal
        // returns 1, the same answer the message page gives for a bad size.
        return KtStatusSheetApply(*g_run.bar, g_run.state) ? 0 : 1;
    }
    return 0;
}

} // namespace

bool KtMakeStatusBarWindow(KtBar_Status& bar, wxWindow* frame)
{
    auto* owner = dynamic_cast<wxFrame*>(frame);
    if (!owner) {
        // No window exists yet to own the bar, so it is deleted here to keep the promise that a
        // failure leaves no bar behind.
        delete &bar;
        return false;
    }
    auto* window = new KtStatusBarWnd(owner, bar);
    if (!bar.Attach(window)) {
        // The window's destructor deletes the bar as well; bar must not be used or deleted after
        // this.
        delete window;
        return false;
    }
    owner->SetStatusBar(window);
    // Lays the panes out at once, without waiting for the first size event.
    bar.OnSize();
    return true;
}

void KtRunStatusSheet(KtBar_Status& bar, bool startOnCoordinates)
{
    g_run = SheetRun();
    g_run.bar = &bar;
    g_run.state = KtStatusSheetOpen(bar, dynamic_cast<KtDwg*>(KtTblDrawing::Active()));
    KtDialog request;
    request.commandId = kCmdBarProperties;
    request.flags = kDlgNoHelp;
    KtPropSheetPage pages[2];
    pages[0].idTemplate = kDlgMessageAreaOptions;
    pages[0].dlgProc = &MessagePageProc;
    pages[0].hTemplate = &MessageLayout;
    pages[1].idTemplate = kDlgCoordinateOptions;
    pages[1].dlgProc = &CoordinatesPageProc;
    pages[1].hTemplate = &CoordinatesLayout;
    // Titles and caption are passed on as c_str pointers, so these strings have to live until the
    // sheet has closed.
    const std::string messageTitle = "Message Area";
    const std::string coordinatesTitle = "Coordinates";
    pages[0].title = messageTitle.c_str();
    pages[1].title = coordinatesTitle.c_str();
    const std::string caption = KtApp::LoadStringA(kIdsStatusBarProperties, nullptr);
    KtPropSheetHeader header;
    header.caption = caption.c_str();
    header.pages = pages;
    header.pageCount = 2;
    header.startPage = startOnCoordinates ? 1 : 0;
    // Must be set before the sheet runs, as the page procedures use it from their first message.
    g_run.pages = pages;
    CAD_DlgRunPropSheet(&request, &header, 0);
    // Drops the pointers to the local pages and to the sheet's buttons, which are not valid beyond
    // this call.
    g_run = SheetRun();
}
