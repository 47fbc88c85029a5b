/*
 * Keeps one process-wide, unowned pointer to the dialog runner, null until KtDlgSetRunner installs
 * one, and forwards dialog requests to it.
 */
#include "core/util/KtDlgRunner.h"

namespace {

KtDlgRunner*& Runner()
{
    static KtDlgRunner* runner = nullptr;
    return runner;
}

} // namespace

KtDlgRunner* KtDlgSetRunner(KtDlgRunner* runner)
{
    KtDlgRunner* before = Runner();
    Runner() = runner;
    return before;
}

KtDlgRunner* KtDlgGetRunner()
{
    return Runner();
}

int KtDlgRun(KtDialog& request)
{
    KtDlgRunner* runner = Runner();
    return runner ? runner->RunModal(request) : kDlgFailed;
}
