/*
 * Fills option tables whose rows carry a data record or an owned object, mainly from the constant
 * arrays below. The builders pass their entries through one helper, Add, so array order becomes
 * row order, and a row refused midway leaves the earlier ones in the table. Marker, texture and
 * wizard objects come from installed makers that are read while the rows are built, so the makers
 * have to be installed before those builders run. The entity-type builder also hands the entity
 * layer an adapter that reads the finished rows back through the active registry.
 */
#include "core/tables/KtTblCodedLists.h"

#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/entities/KtDbClass.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEntityTypes.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtFilterObject.h"
#include "core/tables/KtTblText.h"
#include "core/util/KtAppCommands.h"

namespace {

// The texts of one row: name is what lists show, parse the keyword in the syntax of the table
// base. Add copies both into the row, so the pointers need to live only for the duration of the
// call.
struct NamedRow {
    unsigned nameId;
    unsigned parseId;
    const char* name;
    const char* parse;
};

// Entity types -1 to 34: row k is type k.
const KtEntityTypeRecord EntityTypeRecords[] = {
    {kEntityNoClass, 1, "KtDbSymbol"},
    {kEntityNoClass, 0, nullptr},
    {1, 5, "KtDbLine"},
    {2, 5, "KtDbArc"},
    {2, 5, "KtDbCircle"},
    {3, 5, "KtDbPoly"},
    {3, 5, "KtDbPoly"},
    {3, 5, "KtDbPoly"},
    {3, 5, "KtDbPoly"},
    {4, 5, "KtDbMarker"},
    {5, 4, "KtDbText"},
    {6, 4, "KtDbDimLin"},
    {6, 4, "KtDbDimAng"},
    {6, 4, "KtDbDimDia"},
    {6, 4, "KtDbDimOrd"},
    {7, 5, "KtDbInsert"},
    {8, 1, "KtDbContainer"},
    {9, 1, "KtDbPicture"},
    {13, 1, "KtDbViewport"},
    {2, 1, "KtDbEllipse"},
    {14, 0, "KtDbGroup"},
    {10, 1, nullptr},
    {10, 1, nullptr},
    {10, 1, "KtDbHedron"},
    {10, 1, nullptr},
    {10, 1, nullptr},
    {10, 1, nullptr},
    {10, 1, nullptr},
    {10, 1, nullptr},
    {10, 1, nullptr},
    {10, 1, nullptr},
    {10, 1, nullptr},
    {11, 0, nullptr},
    {12, 0, nullptr},
    {10, 1, nullptr},
    {10, 1, nullptr},
};
// The codes run from -1 to 34, so the array needs 34 - (-1) + 1 = 36 entries. The lookup subtracts
// kEntityTypeFirst without a further check, so an entry added without moving the limits must stop
// the build here.
static_assert(sizeof EntityTypeRecords / sizeof EntityTypeRecords[0] == kEntityTypeLast - kEntityTypeFirst + 1);

// Runs parallel to EntityTypeRecords: the same index describes the same type, so insert or move
// entries in both arrays together. The abbreviations are chosen to stay apart: "polyl" reaches
// Polyline, "polyr" Regular Polygon, and plain "poly" only Irregular Polygon, whose keyword ends
// its shortest form there.
const NamedRow kEntityTypeNames[] = {
    {4649, 4709, "Symbol Definition", "symdef|sym*bol def*inition"},
    {4650, 4710, "Property", "prop*erty|att*ribute"},
    {4651, 4711, "Line", "lin*e"},
    {4652, 4712, "Arc", "arc"},
    {4653, 4713, "Circle", "cir*cle"},
    {4654, 4714, "Polyline", "polyl*ine"},
    {4655, 4715, "Regular Polygon", "polyr*eg|reg*ular"},
    {4656, 4716, "Irregular Polygon", "poly*irreg|ir*regular"},
    {4657, 4717, "Curve", "cur*ve"},
    {4658, 4718, "Marker", "mar*ker"},
    {4659, 4719, "Text", "text"},
    {4660, 4720, "Linear Dimension", "dimlin|linear"},
    {4661, 4721, "Angular Dimension", "dimang|angular"},
    {4662, 4722, "Diameter Dimension", "dimdia|diameter"},
    {4663, 4723, "Ordinate Dimension", "dimord|ordinate"},
    {4664, 4724, "Symbol", "symbol"},
    {4665, 4725, "OLE Object", "ole"},
    {4666, 4726, "Picture", "picture|raster"},
    {4667, 4727, "Detail View", "viewport"},
    {4668, 4728, "Ellipse", "ell*ipse"},
    {4669, 4729, "Group", "group"},
    {4670, 4730, "Grid", "grid"},
    {4671, 4731, "Lathed Body", "lath*edbody"},
    {4672, 4732, "Mesh", "mesh"},
    {4673, 4733, "Box", "box"},
    {4674, 4734, "Sphere", "sphere"},
    {4675, 4735, "Cylinder", "cylinder"},
    {4676, 4736, "Cone", "cone"},
    {4677, 4737, "Torus", "torus"},
    {4678, 4738, "Patch", "patch"},
    {4679, 4739, "3D Bitmap", "bit3"},
    {4680, 4740, "Pathbody", "path*body"},
    {4681, 4741, "Custom", "custom"},
    {4682, 4742, "Proxy", "proxy"},
    {4683, 4743, "Body", "body"},
    {4684, 4744, "Axis of Revolution", "axis*rev"},
};
// Catches a name or record added to one array only. It compares counts, not order, so two swapped
// entries still compile and would give types each other's names.
static_assert(sizeof kEntityTypeNames / sizeof kEntityTypeNames[0] == sizeof EntityTypeRecords / sizeof EntityTypeRecords[0]);

// The position is the type code handed to the geometry maker, for example 8 for Omega, so new
// markers belong at the end. "cross" has no "*" and must be typed in full, while Crosshair is
// accepted from "crossh" on, which keeps the two apart.
const NamedRow kMarkerNames[] = {
    {5210, 5250, "Cross", "cross"},
    {5211, 5251, "X Marker", "x*marker|x mark*er"},
    {5212, 5252, "Box Marker", "box|box mark*er"},
    {5213, 5253, "Diamond", "di*amond"},
    {5214, 5254, "Circle", "cir*cle"},
    {5215, 5255, "Filled Box", "fbox|fill*ed box"},
    {5216, 5256, "Filled Diamond", "fdia*mond|fill*ed dia*mond"},
    {5217, 5257, "Filled Circle", "fcir*cle|fill*ed cir*cle"},
    {5218, 5258, "Omega", "ome*ga"},
    {5219, 5259, "Hemi", "hem*i"},
    {5220, 5260, "Break", "br*eak"},
    {5221, 5261, "Medium Arrow", "medium arr*ow|medarr*ow"},
    {5222, 5262, "Closed Long Arrow", "clo*sed long arr*ow|longarr*ow"},
    {5223, 5263, "Closed Arrow", "clo*sed arrow|arrow"},
    {5224, 5264, "Open Short Arrow", "open sho*rt arr*ow|shortarr*ow"},
    {5225, 5265, "Crosshair", "crossh*air"},
    {5226, 5266, "No-plot Diamond", "npd*iamond|no*plot"},
    {5227, 5267, "Open Arrow", "open arr*ow|openarr*ow"},
    {5228, 5268, "Slash", "sla*sh"},
    {5229, 5269, "Backslash", "bac*kslash"},
    {5230, 5270, "Hexagon", "hex*agon"},
    {5231, 5271, "Detail", "det*ail"},
    {5232, 5272, "Round", "rou*nd"},
    {5233, 5273, "Point", "poi*nt"},
};

// A control kind is told by window class and style together, since many rows share a class: the
// five RIZ32_Picture rows differ only in styles 0x50000001 to 0x50000005.
struct DialogControlRow {
    NamedRow row;
    const char* windowClass;
    uint32_t style;
};

// The class name has to fit the 32-byte field of KtDialogControlRecord with its end, so at most 31
// characters survive the copy.
const DialogControlRow kDialogControls[] = {
    {{5900, 5950, "Checkbox", "check*box"}, "BUTTON", 0x50010003},
    {{5901, 5951, "Icon", "icon"}, "STATIC", 0x50000003},
    {{5902, 5952, "Black Box", "black*box"}, "STATIC", 0x50000004},
    {{5903, 5953, "Rectangle", "rect*angle"}, "STATIC", 0x50000007},
    {{5904, 5954, "Drop-down Listbox", "drop|drop nosort"}, "COMBOBOX", 0x50A10003},
    {{5905, 5955, "Multiline Editbox", "medit|edit mult*iline"}, "EDIT", 0x50B100C4},
    {{5906, 5956, "Sorted Listbox", "list*box so*rted"}, "LISTBOX", 0x50A10003},
    {{5907, 5957, "Vertical Scrollbar", "scroll*bar|scroll*bar v*ertical"}, "SCROLLBAR", 0x50000001},
    {{5908, 5958, "Horizontal Scrollbar", "scroll*box h*orizontal"}, "SCROLLBAR", 0x50000000},
    {{5909, 5959, "Groupbox", "gr*oupbox"}, "BUTTON", 0x50010007},
    {{5910, 5960, "Pushbutton", "push*button"}, "BUTTON", 0x50030000},
    {{5911, 5961, "Radiobutton", "ra*diobutton"}, "BUTTON", 0x50010009},
    {{5912, 5962, "Default Pushbutton", "def*pushbutton"}, "BUTTON", 0x50030001},
    {{5913, 5963, "Left Checkbox", "check*box l*eft"}, "BUTTON", 0x50010023},
    {{5914, 5964, "Auto 3 State Button", "auto*3state"}, "BUTTON", 0x50010006},
    {{5915, 5965, "Center Editbox", "cedit|edit*text c*enter"}, "EDIT", 0x50810005},
    {{5916, 5966, "Right Editbox", "redit|edit*text r*ight"}, "EDIT", 0x50810006},
    {{5917, 5967, "Left Editbox", "ledit|edit*text|edit*text l*left"}, "EDIT", 0x50810080},
    {{5918, 5968, "Listbox", "list*box|list*box noso*rt"}, "LISTBOX", 0x50A10001},
    {{5919, 5969, "Center Text", "ct*ext|stat*ic c*enter"}, "STATIC", 0x50020001},
    {{5920, 5970, "Right Text", "rt*ext|stat*ic r*right"}, "STATIC", 0x50020002},
    {{5921, 5971, "Left Text", "lt*ext|stat*ic|stat*ic l*eft"}, "STATIC", 0x50020000},
    {{5922, 5972, "Combobox", "combo*box"}, "COMBOBOX", 0x50A10002},
    {{5923, 5973, "Sorted Drop-Down Listbox", "drop*down so*rted"}, "COMBOBOX", 0x50A10103},
    {{5924, 5974, "Gray Box", "gray*box"}, "STATIC", 0x50000008},
    {{5925, 5975, "White Box", "white*box"}, "STATIC", 0x50000009},
    {{5926, 5976, "Bitmap", "dib|bit*map"}, "RIZ32_Picture", 0x50000001},
    {{5927, 5977, "Metafile", "wmf|metafile"}, "RIZ32_Picture", 0x50000002},
    {{5928, 5978, "Symbol", "sym*bol"}, "RIZ32_Picture", 0x50000003},
    {{5929, 5979, "Drawing", "dwg|drawing"}, "RIZ32_Picture", 0x50000004},
    {{5930, 5980, "3D Drawing", "dwg3d"}, "RIZ32_Picture", 0x50000005},
    {{5931, 5981, "Sorted Combobox", "combo*box so*rted"}, "COMBOBOX", 0x50A10102},
    {{5932, 5982, "Etched", "etch*ed"}, "STATIC", 0x50000012},
    {{5933, 5983, "Sunken", "sunk*en"}, "STATIC", 0x50001000},
};

// The folder settings of the filter classes.
constexpr int32_t kPathDrawing = 32;
constexpr int32_t kPathSymbol = 33;
constexpr int32_t kPathMacro = 34;
constexpr int32_t kPathShape = 121;
constexpr int32_t kPathBitmap = 141;
constexpr int32_t kPathProperty = 259;
constexpr int32_t kPathTemplate = 268;
constexpr int32_t kPathSupport = 333;

// The record is copied whole into the row as its data, so its layout is what readers of the filter
// class table receive.
struct FilterClassRow {
    NamedRow row;
    KtFilterClassRecord record;
};

// Different classes may share a record: Drawing and Native both carry {6, 1, kPathDrawing} and
// differ only in name and keyword. A class therefore can't be recognised from its data alone.
const FilterClassRow kFilterClasses[] = {
    {{9500, 9520, "All", "all"}, {0, 0, kPathDrawing}},
    {{9501, 9521, "Macro", "macro"}, {0, 9, kPathMacro}},
    {{9502, 9522, "Drawing", "draw*ing|dwg"}, {6, 1, kPathDrawing}},
    {{9503, 9523, "Native", "native"}, {6, 1, kPathDrawing}},
    {{9504, 9524, "Bitmap", "bit*map|dib"}, {0, 56, kPathBitmap}},
    {{9505, 9525, "Text", "text"}, {1, 8, kPathDrawing}},
    {{9506, 9526, "Symbol Library", "sym*bol"}, {0, 17, kPathSymbol}},
    {{9507, 9527, "Database", "db|database"}, {0, 11, kPathDrawing}},
    {{9508, 9528, "Toolbar", "tool*bar"}, {0, 22, kPathSupport}},
    {{9509, 9529, "Print File", "print*file"}, {0, 23, kPathDrawing}},
    {{9510, 9530, "Estimator File", "estimator*file"}, {0, 11, kPathDrawing}},
    {{9511, 9531, "Inventory File", "mdp"}, {0, 0, kPathDrawing}},
    {{9512, 9532, "Palette File", "pal*ette"}, {0, 33, kPathProperty}},
    {{9513, 9533, "Shape", "shape"}, {0, 37, kPathShape}},
    {{9514, 9534, "Publish", "pub*lish"}, {0, 2, kPathTemplate}},
    {{9515, 9535, "Three Dimensional File", "threed"}, {0, 57, kPathDrawing}},
};

// Only the row texts reach the table itself. The id, description, clip and preview go to the
// wizard maker, so without a maker they are not stored anywhere.
struct WizardRow {
    NamedRow row;
    int id;
    const char* description;
    const char* clip;
    const char* preview;
};

const WizardRow kWizards[] = {
    {{4140, 4180, "Start Drawing Immediately", "sketch"}, 841,
        "Creates a new drawing page based on the default page settings.  To start drawing immediately, click OK.",
        "ms.avi", "WizPrvSketch"},
    {{4141, 4181, "Create Precision Drawing", "precise"}, 842,
        "Creates a new drawing page based on settings you specify, such as scale, page layout, summary "
        "information, and so on.",
        "nd.avi", "WizPrvPrecision"},
};

// Kits have a name but no parse keyword. The sizes divide evenly into cells: 120 / 6 by 60 / 6
// gives 20 by 10 for the first kit, and 5000 / 200 by 2000 / 200 gives 25 by 10 for the metric
// one.
struct GardenKitRow {
    const char* name;
    KtGardenKitRecord record;
};

// 5 m, 2 m and 0.2 m in inches for the metric kit.
const GardenKitRow kGardenKits[] = {
    {"Kit (10x5)", {120.0, 60.0, 6.0}},
    {"Metric Kit (5x2)", {5000.0 / 25.4, 2000.0 / 25.4, 200.0 / 25.4}},
};

// The order is the row order: in a table that starts empty at base 0, row 0 carries command 216
// and row 3 command 148.
constexpr int kDrawMethodCommands[] = {216, 230, 233, 148};
constexpr int kCommandTextKind = 3;

// The entity-type table as the entity layer reads it: the active registry's
// table 27, found on every call so that no registry is held past its end.
class EntityTypeRows : public KtEntityTypeTable {
public:
    // The type code is used directly as the row number, which works only while table 27 has base
    // -1 and was filled from empty in array order. For a line, type 1, the words are {1, 5, 5},
    // giving typeClass 1 and 5 in both other fields.
    bool GetRowData(std::int32_t type, KtEntityTypeRow& row) const override
    {
        KtTables* tables = KtTables::Active();
        KtTbl* table = tables ? tables->GetTablePtr(kTblIdEntityTypes, nullptr) : nullptr;
        int32_t words[3] = {};
        // A short read means the row doesn't hold the three words the builder stored. The function
        // then fails before touching the caller's row.
        if (!table || table->GetRowData(type, words, sizeof words) != sizeof words)
            return false;
        row.typeClass = words[0];
        row.word2 = words[1];
        row.word3 = uint32_t(words[2]);
        return true;
    }
    // Goes from a class back to a row name by trying the types in ascending order. Several types
    // can share a class, and the lowest code wins: KtDbPoly stands for types 4 to 7 and answers
    // with the name of type 4, Polyline.
    std::string ClassRowName(const KtDbClass& cls) const override
    {
        KtTables* tables = KtTables::Active();
        KtTbl* table = tables ? tables->GetTablePtr(kTblIdEntityTypes, nullptr) : nullptr;
        if (!table || !cls.name)
            return {};
        for (int32_t type = kEntityTypeFirst; type <= kEntityTypeLast; ++type) {
            const KtDbClass* rowClass = KtEntityTypeClass(type);
            // Classes are matched by name rather than by address. Types without a class, or whose
            // class isn't registered, give null and are passed over.
            if (rowClass && rowClass->name && std::strcmp(rowClass->name, cls.name) == 0)
                return table->GetRowName(type);
        }
        return {};
    }
    std::string TypeRowName(std::int32_t type) const override
    {
        KtTables* tables = KtTables::Active();
        KtTbl* table = tables ? tables->GetTablePtr(kTblIdEntityTypes, nullptr) : nullptr;
        // An unknown code gives an empty name here, without asking the table for a row it doesn't
        // have.
        if (!table || type < kEntityTypeFirst || type > kEntityTypeLast)
            return {};
        return table->GetRowName(type);
    }
};

// A local static is built on first use, so the makers can be installed even during static
// initialisation of other units. Until then the pointers are null, which the builders test before
// each call.
KtTblRowObjects& Makers()
{
    static KtTblRowObjects makers;
    return makers;
}

// Adds a row named and keyed by row (the name cut to 31 characters); the
// row takes object. 0 when refused (the row and its object are freed).
int Add(KtTbl* table, const NamedRow& named, const void* data, unsigned size, KtTblObject* object = nullptr)
{
    // The object has been handed over even when there is no table. No row exists to take it, so it
    // is deleted here, and callers must not touch it after the call whatever the result.
    if (!table) {
        delete object;
        return 0;
    }
    const std::string name = KtTblCutChars(named.name, kTblNameChars);
    // The row copies size bytes from data, so callers may pass a local variable or a loop's
    // record.
    auto* row = new KtRow(name.c_str(), named.parse, data, size, 0, object);
    // AddRow answers with a row number, and -1 can be a valid one in a table with a negative base.
    // The test is therefore against kidNotInTable and not for a value below zero.
    if (table->AddRow(row) == Hv::kidNotInTable) {
        delete row;
        return 0;
    }
    return 1;
}

} // namespace

// Answers a pointer into the constant array, so the caller doesn't free it. Subtracting -1 shifts
// the code to an index: type -1 reads entry 0 and type 34 entry 35.
const KtEntityTypeRecord* KtEntityTypeRecordOf(int32_t type)
{
    if (type < kEntityTypeFirst || type > kEntityTypeLast)
        return nullptr;
    return &EntityTypeRecords[type - kEntityTypeFirst];
}

// The registry is searched by name on every call, so a class registered later is found without
// rebuilding the table. Property, type 0, has no class name and gives null.
const KtDbClass* KtEntityTypeClass(int32_t type)
{
    const KtEntityTypeRecord* record = KtEntityTypeRecordOf(type);
    if (!record || !record->runtimeClass)
        return nullptr;
    return KtDbClassRegistry::FindByName(record->runtimeClass);
}

// Null also covers a class that is registered but has no create function. On success the caller
// owns the new entity.
std::unique_ptr<KtDbEntity> KtEntityTypeCreate(int32_t type)
{
    const KtDbClass* cls = KtEntityTypeClass(type);
    if (!cls || !cls->create)
        return nullptr;
    return cls->create();
}

int KtTbl_DRAWMETHOD::AddID(int commandId)
{
    // The buffer starts zeroed, so without an application command interface the row is still
    // offered to the table, with an empty name and the command id as its data.
    char text[kTblTextBuffer] = {};
    if (KtAppCommands* app = KtGetAppCommands())
        app->GetCommandString(commandId, kCommandTextKind, text, sizeof text, nullptr, 0);
    const int32_t data = commandId;
    return Add(this, {0, 0, text, nullptr}, &data, sizeof data);
}

int KtTbl_DRAWMETHOD::MapRowToID(int row)
{
    int32_t id = 0;
    // Rows are counted from 0 here, which suits a table with base 0. The range test comes first so
    // that a row outside the table isn't looked up, and the size test rejects a row whose data
    // isn't exactly one id.
    if (row < 0 || row >= GetCount() || GetRowData(row, &id, sizeof id) != sizeof id)
        return 0;
    return id;
}

// Replaces all three makers at once, so a member left null switches that maker off. Rows already
// built keep what they have. The returned set lets a caller put the former makers back.
KtTblRowObjects KtTblSetRowObjects(const KtTblRowObjects& makers)
{
    const KtTblRowObjects before = Makers();
    Makers() = makers;
    return before;
}

// Needs an empty table with base -1, so that the first row added, type -1, gets row number -1 and
// every later row number equals its type code.
int CAD_TblInitEntityTypes(KtTbl* table)
{
    for (int32_t type = kEntityTypeFirst; type <= kEntityTypeLast; ++type) {
        const KtEntityTypeRecord& record = EntityTypeRecords[type - kEntityTypeFirst];
        // The third word would hold the run-time class, which the registry
        // finds by name here; it repeats the flags word, as the entity-type
        // flag query of the entity layer reads it there.
        const int32_t data[3] = {record.entityClass, record.flags, record.flags};
        if (!Add(table, kEntityTypeNames[type - kEntityTypeFirst], data, sizeof data))
            return 0;
    }
    // The adapter is static because the entity layer is given its address. It is installed only
    // once all rows are in; a refused row returns earlier and leaves the previous setting alone.
    static const EntityTypeRows rows;
    KtSetEntityTypeTable(&rows);
    return 1;
}

int CAD_TblInitMarkers(KtTbl* table)
{
    for (int type = 0; type < int(sizeof kMarkerNames / sizeof kMarkerNames[0]); ++type) {
        // The geometry is made before the row and passes to Add at once, which takes care of it on
        // refusal too. Without a maker the row is added with no object.
        KtTblObject* geometry = Makers().markerGeometry ? Makers().markerGeometry(type, 0) : nullptr;
        if (!Add(table, kMarkerNames[type], nullptr, 0, geometry))
            return 0;
    }
    return 1;
}

int CAD_TblInitDialogControls(KtTbl* table)
{
    for (const DialogControlRow& control : kDialogControls) {
        // Zeroing the whole record first matters because all its bytes go into the row: it clears
        // the last field and keeps the class name terminated, as the copy below writes at most 31
        // characters.
        KtDialogControlRecord record = {};
        std::strncpy(record.windowClass, control.windowClass, sizeof record.windowClass - 1);
        record.style = control.style;
        if (!Add(table, control.row, &record, sizeof record))
            return 0;
    }
    return 1;
}

int CAD_TblInitFilterClasses(KtTbl* table)
{
    for (const FilterClassRow& fileClass : kFilterClasses)
        if (!Add(table, fileClass.row, &fileClass.record, sizeof fileClass.record))
            return 0;
    return 1;
}

int CAD_TblInitFilterTypes(KtTbl* table)
{
    KtApp* app = KtGetApp();
    size_t count = 0;
    const KtFilterRow* rows = KtFilterRows(&count);
    for (size_t k = 0; k < count; ++k) {
        const int id = rows[k].id;
        // Without an application object the filter is made directly, and import and export both
        // count as allowed. A null filter still gets its row, so the rows keep the order of
        // KtFilterRows.
        KtFilterObject* filter = app ? app->GetFilterObject(id) : KtApp::MakeFilterObject(id);
        const uint32_t classes = filter ? filter->GetFileClasses() : 0;
        const uint32_t allowed = app ? app->GetFilterFlags(id, classes) : kFilterCanImport | kFilterCanExport;
        if (filter) {
            // Starts from what the filter already reports and only adds bits. Import and export
            // each need the filter's own support and the application's permission: a filter that
            // supports both but is allowed only import gains just the import bit. Read-only comes
            // from the application alone.
            uint32_t capabilities = filter->GetCapabilities();
            if (filter->SupportImport() && (allowed & kFilterCanImport))
                capabilities |= kFilterCanImport;
            if (filter->SupportExport() && (allowed & kFilterCanExport))
                capabilities |= kFilterCanExport;
            if (allowed & kFilterReadOnly)
                capabilities |= kFilterReadOnly;
            filter->SetCapabilities(capabilities);
        }
        const NamedRow named = {9540u + unsigned(id), 9620u + unsigned(id), rows[k].name, rows[k].keywords};
        if (!Add(table, named, nullptr, 0, filter))
            return 0;
    }
    return 1;
}

int CAD_TblInitTextures(KtTbl* table)
{
    // A table that already has rows is left as it is, so a second call adds no second Default row.
    // The test comes before the maker runs, so no texture is made that nobody would take.
    if (!table || table->GetCount() > 0)
        return 1;
    KtTblObject* texture = Makers().texture ? Makers().texture() : nullptr;
    Add(table, {0, 0, "Default", ""}, nullptr, 0, texture);
    return 1;
}

int CAD_TblInitWizards(KtTbl* table)
{
    for (const WizardRow& wizard : kWizards) {
        KtTblObject* object = Makers().wizard
            ? Makers().wizard(wizard.id, wizard.description, wizard.clip, wizard.preview)
            : nullptr;
        if (!Add(table, wizard.row, nullptr, 0, object))
            return 0;
    }
    KtApp* app = KtGetApp();
    // The application's hook runs after the built-in rows are in, so it sees them, and any rows it
    // appends follow them. Its answer becomes the result; without an application the built-in rows
    // count as success.
    return app ? app->WizardInitialize(table) : 1;
}

int CAD_TblInitDrawMethods(KtTbl* table)
{
    // AddID exists only in the derived class, so the table must really be a KtTbl_DRAWMETHOD. Any
    // other table, or null, gives 0 with no row added.
    auto* methods = dynamic_cast<KtTbl_DRAWMETHOD*>(table);
    if (!methods)
        return 0;
    for (int command : kDrawMethodCommands)
        if (!methods->AddID(command))
            return 0;
    return 1;
}

int CAD_TblInitGardenKits(KtTbl* table)
{
    unsigned nameId = 19675;
    // Each kit's record of three doubles becomes the row's data, already in inches, so readers
    // need no conversion for the metric kit: its width is stored as 5000 / 25.4, about 196.85.
    for (const GardenKitRow& kit : kGardenKits)
        if (!Add(table, {nameId++, 0, kit.name, nullptr}, &kit.record, sizeof kit.record))
            return 0;
    return 1;
}
