#pragma once
// The colour tables of a drawing: the palette of 256 rows (id 30), the colour
// table (id 7) whose indexes 0-15 are fixed colours and 16-255 palette rows,
// and the solid-colour table (id 8) whose colours show as their nearest
// palette colour. Colours are Windows colour references (red in the low
// byte); kColorNone stands for no colour everywhere.
//
// A palette has three bands: rows 0-7 the basic colours, rows 8-247 the
// user's colours (unused rows are undefined and named "Undefined"), rows
// 248-255 the dark colours. Colour index k < 8 is palette row k, indexes 8-15
// are rows 248-255 and indexes 16-255 rows 8-247.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/Hv.h"
#include "core/tables/KtTbl.h"
#include "platform/PfGdiTypes.h"

inline constexpr PfColorRef kColorNone = 0x01000000;
inline constexpr int kPaletteRows = 256;
inline constexpr int kPaletteUserFirst = 8;  // the first row of the user's band
inline constexpr int kPaletteUserEnd = 248;  // one past its last row
inline constexpr int kPaletteUserRows = kPaletteUserEnd - kPaletteUserFirst;
inline constexpr int kClassicColorRows = 68; // the classic palette, rows 0-67

// A built-in colour: its name and keywords (also texts of the drawing core,
// ids nameId and parseId) and its red, green and blue.
struct KtTblColorRow {
    unsigned nameId;
    unsigned parseId;
    const char* name;
    const char* parse;
    uint8_t red;
    uint8_t green;
    uint8_t blue;

    constexpr PfColorRef Ref() const { return PfRgb(red, green, blue); }
};

// The 16 fixed colours by colour index: 0-7 the basic colours (palette rows
// 0-7), 8-15 the dark colours (palette rows 248-255).
const KtTblColorRow* KtTblFixedColors();
// The classic palette, rows 0-67: the basic colours, then 60 named colours.
// The solid-colour table holds the same 68 rows.
const KtTblColorRow* KtTblClassicColors();

// "RGB(r,g,b)", the name of a colour without one of its own.
std::string KtTblColorName(PfColorRef rgb);
// "r<red>g<green>b<blue>", the keyword of a colour without one.
std::string KtTblColorKeyword(PfColorRef rgb);

// A logical palette as the drawing platform builds its palettes from.
struct KtTblPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};
struct KtLogPalette {
    uint16_t palVersion = 0x300;
    std::vector<KtTblPaletteEntry> palPalEntry;
    uint16_t palNumEntries() const { return uint16_t(palPalEntry.size()); }
};

// The hue, lightness and saturation of a colour, 0-255 each. The colour-value
// class installs its conversion; without one every colour reads as 0, 0, 0.
struct KtTblHls {
    uint8_t hue = 0;
    uint8_t lightness = 0;
    uint8_t saturation = 0;
};
using KtTblRgbToHls = KtTblHls (*)(PfColorRef rgb);
// Installs conversion (null: none) and answers the one installed before.
KtTblRgbToHls KtTblSetRgbToHls(KtTblRgbToHls conversion);

// What a colour swatch draws on: the list window implements it over its
// device. Rectangles are right and bottom exclusive.
class KtTblSwatchDC {
public:
    virtual ~KtTblSwatchDC() = default;
    // Fills rect without outline.
    virtual void FillSolid(const tagRECT& rect, PfColorRef rgb) = 0;
    // A one-pixel frame just inside rect.
    virtual void Frame(const tagRECT& rect, PfColorRef rgb) = 0;
    // A sunken edge just inside rect.
    virtual void SunkenEdge(const tagRECT& rect) = 0;
    // The system's button-shadow colour.
    virtual PfColorRef ButtonShadow() = 0;
};
// Where a swatch is drawn.
enum KtTblSwatchMode : int {
    kSwatchListCell = 1, // a cell of the opened list
    kSwatchBoxFace = 2,  // the face of the closed box
    kSwatchOther = 4,
};

class KtTbl_PALETTE : public KtTbl {
public:
    // Colour index of palette row p (below 8 unchanged, negatives too).
    static int PALtoCOLOR(int p);

    // The colour of row, kColorNone for a row without a 4-byte colour or
    // outside the table. Row -1 is the colour of layer (a layer handle of the
    // drawing) instead, kColorNone without one.
    virtual PfColorRef GetRGB(int row, int layer = Hv::kidNotInTable);
    // The defined row nearest to rgb (lowest row among equals), -1 when no
    // row is defined.
    virtual int FindClosestRow(PfColorRef rgb);
    virtual PfColorRef FindClosestColor(PfColorRef rgb);
    // The row of rgb, put in the first undefined user row when no row has it
    // (text: "name,keyword", or none). approximated (optional) becomes 1 when
    // no row was free and the nearest row is answered, 0 when a row was
    // filled; an exact match leaves it alone. kColorNone answers 0.
    virtual int Merge(PfColorRef rgb, const char* text, int* approximated);

    // Bracket a complete reload: the basic colours, then the caller's rows
    // from row 8, then undefined rows up to row 247 and the dark colours.
    virtual void BeginPalette();
    virtual void EndPalette();

    // The palette text file; 1 on success, 0 on failure. A file that cannot
    // be read whole leaves the palette as it was.
    virtual int LoadPaletteFile(const char* path);
    virtual int SavePaletteFile(const char* path);
    // "Default.PAL" of the property folder, else the AutoCAD palette, else
    // the classic palette.
    virtual int LoadDefaultPalette();
    virtual int LoadHalvern4Palette();
    // The AutoCAD colours (KtAcadColor.h): rows 8-247 the shades of ACI 10-254
    // but the greys 15, 55, 95, 135, 175 and 215; 1, or 0 when a row is refused.
    virtual int LoadACADPalette();
    // 0 not an AutoCAD palette, 1 the common shades of every ACI (table B),
    // 2 the export's shades (table A) for at least one.
    virtual int IsACADPalette();

    void Save_CAD3D(KtSaveContext& context) override;
    // -1. A record read into the palette replaces it only once read whole
    // (one cut off throws and leaves the palette as it was); read into
    // another drawing (merging), its colours join the palette as they come.
    int Load_CAD3D(KtLoad& load) override;

    // A new logical palette of the defined user rows, none when memory runs
    // out (reported).
    virtual std::unique_ptr<KtLogPalette> GetPALETTE();

    // Drop-down behaviour.
    int IsComboRowVisible(int row) override;
    unsigned GetComboStyle() override;
    int ComboHasText(unsigned kind) override;
    int GetNumColumns() override;
    int GetComboTip(int row, char* buffer, unsigned size) override;
    // Every row is shown by its swatch: a list row is the swatch's height.
    int ComboHasIcons() override;
    // The swatch of row in the list, a control's face or a dialog's row
    // (icon modes 1, 2 and 4), drawn into target.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;
    virtual int DrawComboIcon(KtTblSwatchDC& dc, int row, const tagRECT& rect, const KtTblDrawItem& item,
        int mode);
    // The sort order of two items whose data are palette rows: -1, 0 or 1.
    virtual int CompareItem(int first, int second);
    // The same in a presentation order given by its caller (0 by row, 1 by
    // hue, 2 darkest first, 3 lightest first).
    int CompareItem(int first, int second, int order);

private:
    // Adds a row of colour rgb; false when it was refused.
    bool AddColorRow(const std::string& name, const std::string& parse, PfColorRef rgb);
    bool AddBuiltIn(const KtTblColorRow& row);
};

class KtTbl_COLOR : public KtTbl {
public:
    // Palette row of colour index (below 8 unchanged).
    static int COLORtoPAL(int index);
    // The colour index nearest to rgb in drawing's palette; 0 without a
    // drawing, -1 when its palette has no defined row.
    static int FindClosestRow(KtTblDrawing* drawing, PfColorRef rgb);

    // Indexes 0-15 give the own row's data, others the palette colour (4
    // bytes); no drawing (none given and none active) writes 0. Answers size.
    virtual unsigned GetRowData(int index, void* out, unsigned size, KtTblDrawing* drawing);
    unsigned GetRowData(int index, void* out, unsigned size) override;
    // -2 black; -1 the colour of layer (black without one); others through
    // GetRowData. drawing null: the active drawing.
    virtual PfColorRef GetRGB(int index, KtTblDrawing* drawing = nullptr, int layer = Hv::kidNotInTable);
    // Indexes below 16 answer the own rows, others palette row index - 8 of
    // drawing (empty text and 0 without one).
    virtual int GetRowName(int index, char* buffer, unsigned size, KtTblDrawing* drawing);
    virtual int GetRowParse(int index, char* buffer, unsigned size, KtTblDrawing* drawing);
    using KtTbl::GetRowName;
    int GetRowName(int index, char* buffer, unsigned size) override;
    int GetRowParse(int index, char* buffer, unsigned size) override;

    // Drop-down behaviour. Row -3 is "Other..." (the palette dialog); rows
    // above 15 are the active drawing's palette rows from 8 on.
    std::string GetComboRowText(int row) override;
    // By-Layer when the program allows it, the fixed colours always, palette
    // colours only with PenMode and only when they have a colour.
    int IsComboRowVisible(int row) override;
    // Without PenMode the first 18 rows (By-Layer to colour 16) and
    // "Other..." last, with it the whole range; no current row selects row
    // 0. False for a table without rows.
    bool FillCombo(KtTblListSink* list, int current) override;
    // The swatch: row -3 ("Other...") has none; a dialog row's cell is
    // framed in black, a list's in a sunken edge (under flat menus a frame
    // in the bar shadow colour); inside it the colour's RGB.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;
    int ComboHasIcons() override { return 1; }
    // Every row but "Other..." goes on; "Other..." runs the palette colour
    // dialog beside the owner control and goes on with the chosen colour,
    // or is refused when the user cancels.
    int OnComboRowSelect(int& row, KtCtl* owner) override;
    // The rows a list counts: one more, "Other...", without PenMode.
    unsigned ComboRowCount(unsigned counted) override;
};

class KtTbl_SOLIDCOLOR : public KtTbl {
public:
    // The palette colour nearest to the row's stored colour (0 without a
    // drawing; drawing null: the active drawing). Answers size.
    virtual unsigned GetRowData(int row, void* out, unsigned size, KtTblDrawing* drawing);
    unsigned GetRowData(int row, void* out, unsigned size) override;
    virtual PfColorRef GetRGB(int row, KtTblDrawing* drawing = nullptr);
    // Text only in dialog rows.
    int ComboHasText(unsigned kind) override;
    int ComboHasIcons() override { return 1; }
    // Swatches in eight columns of rows of one height.
    unsigned GetComboStyle() override { return 0x210; }
    int GetNumColumns() override { return 8; }
    // 48 x 16 in dialog rows, else 18 x 18.
    KtTblSize GetComboIconSize(unsigned kind) override;
    // The fill swatch: without an item the rectangle grown by one pixel to
    // the right and bottom is filled; with one a sunken edge over the
    // rectangle less its last column, filled inside (the button shadow for
    // a disabled item).
    virtual int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& rect, KtTblDrawItem* item);
    // A list row shows the same swatch.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;
};

// The palette of drawing (none without one).
KtTbl_PALETTE* KtTblPaletteOf(KtTblDrawing* drawing);
