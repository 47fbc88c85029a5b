#pragma once
// The coded option lists whose rows carry more than a name: entity types
// (27), marker types (28), dialog controls (34), filter classes (60), filter
// types (61), the texture (82), wizard (100), draw-method (102) and garden
// kit (130) tables, with their builders for the start-up order. Rows that
// own an object of a later kind (marker geometry, texture, wizard) get it
// from the row-object makers below; until those are installed the rows
// carry no object.
#include <cstdint>
#include <memory>

#include "core/tables/KtTbl.h"

class KtDbEntity;
class KtTblObject;
struct KtDbClass;

// One entity type: its entity class (a row of table 44, or kEntityNoClass),
// its flags word (bit 0 is what the entity-type flag query reports) and the
// name of the entity class that represents it (null: none).
struct KtEntityTypeRecord {
    int32_t entityClass;
    int32_t flags;
    const char* runtimeClass;
};
inline constexpr int32_t kEntityNoClass = int32_t(0x80000000u);
inline constexpr int32_t kEntityTypeFirst = -1;
inline constexpr int32_t kEntityTypeLast = 34;

// The record of an entity type code, or null outside -1 to 34.
const KtEntityTypeRecord* KtEntityTypeRecordOf(int32_t type);
// The registered entity class of a type code; null when the type has none or
// its class is not in this build.
const KtDbClass* KtEntityTypeClass(int32_t type);
// A new entity of the type's class; null as for KtEntityTypeClass.
std::unique_ptr<KtDbEntity> KtEntityTypeCreate(int32_t type);

// A dialog control row's record (40 bytes).
struct KtDialogControlRecord {
    char windowClass[32];
    uint32_t style;
    uint32_t zero;
};

// A filter class row's record.
struct KtFilterClassRecord {
    int32_t classFlags;
    int32_t filterType;    // the filter-type row the class offers first
    int32_t folderSetting; // the path setting that holds the class's folder
};

// A garden kit row's record, in inches.
struct KtGardenKitRecord {
    double width;
    double depth;
    double cellSize;
};

// The draw-method table (102): rows named by command texts, carrying the id.
class KtTbl_DRAWMETHOD : public KtTbl {
public:
    // Adds a row named by the command's text (at most 31 characters) with the
    // command id as its data; non-zero when added.
    int AddID(int commandId);
    // The command id the row carries; 0 for a row without one.
    int MapRowToID(int row) override;
};

// The makers of the objects that rows of these tables own.
struct KtTblRowObjects {
    KtTblObject* (*markerGeometry)(int type, uint32_t flags) = nullptr;
    KtTblObject* (*texture)() = nullptr;
    KtTblObject* (*wizard)(int id, const char* description, const char* clip, const char* preview) = nullptr;
};
// Installs the makers and answers the ones before.
KtTblRowObjects KtTblSetRowObjects(const KtTblRowObjects& makers);

// The builders; 1 on success, 0 at the first refused row.
int CAD_TblInitEntityTypes(KtTbl* table);
int CAD_TblInitMarkers(KtTbl* table);
int CAD_TblInitDialogControls(KtTbl* table);
int CAD_TblInitFilterClasses(KtTbl* table);
int CAD_TblInitFilterTypes(KtTbl* table);
// Always 1.
int CAD_TblInitTextures(KtTbl* table);
// The application's wizard hook's answer.
int CAD_TblInitWizards(KtTbl* table);
int CAD_TblInitDrawMethods(KtTbl* table);
int CAD_TblInitGardenKits(KtTbl* table);
