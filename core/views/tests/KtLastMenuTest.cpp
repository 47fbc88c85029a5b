// The menu of recently defined macros: its place in the menu bar, its items
// and their macro texts, what it refuses, and running an item.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtAppMacroHost.h"
#include "core/util/KtCmdFlags.h"
#include "core/views/KtLastMenu.h"
#include "core/views/tests/KtMenuTestApp.h"

namespace {

// A macro host that hands what it is asked to queue to the test.
class QueueHost : public KtAppMacroHost {
public:
    using Queue = std::function<bool(const std::string& text, uint32_t flags)>;
    // m_queue is declared before m_previous, so the callback is in place before KtSetAppMacroHost
    // makes this object the current host. The call's return value, the host set until then, is
    // kept for the destructor.
    explicit QueueHost(Queue queue) : m_queue(std::move(queue)), m_previous(KtSetAppMacroHost(this)) {}
    // Puts the earlier host back, so hosts must end in the reverse order of their creation.
    ~QueueHost() override { KtSetAppMacroHost(m_previous); }
    // The callback's answer becomes the host's result, true as 1 and false as 0, which lets a test
    // play a host that accepts or one that refuses.
    int SetPending(uint32_t flags, const char* text, const char*) override { return m_queue(text, flags) ? 1 : 0; }
    void RunPending() override {}
    int AutoMacro(uint32_t, int) override { return 1; }
    void Abort(uint32_t) override {}
    bool IsMacroRunning() override { return false; }
    std::string MacroLine() override { return {}; }
    int DocumentMacro(const std::string&, const std::string&) override { return 0; }

private:
    Queue m_queue;
    KtAppMacroHost* m_previous;
};

class KtLastMenuTest : public KtMenuTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the bar. m_out.menu only borrows the bar, which m_bar
        // owns, so both must change together whenever a test swaps bars.
        KtMenuTest::SetUp();
        m_bar = makeBar();
        m_out.menu = m_bar.get();
    }
    void TearDown() override
    {
        // Delete runs while the bar can still be reached through m_out.menu. The borrowed pointer
        // is cleared before m_bar frees the bar, so it never dangles.
        menu.Delete();
        m_out.menu = nullptr;
        m_bar.reset();
        KtMenuTest::TearDown();
    }

    // Each call builds a fresh three-menu bar without a macro popup. A popup put before Help
    // therefore lands at index 2.
    static std::unique_ptr<PfMenu> makeBar()
    {
        auto bar = std::make_unique<PfMenu>(true);
        for (const char* title : {"&File", "&Edit", "&Help"}) {
            auto popup = std::make_unique<PfMenu>();
            popup->Append(MF_STRING, 111, "item");
            bar->AppendPopup(std::move(popup), title);
        }
        return bar;
    }

    // The titles of the bar's menus, "|" between them.
    static std::string titles(const PfMenu& bar)
    {
        std::string all;
        for (int i = 0; i < bar.GetItemCount(); ++i)
            all += (i ? "|" : "") + bar.ItemAt(i)->text;
        return all;
    }

    // The macro popup's items: "id:label" or "-".
    std::string items() const
    {
        std::string all;
        // Second from the end is the macro popup's place only while it is shown: index 2 of four
        // menus. On the plain three-menu bar this would be Edit, giving "111:item". An empty macro
        // popup gives "", not "none".
        const int at = m_bar->GetItemCount() - 2;
        const PfMenu* popup = m_bar->GetSubMenu(at);
        if (!popup)
            return "none";
        for (int i = 0; i < popup->GetItemCount(); ++i) {
            const PfMenu::Item& item = *popup->ItemAt(i);
            all += i ? " " : "";
            all += item.IsSeparator() ? std::string("-") : std::to_string(item.id) + ":" + item.text;
        }
        return all;
    }

    std::string macro(int n, unsigned size = 4096)
    {
        // The buffer starts full of 'x' with no zero of its own, so the returned string ends where
        // GetMacro puts its zero.
        std::vector<char> buffer(size + 1, 'x');
        // Kept for the test to check after the text. Call macro() first, then read m_result, which
        // holds the latest call's answer only.
        m_result = menu.GetMacro(n, buffer.data(), size);
        return buffer.data();
    }

    KtLastMenu menu;
    std::unique_ptr<PfMenu> m_bar;
    int m_result = -1;
};

TEST_F(KtLastMenuTest, InitPutsThePopupBeforeTheLastMenu)
{
    EXPECT_EQ(menu.Init("Macros"), 1);
    EXPECT_TRUE(menu.IsShown());
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|Macros|&Help");
    EXPECT_EQ(items(), "");
    EXPECT_GT(m_out.menuRedraws, 0);
}

TEST_F(KtLastMenuTest, TitleOfSixteenCharactersTheCallersLeftWhole)
{
    char title[] = "Planting Macros 2026"; // 20 characters
    EXPECT_EQ(menu.Init(title), 1);
    // The sixteenth character is the space after "Macros", and it stays in the title.
    EXPECT_EQ(menu.GetTitle(), "Planting Macros ");
    EXPECT_STREQ(title, "Planting Macros 2026");
    // Characters, not bytes: 20 two-byte letters keep 16.
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "ß";
    menu.Init(wide.c_str());
    // Sixteen letters of two bytes each make 32 bytes.
    EXPECT_EQ(menu.GetTitle(), wide.substr(0, 32));
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|" + wide.substr(0, 32) + "|&Help");
}

TEST_F(KtLastMenuTest, InitAgainReplacesTheShownPopup)
{
    menu.Init("First");
    menu.Add("One", "a");
    // No Delete comes between the two calls: the second Init itself drops the old popup, its item
    // and its stored text.
    menu.Init("Second");
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|Second|&Help");
    EXPECT_EQ(menu.GetCount(), 0);
    EXPECT_EQ(menu.GetUsed(), 0);
    EXPECT_EQ(items(), "");
}

TEST_F(KtLastMenuTest, ItemsAndSeparators)
{
    menu.Init("Macros");
    EXPECT_EQ(menu.Add("&Beds", "measure(beds)"), 1);
    EXPECT_EQ(menu.Add("", ""), 1);
    EXPECT_EQ(menu.Add("Mulch\tCtrl+M", "mulch()"), 1);
    // Ids are 1537 plus the item's number, counted from 1. The separator uses up number 2, so the
    // third item gets 1540 and not 1539.
    EXPECT_EQ(items(), "1538:&Beds - 1540:Mulch\tCtrl+M");
    EXPECT_EQ(menu.GetCount(), 3);
    // Each text with its terminating zero.
    EXPECT_EQ(menu.GetUsed(), 14 + 1 + 8);
    EXPECT_EQ(macro(1), "measure(beds)");
    EXPECT_EQ(m_result, 1);
    EXPECT_EQ(macro(3), "mulch()");
    // A separator is a valid item with an empty text, so the result is 1, unlike the 0 that comes
    // with "Undefined".
    EXPECT_EQ(macro(2), "");
    EXPECT_EQ(m_result, 1);
}

TEST_F(KtLastMenuTest, LabelsOfThirtyOneCharacters)
{
    menu.Init("Macros");
    const std::string forty(40, 'L');
    menu.Add(forty.c_str(), "x");
    EXPECT_EQ(menu.GetLabel(1), std::string(31, 'L'));
    std::string accents;
    for (int i = 0; i < 40; ++i)
        accents += "é";
    menu.Add(accents.c_str(), "y");
    // 31 letters of two bytes each: the limit counts characters here too.
    EXPECT_EQ(menu.GetLabel(2), accents.substr(0, 62));
}

TEST_F(KtLastMenuTest, ThirtyTwoItemsAtMost)
{
    menu.Init("Macros");
    int added = 0;
    // Add answers 1 or 0, so the sum counts the accepted items; the last eight of the forty are
    // refused.
    for (int i = 0; i < 40; ++i)
        added += menu.Add(("Item " + std::to_string(i + 1)).c_str(), "m");
    EXPECT_EQ(added, 32);
    EXPECT_EQ(menu.GetCount(), 32);
    const PfMenu& popup = *m_bar->GetSubMenu(2);
    ASSERT_EQ(popup.GetItemCount(), 32);
    // 1537 + 32, the highest id the popup can reach.
    EXPECT_EQ(popup.ItemAt(31)->id, 1569);
    EXPECT_EQ(popup.ItemAt(31)->text, "Item 32");
}

TEST_F(KtLastMenuTest, NothingIsAddedWhileNotShown)
{
    EXPECT_EQ(menu.Add("One", "a"), 0);
    EXPECT_EQ(menu.GetCount(), 0);
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|&Help");
}

TEST_F(KtLastMenuTest, TextsThatDoNotFitAreRefused)
{
    menu.Init("Macros");
    const std::string huge(3000, 'h');
    // 3000 bytes and a zero exceed the 2048 on their own. The refusal must leave count, used bytes
    // and popup as they were.
    EXPECT_EQ(menu.Add("Huge", huge.c_str()), 0);
    EXPECT_EQ(menu.GetCount(), 0);
    EXPECT_EQ(menu.GetUsed(), 0);
    EXPECT_EQ(items(), "");

    // Two texts of 1023 bytes fill the 2048 bytes exactly.
    const std::string half(1023, 'a');
    EXPECT_EQ(menu.Add("A", half.c_str()), 1);
    EXPECT_EQ(menu.Add("B", half.c_str()), 1);
    EXPECT_EQ(menu.GetUsed(), 2048);
    // Even an empty text needs one byte for its zero, so a full store refuses it although only 2
    // of the 32 items are taken.
    EXPECT_EQ(menu.Add("C", ""), 0);
    EXPECT_EQ(menu.GetCount(), 2);
    EXPECT_EQ(macro(2), half);
    EXPECT_EQ(items(), "1538:A 1539:B");
}

TEST_F(KtLastMenuTest, GetMacroWithoutThePopupSaysUndefined)
{
    EXPECT_EQ(macro(1), "Undefined");
    EXPECT_EQ(m_result, 0);
    menu.Init("Macros");
    menu.Add("One", "a");
    EXPECT_EQ(macro(2), "Undefined");
    EXPECT_EQ(m_result, 0);
    // Items are numbered from 1, so 0 is out of range just as 2 is with one item.
    EXPECT_EQ(macro(0), "Undefined");
    menu.Delete();
    EXPECT_EQ(macro(1), "Undefined");
    EXPECT_EQ(m_result, 0);
}

TEST_F(KtLastMenuTest, GetMacroCutsAtACharacterBoundary)
{
    menu.Init("Macros");
    menu.Add("One", "aé€");
    // 3 bytes: "a" and the first byte of "é" would split it.
    EXPECT_EQ(macro(1, 3), "a");
    // "a" and "é" take 3 bytes, and the zero fills the fourth. The whole text needs 1 + 2 + 3
    // bytes and the zero, hence 7 below.
    EXPECT_EQ(macro(1, 4), "aé");
    EXPECT_EQ(macro(1, 7), "aé€");
}

TEST_F(KtLastMenuTest, DeleteTakesThePopupOut)
{
    // With nothing shown, Delete still answers 1, so callers may repeat it freely.
    EXPECT_EQ(menu.Delete(), 1);
    menu.Init("Macros");
    menu.Add("One", "a");
    EXPECT_EQ(menu.Delete(), 1);
    EXPECT_FALSE(menu.IsShown());
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|&Help");
    EXPECT_EQ(menu.Delete(), 1);
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|&Help");
}

TEST_F(KtLastMenuTest, ReplaceMenuPutsTheItemsIntoANewBar)
{
    menu.Init("Macros");
    menu.Add("One", "a");
    menu.Add("", "");
    menu.Add("Three", "c");
    // The frame installs a new bar.
    m_bar = makeBar();
    // The assignment above has already freed the old bar, so m_out.menu must point to the new one
    // before ReplaceMenu uses it.
    m_out.menu = m_bar.get();
    EXPECT_EQ(menu.ReplaceMenu(), 1);
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|Macros|&Help");
    // Ids and labels match those of the first bar, and the separator still holds number 2.
    EXPECT_EQ(items(), "1538:One - 1540:Three");
    // Once is enough.
    EXPECT_EQ(menu.ReplaceMenu(), 1);
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|Macros|&Help");
}

TEST_F(KtLastMenuTest, ReplaceMenuWhenNotShownOnlyRedraws)
{
    // Earlier redraws may have been counted, so the test compares with the count taken here.
    const int redraws = m_out.menuRedraws;
    EXPECT_EQ(menu.ReplaceMenu(), 1);
    EXPECT_EQ(m_out.menuRedraws, redraws + 1);
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|&Help");
}

TEST_F(KtLastMenuTest, WithoutAMenuBarTheItemsWaitForOne)
{
    m_out.menu = nullptr;
    // A missing bar is not a refusal: Init and Add both succeed, and ReplaceMenu shows the popup
    // once a bar exists.
    EXPECT_EQ(menu.Init("Macros"), 1);
    EXPECT_EQ(menu.Add("One", "a"), 1);
    m_out.menu = m_bar.get();
    menu.ReplaceMenu();
    EXPECT_EQ(titles(*m_bar), "&File|&Edit|Macros|&Help");
    EXPECT_EQ(items(), "1538:One");
}

TEST_F(KtLastMenuTest, ExecuteQueuesTheWholeText)
{
    // Declared before the host, whose callback holds a reference to it, so it outlives the host.
    std::vector<std::pair<std::string, uint32_t>> queued;
    QueueHost host([&](const std::string& text, uint32_t flags) {
        queued.emplace_back(text, flags);
        return true;
    });
    menu.Init("Macros");
    const std::string longText = std::string(600, 'z') + "end";
    menu.Add("One", "first()");
    menu.Add("Two", longText.c_str());
    EXPECT_EQ(menu.Execute(2), 1);
    EXPECT_EQ(menu.Execute(1), 1);
    EXPECT_EQ(menu.Execute(3), 0);
    EXPECT_EQ(menu.Execute(0), 0);
    // Numbers 3 and 0 were refused without reaching the host. The two accepted texts stand in the
    // order of the calls, item 2 first.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].first, longText);
    EXPECT_EQ(queued[0].second, 21u);
    EXPECT_EQ(queued[1].first, "first()");
}

TEST_F(KtLastMenuTest, ExecuteRefusedWhileMacrosAreLockedOut)
{
    int calls = 0;
    // The comma expression counts the call, then accepts it.
    QueueHost host([&](const std::string&, uint32_t) { return ++calls, true; });
    menu.Init("Macros");
    menu.Add("One", "a");
    // The item was added before the flag was set, so the lock is tested when Execute runs. The
    // host is not even asked, and clearing the flag makes the same item run again.
    app->appFlags = CAF_NOMACRORUN;
    EXPECT_EQ(menu.Execute(1), 0);
    EXPECT_EQ(calls, 0);
    app->appFlags = 0;
    EXPECT_EQ(menu.Execute(1), 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(KtLastMenuTest, WithoutTheMacroHostExecuteIsRefused)
{
    menu.Init("Macros");
    menu.Add("One", "a");
    EXPECT_EQ(menu.Execute(1), 0);
    // The host refuses.
    QueueHost host([](const std::string&, uint32_t) { return false; });
    // The callback's false becomes 0 from SetPending, and Execute passes the refusal on.
    EXPECT_EQ(menu.Execute(1), 0);
}

} // namespace
