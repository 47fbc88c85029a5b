// The toolbox bar's buttons as they are painted and pressed: each set shows
// its current tool over the button background, and a left press and release
// over one set posts that tool's command to the main frame.
#include <algorithm>

#include "core/app/KtApp.h"
#include "core/bars/CAD_DrawButton.h"
#include "core/bars/KtBar_Tool.h"
#include "core/views/KtTipWx.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"

namespace {

// The key colour of the built-in images.
constexpr uint32_t kImageKey = 0xC0C0C0;
// The high word of a command posted by a toolbox button.
constexpr int kToolboxCommandCode = 3;

uint32_t Grey(uint32_t c)
{
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // Faded: each channel three quarters of its grey, lifted toward white.
    const uint32_t v = (r * 30 + g * 59 + b * 11) / 100 * 3 / 4 + 63;
    return v | (v << 8) | (v << 16);
}

// A button looks pushed while pressed or while its command runs, unless its
// command is disabled.
bool LooksPushed(const KtToolBar& toolbar, int mouseSet, int set)
{
    if (set != mouseSet && set != toolbar.pressedSet)
        return false;
    const KtTool* tool = toolbar.sets[static_cast<size_t>(set)].CurrentTool();
    return !tool || !(tool->flags & kToolDisabled);
}

} // namespace

bool KtPaintButtonImage(PfDrawTarget& dc, const std::vector<uint8_t>& image, int x, int y, bool disabled)
{
    const auto header = PfReadDibInfoHeader(image);
    if (!header || header->biCompression != 0 || header->biWidth <= 0 || header->biWidth > 256
        || header->biHeight == 0 || header->biHeight > 256 || header->biHeight < -256)
        return false;
    const int bits = header->biBitCount;
    if (bits != 8 && bits != 24 && bits != 32)
        return false;
    const int width = header->biWidth;
    const bool bottomUp = header->biHeight > 0;
    const int height = bottomUp ? header->biHeight : -header->biHeight;
    const size_t colours = bits == 8 ? (header->biClrUsed ? std::min<uint32_t>(header->biClrUsed, 256) : 256) : 0;
    const size_t pixels = header->biSize + 4 * colours;
    const uint64_t row = PfDibRowBytes(width, bits);
    if (pixels > image.size() || row * static_cast<uint64_t>(height) > image.size() - pixels)
        return false;
    for (int j = 0; j < height; ++j) {
        const uint8_t* p = image.data() + pixels + row * static_cast<uint64_t>(bottomUp ? height - 1 - j : j);
        for (int i = 0; i < width; ++i) {
            uint32_t b = 0, g = 0, r = 0;
            if (bits == 8) {
                const uint8_t* q = image.data() + header->biSize + 4 * std::min<size_t>(p[i], colours - 1);
                b = q[0], g = q[1], r = q[2];
            } else {
                const uint8_t* q = p + static_cast<size_t>(i) * (bits / 8);
                b = q[0], g = q[1], r = q[2];
                if (bits == 32 && q[3] == 0 && (b | g | r) == 0)
                    continue; // fully transparent
            }
            const uint32_t c = r | (g << 8) | (b << 16);
            if (c == kImageKey)
                continue;
            dc.SetPixel(x + i, y + j, disabled ? Grey(c) : c);
        }
    }
    return true;
}

int KtBar_Tool::ToolHitTest(int x, int y, int* tool)
{
    const std::vector<KtToolCell> cells = KtToolLayoutCells(m_toolbar.sets, SetWidths(), LayoutParams());
    for (size_t i = 0; i < cells.size(); ++i) {
        const PfRect& r = cells[i].rect;
        if (!cells[i].shown || m_toolbar.sets[i].IsControl())
            continue;
        if (x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom()) {
            if (tool)
                *tool = m_toolbar.sets[i].current;
            return static_cast<int>(i);
        }
    }
    return kToolNone;
}

void KtBar_Tool::InvalidateButton(int /*set*/)
{
    if (KtBarWindow* w = Window())
        w->Invalidate();
}

void KtBar_Tool::ButtonPrePaint(PfDrawTarget& dc, int set, const PfRect& rect)
{
    unsigned flags = kButtonFill;
    if (ValidSet(set) && LooksPushed(m_toolbar, m_mouseSet, set))
        flags |= kButtonPushed;
    if (KtBarFrameLookNow().flatControls)
        CAD_DrawButtonFace(dc, rect, flags);
    else
        CAD_DrawButtonFrame(dc, rect, flags);
}

void KtBar_Tool::ButtonPostPaint(PfDrawTarget& /*dc*/, int /*set*/, const PfRect& /*rect*/) {}

void KtBar_Tool::PaintButton(PfDrawTarget& dc, int set)
{
    PfRect rect;
    if (!ValidSet(set) || m_toolbar.sets[static_cast<size_t>(set)].IsControl() || !GetButtonRect(set, rect))
        return;
    ButtonPrePaint(dc, set, rect);
    const KtTool* tool = m_toolbar.sets[static_cast<size_t>(set)].CurrentTool();
    if (tool && tool->image) {
        // The image sits in the middle of the button, one pixel further in
        // while the button is pushed.
        const int push = LooksPushed(m_toolbar, m_mouseSet, set) ? 1 : 0;
        const int x = rect.x + (rect.width - m_imageSize) / 2 + push;
        const int y = rect.y + (rect.height - m_imageSize) / 2 + push;
        KtPaintButtonImage(dc, *tool->image, x, y, (tool->flags & kToolDisabled) != 0);
    }
    ButtonPostPaint(dc, set, rect);
}

void KtBar_Tool::UpdateDCClipping(PfDrawTarget& dc)
{
    dc.SetClipRect(PfRect{ 0, 0, m_clientWidth, m_clientHeight });
}

void KtBar_Tool::OnButtonPressed(int set, int /*tool*/)
{
    m_mouseSet = ValidSet(set) ? set : kToolNone;
    InvalidateButton(set);
}

void KtBar_Tool::OnButtonReleased(int set, int /*tool*/)
{
    const int pressed = m_mouseSet;
    m_mouseSet = kToolNone;
    InvalidateButton(set);
    if (pressed == kToolNone || pressed != set || !ValidSet(set))
        return;
    const KtTool* tool = m_toolbar.sets[static_cast<size_t>(set)].CurrentTool();
    // A greyed button runs nothing.
    if (!tool || (tool->flags & kToolDisabled))
        return;
    if (KtApp* app = KtGetApp())
        app->PostCommand(tool->id, kToolboxCommandCode, kPostToMainFrame);
}

void KtBar_Tool::OnButtonTip(int set, int tool, const PfRect& rect)
{
    if (!ValidSet(set))
        return;
    const std::vector<KtTool>& tools = m_toolbar.sets[static_cast<size_t>(set)].tools;
    if (tool < 0 || tool >= static_cast<int>(tools.size()))
        return;
    CAD_ShowCommandTip(this, tools[static_cast<size_t>(tool)].id, &rect);
}

void KtBar_Tool::OnButtonTip(int set)
{
    PfRect rect;
    KtBarWindow* window = Window();
    if (!ValidSet(set) || !window || !GetButtonRect(set, rect))
        return;
    const KtTool* tool = m_toolbar.sets[static_cast<size_t>(set)].CurrentTool();
    if (!tool)
        return;
    // The button's rectangle is the client's, inside the bar's frame.
    const PfRect screen = window->WindowRect();
    const KtBarInsets insets = NcInsets();
    rect.x += screen.x + insets.left;
    rect.y += screen.y + insets.top;
    CAD_ShowCommandTip(this, tool->id, &rect);
}

void KtBar_Tool::ToolSelected(int /*set*/, int /*tool*/) {}

void KtBar_Tool::ToolPopAcross(int /*set*/) {}

int KtBar_Tool::ToolPop_FindButton(int /*x*/, int /*y*/) { return kToolNone; }
