#pragma once
// The line-pattern (".LIN") and hatch-pattern (".PAT") files of the property
// folder, in the subset of the AutoCAD formats this program reads, and the
// start-up rows of the hatch table.
//
// A file's lines are UTF-8 or else Windows-1252; a line keeps at most 254
// bytes (the rest of a longer line is dropped, never read as a line of its
// own) and ends at a NUL. Fields are separated by commas, white space
// before each skipped; a number that does not read counts 0.
#include <string_view>

class KtTbl;

// Reads one line-pattern file into the style table: every valid pattern of
// a name the file-defined rows do not have becomes a row. A refused row
// ends the file.
void CAD_TblReadLineTypes(const char* path, const char* fileName, KtTbl* table);
// Reads one hatch-pattern file into the hatch table likewise. The standard
// files "Acad" and "AcadISO" are read only for the measurement system they
// serve.
void CAD_TblReadHatchPatterns(const char* path, const char* fileName, KtTbl* table);
// The hatch builder: the fifteen built-in hatches, the two cross-hatches,
// the ".PAT" files and then the ".BMP" pictures of the property folder, and
// the display order. 1, or 0 at a refused built-in row.
int CAD_TblInitHatches(KtTbl* table);
// The ".PAT" files and then the ".BMP" pictures of the property folder into
// the hatch table, and the display order when they added rows: the rows
// before the pictures sorted by name, the pictures after them as found. A
// name the table already has is not read again.
void KtTblReadHatchFiles(KtTbl* table);
// Which standard hatch file was read: -1 none, 0 the inch file, 1 the metric
// one.
int CAD_HatchIsoFlag();

// The same readers over a file's text, for the fuzz targets and tests.
void KtTblReadLineTypesText(std::string_view text, const char* fileName, KtTbl* table);
void KtTblReadHatchPatternsText(std::string_view text, const char* fileName, int acadFlag, KtTbl* table);
