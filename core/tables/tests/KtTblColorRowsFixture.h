#pragma once
// The colour table's rows as start-up gives them, for the tests that need a
// palette behind the colour table.
#include <cstdint>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblPalette.h"

// Fills an empty colour table with By-Layer, the fixed colours, then
// placeholders for the palette's rows; a table already filled is left alone.
inline void KtTblFillStartColorRows(KtTables& tables)
{
    KtTbl* colors = tables.GetTablePtr(kTblIdColor, nullptr);
    if (colors->GetCount() > 0)
        return;
    const uint32_t none = kColorNone;
    colors->AddRow(new KtRow("By-Layer", "bylay*er", &none, 4));
    for (int k = 0; k < 16; ++k) {
        const KtTblColorRow& c = KtTblFixedColors()[k];
        const PfColorRef rgb = c.Ref();
        colors->AddRow(new KtRow(c.name, c.parse, &rgb, 4));
    }
    for (int k = 16; k < 256; ++k)
        colors->AddRow(new KtRow("PaletteEntry", "PaletteEntry", &none, 4));
}
