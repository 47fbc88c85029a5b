#include "core/views/KtTipWx.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtCmd.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtHatchSample.h"
#include "core/views/CAD_Dge.h"
#include "core/views/KtFrameRules.h"
#include "core/views/KtViewsState.h"
#include "platform/PfDrawTarget.h"

namespace {

// The hatch's sample inside the tip's square (w x h pixels) on the window
// colour; an empty bitmap when there is nothing to show it with.
wxBitmap HatchSample(int row, int w, int h)
{
    if (w < 3 || h < 3)
        return {};
    auto target = PfDrawTarget::Image(w, h);
    if (!target)
        return {};
    const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    target->FillRect({0, 0, w, h}, PfRgb(back.Red(), back.Green(), back.Blue()));
    KtTblDrawHatchLines(*target, row, tagRECT{-1, -1, w + 1, h + 1}, false);
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = target->GetPixel(x, y);
            image.SetRGB(x, y, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
        }
    return wxBitmap(image);
}

} // namespace

namespace {

// The pointer is watched this often while a tip is up.
constexpr int kWatchInterval = 50;
// Where the application is asked whether a command can run: a command tip.
constexpr int kTipCommandSource = 5;

// Breaks text into lines no wider than width in dc's font: at spaces where
// it can, inside a word that is wider alone, at line breaks always.
std::vector<wxString> WrapLines(wxDC& dc, const wxString& text, int width)
{
    std::vector<wxString> lines;
    wxString line, word;
    auto fits = [&](const wxString& s) { return dc.GetTextExtent(s).x <= width; };
    auto flushWord = [&] {
        const wxString joined = line.empty() ? word : line + " " + word;
        if (fits(joined)) {
            line = joined;
        } else {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            // A word too wide for a line is cut by characters.
            wxString part;
            for (wxUniChar c : word) {
                if (!part.empty() && !fits(part + c)) {
                    lines.push_back(part);
                    part.clear();
                }
                part += c;
            }
            line = part;
        }
        word.clear();
    };
    for (wxUniChar c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty())
        flushWord();
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

class KtTipWindow : public wxPopupWindow {
public:
    explicit KtTipWindow(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE), m_timer(this)
    {
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &KtTipWindow::OnPaint, this);
        Bind(wxEVT_TIMER, &KtTipWindow::OnTimer, this);
    }
    ~KtTipWindow() override;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // window: the item of a window tip, watched while the tip is due or up.
    void Schedule(KtTipRequest request, wxWindow* window)
    {
        const KtCmd* active = KtViewsActiveCommand();
        const auto schedule = m_tip.Schedule(request, KtViews().appActive, active ? active->GetCommandID() : 0,
                                             KtIni::GetIndex(kToolTipDelay));
        // A refused request leaves the tip that is due or up as it is, with
        // the item it watches.
        if (!schedule)
            return;
        m_item = window;
        if (schedule->hideFirst)
            HideNow();
        m_timer.StartOnce(schedule->delayMs);
    }

    void HideTip()
    {
        m_timer.Stop();
        HideNow();
        m_tip.Hide();
    }

    bool Recheck()
    {
        if (!m_tip.IsShown())
            return false;
        Check();
        return true;
    }

    const KtTip& Tip() const { return m_tip; }
    const wxString& Text() const { return m_text; }

private:
    void OnTimer(wxTimerEvent&) { Check(); }

    void Check()
    {
        const KtTipRequest& r = m_tip.Request();
        // The request keeps the item's address only; whether the item still
        // lives the weak reference tells, and only a living item is asked.
        wxWindow* item = m_item.get();
        const bool itemShown = item && item == r.window && item->IsShownOnScreen();
        wxWindow* main = GetParent();
        const wxFrame* frame = wxDynamicCast(main, wxFrame);
        const bool mainShown = main && main->IsShown() && !(frame && frame->IsIconized());
        const wxPoint at = wxGetMousePosition();
        switch (m_tip.TimerCheck(itemShown, mainShown, {at.x, at.y})) {
        case KtTipCheck::Show:
            ShowNow();
            m_timer.Start(kWatchInterval);
            break;
        case KtTipCheck::Keep:
            if (!m_timer.IsRunning())
                m_timer.Start(kWatchInterval);
            break;
        case KtTipCheck::Hide:
            m_timer.Stop();
            HideNow();
            break;
        }
    }

    void ShowNow()
    {
        const KtTipRequest& r = m_tip.Request();
        m_text = wxString::FromUTF8(r.text);
        if (m_text.empty() && !r.text.empty())
            m_text = wxString::From8BitData(r.text.c_str()); // not UTF-8: shown byte by byte
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        m_lines = WrapLines(dc, m_text, kTipWrapWidth);
        int textW = 0;
        for (const wxString& line : m_lines)
            textW = std::max(textW, dc.GetTextExtent(line).x);
        m_lineHeight = dc.GetCharHeight();
        KtTipLayoutInput in;
        in.textWidth = textW;
        in.textHeight = m_lineHeight * static_cast<int>(m_lines.size());
        // A picture needs the image layer, which is not here: the tip
        // shows its text only. A hatch tip shows its framed square.
        in.hatch = r.hatchRow != kTipNoHatch;
        in.trigger = r.trigger;
        const PfPoint corner = KtTipCorner(r.trigger);
        int index = wxDisplay::GetFromPoint(wxPoint(corner.x, corner.y));
        const wxRect mon = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
        in.monitor = {mon.x, mon.y, mon.width, mon.height};
        const KtTipLayoutResult layout = KtTipLayout(in);
        m_pictureSide = layout.pictureSide;
        m_hatchRow = r.hatchRow;
        m_tip.Shown(layout.rect);
        // A command's line is asked for as the tip shows: whether it can run
        // may have changed since the pointer came.
        std::string status = r.statusText;
        if (r.kind == KtTipKind::Command)
            if (KtApp* app = KtGetApp())
                status = KtMenuSelectStatus(*app, r.item, kTipCommandSource);
        if (!status.empty())
            CAD_DgeSetStatus(status, 0);
        SetSize(layout.rect.x, layout.rect.y, layout.rect.width, layout.rect.height);
        Show();
        Refresh();
    }

    void HideNow()
    {
        const bool was = IsShown();
        Hide();
        m_text.clear();
        m_lines.clear();
        if (was)
            if (KtCmd* command = KtViewsActiveCommand())
                command->ShowMsg();
    }

    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)));
        dc.DrawLine(0, 0, size.x, 0);
        dc.DrawLine(0, 0, 0, size.y);
        if (m_pictureSide > 0) {
            // The hatch sample's square: the window colour in a black frame.
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawRectangle(1, 1, m_pictureSide, std::max(0, m_pictureSide - 2));
            if (m_hatchRow != kTipNoHatch) {
                const wxBitmap sample = HatchSample(m_hatchRow, m_pictureSide - 2, m_pictureSide - 4);
                if (sample.IsOk())
                    dc.DrawBitmap(sample, 2, 2);
            }
        }
        dc.SetFont(GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        int y = 2;
        for (const wxString& line : m_lines) {
            dc.DrawText(line, 4 + m_pictureSide, y);
            y += m_lineHeight;
        }
    }

    wxWeakRef<wxWindow> m_item; // the control of a window tip while it lives
    KtTip m_tip;
    wxTimer m_timer;
    wxString m_text;
    std::vector<wxString> m_lines;
    int m_lineHeight = 0;
    int m_pictureSide = 0;
    int m_hatchRow = kTipNoHatch;
};

namespace {
KtTipWindow* g_tipWindow = nullptr;

PfRect ScreenRect(wxWindow* window)
{
    const wxRect r = window->GetScreenRect();
    return {r.x, r.y, r.width, r.height};
}

void Schedule(KtTipRequest request, wxWindow* window = nullptr)
{
    if (!g_tipWindow)
        return;
    g_tipWindow->Schedule(std::move(request), window);
}

KtTipRequest TextRequest(void* owner, const char* text, const char* statusText, const PfRect* rect)
{
    KtTipRequest r;
    r.kind = KtTipKind::Text;
    r.owner = owner;
    r.text = text ? text : "";
    r.statusText = statusText ? statusText : "";
    if (rect)
        r.trigger = *rect;
    return r;
}

} // namespace

KtTipWindow::~KtTipWindow()
{
    if (g_tipWindow == this)
        g_tipWindow = nullptr;
}

KtTipWindow* KtTheTipWindow()
{
    return g_tipWindow;
}

KtTipWindow* KtCreateTipWindow(wxWindow* mainFrame)
{
    if (!g_tipWindow)
        g_tipWindow = new KtTipWindow(mainFrame);
    return g_tipWindow;
}

void KtHideTip(unsigned /*how*/)
{
    if (g_tipWindow)
        g_tipWindow->HideTip();
}

void CAD_ShowWindowTip(void* owner, wxWindow* window, const PfRect* rect, const char* text)
{
    if (!window)
        return;
    KtTipRequest r;
    r.kind = KtTipKind::Window;
    r.owner = owner;
    r.window = window;
    r.item = window->GetId();
    r.windowVisible = window->IsShownOnScreen();
    r.trigger = rect ? *rect : ScreenRect(window);
    // Controls have no tip text of their own yet: no text, no tip.
    r.text = text ? text : "";
    if (r.text.empty())
        return;
    Schedule(std::move(r), window);
}

void CAD_ShowCommandTip(void* owner, int commandId, const PfRect* rect)
{
    KtApp* app = KtGetApp();
    if (!app)
        return;
    std::vector<char> text(4096, '\0');
    app->GetCommandString(commandId, 3, text.data(), static_cast<unsigned>(text.size()), nullptr, 0);
    KtTipRequest r = TextRequest(owner, text.data(), nullptr, rect);
    r.kind = KtTipKind::Command;
    r.item = commandId;
    if (r.text.empty())
        return;
    Schedule(std::move(r));
}

void CAD_ShowTextTip(void* owner, const char* text, const char* statusText, const PfRect* rect)
{
    Schedule(TextRequest(owner, text, statusText, rect));
}

void CAD_ShowHatchTip(void* owner, int hatchEntry, const char* text, const char* statusText, const PfRect* rect)
{
    KtTipRequest r = TextRequest(owner, text, statusText, rect);
    r.hatchRow = hatchEntry;
    Schedule(std::move(r));
}

void CAD_ShowPictureTip(void* owner, const char* pictureFile, int value, const char* text, const char* statusText,
                        const PfRect* rect)
{
    KtTipRequest r = TextRequest(owner, text, statusText, rect);
    r.pictureFile = pictureFile ? pictureFile : "";
    r.value = value;
    Schedule(std::move(r));
}

bool CAD_TipOverlaps(wxWindow* window, PfRect* clientRect)
{
    if (!window || !clientRect)
        return false;
    const wxPoint origin = window->ClientToScreen(wxPoint(clientRect->x, clientRect->y));
    clientRect->x = origin.x;
    clientRect->y = origin.y;
    return g_tipWindow && g_tipWindow->Tip().Overlaps(*clientRect);
}

bool CAD_TipRecheck()
{
    return g_tipWindow && g_tipWindow->Recheck();
}

KtTipState KtTipShownState()
{
    KtTipState state;
    if (g_tipWindow && g_tipWindow->Tip().IsShown() && g_tipWindow->IsShown()) {
        state.shown = true;
        state.rect = g_tipWindow->Tip().TipRect();
        state.text = g_tipWindow->Text().utf8_string();
    }
    return state;
}
