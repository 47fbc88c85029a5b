// The planner names its property bar with its own text of string 9394.
#include <gtest/gtest.h>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Property.h"
#include "planner/app/LvPlannerApp.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class LvPlannerPropertyBarTest : public KtUtilTest {};

TEST_F(LvPlannerPropertyBarTest, ThePlannersPropertyBarIsLayerAndProperty)
{
    LvPlannerApp planner;
    KtAppCommands* before = KtSetAppCommands(&planner);
    {
        KtBar_Property bar;
        EXPECT_EQ(bar.GetName(), "Layer and Property");
    }
    KtSetAppCommands(before);
    // The core's own text where no program gives one.
    KtApp core;
    before = KtSetAppCommands(&core);
    {
        KtBar_Property bar;
        EXPECT_EQ(bar.GetName(), "Property");
    }
    KtSetAppCommands(before);
}

} // namespace
