// The symbol list of the properties sheet's symbol rows: the drawing's own
// definitions in table order, then the default library's names the drawing
// lacks; the named symbol (its first match by beginning, case ignored) is
// selected and becomes the drawing's current symbol; no name or no symbols
// ask the Symbol Explorer, and a cancelled explorer is "User canceled
// operation.".
#include "core/bars/CAD_FillSymbolList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvFile.h"
#include "core/bars/KtEntityPropSheet.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/records/KtGeInsert.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

constexpr KtStatus kNotFound = (8675u << 16) | 0x1610;
constexpr KtStatus kCanceled = (8683u << 16) | 0x1610;

// What the list was given: its items and the selected one.
struct Items : KtSymbolListItems {
    void Clear() override
    {
        names.clear();
        selected = -1;
        ++clears;
    }
    void Add(const std::string& name) override { names.push_back(name); }
    void Select(int index) override { selected = index; }
    std::string Selected() const { return selected >= 0 && selected < int(names.size()) ? names[size_t(selected)] : ""; }

    std::vector<std::string> names;
    int selected = -1;
    int clears = 0;
};

// The explorer: counts its runs and, when it has a choice, makes it the
// drawing's current symbol.
struct Explorer {
    static inline int runs = 0;
    static inline std::string choice;
    static bool Run(KtDwg& drawing)
    {
        ++runs;
        if (choice.empty())
            return false;
        drawing.SetCurrentSymbolFromBar(-1, -1, choice.c_str(), 0);
        return true;
    }
};

class FillSymbolListTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        KtInstallServices();
        m_explorerBefore = KtDwgSetSymbolExplorer(&Explorer::Run);
        Explorer::runs = 0;
        Explorer::choice.clear();
        m_dwg = std::make_unique<KtDwg>();
        m_dwg->Create();
        KtTblDrawing::SetActive(m_dwg.get());
        KtIni::SetString(kDefaultSymbolLibrary, "");
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        m_source.reset();
        KtDwgSetSymbolExplorer(m_explorerBefore);
        KtRemoveServices();
        KtSetNumberSettingSource(m_numbersBefore);
        KtUtilTest::TearDown();
    }
    static KtDbSymbol* Define(KtDwg& drawing, const std::string& name)
    {
        auto* s = new KtDbSymbol;
        s->SetName(name.c_str());
        EXPECT_GE(s->AddToDwg(drawing.EntityHost(), nullptr, 0), 0) << name;
        s->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0)), true);
        return s;
    }
    // The default symbol library, holding the named symbols in order.
    void DefaultLibrary(const std::vector<std::string>& names)
    {
        const std::string path = m_folder + "/Default.slb";
        ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        m_source = std::make_unique<KtDwg>();
        m_source->Create();
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        ASSERT_TRUE(library.Lock());
        for (const std::string& name : names)
            ASSERT_EQ(library.AddSymbol(m_source.get(), Define(*m_source, name), false), KT_STATUS_OK) << name;
        ASSERT_TRUE(library.Unlock());
        KtIni::SetString(kDefaultSymbolLibrary, path.c_str());
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtDwgSymbolExplorer m_explorerBefore = nullptr;
    std::unique_ptr<KtDwg> m_dwg, m_source;
};

using Names = std::vector<std::string>;

TEST_F(FillSymbolListTest, ListsTheDrawingsSymbolsThenTheLibrarysOthersAndSelectsTheNamedOne)
{
    Define(*m_dwg, "Oak");
    Define(*m_dwg, "Birch");
    DefaultLibrary({"Maple", "Birch", "Rose"});
    struct Case {
        const char* asked;
        const char* selected;
    };
    // By its beginning, case ignored, the first match.
    const std::vector<Case> cases = {{"Birch", "Birch"}, {"bir", "Birch"}, {"OAK", "Oak"}, {"", "Oak"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Items items;
        std::string name = c.asked;
        EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), &items, &name), KT_STATUS_OK);
        EXPECT_EQ(items.names, (Names{"Oak", "Birch", "Maple", "Rose"}));
        EXPECT_EQ(items.Selected(), c.selected);
        EXPECT_EQ(name, c.selected);
        EXPECT_EQ(m_dwg->CurrentName(), c.selected);
    }
    // A symbol only the library has is loaded into the drawing, and is the
    // drawing's own from then on.
    Items items;
    std::string name = "ros";
    EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), &items, &name), KT_STATUS_OK);
    EXPECT_EQ(items.Selected(), "Rose");
    EXPECT_EQ(m_dwg->CurrentName(), "Rose");
    EXPECT_NE(m_dwg->FindSymbol("Rose"), nullptr);
    Items again;
    EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), &again, &name), KT_STATUS_OK);
    EXPECT_EQ(again.names, (Names{"Oak", "Birch", "Rose", "Maple"}));
    EXPECT_EQ(Explorer::runs, 0);
}

TEST_F(FillSymbolListTest, ANameNotInTheListSelectsTheFirstSymbolInstead)
{
    Define(*m_dwg, "Oak");
    Define(*m_dwg, "Birch");
    Items items;
    std::string name = "Willow";
    EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), &items, &name), KT_STATUS_OK);
    EXPECT_EQ(items.names, (Names{"Oak", "Birch"}));
    EXPECT_EQ(items.Selected(), "Oak");
    EXPECT_EQ(name, "Oak");
    EXPECT_EQ(m_dwg->CurrentName(), "Oak");
    EXPECT_EQ(Explorer::runs, 0);
}

TEST_F(FillSymbolListTest, WithoutANameTheExplorersChoiceIsSelectedAndCancellingIsTheCancelStatus)
{
    Define(*m_dwg, "Oak");
    Define(*m_dwg, "Birch");
    Items items;
    Explorer::choice = "Birch";
    EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), &items, nullptr), KT_STATUS_OK);
    EXPECT_EQ(Explorer::runs, 1);
    EXPECT_EQ(items.names, (Names{"Oak", "Birch"})) << "filled again, once";
    EXPECT_EQ(items.Selected(), "Birch");

    Explorer::choice.clear();
    Items cancelled;
    EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), &cancelled, nullptr), kCanceled);
    EXPECT_EQ(Explorer::runs, 2);
    EXPECT_EQ(cancelled.names, (Names{"Oak", "Birch"}));
    EXPECT_EQ(cancelled.selected, -1);
}

TEST_F(FillSymbolListTest, ADrawingWithoutSymbolsAsksForOneAndIsCancelledWithoutAChoice)
{
    {
        Items items;
        std::string name = "Oak";
        EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), &items, &name), kCanceled);
        EXPECT_TRUE(items.names.empty());
        EXPECT_EQ(Explorer::runs, 1);
    }
    // A choice the drawing cannot load fails as not found.
    Explorer::choice = "Nowhere";
    Items items;
    std::string name;
    EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), &items, &name), kNotFound);
    EXPECT_EQ(Explorer::runs, 2);
    // No list, nothing to do.
    EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), static_cast<KtSymbolListItems*>(nullptr), &name), KT_STATUS_OK);
    EXPECT_EQ(CAD_FillSymbolList(m_dwg.get(), static_cast<PfWindow*>(nullptr), true, &name), KT_STATUS_OK);
    EXPECT_EQ(Explorer::runs, 2);
}

// An insert's page: its name row lists the symbols and selects the
// insert's symbol; the other rows are no symbol lists.
TEST_F(FillSymbolListTest, TheSheetsSymbolRowOfAnInsertSelectsItsSymbol)
{
    Define(*m_dwg, "Oak");
    Define(*m_dwg, "Birch");
    KtDwgAddDrawing add(*m_dwg);
    KtGeInsert record;
    record.m_name = "Birch";
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&add, &record, nullptr, nullptr, &made), KT_STATUS_OK);
    auto* inserted = dynamic_cast<KtDbInsert*>(made);
    ASSERT_NE(inserted, nullptr);
    KtDbInsert& insert = *inserted;
    insert.EditDlgDataClear();
    insert.EditDlgSetData();
    EDITDLGDATA* rows = insert.EditDlgDataPtr();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(KtEntityPropSheet::IsSymbolRow(rows[0]));
    for (int i = 1; i < insert.EditDlgDataCount(); ++i)
        EXPECT_FALSE(KtEntityPropSheet::IsSymbolRow(rows[i])) << i;
    Items items;
    EXPECT_EQ(KtEntityPropSheet::FillSymbolRow(*m_dwg, rows[0], items), KT_STATUS_OK);
    EXPECT_EQ(items.names, (Names{"Oak", "Birch"}));
    EXPECT_EQ(items.Selected(), "Birch");
    EXPECT_EQ(m_dwg->CurrentName(), "Birch");
    insert.EditDlgDataClear();
}

} // namespace
