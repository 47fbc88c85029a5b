/*
 * Keeps one program-wide pointer to the installed snap engine, without owning the engine.
 */
#include "core/commands/KtSnapEngine.h"

namespace {

KtSnapEngine* g_engine = nullptr;

} // namespace

KtSnapEngine* KtSetSnapEngine(KtSnapEngine* engine)
{
    KtSnapEngine* before = g_engine;
    g_engine = engine;
    return before;
}

KtSnapEngine* KtGetSnapEngine() { return g_engine; }
