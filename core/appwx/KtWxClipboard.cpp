/*
 * Moves text and other formats between the program and the desktop clipboard, and reads the active
 * border colour. Each clipboard method holds a wxClipboardLocker for its whole body, so the
 * clipboard is closed again on every return path, and a clipboard that can't be opened gives
 * false. The setters hand over one data object per call, a composite when several formats must be
 * offered together, and flush only once it was placed.
 */
#include "core/appwx/KtAppWx.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/settings.h>

uint32_t KtWxUi::ActiveBorderColor()
{
    const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVEBORDER);
    // Red lands in the lowest byte: red 0x12, green 0x34, blue 0x56 give 0x563412.
    return uint32_t(colour.Red()) | uint32_t(colour.Green()) << 8 | uint32_t(colour.Blue()) << 16;
}

bool KtWxUi::GetClipboardText(std::string& text)
{
    // Cleared first, so a caller gets an empty string on failure, not its old text.
    text.clear();
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    const wxScopedCharBuffer utf8 = data.GetText().utf8_str();
    text.assign(utf8.data(), utf8.length());
    return true;
}

bool KtWxUi::HasClipboardText()
{
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

bool KtWxUi::SetClipboardText(const std::string& text)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    // Kept after the program ends where the desktop offers that.
    const bool placed = wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text.data(), text.size())));
    if (placed)
        wxTheClipboard->Flush();
    return placed;
}

bool KtWxUi::SetClipboardForms(const std::string& text, const std::string& csv)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    // SetData takes ownership of the composite, which in turn owns its parts, so nothing is
    // deleted here even when placing fails.
    auto* both = new wxDataObjectComposite;
    both->Add(new wxTextDataObject(wxString::FromUTF8(text.data(), text.size())), true);
    auto* table = new wxCustomDataObject(wxDataFormat("text/csv"));
    table->SetData(csv.size(), csv.data());
    both->Add(table);
    const bool placed = wxTheClipboard->SetData(both);
    if (placed)
        wxTheClipboard->Flush();
    return placed;
}

bool KtWxUi::SetClipboardFormats(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& forms)
{
    // Tested before the clipboard is opened, so an empty list leaves its present contents alone.
    if (forms.empty())
        return false;
    wxClipboardLocker lock;
    if (!lock)
        return false;
    auto* all = new wxDataObjectComposite;
    bool first = true;
    for (const auto& [type, bytes] : forms) {
        // Plain text goes in as a text object rather than raw bytes, so that readers asking for
        // wxDF_UNICODETEXT find it.
        if (type == "text/plain") {
            all->Add(new wxTextDataObject(wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size())),
                first);
        } else {
            auto* form = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(type)));
            form->SetData(bytes.size(), bytes.data());
            all->Add(form, first);
        }
        // Only the first entry is marked as preferred, so the order of the list matters.
        first = false;
    }
    const bool placed = wxTheClipboard->SetData(all);
    if (placed)
        wxTheClipboard->Flush();
    return placed;
}
