/*
 * Keeps one process-wide set of user-button callbacks, replaced as a whole, and returns the
 * previous set for restoring.
 */
#include "core/app/KtAppUserButtons.h"

namespace {

KtAppUserButtonCalls g_calls;

} // namespace

KtAppUserButtonCalls KtAppSetUserButtonCalls(KtAppUserButtonCalls calls)
{
    const KtAppUserButtonCalls before = g_calls;
    g_calls = calls;
    return before;
}

const KtAppUserButtonCalls& KtAppGetUserButtonCalls() { return g_calls; }
