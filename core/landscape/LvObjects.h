#pragma once
// The landscape programs' in-memory index of the catalogue's objects: for
// every object id its zones, category, subcategory, symbol library and symbol
// position, and the common names sorted with their ids, so that the planner
// and the symbol editor answer their frequent questions without a database
// round trip.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/hv/HvArray.h"
#include "platform/PfArray.h"

class LvApp;
class LvDbObject;

// One catalogue object in the index, copied by value.
struct LvObject {
    LvObject() = default;
    LvObject(uint32_t zones, int16_t namePosition, int16_t subcategory, int8_t category, int8_t library)
        : m_zones(zones), m_namePosition(namePosition), m_subcategory(subcategory), m_category(category),
          m_library(library)
    {
    }

    uint32_t m_zones = 0;         // bit n: grows in climate zone n
    int16_t m_namePosition = -1;  // entry in the sorted name list
    int16_t m_symbolPosition = -1; // within its symbol library
    int16_t m_subcategory = -1;
    int8_t m_category = -1;
    int8_t m_library = -1;        // the librarian's numbering
};
static_assert(sizeof(LvObject) == 12);

using LvObjectArray = PfArray<LvObject>;

class LvObjects {
public:
    // The catalogue's CategoryID values.
    enum eCategory : int {
        kNoCategory = -1,
        kTree = 1,
        kShrub = 2,
        kFlower = 3,
        kGroundcover = 4,
        kPaver = 5,
        kMiscellaneous = 6,
        kUser = 7,
        kLighting = 8,
        kIrrigation = 9,
        kDrainage = 10,
    };

    // The largest object id the index takes: an object of a larger id is
    // left out and the user is told. The index holds a record per object
    // row, so its time and memory follow the rows, whatever their ids.
    static constexpr int kLargestObjectID = (1 << 24) - 1;
    // Set for every zone: the zones of an object that is not indexed.
    static constexpr uint32_t kAllZones = 2046;

    explicit LvObjects(LvApp* app);
    ~LvObjects();
    LvObjects(const LvObjects&) = delete;
    LvObjects& operator=(const LvObjects&) = delete;

    void SetDirty() { m_dirty = true; }
    bool Update();
    int MaximumObjectID() const;
    // The number of records the index holds: one per object row (and per
    // id given a symbol), whatever the ids.
    int RecordCount() const { return static_cast<int>(m_records.size()); }

    bool ValidateObjectID(int id) const { return id > 0 && id <= m_maximumID; }
    bool IsValid(int id, bool checkDatabase);
    bool AddObjectID(int id, int library);
    bool DeleteObjectID(int id, bool alsoDatabase);
    // Takes back an object the program made itself: its rows in the
    // catalogue and its index entry, without a question. False, with the
    // object kept in both, when the catalogue could not delete it.
    bool RemoveObjectID(int id);

    eCategory Category(int id) const;
    int Subcategory(int id) const;
    int Library(int id) const;
    int Index(int id) const;
    unsigned Zones(int id) const;
    bool IsPlant(int id) const;
    bool IsTree(int id) const { return Category(id) == kTree; }
    bool IsShrub(int id) const { return Category(id) == kShrub; }
    bool IsFlower(int id) const { return Category(id) == kFlower; }
    bool IsGroundcover(int id) const { return Category(id) == kGroundcover; }
    bool IsPaver(int id) const { return Category(id) == kPaver; }
    bool IsMisc(int id) const { return Category(id) == kMiscellaneous; }
    bool IsUser(int id) const { return Category(id) == kUser; }
    bool IsLighting(int id) const { return Category(id) == kLighting; }
    bool IsIrrigation(int id) const { return Category(id) == kIrrigation; }
    bool IsDrainage(int id) const { return Category(id) == kDrainage; }
    std::string CommonName(int id) const;
    bool IsFilteredOut(int id, unsigned zoneMask) const;
    std::string CategoryName(int categoryId) const;
    std::string SubcategoryName(int subcategoryId) const;

    void SetSymbol(int id, int library, int position);
    void SetIndex(int library, const HvIntArray& ids);

    int SubcategoryObjects(int subcategoryId, HvIntArray& out) const;
    int LibraryObjects(int library, HvIntArray& out) const;
    int SortedObjectIDs(HvIntArray& out) const;
    int Duplicates(int position, HvIntArray& out) const;
    int Duplicates(HvIntArray& first, HvIntArray& second, bool sameLibraryOnly) const;
    int LookupObjectID(const char* name, int library);

private:
    bool InRange(int id) const { return id > 0 && id <= m_maximumID; }
    // The record of an id in range: the object's own, or for an id the
    // catalogue does not hold the empty one (every zone, every field -1).
    const LvObject& RecordOf(int id) const;
    // The record of id made when there is none; null for an id out of range.
    LvObject* Record(int id);
    void ClearRecords();
    bool IsIndexed(int id) const;
    LvDbObject* Database() const;
    // The index entry of id emptied (id in range).
    void ForgetObject(int id);
    // Tells that an id past kLargestObjectID is left out.
    static void ReportRefusedID(int id);

    // The records by object id, and their ids in ascending order.
    std::unordered_map<int, LvObject> m_records;
    HvIntArray m_recordIds;
    HvIntArray m_ids;             // sorted with m_names by name
    HvStringArray m_names;
    HvStringArray m_categoryNames;    // by CategoryID
    // By SubcategoryID, every one the catalogue holds: a name is asked for
    // by its id (the save dialog's categories), not through a record, so an
    // id too wide for a record still has its name.
    std::unordered_map<int, std::string> m_subcategoryNames;
    LvApp* m_app;                 // borrowed
    int m_maximumID = -1;
    int m_catalogueMaximum = -1;  // the catalogue's largest id at the last build
    int m_builds = 0;             // counts the builds, to tell whether one happened
    bool m_dirty = false;
    bool m_refusedReported = false;
};
