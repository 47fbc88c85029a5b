/*
 * Builds the title, bar and message of a progress row as wx child windows and repaints them while
 * the operation keeps the event loop from running. KtProcessRows installs a maker that KtProcess
 * calls for its row, and hooks that turn the window bridge's begin, step and end into one
 * KtProcess of its own. Each change to a row ends in PaintNow, since no ordinary event handling
 * would show it. The destructor puts back the maker and hooks found at construction, so nested
 * objects must end in reverse order.
 */
#include "core/views/KtProcessWx.h"

#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <wx/weakref.h>

#include "core/dialogs/KtDlgWindow.h"

namespace {

wxColour Wx(PfColor c)
{
    return wxColour(c.R(), c.G(), c.B());
}

PfColor Pf(const wxColour& c)
{
    return PfColor::Rgb(c.Red(), c.Green(), c.Blue());
}

// The operation holds the event loop; the row's windows are drawn by
// handling the toolkit's own window events only, never the user's input.
void PaintNow(wxWindow* window)
{
    // With no active loop, only the window's own Update is left. Otherwise handlers of other
    // windows may run inside this call; input events stay queued.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI);
    if (window)
        window->Update();
}

// The bar of an animated row: it paints the newest frame it was given.
class AnimatedBar : public wxWindow {
public:
    AnimatedBar(wxWindow* parent, const wxPoint& pos)
        : wxWindow(parent, kProcessBarId, pos, wxSize(kProcessBarWidth, kProcessBarHeight), wxBORDER_NONE)
    {
        // Keeps wx from erasing the background before OnPaint, which would flicker with each
        // frame.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &AnimatedBar::OnPaint, this);
    }
    void ShowFrame(const KtProcessFrame& frame)
    {
        // Copied, because the caller's frame is gone by the time a later paint needs it.
        m_frame = frame;
        m_has = true;
        // This only marks the bar as stale; the Update in PaintNow does the drawing.
        Refresh(false);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        // wx requires a wxPaintDC in every paint handler, even one that draws little.
        wxPaintDC dc(this);
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        if (!m_has) {
            dc.SetBrush(wxBrush(face));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(GetClientRect());
            return;
        }
        // Without a pen the rectangles get no outline and cover exactly their from-to range.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(Wx(m_frame.face)));
        const int h = m_frame.bottom - m_frame.top;
        // For lines at x 1 to 4 in a bar of 114 pixels, this fills one column at 0 and the next
        // block 109 columns from 5.
        if (m_frame.leftFillTo > m_frame.leftFillFrom)
            dc.DrawRectangle(m_frame.leftFillFrom, m_frame.top, m_frame.leftFillTo - m_frame.leftFillFrom, h);
        if (m_frame.rightFillTo > m_frame.rightFillFrom)
            dc.DrawRectangle(m_frame.rightFillFrom, m_frame.top, m_frame.rightFillTo - m_frame.rightFillFrom, h);
        // Order matters: where the tail folds over itself two lines share an x, and DrawFrame
        // lists the one nearer the shadow colour last, so it stays on top.
        for (const KtProcessFrame::Line& line : m_frame.lines) {
            dc.SetPen(wxPen(Wx(line.colour)));
            dc.DrawLine(line.x, m_frame.top + 1, line.x, m_frame.bottom - 1);
        }
    }

    KtProcessFrame m_frame;
    bool m_has = false;
};

// The parent window owns the controls and may destroy them before the row ends, so they are held
// by weak references and tested before use.
class WxRow : public KtProcessRow {
public:
    WxRow(wxWindow* parent, bool inStatusBar, const KtProcessRequest& request, bool animated) :
        m_parent(parent), m_inStatusBar(inStatusBar)
    {
        // Text already in the status bar would show behind the row.
        if (auto* bar = wxDynamicCast(parent, wxStatusBar))
            bar->SetStatusText(wxString());
        wxRect rect = parent->GetClientRect();
        if (request.rect)
            rect = wxRect(request.rect->x, request.rect->y, request.rect->width, request.rect->height);
        else
            rect.x += 3, rect.width -= 3;
        const wxString title = wxString::FromUTF8(request.title);
        // An empty title is measured by sample letters to get a usable line height; its width is
        // passed on as 0.
        const wxSize text = parent->GetTextExtent(title.empty() ? wxString("Ag") : title);
        // GetMetric answers -1 where the platform has no such value, which would widen the
        // message.
        const int caption = std::max(0, wxSystemSettings::GetMetric(wxSYS_SMALLICON_X, parent));
        const KtProcessLayout row = KtProcessLayoutRow({rect.x, rect.y, rect.width, rect.height},
                                                       title.empty() ? 0 : text.x, text.y, caption);
        m_title = new wxStaticText(parent, kProcessTitleId, title, wxPoint(row.title.x, row.title.y),
                                   wxSize(row.title.width, row.title.height), wxST_NO_AUTORESIZE);
        // The text was measured in the parent's font, so the label must use it to fit.
        m_title->SetFont(parent->GetFont());
        // A row has either the animated bar or the gauge; SetPosition and ShowFrame each do
        // nothing when theirs is absent.
        if (animated)
            m_animated = new AnimatedBar(parent, wxPoint(row.bar.x, row.bar.y));
        else
            m_gauge = new wxGauge(parent, kProcessBarId, 100, wxPoint(row.bar.x, row.bar.y),
                                  wxSize(row.bar.width, row.bar.height));
        m_message = new wxStaticText(parent, kProcessMessageId, wxString::FromUTF8(request.message),
                                     wxPoint(row.message.x, row.message.y),
                                     wxSize(row.message.width, row.message.height),
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
        m_message->SetFont(parent->GetFont());
        // wx counts these calls, so each needs its wxEndBusyCursor, made in the destructor.
        wxBeginBusyCursor();
        // Shows the row at once, before the operation's first poll.
        PaintNow(parent);
    }
    ~WxRow() override
    {
        wxEndBusyCursor();
        if (m_message)
            m_message->Destroy();
        if (m_title)
            m_title->Destroy();
        if (m_gauge)
            m_gauge->Destroy();
        if (m_animated)
            m_animated->Destroy();
        // A null parent fails the cast, and a status bar passed in as an explicit parent keeps its
        // text.
        if (auto* bar = wxDynamicCast(m_parent.get(), wxStatusBar); bar && m_inStatusBar)
            bar->SetStatusText(wxString());
    }
    void SetMessage(const std::string& text) override
    {
        if (m_message) {
            m_message->SetLabel(wxString::FromUTF8(text));
            PaintNow(m_message);
        }
    }
    void SetPosition(int percent) override
    {
        // Repainting is costly in a tight loop: 10.1 and 10.9 percent both arrive as 10, and the
        // second draws nothing.
        if (m_gauge && m_gauge->GetValue() != percent) {
            m_gauge->SetValue(percent);
            PaintNow(m_gauge);
        }
    }
    void ShowFrame(const KtProcessFrame& frame) override
    {
        if (m_animated) {
            m_animated->ShowFrame(frame);
            PaintNow(m_animated);
        }
    }
    // In the bar's own coordinates, because the frames computed from it are painted by the bar
    // itself.
    PfRect BarClient() const override { return {0, 0, kProcessBarWidth, kProcessBarHeight}; }
    PfColor ButtonShadow() const override { return Pf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)); }
    PfColor ButtonFace() const override { return Pf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)); }

private:
    wxWeakRef<wxWindow> m_parent;
    bool m_inStatusBar = false;
    wxWeakRef<wxStaticText> m_title, m_message;
    wxWeakRef<wxGauge> m_gauge;
    wxWeakRef<AnimatedBar> m_animated;
};

} // namespace

KtProcessRows::KtProcessRows(std::function<wxFrame*()> mainFrame)
{
    // The function is copied into the maker, which asks for the frame at each row, so the frame
    // need not exist yet.
    m_before = KtProcess::SetRowMaker(
        [mainFrame](const KtProcessRequest& request) -> std::unique_ptr<KtProcessRow> {
            wxWindow* parent = KtWx(request.parent);
            bool inStatusBar = false;
            if (!parent) {
                wxFrame* frame = mainFrame ? mainFrame() : nullptr;
                parent = frame ? frame->GetStatusBar() : nullptr;
                inStatusBar = parent != nullptr;
            }
            // A null row is allowed: KtProcess then runs without a display and still answers
            // aborts.
            if (!parent)
                return nullptr;
            return std::make_unique<WxRow>(parent, inStatusBar, request, request.animate);
        });

    // The hooks capture this object and must be taken out before it goes.
    KtWxUi::ProgressHooks hooks;
    hooks.begin = [this](PfWindow* parent, const std::string& title, int64_t total) {
        m_bridge.reset(); // one at a time: the running one goes first
        m_total = total;
        m_bridge = std::make_unique<KtProcess>(title.c_str(), "", parent);
    };
    hooks.step = [this](int64_t done) {
        // A step outside begin and end lets the work continue.
        if (!m_bridge)
            return true;
        // Without a total the steps are percentages already.
        const double percent = m_total > 0 ? static_cast<double>(done) * 100.0 / static_cast<double>(m_total)
                                           : static_cast<double>(done);
        // The hook answers true to go on, SetProgress true to stop, hence the negation.
        return !m_bridge->SetProgress(percent);
    };
    hooks.end = [this] { m_bridge.reset(); };
    m_hooksBefore = KtWxUi::SetProgressHooks(std::move(hooks));
}

KtProcessRows::~KtProcessRows()
{
    // Hooks go first so that no new process can begin here, then the running one ends, and the
    // maker is restored last.
    KtWxUi::SetProgressHooks(std::move(m_hooksBefore));
    m_bridge.reset();
    KtProcess::SetRowMaker(std::move(m_before));
}
