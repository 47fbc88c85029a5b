/*
 * Keeps the settings in the default user and machine folders and passes text requests on to
 * Kt_LoadString, which takes the module first.
 */
#include "tests/support/harness/KtHarnessContext.h"

#include <utility>

#include "base/lexifile/Lexifile.h"

KtHarnessContext::KtHarnessContext(std::string title, std::string programKey)
    : m_title(std::move(title)), m_programKey(std::move(programKey)),
      m_settings(std::make_unique<PfSettings>(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder()))
{
}

int KtHarnessContext::LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module)
{
    return Kt_LoadString(module, id, buffer, size);
}
