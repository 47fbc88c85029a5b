// The distance inquiry's result dialog on the display, opened by the
// command's own result step with two points and driven through real input:
// the distance and its signed deltas in the drawing's unit, the unit list
// switched to feet shows the same length, Copy puts the displayed values on
// the clipboard one a line, and the drawing's units stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/draw/KtCmd_Inquire.h"
#include "core/editwx/KtInquireResultDlg.h"
#include "core/tables/KtVar.h"
#include "core/util/KtDlgRunner.h"
#include "tests/support/dialogs/KtDlgGuiScript.h"
// The one source of this program that names the libraries' caches.
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

constexpr const char* kProgram = "kt2_editwx_tests";
// Run builds the harness with this title and also finds its window by it, so both uses must stay
// the same string.
constexpr const char* kHarnessTitle = "Inquiry harness";

// The initialiser runs before main, so the environment is registered before the tests start. The
// test framework takes ownership of the object and deletes it.
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new PfWxTestEnvironment(kProgram));

using dlg_gui::Step;

// The program's clipboard, as the drawing programs' bridge puts text on it.
class ClipboardBridge : public dlg_gui::RecordingBridge {
public:
    bool SetClipboardText(const std::string& text) override
    {
        // Counted before the refusal is looked at, so a script can wait for the click on Copy to
        // arrive even when nothing reaches the clipboard.
        ++copies;
        if (refuses)
            return false;
        // The locker opens the clipboard and closes it again on each way out of the method. The
        // data object belongs to the clipboard once SetData has it, so it is not deleted here.
        wxClipboardLocker lock;
        if (!lock)
            return false;
        return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    }
    bool refuses = false; // as a clipboard another program holds open
    int copies = 0;
};

std::string ClipboardText()
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return "<none>";
    wxTextDataObject data;
    wxTheClipboard->GetData(data);
    return data.GetText().utf8_string();
}

// Searches by id through the open windows. The result is null while the dialog is not up or when
// the id belongs to another kind of control, so a step's condition can poll it early.
wxChoice* List(int id) { return dynamic_cast<wxChoice*>(wxWindow::FindWindowById(id)); }

std::string Shown(int id)
{
    wxChoice* list = List(id);
    return list ? list->GetStringSelection().utf8_string() : std::string("<none>");
}

// The distance command with the result of two points, as its input hands it over.
class Distance : public KtCmd_InquireGetDistance {
public:
    // Calls the result step directly with a request built by hand, so no points have to be picked.
    // The call returns once the dialog has ended, with the step's own answer: 0 after Cancel in
    // the test below.
    int Deliver(KtDwg* dwg, const KtGePoint3d& from, const KtGePoint3d& to)
    {
        SetDwg(dwg);
        CADGET request;
        request.kind = kGetKindDistance;
        request.mode = 2;
        request.points[0] = from;
        request.points[1] = to;
        // Taken from the same two points so that the value agrees with the deltas: (10, 60) to
        // (46, 12) is 36 and -48, so 60.
        request.value = from.distanceTo(to);
        return OnInputDone(&request);
    }
};

// The area command with two corners, as its input hands them over.
class Area : public KtCmd_InquireGetArea {
public:
    int Deliver(KtDwg* dwg, const KtGePoint3d& a, const KtGePoint3d& b)
    {
        SetDwg(dwg);
        // Fills the command's own request, where Distance passes a local one. The two corners
        // serve as the vertex list too, so vertexCount must match the points set here.
        CADGET& request = *Request();
        request.kind = kGetKindArea;
        request.points[0] = a;
        request.points[1] = b;
        request.vertices = request.points;
        request.vertexCount = 2;
        return OnInputDone(&request);
    }
};

std::string Label(int id)
{
    wxWindow* w = wxWindow::FindWindowById(id);
    return w ? w->GetLabel().utf8_string() : std::string("<none>");
}

// Writes to the system clipboard directly and not through the bridge, so a bridge that refuses
// does not stop a test from placing its starting text.
void PutOnClipboard(const char* text)
{
    wxClipboardLocker lock;
    // The locker offers just operator!, so the double negation is how to ask whether it did open.
    if (!!lock)
        wxTheClipboard->SetData(new wxTextDataObject(text));
}

class KtInquireResultDlgGuiTest : public dlg_gui::SheetTest {
protected:
    KtInquireResultDlgGuiTest() : SheetTest(kProgram) {}
    void SetUp() override
    {
        // Leaves SetUp when the base failed, before the drawing is used further down.
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        // m_clipboard is a member of this class and is destroyed before the base's members, so
        // TearDown must put m_bridge back while both still exist.
        PfSetUi(&m_clipboard);
        m_runnerBefore = KtDlgSetRunner(KtDlgToolkitRunner());
        KtInquireResultDlgInstall();
        KtVar& v = m_dwg->Variables();
        // The expected strings depend on these two values: inches with two decimals make 60 read
        // 60.00".
        v.UnitLinearType = 0; // inches
        v.UnitLinearDecPrec = 2;
    }
    void TearDown() override
    {
        KtInquireSetDialogProc(nullptr);
        KtInquireSetLayouts(nullptr);
        KtDlgSetRunner(m_runnerBefore);
        PfSetUi(&m_bridge);
        SheetTest::TearDown();
    }
    // The harness button runs the callback, which names the harness window as the host's main
    // window just while open() runs. The steps play during that call, so the locals they fill are
    // complete when Run returns.
    void Run(const char* title, const std::function<void()>& open, const std::vector<Step>& steps)
    {
        dlg_gui::Harness harness(kHarnessTitle, "Inquire...", [&] {
            wxWindow* main = dlg_gui::Shown(kHarnessTitle);
            m_host.mainWindow = main ? KtPf(main) : nullptr;
            open();
            m_host.mainWindow = nullptr;
        });
        dlg_gui::RunScript(input, harness, kHarnessTitle, title, steps);
    }

    ClipboardBridge m_clipboard;
    KtDlgRunner* m_runnerBefore = nullptr;
};

TEST_F(KtInquireResultDlgGuiTest, DistanceShowsItsDeltasInEveryUnitAndCopiesWhatIsShown)
{
    // Neither 0 nor 1, so a command that did not finish is told apart from both answers.
    // saveEnabled starts as true for the same reason, as the test expects false.
    int again = -1;
    std::string atStart, dx, dy, inFeet, copied;
    std::vector<std::string> units;
    bool saveEnabled = true;
    PutOnClipboard("before");
    Run("Distance",
        [&] {
            Distance command;
            // 36 inches east and 48 south: 60 inches.
            again = command.Deliver(m_dwg.get(), KtGePoint3d(10, 60, 0), KtGePoint3d(46, 12, 0));
        },
        {
            {[] { return List(kInqDeltaY) && List(kInqDeltaY)->GetSelection() >= 0; },
             [&](PfXWindow dialog) {
                 atStart = Shown(kInqDistance);
                 dx = Shown(kInqDeltaX);
                 dy = Shown(kInqDeltaY);
                 // The entries are one length in different units: 60 inches in the first, 60 / 12
                 // = 5 feet in the second.
                 if (wxChoice* list = List(kInqDistance))
                     for (unsigned i = 0; i < list->GetCount(); ++i)
                         units.push_back(list->GetString(i).utf8_string());
                 wxWindow* save = wxWindow::FindWindowById(kInqSave);
                 saveEnabled = save && save->IsEnabled();
                 input.KeepScreenshot(dialog, "inquire-distance.png");
                 // The list opens under the pointer; the next entry is feet.
                 ClickCentreOf(kInqDistance);
             }},
            {[] { return true; }, [&](PfXWindow) { input.Key("Down"); }},
            {[] { return true; }, [&](PfXWindow) { input.Key("Return"); }},
            {[] { return Shown(kInqDistance) == "5.00'"; },
             [&](PfXWindow dialog) {
                 inFeet = Shown(kInqDistance);
                 input.KeepScreenshot(dialog, "inquire-distance-feet.png");
                 ClickCentreOf(kInqCopy);
             }},
            {[] { return ClipboardText() != "before"; },
             [&](PfXWindow) {
                 copied = ClipboardText();
                 ClickCentreOf(kDlgIdCancel);
             }},
        });
    EXPECT_EQ(again, 0);
    EXPECT_EQ(atStart, "60.00\"");
    EXPECT_EQ(dx, "36.00\"");
    EXPECT_EQ(dy, "-48.00\"");
    ASSERT_GE(units.size(), 2u);
    EXPECT_EQ(units[0], "60.00\"");
    EXPECT_EQ(units[1], "5.00'");
    EXPECT_FALSE(saveEnabled);
    EXPECT_EQ(inFeet, "5.00'");
    // Each value ends in its own CR LF, the last one too. The distance is in feet and the deltas
    // still in inches, because just the distance list was switched.
    EXPECT_EQ(copied, "5.00'\r\n36.00\"\r\n-48.00\"\r\n");
    // Choosing a unit in the dialog must leave the drawing's variable at the 0 that SetUp gave it.
    EXPECT_EQ(m_dwg->Variables().UnitLinearType, 0);
}

TEST_F(KtInquireResultDlgGuiTest, TwoCornersShowTheirRectangleAndARefusedCopyKeepsTheClipboard)
{
    m_dwg->Variables().UnitAreaType = 0; // square inches
    m_dwg->Variables().UnitAreaDecPrec = 2;
    m_clipboard.refuses = true;
    PutOnClipboard("kept");
    int again = -1;
    std::string area, perimeter, vertices, afterCopy;
    bool stillOpen = false;
    Run("Area and Perimeter",
        [&] {
            Area command;
            // Corners (2, 3) and (14, 8): 12 by 5, 60 square inches, 34 around.
            again = command.Deliver(m_dwg.get(), KtGePoint3d(2, 3, 0), KtGePoint3d(14, 8, 0));
        },
        {
            {[] { return List(kInqPerimeter) && List(kInqPerimeter)->GetSelection() >= 0; },
             [&](PfXWindow dialog) {
                 // The sides are 14 - 2 = 12 and 8 - 3 = 5, so the area is 12 * 5 = 60 and the
                 // perimeter 2 * (12 + 5) = 34.
                 area = Shown(kInqArea);
                 perimeter = Shown(kInqPerimeter);
                 vertices = Label(kInqVertices);
                 input.KeepScreenshot(dialog, "inquire-area.png");
                 ClickCentreOf(kInqCopy);
             }},
            {[&] { return m_clipboard.copies > 0; },
             [&](PfXWindow) {
                 // This step waits on the count of copies, since a refused copy leaves no change
                 // on the clipboard to wait for.
                 afterCopy = ClipboardText();
                 stillOpen = dlg_gui::Shown("Area and Perimeter") != nullptr;
                 ClickCentreOf(kInqAgain);
             }},
        });
    // The Again button ends the dialog with 1, where Cancel gave 0 in the distance test.
    EXPECT_EQ(again, 1);
    EXPECT_EQ(area, "60.00 sq in");
    EXPECT_EQ(perimeter, "34.00\"");
    // Two corners went in, but the dialog counts the corners of the rectangle they span.
    EXPECT_EQ(vertices, "4");
    EXPECT_EQ(m_clipboard.copies, 1);
    EXPECT_EQ(afterCopy, "kept");
    EXPECT_TRUE(stillOpen);
}

} // namespace
