#pragma once
// The drawing variables record: every setting a drawing carries besides its
// tables and entities, one flat record per drawing. Its fields, the variable
// catalogue (ids 1 to 340 with their names, type codes and links) and the
// table-given defaults are generated from resources/kt2/variables.txt.
//
// Texts are UTF-8. A text field of size N (the size the catalogue and the
// Size members answer, terminator included) keeps at most N - 1 characters,
// whatever their length in bytes, and never a split character.
#include <cstdint>
#include <string>

#include "core/render/KtViewTypes.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoint.h"

class KtLoad;
class KtSaveContext;
class KtTblDrawing;
class KtVar;

inline constexpr int kVarCount = 340;
inline constexpr int32_t kVarNoTable = int32_t(0x80000000u);
// Zero's level that clears every catalogued field.
inline constexpr int kVarZeroAll = 32767;
// SetToDefaults flag: keep the sheet fields as cleared.
inline constexpr unsigned kVarKeepSheet = 0x1;
// The default sheet of a new drawing from the printer's page (or the paper
// named), installed by the printing layer: it sets the sheet and page
// fields and answers 1, or 0 when it took the fallback sheet. Without it a
// new drawing gets the 17 x 11 inch landscape sheet.
using KtVarSheetDefaultsCall = int (*)(KtTblDrawing& drawing, const char* paperName);
// Installs the call and returns the one installed before.
KtVarSheetDefaultsCall KtVarSetSheetDefaultsCall(KtVarSheetDefaultsCall call);
// The escape a variables stream may hold in place of an id: a 16-bit count
// of bytes to skip follows.
inline constexpr uint32_t kVarSkipEscape = 0x80000000u;
// Texts in drawing files are written in this code page.
inline constexpr int kVarFileCodePage = 1252;

// Storage kinds (bits 0 to 7 of a type code).
enum KtVarKind : int {
    kVarKindInt = 1,
    kVarKindUInt = 2,
    kVarKindDouble = 3,
    kVarKindText = 4,
    kVarKindPoint = 5,
    kVarKindBox = 6,
    kVarKindRect = 7,
    kVarKindPair = 9,
};

// The ids the record's own code names.
enum KtVarId : int {
    kVarPenStyle = 3,
    kVarHatchStyle = 4,
    kVarFillColor = 5,
    kVarSnapMode = 8,
    kVarWallWidth = 77,
    kVarTextFont = 96,
    kVarDBVisibleFont = 189,
    kVarFillGradient = 318,
};

// A text field: N counts bytes as the file and the catalogue know them; the
// buffer holds N - 1 characters of up to four UTF-8 bytes each.
template <unsigned N>
struct KtVarText {
    static constexpr unsigned kSize = N;
    static constexpr unsigned kChars = N - 1;
    char text[4 * (N - 1) + 1] = {};
};

// value cut to N - 1 characters; a null value gives the empty text.
void KtVarSetText(char* buffer, unsigned bytes, unsigned chars, const char* value);
template <unsigned N>
void KtVarSetText(KtVarText<N>& field, const char* value)
{
    KtVarSetText(field.text, sizeof field.text, N - 1, value);
}

// One entry of the variable catalogue.
struct KtVarEntry {
    uint32_t code;  // storage kind (bits 0-7) and value class (bits 16-31)
    int32_t since;  // record version the variable appeared in
    int32_t id;     // 1 to 340
    const char* name;
    void* (*field)(KtVar&); // the field, or null for a name without storage
    uint32_t length; // text size; 1 for a scaled length; an integer's display offset
    int32_t linked;  // the table whose row an integer names in files, or kVarNoTable

    int Kind() const { return int(code & 0xFF); }
    bool HasStorage() const { return field != nullptr; }
    bool IsLinked() const { return linked != kVarNoTable && linked != 0; }
};

class KtVar {
public:
    // Every field zero.
    KtVar() = default;
    KtVar(const KtVar&) = default;
    KtVar& operator=(const KtVar&) = default;

    // The catalogue in id order (position p holds id p + 1).
    static const KtVarEntry* Catalog();
    // The entry of id, or null outside 1 to 340.
    static const KtVarEntry* Entry(int id);
    // The entry whose name equals name ignoring case (the first in id
    // order), or null.
    static const KtVarEntry* EntryByName(const char* name);

    // The field of id in this record, or null for an id without storage.
    void* FieldAddress(int id);
    const void* FieldAddress(int id) const;

    // Clears every catalogued field whose since value is not above level.
    void Zero(int level);
    // The values of a new drawing (flags: kVarKeepSheet; paperName: a row
    // name or keyword of the paper-size table, or null).
    void SetToDefaults(KtTblDrawing& drawing, unsigned flags, const char* paperName);

    // The variables stream. The drawing gives the linked tables their rows.
    void Save_CAD3D(KtSaveContext& save, KtTblDrawing* drawing) const;
    void Load_CAD3D(KtLoad& load, KtTblDrawing* drawing);

    // Access by id (see KtDwg::GetVariable and the others).
    bool GetVariable(int id, void* buffer, unsigned size) const;
    bool SetVariable(int id, const void* value);
    bool GetVariableInfo(int position, int& id, unsigned long& code, void** field, unsigned& length);
    static bool GetVariableInfo(const char* name, int& id, unsigned long& code, unsigned& length);
    // Multiplies every stored double and point of length 1 by factor.
    void ScaleData(double factor);

#include "core/tables/KtVarFields.inc"
};

// Applies the defaults the field table gives for the kind of program: by
// measurement system, for 3D programs and for the planner.
void KtVarApplyTableDefaults(KtVar& v, bool us, bool threeD, bool planner);
