#pragma once
// The font table: one row per installed face, each with its font record;
// references to rows written by face name and read back through the font
// configuration's substitutes; the former vector fonts of old drawings mapped
// to current faces; and the start-up rows of the table with the map from
// exchanged font file names to faces.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/tables/KtTbl.h"

struct KtFontFamily;
struct KtGeFontRecord;

class KtTbl_FONT : public KtTbl {
public:
    // Copies the row's font record; true when the row has data.
    virtual bool GetFontRecord(int row, KtGeFontRecord& record);
    // The default row, kept in the registry's record of the font table.
    virtual int GetDefaultFont();
    virtual int SetDefaultFont(int row);
    unsigned GetComboStyle() override { return KtTbl::GetComboStyle() | 2; }
    // A TrueType row shows the TrueType picture, its clear pixels in the
    // selection colour for a selected item, the window colour in a dialog
    // row and the menu colour otherwise; other rows show nothing (0).
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;
    // A reference written by SaveIndex: the row of that name, else of a
    // substitute of the name, else the default font.
    void LoadIndex(KtLoad& load, int& row) override;
    // The row to use for a font an old drawing names, with flags and width
    // factor updated for a former vector font; text is what will be shown in
    // it, or none.
    virtual int MapVectorFonts(const char* name, const char* text, int& flags, double& widthFactor);
    // Numbers above 18 name current rows (number - 19); 0 to 18 the former
    // vector fonts; a negative number gives the default font.
    virtual int MapVectorFonts(int number, const char* text, int& flags, double& widthFactor);
};

// The row of a face: the row of that name, else of the first family the font
// configuration binds in its place (its metric twin: Liberation Sans for
// Arial, where that is installed); false when neither is a row.
bool KtTblFontRowOf(KtTbl& table, const char* face, int& row);
// The row of the family the font configuration chooses for sans-serif, the
// desktop's own text face; false when that family is no row.
bool KtTblSansSerifRow(KtTbl& table, int& row);

// One former vector font and the face that replaces it.
struct KtVectorFont {
    const char* name;          // as old drawings name it
    const char* face;          // the face that replaces it, looked up as a row
    const char* fontFileFace;  // its face inside the vector font file
    double widthFactor;
    int flags;                 // added to the text's flags
};
inline constexpr int kVectorFontCount = 19;
const KtVectorFont* KtVectorFontMap();

// A face name and its average character width over height.
struct KtFontWidthFactor {
    const char* face;
    double factor;
};
inline constexpr int kFontWidthFactorCount = 32;
extern const KtFontWidthFactor FontWidthFactors[kFontWidthFactorCount];
// The factor of the face in FontWidthFactors (case ignored), else 0.6.
double KtFontWidthFactorOf(const char* face);

// Font file names of exchanged drawings (exact case, no extension) to faces;
// empty until the font builder fills it.
std::map<std::string, std::string>& FontFileFaceMap();
void CAD_TblInitFontMap();

// The font character set of an ANSI code page; 0 for the others.
int CAD_CharSetForCodePage(int codePage);

// What one font scan keeps between the families it is told of.
struct KtFontScan {
    KtTbl* table = nullptr;
    int systemCharSet = 0;
    std::string arialFace;            // the face that stands for Arial here
    int arialRow = Hv::kidNotInTable; // remembered when it does not become the default at once
};

// One family of the scan: adds its row and chooses the default font; 0 stops
// the scan (out of memory, or a refused row).
int CAD_TblAddFontProc(const KtFontFamily& family, KtFontScan& scan);
// The rows of the font table, its default font and the font file map: 1 (also
// when the scan stops early), 0 without a table.
int CAD_TblInitFonts(KtTbl* table);
// As CAD_TblInitFonts for a system of the code page.
int CAD_TblInitFonts(KtTbl* table, int codePage);
// As CAD_TblInitFonts for the families given, on a system of the character
// set, where arialFace stands for Arial.
int KtTblInitFontRows(KtTbl* table, const std::vector<KtFontFamily>& families, int systemCharSet,
    const std::string& arialFace);
