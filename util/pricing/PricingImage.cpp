/*
 * Builds a new icon on each call by decoding the embedded PNG bytes into a bitmap and copying
 * that.
 */
#include "util/pricing/PricingImage.h"

#include <wx/bitmap.h>

#include "util/dialogs/HvEmbeddedPng.h"

extern const unsigned char g_hvSearchIcon2203[];
extern const unsigned long g_hvSearchIcon2203_size;

wxIcon PricingImageDialogIcon()
{
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(HvEmbeddedPng(g_hvSearchIcon2203, g_hvSearchIcon2203_size)));
    return icon;
}
