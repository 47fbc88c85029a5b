// The image page without a display: the libraries its drop-down lists, what
// a browsed file must be, its layout in a narrow and a wide bar, and the
// view switch every page of the bar follows.
#include "core/controls/KtImagePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/bars/KtBar_Content.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

namespace fs = std::filesystem;

// An image page of pattern files: the settings of the hatch pages.
class PatternPage : public KtImagePage {
public:
    // Uses the settings of the symbol library with the extension "pat", so the tests can steer the
    // base page through two known settings. With m_labelsAlways off, the item texts depend on the
    // view.
    PatternPage()
    {
        SetPageID(7);
        m_currentLibrarySetting = kDefaultSymbolLibrary;
        m_libraryFolderSetting = kPathSymbol;
        m_libraryExtension = "pat";
        m_groupId = 3774;
        m_listId = 3777;
        m_labelsAlways = false;
    }
    bool Explore() override { return false; }
    bool Apply() override { return false; }
    bool StartDrawCommand() override { return false; }
    std::string GetTabTooltip() override { return {}; }
    std::string GetTooltip(int) override { return {}; }
    std::string GetTooltipPicture(int) override { return {}; }
    bool UpdateContentPage(unsigned, const char*) override { return true; }
    void Fill(const std::vector<std::string>& names)
    {
        // The names are kept besides the list because items may start without text; each item's
        // data is its index into them, through which a name can be found again.
        m_itemNames = names;
        for (size_t i = 0; i < names.size(); ++i)
            m_list.InsertItem(m_labelsAlways ? names[i] : std::string(), static_cast<int>(i), static_cast<int>(i));
    }
};

class KtImagePageTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the library folder is made inside m_folder. Each
        // test then starts with an empty folder and no stored library.
        KtUtilTest::SetUp();
        m_library = m_folder + "/lib";
        fs::create_directories(m_library);
        KtIni::SetString(kPathSymbol, m_library.c_str());
        KtIni::SetString(kDefaultSymbolLibrary, "");
    }
    std::string Touch(const std::string& path)
    {
        // The content hardly matters: the tests turn on whether the file exists and on its
        // extension.
        std::ofstream(path) << "*x\n";
        return path;
    }
    std::string m_library;
};

TEST_F(KtImagePageTest, AnEmptyFolderAndNoLibraryLeaveTheDropDownEmpty)
{
    PatternPage page;
    ASSERT_EQ(page.Create(nullptr), 1);
    EXPECT_EQ(page.Group().GetCount(), 0);
    EXPECT_EQ(page.CurrentGroup(), -1);
    // With no entry chosen the page must report no change and must not write the setting, which is
    // checked next.
    EXPECT_FALSE(page.OnGroupChange());
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), "");
}

TEST_F(KtImagePageTest, TheFirstLibraryFoundIsStoredWhenNoneIs)
{
    const std::string roses = Touch(m_library + "/Roses.pat");
    Touch(m_library + "/Notes.txt");
    // Neither the text file nor the folder that is named like a library may be listed, which
    // leaves Roses as the only entry.
    fs::create_directories(m_library + "/Folder.pat");
    PatternPage page;
    page.Create(nullptr);
    ASSERT_EQ(page.Group().GetCount(), 1);
    EXPECT_EQ(page.Group().GetLBText(0), "Roses");
    EXPECT_EQ(page.Group().GetCurSel(), 0);
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), roses);
}

TEST_F(KtImagePageTest, ALibraryOutsideTheFolderIsListedLastAndSelected)
{
    Touch(m_library + "/Roses.pat");
    // The upper case extension checks that it is matched without regard to case and is still cut
    // from the title.
    const std::string outside = Touch(m_folder + "/Tulips.PAT");
    KtIni::SetString(kDefaultSymbolLibrary, outside.c_str());
    PatternPage page;
    page.Create(nullptr);
    ASSERT_EQ(page.Group().GetCount(), 2);
    EXPECT_EQ(page.Group().GetLBText(1), "Tulips");
    EXPECT_EQ(page.Group().GetCurSel(), 1);
    EXPECT_EQ(page.CurrentGroup(), 1);
    EXPECT_EQ(page.GroupFiles().back(), outside);
}

TEST_F(KtImagePageTest, ABrowsedFileMustExistAndHaveTheLibrarysExtension)
{
    const std::string upper = Touch(m_folder + "/Roses.PAT");
    const std::string text = Touch(m_folder + "/Roses.txt");
    PatternPage page;
    page.Create(nullptr);
    EXPECT_TRUE(page.BrowseChosen(upper));
    EXPECT_EQ(page.AddedLibraries(), std::vector<std::string>{ upper });
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), upper);
    // An accepted file shows no box. Each refusal below adds one, with different texts for a wrong
    // extension and for a missing file.
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_FALSE(page.BrowseChosen(text));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "'" + text + "' is invalid content library");
    EXPECT_FALSE(page.BrowseChosen(m_folder + "/Gone.pat"));
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[1].text, "Content library '" + m_folder + "/Gone.pat' does not exist!");
    // A folder named like a library is no library.
    fs::create_directories(m_folder + "/Dir.pat");
    EXPECT_FALSE(page.BrowseChosen(m_folder + "/Dir.pat"));
    // Still only the first file: none of the three refused paths was added.
    EXPECT_EQ(page.AddedLibraries().size(), 1u);
}

TEST_F(KtImagePageTest, ANarrowBarPutsTheButtonsUnderTheDropDown)
{
    struct Case { int width; CRect group, browse, explore, list; };
    // At 200 the drop-down ends at 146 and leaves room for two buttons 22 wide with gaps of 4. At
    // 150 it takes the full width, the buttons move to 52, which is 4 below its end at 48, and the
    // list starts at 78 instead of 52.
    const Case cases[] = {
        { 200, CRect(1, 34, 146, 48), CRect(150, 34, 172, 56), CRect(176, 34, 198, 56), CRect(1, 52, 199, 359) },
        { 150, CRect(1, 34, 149, 48), CRect(1, 52, 23, 74), CRect(27, 52, 49, 74), CRect(1, 78, 149, 359) },
    };
    for (const Case& c : cases) {
        // The bar is new for each case and gets its width before the page is laid out, since the
        // layout depends on whether the bar is narrow.
        KtBar_Content bar;
        ASSERT_EQ(bar.Create(nullptr, 0, 0), 1);
        bar.ComputeWidth(c.width);
        PatternPage page;
        page.SetParentWindow(&bar);
        page.Create(nullptr);
        page.SizeControls(c.width, 400);
        EXPECT_EQ(page.Group().WindowRect(), c.group) << c.width;
        EXPECT_EQ(page.BrowseButton().WindowRect(), c.browse) << c.width;
        EXPECT_EQ(page.ExploreButton().WindowRect(), c.explore) << c.width;
        EXPECT_EQ(page.List().WindowRect(), c.list) << c.width;
    }
}

TEST_F(KtImagePageTest, TheViewSwitchChangesTheTextsAndIsStored)
{
    KtIni::SetBoolean(kContentBarIconView, 1);
    PatternPage page;
    page.Create(nullptr);
    EXPECT_EQ(page.List().ViewMode(), kListViewIcon);
    page.Fill({ "Brick", "Cross" });
    page.OnPageContextCommand(609);
    EXPECT_EQ(page.List().ViewMode(), kListViewList);
    EXPECT_EQ(KtIni::GetBoolean(kContentBarIconView), 0);
    EXPECT_EQ(page.List().GetItemText(0), "Brick");
    EXPECT_EQ(page.List().GetItemText(1), "Cross");
    // Both commands must lead to the icon view. The list view is chosen before each so that the
    // second one has something to change too.
    for (int icon : { 610, 193 }) {
        page.OnPageContextCommand(609);
        page.OnPageContextCommand(icon);
        EXPECT_EQ(page.List().ViewMode(), kListViewIcon) << icon;
        EXPECT_EQ(KtIni::GetBoolean(kContentBarIconView), 1);
        // In the icon view the texts are emptied, because this page does not always show labels;
        // the list view above brought them back from the names.
        EXPECT_EQ(page.List().GetItemText(0), "");
    }
}

TEST_F(KtImagePageTest, SelectionsAnswerNoneWithoutItems)
{
    PatternPage page;
    page.Create(nullptr);
    // Without items the selection and the data are both -1 and the name is empty, so callers can
    // tell "nothing chosen" from item 0.
    EXPECT_EQ(page.CurrentSelection(), -1);
    EXPECT_EQ(page.CurrentData(), -1);
    EXPECT_EQ(page.ItemData(-1), -1);
    EXPECT_EQ(page.CurrentName(Hv::kCommonName), "");
    page.Fill({ "Brick" });
    page.List().Select(0);
    EXPECT_EQ(page.CurrentData(), 0);
    EXPECT_EQ(page.CurrentName(Hv::kCommonName), "Brick");
    // The base page has no use for a change of the current item and answers false; a derived page
    // overrides this to act on it.
    EXPECT_FALSE(page.CurrentChanged(0));
}

} // namespace
