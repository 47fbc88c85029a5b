#pragma once
// Images as plain values (32-bit RGBA pixels, rows top-down) and image lists
// of fixed-size images, in place of the platform's bitmaps and image lists,
// plus our decoder of BMP/DIB data. No window toolkit and no drawing library:
// the window layer turns these into whatever it paints with.
#include <cstddef>
#include <cstdint>
#include <vector>

struct PfRgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    static constexpr PfRgba Opaque(uint8_t r, uint8_t g, uint8_t b) { return PfRgba{r, g, b, 255}; }
    bool operator==(const PfRgba&) const = default;
};

enum class PfBmpStatus {
    Ok,
    Truncated,     // the data ends inside a header, the palette or the pixels
    BadHeader,     // a header field out of range (size, planes, dimensions, offset)
    Unsupported,   // a valid but unsupported kind (JPEG/PNG inside, odd depth)
    BadPalette,    // palette larger than the depth allows
    BadMasks,      // colour masks that are not contiguous runs of bits
    TooLarge,      // more pixels than an image here may have
};

const char* PfBmpStatusText(PfBmpStatus status);

class PfImage {
public:
    // Upper bound on width × height of a decoded or created image.
    static constexpr uint64_t kMaxPixels = 1ull << 26;

    PfImage() = default;
    // A width × height image filled with fill; an empty image when either side
    // is not positive or the size is beyond kMaxPixels.
    PfImage(int width, int height, PfRgba fill = PfRgba{});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_pixels.empty(); }

    // (0, 0) is the top-left pixel; outside the image Pixel answers transparent
    // black and SetPixel does nothing.
    PfRgba Pixel(int x, int y) const;
    void SetPixel(int x, int y, PfRgba colour);
    const std::vector<PfRgba>& Pixels() const { return m_pixels; }

    // Copies source's pixels to (x, y) in this image, cut at the edges.
    void Blit(const PfImage& source, int x, int y);

    // Decodes a bitmap file ("BM" file header) or a bare DIB (led by its
    // information header). On failure the image is left empty.
    PfBmpStatus LoadBmp(const uint8_t* data, size_t size);
    PfBmpStatus LoadBmp(const std::vector<uint8_t>& data) { return LoadBmp(data.data(), data.size()); }

    bool operator==(const PfImage&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<PfRgba> m_pixels;
};

// A list of images of one size, addressed by index in the order added.
class PfImageList {
public:
    PfImageList() = default;

    // Empties the list and sets the image size. The initial room and growth
    // are hints; false for a size that is not positive.
    bool Create(int width, int height, int initial = 0, int grow = 1);
    void DeleteImageList();
    bool IsCreated() const { return m_width > 0; }

    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }

    // Adds one image and returns its index, -1 when the list is not created.
    // An image of another size is placed at the top-left of a cell of the
    // list's size, cut or padded with transparent pixels, so that every Add
    // adds exactly one image.
    int Add(const PfImage& image);
    // The same, with every pixel of maskColour (alpha ignored) made transparent.
    int Add(const PfImage& image, PfRgba maskColour);

    // The image at index, or nullptr outside the list.
    const PfImage* Get(int index) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<PfImage> m_images;
};
