#include "core/util/KtAppCommands.h"

#include "core/util/KtCmdFlags.h"

namespace {
KtAppCommands* g_commands = nullptr;
}

bool KtAppCommands::Is3D() const
{
    return (AppFlags() & CAF_3D) != 0;
}

KtAppCommands* KtSetAppCommands(KtAppCommands* commands)
{
    KtAppCommands* before = g_commands;
    g_commands = commands;
    return before;
}

KtAppCommands* KtGetAppCommands()
{
    return g_commands;
}
