#include "core/bars/CAD_Theme.h"

bool CAD_IsAppThemed()
{
    return false;
}

KtTheme CAD_OpenThemeData(wxWindow* /*window*/, const char* /*classList*/)
{
    return nullptr;
}

int32_t CAD_CloseThemeData(KtTheme /*theme*/)
{
    return kThemeFail;
}

int32_t CAD_DrawThemeBackground(KtTheme /*theme*/, void* /*dc*/, int /*part*/, int /*state*/, const CRect* /*rect*/,
    const CRect* /*clip*/)
{
    return kThemeFail;
}
