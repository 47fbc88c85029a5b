/*
 * Compiles a selection statement into a new set slot of a drawing and keeps the slot only if every
 * step succeeds.
 */
#include "core/commands/CAD_CompileSelectionSet.h"

#include "core/commands/KtSets.h"
#include "core/util/KtGrammar.h"

int CAD_CompileSelectionSet(std::uint32_t flags, const char* text, KtDwg* drawing, int walker, KtMacro* macro,
                            int* slot)
{
    KtSets* sets = KtDwgGetSets(drawing);
    if (!sets || !text || !slot)
        return 0;
    const int made = sets->Create(flags, walker);
    if (made == KtSets::kNoSlot)
        return 0;
    KtSet* set = sets->GetSet(made);
    KtGrammar grammar(text, 0);
    if (!set || !set->ParseExpression(&grammar, macro) || !set->Check()) {
        // Gives the slot back, so that bad texts do not use the slots up; *slot is left unchanged.
        sets->Destroy(made);
        return 0;
    }
    *slot = made;
    return 1;
}
