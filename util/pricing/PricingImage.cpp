#include "util/pricing/PricingImage.h"

#include <wx/bitmap.h>
#include <wx/mstream.h>

extern const unsigned char g_hvSearchIcon2203[];
extern const unsigned long g_hvSearchIcon2203_size;

wxImage PricingImagePng(const unsigned char* bytes, unsigned long size)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(bytes, size);
    return wxImage(in, wxBITMAP_TYPE_PNG);
}

wxIcon PricingImageDialogIcon()
{
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(PricingImagePng(g_hvSearchIcon2203, g_hvSearchIcon2203_size)));
    return icon;
}
