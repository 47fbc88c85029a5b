#pragma once
// A bar control that shows a colour, with a check box beside it when its
// style asks for one: the user's colour arrives in Apply, a click on the
// check box in ApplyState. Colours are 0x00BBGGRR words, as drawings keep
// them.
#include <cstdint>

#include "core/entities/KtCtlData.h"

class KtCtlColor : public KtCtl {
public:
    using KtCtl::KtCtl;

    virtual bool Init() = 0;
    virtual void UpdateOnChange() {}
    // The user chose the colour now shown.
    using KtCtl::Apply;
    virtual void Apply(unsigned long /*event*/) {}
    // The user turned the check box on (1) or off (0).
    virtual void ApplyState(unsigned long /*event*/, int /*state*/) {}
    virtual void OnEnable(bool on) { Enable(on); }

    // The field: its style bits, the palette its list offers (null: the
    // colours of the system), the colour, the icon and the check state.
    bool CreateColor(std::uint32_t style, const void* palette, std::uint32_t colour, std::int32_t icon, int check)
    {
        m_style = style;
        m_palette = palette;
        m_colour = colour;
        m_check = check ? 1 : 0;
        m_created = true;
        SetIcon(icon);
        return true;
    }
    void SetColor(std::uint32_t colour) { m_colour = colour; }
    std::uint32_t GetColor() const { return m_colour; }
    void SetCheck(int state) { m_check = state ? 1 : 0; }
    int GetCheck() const { return m_check; }
    std::uint32_t GetStyle() const { return m_style; }
    const void* GetPalette() const { return m_palette; }
    bool IsCreated() const { return m_created; }

private:
    std::uint32_t m_style = 0;
    const void* m_palette = nullptr;
    std::uint32_t m_colour = 0;
    int m_check = 0;
    bool m_created = false;
};
