// A macro host for fuzz targets: the language's keywords and %-constants,
// nothing that reaches a drawing. For targets that link the macro language.
#pragma once

#include "core/macro/KtMacroHost.h"
#include "core/macro/KtMacroKeywords.h"

class FuzzMacroHost : public KtMacroHost {
public:
    FuzzMacroHost() { KtMacroInstallKeywords(*this); }
};
