// The toolkit on the display for the tests of what it draws and measures.
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {
const testing::Environment* const kWx =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_views_display_tests"));
} // namespace
