#pragma once
// A picture held as a device-independent bitmap (header, colours and pixels
// in one block). Pictures are not decoded yet: a file does not load, the
// height is 0, and a block handed in is kept as it came so that it is
// written back unchanged.
#include <cstdint>
#include <string>
#include <vector>

class KtBitmap {
public:
    // Rows of the decoded picture; 0 until pictures are decoded.
    int Height() const { return 0; }
    // Reads a picture file; false: no picture format is read yet.
    bool Load(const std::string& path);
    // The DIB block and its size in bytes; none (size 0) without one.
    const uint8_t* GetDib(uint32_t& size) const;
    // Takes a DIB block as this picture's.
    void PutDib(std::vector<uint8_t> dib) { m_dib = std::move(dib); }
    // Frees what the bitmap module keeps for all pictures: nothing yet.
    static void DibFreeGlobals() {}

private:
    std::vector<uint8_t> m_dib;
};
