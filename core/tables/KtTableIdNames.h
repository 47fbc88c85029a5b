#pragma once
// The table ids by name, from the list of ids (KtTableIds.inc). Code names a
// table by these constants, never by its number.
#define KT_TABLE(id, constant, name, classText, parse, flags, base, deflt, variable, variableName, block, klass) \
    inline constexpr int kTblId##constant = id;
#include "core/tables/KtTableIds.inc"
#undef KT_TABLE

inline constexpr int kTblIdCount = 131; // the ids registered at start-up
