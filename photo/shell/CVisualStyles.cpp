/*
 * Keeps one table that pairs each theming function name with a kind of fallback, and turns a name
 * into the value that kind stands for. The table and the wrapper object are function-local
 * statics, built on first use and shared by all callers.
 */
#include "photo/shell/CVisualStyles.h"

#include <cstring>

namespace pictavo {

const std::vector<VisualStyleRow>& VisualStyleTable()
{
    using F = eThemeFallback;
    static const std::vector<VisualStyleRow> rows = {
        {"OpenThemeData", F::Zero}, {"IsThemePartDefined", F::Zero}, {"IsThemeBackgroundPartiallyTransparent", F::Zero},
        {"GetThemeSysColorBrush", F::Zero}, {"GetThemeSysBool", F::Zero}, {"GetThemeSysSize", F::Zero},
        {"IsThemeActive", F::Zero}, {"IsAppThemed", F::Zero}, {"GetWindowTheme", F::Zero},
        {"IsThemeDialogTextureEnabled", F::Zero}, {"GetThemeAppProperties", F::Zero},
        {"GetThemeSysColor", F::White},
        {"SetThemeAppProperties", F::NoEffect},
        {"CloseThemeData", F::Fail}, {"DrawThemeBackground", F::Fail}, {"DrawThemeText", F::Fail},
        {"GetThemeBackgroundContentRect", F::Fail}, {"GetThemeBackgroundExtent", F::Fail}, {"GetThemePartSize", F::Fail},
        {"GetThemeTextExtent", F::Fail}, {"GetThemeTextMetrics", F::Fail}, {"GetThemeBackgroundRegion", F::Fail},
        {"HitTestThemeBackground", F::Fail}, {"DrawThemeEdge", F::Fail}, {"DrawThemeIcon", F::Fail},
        {"GetThemeColor", F::Fail}, {"GetThemeMetric", F::Fail}, {"GetThemeString", F::Fail}, {"GetThemeBool", F::Fail},
        {"GetThemeInt", F::Fail}, {"GetThemeEnumValue", F::Fail}, {"GetThemePosition", F::Fail}, {"GetThemeFont", F::Fail},
        {"GetThemeRect", F::Fail}, {"GetThemeMargins", F::Fail}, {"GetThemeIntList", F::Fail},
        {"GetThemePropertyOrigin", F::Fail}, {"SetWindowTheme", F::Fail}, {"GetThemeFilename", F::Fail},
        {"GetThemeSysFont", F::Fail}, {"GetThemeSysString", F::Fail}, {"GetThemeSysInt", F::Fail},
        {"EnableThemeDialogTexture", F::Fail}, {"GetCurrentThemeName", F::Fail},
        {"GetThemeDocumentationProperty", F::Fail}, {"DrawThemeParentBackground", F::Fail}, {"EnableTheming", F::Fail},
    };
    // The reference stays valid until static destruction at program exit.
    return rows;
}

// Searches the table in order by exact, case-sensitive match, so name must not be null.
// GetThemeSysColor gives 0x00FFFFFF, which is 16777215; GetThemeFont gives E_FAIL, sign-extended
// to -2147467259 rather than the unsigned 0x80004005.
std::int64_t CVisualStyles::FallbackOf(const char* name)
{
    for (const VisualStyleRow& row : VisualStyleTable()) {
        if (std::strcmp(row.name, name) != 0)
            continue;
        switch (row.fallback) {
        case eThemeFallback::Zero: return 0;
        case eThemeFallback::White: return kWhite;
        // The method of this kind returns void, so 0 only fills the return value.
        case eThemeFallback::NoEffect: return 0;
        case eThemeFallback::Fail: return E_FAIL;
        }
    }
    // Reached when no row has the name.
    return E_FAIL;
}

CVisualStyles& VisualStyles()
{
    static CVisualStyles styles;
    return styles;
}

} // namespace pictavo
