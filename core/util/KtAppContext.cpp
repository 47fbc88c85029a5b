#include "core/util/KtAppContext.h"

#include <utility>

#include "base/lexifile/Lexifile.h"
#include "platform/PfSettings.h"

extern const PfModule g_kt2Module;

namespace {
KtAppContext* g_appContext = nullptr;

constexpr unsigned kIdProductFallback = 30765, kIdProduct = 30766, kIdVersion = 30767, kIdCompany = 30768;

std::string loadText(unsigned id)
{
    if (KtAppContext* app = KtGetAppContext()) {
        char buffer[256] = {};
        if (app->LoadStringA(id, buffer, sizeof buffer, nullptr) > 0)
            return buffer;
        return {};
    }
    return Kt_LoadString(nullptr, id);
}
} // namespace

PfSettings& KtAppSettings()
{
    KtAppContext* app = KtGetAppContext();
    return app ? app->Settings() : PfSettings::Instance();
}

std::string KtAppProgramKey()
{
    KtAppContext* app = KtGetAppContext();
    return app ? app->ProgramKey() : KtComposeProgramKey(false);
}

std::string KtComposeProgramKey(bool machine)
{
    std::string product = loadText(kIdProduct);
    if (product.empty())
        product = loadText(kIdProductFallback);
    return std::string(machine ? "SOFTWARE\\" : "Software\\") + loadText(kIdCompany) + "\\" + product + "\\"
        + loadText(kIdVersion);
}

KtAppContext* KtSetAppContext(KtAppContext* context)
{
    return std::exchange(g_appContext, context);
}

KtAppContext* KtGetAppContext()
{
    return g_appContext;
}

PfInstance Kt2_Module()
{
    return &g_kt2Module;
}
