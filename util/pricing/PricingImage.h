#pragma once
// The pictures the price, search and favourites windows carry inside the
// library: PNG files embedded at build time.
#include <wx/icon.h>
#include <wx/image.h>

// A PNG file held in memory; not ok when the bytes are no PNG.
wxImage PricingImagePng(const unsigned char* bytes, unsigned long size);
// Icon 2203, the window icon of the catalogue's dialogs.
wxIcon PricingImageDialogIcon();
