#pragma once
// The dialog tests' world: the toolkit started once on the display xvfb-run
// gives, a bridge that finds real controls but records the boxes, and a host
// that records what the toolkit asked of the application.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/util/KtDwgUnits.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"

class wxWindow;
class wxImage;

// Runs the events waiting in the queue.
void DlgTestYield();

class RecordingBridge : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        boxes.push_back(request);
        return answer;
    }
    bool HasMacroOutput() override { return true; }
    void MacroOutput(const std::string& text) override { macro += text; }

    PfMessageAnswer answer = PfMessageAnswer::Ok;
    std::vector<PfMessageRequest> boxes;
    std::string macro;
};

class FakeDlgHost : public KtDlgHost {
public:
    PfWindow* MainWindow() override { return mainWindow; }
    KtDwg* ActiveDrawing() override { return drawing; }
    void HelpShow(int id, int isContextId, int popup) override { help.push_back({id, isContextId * 10 + popup}); }
    void HideTip() override { ++tipsHidden; }
    void GripsOff() override { ++gripsOff; }
    void FitRectToMonitor(const int in[4], int out[4]) override;
    bool HasCommandStack() override { return hasStack; }
    bool PushDialogCommand(int commandId, KtCmd*) override
    {
        pushes.push_back(commandId);
        return !refusePush;
    }
    void EndDialogCommand() override { ++ends; }
    int ActiveCommandId() override { return activeCommand; }
    void SetActiveCommandId(int id) override { activeCommand = id; }
    bool HasCommandBeneath() override { return commandBeneath; }
    void SetDrawingModified(KtDwg* d) override { modified.push_back(d); }
    void PostCommand(int id) override { posted.push_back(id); }
    bool PopNumber(double& value) override
    {
        if (macroNumbers.empty())
            return false;
        value = macroNumbers.front();
        macroNumbers.pop_front();
        return true;
    }

    PfWindow* mainWindow = nullptr;
    KtDwg* drawing = nullptr;
    // The work area of the one monitor the fake knows.
    int area[4] = {0, 0, 1024, 768};
    bool hasStack = false;
    bool refusePush = false;
    bool commandBeneath = false;
    int activeCommand = 0;
    std::vector<std::pair<int, int>> help; // id and (isContextId, popup) as 10 * a + b
    std::vector<int> pushes;
    int ends = 0;
    std::vector<KtDwg*> modified;
    std::vector<int> posted;
    std::deque<double> macroNumbers;
    int tipsHidden = 0;
    int gripsOff = 0;
};

class DlgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of a message id as the user reads it.
    static std::string Text(unsigned id);
    // Texts of the boxes shown so far.
    std::vector<std::string> BoxTexts() const;

    std::unique_ptr<PfTestFolder> m_folder;
    std::unique_ptr<KtTestApp> m_app;
    RecordingBridge m_ui;
    FakeDlgHost m_host;
    KtDwgUnitValues m_units;

private:
    PfUi* m_previousUi = nullptr;
};

// A dialog procedure for tests: passes every message to the toolkit first,
// then to the test's handlers.
struct TestDialog {
    std::function<void(PfWindow*)> onInit;    // after CAD_DlgInitialize, inside the modal loop
    std::function<bool(PfWindow*, int)> onCommand; // true: handled
    unsigned centring = 0;
    bool initialize = true;
};
// Runs request with t as its procedure (request.userData is set).
int RunTestDialog(KtDialog& request, TestDialog& t);
// A layout of a text field 1500, a static, a field 1100, a check box 1600,
// two radio buttons 1700 and 1701, a choice 1800 with three entries, a
// multi-selection list 1900 and OK (1) and Cancel (2).
bool TestLayout(PfWindow* dialog);
inline constexpr int kTestTemplate = 900;

// Grabs the display into a PNG under folder; the number of distinct colours
// (at most 3 counted), or -1 when the display cannot be grabbed.
int GrabScreenColours(const std::string& folder, const std::string& name);
// The display grabbed into image; false when it cannot be grabbed.
bool GrabScreen(const std::string& folder, const std::string& name, wxImage& image);
// The number of distinct colours of image, counted up to 3.
int CountColours(const wxImage& image);
