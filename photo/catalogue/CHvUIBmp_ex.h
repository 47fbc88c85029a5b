#pragma once
// The picture holder of the catalogue reads: a file's picture, fitted into a
// thumbnail on a white canvas, and its bitmap for the lists.
#include <memory>
#include <string>

#include "platform/PfBitmap.h"
#include "util/shared/CHvUIBmp.h"

namespace pictavo {

class CHvUIBmp_ex {
public:
    // A regular file's picture; false (and no picture) for a missing file, a
    // folder, a device, an unreadable picture or one too large to hold.
    bool load(const std::string& path, bool flag);
    bool isImage() const { return m_bmp.isImage(); }
    int Width() const { return m_bmp.Width(); }
    int Height() const { return m_bmp.Height(); }
    // With thumbnail set: the picture fitted into width x height on white,
    // never enlarged, centred across and standing on the bottom edge;
    // otherwise stretched to that size. Nothing without a picture.
    void setSize(int width, int height, bool thumbnail) { m_bmp.setSize(width, height, thumbnail); }
    // A new bitmap of the picture (the caller's), null without one.
    std::unique_ptr<PfBitmap> BitmapHandle() const { return m_bmp.BitmapHandle(); }
    void zap() { m_bmp.zap(); }

    const PfImage& Image() const { return m_bmp.Image(); }
    void SetImage(PfImage image) { m_bmp.SetImage(std::move(image)); }
    CHvUIBmp& Holder() { return m_bmp; }

private:
    CHvUIBmp m_bmp;
};

} // namespace pictavo
