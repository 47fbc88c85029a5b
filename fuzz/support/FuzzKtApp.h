// The drawing core's application context for fuzz targets: its settings in
// the target's private folder, its texts from the string library, and the
// quiet window bridge. For targets that link the drawing core.
#pragma once

#include "base/lexifile/Lexifile.h"
#include "core/util/KtAppContext.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/QuietUi.h"
#include "platform/PfSettings.h"

#include <memory>

class FuzzKtApp : public KtAppContext {
public:
    FuzzKtApp() { Restart(); }
    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override
    {
        return Kt_LoadString(module, id, buffer, size);
    }
    std::string Title() override { return "Verdigo"; }
    std::string ProgramKey() override { return "Software\\Halvern\\VerdigoFuzz\\18.0"; }
    PfSettings& Settings() override { return *m_settings; }

    // As after the program was closed and started again.
    void Restart()
    {
        m_settings.reset();
        m_settings = std::make_unique<PfSettings>(UserFolder().string(), (FuzzFolder() / "machine").string());
    }
    static std::filesystem::path UserFolder() { return FuzzFolder() / "user"; }
    // The file the program's own key lives in.
    static std::filesystem::path UserFile() { return UserFolder() / "verdigofuzz.settings"; }

private:
    std::unique_ptr<PfSettings> m_settings;
};

// Installs one context and the quiet bridge for the whole process on first use.
inline FuzzKtApp& FuzzInstallKtApp()
{
    FuzzInstallQuietUi();
    static FuzzKtApp app;
    static const bool installed = (KtSetAppContext(&app), true);
    (void)installed;
    return app;
}
