/*
 * Finds which handle of a component lies under a point, and paints handles and the tracking
 * rectangle. Hit testing widens each handle in client coordinates and converts the result back to
 * page units, where the point is compared. Painting is reached through the document's draw hooks,
 * so InstallDrawHook has to run before any marks appear. The overlay also reads the shared source
 * picture, which other code sets and clears.
 */
#include "photo/view/CLumoraTracker.h"

#include <algorithm>
#include <cmath>

#include "platform/PfGraphics.h"

std::shared_ptr<PfBitmap> CLumoraTracker::s_pSourcePicture;

namespace {

// Holds finds no point in a rectangle with reversed edges, so rectangles are put in order before
// they are tested or drawn.
tagRECT Normalised(tagRECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Left and top edges belong to the rectangle, right and bottom do not: with left 10 and right 20,
// x = 10 is inside and x = 20 is outside.
bool Holds(const tagRECT& r, tagPOINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Sums are made in 64 bits and pinned to the 32-bit range, so a point near the limit does not wrap
// to the other side.
std::int32_t Clamp(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The point is converted to client coordinates, widened there and converted back. Size 8 at
// integer zoom 2 reaches 16 client pixels each way; a zoom below 1 counts as 1.
tagRECT AroundInDevice(tagPOINT p, int size, const CDocView& view)
{
    view.DocToClient(p);
    const std::int64_t z = std::max(1, view.GetZoomScaleInt());
    const std::int64_t d = std::int64_t{size} * z;
    tagRECT r{Clamp(p.x - d), Clamp(p.y - d), Clamp(p.x + d), Clamp(p.y + d)};
    view.ClientToDoc(r);
    return r;
}

// The handles a polygon adds to its points for its pattern.
int ExtraHandles(const CLumoraComponent& c)
{
    const auto* poly = dynamic_cast<const CLumoraPoly*>(&c);
    return poly ? poly->GetPatternHandleCount() : 0;
}

PfRectF Square(float x, float y, float size) { return PfRectF{x, y, size, size}; }

// Each side moves outwards by the amount, so the centre stays put; a negative amount shrinks the
// rectangle.
void Grow(PfRectF& r, float by)
{
    r.x -= by;
    r.y -= by;
    r.width += 2 * by;
    r.height += 2 * by;
}

// The two rectangles of a round handle, sized by the zoom.
void HandleRects(tagPOINT p, float z, PfRectF& f, PfRectF& e)
{
    // Both squares share the centre p, and the smaller f leaves a rim of half a unit inside e. The
    // steps below add up: at zoom 3.5 both lose 2 per side, leaving 3 and 4 wide; at 0.2 both gain
    // 12 per side, giving 31 and 32. From 0.6 to 2.2 the sizes stay at 7 and 8.
    f = Square(float(p.x) - 3.5f, float(p.y) - 3.5f, 7);
    e = Square(float(p.x) - 4, float(p.y) - 4, 8);
    float by = 0;
    if (z > 2.2f)
        by -= 1;
    if (z > 3)
        by -= 1;
    if (z < 0.6f)
        by += 4;
    if (z < 0.3f)
        by += 8;
    Grow(f, by);
    Grow(e, by);
}

void FillEllipse(PfGraphics& g, const PfRectF& r, PfColor colour)
{
    PfPath path;
    path.AddEllipse(r);
    g.FillPath(PfBrush::Solid(colour), path);
}

// An inverted square: the difference with white.
void MarkSquare(PfGraphics& g, float x, float y, float size)
{
    // The previous mode is put back afterwards, so the caller's later drawing is not inverted by
    // accident.
    const bool was = g.Difference();
    g.SetDifference(true);
    g.FillRectangle(PfBrush::Solid(kPfWhite), Square(x, y, size));
    g.SetDifference(was);
}

} // namespace

tagRECT CLumoraTracker::GetHandleRect(const CLumoraComponent& component, int handle, const CDocView& view)
{
    return AroundInDevice(component.GetHandle(handle), component.m_nKind == 5 ? 3 : 8, view);
}

tagRECT CLumoraTracker::GetPointHandleRect(tagPOINT point, const CDocView& view) { return AroundInDevice(point, 3, view); }

int CLumoraTracker::HitTest(const CLumoraComponent& component, tagPOINT point, const CDocView& view, bool selected)
{
    if (!selected)
        return component.HitTestUnselected(point);
    int n = component.GetHandleCount();
    n += ExtraHandles(component);
    // Handles are numbered from 1, which leaves 0 free to mean no hit. Where rectangles overlap,
    // the lowest number wins.
    for (int i = 1; i <= n; ++i)
        if (Holds(Normalised(GetHandleRect(component, i, view)), point))
            return i;
    return 0;
}

void CLumoraTracker::DrawTracker(CLumoraComponent& c, PfGraphics& g, const CDocView& view, int state)
{
    if (state != 1 && state != 2)
        return;
    const float z = view.GetZoomScale();
    const int count = c.GetHandleCount();
    const PfColor black = PfColor::Rgb(0, 0, 0);
    // This state paints only the component's own handles, without a polygon's pattern handles or
    // the cut-out frame.
    if (state == 2) {
        for (int i = 1; i <= count; ++i) {
            const tagPOINT p = c.GetHandle(i);
            if (c.m_nKind == 5 || c.m_nKind == 8) {
                const int zi = view.GetZoomScaleInt();
                int side = 4, half = 2;
                if (zi > 1) {
                    // At zoom 2 this gives 4 / 2 = 2, and larger zooms are raised to 2, so the
                    // squares are 4, 2 and 0 wide; at zoom 1 or less they are 6, 4 and 2.
                    side = std::max(2, 4 / zi);
                    half = side / 2;
                }
                // Three nested squares; inverting, every other one shows.
                MarkSquare(g, float(p.x - half - 1), float(p.y - half - 1), float(side + 2));
                g.FillRectangle(PfBrush::Solid(PfColor::Rgb(255, 255, 255)),
                                Square(float(p.x - half), float(p.y - half), float(side)));
                MarkSquare(g, float(p.x - half + 1), float(p.y - half + 1), float(side - 2));
                continue;
            }
            PfRectF f, e;
            HandleRects(p, z, f, e);
            FillEllipse(g, e, black);
            FillEllipse(g, f, PfColor(255, 0, 128, 255));
        }
        return;
    }

    const auto* rect = dynamic_cast<const CLumoraRect*>(&c);
    if (rect && rect->m_nShape == CLumoraRect::kCutOut) {
        // The width and height are subtracted in 64 bits, as the difference of two 32-bit edges
        // may not fit in 32.
        const tagRECT r = Normalised(c.m_rect);
        g.DrawRectangle(PfPen(black, 2), PfRectF{float(r.left), float(r.top), float(std::int64_t{r.right} - r.left),
                                                 float(std::int64_t{r.bottom} - r.top)});
    }
    int n = count;
    // Pattern handles are painted only when this is the sole selected component, and only for a
    // polygon with more than two points. Kinds 0 and 3 also need a brush type other than 0; kind
    // 12 does not.
    if (view.GetSelection().size() == 1) {
        const auto* poly = dynamic_cast<const CLumoraPoly*>(&c);
        const bool patterned = (c.m_nKind == 0 || c.m_nKind == 3) && c.GetBrushType() != 0;
        if (poly && (patterned || c.m_nKind == 12) && poly->m_points.size() > 2)
            n += ExtraHandles(c);
    }
    const bool isGroup = dynamic_cast<const CLumoraGroup*>(&c) != nullptr;
    const bool isLight = dynamic_cast<const CLumoraLight*>(&c) != nullptr;
    for (int i = 1; i <= n; ++i) {
        const tagPOINT p = c.GetHandle(i);
        if (c.m_nKind == 5 || c.m_nKind == 7 || c.m_nKind == 8 || c.m_nKind == 9) {
            const auto* poly = dynamic_cast<const CLumoraPoly*>(&c);
            // Leaving at the first handle means that a lit polygon of kind 5 or 8 shows no handles
            // at all.
            if ((c.m_nKind == 5 || c.m_nKind == 8) && poly && poly->m_nLightingFlag)
                return;
            MarkSquare(g, float(p.x - 2), float(p.y - 2), 3);
            continue;
        }
        PfRectF f, e;
        HandleRects(p, z, f, e);
        const bool extra = (c.m_nKind == 0 || c.m_nKind == 3) && i > count;
        // Later tests override earlier ones, so their order matters. For a patterned polygon of
        // kind 0 with 4 handles of its own, 5 and 6 stay green and 7 onwards turn yellow; for kind
        // 12, 5 and 6 are white and 7 onwards yellow.
        PfColor fill = PfColor::Rgb(0, 255, 0);
        if (isGroup)
            fill = PfColor::Rgb(255, 255, 0);
        if (isLight && i >= 9 && i <= 12)
            fill = PfColor::Rgb(255, 0, 0);
        if (isLight && i == 13)
            fill = PfColor::Rgb(255, 255, 255);
        if (c.m_nKind == 12 && i > count)
            fill = PfColor::Rgb(255, 255, 255);
        if (i >= count + 3)
            fill = PfColor::Rgb(255, 255, 0);
        // Pattern handles of kinds 0 and 3 are square, which sets them apart from the round ones;
        // those of kind 12 stay round.
        if (extra) {
            g.FillRectangle(PfBrush::Solid(black), e);
            g.FillRectangle(PfBrush::Solid(fill), f);
        } else {
            FillEllipse(g, e, black);
            FillEllipse(g, f, fill);
        }
    }
}

void CLumoraTracker::DrawOverlay(PfGraphics& g, const CDocView& view)
{
    const tagRECT r = Normalised(view.m_rectTracking);
    // An empty tracking rectangle also suppresses the source picture, which is drawn into the same
    // rectangle.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // The tracking rectangle inverted, one device pixel wide whatever the zoom.
    const PfMatrix transform = g.GetTransform();
    // The corners are transformed by hand because the transform is reset before drawing; otherwise
    // the zoom would scale the pen too.
    const PfPointF a = transform.Transform(PfPointF{float(r.left), float(r.top)});
    const PfPointF b = transform.Transform(PfPointF{float(r.right), float(r.bottom)});
    const bool was = g.Difference();
    g.ResetTransform();
    g.SetDifference(true);
    // The half pixel puts the line on pixel centres. Edges at 10.7 and 20.2 give a left of 10.5
    // and a width of 9, so the frame covers pixel columns 10 to 19.
    g.DrawRectangle(PfPen(kPfWhite, 1), PfRectF{std::floor(a.x) + 0.5f, std::floor(a.y) + 0.5f,
                                                std::floor(b.x) - std::floor(a.x) - 1, std::floor(b.y) - std::floor(a.y) - 1});
    g.SetDifference(was);
    // The transform has to be back before the picture is drawn, because its target rectangle is in
    // page units.
    g.SetTransform(transform);
    // The tools' source picture over it, white transparent, at half opacity.
    if (const PfBitmap* picture = s_pSourcePicture.get()) {
        PfImageAttributes attributes;
        // Both ends of the key range are white, so only exact white drops out and near-white
        // pixels stay.
        attributes.SetColorKey(kPfWhite, kPfWhite);
        PfColorMatrix half;
        half.m[3][3] = 0.5f;
        attributes.SetColorMatrix(half);
        // Both modes are saved because later painting uses the same graphics object.
        const int interpolation = g.InterpolationMode(), smoothing = g.SmoothingMode();
        g.SetInterpolationMode(1);
        g.SetSmoothingMode(3);
        g.DrawImage(*picture, PfRectF{float(r.left), float(r.top), float(std::int64_t{r.right} - r.left),
                                      float(std::int64_t{r.bottom} - r.top)},
                    PfRect{0, 0, picture->Width(), picture->Height()}, &attributes);
        g.SetInterpolationMode(interpolation);
        g.SetSmoothingMode(smoothing);
    }
}

void CLumoraTracker::InstallDrawHook()
{
    // Starting from the current hooks and replacing two of them keeps whatever others are
    // installed.
    CLumoraDrawHooks hooks = CLumoraEngineDoc::GetDrawHooks();
    hooks.drawOverlay = [](PfGraphics& g, CLumoraViewBase* view) {
        // For a null view or one of another class the cast gives null and nothing is drawn.
        if (const auto* docView = dynamic_cast<const CDocView*>(view))
            DrawOverlay(g, *docView);
    };
    hooks.drawTracker = [](CLumoraComponent& c, PfGraphics& g, CLumoraViewBase* view, int state) {
        if (const auto* docView = dynamic_cast<const CDocView*>(view))
            DrawTracker(c, g, *docView, state);
    };
    CLumoraEngineDoc::SetDrawHooks(hooks);
}
