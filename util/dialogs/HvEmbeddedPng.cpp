#include "util/dialogs/HvEmbeddedPng.h"

#include <wx/mstream.h>

wxImage HvEmbeddedPng(const unsigned char* bytes, unsigned long size)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(bytes, size);
    return wxImage(in, wxBITMAP_TYPE_PNG);
}
