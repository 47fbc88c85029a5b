#include "core/views/CMfcView.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/commands/CAD_Cmd.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDwgViewDrawing.h"
#include "core/views/KtViewShortCut.h"
#include "core/views/KtViewsCmdHost.h"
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
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (context) {
        m_document = context->m_pCurrentDoc;
        m_frame = context->m_pCurrentFrame;
    }
    if (m_document)
        m_document->AddView(this);
    // 2. The template gives the kind's index and view flags.
    KtMultiViewTemplate* docTemplate = context && context->m_pNewDocTemplate ? context->m_pNewDocTemplate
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
    KtViews().activeDrawing = drawing;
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
        // 8. The pane paints its whole area itself.
        KtGeBox2d box = m_view->Box2d();
        m_view->SetView2d(client.right > 0 && client.bottom > 0 ? client : CRect(0, 0, 100, 100), box, nullptr);
        SetScrollBarRanges();
        m_viewFlags |= kViewFlag2DSetUp;
    }

    Bind(wxEVT_MOTION, &CMfcView::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &CMfcView::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CMfcView::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CMfcView::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &CMfcView::OnMouse, this);
    Bind(wxEVT_RIGHT_UP, &CMfcView::OnMouse, this);
    Bind(wxEVT_MIDDLE_DOWN, &CMfcView::OnMouse, this);
    Bind(wxEVT_MIDDLE_UP, &CMfcView::OnMouse, this);
    Bind(wxEVT_MIDDLE_DCLICK, &CMfcView::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &CMfcView::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &CMfcView::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CMfcView::OnKeyUp, this);
    Bind(wxEVT_CHAR, &CMfcView::OnChar, this);
    Bind(wxEVT_TIMER, &CMfcView::OnTimer, this);
    Bind(wxEVT_MOUSE_CAPTURE_CHANGED, &CMfcView::OnCaptureChanged, this);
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
    KtMultiViewTemplate* docTemplate = m_document ? m_document->GetDocTemplate() : nullptr;
    return docTemplate ? docTemplate->FindVWT(this) : nullptr;
}

void CMfcView::OnActivateView(bool activate, CMfcView*, CMfcView*)
{
    if (!activate)
        return;
    KtViewsState& state = KtViews();
    KtCmd* command = KtViewsActiveCommand();
    KtApp* app = KtGetApp();
    const int base = state.stack ? state.stack->GetBaseCommand() : 0;
    const uint32_t commandFlags = command ? command->GetCommandFlags() : 0;
    // 1. A command of 3D windows ends when a set-up 2D window comes forward.
    if ((commandFlags & CMF_3DONLY) && (m_viewFlags & kViewFlag2DSetUp) && !(m_viewFlags & kViewFlag3D) && app)
        app->CommandSend(base, kCmdCodeView, 0, 0);
    // 2.
    KtDwg* drawing = DrawingOf(m_document);
    const bool changed = state.activeView && DrawingOf(state.activeView->GetDocument()) != drawing;
    state.activeView = this;
    state.activeDrawing = drawing;
    // 3.
    command = KtViewsActiveCommand();
    if (changed && command && !(command->GetCommandFlags() & CMF_ANYDRAWING) && app)
        app->CommandSend(base, kCmdCodeView, 0, 0);
    // 4. The render-type buttons belong to the bars, which are not built yet.
    // 5.
    if (KtMultiViewTemplate* docTemplate = m_document ? m_document->GetDocTemplate() : nullptr)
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
        state.activeDrawing = nullptr;
    }
    ClearRuler();
    KtDoc* doc = m_document;
    m_document = nullptr;
    if (!doc)
        return;
    // The template takes the window off the document (and may close it).
    if (KtMultiViewTemplate* docTemplate = doc->GetDocTemplate()) {
        m_document = doc;
        docTemplate->OnDestroyView(this);
        m_document = nullptr;
    } else {
        doc->RemoveView(this);
    }
}

void CMfcView::SetRulerPoint(CPoint) {}
void CMfcView::ClearRuler() {}
void CMfcView::SetScrollBarRanges() {}

void CMfcView::OnFilePrint() { NotBuilt(this, "Print"); }
void CMfcView::OnFilePrintDirect() { NotBuilt(this, "Print"); }
void CMfcView::OnFilePrintPreview() { NotBuilt(this, "Print Preview"); }

bool CMfcView::OnPreparePrinting()
{
    NotBuilt(this, "Print");
    return false;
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
    if (action.setFocus)
        SetFocus();
    if (action.tryShortCut && KtViewRunShortCut(in.key))
        return false;
    int answer = 0;
    KtCmd* command = KtViewsActiveCommand();
    if (action.op != KtViewOp::None && command) {
        KtEvent event;
        KtViewFillEvent(action, in, m_view.get(), event);
        if (action.readout)
            KtViewReadoutPending() = true;
        answer = KtViewSendToCommand(*command, action.op, &event, nullptr);
        // The cursor readout belongs to the status bar, which is not built yet.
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

void CMfcView::RecordInput(const KtViewInput& in, bool ctrl, bool shift)
{
    KtViewsInputRecord& record = KtViewsLastInput();
    record.ctrl = ctrl;
    record.shift = shift;
    if (in.message >= kWmMouseMove && in.message <= kWmMouseWheel) {
        record.primaryDown = (in.keys & kEvtKeyLeft) != 0;
        record.view = m_view.get();
        record.point = CPoint(in.x, in.y);
    }
}

void CMfcView::MouseInput(wxMouseEvent& event, unsigned message)
{
    KtViewInput in;
    in.message = message;
    in.x = event.GetX();
    in.y = event.GetY();
    in.keys = MouseKeys(event);
    RecordInput(in, event.ControlDown(), event.ShiftDown());
    if (HandleInput(in))
        event.Skip();
}

void CMfcView::OnMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    unsigned message = 0;
    if (type == wxEVT_MOTION)
        message = kWmMouseMove;
    else if (type == wxEVT_LEFT_DOWN)
        message = kWmLButtonDown;
    else if (type == wxEVT_LEFT_UP)
        message = kWmLButtonUp;
    else if (type == wxEVT_LEFT_DCLICK)
        message = kWmLButtonDblClk;
    else if (type == wxEVT_RIGHT_DOWN)
        message = kWmRButtonDown;
    else if (type == wxEVT_RIGHT_UP)
        message = kWmRButtonUp;
    else if (type == wxEVT_MIDDLE_DOWN)
        message = kWmMButtonDown;
    else if (type == wxEVT_MIDDLE_UP)
        message = kWmMButtonUp;
    else if (type == wxEVT_MIDDLE_DCLICK)
        message = kWmMButtonDblClk;
    if (message == 0) {
        event.Skip();
        return;
    }
    MouseInput(event, message);
}

void CMfcView::OnWheel(wxMouseEvent& event)
{
    KtViewInput in;
    in.message = kWmMouseWheel;
    in.x = event.GetX();
    in.y = event.GetY();
    in.keys = MouseKeys(event);
    RecordInput(in, event.ControlDown(), event.ShiftDown());
    const int rotation = std::clamp(event.GetWheelRotation(), -32768, 32767);
    CAD_ViewWheelRotate(m_view.get(), static_cast<short>(rotation), in.keys);
}

void CMfcView::KeyInput(wxKeyEvent& event, bool release)
{
    const unsigned vk = KtWxKeyToVk(event.GetKeyCode());
    if (vk == 0) {
        event.Skip();
        return;
    }
    KtViewInput in;
    // Alt combinations and F10 arrive as system keys.
    const bool system = event.AltDown() || (vk == kVkF10 && !event.ControlDown());
    in.message = release ? (system ? kWmSysKeyUp : kWmKeyUp) : (system ? kWmSysKeyDown : kWmKeyDown);
    in.key = vk;
    in.repeat = 1;
    in.keyFlags = KtWxKeyFlags(event.GetKeyCode(), event.AltDown(), release, !release && event.IsAutoRepeat());
    RecordInput(in, event.ControlDown(), event.ShiftDown());
    // Skipping a key-down lets the toolkit make the character event.
    if (HandleInput(in))
        event.Skip();
}

void CMfcView::OnChar(wxKeyEvent& event)
{
    KtViewInput in;
    in.message = kWmChar;
    const wxChar ch = event.GetUnicodeKey();
    in.key = ch != WXK_NONE ? unsigned(ch) : unsigned(event.GetKeyCode());
    in.repeat = 1;
    RecordInput(in, event.ControlDown(), event.ShiftDown());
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
    {
        KtDCHolder hold(m_dc.get());
        KtDwg* drawing = DrawingOf(m_document);
        KtDbList* main = drawing ? drawing->GetListMain() : nullptr;
        if (hold.Get() && main)
            for (KtDbEntity* entity : main->Entities())
                if (entity)
                    entity->Render(m_dc.get(), 0);
    }
    m_target = nullptr;
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    const uint8_t* rows = target->Data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rows + size_t(y) * size_t(target->Stride());
        for (int x = 0; x < width; ++x, out += 3) {
            // The image's pixels are 32-bit words 0xAARRGGBB.
            out[0] = src[4 * x + 2];
            out[1] = src[4 * x + 1];
            out[2] = src[4 * x + 0];
        }
    }
    m_viewFlags |= kViewFlagPainted;
    return image;
}

void CMfcView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxImage image = RenderImage();
    if (image.IsOk())
        dc.DrawBitmap(wxBitmap(image), 0, 0);
}

void CMfcView::OnSize(wxSizeEvent& event)
{
    // A 2D pane keeps showing its box across the new size.
    if (m_view && (m_viewFlags & kViewFlag2DSetUp)) {
        CRect client;
        GetClientRect(client);
        KtGeBox2d box = m_view->Box2d();
        if (client.right > 0 && client.bottom > 0)
            m_view->SetView2d(client, box, nullptr);
    }
    Refresh(false);
    event.Skip();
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

void CMfcView::PaneSendKey(unsigned vk, unsigned lParam)
{
    KtViewInput in;
    in.key = vk;
    in.repeat = 1;
    in.message = kWmKeyDown;
    in.keyFlags = lParam >> 16;
    HandleInput(in);
    in.message = kWmKeyUp;
    in.keyFlags = (lParam >> 16) | kKeyFlagRelease | kKeyFlagWasDown;
    HandleInput(in);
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
