// Copying an entity moved by a matrix into where the drawing adds: the main
// list, or the group being filled; the entity copied stays as it was.
#include <gtest/gtest.h>

#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/landscape/CAD_EntCopyTransformed.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeMatrix.h"

namespace {

using CAD_EntCopyTransformedTest = LvDwgTest;

// The same line is copied twice, first with no group open and then into an open one, to show that
// the place depends on the drawing's state and not on the call.
TEST_F(CAD_EntCopyTransformedTest, ACopyMovedByTheMatrixJoinsTheOpenGroup)
{
    KtDwgAddDrawing adding(*dwg);
    auto* line = Add(new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(4, 6, 0)));
    KtGeMatrix3d shift;
    // (1, 2) becomes (11, 22) and (4, 6) becomes (14, 26).
    shift.setToTranslation(AcGeVector3d(10, 20, 0));

    KtDbEntity* copy = nullptr;
    ASSERT_EQ(CAD_EntCopyTransformed(&adding, line, shift, &copy), KT_STATUS_OK);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, line);
    auto* moved = dynamic_cast<KtDbLine*>(copy);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->startPoint(), KtGePoint3d(11, 22, 0));
    EXPECT_EQ(moved->endPoint(), KtGePoint3d(14, 26, 0));
    EXPECT_EQ(line->startPoint(), KtGePoint3d(1, 2, 0));
    // With no group open the copy is the last entity of the main list.
    EXPECT_EQ(dwg->GetListMain()->Tail(), copy);

    KtDbGroup* group = nullptr;
    ASSERT_EQ(CAD_EntBeginGroup(&adding, &group), KT_STATUS_OK);
    // A default matrix moves nothing, so this copy keeps the start point (1, 2).
    ASSERT_EQ(CAD_EntCopyTransformed(&adding, line, KtGeMatrix3d(), &copy), KT_STATUS_OK);
    ASSERT_EQ(CAD_EntEndGroup(&adding), KT_STATUS_OK);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetEntList()->Head(), copy);
    EXPECT_EQ(static_cast<KtDbLine*>(copy)->startPoint(), KtGePoint3d(1, 2, 0));

    // copy still points to the last copy here, so the null below shows that a refused call clears
    // it.
    EXPECT_NE(CAD_EntCopyTransformed(&adding, nullptr, shift, &copy), KT_STATUS_OK);
    EXPECT_EQ(copy, nullptr);
}

} // namespace
