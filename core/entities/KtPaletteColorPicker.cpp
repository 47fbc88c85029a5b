/*
 * Keeps one unowned picker pointer; the setter hands back the old one so a caller can restore it.
 */
#include "core/entities/KtPaletteColorPicker.h"

namespace {

KtPaletteColorPicker* g_picker = nullptr;

} // namespace

KtPaletteColorPicker* KtSetPaletteColorPicker(KtPaletteColorPicker* picker)
{
    KtPaletteColorPicker* before = g_picker;
    g_picker = picker;
    return before;
}

KtPaletteColorPicker* KtGetPaletteColorPicker()
{
    return g_picker;
}
