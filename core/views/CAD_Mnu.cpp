/*
 * Builds command items whose text comes from KtMenuCommandText; separators skip that lookup and
 * need no command.
 */
#include "core/views/CAD_Mnu.h"

#include <string>

#include "core/util/KtAppCommands.h"
#include "core/views/KtMenu.h"

int CAD_MnuAppend(PfMenu* menu, int id, unsigned flags)
{
    if (!menu)
        return 0;
    if (flags & MF_SEPARATOR) {
        menu->Append(MF_SEPARATOR, 0, {});
        return 1;
    }
    const std::string text = KtMenuCommandText(id);
    if (text.empty())
        return 0;
    // Only type and state bits of flags pass, and graying is added to the state the caller gave.
    uint32_t bits = (flags & kMenuTypeMask) | (flags & kMenuStateMask);
    KtAppCommands* commands = KtGetAppCommands();
    if (commands && commands->IsCommandDisabled(id, 0))
        bits |= MF_GRAYED;
    menu->Append(bits, id, text);
    return 1;
}

int CAD_MnuInsert(PfMenu* menu, int id, unsigned position, unsigned flags)
{
    if (!menu)
        return 0;
    if (flags & MF_SEPARATOR)
        return menu->Insert(position, flags, 0, {}) ? 1 : 0;
    const std::string text = KtMenuCommandText(id);
    if (text.empty())
        return 0;
    // The flags go through whole, since they say how position is meant. Graying is not looked up
    // here.
    return menu->Insert(position, flags, id, text) ? 1 : 0;
}

void CAD_MnuDestroy(PfMenu* menu)
{
    // The record owns its popups: they go with it.
    delete menu;
}
