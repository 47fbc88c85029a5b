#pragma once
// Where the irrigation layout puts its sprinkler heads over a closed area:
// one head at each corner spraying the corner's interior angle, half circles
// along the edges, full circles inside in shrinking rings or, for awkward
// shapes, on a grid. Headless: the dialog turns the heads into symbol
// inserts. Lengths are inches, angles radians.
#include <cstddef>
#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"

struct LvIrrigationHead {
    enum class Kind { Corner, Edge, Interior };
    Kind kind = Kind::Interior;
    KtGePoint2d position;
    // The direction of the corner's next edge or of the segment the head
    // lies on; the ring and grid points have none (0).
    double rotation = 0.0;
    // The arc it sprays: the corner's interior angle, a half turn along the
    // edges, a full turn inside.
    double arc = 0.0;
};

class LvIrrigationLayout {
public:
    // A layout of more heads than this is refused before any head is placed.
    static constexpr size_t kMaxHeads = 100000;
    // The overlap percentage the dialog accepts.
    static constexpr int kMinOverlap = 0;
    static constexpr int kMaxOverlap = 50;
    // The leftover at the start of a segment that moves its first head to
    // the spacing: a foot more than the spacing.
    static constexpr double kLeftoverSlack = 12.0;

    enum class Result {
        Ok,
        TooManyHeads,  // more than kMaxHeads
        BadInput,      // spacing not above zero, not finite, or fewer than 3 points
    };

    // radius: the spray radius; overlap: the percentage, 0 to 50.
    LvIrrigationLayout(double radius, int overlap);

    double Radius() const { return m_radius; }
    // The head diameter shortened by the overlap: 2r - 2r * overlap / 100.
    double Spacing() const { return m_spacing; }

    // The distances from a segment's start where heads go along it; empty
    // when the segment is too short. A segment needing more than kMaxHeads
    // gives kMaxHeads + 1 entries at most (the caller refuses it).
    static std::vector<double> SegmentDistances(double length, double spacing);

    // Every head over the closed boundary (vertex positions only), walked
    // counter-clockwise: forward when clockwise is false, backward when true.
    Result LayoutHeads(const std::vector<KtGePoint2d>& boundary, bool clockwise);
    const std::vector<LvIrrigationHead>& Heads() const { return m_heads; }

    // The next ring inside points: 0 nothing, 1 single points only, 2 two
    // heads on a line, 3 a ring (closed when ringClosed is set).
    int NextRing(const std::vector<KtGePoint2d>& points, bool closed, std::vector<KtGePoint2d>& ring,
        bool& ringClosed);
    // The grid points s apart inside the polygon, at least s / 2 from every
    // edge, aligned with its longest edge; always 1.
    int GridFill(const std::vector<KtGePoint2d>& points, std::vector<KtGePoint2d>& out);

private:
    void FillRings(const std::vector<KtGePoint2d>& points, bool closed, int depth);
    void AlongSegment(const KtGePoint2d& from, const KtGePoint2d& to, LvIrrigationHead::Kind kind, double arc);
    void Place(LvIrrigationHead::Kind kind, const KtGePoint2d& at, double rotation, double arc);
    bool Full() const { return m_tooMany || m_heads.size() > kMaxHeads; }

    double m_radius = 0.0;
    double m_spacing = 0.0;
    std::vector<LvIrrigationHead> m_heads;
    // Set once the layout is known to need more than kMaxHeads.
    bool m_tooMany = false;
};
