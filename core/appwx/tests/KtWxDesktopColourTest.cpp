// The window bridge gives the desktop's window colour as the toolkit has it
// (the toolkit on a display, no person's input).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/settings.h>

#include <cstdint>

#include "core/appwx/KtAppWx.h"

namespace {

TEST(KtWxDesktopColourTest, TheDesktopWindowColourIsTheToolkitsWindowColour)
{
    ASSERT_NE(wxTheApp, nullptr);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    KtWxUi ui;
    const uint32_t rgb = ui.DesktopWindowColor();
    EXPECT_EQ(rgb & 0xFF, window.Red());
    EXPECT_EQ(rgb >> 8 & 0xFF, window.Green());
    EXPECT_EQ(rgb >> 16 & 0xFF, window.Blue());
}

} // namespace
