#pragma once
// The landscape programs' reusable image object, which the rendered symbol
// styles load, turn, fade and draw. The rendered styles are not built yet:
// the image holds a loaded picture (a drawing's thumbnail) but draws
// nothing.
#include <memory>
#include <string>

class KtBitmap;

class LvBmp {
public:
    LvBmp();
    ~LvBmp();
    LvBmp(const LvBmp& other);
    LvBmp& operator=(const LvBmp& other);

    // Loads a picture file of any kind the bitmaps read; false, the image
    // as it was, when none could be read.
    bool load(const std::string& path);
    // Whether a picture is loaded.
    bool isImage() const;
    int Width() const;
    int Height() const;
    // The loaded picture; null while none is.
    const KtBitmap* Bitmap() const { return m_bitmap.get(); }

private:
    std::unique_ptr<KtBitmap> m_bitmap;
};
