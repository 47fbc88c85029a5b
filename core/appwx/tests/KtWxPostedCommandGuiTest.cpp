// The toolkit's own menu events, whose integer holds their item's check
// state, arrive at the frame with no posted command's code: a person clicks
// a check item of the frame's menu (run under xvfb-run -a).
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <cstdint>
#include <vector>

#include "core/appwx/KtAppWx.h"
#include "core/appwx/tests/KtWxPostedCommandFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

// The middle of a toolkit widget on the screen, once it is shown there.
bool ScreenMiddle(GtkWidget* widget, int& x, int& y)
{
    if (!widget || !gtk_widget_get_mapped(widget))
        return false;
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    int left = 0, top = 0;
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window || area.width <= 0 || area.height <= 0)
        return false;
    gdk_window_get_origin(window, &left, &top);
    x = left + area.x + area.width / 2;
    y = top + area.y + area.height / 2;
    return true;
}

class KtWxPostedCommandTest : public KtWxPostedCommandFixture {
protected:
    void SetUp() override
    {
        KtWxPostedCommandFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_frame->Show();
        wxTheApp->Yield();
    }
    void AddToFrame() override
    {
        auto* menu = new wxMenu;
        menu->AppendCheckItem(kChecked, "Checked");
        auto* bar = new wxMenuBar;
        bar->Append(menu, "Options");
        m_frame->SetMenuBar(bar);
        m_menu = menu;
    }

    static constexpr int kChecked = 115;
    wxMenu* m_menu = nullptr;
};

TEST_F(KtWxPostedCommandTest, AMenuItemsCheckStateIsNoCode)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    ASSERT_TRUE(input.WaitFor([&] { return m_frame->IsShownOnScreen(); })) << "the frame is shown";
    // The unchecked item becomes checked by the click: its event then holds
    // the check state 1, which must not be read as a code.
    ASSERT_FALSE(m_menu->IsChecked(kChecked));
    int x = 0, y = 0;
    ASSERT_TRUE(input.WaitFor([&] { return ScreenMiddle(m_menu->m_owner, x, y); })) << "the menu bar shows Options";
    ASSERT_TRUE(input.Click(input.Root(), x, y)) << input.Error();
    wxMenuItem* item = m_menu->FindItem(kChecked);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(input.WaitFor([&] { return ScreenMiddle(item->GetMenuItem(), x, y); })) << "the Options menu opens";
    input.KeepScreenshot(input.Root(), "posted-command-checked-item.png");
    ASSERT_TRUE(input.Click(input.Root(), x, y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !m_arrived.empty(); })) << "the click chose the item";
    Deliver();
    ASSERT_EQ(m_arrived.size(), 1u);
    EXPECT_EQ(m_arrived[0].id, kChecked);
    EXPECT_EQ(m_arrived[0].code, 0);
    EXPECT_TRUE(m_menu->IsChecked(kChecked)) << "the click checked the item";
}

} // namespace
