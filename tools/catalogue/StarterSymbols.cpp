/*
 * Draws the plan symbol of a catalogue object from code and stores the symbols in the planner's
 * library files, one file for each standard library and an empty one for the user. WriteLibraries
 * first checks the tables and sorts the objects into one plan per library, so that bad rows are
 * reported before a file is made; a LibraryWriter then writes plan after plan and removes its
 * files again if one fails. For an object, its drawing word picks a shape function, which adds
 * coloured pieces to a Sketch in whatever units suit it. Draw then scales the sketch to inches,
 * and AddPieces turns the pieces into entities of a symbol definition, which the library takes in.
 * What is learnt on the way, such as index and measured size, goes into the caller's list of
 * places, which is cleared on failure.
 */
#include "tools/catalogue/StarterSymbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/LvLibrarian.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfCompoundFileWriter.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

namespace StarterCatalogue {

namespace {

namespace fs = std::filesystem;

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// Rows of the drawing's colour table: the 16 fixed colours.
enum Colour : int {
    // These numbers travel through Piece::colour straight into SetPenColor, so their values matter
    // and not just their order: renumbering one changes the pen of each shape that uses it.
    kBlack = 0,
    kRed = 1,
    kBlue = 2,
    kYellow = 3,
    kGreen = 4,
    kCyan = 5,
    kMagenta = 6,
    kWhite = 7,
    kGray = 8,
    kDarkRed = 9,
    kDarkBlue = 10,
    kDarkYellow = 11,
    kDarkGreen = 12,
    kDarkCyan = 13,
    kDarkMagenta = 14,
    kDarkGray = 15,
};

// The fixed colour a catalogue colour is drawn in: its hue kept, so that a
// grey-green foliage stays green and a blue-grey spruce bluish, in the dark
// tones that show on a white sheet and on the previews' light grey (white,
// grey, yellow and cyan would vanish there). Flowers may take the bright
// red, blue and magenta.
int DrawnColour(uint32_t rgb, bool bright)
{
    // The colour is read as 0xRRGGBB, and bits above the lowest 24 are ignored. The largest
    // channel then picks the family, and its ratio to the other two picks the colour within the
    // family.
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    // The spread between strongest and weakest channel decides what counts as grey. An absolute
    // limit alone would let pale tints through, hence the second test against a fifth of the
    // strongest: (250, 210, 205) has a spread of 45, which passes 28 but is below 50, so it is
    // drawn dark grey. White has a spread of 0 and ends there too.
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    // Greys, warm or cool, stay grey.
    if (high - low < 28 || high - low < high / 5)
        return high < 60 ? kBlack : kDarkGray;
    // Bright tones need both the caller's leave and a strong channel. AddSymbol gives leave for
    // the flowers of plants; foliage and the second colour of materials stay dark.
    const bool light = bright && high > 200;
    // Red is largest here, ties included. The pink test must come before the yellow one: (230,
    // 120, 170) has blue above 126.5 and green below 127.5, so it is magenta, while (200, 150, 60)
    // fails that and becomes dark yellow because 150 is above 140.
    if (r >= g && r >= b) {
        if (b > r * 0.55 && g < b * 0.75)
            return light ? kMagenta : kDarkMagenta;
        if (g > r * 0.7)
            return kDarkYellow;
        return light ? kRed : kDarkRed;
    }
    // Past the first branch red can no longer be the largest, so green is strictly above red here.
    // (90, 140, 70) stays dark green, as neither 90 nor 70 reaches 119; (130, 150, 60) turns dark
    // yellow, as 130 is above 127.5.
    if (g >= b) {
        if (r > g * 0.85)
            return kDarkYellow;
        if (b > g * 0.85)
            return kDarkCyan;
        return kDarkGreen;
    }
    // Blue is now strictly the largest. A spruce of (100, 130, 150) becomes dark cyan because 130
    // is above 127.5, while (90, 110, 150) passes both tests and is drawn blue.
    if (g > b * 0.85)
        return kDarkCyan;
    if (r > b * 0.85)
        return light ? kMagenta : kDarkMagenta;
    return light ? kBlue : kDarkBlue;
}

// A small generator with a fixed seed, so that the scattered marks of a fill
// are the same in every run.
class Scatter {
public:
    // The shapes seed this with the object's id, so an object keeps its own pattern from run to
    // run and two objects of one kind differ. The added constant keeps seed 0 from starting at
    // state 0. The arithmetic relies on unsigned 64-bit wrap-around.
    explicit Scatter(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    // In [0, 1).
    double Next()
    {
        // This is the well-known SplitMix64 step: the state moves on by a fixed odd amount, and
        // the shifts and multiplications stir a copy of it. Changing a constant, or the order in
        // which a shape asks for numbers, changes the scattered symbols that are drawn.
        m_state += 0x9E3779B97F4A7C15ull;
        uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Dropping 11 bits leaves 53, which a double holds exactly. The largest quotient is
        // therefore (2^53 - 1) / 2^53, still below 1, and rounding cannot lift it to 1.
        return double(z >> 11) / double(uint64_t(1) << 53);
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint64_t m_state;
};

struct Pt {
    double x = 0;
    double y = 0;
};

Pt Polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }
Pt Add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }

// One drawn piece: a line, a circle, an arc (counter-clockwise from start to
// end, radians) or a polyline, in a colour.
struct Piece {
    // Sketch fills this struct by position, so the order of the members is part of its use: a
    // member put in between would shift the values in the braces of Line, Circle, Arc and Poly.
    enum Kind { kLine, kCircle, kArc, kPoly } kind = kLine;
    int colour = kBlack;
    // Fit moves and scales what is in here and scales radius beside it, so a new kind of piece
    // that keeps its coordinates elsewhere would be left behind by the fitting.
    std::vector<Pt> points; // line: 2; circle, arc: the centre; poly: its vertices
    double radius = 0;
    double start = 0;
    double end = 0;
    bool closed = false;
};

// The box of what is drawn, as the drawing core measures it: the lines'
// points, a circle's square, an arc's end points and the quadrant points it
// passes.
struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
    void Take(Pt p)
    {
        // The first point sets both corners. Without this step the zeros that the members start
        // with would count as a point, and a shape lying away from the origin would get a box
        // stretched back to it.
        if (empty) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            empty = false;
            return;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
};

// A symbol drawn in its own coordinates, then fitted to its size.
class Sketch {
public:
    // The colour is a pen state: it holds for the pieces added after the call and not for those
    // before it. Shapes therefore set it ahead of each group of pieces, and the first one after a
    // fresh start would otherwise be black.
    void Colour(int colour) { m_colour = colour; }
    int CurrentColour() const { return m_colour; }

    void Line(Pt a, Pt b) { m_pieces.push_back({Piece::kLine, m_colour, {a, b}, 0, 0, 0, false}); }
    void Circle(Pt c, double r) { m_pieces.push_back({Piece::kCircle, m_colour, {c}, r, 0, 0, false}); }
    void Arc(Pt c, double r, double start, double end)
    {
        m_pieces.push_back({Piece::kArc, m_colour, {c}, r, start, end, false});
    }
    void Poly(std::vector<Pt> points, bool closed)
    {
        m_pieces.push_back({Piece::kPoly, m_colour, std::move(points), 0, 0, 0, closed});
    }
    void Rect(double x0, double y0, double x1, double y1)
    {
        Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
    }

    Box Measure() const
    {
        Box box;
        for (const Piece& p : m_pieces) {
            switch (p.kind) {
            case Piece::kLine:
            case Piece::kPoly:
                for (Pt q : p.points)
                    box.Take(q);
                break;
            case Piece::kCircle:
                box.Take({p.points[0].x - p.radius, p.points[0].y - p.radius});
                box.Take({p.points[0].x + p.radius, p.points[0].y + p.radius});
                break;
            case Piece::kArc: {
                const Pt c = p.points[0];
                box.Take(Add(c, Polar(p.radius, p.start)));
                box.Take(Add(c, Polar(p.radius, p.end)));
                // The sweep is brought into the range above 0 up to a full turn, so an end angle
                // below the start means the arc passes the zero direction, and equal angles mean a
                // whole circle. Scallops depends on this, because atan2 jumps from pi to -pi on
                // the left side.
                double sweep = std::fmod(p.end - p.start, 2 * kPi);
                if (sweep <= 0)
                    sweep += 2 * kPi;
                // The four axis directions are the places where an arc can bulge past its end
                // points. For the arc from -90 to 90 degrees in Play the sweep is 180; direction 0
                // lies 90 degrees after the start and is counted, while 180 lies 270 after it and
                // is not.
                for (int q = 0; q < 4; ++q) {
                    double at = std::fmod(q * kPi / 2 - p.start, 2 * kPi);
                    if (at < 0)
                        at += 2 * kPi;
                    if (at <= sweep)
                        box.Take(Add(c, Polar(p.radius, q * kPi / 2)));
                }
                break;
            }
            }
        }
        return box;
    }

    // Scales the whole uniformly so that its larger side is size, with its
    // box centred on the origin.
    void Fit(double size)
    {
        // The scale comes from the shape as drawn, which is why the shape functions may use any
        // units and need not fill their square exactly. Play's slide ends at x = 1.18, so that
        // shape is 2.18 wide, and a size of 218 gives a scale of 100.
        const Box box = Measure();
        // A sketch with nothing in it, or one whose pieces all fall on one point, is left as it
        // is. It has no side to divide by.
        if (box.empty)
            return;
        const double larger = std::max(box.Width(), box.Height());
        if (larger <= 0)
            return;
        // One factor serves both axes, so circles stay circles and the angles of arcs need no
        // change. A strip 2 wide and 0.16 high, fitted to 48, gets the factor 24 and comes out 48
        // by 3.84. For a shape higher than wide it is the height that becomes size.
        const double scale = size / larger;
        const Pt centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
        for (Piece& p : m_pieces) {
            for (Pt& q : p.points)
                q = {(q.x - centre.x) * scale, (q.y - centre.y) * scale};
            p.radius *= scale;
        }
    }

    const std::vector<Piece>& Pieces() const { return m_pieces; }

private:
    int m_colour = kBlack;
    std::vector<Piece> m_pieces;
};

// ---- The shapes, drawn about the origin in a square of side 2 ------------------------------

// A closed zig-zag of spikes: outer points at radius outer, inner ones
// between.
void Spikes(Sketch& s, int spikes, double inner, double turn = 0, double outer = 1.0)
{
    // Outer and inner points alternate, each inner one half a step further round, so n spikes give
    // 2n vertices. The outline closes itself, and no end point is repeated.
    std::vector<Pt> points;
    for (int k = 0; k < spikes; ++k) {
        points.push_back(Polar(outer, turn + 2 * kPi * k / spikes));
        points.push_back(Polar(inner, turn + 2 * kPi * (k + 0.5) / spikes));
    }
    s.Poly(points, true);
}

// Lines from radius inner out to radius outer, count of them evenly round,
// the first turned by offset of a step from the x axis.
void Rays(Sketch& s, int count, double inner, double outer, double offset = 0)
{
    for (int k = 0; k < count; ++k) {
        const double at = 2 * kPi * (k + offset) / count;
        s.Line(Polar(inner, at), Polar(outer, at));
    }
}

// A scalloped outline: arcs of radius lobe on a circle, reaching radius 1,
// each from where it meets its neighbour to where it meets the next.
void Scallops(Sketch& s, int lobes, double lobe)
{
    // The lobes' centres are set back by their own radius so that the outermost point of each lies
    // exactly at 1.
    const double centreRadius = 1.0 - lobe;
    // For 12 lobes of radius 0.3 the centres lie at 0.7 and half a step is 15 degrees. The ray
    // between two centres passes 0.181 from each, so the lobes cross at 0.676 + 0.239 = 0.915 from
    // the middle. Lobes too small to touch would put a negative number under the root; the clamp
    // to 0 prevents a NaN from spreading into the angles.
    const double half = kPi / lobes;
    // Where two neighbouring lobes meet, on the ray between their centres.
    const double meet = centreRadius * std::cos(half) +
                        std::sqrt(std::max(0.0, lobe * lobe - std::pow(centreRadius * std::sin(half), 2)));
    for (int k = 0; k < lobes; ++k) {
        const double at = 2 * kPi * k / lobes;
        const Pt c = Polar(centreRadius, at);
        const Pt from = Polar(meet, at - half);
        const Pt to = Polar(meet, at + half);
        s.Arc(c, lobe, std::atan2(from.y - c.y, from.x - c.x), std::atan2(to.y - c.y, to.x - c.x));
    }
}

// A leaf or petal from a to b, as a closed lens of the given half width.
void Lens(Sketch& s, Pt a, Pt b, double halfWidth)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // Coinciding ends have no direction, and the division by length below would fail, so nothing
    // is drawn for them.
    if (length <= 0)
        return;
    const Pt across{-dy / length, dx / length};
    std::vector<Pt> points;
    constexpr int kSteps = 8;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= kSteps; ++i) {
            // The first pass runs from a to b on one side and the second comes back on the other.
            // The bulge is zero at both tips, so the second pass skips them to avoid doubled
            // vertices: 9 points out and 7 back make an outline of 16.
            const double t = side == 0 ? double(i) / kSteps : 1.0 - double(i) / kSteps;
            if (side == 1 && (i == 0 || i == kSteps))
                continue;
            const double bulge = (side == 0 ? 1 : -1) * halfWidth * std::sin(kPi * t);
            points.push_back({a.x + dx * t + across.x * bulge, a.y + dy * t + across.y * bulge});
        }
    s.Poly(points, true);
}

// A frond from the centre outwards along angle, bending by bend over its
// length, with leaflets on both sides.
void Frond(Sketch& s, double angle, double length, double bend, int leaflets, double leaflet)
{
    std::vector<Pt> spine;
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        // The turn grows with the square of the distance, so a frond leaves the centre straight
        // and curls towards its tip.
        spine.push_back(Polar(length * t, angle + bend * t * t));
    }
    s.Poly(spine, false);
    for (int i = 1; i <= leaflets; ++i) {
        // The leaflets keep clear of the crown and of the tip, and shrink on the way out. With 5
        // leaflets t runs from 0.325 to 0.825, and a leaflet size of 0.22 gives lengths from about
        // 0.17 down to 0.06. The foot uses the same formula as the spine; change one and the
        // leaflets come off the stem.
        const double t = 0.2 + 0.75 * i / (leaflets + 1);
        const Pt at = Polar(length * t, angle + bend * t * t);
        const double heading = angle + bend * t * 2;
        const double size = leaflet * (1.1 - t);
        for (int side : {-1, 1})
            s.Line(at, Add(at, Polar(size, heading + side * 0.9)));
    }
}

// Lines of slope 1 (and -1 with cross) across the rectangle, spacing apart.
void Hatch(Sketch& s, double x0, double y0, double x1, double y1, double spacing, bool cross)
{
    for (int direction = 0; direction < (cross ? 2 : 1); ++direction) {
        // y = sign * x + c over the rectangle.
        const double sign = direction == 0 ? 1.0 : -1.0;
        // The lines are told apart by their intercept c, and these are the values at the two
        // opposite corners where a line just touches the rectangle. Starting half a spacing in
        // keeps the pattern off those corners. For Fabric c runs from -1.875 to 1.875 in steps of
        // 0.25, which is 16 lines each way.
        const double cMin = sign > 0 ? y0 - x1 : y0 + x0;
        const double cMax = sign > 0 ? y1 - x0 : y1 + x1;
        for (double c = cMin + spacing / 2; c < cMax; c += spacing) {
            std::vector<Pt> ends;
            auto take = [&](Pt p) {
                if (p.x >= x0 - 1e-12 && p.x <= x1 + 1e-12 && p.y >= y0 - 1e-12 && p.y <= y1 + 1e-12)
                    ends.push_back(p);
            };
            // Each line is cut with all four sides, and only cuts that lie on the rectangle are
            // kept, with a tiny tolerance for rounding. Since sign is 1 or -1, multiplying by it
            // stands in for dividing by it.
            take({x0, sign * x0 + c});
            take({x1, sign * x1 + c});
            take({(y0 - c) * sign, y0});
            take({(y1 - c) * sign, y1});
            if (ends.size() < 2)
                continue;
            // A line through a corner is found on two sides at once, so there can be more than two
            // cuts. Sorting by x and taking the outermost pair drops the doubles, and the width
            // test that follows discards a line that merely touches a corner.
            std::sort(ends.begin(), ends.end(), [](Pt a, Pt b) { return a.x < b.x; });
            if (ends.back().x - ends.front().x > 1e-9)
                s.Line(ends.front(), ends.back());
        }
    }
}

// Cells of a grid over the square of side 2, each handed its centre and
// the cell's size.
void Grid(int cells, const std::function<void(Pt, double, int, int)>& cell)
{
    // With 4 cells the size is 0.5 and the first centre is (-0.75, -0.75). Cells are visited row
    // by row from the bottom, and shapes that draw random numbers in the callback depend on that
    // order for a repeatable pattern.
    const double size = 2.0 / cells;
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
            cell({-1 + size * (column + 0.5), -1 + size * (row + 0.5)}, size, row, column);
}

bool NameHas(const Object& object, const char* word)
{
    // The search is for a piece of text, not a whole word, and ignores case: "Flag" is found in
    // "Flagstone". The shape functions use it to choose variants, so renaming an object in the
    // table can change its symbol, and a new search word should not occur inside unrelated names.
    const std::string& name = object.commonName;
    const size_t n = std::strlen(word);
    for (size_t i = 0; i + n <= name.size(); ++i)
        if (PfTextCodec::CompareNoCase(std::string_view(name).substr(i, n), word) == 0)
            return true;
    return false;
}

// What a symbol is drawn from: the object, its colours, and what the other
// tables say of it.
struct Subject {
    // This refers to the row and does not copy it, so a Subject must not outlive the tables it was
    // made from. The light and the head stay null for objects without such a row, and users of
    // them test for that.
    const Object& object;
    const Light* light = nullptr;
    const Head* head = nullptr;
    int main = kDarkGreen;   // the foliage or the material's colour
    int second = kDarkGreen; // the flowers' or the material's second colour
};

// ---- Plants ---------------------------------------------------------------------------------

void DeciduousTree(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Circle({0, 0}, 1.0);
    for (int k = 0; k < 5; ++k) {
        const double at = kPi / 2 + 2 * kPi * k / 5;
        s.Line(Polar(0.08, at), Polar(0.78, at));
        // Side branches start on the main one at 0.45 and leave it by half a radian to each side,
        // ending inside the crown circle.
        const Pt fork = Polar(0.45, at);
        s.Line(fork, Add(fork, Polar(0.32, at + 0.5)));
        s.Line(fork, Add(fork, Polar(0.32, at - 0.5)));
    }
    s.Colour(kDarkRed);
    s.Circle({0, 0}, 0.08);
}

void EvergreenTree(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    Spikes(s, 16, 0.74);
    Rays(s, 8, 0.07, 0.6);
    s.Colour(kDarkRed);
    s.Circle({0, 0}, 0.07);
}

void Palm(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    for (int k = 0; k < 8; ++k)
        Frond(s, kPi / 8 + 2 * kPi * k / 8, 1.0, 0.25, 5, 0.22);
    s.Colour(kDarkRed);
    s.Circle({0, 0}, 0.1);
}

void Cactus(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Circle({0, 0}, 1.0);
    s.Circle({0, 0}, 0.22);
    for (int k = 0; k < 12; ++k) {
        const double at = 2 * kPi * k / 12;
        s.Line(Polar(0.22, at), Polar(0.9, at));
        // The spines are short cross strokes at right angles to the ribs, made by stepping a
        // quarter turn to either side from a point on the rib.
        const Pt tip = Polar(0.78, at);
        s.Line(Add(tip, Polar(0.08, at + kPi / 2)), Add(tip, Polar(0.08, at - kPi / 2)));
    }
    if (o.object.hasFlower) {
        s.Colour(o.second);
        s.Circle({0, 0}, 0.1);
    }
}

void DeciduousShrub(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    Scallops(s, 12, 0.3);
    Rays(s, 6, 0.1, 0.45);
    if (o.object.hasFlower) {
        s.Colour(o.second);
        for (int k = 0; k < 6; ++k)
            s.Circle(Polar(0.55, 2 * kPi * (k + 0.5) / 6), 0.06);
    }
}

void EvergreenShrub(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    Scallops(s, 14, 0.22);
    s.Circle({0, 0}, 0.5);
    Rays(s, 7, 0.5, 0.7);
    s.Circle({0, 0}, 0.06);
}

void ConiferShrub(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    Spikes(s, 24, 0.62);
    for (int k = 0; k < 8; ++k)
        s.Line({0, 0}, Polar(0.5, 2 * kPi * (k + 0.5) / 8));
}

// A ring of small round petals about a centre.
void RoundFlower(Sketch& s, const Subject& o, int petals)
{
    s.Colour(o.object.hasFlower ? o.second : o.main);
    // The petal radius grows as petals get fewer, up to 0.38. For 6 petals it is 0.62 * 0.5 * 1.15
    // = 0.357; neighbouring centres are then 0.643 apart, less than two radii, so the petals
    // overlap a little and the ring has no gaps. Their outer edge is at 1 for any count.
    const double petal = std::min(0.38, 0.62 * std::sin(kPi / petals) * 1.15);
    for (int k = 0; k < petals; ++k)
        s.Circle(Polar(1.0 - petal, 2 * kPi * k / petals), petal);
    s.Colour(o.object.hasFlower ? kDarkYellow : o.main);
    s.Circle({0, 0}, 0.22);
}

void Annual(Sketch& s, const Subject& o) { RoundFlower(s, o, 6); }

void Perennial(Sketch& s, const Subject& o)
{
    s.Colour(o.object.hasFlower ? o.second : o.main);
    for (int k = 0; k < 8; ++k) {
        const double at = 2 * kPi * k / 8;
        Lens(s, Polar(0.22, at), Polar(1.0, at), 0.16);
    }
    s.Colour(o.object.hasFlower ? kDarkYellow : o.main);
    s.Circle({0, 0}, 0.2);
}

void Bulb(Sketch& s, const Subject& o)
{
    s.Colour(o.object.hasFlower ? o.second : o.main);
    Spikes(s, 6, 0.42, kPi / 2);
    s.Colour(o.main);
    for (int k = 0; k < 3; ++k)
        s.Line(Polar(0.15, kPi / 2 + 2 * kPi * k / 3), Polar(0.42, kPi / 2 + 2 * kPi * k / 3));
    s.Circle({0, 0}, 0.15);
}

void Edible(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Circle({0, 0}, 1.0);
    for (int k = 0; k < 4; ++k)
        s.Line(Polar(0.12, kPi / 4 + k * kPi / 2), Polar(0.92, kPi / 4 + k * kPi / 2));
    s.Colour(o.object.hasFlower ? o.second : o.main);
    for (int k = 0; k < 4; ++k)
        s.Circle(Polar(0.5, k * kPi / 2), 0.17);
    s.Circle({0, 0}, 0.12);
}

void Aquatic(Sketch& s, const Subject& o)
{
    // A lily pad with its notch, and a flower on it.
    s.Colour(o.main);
    // The gap is 20 degrees to each side of the 45 degree direction. The arc runs from 65 to 385
    // degrees, the long way round; without the added full turn its end would lie before its start.
    const double notch = 20 * kDegree;
    s.Arc({0, 0}, 1.0, kPi / 4 + notch, kPi / 4 - notch + 2 * kPi);
    s.Line({0, 0}, Polar(1.0, kPi / 4 + notch));
    s.Line({0, 0}, Polar(1.0, kPi / 4 - notch));
    s.Colour(o.object.hasFlower ? o.second : o.main);
    const Pt centre{-0.3, -0.2};
    for (int k = 0; k < 6; ++k)
        s.Circle(Add(centre, Polar(0.2, 2 * kPi * k / 6)), 0.12);
    s.Colour(o.object.hasFlower ? kDarkYellow : o.main);
    s.Circle(centre, 0.08);
}

void Fern(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    for (int k = 0; k < 7; ++k)
        Frond(s, 0.2 + 2 * kPi * k / 7, 1.0, 0.35, 6, 0.2);
}

void InteriorPlant(Sketch& s, const Subject& o)
{
    s.Colour(kDarkGray);
    s.Circle({0, 0}, 1.0);
    s.Colour(o.main);
    for (int k = 0; k < 5; ++k) {
        const double at = kPi / 2 + 2 * kPi * k / 5;
        Lens(s, Polar(0.08, at), Polar(0.88, at), 0.17);
    }
}

void Groundcover(Sketch& s, const Subject& o)
{
    // Small three-leaf marks scattered over the tile.
    Scatter scatter(uint64_t(o.object.id));
    s.Colour(o.main);
    Grid(4, [&](Pt c, double cell, int, int) {
        // The jitter keeps a mark inside its cell: with cells of 0.5 the centre moves by at most
        // 0.09, the leaves lie 0.09 further out and have radius 0.07, which adds up to 0.25, half
        // a cell. Larger numbers would let marks of neighbouring cells run into each other.
        const Pt at = Add(c, {scatter.Between(-0.18, 0.18) * cell, scatter.Between(-0.18, 0.18) * cell});
        const double turn = scatter.Between(0, 2 * kPi);
        for (int k = 0; k < 3; ++k)
            s.Circle(Add(at, Polar(0.09, turn + 2 * kPi * k / 3)), 0.07);
    });
    // The 2 by 2 grid has its centres at plus and minus 0.5, which are corners of the 4 by 4 cells
    // above. The leaf marks cannot reach those corners, so the flowers stay free of them.
    if (o.object.hasFlower) {
        s.Colour(o.second);
        Grid(2, [&](Pt c, double, int, int) { s.Circle(c, 0.05); });
    }
}

void OrnamentalGrass(Sketch& s, const Subject& o)
{
    // A clump: blades arching out from its crown.
    s.Colour(o.main);
    constexpr int kBlades = 18;
    for (int k = 0; k < kBlades; ++k) {
        const double at = 2 * kPi * k / kBlades;
        // Long and short blades alternate, so the clump has an uneven edge. Both bend the same way
        // round, by 0.12 radians halfway and 0.3 at the tip.
        const double reach = k % 2 == 0 ? 1.0 : 0.78;
        s.Poly({Polar(0.08, at), Polar(reach * 0.55, at + 0.12), Polar(reach, at + 0.3)}, false);
    }
    if (o.object.hasFlower) {
        s.Colour(o.second);
        for (int k = 0; k < kBlades; k += 3)
            s.Circle(Polar(0.7, 2 * kPi * k / kBlades + 0.22), 0.05);
    }
    s.Colour(o.main);
    s.Circle({0, 0}, 0.08);
}

void Vine(Sketch& s, const Subject& o)
{
    // A stem winding across, leaves on alternate sides.
    s.Colour(o.main);
    std::vector<Pt> stem;
    constexpr int kSteps = 32;
    for (int i = 0; i <= kSteps; ++i) {
        const double x = -1 + 2.0 * i / kSteps;
        stem.push_back({x, 0.18 * std::sin(3 * kPi * x)});
    }
    s.Poly(stem, false);
    for (int k = 0; k < 6; ++k) {
        // The leaves sit where the stem turns: at x = -5/6 the sine is -1 and at -1/2 it is 1, and
        // so on in turn. Since side alternates in step with this, a leaf in a trough points up and
        // one on a crest points down, back across the middle line. The number of waves and the
        // leaf spacing must therefore change together.
        const double x = -5.0 / 6 + k / 3.0;
        const double y = 0.18 * std::sin(3 * kPi * x);
        const double side = k % 2 == 0 ? 1 : -1;
        Lens(s, {x, y}, {x + 0.12, y + side * 0.3}, 0.07);
    }
    if (o.object.hasFlower) {
        s.Colour(o.second);
        for (int k = 0; k < 3; ++k)
            s.Circle({-2.0 / 3 + k * 2.0 / 3, 0.18 * std::sin(3 * kPi * (-2.0 / 3 + k * 2.0 / 3)) - 0.12}, 0.05);
    }
}

void Sod(Sketch& s, const Subject& o)
{
    // Tufts of three short blades, row on row.
    s.Colour(o.main);
    Grid(5, [&](Pt c, double cell, int row, int) {
        // Alternate rows shift to the left and right by a fifth of a cell, so that the tufts do
        // not line up in columns.
        const Pt base = Add(c, {row % 2 == 0 ? -0.2 * cell : 0.2 * cell, -0.3 * cell});
        const double h = 0.6 * cell;
        s.Line(base, Add(base, {-0.3 * h, h}));
        s.Line(base, Add(base, {0, 1.1 * h}));
        s.Line(base, Add(base, {0.3 * h, h}));
    });
}

void Seed(Sketch& s, const Subject& o)
{
    // A fine stipple, seeds scattered evenly.
    Scatter scatter(uint64_t(o.object.id));
    s.Colour(o.main);
    Grid(6, [&](Pt c, double cell, int row, int column) {
        const Pt at = Add(c, {scatter.Between(-0.3, 0.3) * cell, scatter.Between(-0.3, 0.3) * cell});
        // The remainder makes a diagonal pattern of one dash to two dots, independent of the
        // random numbers. The position is drawn before the choice, so both kinds use up two
        // numbers a cell.
        if ((row + column) % 3 == 0)
            s.Line(Add(at, {-0.08 * cell, -0.12 * cell}), Add(at, {0.08 * cell, 0.12 * cell}));
        else
            s.Circle(at, 0.035);
    });
}

// ---- Materials ------------------------------------------------------------------------------

void Mulch(Sketch& s, const Subject& o)
{
    // Chips at every angle, with a few fines between.
    Scatter scatter(uint64_t(o.object.id));
    s.Colour(o.main);
    Grid(5, [&](Pt c, double cell, int, int) {
        const Pt at = Add(c, {scatter.Between(-0.2, 0.2) * cell, scatter.Between(-0.2, 0.2) * cell});
        // Half a turn is enough, as a chip looks the same from either end. Its half length of 0.3
        // cells plus the 0.2 of jitter comes to half a cell, so a chip does not leave its own
        // cell.
        const double turn = scatter.Between(0, kPi);
        const Pt half = Polar(0.3 * cell, turn);
        s.Line({at.x - half.x, at.y - half.y}, Add(at, half));
        s.Circle(Add(c, {0.35 * cell, 0.35 * cell}), 0.025);
    });
}

void Stone(Sketch& s, const Subject& o)
{
    Scatter scatter(uint64_t(o.object.id));
    s.Colour(o.main);
    // The test for a boulder comes first, so a name with both "Boulder" and "Rock" gives the
    // single large stone and not the field of pebbles.
    if (NameHas(o.object, "Boulder")) {
        // One boulder: an irregular outline with its cracks.
        std::vector<Pt> outline;
        for (int k = 0; k < 9; ++k)
            outline.push_back(Polar(scatter.Between(0.75, 1.0), 2 * kPi * k / 9 + scatter.Between(-0.15, 0.15)));
        s.Poly(outline, true);
        // Three cracks meet at one inner point. Two of them end on vertices 1 and 5 of the
        // outline, so they touch the edge wherever the random radii put it; the third stops inside
        // the stone.
        s.Line(outline[1], {0.05, -0.05});
        s.Line({0.05, -0.05}, outline[5]);
        s.Line({0.05, -0.05}, Polar(0.4, 2 * kPi * 7.5 / 9));
        return;
    }
    if (!NameHas(o.object, "Rock") && !NameHas(o.object, "Cobble")) {
        // Gravel, sand and fines: grains of two sizes, close together.
        Grid(7, [&](Pt c, double cell, int row, int column) {
            const double r = (row + column) % 2 == 0 ? 0.05 : 0.03;
            // The free room is what remains of half a cell beside the grain. Moving the centre no
            // further keeps the whole grain in its cell, so grains cannot overlap.
            const double room = cell / 2 - r;
            s.Circle(Add(c, {scatter.Between(-room, room), scatter.Between(-room, room)}), r);
        });
        return;
    }
    // Pebbles of mixed sizes.
    Grid(4, [&](Pt c, double cell, int, int) {
        // The radius is drawn first because the room for moving depends on it: in cells of 0.5 a
        // pebble of 0.19 may move by 0.06, one of 0.11 by 0.14.
        const double r = scatter.Between(0.22, 0.38) * cell;
        const double room = cell / 2 - r;
        s.Circle(Add(c, {scatter.Between(-room, room), scatter.Between(-room, room)}), r);
    });
}

void Fabric(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    Hatch(s, -1, -1, 1, 1, 0.25, true);
}

void RunningBond(Sketch& s)
{
    s.Rect(-1, -1, 1, 1);
    for (int row = 1; row < 4; ++row)
        s.Line({-1, -1 + 0.5 * row}, {1, -1 + 0.5 * row});
    for (int row = 0; row < 4; ++row) {
        const double y0 = -1 + 0.5 * row, y1 = y0 + 0.5;
        // Courses are half a unit high and bricks one unit long. The upright joints lie in the
        // middle on even courses and at the quarters on odd ones, so no joint stands above another
        // inside the tile.
        if (row % 2 == 0)
            s.Line({0, y0}, {0, y1});
        else {
            s.Line({-0.5, y0}, {-0.5, y1});
            s.Line({0.5, y0}, {0.5, y1});
        }
    }
}

void BasketWeave(Sketch& s)
{
    s.Rect(-1, -1, 1, 1);
    s.Line({-1, 0}, {1, 0});
    s.Line({0, -1}, {0, 1});
    for (int qx = 0; qx < 2; ++qx)
        for (int qy = 0; qy < 2; ++qy) {
            const double x0 = -1 + qx, y0 = -1 + qy;
            // The four quarters alternate between a level and an upright dividing line, each
            // quarter being a pair of bricks laid the same way.
            if ((qx + qy) % 2 == 0)
                s.Line({x0, y0 + 0.5}, {x0 + 1, y0 + 0.5});
            else
                s.Line({x0 + 0.5, y0}, {x0 + 0.5, y0 + 1});
        }
}

void Flagstone(Sketch& s)
{
    // Irregular stones: joints across the tile meeting at a few points.
    s.Rect(-1, -1, 1, 1);
    // Joints that meet do so by repeating the same coordinates, for instance (0.1, 0.05) in three
    // of the lists. A moved junction has to be changed in each list that names it, or gaps show
    // between the stones.
    const std::vector<std::vector<Pt>> joints = {
        {{-1, 0.15}, {-0.45, 0.25}, {0.1, 0.05}, {0.55, 0.3}, {1, 0.2}},
        {{-0.45, 0.25}, {-0.35, 1}},
        {{0.55, 0.3}, {0.35, 1}},
        {{0.1, 0.05}, {-0.05, -0.5}, {-1, -0.4}},
        {{-0.05, -0.5}, {0.2, -1}},
        {{0.1, 0.05}, {0.6, -0.35}, {1, -0.45}},
        {{0.6, -0.35}, {0.75, -1}},
    };
    for (const auto& joint : joints)
        s.Poly(joint, false);
}

void StackBond(Sketch& s)
{
    s.Rect(-1, -1, 1, 1);
    s.Line({-1, 0}, {1, 0});
    s.Line({0, -1}, {0, 1});
}

void Paver(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    // The first group that matches wins, so a name with "Slate" and "Tile" is laid as irregular
    // stones and not as a square grid. Names that match none get the running bond.
    if (NameHas(o.object, "Flag") || NameHas(o.object, "Slate") || NameHas(o.object, "Stepping"))
        Flagstone(s);
    else if (NameHas(o.object, "Travertine") || NameHas(o.object, "Tile") || NameHas(o.object, "Slab"))
        StackBond(s);
    else if (NameHas(o.object, "Brick") || NameHas(o.object, "Cobble") || NameHas(o.object, "Basket"))
        BasketWeave(s);
    else
        RunningBond(s);
}

void Rosette(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Circle({0, 0}, 1.0);
    s.Circle({0, 0}, 0.64);
    s.Circle({0, 0}, 0.3);
    Rays(s, 16, 0.64, 1.0);
    Rays(s, 8, 0.3, 0.64, 0.5);
    s.Colour(o.second);
    Spikes(s, 4, 0.12, kPi / 4, 0.3);
}

void Edging(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    // The strip is far longer than high, so fitting makes the plan width its length and its depth
    // follows as 8 percent of that.
    s.Rect(-1, -0.08, 1, 0.08);
    for (int k = 1; k < 8; ++k)
        s.Line({-1 + 0.25 * k, -0.08}, {-1 + 0.25 * k, 0.08});
}

void Wall(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Line({-1, -0.18}, {1, -0.18});
    s.Line({-1, 0.18}, {1, 0.18});
    s.Line({-1, -0.18}, {-1, 0.18});
    s.Line({1, -0.18}, {1, 0.18});
    Hatch(s, -1, -0.18, 1, 0.18, 0.14, false);
}

void Deck(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    if (NameHas(o.object, "Bridge")) {
        // A footbridge: its rails along the sides, the boards across.
        s.Rect(-1, -0.35, 1, 0.35);
        s.Line({-1, -0.28}, {1, -0.28});
        s.Line({-1, 0.28}, {1, 0.28});
        for (int k = 1; k < 16; ++k)
            s.Line({-1 + k / 8.0, -0.28}, {-1 + k / 8.0, 0.28});
        return;
    }
    s.Rect(-1, -1, 1, 1);
    constexpr int kBoards = 10;
    for (int k = 1; k < kBoards; ++k)
        s.Line({-1, -1 + 2.0 * k / kBoards}, {1, -1 + 2.0 * k / kBoards});
    for (int k = 0; k < kBoards; ++k) {
        // The butt joints step through three positions, -0.6, 0 and 0.6, so that neighbouring
        // boards do not end at the same place.
        const double x = -0.6 + 0.6 * (k % 3);
        s.Line({x, -1 + 2.0 * k / kBoards}, {x, -1 + 2.0 * (k + 1) / kBoards});
    }
}

void Door(Sketch& s, const Subject& o)
{
    if (NameHas(o.object, "Sliding")) {
        // Two panels in their track, one passing the other.
        s.Colour(kBlack);
        s.Rect(-1, -0.12, 1, 0.12);
        s.Colour(o.main);
        s.Rect(-1, -0.08, 0.05, 0);
        s.Rect(-0.05, 0, 1, 0.08);
        return;
    }
    if (NameHas(o.object, "French") || NameHas(o.object, "Double")) {
        // Two leaves from the jambs, each with its swing.
        s.Colour(o.main);
        s.Rect(-1, 0, -0.95, 1);
        s.Rect(0.95, 0, 1, 1);
        s.Colour(kBlack);
        s.Line({-1, 0}, {1, 0});
        s.Arc({-1, 0}, 1.0, 0, kPi / 2);
        s.Arc({1, 0}, 1.0, kPi / 2, kPi);
        return;
    }
    // The leaf open at a right angle from its hinge, and its swing.
    s.Colour(o.main);
    s.Rect(-1, -1, -0.9, 1);
    s.Colour(kBlack);
    s.Line({-1, -1}, {1, -1});
    // The swing has its centre at the hinge and the width of the opening as its radius, so it runs
    // from the far jamb to the tip of the open leaf. Opening and swing fill the same square, and
    // the fitted plan width is therefore the width of the doorway.
    s.Arc({-1, -1}, 2.0, 0, kPi / 2);
}

void Window(Sketch& s, const Subject& o)
{
    s.Colour(kBlack);
    s.Rect(-1, -0.14, 1, 0.14);
    s.Colour(o.main);
    s.Line({-1, -0.03}, {1, -0.03});
    s.Line({-1, 0.03}, {1, 0.03});
    s.Line({-1, -0.24}, {1, -0.24});
    s.Line({-1, -0.24}, {-1, -0.14});
    s.Line({1, -0.24}, {1, -0.14});
}

void Elevation(Sketch& s, const Subject& o)
{
    s.Colour(kBlack);
    s.Line({-1, -0.7}, {1, -0.7});
    s.Colour(o.main);
    // Order matters in this chain: "Evergreen Tree" also holds "Tree", and must be caught here to
    // get the tiered crown instead of the round one.
    if (NameHas(o.object, "Evergreen") || NameHas(o.object, "Conifer")) {
        s.Line({-0.05, -0.7}, {-0.05, -0.45});
        s.Line({0.05, -0.7}, {0.05, -0.45});
        std::vector<Pt> crown{{-0.55, -0.45}};
        for (int k = 1; k <= 5; ++k) {
            const double y = -0.45 + 0.25 * k, half = 0.55 * (1 - k / 6.0);
            crown.push_back({-half + 0.12, y - 0.1});
            crown.push_back({-half, y});
        }
        crown.push_back({0, 0.95});
        // The right side repeats the left one mirrored, from the top down and with tip and notch
        // exchanged, because the outline is one closed line that continues round from the peak.
        for (int k = 5; k >= 1; --k) {
            const double y = -0.45 + 0.25 * k, half = 0.55 * (1 - k / 6.0);
            crown.push_back({half, y});
            crown.push_back({half - 0.12, y - 0.1});
        }
        crown.push_back({0.55, -0.45});
        s.Poly(crown, true);
        return;
    }
    if (NameHas(o.object, "Tree")) {
        s.Line({-0.05, -0.7}, {-0.05, -0.1});
        s.Line({0.05, -0.7}, {0.05, -0.1});
        Scallops(s, 12, 0.25);
        return;
    }
    if (NameHas(o.object, "Shrub")) {
        s.Arc({0, -0.7}, 0.9, 0, kPi);
        s.Arc({-0.35, -0.7}, 0.4, 0, kPi);
        return;
    }
    if (NameHas(o.object, "Fence")) {
        for (int k = 0; k < 5; ++k)
            s.Rect(-0.95 + 0.45 * k, -0.7, -0.85 + 0.45 * k, 0.3);
        s.Line({-1, -0.45}, {1, -0.45});
        s.Line({-1, 0.1}, {1, 0.1});
        return;
    }
    // A house front: walls, gable roof, door and windows.
    s.Rect(-0.7, -0.7, 0.7, 0.15);
    s.Poly({{-0.85, 0.15}, {0, 0.8}, {0.85, 0.15}}, false);
    s.Rect(-0.12, -0.7, 0.12, -0.25);
    s.Rect(-0.55, -0.35, -0.3, -0.1);
    s.Rect(0.3, -0.35, 0.55, -0.1);
}

void Lantern(Sketch& s, const Subject& o)
{
    // A stone lantern from above: its roof, the light box under it, the finial.
    s.Colour(o.main);
    std::vector<Pt> roof;
    for (int k = 0; k < 6; ++k)
        roof.push_back(Polar(1.0, 2 * kPi * k / 6));
    s.Poly(roof, true);
    s.Rect(-0.4, -0.4, 0.4, 0.4);
    Rays(s, 6, 0.18, 1.0);
    s.Circle({0, 0}, 0.18);
}

void Bench(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    // The planter is looked for before the table, and a name with neither gets the plain bench
    // with its slats and back.
    if (NameHas(o.object, "Planter")) {
        // A box with its rim and the plants in it.
        s.Rect(-1, -1, 1, 1);
        s.Rect(-0.85, -0.85, 0.85, 0.85);
        s.Colour(kDarkGreen);
        for (double x : {-0.4, 0.4})
            for (double y : {-0.4, 0.4})
                s.Circle({x, y}, 0.3);
        return;
    }
    if (NameHas(o.object, "Table")) {
        s.Rect(-0.7, -0.35, 0.7, 0.35);
        s.Rect(-1, -0.6, 1, -0.45);
        s.Rect(-1, 0.45, 1, 0.6);
        return;
    }
    s.Rect(-1, -0.3, 1, 0.3);
    for (double y : {-0.15, 0.0, 0.15})
        s.Line({-0.92, y}, {0.92, y});
    s.Colour(kBlack);
    s.Line({-1, 0.3}, {1, 0.3});
    s.Line({-0.85, -0.3}, {-0.85, 0.3});
    s.Line({0.85, -0.3}, {0.85, 0.3});
}

void Arbour(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Line({-1, -0.45}, {1, -0.45});
    s.Line({-1, 0.45}, {1, 0.45});
    for (int k = 0; k < 7; ++k)
        s.Line({-0.9 + 0.3 * k, -0.6}, {-0.9 + 0.3 * k, 0.6});
    s.Colour(kBlack);
    for (double x : {-0.7, 0.7})
        for (double y : {-0.45, 0.45})
            s.Rect(x - 0.06, y - 0.06, x + 0.06, y + 0.06);
}

void FirePit(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Circle({0, 0}, 1.0);
    s.Circle({0, 0}, 0.72);
    Rays(s, 12, 0.72, 1.0);
    s.Colour(kRed);
    // Each log is one line through the centre, its second end half a turn from the first. Three of
    // them at 60 degree steps make a six-pointed star.
    for (int k = 0; k < 3; ++k)
        s.Line(Polar(0.42, kPi / 2 + k * kPi / 3), Polar(0.42, kPi / 2 + k * kPi / 3 + kPi));
}

void Play(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    if (NameHas(o.object, "Swing")) {
        s.Line({-1, 0}, {1, 0});
        s.Line({-1, -0.45}, {-1, 0.45});
        s.Line({1, -0.45}, {1, 0.45});
        for (double x : {-0.5, 0.0, 0.5})
            s.Rect(x - 0.15, -0.06, x + 0.15, 0.06);
        return;
    }
    if (NameHas(o.object, "Hoop") || NameHas(o.object, "Basket")) {
        // The post, the backboard over it and the rim reaching out.
        s.Rect(-0.08, -0.75, 0.08, -0.55);
        s.Rect(-0.6, -0.55, 0.6, -0.45);
        s.Circle({0, -0.25}, 0.2);
        s.Rect(-0.5, -0.05, 0.5, 1);
        return;
    }
    if (NameHas(o.object, "Sand")) {
        s.Rect(-1, -1, 1, 1);
        s.Rect(-0.9, -0.9, 0.9, 0.9);
        Scatter scatter(uint64_t(o.object.id));
        Grid(5, [&](Pt c, double cell, int, int) {
            s.Circle(Add(c, {scatter.Between(-0.2, 0.2) * cell, scatter.Between(-0.2, 0.2) * cell}), 0.03);
        });
        return;
    }
    // A play structure: its deck with the posts' cross, a ladder, a slide.
    s.Rect(-1, -0.5, 0, 0.5);
    s.Line({-1, -0.5}, {0, 0.5});
    s.Line({-1, 0.5}, {0, -0.5});
    s.Line({0, -0.18}, {1, -0.18});
    s.Line({0, 0.18}, {1, 0.18});
    // This half circle closes the foot of the slide between its two sides at y = -0.18 and 0.18.
    // Its radius has to match them.
    s.Arc({1, 0}, 0.18, -kPi / 2, kPi / 2);
    for (int k = 1; k < 4; ++k)
        s.Line({-1 + 0.25 * k, 0.5}, {-1 + 0.25 * k, 0.75});
}

void Pool(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    if (NameHas(o.object, "Spa") || NameHas(o.object, "Tub")) {
        s.Circle({0, 0}, 1.0);
        s.Circle({0, 0}, 0.85);
        s.Circle({0, 0}, 0.55);
        s.Colour(o.second);
        for (int k = 0; k < 6; ++k)
            s.Circle(Polar(0.7, 2 * kPi * k / 6), 0.05);
        return;
    }
    if (NameHas(o.object, "Kidney") || NameHas(o.object, "Freeform") || NameHas(o.object, "Pond")) {
        // A kidney: a bean of two lobes, its coping outside.
        std::vector<Pt> outer, inner;
        constexpr int kSteps = 48;
        for (int k = 0; k < kSteps; ++k) {
            const double t = 2 * kPi * k / kSteps;
            // The radius varies with the angle to make the bean: it is 1.0 at the right end, 0.38
            // at the top and 0.74 at the bottom. After the flattening by 0.62 the top edge is only
            // 0.24 from the middle and the bottom 0.46, which gives the dent on one side.
            const double r = 0.78 + 0.22 * std::cos(2 * t) - 0.18 * std::sin(t);
            // Both outlines use the same radius with different factors per axis, so the inner one
            // follows the outer at a small distance and cannot cross it.
            outer.push_back({1.0 * r * std::cos(t), 0.62 * r * std::sin(t)});
            inner.push_back({0.9 * r * std::cos(t), 0.54 * r * std::sin(t)});
        }
        s.Poly(outer, true);
        s.Poly(inner, true);
        return;
    }
    // A rectangle with its coping and the steps in one corner.
    s.Rect(-1, -0.5, 1, 0.5);
    s.Rect(-0.92, -0.42, 0.92, 0.42);
    for (int k = 1; k <= 3; ++k)
        s.Arc({-0.92, -0.42}, 0.12 * k, 0, kPi / 2);
}

void Fountain(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Circle({0, 0}, 1.0);
    s.Circle({0, 0}, 0.82);
    s.Circle({0, 0}, 0.38);
    s.Colour(o.second);
    s.Circle({0, 0}, 0.08);
    Rays(s, 8, 0.13, 0.3);
}

void Speaker(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Rect(-1, -0.7, 1, 0.7);
    s.Circle({-0.2, 0}, 0.5);
    s.Circle({-0.2, 0}, 0.15);
    s.Colour(kBlack);
    for (double r : {0.6, 0.75})
        s.Arc({-0.2, 0}, r, -0.6, 0.6);
}

void Utility(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Rect(-1, -1, 1, 1);
    s.Line({-1, -1}, {1, 1});
    s.Line({-1, 1}, {1, -1});
    s.Circle({0, 0}, 0.4);
}

// ---- Lighting -------------------------------------------------------------------------------

// The half angle of a light's beam: the table's, kept to what shows as a
// wedge, else the kind's usual one.
double HalfBeam(const Subject& o, double usual)
{
    // A missing light row, an angle of 0 or less and one of 360 or more all fall back to the usual
    // angle. The result is then kept between 16 and 120 degrees: 10 is drawn as 16 and gives a
    // half angle of 8 degrees. The upper limit also keeps the tangent in Beam well away from 90
    // degrees.
    double beam = o.light && o.light->beamAngle > 0 && o.light->beamAngle < 360 ? o.light->beamAngle : usual;
    return std::clamp(beam, 16.0, 120.0) / 2 * kDegree;
}

void LightPath(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Circle({0, 0}, 1.0);
    s.Line({-1, 0}, {1, 0});
    s.Line({0, -1}, {0, 1});
    s.Colour(kDarkYellow);
    s.Circle({0, 0}, 0.3);
}

void Beam(Sketch& s, const Subject& o, double half, bool box)
{
    // The fixture at the left, its beam spreading to the right.
    const Pt at{-0.65, 0};
    s.Colour(o.main);
    if (box)
        s.Rect(-1, -0.3, -0.4, 0.3);
    else
        s.Circle(at, 0.35);
    s.Colour(kDarkYellow);
    // This is the distance from the fixture at -0.65 to the beam's end at 1, so the two have to
    // change together. A half angle of 15 degrees spreads to 0.44 each way; at 45 degrees it is
    // 1.65, the shape becomes 3.3 high against 2 wide, and fitting goes by the height.
    const double reach = 1.65;
    const double spread = reach * std::tan(half);
    s.Line(at, {1, spread});
    s.Line(at, {1, -spread});
    s.Line({1, -spread}, {1, spread});
}

void LightSpot(Sketch& s, const Subject& o) { Beam(s, o, HalfBeam(o, 30), false); }
void LightFlood(Sketch& s, const Subject& o) { Beam(s, o, HalfBeam(o, 90), true); }

void LightWell(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Rect(-1, -1, 1, 1);
    s.Circle({0, 0}, 0.65);
    s.Colour(kDarkYellow);
    for (double y : {-0.3, 0.0, 0.3}) {
        // This gives half the length of a chord at height y, so that the lines of light end
        // exactly on the lens circle of radius 0.65: at 0.3 it is 0.577.
        const double x = std::sqrt(0.65 * 0.65 - y * y);
        s.Line({-x, y}, {x, y});
    }
}

void LightDeck(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Rect(-1, -0.45, 1, 0.45);
    s.Colour(kDarkYellow);
    s.Arc({0, -0.45}, 0.4, 0, kPi);
    for (int k = 1; k < 4; ++k)
        s.Line(Add({0, -0.45}, Polar(0.5, k * kPi / 4)), Add({0, -0.45}, Polar(0.8, k * kPi / 4)));
}

void LightAccent(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Circle({0, 0}, 0.45);
    s.Colour(kDarkYellow);
    Rays(s, 8, 0.58, 1.0);
}

// ---- Irrigation -----------------------------------------------------------------------------

// A head drawn in inches: its fixture at its plan width, the circle it
// waters (the throw, in feet) and the arc it sprays. Fitted to the throw's
// circle, not to the fixture.
void DrawHead(Sketch& s, const Subject& o, bool rotor)
{
    // A throw of 0 stands for having no head row or no throw. The code below then draws the
    // fixture alone, and Draw falls back to the plan width for the size.
    const double throwInches = o.head ? o.head->throwFeet * 12.0 : 0.0;
    // A plan width that is the watered circle itself leaves the fixture a
    // mark in its middle that still shows.
    double fixture = o.object.planWidth / 2;
    // Take a throw of 15 feet, 180 inches. A plan width of 4 gives a fixture radius of 2, which
    // stays; a plan width of 360 gives 180, which is more than 90, and is reduced to 18.
    if (throwInches > 0 && fixture > throwInches / 2)
        fixture = throwInches / 10;
    s.Colour(o.main);
    s.Circle({0, 0}, fixture);
    if (rotor)
        s.Poly({Polar(fixture * 0.8, kPi / 2), Polar(fixture * 0.8, kPi / 2 + 2 * kPi / 3),
                   Polar(fixture * 0.8, kPi / 2 + 4 * kPi / 3)},
            true);
    else {
        s.Line({-fixture, 0}, {fixture, 0});
        s.Line({0, -fixture}, {0, fixture});
    }
    // After the adjustment above, the fixture is smaller than any positive throw, so this leaves
    // just the heads without one.
    if (throwInches <= fixture)
        return;
    s.Colour(kBlue);
    // The full circle is drawn even for a part-circle head. It makes the box twice the throw wide
    // and centred on the origin, which is what Draw fits to, so the inches drawn here keep their
    // scale and the head's position stays the symbol's origin.
    s.Circle({0, 0}, throwInches);
    const int arc = o.head ? o.head->arc : 360;
    s.Colour(kDarkBlue);
    // A part circle starts at the x axis and turns counter-clockwise: an arc of 90 gives edges
    // along x and y with a curve between them at 0.85 of the throw. An arc of 0 or less, or of 360
    // and more, is shown as a full ring instead.
    if (arc > 0 && arc < 360) {
        const double sweep = arc * kDegree;
        s.Line(Polar(fixture, 0), Polar(throwInches, 0));
        s.Line(Polar(fixture, sweep), Polar(throwInches, sweep));
        s.Arc({0, 0}, throwInches * 0.85, 0, sweep);
    } else
        s.Circle({0, 0}, throwInches * 0.85);
}

void HeadSpray(Sketch& s, const Subject& o) { DrawHead(s, o, false); }
void HeadRotor(Sketch& s, const Subject& o) { DrawHead(s, o, true); }

void Valve(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Rect(-1, -0.6, 1, 0.6);
    s.Colour(kDarkBlue);
    // The corners are listed so that two sides cross in the middle, which gives the bow-tie sign
    // of a valve from one closed line.
    s.Poly({{-0.7, -0.4}, {0.7, 0.4}, {0.7, -0.4}, {-0.7, 0.4}}, true);
}

void Pipe(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Line({-1, 0}, {1, 0});
    for (int k = 0; k < 5; ++k)
        s.Line({-0.8 + 0.4 * k, -0.08}, {-0.8 + 0.4 * k, 0.08});
}

void Drip(Sketch& s, const Subject& o)
{
    s.Colour(o.main);
    s.Line({-1, 0}, {1, 0});
    s.Colour(kDarkBlue);
    for (int k = 0; k < 4; ++k)
        s.Circle({-0.75 + 0.5 * k, 0}, 0.06);
}

// ---- The Drawing words ----------------------------------------------------------------------

using Drawer = void (*)(Sketch&, const Subject&);

struct Word {
    const char* word;
    Drawer draw;
    // AddSymbol reads this to decide whether flowers may take the bright colours; it has no
    // influence on the shape.
    bool plant;
};

// This table ties the words in the objects' Drawing column to the shape functions. A new shape
// needs a row here to be found, and SymbolDrawingWords then lists it in the same order.
const Word kWords[] = {
    {"deciduous-tree", DeciduousTree, true},
    {"evergreen-tree", EvergreenTree, true},
    {"palm", Palm, true},
    {"cactus", Cactus, true},
    {"deciduous-shrub", DeciduousShrub, true},
    {"evergreen-shrub", EvergreenShrub, true},
    {"conifer-shrub", ConiferShrub, true},
    {"annual", Annual, true},
    {"perennial", Perennial, true},
    {"bulb", Bulb, true},
    {"fern", Fern, true},
    {"aquatic", Aquatic, true},
    {"edible", Edible, true},
    {"groundcover", Groundcover, true},
    {"ornamental-grass", OrnamentalGrass, true},
    {"vine", Vine, true},
    {"sod", Sod, true},
    {"seed", Seed, true},
    {"interior-plant", InteriorPlant, true},
    {"mulch", Mulch, false},
    {"stone", Stone, false},
    {"fabric", Fabric, false},
    {"paver", Paver, false},
    {"rosette", Rosette, false},
    {"edging", Edging, false},
    {"wall", Wall, false},
    {"deck", Deck, false},
    {"door", Door, false},
    {"window", Window, false},
    {"elevation", Elevation, false},
    {"lantern", Lantern, false},
    {"bench", Bench, false},
    {"arbour", Arbour, false},
    {"fire-pit", FirePit, false},
    {"play", Play, false},
    {"pool", Pool, false},
    {"fountain", Fountain, false},
    {"speaker", Speaker, false},
    {"utility", Utility, false},
    {"light-path", LightPath, false},
    {"light-spot", LightSpot, false},
    {"light-flood", LightFlood, false},
    {"light-well", LightWell, false},
    {"light-deck", LightDeck, false},
    {"light-accent", LightAccent, false},
    {"head-spray", HeadSpray, false},
    {"head-rotor", HeadRotor, false},
    {"valve", Valve, false},
    {"pipe", Pipe, false},
    {"drip", Drip, false},
};

const Word* FindWord(const std::string& word)
{
    // The comparison is exact, including case, and the first match wins. The pointer returned
    // leads into the static table and stays valid, so callers can keep it.
    for (const Word& w : kWords)
        if (word == w.word)
            return &w;
    return nullptr;
}

// The symbol's pieces, fitted: PlanWidth across, a head the circle it waters.
Sketch Draw(const Word& word, const Subject& subject)
{
    Sketch sketch;
    word.draw(sketch, subject);
    // Heads are recognised by their shape function, so a further kind of head has to be named here
    // too, or its watered circle would be squeezed into the plan width.
    const bool head = word.draw == HeadSpray || word.draw == HeadRotor;
    const double throwInches = subject.head ? subject.head->throwFeet * 12.0 : 0.0;
    // For a head with a throw of 15 feet the size is 360 inches, whatever its plan width says.
    // Other symbols get the plan width on their larger side.
    sketch.Fit(head && throwInches > 0 ? 2 * throwInches : subject.object.planWidth);
    return sketch;
}

// ---- Writing --------------------------------------------------------------------------------

// The boxes the library writer would show, taken down instead.
class MessageTaker : public PfUi {
public:
    // The object puts itself in place of the program's message handler while it lives and hands
    // the former one back at its end. Copying is ruled out because a copy's destructor would
    // restore the handler too early. The list of texts is declared ahead of m_before, so it exists
    // before the first message can arrive.
    MessageTaker() : m_before(PfSetUi(this)) {}
    ~MessageTaker() override { PfSetUi(m_before); }
    MessageTaker(const MessageTaker&) = delete;
    MessageTaker& operator=(const MessageTaker&) = delete;

    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        texts.push_back(request.text);
        // The library code gets the default answer for the buttons it offered and carries on
        // without waiting for a user.
        return PfDefaultAnswer(request.buttons);
    }
    bool DoNotShowAgain(const std::string& text, const std::string&) override
    {
        texts.push_back(text);
        return false;
    }
    // What was shown since the last call, joined; fallback when nothing.
    std::string Take(const std::string& fallback)
    {
        // Several messages become one line with "; " between them, and the list is emptied so that
        // a later failure does not repeat them.
        std::string joined;
        for (const std::string& t : texts)
            joined += (joined.empty() ? "" : "; ") + t;
        texts.clear();
        return joined.empty() ? fallback : joined;
    }

    std::vector<std::string> texts;

private:
    PfUi* m_before;
};

// Adds the pieces to the open definition.
KtStatus AddPieces(KtDwg& dwg, KtDwgAddDrawing& add, const Sketch& sketch)
{
    for (const Piece& p : sketch.Pieces()) {
        // Each piece gets its own property with its colour. The first entity that cannot be added
        // ends the loop, and its status goes back to AddSymbol, which gives the definition up.
        KtProperty property(&dwg);
        property.SetPenColor(&dwg, p.colour);
        KtDbEntity* made = nullptr;
        KtStatus status = KT_STATUS_OK;
        switch (p.kind) {
        case Piece::kLine: {
            const AcGeLineSeg3d line(KtGePoint3d(p.points[0].x, p.points[0].y, 0),
                KtGePoint3d(p.points[1].x, p.points[1].y, 0));
            status = CAD_EntAddLine(&add, &line, nullptr, &property, &made);
            break;
        }
        case Piece::kCircle: {
            const KtGeCircArc2d circle(AcGePoint2d(p.points[0].x, p.points[0].y), p.radius);
            status = CAD_EntAddCircle(&add, &circle, nullptr, &property, &made);
            break;
        }
        case Piece::kArc: {
            KtGeCircArc2d arc(AcGePoint2d(p.points[0].x, p.points[0].y), p.radius);
            arc.SetAngles(KtGeAngle(p.start), KtGeAngle(p.end));
            status = CAD_EntAddArc(&add, &arc, nullptr, &property, &made);
            break;
        }
        case Piece::kPoly: {
            std::vector<KtGePoint3d> points;
            for (Pt q : p.points)
                points.emplace_back(q.x, q.y, 0);
            KtGePoly poly;
            // The polyline borrows the array through a bare pointer, so points must stay alive and
            // unchanged until the add call below has returned.
            poly.m_points = points.data();
            poly.m_count = uint32_t(points.size());
            poly.m_flags = p.closed ? KtGePoly::kClosed : 0;
            status = CAD_EntAddPoly(&add, &poly, nullptr, &property, &made);
            break;
        }
        }
        if (status != KT_STATUS_OK)
            return status;
    }
    return KT_STATUS_OK;
}

std::string Hex(KtStatus status)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    // The status is printed as eight digits with leading zeros, so 5 becomes "0x00000005". The
    // cast to unsigned keeps the shifts well defined for a status with its top bit set.
    for (int shift = 28; shift >= 0; shift -= 4)
        text.push_back(kDigits[(uint32_t(status) >> shift) & 0xF]);
    return text;
}

// What one library holds before it is written.
struct Planned {
    int number = 0;
    // This list and names run in parallel: entry k of one belongs to entry k of the other.
    // WriteLibraries uses that to report which object took a name first.
    std::vector<const Object*> objects;
    std::vector<std::string> names; // as the entries hold them
};

// The name as an entry's 64-byte field keeps it.
std::string StoredName(const std::string& name)
{
    // The cut is made on Windows-1252 bytes, where a character is one byte, so it cannot split
    // one; cutting the UTF-8 text could. 63 bytes leave room for the closing zero. Two names that
    // differ only after that count as the same name in the duplicate check.
    std::string bytes = PfTextCodec::Utf8ToWindows1252(name);
    if (bytes.size() > 63)
        bytes.resize(63);
    return PfTextCodec::Windows1252ToUtf8(bytes);
}

// The text of a field as an entry keeps it: Windows-1252, cut to its field.
std::string FieldText(const std::string& text, size_t size)
{
    std::string bytes = PfTextCodec::Utf8ToWindows1252(text);
    // The size includes the closing zero, so a field of 64 keeps 63 characters. It must be at
    // least 1, as size - 1 is unsigned and would wrap round at 0.
    if (bytes.size() > size - 1)
        bytes.resize(size - 1);
    return PfTextCodec::Windows1252ToUtf8(bytes);
}

class LibraryWriter {
public:
    LibraryWriter(const Tables& tables, std::vector<SymbolPlace>& places, std::string& error)
        : m_tables(tables), m_places(places), m_error(error)
    {
    }

    bool Write(const Planned& plan, const fs::path& path)
    {
        const std::string file = path.filename().string();
        std::error_code code;
        // The status of the link itself is asked for, so even a link that leads nowhere counts as
        // a file in the way. Existing files are refused and not overwritten.
        if (fs::exists(fs::symlink_status(path, code)))
            return Fail(file, "a file of that name is in the folder already");
        // The folder as the library writer judges it: without write
        // permission it is read-only, whoever runs the program.
        if (PfIsReadOnlyFile(path.string()))
            return Fail(file, "the folder " + path.parent_path().string() + " is read-only");
        if (!KtSlb::CreateEmpty(path.string().c_str()))
            return Fail(file, m_messages.Take("the library cannot be made"));
        // The path is noted only once the file has been made here. Undo deletes what is in this
        // list, so noting it earlier could remove a file that was in the folder before.
        m_made.push_back(path);
        // A library without objects is finished at this point: it stays as the empty file just
        // made, and needs no drawing and no lock.
        if (plan.objects.empty())
            return true;
        KtDwg drawing;
        if (!drawing.Create())
            return Fail(file, "no drawing to draw the symbols in could be made");
        KtSlb library;
        if (!library.Open(HvFile(path.string()), false))
            return Fail(file, m_messages.Take("the library does not open"));
        // One lock around every symbol: the file is written once, at the end.
        if (!library.Lock())
            return Fail(file, m_messages.Take("the library cannot be locked"));
        for (const Object* object : plan.objects) {
            SymbolPlace place;
            if (!AddSymbol(drawing, library, plan.number, *object, place)) {
                // The lock is given back before leaving. AddSymbol has already set the error text,
                // which is the one to report, so the result of this call is not looked at.
                library.Unlock();
                return false;
            }
            // AddSymbol has checked that the count grew by exactly one, so the new symbol is taken
            // to be the last entry. This has to be read before the next symbol is added.
            place.index = library.GetCount() - 1;
            m_places.push_back(place);
        }
        if (!library.Unlock())
            return Fail(file, m_messages.Take("the library cannot be written"));
        library.Close();
        return true;
    }

    // Removes what was written, after a failure.
    void Undo()
    {
        for (const fs::path& path : m_made) {
            // A file that cannot be removed is passed over, so the remaining ones are still tried
            // and the first error text is kept for the caller.
            std::error_code ignored;
            fs::remove(path, ignored);
        }
        m_made.clear();
    }

    bool Fail(const std::string& where, const std::string& reason)
    {
        m_error = where + ": " + reason;
        return false;
    }

private:
    bool AddSymbol(KtDwg& drawing, KtSlb& library, int number, const Object& object, SymbolPlace& place)
    {
        const std::string file = library.FileName().Name(true);
        // The word is used below without a test for null. That holds because WriteLibraries has
        // refused objects whose word is not in the table; another caller would have to check
        // first.
        const Word* word = FindWord(object.drawing);
        Subject subject{object};
        subject.light = FindLight(object.id);
        subject.head = FindHead(object.id);
        subject.main = DrawnColour(object.foliageRgb, false);
        // Without flowers the second colour is the main one, so shapes that use it without asking
        // for flowers, such as Rosette and Fountain, still get a fitting colour.
        subject.second = object.hasFlower ? DrawnColour(object.flowerRgb, word->plant) : subject.main;
        const Sketch sketch = Draw(*word, subject);

        const Subcategory* subcategory = FindSubcategory(object.subcategoryId);
        KtGeSymbol record;
        record.m_name = object.commonName;
        record.m_type = FieldText(subcategory ? subcategory->name : std::string(), HvSlb::kTypeSize);
        // Objects without a botanical name, as materials may be, are described by their common
        // name, so the field is not left blank.
        record.m_description = FieldText(object.botanicalName.empty() ? object.commonName : object.botanicalName,
            HvSlb::kDescriptionSize);
        KtDwgAddDrawing add(drawing);
        KtDbSymbol* definition = nullptr;
        KtStatus status = CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, kSymList2D);
        if (status != KT_STATUS_OK || !definition)
            return Fail(file, "the symbol of object " + std::to_string(object.id) + " (" + object.commonName +
                                  ") cannot be made (" + Hex(status) + ")");
        status = AddPieces(drawing, add, sketch);
        // The definition is closed before the status is looked at, so it does not stay open when a
        // piece could not be added.
        CAD_EntEndSymbol(&add);
        if (status != KT_STATUS_OK)
            return Fail(file, "the symbol of object " + std::to_string(object.id) + " (" + object.commonName +
                                  ") cannot be drawn (" + Hex(status) + ")");
        definition->SetObjectID(object.id);
        KtGeExtent extent;
        // The size is taken from the finished definition and not from the sketch, so the places
        // report what the drawing core itself measures. A symbol without an extent is refused
        // here, before the library has been touched.
        if (!definition->GetExtent(extent, kSymList2D) || extent.IsEmpty())
            return Fail(file, "the symbol of object " + std::to_string(object.id) + " has no extent");
        // Status and count are both checked: a call that reports success without adding an entry
        // would make the index recorded by Write point at the wrong symbol.
        const int before = library.GetCount();
        status = library.AddSymbol(&drawing, definition, false);
        if (status != KT_STATUS_OK || library.GetCount() != before + 1)
            return Fail(file, m_messages.Take("the symbol of object " + std::to_string(object.id) + " (" +
                                              object.commonName + ") cannot be added (" + Hex(status) + ")"));
        place.objectId = object.id;
        place.library = number;
        // In x and y of the plan, in inches. For a sprinkler this is the watered circle, so a
        // throw of 15 feet gives 360 by 360.
        place.widthInches = extent.Max().x - extent.Min().x;
        place.lengthInches = extent.Max().y - extent.Min().y;
        return true;
    }

    const Subcategory* FindSubcategory(int id) const
    {
        for (const Subcategory& s : m_tables.subcategories)
            if (s.id == id)
                return &s;
        return nullptr;
    }
    const Light* FindLight(int id) const
    {
        for (const Light& l : m_tables.lights)
            if (l.objectId == id)
                return &l;
        return nullptr;
    }
    const Head* FindHead(int id) const
    {
        for (const Head& h : m_tables.heads)
            if (h.objectId == id)
                return &h;
        return nullptr;
    }

    const Tables& m_tables;
    std::vector<SymbolPlace>& m_places;
    std::string& m_error;
    // As a member, this takes messages for as long as the writer exists, and the program's own
    // handler returns when WriteLibraries ends.
    MessageTaker m_messages;
    std::vector<fs::path> m_made;
};

bool Fault(std::string& error, const std::string& text)
{
    error = text;
    return false;
}

// A library's file name without ".slb".
std::string Stem(const std::string& file)
{
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

} // namespace

const std::vector<std::string>& SymbolDrawingWords()
{
    // The list is built once, at the first call, and the reference stays valid for the rest of the
    // run.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> all;
        for (const Word& w : kWords)
            all.emplace_back(w.word);
        return all;
    }();
    return words;
}

bool WriteLibraries(const Tables& tables, const std::string& symbolFolder, std::vector<SymbolPlace>& places,
    std::string& error)
{
    // Both results are emptied first, so nothing from an earlier call remains, even when this one
    // fails at once.
    places.clear();
    error.clear();
    std::error_code code;
    if (!fs::is_directory(symbolFolder, code))
        return Fault(error, symbolFolder + ": no such folder");
    // The drawing core's tables, made for this call when the program has none.
    std::unique_ptr<KtTables> ownTables;
    // Tables that the program already has are used as they are. Otherwise this function owns them
    // until it returns; they are declared before the writer and so are destroyed after it, as
    // locals go in reverse order.
    if (!KtTables::Active())
        ownTables = KtTablesInitTables();

    // Which library each object's symbol goes to, checked before anything
    // is written.
    std::array<Planned, LvLibrarian::kStandardCount> plans;
    // A plan's place in the array is its library number, which allows the direct lookup further
    // down.
    for (int n = 0; n < LvLibrarian::kStandardCount; ++n)
        plans[size_t(n)].number = n;
    for (const Subcategory& s : tables.subcategories) {
        // A negative number marks a subcategory without symbols. Its objects are skipped later as
        // well, before their drawing word, width or name is checked.
        if (s.library < 0)
            continue;
        if (s.library >= LvLibrarian::kStandardCount)
            return Fault(error, "subcategories.tsv: subcategory " + std::to_string(s.id) + " names library " +
                            std::to_string(s.library) + ", not a standard library 0-32");
        // The table gives each library twice, by number and by file name, and the two must agree
        // apart from case. This catches a row whose number was changed without its name, which
        // would put symbols into the wrong file.
        const std::string standard = Stem(LvLibrarian::LibraryName(s.library));
        if (PfTextCodec::CompareNoCase(standard, s.plannerSlb) != 0)
            return Fault(error, "subcategories.tsv: subcategory " + std::to_string(s.id) + " names the file \"" +
                            s.plannerSlb + "\" for library " + std::to_string(s.library) + ", which is \"" +
                            standard + "\"");
    }
    std::vector<const Object*> objects;
    for (const Object& o : tables.objects)
        objects.push_back(&o);
    // Sorting by id makes the order of the symbols, and so their index in the library, independent
    // of the order of rows in the table. The sort works on pointers and leaves the tables as they
    // were.
    std::stable_sort(objects.begin(), objects.end(), [](const Object* a, const Object* b) { return a->id < b->id; });
    for (const Object* o : objects) {
        const Subcategory* subcategory = nullptr;
        for (const Subcategory& s : tables.subcategories)
            if (s.id == o->subcategoryId)
                subcategory = &s;
        if (!subcategory)
            return Fault(error, tables.Where(*o, "SubcategoryID") + "no subcategory " + std::to_string(o->subcategoryId));
        if (subcategory->library < 0)
            continue;
        if (!FindWord(o->drawing))
            return Fault(error, tables.Where(*o, "Drawing") + "no symbol is drawn for \"" + o->drawing + "\"");
        // Written as "not above 0" so that a NaN is refused as well, since it fails every
        // comparison; infinity needs the second test. Fit would otherwise scale the symbol to
        // nothing or to unusable coordinates.
        if (!(o->planWidth > 0) || !std::isfinite(o->planWidth))
            return Fault(error, tables.Where(*o, "PlanWidth") + "a symbol needs a plan width above 0");
        if (o->commonName.empty())
            return Fault(error, tables.Where(*o, "CommonName") + "a symbol needs a name");
        Planned& plan = plans[size_t(subcategory->library)];
        // Names are compared in the form the entries keep, cut and without regard to case, and
        // only within one library. The same name in two libraries is allowed.
        const std::string stored = StoredName(o->commonName);
        for (size_t k = 0; k < plan.names.size(); ++k)
            if (PfTextCodec::CompareNoCase(plan.names[k], stored) == 0)
                return Fault(error, tables.Where(*o, "CommonName") + "object " + std::to_string(plan.objects[k]->id) +
                                " of the same library \"" + LvLibrarian::LibraryName(plan.number) +
                                "\" has that name already");
        plan.objects.push_back(o);
        plan.names.push_back(stored);
    }

    LibraryWriter writer(tables, places, error);
    const fs::path folder(symbolFolder);
    for (const Planned& plan : plans)
        if (!writer.Write(plan, folder / LvLibrarian::LibraryName(plan.number))) {
            // A failure in any library takes back those already written, so the folder does not
            // keep half a set. The places go too, as they would point into removed files, while
            // the error text stays.
            writer.Undo();
            places.clear();
            return false;
        }
    // The user's own library, empty, as a first start makes it.
    if (!writer.Write(Planned{LvLibrarian::kNumberUser, {}, {}}, folder / LvLibrarian::LibraryName(LvLibrarian::kNumberUser))) {
        writer.Undo();
        places.clear();
        return false;
    }
    return true;
}

} // namespace StarterCatalogue
