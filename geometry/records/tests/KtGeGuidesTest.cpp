// Construction guides: adding, hits, deletion and the snap order
// (intersections, then lines, then circles).
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/records/KtGeGuides.h"

namespace {

// Builds small guide sets and checks what isHit, isAutoSnap, Delete and the index getters report
// about them. The shared helper crosses the line y = 3 with the line x = 2, giving one
// intersection at (2, 3); the z values 9 and 5 it passes must have no effect. Its own expectations
// pin AddLine's result: false for the first line and true for the second, because a line was there
// before. Later tests delete from such a set or add circles to it and ask again.
KtGeGuides crossingAt23()
{
    KtGeGuides g;
    EXPECT_FALSE(g.AddLine(AcGePoint3d(0, 3, 9), AcGeVector3d(1, 0, 5)));
    EXPECT_TRUE(g.AddLine(AcGePoint3d(2, 0, 0), AcGeVector3d(0, 1, 0)));
    return g;
}

TEST(KtGeGuides, CrossingLinesSnapToTheirIntersection)
{
    KtGeGuides g = crossingAt23();
    AcGePoint3d snap;
    AcGeLine2d line;
    AcGeCircArc2d circle;
    // The point lies on the line y = 3 itself and 0.1 from the crossing. The crossing still wins,
    // so the snap order counts and not the smaller distance.
    EXPECT_EQ(g.isAutoSnap(0, AcGePoint3d(2.1, 3.0, 4), 0.5, snap, line, circle), KtGeGuides::kIntersection);
    EXPECT_TRUE(snap.isEqualTo(AcGePoint3d(2, 3, 0)));
    // Deleting one line takes its crossing with it.
    ASSERT_TRUE(g.Delete(AcGePoint3d(2.05, 10, 0), 0.1));
    EXPECT_EQ(g.LineCount(), 1);
    // Delete was asked at (2.05, 10), 0.05 from x = 2 and 7 from y = 3, so only the upright line
    // went. The remaining line is 0.1 from this point.
    EXPECT_EQ(g.isAutoSnap(0, AcGePoint3d(2.1, 3.1, 0), 0.5, snap, line, circle), KtGeGuides::kSnapLine);
    EXPECT_TRUE(snap.isEqualTo(AcGePoint3d(2.1, 3, 0)));
    EXPECT_TRUE(g.Intersections().IsEmpty());
}

TEST(KtGeGuides, SingleLineSnapsToItsFoot)
{
    KtGeGuides g;
    g.AddLine(AcGePoint3d(0, 1, 0), AcGeVector3d(1, 0, 0));
    AcGePoint3d snap;
    AcGeLine2d line;
    AcGeCircArc2d circle;
    EXPECT_EQ(g.isAutoSnap(0, AcGePoint3d(4, 1.2, 0), 0.5, snap, line, circle), KtGeGuides::kSnapLine);
    EXPECT_TRUE(snap.isEqualTo(AcGePoint3d(4, 1, 0)));
    // The line handed out keeps the guide's own point (0, 1), not the foot (4, 1).
    EXPECT_TRUE(line.pointOnLine().isEqualTo(AcGePoint2d(0, 1)));
    // The point is 0.2 from the line: inside a distance of 0.5, outside 0.1.
    EXPECT_EQ(g.isAutoSnap(0, AcGePoint3d(4, 1.2, 0), 0.1, snap, line, circle), KtGeGuides::kNone);
}

TEST(KtGeGuides, CirclesSnapLastAndCrossLines)
{
    KtGeGuides g;
    EXPECT_FALSE(g.AddCircle(AcGePoint3d(0, 0, 5), 2));
    AcGePoint3d snap;
    AcGeLine2d line;
    AcGeCircArc2d circle;
    EXPECT_EQ(g.isAutoSnap(0, AcGePoint3d(0, 2.3, 0), 0.5, snap, line, circle), KtGeGuides::kCircle);
    EXPECT_TRUE(snap.isEqualTo(AcGePoint3d(0, 2, 0)));
    EXPECT_DOUBLE_EQ(circle.radius(), 2.0);
    // The centre is 2 away from the circle itself: no hit there.
    int kind = -1, index = -1;
    EXPECT_FALSE(g.isHit(AcGePoint3d(0, 0, 0), 1.0, kind, index));
    EXPECT_TRUE(g.isHit(AcGePoint3d(2.2, 0, 0), 0.5, kind, index));
    EXPECT_EQ(kind, KtGeGuides::kCircle);
    EXPECT_EQ(index, 0);

    // A line through the centre crosses it twice, the second point first.
    g.AddLine(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
    const KtGePoint2dArray& x = g.Intersections();
    ASSERT_EQ(x.GetSize(), 2);
    EXPECT_NEAR(std::fabs(x[0].x), 2.0, 1e-12);
    EXPECT_NEAR(x[0].x, -x[1].x, 1e-12);
    // The crossing (2, 0) is about 0.14 away, while the line is 0.1 and the circle about 0.10
    // away: the farthest candidate wins by its kind.
    EXPECT_EQ(g.isAutoSnap(0, AcGePoint3d(2.1, 0.1, 0), 0.5, snap, line, circle), KtGeGuides::kIntersection);
    EXPECT_TRUE(snap.isEqualTo(AcGePoint3d(2, 0, 0)));
    // Lines win over circles.
    EXPECT_TRUE(g.isHit(AcGePoint3d(2.1, 0.1, 0), 0.5, kind, index));
    EXPECT_EQ(kind, KtGeGuides::kLine);
}

TEST(KtGeGuides, IndexAccessAndDeleteAll)
{
    KtGeGuides g = crossingAt23();
    g.AddCircle(AcGePoint3d(1, 1, 0), 3);
    AcGePoint2d p;
    AcGeVector2d d;
    EXPECT_TRUE(g.Line(1, p, d));
    EXPECT_TRUE(p.isEqualTo(AcGePoint2d(2, 0)));
    EXPECT_TRUE(d.isEqualTo(AcGeVector2d(0, 1)));
    // The count itself is the first index refused.
    EXPECT_FALSE(g.Line(g.LineCount(), p, d));
    EXPECT_FALSE(g.Line(-1, p, d));
    AcGeLine2d l;
    EXPECT_FALSE(g.Line(2, l));
    double r = 0;
    EXPECT_TRUE(g.Circle(0, p, r));
    EXPECT_DOUBLE_EQ(r, 3.0);
    AcGeCircArc2d c;
    EXPECT_FALSE(g.Circle(1, c));
    int kind = 0, index = 0;
    EXPECT_FALSE(KtGeGuides().isHit(AcGePoint3d::kOrigin, 100, kind, index));
    EXPECT_TRUE(g.DeleteAll());
    EXPECT_EQ(g.LineCount() + g.CircleCount(), 0);
    EXPECT_FALSE(g.Delete(AcGePoint3d::kOrigin, 100));
    AcGePoint3d snap;
    AcGeCircArc2d circle;
    EXPECT_EQ(g.isAutoSnap(0, AcGePoint3d::kOrigin, 100, snap, l, circle), KtGeGuides::kNone);
}

} // namespace
