#include "photo/commands/CInsertServices.h"

namespace {

CInsertServices g_defaults;
CInsertServices* g_installed = nullptr;

} // namespace

CInsertServices& CInsertServices::Get() { return g_installed ? *g_installed : g_defaults; }

void CInsertServices::Install(CInsertServices* services) { g_installed = services; }
