// The dialog base's item calls reach the controls of the open dialog by id
// (texts cut at a character to their limit, blanks as no text, enabling,
// ticks, the caption, an error told with the focus put on its control), a
// class dialog runs through an installed player without a window, and a
// pasted text is cut to the room a field has left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"
#include "core/dialogs/tests/DlgTestSupport.h"
#include "tests/support/dialogs/KtDlgFake.h"

namespace {

using dlg_fake::Control;
using dlg_fake::FakeDialogs;
using dlg_fake::Kind;

// Runs small dialogs against a fake player that holds controls by template id instead of showing
// windows. A test stores its steps in the fake's user callback and calls DoModal, which runs them
// while the dialog is open; what must hold after closing is checked once DoModal has returned. Id
// 4711 is in no layout and stands for a missing control. The paste table needs no dialog at all,
// and the list tool bar test collects its results in globals that two free functions write.
constexpr int kItemsTemplate = 940;
constexpr int kEdit = 1500;
constexpr int kList = 1800;
constexpr int kBox = 1600;
constexpr int kLabel = 1400;

Control Made(Kind kind)
{
    Control control;
    control.kind = kind;
    return control;
}

// A dialog that counts its initialisation and its end, and may end itself
// as it opens.
class ItemsDlg : public KtDlg {
public:
    ItemsDlg() : KtDlg(kItemsTemplate, nullptr) {}
    bool OnInitDialog() override
    {
        KtDlg::OnInitDialog();
        ++inits;
        if (okAtOnce)
            OnOK();
        return true;
    }
    void OnDestroy() override { ++destroys; }
    int inits = 0;
    int destroys = 0;
    bool okAtOnce = false;
};

class KtDlgItems : public DlgTest {
protected:
    void SetUp() override
    {
        DlgTest::SetUp();
        fake = std::make_unique<FakeDialogs>();
        fake->Layout(kItemsTemplate, {{kEdit, Made(Kind::Edit)}, {kList, Made(Kind::List)}, {kBox, Made(Kind::Check)},
                                         {kLabel, Made(Kind::Static)}, {kDlgIdOk, Made(Kind::Button)},
                                         {kDlgIdCancel, Made(Kind::Button)}});
    }
    void TearDown() override
    {
        fake.reset();
        DlgTest::TearDown();
    }
    // Runs the dialog with what the user does.
    int Play(ItemsDlg& dialog, std::function<void(FakeDialogs&, ItemsDlg&)> user)
    {
        // The callback stays in the fake after DoModal returns and holds the dialog by reference,
        // so a new one has to be stored before another dialog is opened.
        fake->user = [&dialog, user](FakeDialogs& f, KtDlg&) { user(f, dialog); };
        return dialog.DoModal();
    }
    std::unique_ptr<FakeDialogs> fake;
};

TEST_F(KtDlgItems, TextsAreCutAtACharacterToTheirLimitAndBlanksAreNoText)
{
    ItemsDlg dialog;
    Play(dialog, [](FakeDialogs& f, ItemsDlg& d) {
        // The letters C3 A9, t, C3 A9 and the blank make four characters in 2+1+2+1 = 6 bytes; a
        // cut after four bytes would leave half of the second accented letter.
        d.SetText(kEdit, "\xC3\xA9t\xC3\xA9 garden", 4);
        EXPECT_EQ(f.Find(kEdit)->text, "\xC3\xA9t\xC3\xA9 ") << "four characters, six bytes";
        EXPECT_EQ(f.Find(kEdit)->limit, 4);
        EXPECT_EQ(d.GetText(kEdit), "\xC3\xA9t\xC3\xA9 ");
        d.SetText(kEdit, "no limit given keeps the field's limit");
        EXPECT_EQ(d.GetText(kEdit), "no l");
        // The limit of 4 set above still holds, and the longest case, a blank with tab, return and
        // line feed, just fits it. The no-break space C2 A0 counts as text, unlike the ASCII
        // blanks.
        const struct {
            const char* text;
            bool empty;
        } cases[] = {{"", true}, {" ", true}, {" \t\r\n", true}, {" a ", false}, {"\xC2\xA0", false}};
        for (const auto& c : cases) {
            f.Type(kEdit, c.text);
            EXPECT_EQ(d.IsEmpty(kEdit), c.empty) << '"' << c.text << '"';
        }
        EXPECT_TRUE(d.IsEmpty(4711)) << "no such control";
        EXPECT_EQ(d.GetText(4711), "");
        d.SetCaption("Items");
        EXPECT_EQ(f.Caption(), "Items");
    });
}

TEST_F(KtDlgItems, EnablingAndTicksReachTheirControls)
{
    ItemsDlg dialog;
    Play(dialog, [](FakeDialogs& f, ItemsDlg& d) {
        d.Disable(kList);
        EXPECT_FALSE(f.Find(kList)->enabled);
        EXPECT_FALSE(d.IsEnabled(kList));
        d.Enable(kList);
        EXPECT_TRUE(f.Find(kList)->enabled);
        d.Enable(kLabel, false);
        EXPECT_FALSE(f.Find(kLabel)->enabled);
        d.Enable(kLabel, true);
        EXPECT_TRUE(d.IsEnabled(kLabel));
        EXPECT_FALSE(d.IsEnabled(4711));
        d.SetCheckBox(kBox, true);
        EXPECT_TRUE(f.Find(kBox)->checked);
        EXPECT_TRUE(d.GetCheckBox(kBox));
        // The click turns the tick off, so the stored state and the fallback of true now differ
        // and show which one was returned.
        EXPECT_TRUE(f.Click(kBox));
        EXPECT_FALSE(d.GetCheckBox(kBox, true)) << "the tick, not the answer for a missing box";
        EXPECT_TRUE(d.GetCheckBox(4711, true));
        EXPECT_FALSE(d.GetCheckBox(4711, false));
    });
}

TEST_F(KtDlgItems, AnErrorIsToldByTheDialogAndTheFocusGoesToItsControl)
{
    ItemsDlg dialog;
    PfWindow* window = nullptr;
    Play(dialog, [&](FakeDialogs& f, ItemsDlg& d) {
        window = d.GetWindow();
        d.ShowError(kList, "Choose one");
        d.ShowError(4711, "No such control");
        EXPECT_FALSE(d.Ended()) << "the dialog stays open";
        (void)f;
    });
    ASSERT_EQ(fake->boxes.size(), 2u);
    EXPECT_EQ(fake->boxes[0].text, "Choose one");
    EXPECT_EQ(fake->boxes[0].kind, PfMessageKind::Error);
    EXPECT_EQ(fake->boxes[0].parent, window);
    EXPECT_EQ(fake->boxes[1].text, "No such control");
    EXPECT_EQ(fake->focusIds, (std::vector<int>{kList})) << "only a control there is gets the focus";
}

TEST_F(KtDlgItems, WithoutTheOpenDialogTheItemsDoNothing)
{
    // The template is laid out but DoModal is never called, so there is no control to reach:
    // setters have no effect and getters give empty text, null or the caller's fallback.
    ItemsDlg dialog;
    dialog.SetText(kEdit, "x");
    dialog.Enable(kEdit, false);
    dialog.SetCheckBox(kBox, true);
    EXPECT_EQ(dialog.Item(kEdit), nullptr);
    EXPECT_EQ(dialog.GetText(kEdit), "");
    EXPECT_TRUE(dialog.GetCheckBox(kBox, true));
    EXPECT_EQ(fake->opened, 0);
}

TEST_F(KtDlgItems, APlayerRunsTheDialogWithoutAWindow)
{
    // OK clicked: initialised and gone once, the window handle only while open.
    ItemsDlg clicked;
    PfWindow* during = nullptr;
    EXPECT_EQ(Play(clicked,
                  [&](FakeDialogs& f, ItemsDlg& d) {
                      during = d.GetWindow();
                      EXPECT_TRUE(f.Click(kDlgIdOk));
                  }),
        kDlgIdOk);
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(clicked.GetWindow(), nullptr);
    EXPECT_EQ(clicked.inits, 1);
    EXPECT_EQ(clicked.destroys, 1);
    EXPECT_TRUE(clicked.Ended());
    EXPECT_EQ(clicked.EndResult(), kDlgIdOk);

    // A user who does nothing: the dialog is cancelled.
    ItemsDlg idle;
    EXPECT_EQ(Play(idle, [](FakeDialogs&, ItemsDlg&) {}), kDlgIdCancel);
    EXPECT_EQ(idle.EndResult(), kDlgIdCancel);

    // Ended as it opens: the user is not asked.
    ItemsDlg atOnce;
    atOnce.okAtOnce = true;
    bool asked = false;
    EXPECT_EQ(Play(atOnce, [&](FakeDialogs&, ItemsDlg&) { asked = true; }), kDlgIdOk);
    EXPECT_FALSE(asked);

    // A player that knows no layout of the dialog: it cannot open and is
    // not initialised.
    FakeDialogs other;
    ItemsDlg none;
    // The player made last has had no Layout call, so DoModal gives Cancel without calling
    // OnInitDialog; being a local, that player goes before TearDown drops the fixture's fake.
    EXPECT_EQ(none.DoModal(), kDlgIdCancel);
    EXPECT_EQ(none.inits, 0);
    // The three are clicked, idle and atOnce; the dialog without a layout adds nothing.
    EXPECT_EQ(m_host.gripsOff, 3) << "grips went off for each dialog that opened";
}

TEST(KtDlgPasteRoom, APasteIsCutToTheRoomLeftAtACharacterAndEndsAtALineBreak)
{
    const struct {
        const char* name;
        std::string pasted;
        // Both count characters, not bytes, and the room is limit less kept: 64 - 62 leaves two
        // letters of two bytes, 3 - 1 two of three bytes. With 70 kept of 64 the unsigned
        // difference would wrap to a huge room, so that case must give an empty text.
        size_t kept, limit;
        // The byte FF turns into the replacement character EF BF BD, which counts as one, so with
        // the a it fills the limit of 2. Its literals are split because a hex escape would
        // otherwise swallow the a as a digit.
        std::string taken;
    } cases[] = {
        {"fits", "Bench 1", 0, 64, "Bench 1"},
        {"too long", std::string(70, 'a'), 0, 64, std::string(64, 'a')},
        {"two-byte letters", "\xC3\xA9\xC3\xA9\xC3\xA9", 62, 64, "\xC3\xA9\xC3\xA9"},
        {"three-byte letters", "\xE6\x9C\xA8\xE6\x9C\xA8\xE6\x9C\xA8", 1, 3, "\xE6\x9C\xA8\xE6\x9C\xA8"},
        {"a line break ends it", "first\r\nsecond", 0, 64, "first"},
        {"a bare line feed too", "first\nsecond", 0, 64, "first"},
        {"no room", "abc", 64, 64, ""},
        {"more kept than the limit", "abc", 70, 64, ""},
        {"invalid bytes replaced", "\xFF" "a", 0, 2, "\xEF\xBF\xBD" "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtDlgPasteRoom(c.pasted, c.kept, c.limit), c.taken) << c.name;
}

} // namespace

namespace {

constexpr int kListTemplate = 941;
constexpr int kListControl = 2508;
std::vector<std::string> g_listCalls;
PfWindow* g_listWindow = nullptr;
void PrintRecorded(PfWindow* list, const std::string& title)
{
    g_listWindow = list;
    g_listCalls.push_back("print " + title);
}
void CopyRecorded(PfWindow* list)
{
    g_listWindow = list;
    g_listCalls.push_back("copy");
}

class ListDlg : public KtDlg {
public:
    ListDlg() : KtDlg(kListTemplate, nullptr) {}
    bool OnInitDialog() override
    {
        KtDlg::OnInitDialog();
        // Set up while the dialog opens, so the buttons are already lit or greyed when the user's
        // steps look at them.
        InitSavePrintCopy(2906, kListControl);
        return true;
    }
};

TEST_F(KtDlgItems, ListToolBarPrintsAndCopiesItsListAndGreysWhatIsNotInstalled)
{
    fake->Layout(kListTemplate, {{kListControl, Made(Kind::List)}, {kDlgListSave, Made(Kind::Button)},
                                    {kDlgListPrint, Made(Kind::Button)}, {kDlgListCopy, Made(Kind::Button)},
                                    {kDlgIdCancel, Made(Kind::Button)}});
    // No save action is given, which is what greys its button and makes a click on it return
    // false.
    KtDlgListActions actions;
    actions.print = &PrintRecorded;
    actions.copy = &CopyRecorded;
    // The setting outlives this dialog, so the earlier actions are kept here and put back right
    // after the run.
    const KtDlgListActions before = KtDlgSetListActions(actions);
    g_listCalls.clear();
    ListDlg dialog;
    // Each flag starts at the opposite of what is expected, so the checks fail if the user's steps
    // do not run.
    bool saveLit = true, printLit = false, copyLit = false, saveClicked = true, lit = true;
    PfWindow* list = nullptr;
    fake->user = [&](FakeDialogs& f, KtDlg& d) {
        d.SetCaption("Drawing Info");
        list = d.Item(kListControl);
        saveLit = f.Find(kDlgListSave)->enabled;
        printLit = f.Find(kDlgListPrint)->enabled;
        copyLit = f.Find(kDlgListCopy)->enabled;
        saveClicked = f.Click(kDlgListSave);
        f.Click(kDlgListCopy);
        f.Click(kDlgListPrint);
        // Turns off print and copy although both are installed; lit would stay true if either
        // button were still enabled.
        d.EnableSavePrintCopy(false);
        lit = f.Find(kDlgListCopy)->enabled || f.Find(kDlgListPrint)->enabled;
    };
    dialog.DoModal();
    KtDlgSetListActions(before);
    EXPECT_FALSE(saveLit);
    EXPECT_FALSE(saveClicked);
    EXPECT_TRUE(printLit);
    EXPECT_TRUE(copyLit);
    EXPECT_FALSE(lit);
    EXPECT_EQ(g_listCalls, (std::vector<std::string>{"copy", "print Drawing Info"}));
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(g_listWindow, list);
}

} // namespace
