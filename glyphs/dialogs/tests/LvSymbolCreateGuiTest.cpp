// The Save Symbol dialog (190) as a person uses it: opened by a click on a
// harness button, the name typed, the library and the category chosen with
// the keys, "Link to Database" following the library's subcategories, the
// description typed and OK clicked; and an existing symbol's replace
// question that keeps the dialog open until Cancel is clicked.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/KtDlgWindow.h"
#include "glyphs/app/LvDlg_SymbolCreate.h"
#include "glyphs/app/tests/LvSymbolCreateFixture.h"
#include "glyphs/dialogs/LvSymbolDialogs.h"
#include "platform/PfTextCodec.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/dialogs/KtDlgGuiSteps.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

// Drives the Save Symbol dialog with real key presses and mouse clicks and checks what it shows
// and hands back. A test builds the dialog over the fixture's symbolDwg and gives Show a list of
// steps. DoModal blocks inside the harness, so a timer runs the steps meanwhile: a step that
// returns false is called again on a later tick, one that returns true lets the next begin. What
// must be seen while the dialog is open is copied into locals and compared after Show has
// returned. Message boxes go to the fixture's bridge, which records their texts.
const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("glyphor_dialogs_gui_tests"));

using Dlg = LvDlg_SymbolCreate;
using glyphor_tests::kDeciduous;
using glyphor_tests::kEvergreen;

using dlg_gui::Enabled;
using dlg_gui::Step;
using dlg_gui::Text;
using dlg_gui::TypeInto;

// Null when no control has the id or the control is not a drop-down list; the readers below rely
// on that.
wxChoice* List(wxWindow* dialog, int id)
{
    return dynamic_cast<wxChoice*>(dialog->FindWindow(id));
}

// A missing list gives -2, which stays apart from wxNOT_FOUND (-1), the answer of a list with
// nothing selected.
int Selection(wxWindow* dialog, int id)
{
    wxChoice* list = List(dialog, id);
    return list ? list->GetSelection() : -2;
}

// The texts in list order. A missing list reads the same as an empty one.
std::vector<std::string> Entries(wxWindow* dialog, int id)
{
    std::vector<std::string> out;
    if (wxChoice* list = List(dialog, id))
        for (unsigned i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetString(i).utf8_string());
    return out;
}

// A missing checkbox reads as unchecked.
bool Checked(wxWindow* dialog, int id)
{
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    return box && box->GetValue();
}

// Presses keys, then waits until cond holds of the dialog.
Step Keys(std::vector<std::string> chords, std::function<bool(wxWindow*)> cond)
{
    // The flag is shared because a Step is a copyable function whose captures are const: a plain
    // bool could not be set in the lambda, and copies of the step would each press the keys again.
    auto pressed = std::make_shared<bool>(false);
    return [=](wxWindow* dialog, PfXInput& input) {
        if (!*pressed) {
            for (const std::string& chord : chords)
                input.Key(chord);
            *pressed = true;
            // Not done yet, even if cond already holds: the keys have only been sent, and the
            // dialog handles them before a later tick asks cond.
            return false;
        }
        return cond(dialog);
    };
}

// Presses a key that closes the dialog; done at once.
Step Press(std::string chord)
{
    return [=](wxWindow*, PfXInput& input) {
        input.Key(chord);
        // There is no condition to wait for: once the dialog has closed, Show's timer finds no
        // window and calls no further step, so a step that waited here would never be counted.
        return true;
    };
}

// Types text into the field that has the focus, then waits until cond holds.
Step TypeHere(std::string text, std::function<bool(wxWindow*)> cond)
{
    // As in Keys, the flag makes the text go in once, however often the step is called.
    auto typed = std::make_shared<bool>(false);
    return [=](wxWindow* dialog, PfXInput& input) {
        if (!*typed) {
            input.Type(text);
            *typed = true;
            return false;
        }
        return cond(dialog);
    };
}

// Keeps a screenshot of the dialog; done at once.
Step Screenshot(const char* title, const char* name)
{
    return [=](wxWindow*, PfXInput& input) {
        // A window that is not found within the wait costs the picture only; the step still counts
        // as done.
        if (const PfXWindow top = input.WaitForWindow(title, 1000))
            input.KeepScreenshot(top, name);
        return true;
    };
}

// Clicks a button, then waits until cond holds (null: done at once).
Step ClickOn(int id, std::function<bool(wxWindow*)> cond = nullptr)
{
    auto clicked = std::make_shared<bool>(false);
    return [=](wxWindow* dialog, PfXInput& input) {
        if (!*clicked) {
            const wxPoint c = dlg_gui::Centre(dialog->FindWindow(id));
            // The click goes to a point on the root window, so it reaches the button the way a
            // user's click does, through whatever lies on top there.
            input.Click(input.Root(), c.x, c.y);
            *clicked = true;
            // Without cond the step ends here, so the call of cond below is never reached with an
            // empty function, which would throw.
            return !cond;
        }
        return cond(dialog);
    };
}

// Puts the dialog layouts and a recording message bridge in place around each test, on top of the
// symbol and library data of the base fixture.
class LvSymbolCreateGui : public glyphor_tests::LvSymbolCreateTest {
protected:
    void SetUp() override
    {
        LvSymbolCreateTest::SetUp();
        // The base set-up may skip or fail the test; the bridge is then not installed and
        // m_uiBefore stays null, which tells TearDown to put nothing back.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The layout has to be registered before a test calls DoModal, since it builds the
        // controls that the steps look up by id.
        LvSymbolInstallDialogs();
        m_uiBefore = PfSetUi(&bridge);
    }
    void TearDown() override
    {
        // The earlier bridge goes back before the fixture, and the bridge member with it, is
        // destroyed.
        if (m_uiBefore)
            PfSetUi(m_uiBefore);
        LvSymbolCreateTest::TearDown();
    }

    // Opens the dialog from the harness, checks at on opening and runs the
    // steps; the last step closes the dialog. The dialog's result.
    int Show(Dlg& dialog, const char* title, std::function<void(wxWindow*)> atOpening, std::vector<Step> steps)
    {
        // Stays -1 when the input cannot be opened or DoModal does not return.
        int result = -1;
        dlg_gui::Harness harness("Save symbol harness", "Save...", [&] { result = dialog.DoModal(); });
        PfXInput input;
        EXPECT_TRUE(input.Ok()) << input.Error();
        // Show returns an int, so gtest's ASSERT macros, which return nothing, cannot be used; the
        // check is repeated by hand.
        if (!input.Ok())
            return result;
        // The windows waited for belong to this very process, so wx events must be handled during
        // the input's waits or the windows would never appear.
        input.SetPump([] { PfWxPump(1); });
        EXPECT_NE(input.WaitForWindow("Save symbol harness", 5000), 0u) << input.Error();
        PfWxPump(10, 20);
        size_t step = 0;
        int ticks = 0;
        bool rescued = false, opened = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxWindow* shown = dlg_gui::Shown(title);
            // Ticks before the dialog shows and after the last step do nothing; the test against
            // steps.size() also keeps steps[step] below in range.
            if (!shown || step >= steps.size() || !dlg_gui::ScriptTick(input, shown, ticks, rescued))
                return;
            // The first usable tick is for atOpening alone, so it sees the dialog before any step
            // has sent input.
            if (!opened) {
                atOpening(shown);
                opened = true;
                return;
            }
            // At most one step advances per tick. Keys({"Tab", "Down"}) takes at least two: one
            // sends both keys, a later one finds cond true.
            if (steps[step](shown, input))
                ++step;
        });
        harness.Run(input, timer);
        EXPECT_TRUE(opened) << "the dialog did not show";
        EXPECT_TRUE(harness.closed) << "the dialog did not close";
        EXPECT_FALSE(rescued) << "the dialog ignored the input at step " << step;
        // A dialog that closes too early leaves steps over, and this catches it even when the
        // result is the expected one.
        EXPECT_EQ(step, steps.size());
        return result;
    }

    dlg_gui::QuietBridge bridge;

private:
    PfUi* m_uiBefore = nullptr;
};

TEST_P(LvSymbolCreateGui, ANameTypedTheLibraryAndCategoryChosenByKeysAndOkClickedAreHandedBack)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, true);
    const char* const title = "Save Symbol As";
    std::vector<std::string> libraries, categoriesAtOpening;
    // The start values here and below are the opposite of what is expected, so a reading that was
    // never taken fails its check.
    bool okAtOpening = true, linkAtOpening = false;
    std::string nameAtOpening = "x";
    bool evergreenLink = true, evergreenLinkEnabled = true, evergreenCategories = true;
    const int result = Show(dialog, title,
        [&](wxWindow* shown) {
            nameAtOpening = Text(shown, Dlg::kName);
            okAtOpening = Enabled(shown, Dlg::kOk);
            libraries = Entries(shown, Dlg::kLibraryList);
            categoriesAtOpening = Entries(shown, Dlg::kCategoryList);
            linkAtOpening = Checked(shown, Dlg::kLink);
            EXPECT_EQ(Selection(shown, Dlg::kLibraryList), kDeciduous);
        },
        {
            Screenshot(title, "save-symbol-as-opened.png"),
            TypeInto(Dlg::kName, "Bench 1",
                [](wxWindow* d) { return Text(d, Dlg::kName) == "Bench 1" && Enabled(d, Dlg::kOk); }),
            // To the library list and one down: "Tree - Evergreen", which no
            // subcategory belongs to.
            Keys({"Tab", "Down"}, [](wxWindow* d) { return Selection(d, Dlg::kLibraryList) == kEvergreen; }),
            [&](wxWindow* d, PfXInput&) {
                evergreenLink = Checked(d, Dlg::kLink);
                evergreenLinkEnabled = Enabled(d, Dlg::kLink);
                // True if the list is enabled or has entries, so the false expected later proves
                // it both disabled and empty.
                evergreenCategories = Enabled(d, Dlg::kCategoryList) || !Entries(d, Dlg::kCategoryList).empty();
                return true;
            },
            Screenshot(title, "save-symbol-as-evergreen-unlinked.png"),
            Keys({"Up"},
                [](wxWindow* d) {
                    // Going back must restore all three: the library, the tick and the two
                    // categories, Maples and Oaks.
                    return Selection(d, Dlg::kLibraryList) == kDeciduous && Checked(d, Dlg::kLink)
                        && Entries(d, Dlg::kCategoryList).size() == 2;
                }),
            Keys({"Tab", "Down"}, [](wxWindow* d) { return Selection(d, Dlg::kCategoryList) == 1; }),
            Keys({"Tab"}, [](wxWindow* d) { return d->FindWindow(Dlg::kDescription)->HasFocus(); }),
            TypeHere("Park bench", [](wxWindow* d) { return Text(d, Dlg::kDescription) == "Park bench"; }),
            Screenshot(title, "save-symbol-as-filled.png"),
            ClickOn(Dlg::kOk),
        });
    EXPECT_EQ(nameAtOpening, "");
    EXPECT_FALSE(okAtOpening) << "save as opens with OK disabled";
    EXPECT_EQ(libraries, LibraryNames());
    EXPECT_EQ(categoriesAtOpening, (std::vector<std::string>{"Maples", "Oaks"}));
    EXPECT_TRUE(linkAtOpening);
    EXPECT_FALSE(evergreenLink);
    EXPECT_FALSE(evergreenLinkEnabled);
    EXPECT_FALSE(evergreenCategories) << "the category list is empty and disabled";
    // Without OK the values below would mean nothing, so the test stops here.
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_EQ(dialog.Name(), "Bench 1");
    EXPECT_EQ(dialog.Library(), kDeciduous);
    EXPECT_TRUE(dialog.Link());
    // The second entry, Oaks, was chosen at list position 1; what is handed back is the category's
    // id, 11.
    EXPECT_EQ(dialog.CategoryId(), 11);
    EXPECT_EQ(dialog.Description(), "Park bench");
    EXPECT_EQ(dialog.ObjectId(), -1);
    EXPECT_FALSE(dialog.Replace());
    EXPECT_TRUE(bridge.boxes.empty());
}

TEST_P(LvSymbolCreateGui, TheReplaceQuestionKeepsTheDialogOpenUntilCancel)
{
    // The symbol must already be in the library under this name for OK to ask about replacing it.
    WriteToLibrary(kDeciduous, "Red Maple", 1);
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, false);
    const char* const title = "Save Symbol";
    // The quiet bridge answers OK, which is no Yes.
    const int result = Show(dialog, title, [](wxWindow* shown) { EXPECT_EQ(Text(shown, Dlg::kName), "Red Maple"); },
        {
            ClickOn(Dlg::kOk, [&](wxWindow*) { return bridge.boxes.size() == 1; }),
            Screenshot(title, "save-symbol-after-replace-question.png"),
            ClickOn(Dlg::kCancel),
        });
    // Cancel as the result shows that the earlier click on OK did not end the dialog.
    EXPECT_EQ(result, kDlgIdCancel);
    EXPECT_EQ(bridge.boxes,
        (std::vector<std::string>{
            "Symbol Red Maple already exists in library Tree - Deciduous.slb, do you want to replace the old one?"}));
    EXPECT_FALSE(dialog.Replace());
}

// The name is typed at once, without a click: the dialog opens with the
// focus in the name field. Return with the library list focused is OK.
TEST_P(LvSymbolCreateGui, ANameTypedAtOnceAndReturnInTheLibraryListConfirm)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, true);
    const char* const title = "Save Symbol As";
    bool nameFocused = false;
    const int result = Show(dialog, title, [](wxWindow*) {},
        {
            [&](wxWindow* d, PfXInput&) {
                // Read before any click or key, so the focus is the one the dialog gave itself.
                nameFocused = d->FindWindow(Dlg::kName)->HasFocus();
                return true;
            },
            TypeHere("Bench 1", [](wxWindow* d) { return Text(d, Dlg::kName) == "Bench 1" && Enabled(d, Dlg::kOk); }),
            // Tab leaves the name field for the library list.
            Keys({"Tab"}, [](wxWindow* d) { return !d->FindWindow(Dlg::kName)->HasFocus(); }),
            Screenshot(title, "save-symbol-as-typed-at-once.png"),
            Press("Return"),
        });
    EXPECT_TRUE(nameFocused) << "the name field has no focus at opening";
    ASSERT_EQ(result, kDlgIdOk) << "Return in the library list did not confirm";
    EXPECT_EQ(dialog.Name(), "Bench 1");
    EXPECT_EQ(dialog.Library(), kDeciduous);
    EXPECT_TRUE(bridge.boxes.empty());
}

// The proposed name is selected: typed letters replace it, and Return in the
// name field is OK.
TEST_P(LvSymbolCreateGui, TypingReplacesTheProposedNameAndReturnConfirms)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, false);
    const char* const title = "Save Symbol";
    const int result = Show(dialog, title, [](wxWindow* shown) { EXPECT_EQ(Text(shown, Dlg::kName), "Red Maple"); },
        {
            TypeHere("Oak 2", [](wxWindow* d) { return Text(d, Dlg::kName) == "Oak 2"; }),
            Press("Return"),
        });
    ASSERT_EQ(result, kDlgIdOk) << "Return in the name field did not confirm";
    // Had the proposed name not been selected, the typed letters would have joined "Red Maple"
    // instead of replacing it.
    EXPECT_EQ(dialog.Name(), "Oak 2");
    EXPECT_EQ(dialog.Library(), kDeciduous);
    EXPECT_FALSE(dialog.Replace());
    EXPECT_TRUE(bridge.boxes.empty());
}

// A name copied from another window, longer than 64 characters of two
// bytes each, is cut at 64 characters when pasted; a further key adds
// nothing.
TEST_P(LvSymbolCreateGui, ALongerNameCopiedFromAnotherWindowIsCutAt64CharactersWhenPasted)
{
    std::string copied;
    // 70 characters make 140 bytes. Two bytes each tell a limit counted in characters from one in
    // bytes: 64 bytes would hold only 32 of them.
    for (int i = 0; i < 70; ++i)
        copied += "\xC3\xA9"; // é
    // The other window holds the text; the user selects it and copies it.
    auto* other = new wxFrame(nullptr, wxID_ANY, "Other window", wxPoint(420, 60), wxSize(360, 90));
    auto* source = new wxTextCtrl(other, wxID_ANY, wxString::FromUTF8(copied), wxPoint(10, 10), wxSize(320, 34));
    other->Show();
    {
        // This input lives in its own block and is gone before Show opens another.
        PfXInput input;
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
        ASSERT_NE(input.WaitForWindow("Other window", 5000), 0u) << input.Error();
        PfWxPump(10, 20);
        const wxPoint c = dlg_gui::Centre(source);
        ASSERT_TRUE(input.Click(input.Root(), c.x, c.y)) << input.Error();
        input.WaitFor([&] { return source->HasFocus(); }, 3000);
        ASSERT_TRUE(input.Key("ctrl+a") && input.Key("ctrl+c")) << input.Error();
        PfWxPump(10, 20);
    }
    Dlg dialog(*symbolDwg, true);
    const char* const title = "Save Symbol As";
    std::string pasted, afterKey;
    const int result = Show(dialog, title, [](wxWindow*) {},
        {
            ClickOn(Dlg::kName, [](wxWindow* d) { return d->FindWindow(Dlg::kName)->HasFocus(); }),
            Keys({"ctrl+v"}, [](wxWindow* d) { return !Text(d, Dlg::kName).empty(); }),
            [&](wxWindow* d, PfXInput&) {
                pasted = Text(d, Dlg::kName);
                return true;
            },
            Keys({"x"}, [](wxWindow*) { return true; }),
            [&](wxWindow* d, PfXInput&) {
                // No change is expected from the extra key, so there is nothing to wait for; the
                // text is simply read on a later tick.
                afterKey = Text(d, Dlg::kName);
                return true;
            },
            Screenshot(title, "save-symbol-as-pasted-name.png"),
            ClickOn(Dlg::kCancel),
        });
    // The source window stays until the dialog has closed, so it is still there when the paste
    // asks for the text. Destroying a frame is deferred, hence the pumping after it.
    other->Destroy();
    PfWxPump(5, 10);
    EXPECT_EQ(result, kDlgIdCancel);
    // 64 characters of two bytes are the first 128 bytes, so the cut falls between characters.
    EXPECT_EQ(pasted, copied.substr(0, 128));
    EXPECT_EQ(PfTextCodec::CodePointCount(pasted), 64u);
    EXPECT_EQ(afterKey, pasted);
}

// The TEST_P cases above need an instantiation to supply their parameter; gtest runs none of them
// without one.
DB_TEST_ENGINES(LvSymbolCreateGui);

} // namespace
