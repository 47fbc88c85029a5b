#pragma once
// The interactive command classes and one-shot command actions this program
// holds. The application's factory creates a command object by the class
// name of the command data table; each command folder registers its classes
// (and the ids whose one-shot action it performs) when it is loaded. An id
// whose class or action no folder has registered is refused by
// KtApp::IsCommandDisabled rather than started.
#include <string_view>

class KtCmd; // the interactive command base of the command framework

// Makes a new command object of one class, owned by the caller; null when
// memory runs out.
using KtCmdCreator = KtCmd* (*)();

// Registers (or replaces) the creator of className; a null creator removes it.
void KtRegisterCommandClass(std::string_view className, KtCmdCreator create);
// The creator of className; null when no folder registered one.
KtCmdCreator KtFindCommandClass(std::string_view className);

// Marks the one-shot action of id as present (or absent again).
void KtRegisterCommandAction(int id, bool present = true);
bool KtHasCommandAction(int id);

// The one-shot action of an id that a folder above the application object
// performs for the road (id, code, value as the road received them): 1
// when done, 0 otherwise.
using KtCmdPerformer = long (*)(int id, int code, long value);
// Registers (or, with null, removes) the performer of id, and marks the
// action present (or absent).
void KtRegisterCommandPerformer(int id, KtCmdPerformer perform);
// The performer of id; null when no folder registered one.
KtCmdPerformer KtFindCommandPerformer(int id);

struct KtCmdActionRegistrar {
    KtCmdActionRegistrar(int id, KtCmdPerformer perform) { KtRegisterCommandPerformer(id, perform); }
};

// Registers a class while a command folder's objects are loaded:
//     static const KtCmdClassRegistrar reg("KtCmd_LineSingle", [] { return (KtCmd*)new KtCmd_LineSingle; });
struct KtCmdClassRegistrar {
    KtCmdClassRegistrar(std::string_view className, KtCmdCreator create)
    {
        KtRegisterCommandClass(className, create);
    }
};
