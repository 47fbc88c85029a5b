#pragma once
// Names between the drawing and DWG/DXF files: the import's map from the
// file's block, layer and style names to unique names of bounded length, the
// export's map from drawing layer names to the names written, an entity's
// layer, colour and line type as a file names them, marker block names,
// and font names both ways.
//
// Names are UTF-8; lengths count characters, buffer sizes bytes.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

class KtDbEntity;
class KtProperty;
class KtTblDrawing;

// A map from a source name to its converted name, each converted name
// given once.
class KtNameMap {
public:
    virtual ~KtNameMap() = default;

    // The converted name, or name itself when it is not in the map.
    std::string Find(const std::string& name) const;
    // Whether some converted name equals name (exact, case counts).
    bool HasValue(const std::string& name) const;
    // The converted name of name, made on first use: MakeName's, else it
    // with "_1", "_2" ... (the name cut so that the whole keeps within
    // length - 1 characters) until no converted name equals it. An empty
    // name is never given: it is numbered too.
    std::string Map(const std::string& name, int length);
    // The same into out (at most size bytes, cut at a whole character).
    void Map(const char* name, char* out, int length);

    bool Lookup(const std::string& name, std::string& value) const;
    // Stores a pair, replacing the converted name of a known name.
    void SetAt(const std::string& name, const std::string& value);
    std::size_t GetCount() const { return m_map.size(); }
    void RemoveAll();

    // The first choice of a converted name within length - 1 characters.
    virtual std::string MakeName(const std::string& name, int length) = 0;

private:
    std::unordered_map<std::string, std::string> m_map;
    std::unordered_multiset<std::string> m_values;
};

// The import's map: the last length - 1 characters of a name.
class KtNameMap_ACADtoPenmark : public KtNameMap {
public:
    std::string MakeName(const std::string& name, int length) override;
};

// The last n characters of text (all of it when shorter; none for n <= 0).
std::string CAD_AcadLastChars(const std::string& text, int n);
// text without control characters (below U+0020, and U+007F).
std::string CAD_AcadRemoveControls(const std::string& text);

// The export's layer-name map, from CAD_AcadLayerMapCreate to
// CAD_AcadLayerMapDestroy.
void CAD_AcadLayerMapCreate();
void CAD_AcadLayerMapDestroy();
bool CAD_AcadLayerMapExists();
// 1 when name is a key (its value copied to out, cut only by size), else 0;
// out is emptied first. No map gives 0.
int CAD_AcadLayerMapLookup(const char* name, char* out, std::size_t size);
int CAD_AcadLayerMapLookup(const std::string& name, std::string& out);
// 1 when stored; 0 without a map, or when replace is 0 and name is a key.
int CAD_AcadLayerMapAdd(const std::string& name, const std::string& value, int replace);

// An entity's layer name, AutoCAD colour index and line type name.
struct KtAcadEntityProperties {
    std::string layer;
    int aci = 0;
    std::string lineType;
};
// dwg null: the active drawing. An entity without a layer gets "0" (the
// drawing's current layer in the record); otherwise its layer's name, by
// the export's layer map when useMap is set (an unknown name empty),
// else without control characters, whole in both cases. The colour through
// the export's colour cache (CAD_DwgColorToAcadIndex), the line type from
// the pen's style: -1 "BYLAYER", -2 "BYBLOCK", 0-8 the built-in names,
// higher the row's name of the "Style" table.
bool CAD_AcadPropertyValues(KtTblDrawing* dwg, const KtProperty& property, bool useMap,
    KtAcadEntityProperties& out);
bool CAD_AcadEntityProperties(KtTblDrawing* dwg, const KtDbEntity* entity, bool useMap,
    KtAcadEntityProperties& out);
// The same into buffers (sizes in bytes, nulls skipped).
void CAD_AcadEntityProperties(KtTblDrawing* dwg, const KtDbEntity* entity, int useMap, char* layerOut,
    std::size_t layerSize, int* aciOut, char* lineTypeOut, std::size_t lineTypeSize);

// The AutoCAD name of built-in line style 0-8 (empty for others).
std::string CAD_AcadLineTypeName(int style);
// The block name of a marker type 0-15, 17-22 into out; type 16 and
// unknown types leave out as it was (false).
bool CAD_AcadMarkerBlockName(int type, char* out, std::size_t size);
// The layer table's row count and its first row through the outputs (nulls
// skipped); the result is the count, one more when no row is named "0".
int CAD_AcadLayerCount(KtTblDrawing* dwg, int* countOut, int* firstOut);
// The file name of a font path without folder, cut at the first "." and
// then at the first "_" ("C:\\Fonts\\romans_x.shx" gives "romans").
std::string CAD_AcadStyleBaseName(const std::string& path);
// 1 bold, 2 italic, 3 both for a vector font of the font-name map whose
// name begins with SWISS, MONOS, SANSS, ROMANTIC or DUTCH; else 0.
int CAD_AcadFontFlags(const std::string& path);
// The drawing's font row for an AutoCAD font name (its face by the
// font-name map); the default row when the table knows none.
int CAD_AcadFontToIndex(KtTblDrawing* dwg, const std::string& fontName);
// Whether the program runs with an Asian ANSI code page (874, 932, 936,
// 949, 950); set at start-up from the code page. Off by default.
void CAD_AcadSetCodePage(int codePage);
bool CAD_AcadAsianCodePage();
// Whether text's last field tag "<%keyword(name)>" (keyword: row 4 of the
// "DB String Operators" table) names name, or with no name anything.
bool CAD_AcadTextHasFieldTag(KtTblDrawing* dwg, const std::string& text, const char* name);
