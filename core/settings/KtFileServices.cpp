#include "core/settings/KtFileServices.h"

namespace {
KtFileServices g_defaults;
KtFileServices* g_services = nullptr;
} // namespace

KtFileServices* KtSetFileServices(KtFileServices* services)
{
    KtFileServices* previous = g_services;
    g_services = services;
    return previous;
}

KtFileServices& KtGetFileServices()
{
    return g_services ? *g_services : g_defaults;
}
