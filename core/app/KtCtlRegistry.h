#pragma once
// The bar control classes this program holds, by control id. The
// application's control factory creates a control object by its id; each
// folder of controls registers the ids it makes when it is loaded.
class KtCtl;

// Makes a new control object of one id, owned by the caller; null when it
// cannot.
using KtCtlCreator = KtCtl* (*)(int id);

// Registers (or replaces) the creator of id; a null creator removes it.
void KtRegisterControlClass(int id, KtCtlCreator create);
// The creator of id; null when no folder registered one.
KtCtlCreator KtFindControlClass(int id);

// Registers the ids of a folder's controls while its objects are loaded.
struct KtCtlClassRegistrar {
    template <int N>
    KtCtlClassRegistrar(const int (&ids)[N], KtCtlCreator create)
    {
        for (int id : ids)
            KtRegisterControlClass(id, create);
    }
};
