#include "util/dialogs/CHvUICtlButtons.h"

#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace {

wxBitmap ToWx(const PfImage& image)
{
    wxImage out(image.Width(), image.Height());
    out.InitAlpha();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba c = image.Pixel(x, y);
            out.SetRGB(x, y, c.r, c.g, c.b);
            out.SetAlpha(x, y, c.a);
        }
    return wxBitmap(out);
}

PfRgba FromWx(const wxColour& c)
{
    return PfRgba::Opaque(c.Red(), c.Green(), c.Blue());
}

wxColour ToColour(PfColorRef c)
{
    return wxColour(PfRefRed(c), PfRefGreen(c), PfRefBlue(c));
}

} // namespace

// ---- Image list --------------------------------------------------------------

int CHvUIImageList::addBitmap(std::unique_ptr<PfBitmap> bitmap, const PfColorRef* transparent)
{
    if (!bitmap)
        return -1;
    if (m_width == 0 || !m_list.IsCreated()) {
        if (!m_list.Create(bitmap->Width(), bitmap->Height(), 0, 1))
            return -1;
        m_width = bitmap->Width();
        m_height = bitmap->Height();
    } else if (bitmap->Width() != m_width || bitmap->Height() != m_height) {
        return -1; // and the bitmap goes with this call
    }
    const PfImage image = bitmap->ToImage();
    if (transparent)
        return m_list.Add(image, PfRgba::Opaque(PfRefRed(*transparent), PfRefGreen(*transparent), PfRefBlue(*transparent)));
    return m_list.Add(image);
}

void CHvUIImageList::deleteImageList()
{
    m_list.DeleteImageList();
    m_width = m_height = 0;
}

bool CHvUIImageList::Draw(wxDC& dc, int index, wxPoint p) const
{
    const PfImage* image = m_list.Get(index);
    if (!image)
        return false;
    dc.DrawBitmap(ToWx(*image), p, true);
    return true;
}

PfImage HvUIDisabledLook(const PfImage& picture, PfRgba brush, PfRgba background)
{
    PfImage out(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // The picture drawn transparently over white, then reduced to
            // black and white as a monochrome copy of it would be.
            const PfRgba c = picture.Pixel(x, y);
            const auto over = [&](uint8_t v) { return static_cast<unsigned>((v * c.a + 255 * (255 - c.a)) / 255); };
            const unsigned luminance = (over(c.r) * 30 + over(c.g) * 59 + over(c.b) * 11) / 100;
            const uint8_t s = luminance >= 128 ? 0xFF : 0x00;
            const auto rop = [s](uint8_t p, uint8_t d) { return static_cast<uint8_t>(p ^ (s & (d ^ p))); };
            out.SetPixel(x, y, PfRgba::Opaque(rop(brush.r, background.r), rop(brush.g, background.g),
                                              rop(brush.b, background.b)));
        }
    return out;
}

// ---- Bitmap button -------------------------------------------------------------

CHvUICtlMMButton::~CHvUICtlMMButton()
{
    Released();
}

void CHvUICtlMMButton::Released()
{
    // The dialog goes with its controls: its paint hook must go first.
    if (m_hooked)
        m_hooked->Unbind(wxEVT_PAINT, &CHvUICtlMMButton::OnParentPaint, this);
    m_hooked = nullptr;
}

bool CHvUICtlMMButton::init(wxWindow* parent, int id, const wxPoint& position, std::unique_ptr<PfBitmap> normal,
                            std::unique_ptr<PfBitmap> over, const PfColorRef* transparent, bool fit)
{
    if (!Init(parent, id))
        return false;
    m_images.addBitmap(std::move(normal), transparent);
    if (over)
        m_images.addBitmap(std::move(over), transparent);
    if (fit && m_images.Height() > 0) {
        wxSize size = m_window->GetSize();
        size.SetHeight(m_images.Height());
        if (Type() == kButton || Type() == kOther)
            size.SetWidth(m_images.Width());
        m_window->SetSize(size);
        move(position);
    }
    m_callback = nullptr;
    HookParent();
    return true;
}

void CHvUICtlMMButton::HookParent()
{
    wxWindow* parent = m_window ? m_window->GetParent() : nullptr;
    if (parent && parent != m_hooked) {
        if (m_hooked)
            m_hooked->Unbind(wxEVT_PAINT, &CHvUICtlMMButton::OnParentPaint, this);
        parent->Bind(wxEVT_PAINT, &CHvUICtlMMButton::OnParentPaint, this);
        m_hooked = parent;
    }
}

void CHvUICtlMMButton::OnParentPaint(wxPaintEvent& event)
{
    event.Skip();
    if (!m_captionShown || !m_hooked)
        return;
    wxPaintDC dc(m_hooked);
    PaintCaption(dc);
}

void CHvUICtlMMButton::setImage(bool over)
{
    m_hovering = over;
    invalidate();
}

void CHvUICtlMMButton::setMouseOverData(const char* text, PfColorRef colour, wxPoint captionAt,
                                        std::unique_ptr<PfBitmap> image, wxPoint imageAt, Callback callback)
{
    m_caption = text ? text : "";
    m_captionColour = colour;
    m_captionAt = captionAt;
    m_captionImages.deleteImageList();
    m_captionImages.addBitmap(std::move(image), nullptr);
    m_captionImageAt = imageAt;
    m_callback = std::move(callback);
}

void CHvUICtlMMButton::setMouseOverData(const char* text, PfColorRef colour, PfColorRef fill, wxRect rect,
                                        Callback callback)
{
    m_caption = text ? text : "";
    m_captionColour = colour;
    m_fill = fill;
    m_fillRect = rect;
    m_captionAt = rect.GetTopLeft();
    m_captionImages.deleteImageList();
    m_callback = std::move(callback);
}

void CHvUICtlMMButton::PaintCaption(wxDC& dc) const
{
    if (m_caption.empty())
        return;
    if (m_captionImages.Count() > 0) {
        m_captionImages.Draw(dc, 0, m_captionImageAt);
    } else {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ToColour(m_fill)));
        dc.DrawRectangle(m_fillRect);
    }
    if (!m_captionShown)
        return;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(ToColour(m_captionColour));
    dc.DrawText(wxString::FromUTF8(m_caption), m_captionAt);
}

void CHvUICtlMMButton::onMouseOver()
{
    m_captionShown = !m_caption.empty();
    if (m_hooked && !m_caption.empty())
        m_hooked->Refresh(false);
    if (m_callback)
        m_callback(m_window);
}

void CHvUICtlMMButton::maskMouseOver()
{
    if (m_caption.empty())
        return;
    m_captionShown = false;
    if (m_hooked)
        m_hooked->Refresh(true);
}

int CHvUICtlMMButton::ImageIndex() const
{
    return m_images.Count() == 1 ? 0 : (m_hovering ? 1 : 0);
}

void CHvUICtlMMButton::PaintPicture(wxDC& dc)
{
    if (m_images.Count() == 0 || !m_window)
        return;
    if (m_window->IsEnabled()) {
        m_images.Draw(dc, ImageIndex(), wxPoint(0, 0));
        return;
    }
    const PfImage* picture = m_images.Get(DisabledIndex());
    if (!picture)
        return;
    const PfImage grey = HvUIDisabledLook(*picture, FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)),
                                          FromWx(m_window->GetBackgroundColour()));
    const int y = Height() / 2 - m_images.Height() / 2 - 1;
    dc.DrawBitmap(ToWx(grey), DisabledLeft(), y, false);
}

void CHvUICtlMMButton::Paint(wxDC& dc)
{
    PaintPicture(dc);
}

void CHvUICtlMMButton::onPaint()
{
    if (!m_window)
        return;
    wxPaintDC dc(m_window);
    Paint(dc);
}

void CHvUICtlMMButton::onClick()
{
    if (!m_window || !m_window->GetParent())
        return;
    wxCommandEvent command(wxEVT_BUTTON, m_window->GetId());
    command.SetEventObject(m_window);
    command.SetExtraLong(0);
    m_window->GetParent()->GetEventHandler()->ProcessEvent(command);
}

void CHvUICtlMMButton::onLButtonUp(int, wxPoint& p)
{
    invalidate();
    if (m_window && wxRect(m_window->GetClientSize()).Contains(p))
        onClick();
    else if (m_window && m_window->HasCapture())
        m_window->ReleaseMouse();
}

void CHvUICtlMMButton::onMouseMove(int keys, wxPoint& p)
{
    CHvUICtl::onMouseMove(keys, p);
    if (m_callback)
        m_callback(m_window);
}

void CHvUICtlMMButton::onMouseEnter(wxPoint& p)
{
    CHvUICtl::onMouseEnter(p);
    invalidate();
    onMouseOver();
}

void CHvUICtlMMButton::onMouseLeave(unsigned wParam, long lParam)
{
    CHvUICtl::onMouseLeave(wParam, lParam);
    if (wParam == 0 && lParam == 0)
        maskMouseOver();
    invalidate();
}

// ---- Push button with a frame -----------------------------------------------------

bool CHvUICtlButton::init(wxWindow* parent, int id, std::unique_ptr<PfBitmap> picture, const PfColorRef* transparent,
                          bool fit)
{
    wxWindow* control = parent ? parent->FindWindow(id) : nullptr;
    const wxPoint at = control ? control->GetPosition() : wxPoint();
    return CHvUICtlMMButton::init(parent, id, at, std::move(picture), nullptr, transparent, fit);
}

void CHvUICtlButton::Paint(wxDC& dc)
{
    if (m_hovering && m_window) {
        const wxSize size = m_window->GetClientSize();
        const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
        const bool pressed = isKeyPressed(0x01);
        const wxColour& topLeft = pressed ? shadow : light;
        const wxColour& bottomRight = pressed ? light : shadow;
        dc.SetPen(wxPen(topLeft));
        dc.DrawLine(0, 0, size.x - 1, 0);
        dc.DrawLine(0, 0, 0, size.y - 1);
        dc.SetPen(wxPen(bottomRight));
        dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
        dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    }
    PaintPicture(dc);
}

// ---- Check box ---------------------------------------------------------------------

bool CHvUICtlMMCheckBox::init(wxWindow* parent, int id, const wxPoint& position, std::unique_ptr<PfBitmap> unchecked,
                              std::unique_ptr<PfBitmap> checked, bool initially, std::unique_ptr<PfBitmap> over,
                              const PfColorRef* transparent)
{
    if (!CHvUICtlMMButton::init(parent, id, position, std::move(unchecked), std::move(checked), transparent, true))
        return false;
    if (over)
        m_images.addBitmap(std::move(over), transparent);
    m_checked = initially;
    return true;
}

void CHvUICtlMMCheckBox::setChecked(bool checked)
{
    m_checked = checked;
    invalidate();
}

int CHvUICtlMMCheckBox::ImageIndex() const
{
    if (m_window && m_window->IsEnabled() && m_images.Count() == 2)
        return m_checked ? 1 : 0;
    return m_checked ? 1 : m_hovering ? 2 : 0;
}

void CHvUICtlMMCheckBox::onLButtonUp(int keys, wxPoint& p)
{
    m_checked = !m_checked;
    CHvUICtlMMButton::onLButtonUp(keys, p);
    // The mouse-over picture stays off until the mouse leaves and comes back.
    if (m_images.Count() == 3)
        onMouseLeave(static_cast<unsigned>(-1), -1);
}

// ---- Bevel ---------------------------------------------------------------------------

std::string CHvUICtlBevel::CaptionText() const
{
    if (!m_window || Height() > Width())
        return {};
    const std::string text = WindowText();
    if (text.empty())
        return {};
    const long style = m_window->GetWindowStyleFlag();
    if (style & wxALIGN_CENTRE_HORIZONTAL)
        return "  " + text + "  ";
    if (style & wxALIGN_RIGHT)
        return "  " + text;
    return text + "  ";
}

void CHvUICtlBevel::Paint(wxDC& dc)
{
    if (!m_window)
        return;
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const int w = Width(), h = Height();
    if (h > w) {
        dc.SetPen(wxPen(shadow));
        dc.DrawLine(w / 2, 0, w / 2, h);
        dc.SetPen(wxPen(light));
        dc.DrawLine(w / 2 + 1, 0, w / 2 + 1, h);
        return;
    }
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(0, h / 2 + 1, w, h / 2 + 1);
    dc.SetPen(wxPen(light));
    dc.DrawLine(0, h / 2 + 2, w, h / 2 + 2);
    const std::string caption = CaptionText();
    if (caption.empty())
        return;
    dc.SetFont(m_window->GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const wxString text = wxString::FromUTF8(caption);
    const int tw = dc.GetTextExtent(text).GetWidth();
    const long style = m_window->GetWindowStyleFlag();
    const int x = (style & wxALIGN_CENTRE_HORIZONTAL) ? (w - tw) / 2 : (style & wxALIGN_RIGHT) ? w - tw : 0;
    dc.DrawText(text, x, 0);
}

void CHvUICtlBevel::onPaint()
{
    if (!m_window)
        return;
    wxPaintDC dc(m_window);
    Paint(dc);
}

// ---- Combo box and edit --------------------------------------------------------------

bool CHvUICtlComboBox::init(wxWindow* parent, int id)
{
    if (!Init(parent, id))
        return false;
    m_combo = dynamic_cast<wxComboBox*>(m_window);
    return true;
}

int CHvUICtlComboBox::onWMCommand(int code, int id, wxWindow* sender)
{
    if (code != 1)
        return CHvUICtl::onWMCommand(code, id, sender);
    onSelChange();
    return 1;
}

void CHvUICtlComboBox::onLButtonDown(int, wxPoint&)
{
    if (m_combo)
        m_combo->Popup();
}

bool CHvUICtlEdit::init(wxWindow* parent, int id)
{
    if (!Init(parent, id))
        return false;
    m_edit = dynamic_cast<wxTextCtrl*>(m_window);
    return true;
}

bool CHvUICtlEdit::isReadOnly() const
{
    return m_edit && !m_edit->IsEditable();
}

void CHvUICtlEdit::setMaxChars(int count)
{
    if (m_edit)
        m_edit->SetMaxLength(count > 0 ? static_cast<unsigned long>(count) : 0);
}

void CHvUICtlEdit::setReadOnly(bool readOnly)
{
    if (m_edit)
        m_edit->SetEditable(!readOnly);
}

void CHvUICtlEdit::selectAll()
{
    if (!m_edit)
        return;
    // Scrolled first: on this toolkit moving the view drops a selection.
    m_edit->ShowPosition(m_edit->GetLastPosition());
    m_edit->SelectAll();
}
