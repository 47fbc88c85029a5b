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

// Whether command is one of the in-place text editor's (155, 613), whose
// selected text the colour control colours.
bool CAD_CmdIsTextEdit(int command);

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

class KtCtl_PropLayer : public KtCtlTable {
public:
    explicit KtCtl_PropLayer(int id = 2676) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void Dropper() override;
    void AppendContextMenu() override;
};

class KtCtl_PropColor : public KtCtlTable {
public:
    explicit KtCtl_PropColor(int id = 2674) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void Dropper() override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    void AppendContextMenu() override;
};

// The text colour of the text entry dialog: the colour control's dropper
// and swatch, which shows the drawing's pen colour.
class KtCtl_TextColor : public KtCtl_PropColor {
public:
    explicit KtCtl_TextColor(int id = kCtlNoId) : KtCtl_PropColor(id) {}
};

class KtCtl_PropStyle : public KtCtlTable {
public:
    explicit KtCtl_PropStyle(int id = 2679) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void Dropper() override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    void AppendContextMenu() override;
};

class KtCtl_PropWidth : public KtCtlTable {
public:
    explicit KtCtl_PropWidth(int id = 2680) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void Dropper() override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    void AppendContextMenu() override;
};

class KtCtl_PropPattern : public KtCtlTable {
public:
    explicit KtCtl_PropPattern(int id = 2677) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void Dropper() override;
    std::string GetControlTip() override;
    void AppendContextMenu() override;
};

class KtCtl_PropSolid : public KtCtlTable {
public:
    explicit KtCtl_PropSolid(int id = 2678) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void Dropper() override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    std::string GetControlTip() override;
    void AppendContextMenu() override;
};

class KtCtl_PropGradient : public KtCtlTable {
public:
    explicit KtCtl_PropGradient(int id = 3274) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void Dropper() override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    std::string GetControlTip() override;
    void AppendContextMenu() override;
};

class KtCtl_PropGradientType : public KtCtlTable {
public:
    explicit KtCtl_PropGradientType(int id = 2861) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void CalculateSize() override;
    void AppendContextMenu() override;
};

class KtCtl_PropHatch : public KtCtlTable {
public:
    explicit KtCtl_PropHatch(int id = 2675) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void Dropper() override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    std::string GetControlTip() override;
    void AppendContextMenu() override;
};

class KtCtl_PropTexture : public KtCtlTable {
public:
    explicit KtCtl_PropTexture(int id = kCtlPropTexture) : KtCtlTable(id) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
    void DropDown() override;
    void Dropper() override;
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    void AppendContextMenu() override;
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
// ChangeColor, ChangeWidth, ChangeStyle, ChangePattern, ChangeFont); made
// only with an active drawing.
class KtCtl_ChangeLayer : public KtCtlCheckBox {
public:
    explicit KtCtl_ChangeLayer(int id = kCtlChangeLayer) : KtCtlCheckBox(id) {}
    bool Init() override;
    void ApplyState(int state) override;
};
class KtCtl_ChangeColor : public KtCtlCheckBox {
public:
    explicit KtCtl_ChangeColor(int id = kCtlChangeColor) : KtCtlCheckBox(id) {}
    bool Init() override;
    void ApplyState(int state) override;
};
class KtCtl_ChangeWidth : public KtCtlCheckBox {
public:
    explicit KtCtl_ChangeWidth(int id = kCtlChangeWidth) : KtCtlCheckBox(id) {}
    bool Init() override;
    void ApplyState(int state) override;
};
class KtCtl_ChangeStyle : public KtCtlCheckBox {
public:
    explicit KtCtl_ChangeStyle(int id = kCtlChangeStyle) : KtCtlCheckBox(id) {}
    bool Init() override;
    void ApplyState(int state) override;
};
class KtCtl_ChangePattern : public KtCtlCheckBox {
public:
    explicit KtCtl_ChangePattern(int id = kCtlChangePattern) : KtCtlCheckBox(id) {}
    bool Init() override;
    void ApplyState(int state) override;
};
class KtCtl_ChangeFont : public KtCtlCheckBox {
public:
    explicit KtCtl_ChangeFont(int id = kCtlChangeFont) : KtCtlCheckBox(id) {}
    bool Init() override;
    void ApplyState(int state) override;
};

// The property bar's control of id (null: none), for the layer control's
// context menu and the dropper; tests install their own.
using KtPropBarControlFinder = KtCtl* (*)(int id);
KtPropBarControlFinder KtPropBarSetControlFinder(KtPropBarControlFinder finder);
KtCtl* KtPropBarFindControl(int id);
