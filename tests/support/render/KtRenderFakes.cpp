/*
 * Answers the drawing context's lookups from maps a test can fill, and logs renderer calls for the
 * test to read back. A row missing from a KtFakeDCDrawing table gives false, null or a default.
 * KtRecordingRenderer logs through Add, and overrides with more to keep complete the newest entry
 * afterwards. The fixtures build drawing, view, image and context together but leave attaching to
 * Attach; Record swaps in the recorder.
 */
#include "tests/support/render/KtRenderFakes.h"

#include <cstring>

#include "core/render/KtLineStyle.h"
#include "geometry/primitives/KtGePoly.h"

KtFakeDCDrawing::KtFakeDCDrawing()
{
    colours = {{0, 0x000000}, {1, 0x0000FF}, {2, 0x00FFFF}, {3, 0x00FF00}, {4, 0xFFFF00}, {5, 0xFF0000},
        {6, 0xFF00FF}, {7, 0xFFFFFF}, {8, 0x808080}};
}

// Rows are numbered from 1 by table size, so removing a pen could make a later one overwrite an
// existing row. The RGB is looked up here once: later changes to colours do not reach the stored
// pen.
int32_t KtFakeDCDrawing::AddPen(int32_t colourIndex, int32_t width, int32_t lineStyle, int32_t gdiStyle,
    int32_t widthIndex)
{
    KtPen p;
    p.colourIndex = colourIndex;
    p.rgb = ColorRGB(colourIndex, 0);
    p.width = width;
    p.widthIndex = widthIndex;
    p.lineStyle = lineStyle;
    p.gdiStyle = gdiStyle;
    const int32_t row = static_cast<int32_t>(pens.size()) + 1;
    pens[row] = p;
    return row;
}

bool KtFakeDCDrawing::GetPen(int32_t pen, int32_t, const KtDCParentList*, KtPen& out)
{
    // Counted before the lookup, so misses count too; GetPenRows leaves the counter alone.
    ++getPenCalls;
    auto it = pens.find(pen);
    if (it == pens.end())
        return false;
    out = it->second;
    return true;
}

bool KtFakeDCDrawing::GetPenRows(int32_t pen, int32_t, const KtDCParentList*, int32_t& colour, int32_t& width,
    int32_t& style)
{
    auto it = pens.find(pen);
    if (it == pens.end())
        return false;
    colour = it->second.colourIndex;
    width = it->second.widthIndex;
    style = it->second.lineStyle;
    return true;
}

// Reuses the lowest row that matches, so repeated merges do not grow the table. The width compared
// is the width index; a new pen gets device width 1 whatever that index is.
int32_t KtFakeDCDrawing::MergePen(int32_t colour, int32_t width, int32_t style)
{
    for (const auto& [row, p] : pens)
        if (p.colourIndex == colour && p.widthIndex == width && p.lineStyle == style)
            return row;
    return AddPen(colour, 1, style, 0, width);
}

COLORREF KtFakeDCDrawing::ColorRGB(int32_t colourIndex, int32_t)
{
    auto it = colours.find(colourIndex);
    return it == colours.end() ? 0 : it->second;
}

// Distance is the sum of the red, green and blue differences. Only a smaller distance replaces the
// best, so a tie keeps the lower row: with the starting colours, 0x404040 is 192 from both row 0
// and row 8 and gives 0.
int32_t KtFakeDCDrawing::FindClosestColorRow(COLORREF rgb)
{
    int32_t best = 0;
    long bestD = -1;
    for (const auto& [row, c] : colours) {
        const long d = std::labs(long(PfRefRed(c)) - PfRefRed(rgb)) + std::labs(long(PfRefGreen(c)) - PfRefGreen(rgb)) +
            std::labs(long(PfRefBlue(c)) - PfRefBlue(rgb));
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = row;
        }
    }
    return best;
}

bool KtFakeDCDrawing::BuiltinStyle(int32_t index, KtStyle& out)
{
    auto it = styles.find(index);
    if (it == styles.end())
        return false;
    out = it->second;
    return true;
}

KtLineStyle* KtFakeDCDrawing::UserLineStyle(int32_t index)
{
    auto it = userStyles.find(index);
    return it == userStyles.end() ? nullptr : it->second.get();
}

int32_t KtFakeDCDrawing::WidthRow(int32_t index)
{
    auto it = widths.find(index);
    return it == widths.end() ? 1 : it->second;
}

bool KtFakeDCDrawing::FontRecord(int32_t faceRow, KtGeFontRecord& out)
{
    auto it = fonts.find(faceRow);
    if (it == fonts.end())
        return false;
    out = it->second;
    return true;
}

// ---- Recording renderer ---------------------------------------------------------

int KtRecordingRenderer::Initialize(KtDC* dc, HDC)
{
    m_pDC = dc;
    Add("Initialize");
    // The call is already logged, so a test that sets initResult to a failure still finds the
    // entry.
    return initResult;
}

// Appends at the end, which is what lets callers fill in further fields through calls.back() right
// after.
void KtRecordingRenderer::Add(const std::string& name, std::vector<KtGePoint3d> points, unsigned flags, int arg)
{
    Call c;
    c.name = name;
    c.points = std::move(points);
    c.flags = flags;
    c.arg = arg;
    calls.push_back(std::move(c));
}

void KtRecordingRenderer::DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c,
    const KtGePoint3d& d, const unsigned long& colour, unsigned flags)
{
    Add("DrawSolid4", {a, b, c, d}, flags);
    calls.back().colour = colour;
}

void KtRecordingRenderer::DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c,
    const unsigned long& colour, unsigned flags)
{
    Add("DrawSolid3", {a, b, c}, flags);
    calls.back().colour = colour;
}

void KtRecordingRenderer::TextOutA(const char* text, const KtGePoint3d& p, HvFloatArray*, unsigned flags, int, int)
{
    Add("TextOutA", {p}, flags);
    calls.back().text = text ? text : "";
}

void KtRecordingRenderer::CreatePatternBrush(unsigned long colour, unsigned flags)
{
    Add("CreatePatternBrush", {}, flags);
    calls.back().colour = colour;
}

// Copies the points, so the log does not depend on the polygon's lifetime; null points are logged
// as an empty list. The entry's arg holds pass.
int KtRecordingRenderer::DrawPatternSolid(const KtGePoly& poly, unsigned pass, unsigned flags)
{
    Add("DrawPatternSolid", poly.m_points ? std::vector<KtGePoint3d>(poly.m_points, poly.m_points + poly.m_count)
                                          : std::vector<KtGePoint3d>(), flags,
        static_cast<int>(pass));
    return 7;
}

int KtRecordingRenderer::DrawPatternGradient(const KtGePoly& poly, unsigned pass, unsigned flags)
{
    Add("DrawPatternGradient", poly.m_points ? std::vector<KtGePoint3d>(poly.m_points, poly.m_points + poly.m_count)
                                             : std::vector<KtGePoint3d>(), flags,
        static_cast<int>(pass));
    return 8;
}

void KtRecordingRenderer::CreatePen(KtPen& pen, unsigned flags)
{
    Add("CreatePen", {}, flags);
    calls.back().pen = pen;
}

std::vector<KtRecordingRenderer::Call> KtRecordingRenderer::Named(const std::string& name) const
{
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

std::vector<KtGePoint3d> KtRecordingRenderer::PathPoints() const
{
    std::vector<KtGePoint3d> out;
    // Each of these four calls is logged with exactly one point, so points[0] exists.
    for (const Call& c : calls)
        if (c.name == "MoveTo" || c.name == "LineTo" || c.name == "LineStripBegin" || c.name == "LineStripPoint")
            out.push_back(c.points[0]);
    return out;
}

// ---- Plan fixture ------------------------------------------------------------------------

KtPlanFixture::KtPlanFixture(int width, int height, const KtGeBox2d& box, int dpi)
    : image(PfDrawTarget::Image(width, height, dpi)),
      view(std::make_unique<KtView>(&drawing, 0, nullptr, nullptr, nullptr)), dc(std::make_unique<KtDC>())
{
    KtGeBox2d b = box;
    view->SetView2d(CRect(0, 0, width, height), b, nullptr);
    view->SetRenderType(8);
    dc->SetView(view.get());
}

// Detaches while image and view still exist, as members are destroyed only after this body. The
// fixture does not own a target passed as other, so that must live until the context is detached.
KtPlanFixture::~KtPlanFixture()
{
    if (dc && dc->RefCount() > 0)
        dc->Detach(0);
}

bool KtPlanFixture::Attach(PfDrawTarget* other, int printing, int metafile)
{
    return dc->Attach(other ? other : image.get(), printing, metafile) == 1;
}

// The eye is straight above the target (10, 5). The 20 by 10 box plus 6 % is 21.2 by 10.6, which
// leaves 6 pixels at each side and 3 above and below: (0, 0) falls on pixel (6, 103), (20, 10) on
// (206, 3).
KtTopViewFixture::KtTopViewFixture()
    : image(PfDrawTarget::Image(kWidth, kHeight)), dc(std::make_unique<KtDC>())
{
    window.client = CRect(0, 0, kWidth, kHeight);
    view = std::make_unique<KtView>(&drawing, KtView::k3D, nullptr, nullptr, &window);
    view->SetView(KtGePoint3d(10, 5, 100), KtGePoint3d(10, 5, 0));
    view->SetParallel();
    KtGeExtent box;
    box.set(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 10, 1));
    view->SetView(box, KtView::kCmdNone + 1);
    dc->SetView(view.get());
}

KtTopViewFixture::~KtTopViewFixture()
{
    if (dc && dc->RefCount() > 0)
        dc->Detach(0);
}

bool KtTopViewFixture::Attach(PfDrawTarget* other, int printing)
{
    return dc->Attach(other ? other : image.get(), printing, 0) == 1;
}

// Ownership moves to the context, so the raw pointer is taken before the move and is valid only
// while the context keeps this renderer.
KtRecordingRenderer* KtPlanFixture::Record()
{
    auto r = std::make_unique<KtRecordingRenderer>();
    KtRecordingRenderer* raw = r.get();
    if (!dc->InstallRenderer(std::move(r)))
        return nullptr;
    return raw;
}
