#pragma once
// Texture pictures for a 3D renderer: four bytes a pixel (red, green, blue,
// alpha), rows without padding, bottom row first as textures take them, and
// the power-of-two sizes textures need.
#include <cstdint>
#include <vector>

struct GLRGBABITMAP {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // empty: no byte buffer
};

// The power of two nearest n (ties to the smaller, at least 64; 64 for 0),
// of at most 16 significant bits of n.
int NearestPowerOf2(int n);
// The largest power of two not above n (of at most 16 significant bits); 0
// for 0.
int ScaleDownToPowerOf2(int n);
// True when the picture has power-of-two sides already. No renderer of this
// program rescales pictures, so a picture of other sides loses its buffer
// and the answer is false.
bool ValidateGLImageSize(GLRGBABITMAP& image);
