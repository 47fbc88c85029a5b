#include "core/util/CAD_Text.h"

#include <string>

#include "core/util/CAD_Msg.h"
#include "base/lexifile/Lexifile.h"
#include "core/util/KtAppContext.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The failure value of a dialog that could not run.
constexpr int kDialogFailed = 3;

KtPlainTextEditorRun g_plainEditor = nullptr;

std::string kt2Text(unsigned id)
{
    return Kt_LoadString(Kt2_Module(), id);
}

} // namespace

KtPlainTextEditorRun KtSetPlainTextEditor(KtPlainTextEditorRun run)
{
    const KtPlainTextEditorRun before = g_plainEditor;
    g_plainEditor = run;
    return before;
}

extern "C" int CAD_TextEditDialog(PfWindow* owner, char* text, int size)
{
    if (g_plainEditor && text && size > 0)
        return g_plainEditor(owner, text, size);
    const std::string command = kt2Text(kKt2IdsTextEditor);
    const std::string reason = kt2Text(kKt2IdsNotBuiltYet);
    CAD_MsgBox(owner, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), command.c_str(), reason.c_str());
    return kDialogFailed;
}
