// The drawing windows of the main frame.
#include "core/views/KtChildFrame.h"
#include "core/views/KtSplitterWnd.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/app/KtCmd_Simple.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "core/views/CAD_Dge.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtFramePlacement.h"
#include "core/views/KtFrameRules.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMenuWx.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The cascade offset lives for the whole program.
KtCascade g_cascade;
// Set while a child is being destroyed: activations then leave the
// documents alone.
bool g_destroying = false;
// The child that was activated last (cleared when it goes).
KtChildFrame* g_lastActive = nullptr;

KtDwg* DrawingOf(KtChildFrame* frame)
{
    KtDoc* doc = frame ? frame->GetActiveDocument() : nullptr;
    return doc ? doc->GetDwg() : nullptr;
}

int BaseCommand()
{
    KtCmdStack* stack = KtViews().stack;
    return stack && stack->GetBaseCommand() ? stack->GetBaseCommand() : KtFrameDefaultBaseCommand();
}

// The documents of two frames learn which one is active now.
void ActivateDocuments(KtChildFrame* activated, KtChildFrame* deactivated)
{
    KtDoc* on = activated ? activated->GetActiveDocument() : nullptr;
    KtDoc* off = deactivated ? deactivated->GetActiveDocument() : nullptr;
    if (on == off)
        return;
    if (off)
        off->OnActivateDoc(0, on, off, 0);
    if (on)
        on->OnActivateDoc(1, on, off, 0);
}

// Whether the context makes a window of a 3D kind (creating view template
// with flag 0x800), which holds the 3D splitter.
bool Holds3dSplitter(const CCreateContext* context)
{
    KtViewTemplate* kind =
        context && context->m_pNewDocTemplate ? context->m_pNewDocTemplate->GetCreationVWT() : nullptr;
    return kind && (kind->m_templateFlags & kTemplateFlag3dSplitter);
}

} // namespace

KtChildFrame::KtChildFrame() = default;

KtChildFrame::~KtChildFrame()
{
    if (g_lastActive == this)
        g_lastActive = nullptr;
}

KtFrameBox KtChildFrame::PreCreateWindow(bool hasContext)
{
    KtMDIFrame* main = KtViews().mainFrame;
    KtApp* app = KtGetApp();
    const KtFrameMetrics metrics = KtWxFrameMetrics(main);
    KtRect client;
    if (main) {
        const wxSize size = main->GetClientSize();
        client = KtRect{ 0, 0, size.x, size.y };
    }
    if (app && app->isSDI())
        return KtSdiChildBox(client, metrics);
    KtChildFrame* active = main ? main->MDIGetActive() : nullptr;
    KtChildPlacementState state;
    state.hasContext = hasContext;
    state.hasActive = active != nullptr;
    state.activeMaximized = active && active->IsMaximized();
    if (active)
        KtIni::SetBool(kDocMaximized, state.activeMaximized, true);
    return KtCascadeChildBox(client, g_cascade, state, metrics);
}

bool KtChildFrame::Create(KtMDIFrame* parent, CCreateContext* context)
{
    if (!parent)
        return false;
    m_box = PreCreateWindow(context != nullptr);
    m_document = context ? context->m_pCurrentDoc : nullptr;
    const wxString title = m_document ? wxString::FromUTF8(m_document->GetTitle()) : wxString();
    if (!wxAuiMDIChildFrame::Create(parent, wxID_ANY, title, wxPoint(m_box.x, m_box.y),
            wxSize(m_box.width, m_box.height)))
        return false;
    Bind(wxEVT_ACTIVATE, &KtChildFrame::OnActivate, this);
    Bind(wxEVT_CLOSE_WINDOW, &KtChildFrame::OnClose, this);
    Bind(wxEVT_MENU, &KtChildFrame::OnMenu, this);
    // A drawing window is a tab with no frame of its own: its metrics are
    // those of the main frame around it. Asked of the tab itself, the
    // toolkit takes it for a top-level window and makes it a window of the
    // display's own, which hides what the splitter and its panes paint.
    const KtFrameBox smallest = KtChildMinTrackSize(KtWxFrameMetrics(wxGetTopLevelParent(this)));
    SetMinSize(wxSize(smallest.width, smallest.height));
    if (!OnCreateClient(context))
        return false;
    if (!m_menu) {
        // A kind without a menu of its own shows the plan-drawing menu.
        if (KtApp* app = KtGetApp())
            m_ownMenu.reset(app->LoadCad2DMenu());
        if (m_ownMenu)
            SetMenuHandle(m_ownMenu.get());
    }
    return true;
}

bool KtChildFrame::OnCreateClient(CCreateContext* context)
{
    if (context && context->m_pNewViewClass && context->m_pNewViewClass->create) {
        context->m_pCurrentFrame = this;
        // A 3D kind (creating view template with flag 0x800) gets the 3D
        // splitter, every other kind the plan splitter with rulers.
        if (Holds3dSplitter(context)) {
            auto* splitter = new KtSplitterWnd3d();
            if (!splitter->Create3d(this, context)) {
                splitter->Destroy();
                return false;
            }
            m_splitter = splitter;
        } else {
            auto* splitter = new KtSplitterWnd();
            if (!splitter->CreateDynamic(this, 2, 2, context)) {
                splitter->Destroy();
                return false;
            }
            m_splitter = splitter;
        }
        m_activeView = m_splitter->GetPane(0, 0);
        return m_activeView != nullptr;
    }
    new wxWindow(this, KtWxWindowId(kIdFirstPane));
    return true;
}

void KtChildFrame::SetMenuHandle(PfMenu* menu)
{
    m_menu = menu;
    if (wxMenuBar* bar = KtWxMenuBarOf(menu, m_odMenuItems.get()))
        SetMenuBar(bar);
}

KtDoc* KtChildFrame::GetActiveDocument() const
{
    if (m_activeView && m_activeView->GetDocument())
        return m_activeView->GetDocument();
    return m_document;
}

void KtChildFrame::VirtualInitialUpdateFrame(KtDoc* document, bool makeVisible)
{
    if (document)
        m_document = document;
    if (!m_activeView)
        m_activeView = dynamic_cast<CMfcView*>(FindWindow(KtWxWindowId(kIdFirstPane)));
    if (makeVisible) {
        // Children are tabs: the toolkit shows them over the whole client.
        Show(true);
        Activate();
        // The toolkit tells a new tab of no activation: it is the active
        // frame from now on, and the one a later click on another tab takes
        // the activation from.
        g_lastActive = this;
        if (m_activeView)
            m_activeView->OnActivateView(true, m_activeView, m_activeView);
    }
    if (KtDoc* doc = GetActiveDocument())
        doc->UpdateFrameCounts();
    OnUpdateFrameTitle(true);
}

void KtChildFrame::OnUpdateFrameTitle(bool addToTitle)
{
    KtMDIFrame* main = KtViews().mainFrame;
    if (main)
        main->OnUpdateFrameTitle(addToTitle);
    KtDoc* doc = GetActiveDocument();
    if (!m_addToTitle || !addToTitle || !doc)
        return;
    KtFrameTitleParts parts;
    parts.document = doc->GetTitle();
    parts.windowNumber = m_nWindow;
    if (m_activeView)
        parts.comment = m_activeView->GetTitleComment();
    parts.readOnly = doc->IsReadOnly();
    parts.modified = doc->IsModified();
    parts.readOnlyMark = KtApp::LoadStringA(kIdsRO, nullptr);
    m_title = KtFrameTitle(parts);
    SetTitle(wxString::FromUTF8(m_title));
}

// ---- Activation ------------------------------------------------------------

void KtChildFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive()) {
        // A window of a frame that goes behind another never sees its button
        // go up: a mouse capture it holds is let go, or no click would reach
        // the program any more.
        if (wxWindow* captured = wxWindow::GetCapture(); captured && (captured == this || IsDescendant(captured)))
            captured->ReleaseMouse();
        return;
    }
    // Both halves run on the activation, when the frame that loses it is known.
    if (g_lastActive == this)
        return;
    KtChildFrame* before = g_lastActive;
    if (before) {
        KtViews().frameChanging = true;
        before->OnMDIActivate(false, this, before);
        KtViews().frameChanging = false;
    }
    OnMDIActivate(true, this, before);
    g_lastActive = this;
}

void KtChildFrame::OnMDIActivate(bool activate, KtChildFrame* activated, KtChildFrame* deactivated)
{
    if (!activate) {
        // A window of the same drawing keeps the running command.
        if (activated && DrawingOf(activated) && DrawingOf(activated) == KtViews().activeDrawing)
            return;
        if (activated && DrawingOf(activated) == DrawingOf(this))
            return;
        KtCmd* command = KtViewsActiveCommand();
        if (command && (command->GetCommandFlags() & CMF_ANYDRAWING))
            return;
        if (KtApp* app = KtGetApp())
            app->CommandSend(BaseCommand(), kCmdCodeProgram, 0, 0);
        return;
    }
    // The toolkit makes the frame the main frame's active child only after
    // telling it: from here on it is, for the caption and the active view.
    if (auto* main = dynamic_cast<KtMDIFrame*>(GetMDIParentFrame()); main && activated == this)
        main->SetActiveChild(this);
    // The frame's active view comes forward with it, as the class library
    // activates it: it is the application's active view from now on, the
    // one commands start in and the focus goes back to. A view left behind
    // on another tab would take the focus given back and bring its tab
    // forward again, ending the command that gave it.
    if (m_activeView)
        m_activeView->OnActivateView(true, m_activeView, m_activeView);
    if (!g_destroying)
        ActivateDocuments(activated, deactivated);
    KtTheMenu().SetMenu(m_menu);
    // The main window's caption names the drawing brought forward.
    OnUpdateFrameTitle(true);
}

// ---- Closing ---------------------------------------------------------------

void KtChildFrame::OnClose(wxCloseEvent& event)
{
    // When this window is the document's last of the main kind, the
    // document closes with it: it asks to save first.
    KtDoc* doc = GetActiveDocument();
    bool closesDocument = false;
    if (doc && m_activeView) {
        KtDocTemplate* docTemplate = doc->GetDocTemplate();
        KtViewTemplate* main = docTemplate ? docTemplate->MainVWT() : nullptr;
        closesDocument = doc->GetViews().size() <= 1;
        // Windows of one view class are told apart by their kind (the 3D
        // kind shares the plan kind's class).
        if (main && docTemplate->FindVWT(m_activeView) == main) {
            closesDocument = true;
            for (CMfcView* other : doc->GetViews())
                if (other != m_activeView && docTemplate->FindVWT(other) == main)
                    closesDocument = false;
        }
    }
    if (closesDocument && !doc->SaveModified() && event.CanVeto()) {
        event.Veto();
        return;
    }
    KtDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    DestroyWindow();
    // The document's other windows (of other kinds) go with it, unless it
    // went already with its last view.
    if (closesDocument && docTemplate) {
        const auto& documents = docTemplate->GetDocuments();
        if (std::find(documents.begin(), documents.end(), doc) != documents.end())
            doc->OnCloseDocument();
    }
}

bool KtChildFrame::DestroyWindow()
{
    KtApp* app = KtGetApp();
    const bool sdi = app && app->isSDI();
    KtIni::SetBool(kDocMaximized, !sdi && IsMaximized(), true);
    if (g_destroying || IsBeingDeleted())
        return false;
    KtMDIFrame* main = KtViews().mainFrame;
    KtChildFrame* next = nullptr;
    for (wxWindow* sibling : GetParent()->GetChildren())
        if (auto* frame = dynamic_cast<KtChildFrame*>(sibling); frame && frame != this && frame->IsShown())
            next = next ? next : frame;
    // The next drawing window takes the activation over.
    if (main && main->MDIGetActive() == this && next)
        ActivateDocuments(next, this);
    if (g_lastActive == this)
        g_lastActive = nullptr;
    g_destroying = true;
    const bool done = Destroy();
    g_destroying = false;
    if (main && main->GetActiveChild() != this)
        main->OnUpdateFrameTitle(true);
    // The last drawing window gone, the keyboard goes to the main window
    // instead of to no window at all: the main window's keys (Ctrl+N,
    // Ctrl+O) reach it as they do over a drawing. It is given on the next
    // turn of the loop: taking the window's page away moves the focus too.
    if (main && !next && !(main->State() & kFrameDestroying) && !main->IsBeingDeleted())
        main->CallAfter([main] { main->SetFocus(); });
    return done;
}

#ifdef __WXGTK__
void KtChildFrame::GTKHandleRealized()
{
    wxWindow::GTKHandleRealized();
}
#endif

bool KtChildFrame::Destroy()
{
    // The commands running in the frame's panes end while the panes still
    // stand.
    if (KtDoc* doc = GetActiveDocument()) {
        std::vector<CMfcView*> panes;
        for (CMfcView* view : doc->GetViews())
            if (view->GetParentFrame() == this)
                panes.push_back(view);
        KtViewsEndCommandsOn(nullptr, panes);
    }
    m_activeView = nullptr;
    DestroyChildren();
    return wxAuiMDIChildFrame::Destroy();
}

// ---- Commands and menus ----------------------------------------------------

long KtChildFrame::OnCommand(int id)
{
    if (const int sys = KtSysCommandOfId(id))
        return OnSysCommand(sys);
    return 0;
}

long KtChildFrame::OnSysCommand(int code)
{
    KtApp* app = KtGetApp();
    if (const int sys = KtSysCommandOfId(code))
        code = sys;
    if (app && CAD_HelpModeCursor() && KtIsSysCommand(code)) {
        CAD_HelpShow(code, 0, 1);
        return 1;
    }
    long result = 0;
    if (KtIsSysCommand(code)) {
        // A tab is always maximised; it closes and moves among its siblings.
        auto* main = dynamic_cast<KtMDIFrame*>(GetMDIParentFrame());
        switch (code) {
        case kScClose: result = Close() ? 1 : 0; break;
        case kScNextWindow:
            if (main)
                main->ActivateNext();
            result = 1;
            break;
        case kScPrevWindow:
            if (main)
                main->ActivatePrevious();
            result = 1;
            break;
        default: break;
        }
    } else if (app && (app->GetCommandFlags(code) & CMF_DOCCMD)) {
        result = CAD_HelpModeCursor() ? (CAD_HelpShow(code, 0, 1), 1) : app->CommandSend(code, kCmdCodeProgram, 0, 0);
    }
    KtTheFrameBars().UpdateState(0);
    return result;
}

void KtChildFrame::OnMenu(wxCommandEvent& event)
{
    if (KtSysCommandOfId(event.GetId())) {
        OnCommand(event.GetId());
        return;
    }
    event.Skip();
}

// ---- Menus -------------------------------------------------------------------

void KtChildFrame::OnInitMenuPopup(wxMenu* menu, int /*index*/, bool isSystemMenu)
{
    // The kind's own preparation of the popup comes with the document layer.
    if (isSystemMenu && menu)
        for (wxMenuItem* item : menu->GetMenuItems())
            if (const int code = KtSysCommandOfWxId(item->GetId()))
                item->Enable(!KtSysMenuItemGreyed(code, IsMaximized(), IsIconized()));
    KtWxRefreshMenuPictures(menu);
}

void KtChildFrame::OnMenuSelect(int id, unsigned flags, wxMenu* /*menu*/)
{
    KtHideTip();
    constexpr unsigned kMenuSeparator = 0x800;
    if (id == wxID_NONE || id == wxID_SEPARATOR || (flags & kMenuSeparator)) {
        if (KtCmd* command = KtViewsActiveCommand())
            command->ShowMsg();
        return;
    }
    KtApp* app = KtGetApp();
    if (!app || CAD_HelpModeCursor())
        return;
    if (const int sys = KtSysCommandOfId(id))
        id = sys;
    CAD_DgeSetStatus(KtMenuSelectStatus(*app, id), 1);
}

long KtChildFrame::OnUnInitMenuPopup(wxMenu* /*menu*/)
{
    // A tab shows no system menu: no item has a shifted id to give back.
    return 0;
}

bool KtChildFrame::OnMeasureItem(int /*controlId*/, int /*itemId*/)
{
    // GTK measures and draws its menu rows.
    return false;
}

bool KtChildFrame::OnDrawItem(int /*controlId*/, int /*itemId*/)
{
    return false;
}

long KtChildFrame::OnMenuChar(int key, unsigned flags, wxMenu* menu)
{
    if (flags & 0x2000)
        return 0;
    long result = 0;
    return m_odMenuItems->FindKeyboardShortcut(uint32_t(key), flags, menu, result) ? result : 0;
}

KtFrameBox KtChildFrame::OnGetMinMaxInfo() const
{
    return KtChildMinTrackSize(KtWxFrameMetrics(wxGetTopLevelParent(const_cast<KtChildFrame*>(this))));
}
