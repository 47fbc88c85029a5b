// The base painting of controls: frame, drop-down button, dropper button,
// icon, label and focus rectangle, into a PfDrawTarget; the label with Pango.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "core/app/KtAppResources.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBarFont.h"
#include "core/bars/CAD_DrawButton.h"
#include "core/controls/KtCtlBody.h"
#include "core/controls/KtCtlWindow.h"
#include "core/render/KtBitmap.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

// NCPaint shortens the frame of a pressed split button by one pixel less than this, so that the
// drop-down part stays outside it.
constexpr int kDropDownWidth = 11;
constexpr int kDropperWidth = 7;
// Colour modes of the image painter.
constexpr std::uint32_t kCtlDibFace = 0x10;        // key to the bar face colour
constexpr std::uint32_t kCtlDibWindowKey = 0x30;   // key to the window colour (or the colour given)
constexpr std::uint32_t kCtlDibTransparent = 0x80; // the key colour left out
constexpr std::uint32_t kCtlDibShadow = 0x90;      // the shadow image
constexpr std::uint32_t kCtlDibFaded = 0xA0;       // lightened on the bar face colour

PfRect ToPf(const CRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// Rectangles of painting are kept to the target and a margin around it:
// what lies further out is not seen, a rectangle at the end of the int
// range does not overflow when a few pixels are added, and no loop runs
// along more pixels than the target has.
constexpr int kPaintMargin = 64;
// Each edge is clamped by itself. On a target 200 pixels wide, a left of -5000 becomes -64 and a
// right at the end of the int range becomes 264. A rectangle wholly beyond the margin, say from
// 1000 to 1020, collapses to zero width.
CRect Bounded(const CRect& r, const PfDrawTarget& dc)
{
    const auto clampX = [&](int v) { return std::clamp(v, -kPaintMargin, dc.Width() + kPaintMargin); };
    const auto clampY = [&](int v) { return std::clamp(v, -kPaintMargin, dc.Height() + kPaintMargin); };
    return CRect(clampX(r.left), clampY(r.top), clampX(r.right), clampY(r.bottom));
}

// x1 is excluded: 4 to 9 fills the five pixels 4 to 8. An empty or reversed span draws nothing, so
// callers need not test small rectangles first.
void HLine(PfDrawTarget& dc, int x0, int x1, int y, PfColorRef c)
{
    if (x1 > x0)
        dc.FillRect({x0, y, x1 - x0, 1}, c);
}
void VLine(PfDrawTarget& dc, int x, int y0, int y1, PfColorRef c)
{
    if (y1 > y0)
        dc.FillRect({x, y0, 1, y1 - y0}, c);
}

// A layout of label on cr: plain text, the "&" character underlined.
PangoLayout* LabelLayout(cairo_t* cr, const std::string& label, bool prefix)
{
    // The caller owns the layout and must release it with g_object_unref.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = KtBarPangoFont();
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one is freed at once.
    pango_font_description_free(font);
    int underlined = -1;
    // Without prefix the label is taken as it stands, every "&" included; underlined then stays -1
    // and no attribute is set.
    const std::string text = prefix ? KtCtlLabelText(label, underlined) : label;
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    if (underlined >= 0) {
        // The byte range of the underlined character.
        const char* start = g_utf8_offset_to_pointer(text.c_str(), underlined);
        const char* end = g_utf8_next_char(start);
        PangoAttrList* attrs = pango_attr_list_new();
        PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        // Pango counts bytes while underlined counts characters. With the text "Äb" and index 1
        // the range is 2 to 3, because "Ä" takes two bytes in UTF-8.
        u->start_index = static_cast<guint>(start - text.c_str());
        u->end_index = static_cast<guint>(end - text.c_str());
        // The list owns the attribute from here on, and the layout takes its own reference to the
        // list, so only the list is released below.
        pango_attr_list_insert(attrs, u);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    return layout;
}

// The layout has no width set, so a long label is not wrapped but cut off at clip.
void DrawLabelText(PfDrawTarget& dc, const std::string& label, int x, int y, const CRect& clip, PfColorRef colour)
{
    cairo_t* cr = dc.Cairo();
    // Saved and restored around the text so that the clip and the colour do not stay behind for
    // later drawing on the same context.
    cairo_save(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(cr);
    PangoLayout* layout = LabelLayout(cr, label, true);
    cairo_set_source_rgb(cr, PfRefRed(colour) / 255.0, PfRefGreen(colour) / 255.0, PfRefBlue(colour) / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_restore(cr);
    // The text went in through cairo and not through the target's own calls, so the target has to
    // be told that its pixels changed.
    dc.Touched();
}

void DrawFocusRect(PfDrawTarget& dc, const CRect& rect)
{
    const CRect r = Bounded(rect, dc);
    // Every other pixel, as the system's focus rectangle.
    const PfColorRef c = KtGetSysColor(kSysColorBtnText);
    // From left 10 to right 15 this sets pixels 10, 12 and 14 in the top and the bottom row. The
    // bounded rectangle keeps the number of steps in line with the target's size.
    for (int x = r.left; x < r.right; x += 2) {
        dc.SetPixel(x, r.top, c);
        dc.SetPixel(x, r.bottom - 1, c);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        dc.SetPixel(r.left, y, c);
        dc.SetPixel(r.right - 1, y, c);
    }
}

} // namespace

// "Save &As && Close" gives "Save As & Close" with underlined 5, counted in characters of the
// result and not of the label.
std::string KtCtlLabelText(const std::string& label, int& underlined)
{
    underlined = -1;
    std::string out;
    int chars = 0;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(label[i]);
        if (c == '&') {
            // Tested before the single "&", or a pair would be read as an underline mark. The
            // extra step of i passes over the second "&".
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out += '&';
                ++i, ++chars;
                continue;
            }
            // Only the first mark counts: "&a&b" gives "ab" with index 0. Later single marks and
            // one at the very end are dropped from the text without effect.
            if (i + 1 < label.size() && underlined < 0)
                underlined = chars;
            continue;
        }
        out += static_cast<char>(c);
        // UTF-8 continuation bytes have the form 10xxxxxx and do not start a character, so a
        // two-byte letter raises the count once.
        if ((c & 0xC0) != 0x80)
            ++chars;
    }
    // Counted from 0: the first character's start byte counted it already.
    if (underlined >= 0 && underlined >= chars)
        underlined = -1;
    return out;
}

bool KtCtlAppBody::MeasureLabel(const std::string& text, tagSIZE& size)
{
    // Cleared before the test for empty text, so Paint can ignore the result and still finds a
    // height of 0.
    size = {};
    if (text.empty())
        return false;
    // Nothing is drawn on this one-pixel surface. It only gives Pango a context to lay the text
    // out on, so measuring works without a window or a target.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // Measured with the "&" marks left in, whereas DrawLabelText draws the label without them.
    // Paint uses only the height.
    PangoLayout* layout = LabelLayout(cr, text, false);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    size.cx = w, size.cy = h;
    return true;
}

void KtCtlAppBody::Paint(PfDrawTarget& dc)
{
    KtCtl& c = m_control;
    const std::uint32_t style = c.GetControlStyle();
    const bool menuLook = (style & kCtlStyleMenuItem) != 0;
    const bool focusHighlight = c.IsState(kCtlStateFocus) && !(style & kCtlStyleNoFocusHighlight);
    c.NCSize();
    // The frame comes first because it fills the face and would cover the icon, the label and the
    // focus rectangle drawn below.
    c.NCPaint(dc);
    const CRect content = Bounded(c.GetContentRect(), dc);
    int x = content.left;
    if (style & kCtlStyleIcon) {
        const bool flatMenu = KtAppBarMetrics().flatMenu;
        // False only for a control that is themed and not flat. Its icon is then painted with the
        // key colour left out, so the theme's button face shows around it.
        const bool flatOrClassic = c.IsFlat() || !Themed();
        // Stays in force for flat or classic controls when the bars do not have the flat menu
        // look. With that look the states rank disabled, pressed, hot: a disabled control under
        // the mouse gets the shadow image.
        std::uint32_t mode = kCtlIconFaceMapping;
        if (menuLook)
            mode = focusHighlight ? kCtlIconSelectionKey : kCtlIconWindowKey;
        else if (!flatOrClassic)
            mode = kCtlIconTransparent;
        else if (flatMenu)
            mode = c.IsState(kCtlStateDisabled)   ? kCtlIconShadow
                   : c.IsState(kCtlStatePressed)  ? kCtlIconPressed
                   : c.IsState(kCtlStateHot)      ? kCtlIconHotRaised
                                                  : kCtlIconFaded;
        // A separate bit beside the colour mode, which DrawIcon turns into kPaintDisabled. The
        // raised image, which ignores it, is chosen only with flatMenu, so Paint never asks for
        // both.
        if (!flatMenu && c.IsState(kCtlStateDisabled))
            mode |= kCtlIconDisabled;
        c.DrawIcon(dc, content, mode);
        x += 16;
    }
    if (style & kCtlStyleLabel) {
        CRect label = content;
        // With an icon the label starts 16 + 3 pixels into the content: a content.left of 4 gives
        // 23. Without one it starts at the content's left edge.
        label.left = x + ((style & kCtlStyleIcon) ? 3 : 0);
        if (menuLook)
            label.right -= 3;
        label.top += 1;
        const PfColorRef colour = (menuLook && focusHighlight) ? KtGetSysColor(kSysColorHighlightText)
                                                               : KtGetSysColor(kSysColorBtnText);
        const std::string text = c.GetControlLabel();
        if (c.IsState(kCtlStateDisabled)) {
            // Embossed: the highlight one pixel down and right, the shadow on top.
            DrawLabelText(dc, text, label.left + 1, label.top + 1, label, KtGetSysColor(kSysColorBtnHighlight));
            DrawLabelText(dc, text, label.left, label.top, label, KtGetSysColor(kSysColorBtnShadow));
        } else {
            tagSIZE size;
            MeasureLabel(text, size);
            // Centred and then raised by one pixel: top 5, height 20 and a text height of 13 give
            // 5 + 3 - 1 = 7.
            const int y = label.top + (label.Height() - size.cy) / 2 - 1;
            DrawLabelText(dc, text, label.left + 1, y, label, colour);
        }
    }
    if (focusHighlight) {
        CRect f = content;
        if (menuLook)
            f.left -= 1, f.top -= 1, f.right -= 3;
        // This adds to the menu adjustment above. A content of (4, 4, 60, 20) in the menu look
        // with an icon ends as (2, 2, 57, 21).
        if (style & kCtlStyleIcon)
            f.left -= 1, f.top -= 1, f.bottom += 1;
        DrawFocusRect(dc, f);
    }
}

void KtCtlAppBody::NCPaint(PfDrawTarget& dc)
{
    KtCtl& c = m_control;
    const std::uint32_t style = c.GetControlStyle();
    CRect frame = Bounded(c.BaseRect(), dc);
    // The bits as DrawBorder reads them: 0x10 fills the face, 0x01 presses the edge, 0x20 and 0x40
    // leave out the left and the right side. Pressed inside and open on the left gives 0x31.
    std::uint32_t flags = 0x10;
    if (c.IsState(kCtlStatePressedInside))
        flags = 0x11;
    if (style & kCtlStyleOpenLeft)
        flags += 0x20;
    if (style & kCtlStyleOpenRight)
        flags += 0x40;
    const bool sideDock = c.IsState(kCtlStateSideDock);
    const bool split = (style & kCtlStyleSplit) && (style & kCtlStyleDropDown);
    const bool pressed = c.IsState(kCtlStatePressed);
    if (style & kCtlStylePlainFace) {
        dc.FillRect({frame.left, frame.top, frame.Width() + 1, frame.Height() + 1}, KtGetSysColor(kSysColorBtnFace));
    } else {
        if (split && pressed && !sideDock) {
            // A pressed split button sinks only its main part. A right edge of 50 with a dropper
            // in the flat menu look becomes 50 - 10 - 7 - 2 = 31.
            frame.right -= kDropDownWidth - 1;
            if (style & kCtlStyleDropper)
                frame.right -= kDropperWidth;
            if (KtAppBarMetrics().flatMenu)
                frame.right -= 2;
            // Set with "or" because kCtlStyleOpenRight may have added 0x40 already; adding it
            // twice would carry into 0x80 and lose the bit.
            flags |= 0x40;
        }
        c.DrawBorder(dc, frame, flags);
    }
    if ((style & kCtlStyleDropDown) && !sideDock) {
        const CRect drop = Bounded(c.GetDropDownRect(), dc);
        if (split && pressed) {
            // The shortened frame ends before the drop-down here, so outside the flat look this
            // line serves as the left edge of that part.
            if (!c.IsFlat())
                VLine(dc, drop.left + 1, drop.top + 1, drop.bottom - 1, KtGetSysColor(kSysColorBtnHighlight));
            c.DrawDropDown(dc, drop, 0);
        } else {
            // The separator needs a split button, and in the flat look the hot state as well; a
            // plain drop-down has only the arrow.
            c.DrawDropDown(dc, drop, split && (!c.IsFlat() || c.IsState(kCtlStateHot)) ? 1 : 0);
        }
    }
    if ((style & kCtlStyleDropper) && c.GetDropperImage()) {
        bool fromFile = false;
        KtButtonImage image = CAD_CmdButtonBitmap(c.GetDropperImage(), 16, fromFile, false);
        // Only the top left corner of this rectangle is used: the picture is painted kDropperWidth
        // by 16 pixels whatever the rectangle's size.
        const CRect d = Bounded(c.GetDropperRect(), dc);
        const std::uint32_t mode = 0x10 | KtBitmap::kPaintStretched
                                   | (c.IsState(kCtlStateDisabled) ? KtBitmap::kPaintDisabled : 0u);
        if (image)
            KtBitmap::DibPaint(dc, image.get(), nullptr, {d.left, d.top, kDropperWidth, 16}, mode, nullptr, true);
    }
}

void KtCtlAppBody::DrawBorder(PfDrawTarget& dc, const CRect& given, std::uint32_t flags)
{
    const CRect rect = Bounded(given, dc);
    KtCtl& c = m_control;
    const bool pressed = (flags & 0x01) != 0;
    // The flat look is settled first and returns. The theme comes next, and the classic edge
    // serves the rest, including a theme that could not draw.
    if (c.IsFlat()) {
        unsigned f = flags;
        if (c.IsState(kCtlStatePressedInside))
            f |= kButtonPushed;
        else if (c.IsHovering())
            f |= kButtonHot;
        CAD_DrawButtonFace(dc, ToPf(rect), f);
        return;
    }
    if (Themed()) {
        // Clears one pixel to the left and above but two to the right and below: (10, 10, 30, 30)
        // fills from 9 to 31 both ways.
        dc.FillRect({rect.left - 1, rect.top - 1, rect.Width() + 3, rect.Height() + 3}, KtGetSysColor(kSysColorWindow));
        // The theme's push button: pressed, hot or normal.
        const int state = pressed ? 3 : c.IsHovering() ? 2 : 1;
        // A false answer, or a forced theme without a window, falls through to the classic edge.
        if (m_window && m_window->DrawThemedButton(dc, rect, state))
            return;
    }
    const PfColorRef dark = KtGetSysColor(kSysColor3DDkShadow), shadow = KtGetSysColor(kSysColorBtnShadow),
                     highlight = KtGetSysColor(kSysColorBtnHighlight), light = KtGetSysColor(kSysColor3DLight),
                     face = KtGetSysColor(kSysColorBtnFace);
    if (flags & 0x10)
        dc.FillRect({rect.left, rect.top, rect.Width() + 1, rect.Height() + 1}, face);
    const bool openLeft = (flags & 0x20) != 0, openRight = (flags & 0x40) != 0;
    // Outer ring: top-left and bottom-right pens; inner ring likewise.
    const PfColorRef outerTL = pressed ? dark : highlight, innerTL = pressed ? shadow : light;
    // Pressing swaps the dark and light colours of opposite sides, which turns the raised edge
    // into a sunken one.
    const PfColorRef outerBR = pressed ? highlight : dark, innerBR = pressed ? light : shadow;
    // r and b are the last pixels inside the rectangle, while the line helpers exclude their end.
    // Hence r + 1 and b + 1 where a line must reach the corner.
    const int l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;
    HLine(dc, l, r, t, outerTL);
    HLine(dc, l + 1, r - 1, t + 1, innerTL);
    HLine(dc, l, r + 1, b, outerBR);
    HLine(dc, l + 1, r, b - 1, innerBR);
    // Only the vertical lines are left out on an open side; the horizontal ones still run to the
    // edge.
    if (!openLeft) {
        VLine(dc, l, t, b, outerTL);
        VLine(dc, l + 1, t + 1, b - 1, innerTL);
    }
    if (!openRight) {
        VLine(dc, r, t, b + 1, outerBR);
        VLine(dc, r - 1, t + 1, b, innerBR);
    }
    // Without the fill the inside keeps what was painted there before, except for this one-pixel
    // ring.
    if (!(flags & 0x10)) {
        // The face ring inside the edge.
        HLine(dc, l + 2, r - 1, t + 2, face);
        HLine(dc, l + 2, r - 1, b - 2, face);
        VLine(dc, l + 2, t + 2, b - 1, face);
        VLine(dc, r - 2, t + 2, b - 1, face);
    }
}

void KtCtlAppBody::DrawDropDown(PfDrawTarget& dc, const CRect& given, int separator)
{
    const CRect rect = Bounded(given, dc);
    KtCtl& c = m_control;
    if (separator) {
        if (KtAppBarMetrics().flatMenu) {
            // The flat menu separator is a single line reaching two pixels above and below the
            // rectangle; the other look uses an engraved pair inside it.
            VLine(dc, rect.left, rect.top - 2, rect.bottom + 2, KtAppBarMetrics().selectionColor);
        } else {
            VLine(dc, rect.left, rect.top, rect.bottom - 1, KtGetSysColor(kSysColorBtnShadow));
            VLine(dc, rect.left + 1, rect.top, rect.bottom - 1, KtGetSysColor(kSysColorBtnHighlight));
        }
    }
    const PfColorRef pen = c.IsState(kCtlStateDisabled) ? KtGetSysColor(kSysColorBtnShadow)
                                                         : KtGetSysColor(kSysColorMenuText);
    const CRect a(rect.left + 1, rect.top, rect.right, rect.bottom - 2);
    // Traced for (40, 4, 51, 22): a is (41, 4, 51, 20), so point is 20 - 4 - 3 = 13 and centre 46.
    // The rows lie at 11, 12 and 13, the widest from 44 to 48.
    const int point = a.bottom - (a.Height() - 7) / 2 - 3;
    const int centre = a.left + a.Width() / 2;
    // Three rows, 5, 3 and 1 pixels wide, the point lowest.
    for (int row = 0; row < 3; ++row) {
        const int half = 2 - row;
        HLine(dc, centre - half, centre + half + 1, point - 2 + row, pen);
    }
}

void CAD_DrawCheckBox(PfDrawTarget& dc, const CRect& given, unsigned flags, bool hovering)
{
    const CRect rect = Bounded(given, dc);
    // The box is a square of the shorter side: in (3, 0, 16, 22) it is 13 pixels wide with its top
    // at 4.
    const int side = std::min(rect.Width(), rect.Height());
    if (side <= 0)
        return;
    const int left = rect.left + (rect.Width() - side) / 2, top = rect.top + (rect.Height() - side) / 2;
    const int right = left + side, bottom = top + side;
    const bool flat = KtAppBarMetrics().flatControls;
    const PfColorRef window = KtGetSysColor(kSysColorWindow);
    const bool sunken = !flat || hovering;
    const PfColorRef topLeft = sunken ? KtGetSysColor(kSysColorBtnShadow) : window;
    const PfColorRef bottomRight = sunken ? KtGetSysColor(kSysColorBtnHighlight) : window;
    HLine(dc, left, right, top, topLeft);
    VLine(dc, left, top, bottom, topLeft);
    HLine(dc, left, right, bottom - 1, bottomRight);
    VLine(dc, right - 1, top, bottom, bottomRight);
    // The inside from one pixel in, outlined in the face colour.
    const PfColorRef ring = (flat && !hovering) ? window : KtGetSysColor(kSysColorBtnFace);
    // A box of one or two pixels is all frame; the fill would get no size or a negative one.
    if (side > 2) {
        dc.FillRect({left + 1, top + 1, side - 2, side - 2}, window);
        HLine(dc, left + 1, right - 1, top + 1, ring);
        HLine(dc, left + 1, right - 1, bottom - 2, ring);
        VLine(dc, left + 1, top + 1, bottom - 1, ring);
        VLine(dc, right - 2, top + 1, bottom - 1, ring);
    }
    // Must follow the ring, whose top and left lines it overdraws with the dark inner edge of the
    // classic look.
    if (!flat && side > 2) {
        HLine(dc, left + 1, right - 1, top + 1, KtGetSysColor(kSysColor3DDkShadow));
        VLine(dc, left + 1, top + 1, bottom - 1, KtGetSysColor(kSysColor3DDkShadow));
    }
    if (!(flags & kCheckBoxChecked))
        return;
    const PfColorRef mark = KtGetSysColor((flags & kCheckBoxDisabled) ? kSysColorGrayText : kSysColorBtnText);
    const int il = left + 2, it = top + 2, ir = right - 2, ib = bottom - 2;
    // For the box of 13 at left 3 and top 4 the inside runs from 6 to 15 downwards, so length is 4
    // and the first stroke starts at 10.
    const int length = (ib - it) / 3 + 1;
    int start = it + length, step = 1;
    for (int x = il + 1; x < ir - 1 && start >= it; ++x) {
        VLine(dc, x, start, std::min(start + length, ib), mark);
        // The stroke has reached the bottom, so the mark turns upwards and stays so. In the same
        // box the columns 6 to 12 start at 10, 11, 10, 9, 8, 7 and 6.
        if (start + length >= ib)
            step = -1;
        start += step;
    }
}

// The pictures are painted without a palette of their own: the theme's
// are direct-colour, which no colour table describes.
void KtCtlAppBody::DrawIcon(PfDrawTarget& dc, const CRect& given, std::uint32_t mode)
{
    const CRect rect = Bounded(given, dc);
    KtCtl& c = m_control;
    const CRect content = Bounded(c.GetContentRect(), dc);
    int dx = 0;
    // A control without an icon still reaches UserPaint below, whereas a picture that cannot be
    // had ends the method before it.
    if (c.GetControlIcon()) {
        const int size = c.GetIconSize();
        bool fromFile = false;
        KtButtonImage image = CAD_CmdButtonBitmap(c.GetControlIcon(), size, fromFile, true);
        if (!image)
            return;
        const PfRect target{rect.left, rect.top, size, size};
        const std::uint32_t disabled = (mode & kCtlIconDisabled) ? KtBitmap::kPaintDisabled : 0u;
        const KtBarMetrics& metrics = KtAppBarMetrics();
        if (mode & kCtlIconHotRaised) {
            // The shadow image (every dark pixel in the shadow colour) on
            // the hot colour, then the image itself with its key colour
            // left out.
            KtBitmap::DibPaint(dc, image.get(), nullptr, {target.x + 1, target.y + 1, size, size},
                               kCtlDibShadow | KtBitmap::kPaintStretched, nullptr, true, metrics.hotColor);
            // The image lies two pixels up and left of its shadow and must come second, so that it
            // covers the shadow where they overlap.
            KtBitmap::DibPaint(dc, image.get(), nullptr, {target.x - 1, target.y - 1, size, size},
                               kCtlDibTransparent | KtBitmap::kPaintStretched, nullptr, true);
            // The control's own painting moves with the raised image.
            dx = -1;
        } else {
            // The painter's colour mode and the colour its key colour takes
            // (none: the mode's own).
            std::uint32_t colour = kCtlDibFace, key = KtBitmap::kNoColour;
            // The first bit that matches wins, so a mode should carry one colour bit.
            // kCtlIconFaceMapping is not tested because it is the starting value.
            if (mode & kCtlIconTransparent)
                colour = kCtlDibTransparent;
            else if (mode & kCtlIconWindowKey)
                colour = kCtlDibWindowKey;
            else if (mode & kCtlIconSelectionKey)
                colour = kCtlDibWindowKey, key = metrics.selectionColor;
            else if (mode & kCtlIconPressed)
                colour = kCtlDibFace, key = metrics.pressedColor;
            else if (mode & kCtlIconFaded)
                colour = kCtlDibFaded;
            else if (mode & kCtlIconShadow)
                colour = kCtlDibShadow;
            KtBitmap::DibPaint(dc, image.get(), nullptr, target, colour | KtBitmap::kPaintStretched | disabled, nullptr,
                               true, key);
        }
    }
    const CRect user = Bounded(c.GetUserRect(), dc);
    // The user rectangle is relative to the content: (2, 3, 10, 11) in a content at 20, 5 with dx
    // -1 becomes (21, 7, 29, 15).
    CRect moved(user.left + content.left + dx, user.top + content.top + dx, user.right + content.left + dx,
                user.bottom + content.top + dx);
    c.UserPaint(dc, moved);
}
