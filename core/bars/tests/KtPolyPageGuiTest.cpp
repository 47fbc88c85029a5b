// The polyline's page of the properties sheet on the display, driven
// through the real pointer and keys: with two polylines selected a start
// width typed on the page goes to every segment of both on OK, their end
// widths and bulges stay, and the change is one undo step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "core/bars/KtEntityPropSheet.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbDrawing.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/dialogs/KtDlgGuiScript.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTabPoint.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

// The harness title names the window that RunScript is given and that RunSheet looks up as the
// main window. The two numbers are window ids: the first control leads to the sheet's book, the
// second is the field typed into.
constexpr const char* kProgram = "kt2_bars_poly_page_gui_tests";
constexpr const char* kHarnessTitle = "Poly page harness";
constexpr const char* kTitle = "Properties";
constexpr int kLayerList = 3442;
constexpr int kStartWidth = 3488;

// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// the environment from here on, so nothing here may delete it.
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new PfWxTestEnvironment(kProgram));

using dlg_gui::Step;

class Host : public dlg_gui::FrameHost {
public:
    // Answers only kind 1 of the properties command. A zero size is refused before the buffer is
    // touched, and snprintf cuts a longer text to fit, with its terminator.
    bool GetCommandString(int id, int kind, char* buffer, unsigned size) override
    {
        if (id != kCmdEntityProperties || kind != 1 || size == 0)
            return false;
        std::snprintf(buffer, size, "%s", "&Properties");
        return true;
    }
};

class KtPolyPageGuiTest : public dlg_gui::SheetTest {
protected:
    KtPolyPageGuiTest() : SheetTest(kProgram) {}
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so the macro is
        // needed to stop this one as well.
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_cmdHostBefore = KtSetCmdHost(&m_cmdHost);
        KtTblDrawing::SetActive(nullptr);
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        m_host.drawing = m_dwg.get();
        // m_names stands in for the base's m_host as dialog host during the test, so it needs the
        // drawing too.
        KtSetDlgHost(&m_names);
        m_names.drawing = m_dwg.get();
        m_first = Add({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0.5);
        m_second = Add({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}}, 0.0);
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
        // Drops the undo steps left by building the polylines, so the count at the end covers only
        // what the sheet did.
        m_dwg->UndoClear();
        KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent({m_first, m_second});
    }
    void TearDown() override
    {
        // The base's host goes back first because m_names dies with this fixture. The drawing
        // stops being the active one before it is destroyed.
        KtSetDlgHost(&m_host);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtSetCmdHost(m_cmdHostBefore);
        KtDwgSetSelectionFactory(m_factoryBefore);
        SheetTest::TearDown();
    }
    // An open poly whose records have widths 1 to 2 and the first bulge.
    KtDbPoly* Add(std::vector<KtGePoint3d> points, double bulge)
    {
        // Each record starts as start width 1, end width 2, bulge 0; then the first bulge is
        // replaced, so points must not be empty. The poly only points into these two vectors,
        // which must outlive the add call.
        std::vector<KtGeVertex> vertices(points.size(), KtGeVertex(1.0, 2.0, 0.0, 0u));
        vertices[0].bulge = bulge;
        KtGePoly poly;
        poly.m_points = points.data();
        poly.m_vertices = vertices.data();
        poly.m_count = static_cast<std::uint32_t>(points.size());
        poly.m_flags = KtGePoly::kHasVertexData;
        KtDwgAddDrawing add(*m_dwg);
        // Stays null if the add makes nothing; the cast then yields null and SetUp's ASSERT_NE
        // ends the test.
        KtDbEntity* made = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &made), KT_STATUS_OK);
        return dynamic_cast<KtDbPoly*>(made);
    }
    void RunSheet(const std::vector<Step>& steps)
    {
        dlg_gui::Harness harness(kHarnessTitle, "Properties...", [&] {
            wxWindow* main = dlg_gui::Shown(kHarnessTitle);
            // Looked up when the command runs, and set only for the length of the dialog call.
            m_names.mainWindow = main ? KtPf(main) : nullptr;
            m_answer = CAD_DlgEntityProperties(m_dwg.get());
            m_names.mainWindow = nullptr;
        });
        dlg_gui::RunScript(input, harness, kHarnessTitle, kTitle, steps);
    }
    // Climbs from the layer list through its parents to the first book control. Null means the
    // list does not exist or has no book above it, which the script's first step uses to wait for
    // the sheet.
    static wxBookCtrlBase* Book()
    {
        for (wxWindow* w = wxWindow::FindWindowById(kLayerList); w; w = w->GetParent())
            if (auto* book = dynamic_cast<wxBookCtrlBase*>(w))
                return book;
        return nullptr;
    }
    // Without a book this gives -1, which matches no page index.
    static int Shown()
    {
        wxBookCtrlBase* book = Book();
        return book ? book->GetSelection() : -1;
    }
    static std::string Text(int id)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id));
        return field ? field->GetValue().utf8_string() : std::string("<none>");
    }
    // Does nothing if the book is not a notebook or no point is found for the tab; the script's
    // second step then tries again.
    void ClickTab(PfXWindow sheet, int page)
    {
        wxPoint at;
        auto* tabs = dynamic_cast<wxNotebook*>(Book());
        if (tabs && PfWxTabPoint(input, sheet, tabs, 24, page, at))
            input.Click(sheet, at.x, at.y);
    }

    Host m_names;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtCmdHost m_cmdHost;
    KtCmdHost* m_cmdHostBefore = nullptr;
    KtDbPoly* m_first = nullptr;
    KtDbPoly* m_second = nullptr;
    uint32_t m_answer = 0;
};

TEST_F(KtPolyPageGuiTest, ATypedStartWidthGoesToBothPolysInOneUndoStep)
{
    // Page indexes count from zero, so 1 is the second of the two pages expected below.
    constexpr int kPolyPage = 1;
    std::size_t pages = 0;
    std::string shownWidth;
    PfXWindow shown = 0;
    RunSheet({
        {[] { return Book() != nullptr; },
         [&](PfXWindow sheet) {
             // Kept because a step's condition is given no window, yet the second one has to click
             // the tab again.
             shown = sheet;
             pages = Book()->GetPageCount();
             ClickTab(sheet, kPolyPage);
         }},
        // A click a busy machine did not take is given again on the next tick.
        {[&] {
             // Both are needed: the page must be selected and its width field must exist before
             // anything is typed.
             if (Shown() == kPolyPage && wxWindow::FindWindowById(kStartWidth))
                 return true;
             ClickTab(shown, kPolyPage);
             return false;
         },
         [&](PfXWindow sheet) {
             // Read before typing, since afterwards the field would show the test's own text.
             shownWidth = Text(kStartWidth);
             input.KeepScreenshot(sheet, "properties-sheet-polyline-page.png");
             TypeInto(kStartWidth, "0.25");
         }},
        {[&] {
             // OK is clicked only once the field reads exactly 0.25, so a partly typed number is
             // never confirmed.
             if (Text(kStartWidth) == "0.25")
                 return true;
             TypeInto(kStartWidth, "0.25");
             return false;
         }, [&](PfXWindow) { ClickCentreOf(wxID_OK); }},
    });
    EXPECT_EQ(m_answer, kEntityPropDone);
    EXPECT_EQ(pages, 2u) << "General and one page for both polylines";
    EXPECT_FALSE(shownWidth.empty()) << "both polys start with width 1";
    for (KtDbPoly* poly : {m_first, m_second}) {
        ASSERT_TRUE(poly->HasVertexData());
        // With 3 and 4 points added, each start width should go from 1 to 0.25 while each end
        // width stays 2.
        for (std::uint32_t i = 0; i < poly->VertexCount(); ++i) {
            EXPECT_DOUBLE_EQ(poly->Vertices()[i].startWidth, 0.25) << i;
            EXPECT_DOUBLE_EQ(poly->Vertices()[i].endWidth, 2.0) << i;
        }
    }
    EXPECT_EQ(m_first->Vertices()[0].bulge, 0.5) << "the bulge was not typed";
    EXPECT_EQ(m_dwg->UndoNames().size(), 1u) << "one step for both polys";
}

} // namespace
