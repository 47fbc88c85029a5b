#pragma once
// Construction guides: infinite helper lines and circles in the drawing's XY
// plane that the user draws against. They are not entities; each drawing
// owns one set, stores it as its guides table record and snaps input points
// to them. Anything given in 3D loses its z.
#include <cstdint>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGePointArray.h"
#include "platform/PfArray.h"

class HvLoad;
class HvSave;

class KtGeGuideLine {
public:
    AcGePoint2d m_point;
    AcGeVector2d m_direction{0.0, 1.0};
};

class KtGeGuideCircle {
public:
    AcGePoint2d m_center;
    double m_radius = 1.0;
};

class KtGeGuideLineArray : public PfArray<KtGeGuideLine> {};
class KtGeGuideCircleArray : public PfArray<KtGeGuideCircle> {};

class KtGeGuides {
public:
    // Kinds of a hit and of a snap.
    static constexpr int kNone = 0;
    static constexpr int kIntersection = 1; // isAutoSnap only
    static constexpr int kLine = 1;         // isHit: a guide line
    static constexpr int kSnapLine = 2;
    static constexpr int kCircle = 3;

    KtGeGuides() = default;
    virtual ~KtGeGuides() = default;

    // Both return whether the set held a guide of that kind before.
    bool AddLine(const AcGePoint3d& point, const AcGeVector3d& direction);
    bool AddCircle(const AcGePoint3d& center, double radius);

    int LineCount() const { return m_lines.GetSize(); }
    int CircleCount() const { return m_circles.GetSize(); }
    // False for an index outside 0 .. count - 1.
    bool Line(int index, AcGePoint2d& point, AcGeVector2d& direction) const;
    bool Line(int index, AcGeLine2d& line) const;
    bool Circle(int index, AcGePoint2d& center, double& radius) const;
    bool Circle(int index, AcGeCircArc2d& circle) const;

    // The first guide line, then the first guide circle, nearer than
    // distance to the point (x and y): kind kLine or kCircle and its index.
    bool isHit(const AcGePoint3d& point, double distance, int& kind, int& index) const;
    // Removes the guide isHit finds; false when nothing is hit.
    bool Delete(const AcGePoint3d& point, double distance);
    bool DeleteAll();
    // The snap kind found (kNone, kIntersection, kSnapLine, kCircle) and its
    // point (z = 0); the line or circle snapped to goes to its out-parameter.
    int isAutoSnap(int unused, const AcGePoint3d& point, double distance, AcGePoint3d& snap, AcGeLine2d& line,
        AcGeCircArc2d& circle);

    // Nothing at all for a set without guides.
    void Save_CAD3D(HvSave& save) const;
    // Appends the guides read to those already here.
    void Load_CAD3D(HvLoad& load);

    const KtGePoint2dArray& Intersections();

private:
    void rebuildIntersections();

    KtGeGuideLineArray m_lines;
    KtGeGuideCircleArray m_circles;
    bool m_stale = false;
    KtGePoint2dArray m_intersections;
};
