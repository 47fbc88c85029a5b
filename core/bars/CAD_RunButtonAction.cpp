/*
 * Turns the text stored with a button into one of three actions: a command sent at once, a macro
 * left pending, or a popup menu built from a definition. CAD_RunButtonAction chooses by kind. For
 * a menu it has KtPopupParse resolve the names through the application's command table, then hands
 * the items to the installed show function and posts the command chosen there. With no show
 * function installed, a definition that parses has no further effect.
 */
#include "core/bars/CAD_RunButtonAction.h"

#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/commands/KtCmdHost.h"
#include "core/util/CAD_Msg.h"
#include "core/views/KtCmds.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The messages of a definition or a button that cannot be carried out.
constexpr unsigned kActionMessageFlags = 0x9820;

KtPopupMenuShow g_show = nullptr;

bool IsSeparator(char c)
{
    return c == '|' || c == '\n';
}

// The field from at up to the next separator; false when the text ends
// first.
bool Field(std::string_view text, std::size_t at, std::size_t& end)
{
    // end is left on the separator itself, so the next field starts at end + 1. That may equal the
    // text's size, and the field after it is then reported as unfinished.
    end = at;
    while (end < text.size() && !IsSeparator(text[end]))
        ++end;
    return end < text.size();
}

int FindCommand(const char* name)
{
    KtCmds* commands = KtTheCmds();
    return commands ? commands->Find(name) : 0;
}

} // namespace

KtPopupDefinition KtPopupParse(std::string_view definition, KtCommandByName find)
{
    KtPopupDefinition parsed;
    std::size_t at = 0;
    while (at < definition.size()) {
        std::size_t labelEnd = 0, nameEnd = 0;
        if (!Field(definition, at, labelEnd) || !Field(definition, labelEnd + 1, nameEnd))
            break;
        const std::string name(definition.substr(labelEnd + 1, nameEnd - labelEnd - 1));
        const int command = find && !name.empty() ? find(name.c_str()) : 0;
        if (command == 0)
            break;
        parsed.items.push_back({ PfTextCodec::MakeValidUtf8(definition.substr(at, labelEnd - at)), command });
        // In "A|LINE|B|x" with LINE known, the first name ends at 6 and at becomes 7. The second
        // name is not closed, so stoppedAt stays 7, where B starts.
        at = nameEnd + 1;
    }
    parsed.stoppedAt = at;
    return parsed;
}

KtPopupMenuShow KtSetPopupMenuShow(KtPopupMenuShow show)
{
    const KtPopupMenuShow before = g_show;
    g_show = show;
    return before;
}

KtStatus CAD_RunButtonAction(int kind, const char* action, const char* label)
{
    KtGetCmdHost().HideTip();
    const char* text = action ? action : "";
    KtApp* app = KtGetApp();
    switch (kind) {
    case kButtonActionCommand:
        if (const int id = FindCommand(text); id && app)
            app->CommandSend(id, kCmdCodeUserPopup, 0, 0);
        break;
    case kButtonActionMacro:
        if (app && *text)
            app->MacroHost().SetPending(kMacroQueueUser, text, nullptr);
        break;
    case kButtonActionPopup: {
        const std::string_view definition(text);
        const KtPopupDefinition parsed = KtPopupParse(definition, &FindCommand);
        if (parsed.items.empty()) {
            // Having no items means the first one failed, so stoppedAt is 0 and the message shows
            // the whole text.
            const std::string rest = PfTextCodec::MakeValidUtf8(definition.substr(parsed.stoppedAt));
            CAD_MsgDispatch(kActionMessageFlags, int(kIdsCantParsePOPUPMenuDefinition), rest.c_str());
            break;
        }
        const int chosen = g_show ? g_show(parsed.items) : 0;
        if (chosen && app)
            app->PostCommand(chosen, kCmdCodeMenu, kPostToMainFrame);
        break;
    }
    default:
        CAD_MsgDispatch(kActionMessageFlags, int(kIdsCantExecuteButtonTypeAction), label ? label : "",
            static_cast<unsigned>(kind), text);
        break;
    }
    return KT_STATUS_OK;
}
