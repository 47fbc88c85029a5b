// The main window as the toolkit shows it: its title, the five menus with
// their items and numbers, the four status panes, and the private messages
// reaching the shell.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "proposal/app/CMainFrame.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/ProposalIds.h"
#include "proposal/shell/ProposalMenu.h"
#include "tests/support/platform/PfLibraryCaches.h"

using namespace proposal;


namespace {

// Starts the toolkit once for the whole test program: googletest runs SetUp before the first test
// and TearDown after the last, so the tests share one wxApp and one display connection.
class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Static, because the toolkit receives argc by reference and may keep pointers into argv
        // after SetUp has returned.
        static int argc = 1;
        static char name[] = "proposal_app_tests";
        static char* argv[] = {name, nullptr};
        // Must come before wxEntryStart, which uses an application object already set. The toolkit
        // owns it from here, and wxEntryCleanup deletes it.
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run -a";
        // Called by hand because wxEntry is not used. No main loop runs either, so the tests below
        // pump events themselves with Yield.
        wxTheApp->CallOnInit();
    }
    void TearDown() override { wxEntryCleanup(); }
};
// Initialised before main runs, which registers the environment in time for the first test.
// googletest takes ownership, so it is not deleted here.
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new WxEnvironment);

// Walks the menu and its table rows in step, by position, and calls itself for submenus. The size
// check comes first to keep rows[i++] in range. A fatal failure leaves only the current call, so
// the caller goes on to the next menu.
void expectItems(wxMenu* menu, const std::vector<MenuTree>& rows, const std::string& path)
{
    const wxMenuItemList& items = menu->GetMenuItems();
    ASSERT_EQ(items.size(), rows.size()) << path;
    size_t i = 0;
    for (wxMenuItem* item : items) {
        const MenuTree& row = rows[i++];
        SCOPED_TRACE(path + ">" + row.text);
        switch (row.kind) {
        case eMenuKind::Separator: EXPECT_TRUE(item->IsSeparator()); break;
        case eMenuKind::Popup:
            ASSERT_TRUE(item->IsSubMenu());
            EXPECT_EQ(item->GetItemLabel().ToStdString(wxConvUTF8), row.text);
            expectItems(item->GetSubMenu(), row.children, path + ">" + row.text);
            break;
        default:
            EXPECT_EQ(item->GetItemLabel().ToStdString(wxConvUTF8), row.text);
            // The toolkit's id is compared with the mapped number, not with the table's own.
            EXPECT_EQ(item->GetId(), WxMenuId(row.id));
            EXPECT_EQ(item->GetHelp().ToStdString(wxConvUTF8), CommandPrompt(row.id));
            break;
        }
    }
}

TEST(MainFrame, ShowsTitleMenusAndPanes)
{
    CProposalCore core;
    auto* frame = new CMainFrame(&core);
    ASSERT_TRUE(frame->OnCreate());
    frame->Show(true);
    wxTheApp->Yield(true);
    EXPECT_EQ(frame->GetTitle().ToStdString(wxConvUTF8), "Verdigo Proposal");

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const std::vector<MenuTree> tree = MainMenuTree();
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const char* names[] = {"&File", "&Tools", "Reports", "&Window", "&Help"};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(bar->GetMenuLabel(i).ToStdString(wxConvUTF8), names[i]);
        expectItems(bar->GetMenu(i), tree[i].children, names[i]);
    }
    // A few items by number, from the menu table's own texts.
    EXPECT_EQ(bar->GetLabel(kCmdNew).ToStdString(wxConvUTF8), "&New...");
    EXPECT_EQ(bar->GetLabel(kCmdBackup).ToStdString(wxConvUTF8), "&Backup Database...");
    EXPECT_EQ(bar->GetLabel(kCmdAbout).ToStdString(wxConvUTF8), "&About Verdigo Proposal...");

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetStatusText(0).ToStdString(wxConvUTF8), "Ready");
    // The lock keys' state belongs to the display, so an empty pane passes as well as its word:
    // field 2 may show "" or "NUM". The empty first entry keeps want aligned with the field
    // numbers.
    for (int field = 1; field < 4; ++field) {
        const std::string t = status->GetStatusText(field).ToStdString(wxConvUTF8);
        const char* want[] = {"", "CAP", "NUM", "SCRL"};
        EXPECT_TRUE(t.empty() || t == want[field]) << field << ": " << t;
    }
    // Destroy only queues a top-level window for deletion. The yield gives the toolkit a turn to
    // carry it out while core, whose address the frame was given, still exists.
    frame->Destroy();
    wxTheApp->Yield(true);
}

TEST(MainFrame, TitleShowsTheActiveProposalWindow)
{
    CProposalCore core;
    auto* frame = new CMainFrame(&core);
    ASSERT_TRUE(frame->OnCreate());
    frame->Show(true);
    // Handling one event can queue another or leave work for idle time, so several rounds of both
    // run before a title is read.
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
    };
    settle();
    EXPECT_EQ(frame->GetTitle().ToStdString(wxConvUTF8), "Verdigo Proposal");
    auto* deck = new wxMDIChildFrame(frame, wxID_ANY, "Proposal - Deck");
    deck->Show();
    deck->Activate();
    settle();
    EXPECT_EQ(frame->GetTitle().ToStdString(wxConvUTF8), "Verdigo Proposal - Proposal - Deck");
    auto* plants = new wxMDIChildFrame(frame, wxID_ANY, "Plants - Deck");
    plants->Show();
    plants->Activate();
    settle();
    EXPECT_EQ(frame->GetTitle().ToStdString(wxConvUTF8), "Verdigo Proposal - Plants - Deck");
    // Going back to the older window shows that the title follows activation, not the order of
    // creation.
    deck->Activate();
    settle();
    EXPECT_EQ(frame->GetTitle().ToStdString(wxConvUTF8), "Verdigo Proposal - Proposal - Deck");
    // With the active window gone the title must pass to the one left, and after the last one to
    // the bare program title.
    deck->Destroy();
    settle();
    EXPECT_EQ(frame->GetTitle().ToStdString(wxConvUTF8), "Verdigo Proposal - Plants - Deck");
    plants->Destroy();
    settle();
    EXPECT_EQ(frame->GetTitle().ToStdString(wxConvUTF8), "Verdigo Proposal");
    frame->Destroy();
    wxTheApp->Yield(true);
}

TEST(MainFrame, PrivateMessagesReachTheShell)
{
    CProposalCore core;
    auto* frame = new CMainFrame(&core);
    ASSERT_TRUE(frame->OnCreate());
    // Passed below by address as an integer, so it has to outlive the calls.
    CQBCustomer customer;
    // The accounting link is not connected: the link's own answers.
    EXPECT_EQ(frame->SendPrivateMessage(kMsgUpdateCustomer, 0, reinterpret_cast<intptr_t>(&customer)), 0);
    EXPECT_EQ(frame->SendPrivateMessage(kMsgAddCustomer, 0, reinterpret_cast<intptr_t>(&customer)), 0);
    // Both parameters of this message carry text pointers, and its answer here is -1 where the two
    // before give 0.
    const char* id = "1";
    EXPECT_EQ(frame->SendPrivateMessage(kMsgCustomerIsCurrent, reinterpret_cast<uintptr_t>(id),
                                        reinterpret_cast<intptr_t>("71")),
              -1);
    EXPECT_EQ(frame->SendPrivateMessage(kMsgCloseDatabases, 0, 0), 0);
    // Read from core itself, to check the shell's state as well as the message's return value.
    EXPECT_FALSE(core.m_QuoteConnection.IsOpen());
    frame->Destroy();
    wxTheApp->Yield(true);
}

} // namespace
