// CAD_ShortenString measured in a window's own font.
#include <wx/dcclient.h>
#include <wx/window.h>

#include "core/views/CAD_ShortenString.h"

namespace {

// Pango's widths of UTF-8 texts in the font the window shows its text in.
class WindowTextWidth : public KtTextWidth {
public:
    explicit WindowTextWidth(wxWindow& window) : m_dc(&window) { m_dc.SetFont(window.GetFont()); }
    int64_t Width(std::string_view text) const override
    {
        if (text.empty())
            return 0;
        wxCoord width = 0;
        wxCoord height = 0;
        // Bytes that are no UTF-8 are measured one character each, not as nothing.
        wxString shown = wxString::FromUTF8(text.data(), text.size());
        if (shown.empty())
            shown = wxString::From8BitData(text.data(), text.size());
        m_dc.GetTextExtent(shown, &width, &height);
        return width;
    }

private:
    mutable wxClientDC m_dc;
};

} // namespace

std::string CAD_ShortenString(wxWindow* window, const std::string& text, uint32_t width)
{
    if (!window)
        return text;
    const WindowTextWidth measure(*window);
    return CAD_ShortenString(measure, text, width);
}
