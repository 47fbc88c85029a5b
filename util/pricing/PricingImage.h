#pragma once
// The pictures the price, search and favourites windows carry inside the
// library: PNG files embedded at build time.
#include <wx/icon.h>

// Icon 2203, the window icon of the catalogue's dialogs.
wxIcon PricingImageDialogIcon();
