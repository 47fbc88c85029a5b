// The library browser's logic without its window: the manager's libraries,
// the chosen library's symbols in library order, OK enabled only with a
// symbol, and OK loading the symbol into the drawing once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvDlg_BrowseLibraries.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/symbols/KtSlb.h"
#include "tests/support/platform/PfTestUi.h"

namespace fs = std::filesystem;

namespace {

// Library 0 is a file of the test's folder, library 1 names a file that is
// not there, every other number none.
class BrowseDwg : public LvDwg {
public:
    BrowseDwg(std::string path, std::string missing)
        : LvDwg(nullptr, nullptr, 0), m_path(std::move(path)), m_missing(std::move(missing))
    {
    }
    HvFile LibraryFile(int library) const override
    {
        return library == 0 ? HvFile(m_path) : library == 1 ? HvFile(m_missing) : HvFile();
    }

private:
    std::string m_path, m_missing;
};

// The manager's list as the browser asks it.
class Browser : public LvDlg_BrowseLibraries {
public:
    using LvDlg_BrowseLibraries::LvDlg_BrowseLibraries;
    int current = -1;

protected:
    int LibraryCount() const override { return 2; }
    std::string LibraryName(int index) const override { return index == 0 ? "Shrubs" : "Lost"; }
    int CurrentLibrary() const override { return current; }
};

class LvDlgBrowseLibrariesTest : public LvDwgTest {
protected:
    void SetUp() override
    {
        LvDwgTest::SetUp();
        char pattern[] = "/tmp/lvbrowse.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_path = (fs::path(m_folder) / "Shrubs.slb").string();
        LvDwg source(nullptr, nullptr, 0);
        ASSERT_TRUE(source.Create());
        ASSERT_TRUE(KtSlb::CreateEmpty(m_path.c_str()));
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(m_path), false));
        // Written out of alphabetical order: the list keeps the library's.
        ASSERT_EQ(library.AddSymbol(&source, Define(source, "Yew", 640), false), KT_STATUS_OK);
        ASSERT_EQ(library.AddSymbol(&source, Define(source, "Boxwood", 501), false), KT_STATUS_OK);
        library.Close();
        auto drawing = std::make_unique<BrowseDwg>(m_path, (fs::path(m_folder) / "Lost.slb").string());
        ASSERT_TRUE(drawing->Create());
        KtTblDrawing::SetActive(drawing.get());
        dwg = std::move(drawing);
    }
    void TearDown() override
    {
        LvDwgTest::TearDown();
        fs::remove_all(m_folder);
    }
    static KtDbSymbol* Define(KtDwg& drawing, const char* name, int objectId)
    {
        auto* symbol = new KtDbSymbol;
        symbol->SetName(name);
        symbol->AddToDwg(drawing.EntityHost(), nullptr, 0);
        symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(12, 24, 0)), true);
        symbol->SetObjectID(objectId);
        return symbol;
    }

    std::string m_folder;
    std::string m_path;
};

TEST_F(LvDlgBrowseLibrariesTest, TheFirstLibraryOpensWithItsSymbolsInLibraryOrderAndOkDisabled)
{
    Browser browser(*dwg, nullptr);
    browser.FillLibraries();
    EXPECT_EQ(browser.Libraries(), (std::vector<std::string>{"Shrubs", "Lost"}));
    EXPECT_EQ(browser.SelectedLibrary(), 0) << "no current library: the first";
    EXPECT_EQ(browser.Symbols(), (std::vector<std::string>{"Yew", "Boxwood"}));
    EXPECT_FALSE(browser.IsOkEnabled());
    EXPECT_FALSE(browser.Choose()) << "OK without a symbol does nothing";
    browser.SelectSymbol(1);
    EXPECT_TRUE(browser.IsOkEnabled());
    browser.SelectSymbol(2);
    EXPECT_FALSE(browser.IsOkEnabled()) << "no such symbol";
}

TEST_F(LvDlgBrowseLibrariesTest, OkLoadsTheChosenSymbolOnceAndHandsItBack)
{
    Browser browser(*dwg, nullptr);
    browser.FillLibraries();
    ASSERT_EQ(dwg->FindSymbol(501), nullptr);
    browser.SelectSymbol(1);
    ASSERT_TRUE(browser.Choose());
    auto* boxwood = dynamic_cast<KtDbSymbol*>(browser.Result());
    ASSERT_NE(boxwood, nullptr);
    EXPECT_EQ(boxwood->Name(), "Boxwood");
    EXPECT_EQ(boxwood->ObjectID(), 501);
    EXPECT_EQ(dwg->FindSymbol(501), boxwood) << "now the drawing's";
    ASSERT_TRUE(browser.Choose());
    EXPECT_EQ(browser.Result(), boxwood) << "found in the drawing the second time";
}

TEST_F(LvDlgBrowseLibrariesTest, ALibraryThatCannotBeOpenedListsNothingAndTheCurrentOneIsSelected)
{
    Browser browser(*dwg, nullptr);
    browser.current = 1;
    browser.FillLibraries();
    EXPECT_EQ(browser.SelectedLibrary(), 1);
    EXPECT_TRUE(browser.Symbols().empty());
    browser.SelectSymbol(0);
    EXPECT_FALSE(browser.IsOkEnabled());
    for (int library : {-1, 2, 1 << 30}) {
        browser.SelectLibrary(library);
        EXPECT_EQ(browser.SelectedLibrary(), -1) << library;
        EXPECT_TRUE(browser.Symbols().empty());
    }
    browser.SelectLibrary(0);
    EXPECT_EQ(browser.Symbols().size(), 2u);
}

// A process without a display has no toolkit to make the window in: the
// browser says it cannot open and hands back nothing, the drawing unchanged.
TEST_F(LvDlgBrowseLibrariesTest, WithoutADisplayTheBrowserFailsWithAMessageAndHandsBackNothing)
{
    // The layout is there, as in a program whose window bridge registered it.
    Kt2RegisterDialogLayouts();
    PfTestUi ui;
    PfUi* before = PfSetUi(&ui);
    const int symbols = dwg->GetSymbolPtr() ? dwg->GetSymbolPtr()->GetCount() : 0;
    EXPECT_EQ(dwg->BrowseLibraries(), nullptr);
    PfSetUi(before);
    EXPECT_FALSE(ui.boxes.empty()) << "the user hears that the dialog could not open";
    EXPECT_EQ(dwg->GetSymbolPtr() ? dwg->GetSymbolPtr()->GetCount() : 0, symbols);
}

} // namespace
