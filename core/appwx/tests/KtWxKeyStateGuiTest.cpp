// The window bridge tells whether a key is held down now from the display
// server's key map, while nothing takes the program's events (run under
// xvfb-run -a).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include "core/appwx/KtAppWx.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

struct KeyCase {
    const char* name; // the X key held
    int virtualKey;
    int otherKey; // a key not held meanwhile
};

TEST(KtWxKeyStateTest, AHeldKeyIsDownAndAReleasedOneIsNot)
{
    ASSERT_NE(wxTheApp, nullptr);
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    KtWxUi ui;
    const KeyCase cases[] = {
        { "Escape", 0x1B, 0x20 },
        { "space", 0x20, 0x1B },
        { "a", 'A', 'B' },
        { "Shift", 0x10, 0x11 },
        { "F5", 0x74, 0x75 },
        { "Left", 0x25, 0x27 },
    };
    for (const KeyCase& c : cases) {
        ASSERT_TRUE(input.KeyDown(c.name)) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] { return ui.IsKeyDown(c.virtualKey); }, 2000)) << c.name << " held";
        EXPECT_FALSE(ui.IsKeyDown(c.otherKey)) << c.name << " held, the other key is not";
        ASSERT_TRUE(input.KeyUp(c.name)) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] { return !ui.IsKeyDown(c.virtualKey); }, 2000)) << c.name << " released";
    }
    EXPECT_FALSE(ui.IsKeyDown(0));
    EXPECT_FALSE(ui.IsKeyDown(-1));
    EXPECT_FALSE(ui.IsKeyDown(0x7FFFFFFF));
}

} // namespace
