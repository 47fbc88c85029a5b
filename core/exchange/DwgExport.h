#pragma once
// DWG and DXF export: a drawing written through the drawing database of
// core/dxf. The driver keeps one export state for the length of an export
// (unit factor, group collector, running counters, the layer name map and
// the colour cache) and runs the writers: header variables, line types,
// layers and text styles, then model space entity by entity.
//
// The export only reads the drawing: its entities, tables, undo journal and
// modified mark are the same after an export as before.
#include <cstdint>
#include <string>
#include <vector>

#include "core/dxf/AcDbObject.h"

class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbEntity;
class KtDbEntity;
class KtDbList;
class KtDbText;
class KtDwg;

// ---- Formats of the export filters ---------------------------------------------------

// What one export filter writes.
struct DwgExportFormat {
    int filterId;
    bool dxf;            // DXF; otherwise DWG (which this system cannot write)
    int version;         // the release's version code (AcDb::AcDbDwgVersion)
    const char* acadVer; // "$ACADVER" of the release
    bool backup;         // the library saved with backup-and-rename
};
// The format of an export filter id; null for an id that is not a DWG or
// DXF export filter.
const DwgExportFormat* DwgExportFormatOf(int filterId);

// The factor every exported coordinate, length, radius, height and distance
// is multiplied by, from the drawing's linear unit type: 3 (metres) 0.0254,
// 4 (centimetres) 2.54, 5 (millimetres) 25.4, every other type 1.
double DwgExportUnitFactor(int unitLinearType);

// ---- The export state -----------------------------------------------------------------

struct DwgExportState {
    double factor = 1.0;
    // The release written (its version code).
    int version = 0;
    // Where a group writer collects the ids of what is written inside it;
    // none while no group is written.
    std::vector<AcDbObjectId>* collector = nullptr;
    unsigned groupCounter = 0;
    unsigned blockCounter = 0;
};
// The state of the export that runs (the one of the last export after it).
DwgExportState& DwgExportCurrentState();

// ---- The driver -----------------------------------------------------------------------------

// Writes drawing to path in the format of filterId: 1 when the file was
// written, 0 when nothing was (an empty drawing). A failure to write throws
// KtFileException with text 12405; the file at path is then as it was
// before. A DWG filter refuses with a KtFileException that names DXF.
int DwgExportDrawing(KtDwg& drawing, const std::string& path, int filterId);

// The database the export builds, before it is saved: what DwgExportDrawing
// writes, for callers that want the objects rather than the file. False
// (and nothing built) for an empty drawing or an id that is no DXF filter.
bool DwgExportToDatabase(KtDwg& drawing, int filterId, AcDbDatabase& db);

// The active view: the box of the database's extents and the drawing sheet
// (both in file units), set on the viewport "*ACTIVE". 1.
int DwgExportView(KtDwg& drawing, AcDbDatabase& db);

// ---- Header variables, line types, layers, text styles ----------------------------

// AUNITS of an angular unit type: 0, 3 and 4 stay, every other type 1.
int DwgExportAngularUnits(int unitAngularType);
// LUNITS of a linear unit type: 2 for 0, 3, 4 and 5; else 4.
int DwgExportLinearUnits(int unitLinearType);
// DIMUNIT of a dimension unit type: 2 for 0, 1, 3, 4 and 5; else 4.
int DwgExportDimensionUnits(int dimLinearUnitType);

// A built-in line type (rows 0 to 8 of the line styles): the core's texts
// of its name and description, and its dashes in drawing inches (positive
// dash, negative gap, 0 dot).
struct DwgBuiltInLinetype {
    unsigned nameId;
    unsigned descriptionId;
    std::vector<double> dashes;
};
const std::vector<DwgBuiltInLinetype>& DwgExportBuiltInLinetypes();
// The name of a built-in line style 0 to 8, else empty.
std::string DwgExportBuiltInLinetypeName(int style);

int DwgExportHeader(KtDwg& drawing, AcDbDatabase& db);
int DwgExportLinetypes(KtDwg& drawing, AcDbDatabase& db);
int DwgExportLayers(KtDwg& drawing, AcDbDatabase& db);
int DwgExportTextStyles(KtDwg& drawing, AcDbDatabase& db);

// ---- Entities -------------------------------------------------------------------------------

int DwgExportModelSpace(KtDwg& drawing, AcDbDatabase& db);
void DwgExportEntityList(KtDwg& drawing, AcDbDatabase& db, KtDbList* list, AcDbBlockTableRecord* record,
    bool noCollect);
void DwgExportEntity(KtDwg& drawing, KtDbEntity* entity, AcDbDatabase& db, AcDbBlockTableRecord* record,
    bool noCollect);
void DwgExportLine(KtDwg& drawing, KtDbEntity* entity, AcDbBlockTableRecord* record, bool noCollect);
void DwgExportArc(KtDwg& drawing, KtDbEntity* entity, AcDbBlockTableRecord* record, bool noCollect);
void DwgExportCircle(KtDwg& drawing, KtDbEntity* entity, AcDbBlockTableRecord* record, bool noCollect);
void DwgExportEllipse(KtDwg& drawing, KtDbEntity* entity, AcDbBlockTableRecord* record, bool noCollect);
void DwgExportDimension(KtDwg& drawing, KtDbEntity* entity, AcDbDatabase& db, AcDbBlockTableRecord* record,
    bool noCollect);
void DwgExportText(KtDwg& drawing, KtDbText* text, AcDbDatabase& db, AcDbBlockTableRecord* record,
    bool noCollect);
// Hands a written object's id to the group being written, unless noCollect.
void DwgCollectGroupMember(AcDbObjectId id, bool noCollect);

// The text style of a text run and the width ratio the style's font has
// (the text's width factor is divided by it).
std::string DwgTextStyleOfRun(KtDwg& drawing, const KtDbText& text, int run, double& widthRatio);

// ---- Installation ---------------------------------------------------------------------

// Installs the export into the DXF and DWG export filters (KtFilterSetExport);
// DwgExportRemove takes it out again when it is still the one installed.
void DwgExportInstall();
void DwgExportRemove();
