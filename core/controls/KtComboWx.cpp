/*
 * Shows a KtCombo in a wxWidgets popup and feeds it the mouse, the wheel and timer ticks.
 * KtComboInstallWx hands the one WxToolkit to KtComboInstall; its CreateWindow makes a
 * ComboWindow, which drives a KtComboFrame popup. Painting runs in two passes: frame, rows and
 * scroll bar go into a pixel buffer, then the texts gathered in g_text are drawn over it with wx
 * fonts. Keys arrive through KtComboForwardKey instead of the popup. The popup can outlive its
 * ComboWindow, so it is cut off from the list before it is destroyed.
 */
#include "core/controls/KtComboWx.h"

#include <wx/app.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/controls/KtCombo.h"
#include "core/entities/KtCtlData.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

wxColour ToWx(PfColorRef c)
{
    return wxColour(PfRefRed(c), PfRefGreen(c), PfRefBlue(c));
}

// Both WxMeasure and OnPaint take their font here, so the measured widths match the drawn texts.
// Change the font in one place only.
wxFont BarFont(bool bold)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (bold)
        font.MakeBold();
    return font;
}

class WxMeasure : public KtTblTextMeasure {
public:
    explicit WxMeasure(bool bold) : m_bold(bold) {}
    void Measure(const std::string& text, int* width, int* height) override
    {
        wxScreenDC dc;
        dc.SetFont(BarFont(m_bold));
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString::FromUTF8(text), &w, &h);
        *width = w;
        *height = h;
    }

private:
    bool m_bold;
};

// Texts are drawn with the toolkit's fonts after the table has painted the
// pixels: the painter keeps them until the picture is on the screen.
KtTblRecordedText g_text;

// Skips empty and negative sizes, which the edge code produces in a tiny frame: w = 2 makes w - 3
// = -1.
void Line(PfDrawTarget& dc, int x, int y, int w, int h, int colour)
{
    if (w > 0 && h > 0)
        dc.FillRect({x, y, w, h}, KtGetSysColor(colour));
}

class KtComboFrame;

// The list's handle on its popup. Destroying it ends the popup too, though wx may delete the popup
// window itself later.
class ComboWindow : public KtComboWindow {
public:
    ComboWindow(KtCombo& combo, const tagRECT& frame, bool flat);
    ~ComboWindow() override;
    void Show() override;
    void Hide() override;
    void Invalidate() override;
    void CaptureMouse(bool on) override;
    void StartScrollTimer(int direction, int intervalMs) override;
    void StopScrollTimers() override;
    bool PrimaryButtonDown() override { return wxGetMouseState().LeftIsDown(); }

private:
    KtComboFrame* m_popup;
};

class KtComboFrame : public wxPopupWindow {
public:
    KtComboFrame(wxWindow* parent, KtCombo& combo, bool flat)
        : wxPopupWindow(parent, wxBORDER_NONE), m_combo(&combo), m_flat(flat), m_timer(this), m_releaseWatch(this)
    {
        // Tells wx not to erase the background, so OnPaint has to cover the whole client area;
        // PaintFrame's first fill does so.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        // The harness and the tests find the list by this title.
        SetLabel("KtComboParent");
        Bind(wxEVT_PAINT, &KtComboFrame::OnPaint, this);
        Bind(wxEVT_MOTION, &KtComboFrame::OnMotion, this);
        Bind(wxEVT_LEFT_DOWN, &KtComboFrame::OnDown, this);
        // wx reports the second of two quick presses as a double click instead of a press; without
        // this binding the list would miss it.
        Bind(wxEVT_LEFT_DCLICK, &KtComboFrame::OnDown, this);
        Bind(wxEVT_LEFT_UP, &KtComboFrame::OnUp, this);
        Bind(wxEVT_MOUSEWHEEL, &KtComboFrame::OnWheel, this);
        Bind(wxEVT_MOUSE_CAPTURE_LOST, &KtComboFrame::OnLost, this);
        // Both timers send the same event type to this window; their ids keep scrolling and the
        // release watch apart.
        Bind(wxEVT_TIMER, &KtComboFrame::OnTimer, this, m_timer.GetId());
        Bind(wxEVT_TIMER, &KtComboFrame::OnReleaseWatch, this, m_releaseWatch.GetId());
    }
    bool AcceptsFocus() const override { return false; }
    // Cuts the popup off from the list. Events still on their way find m_combo null and do
    // nothing, so each handler must test it first.
    void Detach()
    {
        m_combo = nullptr;
        m_timer.Stop();
        m_releaseWatch.Stop();
        if (HasCapture())
            ReleaseMouse();
    }
    // The list takes the mouse. A list already off the screen (a row chosen
    // by the press, the button still down) cannot: the toolkit grabs the
    // pointer only for a window on the screen, and would keep a grab it
    // refused as held. That list watches the button instead and takes its
    // release as its own.
    void Capture(bool on)
    {
        if (!on) {
            m_releaseWatch.Stop();
            // wx stacks captures and asserts on a release without one, hence the HasCapture tests
            // here and before CaptureMouse.
            if (HasCapture())
                ReleaseMouse();
        } else if (!IsShown()) {
            m_releaseWatch.Start(kReleaseWatchMs);
        } else if (!HasCapture()) {
            CaptureMouse();
        }
    }
    // One timer serves both directions: a new start replaces the direction and the interval. The
    // lower bound of 1 keeps out zero and -1, which wxTimer takes as "reuse the last interval".
    void StartTimer(int direction, int ms)
    {
        m_direction = direction;
        m_timer.Start(std::max(1, ms));
    }
    void StopTimer() { m_timer.Stop(); }

private:
    // Where the pointer is on the screen. While the popup holds the pointer
    // the toolkit gives some events in the screen's coordinates and others
    // in the popup's, so the pointer is asked for instead.
    static wxPoint Screen(const wxMouseEvent&) { return wxGetMousePosition(); }
    void OnMotion(wxMouseEvent& event)
    {
        if (!m_combo)
            return;
        // The event supplies only the button state; the position is the pointer's current one, in
        // screen coordinates.
        const wxPoint p = Screen(event);
        m_combo->OnMouseMove(p.x, p.y, event.LeftIsDown());
    }
    void OnDown(wxMouseEvent& event)
    {
        if (!m_combo)
            return;
        const wxPoint p = Screen(event);
        m_combo->OnButtonDown(p.x, p.y);
    }
    void OnUp(wxMouseEvent& event)
    {
        if (!m_combo)
            return;
        const wxPoint p = Screen(event);
        m_combo->OnButtonUp(p.x, p.y);
    }
    void OnWheel(wxMouseEvent& event)
    {
        if (!m_combo || event.GetWheelRotation() == 0)
            return;
        // Reduces any rotation to one step by its sign: 120 and 30 both give 1, -120 gives -1.
        m_combo->OnWheel(event.GetWheelRotation() > 0 ? 1 : -1);
    }
    // wx requires a window that captures the mouse to handle the loss of the capture. The capture
    // is already gone here, so nothing is released.
    void OnLost(wxMouseCaptureLostEvent&)
    {
        if (m_combo)
            m_combo->OnCaptureLost();
    }
    void OnTimer(wxTimerEvent&)
    {
        if (m_combo)
            m_combo->OnTimer(m_direction);
    }
    void OnReleaseWatch(wxTimerEvent&)
    {
        if (!m_combo || wxGetMouseState().LeftIsDown())
            return;
        // Stopped before the call is queued, so that one release is reported once and not again by
        // the next tick.
        m_releaseWatch.Stop();
        // The release may end the list, which destroys this window: not
        // inside its own timer's tick.
        CallAfter([this] {
            // Tested again because the list may have been detached between the tick and this
            // deferred call.
            if (!m_combo)
                return;
            const wxPoint p = wxGetMousePosition();
            m_combo->OnButtonUp(p.x, p.y);
        });
    }
    void OnPaint(wxPaintEvent&);
    void PaintFrame(PfDrawTarget& dc, int w, int h) const;
    void PaintScrollBar(PfDrawTarget& dc) const;

    // How often a list off the screen looks whether the button is up.
    static constexpr int kReleaseWatchMs = 20;

    // Not owned; null once Detach has run.
    KtCombo* m_combo;
    bool m_flat;
    wxTimer m_timer;
    wxTimer m_releaseWatch;
    int m_direction = 0;
};

void KtComboFrame::PaintFrame(PfDrawTarget& dc, int w, int h) const
{
    if (m_flat) {
        dc.FillRect({0, 0, w, h}, KtGetSysColor(kSysColorMenu));
        const PfColorRef a = KtGetSysColor(kSysColorBtnShadow);
        const PfColorRef b = KtGetSysColor(kSysColor3DDkShadow);
        // The border is the channel-wise mean of the two shadow colours: 160 and 105 give 132. The
        // sums are ints, so 200 + 100 does not wrap before it is halved.
        const PfColorRef mix = PfRgb(uint8_t((PfRefRed(a) + PfRefRed(b)) / 2), uint8_t((PfRefGreen(a) + PfRefGreen(b)) / 2),
            uint8_t((PfRefBlue(a) + PfRefBlue(b)) / 2));
        dc.FillRect({0, 0, w, 1}, mix);
        dc.FillRect({0, h - 1, w, 1}, mix);
        dc.FillRect({0, 0, 1, h}, mix);
        dc.FillRect({w - 1, 0, 1, h}, mix);
        return;
    }
    dc.FillRect({0, 0, w, h}, KtGetSysColor(kSysColorBtnFace));
    // The raised edge: light and highlight above and left, dark shadow and
    // shadow below and right.
    Line(dc, 0, 0, w - 1, 1, kSysColor3DLight);
    Line(dc, 0, 0, 1, h - 1, kSysColor3DLight);
    Line(dc, 0, h - 1, w, 1, kSysColor3DDkShadow);
    Line(dc, w - 1, 0, 1, h, kSysColor3DDkShadow);
    // The inner ring stops one pixel short of the shadow drawn below: with w = 10 the highlight
    // covers columns 1 to 7, the shadow column 8 and the dark shadow column 9.
    Line(dc, 1, 1, w - 3, 1, kSysColorBtnHighlight);
    Line(dc, 1, 1, 1, h - 3, kSysColorBtnHighlight);
    Line(dc, 1, h - 2, w - 2, 1, kSysColorBtnShadow);
    Line(dc, w - 2, 1, 1, h - 2, kSysColorBtnShadow);
}

// Only draws the bar, over the right end of the list's rectangle, so it has to come after the
// rows.
void KtComboFrame::PaintScrollBar(PfDrawTarget& dc) const
{
    if (!m_combo || !m_combo->HasScrollBar())
        return;
    const tagRECT& list = m_combo->ListRect();
    const int height = list.bottom - list.top;
    const int width = std::min<int>(list.right - list.left, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
    const int x = list.right - width;
    dc.FillRect({x, list.top, width, height}, KtGetSysColor(kSysColorScrollbar));
    const int count = std::max(1, m_combo->ItemCount());
    const int whole = std::max(1, height / m_combo->RowHeight());
    // Position and length are shares of the bar's height. With height 200, rows of 20, 40 items
    // and top index 10, whole is 10 and both top and thumb are 50. The products are 64-bit so that
    // long lists do not overflow.
    const int top = int(int64_t{m_combo->TopIndex()} * height / count);
    const int thumb = int(std::max<int64_t>(8, int64_t{whole} * height / count));
    // The thumb is at least 8 pixels long but is cut at the bar's end: with 1000 items and top
    // index 990 in that same bar, top is 198 and only 2 pixels remain.
    dc.FillRect({x + 1, list.top + top, width - 2, std::min(thumb, height - top)}, KtGetSysColor(kSysColorBtnShadow));
}

void KtComboFrame::OnPaint(wxPaintEvent&)
{
    // Made before the early returns because wx expects a wxPaintDC in each paint handler, even one
    // that draws nothing.
    wxPaintDC paint(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(size.x, size.y);
    if (!target)
        return;
    PaintFrame(*target, size.x, size.y);
    if (m_combo) {
        const tagRECT& list = m_combo->ListRect();
        target->FillRect({list.left, list.top, list.right - list.left, list.bottom - list.top},
            KtGetSysColor(kSysColorMenu));
        m_combo->Paint(*target);
        PaintScrollBar(*target);
    }
    // Taken only after the list has painted, since painting is what records the texts.
    std::vector<KtTblRecordedText::Line> lines = g_text.Take();
    wxImage image(size.x, size.y);
    unsigned char* out = image.GetData();
    const uint8_t* data = target->Data();
    const int stride = target->Stride();
    for (int y = 0; y < size.y && data; ++y) {
        // Rows are found by the stride, which may exceed 4 * width. Each pixel holds blue, green,
        // red and a fourth byte; wxImage wants red, green, blue, so the order is turned and the
        // fourth byte dropped.
        const uint8_t* row = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < size.x; ++x) {
            *out++ = row[4 * x + 2];
            *out++ = row[4 * x + 1];
            *out++ = row[4 * x];
        }
    }
    wxBitmap bitmap(image);
    {
        // The inner block ends the memory DC before the bitmap is drawn below: wx does not allow
        // drawing a bitmap that is still selected into a DC.
        wxMemoryDC memory(bitmap);
        memory.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (const KtTblRecordedText::Line& line : lines) {
            memory.SetFont(BarFont(line.bold));
            memory.SetTextForeground(ToWx(line.colour));
            const wxRect rect(line.rect.left, line.rect.top, line.rect.right - line.rect.left,
                line.rect.bottom - line.rect.top);
            if (rect.width <= 0 || rect.height <= 0)
                continue;
            wxString text = wxString::FromUTF8(line.text);
            // Cut with an ellipsis to the room the row leaves.
            wxDCClipper clip(memory, rect);
            if (memory.GetTextExtent(text).x > rect.width)
                text = wxControl::Ellipsize(text, memory, wxELLIPSIZE_END, rect.width);
            // Measured again after the cut, then centred: a text 14 high in a row of 20 starts 3
            // pixels down. A taller text starts above the row and the clipper trims it.
            const int h = memory.GetTextExtent(text).y;
            memory.DrawText(text, rect.x, rect.y + (rect.height - h) / 2);
        }
    }
    paint.DrawBitmap(bitmap, 0, 0);
}

ComboWindow::ComboWindow(KtCombo& combo, const tagRECT& frame, bool flat)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    m_popup = new KtComboFrame(parent, combo, flat);
    // The frame is in screen coordinates with exclusive right and bottom edges, so the differences
    // are the size.
    m_popup->SetSize(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

ComboWindow::~ComboWindow()
{
    // Detach comes first: hiding and destroying can still cause events, and the list may be going
    // away itself.
    m_popup->Detach();
    m_popup->Hide();
    m_popup->Destroy();
}

void ComboWindow::Show()
{
    m_popup->Show();
}

void ComboWindow::Hide()
{
    if (m_popup->IsShown())
        m_popup->Hide();
}

void ComboWindow::Invalidate()
{
    // Queues a repaint without erasing; OnPaint redraws everything anyway.
    m_popup->Refresh(false);
}

void ComboWindow::CaptureMouse(bool on)
{
    m_popup->Capture(on);
}

void ComboWindow::StartScrollTimer(int direction, int intervalMs)
{
    m_popup->StartTimer(direction, intervalMs);
}

void ComboWindow::StopScrollTimers()
{
    m_popup->StopTimer();
}

class WxToolkit : public KtComboToolkit {
public:
    KtTblTextMeasure& BarFont(bool bold) override { return bold ? m_bold : m_plain; }
    KtTblTextPainter* TextPainter() override { return &g_text; }
    // The handle must be a wxWindow. On null the answer is false and rect keeps its old value.
    bool WindowRect(void* window, tagRECT& rect) override
    {
        auto* w = static_cast<wxWindow*>(window);
        if (!w)
            return false;
        const wxRect r = w->GetScreenRect();
        rect = {r.x, r.y, r.x + r.width, r.y + r.height};
        return true;
    }
    tagRECT MonitorRect(int x, int y) override
    {
        int index = wxDisplay::GetFromPoint(wxPoint(x, y));
        // A point off every monitor falls back to the first display, so the caller still gets a
        // rectangle to place the list in.
        if (index == wxNOT_FOUND)
            index = 0;
        const wxRect r = wxDisplay(static_cast<unsigned>(index)).GetGeometry();
        return {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    // GetMetric answers -1 where the platform has no such value; the caller then gets 1.
    int ScrollBarWidth() override { return std::max(1, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X)); }
    void UpdateMainWindow() override
    {
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
            top->Update();
    }
    void ShowTip(const std::string& text, const tagRECT& rect) override
    {
        // The tip hooks are fetched on each call, so later changes take effect; an unset hook
        // means no tip.
        if (const KtComboTips tips = KtComboGetTips(); tips.show)
            tips.show(text, rect);
    }
    void HideTip() override
    {
        if (const KtComboTips tips = KtComboGetTips(); tips.hide)
            tips.hide();
    }
    std::unique_ptr<KtComboWindow> CreateWindow(KtCombo& combo, const tagRECT& frame, const tagRECT&,
        bool flatMenus) override
    {
        return std::make_unique<ComboWindow>(combo, frame, flatMenus);
    }

private:
    WxMeasure m_plain{false};
    WxMeasure m_bold{true};
};

// Turns a wx key into the list's code, with keypad keys folded onto the main ones. Other keys give
// their Unicode character, and those without one, such as F5, give 0.
int ComboKey(const wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return kComboKeyReturn;
    case WXK_ESCAPE:
        return kComboKeyEscape;
    case WXK_SPACE:
        return kComboKeySpace;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return kComboKeyUp;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return kComboKeyDown;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return kComboKeyPageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return kComboKeyPageDown;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return kComboKeyHome;
    case WXK_END:
    case WXK_NUMPAD_END:
        return kComboKeyEnd;
    default:
        break;
    }
    const wxChar32 ch = event.GetUnicodeKey();
    return ch != WXK_NONE ? static_cast<int>(ch) : 0;
}

} // namespace

KtComboToolkit& KtComboWxToolkit()
{
    // Built on the first call and kept until the program ends, so the pointer given to
    // KtComboInstall stays valid.
    static WxToolkit toolkit;
    return toolkit;
}

void KtComboInstallWx()
{
    KtComboInstall(&KtComboWxToolkit());
}

bool KtComboForwardKey(KtCtl& owner, wxKeyEvent& event, bool down)
{
    KtCombo* list = owner.GetDropList();
    if (!list)
        return false;
    const int key = ComboKey(event);
    // A key without a code is still reported as handled: while the list is open the owner control
    // gets no keys of its own.
    if (key == 0)
        return true;
    if (down)
        list->OnKeyDown(key);
    else
        list->OnKeyUp(key);
    return true;
}
