#pragma once
// The perspective quadrangle warp of components with perspective corners,
// and the packed-DIB helpers it works through. The warp maps the whole
// source picture onto a convex quadrangle (a homography, or a bilinear map
// of the unit square) with nearest sampling, white outside the quadrangle.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/PfBitmap.h"
#include "platform/PfDib.h"

class PfWindow;

// Consumes source and returns a bitmap the caller owns: a new 24-bit bitmap
// of the corners' bounding box, whose pixel (0, 0) is the corner frame's
// point (min(x0, x3), min(y0, y1)); or source itself when no warp happens
// (corners not convex after ordering, no box of a size a bitmap may have).
// Null for a null source. The window is not needed off screen.
PfBitmapHandle WarpBitmapToQuad(PfWindow* window, PfBitmapHandle source, int x0, int y0, int x1, int y1, int x2,
    int y2, int x3, int y3, bool bilinear);

// The packed DIB of a bitmap (header, no colour table, 24-bit rows
// bottom-up); empty for a null bitmap or a size the header cannot hold.
std::vector<uint8_t> CreateDibFromBitmap(const PfBitmap* bitmap);

// Fills a 40-byte header: 1 plane, the bit count rounded up to 1, 4, 8 or 24
// (16- and 32-bit become 24), and the image size in bytes. False (image size
// 0) when that size does not fit the header's 32 bits.
bool SetupDibHeader(PfDibInfoHeader& header, int width, int height, int bitsPerPixel);

// Of the header at the start of a DIB block (a 12-byte core or 40-byte
// information header): the colour-table entries; their bytes (3 or 4 per
// entry); the offset of the first pixel row. 0 when the block is too short
// for its header or the header is of another size.
uint32_t DibColorCount(std::span<const uint8_t> dib);
uint64_t DibPaletteBytes(std::span<const uint8_t> dib);
uint64_t DibPixelBits(std::span<const uint8_t> dib);
