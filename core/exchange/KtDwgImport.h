#pragma once
// The DXF import: reads a file into the drawing database of core/dxf, then
// walks its header variables, line types, layers and model space (paper
// space when model space is empty) into a drawing. The import works on a
// new drawing and hands it over only when it succeeded: a file that cannot
// be read leaves the target as it was.
#include <cstdint>
#include <string>

#include "core/dxf/AcDbDatabase.h"

class KtDwg;
class KtDbDrawing;
class KtProperty;

inline constexpr int kDwgImportKindDxf = 18;
inline constexpr int kDwgImportKindDwg = 19;

// Imports the file into drawing (kind 18 DXF; 19 DWG is refused: there is
// no DWG reader here). True on success; false, with the drawing unchanged,
// for a file that cannot be read (the Import Errors dialog shows the log),
// a kind other than 18, or no drawing.
bool CAD_DwgImportDrawing(KtDwg* drawing, const std::string& path, int kind, bool shareDenyNone);

// The steps, for the driver and its tests.
int DwgImportDatabase(AcDbDatabase& db, KtDwg& dwg);
int DwgImportHeader(AcDbDatabase& db, KtDwg& dwg);
void DwgImportLinetypes(AcDbDatabase& db, KtDwg& dwg);
Acad::ErrorStatus DwgImportLayers(AcDbDatabase& db, KtDwg& dwg);
int DwgImportBlocks(AcDbDatabase& db, KtDwg& dwg);
// The font row of the drawing's font table for a text style of the file,
// with the text flags (1 bold, 2 italic) through flags when given: a style
// that cannot be opened gives the row "Txt" (else the default row) and no
// flags; else the style's typeface (its big-font or font file when it has
// none), by its base name through the font-name map.
int DwgTextStyleFont(KtDwg& dwg, AcDbDatabase& db, AcDbObjectId style, int* flags);
// The entities of one block record: with definition (not built here) 0;
// without, the number of entities counted.
int DwgImportBlockRecord(AcDbBlockTableRecord& record, bool definition, AcDbDatabase& db, KtDwg& dwg);
// The dispatcher: 1 handled or skipped by rule, the reader's result, 0 for
// a class without a reader.
int DwgImportEntity(const AcDbEntity& entity, AcDbDatabase& db, KtDwg& dwg);
// The property transfer of one entity.
void DwgEntityProperty(KtDwg& dwg, const AcDbEntity& entity, KtProperty& property, bool fill);

double DwgImportScale();
void DwgSetImportScale(double scale);

// What the last import left out: entities whose kind has no reader here
// yet (polylines, texts, dimensions, hatches, inserts ...), by count.
struct KtDwgImportCounts {
    int imported = 0;   // entities a reader created something for
    int notBuilt = 0;   // entities of a kind whose reader is not built yet
    int notImported = 0; // unknown kinds, degenerate or bad geometry
};
const KtDwgImportCounts& DwgImportLastCounts();

// The name maps of one import: a file's name to the drawing's, made
// unique among the drawing's names.
std::string DwgImportLayerName(const std::string& fileName);
std::string DwgImportLinetypeName(const std::string& fileName);
