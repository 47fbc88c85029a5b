// A macro host for fuzz targets: the language's keywords and %zero, nothing
// that reaches a drawing. For targets that link the macro language.
#pragma once

#include "core/macro/KtMacroHost.h"

class FuzzMacroHost : public KtMacroHost {
public:
    FuzzMacroHost()
    {
        const struct {
            const char* name;
            uint32_t token;
        } keywords[] = {
            {"procedure", 270}, {"function", 269}, {"return", 268}, {"if", 264}, {"else", 265}, {"while", 263},
            {"NUMBER", 279}, {"ANGLE", 330}, {"AREA", 331}, {"LENGTH", 329}, {"SHEET", 332}, {"STRING", 280},
            {"XY", 281}, {"XYZ", 281}, {"continue", 295}, {"break", 296}, {"switch", 297}, {"case", 298},
            {"default", 299}, {"mod", 300}, {"to", 308}, {"by", 309}, {"LIST", 310}, {"BOX", 326},
        };
        for (const auto& k : keywords)
            Symbols().Install(k.name, k.token, 0);
        SetZeroSymbol(Symbols().Install("%zero", kSymKindConstant, 0x10103, 0.0));
        Symbols().Install("%time", kSymKindTime, 0x204, 0.0, "");
        Symbols().Install("%memory", kSymKindMemory, 0x10103, 0.0);
    }
};
