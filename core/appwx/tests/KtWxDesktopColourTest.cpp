// The window bridge gives the desktop's window colour as the toolkit has it
// (the toolkit on a display, no person's input).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <cstdint>

#include "core/appwx/KtAppWx.h"
#include "core/util/KtSysColors.h"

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

uint32_t ThemeColour(int index)
{
    const wxColour c = wxSystemSettings::GetColour(static_cast<wxSystemColour>(index));
    return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
}

TEST(KtWxDesktopColourTest, SettingTheMainFrameFillsTheSystemColoursFromTheTheme)
{
    ASSERT_NE(wxTheApp, nullptr);
    KtResetSysColors();
    // The theme differs from the classic colours somewhere, or the test
    // would prove nothing.
    int differing = 0;
    for (int index = 0; index < kSysColorCount; ++index)
        differing += KtGetSysColor(index) != ThemeColour(index) ? 1 : 0;
    ASSERT_GT(differing, 0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "colours");
    KtWxUi ui;
    ui.SetFrame(frame);
    for (int index = 0; index < kSysColorCount; ++index)
        EXPECT_EQ(KtGetSysColor(index), ThemeColour(index)) << index;
    ui.SetFrame(nullptr);
    frame->Destroy();
    KtResetSysColors();
}

} // namespace
