// The exchange's dialogs reach the toolkit through the dialog runner: each
// hands over its template and its state built from the settings; the Import
// Errors dialog runs only when the read left a log.
#include "core/exchange/KtDbHostApplicationServices.h"
#include "core/exchange/KtDwgExportOptions.h"
#include "core/exchange/KtDwgImportErrors.h"
#include "core/exchange/KtDwgImportOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtDlgRunner.h"

namespace {

// Records what a dialog was asked to show and answers end.
class RecordingRunner : public KtDlgRunner {
public:
    int RunModal(KtDialog& request) override
    {
        // The template is noted before anything else, so an empty list proves that no dialog was
        // run.
        templates.push_back(request.idTemplate);
        // userData carries no type, so the template decides what it is cast to. The values are
        // copied out now, because the model belongs to the function that opened the dialog and may
        // be gone after it returns.
        if (request.idTemplate == kDlgImportOptions) {
            const auto* model = reinterpret_cast<const KtDwgImportOptions*>(request.userData);
            selection = model->Selection();
            factorText = model->FactorText();
            ask = model->Ask();
        } else if (request.idTemplate == kDlgImportErrors) {
            text = *reinterpret_cast<const std::string*>(request.userData);
        } else if (request.idTemplate == kDlgExportOptions) {
            checked = reinterpret_cast<const KtDwgExportOptions*>(request.userData)->Checked();
        }
        // A request without a dialog procedure answers -1, so a test that expects end also checks
        // that one was handed over.
        return request.dlgProc ? end : -1;
    }
    std::vector<int> templates;
    int selection = -9, end = kDlgIdOk;
    std::string factorText, text;
    bool ask = false, checked = false;
};

// The runner and the settings are shared by the whole program. The runner in place before is kept
// and put back, and the settings are returned to fixed values after each test.
class KtDwgDialogs : public ::testing::Test {
protected:
    void SetUp() override { m_before = KtDlgSetRunner(&m_runner); }
    void TearDown() override
    {
        // Must happen before m_runner is destroyed with the fixture, or the global runner would
        // point to a dead object.
        KtDlgSetRunner(m_before);
        KtIni::SetIndex(kDefaultLinearFlag, -1);
        KtIni::SetNumber(kDefaultLinearFactor, 0, 0.0);
        KtIni::SetBoolean(kExportBlackAsAutoCADWhite, 1);
        KtDbHostApplicationServices::Instance().RemoveErrorLog();
    }
    static constexpr int kDefaultLinearFlag = 108;
    static constexpr int kDefaultLinearFactor = 109;
    RecordingRunner m_runner;
    KtDlgRunner* m_before = nullptr;
};

// The linear flag decides the mode: 0 uses the stored factor, and -1 means that the user is asked
// at each import.
TEST_F(KtDwgDialogs, ImportOptionsOpenOnTheStoredSettings)
{
    KtIni::SetIndex(kDefaultLinearFlag, 0);
    KtIni::SetNumber(kDefaultLinearFactor, 0, 2.54);
    // Cancel differs from the default answer, so the check shows that the runner's result is
    // passed on unchanged.
    m_runner.end = kDlgIdCancel;
    EXPECT_EQ(DwgImportOptionsDlg(nullptr), kDlgIdCancel);
    ASSERT_EQ(m_runner.templates, std::vector<int>{kDlgImportOptions});
    EXPECT_EQ(m_runner.selection, 3) << "2.54 file units per inch are centimetres";
    EXPECT_EQ(m_runner.factorText, "2.54");
    EXPECT_FALSE(m_runner.ask);
    KtIni::SetIndex(kDefaultLinearFlag, -1);
    DwgImportOptionsDlg(nullptr);
    EXPECT_TRUE(m_runner.ask);
}

TEST_F(KtDwgDialogs, ImportErrorsRunOnlyWithALog)
{
    KtDbHostApplicationServices& host = KtDbHostApplicationServices::Instance();
    // The folder need not exist: the log is not kept beside the drawing, and setting the file is
    // enough to get an empty one.
    host.SetCurrentFile("/nowhere/site.dxf");
    EXPECT_EQ(DwgShowImportErrors(), 0) << "an empty log shows nothing";
    EXPECT_TRUE(m_runner.templates.empty());
    // The stream is a temporary, so the line is written and the file closed before the dialog
    // function reads it.
    std::ofstream(host.ErrorLogPath()) << "line 7: a group code that is no number: abc\n";
    EXPECT_EQ(DwgShowImportErrors(), kDlgIdOk);
    ASSERT_EQ(m_runner.templates, std::vector<int>{kDlgImportErrors});
    EXPECT_EQ(m_runner.text, "line 7: a group code that is no number: abc\n");
    host.RemoveErrorLog();
    // No log at all is treated like an empty one: 0 and no dialog.
    EXPECT_EQ(DwgShowImportErrors(), 0);
}

TEST_F(KtDwgDialogs, ExportOptionsShowSetting274)
{
    // 1 comes first and 0 second, so the second round cannot pass on a value left over from the
    // first.
    for (int stored : {1, 0}) {
        KtIni::SetBoolean(kExportBlackAsAutoCADWhite, stored);
        EXPECT_EQ(DwgExportOptionsDlg(nullptr), kDlgIdOk);
        EXPECT_EQ(m_runner.checked, stored != 0);
    }
    // The model works without a dialog: it starts from the stored 1, and clearing the check makes
    // Stored give 0, the value for the setting.
    KtDwgExportOptions model(1);
    model.SetChecked(false);
    EXPECT_EQ(model.Stored(), 0);
}

TEST_F(KtDwgDialogs, WithoutARunnerNothingOpens)
{
    // With no runner the functions must report failure rather than an OK or Cancel, which callers
    // would take for the user's answer.
    KtDlgSetRunner(nullptr);
    EXPECT_EQ(DwgImportOptionsDlg(nullptr), kDlgFailed);
    EXPECT_EQ(DwgExportOptionsDlg(nullptr), kDlgFailed);
    KtDlgSetRunner(&m_runner);
}

} // namespace
