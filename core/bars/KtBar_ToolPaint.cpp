// The toolbox bar's buttons as they are painted and pressed: the hit test
// with the scroll arrows of a docked bar in overflow, a press that holds a
// set's button down and, after the press-and-hold delay, pops the set's
// other tools across; the release that posts the chosen tool's command;
// scrolling, hot tracking and tips; and the painting of buttons, separators
// and arrows.
#include <algorithm>
#include <string>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/bars/CAD_DrawButton.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/render/KtBitmap.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "core/views/CAD_Dge.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"

namespace {

// The key colour of the built-in images.
constexpr uint32_t kImageKey = 0xC0C0C0;
// The high word of a command posted by a toolbox button.
constexpr int kToolboxCommandCode = 3;
// The modal dialog command, and the command that is never posted.
constexpr int kCmdModalDialogId = 30;
constexpr int kCmdNeverPostedId = 31;
// The application states that block bar input: a message box, a wait for a
// started program.
constexpr uint32_t kInputBlockingStates = kAppStateMessageBox | kAppStateSpawnWait;
// The scroll arrows' strips and the separator gap (as the layout has them).
constexpr int kScrollArrow = 11;
constexpr int kSeparatorGap = 6;
// The colours of the arrows and the corner mark.
constexpr uint32_t kTextColour = 0x000000;
constexpr uint32_t kGreyTextColour = 0x808080;
// The wheel's lines when the desktop does not say.
constexpr int kWheelLines = 3;
// DibPaint's bits of a button image.
constexpr uint32_t kImageStretched = 0x200;
constexpr uint32_t kImageBuiltIn = 0x02;
constexpr uint32_t kImageFace = 0x10;
constexpr uint32_t kImageHot = 0x90;
constexpr uint32_t kImageNotHot = 0xA0;
// The mode bits form one field, not separate flags: 0x10, 0x80, 0x90 and 0xA0 all lie under this
// mask, so a mode is changed by clearing the mask first and then setting the new value. The
// pushed, disabled, stretched and built-in bits lie outside it and survive such a change.
constexpr uint32_t kImageModeMask = 0xF0;
constexpr uint32_t kImageDisabledFlat = 0x80;
constexpr uint32_t kImageDisabled = 0x80000;
constexpr uint32_t kImagePushed = 0x40000;

// The bar that last ran ToolPopAcross. Every valid button press sets it, even for a set with a
// single tool that shows no row. The pointer owns nothing, so a bar has to be released through
// KtToolPopAcrossRelease before it goes away, or the pointer dangles.
KtBar_Tool* g_popOwner = nullptr;

uint32_t Grey(uint32_t c)
{
    // The colour is packed with red in the low byte and blue in the third, the order
    // KtPaintButtonImage builds.
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // Faded: each channel three quarters of its grey, lifted toward white.
    const uint32_t v = (r * 30 + g * 59 + b * 11) / 100 * 3 / 4 + 63;
    // The result stays within a byte, so the channels cannot spill into each other: black gives
    // 63, and white gives 255 * 3 / 4 + 63 = 254.
    return v | (v << 8) | (v << 16);
}

bool Contains(const PfRect& r, PfPoint p)
{
    // The right and bottom edges are outside, so a point on the border between two adjoining
    // rectangles belongs to just one of them.
    return p.x >= r.x && p.x < r.Right() && p.y >= r.y && p.y < r.Bottom();
}

uint32_t GroundColour(KtToolImageGround ground, const KtButtonColors& c)
{
    switch (ground) {
    case KtToolImageGround::Pressed50: return c.pressed;
    case KtToolImageGround::Mix90: return c.mix90;
    case KtToolImageGround::Hot75: return c.hot;
    case KtToolImageGround::LightFace: return c.face;
    case KtToolImageGround::None: break;
    }
    // With no ground asked for, the caller passes on "no colour" rather than a real one, as
    // PaintPopAcross does for its cells.
    return KtBitmap::kNoColour;
}

// Paints image into dest with DibPaint's bits: a palette image through
// DibPaint's looks; a direct-colour image keeps its clear pixels and its
// key colour, greyed when disabled.
void PaintImage(PfDrawTarget& dc, const std::vector<uint8_t>& image, const PfRect& dest, uint32_t bits,
    uint32_t ground)
{
    // An image whose header cannot be read also takes the direct-colour path below, where
    // KtPaintButtonImage refuses it and nothing is drawn.
    const auto header = PfReadDibInfoHeader(image);
    if (header && header->biBitCount <= 8) {
        KtBitmap::DibPaint(dc, &image, nullptr, dest, bits, nullptr, false, ground);
        return;
    }
    const bool disabled = (bits & kImageDisabled) || (bits & kImageModeMask) == kImageHot
        || ((bits & kImageModeMask) == (kImageFace | kImageDisabledFlat));
    // Only the corner of dest is used here: a direct-colour image is drawn at its own size,
    // neither stretched nor cut to the width and height of dest.
    KtPaintButtonImage(dc, image, dest.x, dest.y, disabled);
}

// A small right-angle tick at the lower right of a button, its corner in
// from the button's edge by in: it stays beside the image, never on it.
void CornerMark(PfDrawTarget& dc, const PfRect& rect, int in)
{
    // Both legs start at the same corner pixel, so the mark is five pixels. With a right edge of
    // 24 and in = 4 the corner is at x = 20, and the lower leg covers 18 to 20.
    const int r = rect.Right() - in, b = rect.Bottom() - in;
    for (int i = 0; i < 3; ++i) {
        dc.SetPixel(r - i, b, kTextColour);
        dc.SetPixel(r, b - i, kTextColour);
    }
}

// A triangle pointing along the bar inside strip: back (left or up) or
// forward.
void Arrow(PfDrawTarget& dc, const PfRect& strip, bool vertical, bool back, uint32_t colour)
{
    // The tip and base lie on either side of the strip's middle. In a horizontal strip 11 wide at
    // x = 0, cx is 5: the back arrow has its tip at 3 and its base at 6, the forward arrow its tip
    // at 7 and its base at 4, each reaching 3 pixels to both sides of cy.
    const int cx = strip.x + strip.width / 2, cy = strip.y + strip.height / 2;
    constexpr int h = 3;
    PfPoint p[3];
    if (!vertical) {
        const int tip = back ? cx - h / 2 - 1 : cx + h / 2 + 1, base = back ? tip + h : tip - h;
        p[0] = { tip, cy };
        p[1] = { base, cy - h };
        p[2] = { base, cy + h };
    } else {
        const int tip = back ? cy - h / 2 - 1 : cy + h / 2 + 1, base = back ? tip + h : tip - h;
        p[0] = { cx, tip };
        p[1] = { cx - h, base };
        p[2] = { cx + h, base };
    }
    dc.Polygon(p, 3, colour, true);
}

} // namespace

KtBar_Tool* KtToolPopAcrossOwner() { return g_popOwner; }

// The owner is cleared only when it is this bar, so one bar being released does not take the row
// away from another that has since been pressed.
void KtToolPopAcrossRelease(KtBar_Tool* bar)
{
    if (g_popOwner == bar)
        g_popOwner = nullptr;
}

// Draws an uncompressed 8, 24 or 32 bit DIB pixel by pixel at its own size. It returns false
// before drawing anything when the header or the size of the data does not fit, so a bad image
// never leaves half a picture.
bool KtPaintButtonImage(PfDrawTarget& dc, const std::vector<uint8_t>& image, int x, int y, bool disabled)
{
    const auto header = PfReadDibInfoHeader(image);
    // The limits also protect the arithmetic below: a height under -256 is refused before it is
    // negated, and the row and total sizes stay small.
    if (!header || header->biCompression != 0 || header->biWidth <= 0 || header->biWidth > 256
        || header->biHeight == 0 || header->biHeight > 256 || header->biHeight < -256)
        return false;
    const int bits = header->biBitCount;
    if (bits != 8 && bits != 24 && bits != 32)
        return false;
    const int width = header->biWidth;
    const bool bottomUp = header->biHeight > 0;
    const int height = bottomUp ? header->biHeight : -header->biHeight;
    // A biClrUsed of zero means the full table of 256 colours for 8 bits. Direct-colour images are
    // taken to have no table, so their pixels start right after the header.
    const size_t colours = bits == 8 ? (header->biClrUsed ? std::min<uint32_t>(header->biClrUsed, 256) : 256) : 0;
    const size_t pixels = header->biSize + 4 * colours;
    const uint64_t row = PfDibRowBytes(width, bits);
    // The first test must come before the subtraction, which would wrap round if the table alone
    // ran past the data. An 8 bit image of 16 by 16 with a 40-byte header needs 40 + 1024 + 256 =
    // 1320 bytes.
    if (pixels > image.size() || row * static_cast<uint64_t>(height) > image.size() - pixels)
        return false;
    for (int j = 0; j < height; ++j) {
        // A positive height means the last row is stored first, so the top row, j = 0, is read
        // from row height - 1. A negative height stores the rows from the top down.
        const uint8_t* p = image.data() + pixels + row * static_cast<uint64_t>(bottomUp ? height - 1 - j : j);
        for (int i = 0; i < width; ++i) {
            uint32_t b = 0, g = 0, r = 0;
            if (bits == 8) {
                // An index past a short colour table takes the table's last colour, which keeps
                // the read inside the bytes checked above.
                const uint8_t* q = image.data() + header->biSize + 4 * std::min<size_t>(p[i], colours - 1);
                b = q[0], g = q[1], r = q[2];
            } else {
                const uint8_t* q = p + static_cast<size_t>(i) * (bits / 8);
                b = q[0], g = q[1], r = q[2];
                // Alpha counts only when the whole pixel is zero. A pixel with a colour but zero
                // alpha is still painted solid, so 32 bit images that leave the alpha byte unused
                // are not lost.
                if (bits == 32 && q[3] == 0 && (b | g | r) == 0)
                    continue; // fully transparent
            }
            const uint32_t c = r | (g << 8) | (b << 16);
            // The key is compared before any greying, so the clear parts of a disabled image stay
            // clear instead of turning into a grey block.
            if (c == kImageKey)
                continue;
            dc.SetPixel(x + i, y + j, disabled ? Grey(c) : c);
        }
    }
    return true;
}

// ---- The looks ---------------------------------------------------------------------

KtToolButtonPaint KtToolButtonLook(const KtToolButtonState& s)
{
    // Works only from the state it is given and draws nothing. PaintButton gathers the state and
    // carries out the result, so a change to a button's look belongs here.
    KtToolButtonPaint p;
    p.disabled = s.disabled;
    p.hot = s.hotSet && !s.disabled;
    p.pressed = s.pressed;
    p.pushed = s.pushed;
    if (s.flatLook) {
        // The flat look can show hot, pushed and pressed together, while the classic frame knows
        // only raised or pushed. In both, a disabled button gets none of these bits.
        p.face = (p.hot ? kButtonHot : 0u) | (p.pushed && !p.disabled ? kButtonPushed : 0u)
            | (p.pressed && !p.disabled ? kButtonPressed : 0u);
    } else {
        p.face = (p.pushed || p.pressed) && !p.disabled ? kButtonPushed : 0u;
    }
    p.image = kImageStretched | (s.builtInImage ? kImageBuiltIn : 0u) | kImageFace;
    // Disabled wins over pushed. With flat menus it is told by the mode field, without them by a
    // bit of its own. A button that is merely pressed gets the pushed image only without flat
    // menus; with them its ground colour shows the state instead.
    if (p.disabled)
        p.image |= s.flatMenus ? kImageDisabledFlat : kImageDisabled;
    else if (p.pushed || (p.pressed && !s.flatMenus))
        p.image |= kImagePushed;
    // Only enabled buttons with flat menus get a ground colour; the others keep the default of
    // KtToolButtonPaint.
    if (s.flatMenus && !p.disabled) {
        if (p.pressed) {
            p.ground = p.hot ? KtToolImageGround::Pressed50 : KtToolImageGround::Mix90;
        } else {
            p.ground = p.hot ? KtToolImageGround::Hot75
                : p.pushed   ? KtToolImageGround::Pressed50
                             : KtToolImageGround::LightFace;
            // Replaces the mode and keeps the other bits. A built-in image starts as 0x200 | 0x02
            // | 0x10 = 0x212; clearing the mask leaves 0x202, and the not-hot mode makes it 0x2A2.
            // A pressed button skips this and keeps the face mode.
            p.image = (p.image & ~kImageModeMask) | (p.hot ? kImageHot : kImageNotHot);
        }
    }
    p.offset = s.flatLook ? 1 : 0;
    p.lifted = s.flatLook && p.hot && !p.disabled && !p.pressed;
    p.cornerMark = s.tools >= 2;
    return p;
}

// The simpler look of one cell in the popped row. Hot is left out because PaintPopAcross adds it
// for the tool under the pointer, and the ground is not set since that painter passes no colour.
KtToolButtonPaint KtToolPopCellLook(bool flatMenus, bool builtInImage, bool disabled, bool pressed)
{
    KtToolButtonPaint p;
    p.disabled = disabled;
    p.pressed = pressed;
    p.face = pressed ? kButtonPressed : 0u;
    p.image = kImageStretched | (builtInImage ? kImageBuiltIn : 0u);
    if (disabled)
        p.image |= kImageDisabled;
    else if (pressed)
        p.image |= kImagePushed;
    // The mode is added last, onto an empty field, so it needs no masking. A disabled cell keeps
    // the face mode even with flat menus.
    p.image |= (!flatMenus || disabled) ? kImageFace : kImageNotHot;
    return p;
}

// Places the row beside the button, to its right if it fits and otherwise to its left, then moves
// it inside area. Both extra pixels are the flat look's one-pixel border on each side, which
// PaintPopAcross and ToolPop_FindButton also count; the three must agree or the pointer picks the
// wrong cell.
PfRect KtToolPopAcrossRect(PfPoint point, int count, int width, int height, bool flatLook, const PfRect& area)
{
    const int64_t extra = flatLook ? 2 : 0;
    // The sums are done in 64 bits so that large counts, sizes or positions cannot overflow before
    // they are clamped.
    const int64_t rowWidth = int64_t{ std::max(0, count) } * std::max(0, width) + extra;
    const int64_t rowHeight = int64_t{ std::max(0, height) } + extra;
    int64_t x = int64_t{ point.x } + width;
    // Flipping leaves the row ending exactly at point.x. With point.x = 900, five flat buttons of
    // 24 and an area ending at 1000, the row is 122 wide; 924 + 122 passes 1000, so x becomes 924
    // - 122 - 24 = 778 and the row ends at 900.
    if (x + rowWidth > area.Right())
        x = x - rowWidth - width;
    // Kept on the screen: the right edge first, so that a row wider than
    // the screen starts at its left edge.
    x = std::min<int64_t>(x, int64_t{ area.Right() } - rowWidth);
    x = std::max<int64_t>(x, area.x);
    // The caller's y is taken two pixels up; OnButtonPressed adds the same two for a vertical bar,
    // so there the row starts level with the button.
    int64_t y = int64_t{ point.y } - 2;
    y = std::min<int64_t>(y, int64_t{ area.Bottom() } - rowHeight);
    y = std::max<int64_t>(y, area.y);
    // Half the int range is the limit so that a position plus a size still fits in an int when the
    // right or bottom edge is worked out.
    auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    return PfRect{ clampInt(x), clampInt(y), clampInt(rowWidth), clampInt(rowHeight) };
}

// ---- Hit test ----------------------------------------------------------------------

int KtBar_Tool::ToolHitTest(int x, int y, int* tool)
{
    // The result is a set's index, or a negative code for an arrow or for nothing. *tool is
    // written only when a button is hit, so callers give it a starting value.
    if (m_toolbar.sets.empty() || x < 0 || y < 0)
        return kToolHitNothing;
    const KtToolLayoutParams p = LayoutParams();
    if (!p.floating && p.overflow) {
        // From here on everything is measured along the bar and across it, so one set of tests
        // serves horizontal and vertical bars.
        const int along = p.vertical ? y : x;
        const int across = p.vertical ? x : y;
        const int leading = p.vertical ? p.marginTop : p.marginLeft;
        const int trailing = (p.vertical ? m_clientHeight - p.marginBottom : m_clientWidth - p.marginRight);
        const int acrossStart = p.vertical ? p.marginLeft : p.marginTop;
        const int acrossSize = p.vertical ? p.buttonWidth : p.buttonHeight;
        const bool acrossIn = across >= acrossStart && across < acrossStart + acrossSize;
        // The strips are tested before the cells because a cell may reach under them. With a
        // client width of 300 and a right margin of 3, the forward arrow takes x = 286 to 296. If
        // the bar is so short that the strips overlap, forward wins.
        if (along >= trailing - kScrollArrow && along < trailing && acrossIn)
            return kToolHitForward;
        // Beyond the strip's start nothing is hit, so neither the margin nor a button hidden
        // behind the forward arrow can be pressed.
        if (along >= trailing - kScrollArrow)
            return kToolHitNothing;
        if (along >= leading && along < leading + kScrollArrow && acrossIn)
            return kToolHitBack;
    }
    // The same layout call with the same parameters as in PaintBar, so that what is hit is what
    // was painted.
    const std::vector<KtToolCell> cells = KtToolLayoutCells(m_toolbar.sets, SetWidths(), p);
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
    return kToolHitNothing;
}

// True while the last set is not wholly in view. It is also what stops the wheel and the held
// arrow, so a wrong true here lets scrolling run on past the useful end.
bool KtBar_Tool::CanScrollForward()
{
    if (m_firstVisible >= LastSet())
        return false;
    // The layout is worked out afresh from m_firstVisible on each call, which is why OnMouseWheel
    // can change that field and ask again at once.
    const KtToolLayoutParams p = LayoutParams();
    const std::vector<KtToolCell> cells = KtToolLayoutCells(m_toolbar.sets, SetWidths(), p);
    const KtToolCell& last = cells.back();
    if (!last.shown)
        return true;
    const int end = p.vertical ? last.rect.Bottom() : last.rect.Right();
    const int along = p.vertical ? p.buttonHeight : GetButtonWidth(LastSet());
    const int room = (p.vertical ? m_clientHeight - p.marginBottom : m_clientWidth - p.marginRight)
        - (p.overflow ? kScrollArrow : 0);
    // The last set counts as cut off when it ends past the room or when the layout made it smaller
    // than its full size. With a client width of 300, a right margin of 3 and the arrow's 11, the
    // room ends at 286, so a last button ending at 290 still allows a scroll.
    return end > room || (p.vertical ? last.rect.height : last.rect.width) < along;
}

// ---- State -------------------------------------------------------------------------

bool KtBar_Tool::InputBlocked() const
{
    // Without an application object, input is not blocked.
    const KtApp* app = KtGetApp();
    return app && (app->m_state & kInputBlockingStates) != 0;
}

bool KtBar_Tool::ModalRunning() const
{
    const KtCmd* active = KtViewsActiveCommand();
    return active && active->GetCommandID() == kCmdModalDialogId;
}

void KtBar_Tool::SetDoubleClickTime(int ms)
{
    // The row pops after half the double-click time: 500 ms gives a delay of 250 ms. Zero or a
    // negative time leaves the present delay alone.
    if (ms > 0)
        m_pressDelay = ms / 2;
}

// The set is not looked at, since the whole window is invalidated; OnPressCaptureLost can
// therefore pass kToolNone.
void KtBar_Tool::InvalidateButton(int /*set*/)
{
    if (KtBarWindow* w = Window())
        w->Invalidate();
}

void KtBar_Tool::RepaintSet(int set, int /*look*/)
{
    // The window repaints the whole bar from the state (the held button's
    // look comes from the inside flag).
    InvalidateButton(set);
}

// Moves the first visible set and brings the controls and the picture into line with it. A call
// with 0 moves nothing but does the rest, which OnMouseWheel uses after stepping m_firstVisible
// itself.
void KtBar_Tool::ScrollBy(int sets)
{
    m_firstVisible = std::clamp(m_firstVisible + sets, 0, std::max(0, LastSet()));
    PositionControls();
    if (KtBarWindow* w = Window())
        w->Invalidate();
}

// ---- Painting ----------------------------------------------------------------------

void KtBar_Tool::ButtonPrePaint(PfDrawTarget& /*dc*/) {}

void KtBar_Tool::ButtonPostPaint(PfDrawTarget& /*dc*/) {}

// Limits drawing to the part between the arrows. It must run after the arrows are painted, or they
// would be clipped away, and before the buttons, which could otherwise draw over them.
void KtBar_Tool::UpdateDCClipping(PfDrawTarget& dc)
{
    PfRect clip{ 0, 0, m_clientWidth, m_clientHeight };
    if (!IsFloatingNow()) {
        const bool vertical = IsDockedVert();
        const int trail = (m_overflow ? kScrollArrow : 0) + (vertical ? m_marginBottom : m_marginRight);
        // For a vertical bar 200 high in overflow with margins of 3 and 2, lead is 14 and trail
        // 13, so the clip starts at 14 and is 173 high. Without overflow the leading margin is not
        // cut off, only the trailing one.
        const int lead = m_overflow ? (vertical ? m_marginTop : m_marginLeft) + kScrollArrow : 0;
        if (vertical) {
            clip.y = lead;
            clip.height = std::max(0, m_clientHeight - trail - lead);
        } else {
            clip.x = lead;
            clip.width = std::max(0, m_clientWidth - trail - lead);
        }
    }
    dc.SetClipRect(clip);
}

void KtBar_Tool::PaintBar(PfDrawTarget& dc)
{
    const KtBarMetrics& metrics = KtAppBarMetrics();
    const PfRect all{ 0, 0, m_clientWidth, m_clientHeight };
    dc.SetClipRect(all);
    // The whole bar is filled first, so stale pixels of moved or scrolled buttons need no clearing
    // of their own.
    dc.FillRect(all, metrics.faceColor);
    if (m_toolbar.sets.empty())
        return;
    const KtToolLayoutParams p = LayoutParams();
    if (!p.floating && p.overflow) {
        const int acrossStart = p.vertical ? p.marginLeft : p.marginTop;
        const int acrossSize = p.vertical ? p.buttonWidth : p.buttonHeight;
        const int leading = p.vertical ? p.marginTop : p.marginLeft;
        const int trailing = p.vertical ? m_clientHeight - p.marginBottom : m_clientWidth - p.marginRight;
        const PfRect back = p.vertical ? PfRect{ acrossStart, leading, acrossSize, kScrollArrow }
                                       : PfRect{ leading, acrossStart, kScrollArrow, acrossSize };
        const PfRect forward = p.vertical ? PfRect{ acrossStart, trailing - kScrollArrow, acrossSize, kScrollArrow }
                                          : PfRect{ trailing - kScrollArrow, acrossStart, kScrollArrow, acrossSize };
        Arrow(dc, back, p.vertical, true, CanScrollBack() ? kTextColour : kGreyTextColour);
        Arrow(dc, forward, p.vertical, false, CanScrollForward() ? kTextColour : kGreyTextColour);
    }
    UpdateDCClipping(dc);
    ButtonPrePaint(dc);
    const std::vector<KtToolCell> cells = KtToolLayoutCells(m_toolbar.sets, SetWidths(), p);
    const bool flat = KtBarFrameLookNow().flatControls;
    const KtButtonColors colours = KtButtonColorsFromMetrics();
    // Points into cells, which does not change during the loop. It follows the last shown cell, so
    // hidden sets do not count as neighbours.
    const PfRect* previous = nullptr;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].shown)
            continue;
        const PfRect& r = cells[i].rect;
        const KtToolSet& set = m_toolbar.sets[i];
        // The separator's gap before the set, on the set's own row.
        if (previous && p.variable && (set.flags & kSetSeparator) && flat) {
            if (p.vertical && !p.floating && r.y - previous->Bottom() >= kSeparatorGap) {
                // The two lines sit in the middle of the gap: with a gap of 6 they take the fourth
                // and third pixels before the button, leaving two clear on either side.
                const int y = r.y - kSeparatorGap / 2 - 1;
                dc.FillRect(PfRect{ r.x, y, r.width, 1 }, colours.shadow);
                dc.FillRect(PfRect{ r.x, y + 1, r.width, 1 }, colours.highlight);
            } else if (r.y == previous->y && r.x - previous->Right() >= kSeparatorGap) {
                const int x = r.x - kSeparatorGap / 2 - 1;
                dc.FillRect(PfRect{ x, r.y, 1, r.height }, colours.shadow);
                dc.FillRect(PfRect{ x + 1, r.y, 1, r.height }, colours.highlight);
            }
        }
        // Set before the control check so that a separator after a control is measured from that
        // control.
        previous = &r;
        if (set.IsControl()) {
            dc.FillRect(r, metrics.faceColor);
            continue;
        }
        PaintButton(dc, static_cast<int>(i), r, HeldLook(static_cast<int>(i)));
    }
    ButtonPostPaint(dc);
}

// Paints one button outside a full repaint. It sets no clip of its own, and a set with no
// rectangle or with a control is passed over.
void KtBar_Tool::PaintButton(PfDrawTarget& dc, int set)
{
    PfRect rect;
    if (!ValidSet(set) || m_toolbar.sets[static_cast<size_t>(set)].IsControl() || !GetButtonRect(set, rect))
        return;
    PaintButton(dc, set, rect, HeldLook(set));
}

int KtBar_Tool::HeldLook(int set) const
{
    // A held button that offers no row shows pushed while the pointer is
    // over it and raised while it is not.
    if (!m_tracking || set != m_heldSet || !ValidSet(set))
        return kToolLookNormal;
    // A set that can pop a row keeps the normal look, and PaintButton shows it pressed through
    // m_toolbar.pressedSet even when the pointer has left it for the row.
    if (m_toolbar.sets[static_cast<size_t>(set)].Count() > 1 && m_variable)
        return kToolLookNormal;
    return m_inside ? kToolLookPushed : kToolLookRaised;
}

void KtBar_Tool::PaintButton(PfDrawTarget& dc, int set, const PfRect& rect, int look)
{
    if (!ValidSet(set))
        return;
    const KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    const KtTool* tool = s.CurrentTool();
    if (!tool)
        return;
    const KtBarMetrics& metrics = KtAppBarMetrics();
    const KtBarFrameLook frame = KtBarFrameLookNow();
    KtToolButtonState state;
    state.flatLook = frame.flatControls;
    state.flatMenus = metrics.flatMenu;
    state.builtInImage = !(tool->flags & kToolFromFile);
    state.disabled = (tool->flags & kToolDisabled) != 0;
    state.hotSet = set == m_hotSet;
    state.pushed = look == kToolLookPushed;
    // Only the normal look asks for the pressed state; a held button that is raised must not look
    // pressed because its command is the active one. A set with one tool follows its command's
    // state or the press, a set with several only the press.
    if (look == kToolLookNormal)
        state.pressed = s.Count() == 1 ? (CAD_ToolPressedState(tool->id) == 1 || set == m_toolbar.pressedSet)
                                       : set == m_toolbar.pressedSet;
    state.tools = s.Count();
    const KtToolButtonPaint paint = KtToolButtonLook(state);
    if (state.flatLook)
        CAD_DrawButtonFace(dc, rect, paint.face | kButtonFill);
    else
        CAD_DrawButtonFrame(dc, rect, paint.face | kButtonFill);
    if (tool->image) {
        const KtButtonColors colours = KtButtonColorsFromMetrics();
        const uint32_t ground = GroundColour(paint.ground, colours);
        // The insets are taken off both sides. A flat button 24 wide with an inset of 4 leaves an
        // image 16 wide starting 5 pixels in, the last pixel being paint.offset. Insets larger
        // than the button give an empty size, not a negative one.
        const PfRect image{ rect.x + metrics.imageInsetX + paint.offset, rect.y + metrics.imageInsetY + paint.offset,
            std::max(0, rect.width - 2 * metrics.imageInsetX), std::max(0, rect.height - 2 * metrics.imageInsetY) };
        if (paint.lifted) {
            // A shadow where the image rests, the image a pixel above it.
            PaintImage(dc, *tool->image, image, paint.image | kImageDisabled, ground);
            PfRect up = image;
            up.x -= 1;
            up.y -= 1;
            PaintImage(dc, *tool->image, up, paint.image, ground);
        } else {
            PaintImage(dc, *tool->image, image, paint.image, ground);
        }
    }
    // Inside the classic bevel; the flat look's image lies a pixel further
    // right and down, and the mark 2 pixels further into the corner.
    if (paint.cornerMark)
        CornerMark(dc, rect, state.flatLook ? 2 : 4);
}

// Draws in the row's own coordinates with its corner at 0, 0. The size worked out here has to
// match m_popRect from KtToolPopAcrossRect: five buttons of 24 with the flat border are 122 wide
// in both.
void KtBar_Tool::PaintPopAcross(PfDrawTarget& dc)
{
    const int set = m_toolbar.pressedSet;
    if (!ValidSet(set))
        return;
    const KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    const KtBarMetrics& metrics = KtAppBarMetrics();
    const bool flat = KtBarFrameLookNow().flatControls;
    const KtButtonColors colours = KtButtonColorsFromMetrics();
    const int border = flat ? 1 : 0;
    const int width = s.Count() * m_buttonWidth + 2 * border, height = m_buttonHeight + 2 * border;
    dc.FillRect(PfRect{ 0, 0, width, height }, metrics.faceColor);
    for (int i = 0; i < s.Count(); ++i) {
        const KtTool& tool = s.tools[static_cast<size_t>(i)];
        const PfRect cell{ border + i * m_buttonWidth, border, m_buttonWidth, m_buttonHeight };
        const bool disabled = (tool.flags & kToolDisabled) != 0;
        const bool pressed = CAD_ToolPressedState(tool.id) == 1;
        const KtToolButtonPaint paint = KtToolPopCellLook(metrics.flatMenu, !(tool.flags & kToolFromFile), disabled,
            pressed);
        unsigned face = paint.face;
        // The tool under the pointer shows hot, with the pressed frame when
        // it is the selected command.
        if (i == m_poppedTool && !disabled) {
            face |= kButtonHot;
            const KtBars* bars = KtGetBars();
            if (bars && bars->GetSelectedTool() == tool.id)
                face |= kButtonPushed;
        }
        // The classic frame has no hot look, so the hot bit is dropped there and either pressed or
        // pushed draws the one pushed frame.
        if (flat)
            CAD_DrawButtonFace(dc, cell, face | kButtonFill);
        else
            CAD_DrawButtonFrame(dc, cell, (face & (kButtonPressed | kButtonPushed) ? kButtonPushed : 0u) | kButtonFill);
        if (tool.image) {
            const PfRect image{ cell.x + metrics.imageInsetX, cell.y + metrics.imageInsetY,
                std::max(0, cell.width - 2 * metrics.imageInsetX), std::max(0, cell.height - 2 * metrics.imageInsetY) };
            PaintImage(dc, *tool.image, image, paint.image, KtBitmap::kNoColour);
        }
    }
    if (flat) {
        const uint32_t lead = metrics.flatMenu ? colours.shadow : colours.highlight;
        dc.FillRect(PfRect{ 0, 0, width, 1 }, lead);
        dc.FillRect(PfRect{ 0, 0, 1, height }, lead);
        // The bottom and right edges are drawn last and so own the corners they share with the
        // lighter lead edges.
        dc.FillRect(PfRect{ 0, height - 1, width, 1 }, colours.shadow);
        dc.FillRect(PfRect{ width - 1, 0, 1, height }, colours.shadow);
    }
    // Until the row has been painted once, OnMouseMove picks no tool from it, so the pointer
    // cannot choose from a row that is placed but not yet visible.
    m_popShown = true;
}

// ---- The mouse ---------------------------------------------------------------------

void KtBar_Tool::OnLButtonDown(PfPoint point)
{
    if (InputBlocked() || ModalRunning())
        return;
    KtHideTip();
    // Cleared at each press so that a row shown during an earlier one cannot take part in the
    // tracking of this one.
    m_popShown = false;
    int tool = 0;
    const int hit = ToolHitTest(point.x, point.y, &tool);
    if (hit == kToolHitBack || hit == kToolHitForward) {
        const bool back = hit == kToolHitBack;
        if (back ? !CanScrollBack() : !CanScrollForward())
            return;
        // The first step is taken at once; the timer then waits the first interval, and OnTimer
        // goes on with the repeat interval.
        ScrollBy(back ? -1 : 1);
        m_scrollTimer = back ? kToolTimerBack : kToolTimerForward;
        // An arrow press sets m_pressed but not m_tracking, and leaves m_scrollTimer nonzero. That
        // pair is how OnMouseMove, OnLButtonUp and OnPressCaptureLost tell it from a button press.
        m_pressed = true;
        if (m_host) {
            m_host->CaptureMouse();
            m_host->StartTimer(m_scrollTimer, kToolScrollFirstMs);
        }
        return;
    }
    if (hit < 0 || !ValidSet(hit) || m_toolbar.sets[static_cast<size_t>(hit)].IsControl())
        return;
    // The tracking state is set only once the press is accepted, so a refused press leaves nothing
    // to undo.
    if (OnButtonPressed(hit, point)) {
        m_pressed = true;
        m_tracking = true;
        m_heldSet = hit;
        m_inside = true;
        if (m_host)
            m_host->CaptureMouse();
        RepaintSet(hit, kToolLookPushed);
    }
}

void KtBar_Tool::OnMouseMove(PfPoint point)
{
    if (InputBlocked())
        return;
    if (m_tracking && ValidSet(m_heldSet)) {
        const KtToolSet& held = m_toolbar.sets[static_cast<size_t>(m_heldSet)];
        if (held.Count() > 1 && m_variable) {
            // The row lies outside the bar's window and m_popRect is in screen coordinates, so the
            // pointer is converted before it is compared.
            const PfPoint screen = m_host ? m_host->ClientToScreen(point) : point;
            int tool = -1;
            if (m_popShown && Contains(m_popRect, screen)
                && ToolPop_FindButton(PfPoint{ screen.x - m_popRect.x, screen.y - m_popRect.y }, tool)) {
                // Repainting and the tip follow a change of tool, not each move, which avoids
                // flicker while the pointer stays in one cell.
                if (tool != m_poppedTool) {
                    m_poppedTool = tool;
                    if (m_host)
                        m_host->RepaintPopAcross();
                    const int border = KtBarFrameLookNow().flatControls ? 1 : 0;
                    const PfRect cell{ m_popRect.x + border + tool * m_buttonWidth, m_popRect.y + border,
                        m_buttonWidth, m_buttonHeight };
                    OnButtonTip(m_heldSet, tool, cell);
                }
            } else if (m_poppedTool != -1) {
                // Leaving the row drops the choice, so a release outside it goes through the bar's
                // own hit test instead of posting the last tool passed over.
                m_poppedTool = -1;
                if (m_host)
                    m_host->RepaintPopAcross();
            }
            return;
        }
        // For a held button without a row only crossing its edge matters: m_inside changes, and
        // HeldLook reads it at the next paint.
        const bool inside = ToolHitTest(point.x, point.y, nullptr) == m_heldSet;
        if (inside != m_inside) {
            m_inside = inside;
            RepaintSet(m_heldSet, inside ? kToolLookPushed : kToolLookRaised);
        }
        return;
    }
    // Pressed without tracking means an arrow is held, and hot looks and tips rest until it is let
    // go.
    if (m_pressed)
        return;
    const int hit = ToolHitTest(point.x, point.y, nullptr);
    if (hit == kToolHitNothing) {
        if (KtApp* app = KtGetApp())
            app->HoverClear(nullptr);
        OnMouseLeave();
        return;
    }
    // Over an arrow the hot button and the hover state stay as they were.
    if (hit < 0)
        return;
    if (KtIni::GetBool(kDisplayToolTips))
        OnButtonTip(hit);
    if (KtBarFrameLookNow().flatControls && hit != m_hotSet) {
        const int was = m_hotSet;
        // The new hot set is stored before either repaint, since both draw from m_hotSet. Only the
        // flat look has a hot state to show here.
        m_hotSet = hit;
        if (was != kToolNone)
            RepaintSet(was, kToolLookNormal);
        RepaintSet(hit, kToolLookNormal);
    }
}

void KtBar_Tool::OnMouseLeave()
{
    if (m_hotSet == kToolNone)
        return;
    const int was = m_hotSet;
    // Cleared before the repaint, which would otherwise draw the button hot again.
    m_hotSet = kToolNone;
    RepaintSet(was, kToolLookNormal);
}

void KtBar_Tool::OnLButtonUp(PfPoint point)
{
    m_popShown = false;
    if (ModalRunning())
        return;
    if (m_pressed) {
        m_pressed = false;
        if (m_host)
            m_host->ReleaseMouse();
        // A running scroll timer marks an arrow press, which has no tool to choose and only needs
        // its timer stopped.
        if (m_scrollTimer) {
            if (m_host)
                m_host->StopTimer(m_scrollTimer);
            m_scrollTimer = 0;
        } else {
            m_inside = false;
            // m_heldSet stays set until OnButtonReleased and the repaint have used it, and is
            // reset further down.
            const int held = m_heldSet;
            OnButtonReleased(held, point);
            RepaintSet(held, kToolLookNormal);
        }
    }
    m_tracking = false;
    m_heldSet = kToolNone;
    m_popShown = false;
    CAD_AppRestoreFocus();
}

// Returns true only when the bar really moved, so the caller can tell a wheel turn that had no
// effect, including one on a floating bar or one without overflow.
bool KtBar_Tool::OnMouseWheel(int notches, int linesPerNotch)
{
    if (IsFloatingNow() || !m_overflow || notches == 0)
        return false;
    const int before = m_firstVisible;
    // Two notches toward the end at three lines each, notches = -2, give six steps of one set. The
    // sign chooses only the direction: positive goes back.
    const int64_t steps = int64_t{ std::abs(notches) } * (linesPerNotch > 0 ? linesPerNotch : kWheelLines);
    const int lines = notches;
    for (int64_t i = 0; i < steps; ++i) {
        if (lines > 0 ? !CanScrollBack() : !CanScrollForward())
            break;
        m_firstVisible += lines > 0 ? -1 : 1;
    }
    if (m_firstVisible == before)
        return false;
    // The steps changed the field alone; controls and window are brought up to date once, after
    // the last of them.
    ScrollBy(0);
    return true;
}

void KtBar_Tool::OnTimer(int id)
{
    if (id == kToolTimerPress) {
        // The press timer is used once per press, so it is stopped as soon as it fires.
        if (m_host)
            m_host->StopTimer(kToolTimerPress);
        m_pressTimer = false;
        const int set = m_toolbar.pressedSet;
        // The press may have ended or input may have become blocked while the timer ran, so
        // everything is checked again before the row is shown.
        if (!InputBlocked() && m_tracking && ValidSet(set) && m_toolbar.sets[static_cast<size_t>(set)].Count() > 1
            && m_host)
            m_host->ShowPopAcross(true);
        return;
    }
    if (id != kToolTimerBack && id != kToolTimerForward)
        return;
    const bool back = id == kToolTimerBack;
    // At the end of the bar the scroll press is finished here, with the mouse still down. With
    // m_pressed and m_scrollTimer cleared, the later button-up does not treat it as the release of
    // a button.
    if (back ? !CanScrollBack() : !CanScrollForward()) {
        if (m_host) {
            m_host->StopTimer(id);
            m_host->ReleaseMouse();
        }
        m_scrollTimer = 0;
        m_pressed = false;
        return;
    }
    // Started again at each tick, so the longer first wait gives way to the repeat interval from
    // the first tick on.
    if (m_host)
        m_host->StartTimer(id, kToolScrollRepeatMs);
    ScrollBy(back ? -1 : 1);
}

// Ends a press without choosing anything. It returns false when there was no press to end, so it
// can be called at any time.
bool KtBar_Tool::OnPressCaptureLost()
{
    // An arrow press never called CAD_BarsPushTool, so this way out must not restore a tool.
    if (m_scrollTimer) {
        if (m_host)
            m_host->StopTimer(m_scrollTimer);
        m_scrollTimer = 0;
        m_pressed = false;
        InvalidateButton(kToolNone);
        return true;
    }
    if (!m_pressed && !m_tracking)
        return false;
    m_inside = false;
    m_tracking = false;
    // Takes back the CAD_BarsPushTool of OnButtonPressed. Clearing m_pressed first keeps a second
    // call from restoring twice.
    if (m_pressed) {
        m_pressed = false;
        CAD_BarsRestoreTool();
    }
    m_pressTimer = false;
    if (m_host) {
        m_host->StopTimer(kToolTimerPress);
        m_host->ShowPopAcross(false);
    }
    m_popShown = false;
    // Forgets the tool last pointed at, so it cannot be taken as the choice of a later release.
    m_poppedTool = -1;
    m_heldSet = kToolNone;
    InvalidateButton(kToolNone);
    return true;
}

// ---- A press and its release --------------------------------------------------------

bool KtBar_Tool::OnButtonPressed(int set, PfPoint /*point*/)
{
    if (!ValidSet(set))
        return false;
    KtBars* bars = KtGetBars();
    // Called only after the set has proved valid. Paths that give the press up, here and in
    // ToolSelected and OnPressCaptureLost, answer it with CAD_BarsRestoreTool.
    CAD_BarsPushTool();
    m_pressTimer = true;
    if (m_host)
        m_host->StartTimer(kToolTimerPress, m_pressDelay);
    if (bars)
        CAD_BarsInvalidateTool(bars->GetSelectedTool(), false);
    const KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    if (bars)
        bars->SetPressedBar(GetBarIndex());
    // The rest of the press works from this field: ToolSelected, PaintPopAcross,
    // ToolPop_FindButton and the press timer all read the set from here, not from m_heldSet.
    m_toolbar.pressedSet = set;
    m_toolbar.pressedTool = s.current;
    m_poppedTool = -1;
    if (const KtTool* tool = s.CurrentTool()) {
        char text[512] = {};
        if (KtApp* app = KtGetApp(); app && app->GetCommandString(tool->id, 2, text, sizeof text, nullptr, 5) > 0)
            CAD_DgeSetStatus(text, 0);
    }
    PfRect rect;
    // A button without a rectangle still gets a place for its row, as if it stood at the client's
    // corner.
    if (!GetButtonRect(set, rect))
        rect = PfRect{ 0, 0, m_buttonWidth, m_buttonHeight };
    // The two pixels are taken off again by KtToolPopAcrossRect. For a button at y = 3 and 24 high
    // the row starts at client y = 3 on a vertical bar, at -11 on one docked at the bottom and at
    // 13 elsewhere, unless the screen edge moves it.
    PfPoint corner{ rect.x, rect.y };
    if (!IsFloatingNow() && IsDockedVert())
        corner.y += 2;
    else if (!IsFloatingNow() && IsDockedBottom())
        corner.y -= m_buttonHeight / 2;
    else
        corner.y += m_buttonHeight / 2;
    // Only places the row; it is shown when the press timer fires, so a quick click never brings
    // it up.
    ToolPopAcross(corner, s.Count());
    return true;
}

void KtBar_Tool::OnButtonReleased(int set, PfPoint point)
{
    // The timer is stopped before anything else so that the row cannot pop up after the button has
    // been let go.
    m_pressTimer = false;
    if (m_host)
        m_host->StopTimer(kToolTimerPress);
    if (KtCmd* active = KtViewsActiveCommand())
        active->ShowMsg();
    if (m_host)
        m_host->ShowPopAcross(false);
    // A tool chosen in the row comes before the hit test, because the pointer is then over the row
    // and its place on the bar means nothing.
    if (m_poppedTool >= 0) {
        ToolSelected(m_poppedTool, kToolHowPopAcross);
        m_poppedTool = -1;
        return;
    }
    int tool = 0;
    const int hit = ToolHitTest(point.x, point.y, &tool);
    const KtTool* shown = ValidSet(hit) ? m_toolbar.sets[static_cast<size_t>(hit)].CurrentTool() : nullptr;
    // In help mode a disabled tool goes on, so that help can be asked about it; otherwise it ends
    // the press with nothing chosen.
    if (hit < 0 || !shown || (!CAD_HelpModeCursor() && (shown->flags & kToolDisabled))) {
        CAD_BarsRestoreTool();
        return;
    }
    // The release has to be on the same set as the press. Sliding to another button falls through
    // to clearing the status text and restoring the tool.
    if (hit == set && hit == m_toolbar.pressedSet) {
        ToolSelected(m_toolbar.sets[static_cast<size_t>(hit)].current, kToolHowButton);
        return;
    }
    CAD_DgeSetStatus(std::string(), 0);
    CAD_BarsRestoreTool();
}

// Takes an index into the pressed set's tools, not a command, and acts on m_toolbar.pressedSet, so
// it is of use only after OnButtonPressed. An index out of range does nothing.
void KtBar_Tool::ToolSelected(int tool, int how)
{
    const int set = m_toolbar.pressedSet;
    if (!ValidSet(set))
        return;
    KtToolSet& s = m_toolbar.sets[static_cast<size_t>(set)];
    if (tool < 0 || tool >= s.Count())
        return;
    const KtTool& picked = s.tools[static_cast<size_t>(tool)];
    const int command = picked.id;
    KtApp* app = KtGetApp();
    auto post = [&] {
        if (app)
            app->PostCommandWithKeys(command, kToolboxCommandCode, kPostToMainFrame, m_releaseKeys);
    };
    // Comes before the disabled check so that a disabled tool can still be asked about.
    if (CAD_HelpModeCursor()) {
        post();
        return;
    }
    if (picked.flags & kToolDisabled) {
        CAD_BarsRestoreTool();
        return;
    }
    if (app && (app->GetCommandFlags(command) & CMF_NOTOOL)) {
        // The picked tool becomes the one on the bar's face only if it came from the row and
        // neither the set nor the setting keeps the default on top.
        if (how == kToolHowPopAcross && !(s.flags & kSetKeepDefault) && !KtIni::GetBool(kKeepDefaultToolOnTop))
            s.current = tool;
        if (KtBars* bars = KtGetBars())
            bars->SetSelectedTool(command);
        if (command != kCmdNeverPostedId)
            post();
        CAD_BarsRestoreTool();
        return;
    }
    // Other commands are posted without a restore here, and the set's current tool is left as it
    // is. An odd value of how, with its lowest bit set, holds the post back.
    if ((how & (kToolHowButton | kToolHowPopAcross)) && !(how & 1) && command != kCmdNeverPostedId)
        post();
}

void KtBar_Tool::ToolPopAcross(PfPoint point, int count)
{
    // Ownership is taken even when no row follows, so the owner is always the bar pressed last.
    g_popOwner = this;
    if (IsFloatingNow() && m_host)
        m_host->RaiseFloatingFrame();
    if (count <= 1 || !m_host)
        return;
    const PfPoint screen = m_host->ClientToScreen(point);
    // Kept in screen coordinates; OnMouseMove compares the pointer with it and finds the cells
    // from its corner.
    m_popRect = KtToolPopAcrossRect(screen, count, m_buttonWidth, m_buttonHeight, KtBarFrameLookNow().flatControls,
        m_host->ScreenArea(screen));
    m_host->PlacePopAcross(m_popRect);
}

// Expects a point measured from the row's corner. It leaves tool alone when it returns false, so
// the caller must not read it then.
bool KtBar_Tool::ToolPop_FindButton(PfPoint point, int& tool)
{
    const int set = m_toolbar.pressedSet;
    if (!ValidSet(set) || m_buttonWidth <= 0)
        return false;
    const int border = KtBarFrameLookNow().flatControls ? 1 : 0;
    const int x = point.x - border;
    if (x < 0 || point.y < 0 || point.y >= m_buttonHeight + 2 * border)
        return false;
    // With a border of 1 and buttons of 24, point.x = 50 gives 49 / 24 = 2, the third tool. In a
    // row of five the right border at 121 gives 5 and is refused by the count, while the top and
    // bottom borders count as part of the cell.
    const int at = x / m_buttonWidth;
    if (at >= m_toolbar.sets[static_cast<size_t>(set)].Count())
        return false;
    tool = at;
    return true;
}

// ---- Tips --------------------------------------------------------------------------

void KtBar_Tool::OnButtonTip(int set, int tool, const PfRect& rect)
{
    if (!ValidSet(set))
        return;
    const std::vector<KtTool>& tools = m_toolbar.sets[static_cast<size_t>(set)].tools;
    if (tool < 0 || tool >= static_cast<int>(tools.size()))
        return;
    // The rectangle is handed on as it came, so the caller has to give it in screen coordinates,
    // as OnMouseMove does for a cell of the row.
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
    // A window at x = 100 with a left inset of 3 puts a button at client x = 27 at screen x = 130.
    rect.x += screen.x + insets.left;
    rect.y += screen.y + insets.top;
    CAD_ShowCommandTip(this, tool->id, &rect);
}
