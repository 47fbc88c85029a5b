// The toolkit on the display for every drawing-window test.
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {
const testing::Environment* const kWx =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_views_gui_tests"));
} // namespace
