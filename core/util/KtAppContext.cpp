#include "KtAppContext.h"

#include <utility>

extern const PfModule g_kt2Module;

namespace {
KtAppContext* g_appContext = nullptr;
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
