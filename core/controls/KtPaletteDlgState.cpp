/*
 * Turns mouse, focus and command events into a hot swatch, a chosen colour and an Open, Ok or
 * Cancel answer. Moves and focus changes set the hot swatch, a press records the choice, and the
 * release reads it back. The two callbacks given at construction supply the mapping between ids
 * and colours.
 */
#include "core/controls/KtPaletteDlgState.h"

#include <utility>

namespace {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

} // namespace

KtPaletteDlgState::KtPaletteDlgState(int start, bool byLayer, bool bySymbol, std::function<int(int id)> standsFor,
    std::function<int(int color)> swatchOf)
    : m_chosen(start == kPaletteNoColor ? 0 : start), m_byLayer(byLayer), m_bySymbol(bySymbol),
      m_standsFor(std::move(standsFor)), m_swatchOf(std::move(swatchOf))
{
    // This reads the member because the parameter has already been moved from.
    m_hot = m_swatchOf ? m_swatchOf(m_chosen) : 0;
}

int KtPaletteDlgState::ColorOf(int id) const
{
    // Buttons not offered are hidden and stand for nothing.
    if ((id == kPaletteByLayer && !m_byLayer) || (id == kPaletteBySymbol && !m_bySymbol) || id == 0)
        return kPaletteNoColor;
    return m_standsFor ? m_standsFor(id) : kPaletteNoColor;
}

void KtPaletteDlgState::ShowLabels(int color)
{
    m_labels.color = color;
    m_labels.index = color != kPaletteNoColor;
    m_labels.rgb = color != kPaletteNoColor && color != -2;
}

bool KtPaletteDlgState::MouseMove(int id)
{
    // Id 0 is never taken as unchanged, because leaving the swatches must still hide the labels.
    if (id != 0 && id == m_hot)
        return false;
    const KtPaletteLabels before = m_labels;
    const int color = ColorOf(id);
    if (color != kPaletteNoColor) {
        m_hot = id;
        ShowLabels(color);
    } else {
        ShowLabels(kPaletteNoColor);
        m_hot = m_swatchOf ? m_swatchOf(m_chosen) : 0;
    }
    return before.color != m_labels.color || before.index != m_labels.index || before.rgb != m_labels.rgb;
}

void KtPaletteDlgState::LeftDown(int id)
{
    m_pressed = true;
    // A press counts only on the swatch that an earlier move or focus change made hot; elsewhere
    // it stores kPaletteNoColor, which LeftUp turns into Cancel.
    if (id != 0 && id == m_hot) {
        const int color = ColorOf(id);
        if (color != kPaletteNoColor)
            m_chosen = color;
    } else {
        m_chosen = kPaletteNoColor;
    }
}

KtPaletteEnd KtPaletteDlgState::LeftUp()
{
    // A release without a press seen here leaves the dialog open.
    if (!m_pressed)
        return KtPaletteEnd::Open;
    return m_chosen == kPaletteNoColor ? KtPaletteEnd::Cancel : KtPaletteEnd::Ok;
}

void KtPaletteDlgState::OtherDown()
{
    m_pressed = true;
}

KtPaletteEnd KtPaletteDlgState::OtherUp()
{
    return m_pressed ? KtPaletteEnd::Cancel : KtPaletteEnd::Open;
}

bool KtPaletteDlgState::Focus(int id)
{
    // The swatch the mouse or the opening made hot already has its labels.
    if (id == 0 || id == m_hot)
        return false;
    m_hot = id;
    ShowLabels(ColorOf(id));
    return true;
}

KtPaletteEnd KtPaletteDlgState::Command(int id)
{
    // Enter with no hot swatch resolves to id 0, which has no colour, so the dialog stays open.
    const int control = id == kIdOk ? m_hot : id;
    const int color = ColorOf(control);
    if (color != kPaletteNoColor) {
        m_chosen = color;
        m_pressed = false;
        return KtPaletteEnd::Ok;
    }
    return id == kIdCancel ? KtPaletteEnd::Cancel : KtPaletteEnd::Open;
}
