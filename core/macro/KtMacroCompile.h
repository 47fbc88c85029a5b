#pragma once
// What the grammar's actions write and check while a run compiles.
#include <cstdint>

#include "core/macro/KtMacro.h"

KtInst* KtMacroEmit(KtMacro* macro, KtInstProc proc);
// proc and its symbol word; answers proc's word.
KtInst* KtMacroEmitSym(KtMacro* macro, KtInstProc proc, KtSTB* symbol);
// proc, the callee's symbol word and the argument count.
KtInst* KtMacroEmitCall(KtMacro* macro, KtInstProc proc, KtSTB* symbol, int nargs);
// n words that stay end-of-sequence words until patched.
void KtMacroEmitBlank(KtMacro* macro, int n);
void KtMacroEmitStop(KtMacro* macro);
void KtMacroPatchWhile(KtMacro* macro, KtInst* word, KtInst* body, KtInst* next);
void KtMacroPatchThen(KtMacro* macro, KtInst* word, KtInst* thenStart, KtInst* next);
void KtMacroPatchElse(KtMacro* macro, KtInst* word, KtInst* elseStart, KtInst* next);
// continue and break outside a loop: a note on the status line.
void KtMacroLoopCheck(KtMacro* macro, unsigned wordId);
// return and %n outside a definition: asked, Cancel aborts.
void KtMacroDefinitionCheck(KtMacro* macro, unsigned wordId);
void KtMacroNotBuilt(KtMacro* macro);
void KtMacroStatusLine(int id, ...);
void KtMacroDeclare(KtMacro* macro, KtSTB* symbol);
void KtMacroBeginDefinition(KtMacro* macro, KtSTB* symbol, bool function);
void KtMacroEndDefinition(KtMacro* macro, KtSTB* symbol, bool function);
// A top-level item is complete (with its end word when stop is set).
void KtMacroItemDone(KtMacro* macro, bool stop);
// A definition is complete; a token read after it is read again.
void KtMacroDefinitionDone(KtMacro* macro);
// A top-level statement is complete; false while an if waits for its else.
bool KtMacroStatementDone(KtMacro* macro);
void KtMacroSyntaxError(KtMacro* macro, const char* message);
// With trace flag "actions": the rule just reduced (its description n).
void KtMacroAction(KtMacro* macro, unsigned n);
