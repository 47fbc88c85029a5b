// The dialog wrapper run modal and modeless with its fixed answers, the
// placement arithmetic, the tooltip timer, the progress dialog and the
// choosers' name rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "tests/support/platform/PfWxTestActions.h"
#include "util/dialogs/CHvUIBridge.h"
#include "util/dialogs/CHvUIDlg.h"
#include "util/dialogs/tests/WxTestApp.h"
#include "util/shared/CHvUtilString.h"

namespace {

constexpr int kTemplateOkCancel = 9001;
constexpr int kIdOther = 9101;

// The initializer runs as the program starts, so the template is there before a test asks for it.
// It is stored under a null module, which is why the tests pass nullptr together with this id.
const bool kRegistered = [] {
    // Fills a dialog that the wrapper has made. The buttons become the dialog's children and the
    // sizer belongs to it as well, so nothing here is deleted by hand.
    HvUIRegisterTemplate(nullptr, kTemplateOkCancel, [](wxDialog& dialog) {
        dialog.SetTitle("Gate");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxButton(&dialog, kIdOther, "Other"));
        sizer->Add(new wxButton(&dialog, wxID_OK, "OK"));
        sizer->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel"));
        dialog.SetSizerAndFit(sizer);
    });
    return true;
}();

// A dialog wrapper that writes down the calls it gets and can refuse OK. Press and Tick feed it
// events directly, so they need GetThisWindow() to be non-null.
class Gate : public CHvUIDlg {
public:
    bool allowOk = false;
    int inits = 0;
    std::vector<int> commands;
    std::vector<int> timers;
    void onInitDialog() override { ++inits; }
    // Records the id first, so a refused command shows up too. False holds the dialog back, and
    // only OK with allowOk unset gets it; other ids answer true.
    bool onWMCommand(int id, int) override
    {
        commands.push_back(id);
        return id != wxID_OK || allowOk;
    }
    void onTimer(int id) override { timers.push_back(id); }
    // Processes the click before returning, so a test can look at the dialog's state on its next
    // line.
    void Press(int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(GetThisWindow()->FindWindow(id));
        GetThisWindow()->GetEventHandler()->ProcessEvent(e);
    }
    // The timer is never started; it only lends its id to the event. Ticks therefore come exactly
    // when a test sends them, without waiting.
    void Tick(int id)
    {
        wxTimer timer(GetThisWindow(), id);
        wxTimerEvent e(timer);
        GetThisWindow()->GetEventHandler()->ProcessEvent(e);
    }
};

// Runs steps inside the modal loop, then makes sure the loop ends.
void WhileModal(Gate& gate, std::function<void()> steps)
{
    // Queues the steps, so it has to be called before doModal, whose loop then runs them. The
    // steps are captured by value because the parameter is gone by that time; gate is a reference
    // and must outlive the loop.
    wxTheApp->CallAfter([&gate, steps] {
        steps();
        // The steps may have closed the dialog already, and EndModal is only for a dialog that is
        // modal. Ending it here keeps a failed step from leaving the test stuck in the loop.
        if (gate.GetThisWindow() && gate.GetThisWindow()->IsModal())
            gate.GetThisWindow()->EndModal(wxID_ABORT);
    });
}

TEST(CHvUIDlg, OkEndsOnlyWhenTheHandlerAgrees)
{
    Gate gate;
    bool stayedOpen = false;
    WhileModal(gate, [&] {
        EXPECT_NE(gate.Window(), nullptr);
        // This handler call returns true, but the id is neither OK nor Cancel, so the dialog stays
        // open for the presses that follow.
        gate.Press(kIdOther);
        gate.Press(wxID_OK);
        stayedOpen = gate.GetThisWindow()->IsModal();
        gate.allowOk = true;
        gate.Press(wxID_OK);
    });
    // Blocks until the second OK. The first is refused while allowOk is false, which accounts for
    // two wxID_OK entries in commands.
    EXPECT_TRUE(gate.doModal(nullptr, nullptr, kTemplateOkCancel, kInitParent));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(gate.inits, 1);
    EXPECT_EQ(gate.commands, (std::vector<int>{kIdOther, wxID_OK, wxID_OK}));
    EXPECT_EQ(gate.Window(), nullptr);
}

// The program's end closes its main window while a dialog of it still runs
// (the session ends the program during a start-up question): the dialog goes
// with its parent, and the wrapper's run ends without touching it again.
TEST(CHvUIDlg, ADialogThatGoesWithItsParentWhileItRunsEndsTheRun)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    Gate gate;
    bool ranModal = false;
    wxTheApp->CallAfter([&] {
        // Taken before the frame goes, to prove that the dialog was really running and that the
        // false result does not come from a dialog that failed to open.
        ranModal = gate.GetThisWindow() && gate.GetThisWindow()->IsModal();
        // Deleting the frame deletes its child windows, the running dialog among them. The wrapper
        // must notice this, as both of its window getters are null afterwards.
        delete frame;
    });
    EXPECT_FALSE(gate.doModal(frame, nullptr, kTemplateOkCancel, kInitParent));
    EXPECT_TRUE(ranModal);
    EXPECT_EQ(gate.GetThisWindow(), nullptr);
    EXPECT_EQ(gate.Window(), nullptr);
}

// A box shown over its parent before the window manager has sized the
// parent (a program's first start on a busy machine) stays over the
// parent's middle once the parent takes its place and size.
TEST(CHvUIDlg, AModalBoxFollowsItsParentToItsMiddle)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(0, 0), wxSize(400, 300));
    frame->Show();
    WxTestYield();
    Gate gate;
    // Starts far off, so the test fails if the steps do not run at all.
    wxPoint offCentre(9999, 9999);
    WhileModal(gate, [&] {
        // Asks for a parent whose middle moves from about (200, 150) to (650, 450) while the box
        // is open.
        frame->SetSize(300, 200, 700, 500);
        // Halving whole numbers drops a remainder, so two centred rectangles can differ by one
        // pixel; the checks allow for that.
        const auto centre = [](const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); };
        const wxStopWatch watch;
        // Window managers place windows in their own time, so this yields and measures again until
        // the middles agree or five seconds have passed.
        do {
            wxYield();
            offCentre = centre(gate.GetThisWindow()->GetScreenRect()) - centre(frame->GetScreenRect());
        } while ((std::abs(offCentre.x) > 1 || std::abs(offCentre.y) > 1) && watch.Time() < 5000);
    });
    // The result is of no interest: the steps press nothing, and WhileModal ends the loop with
    // wxID_ABORT.
    gate.doModal(frame, nullptr, kTemplateOkCancel, kInitParent);
    EXPECT_LE(std::abs(offCentre.x), 1) << offCentre.x << ", " << offCentre.y;
    EXPECT_LE(std::abs(offCentre.y), 1) << offCentre.x << ", " << offCentre.y;
    delete frame;
    WxTestYield();
}

TEST(CHvUIDlg, CancelUnlessDisabledAndMissingTemplates)
{
    Gate gate;
    gate.disableCancel(true);
    bool stayedOpen = false;
    WhileModal(gate, [&] {
        // The disabled Cancel still reaches onWMCommand, as the two entries in commands show; it
        // just does not end the dialog.
        gate.Press(wxID_CANCEL);
        stayedOpen = gate.GetThisWindow()->IsModal();
        gate.disableCancel(false);
        gate.Press(wxID_CANCEL);
    });
    EXPECT_FALSE(gate.doModal(nullptr, nullptr, kTemplateOkCancel, kInitParent));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(gate.commands, (std::vector<int>{wxID_CANCEL, wxID_CANCEL}));
    // No template has this id. doModal then returns false, the same as for Cancel, while
    // doModeless returns null.
    Gate none;
    EXPECT_FALSE(none.doModal(nullptr, nullptr, 424242, kInitParent));
    EXPECT_EQ(none.doModeless(nullptr, nullptr, 424242, true, kInitParent), nullptr);
}

TEST(CHvUIDlg, ModelessTimersAreSwallowedWhileHidden)
{
    Gate gate;
    // The fourth argument decides whether the dialog is shown at once; false leaves it hidden, so
    // the first tick below is swallowed.
    wxDialog* dialog = gate.doModeless(nullptr, nullptr, kTemplateOkCancel, false, kInitDesktop);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShown());
    gate.Tick(7);
    EXPECT_TRUE(gate.timers.empty());
    dialog->Show();
    gate.Tick(7);
    EXPECT_EQ(gate.timers, std::vector<int>{7});
    // Tooltips: the toolkit's, and the one-second timer keeps its beat.
    wxWindow* other = dialog->FindWindow(kIdOther);
    gate.addToolTip(other, "Choose another");
    EXPECT_EQ(other->GetToolTipText(), "Choose another");
    // The wrapper keeps this timer id for itself: it counts the tick and does not pass it to
    // onTimer.
    gate.Tick(CHvUIDlg::kTooltipTimer);
    EXPECT_EQ(gate.TooltipTicks(), 1);
    EXPECT_EQ(gate.timers, std::vector<int>{7}); // not an onTimer
    // The size is that of the client area, without the frame and title bar.
    gate.sizeDialog(wxSize(548, 438));
    EXPECT_EQ(dialog->GetClientSize(), wxSize(548, 438));
    gate.allowOk = true;
    gate.Press(wxID_OK);
    EXPECT_FALSE(dialog->IsShown()); // hidden, not destroyed
    EXPECT_EQ(gate.Window(), nullptr);
    // Window() is already null here, but GetThisWindow() still gives the hidden dialog, and Tick
    // relies on that. The tick is swallowed as it was before the dialog was shown.
    gate.Tick(7);
    EXPECT_EQ(gate.timers, std::vector<int>{7});
    WxTestYield();
}

TEST(CHvUIDlg, CentredOnAFakeScreen)
{
    const wxSize screen(1024, 768);
    // First row: (1024 - 548) / 2 = 238 and (768 - 438) / 2 = 165. Fourth row: centring gives 850,
    // 700, which would overrun the screen, so the corner becomes 1024 - 300 = 724 and 768 - 200 =
    // 568. Last row: x comes to -88 and is raised to 0; moving it back by the overrun would make
    // it negative again.
    const struct {
        wxRect ref;
        wxSize dialog;
        wxPoint at;
    } rows[] = {
        {wxRect(0, 0, 1024, 768), wxSize(548, 438), wxPoint(238, 165)},
        {wxRect(100, 100, 201, 101), wxSize(50, 30), wxPoint(175, 135)},
        {wxRect(-300, -200, 100, 100), wxSize(50, 50), wxPoint(0, 0)},        // a negative corner becomes 0
        {wxRect(900, 700, 200, 200), wxSize(300, 200), wxPoint(724, 568)},    // pulled back on screen
        {wxRect(0, 0, 1024, 768), wxSize(1200, 300), wxPoint(0, 234)},        // wider than the screen: not pulled left
    };
    for (const auto& row : rows)
        EXPECT_EQ(CHvUIDlg::CenterPosition(row.ref, row.dialog, screen), row.at) << row.ref.x << "," << row.ref.y;
}

TEST(CHvUIDlgCancel, ProgressUntilDestroyed)
{
    CHvUIDlgCancel progress;
    progress.display(nullptr, "Copying pictures");
    wxDialog* dialog = progress.Window();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Copying pictures");
    progress.updateUI("rose.jpg", 40);
    // The cast gives null for a control of another type, so the assertions below check the kind of
    // control as well as its id.
    auto* text = dynamic_cast<wxStaticText*>(dialog->FindWindow(CHvUIDlgCancel::kText));
    auto* bar = dynamic_cast<wxGauge*>(dialog->FindWindow(CHvUIDlgCancel::kProgress));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(text->GetLabel(), "rose.jpg");
    EXPECT_EQ(bar->GetValue(), 40);
    EXPECT_FALSE(progress.isCancelled());
    // Destroying the dialog is what makes isCancelled() true; the copying code can learn of it by
    // asking.
    progress.destroy();
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_EQ(progress.Window(), nullptr);
    // An update after destroy() is ignored. The pointers fetched earlier show it: label and bar
    // keep the values of the first call.
    progress.updateUI("tulip.jpg", 80);
    EXPECT_EQ(text->GetLabel(), "rose.jpg");
    EXPECT_EQ(bar->GetValue(), 40);
}

TEST(CHvUIDlgFileBrowse, NamesAndFilters)
{
    // Two names against one pattern: the lists must pair up one to one, or doModal returns null
    // without opening a chooser.
    CHvUIDlgFileBrowse unequal("Open", "/tmp", {"CSV Files (*.csv)", "Text"}, {"*.csv"}, 0);
    EXPECT_EQ(unequal.doModal(nullptr), nullptr); // nothing shown
    CHvUIDlgFileBrowse empty("Open", "/tmp", std::vector<std::string>{}, std::vector<std::string>{}, 0);
    EXPECT_EQ(empty.doModal(nullptr), nullptr);
    // The separator follows the folder's own style and is not doubled when already there. A bare
    // "csv" is turned into "*.csv" first.
    const struct {
        const char* folder;
        const char* pattern;
        const char* initial;
    } names[] = {
        {"C:\\Data", "*.csv", "C:\\Data\\*.csv"},
        {"C:\\Data\\", "*.csv", "C:\\Data\\*.csv"},
        {"/home/ann", "csv", "/home/ann/*.csv"},
        {"/home/ann/", "*.txt", "/home/ann/*.txt"},
    };
    for (const auto& row : names)
        EXPECT_EQ(CHvUIDlgFileBrowse::InitialName(row.folder, row.pattern), row.initial);
    // Only a name ending in a dot takes the extension of the pattern: "report." becomes
    // "report.csv", while "report" and an empty name stay as typed.
    const struct {
        const char* typed;
        const char* result;
    } typed[] = {{"report.", "report.csv"}, {"report", "report"}, {"/a/b.", "/a/b.csv"}, {"", ""}};
    for (const auto& row : typed)
        EXPECT_EQ(CHvUIDlgFileBrowse::WithTypedExtension(row.typed, "*.csv"), row.result);
    CHvUIDlgFileBrowse two("Save", "/tmp", {"CSV Files (*.csv)", "All (*.*)"}, {"*.csv", "*.*"},
                           CHvUIDlgFileBrowse::kSave);
    EXPECT_TRUE(two.ListsUsable());
    // Each name is followed by its pattern, all joined with bars, which is the form wxWidgets
    // expects for a wildcard.
    EXPECT_EQ(two.Wildcard(), "CSV Files (*.csv)|*.csv|All (*.*)|*.*");
}

TEST(CHvUIDlgBrowseFolder, TrailingSeparators)
{
    EXPECT_EQ(CHvUIDlgBrowseFolder::WithTrailingSeparator("/home/ann"), "/home/ann/");
    // The root is already a separator and must not become "//". A backslash at the end counts as a
    // separator too.
    EXPECT_EQ(CHvUIDlgBrowseFolder::WithTrailingSeparator("/"), "/");
    EXPECT_EQ(CHvUIDlgBrowseFolder::WithTrailingSeparator("C:\\"), "C:\\");
}

} // namespace

namespace {

// The bridge with the dialogs answered in place: it records what each dialog
// was opened with and answers a given name.
class AnsweringBridge : public CHvUIBridge {
public:
    // What the dialogs give back; null stands for a cancelled one.
    const char* answer = nullptr;
    std::string title, folder, fileName, wildcard;
    unsigned flags = 0;
    wxWindow* parent = nullptr;
    int fileDialogs = 0, folderDialogs = 0;

protected:
    // Takes the place of showing the chooser, so ChooseFile runs its own code before and after it.
    // What is recorded is read from the finished dialog object, not from the request.
    const char* RunFileDialog(CHvUIDlgFileBrowse& dialog, wxWindow* owner) override
    {
        ++fileDialogs;
        title = dialog.Title();
        folder = dialog.Folder();
        fileName = dialog.FileName();
        wildcard = dialog.Wildcard();
        flags = dialog.Flags();
        parent = owner;
        return answer;
    }
    const char* RunFolderDialog(wxWindow* owner, const std::string& t, const std::string& start) override
    {
        ++folderDialogs;
        title = t;
        folder = start;
        parent = owner;
        return answer;
    }
};

} // namespace

TEST(CHvUIBridge, FiltersSplitIntoNamesAndPatterns)
{
    // One bar at the end is allowed, and an empty filter stands for all files. "Text" has no
    // pattern and "Text|*.txt|Odd" ends in a name without one, so both are refused.
    const struct {
        const char* filter;
        bool ok;
        std::vector<std::string> names, patterns;
    } rows[] = {
        {"Drawings (*.vdg)|*.vdg|All files|*", true, {"Drawings (*.vdg)", "All files"}, {"*.vdg", "*"}},
        {"Text|*.txt|", true, {"Text"}, {"*.txt"}},
        {"", true, {"All files"}, {"*"}},
        {"Pictures|*.png;*.jpg", true, {"Pictures"}, {"*.png;*.jpg"}},
        {"Text", false, {}, {}},
        {"Text|*.txt|Odd", false, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.filter);
        // Filled beforehand to show that a good split replaces the old contents instead of adding
        // to them. After a refused filter the lists are not checked.
        std::vector<std::string> names{"stale"}, patterns{"stale"};
        EXPECT_EQ(CHvUIBridge::SplitFilter(row.filter, names, patterns), row.ok);
        if (row.ok) {
            EXPECT_EQ(names, row.names);
            EXPECT_EQ(patterns, row.patterns);
        }
    }
}

TEST(CHvUIBridge, DefaultExtensionOnlyForNamesWithoutOne)
{
    // Only a dot inside the last path part, and not at its start, counts as an extension: "ann.d"
    // is a folder and ".profile" a plain name, so both paths gain ".jpg". "vdg" is given its
    // missing dot, and an empty path or extension changes nothing.
    const struct {
        const char* path;
        const char* extension;
        const char* result;
    } rows[] = {
        {"/home/ann/garden", ".jpg", "/home/ann/garden.jpg"},
        {"/home/ann/garden.png", ".jpg", "/home/ann/garden.png"},
        {"/home/ann.d/garden", ".jpg", "/home/ann.d/garden.jpg"},
        {"/home/ann/.profile", ".jpg", "/home/ann/.profile.jpg"},
        {"C:\\Plans\\garden", "vdg", "C:\\Plans\\garden.vdg"},
        {"/home/ann/garden", "", "/home/ann/garden"},
        {"", ".jpg", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CHvUIBridge::WithDefaultExtension(row.path, row.extension), row.result) << row.path;
}

TEST(CHvUIBridge, ChoosersOpenTheSharedDialogs)
{
    AnsweringBridge bridge;
    wxFrame frame(nullptr, wxID_ANY, "Owner");
    PfFileRequest save;
    // The request carries the toolkit window as an opaque PfWindow pointer; the check on
    // bridge.parent below shows that the bridge turns it back into the same window.
    save.parent = reinterpret_cast<PfWindow*>(&frame);
    save.title = "Save Picture";
    save.startFolder = "/home/ann/Pictures";
    save.fileName = "Front yard";
    save.filter = "JPEG (*.jpg)|*.jpg|PNG (*.png)|*.png";
    save.save = true;
    save.defaultExtension = ".jpg";
    save.overwritePrompt = true;
    bridge.answer = "/home/ann/Pictures/Front yard";
    // The chooser answered without an extension, so the default one is added after it closes.
    EXPECT_EQ(bridge.ChooseFile(save), "/home/ann/Pictures/Front yard.jpg");
    EXPECT_EQ(bridge.fileDialogs, 1);
    EXPECT_EQ(bridge.title, "Save Picture");
    EXPECT_EQ(bridge.folder, "/home/ann/Pictures");
    EXPECT_EQ(bridge.fileName, "Front yard");
    EXPECT_EQ(bridge.wildcard, "JPEG (*.jpg)|*.jpg|PNG (*.png)|*.png");
    EXPECT_EQ(bridge.flags, unsigned(CHvUIDlgFileBrowse::kSave));
    EXPECT_EQ(bridge.parent, &frame);

    // The flag works the other way round from the field: a wanted prompt adds nothing, an unwanted
    // one adds kNoOverwritePrompt.
    save.overwritePrompt = false;
    bridge.ChooseFile(save);
    EXPECT_EQ(bridge.flags, unsigned(CHvUIDlgFileBrowse::kSave | CHvUIDlgFileBrowse::kNoOverwritePrompt));

    PfFileRequest open;
    open.title = "Open";
    bridge.answer = nullptr; // cancelled
    EXPECT_EQ(bridge.ChooseFile(open), "");
    // A request that does not save asks for an existing file. Its empty filter has become the "All
    // files" pair.
    EXPECT_EQ(bridge.flags, unsigned(CHvUIDlgFileBrowse::kMustExist));
    EXPECT_EQ(bridge.wildcard, "All files|*");

    // A filter that is not pairs opens no dialog.
    open.filter = "Text";
    // Compared afterwards because an empty result alone could also mean that a dialog was opened
    // and cancelled.
    const int before = bridge.fileDialogs;
    EXPECT_EQ(bridge.ChooseFile(open), "");
    EXPECT_EQ(bridge.fileDialogs, before);

    bridge.answer = "/home/ann/Plans";
    EXPECT_EQ(bridge.ChooseFolder({nullptr, "Choose a Folder", "/home/ann"}), "/home/ann/Plans");
    EXPECT_EQ(bridge.folderDialogs, 1);
    EXPECT_EQ(bridge.title, "Choose a Folder");
    EXPECT_EQ(bridge.folder, "/home/ann");
    // A cancelled folder choice comes back as an empty string, as a cancelled file choice does;
    // the null does not reach the caller.
    bridge.answer = nullptr;
    EXPECT_EQ(bridge.ChooseFolder({nullptr, "Choose a Folder", "/home/ann"}), "");
}

namespace {

// What the user does is one action until the program's loop has handled it
// and waits for more; a yield in the middle of it (pumped events, progress)
// goes idle without ending it.
TEST(CHvUIBridge, TheLoopGoingIdleEndsTheUserActionAYieldDoesNot)
{
    AnsweringBridge bridge;
    wxFrame frame(nullptr, wxID_ANY, "Owner");
    bridge.SetFrame(&frame);
    // Pumps events in the middle of the action and takes the action count at three points: inside
    // the action, after the yield and after the loop has waited.
    const PfWxActionCounts counts = PfWxRunOneAction([&] { bridge.PumpEvents(); });
    // The frame is a local and is destroyed before the bridge, which was declared first, so the
    // bridge must let go of it here.
    bridge.SetFrame(nullptr);
    // An equal count means the yield left the action open; the larger count after the wait means
    // that a new one could begin.
    EXPECT_EQ(counts.afterYield, counts.inAction);
    EXPECT_GT(counts.afterWait, counts.afterYield);
}

} // namespace
