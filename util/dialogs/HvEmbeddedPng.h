#pragma once
// Pictures the libraries' windows carry inside them: PNG files embedded at
// build time.
#include <wx/image.h>

// A PNG file held in memory; not ok when the bytes are no PNG.
wxImage HvEmbeddedPng(const unsigned char* bytes, unsigned long size);
