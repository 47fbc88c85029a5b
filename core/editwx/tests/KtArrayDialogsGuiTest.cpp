// The Rectangular and Circular Array dialogs opened by their commands and
// driven through real input: typed counts and spacings and a click on OK
// give the copies at the offsets worked out by hand, in one undo step.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/CAD_Array.h"
#include "core/editwx/KtArrayDialogs.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtVar.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/dialogs/KtDlgGuiScript.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

constexpr const char* kProgram = "kt2_editwx_tests";
constexpr const char* kHarnessTitle = "Array harness";
constexpr double kPi = 3.14159265358979323846;

// Registered during static initialisation, so the environment is in place before the test runner
// starts. The framework takes ownership of the object, and nothing here deletes it.
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new PfWxTestEnvironment(kProgram));

using dlg_gui::Step;

// The end points in drawing units, with z left out. The direction counts: a line running from its
// end to its start would not match.
struct Seg {
    double x0, y0, x1, y1;
};

// The command host that answers the test's drawing.
class DrawingHost : public KtCmdHost {
public:
    // The view argument is ignored, so a command asking about whichever view gets the one drawing
    // that SetUp stored.
    KtDwg* DrawingOf(KtView*) override { return drawing; }
    KtDwg* drawing = nullptr;
};

// The fixture for both dialogs. A test selects a line, builds a list of steps while no dialog
// exists yet, lets Run play them against the opened dialog, then compares the drawing's lines
// before and after one Undo. The selection factory, the command host and the array settings are
// shared beyond the fixture, so SetUp sets them and TearDown puts them back.
class KtArrayDialogsGuiTest : public dlg_gui::SheetTest {
protected:
    KtArrayDialogsGuiTest() : SheetTest(kProgram) {}
    void SetUp() override
    {
        // A fatal failure in a called function only returns from that function. The macro ends
        // this SetUp too, before the drawing is used.
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_dwg->InitSelection();
        m_dwg->Variables().UnitLinearType = 0; // inches
        m_cmdHost.drawing = m_dwg.get();
        m_cmdHostBefore = KtSetCmdHost(&m_cmdHost);
        KtArrayDialogsInstall();
        // The settings outlive a dialog, so they are reset to defaults. Otherwise the counts,
        // spacings and choices of one test would be the opening state of the next.
        CAD_ArraySettings() = KtArraySettings();
        sets = KtDwgGetSets(m_dwg.get());
        ASSERT_NE(sets, nullptr);
    }
    // The command host is a member of the fixture, so the previous host must be back before the
    // fixture is destroyed. The base class goes last because it set up what the rest stands on.
    void TearDown() override
    {
        KtRemoveArrayCommands();
        CAD_ArraySettings() = KtArraySettings();
        KtSetCmdHost(m_cmdHostBefore);
        KtDwgSetSelectionFactory(m_factoryBefore);
        SheetTest::TearDown();
    }
    // Adds a line with kAddNoUndo and puts it in the selection the array command works on. The
    // selection check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    KtDbLine* Select(const Seg& s)
    {
        auto* line = new KtDbLine(KtGePoint3d(s.x0, s.y0, 0), KtGePoint3d(s.x1, s.y1, 0));
        line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        EXPECT_TRUE(sets->UserAdd(line, false));
        return line;
    }
    // Collects the lines in the order of the main list. Entities of other types are skipped, so
    // they do not show up in a comparison.
    std::vector<Seg> Lines() const
    {
        std::vector<Seg> out;
        for (KtDbEntity* e : *m_dwg->GetListMain())
            if (auto* l = dynamic_cast<KtDbLine*>(e))
                out.push_back({l->startPoint().x, l->startPoint().y, l->endPoint().x, l->endPoint().y});
        return out;
    }
    // Compares position by position, so the copies must also stand in the list in the expected
    // order. The size check comes first to keep the indexing within both vectors.
    void ExpectLines(const std::vector<Seg>& want) const
    {
        const std::vector<Seg> got = Lines();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x0, want[i].x0, 1e-6) << i;
            EXPECT_NEAR(got[i].y0, want[i].y0, 1e-6) << i;
            EXPECT_NEAR(got[i].x1, want[i].x1, 1e-6) << i;
            EXPECT_NEAR(got[i].y1, want[i].y1, 1e-6) << i;
        }
    }
    // The harness's button runs the command; the steps drive its dialog.
    int Run(int commandId, const char* title, const std::vector<Step>& steps)
    {
        // Stays -1 if the harness's button never gets to run the command, which the tests'
        // expected 1 then catches.
        int result = -1;
        dlg_gui::Harness harness(kHarnessTitle, "Array...", [&] {
            wxWindow* main = dlg_gui::Shown(kHarnessTitle);
            // The main window is set only while the command runs, since the harness is local to
            // this call.
            m_host.mainWindow = main ? KtPf(main) : nullptr;
            result = CAD_ArrayCommand(m_host.mainWindow, m_dwg.get(), commandId);
            m_host.mainWindow = nullptr;
        });
        dlg_gui::RunScript(input, harness, kHarnessTitle, title, steps);
        return result;
    }
    // With no parent given, the search covers all top level windows, so it finds a dialog's
    // control only while that dialog exists.
    static wxWindow* Control(int id) { return wxWindow::FindWindowById(id); }
    static std::string Text(int id)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(Control(id));
        return field ? field->GetValue().utf8_string() : std::string("<none>");
    }
    static bool On(int id)
    {
        wxWindow* w = Control(id);
        if (auto* radio = dynamic_cast<wxRadioButton*>(w))
            return radio->GetValue();
        auto* check = dynamic_cast<wxCheckBox*>(w);
        return check && check->GetValue();
    }
    static bool Enabled(int id)
    {
        wxWindow* w = Control(id);
        return w && w->IsEnabled();
    }
    // A click in the middle of a control.
    Step ClickOn(int id, std::function<bool()> until = nullptr)
    {
        // The centre is looked up when the step runs, not when it is built, because the control
        // does not exist until the dialog is open.
        return {std::move(until), [this, id](PfXWindow) {
                    const wxPoint c = dlg_gui::Centre(Control(id));
                    input.Click(input.Root(), c.x, c.y);
                }};
    }
    // A click into a field, all its text selected and text typed over it;
    // the next step waits for the field to show it.
    std::vector<Step> TypeInto(int id, const std::string& text, std::function<bool()> until = nullptr)
    {
        // The condition belongs to the click, so it tells when the previous field is done, not
        // this one. Ctrl+A makes the typing replace the field's old value; without it the digits
        // would be added to that value.
        return {ClickOn(id, std::move(until)), {nullptr, [this, text](PfXWindow) {
                                                    input.Key("ctrl+a");
                                                    input.Type(text);
                                                }}};
    }
    static void Append(std::vector<Step>& to, const std::vector<Step>& more) { to.insert(to.end(), more.begin(), more.end()); }

    KtSets* sets = nullptr;

private:
    DrawingHost m_cmdHost;
    KtCmdHost* m_cmdHostBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

TEST_F(KtArrayDialogsGuiTest, TwoCopiesAcrossAndOneUpGiveFiveCopiesAtTheOffsets)
{
    Select({0, 0, 6, 0});
    // Empties the undo list, so that the single Undo at the end can only meet the array's own
    // step.
    m_dwg->UndoClear();
    bool openedOnRegular = false, listGreyed = false;
    // Read before anything is typed, so this is the state the dialog opens in with default
    // settings.
    std::vector<Step> steps{{nullptr, [&](PfXWindow) {
        openedOnRegular = On(kArrayFirstRegular) && On(kArraySecondRegular);
        listGreyed = !Enabled(kArrayFirstList) && !Enabled(kArraySecondList);
    }}};
    Append(steps, TypeInto(kArrayFirstCount, "2"));
    // Input arrives through the event queue, so each field is entered only once the one before
    // shows its text. Here the spacing waits until the first count reads "2".
    Append(steps, TypeInto(kArrayFirstSpacing, "36", [] { return Text(kArrayFirstCount) == "2"; }));
    Append(steps, TypeInto(kArraySecondCount, "1", [] { return Text(kArrayFirstSpacing) == "36"; }));
    Append(steps, TypeInto(kArraySecondSpacing, "24", [] { return Text(kArraySecondCount) == "1"; }));
    steps.push_back({[] { return Text(kArraySecondSpacing) == "24"; },
        [this](PfXWindow dialog) { input.KeepScreenshot(dialog, "rectangular-array.png"); }});
    steps.push_back(ClickOn(kDlgIdOk));
    EXPECT_EQ(Run(kCmdCommand168, "Rectangular Array", steps), 1);
    EXPECT_TRUE(openedOnRegular);
    EXPECT_TRUE(listGreyed);
    // Two copies 36 apart give x offsets 0, 36 and 72, and one copy 24 up gives y offsets 0 and
    // 24: 3 x 2 = 6 lines, the original and five copies. The second direction runs fastest, so (0,
    // 24) comes before (36, 0).
    ExpectLines({{0, 0, 6, 0}, {0, 24, 6, 24}, {36, 0, 42, 0}, {36, 24, 42, 24}, {72, 0, 78, 0}, {72, 24, 78, 24}});
    ASSERT_EQ(m_dwg->Undo(), 1) << "one undo step";
    ExpectLines({{0, 0, 6, 0}});
}

TEST_F(KtArrayDialogsGuiTest, ThreeCopiesAtNinetyDegreesAboutATypedCentreKeepUpright)
{
    KtDbLine* line = Select({10, 0, 16, 0});
    // The base point is asked from the drawing rather than assumed, because the expected offsets
    // below depend on where it lies on the line.
    KtGePoint3d base;
    ASSERT_NE(m_dwg->Entities()->GetAbout(line, &base), 0) << "the one line offers its own base point";
    m_dwg->UndoClear();
    std::vector<Step> steps{ClickOn(kArrayCentreTyped)};
    // The centre fields take input only once the typed centre is chosen, so the first one waits to
    // be enabled.
    Append(steps, TypeInto(kArrayCentreX, "0", [] { return Enabled(kArrayCentreX); }));
    Append(steps, TypeInto(kArrayCentreY, "0", [] { return Text(kArrayCentreX) == "0"; }));
    // A first count of 0 adds no copies in that direction, which leaves the three turned ones.
    Append(steps, TypeInto(kArrayFirstCount, "0", [] { return Text(kArrayCentreY) == "0"; }));
    Append(steps, TypeInto(kArraySecondCount, "3", [] { return Text(kArrayFirstCount) == "0"; }));
    Append(steps, TypeInto(kArraySecondSpacing, "90", [] { return Text(kArraySecondCount) == "3"; }));
    steps.push_back(ClickOn(kArrayKeepUpright, [] { return Text(kArraySecondSpacing) == "90"; }));
    steps.push_back({[] { return On(kArrayKeepUpright); },
        [this](PfXWindow dialog) { input.KeepScreenshot(dialog, "circular-array.png"); }});
    steps.push_back(ClickOn(kDlgIdOk));
    EXPECT_EQ(Run(kCmdCommand169, "Circular Array", steps), 1);
    EXPECT_TRUE(CAD_ArraySettings().keepUpright);
    // Kept upright, each copy only moves: by where the base point goes when
    // turned about the centre by 90, 180 and 270 degrees.
    std::vector<Seg> want{{10, 0, 16, 0}};
    // The offset is the turned base point minus the base point. With a base point of (10, 0), 90
    // degrees would give (-10, 10) and a line from (0, 10) to (6, 10); 180 degrees would give
    // (-20, 0). The same offset goes to both ends, so the line stays level.
    for (int k = 1; k <= 3; ++k) {
        const double a = k * kPi / 2;
        const double dx = base.x * std::cos(a) - base.y * std::sin(a) - base.x;
        const double dy = base.x * std::sin(a) + base.y * std::cos(a) - base.y;
        want.push_back({10 + dx, dy, 16 + dx, dy});
    }
    ExpectLines(want);
    ASSERT_EQ(m_dwg->Undo(), 1);
    ExpectLines({{10, 0, 16, 0}});
}

} // namespace
