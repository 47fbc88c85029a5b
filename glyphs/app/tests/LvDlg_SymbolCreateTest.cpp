// The Save Symbol dialog's logic without a window: what it proposes for the
// drawing's library symbol, OK enabled only with a name (and a library while
// linking), its messages at their controls in their order with the dialog
// staying open, the object id kept or looked up again, the replace question
// asked once per OK, and the category list and "Link to Database" following
// the catalogue subcategories of the chosen library. Run over real symbol
// library files and a catalogue database in the case's folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtAppBars.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtBars.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/LvLibrarian.h"
#include "glyphs/app/LvDlg_SymbolCreate.h"
#include "glyphs/app/tests/LvDlgSymbolCreateFake.h"
#include "glyphs/app/tests/LvSymbolCreateFixture.h"
#include "platform/PfTextCodec.h"
#include "tests/support/dialogs/KtDlgFake.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

using Dlg = LvDlg_SymbolCreate;
using dlg_fake::FakeDialogs;

using glyphor_tests::kDeciduous;
using glyphor_tests::kEvergreen;

const char* const kAlreadyExists =
    "Symbol Red Maple already exists in library Tree - Deciduous.slb, do you want to replace the old one?";

class LvDlgSymbolCreateTest : public glyphor_tests::LvSymbolCreateTest {
protected:
    void SetUp() override
    {
        LvSymbolCreateTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ui = std::make_unique<FakeDialogs>();
        ui->Layout(Dlg::kDialogId, glyphor_tests::SymbolCreateControls());
    }
    void TearDown() override
    {
        ui.reset();
        LvSymbolCreateTest::TearDown();
    }

    // Runs the dialog with the user's actions; its result.
    int Show(Dlg& dialog, std::function<void(FakeDialogs&)> user)
    {
        ui->user = [user](FakeDialogs& fake, KtDlg&) { user(fake); };
        return dialog.DoModal();
    }
    const dlg_fake::Control& Control(int id) const
    {
        const dlg_fake::Control* control = ui->Find(id);
        EXPECT_NE(control, nullptr) << id;
        static const dlg_fake::Control none;
        return control ? *control : none;
    }
    std::unique_ptr<FakeDialogs> ui;
};

TEST_P(LvDlgSymbolCreateTest, ALibrarySymbolIsProposedWithItsLibraryCategoriesAndDescription)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "Acer rubrum");
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        EXPECT_EQ(fake.Caption(), "") << "the plain save keeps the layout's caption";
        EXPECT_EQ(Control(Dlg::kName).text, "Red Maple");
        EXPECT_EQ(Control(Dlg::kName).limit, 64);
        EXPECT_EQ(Control(Dlg::kDescription).text, "Acer rubrum");
        EXPECT_EQ(Control(Dlg::kDescription).limit, 64);
        const dlg_fake::Control& libraries = Control(Dlg::kLibraryList);
        EXPECT_EQ(libraries.entries, LibraryNames());
        ASSERT_FALSE(libraries.entries.empty());
        EXPECT_EQ(libraries.entries[0], "Tree - Deciduous");
        EXPECT_EQ(libraries.entries.back(), "User") << "no phantom list is offered";
        EXPECT_EQ(libraries.selection, kDeciduous);
        EXPECT_EQ(Control(Dlg::kCategoryList).entries, (std::vector<std::string>{"Maples", "Oaks"}));
        EXPECT_EQ(Control(Dlg::kCategoryList).selection, 0);
        EXPECT_TRUE(Control(Dlg::kLink).checked);
        EXPECT_TRUE(Control(Dlg::kLink).enabled);
        EXPECT_TRUE(Control(Dlg::kCategoryList).enabled);
        EXPECT_TRUE(Control(Dlg::kCategoryLabel).enabled);
        EXPECT_TRUE(Control(Dlg::kOk).enabled);
        fake.Choose(Dlg::kCategoryList, 1);
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_EQ(dialog.Library(), kDeciduous);
    EXPECT_EQ(dialog.ObjectId(), 1);
    EXPECT_EQ(dialog.Name(), "Red Maple");
    EXPECT_TRUE(dialog.Link());
    EXPECT_EQ(dialog.CategoryId(), 11);
    EXPECT_EQ(dialog.Description(), "Acer rubrum");
    EXPECT_FALSE(dialog.Replace());
    EXPECT_TRUE(ui->boxes.empty()) << "nothing of that name is in the library";
}

TEST_P(LvDlgSymbolCreateTest, SaveAsOpensWithAnEmptyNameAndOkDisabledAndTypingANameEnablesIt)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "Acer rubrum");
    Dlg dialog(*symbolDwg, true);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        EXPECT_EQ(fake.Caption(), "Save Symbol As");
        EXPECT_EQ(Control(Dlg::kName).text, "");
        EXPECT_FALSE(Control(Dlg::kOk).enabled);
        EXPECT_FALSE(fake.Click(Dlg::kOk)) << "a disabled OK takes no click";
        EXPECT_EQ(Control(Dlg::kLibraryList).selection, kDeciduous) << "the library is still proposed";
        EXPECT_EQ(Control(Dlg::kDescription).text, "Acer rubrum");
        fake.Type(Dlg::kName, "Maple");
        EXPECT_TRUE(Control(Dlg::kOk).enabled);
        fake.Type(Dlg::kName, "   ");
        EXPECT_FALSE(Control(Dlg::kOk).enabled) << "blanks are no name";
        fake.Type(Dlg::kName, "");
        EXPECT_FALSE(Control(Dlg::kOk).enabled);
        fake.Type(Dlg::kName, "Maple 2");
        EXPECT_TRUE(Control(Dlg::kOk).enabled);
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_EQ(dialog.Name(), "Maple 2");
    EXPECT_EQ(dialog.Library(), kDeciduous);
    EXPECT_EQ(dialog.ObjectId(), -1) << "a new name is looked up: the catalogue has no Maple 2";
    EXPECT_EQ(dialog.CategoryId(), 10);
}

// Each message at its control, in the order OK checks them; the dialog stays
// open with what was entered.
TEST_P(LvDlgSymbolCreateTest, MissingEntriesAreToldAtTheirControlsAndTheDialogStaysOpen)
{
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        // A new symbol: no library, no name; OK is not disabled yet.
        EXPECT_EQ(Control(Dlg::kLibraryList).selection, -1);
        EXPECT_TRUE(Control(Dlg::kCategoryList).entries.empty());
        // The dialog opens with the focus in the name field.
        EXPECT_EQ(fake.focusIds, (std::vector<int>{Dlg::kName}));
        EXPECT_TRUE(fake.Click(Dlg::kOk));
        EXPECT_EQ(fake.Texts(), (std::vector<std::string>{"You must enter a symbol name"}));
        // The message gives the focus back to the name field.
        EXPECT_EQ(fake.focusIds, (std::vector<int>{Dlg::kName, Dlg::kName}));
        EXPECT_EQ(fake.boxes.back().kind, PfMessageKind::Error);

        fake.Type(Dlg::kName, "Bench");
        EXPECT_FALSE(Control(Dlg::kOk).enabled) << "linking without a library";
        EXPECT_TRUE(fake.Click(Dlg::kLink));
        EXPECT_FALSE(Control(Dlg::kCategoryList).enabled);
        EXPECT_FALSE(Control(Dlg::kCategoryLabel).enabled);
        fake.Type(Dlg::kName, "Bench");
        EXPECT_TRUE(Control(Dlg::kOk).enabled) << "not linking: a name is enough";
        EXPECT_TRUE(fake.Click(Dlg::kOk));
        EXPECT_EQ(fake.Texts().back(), "You must select a library");
        EXPECT_EQ(fake.focusIds.back(), Dlg::kLibraryList);
        EXPECT_EQ(Control(Dlg::kName).text, "Bench") << "the name is kept";

        fake.Choose(Dlg::kLibraryList, kDeciduous);
        EXPECT_TRUE(Control(Dlg::kLink).checked) << "a library with subcategories links";
        EXPECT_EQ(Control(Dlg::kCategoryList).selection, 0);
        // A drop-down list offers no way to clear its choice; the check
        // still holds for a list that lost it.
        EXPECT_TRUE(fake.Deselect(Dlg::kCategoryList));
        EXPECT_TRUE(fake.Click(Dlg::kOk));
        EXPECT_EQ(fake.Texts().back(), "You must select a category to link to the database");
        EXPECT_EQ(fake.focusIds.back(), Dlg::kCategoryList);
        EXPECT_EQ(fake.boxes.size(), 3u);
        EXPECT_FALSE(fake.open->Ended());
        EXPECT_TRUE(fake.Click(Dlg::kCancel));
    });
    EXPECT_EQ(result, kDlgIdCancel);
    EXPECT_FALSE(dialog.Replace());
}

TEST_P(LvDlgSymbolCreateTest, ANameOfBlanksIsNoName)
{
    // A proposed name of blanks leaves OK enabled until the name changes.
    HoldLibrarySymbol(kDeciduous, 1, "   ", "");
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        EXPECT_EQ(fake.focusIds, (std::vector<int>{Dlg::kName}));
        EXPECT_TRUE(fake.Click(Dlg::kOk));
        EXPECT_EQ(fake.Texts(), (std::vector<std::string>{"You must enter a symbol name"}));
        EXPECT_EQ(fake.focusIds, (std::vector<int>{Dlg::kName, Dlg::kName}));
        fake.Type(Dlg::kName, " \t  ");
        EXPECT_FALSE(Control(Dlg::kOk).enabled);
        fake.Type(Dlg::kName, " Bench ");
        EXPECT_TRUE(Control(Dlg::kOk).enabled);
    });
    EXPECT_EQ(result, kDlgIdCancel);
}

// The object id the drawing holds stays while name (case aside) and library
// do; otherwise the name is looked up in the chosen library.
TEST_P(LvDlgSymbolCreateTest, TheSameNameAndLibraryKeepTheObjectIdAChangeLooksItUpAgain)
{
    struct Case {
        const char* name;
        const char* typed; // null: the proposed name stays
        int library;
        int objectId;
    };
    const Case cases[] = {
        {"same name and library", nullptr, kDeciduous, 77},
        {"the name in other letter case", "red maple", kDeciduous, 77},
        {"a name of the catalogue", "Pin Oak", kDeciduous, 2},
        {"a name the catalogue lacks", "Sugar Maple", kDeciduous, -1},
        {"another library", nullptr, kEvergreen, 1},
    };
    HoldLibrarySymbol(kDeciduous, 77, "Red Maple", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dlg dialog(*symbolDwg, false);
        const int result = Show(dialog, [&](FakeDialogs& fake) {
            if (c.typed)
                fake.Type(Dlg::kName, c.typed);
            if (c.library != kDeciduous)
                fake.Choose(Dlg::kLibraryList, c.library);
            EXPECT_TRUE(fake.Click(Dlg::kOk));
        });
        ASSERT_EQ(result, kDlgIdOk);
        EXPECT_EQ(dialog.ObjectId(), c.objectId);
        EXPECT_EQ(dialog.Library(), c.library);
        EXPECT_EQ(dialog.Name(), c.typed ? c.typed : "Red Maple");
    }
}

TEST_P(LvDlgSymbolCreateTest, ReplacingAskedOncePerOkNoKeepsTheDialogOpenYesReplaces)
{
    WriteToLibrary(kDeciduous, "Red Maple", 1);
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, false);
    ui->answers = {PfMessageAnswer::No, PfMessageAnswer::Yes};
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        EXPECT_TRUE(fake.Click(Dlg::kOk));
        EXPECT_EQ(fake.Texts(), (std::vector<std::string>{kAlreadyExists}));
        EXPECT_EQ(fake.boxes[0].buttons, PfMessageButtons::YesNo);
        EXPECT_FALSE(fake.open->Ended()) << "No keeps the dialog open";
        EXPECT_EQ(Control(Dlg::kName).text, "Red Maple");
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_EQ(ui->boxes.size(), 2u) << "one question for each OK";
    EXPECT_TRUE(dialog.Replace());
    EXPECT_EQ(dialog.ObjectId(), 1);
}

// The library does not tell names apart by letter case: "dup" would stand
// beside "Dup" as a second entry of the same storage name, so it asks.
TEST_P(LvDlgSymbolCreateTest, ANameThatDiffersOnlyInLetterCaseIsTheSameSymbol)
{
    WriteToLibrary(kEvergreen, "Dup", -1);
    Dlg dialog(*symbolDwg, true);
    ui->answers = {PfMessageAnswer::No};
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        fake.Choose(Dlg::kLibraryList, kEvergreen);
        fake.Type(Dlg::kName, "dup");
        EXPECT_TRUE(fake.Click(Dlg::kOk));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text,
            "Symbol dup already exists in library Tree - Evergreen.slb, do you want to replace the old one?");
        fake.Type(Dlg::kName, "Duplicate");
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_EQ(ui->boxes.size(), 1u) << "a name the library lacks asks nothing";
    EXPECT_FALSE(dialog.Replace());
    EXPECT_EQ(dialog.Name(), "Duplicate");
}

TEST_P(LvDlgSymbolCreateTest, ALibraryWithoutSubcategoriesClearsAndDisablesTheLinkAndTheCategories)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        fake.Choose(Dlg::kLibraryList, kEvergreen);
        EXPECT_FALSE(Control(Dlg::kLink).checked);
        EXPECT_FALSE(Control(Dlg::kLink).enabled);
        EXPECT_TRUE(Control(Dlg::kCategoryList).entries.empty());
        EXPECT_EQ(Control(Dlg::kCategoryList).selection, -1);
        EXPECT_FALSE(Control(Dlg::kCategoryList).enabled);
        EXPECT_FALSE(Control(Dlg::kCategoryLabel).enabled);
        EXPECT_FALSE(fake.Click(Dlg::kLink)) << "a disabled box takes no click";
        // Back to a library with subcategories: linking is offered again.
        fake.Choose(Dlg::kLibraryList, kDeciduous);
        EXPECT_TRUE(Control(Dlg::kLink).checked);
        EXPECT_TRUE(Control(Dlg::kLink).enabled);
        EXPECT_EQ(Control(Dlg::kCategoryList).entries.size(), 2u);
        EXPECT_TRUE(Control(Dlg::kCategoryList).enabled);
        fake.Choose(Dlg::kLibraryList, kEvergreen);
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_FALSE(dialog.Link());
    EXPECT_EQ(dialog.CategoryId(), -1);
    EXPECT_EQ(dialog.Library(), kEvergreen);
}

TEST_P(LvDlgSymbolCreateTest, TheLinkBoxTakesTheCategoriesWithIt)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        EXPECT_TRUE(fake.Click(Dlg::kLink));
        EXPECT_FALSE(Control(Dlg::kLink).checked);
        EXPECT_FALSE(Control(Dlg::kCategoryList).enabled);
        EXPECT_FALSE(Control(Dlg::kCategoryLabel).enabled);
        EXPECT_TRUE(fake.Click(Dlg::kLink));
        EXPECT_TRUE(Control(Dlg::kCategoryList).enabled);
        EXPECT_TRUE(Control(Dlg::kCategoryLabel).enabled);
        EXPECT_TRUE(fake.Click(Dlg::kLink));
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_FALSE(dialog.Link());
    EXPECT_EQ(dialog.CategoryId(), -1) << "not linking: no category";
}

// 64 characters, counted as characters: two-byte letters are not cut inside.
TEST_P(LvDlgSymbolCreateTest, NameAndDescriptionTakeAtMost64Characters)
{
    std::string long65;
    for (int i = 0; i < 65; ++i)
        long65 += "\xC3\xA9"; // é
    const std::string long64 = long65.substr(0, 128);
    HoldLibrarySymbol(kDeciduous, 1, (long65 + "x").c_str(), "");
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        EXPECT_EQ(Control(Dlg::kName).text, long64) << "a longer proposed name is shown cut";
        fake.Type(Dlg::kName, long65);
        fake.Type(Dlg::kDescription, long65 + "abc");
        EXPECT_EQ(Control(Dlg::kName).text, long64);
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_EQ(dialog.Name(), long64);
    EXPECT_EQ(PfTextCodec::CodePointCount(dialog.Name()), 64u);
    EXPECT_TRUE(PfTextCodec::IsValidUtf8(dialog.Name()));
    EXPECT_EQ(dialog.Description(), long64);
}

// The library's storage names leave out "/", "\", ":" and "!", so a symbol
// name holding them is taken as typed and written and found again.
TEST_P(LvDlgSymbolCreateTest, NamesWithSlashesColonsAndBangsAreTakenAndTheLibraryHoldsThem)
{
    const std::string name = "Bench/Seat\\2:A!";
    Dlg dialog(*symbolDwg, true);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        fake.Choose(Dlg::kLibraryList, kEvergreen);
        fake.Type(Dlg::kName, name);
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_EQ(dialog.Name(), name);
    WriteToLibrary(kEvergreen, name.c_str(), -1);
    KtSlb slb;
    ASSERT_TRUE(slb.Open(app->Librarian()->File(kEvergreen), false));
    EXPECT_GE(slb.FindSymbol(name.c_str()), 0);
    slb.Close();
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_P(LvDlgSymbolCreateTest, ALibraryTheListLacksIsNoChoice)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    for (int library : {app->Librarian()->AssembliesLibrary(), 4095, -7}) {
        SCOPED_TRACE(library);
        ui->boxes.clear();
        symbolDwg->SetLibrarySymbol(library, 1, "Red Maple");
        Dlg dialog(*symbolDwg, false);
        const int result = Show(dialog, [&](FakeDialogs& fake) {
            EXPECT_EQ(Control(Dlg::kLibraryList).selection, -1);
            EXPECT_TRUE(Control(Dlg::kCategoryList).entries.empty());
            EXPECT_TRUE(fake.Click(Dlg::kOk));
            EXPECT_EQ(fake.Texts(), (std::vector<std::string>{"You must select a library"}));
        });
        EXPECT_EQ(result, kDlgIdCancel);
    }
}

// A catalogue with very many subcategories for one library, one of them
// without a name, fills the list in the catalogue's order, each entry with
// its subcategory and its name, also for ids too wide for an object's record
// in the index (above 32767).
TEST_P(LvDlgSymbolCreateTest, AHundredThousandSubcategoriesAndANamelessOneFillTheList)
{
    Run("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, PlannerSLB)"
        " with recursive n(i) as (select 1000 union all select i + 1 from n where i < 100999)"
        " select i, 1, 'Sub ' || i, 'Tree - Deciduous' from n");
    Run("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, PlannerSLB)"
        " values (500, 1, null, 'Tree - Deciduous')");
    Index().SetDirty();
    ASSERT_TRUE(Index().Update());
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        const std::vector<std::string>& entries = Control(Dlg::kCategoryList).entries;
        ASSERT_EQ(entries.size(), 100003u);
        EXPECT_EQ(entries[0], "Maples");
        EXPECT_EQ(entries[1], "Oaks");
        EXPECT_EQ(entries[2], "") << "the nameless one";
        EXPECT_EQ(entries[3], "Sub 1000");
        EXPECT_EQ(entries[3 + 32767 - 1000], "Sub 32767");
        EXPECT_EQ(entries[3 + 32768 - 1000], "Sub 32768");
        EXPECT_EQ(entries[3 + 65536 - 1000], "Sub 65536");
        EXPECT_EQ(entries[100002], "Sub 100999");
        EXPECT_TRUE(Control(Dlg::kLink).checked);
        EXPECT_TRUE(fake.Choose(Dlg::kCategoryList, 100002));
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_EQ(dialog.CategoryId(), 100999);
}

// A catalogue that cannot answer (its subcategories gone) leaves the
// library unlinkable; the symbol can still be saved without a link.
TEST_P(LvDlgSymbolCreateTest, ACatalogueThatCannotAnswerLeavesTheLibraryUnlinked)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Run("drop table Subcategories");
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        EXPECT_TRUE(Control(Dlg::kCategoryList).entries.empty());
        EXPECT_FALSE(Control(Dlg::kLink).checked);
        EXPECT_FALSE(Control(Dlg::kLink).enabled);
        EXPECT_TRUE(fake.Click(Dlg::kOk));
    });
    ASSERT_EQ(result, kDlgIdOk);
    EXPECT_FALSE(dialog.Link());
    EXPECT_EQ(dialog.CategoryId(), -1);
    EXPECT_EQ(dialog.Library(), kDeciduous);
}

// The dialog answers the name, library and link commands itself and then
// hands each on to the base, whose control hooks see them too.
TEST_P(LvDlgSymbolCreateTest, ControlHooksSeeTheCommandsTheDialogAnswered)
{
    Dlg dialog(*symbolDwg, true);
    std::vector<std::pair<int, int>> seen;
    for (int id : {Dlg::kName, Dlg::kLibraryList, Dlg::kLink})
        dialog.SetCommandHook(id, [&seen, id](int code) {
            seen.emplace_back(id, code);
            return false;
        });
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        fake.Choose(Dlg::kLibraryList, kDeciduous);
        EXPECT_EQ(Control(Dlg::kCategoryList).entries.size(), 2u) << "the dialog's own answer ran";
        fake.Type(Dlg::kName, "Bench");
        EXPECT_TRUE(Control(Dlg::kOk).enabled) << "the dialog's own answer ran";
        EXPECT_TRUE(fake.Click(Dlg::kLink));
        EXPECT_FALSE(Control(Dlg::kCategoryList).enabled) << "the dialog's own answer ran";
    });
    EXPECT_EQ(result, kDlgIdCancel);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {Dlg::kLibraryList, kDlgCodeListSelChange}, {Dlg::kName, kDlgCodeEditChange}, {Dlg::kLink, 0}}));
}

TEST_P(LvDlgSymbolCreateTest, CancelHandsBackNothingChosen)
{
    HoldLibrarySymbol(kDeciduous, 1, "Red Maple", "");
    Dlg dialog(*symbolDwg, false);
    const int result = Show(dialog, [&](FakeDialogs& fake) {
        fake.Type(Dlg::kName, "Other");
        EXPECT_TRUE(fake.Click(Dlg::kCancel));
    });
    EXPECT_EQ(result, kDlgIdCancel);
    EXPECT_EQ(dialog.CategoryId(), -1);
    EXPECT_FALSE(dialog.Replace());
    EXPECT_TRUE(ui->boxes.empty());
}

// The content bar of this test: it shows the library the test names.
class ShowingBar : public KtBar_Content {
public:
    int SymbolLibrary() const override { return library; }
    int library = -1;
};

// The application's collection of bars, without windows.
class PlainBarLayer : public KtAppBarLayer {
public:
    std::shared_ptr<KtBars> NewBars() override { return std::make_shared<KtBars>(); }
};

// A new symbol is proposed the library the content bar shows, unless that is
// one of the lists that are no library files (search, assemblies,
// favourites); the symbol page that would stand in for them comes later.
TEST_P(LvDlgSymbolCreateTest, ANewSymbolTakesTheContentBarsLibraryButNoPhantomList)
{
    PlainBarLayer layer;
    KtAppBarLayer* layerBefore = KtSetAppBarLayer(&layer);
    KtAppCommands* before = KtSetAppCommands(app.get());
    KtBars* bars = app->GetBars();
    ASSERT_NE(bars, nullptr);
    ShowingBar bar;
    bars->Register(&bar, kBarSlotContent);
    ASSERT_EQ(KtGetContentBar(), &bar);
    LvLibrarian& librarian = *app->Librarian();
    const struct {
        const char* name;
        int shown;
        int proposed;
    } cases[] = {
        {"a library", kEvergreen, kEvergreen},
        {"the user library", librarian.UserLibrary(), librarian.UserLibrary()},
        {"the search list", librarian.SearchLibrary(), -1},
        {"the assemblies", librarian.AssembliesLibrary(), -1},
        {"the favourites", librarian.FavoritesLibrary(), -1},
        {"none", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar.library = c.shown;
        Dlg dialog(*symbolDwg, false);
        Show(dialog, [&](FakeDialogs&) { EXPECT_EQ(Control(Dlg::kLibraryList).selection, c.proposed); });
    }
    bars->Unregister(kBarSlotContent, &bar);
    KtSetAppCommands(before);
    KtSetAppBarLayer(layerBefore);
}

DB_TEST_ENGINES(LvDlgSymbolCreateTest);

} // namespace
