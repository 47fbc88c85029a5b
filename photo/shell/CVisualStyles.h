#pragma once
// The visual-styles wrapper. No visual-styles library exists here, so every
// method answers its fallback, and the themed drawing of the dialogs and
// panes is never asked for (IsThemingActive is FALSE). The 47 methods and
// their fallbacks are one table; each method takes any arguments of the
// library function of its name and ignores them.
#include <cstdint>
#include <vector>

namespace pictavo {

using HRESULT = std::int32_t;
using HTHEME = void*;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr std::uint32_t kWhite = 0x00FFFFFFu;

enum class eThemeFallback { Zero, White, NoEffect, Fail };

struct VisualStyleRow {
    const char* name;
    eThemeFallback fallback;
};
const std::vector<VisualStyleRow>& VisualStyleTable();

class CVisualStyles {
public:
    CVisualStyles() = default;
    // The library's module; always none here.
    void* Module() const { return m_hThemeDll; }
    // The fallback of a method by name; E_FAIL for a name not in the table.
    static std::int64_t FallbackOf(const char* name);

    int IsThemingActive() const { return 0; }

#define PICTAVO_THEME_ZERO(name) template <typename... A> std::intptr_t name(A...) const { return 0; }
#define PICTAVO_THEME_FAIL(name) template <typename... A> HRESULT name(A...) const { return E_FAIL; }
    PICTAVO_THEME_ZERO(OpenThemeData)
    PICTAVO_THEME_ZERO(IsThemePartDefined)
    PICTAVO_THEME_ZERO(IsThemeBackgroundPartiallyTransparent)
    PICTAVO_THEME_ZERO(GetThemeSysColorBrush)
    PICTAVO_THEME_ZERO(GetThemeSysBool)
    PICTAVO_THEME_ZERO(GetThemeSysSize)
    PICTAVO_THEME_ZERO(IsThemeActive)
    PICTAVO_THEME_ZERO(IsAppThemed)
    PICTAVO_THEME_ZERO(GetWindowTheme)
    PICTAVO_THEME_ZERO(IsThemeDialogTextureEnabled)
    PICTAVO_THEME_ZERO(GetThemeAppProperties)
    template <typename... A> std::uint32_t GetThemeSysColor(A...) const { return kWhite; }
    template <typename... A> void SetThemeAppProperties(A...) const {}
    PICTAVO_THEME_FAIL(CloseThemeData)
    PICTAVO_THEME_FAIL(DrawThemeBackground)
    PICTAVO_THEME_FAIL(DrawThemeText)
    PICTAVO_THEME_FAIL(GetThemeBackgroundContentRect)
    PICTAVO_THEME_FAIL(GetThemeBackgroundExtent)
    PICTAVO_THEME_FAIL(GetThemePartSize)
    PICTAVO_THEME_FAIL(GetThemeTextExtent)
    PICTAVO_THEME_FAIL(GetThemeTextMetrics)
    PICTAVO_THEME_FAIL(GetThemeBackgroundRegion)
    PICTAVO_THEME_FAIL(HitTestThemeBackground)
    PICTAVO_THEME_FAIL(DrawThemeEdge)
    PICTAVO_THEME_FAIL(DrawThemeIcon)
    PICTAVO_THEME_FAIL(GetThemeColor)
    PICTAVO_THEME_FAIL(GetThemeMetric)
    PICTAVO_THEME_FAIL(GetThemeString)
    PICTAVO_THEME_FAIL(GetThemeBool)
    PICTAVO_THEME_FAIL(GetThemeInt)
    PICTAVO_THEME_FAIL(GetThemeEnumValue)
    PICTAVO_THEME_FAIL(GetThemePosition)
    PICTAVO_THEME_FAIL(GetThemeFont)
    PICTAVO_THEME_FAIL(GetThemeRect)
    PICTAVO_THEME_FAIL(GetThemeMargins)
    PICTAVO_THEME_FAIL(GetThemeIntList)
    PICTAVO_THEME_FAIL(GetThemePropertyOrigin)
    PICTAVO_THEME_FAIL(SetWindowTheme)
    PICTAVO_THEME_FAIL(GetThemeFilename)
    PICTAVO_THEME_FAIL(GetThemeSysFont)
    PICTAVO_THEME_FAIL(GetThemeSysString)
    PICTAVO_THEME_FAIL(GetThemeSysInt)
    PICTAVO_THEME_FAIL(EnableThemeDialogTexture)
    PICTAVO_THEME_FAIL(GetCurrentThemeName)
    PICTAVO_THEME_FAIL(GetThemeDocumentationProperty)
    PICTAVO_THEME_FAIL(DrawThemeParentBackground)
    PICTAVO_THEME_FAIL(EnableTheming)
#undef PICTAVO_THEME_ZERO
#undef PICTAVO_THEME_FAIL

private:
    void* m_hThemeDll = nullptr;
};

// The one process-wide instance.
CVisualStyles& VisualStyles();

} // namespace pictavo
