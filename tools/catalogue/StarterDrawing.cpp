/*
 * Draws an object from the front or from above in one of four looks and returns an image with a
 * transparent ground. DrawPicture and DrawRender set size, margin and seed for Draw, which builds
 * a Scene and runs DrawUpright or DrawFromAbove on it. These choose a routine by the object's
 * drawing word; it composes polygons in the Scene's Box, in back to front order, and the Painter
 * turns plain colours into the look. The one Rng in the Scene is shared by the whole drawing, so
 * adding or removing a random number changes what is drawn after it.
 */
#include "tools/catalogue/StarterDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/PfBitmap.h"
#include "platform/PfGraphics.h"

namespace StarterCatalogue {

namespace {

constexpr double kPi = std::numbers::pi;
// The drawing library's antialiased smoothing.
constexpr int kSmoothingAntiAlias = 4;

using Poly = std::vector<PfPointF>;

// The same numbers on every run and every machine: the drawings are made at
// build time and two builds give the same bytes.
class Rng {
public:
    // The multiplier is odd, so different seeds give different states, and neighbouring seeds land
    // far apart. The added constant lets seed 0 start away from 0, a state the shifts in Next
    // could not leave. The first value is thrown away.
    explicit Rng(uint32_t seed)
        : m_state(seed * 2654435761u + 0x9E3779B9u)
    {
        Next();
    }
    // A xorshift step, then the low 24 bits divided by 2 to the 24th. The result can be 0 but
    // stays below 1, so int(Next() * 4) gives 0 to 3 and cannot reach 4.
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return (m_state & 0xFFFFFF) / double(0x1000000);
    }
    // Takes exactly one number from the sequence, even when low and high are equal. low can come
    // out, high marks the open end.
    double Range(double low, double high) { return low + (high - low) * Next(); }

private:
    uint32_t m_state;
};

// Channels run from 0 to 255 but are kept as doubles, so that several mixes in a row do not add up
// rounding; ToColor rounds once at the end.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Reads 0xRRGGBB: 0x3A7F20 gives 58, 127, 32. Bits above the lowest 24 are ignored.
Rgb FromHex(uint32_t hex)
{
    return {double((hex >> 16) & 0xFF), double((hex >> 8) & 0xFF), double(hex & 0xFF)};
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb kWhite{255, 255, 255};
// The dark end for Shade. It is a little above black, so even a full darkening leaves a colour
// that is not pure black.
constexpr Rgb kBlackish{12, 14, 10};
// Ink far enough from black that choosers which key black keep the lines.
constexpr Rgb kInk{58, 52, 46};
constexpr Rgb kBark{98, 74, 52};
constexpr Rgb kSoil{112, 86, 60};
constexpr Rgb kWater{96, 160, 206};
// Stands in for the lens of a light whose row has no second colour, and colours the light cones
// and halos.
constexpr Rgb kGlow{255, 226, 140};

// Lighter (f > 0, toward white) or darker (f < 0, toward black).
Rgb Shade(Rgb c, double f)
{
    // A channel of 98 becomes 129.4 at f = 0.2, and the red channel of 98 becomes 72.2 at f =
    // -0.3. Callers keep f between -1 and 1; their random shades stay well inside.
    return f >= 0 ? Mix(c, kWhite, f) : Mix(c, kBlackish, -f);
}

// alpha runs from 0 to 1 and goes first in PfColor. Values are rounded and held to 0 to 255 before
// the cast, which would otherwise wrap a channel of 256 round to 0.
PfColor ToColor(Rgb c, double alpha)
{
    auto channel = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)); };
    return PfColor(channel(alpha * 255), channel(c.r), channel(c.g), channel(c.b));
}

// ---- Shapes ------------------------------------------------------------------

Poly Ellipse(double cx, double cy, double rx, double ry, int n = 20, double turn = 0)
{
    // The outline starts at the right end and is left open: the first point is not repeated.
    // Filling closes it, but a caller that strokes it with Line must add the first point again.
    // turn rotates the finished ellipse about its centre, clockwise on the screen because y grows
    // downward.
    Poly p;
    p.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        const double x = rx * std::cos(a), y = ry * std::sin(a);
        p.push_back(
            {float(cx + x * std::cos(turn) - y * std::sin(turn)), float(cy + x * std::sin(turn) + y * std::cos(turn))});
    }
    return p;
}

// A circle whose edge goes in and out, for foliage masses and stones.
Poly Blob(double cx, double cy, double rx, double ry, Rng& rng, double rough, int n = 24)
{
    // Two sine waves are laid on the radius. Their counts k1 (3 to 6) and k2 (7 to 11) are whole
    // numbers, so the edge meets itself after a full turn without a step. The weights 0.6 and 0.4
    // add up to 1, so rough = 0.12 keeps the radius between 0.88 and 1.12 of its size. Each blob
    // takes four random numbers.
    const double phase1 = rng.Range(0, 2 * kPi), phase2 = rng.Range(0, 2 * kPi);
    const int k1 = 3 + int(rng.Next() * 4), k2 = 7 + int(rng.Next() * 5);
    Poly p;
    p.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        const double f = 1 + rough * (0.6 * std::sin(k1 * a + phase1) + 0.4 * std::sin(k2 * a + phase2));
        p.push_back({float(cx + rx * f * std::cos(a)), float(cy + ry * f * std::sin(a))});
    }
    return p;
}

// Alternates between the outer and the inner radius, so 9 spikes make 18 points, 20 degrees apart.
// squash below 1 flattens the star vertically, which the shrubs use for tufts seen from the side.
Poly Star(double cx, double cy, double outer, double inner, int spikes, double turn, double squash = 1)
{
    Poly p;
    for (int i = 0; i < spikes * 2; ++i) {
        const double a = turn + kPi * i / spikes;
        const double r = i % 2 ? inner : outer;
        p.push_back({float(cx + r * std::cos(a)), float(cy + r * squash * std::sin(a))});
    }
    return p;
}

// Scallops around a circle, as plan readers draw shrubs.
Poly Scallops(double cx, double cy, double r, int lobes)
{
    // Each lobe swells from 0.9 r at its ends to r in its middle.
    Poly p;
    const int steps = 6;
    for (int i = 0; i < lobes; ++i)
        for (int s = 0; s < steps; ++s) {
            // t ends at 5/6 and not at 1, because the notch between two lobes is the first point
            // of the next one; 11 lobes make 66 points.
            const double t = double(s) / steps;
            const double a = 2 * kPi * (i + t) / lobes;
            const double rr = r * (0.9 + 0.1 * std::sin(kPi * t));
            p.push_back({float(cx + rr * std::cos(a)), float(cy + rr * std::sin(a))});
        }
    return p;
}

// The corners run clockwise on the screen from the upper left one.
Poly Rect(double x, double y, double w, double h)
{
    return {{float(x), float(y)}, {float(x + w), float(y)}, {float(x + w), float(y + h)}, {float(x), float(y + h)}};
}

// A leaf from base along angle (0 up, positive to the right), bent sideways
// by bend, widest in its middle (blade: widest at its base).
Poly Leaf(double bx, double by, double angle, double length, double width, double bend, bool blade = false)
{
    // (dx, dy) points along the leaf and (nx, ny) to its side. Angle 0 gives (0, -1), which is up
    // on the screen, with the side vector pointing right.
    const double dx = std::sin(angle), dy = -std::cos(angle);
    const double nx = -dy, ny = dx;
    const int n = 8;
    Poly left, right;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        // The bend grows with the square of t, so the leaf leaves its base straight and curves
        // toward the tip. With length 100 and bend 0.25 the middle is 6.25 off the line and the
        // tip 25.
        const double sx = bx + dx * length * t + nx * bend * length * t * t;
        const double sy = by + dy * length * t + ny * bend * length * t * t;
        // This is half the thickness, since it is laid off to both sides of the spine; the leaf is
        // up to twice width across.
        const double w = blade ? width * (1 - t) : width * std::sin(kPi * t);
        left.push_back({float(sx + nx * w), float(sy + ny * w)});
        right.push_back({float(sx - nx * w), float(sy - ny * w)});
    }
    // The right side is added from tip to base, so the outline goes up one side and down the
    // other. In its own order it would jump from the tip back to the base and cross itself.
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

// The spine of a leaf, for stems and frond ribs.
Poly Spine(double bx, double by, double angle, double length, double bend, int n = 8)
{
    // Uses the same curve as Leaf, so a spine with the same base, angle, length and bend runs down
    // the middle of that leaf. Palm and PlanPlant draw their ribs this way; change the two
    // formulas together.
    const double dx = std::sin(angle), dy = -std::cos(angle);
    const double nx = -dy, ny = dx;
    Poly p;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        p.push_back({float(bx + dx * length * t + nx * bend * length * t * t),
            float(by + dy * length * t + ny * bend * length * t * t)});
    }
    return p;
}

Poly Moved(Poly p, double dx, double dy)
{
    for (PfPointF& q : p) {
        q.x += float(dx);
        q.y += float(dy);
    }
    return p;
}

// ---- Painting in a look --------------------------------------------------------

class Painter {
public:
    // Keeps a reference to the graphics and does not own it, so the graphics must outlive the
    // painter. The look is fixed for the painter's lifetime.
    Painter(PfGraphics& graphics, DrawingLook look)
        : m_g(graphics)
        , m_look(look)
    {
    }

    DrawingLook Look() const { return m_look; }
    PfGraphics& Graphics() { return m_g; }
    // Drawing through a transform that scales by about scale.
    void SetTransform(const PfMatrix& matrix, double scale)
    {
        // The pen is divided by the scale because the transform enlarges it again. With a scale of
        // 3.12 a width of 1.6 becomes a pen of about 0.51 units, which is 1.6 pixels on the image.
        // Line widths in Pattern are therefore in pixels, although its points are in units of the
        // square. scale must not be 0.
        m_g.SetTransform(matrix);
        m_penScale = 1 / scale;
    }
    void ResetTransform()
    {
        // Transform and pen scale go back together; a leftover scale would make the lines drawn
        // afterwards too thin or too thick.
        m_g.ResetTransform();
        m_penScale = 1;
    }

    // Callers give the plain colour and the look is applied here, so the drawing routines need no
    // test for it. Hand draws the outline alone and uses neither c nor alpha: a faint glow comes
    // out as an ink line as strong as the rest, and shapes behind stay visible through those in
    // front.
    void Fill(const Poly& poly, Rgb c, double alpha = 1)
    {
        switch (m_look) {
        case DrawingLook::Photo:
            Solid(poly, c, alpha);
            break;
        case DrawingLook::Pastel:
            Solid(poly, Mix(c, kWhite, 0.45), alpha);
            Outline(poly, Mix(c, kWhite, 0.2), 1.2f, 0.45 * alpha);
            break;
        case DrawingLook::WaterColor: {
            const Rgb wash = Mix(c, kWhite, 0.12);
            // Two thin washes, the second moved a little, leave a loose edge. Where both lie they
            // cover about 53 percent (1 - 0.6 * 0.78), at the rims less. Overlapping shapes grow
            // denser, as washes do.
            Solid(poly, wash, 0.4 * alpha);
            Solid(Moved(poly, 1.6, 1.1), wash, 0.22 * alpha);
            Outline(poly, Shade(c, -0.25), 1.3f, 0.32 * alpha);
            break;
        }
        case DrawingLook::Hand:
            Outline(poly, kInk, 1.4f, 0.9);
            break;
        }
    }

    // For open lines; the ends are not joined. Hand caps the width at 1.6, so a thick branch or
    // beam becomes a thin pen line instead of a black bar.
    void Line(const Poly& points, Rgb c, double width, double alpha = 1)
    {
        switch (m_look) {
        case DrawingLook::Photo:
            Stroke(points, c, width, alpha);
            break;
        case DrawingLook::Pastel:
            Stroke(points, Mix(c, kWhite, 0.45), width, alpha);
            break;
        case DrawingLook::WaterColor:
            Stroke(points, Mix(c, kWhite, 0.12), width, 0.5 * alpha);
            break;
        case DrawingLook::Hand:
            Stroke(points, kInk, std::min(width, 1.6), 0.9);
            break;
        }
    }

private:
    void Solid(const Poly& poly, Rgb c, double alpha)
    {
        PfPath path;
        path.AddPolygon(poly);
        m_g.FillPath(PfBrush::Solid(ToColor(c, alpha)), path);
    }
    // Takes the polygon by value because it adds the first point at the end; DrawLines does not
    // join the ends by itself. The test for an empty polygon must come first, since front() has no
    // meaning there.
    void Outline(Poly poly, Rgb c, float width, double alpha)
    {
        if (poly.empty())
            return;
        poly.push_back(poly.front());
        Stroke(poly, c, width, alpha);
    }
    // The one place where the pen scale is applied, so lines and outlines both pass through it.
    // Round caps keep the ends of stems and ribs soft.
    void Stroke(const Poly& points, Rgb c, double width, double alpha)
    {
        PfPen pen(ToColor(c, alpha), float(width * m_penScale));
        pen.SetStartCap(PfLineCap::Round);
        pen.SetEndCap(PfLineCap::Round);
        m_g.DrawLines(pen, points);
    }

    PfGraphics& m_g;
    DrawingLook m_look;
    // One divided by the scale of the current transform, and 1 while there is none.
    double m_penScale = 1;
};

// The colours of a row: a plant's foliage and flowers, a material's main and
// second colour.
struct Colours {
    Rgb main;
    // Filled in even when the row has no second colour, so patterns can mix with it without
    // asking.
    Rgb second;
    // For drawings that would rather use something else than the darkened main colour, such as the
    // glow of a lens, or leave flowers out.
    bool hasSecond = false;
};

// A row without a flower colour gets its main colour darkened by 0.3 as the second one, which
// gives two-tone patterns for materials that name one colour.
Colours ColoursOf(const Object& o)
{
    Colours c;
    c.main = FromHex(o.foliageRgb);
    c.hasSecond = o.hasFlower;
    c.second = o.hasFlower ? FromHex(o.flowerRgb) : Shade(c.main, -0.3);
    return c;
}

// The box a drawing fills: upright, its bottom edge is the ground.
struct Box {
    // x and y are the upper left corner in pixels. y grows downward, so Bottom is the largest y
    // and a height above the ground is subtracted from it.
    double x, y, w, h;
    double Cx() const { return x + w / 2; }
    double Cy() const { return y + h / 2; }
    double Bottom() const { return y + h; }
};

struct Scene {
    // The references belong to Draw, so a Scene must not be kept after the drawing function
    // returns. Sharing p and rng lets a second Scene, such as the band in DrawFromAbove, carry on
    // with the same painter and random sequence.
    Painter& p;
    const Object& o;
    // May be null; test it before use, as PlanProduct does.
    const Head* head;
    Colours c;
    Box box;
    Rng& rng;
};

// Foliage masses inside an ellipse, the darker behind and the lighter in
// front and to the upper left; the plain colour sits in the middle.
void Masses(Scene& s, double cx, double cy, double rx, double ry, int count, double size, double floorY = 1e9)
{
    // The masses are collected first and painted afterwards, because their order depends on the
    // shade of all of them.
    struct Mass {
        double x, y, r, shade;
    };
    std::vector<Mass> masses;
    for (int i = 0; i < count; ++i) {
        // The square root spreads the points evenly over the ellipse; without it they would crowd
        // at the centre. The factor 0.85 leaves room for the blob's own radius near the edge.
        const double a = s.rng.Range(0, 2 * kPi), d = std::sqrt(s.rng.Next()) * 0.85;
        // Holds a centre at least half a mass above the floor: with floorY 400 and size 40, y goes
        // no lower on the image than 380. The default floor of 1e9 is out of reach and means no
        // limit.
        const double x = cx + rx * d * std::cos(a), y = std::min(cy + ry * d * std::sin(a), floorY - size * 0.5);
        // Positive to the left and above the centre, as if lit from the upper left. A mass half
        // way out in both directions gets 0.125 + 0.2 = 0.325 and is held to 0.3.
        const double light = -0.25 * (x - cx) / rx - 0.4 * (y - cy) / ry;
        masses.push_back({x, y, size * s.rng.Range(0.7, 1.15), std::clamp(light, -0.35, 0.3)});
    }
    // Darker masses are painted first and lie behind. Many shades are equal after the clamp, and a
    // stable sort leaves those in the order they were made; with a plain sort their order could
    // differ between standard libraries, and the picture with it.
    std::stable_sort(masses.begin(), masses.end(), [](const Mass& a, const Mass& b) { return a.shade < b.shade; });
    for (const Mass& m : masses)
        s.p.Fill(Blob(m.x, m.y, m.r, m.r * 0.85, s.rng, 0.12, 18), Shade(s.c.main, m.shade));
    // The plain colour, where the eye rests.
    s.p.Fill(Blob(cx - rx * 0.05, cy, size * 0.9, size * 0.75, s.rng, 0.1, 18), s.c.main);
}

// Small flowers (or fruit) scattered over an ellipse.
void Dots(Scene& s, double cx, double cy, double rx, double ry, int count, double r, Rgb colour)
{
    // Spread evenly over the ellipse as in Masses. Every fourth dot is a little lighter, so that a
    // dense group does not melt into one patch.
    for (int i = 0; i < count; ++i) {
        const double a = s.rng.Range(0, 2 * kPi), d = std::sqrt(s.rng.Next()) * 0.9;
        const double x = cx + rx * d * std::cos(a), y = cy + ry * d * std::sin(a);
        const double rr = r * s.rng.Range(0.75, 1.2);
        s.p.Fill(Ellipse(x, y, rr, rr, 10), i % 4 == 3 ? Shade(colour, 0.18) : colour);
    }
}

// A flower head: petals around a centre.
void Flower(Scene& s, double x, double y, double r, int petals = 6)
{
    // The petals lie along their own direction and reach about 1.05 r from the centre (0.55 +
    // 0.5). The disc in the middle is painted last and covers their inner ends.
    const double turn = s.rng.Range(0, kPi);
    for (int i = 0; i < petals; ++i) {
        const double a = turn + 2 * kPi * i / petals;
        s.p.Fill(Ellipse(x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.5, r * 0.28, 10, a), s.c.second);
    }
    s.p.Fill(Ellipse(x, y, r * 0.28, r * 0.28, 10), Mix(s.c.second, Rgb{230, 190, 60}, 0.6));
}

// ---- Upright plants -------------------------------------------------------------

void Trunk(Scene& s, double baseWidth, double topY, double topWidth)
{
    // The trunk stands on the bottom edge of the box and narrows to topWidth at topY. The lighter
    // strip runs down its left side, where Masses puts the light too.
    const Box& b = s.box;
    const double cx = b.Cx();
    const Poly trunk{{float(cx - baseWidth / 2), float(b.Bottom())}, {float(cx + baseWidth / 2), float(b.Bottom())},
        {float(cx + topWidth / 2), float(topY)}, {float(cx - topWidth / 2), float(topY)}};
    s.p.Fill(trunk, kBark);
    s.p.Fill(Rect(cx - baseWidth / 2, topY, baseWidth * 0.3, b.Bottom() - topY), Shade(kBark, 0.15), 0.5);
}

void DeciduousTree(Scene& s)
{
    const Box& b = s.box;
    // The crown takes the upper 72 percent of the box: its vertical radius is 0.36 of the height
    // and its centre lies that far below the top edge.
    const double crownRy = b.h * 0.36, crownCy = b.y + crownRy;
    // At least 8 pixels, so that the trunk does not thin out to a line on a small picture.
    const double tw = std::max(8.0, b.w * 0.07);
    // The trunk goes up to the middle of the crown, whose masses are painted over it afterwards
    // and hide its upper end.
    Trunk(s, tw, crownCy, tw * 0.55);
    for (int i = 0; i < 4; ++i) {
        // Four branches fan out at about -0.68, -0.23, 0.23 and 0.68 radians from upright.
        const double a = (i - 1.5) * 0.45;
        s.p.Line(Spine(b.Cx(), crownCy + crownRy * 0.5, a, crownRy * 0.8, 0.1), kBark, tw * 0.22);
    }
    Masses(s, b.Cx(), crownCy, b.w * 0.44, crownRy * 0.92, 46, std::min(b.w, b.h) * 0.14);
    if (s.o.hasFlower)
        Dots(s, b.Cx(), crownCy, b.w * 0.4, crownRy * 0.85, 70, std::max(3.0, b.w * 0.012), s.c.second);
}

void EvergreenTree(Scene& s)
{
    const Box& b = s.box;
    const double tw = std::max(8.0, b.w * 0.08);
    // The trunk's top at 0.86 of the height is level with the lower edge of the last tier, so
    // there is no gap between them.
    Trunk(s, tw, b.Bottom() - b.h * 0.14, tw * 0.7);
    const int tiers = 7;
    for (int i = 0; i < tiers; ++i) {
        // Tiers overlap because each starts at a point inside the one before: the first spans 0 to
        // about 0.29 of the height and the second starts at about 0.10. Going down, they widen
        // from about 0.17 to 0.48 of the box's width on each side.
        const double top = b.y + b.h * 0.86 * i / tiers * 0.8;
        const double bottom = b.y + b.h * (0.2 + 0.66 * (i + 1) / tiers);
        const double half = b.w * 0.48 * (0.25 + 0.75 * (i + 1) / tiers);
        Poly tier{{float(b.Cx()), float(top)}};
        const int teeth = 6;
        for (int k = 0; k <= teeth; ++k) {
            const double x = b.Cx() + half * (2.0 * k / teeth - 1);
            // Odd points are raised by 0.03 of the height to make the teeth, and the edge rises a
            // little toward both ends.
            const double y = bottom - (k % 2 ? b.h * 0.03 : 0) - std::abs(2.0 * k / teeth - 1) * b.h * 0.02;
            tier.push_back({float(x), float(y)});
        }
        std::reverse(tier.begin() + 1, tier.end());
        // From 0.3 darker at the top tier to the plain colour at the seventh, since -0.3 + 0.05 *
        // 6 is 0.
        s.p.Fill(tier, Shade(s.c.main, -0.3 + 0.05 * i));
        Poly light{{float(b.Cx()), float(top + b.h * 0.01)}, {float(b.Cx() - half * 0.8), float(bottom - b.h * 0.03)},
            {float(b.Cx() - half * 0.1), float(bottom - b.h * 0.035)}};
        s.p.Fill(light, i == tiers / 2 ? s.c.main : Shade(s.c.main, 0.1));
    }
    if (s.o.hasFlower)
        Dots(s, b.Cx(), b.y + b.h * 0.55, b.w * 0.3, b.h * 0.3, 30, std::max(3.0, b.w * 0.015), s.c.second);
}

void Palm(Scene& s)
{
    const Box& b = s.box;
    // The top stands slightly right of the foot, so the trunk leans; rings, fronds and fruit all
    // start from this point.
    const double topX = b.Cx() + b.w * 0.04, topY = b.y + b.h * 0.3;
    const double tw = std::max(8.0, b.w * 0.06);
    const Poly trunk{{float(b.Cx() - tw / 2), float(b.Bottom())}, {float(b.Cx() + tw / 2), float(b.Bottom())},
        {float(topX + tw * 0.35), float(topY)}, {float(topX - tw * 0.35), float(topY)}};
    s.p.Fill(trunk, Mix(kBark, Rgb{150, 130, 100}, 0.5));
    // The step is at least 6 pixels, so the number of rings stays bounded on a low picture and
    // they do not run into each other.
    for (double y = topY + 10; y < b.Bottom(); y += std::max(6.0, b.h * 0.025)) {
        const double t = (y - topY) / (b.Bottom() - topY);
        // Follows the taper of the trunk: half the width is 0.35 tw at the top and 0.5 tw at the
        // foot, so the rings end at its edges.
        const double x = topX + (b.Cx() - topX) * t, half = tw * (0.35 + 0.15 * t);
        s.p.Line({{float(x - half), float(y)}, {float(x + half), float(y + 2)}}, Shade(kBark, -0.2), 1.5);
    }
    const int fronds = 11;
    for (int i = 0; i < fronds; ++i) {
        // Eleven fronds from -1.9 to 1.9 radians, 0.38 apart before the jitter. The outermost pass
        // the horizontal, which is at about 1.57, and point downward.
        const double a = -1.9 + 3.8 * i / (fronds - 1) + s.rng.Range(-0.1, 0.1);
        const double length = b.w * 0.46 * s.rng.Range(0.8, 1.0);
        // The bend follows the side of the frond, so that both halves droop; one sign for all
        // would lift the fronds on one side.
        const double bend = a < 0 ? -0.45 : 0.45;
        s.p.Fill(
            Leaf(topX, topY, a, length, length * 0.12, bend), Shade(s.c.main, i % 3 == 1 ? 0 : (i % 2 ? 0.12 : -0.18)));
        s.p.Line(Spine(topX, topY, a, length, bend), Shade(s.c.main, -0.35), 1.4);
    }
    if (s.o.hasFlower)
        Dots(s, topX, topY + b.h * 0.04, b.w * 0.06, b.h * 0.03, 10, std::max(3.0, b.w * 0.015), s.c.second);
}

void Cactus(Scene& s)
{
    const Box& b = s.box;
    const double bw = b.w * 0.28;
    // A rounded top on a straight body: the body starts half a width below top and the circle
    // fills that space, so the column ends exactly at top. The ribs come after both and hide the
    // seam between them.
    auto column = [&](double x, double bottom, double top, double w) {
        Poly p = Rect(x - w / 2, top + w / 2, w, bottom - top - w / 2);
        Poly cap = Ellipse(x, top + w / 2, w / 2, w / 2, 16);
        s.p.Fill(p, s.c.main);
        s.p.Fill(cap, s.c.main);
        for (int k = -1; k <= 1; ++k)
            s.p.Line({{float(x + k * w * 0.25), float(top + w * 0.3)}, {float(x + k * w * 0.25), float(bottom)}},
                Shade(s.c.main, -0.3), 1.6);
        s.p.Fill(Rect(x - w / 2, top + w / 2, w * 0.2, bottom - top - w / 2), Shade(s.c.main, 0.15), 0.6);
    };
    column(b.Cx() - b.w * 0.28, b.Bottom() - b.h * 0.35, b.y + b.h * 0.35, bw * 0.7);
    column(b.Cx() + b.w * 0.28, b.Bottom() - b.h * 0.45, b.y + b.h * 0.25, bw * 0.7);
    // The bar that joins both arms to the middle. The main column is painted after it and covers
    // its centre, so the arms seem to grow out of the column.
    s.p.Fill(Rect(b.Cx() - b.w * 0.28, b.Bottom() - b.h * 0.42, b.w * 0.56, bw * 0.45), s.c.main);
    column(b.Cx(), b.Bottom(), b.y, bw);
    if (s.o.hasFlower) {
        Flower(s, b.Cx(), b.y + bw * 0.25, bw * 0.35);
        Flower(s, b.Cx() + b.w * 0.28, b.y + b.h * 0.25 + bw * 0.2, bw * 0.28);
    }
}

void Shrub(Scene& s, bool conifer)
{
    const Box& b = s.box;
    const double cx = b.Cx();
    for (int i = 0; i < 4; ++i)
        s.p.Line({{float(cx + (i - 1.5) * b.w * 0.05), float(b.Bottom())},
                     {float(cx + (i - 1.5) * b.w * 0.12), float(b.Bottom() - b.h * 0.25)}},
            kBark, std::max(2.0, b.w * 0.012));
    // The centre sits 0.95 ry above the ground, so the ellipse dips slightly below it; the three
    // forms of shrub each hold their foliage up in their own way.
    const double rx = b.w * 0.47, ry = b.h * 0.5, cy = b.Bottom() - ry * 0.95;
    // The shape of the box decides between two conifers: 100 wide and 120 high gives the cone,
    // since 120 is above 110, while 100 by 100 gives the low dome below.
    if (conifer && b.h > b.w * 1.1) {
        // Upright conifers: a narrow cone of tufts over its dark body.
        Poly body{{float(cx), float(b.y + b.h * 0.02)}};
        // The lower edge of the body from right to left, sagging by 0.05 of the height in the
        // middle.
        for (int k = 0; k <= 12; ++k) {
            const double t = k / 12.0;
            body.push_back(
                {float(cx + rx * 0.9 * (1 - 2 * t)), float(b.Bottom() - b.h * 0.1 + b.h * 0.05 * std::sin(kPi * t))});
        }
        s.p.Fill(body, Shade(s.c.main, -0.3));
        for (int i = 0; i < 110; ++i) {
            // The cone widens in step with t, so the square root again gives an even spread;
            // without it the tufts would gather at the tip.
            const double t = std::sqrt(s.rng.Next());
            const double y = b.y + b.h * (0.06 + 0.84 * t), half = rx * 0.85 * t;
            const double x = cx + s.rng.Range(-half, half);
            const double light = -0.3 * (x - cx) / rx - 0.05;
            s.p.Fill(Star(x, y, b.w * 0.13, b.w * 0.07, 9, s.rng.Range(0, kPi), 0.8), Shade(s.c.main, light));
        }
        s.p.Fill(Star(cx, b.y + b.h * 0.55, b.w * 0.1, b.w * 0.05, 9, 0.2, 0.8), s.c.main);
        return;
    }
    if (conifer) {
        for (int i = 0; i < 55; ++i) {
            // With y downward this range covers the upper half and 27 degrees below the horizontal
            // on each side. The dome is then moved down by 0.3 ry, and the min below keeps its
            // tufts off the ground line.
            const double a = s.rng.Range(kPi * 0.85, kPi * 2.15), d = std::sqrt(s.rng.Next()) * 0.85;
            const double x = cx + rx * d * std::cos(a), y = cy + ry * d * std::sin(a) + ry * 0.3;
            s.p.Fill(Star(x, std::min(y, b.Bottom() - b.h * 0.06), b.w * 0.1, b.w * 0.05, 9, s.rng.Range(0, kPi), 0.8),
                Shade(s.c.main, std::clamp(-0.3 * (x - cx) / rx - 0.3 * (y - cy) / ry, -0.3, 0.25)));
        }
        s.p.Fill(Star(cx, cy, b.w * 0.09, b.w * 0.045, 9, 0.3, 0.8), s.c.main);
        return;
    }
    // The ground is passed as the floor, because this ellipse reaches slightly below it.
    Masses(s, cx, cy, rx, ry, 40, std::min(b.w, b.h) * 0.17, b.Bottom());
    if (s.o.hasFlower)
        Dots(s, cx, cy, rx * 0.9, ry * 0.85, 55, std::max(3.0, std::min(b.w, b.h) * 0.018), s.c.second);
}

// Draws the plants that have no routine of their own in DrawUpright, among them annuals,
// perennials, bulbs and edibles, and also takes any word the table of drawings lacks.
void Clump(Scene& s)
{
    const Box& b = s.box;
    const std::string& word = s.o.drawing;
    const bool bulb = word == "bulb";
    // With flowers the leaves aim at 0.6 of the height and leave room for the heads above them;
    // without flowers they may fill 0.95.
    double baseY = b.Bottom(), leafTop = s.o.hasFlower ? 0.6 : 0.95;
    if (word == "interior-plant") {
        const double pw = b.w * 0.42, ph = b.h * 0.26;
        const Poly pot{{float(b.Cx() - pw / 2), float(b.Bottom() - ph)},
            {float(b.Cx() + pw / 2), float(b.Bottom() - ph)}, {float(b.Cx() + pw * 0.38), float(b.Bottom())},
            {float(b.Cx() - pw * 0.38), float(b.Bottom())}};
        s.p.Fill(pot, Rgb{176, 98, 62});
        s.p.Fill(Rect(b.Cx() - pw * 0.53, b.Bottom() - ph, pw * 1.06, ph * 0.16), Rgb{160, 86, 54});
        // Leaves and stems start at baseY, so raising it to the rim of the pot moves the whole
        // plant up; the leaves are shortened to suit.
        baseY = b.Bottom() - ph;
        leafTop *= 0.75;
    }
    if (word == "aquatic") {
        s.p.Fill(Ellipse(b.Cx(), b.Bottom() - b.h * 0.06, b.w * 0.48, b.h * 0.06, 32), kWater, 0.8);
        baseY = b.Bottom() - b.h * 0.08;
    }
    // Bulbs get few, narrow and nearly upright blades, the others a wide fan of leaves.
    const int leaves = bulb ? 10 : 22;
    for (int i = 0; i < leaves; ++i) {
        const double a = bulb ? s.rng.Range(-0.35, 0.35) : s.rng.Range(-1.25, 1.25);
        // Dividing by the cosine makes slanted leaves longer, so that their tips come to a similar
        // height. The floor of 0.5 limits this to twice the length: at 1.25 radians the cosine
        // term would be about 0.35.
        const double length = (baseY - b.y) * leafTop * s.rng.Range(0.55, 1.0) / std::max(0.5, std::cos(a) * 1.1);
        const double width = bulb ? b.w * 0.035 : b.w * s.rng.Range(0.05, 0.08);
        // Also limits the sideways reach to about half the width of the box. The floor of 0.3
        // keeps the divisor away from 0 for upright leaves, where the width sets no real limit.
        s.p.Fill(Leaf(b.Cx() + s.rng.Range(-b.w * 0.06, b.w * 0.06), baseY, a,
                     std::min(length, b.w * 0.5 / std::max(0.3, std::abs(std::sin(a)))), width, a * 0.25, bulb),
            Shade(s.c.main, i == leaves / 2 ? 0 : s.rng.Range(-0.28, 0.2)));
    }
    if (word == "aquatic") {
        for (int i = 0; i < 4; ++i)
            s.p.Fill(Ellipse(b.Cx() + (i - 1.5) * b.w * 0.22, b.Bottom() - b.h * 0.07, b.w * 0.09, b.h * 0.018, 16),
                s.c.main);
    }
    if (!s.o.hasFlower)
        return;
    const int stems = bulb ? 4 : 9;
    for (int i = 0; i < stems; ++i) {
        // Spreads the heads from -0.4 to 0.4 of the width and draws each one in at random. The
        // test for one stem avoids a division by 0 should the counts above be changed.
        const double x = b.Cx() + b.w * 0.4 * (stems == 1 ? 0 : (2.0 * i / (stems - 1) - 1)) * s.rng.Range(0.7, 1.0);
        // Fruit sits 0.3 of the height lower than flowers would, among the leaves.
        const double y = b.y + b.h * s.rng.Range(0.04, 0.22) + (word == "edible" ? b.h * 0.3 : 0);
        const double r = std::max(5.0, std::min(b.w, b.h) * (bulb ? 0.11 : 0.065));
        // The stem starts at 0.3 of the head's sideways offset, so the stems spring from a narrow
        // crown and spread upward.
        s.p.Line({{float(b.Cx() + (x - b.Cx()) * 0.3), float(baseY)}, {float(x), float(y)}}, Shade(s.c.main, -0.2),
            std::max(1.5, b.w * 0.008));
        if (word == "edible")
            s.p.Fill(Ellipse(x, y, r * 0.7, r * 0.8, 14), s.c.second);
        else if (bulb) {
            // A cup with three points along its upper edge and a foot that narrows to the stem.
            const Poly cup{{float(x - r * 0.6), float(y - r * 0.7)}, {float(x - r * 0.2), float(y - r * 0.35)},
                {float(x), float(y - r * 0.8)}, {float(x + r * 0.2), float(y - r * 0.35)},
                {float(x + r * 0.6), float(y - r * 0.7)}, {float(x + r * 0.55), float(y + r * 0.1)},
                {float(x), float(y + r * 0.5)}, {float(x - r * 0.55), float(y + r * 0.1)}};
            s.p.Fill(cup, s.c.second);
        } else
            Flower(s, x, y, r);
    }
}

void Fern(Scene& s)
{
    const Box& b = s.box;
    const int fronds = 9;
    for (int i = 0; i < fronds; ++i) {
        // Nine fronds from -1.3 to 1.3 radians. The outer ones are shorter, 0.585 of the height
        // against 0.9 for the middle one, which rounds the outline.
        const double a = -1.3 + 2.6 * i / (fronds - 1);
        const double length = b.h * 0.9 * (1 - 0.35 * std::abs(a) / 1.3);
        const double bend = a < 0 ? -0.35 : 0.35;
        const Poly spine = Spine(
            b.Cx(), b.Bottom(), a, std::min(length, b.w * 0.55 / std::max(0.35, std::abs(std::sin(a)))), bend, 14);
        s.p.Line(spine, Shade(s.c.main, -0.3), 1.6);
        // Starts at the third point to leave the foot of the frond bare, and stops one before the
        // last because the direction is taken from the next point.
        for (size_t k = 2; k + 1 < spine.size(); ++k) {
            const double t = double(k) / spine.size();
            const double r = b.w * 0.045 * (1 - t * 0.7);
            const double dir = std::atan2(spine[k + 1].y - spine[k].y, spine[k + 1].x - spine[k].x);
            // One leaflet on each side of the rib, turned 1.2 radians away from its direction; the
            // leaflets shrink toward the tip with r.
            for (int side : {-1, 1})
                s.p.Fill(Ellipse(spine[k].x + side * r * std::cos(dir + kPi / 2),
                             spine[k].y + side * r * std::sin(dir + kPi / 2), r, r * 0.35, 10, dir + side * 1.2),
                    Shade(s.c.main, k % 3 == 0 ? 0 : 0.12 * side));
        }
    }
}

void Grass(Scene& s)
{
    const Box& b = s.box;
    const int blades = 60;
    for (int i = 0; i < blades; ++i) {
        const double a = s.rng.Range(-0.9, 0.9);
        const double length = b.h * s.rng.Range(0.55, 0.95);
        // Blades are widest at the ground and, as in Clump, limited in their sideways reach by the
        // sine of their angle.
        s.p.Fill(Leaf(b.Cx() + s.rng.Range(-b.w * 0.08, b.w * 0.08), b.Bottom(), a,
                     std::min(length, b.w * 0.55 / std::max(0.3, std::abs(std::sin(a)))), std::max(2.0, b.w * 0.018),
                     a * 0.35, true),
            Shade(s.c.main, i % 7 == 0 ? 0 : s.rng.Range(-0.3, 0.2)));
    }
    // The flower stems come after the blades and reach at least 0.85 of the height, so their
    // plumes stand in front and mostly above.
    if (s.o.hasFlower) {
        for (int i = 0; i < 9; ++i) {
            const double a = s.rng.Range(-0.5, 0.5);
            const Poly stem = Spine(b.Cx(), b.Bottom(), a, b.h * s.rng.Range(0.85, 0.98), a * 0.2);
            s.p.Line(stem, Shade(s.c.main, 0.1), 1.4);
            const PfPointF tip = stem.back();
            // The centre lies 0.05 of the height below the tip and the plume is 0.07 high on each
            // side of it, so it covers the end of the stem. It leans by the stem's angle.
            s.p.Fill(Ellipse(tip.x, tip.y + b.h * 0.05, b.w * 0.025, b.h * 0.07, 14, a), s.c.second);
        }
    }
}

void Vine(Scene& s)
{
    const Box& b = s.box;
    const Rgb wood{150, 118, 84};
    // The trellis, five posts and then six bars, is painted first so that the vine lies on it.
    for (int i = 0; i <= 4; ++i) {
        const double x = b.x + b.w * (0.1 + 0.2 * i);
        s.p.Line(
            {{float(x), float(b.Bottom())}, {float(x), float(b.y + b.h * 0.04)}}, wood, std::max(3.0, b.w * 0.015));
    }
    for (int i = 0; i <= 5; ++i) {
        const double y = b.y + b.h * (0.08 + 0.17 * i);
        s.p.Line({{float(b.x + b.w * 0.08), float(y)}, {float(b.x + b.w * 0.92), float(y)}}, wood,
            std::max(2.0, b.w * 0.01));
    }
    for (int stem = 0; stem < 3; ++stem) {
        Poly path;
        const double x0 = b.x + b.w * (0.25 + 0.25 * stem);
        for (int k = 0; k <= 20; ++k) {
            const double t = k / 20.0;
            // Each stem winds as a sine while it climbs to 0.9 of the height. Adding the stem
            // number shifts the wave, so that the three do not run side by side.
            path.push_back({float(x0 + std::sin(t * 9 + stem) * b.w * 0.12), float(b.Bottom() - t * b.h * 0.9)});
        }
        s.p.Line(path, Shade(s.c.main, -0.4), 2);
        for (size_t k = 1; k < path.size(); ++k) {
            // Leaves change sides from point to point, and the flowers at every third point go to
            // the side opposite the leaf.
            const double side = k % 2 ? 1 : -1;
            s.p.Fill(Leaf(path[k].x, path[k].y, side * 1.1, b.w * 0.07, b.w * 0.03, 0.1),
                Shade(s.c.main, k % 4 == 0 ? 0 : s.rng.Range(-0.2, 0.15)));
            if (s.o.hasFlower && k % 3 == 0)
                Flower(s, path[k].x - side * b.w * 0.04, path[k].y, b.w * 0.035, 5);
        }
    }
}

void Mat(Scene& s)
{
    const Box& b = s.box;
    // The mat takes the lower 0.42 of the box, leaving the rest empty.
    const double top = b.Bottom() - b.h * 0.42;
    for (int i = 0; i < 150; ++i) {
        const double x = b.x + b.w * s.rng.Range(0.04, 0.96);
        // 0 at both sides of the box and 1 in its middle, which makes the heap of leaves a low
        // dome.
        const double edge = std::sin(kPi * (x - b.x) / b.w);
        const double y = b.Bottom() - (b.Bottom() - top) * edge * s.rng.Range(0.1, 0.95);
        const double r = b.h * 0.045;
        // Leaves grow lighter with height, from -0.2 at the ground to about 0.09 near the top;
        // every fifth keeps the plain colour.
        s.p.Fill(Ellipse(x, y, r * s.rng.Range(0.8, 1.3), r * 0.6, 12, s.rng.Range(0, kPi)),
            Shade(s.c.main, i % 5 == 0 ? 0 : std::clamp(0.3 * (b.Bottom() - y) / (b.Bottom() - top) - 0.2, -0.3, 0.2)));
    }
    if (s.o.hasFlower)
        for (int i = 0; i < 45; ++i) {
            const double x = b.x + b.w * s.rng.Range(0.1, 0.9);
            // At least half way up the dome at their place, so the flowers appear on top of the
            // leaves and not at the ground.
            const double y = b.Bottom() - (b.Bottom() - top) * std::sin(kPi * (x - b.x) / b.w) * s.rng.Range(0.5, 0.95);
            const double r = b.h * 0.022;
            s.p.Fill(Ellipse(x, y, r, r, 10), s.c.second);
        }
}

// ---- Materials seen at a slant ----------------------------------------------------

// Draws into the parallelogram of a swatch: the pattern is drawn in a square
// of 100 x 100 units that the transform lays onto the swatch's top face.
class SlantFace {
public:
    // The constructor sets transform and clip and the destructor takes both back, so the object
    // must live as long as the pattern is being drawn, and nothing meant in pixels may be painted
    // meanwhile.
    SlantFace(Scene& s, double top, double bottom, double skew)
        : m_s(s)
    {
        const Box& b = s.box;
        // Maps the square's corner (0, 0) to the rear left at b.x + skew and top, (100, 0) to the
        // rear right at b.x + b.w, and (0, 100) to the front left at b.x and bottom. The negative
        // term shifts each row to the left as y grows, which gives the slant.
        s.p.SetTransform(PfMatrix(float((b.w - skew) / 100), 0, float(-skew / 100), float((bottom - top) / 100),
                             float(b.x + skew), float(top)),
            (b.w - skew) / 100);
        // Set after the transform and in units of the square, so the clip is slanted with it.
        // Patterns paint past the edge on purpose and are cut off here.
        PfPath clip;
        clip.AddRectangle({0, 0, 100, 100});
        s.p.Graphics().SetClip(clip);
    }
    ~SlantFace()
    {
        m_s.p.Graphics().ResetClip();
        m_s.p.ResetTransform();
    }
    // A copy would take the clip and transform back a second time, possibly while the first object
    // is still in use.
    SlantFace(const SlantFace&) = delete;
    SlantFace& operator=(const SlantFace&) = delete;

private:
    Scene& m_s;
};

// The swatch's thickness, seen below its front and right edges.
void SideFace(Scene& s, double top, double bottom, double skew, double thickness, Rgb colour)
{
    // Uses the same corners as SlantFace, so the sides meet the top face without a gap. The right
    // side is darker than the front, which sets the two apart.
    const Box& b = s.box;
    const float left = float(b.x), right = float(b.x + b.w), frontRight = float(b.x + b.w - skew);
    s.p.Fill({{left, float(bottom)}, {frontRight, float(bottom)}, {frontRight, float(bottom + thickness)},
                 {left, float(bottom + thickness)}},
        Shade(colour, -0.3));
    s.p.Fill({{frontRight, float(bottom)}, {right, float(top)}, {right, float(top + thickness)},
                 {frontRight, float(bottom + thickness)}},
        Shade(colour, -0.4));
}

// The pattern of a material in the 100 x 100 square (from above, as the
// render images show it, or laid at a slant).
void Pattern(Scene& s, const std::string& word)
{
    // Backgrounds run from -5 to 105, past the clip, so that no thin unpainted line shows along
    // the edge. Widths of lines are in pixels, positions and sizes of shapes in units of the
    // square.
    Painter& p = s.p;
    const Rgb main = s.c.main, second = s.c.second;
    if (word == "paver") {
        // The common name decides between two kinds of paver, and case counts: "Flagstone" gives
        // irregular stones, a name without "Flag" gives rows of bricks.
        const bool flag = s.o.commonName.find("Flag") != std::string::npos;
        p.Fill(Rect(-5, -5, 110, 110), Mix(Rgb{170, 162, 150}, main, 0.3));
        if (flag) {
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col) {
                    // Sixteen cells of 25 units with one stone each. The stone reaches 11 from a
                    // centre at 12.5, so the background shows between the stones as joints.
                    const double x = col * 25 + s.rng.Range(-2, 2), y = row * 25 + s.rng.Range(-2, 2);
                    Poly stone;
                    for (int k = 0; k < 6; ++k) {
                        const double a = 2 * kPi * k / 6 + s.rng.Range(-0.3, 0.3);
                        stone.push_back({float(x + 12.5 + 11 * std::cos(a)), float(y + 12.5 + 11 * std::sin(a))});
                    }
                    p.Fill(stone, Mix(main, second, s.rng.Next() * 0.7));
                }
            return;
        }
        const double rowH = 12.5, brick = 25;
        for (int row = 0; row < 8; ++row)
            for (int col = -1; col < 5; ++col) {
                // Odd rows are shifted by half a brick. Starting at column -1 fills their left
                // end, where that brick runs from -12.5 to 12.5.
                const double x = col * brick + (row % 2 ? brick / 2 : 0);
                // Adding 3 keeps the sum from going negative at column -1. Row 0, column 0 gives 0
                // and the main colour, column 1 the second colour, column 2 a random mix.
                const int pick = (row + col + 3) % 3;
                p.Fill(Rect(x + 0.8, row * rowH + 0.8, brick - 1.6, rowH - 1.6),
                    pick == 0       ? main
                        : pick == 1 ? second
                                    : Mix(main, second, s.rng.Range(0.2, 0.8)));
            }
    } else if (word == "rosette") {
        p.Fill(Rect(-5, -5, 110, 110), Rgb{170, 162, 150});
        for (int ring = 5; ring >= 0; --ring) {
            const double r0 = ring * 9, r1 = r0 + 8.2;
            // Ring 5 has 30 pieces and ring 1 has 6. Ring 0 would have none, so it is raised to
            // one, which makes the disc in the middle.
            const int pieces = std::max(1, ring * 6);
            for (int k = 0; k < pieces; ++k) {
                // Taking 0.02 radians off both ends leaves the joints between the pieces; the 0.8
                // between r1 and the next ring's r0 does the same between rings.
                const double a0 = 2 * kPi * k / pieces + 0.02, a1 = 2 * kPi * (k + 1) / pieces - 0.02;
                Poly piece;
                for (int t = 0; t <= 4; ++t) {
                    const double a = a0 + (a1 - a0) * t / 4;
                    piece.push_back({float(50 + r1 * std::cos(a)), float(50 + r1 * std::sin(a))});
                }
                // The inner arc is walked backwards, so that the piece closes without crossing
                // itself.
                for (int t = 4; t >= 0; --t) {
                    const double a = a0 + (a1 - a0) * t / 4;
                    piece.push_back({float(50 + r0 * std::cos(a)), float(50 + r0 * std::sin(a))});
                }
                p.Fill(piece, (ring + k) % 2 ? main : second);
            }
        }
    } else if (word == "mulch" || word == "seed") {
        // Seed lies on bare soil as 300 small grains of one length; mulch covers a darker tone of
        // itself with 650 longer chips of random length.
        p.Fill(Rect(-5, -5, 110, 110), word == "seed" ? kSoil : Shade(main, -0.2));
        const int pieces = word == "seed" ? 300 : 650;
        for (int i = 0; i < pieces; ++i) {
            // Centres may lie 2 units outside, so pieces are cut by the edge and the pattern does
            // not stop short of it.
            const double x = s.rng.Range(-2, 102), y = s.rng.Range(-2, 102);
            const double len = word == "seed" ? 0.9 : s.rng.Range(1.5, 4), turn = s.rng.Range(0, kPi);
            const Rgb colour = word == "seed" ? (i % 3 ? Rgb{214, 196, 140} : main)
                                              : (i % 3 == 0 ? main : Mix(main, second, s.rng.Next()));
            p.Fill(Ellipse(x, y, len, len * 0.45, 8, turn), colour);
        }
    } else if (word == "stone") {
        p.Fill(Rect(-5, -5, 110, 110), Shade(main, -0.45));
        // Each stone is three shapes: a darker rim, the body moved toward the upper left and a
        // small highlight there. Later stones cover earlier ones, so the order makes the heap.
        for (int i = 0; i < 140; ++i) {
            const double x = s.rng.Range(0, 100), y = s.rng.Range(0, 100), r = s.rng.Range(3, 6.5);
            const Rgb colour = i % 4 == 0 ? main : Mix(main, second, s.rng.Next());
            p.Fill(Blob(x, y, r, r * 0.8, s.rng, 0.1, 14), Shade(colour, -0.15));
            p.Fill(Ellipse(x - r * 0.1, y - r * 0.1, r * 0.7, r * 0.55, 12), colour);
            p.Fill(Ellipse(x - r * 0.35, y - r * 0.3, r * 0.25, r * 0.18, 8), Shade(colour, 0.3));
        }
    } else if (word == "fabric") {
        p.Fill(Rect(-5, -5, 110, 110), main);
        // Threads 2 units apart in both directions, alternately lighter and darker; the crosswise
        // ones take the second colour, which gives the weave.
        for (int i = 0; i <= 50; ++i) {
            p.Line({{float(i * 2), -2}, {float(i * 2), 102}}, Shade(main, i % 2 ? -0.25 : 0.15), 0.5);
            p.Line({{-2, float(i * 2)}, {102, float(i * 2)}}, Shade(second, i % 2 ? 0.15 : -0.2), 0.5);
        }
    } else if (word == "deck") {
        p.Fill(Rect(-5, -5, 110, 110), Shade(main, -0.5));
        // Eight boards of 12.5 units fill the square. Each is 11.1 wide, so 1.4 of the dark ground
        // is left as the gap between two boards.
        for (int board = 0; board < 8; ++board) {
            const Rgb colour = board % 3 == 0 ? main : Mix(main, second, s.rng.Range(0.1, 0.5));
            p.Fill(Rect(-2, board * 12.5 + 0.7, 104, 11.1), colour);
            for (int g = 0; g < 3; ++g) {
                const double y = board * 12.5 + 3 + g * 3;
                p.Line({{-2, float(y)}, {30, float(y + s.rng.Range(-0.6, 0.6))}, {104, float(y)}}, Shade(colour, -0.15),
                    0.4);
            }
        }
    } else if (word == "sod") {
        p.Fill(Rect(-5, -5, 110, 110), Shade(main, -0.25));
        // Short blades, each going up from its random foot by 2 to 5 units; every fourth has the
        // plain colour.
        for (int i = 0; i < 700; ++i) {
            const double x = s.rng.Range(-2, 102), y = s.rng.Range(-2, 102);
            p.Line({{float(x), float(y)}, {float(x + s.rng.Range(-1.5, 1.5)), float(y - s.rng.Range(2, 5))}},
                i % 4 == 0 ? main : Shade(main, s.rng.Range(-0.2, 0.25)), 0.7);
        }
    } else if (word == "edging") {
        p.Fill(Rect(-5, -5, 110, 110), main);
        for (int i = 0; i < 5; ++i)
            p.Line({{float(i * 25), 0}, {float(i * 25), 100}}, Shade(main, -0.3), 1);
    } else if (word == "wall") {
        // Reached from DrawFromAbove, which lays this pattern into its band; the front view of a
        // wall comes from Wall instead.
        p.Fill(Rect(-5, -5, 110, 110), Rgb{184, 176, 164});
        for (int row = 0; row < 5; ++row)
            for (int col = -1; col < 4; ++col)
                p.Fill(Rect(col * 33 + (row % 2 ? 16 : 0) + 1, row * 20 + 1, 31, 18),
                    (row + col) % 3 ? main : Mix(main, second, 0.5));
    } else {
        // A word without a pattern gives an even area in the main colour.
        p.Fill(Rect(-5, -5, 110, 110), main);
    }
}

void Swatch(Scene& s)
{
    const Box& b = s.box;
    const std::string& word = s.o.drawing;
    const bool thin = word == "edging";
    // The rear edge is moved to the right by 22 percent of the width. SideFace and SlantFace must
    // get the same value, or their edges come apart.
    const double skew = b.w * 0.22;
    const double top = b.y + b.h * (thin ? 0.3 : 0.18);
    // Edging is a strip with a narrow top face and a high side (0.12 and 0.3 of the height); other
    // materials have a broad face and a thin side.
    const double bottom = b.y + b.h * (thin ? 0.42 : 0.78);
    const double thickness = thin ? b.h * 0.3 : b.h * 0.12;
    // Comes before the SlantFace object, because it works in pixels and the transform would
    // distort it. Sod and seed show soil at the side, the others their own colour.
    SideFace(s, top, bottom, skew, thickness, word == "sod" || word == "seed" ? kSoil : s.c.main);
    // Needs a name: an unnamed object would end with this statement and Pattern would draw without
    // the transform.
    SlantFace face(s, top, bottom, skew);
    Pattern(s, word);
}

// ---- Products ------------------------------------------------------------------------

void Ground(Scene& s, double y)
{
    const Box& b = s.box;
    s.p.Fill(Ellipse(b.Cx(), y, b.w * 0.42, b.h * 0.025, 28), Rgb{120, 150, 90}, 0.8);
}

void Light(Scene& s)
{
    const Box& b = s.box;
    const std::string& word = s.o.drawing;
    const Rgb body = s.c.main;
    // hasSecond has to be asked, because second is filled in without a flower colour too and would
    // then give a dark lens.
    const Rgb lens = s.c.hasSecond ? s.c.second : kGlow;
    // A little above the bottom of the box, so that the whole ellipse of ground under the fixture
    // fits inside.
    const double cx = b.Cx(), ground = b.Bottom() - b.h * 0.06;
    Ground(s, ground);
    if (word == "light-path") {
        // The glow comes first, so that post, lens and cap stand in front of it.
        s.p.Fill(Ellipse(cx, b.y + b.h * 0.28, b.w * 0.45, b.h * 0.14, 28), kGlow, 0.35);
        s.p.Fill(Rect(cx - b.w * 0.05, b.y + b.h * 0.25, b.w * 0.1, ground - b.y - b.h * 0.25), body);
        s.p.Fill(Rect(cx - b.w * 0.14, b.y + b.h * 0.2, b.w * 0.28, b.h * 0.12), lens);
        s.p.Fill({{float(cx - b.w * 0.38), float(b.y + b.h * 0.2)}, {float(cx), float(b.y + b.h * 0.04)},
                     {float(cx + b.w * 0.38), float(b.y + b.h * 0.2)}},
            body);
        s.p.Fill(Rect(cx - b.w * 0.05, b.y + b.h * 0.25, b.w * 0.03, ground - b.y - b.h * 0.25), Shade(body, 0.2), 0.7);
    } else if (word == "light-well") {
        s.p.Fill(Rect(cx - b.w * 0.35, ground - b.h * 0.5, b.w * 0.7, b.h * 0.5), body);
        s.p.Fill(Ellipse(cx, ground - b.h * 0.5, b.w * 0.35, b.h * 0.08, 28), Shade(body, 0.2));
        s.p.Fill(Ellipse(cx, ground - b.h * 0.5, b.w * 0.27, b.h * 0.055, 28), lens);
        // The beam widens upward from the mouth of the well to the top of the box.
        s.p.Fill({{float(cx - b.w * 0.25), float(ground - b.h * 0.55)}, {float(cx - b.w * 0.4), float(b.y)},
                     {float(cx + b.w * 0.4), float(b.y)}, {float(cx + b.w * 0.25), float(ground - b.h * 0.55)}},
            kGlow, 0.3);
    } else {
        // Spot, flood, deck and accent lights: a head on a stake or post.
        const bool flood = word == "light-flood", deck = word == "light-deck";
        // A flood light has a wide, low head, the others a narrower and higher one.
        const double headW = b.w * (flood ? 0.5 : 0.3), headH = b.h * (flood ? 0.22 : 0.3);
        const double hx = cx, hy = b.y + b.h * 0.35;
        s.p.Fill(Rect(cx - b.w * 0.03, hy, b.w * 0.06, ground - hy + b.h * 0.04),
            deck ? Rgb{150, 118, 84} : Shade(body, -0.2));
        if (deck)
            s.p.Fill(Rect(cx - b.w * 0.3, hy, b.w * 0.6, ground - hy), Rgb{150, 118, 84});
        // A negative turn raises the right end of the head, since y grows downward; a deck light
        // stays level. The lens is placed with the same angle, so that it remains at the front end
        // of the head.
        const double turn = deck ? 0 : -0.5;
        s.p.Fill({{float(hx), float(hy)}, {float(hx + std::cos(turn) * b.w * 0.5), float(b.y)},
                     {float(hx + b.w * 0.5), float(b.y + b.h * 0.35)}},
            kGlow, 0.3);
        s.p.Fill(Ellipse(hx, hy - headH * 0.3, headW / 2, headH / 2, 24, turn), body);
        s.p.Fill(Ellipse(hx + headW * 0.4 * std::cos(turn), hy - headH * 0.3 + headW * 0.4 * std::sin(turn),
                     headW * 0.12, headH * 0.4, 16, turn),
            lens);
        s.p.Fill(
            Ellipse(hx - headW * 0.1, hy - headH * 0.5, headW * 0.25, headH * 0.12, 16, turn), Shade(body, 0.25), 0.8);
    }
}

void SprinklerHead(Scene& s)
{
    const Box& b = s.box;
    const bool rotor = s.o.drawing == "head-rotor";
    const double cx = b.Cx(), ground = b.Bottom() - b.h * 0.3;
    const double bw = b.w * (rotor ? 0.22 : 0.16);
    // Water first, behind the body.
    const int jets = rotor ? 1 : 9;
    for (int j = 0; j < jets; ++j) {
        // Nine jets from -0.9 to 0.9 in steps of 0.225. The rotor's single jet takes a fixed
        // value, which also keeps jets - 1 = 0 out of the division.
        const double spread = rotor ? 0.5 : -0.9 + 1.8 * j / (jets - 1);
        Poly arc;
        for (int k = 0; k <= 16; ++k) {
            // All arcs start at the nozzle, 0.28 of the height above the ground. The sine runs
            // over 0.8 of a half turn, so they are past their peak at the end but still above the
            // nozzle. Wider jets rise less.
            const double t = k / 16.0;
            arc.push_back({float(cx + spread * b.w * 0.48 * t + (rotor ? b.w * 0.45 * t : 0)),
                float(ground - b.h * 0.28 - b.h * 0.45 * std::sin(kPi * t * 0.8) * (1 - 0.3 * std::abs(spread)))});
        }
        s.p.Line(arc, kWater, rotor ? 3 : 1.8, 0.7);
    }
    // The soil is painted over the water and the body over the soil, so the head seems to stand in
    // the ground with its upper part showing.
    s.p.Fill(Rect(b.x, ground, b.w, b.Bottom() - ground), kSoil);
    s.p.Fill(Rect(cx - bw / 2, ground - b.h * 0.08, bw, b.h * 0.4), s.c.main);
    s.p.Fill(Ellipse(cx, ground - b.h * 0.08, bw / 2, b.h * 0.03, 20), Shade(s.c.main, 0.2));
    s.p.Fill(Rect(cx - bw * 0.2, ground - b.h * 0.28, bw * 0.4, b.h * 0.2), s.c.second);
    s.p.Fill(Rect(cx - bw * 0.3, ground - b.h * 0.3, bw * 0.6, b.h * 0.04), Shade(s.c.main, -0.2));
}

void Valve(Scene& s)
{
    const Box& b = s.box;
    const double cy = b.y + b.h * 0.62;
    // The pipe crosses the whole box and is painted first; the body then covers its middle and the
    // top part covers the body.
    s.p.Fill(Rect(b.x, cy - b.h * 0.07, b.w, b.h * 0.14), Rgb{236, 236, 230});
    s.p.Fill(Rect(b.x + b.w * 0.3, cy - b.h * 0.2, b.w * 0.4, b.h * 0.35), s.c.main);
    s.p.Fill(Rect(b.x + b.w * 0.4, b.y + b.h * 0.12, b.w * 0.2, b.h * 0.32), s.c.second);
    s.p.Fill(Ellipse(b.Cx(), b.y + b.h * 0.12, b.w * 0.1, b.h * 0.03, 16), Shade(s.c.second, 0.2));
    s.p.Line({{float(b.Cx()), float(b.y + b.h * 0.1)}, {float(b.Cx() + b.w * 0.2), float(b.y + b.h * 0.02)}},
        Rgb{200, 40, 40}, 2);
}

void Pipe(Scene& s)
{
    const Box& b = s.box;
    const bool drip = s.o.drawing == "drip";
    if (drip) {
        // Five flat loops, each 0.08 of the height below the last and painted over it, make the
        // coil.
        for (int ring = 0; ring < 5; ++ring) {
            const Poly coil = Ellipse(b.Cx(), b.y + b.h * (0.4 + ring * 0.08), b.w * 0.42, b.h * 0.16, 40);
            Poly closed = coil;
            // Line does not join the ends, so the first point is added again to close the loop.
            closed.push_back(coil.front());
            s.p.Line(closed, Shade(s.c.main, ring % 2 ? -0.1 : 0.1), std::max(3.0, b.h * 0.025));
        }
        for (int k = 0; k < 8; ++k) {
            const double a = 2 * kPi * k / 8;
            // The drippers sit on the lowest loop: 0.72 is the centre of ring 4, 0.4 + 4 * 0.08.
            // Change the two places together.
            s.p.Fill(Ellipse(b.Cx() + b.w * 0.42 * std::cos(a), b.y + b.h * 0.72 + b.h * 0.16 * std::sin(a), b.w * 0.02,
                         b.w * 0.02, 10),
                s.c.second);
        }
        return;
    }
    const double y0 = b.y + b.h * 0.35, y1 = b.y + b.h * 0.65;
    // The light strip near the top and the dark one at the bottom make the flat bar look round;
    // the two ellipses at the right are its open end.
    s.p.Fill(Rect(b.x + b.w * 0.05, y0, b.w * 0.85, y1 - y0), s.c.main);
    s.p.Fill(Rect(b.x + b.w * 0.05, y0 + (y1 - y0) * 0.15, b.w * 0.85, (y1 - y0) * 0.15), Shade(s.c.main, 0.25));
    s.p.Fill(Rect(b.x + b.w * 0.05, y1 - (y1 - y0) * 0.2, b.w * 0.85, (y1 - y0) * 0.2), Shade(s.c.main, -0.2));
    s.p.Fill(Ellipse(b.x + b.w * 0.9, (y0 + y1) / 2, b.w * 0.04, (y1 - y0) / 2, 20), Shade(s.c.main, -0.1));
    s.p.Fill(Ellipse(b.x + b.w * 0.9, (y0 + y1) / 2, b.w * 0.025, (y1 - y0) * 0.35, 20), Shade(s.c.main, -0.5));
}

// Product words that DrawUpright does not send elsewhere arrive here. Each branch paints back to
// front in fractions of the box, so the box's proportions come from the caller. The last branch
// also serves words without one of their own.
void Furnishing(Scene& s)
{
    const Box& b = s.box;
    const std::string& word = s.o.drawing;
    const Rgb main = s.c.main, second = s.c.second;
    Painter& p = s.p;
    if (word == "bench") {
        for (double x : {0.1, 0.82})
            p.Fill(Rect(b.x + b.w * x, b.y + b.h * 0.45, b.w * 0.08, b.h * 0.55), second);
        for (int k = 0; k < 3; ++k)
            p.Fill(Rect(b.x, b.y + b.h * (0.45 + k * 0.06), b.w, b.h * 0.05), Shade(main, k * 0.08));
        for (int k = 0; k < 3; ++k)
            p.Fill(
                Rect(b.x + b.w * 0.04, b.y + b.h * (0.02 + k * 0.12), b.w * 0.92, b.h * 0.09), Shade(main, -0.05 * k));
        for (double x : {0.12, 0.84})
            p.Fill(Rect(b.x + b.w * x, b.y, b.w * 0.05, b.h * 0.45), Shade(second, -0.1));
    } else if (word == "arbour") {
        for (double x : {0.05, 0.17, 0.76, 0.88})
            p.Fill(Rect(b.x + b.w * x, b.y + b.h * 0.2, b.w * 0.07, b.h * 0.8), main);
        Poly arch;
        for (int k = 0; k <= 20; ++k) {
            const double t = k / 20.0;
            // The arch starts and ends at 0.22 of the height and rises to 0.06 in the middle,
            // where the sine is 1.
            arch.push_back({float(b.x + b.w * (0.05 + 0.9 * t)), float(b.y + b.h * (0.22 - 0.16 * std::sin(kPi * t)))});
        }
        p.Line(arch, Shade(main, 0.1), b.h * 0.05);
        for (int k = 0; k < 7; ++k)
            p.Fill(Rect(b.x + b.w * (0.02 + k * 0.14), b.y + b.h * 0.18, b.w * 0.04, b.h * 0.06), Shade(main, -0.15));
        for (int k = 0; k < 8; ++k)
            p.Line({{float(b.x + b.w * 0.08), float(b.y + b.h * (0.3 + k * 0.08))},
                       {float(b.x + b.w * 0.22), float(b.y + b.h * (0.3 + k * 0.08))}},
                second, 2);
    } else if (word == "fire-pit") {
        // The flames come first, so that the bowl and its rim cover their lower ends.
        p.Fill({{float(b.Cx() - b.w * 0.2), float(b.y + b.h * 0.55)},
                   {float(b.Cx() - b.w * 0.05), float(b.y + b.h * 0.05)}, {float(b.Cx()), float(b.y + b.h * 0.35)},
                   {float(b.Cx() + b.w * 0.08), float(b.y + b.h * 0.1)},
                   {float(b.Cx() + b.w * 0.22), float(b.y + b.h * 0.55)}},
            Rgb{240, 120, 40});
        p.Fill({{float(b.Cx() - b.w * 0.1), float(b.y + b.h * 0.55)}, {float(b.Cx()), float(b.y + b.h * 0.25)},
                   {float(b.Cx() + b.w * 0.1), float(b.y + b.h * 0.55)}},
            Rgb{250, 210, 80});
        p.Fill(Rect(b.x + b.w * 0.05, b.y + b.h * 0.55, b.w * 0.9, b.h * 0.4), main);
        for (int k = 0; k < 8; ++k)
            p.Fill(Blob(b.x + b.w * (0.1 + k * 0.115), b.y + b.h * 0.62, b.w * 0.06, b.h * 0.06, s.rng, 0.1, 12),
                Mix(main, second, s.rng.Next()));
        p.Fill(Ellipse(b.Cx(), b.y + b.h * 0.55, b.w * 0.45, b.h * 0.06, 32), Shade(main, -0.3));
    } else if (word == "play") {
        // Four legs in two pairs: those left of the middle meet at 0.15 of the width, the others
        // at 0.85.
        for (double x : {0.05, 0.25, 0.75, 0.95})
            p.Line({{float(b.x + b.w * (x < 0.5 ? 0.15 : 0.85)), float(b.y + b.h * 0.04)},
                       {float(b.x + b.w * x), float(b.Bottom())}},
                main, b.w * 0.03);
        p.Line({{float(b.x + b.w * 0.1), float(b.y + b.h * 0.04)}, {float(b.x + b.w * 0.9), float(b.y + b.h * 0.04)}},
            Shade(main, -0.1), b.w * 0.035);
        // Two swings. The ropes hang at x and x + 0.1, and the seat from x - 0.01 to x + 0.11
        // reaches slightly past both.
        for (double x : {0.35, 0.6}) {
            p.Line({{float(b.x + b.w * x), float(b.y + b.h * 0.05)}, {float(b.x + b.w * x), float(b.y + b.h * 0.7)}},
                Rgb{90, 90, 90}, 1.5);
            p.Line({{float(b.x + b.w * (x + 0.1)), float(b.y + b.h * 0.05)},
                       {float(b.x + b.w * (x + 0.1)), float(b.y + b.h * 0.7)}},
                Rgb{90, 90, 90}, 1.5);
            p.Fill(Rect(b.x + b.w * (x - 0.01), b.y + b.h * 0.7, b.w * 0.12, b.h * 0.04), second);
        }
    } else if (word == "fountain") {
        p.Fill(Rect(b.x + b.w * 0.05, b.y + b.h * 0.7, b.w * 0.9, b.h * 0.3), main);
        p.Fill(Ellipse(b.Cx(), b.y + b.h * 0.7, b.w * 0.45, b.h * 0.05, 32), kWater);
        p.Fill(Rect(b.Cx() - b.w * 0.06, b.y + b.h * 0.35, b.w * 0.12, b.h * 0.35), Shade(main, 0.1));
        p.Fill({{float(b.x + b.w * 0.2), float(b.y + b.h * 0.3)}, {float(b.x + b.w * 0.8), float(b.y + b.h * 0.3)},
                   {float(b.Cx() + b.w * 0.1), float(b.y + b.h * 0.42)},
                   {float(b.Cx() - b.w * 0.1), float(b.y + b.h * 0.42)}},
            main);
        // Five streams leave one point at the top and spread sideways in step with k while they
        // fall with the square of u.
        for (int k = -2; k <= 2; ++k) {
            Poly stream;
            for (int t = 0; t <= 10; ++t) {
                const double u = t / 10.0;
                // (k == 0) counts as 1 or 0, so the middle stream alone gets the extra lift: at u
                // = 0.5 it stands at 0.13 of the height, the others at 0.25.
                stream.push_back({float(b.Cx() + k * b.w * 0.14 * u),
                    float(b.y + b.h * (0.1 + 0.6 * u * u) - b.h * 0.12 * std::sin(kPi * u) * (k == 0))});
            }
            p.Line(stream, Shade(kWater, 0.3), 2.5, 0.8);
        }
        // The water of the upper bowl is painted after the streams and covers them where they pass
        // it.
        p.Fill(Ellipse(b.Cx(), b.y + b.h * 0.3, b.w * 0.3, b.h * 0.035, 28), kWater);
    } else if (word == "speaker") {
        p.Fill(Blob(b.Cx(), b.y + b.h * 0.55, b.w * 0.45, b.h * 0.42, s.rng, 0.06, 28), main);
        p.Fill(
            Blob(b.Cx() - b.w * 0.12, b.y + b.h * 0.4, b.w * 0.2, b.h * 0.15, s.rng, 0.08, 20), Shade(main, 0.2), 0.7);
        p.Fill(Ellipse(b.Cx() + b.w * 0.1, b.y + b.h * 0.6, b.w * 0.16, b.h * 0.16, 24), second);
        for (int k = -2; k <= 2; ++k)
            p.Line({{float(b.Cx() + b.w * (0.1 + k * 0.05)), float(b.y + b.h * 0.47)},
                       {float(b.Cx() + b.w * (0.1 + k * 0.05)), float(b.y + b.h * 0.73)}},
                Shade(second, -0.3), 1.2);
    } else if (word == "lantern") {
        p.Fill(Rect(b.x + b.w * 0.2, b.y + b.h * 0.86, b.w * 0.6, b.h * 0.14), main);
        p.Fill(Rect(b.x + b.w * 0.38, b.y + b.h * 0.52, b.w * 0.24, b.h * 0.34), Shade(main, 0.05));
        p.Fill(Rect(b.x + b.w * 0.25, b.y + b.h * 0.34, b.w * 0.5, b.h * 0.18), main);
        p.Fill(Rect(b.x + b.w * 0.4, b.y + b.h * 0.37, b.w * 0.2, b.h * 0.12), Shade(main, -0.45));
        p.Fill({{float(b.x), float(b.y + b.h * 0.34)}, {float(b.x + b.w * 0.3), float(b.y + b.h * 0.16)},
                   {float(b.x + b.w * 0.7), float(b.y + b.h * 0.16)}, {float(b.x + b.w), float(b.y + b.h * 0.34)}},
            Shade(main, -0.1));
        p.Fill(Ellipse(b.Cx(), b.y + b.h * 0.1, b.w * 0.08, b.h * 0.07, 16), main);
    } else {
        // Doors, windows, utilities, pools and house elevations: a front view.
        const bool window = word == "window", door = word == "door";
        // Elevation and pool are finished here and return, because the frame and panel below
        // belong to doors, windows and the rest.
        if (word == "elevation") {
            p.Fill(Rect(b.x + b.w * 0.05, b.y + b.h * 0.4, b.w * 0.9, b.h * 0.6), main);
            p.Fill({{float(b.x), float(b.y + b.h * 0.42)}, {float(b.Cx()), float(b.y)},
                       {float(b.x + b.w), float(b.y + b.h * 0.42)}},
                second);
            for (double x : {0.15, 0.65})
                p.Fill(Rect(b.x + b.w * x, b.y + b.h * 0.52, b.w * 0.2, b.h * 0.18), Rgb{170, 200, 220});
            p.Fill(Rect(b.x + b.w * 0.43, b.y + b.h * 0.62, b.w * 0.14, b.h * 0.38), Shade(second, -0.2));
            return;
        }
        if (word == "pool") {
            // Slanted like a swatch; the water is a smaller shape of the same slant inside the
            // rim.
            p.Fill({{float(b.x + b.w * 0.2), float(b.y + b.h * 0.3)}, {float(b.x + b.w), float(b.y + b.h * 0.3)},
                       {float(b.x + b.w * 0.8), float(b.y + b.h * 0.8)}, {float(b.x), float(b.y + b.h * 0.8)}},
                second);
            p.Fill(
                {{float(b.x + b.w * 0.25), float(b.y + b.h * 0.36)}, {float(b.x + b.w * 0.91), float(b.y + b.h * 0.36)},
                    {float(b.x + b.w * 0.75), float(b.y + b.h * 0.74)},
                    {float(b.x + b.w * 0.09), float(b.y + b.h * 0.74)}},
                main);
            for (int k = 0; k < 5; ++k)
                p.Line({{float(b.x + b.w * (0.25 + k * 0.1)), float(b.y + b.h * (0.45 + k * 0.05))},
                           {float(b.x + b.w * (0.4 + k * 0.1)), float(b.y + b.h * (0.44 + k * 0.05))}},
                    Shade(main, 0.35), 2);
            p.Fill(Rect(b.x, b.y + b.h * 0.8, b.w * 0.8, b.h * 0.06), Shade(second, -0.25));
            return;
        }
        p.Fill(Rect(b.x, b.y, b.w, b.h), second);
        // The second colour stays visible around the panel as its frame. A door's panel goes down
        // to the bottom edge (0.05 + 0.95), the others leave a strip there.
        p.Fill(Rect(b.x + b.w * 0.08, b.y + b.h * 0.05, b.w * 0.84, b.h * (door ? 0.95 : 0.9)), main);
        if (window) {
            // k % 2 is the column and k / 2, a whole division, the row: pane 3 stands at 0.52
            // across and 0.52 down.
            for (int k = 0; k < 4; ++k)
                p.Fill(Rect(b.x + b.w * (0.12 + (k % 2) * 0.4), b.y + b.h * (0.1 + (k / 2) * 0.42), b.w * 0.36,
                           b.h * 0.38),
                    Rgb{176, 206, 226});
            p.Fill(Rect(b.x + b.w * 0.14, b.y + b.h * 0.12, b.w * 0.08, b.h * 0.3), Rgb{224, 236, 244}, 0.7);
        } else if (door) {
            for (int k = 0; k < 4; ++k)
                p.Fill(Rect(b.x + b.w * (0.16 + (k % 2) * 0.36), b.y + b.h * (0.12 + (k / 2) * 0.42), b.w * 0.3,
                           b.h * 0.36),
                    Shade(main, -0.12));
            p.Fill(Ellipse(b.x + b.w * 0.8, b.y + b.h * 0.55, b.w * 0.035, b.w * 0.035, 12), Rgb{200, 170, 80});
        } else {
            // Neither window nor door: slats across the upper part of the panel, eight of them.
            for (int k = 0; k < 8; ++k)
                p.Line({{float(b.x + b.w * 0.15), float(b.y + b.h * (0.15 + k * 0.08))},
                           {float(b.x + b.w * 0.85), float(b.y + b.h * (0.15 + k * 0.08))}},
                    Shade(main, -0.25), 2);
        }
    }
}

void Wall(Scene& s)
{
    const Box& b = s.box;
    const double top = b.y + b.h * 0.2;
    s.p.Fill(Rect(b.x, top, b.w, b.Bottom() - top), Rgb{184, 176, 164});
    const int rows = 6;
    // Four blocks to a row. Odd rows are shifted by half a block, and the column before the first
    // fills the gap this leaves at the left.
    const double rowH = (b.Bottom() - top) / rows, blockW = b.w / 4;
    for (int row = 0; row < rows; ++row)
        for (int col = -1; col < 5; ++col) {
            const double x = b.x + col * blockW + (row % 2 ? blockW / 2 : 0);
            // No clip is set here, so blocks are cut to the box by hand, less 2 pixels at each end
            // for the joint. In a box 400 wide starting at 0, row 0 has column -1 between 0 and
            // -2, which the test below drops.
            const double x0 = std::max(b.x, x + 2), x1 = std::min(b.x + b.w, x + blockW - 2);
            if (x1 > x0)
                s.p.Fill(Rect(x0, top + row * rowH + 2, x1 - x0, rowH - 4),
                    (row + col) % 3 ? s.c.main : Mix(s.c.main, s.c.second, 0.5));
        }
    // The cap stands out 2 pixels past the blocks on both sides, and its top face narrows toward
    // the back.
    s.p.Fill(Rect(b.x - 2, top - b.h * 0.05, b.w + 4, b.h * 0.06), Shade(s.c.second, 0.1));
    s.p.Fill({{float(b.x - 2), float(top - b.h * 0.05)}, {float(b.x + b.w * 0.08), float(b.y)},
                 {float(b.x + b.w * 1.0), float(b.y)}, {float(b.x + b.w + 2), float(top - b.h * 0.05)}},
        Shade(s.c.second, 0.25));
}

// ---- From above -----------------------------------------------------------------------

void PlanPlant(Scene& s)
{
    const Box& b = s.box;
    const std::string& word = s.o.drawing;
    // Sizes from above are fractions of this radius, which leaves 3 percent of the width free on
    // each side.
    const double cx = b.Cx(), cy = b.Cy(), r = b.w * 0.47;
    Painter& p = s.p;
    if (word == "deciduous-tree") {
        p.Fill(Blob(cx, cy, r * 0.95, r * 0.95, s.rng, 0.05, 40), Shade(s.c.main, -0.25));
        Masses(s, cx, cy, r * 0.85, r * 0.85, 34, r * 0.3);
        for (int i = 0; i < 6; ++i)
            p.Line(Spine(cx, cy, 2 * kPi * i / 6 + 0.3, r * 0.7, 0.15), Shade(kBark, 0.1), 2.2, 0.8);
        if (s.o.hasFlower)
            Dots(s, cx, cy, r * 0.85, r * 0.85, 60, r * 0.05, s.c.second);
    } else if (word == "evergreen-tree" || word == "conifer-shrub") {
        // Three stars on top of each other, with outer radii of 1, 0.72 and 0.44 r and 18, 15 and
        // 12 spikes. Each is lighter than the one below and turned a little further, so that the
        // spikes do not line up.
        for (int k = 0; k < 3; ++k)
            p.Fill(Star(cx, cy, r * (1 - 0.28 * k), r * (0.72 - 0.22 * k), 18 - 3 * k, 0.2 * k),
                Shade(s.c.main, -0.25 + 0.15 * k));
        p.Fill(Ellipse(cx, cy, r * 0.2, r * 0.2, 16), s.c.main);
    } else if (word == "palm") {
        for (int i = 0; i < 10; ++i) {
            // Ten fronds evenly around the crown. The rib uses the same angle, length and bend as
            // its leaf, and the trunk's disc hides where they meet.
            const double a = 2 * kPi * i / 10 + 0.15;
            p.Fill(Leaf(cx, cy, a, r, r * 0.16, 0.08), Shade(s.c.main, i % 3 == 0 ? 0 : (i % 2 ? 0.12 : -0.18)));
            p.Line(Spine(cx, cy, a, r, 0.08), Shade(s.c.main, -0.35), 1.2);
        }
        p.Fill(Ellipse(cx, cy, r * 0.09, r * 0.09, 14), kBark);
    } else if (word == "cactus") {
        p.Fill(Ellipse(cx, cy, r * 0.75, r * 0.75, 36), s.c.main);
        for (int i = 0; i < 12; ++i)
            p.Line({{float(cx), float(cy)},
                       {float(cx + r * 0.75 * std::cos(2 * kPi * i / 12)),
                           float(cy + r * 0.75 * std::sin(2 * kPi * i / 12))}},
                Shade(s.c.main, -0.3), 1.5);
        if (s.o.hasFlower)
            Flower(s, cx, cy, r * 0.3);
    } else if (word == "ornamental-grass") {
        for (int i = 0; i < 70; ++i) {
            const double a = s.rng.Range(0, 2 * kPi);
            p.Fill(Leaf(cx, cy, a, r * s.rng.Range(0.6, 1.0), r * 0.035, 0.2, true),
                Shade(s.c.main, i % 6 == 0 ? 0 : s.rng.Range(-0.3, 0.2)));
        }
        if (s.o.hasFlower)
            Dots(s, cx, cy, r * 0.7, r * 0.7, 14, r * 0.06, s.c.second);
    } else if (word == "fern") {
        for (int i = 0; i < 8; ++i) {
            const double a = 2 * kPi * i / 8;
            const Poly spine = Spine(cx, cy, a, r, 0.15, 10);
            p.Line(spine, Shade(s.c.main, -0.3), 1.4);
            // Leaflets start one step from the centre and shrink outward; at k = 10 they are 0.3
            // of the first size.
            for (size_t k = 1; k < spine.size(); ++k)
                p.Fill(Ellipse(spine[k].x, spine[k].y, r * 0.09 * (1 - k * 0.07), r * 0.035, 10, a),
                    Shade(s.c.main, k % 3 == 0 ? 0 : 0.1));
        }
    } else if (word == "groundcover" || word == "vine") {
        // A vine from above looks like groundcover: a dark patch with small leaves strewn evenly
        // over it.
        p.Fill(Blob(cx, cy, r * 0.95, r * 0.9, s.rng, 0.08, 40), Shade(s.c.main, -0.2));
        for (int i = 0; i < 120; ++i) {
            const double a = s.rng.Range(0, 2 * kPi), d = std::sqrt(s.rng.Next()) * r * 0.85;
            p.Fill(Ellipse(cx + d * std::cos(a), cy + d * std::sin(a), r * 0.07, r * 0.045, 10, s.rng.Range(0, kPi)),
                Shade(s.c.main, i % 5 == 0 ? 0 : s.rng.Range(-0.2, 0.25)));
        }
        if (s.o.hasFlower)
            Dots(s, cx, cy, r * 0.8, r * 0.8, 30, r * 0.04, s.c.second);
    } else if (word == "deciduous-shrub" || word == "evergreen-shrub") {
        // The scalloped edge is wider than the masses, whose centres stay well inside it, so it
        // remains visible around them as a dark border.
        p.Fill(Scallops(cx, cy, r, 11), Shade(s.c.main, -0.2));
        Masses(s, cx, cy, r * 0.75, r * 0.75, 22, r * 0.28);
        if (s.o.hasFlower)
            Dots(s, cx, cy, r * 0.75, r * 0.75, 40, r * 0.06, s.c.second);
    } else {
        // Flowers, bulbs, edibles, aquatic and interior plants: leaves
        // around the crown and their flowers.
        if (word == "aquatic")
            p.Fill(Ellipse(cx, cy, r, r, 40), kWater, 0.7);
        for (int i = 0; i < 16; ++i) {
            const double a = 2 * kPi * i / 16 + s.rng.Range(-0.15, 0.15);
            p.Fill(Leaf(cx, cy, a, r * s.rng.Range(0.6, 0.95), r * 0.14, 0.1),
                Shade(s.c.main, i % 4 == 0 ? 0 : s.rng.Range(-0.25, 0.2)));
        }
        if (s.o.hasFlower)
            for (int i = 0; i < 7; ++i) {
                // Flowers keep within 0.55 r of the centre, so that the leaves show all round
                // them. Edibles get plain round fruit instead.
                const double a = s.rng.Range(0, 2 * kPi), d = std::sqrt(s.rng.Next()) * r * 0.55;
                if (word == "edible")
                    p.Fill(Ellipse(cx + d * std::cos(a), cy + d * std::sin(a), r * 0.09, r * 0.09, 12), s.c.second);
                else
                    Flower(s, cx + d * std::cos(a), cy + d * std::sin(a), r * 0.16);
            }
    }
}

void PlanProduct(Scene& s)
{
    const Box& b = s.box;
    const std::string& word = s.o.drawing;
    const double cx = b.Cx(), cy = b.Cy(), r = b.w * 0.47;
    Painter& p = s.p;
    if (word.rfind("light-", 0) == 0) {
        // The symbol is the fixture's size: the fixture fills it, its light
        // a halo at the edge.
        p.Fill(Ellipse(cx, cy, r, r, 40), kGlow, 0.35);
        p.Fill(Ellipse(cx, cy, r * 0.75, r * 0.75, 36), s.c.main);
        p.Fill(Ellipse(cx - r * 0.15, cy - r * 0.15, r * 0.3, r * 0.25, 20), Shade(s.c.main, 0.2), 0.8);
        p.Fill(Ellipse(cx, cy, r * 0.35, r * 0.35, 24), s.c.hasSecond ? s.c.second : kGlow);
    } else if (word == "head-spray" || word == "head-rotor") {
        // Without a head, or with an arc of 0 or less, a full circle is drawn.
        const int arc = s.head && s.head->arc > 0 ? s.head->arc : 360;
        Poly fan{{float(cx), float(cy)}};
        for (int k = 0; k <= 36; ++k) {
            // The fan starts straight up and turns clockwise on the screen: an arc of 90 goes from
            // the top to the right. The centre is its first point, which makes it a sector.
            const double a = -kPi / 2 + (arc >= 360 ? 2 * kPi : arc * kPi / 180) * k / 36;
            fan.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
        }
        p.Fill(fan, kWater, 0.45);
        for (int k = 1; k <= 3; ++k) {
            // Three rings at about 0.31, 0.63 and 0.94 r, closed by repeating their first point
            // because they are drawn as lines.
            Poly ring = Ellipse(cx, cy, r * k / 3.2, r * k / 3.2, 36);
            ring.push_back(ring.front());
            p.Line(ring, Shade(kWater, -0.2), 1, 0.5);
        }
        p.Fill(Ellipse(cx, cy, r * 0.14, r * 0.14, 20), s.c.main);
        p.Fill(Ellipse(cx, cy, r * 0.06, r * 0.06, 12), s.c.second);
    } else if (word == "valve" || word == "utility" || word == "speaker") {
        p.Fill(word == "speaker" ? Blob(cx, cy, r * 0.7, r * 0.6, s.rng, 0.06, 28)
                                 : Rect(cx - r * 0.6, cy - r * 0.45, r * 1.2, r * 0.9),
            s.c.main);
        p.Fill(Ellipse(cx, cy, r * 0.25, r * 0.25, 20), s.c.second);
    } else if (word == "pipe" || word == "drip") {
        p.Fill(Rect(b.x, cy - r * 0.12, b.w, r * 0.24), s.c.main);
        p.Fill(Rect(b.x, cy - r * 0.08, b.w, r * 0.05), Shade(s.c.main, 0.25));
        if (word == "drip")
            for (int k = 0; k < 5; ++k)
                p.Fill(Ellipse(b.x + b.w * (0.1 + 0.2 * k), cy, r * 0.07, r * 0.07, 12), s.c.second);
    } else if (word == "bench") {
        for (int k = 0; k < 5; ++k)
            p.Fill(Rect(b.x + b.w * 0.04, cy - r * 0.35 + k * r * 0.15, b.w * 0.92, r * 0.12),
                Shade(s.c.main, k % 2 ? -0.08 : 0.05));
    } else if (word == "arbour") {
        p.Fill(Rect(b.x + b.w * 0.1, cy - r * 0.6, b.w * 0.08, r * 1.2), s.c.main);
        p.Fill(Rect(b.x + b.w * 0.82, cy - r * 0.6, b.w * 0.08, r * 1.2), s.c.main);
        for (int k = 0; k < 7; ++k)
            p.Fill(Rect(b.x + b.w * 0.03, cy - r * 0.55 + k * r * 0.18, b.w * 0.94, r * 0.07), Shade(s.c.main, 0.1));
    } else if (word == "fire-pit" || word == "fountain") {
        // Three discs inside each other: rim, filling and centre. The word changes the colours of
        // the inner two.
        p.Fill(Ellipse(cx, cy, r, r, 40), s.c.main);
        p.Fill(Ellipse(cx, cy, r * 0.72, r * 0.72, 36), word == "fountain" ? kWater : Rgb{70, 60, 54});
        p.Fill(Ellipse(cx, cy, r * 0.3, r * 0.3, 24), word == "fountain" ? Shade(kWater, 0.3) : Rgb{240, 130, 50});
    } else if (word == "pool") {
        p.Fill(Rect(b.x + b.w * 0.03, cy - r * 0.6, b.w * 0.94, r * 1.2), s.c.second);
        p.Fill(Rect(b.x + b.w * 0.09, cy - r * 0.5, b.w * 0.82, r * 1.0), s.c.main);
    } else if (word == "lantern") {
        p.Fill(Rect(cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6), Shade(s.c.main, -0.1));
        p.Line({{float(cx - r * 0.8), float(cy - r * 0.8)}, {float(cx + r * 0.8), float(cy + r * 0.8)}},
            Shade(s.c.main, -0.35), 1.5);
        p.Line({{float(cx + r * 0.8), float(cy - r * 0.8)}, {float(cx - r * 0.8), float(cy + r * 0.8)}},
            Shade(s.c.main, -0.35), 1.5);
        p.Fill(Ellipse(cx, cy, r * 0.15, r * 0.15, 16), s.c.main);
    } else if (word == "play" || word == "elevation") {
        p.Fill(Rect(b.x + b.w * 0.05, cy - r * 0.55, b.w * 0.9, r * 1.1), s.c.second);
        p.Line(
            {{float(b.x + b.w * 0.05), float(cy)}, {float(b.x + b.w * 0.95), float(cy)}}, Shade(s.c.second, -0.35), 3);
    } else if (word == "door" || word == "window") {
        p.Fill(Rect(b.x + b.w * 0.05, cy - r * 0.1, b.w * 0.9, r * 0.2), s.c.second);
        // The sector that a door sweeps from its hinge at the left, flattened to half its height.
        // It is worked out for windows too but painted for doors alone.
        Poly swing{{float(b.x + b.w * 0.1), float(cy)}};
        for (int k = 0; k <= 12; ++k) {
            const double a = -kPi / 2 * k / 12;
            swing.push_back(
                {float(b.x + b.w * 0.1 + b.w * 0.8 * std::cos(a)), float(cy + b.w * 0.8 * std::sin(a) * 0.5)});
        }
        if (word == "door")
            p.Fill(swing, s.c.main, 0.5);
    } else {
        // A new product word without a branch of its own shows up as this plain rectangle.
        p.Fill(Rect(b.x + b.w * 0.05, b.y + b.h * 0.05, b.w * 0.9, b.h * 0.9), s.c.main);
    }
}

// Materials sold by area fill the whole render image with their pattern.
void PlanSwatch(Scene& s)
{
    const Box& b = s.box;
    // Stretches the 100 x 100 square over the box, each direction by its own factor; for a low
    // band the pattern is squeezed in height. The pen scale follows the width.
    s.p.SetTransform(PfMatrix(float(b.w / 100), 0, 0, float(b.h / 100), float(b.x), float(b.y)), b.w / 100);
    PfPath clip;
    clip.AddRectangle({0, 0, 100, 100});
    s.p.Graphics().SetClip(clip);
    if (s.o.drawing == "rosette") {
        // The outermost ring reaches 53.2 from the centre, so a round clip trims it to 50, and the
        // corners of the square stay transparent.
        PfPath round;
        round.AddEllipse({0, 0, 100, 100});
        s.p.Graphics().SetClip(round);
    }
    Pattern(s, s.o.drawing);
    // The clip and the transform must both go before the next drawing, as SlantFace does in its
    // destructor.
    s.p.Graphics().ResetClip();
    s.p.ResetTransform();
}

// ---- The table of drawings ---------------------------------------------------------------

const DrawingKind kDrawings[] = {
    {"deciduous-tree", DrawingShape::Plant, 0.8, true},
    {"evergreen-tree", DrawingShape::Plant, 0.55, true},
    {"palm", DrawingShape::Plant, 0.7, true},
    {"cactus", DrawingShape::Plant, 0.7, true},
    {"deciduous-shrub", DrawingShape::Plant, 1.2, true},
    {"evergreen-shrub", DrawingShape::Plant, 1.2, true},
    {"conifer-shrub", DrawingShape::Plant, 1.0, true},
    {"annual", DrawingShape::Plant, 1.0, true},
    {"perennial", DrawingShape::Plant, 1.0, true},
    {"bulb", DrawingShape::Plant, 0.6, true},
    {"fern", DrawingShape::Plant, 1.2, true},
    {"aquatic", DrawingShape::Plant, 1.2, true},
    {"edible", DrawingShape::Plant, 1.0, true},
    {"groundcover", DrawingShape::Plant, 2.0, true},
    {"ornamental-grass", DrawingShape::Plant, 1.0, true},
    {"vine", DrawingShape::Plant, 0.7, true},
    {"sod", DrawingShape::Swatch, 1.5, false},
    {"seed", DrawingShape::Swatch, 1.5, false},
    {"interior-plant", DrawingShape::Plant, 0.7, true},
    {"mulch", DrawingShape::Swatch, 1.5, false},
    {"stone", DrawingShape::Swatch, 1.5, false},
    {"fabric", DrawingShape::Swatch, 1.5, false},
    {"paver", DrawingShape::Swatch, 1.5, false},
    {"rosette", DrawingShape::Swatch, 1.5, false},
    {"edging", DrawingShape::Swatch, 1.5, false},
    {"wall", DrawingShape::Product, 2.0, true},
    {"deck", DrawingShape::Swatch, 1.5, false},
    {"door", DrawingShape::Product, 0.45, true},
    {"window", DrawingShape::Product, 1.0, true},
    {"elevation", DrawingShape::Product, 1.6, true},
    {"lantern", DrawingShape::Product, 0.6, true},
    {"bench", DrawingShape::Product, 1.8, true},
    {"arbour", DrawingShape::Product, 0.9, true},
    {"fire-pit", DrawingShape::Product, 2.0, true},
    {"play", DrawingShape::Product, 1.5, true},
    {"pool", DrawingShape::Product, 1.5, true},
    {"fountain", DrawingShape::Product, 0.8, true},
    {"speaker", DrawingShape::Product, 1.0, true},
    {"utility", DrawingShape::Product, 1.0, true},
    {"light-path", DrawingShape::Product, 0.5, true},
    {"light-spot", DrawingShape::Product, 0.7, true},
    {"light-flood", DrawingShape::Product, 0.8, true},
    {"light-well", DrawingShape::Product, 1.0, true},
    {"light-deck", DrawingShape::Product, 0.8, true},
    {"light-accent", DrawingShape::Product, 0.7, true},
    {"head-spray", DrawingShape::Product, 1.0, false},
    {"head-rotor", DrawingShape::Product, 1.0, false},
    {"valve", DrawingShape::Product, 1.0, false},
    {"pipe", DrawingShape::Product, 2.0, false},
    {"drip", DrawingShape::Product, 1.5, false},
};

// The words with a routine of their own are tested first. Wall, lights, heads, valve and pipes are
// products in the table too, so after the test for the shape they would end up in Furnishing. A
// word that FindDrawing does not know reaches Clump.
void DrawUpright(Scene& s)
{
    const std::string& w = s.o.drawing;
    if (w == "deciduous-tree")
        DeciduousTree(s);
    else if (w == "evergreen-tree")
        EvergreenTree(s);
    else if (w == "palm")
        Palm(s);
    else if (w == "cactus")
        Cactus(s);
    else if (w == "deciduous-shrub" || w == "evergreen-shrub")
        Shrub(s, false);
    else if (w == "conifer-shrub")
        Shrub(s, true);
    else if (w == "fern")
        Fern(s);
    else if (w == "ornamental-grass")
        Grass(s);
    else if (w == "vine")
        Vine(s);
    else if (w == "groundcover")
        Mat(s);
    else if (w == "wall")
        Wall(s);
    else if (w.rfind("light-", 0) == 0)
        Light(s);
    else if (w == "head-spray" || w == "head-rotor")
        SprinklerHead(s);
    else if (w == "valve")
        Valve(s);
    else if (w == "pipe" || w == "drip")
        Pipe(s);
    else if (FindDrawing(w) && FindDrawing(w)->shape == DrawingShape::Swatch)
        Swatch(s);
    else if (FindDrawing(w) && FindDrawing(w)->shape == DrawingShape::Product)
        Furnishing(s);
    else
        Clump(s);
}

void DrawFromAbove(Scene& s)
{
    // Wall and edging have different shapes in the table but share this view, so they are caught
    // before the shape is looked up. In a box 200 high the band is the middle 60 pixels.
    if (s.o.drawing == "wall" || s.o.drawing == "edging") {
        // A long piece from above: a band across the middle.
        Scene band{s.p, s.o, s.head, s.c, Box{s.box.x, s.box.Cy() - s.box.h * 0.15, s.box.w, s.box.h * 0.3}, s.rng};
        PlanSwatch(band);
        return;
    }
    // A word missing from the table is drawn as a plant, as in DrawUpright.
    const DrawingKind* kind = FindDrawing(s.o.drawing);
    if (kind && kind->shape == DrawingShape::Swatch)
        PlanSwatch(s);
    else if (kind && kind->shape == DrawingShape::Product)
        PlanProduct(s);
    else
        PlanPlant(s);
}

// The drawn bitmap as straight RGBA: transparent pixels white with alpha 0,
// drawn pixels never pure white.
PfImage Finish(const PfBitmap& bitmap)
{
    const int width = bitmap.Width(), height = bitmap.Height();
    // Starts out as the wanted background, so pixels without any paint can simply be skipped.
    PfImage image(width, height, PfRgba{255, 255, 255, 0});
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t word = row[x];
            if ((word >> 24) == 0)
                continue;
            // The bitmap holds colours multiplied by their alpha; the image wants them straight. A
            // half-transparent edge would otherwise come out too dark.
            const PfColor c = PfUnpremultiply(word);
            // Pure white belongs to the undrawn pixels, so a drawn 255, 255, 255 becomes 255, 255,
            // 254. A reader that goes by white instead of alpha then keeps white petals and
            // highlights.
            const uint8_t blue = c.R() == 255 && c.G() == 255 && c.B() == 255 ? 254 : c.B();
            image.SetPixel(x, y, PfRgba{c.R(), c.G(), blue, c.A()});
        }
    }
    return image;
}

uint32_t SeedOf(const Object& o, int salt)
{
    // Depends on the object's id and the salt, not on time or order, so a drawing does not change
    // when other rows are added. Two objects with one drawing word still differ. Object 10 with
    // salt 1 gives 79191; large ids wrap in unsigned arithmetic.
    return uint32_t(o.id) * 7919u + uint32_t(salt);
}

// A width x height picture of the object drawn by draw in the look, within
// the margin.
PfImage Draw(const Object& object, const Head* head, DrawingLook look, int width, int height, int salt, double margin,
    void (*draw)(Scene&))
{
    // An image without a size comes back when the bitmap or its graphics cannot be made, so
    // callers have to test the result.
    auto bitmap = PfBitmap::Create(width, height, PfPixelFormat::Argb32);
    if (!bitmap)
        return {};
    {
        // The graphics and the painter that refers to it end with this inner block, before the
        // bitmap is flushed and its pixels are read.
        PfGraphics g(*bitmap);
        if (!g.IsOk())
            return {};
        g.SetSmoothingMode(kSmoothingAntiAlias);
        Painter painter(g, look);
        Rng rng(SeedOf(object, salt));
        // The box is what remains inside the margin on all four sides: 200 pixels with a margin of
        // 4 leave 192.
        Scene scene{painter, object, head, ColoursOf(object),
            Box{margin, margin, width - 2 * margin, height - 2 * margin}, rng};
        draw(scene);
    }
    bitmap->Flush();
    return Finish(*bitmap);
}

} // namespace

// Gives null for an unknown word, which callers use as a test. The match is exact, case included,
// and the pointer stays valid because the table lasts as long as the program.
const DrawingKind* FindDrawing(const std::string& word)
{
    for (const DrawingKind& kind : kDrawings)
        if (word == kind.word)
            return &kind;
    return nullptr;
}

PfImage DrawPicture(const Object& object, const Head* head, int width, int height)
{
    // Salt 1 keeps the front view's random numbers apart from those of the render images, which
    // use 2. The margin is 3 percent of the height on all sides: 12 pixels for a height of 400.
    return Draw(object, head, DrawingLook::Photo, width, height, 1, height * 0.03, DrawUpright);
}

PfImage DrawRender(const Object& object, const Head* head, DrawingLook look, int side)
{
    // Materials sold by area fill the square, so that a symbol's area shows
    // them to its edges.
    const DrawingKind* kind = FindDrawing(object.drawing);
    // Edging is a swatch in the table but is drawn as a band, so it keeps the margin that other
    // objects have; with a side of 256 that is 5.12 pixels.
    const bool area = kind && kind->shape == DrawingShape::Swatch && object.drawing != "edging";
    // One seed for every look, so that the four show the same plant.
    return Draw(object, head, look, side, side, 2, area ? 0 : side * 0.02, DrawFromAbove);
}

} // namespace StarterCatalogue
