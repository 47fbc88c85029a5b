#include "core/app/KtApp.h"

#include <new>

#include "core/app/KtCtlRegistry.h"

KtCtl* KtApp::GetControlObject(int id)
{
    const KtCtlCreator create = KtFindControlClass(id);
    if (!create)
        return nullptr;
    try {
        return create(id);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
