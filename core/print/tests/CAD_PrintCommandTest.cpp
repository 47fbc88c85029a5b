// The Print dialog's logic over a window of plain controls, and the print
// command's answers: what the dialog offers, what OK stores, and the stops.
#include "core/print/CAD_PrintCommand.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/print/CAD_PrintJob.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/CAD_Print.h"

namespace {

// A dialog window of plain controls by id.
class FakeDlgWindow : public KtPrintDlgWindow {
public:
    // A fake window backed by maps lets the dialog's logic run without a screen: the hook writes
    // labels, ticks and list rows into it, and a test changes a control, passes its id to Command
    // and reads back the window, the shared dialog state or the drawing. Changing the fake does
    // not notify the hook by itself; a change reaches it through Command, or when Ok reads the
    // controls. Tests of the print command leave the window out and judge by its answer, its
    // message boxes or the calls made to a dialog runner. Printers and dialog state are shared by
    // the whole process, so the fixture resets them before each test.
    struct Combo {
        std::vector<std::pair<std::string, intptr_t>> items;
        int selection = -1;
    };
    std::map<int, bool> checks;
    // A control has an entry only once the hook has called Enable for it, so a missing entry means
    // it was left as it was. Tests reading with at() fail when the expected call never came.
    std::map<int, bool> enabled;
    std::map<int, std::string> texts;
    std::map<int, Combo> combos;
    // The centring control is the only one that can be absent, and it is absent unless a test sets
    // this.
    bool hasCentre = false;

    bool HasControl(int id) override { return id != kPrintDlgCentre || hasCentre; }
    void Enable(int id, bool on) override { enabled[id] = on; }
    bool GetCheck(int id) override { return checks[id]; }
    void SetCheck(int id, bool on) override { checks[id] = on; }
    void SetText(int id, const std::string& text) override { texts[id] = text; }
    // A fresh Combo also puts the selection back to -1, so the hook has to select a row again
    // after refilling a list.
    void ComboClear(int id) override { combos[id] = Combo(); }
    void ComboAdd(int id, const std::string& text, intptr_t data) override { combos[id].items.emplace_back(text, data); }
    int ComboCount(int id) override { return int(combos[id].items.size()); }
    // at() throws for a bad index. An index of -1, meaning no selection, becomes a huge size_t and
    // throws as well.
    intptr_t ComboData(int id, int index) override { return combos[id].items.at(size_t(index)).second; }
    // The selection index is not adjusted: with row 2 selected, removing row 0 leaves 2, which is
    // then another row or none.
    void ComboRemove(int id, int index) override { combos[id].items.erase(combos[id].items.begin() + index); }
    int ComboSelection(int id) override { return combos[id].selection; }
    void ComboSelect(int id, int index) override { combos[id].selection = index; }

    std::vector<std::string> Texts(int id)
    {
        std::vector<std::string> out;
        for (const auto& item : combos[id].items)
            out.push_back(item.first);
        return out;
    }
    intptr_t SelectedData(int id) { return ComboData(id, ComboSelection(id)); }
};

class CAD_PrintCommandTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        // The printers are cleared before the record is read, so each test starts on the PDF
        // printer, the only one left.
        KtPrinterDevices::Clear();
        KtThePrinter().ReadDevice();
        m_dwg = NewDrawing();
        m_dwg->SetDrawingScale(0.5);
        m_dwg->SetPrintSizingMethod(kPrintScaled);
        m_dwg->SetPrintView(kPrintViewExtent);
        KtPrintDlgState() = KtPrintDlgWorking();
        // The print values are worked out last because they depend on the scale, sizing method and
        // view set above.
        CAD_PrintGetValues(*m_dwg, kPrintValuesRelease, 1);
    }
    void TearDown() override
    {
        // A runner may hold references to locals of the finished test, so it must not outlive it.
        KtPrintSetDlgRunner(nullptr);
        KtPrinterDevices::SetProfileOverride(std::nullopt);
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    void SetMarquee() { m_dwg->SetMarquee({}, {}, KtGeBox2d(0, 0, 30, 20), KtGeBox3d(), nullptr); }

    std::unique_ptr<KtDwg> m_dwg;
    FakeDlgWindow m_window;
};

TEST_F(CAD_PrintCommandTest, TheDialogOffersTheSizingMethodsAndViewsWithoutMarquee)
{
    m_dwg->SetPrintView(kPrintViewMarquee);
    KtPrintHook hook(*m_dwg, m_window, false);
    hook.InitDialog(false);
    EXPECT_EQ(m_window.Texts(kPrintDlgSizing),
        (std::vector<std::string>{"Fitted to Printer Page", "Scaled", "Fitted to Page"}));
    // In the sizing list the row number is itself the method's value. The view list differs: its
    // rows shift with the marquee, so views are compared by the data of the selected row.
    EXPECT_EQ(m_window.ComboSelection(kPrintDlgSizing), kPrintScaled);
    // No marquee: no "Marquee View", its check box off, and a stored view of
    // -4 shows as "Current View".
    EXPECT_EQ(m_window.Texts(kPrintDlgView), (std::vector<std::string>{"Current View", "Page View", "Extent View"}));
    EXPECT_FALSE(m_window.enabled.at(kPrintDlgUseMarquee));
    EXPECT_EQ(m_window.SelectedData(kPrintDlgView), kPrintViewCurrent);
    EXPECT_EQ(KtPrintDlgState().view, kPrintViewCurrent);
    for (int id : kPrintDlgRangeControls)
        EXPECT_FALSE(m_window.enabled.at(id)) << id;
    // The hairline widths: "Default", then rows 5 to 27 of the width table.
    EXPECT_EQ(m_window.ComboCount(kPrintDlgHairline), 1 + 23);
    EXPECT_EQ(m_window.Texts(kPrintDlgHairline).front(), "Default");
    // Row n of the list carries table row n + 4: 1 gives 5 and 23 gives 27.
    EXPECT_EQ(m_window.ComboData(kPrintDlgHairline, 1), 5);
    EXPECT_EQ(m_window.ComboData(kPrintDlgHairline, 23), 27);
    EXPECT_EQ(m_window.ComboSelection(kPrintDlgHairline), 0);
    // Preview stays on for a program the user runs.
    EXPECT_EQ(m_window.enabled.count(kPrintDlgPreview), 0u);
}

TEST_F(CAD_PrintCommandTest, AMarqueeMakesTheMarqueeTheViewAndTicksItsBox)
{
    SetMarquee();
    KtPrintHook hook(*m_dwg, m_window, true);
    hook.InitDialog(false);
    EXPECT_EQ(m_window.Texts(kPrintDlgView).front(), "Marquee View");
    EXPECT_EQ(m_window.SelectedData(kPrintDlgView), kPrintViewMarquee);
    EXPECT_TRUE(m_window.checks.at(kPrintDlgUseMarquee));
    // Started only to print: no Preview.
    EXPECT_FALSE(m_window.enabled.at(kPrintDlgPreview));
    // Another view unticks the box; ticking it takes the marquee again, and
    // unticking it takes the drawing's own view.
    m_window.ComboSelect(kPrintDlgView, 3);
    // "Marquee View" takes row 0 here and moves the others down by one, so row 3 is "Extent View";
    // without a marquee it would be row 2.
    hook.Command(kPrintDlgView);
    EXPECT_EQ(KtPrintDlgState().view, kPrintViewExtent);
    EXPECT_FALSE(m_window.checks.at(kPrintDlgUseMarquee));
    m_window.SetCheck(kPrintDlgUseMarquee, true);
    hook.Command(kPrintDlgUseMarquee);
    EXPECT_EQ(KtPrintDlgState().view, kPrintViewMarquee);
    EXPECT_EQ(m_window.SelectedData(kPrintDlgView), kPrintViewMarquee);
    m_window.SetCheck(kPrintDlgUseMarquee, false);
    hook.Command(kPrintDlgUseMarquee);
    // SetUp gave the drawing the extent view, and that is what comes back when the marquee is
    // dropped.
    EXPECT_EQ(KtPrintDlgState().view, kPrintViewExtent);
}

TEST_F(CAD_PrintCommandTest, TheInformationLinesTellTheTilingAndScale)
{
    // A 30 × 20 marquee at 0.5 is 15 × 10 inches; the PDF printer's
    // landscape letter page is 11 × 8.5 inches: 2 × 2 pages.
    SetMarquee();
    m_dwg->SetPageOrient(2);
    // SetUp worked out the values before the page was turned, so they must be fetched again.
    ASSERT_EQ(CAD_PrintGetValues(*m_dwg, kPrintValuesRelease, 1), 1);
    // Guards the arithmetic: on a portrait page of 8.5 x 11 inches the 15 x 10 inch area would
    // take 2 by 1 pages, not 2 by 2.
    ASSERT_EQ(m_dwg->PrintValues().pageSize[0] > m_dwg->PrintValues().pageSize[1], true);
    KtPrintHook hook(*m_dwg, m_window, false);
    hook.InitDialog(false);
    EXPECT_EQ(m_window.texts[kPrintDlgTilingInfo], "Page Tiling: 2 by 2 pages.");
    // rfind from position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(m_window.texts[kPrintDlgScaleInfo].rfind("Scale: ", 0), 0u);
    // Fitted to the printer page: one page.
    m_window.ComboSelect(kPrintDlgSizing, kPrintFitPrinterPage);
    hook.Command(kPrintDlgSizing);
    EXPECT_EQ(m_window.texts[kPrintDlgTilingInfo], "Page Tiling: 1 page.");
    // The drawing's own values are untouched until OK.
    EXPECT_EQ(m_dwg->PrintSizingMethod(), kPrintScaled);
}

TEST_F(CAD_PrintCommandTest, OkStoresTheChoicesAndTurnsCentringOff)
{
    SetMarquee();
    // Set beforehand so that the last check sees a change and not just the default.
    KtPrintDlgState().centre = true;
    KtPrintHook hook(*m_dwg, m_window, false);
    hook.InitDialog(false);
    m_window.ComboSelect(kPrintDlgSizing, kPrintFitPage);
    hook.Command(kPrintDlgSizing);
    // The two ticks and the hairline row are not announced through Command, so Ok has to read them
    // from the window itself.
    m_window.SetCheck(kPrintDlgGrid, true);
    m_window.SetCheck(kPrintDlgAllBlack, true);
    m_window.ComboSelect(kPrintDlgHairline, 3); // row 7
    hook.Ok();
    EXPECT_EQ(m_dwg->PrintSizingMethod(), kPrintFitPage);
    // The drawing had the extent view; the marquee was chosen by InitDialog and is stored only by
    // Ok.
    EXPECT_EQ(m_dwg->PrintView(), kPrintViewMarquee);
    EXPECT_TRUE(KtIni::GetBool(kPrintGrid));
    EXPECT_TRUE(KtIni::GetBool(kPrintAllBlack));
    EXPECT_EQ(KtIni::GetIndex(kHairlinePrintWidth), 7);
    EXPECT_FALSE(KtPrintDlgState().centre);
}

TEST_F(CAD_PrintCommandTest, PreviewEndsTheDialogAndAReopenedDialogKeepsTheView)
{
    SetMarquee();
    KtPrintHook hook(*m_dwg, m_window, false);
    hook.InitDialog(false);
    // The rows are marquee, current, page and extent, so row 2 is the page view.
    m_window.ComboSelect(kPrintDlgView, 2); // "Page View"
    hook.Command(kPrintDlgView);
    EXPECT_TRUE(hook.Command(kPrintDlgPreview));
    EXPECT_TRUE(KtPrintDlgState().previewRequested);
    // An empty second window proves that the view comes from the shared dialog state and not from
    // controls left over.
    FakeDlgWindow again;
    KtPrintHook reopened(*m_dwg, again, false);
    reopened.InitDialog(true);
    EXPECT_EQ(again.SelectedData(kPrintDlgView), kPrintViewPage);
    // Reopening uses up the request; if it stayed set, it would look as if Preview had been
    // pressed again.
    EXPECT_FALSE(KtPrintDlgState().previewRequested);
}

TEST_F(CAD_PrintCommandTest, WithoutAnyPrinterTheCommandSaysSoAndAnswersNothingPrinted)
{
    // An override holding an empty text is not the same as nullopt: ProfileDevice returns that
    // text and does not fall back to the PDF printer.
    KtPrinterDevices::SetProfileOverride(std::string());
    int runs = 0;
    KtPrintSetDlgRunner([&](KtPrintDlgRequest&) {
        ++runs;
        return 1;
    });
    EXPECT_EQ(CAD_PrintCommandOn(*m_dwg, 0), 0);
    // The check for a printer comes before the dialog, so the runner is never called.
    EXPECT_EQ(runs, 0);
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text,
        "No printer settings found. Please add printer using Add Printer in control panel.");
}

TEST_F(CAD_PrintCommandTest, ACancelledDialogPrintsNothing)
{
    SetMarquee();
    std::string printer;
    KtPrintSetDlgRunner([&](KtPrintDlgRequest& request) {
        // The dialog starts on the printer record's printer.
        KtPrinter chosen;
        chosen.SetDevNames(request.devNames);
        printer = chosen.device;
        // A runner answering 0 stands for Cancel and 1 for OK.
        return 0;
    });
    int asked = 0;
    KtPrintJobHost host;
    host.askOutputFile = [&](PfWindow*, const std::string&) {
        ++asked;
        return std::string();
    };
    // The job host is shared by the process and its callback refers to the local counter. TearDown
    // does not restore it, so the previous host is put back at the end of this test.
    const KtPrintJobHost before = KtPrintSetJobHost(host);
    EXPECT_EQ(CAD_PrintCommandOn(*m_dwg, 0), 0);
    EXPECT_EQ(printer, "Print to PDF");
    EXPECT_EQ(asked, 0);
    // OK on the PDF printer asks for the file to print to.
    KtPrintSetDlgRunner([&](KtPrintDlgRequest&) { return 1; });
    // The answer is 1 once the dialog is confirmed, even though the question for the file gets an
    // empty name.
    EXPECT_EQ(CAD_PrintCommandOn(*m_dwg, 0), 1);
    EXPECT_EQ(asked, 1);
    KtPrintSetJobHost(before);
}

TEST_F(CAD_PrintCommandTest, TheWindowsPrintCommandReachesThePrintingLayerOnceInstalled)
{
    // Uninstalled first so that the result does not depend on what ran earlier in the process.
    KtPrintCommandUninstall();
    EXPECT_EQ(CAD_PrintCommand(0), 0);
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_NE(m_out.boxes.back().text.find("no printing is installed"), std::string::npos);
    KtPrintCommandInstall();
    // The box from the first call is dropped, so the final check covers only the second one.
    m_out.Clear();
    // No drawing window is active: nothing to print, and nothing said.
    EXPECT_EQ(CAD_PrintCommand(0), 0);
    EXPECT_TRUE(m_out.boxes.empty());
    KtPrintCommandUninstall();
}

} // namespace
