#include "core/app/KtApp.h"

#include <new>

#include "core/app/KtCommandTable.h"
#include "core/app/KtControlTable.h"
#include "core/app/KtCtlRegistry.h"
#include "core/entities/KtCtl.h"

KtCtl* KtApp::GetControlObject(int id)
{
    const KtControlRow* row = KtFindControlRow(id);
    if (!row)
        return nullptr;
    try {
        // The divider is a plain control without an id of its own.
        if (row->family == KtCtlFamily::Plain)
            return new KtCtl();
        const KtCtlCreator create = KtFindControlClass(row->className);
        return create ? create(id) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool KtApp::IsControlNotBuilt(int id)
{
    const KtControlRow* row = KtFindControlRow(id);
    return row && row->family != KtCtlFamily::Plain && !KtFindControlClass(row->className) && !KtCommandTableRow(id);
}
