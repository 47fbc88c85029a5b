// The library browser's window as a person uses it: the real pointer picks
// a library and a symbol in its lists and presses OK; the lists show the
// libraries and the chosen library's symbols, OK waits for a symbol, and the
// chosen symbol comes back loaded into the drawing.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/listbox.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvDlg_BrowseLibraries.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/symbols/KtSlb.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace fs = std::filesystem;

namespace {

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_landscape_gui_tests"));

// Library 0 and 1 are files of the test's folder.
class TwoLibraryDwg : public LvDwg {
public:
    explicit TwoLibraryDwg(std::vector<std::string> paths) : LvDwg(nullptr, nullptr, 0), m_paths(std::move(paths)) {}
    HvFile LibraryFile(int library) const override
    {
        return library >= 0 && library < static_cast<int>(m_paths.size()) ? HvFile(m_paths[size_t(library)]) : HvFile();
    }

private:
    std::vector<std::string> m_paths;
};

// The window's bridge, keeping the message boxes off the screen.
class QuietBridge : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        boxes.push_back(request.text);
        return PfMessageAnswer::Ok;
    }
    std::vector<std::string> boxes;
};

std::vector<std::string> Entries(wxWindow* dialog, int id)
{
    std::vector<std::string> out;
    if (auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(id)))
        for (unsigned i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetString(i).utf8_string());
    return out;
}

// The browser over the two libraries; once on the screen, the pointer
// clicks the second library, then the second symbol, then OK, and what the
// window showed between the clicks is kept.
class ClickedBrowser : public LvDlg_BrowseLibraries {
public:
    using LvDlg_BrowseLibraries::LvDlg_BrowseLibraries;

    std::vector<std::string> librariesShown, symbolsFirst, symbolsAfterClick;
    bool okBeforeSymbol = true, okAfterSymbol = false;
    std::string failure;

protected:
    int LibraryCount() const override { return 2; }
    std::string LibraryName(int index) const override { return index == 0 ? "Shrubs" : "Roses"; }
    bool OnInitDialog() override
    {
        LvDlg_BrowseLibraries::OnInitDialog();
        PfWindow* window = GetWindow();
        wxTheApp->CallAfter([this, window] { Script(KtWx(window)); });
        return true;
    }

private:
    // The screen point of entry index of list id, found by the list's own
    // hit test; false when no row answers.
    static bool RowPoint(wxWindow* dialog, int id, int index, wxPoint& point)
    {
        auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(id));
        if (!list)
            return false;
        const wxSize size = list->GetClientSize();
        for (int y = 1; y < size.y; ++y)
            if (list->HitTest(wxPoint(size.x / 2, y)) == index) {
                point = list->ClientToScreen(wxPoint(size.x / 2, y + 4));
                return true;
            }
        return false;
    }
    void Script(wxWindow* dialog)
    {
        PfXInput input;
        if (!input.Ok()) {
            failure = "no display";
            CAD_DlgEnd(KtPf(dialog), kDlgIdCancel);
            return;
        }
        input.SetPump([] { PfWxPump(1); });
        input.WaitFor([&] { return dialog->IsShownOnScreen(); }, 5000);
        PfWxPump(10, 20);
        librariesShown = Entries(dialog, kLibraryList);
        symbolsFirst = Entries(dialog, kSymbolList);
        okBeforeSymbol = dialog->FindWindow(kDlgIdOk)->IsThisEnabled();
        const PfXWindow top = input.WaitForWindow("Browse Libraries", 5000);
        wxPoint p;
        if (!RowPoint(dialog, kLibraryList, 1, p) || !input.Click(input.Root(), p.x, p.y)) {
            failure = "the second library's row cannot be clicked";
            CAD_DlgEnd(KtPf(dialog), kDlgIdCancel);
            return;
        }
        input.WaitFor([&] { return Entries(dialog, kSymbolList) != symbolsFirst; }, 3000);
        PfWxPump(5, 20);
        symbolsAfterClick = Entries(dialog, kSymbolList);
        if (!RowPoint(dialog, kSymbolList, 1, p) || !input.Click(input.Root(), p.x, p.y)) {
            failure = "the second symbol's row cannot be clicked";
            CAD_DlgEnd(KtPf(dialog), kDlgIdCancel);
            return;
        }
        wxWindow* ok = dialog->FindWindow(kDlgIdOk);
        input.WaitFor([&] { return ok->IsThisEnabled(); }, 3000);
        PfWxPump(5, 20);
        okAfterSymbol = ok->IsThisEnabled();
        if (top)
            input.KeepScreenshot(top, "browse-libraries-roses-climber.png");
        const wxRect r = ok->GetScreenRect();
        if (!input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2))
            failure = "OK cannot be clicked";
        PfWxPump(10, 20);
        // A dialog still open (OK refused) ends cancelled, so the test ends.
        if (dialog->IsShown())
            CAD_DlgEnd(KtPf(dialog), kDlgIdCancel);
    }
};

class LvDlgBrowseLibrariesGui : public LvDwgTest {
protected:
    void SetUp() override
    {
        LvDwgTest::SetUp();
        m_uiBefore = PfSetUi(&m_ui);
        char pattern[] = "/tmp/lvbrowsegui.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        const std::string shrubs = (fs::path(m_folder) / "Shrubs.slb").string();
        const std::string roses = (fs::path(m_folder) / "Roses.slb").string();
        LvDwg source(nullptr, nullptr, 0);
        ASSERT_TRUE(source.Create());
        Write(source, shrubs, {{"Yew", 640}, {"Boxwood", 501}});
        Write(source, roses, {{"Rambler", 777}, {"Climber", 778}});
        auto drawing = std::make_unique<TwoLibraryDwg>(std::vector<std::string>{shrubs, roses});
        ASSERT_TRUE(drawing->Create());
        KtTblDrawing::SetActive(drawing.get());
        dwg = std::move(drawing);
    }
    void TearDown() override
    {
        PfSetUi(m_uiBefore);
        LvDwgTest::TearDown();
        if (!m_folder.empty())
            fs::remove_all(m_folder);
    }
    static void Write(LvDwg& source, const std::string& path, std::vector<std::pair<const char*, int>> symbols)
    {
        ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        for (const auto& [name, objectId] : symbols) {
            auto* symbol = new KtDbSymbol;
            symbol->SetName(name);
            symbol->AddToDwg(source.EntityHost(), nullptr, 0);
            symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(12, 24, 0)), true);
            symbol->SetObjectID(objectId);
            ASSERT_EQ(library.AddSymbol(&source, symbol, false), KT_STATUS_OK);
        }
        library.Close();
    }

    QuietBridge m_ui;
    std::string m_folder;

private:
    PfUi* m_uiBefore = nullptr;
};

TEST_F(LvDlgBrowseLibrariesGui, ClickingALibraryListsItsSymbolsAndOkHandsBackTheClickedSymbol)
{
    ClickedBrowser browser(*dwg, nullptr);
    const int result = browser.DoModal();
    ASSERT_EQ(browser.failure, "");
    EXPECT_TRUE(m_ui.boxes.empty()) << m_ui.boxes.front();
    EXPECT_EQ(browser.librariesShown, (std::vector<std::string>{"Shrubs", "Roses"}));
    EXPECT_EQ(browser.symbolsFirst, (std::vector<std::string>{"Yew", "Boxwood"})) << "the first library's, in its order";
    EXPECT_FALSE(browser.okBeforeSymbol) << "OK waits for a symbol";
    EXPECT_EQ(browser.symbolsAfterClick, (std::vector<std::string>{"Rambler", "Climber"}));
    EXPECT_TRUE(browser.okAfterSymbol);
    ASSERT_EQ(result, kDlgIdOk);
    auto* climber = dynamic_cast<KtDbSymbol*>(browser.Result());
    ASSERT_NE(climber, nullptr);
    EXPECT_EQ(climber->Name(), "Climber");
    EXPECT_EQ(climber->ObjectID(), 778);
    EXPECT_EQ(dwg->FindSymbol(778), climber) << "loaded into the drawing";
}

} // namespace
