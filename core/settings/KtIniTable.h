#pragma once
// The settings table behind KtIni: one row per setting number, in number
// order (row n - 1 describes setting n), then an end row whose type is 0.
#include <cstdint>

#include "core/settings/KtIni.h"

struct KtIniRow {
    int32_t number;
    uint32_t type;    // KT_INI_... type code; 0 for a number no setting uses
    uint32_t subkey;  // index into KtIni::SubkeyName; 0: computed, not stored
    uint32_t root;    // KT_REG_CURRENT_USER or KT_REG_LOCAL_MACHINE
    const char* name; // registry value name
    const char* deflt;
    int32_t minimum;
    int32_t maximum;
    int32_t checkOrSize; // integer kinds: 1 = clamp on loading; texts: size with terminator
};

extern const KtIniRow g_ktIniTable[KtIni::kCount + 1];

// The row of a setting number, or null outside 1 to kCount.
const KtIniRow* KtIniRowOf(int number);
