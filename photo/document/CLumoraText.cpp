// The text component: its handles, its copy, its font as a character
// format, measuring and fitting its rectangle to the text, and drawing the
// text over its frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "photo/document/CComponentActions.h"
#include "photo/document/CLumoraPropertiesHost.h"
#include "photo/document/CLumoraRender.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/CLumoraViewBase.h"
#include "platform/PfStringDraw.h"

namespace {

// The platform's four-way size cursor.
constexpr int kCursorSizeAll = 32646;
// Twips per point.
constexpr int kTwips = 20;
// Fitting starts from a rectangle this large, so that no line breaks.
constexpr int kFitSpan = 1000;
// The size an empty text is fitted to.
constexpr int kEmptyWidth = 4, kEmptyHeight = 9;

// Callers add in 64 bits and narrow here, so an edge near the limit stops there instead of
// wrapping: 2147483000 + 1000 gives 2147483647.
std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

tagRECT Normalised(const tagRECT& r)
{
    return tagRECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                   std::max(r.top, r.bottom)};
}

// Width and height are subtracted in 64 bits, because edges far apart can differ by more than an
// int holds.
PfRectF ToF(const tagRECT& r)
{
    return PfRectF{float(r.left), float(r.top), float(std::int64_t{r.right} - r.left),
                   float(std::int64_t{r.bottom} - r.top)};
}

// The view a window-side caller passes, as the document knows views.
CLumoraViewBase* BaseOf(CDocView* view)
{
    // Null when there is no view or no host, so fitting also runs without a window.
    CLumoraPropertiesHost* host = CLumoraPropertiesHost::Get();
    return view && host ? host->ActionView(view) : nullptr;
}

} // namespace

// The offset is negative, towards the upper left, and the last matching test wins. Size 11 gives
// -1, 20 gives -2, 24 drops back to -1 (24 / 14), 36 gives -2 and 72 gives -4. It is never 0, so
// the label outline drawn with its absolute value is at least 1 wide.
int CLumoraText::ShadowOffset(int s)
{
    int m = -1;
    if (s > 11)
        m = -(s / 10);
    if (s > 23)
        m = -(s / 14);
    if (s > 35)
        m = -(s / 18);
    return m;
}

int CLumoraText::GetHandleCount() const
{
    // When the base reports no handles, a rounded box gets no corner handle either.
    const int count = CLumoraComponent::GetHandleCount();
    return count > 0 && m_nShape == kRoundRect ? count + 1 : count;
}

tagPOINT CLumoraText::GetHandle(int handle) const
{
    if (m_nShape == kRoundRect && handle == kCornerHandle)
        return CLumoraRect::GetHandle(handle);
    return CLumoraComponent::GetHandle(handle);
}

int CLumoraText::GetHandleCursor(int handle) const
{
    if (m_nShape == kRoundRect && handle == kCornerHandle)
        return kCursorSizeAll;
    return CLumoraComponent::GetHandleCursor(handle);
}

void CLumoraText::MoveHandleTo(int handle, tagPOINT point, CLumoraViewBase* view, unsigned keyFlags,
                               int mirrorDelta)
{
    if (m_nShape == kRoundRect && handle == kCornerHandle) {
        // The corner takes the page point as it is: the rectangle's own
        // handling maps it back through the drawing transform first, which
        // the forward mapping here undoes.
        TransformPoints(&point, 1);
        CLumoraRect::MoveHandleTo(handle, point, view, keyFlags, mirrorDelta);
    } else {
        CLumoraComponent::MoveHandleTo(handle, point, view, keyFlags, mirrorDelta);
    }
    GrowToText(view);
}

// The copy is built field by field, so a new text field must be added here too or clones fall back
// to its default. The document is not used.
CLumoraComponent* CLumoraText::Clone(CLumoraEngineDoc*) const
{
    auto* copy = new CLumoraText(m_rect);
    copy->CopyState(*this);
    copy->CopyRectFields(*this);
    copy->m_strText = m_strText;
    copy->m_strFace = m_strFace;
    copy->m_nPointSize = m_nPointSize;
    copy->m_crText = m_crText;
    copy->m_nAlignment = m_nAlignment;
    copy->m_nBoxStyle = m_nBoxStyle;
    copy->m_nTrimming = m_nTrimming;
    copy->m_nFormatFlags = m_nFormatFlags;
    copy->m_nFrameMode = m_nFrameMode;
    return copy;
}

void CLumoraText::OnEditProperties(CDocView* view)
{
    CLumoraPropertiesHost* host = CLumoraPropertiesHost::Get();
    if (!host)
        return;
    // The state before the dialog, so that the new text can be undone.
    auto* action = new CEditAction(host->ActionView(view), kActionEditProperties, this);
    // Owns the action only while the host has not taken it; this way each path has one owner.
    std::unique_ptr<CEditAction> own;
    if (!host->SetLastAction(view, action))
        own.reset(action);
    // The dialog works on a copy, so cancelling leaves the text as it was.
    std::string text = m_strText;
    if (!host->RunTextDialog(view, text)) {
        // After a cancel no edit step may remain: an action the host took is replaced by null, and
        // one it refused is deleted by own on return.
        if (!own)
            host->SetLastAction(view, nullptr);
        return;
    }
    m_strText = std::move(text);
    // Measuring lays the text out inside m_rect, so the old, perhaps narrow box would break the
    // new text into lines. Setting right and bottom from left and top also straightens a flipped
    // rectangle, so FitContent then keeps the top-left corner.
    m_rect.right = Saturate(std::int64_t{m_rect.left} + kFitSpan);
    m_rect.bottom = Saturate(std::int64_t{m_rect.top} + kFitSpan);
    FitContent(view);
    GrowToText(BaseOf(view));
    UpdateViews();
    // Runs after text and rectangle have their final values, as the action was created with the
    // state before them.
    action->Do();
    // A submitted action belongs to someone else from here on, so own must let go or it would be
    // deleted twice.
    if (own && action->IsSubmitted())
        own.release();
}

void CLumoraText::GetCharFormat(CLumoraCharFormat& format) const
{
    format = CLumoraCharFormat();
    format.dwMask = CLumoraCharFormat::kMaskFace | CLumoraCharFormat::kMaskSize | CLumoraCharFormat::kMaskBold
                    | CLumoraCharFormat::kMaskItalic;
    // The text is always drawn bold, and says so.
    format.dwEffects = CLumoraCharFormat::kMaskBold;
    format.yHeight = m_nPointSize * kTwips;
    format.szFaceName = m_strFace;
}

void CLumoraText::SetCharFormat(CLumoraCharFormat format, CDocView* view)
{
    // Cuts the name at the first null character; without one, find returns npos and substr keeps
    // the whole string.
    if (format.dwMask & CLumoraCharFormat::kMaskFace)
        m_strFace = format.szFaceName.substr(0, format.szFaceName.find('\0'));
    // Whole points only: 250 twips give 12. Anything under 40, negative values included, gives 1,
    // and 6000 gives 255 rather than 300, which would not fit the byte.
    if (format.dwMask & CLumoraCharFormat::kMaskSize)
        m_nPointSize = static_cast<std::uint8_t>(std::clamp(format.yHeight / kTwips, 1, 255));
    // The refit runs whichever mask bits are set, from the same wide rectangle as after the text
    // dialog.
    m_rect.right = Saturate(std::int64_t{m_rect.left} + kFitSpan);
    m_rect.bottom = Saturate(std::int64_t{m_rect.top} + kFitSpan);
    FitContent(view);
    GrowToText(BaseOf(view));
    UpdateViews();
}

namespace {

// Measuring and drawing both take their font here; a change made for one alone would let the drawn
// text outgrow its fitted box.
PfStringFont FontOf(const CLumoraText& t)
{
    PfStringFont font;
    font.family = t.m_strFace;
    // A loaded record can hold a size of 0, which is raised to 1 here while m_nPointSize stays as
    // read.
    font.points = std::max<float>(1, t.m_nPointSize);
    font.bold = true;
    return font;
}

PfStringFormat FormatOf(const CLumoraText& t)
{
    PfStringFormat format;
    format.alignment = t.m_nAlignment;
    format.lineAlignment = t.m_nAlignment;
    format.flags = t.m_nFormatFlags;
    format.trimming = t.m_nTrimming;
    return format;
}

} // namespace

int CLumoraText::MeasureTextWidth() const
{
    // The result depends on the current rectangle, which is the layout area; callers wanting the
    // unbroken width must widen it first. Fractions round up, so 41.2 becomes 42 and the text is
    // not cut.
    const PfStringSize size = PfMeasureString(m_strText, FontOf(*this), ToF(Normalised(m_rect)), FormatOf(*this));
    return static_cast<int>(std::ceil(size.width));
}

int CLumoraText::MeasureTextHeight() const
{
    if (m_strText.empty())
        return 1;
    const PfStringSize size = PfMeasureString(m_strText, FontOf(*this), ToF(Normalised(m_rect)), FormatOf(*this));
    return static_cast<int>(std::ceil(size.height));
}

// With a pen of 1, a text measuring 50 by 20 gets a rectangle of 56 by 24: the pen on both sides
// plus 4 in width and 2 in height. An empty result counts as 4 by 9.
void CLumoraText::FitContent(CDocView* view)
{
    std::int64_t w = MeasureTextWidth(), h = MeasureTextHeight();
    if (w == 0) {
        w = kEmptyWidth;
        h = kEmptyHeight;
    }
    const std::int64_t p = GetPenWidth();
    tagRECT r = m_rect;
    // On a flipped side the right edge is the visible left one, so the new width is laid off from
    // it; Normalised then puts the edges in order and the visible corner stays.
    if (r.left <= r.right)
        r.right = Saturate(std::int64_t{r.left} + w + 2 * p + 4);
    else
        r.left = Saturate(std::int64_t{r.right} + w + 2 * p + 4);
    if (r.top <= r.bottom)
        r.bottom = Saturate(std::int64_t{r.top} + h + 2 * p + 2);
    else
        r.top = Saturate(std::int64_t{r.bottom} + h + 2 * p + 2);
    MoveTo(Normalised(r), BaseOf(view));
}

void CLumoraText::GrowToText(CLumoraViewBase*)
{
    std::int64_t w = MeasureTextWidth(), h = MeasureTextHeight();
    if (w == 0) {
        w = kEmptyWidth;
        h = kEmptyHeight;
    }
    const std::int64_t p = GetPenWidth();
    // The minimum passed on already includes the pen and a margin, and EnsureMinSize adds its own
    // on top.
    EnsureMinSize(Saturate(w + 2 * p + 4), Saturate(h + 2 * p + 4));
    m_rect = Normalised(m_rect);
}

void CLumoraText::EnsureMinSize(int minWidth, int minHeight)
{
    const std::int64_t p = GetPenWidth(), a = minWidth, b = minHeight;
    tagRECT& r = m_rect;
    // Example with a pen of 1: a 56 wide rectangle and a minimum of 56 fail the test against 58,
    // and the width becomes 56 + 2 + 4 = 62. A second call finds 62 and changes nothing, so
    // repeated growing settles.
    if (std::llabs(std::int64_t{r.right} - r.left) < a + 2 * p) {
        if (r.left < r.right)
            r.right = Saturate(std::int64_t{r.left} + a + 2 * p + 4);
        else
            r.left = Saturate(std::int64_t{r.right} + a + p + 4);
    }
    if (std::llabs(std::int64_t{r.bottom} - r.top) < b + p) {
        if (r.top < r.bottom)
            r.bottom = Saturate(std::int64_t{r.top} + b + 2 * p + 2);
        else
            r.top = Saturate(std::int64_t{r.bottom} + b + 2 * p + 2);
    }
}

void CLumoraText::DrawText(PfBitmap& target, const CLumoraPaintContext& context) const
{
    try {
        if (!CLumoraRender::IsLayerVisible(context, m_objectData.Category))
            return;
        PfGraphics g(target);
        if (!g.IsOk())
            return;
        g.SetInterpolationMode(7);
        g.SetSmoothingMode(2);
        g.SetCompositingQuality(2);
        g.SetCompositingMode(0);
        g.SetPixelOffsetMode(2);
        PfMatrix transform = context.pageTransform;
        // Prepending makes the component's own transform act on the points first and the page
        // transform after it.
        if (const std::unique_ptr<PfMatrix> m = CopyTransforms())
            transform.Multiply(*m, PfMatrixOrder::Prepend);
        if (!transform.IsIdentity())
            g.SetTransform(transform);

        const PfStringFont font = FontOf(*this);
        const PfStringFormat format = FormatOf(*this);
        const int opacity = std::clamp(m_nOpacity, 0, 100);
        // Opacity is a percentage, clamped so that the result fits a byte: 50 gives 127 and 100
        // gives 255. The alpha of m_crText is not used; shadow and text both take this one.
        const auto a = static_cast<std::uint8_t>(opacity * 255 / 100);
        const int m = ShadowOffset(m_nPointSize);
        const PfRectF box = ToF(Normalised(m_rect));
        const auto shifted = [&](float by) { return PfRectF{box.x + by, box.y + by, box.width, box.height}; };

        // The label lies behind the text, moved by twice the shadow offset: 2 up and left at size
        // 12. At full opacity its fill has alpha 170 and its outline 255, with the outline 3
        // outside the fill on each side.
        if (m_nAlignment == 0 && m_nBoxStyle == kBoxStyleLabel) {
            const PfColor fill = context.brushColor;
            const PfRectF label = shifted(float(2 * m));
            g.FillRectangle(PfBrush::Solid(PfColor(static_cast<std::uint8_t>(std::min(255, opacity * 255 / 150)),
                                                   fill.R(), fill.G(), fill.B())),
                            label);
            g.DrawRectangle(PfPen(PfColor(a, fill.R(), fill.G(), fill.B()), float(std::abs(m))),
                            PfRectF{label.x - 3, label.y - 3, label.width + 6, label.height + 6});
        }
        // The shadow is black, so black text goes without one. It must be drawn before the text,
        // which would otherwise be covered by it.
        if (m_crText.R() != 0 || m_crText.G() != 0 || m_crText.B() != 0)
            g.DrawString(m_strText, font, shifted(float(m)), format, PfColor(a, 0, 0, 0));
        g.DrawString(m_strText, font, box, format, PfColor(a, m_crText.R(), m_crText.G(), m_crText.B()));
    } catch (...) {
        // A failed drawing leaves the page as it is.
    }
}
