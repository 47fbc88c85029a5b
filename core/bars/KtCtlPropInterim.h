#pragma once
// The property bar's controls until their own classes come: each is the
// family base of its id (a table drop-down, a number field or a command
// button) bound to the current property of the active drawing it shows, and
// reports a choice to the bar it sits on as the bar's command of that
// property with the whole value (a layer handle, a table row; By-Layer -1
// and By-Symbol -2 as they are). The hatch scale and the gradient type go to
// the number apply operation directly. They register under the classes'
// own names, so that the classes replace them by registering the same names.
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"

class KtDwg;

// A table drop-down of one current property.
class KtCtlPropTableInterim : public KtCtlTable {
public:
    enum class Value { Layer, PenColor, PenStyle, PenWidth, FillMethod, FillColor, Gradient, Hatch, GradientType };
    struct Binding {
        int id;
        Value value;
        std::uint32_t style, options;
        int table, firstRow, icon;
        int command; // the bar's command (0: the number operation)
    };
    explicit KtCtlPropTableInterim(const Binding& binding);

    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    // The pen colour, style and width show their row's sample in the icon
    // cell as their lists draw it: the colour's swatch, the style's dashes,
    // the width's bar.
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;

    const Binding& GetBinding() const { return m_binding; }
    // The drawing's current value of the binding (the layer: its row in the
    // layer table); 0 without a drawing.
    int CurrentRow(KtDwg* drawing) const;

private:
    Binding m_binding;
};

// The hatch scale field (2859).
class KtCtlPropHatchScaleInterim : public KtCtlData {
public:
    KtCtlPropHatchScaleInterim();
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The layer options button (2968, command 355) and the greyed placeholder
// of the fill method "None" (3021), which does nothing.
class KtCtlPropCommandInterim : public KtCtlCommand {
public:
    KtCtlPropCommandInterim(int id, std::uint32_t style, int command, bool inert);
    bool Init() override;
    void Apply() override;
    void UpdateState() override;

private:
    void Disable();

    std::uint32_t m_initStyle;
    int m_initCommand;
    bool m_inert;
};

// The interim control of id; null for an id without one.
KtCtl* KtPropInterimControlObject(int id);
