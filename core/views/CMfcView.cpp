#include "core/views/CMfcView.h"
#include "core/views/KtSplitterWnd.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "core/app/KtApp.h"
#include "core/commands/CAD_Cmd.h"
#include "core/commands/KtBackgroundDraw.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSet.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPaintOrder.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "core/views/CAD_Mnu.h"
#include "core/views/CAD_Print.h"
#include "core/views/CAD_StatusReadout.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMenuWx.h"
#include "core/commands/CAD_Snap.h"
#include "core/entities/KtSnap.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDwgViewDrawing.h"
#include "core/views/KtViewShortCut.h"
#include "core/views/KtViewsCmdHost.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"
#include "core/views/KtWxKeys.h"
#include "platform/PfDrawTarget.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The view flags that Create gives the KtView.
constexpr uint32_t kViewMade = 0x10;
constexpr uint32_t kViewPalettised = 0x400;
constexpr uint32_t kView3DFlags = 0x807;
constexpr uint32_t kView2DFlags = 0x2;
// The drawing context of a 2D window.
constexpr unsigned kDC2D = 0x20;
// The eye point and view command of a new 3D window.
constexpr int kCmdFitExtent = 324;
constexpr uint32_t kFitUpdateFlags = 2;
// The command code of a command sent by a view window.
constexpr int kCmdCodeView = 5;
// The status line, without a sound.
constexpr unsigned kFlagsStatus = 0x500;
// The commands of the print menu.
constexpr int kCmdFilePrint = 57607;
constexpr int kCmdFilePrintDirect = 57608;
constexpr int kCmdFilePrintPreview = 57609;
// The toolkit takes window ids below this.
constexpr int kToolkitIdLimit = 32767;
// Function key F10, which the system treats as a menu key.
constexpr unsigned kVkF10 = 0x79;
// The Alt key: its press and its release are system keys.
constexpr unsigned kVkAlt = 0x12;
constexpr unsigned kVkShift = 0x10;
constexpr unsigned kVkControl = 0x11;
// The print command's modes.
constexpr int kPrintWithDialog = 0;
constexpr int kPrintDirect = 3;
// A window's own scroll bars.
constexpr uint32_t kWsVScroll = 0x200000;
constexpr uint32_t kWsHScroll = 0x100000;
constexpr int kSbVert = 1;
// The ids of a splitter's panes: 0xE900 + 16 × row + column.
constexpr int kFirstPaneId = 0xE900;
constexpr int kLastPaneId = 0xE9FF;
// The range of the scroll bars.
constexpr int kScrollRange = 0x7000;
// The readout-pending mouse move with the setting Dial off.
constexpr int kDialOff = 0;
// Nothing can be dropped.
// View flags: the view paints progressively (idle turns go on with it),
// it shows no full-screen cursor, its window changed size.
constexpr uint32_t kKtViewProgressive = 0x8;
constexpr uint32_t kKtViewNoCursor = 0x100;
constexpr uint32_t kKtViewResized = 0x800;
// The snap kind of a point that was not snapped.
constexpr unsigned kSnapKindNoSnap = 10;
// Rubber-band parts: the full-screen cursor, the drawing's marquee, every
// part.
constexpr unsigned kCursorPart = 0x01;
constexpr unsigned kMarqueePart = 0x10;
constexpr unsigned kAllRubberbandParts = 0x1F;
// The first scene of a plan view keeps its box, that of a 3D view the view.
constexpr uint32_t kSceneBox = 1;
constexpr uint32_t kSceneView = 2;
// The circular grid.
constexpr int kGridCircular = 1;
// A solid pen of the device.
constexpr int kPenSolid = 0;
// Points within this are one point.
constexpr double kSameWorld = 1e-12;
// The corner button of orthographic views, (0, 0)-(24, 19), and where its
// command's bitmap goes.
constexpr int kCornerWidth = 25;
constexpr int kCornerHeight = 20;
// The standard views of the corner menu.
constexpr int kCornerFirstCommand = 1700;
constexpr int kCornerLastCommand = 1705;

bool SamePoint(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::fabs(a.x - b.x) <= kSameWorld && std::fabs(a.y - b.y) <= kSameWorld && std::fabs(a.z - b.z) <= kSameWorld;
}

CRect ClientRect(const wxWindow& window)
{
    const wxSize size = window.GetClientSize();
    return CRect(0, 0, size.x, size.y);
}

// The pixels of area of target (all of it for an empty area) as an image.
wxImage ToImage(const PfDrawTarget& target, CRect area = CRect())
{
    if (area.IsRectEmpty())
        area = CRect(0, 0, target.Width(), target.Height());
    area = CRect(std::max(0, area.left), std::max(0, area.top), std::min(target.Width(), area.right),
        std::min(target.Height(), area.bottom));
    if (area.Width() <= 0 || area.Height() <= 0)
        return {};
    wxImage image(area.Width(), area.Height(), false);
    unsigned char* out = image.GetData();
    const uint8_t* rows = target.Data();
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* src = rows + size_t(y) * size_t(target.Stride());
        for (int x = area.left; x < area.right; ++x, out += 3) {
            // The image's pixels are 32-bit words 0xAARRGGBB.
            out[0] = src[4 * x + 2];
            out[1] = src[4 * x + 1];
            out[2] = src[4 * x + 0];
        }
    }
    return image;
}

PfWindow* Handle(wxWindow* window) { return reinterpret_cast<PfWindow*>(window); }

unsigned MouseKeys(const wxMouseState& state)
{
    unsigned keys = 0;
    if (state.LeftIsDown())
        keys |= kEvtKeyLeft;
    if (state.RightIsDown())
        keys |= kEvtKeyRight;
    if (state.ShiftDown())
        keys |= kEvtKeyShift;
    if (state.ControlDown())
        keys |= kEvtKeyCtrl;
    if (state.MiddleIsDown())
        keys |= kEvtKeyMiddle;
    return keys;
}

KtDwg* DrawingOf(const KtDoc* doc) { return doc ? doc->GetDwg() : nullptr; }

// The bridge's error box naming a command that cannot run yet.
void NotBuilt(wxWindow* owner, const char* command)
{
    CAD_MsgBox(Handle(owner), 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), command, "it is not built yet");
}

} // namespace

const KtViewClassInfo CMfcView::classCMfcView{"CMfcView", nullptr, &CMfcView::CreateObject};

CMfcView* CMfcView::CreateObject() { return new CMfcView(); }

CMfcView::CMfcView() = default;

CMfcView::~CMfcView()
{
    OnDestroy();
    for (auto& [id, timer] : m_timers)
        timer->Stop();
    KtViewAutoScrollForget(this);
    KtViewsState& state = KtViews();
    if (state.cursorOwner == this)
        state.cursorOwner = nullptr;
    if (KtViewsLastInput().view == m_view.get())
        KtViewsLastInput().view = nullptr;
    // The drawing context refers to the view: it goes first.
    m_dc.reset();
    m_view.reset();
}

bool CMfcView::Create(const char*, const char* windowName, uint32_t style, const wxRect& rect, wxWindow* parent,
    int id, CCreateContext* context)
{
    m_style = style;
    if (!Create(parent, id, rect, context))
        return false;
    if (windowName)
        SetName(wxString::FromUTF8(windowName));
    return true;
}

int CMfcView::OnCreate() { return m_dropTarget.Register(this) ? 0 : -1; }

bool CMfcView::Create(wxWindow* parent, int id, const wxRect& rect, CCreateContext* context)
{
    // 1. The window.
    // Pane ids (0xE900 and up) lie beyond the toolkit's window ids: the
    // pane keeps its own and the toolkit numbers the window.
    m_paneId = id;
    const int windowId = id >= 0 && id < kToolkitIdLimit ? id : wxID_ANY;
    if (!parent
        || !wxWindow::Create(parent, windowId, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxBORDER_NONE)) {
        CAD_MsgDispatch(kFlagsStatus, int(kIdsCantCreateWindows));
        return false;
    }
    if (OnCreate() != 0) {
        CAD_MsgDispatch(kFlagsStatus, int(kIdsCantCreateWindows));
        return false;
    }
    if (context) {
        m_document = context->m_pCurrentDoc;
        m_frame = context->m_pCurrentFrame;
    }
    if (m_document)
        m_document->AddView(this);
    // 2. The template gives the kind's index and view flags.
    KtDocTemplate* docTemplate = context && context->m_pNewDocTemplate ? context->m_pNewDocTemplate
        : m_document                                                       ? m_document->GetDocTemplate()
                                                                           : nullptr;
    if (docTemplate)
        docTemplate->OnCreateView(this);
    // 3. The view's flags.
    const bool is3D = (m_viewFlags & kViewFlag3D) != 0;
    uint32_t flags = kViewMade;
    if (KtViewApp* app = KtGetViewApp(); app && app->IsPaletteDisplay())
        flags |= kViewPalettised;
    if (m_viewFlags & kViewFlagView100)
        flags |= kKtViewFlag100;
    flags |= is3D ? kView3DFlags : kView2DFlags;
    // 4. and 5. The drawing context and the view over the document's drawing.
    KtDwg* drawing = DrawingOf(m_document);
    if (drawing)
        m_drawingHost = std::make_unique<KtDwgViewDrawing>(*drawing);
    m_dc = std::make_unique<KtDC>(this, is3D ? 0 : kDC2D);
    m_view = std::make_unique<KtView>(m_drawingHost.get(), flags, Handle(this), nullptr, this);
    // 6.
    m_dc->SetView(m_view.get());
    KtViews().activeView = this;
    KtViewsSetActiveDrawing(drawing);
    CRect client;
    GetClientRect(client);
    if (is3D) {
        // 7.
        KtGeBox2d box = m_view->Box2d();
        m_view->SetView2d(CRect(0, 0, 100, 100), box, nullptr);
        m_view->UpdateAspect();
        m_view->SetView(KtGePoint3d(1000, -1000, 2000), KtGePoint3d(0, 0, 0));
        m_view->Update(kCmdFitExtent, kFitUpdateFlags);
    } else {
        // 8. The pane paints its whole area itself: no background brush.
        // GTK windows have no class brush: the old value is always 0 and
        // there is nothing to delete.
        SetClassLong(this, kGclHbrBackground, 0);
        KtGeBox2d box = m_view->Box2d();
        m_view->SetView2d(client.right > 0 && client.bottom > 0 ? client : CRect(0, 0, 100, 100), box, nullptr);
        SetScrollBarRanges();
        m_viewFlags |= kViewFlag2DSetUp;
    }

    Bind(wxEVT_MOTION, &CMfcView::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CMfcView::OnLButtonDown, this);
    Bind(wxEVT_LEFT_UP, &CMfcView::OnLButtonUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CMfcView::OnLButtonDblClk, this);
    Bind(wxEVT_RIGHT_DOWN, &CMfcView::OnRButtonDown, this);
    Bind(wxEVT_RIGHT_UP, &CMfcView::OnRButtonUp, this);
    Bind(wxEVT_MIDDLE_DOWN, &CMfcView::OnMButtonDown, this);
    Bind(wxEVT_MIDDLE_UP, &CMfcView::OnMButtonUp, this);
    Bind(wxEVT_MIDDLE_DCLICK, &CMfcView::OnMButtonDblClk, this);
    Bind(wxEVT_LEAVE_WINDOW, &CMfcView::OnMouseLeave, this);
    Bind(wxEVT_SET_CURSOR, &CMfcView::OnSetCursor, this);
    Bind(wxEVT_MOUSEWHEEL, &CMfcView::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &CMfcView::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CMfcView::OnKeyUp, this);
    Bind(wxEVT_CHAR, &CMfcView::OnChar, this);
    Bind(wxEVT_TIMER, &CMfcView::OnTimer, this);
    Bind(wxEVT_MOUSE_CAPTURE_CHANGED, &CMfcView::OnCaptureChanged, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMfcView::OnCaptureLost, this);
    Bind(wxEVT_PAINT, &CMfcView::OnPaint, this);
    Bind(wxEVT_SIZE, &CMfcView::OnSize, this);
    Bind(wxEVT_MENU, &CMfcView::OnPrintCommand, this, kCmdFilePrint, kCmdFilePrintPreview);
    return true;
}

KtChildFrame* CMfcView::GetParentFrame() const { return m_frame; }

std::string CMfcView::GetTitleComment()
{
    if (!(m_viewFlags & kViewFlag3D))
        return {};
    KtViewTemplate* kind = GetViewTemplate();
    std::string comment = " (";
    if (kind)
        comment += kind->m_name;
    if (m_viewFlags & kViewFlagStarComment)
        comment += "*";
    return comment + ")";
}

KtViewTemplate* CMfcView::GetViewTemplate()
{
    KtDocTemplate* docTemplate = m_document ? m_document->GetDocTemplate() : nullptr;
    return docTemplate ? docTemplate->FindVWT(this) : nullptr;
}

void CMfcView::OnActivateView(bool activate, CMfcView*, CMfcView*)
{
    if (!activate)
        return;
    KtViewsState& state = KtViews();
    KtCmd* command = KtViewsActiveCommand();
    KtApp* app = KtGetApp();
    const int baseCommand = state.stack ? state.stack->GetBaseCommand() : 0;
    const uint32_t commandFlags = command ? command->GetCommandFlags() : 0;
    // 1. A command of 3D windows ends when a set-up 2D window comes forward.
    if ((commandFlags & CMF_3DONLY) && (m_viewFlags & kViewFlag2DSetUp) && !(m_viewFlags & kViewFlag3D) && app)
        app->CommandSend(baseCommand, kCmdCodeView, 0, 0);
    // 2.
    KtDwg* drawing = DrawingOf(m_document);
    const bool changed = state.activeView && DrawingOf(state.activeView->GetDocument()) != drawing;
    state.activeView = this;
    KtViewsSetActiveDrawing(drawing);
    // 3.
    command = KtViewsActiveCommand();
    if (changed && command && !(command->GetCommandFlags() & CMF_ANYDRAWING) && app)
        app->CommandSend(baseCommand, kCmdCodeView, 0, 0);
    // 4. The bar buttons of the view's render type.
    if (app && app->Is3D() && m_view)
        if (const int id = KtViewRenderTypeCommand(m_view->RenderType()))
            CAD_BarSetCommandState(id);
    // 5.
    if (KtDocTemplate* docTemplate = m_document ? m_document->GetDocTemplate() : nullptr)
        docTemplate->OnActivateView(this);
}

void CMfcView::OnDestroy()
{
    if (m_viewFlags & kViewFlagDestroyed)
        return;
    m_viewFlags |= kViewFlagDestroyed;
    KtViewsState& state = KtViews();
    if (state.activeView == this) {
        state.activeView = nullptr;
        KtViewsSetActiveDrawing(nullptr);
    }
    ClearRuler();
    KtDoc* doc = m_document;
    m_document = nullptr;
    if (!doc)
        return;
    // The template takes the window off the document (and may close it).
    if (KtDocTemplate* docTemplate = doc->GetDocTemplate()) {
        m_document = doc;
        docTemplate->OnDestroyView(this);
        m_document = nullptr;
    } else {
        doc->RemoveView(this);
    }
}

KtViewSplitter* CMfcView::GetParentSplitter() const { return dynamic_cast<KtViewSplitter*>(GetParent()); }

void CMfcView::SplitPanes()
{
    if (auto* splitter = dynamic_cast<KtSplitterWnd*>(GetParent()))
        splitter->SplitPanes();
}

void CMfcView::UnsplitPanes()
{
    if (auto* splitter = dynamic_cast<KtSplitterWnd*>(GetParent()))
        splitter->UnsplitPanes();
}

bool CMfcView::IsSplit() const
{
    if (auto* splitter3d = dynamic_cast<const KtSplitterWnd3d*>(GetParent()))
        return splitter3d->SideCount() > 0;
    auto* splitter = dynamic_cast<const KtSplitterWnd*>(GetParent());
    return splitter && splitter->IsDivided();
}

void CMfcView::SetRulerPoint(CPoint point)
{
    if (KtViewSplitter* splitter = GetParentSplitter())
        splitter->SetRulerPoint(m_view.get(), point);
}

void CMfcView::InvalidateRuler()
{
    if (KtViewSplitter* splitter = GetParentSplitter())
        splitter->InvalidateRuler(m_view.get());
}

void CMfcView::ClearRuler()
{
    if (KtViewSplitter* splitter = GetParentSplitter())
        splitter->ClearRuler();
}

wxScrollBar* CMfcView::GetScrollBarCtrl(int bar) const
{
    if (m_viewFlags & kViewFlagNoScroll)
        return nullptr;
    if (m_style & (bar == kSbVert ? kWsVScroll : kWsHScroll))
        return nullptr;
    KtViewSplitter* splitter = GetParentSplitter();
    if (!splitter || m_paneId < kFirstPaneId || m_paneId > kLastPaneId)
        return nullptr;
    const int pane = m_paneId - kFirstPaneId;
    return splitter->GetPaneScrollBar(pane >> 4, pane & 0xF, bar == kSbVert);
}

void CMfcView::SetScrollBarRanges()
{
    if (m_viewFlags & kViewFlagNoScroll)
        return;
    for (int bar : {kSbVert, 0})
        if (wxScrollBar* scroll = GetScrollBarCtrl(bar))
            scroll->SetScrollbar(scroll->GetThumbPosition(), scroll->GetThumbSize(), kScrollRange,
                scroll->GetPageSize(), false);
}

void CMfcView::ResetScrollPos(int reason)
{
    if (m_viewFlags & kViewFlagNoScroll)
        return;
    if (KtViewSplitter* splitter = GetParentSplitter())
        splitter->UpdateScrollBars(m_view.get(), reason);
}

bool CMfcView::IsSelected(const KtCntrItem* item) const
{
    if (!item || !item->GetEntity())
        return false;
    KtDwgSelection* sets = KtDwgSelectionSets(DrawingOf(m_document));
    if (!sets || !sets->IsAny(0))
        return false;
    const KtSet* selection = sets->GetSet(0);
    if (!selection)
        return false;
    const KtDbEntity* entity = item->GetEntity();
    for (const KtDbEntity* held : selection->Entities())
        if (held == entity)
            return true;
    return false;
}

void CMfcView::OnFilePrint() { CAD_PrintCommand(kPrintWithDialog); }
void CMfcView::OnFilePrintDirect() { CAD_PrintCommand(kPrintDirect); }

void CMfcView::OnFilePrintPreview()
{
    KtApp* app = KtGetApp();
    CAD_PrintPreviewBegin(app ? app->GetFrame() : nullptr, DrawingOf(m_document));
}

bool CMfcView::OnPreparePrinting() { return DoPreparePrinting(); }

bool CMfcView::DoPreparePrinting()
{
    // Stands for the print set-up until the printing layer lands.
    NotBuilt(this, "Print");
    return false;
}

// ---- Drag and drop -------------------------------------------------------------

unsigned CMfcView::OnDragEnter(unsigned keyState, CPoint point)
{
    KtApp* app = KtGetApp();
    m_pasteFormat = app ? app->IsPasteValid() : 0;
    m_rightDrag = int(keyState & kMkRButton);
    return OnDragOver(keyState, point);
}

unsigned CMfcView::OnDragOver(unsigned keyState, CPoint) { return KtViewDragEffect(m_pasteFormat, keyState); }

void CMfcView::OnDragLeave()
{
    m_pasteFormat = 0;
}

unsigned CMfcView::OnDropEx(unsigned dropDefault, unsigned dropList, CPoint point)
{
    unsigned effect = dropDefault;
    // A drag whose data the application cannot paste offered no effect: no
    // drop reaches the window for it, and none is asked about.
    if (m_pasteFormat == 0) {
        OnDragLeave();
        return kDropEffectNone;
    }
    if (m_rightDrag) {
        wxMenu menu;
        struct Item {
            int id;
            int text;
            unsigned needs;
        };
        const Item items[] = {{1, kIdsCopyHere, kDropEffectCopy}, {2, kIdsMoveHere, kDropEffectMove},
            {4, kIdsCreateLinkHere, kDropEffectLink}};
        for (const Item& item : items) {
            char text[32];
            CAD_MsgLoadString(nullptr, unsigned(item.text), text, sizeof text);
            menu.Append(item.id, wxString::FromUTF8(text));
            menu.Enable(item.id, (dropList & item.needs) != 0);
        }
        menu.AppendSeparator();
        char cancel[32];
        CAD_MsgLoadString(nullptr, unsigned(kIdsCancel9131), cancel, sizeof cancel);
        // The toolkit takes no menu id 0: Cancel answers no effect.
        constexpr int kCancelItem = 8;
        menu.Append(kCancelItem, wxString::FromUTF8(cancel));
        const int chosen = GetPopupMenuSelectionFromUser(menu, wxPoint(point.x, point.y));
        effect = chosen == wxID_NONE || chosen == kCancelItem ? kDropEffectNone : unsigned(chosen);
    }
    if (!(effect & (kDropEffectCopy | kDropEffectMove | kDropEffectLink))) {
        OnDragLeave();
        return kDropEffectNone;
    }
    // Pasting comes with the clipboard layer: no format is ever accepted,
    // so a drop that got here finds nothing to paste.
    KtGePoint3d world;
    CPoint at = point;
    CAD_SnapDCtoWC(m_view.get(), at, world, 1, nullptr, nullptr);
    effect = kDropEffectNone;
    OnDragLeave();
    return effect;
}

void CMfcView::OnPrintCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kCmdFilePrint: OnFilePrint(); break;
    case kCmdFilePrintDirect: OnFilePrintDirect(); break;
    case kCmdFilePrintPreview: OnFilePrintPreview(); break;
    default: event.Skip(); break;
    }
}

// ---- Input -------------------------------------------------------------------

KtViewInputState CMfcView::InputState(const KtViewInput& in)
{
    KtViewsState& views = KtViews();
    KtViewsCmdHost host;
    const KtViewsInputRecord& record = KtViewsLastInput();
    KtViewInputState state;
    state.helpMode = host.IsContextHelpMode();
    state.keyboardInput = views.stack && views.stack->IsKeyboardInput();
    state.viewFlags = m_viewFlags;
    state.ktViewFlags = m_view ? m_view->Flags() : 0;
    KtCmd* command = KtViewsActiveCommand();
    state.hasCommand = command != nullptr;
    state.commandFlags = command ? command->GetCommandFlags() : 0;
    state.commandStyle = command ? command->GetCommandStyle() : 0;
    state.ctrl = record.ctrl;
    state.shift = record.shift;
    state.shortcutBound = state.ctrl && state.shift && (in.message == kWmKeyDown || in.message == kWmSysKeyDown)
        && KtViewIsShortCutKey(in.key);
    state.autoScrollRunning = KtViewAutoScroll().timerId != 0;
    state.drawingIsActive = views.activeDrawing == DrawingOf(m_document);
    state.selectMoveActive = CAD_CmdIsSelectMove() != 0;
    state.appActive = views.appActive;
    state.commandAutoSnaps = command && command->IsAutoSnap();
    state.hasSplitter = GetParentSplitter() != nullptr;
    return state;
}

bool CMfcView::HandleInput(const KtViewInput& in)
{
    const KtViewInputState state = InputState(in);
    const KtViewAction action = KtViewTranslate(in, state);
    if (action.beep)
        CAD_MsgDispatch(CADMSG_BEEP, kMsgIdLiteral, "");
    if (action.clearHelpMode)
        if (KtApp* app = KtGetApp())
            app->m_helpMode = false;
    // No embedded items are edited in place here, and there is no tooltip.
    if (action.flushAutoScrollTimer) {
        KtViewInput tick;
        tick.message = kWmTimer;
        tick.timerId = KtViewAutoScroll().timerId;
        HandleInput(tick);
    }
    if (action.trackCursor)
        SetRulerPoint(CPoint(in.x, in.y));
    if (action.setFocus) {
        SetFocus();
        // The pane clicked becomes its splitter's active pane: the focus the
        // commands give back to the active view comes to it, and so do the
        // navigation keys.
        if (KtViewSplitter* splitter = GetParentSplitter())
            splitter->ActivatePane(this);
    }
    if (action.tryShortCut && KtViewRunShortCut(in.key))
        return false;
    // A navigation key in a splitter: this pane when auto-scroll sent it,
    // else the splitter's active pane.
    KtView* eventView = m_view.get();
    if (action.scrollKey || action.targetPane) {
        KtViewSplitter* splitter = GetParentSplitter();
        wxWindow* target = action.targetIsThis || !splitter ? this : splitter->GetActivePane();
        if (!target)
            target = this;
        if (action.scrollKey) {
            if (splitter)
                splitter->OnScrollKey(target, in.key);
            else if (!state.helpMode)
                KtViewScrollByKey(m_view.get(), in.key);
            return false;
        }
        if (auto* pane = dynamic_cast<CMfcView*>(target))
            eventView = pane->GetKtView();
    }
    int answer = 0;
    KtCmd* command = KtViewsActiveCommand();
    if (action.op != KtViewOp::None && command) {
        KtEvent event;
        KtViewFillEvent(action, in, eventView, event);
        if (action.readout)
            KtViewReadoutPending() = true;
        answer = KtViewSendToCommand(*command, action.op, &event, nullptr);
        // A command that shows its own readout cleared the mark.
        if (action.readout && KtViewReadoutPending() && KtIni::GetIndex(kDial) != kDialOff)
            CAD_StatusShowCursorXYZ(m_view.get(), in.x, in.y);
        KtViewReadoutPending() = false;
    }
    if (action.autoScrollStep && answer == 0) {
        CRect rect;
        GetWindowRect(rect);
        const wxPoint mouse = wxGetMousePosition();
        KtViewAutoScrollTick(m_view.get(), in.timerId, CPoint(mouse.x, mouse.y), rect);
    }
    switch (action.defaultHandling) {
    case KtViewDefault::Never: return false;
    case KtViewDefault::Always: return true;
    case KtViewDefault::WhenUnhandled: return answer == 0;
    }
    return false;
}

void CMfcView::RecordInput(const KtViewInput& in, bool ctrl, bool shift, bool alt)
{
    KtViewsInputRecord& record = KtViewsLastInput();
    record.ctrl = ctrl;
    record.shift = shift;
    record.alt = alt;
    if (in.message >= kWmMouseMove && in.message <= kWmMouseWheel) {
        record.primaryDown = (in.keys & kEvtKeyLeft) != 0;
        record.view = m_view.get();
        record.point = CPoint(in.x, in.y);
    }
}

void CMfcView::MouseInput(wxMouseEvent& event, unsigned message)
{
    // The corner button of an orthographic view takes the mouse itself.
    if (InCorner(event.GetX(), event.GetY())) {
        if (message == kWmMouseMove && !event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
            RaiseCorner();
            return;
        }
        if (message == kWmLButtonDown) {
            SetCursor(*wxSTANDARD_CURSOR);
            CornerMenu();
            return;
        }
    } else if (message == kWmMouseMove) {
        LowerCorner();
    }
    KtViewInput in;
    in.message = message;
    in.x = event.GetX();
    in.y = event.GetY();
    in.keys = MouseKeys(event);
    RecordInput(in, event.ControlDown(), event.ShiftDown(), event.AltDown());
    if (HandleInput(in))
        event.Skip();
}

void CMfcView::OnMouseLeave(wxMouseEvent& event)
{
    LowerCorner();
    event.Skip();
}

bool CMfcView::InCorner(int x, int y) const
{
    return m_view && m_view->IsOrthoView() && x >= 0 && y >= 0 && x < kCornerWidth - 1 && y < kCornerHeight - 1;
}

void CMfcView::RaiseCorner()
{
    if (m_cornerRaised || !m_front)
        return;
    // The pixels under the button come back when it is lowered.
    m_cornerBacking = PfDrawTarget::Image(kCornerWidth, kCornerHeight);
    if (m_cornerBacking)
        m_cornerBacking->CopyArea(*m_front, PfRect{0, 0, kCornerWidth, kCornerHeight});
    m_cornerRaised = 1;
    Refresh(false, new wxRect(0, 0, kCornerWidth, kCornerHeight));
}

void CMfcView::LowerCorner()
{
    if (!m_cornerRaised)
        return;
    if (m_cornerBacking && m_front)
        m_front->CopyArea(*m_cornerBacking, PfRect{0, 0, kCornerWidth, kCornerHeight});
    m_cornerBacking.reset();
    m_cornerRaised = 0;
    RefreshRect(wxRect(0, 0, kCornerWidth, kCornerHeight), false);
}

void CMfcView::CornerMenu()
{
    PfMenu record;
    for (int id = kCornerFirstCommand; id <= kCornerLastCommand; ++id)
        CAD_MnuAppend(&record, id, 0);
    std::unique_ptr<wxMenu> menu(KtWxMenuOf(&record, KtViewsMenuItemsOf(this)));
    if (!menu)
        return;
    const int chosen = GetPopupMenuSelectionFromUser(*menu, wxPoint(0, kCornerHeight - 1));
    if (chosen != wxID_NONE)
        if (KtApp* app = KtGetApp())
            app->CommandSend(chosen, kCmdCodeView, reinterpret_cast<long>(m_view.get()), 0);
}

void CMfcView::PaintCorner(wxDC& dc)
{
    if (!m_cornerRaised)
        return;
    const int right = kCornerWidth - 1, bottom = kCornerHeight - 1;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawLine(right, 0, 0, 0);
    dc.DrawLine(0, 0, 0, bottom);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, bottom, right, bottom);
    dc.DrawLine(right, bottom, right, 0);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    for (int i = 0; i < 3; ++i)
        dc.DrawLine(18 + i, 8 + i, 23 - i + 1, 8 + i);
}

void CMfcView::OnSetCursor(wxSetCursorEvent& event)
{
    KtViewInput in;
    KtViewInputState state = InputState(in);
    // The active command shows its own cursor (the library's, composed with
    // its snap glyphs) through the commands' host.
    const bool commandCursor = true;
    switch (KtViewChooseCursor(state, commandCursor)) {
    case KtViewCursor::Help: event.SetCursor(wxCursor(wxCURSOR_QUESTION_ARROW)); break;
    case KtViewCursor::Default: event.Skip(); break;
    case KtViewCursor::Command:
        if (KtCmd* command = KtViewsActiveCommand())
            command->GetCursor(m_view.get(), 0, 0);
        break;
    case KtViewCursor::CommandShow32:
        if (KtCmd* command = KtViewsActiveCommand())
            command->ShowCursor(32);
        break;
    // Cursor 21 of the library stands as the arrow until the library's
    // cursors reach the window layer.
    case KtViewCursor::Library21:
    case KtViewCursor::Arrow: event.SetCursor(*wxSTANDARD_CURSOR); break;
    }
}

void CMfcView::OnWheel(wxMouseEvent& event)
{
    KtViewInput in;
    in.message = kWmMouseWheel;
    in.x = event.GetX();
    in.y = event.GetY();
    in.keys = MouseKeys(event);
    RecordInput(in, event.ControlDown(), event.ShiftDown(), event.AltDown());
    const int rotation = std::clamp(event.GetWheelRotation(), -32768, 32767);
    CAD_ViewWheelRotate(m_view.get(), static_cast<short>(rotation), in.keys);
}

void CMfcView::OnKeyDown(wxKeyEvent& event)
{
    const unsigned vk = KtWxKeyToVk(event.GetKeyCode());
    if (event.AltDown() || vk == kVkAlt || (vk == kVkF10 && !event.ControlDown()))
        OnSysKeyDown(event);
    else
        KeyInput(event, kWmKeyDown);
}

void CMfcView::OnKeyUp(wxKeyEvent& event)
{
    const unsigned vk = KtWxKeyToVk(event.GetKeyCode());
    if (event.AltDown() || vk == kVkAlt || (vk == kVkF10 && !event.ControlDown()))
        OnSysKeyUp(event);
    else
        KeyInput(event, kWmKeyUp);
}

void CMfcView::KeyInput(wxKeyEvent& event, unsigned message)
{
    const unsigned vk = KtWxKeyToVk(event.GetKeyCode());
    if (vk == 0) {
        event.Skip();
        return;
    }
    const bool release = message == kWmKeyUp || message == kWmSysKeyUp;
    KtViewInput in;
    in.message = message;
    in.key = vk;
    in.repeat = 1;
    // The toolkit's own repeat mark is not set on every key event here: a
    // key pressed while already down is the repeat.
    const bool repeat = !release && m_keysDown.count(vk) != 0;
    if (release)
        m_keysDown.erase(vk);
    else
        m_keysDown.insert(vk);
    in.keyFlags = KtWxKeyFlags(event.GetKeyCode(), event.AltDown(), release, repeat);
    // The toolkit may report the modifier state from before the event: the
    // Alt key's own press holds Alt and its release lets it go.
    const bool alt = vk == kVkAlt ? !release : event.AltDown();
    RecordInput(in, event.ControlDown(), event.ShiftDown(), alt);
    // The commands read Ctrl and Shift from the key event itself, each
    // key's own press holding it and its release letting it go.
    const bool ctrl = vk == kVkControl ? !release : event.ControlDown();
    const bool shift = vk == kVkShift ? !release : event.ShiftDown();
    in.keys = (ctrl ? kEvtKeyCtrl : 0u) | (shift ? kEvtKeyShift : 0u);
    // Skipping a key-down lets the toolkit make the character event.
    if (HandleInput(in))
        event.Skip();
}

void CMfcView::OnChar(wxKeyEvent& event)
{
    // An input method commits text as characters without a key.
    if (event.GetKeyCode() == WXK_NONE && event.GetUnicodeKey() != WXK_NONE)
        OnIMEChar(event);
    else
        CharInput(event, kWmChar);
}

void CMfcView::CharInput(wxKeyEvent& event, unsigned message)
{
    // A character typed with Alt is a system character: it opens the menu of
    // its mnemonic and is never a command's key (a snap key would swallow it).
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    KtViewInput in;
    in.message = message;
    const wxChar ch = event.GetUnicodeKey();
    in.key = ch != WXK_NONE ? unsigned(ch) : unsigned(event.GetKeyCode());
    in.repeat = 1;
    RecordInput(in, event.ControlDown(), event.ShiftDown(), event.AltDown());
    if (HandleInput(in))
        event.Skip();
}

void CMfcView::OnTimer(wxTimerEvent& event)
{
    KtViewInput in;
    in.message = kWmTimer;
    in.timerId = unsigned(event.GetId());
    HandleInput(in);
}

void CMfcView::OnCaptureChanged(wxMouseCaptureChangedEvent& event)
{
    KtCmd* command = KtViewsActiveCommand();
    if (!command)
        return;
    KtViewInput in;
    in.message = kWmCaptureChanged;
    const KtViewAction action = KtViewTranslate(in, InputState(in));
    KtEvent ktEvent;
    KtViewFillEvent(action, in, m_view.get(), ktEvent);
    KtViewSendToCommand(*command, action.op, &ktEvent, Handle(event.GetCapturedWindow()));
}

void CMfcView::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    KtCmd* command = KtViewsActiveCommand();
    if (!command)
        return;
    KtViewInput in;
    in.message = kWmCaptureChanged;
    const KtViewAction action = KtViewTranslate(in, InputState(in));
    KtEvent ktEvent;
    KtViewFillEvent(action, in, m_view.get(), ktEvent);
    KtViewSendToCommand(*command, action.op, &ktEvent, nullptr);
}

// ---- Painting ----------------------------------------------------------------

wxImage CMfcView::RenderImage(int width, int height)
{
    if (width <= 0 || height <= 0) {
        const wxSize size = GetClientSize();
        width = size.x;
        height = size.y;
    }
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(width, height);
    if (!target || !m_dc || !m_view)
        return {};
    target->FillRect(PfRect{0, 0, width, height}, KtGetDCApp().SheetColor());
    m_target = target.get();
    // Off-screen: the picture goes straight into the image, past the buffer.
    m_dc->ForceBitmapOff();
    RenderView(m_dc.get());
    m_dc->ForceBitmapDefault();
    m_target = nullptr;
    m_viewFlags |= kViewFlagPainted;
    return ToImage(*target);
}

int CMfcView::RenderView(KtDC* dc)
{
    if (!dc)
        return 1;
    KtDCHolder hold(dc);
    if (hold.Get()) {
        if (m_viewFlags & kViewFlag2DSetUp)
            dc->DrawBackground();
        KtDwg* drawing = DrawingOf(m_document);
        KtDbList* main = drawing ? drawing->GetListMain() : nullptr;
        // Entities on a hidden layer are not shown.
        auto* layers = drawing ? dynamic_cast<KtTbl_LAYER*>(drawing->GetLayerPtr()) : nullptr;
        if (main)
            for (KtDbEntity* entity : main->Entities())
                if (entity && !(layers && layers->IsLayerMasked(entity->Layer())))
                    entity->Render(dc, 0);
    }
    // The pane paints whole: nothing is left for idle turns.
    if (m_view && !(m_view->Flags() & kKtViewProgressive))
        m_paintComplete = true;
    return 1;
}

void CMfcView::OnDraw()
{
    if (!m_view || !m_dc)
        return;
    const bool is3D = (m_viewFlags & kViewFlag3D) != 0;
    if (is3D && (m_view->Flags() & kKtViewResized)) {
        m_view->UpdateAspect();
        m_view->UpdateMatrices();
    }
    PfDrawTarget* front = Front();
    if (!front)
        return;
    if ((m_view->Flags() & kKtViewResized) || !m_dc->OnDrawBlit(front)) {
        m_view->SetFlags(m_view->Flags() & ~kKtViewResized);
        m_dc->InvalidateBitmap(0);
        m_dc->Reset();
        m_dc->Attach(front, 0, 0);
        RenderView(m_dc.get());
        KtDwgSelection* sets = KtDwgSelectionSets(DrawingOf(m_document));
        KtSet* selection = sets && sets->IsAny(0) ? sets->GetSet(0) : nullptr;
        // The selection's marks come with the grips; until then there are
        // none to draw over the picture.
        m_dc->Detach(selection ? 0 : 1);
        m_viewFlags |= kViewFlagPainted;
    }
}

void CMfcView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect box = GetUpdateRegion().GetBox();
    const KtViewPaintPlan plan = KtViewPlanPaint(CRect(box.x, box.y, box.GetRight() + 1, box.GetBottom() + 1),
        ClientRect(*this));
    if (!plan.draw)
        return;
    // The image is the window's picture: an expose, or a change the
    // context made to the image, only shows it again. The picture is drawn
    // anew when the view asked for it or the size changed.
    if (m_pictureStale || !m_front || m_front->Width() != ClientRect(*this).Width()
        || m_front->Height() != ClientRect(*this).Height()) {
        m_pictureStale = false;
        m_inPaint = true;
        OnDraw();
        m_inPaint = false;
        // What the background met is told once the paint is over, so that
        // a message box does not paint inside the paint.
        if (KtBackgroundHasNotices())
            CallAfter([] { KtBackgroundShowNotices(); });
    }
    if (!m_front)
        return;
    // A request for a part shows only that part: the toolkit's paint
    // clips to it.
    const CRect shown = plan.clip ? *plan.clip : ClientRect(*this);
    const wxImage image = ToImage(*m_front, shown);
    if (image.IsOk())
        dc.DrawBitmap(wxBitmap(image), shown.left, shown.top);
    PaintCorner(dc);
}

PfDrawTarget* CMfcView::Front()
{
    const CRect client = ClientRect(*this);
    if (client.Width() <= 0 || client.Height() <= 0)
        return nullptr;
    if (!m_front || m_front->Width() != client.Width() || m_front->Height() != client.Height()) {
        m_front = PfDrawTarget::Image(client.Width(), client.Height());
        if (m_front)
            m_front->FillRect(PfRect{0, 0, client.Width(), client.Height()}, KtGetDCApp().SheetColor());
        if (m_dc)
            m_dc->InvalidateBitmap(1);
    }
    return m_front.get();
}

PfDrawTarget* CMfcView::AcquireTarget() { return m_target ? m_target : Front(); }

void CMfcView::TargetChanged(const CRect& area)
{
    // Inside the paint the whole image is shown once it is made.
    if (m_inPaint || m_target)
        return;
    RefreshRect(wxRect(area.left, area.top, area.Width(), area.Height()), false);
}

void CMfcView::RenderArea(PfDrawTarget* target, const CRect& area)
{
    if (!target || !m_dc || m_dc->RefCount() > 0)
        return;
    const PfRect before = target->ClipBox();
    target->SetClipRect(PfRect{area.left, area.top, area.Width(), area.Height()});
    m_target = target;
    m_dc->ForceBitmapOff();
    RenderView(m_dc.get());
    m_dc->ForceBitmapDefault();
    m_target = nullptr;
    target->SetClipRect(before);
}

void CMfcView::InvalidateBitmap()
{
    if (m_dc)
        m_dc->InvalidateBitmap(0);
    m_pictureStale = true;
    Refresh(false);
}

bool CMfcView::ShowsRubberBand() { return m_dc && m_dc->RBandShown() != 0; }

void CMfcView::Unrubberband()
{
    if (m_dc)
        m_dc->Unrubberband(kAllRubberbandParts);
}

void CMfcView::Rubberband()
{
    if (m_dc)
        m_dc->Rubberband(kAllRubberbandParts);
}

void CMfcView::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = event.GetSize();
    if (IsShown() && m_view)
        m_view->SetFlags(m_view->Flags() | kKtViewResized);
    m_pictureStale = true;
    const CRect client = ClientRect(*this);
    if (m_view && client.Width() > 0 && client.Height() > 0 && size.x != 0 && size.y != 0) {
        // A 2D pane keeps showing the box it was last asked to show, and
        // draws all it shows around it: the clip box takes the pane's shape.
        m_view->SetOwnView2d(client, (m_viewFlags & kViewFlag2DSetUp) != 0);
        if (m_view->SceneCount() == 0)
            m_view->New((m_viewFlags & kViewFlag2DSetUp) ? kSceneBox : kSceneView);
    }
    Refresh(false);
}

bool CMfcView::BackgroundPaintOn() const { return m_view && (m_view->Flags() & kKtViewProgressive); }

std::vector<int> CMfcView::PaintOrder()
{
    // A drawing without paint levels (the core's own) gives none: its panes
    // paint whole.
    auto* order = dynamic_cast<KtTblPaintOrder*>(DrawingOf(m_document));
    return order ? order->PaintOrder(false) : std::vector<int>();
}

void CMfcView::FlushToScreen()
{
    if (m_dc)
        m_dc->UpdateDeviceDC();
}

// ---- Full-screen cursor -----------------------------------------------------------

bool CMfcView::SetFullScreenCursor(const CPoint* point, const KtGePoint3d* world, const KtGePoint3d* second,
    unsigned snapKind)
{
    KtViewsState& state = KtViews();
    KtCursor& cursor = state.cursor;
    KtCmd* command = KtViewsActiveCommand();
    const bool commandWants = command && command->IsAutoSnap();
    if ((!commandWants && !cursor.shown) || (m_view && (m_view->Flags() & kKtViewNoCursor)))
        return true;
    // The pane whose parts went with its cursor.
    CMfcView* erased = nullptr;
    if (cursor.shown && state.cursorOwner) {
        const bool sameSecond = (!cursor.hasSecond && !second)
            || (cursor.hasSecond && second && SamePoint(cursor.second, *second));
        const bool keep = state.cursorOwner == this && cursor.snapKind != kSnapKindNoSnap && world
            && SamePoint(cursor.world, *world) && sameSecond;
        if (!keep) {
            state.cursorOwner->Unrubberband();
            erased = state.cursorOwner;
        }
    }
    const bool autoSnap = KtIni::GetBool(kAutoSnap);
    KtApp* app = KtGetApp();
    if (commandWants && point && (KtIni::GetBool(kFullScreenCursor) || autoSnap) && !(app && app->m_helpMode)) {
        cursor.point = *point;
        if (world && autoSnap) {
            cursor.world = *world;
            cursor.snapKind = snapKind;
            cursor.hasSecond = second ? 1 : 0;
            if (second)
                cursor.second = *second;
        } else {
            cursor.hasSecond = 0;
            cursor.snapKind = kSnapKindNoSnap;
            CPoint at = *point;
            CAD_SnapDCtoWC(m_view.get(), at, cursor.world, 0, nullptr, nullptr);
        }
        state.cursorOwner = this;
        if (m_dc)
            m_dc->Rubberband(kCursorPart);
        cursor.shown = 1;
    } else {
        cursor.shown = 0;
    }
    // The cursor took the drawing's marquee (and the grips) with it: a pane
    // whose cursor is not drawn again gets them back now, not at its next
    // move.
    if (erased && erased->m_dc && !(cursor.shown && erased == this))
        erased->m_dc->Rubberband(kMarqueePart);
    return true;
}

bool CMfcView::SetFullScreenCursor(const KtSnap& snap)
{
    const CPoint point(snap.device.x, snap.device.y);
    const bool hasWorld = (snap.flags & (kSnapLocked | kSnapLockedTwice)) != 0;
    const bool hasSecond = (snap.flags & kSnapLockedTwice) != 0;
    return SetFullScreenCursor(&point, hasWorld ? &snap.snapped : nullptr, hasSecond ? &snap.reference2 : nullptr,
        unsigned(snap.kind));
}

bool CMfcView::DrawFullScreenCursor(KtDC* dc, int)
{
    DrawFullScreenCursor(dc, &KtViews().cursor);
    return true;
}

void CMfcView::DrawFullScreenCursor(KtDC* dc, KtCursor* cursor)
{
    if (!dc || !cursor || !KtIni::GetBool(kFullScreenCursor) || !m_view)
        return;
    KtDCContext saved;
    dc->SaveContext(saved);
    KtDwg* drawing = DrawingOf(m_document);
    if (m_viewFlags & kViewFlag2DSetUp) {
        CRect client;
        dc->GetClientRect(&client);
        KtCursorGrid grid;
        if (drawing) {
            grid.type = drawing->GridType();
            grid.angle = drawing->GridAngle();
        }
        grid.xColour = uint32_t(KtIni::GetIndex(kXAxisColor));
        grid.yColour = uint32_t(KtIni::GetIndex(kYAxisColor));
        grid.zColour = uint32_t(KtIni::GetIndex(kZAxisColor));
        const KtGePoint3d origin3 = drawing ? KtGePoint3d(drawing->GridOrigin().x, drawing->GridOrigin().y, 0)
                                            : KtGePoint3d(0, 0, 0);
        CPoint origin;
        m_view->MapXYZ_WCtoDC(origin3, origin, 0);
        if (grid.type == kGridCircular && std::isfinite(grid.angle)) {
            KtGePoint3d at;
            m_view->MapXYZ_DCtoWC(cursor->point, at, 0);
            dc->SetXORColor(grid.yColour);
            const double radius = std::hypot(at.x - origin3.x, at.y - origin3.y);
            if (std::isfinite(radius) && radius > 0)
                dc->DrawCircle(origin3, radius, kRqRubberband);
        }
        PfDrawTarget* canvas = dc->GetCanvasDC();
        for (const KtCursorLine& line : KtViewCursorLines(cursor->point, client, grid, origin)) {
            if (!canvas)
                break;
            dc->SetXORColor(line.colour);
            canvas->SetPen(kPenSolid, 1, line.colour);
            canvas->MoveTo(line.from.x, line.from.y);
            canvas->LineTo(line.to.x, line.to.y);
        }
    } else {
        const AcGePlane plane = m_view->PlaneUC();
        AcGePoint3d o;
        AcGeVector3d x, y;
        plane.getCoordSystem(o, x, y);
        x.normalize();
        y.normalize();
        const double h = 10000;
        const KtGePoint3d& p = cursor->world;
        dc->DrawLine(KtGePoint3d(p.x - h * x.x, p.y - h * x.y, p.z - h * x.z),
            KtGePoint3d(p.x + h * x.x, p.y + h * x.y, p.z + h * x.z), kRqRubberband);
        dc->DrawLine(KtGePoint3d(p.x - h * y.x, p.y - h * y.y, p.z - h * y.z),
            KtGePoint3d(p.x + h * y.x, p.y + h * y.y, p.z + h * y.z), kRqRubberband);
    }
    dc->RestoreContext(saved);
}

cairo_t* CMfcView::Surface() { return m_target ? m_target->Cairo() : nullptr; }

// ---- The window's part of the view ---------------------------------------------

bool CMfcView::GetClientRect(CRect& rect)
{
    const wxSize size = GetClientSize();
    rect = CRect(0, 0, size.x, size.y);
    return true;
}

bool CMfcView::GetWindowRect(CRect& rect)
{
    const wxRect screen = GetScreenRect();
    rect = CRect(screen.x, screen.y, screen.x + screen.width, screen.y + screen.height);
    return true;
}

CPoint CMfcView::ClientToScreen(const CPoint& p)
{
    const wxPoint screen = wxWindow::ClientToScreen(wxPoint(p.x, p.y));
    return CPoint(screen.x, screen.y);
}

void CMfcView::Invalidate(const CRect* rect, bool erase)
{
    m_pictureStale = true;
    if (rect) {
        const wxRect area(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        RefreshRect(area, erase);
    } else {
        Refresh(erase);
    }
}

// ---- The pane's part of auto-scroll and the wheel ------------------------------

void CMfcView::PaneScrollBarSize(int& cx, int& cy) const
{
    cx = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    cy = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
}

long CMfcView::SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    KtViewInput in;
    in.message = message;
    switch (message) {
    case kWmKeyDown:
    case kWmSysKeyDown:
    case kWmKeyUp:
    case kWmSysKeyUp:
        in.key = unsigned(wParam);
        in.repeat = int(lParam & 0xFFFF);
        in.keyFlags = unsigned(uintptr_t(lParam) >> 16) & 0xFFFF;
        break;
    case kWmTimer: in.timerId = unsigned(wParam); break;
    default: return 0;
    }
    HandleInput(in);
    return 1;
}

void CMfcView::PaneSendKey(unsigned vk, unsigned lParam)
{
    SendMessage(kWmKeyDown, vk, intptr_t(lParam));
    SendMessage(kWmKeyUp, vk, intptr_t(lParam | (kKeyFlagRelease | kKeyFlagWasDown) << 16));
}

void CMfcView::PaneStartTimer(unsigned id, int milliseconds)
{
    auto& timer = m_timers[id];
    if (!timer)
        timer = std::make_unique<wxTimer>(this, int(id));
    timer->Start(milliseconds, wxTIMER_CONTINUOUS);
}

void CMfcView::PaneKillTimer(unsigned id)
{
    // A timer stops inside its own tick; it is kept for the next start.
    auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second->Stop();
}

KtViewPane* CMfcView::PaneUnderCursor()
{
    wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
    return dynamic_cast<CMfcView*>(under);
}

CPoint CMfcView::PaneCursorClient()
{
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    return CPoint(p.x, p.y);
}
