#pragma once
// The colour control: a swatch of a colour that opens the palette picker,
// with a check box at its left when its style asks for one (0x200000). The
// user's colour arrives in Apply, a click on the check box in ApplyState.
// Colours are 0x00BBGGRR words, as drawings keep them. The palette is
// borrowed from the caller and never freed by the control.
#include <cstdint>

#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"

class KtCtlColor : public KtCtl {
public:
    explicit KtCtlColor(int controlId = kCtlNoId);

    // The user turned the check box on (not 0) or off (0): the member does
    // nothing.
    virtual void ApplyState(int /*state*/) {}
    virtual bool CreateColor(std::uint32_t style, const void* palette, PfColorRef colour, int icon, int checkState);

    // The colour, and the palette when one is given; repaints.
    void SetColor(const void* palette, PfColorRef colour);
    void SetColor(PfColorRef colour) { SetColor(nullptr, colour); }
    PfColorRef GetColor() const { return m_colour; }
    void SetCheckState(int state);
    int GetCheckState() const { return m_checkState; }
    // The icon's key pixels take the colour instead of a swatch.
    void EnableIconColoring(int on) { m_iconColoring = on; }
    int IconColoring() const { return m_iconColoring; }
    const void* GetPalette() const { return m_palette; }

    void CalculateSize() override;
    void NCSize() override;
    void DrawIcon(PfDrawTarget& dc, const CRect& rect, std::uint32_t mode) override;
    // Opens the palette picker under the control; a new row becomes the
    // colour, applied and notified.
    void DropDown() override;

    void OnLButtonDown(const CPoint& point) override;
    void OnLButtonUp(const CPoint& point) override;
    void OnPaint(PfDrawTarget& dc) override;

    // The check box column in the client rectangle.
    CRect BoxRect() const;

    // ---- Kept for the landed controls ----
    void SetCheck(int state) { SetCheckState(state); }
    int GetCheck() const { return m_checkState; }
    std::uint32_t GetStyle() const { return GetControlStyle(); }
    bool IsCreated() const { return IsState(kCtlStateCreated); }

private:
    // Fields, in their order.
    PfColorRef m_colour = 0;
    const void* m_palette = nullptr;
    int m_checkState = 1;
    int m_iconColoring = 0;
};
