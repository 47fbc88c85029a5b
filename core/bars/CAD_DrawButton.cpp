#include "core/bars/CAD_DrawButton.h"

#include "core/app/KtAppResources.h"
#include "platform/PfDrawTarget.h"

namespace {

// The classic bevel's two colours that the bar metrics do not keep: the
// window system's dark shadow and 3D light of the classic scheme.
constexpr uint32_t kClassicDarkShadow = 0x404040;
constexpr uint32_t kClassicLight3d = 0xD8D8D8;

void HLine(PfDrawTarget& dc, int x0, int x1, int y, uint32_t colour)
{
    if (x1 <= x0)
        return;
    dc.FillRect(PfRect{x0, y, x1 - x0, 1}, colour);
}

void VLine(PfDrawTarget& dc, int x, int y0, int y1, uint32_t colour)
{
    if (y1 <= y0)
        return;
    dc.FillRect(PfRect{x, y0, 1, y1 - y0}, colour);
}

// A one-pixel ring inset by d: topLeft on the top and left, bottomRight on
// the bottom and right.
void Ring(PfDrawTarget& dc, const PfRect& r, int d, uint32_t topLeft, uint32_t bottomRight)
{
    const int l = r.x + d, t = r.y + d, rr = r.Right() - d, b = r.Bottom() - d;
    if (rr - l < 1 || b - t < 1)
        return;
    HLine(dc, l, rr - 1, t, topLeft);
    VLine(dc, l, t, b - 1, topLeft);
    HLine(dc, l, rr, b - 1, bottomRight);
    VLine(dc, rr - 1, t, b, bottomRight);
}

} // namespace

KtButtonColors KtButtonColorsFromMetrics()
{
    const KtBarMetrics& m = KtAppBarMetrics();
    KtButtonColors c;
    c.face = m.faceColor;
    c.buttonFace = m.face2Color;
    c.highlight = m.highlightColor;
    c.shadow = m.shadowColor;
    c.darkShadow = kClassicDarkShadow;
    c.light3d = kClassicLight3d;
    c.selection = m.selectionColor;
    c.hot = m.hotColor;
    c.mix90 = m.mix90Color;
    c.pressed = m.pressedColor;
    c.flatMenu = m.flatMenu;
    return c;
}

uint32_t KtButtonFaceColor(const KtButtonColors& colors, unsigned flags)
{
    if (flags & kButtonPressed)
        return (flags & kButtonHot) ? colors.pressed : colors.mix90;
    if (flags & kButtonHot)
        return colors.hot;
    if (flags & kButtonPushed)
        return colors.pressed;
    return colors.face;
}

void KtDrawButtonFrame(PfDrawTarget& dc, const PfRect& rect, unsigned flags, const KtButtonColors& colors)
{
    if (flags & kButtonFill) {
        dc.FillRect(rect, colors.buttonFace);
        Ring(dc, rect, 0, colors.darkShadow, colors.darkShadow);
    }
    const bool pushed = (flags & kButtonPushed) != 0;
    if (!pushed) {
        Ring(dc, rect, 0, colors.highlight, colors.darkShadow);
        Ring(dc, rect, 1, colors.light3d, colors.shadow);
    } else {
        Ring(dc, rect, 0, colors.darkShadow, colors.highlight);
        Ring(dc, rect, 1, colors.shadow, colors.light3d);
    }
    // The third pixel of the bevel: face lines along the top and left,
    // one pixel further in when pushed so the face looks pressed in.
    const int d = pushed ? 3 : 2;
    HLine(dc, rect.x + d, rect.Right() - 2, rect.y + d, colors.buttonFace);
    VLine(dc, rect.x + d, rect.y + d, rect.Bottom() - 2, colors.buttonFace);
}

void KtDrawButtonFace(PfDrawTarget& dc, const PfRect& rect, unsigned flags, const KtButtonColors& colors)
{
    const uint32_t face = KtButtonFaceColor(colors, flags);
    if (flags & kButtonFill)
        dc.FillRect(rect, face);
    const bool in = (flags & (kButtonPushed | kButtonPressed)) != 0;
    const bool hot = (flags & kButtonHot) != 0;
    if ((in || hot) && colors.flatMenu)
        Ring(dc, rect, 0, colors.selection, colors.selection);
    else if (in)
        Ring(dc, rect, 0, colors.shadow, colors.highlight);
    else if (hot)
        Ring(dc, rect, 0, colors.highlight, colors.shadow);
    else
        Ring(dc, rect, 0, colors.face, colors.face);
    Ring(dc, rect, 1, face, face);
    if (in) {
        // The second inner line on the top and left moves the face one
        // pixel down and right.
        HLine(dc, rect.x + 2, rect.Right() - 2, rect.y + 2, face);
        VLine(dc, rect.x + 2, rect.y + 2, rect.Bottom() - 2, face);
    }
}

void CAD_DrawButtonFrame(PfDrawTarget& dc, const PfRect& rect, unsigned flags)
{
    KtDrawButtonFrame(dc, rect, flags, KtButtonColorsFromMetrics());
}

void CAD_DrawButtonFace(PfDrawTarget& dc, const PfRect& rect, unsigned flags)
{
    KtDrawButtonFace(dc, rect, flags, KtButtonColorsFromMetrics());
}
