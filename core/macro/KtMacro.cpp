#include "core/macro/KtMacro.h"

int KtMacro::GetLexeme()
{
    return -1;
}
