#pragma once
// A stand-in application for the utility layer's tests: texts from the tests'
// own string table, settings in a private temporary folder, and the recording
// window bridge.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/util/KtAppContext.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

class KtTestApp : public KtAppContext {
public:
    explicit KtTestApp(std::string settingsFolder);

    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override;
    std::string Title() override { return "Verdigo Test"; }
    std::string ProgramKey() override { return "Software\\Halvern\\VerdigoTest\\18.0"; }
    PfSettings& Settings() override { return *m_settings; }
    int ActiveCommandId() override { return activeCommand; }
    bool GetDrawingTolerance(double& tolerance, double& scale) override;
    void SetDrawingTolerance(double tolerance) override { drawingTolerance = tolerance; }

    // A new settings store over the same folder, as after a restart.
    void RestartSettings();

    int activeCommand = 0;
    bool hasDrawing = false;
    double drawingTolerance = 0.0;
    double drawingScale = 1.0;

private:
    std::string m_folder;
    std::unique_ptr<PfSettings> m_settings;
};

// Installs a KtTestApp and the recording window bridge for each test.
// Number settings the utility layer reads, as a test sets them; the others
// answer a new installation's values.
class KtTestNumberSettings : public KtNumberSettingSource {
public:
    int32_t NumberSetting(int id) override
    {
        auto it = values.find(id);
        return it != values.end() ? it->second : KtDefaultNumberSetting(id);
    }

    std::map<int, int32_t> values;
};

class KtUtilTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<PfTestFolder> m_tempFolder;
    std::string m_folder;
    std::unique_ptr<KtTestApp> m_app;
    PfTestUi m_out;
};
