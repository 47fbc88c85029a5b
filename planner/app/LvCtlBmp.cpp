/*
 * Loads a picture and works out the rectangle to draw it in. Load and FitToWindow use the stored
 * client size, so SetClientSize has to come first; it does not refit the picture itself. PaintRect
 * answers from the last fit.
 */
#include "planner/app/LvCtlBmp.h"

#include "platform/PfTextCodec.h"

namespace {

bool IsPdf(const std::string& file)
{
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of("/\\");
    // A dot in a folder name, as in "a.pdf/plan", is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return PfTextCodec::CompareNoCase(file.substr(dot + 1), "pdf") == 0;
}

} // namespace

bool LvCtlBmp::Load(const std::string& file)
{
    // The PDF conversion comes with printing and export; until then a PDF
    // does not load. A file that holds no picture leaves the window showing
    // what it showed.
    if (IsPdf(file))
        return false;
    // The trial load keeps an unreadable file away from m_picture.
    LvBmp probe;
    if (!probe.load(file) || !m_picture.load(file))
        return false;
    m_file = file;
    FitToWindow();
    return true;
}

void LvCtlBmp::SetClientSize(int width, int height)
{
    m_clientWidth = width > 0 ? width : 0;
    m_clientHeight = height > 0 ? height : 0;
}

void LvCtlBmp::FitToWindow()
{
    FitSize(m_picture.Width(), m_picture.Height(), m_clientWidth, m_clientHeight, m_width, m_height);
}

void LvCtlBmp::FitSize(int width, int height, int clientWidth, int clientHeight, int& outWidth, int& outHeight)
{
    if (width <= 0 || height <= 0 || clientWidth <= 0 || clientHeight <= 0) {
        outWidth = clientWidth > 0 ? clientWidth : 0;
        outHeight = clientHeight > 0 ? clientHeight : 0;
        return;
    }
    // Width-bound unless that makes the picture too tall.
    const long long byWidth = static_cast<long long>(height) * clientWidth / width;
    // A 400 x 300 picture in a 200 x 100 client would be 150 high, so the height binds and the
    // size is 133 x 100.
    if (byWidth <= clientHeight) {
        outWidth = clientWidth;
        outHeight = static_cast<int>(byWidth);
    } else {
        outWidth = static_cast<int>(static_cast<long long>(width) * clientHeight / height);
        outHeight = clientHeight;
    }
}

int LvCtlBmp::CentredTop(int height, int clientHeight)
{
    // In a client of 100, height 96 gives top 2 and height 97 gives 0.
    if (height < clientHeight - 3)
        return (clientHeight - height) / 2;
    return 0;
}

CRect LvCtlBmp::PaintRect() const
{
    const int top = CentredTop(m_height, m_clientHeight);
    return CRect(0, top, m_width, top + m_height);
}
