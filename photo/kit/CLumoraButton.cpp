/*
 * Wraps a wxButton that its parent window owns, so the object and the window may end in either
 * order. Create makes the window and listens for its destruction, which clears the pointer and
 * lets Create run again. Text, picture, colour and state live in the window alone: whatever is set
 * before Create is dropped, and queries then answer with zero, empty or false.
 */
#include "photo/kit/CLumoraButton.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/settings.h>

namespace pictavo {

namespace {

// Kept around a button's content by SizeToContent; the callers take 3 and 6
// back off, leaving the flat look a small border.
constexpr int kContentMarginX = 3;
constexpr int kContentMarginY = 6;

} // namespace

// The colour is read at the first call and kept, so a later change of the system theme does not
// reach it.
const LumoraGlobalData& GetLumoraGlobalData()
{
    static const LumoraGlobalData data{wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)};
    return data;
}

// The window is not destroyed here, since that is its parent's task.
CLumoraButton::~CLumoraButton()
{
    // A window that outlives the object must not report to it.
    if (m_window)
        m_window->Unbind(wxEVT_DESTROY, &CLumoraButton::OnWindowDestroy, this);
}

void CLumoraButton::OnWindowDestroy(wxWindowDestroyEvent& event)
{
    // Destroy events travel up from child windows, so one that another window sent must not clear
    // the pointer.
    if (event.GetEventObject() == m_window)
        m_window = nullptr;
    // Other handlers of the event still have to see it.
    event.Skip();
}

bool CLumoraButton::Create(const std::string& text, const wxRect& rect, wxWindow* parent, int id)
{
    if (m_window || !parent)
        return false;
    auto* button = new wxButton(parent, id, wxString::FromUTF8(text), rect.GetPosition(), rect.GetSize(),
                                wxBU_EXACTFIT | wxBORDER_NONE);
    m_window = button;
    // The parent destroys the window; the object then stands for no window.
    button->Bind(wxEVT_DESTROY, &CLumoraButton::OnWindowDestroy, this);
    button->Show();
    return true;
}

int CLumoraButton::GetId() const
{
    return m_window ? m_window->GetId() : 0;
}

void CLumoraButton::SetText(const std::string& text)
{
    if (m_window)
        m_window->SetLabel(wxString::FromUTF8(text));
}

std::string CLumoraButton::GetText() const
{
    return m_window ? m_window->GetLabel().utf8_string() : std::string();
}

void CLumoraButton::SetImage(const wxBitmap& bitmap)
{
    // A bitmap that is not valid leaves the present picture in place.
    if (!m_window || !bitmap.IsOk())
        return;
    m_window->SetBitmap(bitmap, wxLEFT);
    m_window->SetBitmapMargins(2, 2);
}

void CLumoraButton::SetFaceColor(const wxColour& colour)
{
    if (m_window)
        m_window->SetBackgroundColour(colour);
}

void CLumoraButton::SetTooltip(const std::string& text)
{
    if (m_window)
        m_window->SetToolTip(wxString::FromUTF8(text));
}

std::string CLumoraButton::GetTooltip() const
{
    return m_window ? m_window->GetToolTipText().utf8_string() : std::string();
}

// Only computes a size; nothing moves until the caller passes one to MoveWindow.
wxSize CLumoraButton::SizeToContent() const
{
    if (!m_window)
        return wxSize(0, 0);
    const wxSize best = m_window->GetBestSize();
    return wxSize(best.GetWidth() + kContentMarginX, best.GetHeight() + kContentMarginY);
}

void CLumoraButton::MoveWindow(int x, int y, int width, int height)
{
    if (m_window)
        m_window->SetSize(x, y, width, height);
}

void CLumoraButton::Show(bool show)
{
    if (m_window)
        m_window->Show(show);
}

bool CLumoraButton::IsShown() const
{
    // This is the button's own flag: it stays true while a parent is hidden. IsEnabled, in
    // contrast, is also false when a parent is disabled.
    return m_window && m_window->IsShown();
}

void CLumoraButton::Enable(bool enable)
{
    if (m_window)
        m_window->Enable(enable);
}

bool CLumoraButton::IsEnabled() const
{
    return m_window && m_window->IsEnabled();
}

void CLumoraButton::BringToTop()
{
    if (m_window)
        m_window->Raise();
}

void CLumoraButton::RedrawNow()
{
    if (!m_window)
        return;
    // Refresh only marks the area as stale and Update paints what is marked, so the order matters.
    m_window->Refresh(true);
    m_window->Update();
}

wxRect CLumoraButton::GetRect() const
{
    return m_window ? m_window->GetRect() : wxRect();
}

void CLumoraMenuButton::ResetButton()
{
    // The count rises even without a window, when the redraw does nothing.
    ++m_nResets;
    // The menu ran inside the click, so only the pressed look is left to undo.
    RedrawNow();
}

} // namespace pictavo
