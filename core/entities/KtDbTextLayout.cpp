// The text's layout: word wrap, lines and their spacing, the rotated box,
// the start point of every run, the region and fence tests, drawing, the
// outline conversion and the response to a transformation.
#include "core/entities/KtDbText.h"

#include <algorithm>
#include <cmath>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/render/KtDC.h"
#include "core/render/KtTextOutline.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeSize.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfTextCodec.h"

namespace {

using F = KtTextFragment;

constexpr double kZero = 1e-6;
// RecalcExtent and fragmentPoints both apply this factor to every line after the first; if they
// differed, the run starts would drift out of the stored box.
constexpr double kLineSpacing = 1.5;
// Texts smaller than this many device pixels are drawn as strokes.
constexpr double kLeastPixels = 5.0;
// KtGe::Intersect: both segments crossed within their ends.
constexpr unsigned kSegmentsCross = 0x303;
// A vertex that starts a new contour of a polyline.
constexpr std::uint32_t kVertexNewContour = 0x4;
constexpr const char* kPolyClassName = "KtDbPoly";

// Unicode white space: what the break search takes as blanks.
bool IsBlank(char32_t c)
{
    return (c >= 0x9 && c <= 0xD) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The result has length 1, so callers can multiply it directly by a width or height to get an
// offset in drawing units.
AcGeVector3d Direction(double angle) { return AcGeVector3d(std::cos(angle), std::sin(angle), 0.0); }

// The characters of a text from character index from on.
std::string CharactersFrom(const std::string& text, std::size_t from)
{
    // The index counts characters while substr counts bytes, and a UTF-8 character can take
    // several; with a two-byte first character, index 1 means byte 2.
    return text.substr(PfTextCodec::CharsToBytes(text, from));
}

// Point in a convex or concave polygon (even-odd rule).
bool InPolygon(const KtGePoint3d* q, int n, const KtGePoint3d& p)
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // The strict comparison on both ends counts a vertex lying exactly at the height of p for
        // one of its two edges only. It also skips horizontal edges, so the division below never
        // has a zero divisor.
        if ((q[i].y > p.y) != (q[j].y > p.y) &&
            p.x < (q[j].x - q[i].x) * (p.y - q[i].y) / (q[j].y - q[i].y) + q[i].x)
            inside = !inside;
    }
    return inside;
}

} // namespace

// ---- Word wrap --------------------------------------------------------------------------------------

void KtDbText::ClearWordWrap()
{
    int i = 0;
    while (i < m_runs.GetSize()) {
        F& run = m_runs[i];
        const bool last = i + 1 == m_runs.GetSize();
        if (run.TextString().empty() && !(run.Flags() & F::kLineEnd)) {
            // An empty run in the last place is kept, so a list holding nothing but empty runs
            // still ends up with one run.
            if (last)
                break;
            m_runs.RemoveAt(i);
            // Stepping back lets the run before the removed one be compared with its new
            // neighbour, which may have the same format.
            if (i > 0)
                --i;
            continue;
        }
        run.SetFlags(run.Flags() & ~F::kWrapEnd);
        if (!(run.Flags() & F::kLineEnd) && !last && run.IsSameFormat(m_runs[i + 1])) {
            const F& next = m_runs[i + 1];
            // The union carries a kLineEnd of the second run over to the joined one; without it
            // the line end would vanish with the removed run.
            const std::uint32_t flags = (run.Flags() | next.Flags()) & ~F::kWrapEnd;
            run.SetText((run.TextString() + next.TextString()).c_str());
            run.SetFlags(flags);
            m_runs.RemoveAt(i + 1);
            // The index stays where it is, so one run can absorb several pieces in a row: three
            // parts of a wrapped sentence become one in two passes.
            continue;
        }
        ++i;
    }
    SetExtentDirty();
}

// Breaks the runs anew for m_wrapWidth. It walks the list once with p as the position reached in
// the current line, cutting a run at a word boundary or moving it whole to the next line. Runs
// that follow a cut are met by the same loop, so a long run can be cut many times.
void KtDbText::RecalcWrap()
{
    ClearWordWrap();
    const double ww = m_wrapWidth;
    // Written as a negated comparison so that a NaN width also ends here. The text is then left
    // unwrapped, and ClearWordWrap has already marked the extent as changed.
    if (!(std::abs(ww) > kZero))
        return;
    double p = 0.0;
    for (int i = 0; i < m_runs.GetSize(); ++i) {
        const double w = m_runs[i].Width();
        if (p + w < ww) {
            p = (m_runs[i].Flags() & F::kLineEnd) ? 0.0 : p + w;
            continue;
        }
        // The room left in the current line; it is negative when the line is already wider than
        // the wrap width.
        const double a = ww - p;
        std::vector<float> widths;
        FragmentCharWidths(i, widths);
        const std::u32string chars = PfTextCodec::Utf8ToUtf32(m_runs[i].TextString());
        const std::size_t n = chars.size();
        // Characters the measure does not match cannot be broken.
        if (widths.size() < n)
            return;
        // In this search c is the width of the words taken so far with the blanks between them, b
        // the last place to break and k the next character. With a = 5 and every character 1 wide,
        // "ab cd ef" gives c = 2 at the first blank, then 5, then 8; the last is too wide, so b
        // stays 6 and the parts are "ab cd " and "ef".
        double c = 0.0;
        std::size_t b = 0, k = 0;
        for (;;) {
            if (k == n || IsBlank(chars[k])) {
                double blanks = 0.0;
                while (k < n && IsBlank(chars[k]))
                    blanks += widths[k++];
                // The blanks just passed are not in c yet, so blanks after a word may hang over
                // the edge without pushing that word to the next line at this test.
                if (a < c) {
                    // With no earlier break the cut falls behind the first word and its blanks,
                    // even though that word is too wide; a word itself is never split.
                    if (b == 0)
                        b = k;
                    break;
                }
                if (k >= n)
                    break;
                b = k;
                // The blanks count only now that another word follows them. Its first character is
                // taken in the same step.
                c += blanks + widths[k];
                ++k;
                continue;
            }
            c += widths[k++];
        }
        // A cut needs characters on both sides; b equal to 0 or n would leave one part empty.
        if (b > 0 && b < n) {
            F& run = m_runs[i];
            // The tail is copied before the head is changed, so it inherits the format and the
            // original kLineEnd. The head gives up that flag and gets kWrapEnd instead, which
            // ClearWordWrap can later undo.
            F tail(run);
            tail.SetText(CharactersFrom(run.TextString(), b).c_str());
            const std::string head = run.TextString().substr(0, PfTextCodec::CharsToBytes(run.TextString(), b));
            run.SetText(head.c_str());
            run.SetFlags((run.Flags() & ~F::kLineEnd) | F::kWrapEnd);
            m_runs.InsertAt(i + 1, tail);
            // Both parts keep the measure of their characters, so that no
            // run of the list is left unmeasured (which would measure them
            // all); a tab's width depends on where it stands, so parts with
            // tabs are measured again where they now stand.
            const bool tabs = m_runs[i].TextString().find('\t') != std::string::npos ||
                              m_runs[i + 1].TextString().find('\t') != std::string::npos;
            if (tabs || !m_runs[i].SetCharWidths(std::vector<float>(widths.begin(), widths.begin() + b)))
                m_runs[i].RecalcCharWidths(p);
            if (tabs || !m_runs[i + 1].SetCharWidths(std::vector<float>(widths.begin() + b, widths.begin() + n)))
                m_runs[i + 1].RecalcCharWidths(0.0);
            p = 0.0;
            continue;
        }
        if (m_runs[i].Flags() & F::kLineEnd) {
            p = 0.0;
        } else if (i > 0) {
            // The run has no inner break to use, so the line ends before it: the previous run
            // receives the mark and this one opens the next line with its full width.
            F& before = m_runs[i - 1];
            before.SetFlags(before.Flags() | F::kWrapEnd);
            p = w;
        } else {
            // The first run has no predecessor to mark, so it keeps the line for itself and the
            // break follows it.
            m_runs[i].SetFlags(m_runs[i].Flags() | F::kWrapEnd);
            p = 0.0;
        }
    }
    SetExtentDirty();
}

// Adds up the runs before this one back to the last line break, because CharWidths needs the
// position in the line to measure tabs. An index outside the list yields an empty result.
void KtDbText::FragmentCharWidths(int run, std::vector<float>& out)
{
    out.clear();
    if (run < 0 || run >= m_runs.GetSize())
        return;
    double x = 0.0;
    for (int i = 0; i < run; ++i) {
        if (m_runs[i].Flags() & F::kLineBreaks)
            x = 0.0;
        else
            x += m_runs[i].Width();
    }
    m_runs[run].CharWidths(x, out);
}

// ---- The box -----------------------------------------------------------------------------------------------

void KtDbText::StoreCorners(double x0, double y0, double x1, double y1)
{
    const double r = double(m_rotation);
    const double c = std::cos(r), s = std::sin(r);
    const double px = m_position.x, py = m_position.y;
    auto turn = [&](double x, double y) {
        if (r == 0.0)
            return KtGePoint3d(x, y, 0.0);
        const double dx = x - px, dy = y - py;
        return KtGePoint3d(px + dx * c - dy * s, py + dx * s + dy * c, 0.0);
    };
    m_corners[0] = turn(x0, y1);
    m_corners[1] = turn(x1, y1);
    m_corners[2] = turn(x1, y0);
    m_corners[3] = turn(x0, y0);
}

// The box is as wide as the widest line. Its height is the first line's plus 1.5 times each later
// one: three lines of height 2 give 2 + 3 + 3 = 8.
void KtDbText::RecalcExtent(KtDbDrawing*)
{
    double width = 0.0, height = 0.0;
    int i = 0;
    bool firstLine = true;
    while (i < m_runs.GetSize()) {
        KtGeSize2d size;
        const int next = m_runs.GetLineSize(i, size);
        width = std::max(width, size.width);
        // While the sum is still zero, a line adds its plain height, so leading lines without
        // height do not bring in extra spacing.
        if (firstLine || std::abs(height) < kZero)
            height += size.height;
        else
            height += kLineSpacing * size.height;
        firstLine = false;
        // GetLineSize returns the index where the next line starts; an index that does not advance
        // would keep this loop running forever.
        if (next <= i)
            break;
        i = next;
    }
    const int h = horizontalMode(), v = verticalMode();
    // The position is the anchor of the alignment: a centred text 10 wide at x = 20 runs from 15
    // to 25. The rotation is applied afterwards, around the same point.
    const double x0 = h == kCentre ? m_position.x - width / 2 : h == kRight ? m_position.x - width : m_position.x;
    const double y0 = v == kMiddle ? m_position.y - height / 2 : v == kTop ? m_position.y - height : m_position.y;
    StoreCorners(x0, y0, x0 + width, y0 + height);
    m_extentStale = 0;
}

void KtDbText::GetBoundingBox(KtGePoint3d* corners, KtDbDrawing* dwg)
{
    // The corners are computed on demand and kept until the extent is marked stale again. Passing
    // null for corners just brings m_corners up to date, which GetExtent relies on.
    if (m_extentStale)
        RecalcExtent(dwg);
    if (corners)
        std::copy(std::begin(m_corners), std::end(m_corners), corners);
}

bool KtDbText::GetExtent(KtGeExtent& extent)
{
    GetBoundingBox(nullptr, GetDwg());
    for (const KtGePoint3d& p : m_corners)
        extent += p;
    return true;
}

// Returns either the text's own runs or the evaluated ones placed in scratch. The result is a
// reference, so scratch must outlive it, and changes made through it may reach m_runs.
KtTextFragmentArray& KtDbText::DrawnRuns(KtTextFragmentArray& scratch, int evaluate, KtDbEntity* context)
{
    if (!evaluate || !IsFormula() || !GetDwg())
        return m_runs;
    fragments(scratch, evaluate, context);
    return scratch;
}

// Computes one start point per run, in the order of the runs, with alignment and rotation already
// included. Callers must pass the same evaluate and context to DrawnRuns, or the points would not
// belong to their runs.
void KtDbText::fragmentPoints(std::vector<KtGePoint3d>& points, int evaluate, KtDbEntity* context)
{
    KtTextFragmentArray scratch;
    KtTextFragmentArray& runs = DrawnRuns(scratch, evaluate, context);
    points.assign(static_cast<std::size_t>(runs.GetSize()), KtGePoint3d());
    if (runs.GetSize() == 0)
        return;
    KtGePoint3d corners[4];
    GetBoundingBox(corners, nullptr);
    const double r = double(m_rotation);
    const AcGeVector3d R = Direction(r);
    // A quarter turn clockwise from the text direction, so D leads from one line down to the next.
    const AcGeVector3d D = Direction(r - KtGeAngle::kPi / 2);
    const int h = horizontalMode();
    auto lineStart = [&](const KtGePoint3d& anchor, double w) {
        return h == kCentre ? anchor + R * (-w / 2) : h == kRight ? anchor + R * (-w) : anchor;
    };
    KtGeSize2d size;
    runs.GetLineSize(0, size);
    // The anchor starts on the top edge of the box, at its left corner, middle or right corner by
    // alignment. Corners 0 and 1 are already rotated, so every step from here uses R and D.
    KtGePoint3d anchor = h == kCentre ? KtGePoint3d((corners[0].x + corners[1].x) / 2,
                                                    (corners[0].y + corners[1].y) / 2, 0.0)
                         : h == kRight ? corners[1]
                                       : corners[0];
    // Runs start at the lower edge of their line. With two lines of height 2 the starts lie 2 and
    // 2 + 3 = 5 below the top, and 5 is also the height RecalcExtent gives such a text.
    anchor = anchor + D * size.height;
    KtGePoint3d current = lineStart(anchor, size.width);
    for (int i = 0; i < runs.GetSize(); ++i) {
        points[static_cast<std::size_t>(i)] = current;
        if (runs[i].Flags() & F::kLineBreaks) {
            runs.GetLineSize(i + 1, size);
            // The anchor moves down by the height of the line about to begin, and the start is
            // then aligned afresh, since each line has its own width.
            anchor = anchor + D * (kLineSpacing * size.height);
            current = lineStart(anchor, size.width);
        } else {
            current = current + R * runs[i].Width();
        }
    }
}

// ---- Selection tests ----------------------------------------------------------------------------------------

int KtDbText::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    KtGeExtent extent;
    GetExtent(extent);
    const KtGeBox2d rect(AcGePoint2d(extent.Min().x, extent.Min().y), AcGePoint2d(extent.Max().x, extent.Max().y));
    if (mode != 0)
        return box.IsInOut(rect);
    return KtGetCurveServices().BoxRegionTest(rect, poly);
}

int KtDbText::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    KtGeExtent extent;
    GetExtent(extent);
    const KtGePoint3d& lo = extent.Min();
    const KtGePoint3d& hi = extent.Max();
    // The first corner is repeated at the end to close the outline.
    const std::vector<KtGePoint3d> outline = {KtGePoint3d(hi.x, hi.y, 0), KtGePoint3d(hi.x, lo.y, 0),
                                              KtGePoint3d(lo.x, lo.y, 0), KtGePoint3d(lo.x, hi.y, 0),
                                              KtGePoint3d(hi.x, hi.y, 0)};
    return CAD_GeoRegionTestPoly(outline, mode, box, poly, view);
}

// The fence is an open chain, with no segment from its last point to its first. A hit requires
// crossing an edge of the rotated box, so a fence lying wholly inside it returns 0.
int KtDbText::IsOnFence(KtTransform&, const KtGePoint3d* points, int count, KtView*)
{
    if (!points || count < 2)
        return 0;
    KtGePoint3d c[4];
    GetBoundingBox(c, GetDwg());
    for (int i = 0; i + 1 < count; ++i)
        for (int e = 0; e < 4; ++e)
            if (KtGe::Intersect(points[i], points[i + 1], c[e], c[(e + 1) % 4]) == kSegmentsCross)
                return 1;
    return 0;
}

// Tests the point against a rotated rectangle for each run rather than the whole box, so gaps
// between lines do not count. On a hit distance receives the height of that run; otherwise it is
// left untouched.
int KtDbText::GetDistance(double& distance, KtGePoint3d& point)
{
    KtTextFragmentArray scratch;
    KtTextFragmentArray& runs = DrawnRuns(scratch, 1, nullptr);
    std::vector<KtGePoint3d> starts;
    fragmentPoints(starts, 1, nullptr);
    const double r = double(m_rotation);
    const AcGeVector3d R = Direction(r), U = Direction(r + KtGeAngle::kPi / 2);
    for (int i = 0; i < runs.GetSize() && i < static_cast<int>(starts.size()); ++i) {
        const KtGePoint3d& s = starts[static_cast<std::size_t>(i)];
        const double w = runs[i].Width(), h = runs[i].Height();
        const KtGePoint3d quad[4] = {s, s + R * w, s + R * w + U * h, s + U * h};
        if (InPolygon(quad, 4, point)) {
            distance = h;
            return 1;
        }
    }
    return 0;
}

KtGeMatrix3d KtDbText::ECSMatrix() const
{
    KtGePoint3d c[4];
    // The cast is needed because GetBoundingBox may refresh the stored corners, even though the
    // text itself does not change.
    const_cast<KtDbText*>(this)->GetBoundingBox(c, GetDwg());
    AcGeVector3d x = c[1] - c[0];
    // A text without width has no top edge to take a direction from, so the rotation supplies the
    // x axis.
    if (x.isZeroLength())
        x = Direction(double(m_rotation));
    x = x.normal();
    const AcGeVector3d z = normal();
    KtGeMatrix3d m;
    m.setCoordSystem(m_position, x, z.crossProduct(x), z);
    return m;
}

// ---- Drawing --------------------------------------------------------------------------------------------------

KtStatus KtDbText::Render(KtDC* dc, unsigned flags, int (*callback)(void*), void* callbackData)
{
    if (!dc || !PreRender(dc, flags))
        return kRenderDone;
    if ((IsFormula() && (Flags() & kFlagHidden)) || (m_inplace && !(flags & kRenderInplace)))
        return kRenderDone;
    KtDbEntity* context = CAD_EntGetRenderingInsert();
    const int evaluate = KtIni::GetBool(kDisplayFormula) ? 1 : 0;
    KtTextFragmentArray scratch;
    KtTextFragmentArray& runs = DrawnRuns(scratch, evaluate, context);
    std::vector<KtGePoint3d> starts;
    fragmentPoints(starts, evaluate, context);
    dc->SetLineScaleFactor(1.0);
    dc->SetTabWidth(m_tabWidth);
    const bool highlighted = (Mode() & 0x2) || (flags & kRenderHighlighted);
    // Stays 0 when printing or editing in place, so there no run is replaced by a stroke, however
    // small it is.
    double least = 0.0;
    if (!dc->IsPrinting() && !(flags & kRenderInplace)) {
        if (KtIni::GetBool(kShowTextPoint)) {
            dc->SetPen(Pen(), highlighted ? 1 : 0, dc->IsPrinting());
            dc->DrawMarker(m_position, flags);
        }
        if (KtView* view = dc->GetView()) {
            double sx = 0.0, sy = 0.0;
            view->GetScaleWD(sx, sy);
            KtGeInstance unit(0, 0, 1, 1, KtGeAngle());
            unit.TransformBy(dc->getTransformation());
            const double t = unit.ScaleFactors().sy;
            const double s = sy * t;
            // Converts the pixel limit into a text height: at 2 pixels per unit and no further
            // scaling, runs lower than 2.5 units become strokes. A zero or non-finite scale leaves
            // the limit at 0.
            if (s != 0.0 && std::isfinite(s))
                least = std::abs(kLeastPixels / s);
        }
    }
    const int align = dc->GetTextAlign();
    // The start points already contain the alignment, so the one in dc must not shift the text
    // again. The old value is put back at the end; the returns above all come before this change.
    dc->SetTextAlign(0);
    KtDbDrawing* dwg = GetDwg();
    const double r = double(m_rotation);
    const AcGeVector3d R = Direction(r), U = Direction(r + KtGeAngle::kPi / 2);
    // The selection of in-place editing, ordered.
    std::uint32_t selA = m_selAnchor, selB = m_selEnd;
    const bool selecting = m_inplace && selA != selB && selA != kNoSelection && selB != kNoSelection;
    // The run index sits in the upper 16 bits and the character index in the lower 16, so a plain
    // comparison orders by run first: 0x00010005 is character 5 of run 1 and comes before
    // 0x00020000.
    if (selA > selB)
        std::swap(selA, selB);
    const int runA = static_cast<int>(selA >> 16), runB = static_cast<int>(selB >> 16);
    bool drawnAsText = false;
    double x = 0.0;
    for (int i = 0; i < runs.GetSize() && i < static_cast<int>(starts.size()); ++i) {
        F& run = runs[i];
        std::int32_t pen = Pen();
        if (dwg) {
            const std::int32_t merged = dwg->Merge(run.Color(), 0, 0);
            if (merged != KtDbDrawing::kNoRow)
                pen = merged;
        }
        dc->SetPen(pen, (highlighted && !(flags & kRenderInplace)) ? 1 : 0, dc->IsPrinting());
        const KtGePoint3d& start = starts[static_cast<std::size_t>(i)];
        const double width = run.Width();
        if (run.Height() < least) {
            const KtGePoint3d mid = start + U * (run.Height() / 2);
            dc->DrawLine(mid, mid + R * width, flags);
        } else {
            KtGeFont font;
            font.SetHeight(run.Height());
            font.SetWidthFactor(m_widthFactor);
            font.SetRotation(m_rotation);
            font.SetFaceRow(static_cast<std::int32_t>(run.Font()));
            font.SetFlags(run.Flags() & F::kEffects);
            dc->SetFont(font);
            std::vector<float> widths;
            run.CharWidths(x, widths);
            KtGeInstance turned(0, 0, 1, 1, m_rotation);
            turned.TransformBy(dc->getTransformation());
            // The device gets the character widths stretched along the text by the current
            // transformation, while the point at advances by unscaled widths. Under a uniform
            // scale of 2 an advance of 1.5 is passed as 3.
            const double kx = std::abs(turned.ScaleFactors().sx);
            HvFloatArray scaled;
            for (float w : widths)
                scaled.Add(static_cast<float>(w * kx));
            KtGePoint3d at = start;
            if (std::abs(run.Offset()) >= kZero)
                at = at + U * run.Offset();
            dc->SetTabOffset(x);
            const char* text = run.Text();
            // Draws one character per call and asks the callback after each; a zero answer ends
            // the characters of this run. The flag is removed from the inner call because the
            // splitting is already done here.
            if (flags & kRenderByCharacter) {
                const std::string& s = run.TextString();
                std::size_t byte = 0;
                for (int k = 0; byte < s.size(); ++k) {
                    const std::size_t len = PfTextCodec::CharLength(s, byte);
                    const std::string one = s.substr(byte, len);
                    HvFloatArray w1;
                    const float wk = k < scaled.GetCount() ? scaled[k] : 0.0f;
                    w1.Add(wk);
                    dc->DrawTextA(one.c_str(), at, &w1, flags & ~kRenderByCharacter, -1, -1);
                    if (callback && !callback(callbackData))
                        break;
                    at = at + R * (k < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(k)] : 0.0);
                    byte += len;
                }
            } else if (selecting && i >= runA && i <= runB) {
                const int n = static_cast<int>(run.NumCharacters());
                // The part s to e is selected, with e excluded; the clamp keeps indexes beyond the
                // run's characters out. For 10 characters selected from 3 to 7, the calls cover
                // 0-2 plain, 3-6 selected and 7-9 plain.
                const int s = i == runA ? std::min(static_cast<int>(selA & 0xFFFFu), n) : 0;
                const int e = i == runB ? std::min(static_cast<int>(selB & 0xFFFFu), n) : n;
                if (i > runA && i < runB) {
                    dc->DrawTextA(text, at, &scaled, flags | kRenderSelected, -1, -1);
                } else {
                    if (s > 0)
                        dc->DrawTextA(text, at, &scaled, flags, 0, s - 1);
                    if (e > s)
                        dc->DrawTextA(text, at, &scaled, flags | kRenderSelected, s, e - 1);
                    if (e < n)
                        dc->DrawTextA(text, at, &scaled, flags, e, n - 1);
                }
            } else {
                dc->DrawTextA(text, at, &scaled, flags, -1, -1);
            }
            drawnAsText = true;
        }
        x = (run.Flags() & F::kLineBreaks) ? 0.0 : x + width;
    }
    KtGePoint3d c[4];
    GetBoundingBox(c, dwg);
    // When all runs became strokes, or there are none, the outline of the box is drawn as well.
    if (!drawnAsText)
        for (int e = 0; e < 4; ++e)
            dc->DrawLine(c[e], c[(e + 1) % 4], flags);
    if (Flags() & kFlagBorder) {
        dc->SetPen(Pen(), highlighted ? 1 : 0, dc->IsPrinting());
        dc->SetLineScaleFactor(Property().StyleScale());
        dc->RealizePen(flags);
        double pixel = 0.0;
        if (KtView* view = dc->GetView())
            pixel = view->onePixel();
        // The frame keeps half the pen's width plus 3 pixels away from the box: a pen 4 wide gives
        // 5 pixels. Without a view the distance is 0 and the frame lies on the box.
        const double d = pixel * (dc->GetKtPen().width / 2.0 + 3.0);
        AcGeVector3d along = c[1] - c[0], down = c[3] - c[0];
        // A box without width or height has sides of zero length that cannot be normalized, so the
        // text's own directions replace them.
        along = along.isZeroLength() ? R : along.normal();
        down = down.isZeroLength() ? -U : down.normal();
        const KtGePoint3d grown[4] = {c[0] - along * d - down * d, c[1] + along * d - down * d,
                                      c[2] + along * d + down * d, c[3] - along * d + down * d};
        for (int e = 0; e < 4; ++e)
            dc->DrawLine(grown[e], grown[(e + 1) % 4], flags);
    }
    RenderDBA(dc, flags);
    dc->SetTextAlign(align);
    return kRenderDone;
}

// ---- Conversion ---------------------------------------------------------------------------------------------------

KtSet* KtDbText::Convert(int code, std::uint32_t flags)
{
    if (code != kCmdToPolylines)
        return KtDbEntity::Convert(code, flags);
    // Stands in when the registry does not know the class; ConvertTo reads nothing but the name.
    static const KtDbClass polyName{kPolyClassName, KtDbClass::kNoType, nullptr};
    const KtDbClass* poly = KtDbClassRegistry::FindByName(kPolyClassName);
    return ConvertTo(poly ? poly : &polyName, flags);
}

// Builds one closed polyline entity for each character that has an outline. The caller owns the
// returned set, which can be empty, for instance for a text of blanks; null means the conversion
// was refused.
KtSet* KtDbText::ConvertTo(const KtDbClass* cls, std::uint32_t)
{
    if (!cls || !cls->name || std::string(cls->name) != kPolyClassName || m_runs.GetSize() == 0)
        return nullptr;
    KtTextEntityHost& host = KtGetTextEntityHost();
    // All runs are checked before anything is created, so a single run in another kind of font
    // refuses the whole text instead of leaving it half converted.
    for (int i = 0; i < m_runs.GetSize(); ++i)
        if (!host.IsTrueTypeFont(static_cast<std::int32_t>(m_runs[i].Font())))
            return nullptr;
    const int evaluate = KtIni::GetBool(kDisplayFormula) ? 1 : 0;
    KtTextFragmentArray scratch;
    KtTextFragmentArray& runs = DrawnRuns(scratch, evaluate, CAD_EntGetRenderingInsert());
    std::vector<KtGePoint3d> starts;
    fragmentPoints(starts, evaluate, CAD_EntGetRenderingInsert());
    const double r = double(m_rotation);
    const AcGeVector3d R = Direction(r), U = Direction(r + KtGeAngle::kPi / 2);
    auto set = std::make_unique<KtSet>();
    double x = 0.0;
    for (int i = 0; i < runs.GetSize() && i < static_cast<int>(starts.size()); ++i) {
        F& run = runs[i];
        const std::string family = host.FontName(static_cast<std::int32_t>(run.Font()));
        std::vector<float> widths;
        run.CharWidths(x, widths);
        KtGePoint3d at = starts[static_cast<std::size_t>(i)];
        if (std::abs(run.Offset()) >= kZero)
            at = at + U * run.Offset();
        const std::string& s = run.TextString();
        const double h = run.Height();
        std::size_t byte = 0;
        for (std::size_t k = 0; byte < s.size(); ++k) {
            const std::size_t len = PfTextCodec::CharLength(s, byte);
            std::vector<KtTextContour> contours;
            if (KtTextOutlineCharacter(family, run.Flags() & F::kBold, run.Flags() & F::kItalic, m_widthFactor,
                                       s.substr(byte, len), contours) &&
                !contours.empty()) {
                std::vector<KtGePoint3d> points;
                std::vector<KtGeVertex> vertices;
                for (const KtTextContour& contour : contours)
                    for (std::size_t q = 0; q < contour.size(); ++q) {
                        // Outline coordinates are multiples of the text height: with h = 10, a
                        // point at x = 0.5 lands 5 units along the text.
                        points.push_back(at + R * (contour[q].x * h) + U * (contour[q].y * h));
                        // Every contour after the first starts anew.
                        vertices.push_back(KtGeVertex(q == 0 && !vertices.empty() ? kVertexNewContour : 0u));
                    }
                KtGePoly poly;
                poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
                poly.m_count = static_cast<std::uint32_t>(points.size());
                // The polygon only borrows the arrays of the two vectors, so they must not grow or
                // go away before KtMakePolyEntity has returned.
                poly.m_points = points.data();
                poly.m_vertices = vertices.data();
                if (KtDbEntity* made = KtMakePolyEntity(poly, this))
                    set->Add(made);
            }
            // This step is outside the outline test, so blanks and characters without contours
            // still move the next one along.
            at = at + R * (k < widths.size() ? widths[k] : 0.0);
            byte += len;
        }
        x = (run.Flags() & F::kLineBreaks) ? 0.0 : x + run.Width();
    }
    return set.release();
}

// ---- Transformation ----------------------------------------------------------------------------------------------

int KtDbText::TransformBy(const KtGeMatrix3d& m)
{
    if (!kt_curves::IsUsableMatrix(m))
        return 0;
    {
        KtEntityChange change(*this);
        // The loop over the runs needs the old position, width factor and rotation, but the
        // members are overwritten before it starts, hence these copies.
        const KtGePoint3d before = m_position;
        const double factor = m_widthFactor;
        const KtGeAngle turn = m_rotation;
        KtGeInstance inst(m_position.x, m_position.y, m_widthFactor, 1.0, m_rotation);
        if (std::abs(m_wrapWidth) >= kZero && !IsFormula()) {
            // The wrap width grows by the stretch along the old text direction, so this must
            // happen before m_rotation is replaced.
            AcGeVector3d along = Direction(double(m_rotation));
            along.transformBy(m);
            const double w = m_wrapWidth * along.length();
            if (std::isfinite(w))
                m_wrapWidth = w;
        }
        inst.TransformBy(m);
        const AcGeScale3d& s = inst.ScaleFactors();
        m_position = inst.Position();
        // Only the ratio of the two scales goes into the width factor, while the heights take up
        // the vertical scale. Scaling evenly by 3 keeps the factor and triples the heights;
        // stretching an unrotated text by 2 in x doubles the factor and keeps the heights.
        const double f = std::abs(s.sx / s.sy);
        // A vertical scale of zero makes the ratio infinite or NaN; the old factor then stays.
        if (f > 0.0 && std::isfinite(f))
            m_widthFactor = std::min(f, kMaxWidthFactor);
        m_rotation = inst.Rotation();
        for (int i = 0; i < m_runs.GetSize(); ++i) {
            F& run = m_runs[i];
            KtGeInstance one(before.x, before.y, run.Height() * factor, run.Height(), turn);
            one.TransformBy(m);
            const double h = std::abs(one.ScaleFactors().sy);
            if (std::isfinite(h))
                run.SetHeight(h);
        }
        // The stored widths belong to the old heights and width factor. They have to be dropped
        // before RecalcWrap below, which would otherwise break the lines by outdated measures.
        ClearRunWidths();
    }
    KtDbEntity::TransformBy(m);
    RecalcWrap();
    return 1;
}
