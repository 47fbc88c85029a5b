/*
 * Puts a strip of text buttons on top of a control bar and posts the command of a clicked button
 * to the main frame. Create lays the strip out once into m_items, and both painting and hit
 * testing read those same rectangles, so a button is hit where it is drawn. The rectangles count
 * from the inside corner of the window; KtBar_MenuWnd converts the pointer's place before it asks
 * the bar.
 */
#include "core/bars/KtBar_Menu.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/bars/KtBarWx.h"

namespace {

constexpr int kMenuTextKind = 1;
constexpr int kMenuTextContext = 5;
constexpr unsigned kMenuTextBytes = 1024;

// The window of the menu bar: the bar's pane window with the menu line at
// the top of its client.
class KtBar_MenuWnd : public KtBarWnd {
public:
    KtBar_MenuWnd(KtBar_Menu& bar, wxWindow* parent, int id, bool visible)
        : KtBarWnd(bar, parent, id, visible), m_menu(bar)
    {
    }

protected:
    void PaintClient(wxDC& dc, const wxRect& inside) override { m_menu.PaintClient(dc, inside); }
    bool ClientMouse(wxMouseEvent& event) override
    {
        // The command runs on the release of the left button; presses and moves are reported as
        // not handled.
        if (!event.LeftUp())
            return false;
        const wxRect inside = InsideRect();
        // With the inside corner at 5, 4 a release at 25, 14 becomes 20, 10 in the coordinates of
        // the menu line.
        return m_menu.OnMenuClick(PfPoint{ event.GetX() - inside.x, event.GetY() - inside.y });
    }

private:
    KtBar_Menu& m_menu;
};

// A bar colour (red in the low byte) as the toolkit's.
wxColour ColourOf(PfColorRef c)
{
    return wxColour(PfRefRed(c), PfRefGreen(c), PfRefBlue(c));
}

} // namespace

const std::vector<int>& KtMenuBarCommands()
{
    static const std::vector<int> commands{ 327, 326, kMenuBarSeparator, 1710, 1711, 1712 };
    return commands;
}

KtBar_Menu::KtBar_Menu() : KtBar_Control("Menu", kMenuBarIndex)
{
    SetName("User Menu (No IDS yet)");
}

KtBar_Menu::~KtBar_Menu() = default;

int KtBar_Menu::Create(wxWindow* parent, uint32_t /*style*/, uint32_t /*dockStyle*/)
{
    const int dockBar = GetDockBarId();
    // The dock bar is corrected before the base makes the window, so that it agrees with the top
    // and bottom alignment passed below.
    if (dockBar != kBarDockTop && dockBar != kBarDockBottom)
        SetDockBarId(kBarDockTop);
    if (!KtBar_Control::Create(parent, kMenuBarStyle, kCbrsAlignTop | kCbrsAlignBottom))
        return 0;
    // Reached only with a window made; after a failure the line stays empty and CommandAt finds
    // nothing. Texts and widths are taken here once, so a later change of either needs the line
    // built again.
    BuildMenuLine();
    return 1;
}

KtBarSize KtBar_Menu::CalcDynamicLayout(int length, uint32_t mode)
{
    KtBarSize size = KtBar_Control::CalcDynamicLayout(length, mode);
    // The strip is added to whatever height the base works out for its controls: 40 becomes 64.
    size.cy += kMenuBarLineHeight;
    return size;
}

void KtBar_Menu::BuildMenuLine()
{
    m_items.clear();
    // Items follow each other without gaps. Texts 50 and 40 wide give buttons of 62 and 52 at x 0
    // and 62, a separator at 114 and the next button at 122.
    int x = 0;
    for (int command : KtMenuBarCommands()) {
        Item item;
        item.command = command;
        if (command == kMenuBarSeparator) {
            item.rect = PfRect{ x, 0, kMenuBarSeparatorWidth, kMenuBarLineHeight };
        } else {
            item.text = MenuText(command);
            const int width = TextWidth(item.text) + 2 * kMenuBarButtonPadding;
            item.rect = PfRect{ x, 0, width, kMenuBarLineHeight };
        }
        x += item.rect.width;
        m_items.push_back(std::move(item));
    }
}

int KtBar_Menu::CommandAt(PfPoint point) const
{
    for (const Item& item : m_items) {
        const PfRect& r = item.rect;
        // Right and bottom edges are excluded, so neighbours never share a point: with a first
        // button 62 wide, x 62 belongs to the second. A hit on a separator returns its command,
        // which is 0 and so the same as no hit.
        if (point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height)
            return item.command;
    }
    return 0;
}

bool KtBar_Menu::OnMenuClick(PfPoint point)
{
    const int command = CommandAt(point);
    if (command == 0)
        return false;
    RunCommand(command);
    return true;
}

std::string KtBar_Menu::MenuText(int command)
{
    KtApp* app = KtGetApp();
    char buffer[kMenuTextBytes] = {};
    std::string text;
    if (app && app->GetCommandString(command, kMenuTextKind, buffer, sizeof buffer, nullptr, kMenuTextContext) > 0)
        text = buffer;
    std::string shown;
    // "&Open\tCtrl+O" becomes "Open" and "A && B" becomes "A & B". Going byte by byte is sound for
    // UTF-8, where the bytes of a tab or an ampersand never occur inside a longer character.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t')
            break;
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                shown += text[++i];
            continue;
        }
        shown += text[i];
    }
    // A command without text shows its number, such as 1710, so its button can still be seen and
    // told from the others.
    return shown.empty() ? std::to_string(command) : shown;
}

int KtBar_Menu::TextWidth(const std::string& text) const
{
    // A memory context needs a bitmap before it can measure; one pixel is enough as nothing is
    // drawn. The font must be the one PaintClient sets, or the texts would not fit their buttons.
    wxMemoryDC dc;
    wxBitmap bitmap(1, 1);
    dc.SelectObject(bitmap);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return dc.GetTextExtent(wxString::FromUTF8(text)).GetWidth();
}

void KtBar_Menu::RunCommand(int command)
{
    if (KtApp* app = KtGetApp())
        app->PostCommand(command, 0, kPostToMainFrame);
}

void KtBar_Menu::PaintClient(wxDC& dc, const wxRect& inside)
{
    const wxColour face = ColourOf(KtAppBarMetrics().faceColor);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(inside.x, inside.y, inside.width + 1, inside.height);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT));
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    for (const Item& item : m_items) {
        const wxRect r(inside.x + item.rect.x, inside.y + item.rect.y, item.rect.width, item.rect.height);
        if (item.command == kMenuBarSeparator) {
            dc.SetPen(wxPen(shadow));
            // In a separator 8 wide and 24 high the line stands at x 4 and runs from y 3 to 21.
            dc.DrawLine(r.x + r.width / 2, r.y + 3, r.x + r.width / 2, r.y + r.height - 3);
            dc.SetPen(*wxTRANSPARENT_PEN);
            continue;
        }
        const wxString text = wxString::FromUTF8(item.text);
        const wxSize size = dc.GetTextExtent(text);
        // The text starts after the left padding counted in by BuildMenuLine and is centred in
        // height: 16 in a line of 24 leaves 4 above.
        dc.DrawText(text, r.x + kMenuBarButtonPadding, r.y + (r.height - size.GetHeight()) / 2);
    }
}

KtBarWindow* KtBar_Menu::MakeWindow(wxWindow* parent, uint32_t style, int id)
{
    // The toolkit's windows: the menu bar's own; a test's maker otherwise.
    if (KtGetBarWindowMaker() == &KtMakeBarWnd)
        return new KtBar_MenuWnd(*this, parent, id, (style & kBarWindowVisible) != 0);
    return KtBar_Control::MakeWindow(parent, style, id);
}
