/*
 * Holds the program's macro host and its factory as plain pointers; each setter returns the
 * previous value, and the host is never deleted here.
 */
#include "core/app/KtAppMacroHost.h"

#include <utility>

namespace {

KtAppMacroHost* g_host = nullptr;
KtAppMacroHostFactory g_factory = nullptr;

} // namespace

KtAppMacroHost* KtGetAppMacroHost() { return g_host; }

KtAppMacroHost* KtSetAppMacroHost(KtAppMacroHost* host) { return std::exchange(g_host, host); }

KtAppMacroHostFactory KtSetAppMacroHostFactory(KtAppMacroHostFactory factory) { return std::exchange(g_factory, factory); }

KtAppMacroHostFactory KtGetAppMacroHostFactory() { return g_factory; }
