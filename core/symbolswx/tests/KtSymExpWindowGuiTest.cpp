// The Symbol Explorer on the display, driven by real clicks and keys: how a
// run ends (Escape, Close without a library), the library's symbols listed
// in name order on the Symbol tab, Set Current and Close, Ctrl+Tab, and the
// stored splitter and style applied at opening.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/wx.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegistry.h"
#include "core/symbols/KtSymExp.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "core/symbolswx/KtDlgSymbolExplorer.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/xinput/PfXDialogFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class RecordingBridge : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        boxes.push_back(request.text);
        return PfMessageAnswer::Ok;
    }
    std::vector<std::string> boxes;
};

class ActiveDrawingHost : public KtDlgHost {
public:
    PfWindow* MainWindow() override { return mainWindow; }
    KtDwg* ActiveDrawing() override { return drawing; }
    PfWindow* mainWindow = nullptr;
    KtDwg* drawing = nullptr;
};

// A bitmap file of size × size pixels of one colour, from the format's layout.
Bytes PlainBmp(int size, uint8_t r, uint8_t g, uint8_t b)
{
    const int rowBytes = (size * 3 + 3) & ~3;
    Bytes out(54 + size_t(rowBytes * size), 0);
    auto le32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    out[0] = 'B';
    out[1] = 'M';
    le32(2, uint32_t(out.size()));
    le32(10, 54);
    le32(14, 40);
    le32(18, uint32_t(size));
    le32(22, uint32_t(size));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &out[54 + size_t(y * rowBytes + x * 3)];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return out;
}

class KtSymExpWindow : public KtSlbFixture, public PfXDialogFixture {
protected:
    void SetUp() override
    {
        KtSlbFixture::SetUp();
        ASSERT_TRUE(PfWxTestStart("kt2_symbolswx_tests")) << "no display: run under xvfb-run -a";
        KtRegistry::SetProgramFolder(m_folder + "/program/");
        KtIni::ResetToDefaults();
        m_previousUi = PfSetUi(&m_bridge);
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Library harness"));
        m_host.mainWindow = KtPf(frame);
        m_host.drawing = m_dwg.get();
        KtSetDlgHost(&m_host);
    }
    void TearDown() override
    {
        KtSetDlgHost(nullptr);
        CloseFrame();
        PfSetUi(m_previousUi);
        KtIni::ResetToDefaults();
        KtRegistry::SetProgramFolder({});
        KtSlbFixture::TearDown();
    }
    // A library whose directory holds Shrub, Bench and Tree in that order,
    // each with a preview of its own colour.
    std::string ThreeSymbolLibrary()
    {
        const char* names[3] = {"Shrub", "Bench", "Tree"};
        const uint8_t colours[3][3] = {{0, 128, 0}, {128, 64, 0}, {0, 0, 255}};
        Bytes dir;
        std::vector<std::pair<std::string, Bytes>> nodes{{"Version", VersionRecord(514)}};
        for (int i = 0; i < 3; ++i)
            Append(dir, Entry514(names[i], "Type", std::string("About ") + names[i], "S" + std::to_string(i), 0, -1));
        nodes.emplace_back("Directory", dir);
        for (int i = 0; i < 3; ++i) {
            const std::string storage = "S" + std::to_string(i);
            nodes.emplace_back(storage + "/", Bytes());
            nodes.emplace_back(storage + "/Bitmaps/", Bytes());
            nodes.emplace_back(storage + "/Bitmaps/Small", PlainBmp(23, colours[i][0], colours[i][1], colours[i][2]));
            nodes.emplace_back(storage + "/Bitmaps/Color", PlainBmp(35, colours[i][0], colours[i][1], colours[i][2]));
        }
        const std::string path = Path("Plants.slb");
        EXPECT_TRUE(WriteRaw(path, nodes));
        return path;
    }
    // Runs the explorer while steps drive it; its result.
    bool Run(const std::function<void(PfXWindow)>& steps, int& done, bool& shown)
    {
        bool result = false;
        done = 0;
        shown = DriveDialog("Symbol Explorer", steps, [&] { result = CAD_SymExpRun(m_dwg.get(), &done); });
        return result;
    }
    template <class T>
    static T* Control(int id)
    {
        return dynamic_cast<T*>(wxWindow::FindWindowById(id));
    }
    static int ItemImage(wxListCtrl& list, long index)
    {
        wxListItem item;
        item.SetId(index);
        item.SetMask(wxLIST_MASK_IMAGE);
        return list.GetItem(item) ? item.GetImage() : -1;
    }
    void ClickListItem(int index)
    {
        wxListCtrl* list = Control<wxListCtrl>(kSymExpList);
        ASSERT_NE(list, nullptr);
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(index, r, wxLIST_RECT_LABEL));
        const wxPoint at = list->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        input.Click(input.Root(), at.x, at.y);
        PfWxPump(10, 20);
    }

    RecordingBridge m_bridge;
    ActiveDrawingHost m_host;
    PfUi* m_previousUi = nullptr;
};

TEST_F(KtSymExpWindow, EscapeEndsTheRunWithoutAMessage)
{
    int done = 0;
    bool shown = false;
    const bool result = Run(
        [&](PfXWindow window) {
            input.KeepScreenshot(window, "symexp-escape");
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(result);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(m_bridge.boxes.empty());
}

TEST_F(KtSymExpWindow, CloseWithoutACurrentLibraryAsksForOneAndStaysOpen)
{
    int done = 0;
    bool shown = false;
    bool stillOpen = false;
    int tab = -1;
    const bool result = Run(
        [&](PfXWindow) {
            ClickCentreOf(kSymExpClose);
            PfWxPump(10, 20);
            stillOpen = Control<wxWindow>(kSymExpList) != nullptr;
            if (wxNotebook* tabs = Control<wxNotebook>(kSymExpTabControl))
                tab = tabs->GetSelection();
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(tab, 0);
    ASSERT_EQ(m_bridge.boxes.size(), 1u);
    EXPECT_NE(m_bridge.boxes[0].find("You must select a Current Symbol Library."), std::string::npos)
        << m_bridge.boxes[0];
    EXPECT_FALSE(result);
    EXPECT_EQ(done, 1);
}

TEST_F(KtSymExpWindow, TheLibrarysSymbolsAreListedByNameAndTheChosenOneBecomesCurrent)
{
    const std::string library = ThreeSymbolLibrary();
    KtIni::SetString(kDefaultSymbolLibrary, library.c_str(), true);
    int done = 0;
    bool shown = false;
    std::vector<std::string> names;
    std::string status;
    bool setCurrentBefore = true, setCurrentAfter = false;
    int treeImage = -1, benchImage = -1;
    const bool result = Run(
        [&](PfXWindow window) {
            wxListCtrl* list = Control<wxListCtrl>(kSymExpList);
            if (!list)
                return;
            for (int i = 0; i < list->GetItemCount(); ++i)
                names.push_back(list->GetItemText(i).utf8_string());
            if (wxStatusBar* bar = Control<wxStatusBar>(kSymExpStatusBar))
                status = bar->GetStatusText(1).utf8_string();
            setCurrentBefore = Control<wxWindow>(kSymExpSetCurrent)->IsEnabled();
            input.KeepScreenshot(window, "symexp-library");
            ClickListItem(2);
            setCurrentAfter = Control<wxWindow>(kSymExpSetCurrent)->IsEnabled();
            ClickCentreOf(kSymExpSetCurrent);
            PfWxPump(10, 20);
            treeImage = ItemImage(*list, 2);
            benchImage = ItemImage(*list, 0);
            input.KeepScreenshot(window, "symexp-set-current");
            ClickCentreOf(kSymExpClose);
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(names, (std::vector<std::string>{"Bench", "Shrub", "Tree"}));
    EXPECT_EQ(status, " Library " + library + " has 3 symbols");
    // The library file is selected in the tree, so Set Current is on at once.
    EXPECT_TRUE(setCurrentBefore);
    EXPECT_TRUE(setCurrentAfter);
    EXPECT_TRUE(result);
    EXPECT_EQ(done, 1);
    // The chosen item shows the marker, the last of the 3 + 1 images; the
    // others keep their own.
    EXPECT_EQ(treeImage, 3);
    EXPECT_EQ(benchImage, 0);
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), library);
    EXPECT_EQ(KtIni::GetString(kPathSymbol), m_folder);
    EXPECT_TRUE(m_bridge.boxes.empty());
}

TEST_F(KtSymExpWindow, CtrlTabShowsTheDrawingsTabAndEveryRunStartsOnTheSymbolTab)
{
    int done = 0;
    bool shown = false;
    int before = -1, after = -1;
    bool drawingsTreeShown = false, symbolTreeHidden = false;
    Run(
        [&](PfXWindow window) {
            before = Control<wxNotebook>(kSymExpTabControl)->GetSelection();
            ClickCentreOf(kSymExpList);
            input.Key("ctrl+Tab");
            PfWxPump(10, 20);
            after = Control<wxNotebook>(kSymExpTabControl)->GetSelection();
            drawingsTreeShown = Control<wxWindow>(kSymExpDrawingsTree)->IsShown();
            symbolTreeHidden = !Control<wxWindow>(kSymExpSymbolTree)->IsShown();
            input.KeepScreenshot(window, "symexp-drawings-tab");
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(drawingsTreeShown);
    EXPECT_TRUE(symbolTreeHidden);
    int second = -1;
    Run(
        [&](PfXWindow) {
            second = Control<wxNotebook>(kSymExpTabControl)->GetSelection();
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(second, 0);
}

TEST_F(KtSymExpWindow, StoredSplitterAndStyleApplyAtOpening)
{
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Dialogs", "Symbol Explorer", "Splitter", "26"), 1);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Dialogs", "Symbol Explorer", "Style", "2"), 1);
    int done = 0;
    bool shown = false;
    int treeRight = -1, listLeft = -1;
    bool smallIcons = false;
    bool anyChecked = true;
    Run(
        [&](PfXWindow) {
            const wxRect tree = Control<wxWindow>(kSymExpSymbolTree)->GetRect();
            treeRight = tree.x + tree.width;
            listLeft = Control<wxWindow>(kSymExpList)->GetRect().x;
            smallIcons = Control<wxListCtrl>(kSymExpList)->HasFlag(wxLC_SMALL_ICON);
            wxToolBar* bar = Control<wxToolBar>(kSymExpToolbar);
            anyChecked = bar->GetToolState(kSymExpStyleIcons) || bar->GetToolState(kSymExpStyleList)
                || bar->GetToolState(kSymExpStyleDetails);
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(treeRight, 24);
    EXPECT_EQ(listLeft, 28);
    EXPECT_TRUE(smallIcons);
    EXPECT_FALSE(anyChecked);
}

} // namespace
