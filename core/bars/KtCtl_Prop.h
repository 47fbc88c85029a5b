#pragma once
// The controls of the property bar and of the property painter's edit bar.
// Each is a class of its own over a generic member (a table drop-down, a
// number field, a command button or a check box) and keeps no state beyond
// its member's: the values it shows are the active drawing's current
// properties, and a choice goes to the property bar's apply operations
// (core/bars/CAD_PropBarApply.h), which give it to the selection in one undo
// step. The classes register their own names with the control factory.
//
// The colour, style and width controls mark By-Layer (-1) and By-Symbol
// (-2) with a small picture in their top-left corner (KtPropBarPaintMarker).
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"
#include "resources/kt2/Kt2CommandIds.h"

class KtDwg;

// The control ids of the painter's edit bar and the bar's buttons.
inline constexpr int kCtlPropDropper = 2943;
inline constexpr int kCtlPropTexture = 3020;
inline constexpr int kCtlChangeLayer = 2990;
inline constexpr int kCtlChangeColor = 2991;
inline constexpr int kCtlChangeWidth = 2992;
inline constexpr int kCtlChangeStyle = 2993;
inline constexpr int kCtlChangePattern = 2994;
inline constexpr int kCtlChangeFont = 2995;
inline constexpr int kCtlChangeSelSet = 2997;
// The commands of the dropper and of the painter, and of the texture's undo
// step.
// (kCmdDropper 310 and kCmdPropertyPainter 118 are the command table's.)
inline constexpr int kCmdPropTexture = 443;
// The command the colour, style and width controls add to the active
// command's context menu (the layer control adds the layers page, 355).
inline constexpr int kCmdPropContextSheet = 353;

// ---- The By-Layer and By-Symbol markers ------------------------------------------------

// The picture of the By-Layer marker (stacked layers, 9 × 9), of the
// By-Symbol marker (9 × 9) and the symbol editor's By-Layer marker (16 × 16),
// as a bottom-up 24-bit DIB whose magenta pixels are transparent; null for
// another id.
const std::vector<std::uint8_t>* KtPropBarMarkerBitmap(int id);
inline constexpr int kPropBarMarkerByLayer = 30;
inline constexpr int kPropBarMarkerBySymbol = 31;
inline constexpr int kPropBarMarkerByLayerLarge = 69;
// The look the marker is drawn in.
enum class KtPropMarkerLook { Plain, Disabled, Pressed, Hot };
// The marker of row (-1 or -2; nothing for other rows) at the top-left of
// client, in look; the symbol editor's picture with large. True when one
// was drawn.
bool KtPropBarPaintMarker(PfDrawTarget& dc, const CRect& client, int row, bool large, KtPropMarkerLook look);
// The marker's rectangle in client.
CRect KtPropBarMarkerRect(const CRect& client, bool large);

// ---- The table drop-downs -------------------------------------------------------------

// A table drop-down showing one of the active drawing's current values (a
// field of its variables): made over its table with that value's row, it
// takes the value again on every change and before its list drops down,
// gives a row chosen to the selection through the property bar's apply and
// adds the properties sheet to the active command's context menu. What a
// control is made of, paints and takes by the dropper is its kind, one for
// each control's default id; a control with more of its own overrides it.
class KtCtl_PropTable : public KtCtlTable {
public:
    struct Kind;
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void Dropper() override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    std::string GetControlTip() override;
    void AppendContextMenu() override;

protected:
    // The control of id, of the kind of the control whose default id is
    // kindId.
    KtCtl_PropTable(int id, int kindId);

    const Kind& m_kind;
};

// A drop-down that is its kind alone.
template <int DefaultId>
class KtCtl_PropTableOf : public KtCtl_PropTable {
public:
    explicit KtCtl_PropTableOf(int id = DefaultId) : KtCtl_PropTable(id, DefaultId) {}
};

// The line style and the pen width, their samples marked By-Layer and
// By-Symbol.
using KtCtl_PropStyle = KtCtl_PropTableOf<2679>;
using KtCtl_PropWidth = KtCtl_PropTableOf<2680>;
// The solid fill colour and the gradient colour, from the palette.
using KtCtl_PropSolid = KtCtl_PropTableOf<2678>;
using KtCtl_PropGradient = KtCtl_PropTableOf<3274>;

class KtCtl_PropLayer : public KtCtl_PropTable {
public:
    explicit KtCtl_PropLayer(int id = 2676) : KtCtl_PropTable(id, 2676) {}
    // The current layer's row.
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void Dropper() override;
    // The layers page of the layers, pens and colours sheet.
    void AppendContextMenu() override;
};

class KtCtl_PropColor : public KtCtl_PropTable {
public:
    explicit KtCtl_PropColor(int id = 2674) : KtCtl_PropTable(id, 2674) {}
    // The in-place text editor's selected text takes the colour.
    void ApplyRow(int row) override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
};

// The text colour of the text entry dialog: the colour control's dropper
// and swatch, which shows the drawing's pen colour.
class KtCtl_TextColor : public KtCtl_PropColor {
public:
    explicit KtCtl_TextColor(int id = kCtlNoId) : KtCtl_PropColor(id) {}
};

// The fill method; the dropper takes the selected entity's method and its
// value.
class KtCtl_PropPattern : public KtCtl_PropTable {
public:
    explicit KtCtl_PropPattern(int id = 2677) : KtCtl_PropTable(id, 2677) {}
    void Dropper() override;
};

// The gradient type, in the hatch scale's place on the bar.
class KtCtl_PropGradientType : public KtCtl_PropTable {
public:
    explicit KtCtl_PropGradientType(int id = 2861) : KtCtl_PropTable(id, 2861) {}
    void ApplyRow(int row) override;
    void CalculateSize() override;
};

// The hatch, its tip naming the pattern, its scale and its angle.
class KtCtl_PropHatch : public KtCtl_PropTable {
public:
    explicit KtCtl_PropHatch(int id = 2675) : KtCtl_PropTable(id, 2675) {}
    std::string GetControlTip() override;
};

// The texture, given to the selection in an undo step of its own.
class KtCtl_PropTexture : public KtCtl_PropTable {
public:
    explicit KtCtl_PropTexture(int id = kCtlPropTexture) : KtCtl_PropTable(id, kCtlPropTexture) {}
    void ApplyRow(int row) override;
};

// ---- The hatch scale -------------------------------------------------------------------

class KtCtl_PropHatchScale : public KtCtlData {
public:
    explicit KtCtl_PropHatchScale(int id = 2859) : KtCtlData(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
    void CalculateSize() override;
    // The plain control tip.
    std::string GetControlTip() override { return KtCtl::GetControlTip(); }
    void AppendContextMenu() override;
};

// ---- The buttons -----------------------------------------------------------------------

// Issues the property dropper (310).
class KtCtl_PropDropper : public KtCtlCommand {
public:
    explicit KtCtl_PropDropper(int id = kCtlPropDropper) : KtCtlCommand(id) {}
    bool Init() override;
};

// Issues the layers page of the layers, pens and colours sheet (355).
class KtCtl_PropLayerOptions : public KtCtlCommand {
public:
    explicit KtCtl_PropLayerOptions(int id = 2968) : KtCtlCommand(id) {}
    bool Init() override;
};

// The greyed place of the fill controls while the fill method is "None".
class KtCtl_PropNone : public KtCtlCommand {
public:
    explicit KtCtl_PropNone(int id = 3021) : KtCtlCommand(id) {}
    bool Init() override;
    // Stays greyed whatever its command's state; a press does nothing.
    void UpdateState() override;
    void Apply() override {}
};

// Paints the painter's source properties onto the selection.
class KtCtl_ChangeSelSet : public KtCtlCommand {
public:
    explicit KtCtl_ChangeSelSet(int id = kCtlChangeSelSet) : KtCtlCommand(id) {}
    bool Init() override;
    void Apply() override;
};

// ---- The painter's switches ------------------------------------------------------------

// A check box of one of the drawing's painter switches (ChangeLayer,
// ChangeColor, ChangeWidth, ChangeStyle, ChangePattern, ChangeFont), the
// one of the control whose default id is switchId; made only with an active
// drawing.
class KtCtl_PainterSwitch : public KtCtlCheckBox {
public:
    bool Init() override;
    void ApplyState(int state) override;

protected:
    KtCtl_PainterSwitch(int id, int switchId) : KtCtlCheckBox(id), m_switch(switchId) {}

private:
    int m_switch;
};

template <int DefaultId>
class KtCtl_PainterSwitchOf : public KtCtl_PainterSwitch {
public:
    explicit KtCtl_PainterSwitchOf(int id = DefaultId) : KtCtl_PainterSwitch(id, DefaultId) {}
};

using KtCtl_ChangeLayer = KtCtl_PainterSwitchOf<kCtlChangeLayer>;
using KtCtl_ChangeColor = KtCtl_PainterSwitchOf<kCtlChangeColor>;
using KtCtl_ChangeWidth = KtCtl_PainterSwitchOf<kCtlChangeWidth>;
using KtCtl_ChangeStyle = KtCtl_PainterSwitchOf<kCtlChangeStyle>;
using KtCtl_ChangePattern = KtCtl_PainterSwitchOf<kCtlChangePattern>;
using KtCtl_ChangeFont = KtCtl_PainterSwitchOf<kCtlChangeFont>;

// The property bar's control of id (null: none), for the layer control's
// context menu and the dropper; tests install their own.
using KtPropBarControlFinder = KtCtl* (*)(int id);
KtPropBarControlFinder KtPropBarSetControlFinder(KtPropBarControlFinder finder);
KtCtl* KtPropBarFindControl(int id);
