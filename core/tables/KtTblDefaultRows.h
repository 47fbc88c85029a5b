#pragma once
// The start-up rows of the tables that say how entities look: colours (table
// 7), solid colours (8), line styles (9) and widths (21); the solid colour
// list that old drawings name by number; and the pattern files of the
// property folder that add line styles.
#include <cstdint>
#include <string>
#include <vector>

#include "core/render/KtDCHosts.h"

class KtTbl;

inline constexpr int kSolidColorCount = 68;
// The colour value of entry index of the solid colours (table 8); entry 0
// (black) outside 0 to 67.
uint32_t CAD_SolidColor(int index);

// The builders of the start-up order: 1, or 0 at the first refused row (or
// without a table).
int CAD_TblInitColors(KtTbl* table);
int CAD_TblInitSolidColors(KtTbl* table);
int CAD_TblInitWidths(KtTbl* table);
// The ten built-in styles, then the styles of the property folder's
// line-pattern files; 1 also when no file is found.
int CAD_TblInitStyles(KtTbl* table);
// The styles of the property folder's line-pattern files into the style
// table; a name the file-defined rows already have is not read again.
void KtTblReadStyleFiles(KtTbl* table);

// One file of the property folder.
struct KtTblPatternFile {
    std::string path; // the full path
    std::string name; // the bare file name
};
// The files of the property folder (setting PathProperty) whose extension is
// extension (".LIN"; case ignored, as the folder's files were named on
// Windows), in name order; folders are not files.
std::vector<KtTblPatternFile> KtTblPropertyFiles(const char* extension);
