#pragma once
// What the export's writers ask of the colour and name maps: an entity's
// layer, line type and colour in the file's terms, the AutoCAD colour index
// of a colour-table index, the layer name map of one export, and whether a
// formula run names a field.
#include <cstdint>
#include <string>

class KtDbEntity;
class KtDwg;

struct DwgEntityAcadProperties {
    std::string layer = "0";           // the name written for the entity's layer
    std::string linetype = "BYLAYER";  // BYLAYER, BYBLOCK, a built-in or a user line type
    int colorIndex = 256;              // AutoCAD colour index of the effective pen colour
};

// Prepares the colour cache for one export (isAcad: the drawing's palette is
// the AutoCAD palette); black becomes 7 or 250 by setting 274.
void DwgExportInitColors(int isAcad);
// AutoCAD colour index of a colour-table index: -1 256 (by layer), -2 and
// indices outside 0 ... 255 0 (by block).
int DwgExportColorIndex(KtDwg& drawing, std::int32_t colour);

// The layer name map of one export.
void DwgExportLayerMapCreate();
void DwgExportLayerMapDestroy();
// The file name of a drawing layer; false when the name is no key.
bool DwgExportLayerMapLookup(const std::string& name, std::string& out);
// Adds the pair; without replace an existing entry stays (false then).
bool DwgExportLayerMapAdd(const std::string& name, const std::string& value, bool replace);

// The entity's layer (through the layer name map; "0" without a layer),
// line type and colour.
void DwgExportEntityProperties(KtDwg& drawing, const KtDbEntity& entity, DwgEntityAcadProperties& out);

// The layer passes of an export: the layer count, plus one when no layer is
// named "0".
int DwgExportLayerPasses(KtDwg& drawing);

// Whether a formula run's text names a field (a field reference the symbol
// writer writes as an attribute definition).
bool DwgExportIsFieldReference(KtDwg& drawing, const std::string& formula);

// A name with its control characters removed.
std::string DwgExportCleanName(const std::string& name);
