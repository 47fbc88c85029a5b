// KtApp's command object factory: the class of an id in the command data
// table, created through the class registry that the command folders fill.
#include "core/app/KtApp.h"

#include <new>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"

KtCmd* KtApp::GetCommandObject(int id)
{
    const KtCommandRow* row = KtCommandTableRow(id);
    if (!row || !row->className)
        return nullptr;
    const KtCmdCreator create = KtFindCommandClass(row->className);
    if (!create)
        return nullptr;
    try {
        return create();
    } catch (const std::bad_alloc&) {
        return nullptr; // as for an unknown id: the executor reports it
    }
}
