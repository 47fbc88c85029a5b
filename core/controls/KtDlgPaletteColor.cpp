/*
 * Builds, paints and runs a borderless pop-up from which one colour is picked by a click or with
 * the keys. The event handlers pass what happens to m_state, which decides what is hot, what is
 * chosen and whether the dialog ends; the dialog then follows with labels, repainting and focus.
 * Once it is on the screen the dialog captures the mouse, so ControlAt has to work out which
 * control lies under the pointer. Endings that m_state reports go through Finish, which acts once
 * and gives the mouse back before closing. Swatch colours come from the active drawing's table
 * through StandsFor and RgbOf.
 */
#include "core/controls/KtDlgPaletteColor.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtAppResources.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtColor.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/KtSysColors.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The colour index of swatch 5000 + n in AutoCAD mode.
int AcadToColor(int aci)
{
    // Wraps the lookup in the one-argument form that KtPaletteSwatchColor takes.
    return CAD_AcadIndexToColor(nullptr, aci);
}

// PfColorRef keeps red in the low byte, then green, then blue: 0x0000FF becomes wxColour(255, 0,
// 0).
wxColour Wx(PfColorRef c)
{
    return wxColour(uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF));
}

// The place of control id in the dialog's pixels, inside an edge of edge
// pixels.
wxRect PixelsOf(wxWindow* dialog, int id, int edge)
{
    KtDlgUnits du;
    // A control without a place gets an empty rectangle.
    if (!KtPaletteControlPlace(id, &du))
        return {};
    const wxPoint origin = dialog->ConvertDialogToPixels(wxPoint(du.x, du.y));
    // Both corners are converted and the size is their difference. Controls that touch in dialog
    // units then touch in pixels too, where a width converted on its own could round differently.
    // The edge moves the position but not the size.
    const wxPoint far = dialog->ConvertDialogToPixels(wxPoint(du.x + du.cx, du.y + du.cy));
    return wxRect(origin + wxPoint(edge, edge), wxSize(far.x - origin.x, far.y - origin.y));
}

// A raised edge two pixels wide around size, as a window's frame draws it:
// light and highlight at the top and left, dark shadow and shadow at the
// bottom and right.
void DrawRaisedEdge(wxDC& dc, const wxSize& size)
{
    // Each ring is one pixel wide and lies inside the one before. In a window 100 pixels wide the
    // outer ring spans 0 to 99 and the inner one 1 to 98.
    const struct {
        int inset;
        KtSysColor topLeft, bottomRight;
    } rings[] = {{0, kSysColor3DLight, kSysColor3DDkShadow}, {1, kSysColorBtnHighlight, kSysColorBtnShadow}};
    // Filled one-pixel bars cover whole pixels, where a line would be
    // smoothed over two.
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const auto& ring : rings) {
        const int l = ring.inset, t = ring.inset, w = size.x - 2 * ring.inset, h = size.y - 2 * ring.inset;
        // A window too small for a ring has no room for the next one either.
        if (w <= 0 || h <= 0)
            return;
        dc.SetBrush(wxBrush(Wx(KtGetSysColor(ring.topLeft))));
        dc.DrawRectangle(l, t, w, 1);
        dc.DrawRectangle(l, t, 1, h);
        // The dark bars come second and so take the two corners they share with the light bars,
        // bottom left and top right.
        dc.SetBrush(wxBrush(Wx(KtGetSysColor(ring.bottomRight))));
        dc.DrawRectangle(l, t + h - 1, w, 1);
        dc.DrawRectangle(l + w - 1, t, 1, h);
    }
}

// The bars' face and shadow colours once the application has made them; the
// desktop's button colours for a dialog opened before.
bool BarColoursMade()
{
    // Both colours at 0 count as not made yet; one of them set is enough.
    const KtBarMetrics& bars = KtAppBarMetrics();
    return bars.faceColor != 0 || bars.shadowColor != 0;
}

PfColorRef BarFace()
{
    return BarColoursMade() ? KtAppBarMetrics().faceColor : KtGetSysColor(kSysColorBtnFace);
}

PfColorRef BarShadow()
{
    return BarColoursMade() ? KtAppBarMetrics().shadowColor : KtGetSysColor(kSysColorBtnShadow);
}

bool IsSwatch(int id)
{
    return id >= kPaletteSwatchFirst && id <= kPaletteSwatchLast;
}

// An owner-drawn window of the dialog: a swatch or a colour static.
class PaletteCell : public wxWindow {
public:
    PaletteCell(wxWindow* parent, int id, const wxRect& rect, KtDlg_AcadPaletteColor& owner)
        : wxWindow(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
          m_owner(owner)
    {
        // The toolkit then leaves the background alone before a paint event, which avoids flicker
        // but means that the paint code has to cover the whole cell itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &PaletteCell::OnPaint, this);
    }
    // Swatches are buttons and take the focus; the colour statics do not.
    bool AcceptsFocus() const override { return IsSwatch(GetId()); }
    // MoveFocus picks its stops by this answer, so the arrow keys and Tab pass over the colour
    // statics.
    bool AcceptsFocusFromKeyboard() const override { return IsSwatch(GetId()); }

private:
    void OnPaint(wxPaintEvent&)
    {
        // Made before the test below because a paint handler must create its wxPaintDC even when
        // it draws nothing; otherwise the area can stay marked as needing paint.
        wxPaintDC dc(this);
        if (m_owner.Pressed())
            return;
        const wxSize size = GetClientSize();
        if (IsSwatch(GetId()))
            m_owner.PaintSwatch(dc, GetId(), size.x, size.y);
        else
            m_owner.PaintColorStatic(dc, GetId(), size.x, size.y);
    }
    // The cell is a child window of the owner's dialog and uses this reference for each paint, so
    // the owner must outlive the window.
    KtDlg_AcadPaletteColor& m_owner;
};

} // namespace

// The two lambdas read m_table and m_acadMode when they are called, not now. Both members must
// stay declared before m_state: they then already hold their defaults while m_state is built, and
// the body fills in the drawing's values afterwards.
KtDlg_AcadPaletteColor::KtDlg_AcadPaletteColor(int dialogId, PfWindow* parent, const tagRECT& anchor, int start,
    bool byLayer, bool bySymbol, bool windowColors, uint32_t flags)
    : KtDlg(dialogId, parent, flags), m_anchor(anchor), m_byLayer(byLayer), m_bySymbol(bySymbol),
      m_windowColors(windowColors),
      m_state(start, byLayer, bySymbol, [this](int id) { return StandsFor(id); },
          [this](int color) { return KtPaletteSwatchOf(color, m_acadMode, CAD_ColorToAcadIndex); })
{
    KtTblDrawing* drawing = KtTblDrawing::Active();
    // Without tables, or with a table of another type, m_table stays null. RgbOf then answers
    // kColorNone for every colour.
    if (KtTables* tables = KtTables::Active())
        m_table = dynamic_cast<KtTbl_COLOR*>(tables->GetTablePtr(kTblIdColors, drawing));
    if (KtTbl_PALETTE* palette = KtTblPaletteOf(drawing))
        m_acadMode = palette->IsACADPalette() != 0;
}

KtDlg_AcadPaletteColor::~KtDlg_AcadPaletteColor() = default;

// Looked up afresh on each call, with the current layer passed along for colours that depend on
// it. Without an active drawing kidNotInTable takes the layer's place.
PfColorRef KtDlg_AcadPaletteColor::RgbOf(int color) const
{
    if (!m_table)
        return kColorNone;
    KtTblDrawing* drawing = KtTblDrawing::Active();
    return m_table->GetRGB(color, nullptr, drawing ? drawing->CurrentLayer() : Hv::kidNotInTable);
}

// PaintSwatch and m_state both ask here, so what a swatch shows and what a click on it picks
// agree. The RGB test is for table indexes, from 0 up; negative values pass through unchanged.
int KtDlg_AcadPaletteColor::StandsFor(int id) const
{
    const int color = KtPaletteSwatchColor(id, m_acadMode, AcadToColor);
    if (color == kPaletteNoColor)
        return color;
    // A palette entry without a colour stands for none.
    if (color >= 0 && RgbOf(color) == kColorNone)
        return kPaletteNoColor;
    return color;
}

PfColorRef KtDlg_AcadPaletteColor::Background() const
{
    return m_windowColors ? KtGetSysColor(kSysColorWindow) : BarFace();
}

// PaintSwatch draws the rim of an ordinary swatch in this colour too, so that the rim merges with
// the panel the dialog paints behind it.
PfColorRef KtDlg_AcadPaletteColor::Panel() const
{
    return KtColor::Average(Background(), BarShadow(), 0.6);
}

// The order matters in three ways. m_edge has to be known before the first PixelsOf call, the
// controls must exist before the key handler is bound to them, and the order in which they are
// made is both the order MoveFocus walks and the order ControlAt searches.
bool KtDlg_AcadPaletteColor::CreateControls(PfWindow* window)
{
    wxWindow* dialog = KtWx(window);
    dialog->SetWindowStyleFlag(wxBORDER_NONE);
    dialog->SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxRect whole = wxRect(wxPoint(0, 0), wxSize(dialog->ConvertDialogToPixels(wxSize(kPaletteDlgWidthDu,
        kPaletteDlgHeightDu))));
    // Without window colours and without the flat look the dialog has a
    // raised edge around its face.
    m_edge = !m_windowColors && !KtAppBarMetrics().flatMenu ? 2 : 0;
    // The edge is added outside the face: a face of 300 × 200 with an edge of 2 gives a client
    // area of 304 × 204. PixelsOf shifts the controls by the same amount.
    dialog->SetClientSize(whole.GetSize() + wxSize(2 * m_edge, 2 * m_edge));
    auto label = [&](int id, const char* text, long style) {
        const wxRect r = PixelsOf(dialog, id, m_edge);
        // The fixed size keeps the place from the layout when ShowLabels sets a longer or shorter
        // text.
        auto* s = new wxStaticText(dialog, id, wxString::FromUTF8(text), r.GetPosition(), r.GetSize(),
            style | wxST_NO_AUTORESIZE);
        if (m_windowColors)
            s->SetBackgroundColour(Wx(KtGetSysColor(kSysColorWindow)));
    };
    label(kPaletteLabelIndex, "Index: ", wxALIGN_LEFT);
    label(kPaletteTextIndex, "", wxALIGN_LEFT);
    label(kPaletteLabelRgb, "RGB:", wxALIGN_LEFT);
    label(kPaletteTextRgb, "", wxALIGN_RIGHT);
    // The parent window deletes its children, so the cells are made with a plain new and not kept.
    for (int id = kPaletteSwatchFirst; id <= kPaletteSwatchLast; ++id)
        new PaletteCell(dialog, id, PixelsOf(dialog, id, m_edge), *this);
    auto button = [&](int id, const char* text) {
        const wxRect r = PixelsOf(dialog, id, m_edge);
        new wxButton(dialog, id, wxString::FromUTF8(text), r.GetPosition(), r.GetSize());
    };
    button(kPaletteByLayer, "By-Layer");
    button(kPaletteBySymbol, "By-Symbol");
    // Both the large and the small pair are made here; OnInitDialog shows just one of them.
    for (int id : {kPaletteHotLarge, kPaletteChosenLarge, kPaletteHotSmall, kPaletteChosenSmall})
        new PaletteCell(dialog, id, PixelsOf(dialog, id, m_edge), *this);

    dialog->Bind(wxEVT_PAINT, [this, dialog](wxPaintEvent&) {
        wxPaintDC dc(dialog);
        // After a press the window is only one pixel in size, and nothing is drawn until it
        // closes.
        if (m_state.Pressed())
            return;
        const wxSize size = dialog->GetClientSize();
        if (m_edge)
            DrawRaisedEdge(dc, size);
        dc.SetPen(wxPen(Wx(m_windowColors ? KtGetSysColor(kSysColorWindowFrame) : BarShadow())));
        dc.SetBrush(wxBrush(Wx(Background())));
        dc.DrawRectangle(m_edge, m_edge, size.x - 2 * m_edge, size.y - 2 * m_edge);
        const wxColour panel = Wx(Panel());
        dc.SetPen(wxPen(panel));
        dc.SetBrush(wxBrush(panel));
        // The area behind a block of swatches is the union of its first and last swatch, so these
        // two must lie at opposite ends or corners of the block. The extra pixel on each side
        // makes the panel show as a border around it.
        for (auto [first, last] : {std::pair{5018, 5249}, std::pair{5001, 5009}, std::pair{5250, 5255}}) {
            wxRect r = PixelsOf(dialog, first, m_edge).Union(PixelsOf(dialog, last, m_edge));
            r.Inflate(1);
            dc.DrawRectangle(r);
        }
    });
    auto mouse = [this, dialog](wxMouseEvent& event) {
        wxWindow* from = dynamic_cast<wxWindow*>(event.GetEventObject());
        // The position is relative to the window that received the event. Going through screen
        // coordinates gives ControlAt the same kind of point whichever window that was.
        const wxPoint screen = (from ? from : dialog)->ClientToScreen(event.GetPosition());
        const int id = ControlAt(screen.x, screen.y);
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MOTION) {
            // With a button down the hot swatch stays as it was, however the mouse moves.
            if (m_state.Pressed())
                return;
            // Read before MouseMove, which can change it. Either a true result or a different hot
            // control brings the labels and cells up to date.
            const int before = m_state.Hot();
            if (m_state.MouseMove(id) || before != m_state.Hot()) {
                ShowLabels();
                RefreshSwatches();
                // The swatch under the mouse holds the keys too.
                FocusHot();
            }
        } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
            // The control counts at the press. The release passes no id, since by then Shrink has
            // taken the controls from under the pointer.
            m_state.LeftDown(id);
            Shrink();
        } else if (type == wxEVT_LEFT_UP) {
            // A result of Open leaves the dialog running; Finish sorts that out.
            Finish(m_state.LeftUp());
        } else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_RIGHT_DCLICK
                   || type == wxEVT_MIDDLE_DCLICK) {
            m_state.OtherDown();
            Shrink();
        } else if (type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP) {
            Finish(m_state.OtherUp());
        }
    };
    // The toolkit sends a double-click event in place of the second press. It is handled like a
    // press, or a quick second click would have a release without one.
    for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN,
             wxEVT_RIGHT_DCLICK, wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_DCLICK, wxEVT_MIDDLE_UP})
        dialog->Bind(wxEventTypeTag<wxMouseEvent>(type), mouse);
    // The toolkit focuses its first child when the window becomes active;
    // the hot swatch keeps the focus.
    dialog->Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        // While the dialog is closing the focus is left alone.
        if (event.GetActive() && !m_finished)
            FocusHot();
        event.Skip();
    });
    // A window that captures the mouse has to handle losing it. The capture is already gone at
    // this point, which is why Finish tests HasCapture before it releases.
    dialog->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Finish(m_state.CaptureLost()); });
    // While the dialog holds the mouse the toolkit sends no key hook to the
    // dialog, only the key to the focused control: every control and the
    // dialog itself handle the keys.
    auto keys = [this](wxKeyEvent& event) {
        // Enter and Escape go through OnCommand, so m_state decides on them as on other commands.
        // Shift+Tab needs no test of its own in the backward branch, because the forward branch
        // has already taken the plain Tab.
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
            OnCommand(kDlgIdOk, 0);
        else if (event.GetKeyCode() == WXK_ESCAPE)
            OnCommand(kDlgIdCancel, 0);
        else if (event.GetKeyCode() == WXK_RIGHT || event.GetKeyCode() == WXK_DOWN
                 || (event.GetKeyCode() == WXK_TAB && !event.ShiftDown()))
            MoveFocus(true);
        else if (event.GetKeyCode() == WXK_LEFT || event.GetKeyCode() == WXK_UP || event.GetKeyCode() == WXK_TAB)
            MoveFocus(false);
        else
            event.Skip();
    };
    dialog->Bind(wxEVT_KEY_DOWN, keys);
    // Key events do not travel up to the parent, and the loop reaches only children that exist by
    // now, so controls must be made above this point.
    for (wxWindow* child : dialog->GetChildren())
        child->Bind(wxEVT_KEY_DOWN, keys);
    return true;
}

bool KtDlg_AcadPaletteColor::OnInitDialog()
{
    KtDlg::OnInitDialog();
    wxWindow* dialog = KtWx(GetWindow());
    const wxSize size = dialog->GetSize();
    // The screen is the one that holds the top left corner of the anchor. If that point lies on
    // none, the first display is used.
    int display = wxDisplay::GetFromPoint(wxPoint(m_anchor.left, m_anchor.top));
    if (display == wxNOT_FOUND)
        display = 0;
    // This is the whole display, including space taken by task bars. The lines below turn position
    // and size into edges: x = 1920 and width 1280 give right = 3200.
    const wxRect area = wxDisplay(unsigned(display)).GetGeometry();
    tagRECT monitor;
    monitor.left = area.x;
    monitor.top = area.y;
    monitor.right = area.x + area.width;
    monitor.bottom = area.y + area.height;
    const tagRECT place = KtPalettePlace(size.x, size.y, m_anchor, monitor);
    dialog->Move(place.left, place.top);
    // The results of FindWindow are used directly here, so CreateControls must have made each of
    // these ids, also the ones that stay hidden.
    dialog->FindWindow(kPaletteByLayer)->Show(m_byLayer);
    dialog->FindWindow(kPaletteBySymbol)->Show(m_bySymbol);
    // The small colour statics leave room for the By-Layer button.
    dialog->FindWindow(kPaletteHotLarge)->Show(!m_byLayer);
    dialog->FindWindow(kPaletteChosenLarge)->Show(!m_byLayer);
    dialog->FindWindow(kPaletteHotSmall)->Show(m_byLayer);
    dialog->FindWindow(kPaletteChosenSmall)->Show(m_byLayer);
    // -1 stands for By-Layer and -2 for By-Symbol. The matching button becomes the default only if
    // the caller asked for that button.
    if (m_state.Chosen() == -1 && m_byLayer)
        static_cast<wxButton*>(dialog->FindWindow(kPaletteByLayer))->SetDefault();
    if (m_state.Chosen() == -2 && m_bySymbol)
        static_cast<wxButton*>(dialog->FindWindow(kPaletteBySymbol))->SetDefault();
    ShowLabels();
    // The mouse and the keys are taken once the window is on the screen.
    // Raising the dialog makes it the active window, as a window manager
    // makes a new modal dialog, so that keys come to it and not to the
    // window that opened it wherever the pointer rests.
    PfWindow* window = GetWindow();
    // This runs later from the event loop, when the dialog may already have ended, so the window
    // and m_finished are checked again first.
    wxTheApp->CallAfter([this, window] {
        if (GetWindow() != window || m_finished)
            return;
        wxWindow* w = KtWx(window);
        // Each capture needs its own release, and the closing code releases once, so the mouse
        // must not be captured a second time.
        if (!w->HasCapture())
            w->CaptureMouse();
        w->Raise();
        FocusHot();
    });
    return true;
}

// Covers a window that goes away without Finish. The flag stops late events from acting, and a
// window must not be destroyed while it holds the mouse.
void KtDlg_AcadPaletteColor::OnDestroy()
{
    m_finished = true;
    if (wxWindow* w = GetWindow() ? KtWx(GetWindow()) : nullptr; w && w->HasCapture())
        w->ReleaseMouse();
}

// Gives the id of the first visible child under a screen point, or 0 for the bare face and
// anything outside the dialog. Hidden children are skipped, so the unused pair of colour statics
// cannot catch a click.
int KtDlg_AcadPaletteColor::ControlAt(int screenX, int screenY) const
{
    wxWindow* dialog = GetWindow() ? KtWx(GetWindow()) : nullptr;
    if (!dialog)
        return 0;
    const wxPoint p = dialog->ScreenToClient(wxPoint(screenX, screenY));
    if (!wxRect(dialog->GetClientSize()).Contains(p))
        return 0;
    for (wxWindow* child : dialog->GetChildren())
        if (child->IsShown() && child->GetRect().Contains(p))
            return child->GetId();
    return 0;
}

void KtDlg_AcadPaletteColor::ShowLabels()
{
    wxWindow* dialog = GetWindow() ? KtWx(GetWindow()) : nullptr;
    if (!dialog)
        return;
    const KtPaletteLabels& labels = m_state.Labels();
    // When no index is to be shown the texts keep their old content; the Show calls at the end
    // hide them.
    if (labels.index) {
        const int c = labels.color;
        const PfColorRef rgb = RgbOf(c);
        const int number = KtPaletteColorNumber(c, m_acadMode, CAD_ColorToAcadIndex);
        // Stays empty without a colour table.
        char name[256] = "";
        if (m_table)
            m_table->GetRowName(c, name, sizeof name);
        char rgbName[64] = "";
        // The loaded text is itself the printf format, so it has to take three unsigned values in
        // the order red, green, blue.
        const std::string format = Kt_LoadString(nullptr, kIdsRGB);
        std::snprintf(rgbName, sizeof rgbName, format.c_str(), unsigned(rgb & 0xFF), unsigned((rgb >> 8) & 0xFF),
            unsigned((rgb >> 16) & 0xFF));
        dialog->FindWindow(kPaletteTextIndex)
            ->SetLabel(wxString::FromUTF8(KtPaletteIndexText(c, number, name, rgbName)));
        dialog->FindWindow(kPaletteTextRgb)->SetLabel(wxString::FromUTF8(KtPaletteRgbText(rgb)));
    }
    dialog->FindWindow(kPaletteLabelIndex)->Show(labels.index);
    dialog->FindWindow(kPaletteTextIndex)->Show(labels.index);
    dialog->FindWindow(kPaletteLabelRgb)->Show(labels.rgb);
    dialog->FindWindow(kPaletteTextRgb)->Show(labels.rgb);
}

// The colour statics are PaletteCells as well and are repainted along with the swatches; labels
// and buttons are not. Passing false skips erasing, as a cell paints its whole area.
void KtDlg_AcadPaletteColor::RefreshSwatches()
{
    if (wxWindow* dialog = GetWindow() ? KtWx(GetWindow()) : nullptr)
        for (wxWindow* child : dialog->GetChildren())
            if (dynamic_cast<PaletteCell*>(child))
                child->Refresh(false);
}

// Stops when m_state.Focus reports false, which saves repainting more than two hundred cells for
// nothing.
void KtDlg_AcadPaletteColor::ControlFocused(int id)
{
    if (m_state.Pressed() || m_finished || !m_state.Focus(id))
        return;
    ShowLabels();
    RefreshSwatches();
}

// Does nothing without a hot control (id 0), for a hidden one, or when the focus is there already,
// so it can be called after each mouse move.
void KtDlg_AcadPaletteColor::FocusHot()
{
    wxWindow* dialog = GetWindow() ? KtWx(GetWindow()) : nullptr;
    wxWindow* hot = dialog && m_state.Hot() ? dialog->FindWindow(m_state.Hot()) : nullptr;
    if (hot && hot->IsShown() && wxWindow::FindFocus() != hot)
        hot->SetFocus();
}

void KtDlg_AcadPaletteColor::MoveFocus(bool forward)
{
    wxWindow* dialog = GetWindow() ? KtWx(GetWindow()) : nullptr;
    if (!dialog || m_state.Pressed())
        return;
    std::vector<wxWindow*> order;
    // Collected anew on each call, because which buttons are visible depends on how the dialog was
    // opened.
    for (wxWindow* child : dialog->GetChildren())
        if (child->IsShown() && child->IsEnabled() && child->AcceptsFocusFromKeyboard())
            order.push_back(child);
    if (order.empty())
        return;
    // The hot swatch is the one with the focus, whatever the toolkit last
    // focused on its own (its first child, when the window became active).
    auto at = std::find_if(order.begin(), order.end(), [&](wxWindow* w) { return w->GetId() == m_state.Hot(); });
    // If the hot control is not among the stops, both directions start at the first one.
    size_t next = 0;
    if (at != order.end()) {
        const size_t i = size_t(at - order.begin());
        // The size is added before 1 is taken off so that the unsigned index cannot drop below 0.
        // With 5 stops, going back from 0 gives (0 + 5 - 1) % 5 = 4, and going forward from 4
        // gives 0.
        next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
    }
    wxWindow* target = order[next];
    // The focused swatch is the hot one: its colour shows in the labels.
    ControlFocused(target->GetId());
    target->SetFocus();
}

// The window is made one pixel small and not hidden, since a hidden window cannot be counted on to
// keep the mouse capture that brings the release here.
void KtDlg_AcadPaletteColor::Shrink()
{
    // Gone from sight while the button is down; the window keeps the mouse.
    if (wxWindow* dialog = GetWindow() ? KtWx(GetWindow()) : nullptr)
        dialog->SetSize(100, 100, 1, 1);
}

void KtDlg_AcadPaletteColor::Finish(KtPaletteEnd end)
{
    if (end == KtPaletteEnd::Open || m_finished)
        return;
    // Set before the capture is released and the dialog closed, because both can cause further
    // events that lead back here; the test above then turns them away.
    m_finished = true;
    if (wxWindow* w = GetWindow() ? KtWx(GetWindow()) : nullptr; w && w->HasCapture())
        w->ReleaseMouse();
    // The base class is called by name, so the closing does not pass through an override.
    if (end == KtPaletteEnd::Ok)
        KtDlg::OnOK();
    else
        KtDlg::OnCancel();
}

// Returns true only for a command that ends the dialog. The result goes to Finish, as with the
// mouse, so a command and a click close it in the same way.
bool KtDlg_AcadPaletteColor::OnCommand(int id, int /*code*/)
{
    const KtPaletteEnd end = m_state.Command(id);
    if (end == KtPaletteEnd::Open)
        return false;
    Finish(end);
    return true;
}

void KtDlg_AcadPaletteColor::PaintColorStatic(wxDC& dc, int id, int width, int height) const
{
    const bool hot = id == kPaletteHotLarge || id == kPaletteHotSmall;
    // The hot static follows the labels, the other one shows the current choice.
    const int color = hot ? m_state.Labels().color : m_state.Chosen();
    const PfColorRef background = Background();
    dc.SetPen(wxPen(Wx(background)));
    dc.SetBrush(wxBrush(Wx(background)));
    // The background goes down first, so a static without a colour looks empty and no earlier
    // colour is left behind.
    dc.DrawRectangle(0, 0, width, height);
    if (color == kPaletteNoColor)
        return;
    const PfColorRef rgb = RgbOf(color);
    if (rgb == kColorNone)
        return;
    // A colour equal to the background would vanish, such as white on a white window, so it gets
    // an outline in the window frame colour.
    const PfColorRef outline = rgb == background ? KtGetSysColor(kSysColorWindowFrame) : rgb;
    dc.SetPen(wxPen(Wx(outline)));
    dc.SetBrush(wxBrush(Wx(rgb)));
    dc.DrawRectangle(0, 0, width, height);
}

void KtDlg_AcadPaletteColor::PaintSwatch(wxDC& dc, int id, int width, int height) const
{
    const int color = StandsFor(id);
    // The first test keeps the empty swatches from being marked as chosen while nothing is chosen,
    // when both sides are kPaletteNoColor.
    const bool chosen = color != kPaletteNoColor && color == m_state.Chosen();
    const bool focus = id == m_state.Hot();
    wxRect r(0, 0, width, height);
    // An ordinary swatch gives up one pixel on each side to the panel: a cell of 12 × 12 shows 10
    // × 10 of colour. A chosen or hot one fills its cell and so looks larger.
    if (!chosen && !focus) {
        dc.SetPen(wxPen(Wx(Panel())));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(r);
        r.Deflate(1);
    }
    if (color == kPaletteNoColor) {
        // The empty-swatch pattern in grey text on the menu colour, its
        // origin two pixels left of the swatch.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(Wx(KtGetSysColor(kSysColorMenu))));
        dc.DrawRectangle(r);
        dc.SetPen(wxPen(Wx(KtGetSysColor(kSysColorGrayText))));
        // The pattern repeats every four pixels both ways. The row comes from y & 3 and the bit
        // from x: x = 0, 1, 2, 3 test the masks 2, 1, 8, 4. GetBottom and GetRight are the last
        // pixels inside, hence the + 1.
        for (int y = r.y; y < r.GetBottom() + 1; ++y)
            for (int x = r.x; x < r.GetRight() + 1; ++x)
                if (KtPaletteEmptyPatternRow(y & 3) & (8u >> ((x + 2) & 3)))
                    dc.DrawPoint(x, y);
        // Leaves before the frame below, so an empty swatch gets none even when it is hot.
        return;
    }
    const PfColorRef rgb = RgbOf(color);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Wx(rgb)));
    dc.DrawRectangle(r);
    if (chosen || focus) {
        const bool white = (rgb & 0xFFFFFF) == 0xFFFFFF;
        // A hot swatch gets a frame two pixels wide in one colour: white, or black if the swatch
        // itself is white. One that is chosen but not hot gets black outside and white inside. A
        // swatch that is both looks hot.
        const wxColour outer = focus && !white ? *wxWHITE : *wxBLACK;
        const wxColour inner = focus && white ? *wxBLACK : *wxWHITE;
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(outer));
        dc.DrawRectangle(r);
        r.Deflate(1);
        dc.SetPen(wxPen(inner));
        dc.DrawRectangle(r);
    }
}
