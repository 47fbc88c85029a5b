#pragma once
// The control classes this program holds, by class name. The application's
// control factory looks a control id up in the control-id table
// (KtControlTable.h) and asks this registry for the creator of the id's
// class; each folder of controls registers the classes it makes when it is
// loaded.
class KtCtl;

// Makes a new control object for id, owned by the caller; null when it
// cannot.
using KtCtlCreator = KtCtl* (*)(int id);

// Registers (or replaces) the creator of a class; a null creator removes it.
void KtRegisterControlClass(const char* className, KtCtlCreator create);
// The creator of a class; null when no folder registered one.
KtCtlCreator KtFindControlClass(const char* className);

// The same by control id, through the class of the id's table row: false
// (nothing registered) for an id the table does not hold.
bool KtRegisterControlClass(int id, KtCtlCreator create);
// The creator of id's class; null for an id without a row or a class no
// folder registered.
KtCtlCreator KtFindControlClass(int id);

// Registers a folder's classes while its objects are loaded: by name, or
// the classes of a list of control ids.
struct KtCtlClassRegistrar {
    KtCtlClassRegistrar(const char* className, KtCtlCreator create) { KtRegisterControlClass(className, create); }
    template <int N>
    KtCtlClassRegistrar(const char* const (&classNames)[N], KtCtlCreator create)
    {
        for (const char* name : classNames)
            KtRegisterControlClass(name, create);
    }
    template <int N>
    KtCtlClassRegistrar(const int (&ids)[N], KtCtlCreator create)
    {
        for (int id : ids)
            KtRegisterControlClass(id, create);
    }
};
