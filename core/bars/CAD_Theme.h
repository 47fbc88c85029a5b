#pragma once
// The visual-styles calls of the tab strip and the controls. This system has
// no visual-styles library: the application is never themed and the theme
// calls fail, so the classic look is drawn.
#include <cstdint>

class wxWindow;
struct CRect;

using KtTheme = void*;
inline constexpr int32_t kThemeFail = static_cast<int32_t>(0x80004005u); // E_FAIL

bool CAD_IsAppThemed();
// Null: no theme data for the window's class.
KtTheme CAD_OpenThemeData(wxWindow* window, const char* classList);
int32_t CAD_CloseThemeData(KtTheme theme);
int32_t CAD_DrawThemeBackground(KtTheme theme, void* dc, int part, int state, const CRect* rect, const CRect* clip);
