// The wx menu bars made from the menu records, on the display: the popups
// with their command texts, in a frame; by real keys, GTK's mnemonic
// matching on a popup with two rows of one mnemonic steps through them as
// the owner-drawn items' FindKeyboardShortcut does.
#include <gtest/gtest.h>

#include <memory>

#include <wx/frame.h>
#include <wx/menu.h>

#include "core/views/CAD_Mnu.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMenuWx.h"
#include "core/views/KtODMenuItemArray.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

struct MenuDeleter {
    void operator()(PfMenu* menu) const { CAD_MnuDestroy(menu); }
};
using MenuPtr = std::unique_ptr<PfMenu, MenuDeleter>;

class KtMenuWxGuiTest : public KtMenuTest {
protected:
    void SetUp() override
    {
        KtMenuTest::SetUp();
        app->texts[{110, 1}] = "&File";
        app->texts[{400, 1}] = "&Help";
    }
};

TEST_F(KtMenuWxGuiTest, TheBaseMenuInAFrame)
{
    const MenuPtr record(KtTheMenu().Load(kMenuKindBase));
    ASSERT_TRUE(record);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Menus");
    frame->SetMenuBar(KtWxMenuBarOf(record.get()));
    frame->Show();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabelText(1), "Help");

    // The core's menu texts, without the shortcut after the tab.
    wxMenu* file = bar->GetMenu(0);
    ASSERT_NE(file->FindItem(111), nullptr);
    EXPECT_EQ(file->FindItem(111)->GetItemLabel(), "&New...");
    EXPECT_EQ(file->FindItem(112)->GetItemLabelText(), "Open...");
    EXPECT_EQ(file->FindItem(119)->GetItemLabel(), "E&xit");
    EXPECT_EQ(file->FindItem(127), nullptr);
    // 111 112 - 376 375 - 119: no row for a recent slot that holds no file.
    EXPECT_EQ(file->FindItem(123), nullptr);
    ASSERT_EQ(file->GetMenuItemCount(), 7u);
    EXPECT_TRUE(file->FindItemByPosition(2)->IsSeparator());
    EXPECT_TRUE(file->FindItemByPosition(5)->IsSeparator());
    EXPECT_EQ(file->FindItemByPosition(6)->GetId(), 119);
    // Help's 604 has no text yet: its id stands for it.
    wxMenu* help = bar->GetMenu(1);
    ASSERT_NE(help->FindItem(604), nullptr);
    EXPECT_EQ(help->FindItem(604)->GetItemLabel(), "604");
    frame->Destroy();
}

TEST_F(KtMenuWxGuiTest, BarSeparatorsAndBarCommands)
{
    PfMenu record(true);
    auto file = std::make_unique<PfMenu>();
    file->Append(MF_STRING, 111, "&New...\tCtrl+N");
    file->Append(MF_GRAYED, 112, "&Open");
    file->Append(MF_STRING, 113, "Salt && Pepper");
    auto recent = std::make_unique<PfMenu>();
    recent->Append(MF_STRING, 123, "&1 a.cad");
    file->AppendPopup(std::move(recent), "&Recent");
    record.AppendPopup(std::move(file), "&File");
    record.Append(MF_SEPARATOR, 0, {});
    record.Append(MF_STRING, 120, "&Contents");

    std::unique_ptr<wxMenuBar> bar(KtWxMenuBarOf(&record));
    ASSERT_TRUE(bar);
    // The separator marks merge groups only; the command gets a menu of its own.
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(1), "&Contents");
    ASSERT_NE(bar->GetMenu(1)->FindItem(120), nullptr);

    wxMenu* menu = bar->GetMenu(0);
    EXPECT_FALSE(menu->FindItem(112)->IsEnabled());
    EXPECT_TRUE(menu->FindItem(111)->IsEnabled());
    EXPECT_EQ(menu->FindItem(113)->GetItemLabelText(), "Salt & Pepper");
    wxMenuItem* sub = menu->FindItemByPosition(3);
    ASSERT_TRUE(sub->IsSubMenu());
    EXPECT_EQ(sub->GetItemLabel(), "&Recent");
    EXPECT_NE(sub->GetSubMenu()->FindItem(123), nullptr);
    EXPECT_EQ(KtWxMenuBarOf(nullptr), nullptr);
    EXPECT_EQ(KtWxMenuOf(nullptr), nullptr);
}

TEST_F(KtMenuWxGuiTest, TheInPlaceContainerMenu)
{
    const MenuPtr record(KtTheMenu().Load(kMenuKindOleIPCntr));
    ASSERT_TRUE(record);
    std::unique_ptr<wxMenuBar> bar(KtWxMenuBarOf(record.get()));
    // File and Window; the two separators between them are not shown.
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_NE(bar->GetMenu(1)->FindItem(384), nullptr);
}

TEST_F(KtMenuWxGuiTest, MnemonicKeysStepThroughTheRowsOfOneLetterAsTheItemsSay)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    PfMenu record(true);
    auto file = std::make_unique<PfMenu>();
    file->Append(MF_STRING, 111, "&New");
    file->Append(MF_STRING, 112, "&Open");
    file->Append(MF_SEPARATOR, 0, {});
    file->Append(MF_STRING, 113, "&Other\tCtrl+T");
    file->Append(MF_STRING, 119, "E&xit");
    record.AppendPopup(std::move(file), "&File");
    KtODMenuItemArray items;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Menu mnemonics");
    frame->SetMenuBar(KtWxMenuBarOf(&record, &items));
    int highlighted = 0, chosen = 0;
    frame->Bind(wxEVT_MENU_HIGHLIGHT, [&](wxMenuEvent& event) { highlighted = event.GetId(); });
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { chosen = event.GetId(); });
    frame->SetSize(400, 300);
    frame->Show();
    const PfXWindow window = input.WaitForWindow("Menu mnemonics");
    ASSERT_NE(window, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(window)) << input.Error();
    wxMenu* popup = frame->GetMenuBar()->GetMenu(0);

    ASSERT_TRUE(input.Key("Alt+f")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return highlighted != 0; }, 10000)) << "the File menu did not open";
    // Each press of o: the row the items pick, and the one GTK selects.
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        long result = 0;
        ASSERT_TRUE(items.FindKeyboardShortcut('o', 0, popup, result));
        ASSERT_EQ(result >> 16, 3) << "two rows of o: selected, not run";
        const int position = int(result & 0xFFFF);
        const int id = popup->FindItemByPosition(size_t(position))->GetId();
        highlighted = 0;
        ASSERT_TRUE(input.Key("o")) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] { return highlighted == id; }, 10000))
            << "GTK selected " << highlighted << ", the items " << id;
        EXPECT_EQ(chosen, 0);
    }
    // One row of x: run at once.
    long result = 0;
    ASSERT_TRUE(items.FindKeyboardShortcut('x', 0, popup, result));
    EXPECT_EQ(result, 0x20000 + 4);
    ASSERT_TRUE(input.Key("x")) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return chosen == 119; }, 10000)) << "x ran " << chosen;
    frame->Destroy();
    PfWxPump(5);
}

} // namespace
