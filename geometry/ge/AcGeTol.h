#pragma once
// The tolerance of the platform geometry layer: how close two points or two
// directions must be to count as equal.

// The two defaults, chosen once for the whole suite.
//
// Point tolerance 1e-10 inch. Garden drawings keep their coordinates below
// about 1e4 inches, where a double resolves about 2e-12, so the tolerance and
// the on-edge tolerances derived from it (a half, an eighth) stay above
// rounding noise. It also sits well below every fixed threshold of the
// drawing core, so that what the point tests call one point is one point
// there too: the fixed 1e-6 of point ==, box emptiness and the arc
// thresholds; the 1.5e-9 per coordinate under which the polygon clipper
// merges points; the 6e-5 (the root of 3.6e-9) within which segment ends
// snap. The doubled area 3e-8 below which a loop is degenerate is far above
// the square of the tolerance, so a loop's own area decides, never rounding.
//
// Vector tolerance 1e-12: directions are compared as unit vectors (the sine
// of the angle between them, the difference of lengths), where rounding of
// normalised doubles is about 1e-16; 1e-12 accepts that noise and nothing
// that a user could draw on purpose.
inline constexpr double kAcGeDefaultEqualPoint = 1e-10;
inline constexpr double kAcGeDefaultEqualVector = 1e-12;

class AcGeTol {
public:
    constexpr AcGeTol() = default;
    constexpr AcGeTol(double equalPoint, double equalVector)
        : m_equalPoint(equalPoint), m_equalVector(equalVector) {}

    constexpr double equalPoint() const { return m_equalPoint; }
    constexpr double equalVector() const { return m_equalVector; }
    void setEqualPoint(double value) { m_equalPoint = value; }
    void setEqualVector(double value) { m_equalVector = value; }

private:
    double m_equalPoint = kAcGeDefaultEqualPoint;
    double m_equalVector = kAcGeDefaultEqualVector;
};

// tol for figures whose coordinates reach magnitude, with directions taken
// from differences of points about length apart (0: no such directions).
// Within the range of garden drawings (coordinates below about 1e4 inches)
// it is tol itself. Beyond it, rounding alone moves a computed point farther
// than the point tolerance, so that grows to 32 units in the last place of
// the coordinates, and the vector tolerance to the angle that such a point
// error makes over length. Site plans in survey coordinates (1e6 to 1e8
// inches from the origin) then meet, touch and line up as they do near it.
AcGeTol acGeTolAtMagnitude(const AcGeTol& tol, double magnitude, double length = 0.0);

// The tolerance the layer uses where a caller passes none.
struct AcGeContext {
    static AcGeTol gTol;
};
