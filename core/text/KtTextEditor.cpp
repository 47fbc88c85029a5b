/*
 * Keeps the one installed editor function; setting it returns the previous one, so a caller can
 * put that back later.
 */
#include "core/text/KtTextEditor.h"

namespace {

KtTextEditorRun g_editor = nullptr;

} // namespace

KtTextEditorRun KtSetTextEditor(KtTextEditorRun run)
{
    const KtTextEditorRun before = g_editor;
    g_editor = run;
    return before;
}

bool KtTextEditorInstalled()
{
    return g_editor != nullptr;
}

int KtRunTextEditor(KtTextEditorRequest& request)
{
    if (!g_editor || !request.runs)
        return 0;
    return g_editor(request);
}
