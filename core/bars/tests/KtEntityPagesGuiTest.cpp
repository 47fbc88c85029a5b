// The entity pages of the properties sheet on the display, driven through
// the real pointer and keys: with a line and a symbol insert selected the
// sheet shows General, then the Line page and the Symbol page; the symbol
// list holds the drawing's symbols with the insert's selected; a rotation
// typed on the Symbol page goes to the insert on OK in one undo step; an end
// point typed onto the line's start is refused with the line's message, on
// leaving the page and on OK, and the sheet stays until the end is usable;
// every kind with an edit form has its page with the form's fields, without
// the form's OK and Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <map>
#include <set>

#include "core/bars/KtEntityPropSheet.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/dialogs/KtDlgGuiScript.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTabPoint.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

constexpr const char* kProgram = "kt2_bars_entity_pages_gui_tests";
constexpr const char* kHarnessTitle = "Entity pages harness";
// The sheet's caption: the name of command 149 without its mnemonic.
constexpr const char* kTitle = "Properties";

// The ids of the controls the cases use.
constexpr int kLayerList = 3442;
constexpr int kSymbolName = 3463;
constexpr int kRotation = 3470;
constexpr int kLineEndX = 3433;

const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new PfWxTestEnvironment(kProgram));

using dlg_gui::Step;

// The dialog host that names command 149.
class Host : public dlg_gui::FrameHost {
public:
    bool GetCommandString(int id, int kind, char* buffer, unsigned size) override
    {
        if (id != kCmdEntityProperties || kind != 1 || size == 0)
            return false;
        std::snprintf(buffer, size, "%s", "&Properties");
        return true;
    }
};

class KtEntityPagesGuiTest : public dlg_gui::SheetTest {
protected:
    KtEntityPagesGuiTest() : SheetTest(kProgram) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        KtIni::SetString(kDefaultSymbolLibrary, "");
        // A drawing with the selection sets of the commands.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_cmdHostBefore = KtSetCmdHost(&m_cmdHost);
        KtTblDrawing::SetActive(nullptr);
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        m_host.drawing = m_dwg.get();
        KtSetDlgHost(&m_names);
        m_names.drawing = m_dwg.get();
        Define("Oak");
        Define("Birch");
        Define("Rowan");
        KtDwgAddDrawing add(*m_dwg);
        KtGeInsert record;
        record.m_name = "Birch";
        KtDbEntity* made = nullptr;
        ASSERT_EQ(CAD_EntAddInsert(&add, &record, nullptr, nullptr, &made), KT_STATUS_OK);
        m_insert = dynamic_cast<KtDbInsert*>(made);
        ASSERT_NE(m_insert, nullptr);
        m_line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        m_line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent({m_line, m_insert});
    }
    void TearDown() override
    {
        KtSetDlgHost(&m_host);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtSetCmdHost(m_cmdHostBefore);
        KtDwgSetSelectionFactory(m_factoryBefore);
        SheetTest::TearDown();
    }
    void Define(const char* name)
    {
        auto* s = new KtDbSymbol;
        s->SetName(name);
        ASSERT_GE(s->AddToDwg(m_dwg->EntityHost(), nullptr, 0), 0) << name;
        s->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0)), true);
    }
    // The harness's button runs the command's sheet with the harness as the
    // program's main window.
    void RunSheet(const std::vector<Step>& steps)
    {
        dlg_gui::Harness harness(kHarnessTitle, "Properties...", [&] {
            wxWindow* main = dlg_gui::Shown(kHarnessTitle);
            m_names.mainWindow = main ? KtPf(main) : nullptr;
            m_answer = CAD_DlgEntityProperties(m_dwg.get());
            m_names.mainWindow = nullptr;
        });
        dlg_gui::RunScript(input, harness, kHarnessTitle, kTitle, steps);
    }
    static wxBookCtrlBase* Book()
    {
        for (wxWindow* w = wxWindow::FindWindowById(kLayerList); w; w = w->GetParent())
            if (auto* book = dynamic_cast<wxBookCtrlBase*>(w))
                return book;
        return nullptr;
    }
    static int Shown()
    {
        wxBookCtrlBase* book = Book();
        return book ? book->GetSelection() : -1;
    }
    static std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        if (wxBookCtrlBase* book = Book())
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                titles.push_back(book->GetPageText(i).utf8_string());
        return titles;
    }
    // The page whose title is title, or -1.
    static int PageTitled(const std::string& title)
    {
        const std::vector<std::string> titles = Titles();
        for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == title)
                return int(i);
        return -1;
    }
    static std::string Text(int id)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id));
        return field ? field->GetValue().utf8_string() : std::string("<none>");
    }
    // A click on the tab of page.
    void ClickTab(PfXWindow sheet, int page)
    {
        wxPoint at;
        auto* tabs = dynamic_cast<wxNotebook*>(Book());
        if (tabs && PfWxTabPoint(input, sheet, tabs, 24, page, at))
            input.Click(sheet, at.x, at.y);
    }
    double Rotation() const { return double(m_insert->rotation()); }

    Host m_names;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtCmdHost m_cmdHost;
    KtCmdHost* m_cmdHostBefore = nullptr;
    KtDbInsert* m_insert = nullptr;
    KtDbLine* m_line = nullptr;
    uint32_t m_answer = 0;
};

TEST_F(KtEntityPagesGuiTest, TheSymbolPageListsTheSymbolsAndATypedRotationGoesToTheInsertInOneUndoStep)
{
    std::vector<std::string> titles, symbols;
    std::string selected;
    int symbolPage = -1;
    PfXWindow shown = 0;
    // A click a busy machine did not take is given again on the next tick.
    RunSheet({
        {[] { return Book() != nullptr; },
         [&](PfXWindow sheet) {
             shown = sheet;
             titles = Titles();
             symbolPage = PageTitled("Symbol");
             input.KeepScreenshot(sheet, "properties-sheet-general-line-symbol.png");
             ClickTab(sheet, symbolPage);
         }},
        {[&] {
             if (symbolPage > 0 && Shown() == symbolPage)
                 return true;
             ClickTab(shown, symbolPage);
             return false;
         },
         [&](PfXWindow sheet) {
             if (auto* combo = dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(kSymbolName))) {
                 for (unsigned i = 0; i < combo->GetCount(); ++i)
                     symbols.push_back(combo->GetString(i).utf8_string());
                 selected = combo->GetValue().utf8_string();
             }
             input.KeepScreenshot(sheet, "properties-sheet-symbol-page.png");
             TypeInto(kRotation, "45");
         }},
        {[&] {
             if (Text(kRotation) == "45")
                 return true;
             TypeInto(kRotation, "45");
             return false;
         }, [&](PfXWindow) { ClickCentreOf(wxID_OK); }},
    });
    EXPECT_EQ(m_answer, kEntityPropDone);
    EXPECT_EQ(titles, (std::vector<std::string>{"General", "Line", "Symbol"}));
    EXPECT_EQ(symbols, (std::vector<std::string>{"Oak", "Birch", "Rowan"}));
    EXPECT_EQ(selected, "Birch");
    EXPECT_NEAR(Rotation(), std::atan(1.0), 1e-9) << "45 degrees";
    EXPECT_EQ(m_insert->Name(), "Birch");
    EXPECT_EQ(m_line->endPoint(), KtGePoint3d(10, 0, 0));
    EXPECT_EQ(m_dwg->UndoNames().size(), 1u);
    EXPECT_TRUE(m_bridge.boxes.empty());
    // That Ctrl+Z takes the step back is driven by key in the built planner
    // (the painter and layers milestone's Line page case).
}

TEST_F(KtEntityPagesGuiTest, AnEndOnTheLinesStartKeepsTheLinePageWithItsMessageUntilTheEndIsUsable)
{
    int linePage = -1, symbolPage = -1, shownAfterTab = -1;
    size_t boxesAfterTab = 0;
    bool openAfterOk = false;
    PfXWindow shown = 0;
    // A click a busy machine did not take is given again on the next tick.
    RunSheet({
        {[] { return Book() != nullptr; },
         [&](PfXWindow sheet) {
             shown = sheet;
             linePage = PageTitled("Line");
             symbolPage = PageTitled("Symbol");
             ClickTab(sheet, linePage);
         }},
        {[&] {
             if (linePage > 0 && Shown() == linePage)
                 return true;
             ClickTab(shown, linePage);
             return false;
         },
         [&](PfXWindow) { TypeInto(kLineEndX, "0"); }},
        {[&] {
             if (Text(kLineEndX) == "0")
                 return true;
             TypeInto(kLineEndX, "0");
             return false;
         }, [&](PfXWindow sheet) { ClickTab(sheet, symbolPage); }},
        {[&] {
             if (!m_bridge.boxes.empty())
                 return true;
             ClickTab(shown, symbolPage);
             return false;
         },
         [&](PfXWindow) {
             PfWxPump(5, 20);
             shownAfterTab = Shown();
             boxesAfterTab = m_bridge.boxes.size();
             ClickCentreOf(wxID_OK);
         }},
        {[&] {
             if (m_bridge.boxes.size() > boxesAfterTab)
                 return true;
             ClickCentreOf(wxID_OK);
             return false;
         },
         [&](PfXWindow) {
             openAfterOk = dlg_gui::Shown(kTitle) != nullptr;
             TypeInto(kLineEndX, "4");
         }},
        {[&] {
             if (Text(kLineEndX) == "4")
                 return true;
             TypeInto(kLineEndX, "4");
             return false;
         }, [&](PfXWindow) { ClickCentreOf(wxID_OK); }},
    });
    EXPECT_EQ(shownAfterTab, linePage) << "the tab did not leave the refused page";
    EXPECT_TRUE(openAfterOk);
    EXPECT_GE(boxesAfterTab, 1u) << "leaving the page told nothing";
    EXPECT_GT(m_bridge.boxes.size(), boxesAfterTab) << "OK told nothing";
    for (const std::string& box : m_bridge.boxes)
        EXPECT_EQ(box, "Points can't be the same.");
    EXPECT_EQ(m_line->startPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(m_line->endPoint(), KtGePoint3d(4, 0, 0));
    EXPECT_NEAR(Rotation(), 0.0, 1e-12);
    EXPECT_EQ(m_dwg->UndoNames().size(), 1u);
}

// Each kind's page holds the fields its edit dialog's form shows (read from
// the form's file for comparison), and neither OK nor Cancel of the dialog.
TEST_F(KtEntityPagesGuiTest, EveryKindWithAFormHasItsPageWithTheFormsFieldsAndNotItsButtons)
{
    std::vector<KtDbEntity*> kinds = {m_line, new KtDbArc(KtGePoint3d(0, 0, 0), 2, KtGeAngle(0), KtGeAngle(1)),
        new KtDbCircle(KtGePoint3d(5, 5, 0), 2),
        new KtDbEllipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(3, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0),
            KtGeAngle(2 * std::acos(-1.0)), 0),
        new KtDbMarker(), new KtDbText(), m_insert};
    for (size_t i = 1; i + 1 < kinds.size(); ++i)
        kinds[i]->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent(kinds);
    std::vector<std::string> titles;
    std::map<int, std::set<int>> fields; // by template, the row controls its page holds
    std::map<int, bool> buttons;          // by template, whether its page holds OK or Cancel
    bool threeState = false;
    RunSheet({
        {[] { return Book() != nullptr; },
         [&](PfXWindow) {
             titles = Titles();
             wxBookCtrlBase* book = Book();
             for (size_t page = 1; page < book->GetPageCount(); ++page) {
                 wxWindow* w = book->GetPage(page);
                 for (KtDbEntity* e : kinds) {
                     if (e->EditDlgID() != w->GetId())
                         continue;
                     for (int r = 0; r < e->EditDlgDataCount(); ++r)
                         if (w->FindWindow(e->EditDlgDataPtr()[r].controlId))
                             fields[w->GetId()].insert(e->EditDlgDataPtr()[r].controlId);
                     break;
                 }
                 buttons[w->GetId()] = w->FindWindow(wxID_OK) || w->FindWindow(wxID_CANCEL);
             }
             auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(3480));
             threeState = box && box->Is3State();
             ClickCentreOf(wxID_CANCEL);
         }},
    });
    EXPECT_EQ(titles,
        (std::vector<std::string>{"General", "Line", "Arc", "Circle", "Ellipse", "Marker", "Text", "Symbol"}));
    // The forms as their files hold them.
    wxXmlResource::Get()->InitAllHandlers();
    for (const char* file : {"/kt2/curve-edit-dialogs.xrc", "/kt2/symbol-edit-dialogs.xrc", "/kt2/text-edit-dialogs.xrc"})
        ASSERT_TRUE(wxXmlResource::Get()->Load(std::string(RESOURCES) + file)) << file;
    EXPECT_EQ(fields.size(), kinds.size());
    for (KtDbEntity* e : kinds) {
        const int id = e->EditDlgID();
        wxDialog* dialog = wxXmlResource::Get()->LoadDialog(nullptr, std::to_string(id));
        ASSERT_NE(dialog, nullptr) << id;
        std::set<int> expected;
        for (int r = 0; r < e->EditDlgDataCount(); ++r)
            if (dialog->FindWindow(e->EditDlgDataPtr()[r].controlId))
                expected.insert(e->EditDlgDataPtr()[r].controlId);
        dialog->Destroy();
        EXPECT_FALSE(expected.empty()) << id;
        EXPECT_EQ(fields[id], expected) << id;
        EXPECT_FALSE(buttons[id]) << id << " holds its dialog's OK or Cancel";
    }
    EXPECT_TRUE(threeState) << "the text's check boxes cannot show values that differ";
    EXPECT_TRUE(m_dwg->UndoNames().empty()) << "Cancel opened an undo step";
}

} // namespace
