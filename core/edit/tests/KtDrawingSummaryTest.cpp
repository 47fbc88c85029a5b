// The drawing summary's counts: entities counted by the kind of their
// entity type (arcs and circles are one kind), named from the entity-class
// table, the total of the kinds and the symbol definitions; a selection
// counts only its entities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/edit/KtDrawingSummary.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

class KtDrawingSummaryTest : public KtEditDrawingTest {};

struct Expected {
    int32_t kind;
    const char* name;
    int64_t count;
};

void ExpectKinds(const KtDrawingSummary& summary, const std::vector<Expected>& expected)
{
    ASSERT_EQ(summary.kinds.size(), expected.size());
    int64_t total = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(summary.kinds[i].kind, expected[i].kind) << i;
        EXPECT_EQ(summary.kinds[i].name, expected[i].name) << i;
        EXPECT_EQ(summary.kinds[i].count, expected[i].count) << i;
        total += expected[i].count;
    }
    EXPECT_EQ(summary.total, total);
}

TEST_F(KtDrawingSummaryTest, EntitiesCountByTheKindOfTheirType)
{
    for (int i = 0; i < 3; ++i)
        Line(0, i, 10, i);
    Add(new KtDbCircle(KtGePoint3d(5, 5, 0), 2));
    Add(new KtDbCircle(KtGePoint3d(15, 5, 0), 1));
    Add(new KtDbArc(KtGePoint3d(5, 5, 0), 3, KtGeAngle(0.0), KtGeAngle(1.0)));
    const KtDrawingSummary summary = KtSummarizeDrawing(dwg.get());
    // Lines are kind 1; arcs and circles share kind 2.
    ExpectKinds(summary, {{1, "Line", 3}, {2, "Arc/Circle", 3}});
    EXPECT_EQ(summary.symbolDefinitions, 0);
}

TEST_F(KtDrawingSummaryTest, AnEmptyDrawingAndNoDrawingCountNothing)
{
    const KtDrawingSummary empty = KtSummarizeDrawing(dwg.get());
    EXPECT_TRUE(empty.kinds.empty());
    EXPECT_EQ(empty.total, 0);
    const KtDrawingSummary none = KtSummarizeDrawing(nullptr);
    EXPECT_TRUE(none.kinds.empty());
    EXPECT_EQ(none.total, 0);
}

TEST_F(KtDrawingSummaryTest, ASelectionCountsOnlyItsEntities)
{
    KtDbLine* line = Line(0, 0, 10, 0);
    Line(0, 1, 10, 1);
    KtDbCircle* circle = Add(new KtDbCircle(KtGePoint3d(5, 5, 0), 2));
    const KtDrawingSummary summary = KtSummarizeEntities({circle, line, nullptr});
    ExpectKinds(summary, {{1, "Line", 1}, {2, "Arc/Circle", 1}});
}

} // namespace
