// The cursors of the window bridge: a picture with its hot spot becomes a wx
// cursor; a window shows one, or its default again.
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstdlib>

#include "core/appwx/KtAppWx.h"

namespace {

class KtWxCursor final : public PfCursor {
public:
    explicit KtWxCursor(const wxCursor& cursor) : m_cursor(cursor) {}
    const wxCursor& Cursor() const { return m_cursor; }

private:
    wxCursor m_cursor;
};

} // namespace

const wxCursor* KtWxCursorOf(const PfCursor* cursor)
{
    // The cast gives null both for a null cursor and for a PfCursor of another class.
    const auto* ours = dynamic_cast<const KtWxCursor*>(cursor);
    return ours ? &ours->Cursor() : nullptr;
}

wxImage KtWxCursorImage(const PfImage& picture, int hotX, int hotY)
{
    const int width = picture.Width(), height = picture.Height();
    // The hot spot must be a pixel of the picture: a width of 32 allows hotX 0 to 31.
    if (picture.IsEmpty() || hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return wxImage();
    // wxImage takes its buffers over and frees them with free().
    const size_t pixels = size_t(width) * size_t(height);
    auto* rgb = static_cast<unsigned char*>(std::malloc(pixels * 3));
    auto* alpha = static_cast<unsigned char*>(std::malloc(pixels));
    // Either allocation may fail alone; free() ignores null, so one branch covers both cases.
    if (!rgb || !alpha) {
        std::free(rgb);
        std::free(alpha);
        return wxImage();
    }
    const std::vector<PfRgba>& source = picture.Pixels();
    // Colour and alpha go to separate buffers: pixel 2 fills rgb[6] to rgb[8] and alpha[2].
    for (size_t i = 0; i < pixels; ++i) {
        rgb[i * 3] = source[i].r;
        rgb[i * 3 + 1] = source[i].g;
        rgb[i * 3 + 2] = source[i].b;
        alpha[i] = source[i].a;
    }
    wxImage image(width, height, rgb, alpha);
    // wxCursor reads the hot spot from these options when it is built from the image, so they must
    // be set before that.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return image;
}

std::unique_ptr<PfCursor> KtWxUi::CreateCursor(const PfImage& picture, int hotX, int hotY)
{
    const wxImage image = KtWxCursorImage(picture, hotX, hotY);
    // A refused picture ends here with null, before a cursor is built from an invalid image.
    if (!image.IsOk())
        return nullptr;
    const wxCursor cursor(image);
    if (!cursor.IsOk())
        return nullptr;
    return std::make_unique<KtWxCursor>(cursor);
}

void KtWxUi::SetWindowCursor(PfWindow* window, const PfCursor* cursor)
{
    if (!window)
        return;
    const wxCursor* ours = KtWxCursorOf(cursor);
    // The PfWindow pointer is taken as a wxWindow with no check, so it must really be one. A null
    // or foreign cursor becomes wxNullCursor, which brings back the window's default. The window
    // keeps its own reference-counted wxCursor, so the PfCursor may be destroyed afterwards.
    reinterpret_cast<wxWindow*>(window)->SetCursor(ours ? *ours : wxNullCursor);
}
