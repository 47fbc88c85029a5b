#include "core/util/KtAppContext.h"

#include <utility>

#include "base/lexifile/Lexifile.h"
#include "platform/PfSettings.h"
#include "resources/lexifile/LexifileStringIds.h"

extern const PfModule g_kt2Module;

namespace {
KtAppContext* g_appContext = nullptr;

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
    std::string product = loadText(kIdsProduct);
    if (product.empty())
        product = loadText(kIdsProductFallback);
    return std::string(machine ? "SOFTWARE\\" : "Software\\") + loadText(kIdsCompany) + "\\" + product + "\\"
        + loadText(kIdsKeyVersion);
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
