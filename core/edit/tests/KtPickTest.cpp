// The pick radius the snaps measure with: the setting, a negative one 0 and
// a huge one cut to what a screen can show.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/edit/KtPick.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtPickTest : public KtUtilTest {};

TEST_F(KtPickTest, OddPickRadiusSettingsAreCut)
{
    const struct {
        std::int32_t setting;
        int radius;
    } rows[] = {
        {7, 7}, {0, 0}, {-7, 0}, {INT32_MIN, 0}, {1 << 16, 1 << 16}, {INT32_MAX, 1 << 16},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        KtIni::SetIndex(kPickRadius, row.setting);
        EXPECT_EQ(KtPickRadius(), row.radius);
    }
}

} // namespace
