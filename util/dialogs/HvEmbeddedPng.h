#pragma once
// Pictures the libraries' windows carry inside them: PNG files embedded at
// build time.
#include <string_view>

#include <wx/bitmap.h>
#include <wx/image.h>

struct PfButtonSheet;

// A PNG file held in memory; not ok when the bytes are no PNG.
wxImage HvEmbeddedPng(const unsigned char* bytes, unsigned long size);

// A tool button's size × size picture of a program's command: the desktop
// theme's where the button table names one and the theme has it, the
// program's drawn sheet's otherwise, its alpha kept; clear when neither
// has one.
wxBitmap HvButtonPicture(std::string_view program, const PfButtonSheet& sheet, int command, int size = 16);
