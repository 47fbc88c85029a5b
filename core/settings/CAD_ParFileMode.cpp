/*
 * Matches text against the file-mode table, then looks for the read-only keyword on the same
 * grammar object, so the order matters.
 */
#include "core/settings/CAD_ParFileMode.h"

#include "core/util/KtGrammar.h"

bool CAD_ParFileMode(const char* text, KtFileInfo* result)
{
    if (!text || !result)
        return false;
    KtGrammar grammar(text);
    const int32_t row = KtGetFileServices().ParseFileModeRow(grammar);
    if (row == kNoFilter)
        return false;
    result->filter = row;
    result->flags = grammar.IsKeyword("read*only") ? kFileInfoReadOnly : 0;
    return true;
}
