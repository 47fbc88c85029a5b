#pragma once
// The picture holder of the 3D project file: load a picture file, say whether
// it holds an image, its size, and save it as PNG (through the atomic file).
#include "platform/PfImage.h"

#include <string>

class CHvUIBmp_ex {
public:
    // Loads any picture the platform's codecs read; false (and no image) otherwise.
    bool Load(const std::string& path);
    bool IsImage() const { return !m_image.IsEmpty(); }
    int Width() const { return m_image.Width(); }
    int Height() const { return m_image.Height(); }
    // False with error set when the picture cannot be written.
    bool SaveAsPng(const std::string& path, std::string& error) const;

private:
    PfImage m_image;
};
