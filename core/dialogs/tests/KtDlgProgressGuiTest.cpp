// The library upgrade's progress window as a person sees it: an upgrade at
// start-up shows dialog 157 with its title, phase, step and bar; a real
// Escape takes the window away and the upgrade still finishes.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgProgressWindow.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/settings/KtIni.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/LvLibrarian.h"
#include "platform/PfCompoundFileWriter.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPathSymbol = 33;
const char* const kTitle = "Vozuruz Symbol Library Conversion to New Format";

// The real dialog bridge; what the progress window showed is read back from
// its controls while it is up (reading only), and every box is answered OK.
class WatchingBridge : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        boxes.push_back(request.text);
        return PfMessageAnswer::Ok;
    }
    bool UpdateProgressWindow(const std::string& phase, const std::string& step, int percent) override
    {
        const bool up = KtDlgBridge::UpdateProgressWindow(phase, step, percent);
        if (up) {
            wxWindow* dialog = wxWindow::FindWindowById(KtDlgProgressWindow::kDialogId);
            auto* phaseText = dialog ? dynamic_cast<wxStaticText*>(dialog->FindWindow(KtDlgProgressWindow::kPhaseText))
                                     : nullptr;
            auto* stepText = dialog ? dynamic_cast<wxStaticText*>(dialog->FindWindow(KtDlgProgressWindow::kStepText))
                                    : nullptr;
            auto* bar = dialog ? dynamic_cast<wxGauge*>(dialog->FindWindow(KtDlgProgressWindow::kBar)) : nullptr;
            if (phaseText && stepText && bar) {
                shownTitle = dialog->GetLabel().utf8_string();
                shownPhase = phaseText->GetLabel().utf8_string();
                shownStep = stepText->GetLabel().utf8_string();
                shownBar = bar->GetValue();
                shownRange = bar->GetRange();
            }
            ++updatesShown;
        } else {
            ++updatesAfterClose;
        }
        return up;
    }

    std::vector<std::string> boxes;
    std::string shownTitle, shownPhase, shownStep;
    int shownBar = -1, shownRange = -1;
    std::atomic<int> updatesShown{0};
    int updatesAfterClose = 0;
};

// The landscape application's side with a main frame of its own.
class FrameHost : public LvLibrarianHost {
public:
    explicit FrameHost(PfWindow* frame) : m_frame(frame) {}
    HvRegistry* Registry() override { return nullptr; }
    int ObjectLibrary(int) override { return -1; }
    int ObjectIndex(int) override { return -1; }
    void SetIndex(int, const HvIntArray&) override {}
    int LookupObjectID(const char*, int) override { return -1; }
    bool HasPlannerLayers() override { return false; }
    std::string LayerName(int) override { return {}; }
    PfWindow* Frame() override { return m_frame; }
    void DeleteProcess() override {}

private:
    PfWindow* m_frame;
};

class NoHost : public LvLibrarianHost {
public:
    HvRegistry* Registry() override { return nullptr; }
    int ObjectLibrary(int) override { return -1; }
    int ObjectIndex(int) override { return -1; }
    void SetIndex(int, const HvIntArray&) override {}
    int LookupObjectID(const char*, int) override { return -1; }
    bool HasPlannerLayers() override { return false; }
    std::string LayerName(int) override { return {}; }
    PfWindow* Frame() override { return nullptr; }
    void DeleteProcess() override {}
};

// A library of the 512 directory layout without symbols.
bool WriteOldLibrary(const std::string& path)
{
    std::vector<uint8_t> version(62, 0);
    version[0] = 0x00;
    version[1] = 0x02; // 512
    PfCompoundFileWriter writer;
    return writer.Lock(path, PfLockMode::CreateNew) == PfStorageStatus::Ok &&
           writer.WriteStream({"Version"}, version) == PfStorageStatus::Ok &&
           writer.WriteStream({"Directory"}, std::vector<uint8_t>{}) == PfStorageStatus::Ok &&
           writer.Unlock() == PfStorageStatus::Ok;
}

class KtDlgProgressGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::make_unique<PfTestFolder>("kt2progress");
        m_app = std::make_unique<KtTestApp>(m_folder->String() + "/Halvern");
        KtSetAppContext(m_app.get());
        m_previousUi = PfSetUi(&m_ui);
    }
    void TearDown() override
    {
        PfSetUi(m_previousUi);
        KtSetAppContext(nullptr);
        m_app.reset();
        m_folder.reset();
    }

    std::unique_ptr<PfTestFolder> m_folder;
    std::unique_ptr<KtTestApp> m_app;
    WatchingBridge m_ui;
    PfUi* m_previousUi = nullptr;
};

// The set of the upgrade tests: four libraries of the 512 layout, the rest
// current, and enough custom libraries for the upgrade to last while a person
// acts on the screen.
void WriteOutdatedSet(const std::string& library, int custom)
{
    fs::create_directories(library);
    KtIni::SetString(kPathSymbol, library.c_str(), false);
    for (int n = 0; n < LvLibrarian::kStandardCount; ++n) {
        const std::string path = library + "/" + LvLibrarian::LibraryName(n);
        ASSERT_TRUE(n < 4 ? WriteOldLibrary(path) : KtSlb::CreateEmpty(path.c_str())) << n;
    }
    for (int i = 0; i < custom; ++i)
        ASSERT_TRUE(KtSlb::CreateEmpty((library + "/Custom " + std::to_string(i) + ".slb").c_str()));
}

// Handles the waiting window events, 10 ms apart, until done holds or the
// rounds are used up.
template <class Done>
void YieldUntil(Done done, int rounds)
{
    for (int i = 0; i < rounds && !done(); ++i) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// While the upgrade runs, each step handles the waiting window events; the
// main frame's close box must not end the program under it then. Once the
// upgrade is over the frame takes its close again.
TEST_F(KtDlgProgressGui, TheMainFrameTakesNoCloseWhileTheUpgradeRuns)
{
    const std::string library = m_folder->String() + "/Symbols";
    WriteOutdatedSet(library, 300);
    const char* const frameTitle = "Vozuruz upgrade frame";
    auto* frame = new wxFrame(nullptr, wxID_ANY, frameTitle, wxPoint(40, 40), wxSize(500, 300));
    std::atomic<int> closeRequests{0};
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++closeRequests;
        event.Veto();
    });
    frame->Show();

    LvLibrarian librarian(nullptr);
    FrameHost host(KtPf(frame));
    librarian.SetHost(&host);
    ASSERT_TRUE(librarian.Init());
    ASSERT_TRUE(librarian.AreLibrariesExisting(library.c_str()));

    // The person waits for the progress window, presses the frame's close
    // box, waits until the program has read that press, then presses Escape
    // on the progress window.
    std::atomic<bool> seen{false}, pressed{false}, read{false}, kept{false}, escaped{false};
    std::thread person([&] {
        PfXInput input;
        if (!input.Ok())
            return;
        const PfXWindow main = input.WaitForWindow(frameTitle, 20000);
        const PfXWindow progress = main ? input.WaitForWindow(kTitle, 20000) : 0;
        if (!progress)
            return;
        seen = true;
        pressed = input.RequestClose(main);
        read = input.Sync(main, 20000);
        kept = input.KeepScreenshot(input.Root(), "library-upgrade-over-its-frame.png");
        // The progress window over the frame still takes its Escape.
        input.Focus(progress);
        input.Key("Escape");
        escaped = input.WaitForWindowGone(kTitle, 20000);
    });
    const bool loaded = librarian.LoadLibraries();
    // The person may still be waiting for the window to go.
    YieldUntil([&] { return escaped || !seen; }, 400);
    person.join();

    EXPECT_TRUE(seen);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(read);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(escaped);
    EXPECT_TRUE(loaded);
    // The upgrade went on after the Escape, which came after the close box
    // had been read: that press was read while the upgrade ran.
    EXPECT_GT(m_ui.updatesAfterClose, 0);
    EXPECT_EQ(closeRequests, 0);
    EXPECT_TRUE(frame->IsEnabled());
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(KtSlbRO::ReadFileVersion(library + "/" + LvLibrarian::LibraryName(n)), 514) << n;

    // After the upgrade the same close box reaches the frame.
    std::atomic<bool> again{false};
    std::thread later([&] {
        PfXInput input;
        if (!input.Ok())
            return;
        const PfXWindow main = input.WaitForWindow(frameTitle, 20000);
        again = main && input.RequestClose(main);
    });
    YieldUntil([&] { return closeRequests != 0; }, 1000);
    later.join();
    EXPECT_TRUE(again);
    EXPECT_EQ(closeRequests, 1);
    frame->Destroy();
    wxTheApp->Yield(true);
}

TEST_F(KtDlgProgressGui, AnUpgradeShowsTheProgressWindowAndEscapeClosesIt)
{
    const std::string library = m_folder->String() + "/Symbols";
    WriteOutdatedSet(library, 600);

    LvLibrarian librarian(nullptr);
    NoHost host;
    librarian.SetHost(&host);
    ASSERT_TRUE(librarian.Init());
    ASSERT_TRUE(librarian.AreLibrariesExisting(library.c_str()));

    // A person watches from beside the program: waits for the window, looks,
    // presses Escape on it.
    std::atomic<bool> seen{false}, gone{false}, kept{false};
    std::thread person([&] {
        PfXInput input;
        if (!input.Ok())
            return;
        const PfXWindow window = input.WaitForWindow(kTitle, 20000);
        if (!window)
            return;
        seen = true;
        // Until its texts were painted at least twice.
        const int painted = m_ui.updatesShown + 2;
        for (int i = 0; i < 200 && m_ui.updatesShown < painted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the pause of a poll
        kept = input.KeepScreenshot(window, "library-upgrade-progress.png");
        input.Focus(window);
        input.Key("Escape");
        gone = input.WaitForWindowGone(kTitle, 20000);
    });
    const bool loaded = librarian.LoadLibraries();
    // The person may still be waiting for the window to go.
    YieldUntil([&] { return gone || !seen; }, 400);
    person.join();

    EXPECT_TRUE(seen);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(m_ui.shownTitle, kTitle);
    EXPECT_TRUE(m_ui.shownPhase == "Backing up symbol libraries..." || m_ui.shownPhase == "Updating symbol libraries...")
        << m_ui.shownPhase;
    EXPECT_EQ(m_ui.shownStep.rfind(m_ui.shownPhase[0] == 'B' ? "Copying (" : "Converting (", 0), 0u) << m_ui.shownStep;
    EXPECT_EQ(m_ui.shownRange, 100);
    EXPECT_GE(m_ui.shownBar, 0);
    // The work went on after the window was closed, to the end.
    EXPECT_GT(m_ui.updatesAfterClose, 0);
    EXPECT_EQ(wxWindow::FindWindowById(KtDlgProgressWindow::kDialogId), nullptr);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(KtSlbRO::ReadFileVersion(library + "/" + LvLibrarian::LibraryName(n)), 514) << n;
    EXPECT_EQ(KtSlbRO::ReadFileVersion(library + "/Backup/" + LvLibrarian::LibraryName(0)), 512);
}

// A progress window that came and went while a save held the event loop
// hands the keyboard focus back to the frame's field that had it; a
// drop-down list opened over the frame afterwards stays in front when its
// control takes the focus, as a bar's drop-down does once its list is up
// (a frame left without the focus is brought to the front over the list).
TEST_F(KtDlgProgressGui, TheFocusComesBackWhenTheProgressWindowGoesAndAListStaysInFront)
{
    const char* const frameTitle = "Vozuruz focus frame";
    const char* const progressTitle = "Saving Greenhouse Objects";
    auto* frame = new wxFrame(nullptr, wxID_ANY, frameTitle, wxPoint(60, 60), wxSize(480, 320));
    auto* field = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, 30));
    // The drop-down's own control, beside the field.
    auto* owner = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(220, 10), wxSize(100, 30));
    frame->Show();
    // In front and active, as a program brings its main frame up at start.
    frame->Raise();

    std::atomic<bool> clicked{false}, saved{false}, gone{false}, focusBack{false}, back{false};
    std::atomic<bool> listUp{false}, looked{false}, red{false}, kept{false};
    std::atomic<int> listX{0}, listY{0};
    std::thread person([&] {
        PfXInput input;
        if (!input.Ok())
            return;
        const PfXWindow main = input.WaitForWindow(frameTitle, 20000);
        if (!main || !input.Sync(main))
            return;
        // Into the field, as a person starts typing there.
        clicked = input.Click(main, 40, 25);
        if (!input.WaitFor([&] { return saved.load(); }, 20000))
            return;
        gone = input.WaitForWindowGone(progressTitle, 20000);
        // The keyboard focus is the frame's again, not the desktop's.
        focusBack = input.WaitFor([&] { return input.TopLevel(input.FocusWindow()) == main; }, 5000);
        // Over the frame, where the list will open.
        back = input.MoveTo(main, 300, 250) && input.Sync(main);
        if (!input.WaitFor([&] { return listUp.load(); }, 20000))
            return;
        // The list painted, and the frame where the focus left it: the
        // screen holds still.
        PfXWaitDrawn(input, input.Root(), main);
        const PfImage screen = input.Capture(input.Root());
        red = screen.Pixel(listX, listY) == PfRgba::Opaque(255, 0, 0);
        kept = input.KeepScreenshot(input.Root(), "progress-gone-list-in-front.png");
        looked = true;
    });
    YieldUntil([&] { return clicked && wxWindow::FindFocus() == field; }, 2000);
    EXPECT_EQ(wxWindow::FindFocus(), field) << "the click gave the field no focus";
    // A save that shows its progress: the window comes and goes while the
    // work holds the event loop.
    m_ui.OpenProgressWindow(nullptr, progressTitle);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the save's work, a while without the loop
    m_ui.CloseProgressWindow();
    saved = true;
    YieldUntil([&] { return gone && back; }, 2000);

    // The list: a red window over the frame, then its own control takes the
    // focus.
    auto* list = new wxPopupWindow(frame, wxBORDER_NONE);
    list->SetBackgroundStyle(wxBG_STYLE_PAINT);
    list->Bind(wxEVT_PAINT, [list](wxPaintEvent&) {
        wxPaintDC dc(list);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
        dc.DrawRectangle(list->GetClientRect());
    });
    const wxPoint at = frame->GetScreenPosition() + wxPoint(150, 60);
    list->SetSize(at.x, at.y, 120, 160);
    list->Show();
    owner->SetFocus();
    listX = at.x + 60;
    listY = at.y + 80;
    YieldUntil([] { return false; }, 30);
    listUp = true;
    YieldUntil([&] { return looked.load(); }, 2000);
    person.join();

    EXPECT_TRUE(clicked);
    EXPECT_TRUE(gone) << "the progress window stayed";
    EXPECT_TRUE(focusBack) << "the keyboard focus did not come back to the frame";
    EXPECT_TRUE(back);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(red) << "the frame came to the front over the list";
    EXPECT_TRUE(frame->IsActive()) << "the frame is not active after the progress window went";
    list->Destroy();
    frame->Destroy();
    wxTheApp->Yield(true);
}

} // namespace
