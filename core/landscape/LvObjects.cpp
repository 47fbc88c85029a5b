/*
 * Keeps an index of the object catalogue in memory, so that names, categories, zones and symbol
 * positions are answered without a database query. Names and ids lie in two parallel arrays sorted
 * by name, and a record per id points into them by its name position, so inserting or removing an
 * entry must also shift the positions in the records. Update builds everything from the catalogue
 * and returns early while the index is current; AddObjectID, DeleteObjectID and RemoveObjectID
 * then patch it in place. LookupObjectID goes from a name to an id, asking the index first and the
 * catalogue on a miss.
 */
#include "core/landscape/LvObjects.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "base/hv/Hv.h"
#include "base/lexifile/Lexifile.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "platform/PfLocale.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "util/sql/CSql.h"

namespace {

// A symbol name holds at most this many characters, so a longer catalogue
// name reaches a symbol cut to it.
constexpr size_t kSymbolNameCharacters = 31;

// Equal without regard to case in the same sense as the name list's search,
// so that accented names that differ in case are one name there too.
bool SameNoCase(std::string_view a, std::string_view b)
{
    return PfTextCodec::CompareNoCase(a, b) == 0;
}

// The fields of a record are narrower than the catalogue's numbers: a value
// that does not fit reads as none rather than as some other id.
int16_t Narrow16(int value)
{
    return value >= -1 && value <= INT16_MAX ? static_cast<int16_t>(value) : int16_t(-1);
}

// The same rule for the 8-bit fields: 127 is kept, while 128 and -2 both read as -1.
int8_t Narrow8(int value)
{
    return value >= -1 && value <= INT8_MAX ? static_cast<int8_t>(value) : int8_t(-1);
}

// Null and a text of blanks both give an empty string. Blanks inside the name stay.
std::string Trimmed(const char* name)
{
    std::string_view text(name ? name : "");
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Names stored at their ids, for ids from 0 to limit; other ids are skipped.
void StoreByID(const PfArray<int>& ids, const PfArray<std::string>& names, int highest, int limit, HvStringArray& out)
{
    out.RemoveAll();
    // The result has one slot per id, so its size is the highest id plus one, held within the
    // limit: highest -1 gives no slots, and highest 500 with limit 127 gives 128.
    const int size = std::clamp(highest, -1, limit) + 1;
    out.SetSize(size);
    for (int i = 0; i < ids.GetSize() && i < names.GetSize(); ++i)
        if (ids[i] >= 0 && ids[i] < size)
            out[ids[i]] = names[i];
}

} // namespace

LvObjects::LvObjects(LvApp* app) : m_app(app) {}

LvObjects::~LvObjects() = default;

LvDbObject* LvObjects::Database() const
{
    return m_app ? m_app->ObjectDatabase() : nullptr;
}

void LvObjects::ReportRefusedID(int id)
{
    char text[512];
    CAD_MsgFormat(text, sizeof text, Kt2_Module(), kKt2IdsObjectIDTooLarge, id, kLargestObjectID);
    CAD_MsgDispatchText(kMsgWarning | CADMSG_BOX, text);
}

int LvObjects::MaximumObjectID() const
{
    return m_ids.Maximum();
}

// False when there is no database, in which case the index stays as it was. A call on a current
// index costs one query for the catalogue's largest id, so it can precede any use that needs fresh
// data.
bool LvObjects::Update()
{
    LvDbObject* db = Database();
    if (!db)
        return false;
    if (!m_ids.IsEmpty() && !m_dirty) {
        // A catalogue whose largest id is one the index leaves out is as new
        // as at the last build while that id stays its largest.
        const int catalogueMaximum = db->MaximumObjectID();
        // Growth is recognised by the largest id alone. With 500 as the index's largest, a new
        // object 501 causes a rebuild, while a catalogue whose largest has dropped to 480 does
        // not; other changes need m_dirty.
        if (m_maximumID >= catalogueMaximum || catalogueMaximum == m_catalogueMaximum)
            return true;
        m_ids.RemoveAll();
    }
    PfWaitCursor wait;
    // Read before the names: an object added after the names are fetched then shows up as a larger
    // maximum at the next call. Read afterwards, it would be recorded here and the object missed.
    m_catalogueMaximum = db->MaximumObjectID();

    HvStringArray names;
    HvIntArray ids;
    db->ObjectNamesAndIDs(names, ids, Hv::kCommonName);
    m_names.RemoveAll();
    m_ids.RemoveAll();
    int refused = -1;
    for (int i = 0; i < ids.GetSize() && i < names.GetSize(); ++i) {
        // Record 0 is never an object and a negative number is no id.
        if (ids[i] <= 0)
            continue;
        if (ids[i] > kLargestObjectID) {
            refused = std::max(refused, ids[i]);
            continue;
        }
        m_ids.Add(ids[i]);
        m_names.Add(std::move(names[i]));
    }
    // The message names the largest refused id and appears once in the life of this object, not at
    // each rebuild.
    if (refused != -1 && !m_refusedReported) {
        m_refusedReported = true;
        ReportRefusedID(refused);
    }
    // Sorting carries the ids along with their names, so entry k of both arrays still belongs to
    // one object. Name positions are valid from here on.
    m_names.Sort(m_ids);
    m_maximumID = m_ids.IsEmpty() ? -1 : m_ids.Maximum();

    // One record per object row, whatever its id: the ids in ascending
    // order, and the catalogue's data of each at its entry.
    HvIntArray byId = m_ids;
    std::sort(byId.begin(), byId.end());
    // An id can be listed under more than one name. Sorting has put equal ids side by side, as
    // unique requires: 7, 3, 7 becomes 3, 7.
    byId.SetSize(static_cast<int>(std::unique(byId.begin(), byId.end()) - byId.begin()));
    const int n = byId.GetSize();
    HvIntArray libraries, categories, subcategories;
    db->SubcategoryData(m_app ? m_app->Librarian() : nullptr, byId, libraries, categories, subcategories);
    HvFlagsArray zones;
    db->ClimateZones(byId, zones);

    // The catalogue's answers are matched to the ids by position, so a list of another length
    // can't be assigned and counts as -1 for each object. Zones fall back to all zones in the same
    // case.
    auto at = [n](const PfArray<int>& list, int k) { return list.GetSize() == n ? list[k] : -1; };
    // This also discards the symbol positions set by SetSymbol and SetIndex, which have to be set
    // again after a rebuild.
    ClearRecords();
    m_records.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const uint32_t z = zones.GetSize() == n ? zones[k] : kAllZones;
        m_records[byId[k]] = LvObject(z, -1, Narrow16(at(subcategories, k)), Narrow8(at(categories, k)),
                                      Narrow8(at(libraries, k)));
    }
    // Moved last, because the queries and the loop above still read byId. Its ascending order is
    // what Record relies on for its binary search.
    m_recordIds = std::move(byId);
    // A later entry of the same id wins, as the name list is read.
    for (int k = 0; k < m_ids.GetSize(); ++k)
        m_records[m_ids[k]].m_namePosition = Narrow16(k);

    PfArray<int> groupIds;
    PfArray<std::string> groupNames;
    int highest = db->Categories(groupIds, groupNames);
    StoreByID(groupIds, groupNames, highest, INT8_MAX, m_categoryNames);
    groupIds.RemoveAll();
    groupNames.RemoveAll();
    db->Subcategories(groupIds, groupNames);
    // A later row of the same id wins, as in the categories.
    m_subcategoryNames.clear();
    for (int i = 0; i < groupIds.GetSize() && i < groupNames.GetSize(); ++i)
        if (groupIds[i] >= 0)
            m_subcategoryNames[groupIds[i]] = groupNames[i];

    m_dirty = false;
    // LookupObjectID compares this count to learn whether its call of Update really rebuilt the
    // index.
    ++m_builds;
    return true;
}

// An unknown id is answered with one shared blank record instead of a new one, so queries don't
// grow the map. That record has all zones, so an object nothing is known about passes a zone
// filter.
const LvObject& LvObjects::RecordOf(int id) const
{
    static const LvObject kNone(kAllZones, -1, -1, -1, -1);
    const auto found = m_records.find(id);
    return found == m_records.end() ? kNone : found->second;
}

// Makes the record when there is none and keeps m_recordIds ascending: id 5 goes between 3 and 7.
// Null for an id out of range.
LvObject* LvObjects::Record(int id)
{
    if (!InRange(id))
        return nullptr;
    const auto [at, made] = m_records.try_emplace(id, kAllZones, int16_t(-1), int16_t(-1), int8_t(-1), int8_t(-1));
    if (made)
        m_recordIds.InsertAt(static_cast<int>(std::lower_bound(m_recordIds.begin(), m_recordIds.end(), id) -
                                              m_recordIds.begin()),
                             id);
    return &at->second;
}

void LvObjects::ClearRecords()
{
    m_records.clear();
    m_recordIds.RemoveAll();
}

// An object counts when its name position, category and subcategory are all set. One the catalogue
// has not assigned to a subcategory is therefore left out, like one that ForgetObject has cleared.
bool LvObjects::IsIndexed(int id) const
{
    if (!InRange(id))
        return false;
    const LvObject& r = RecordOf(id);
    return r.m_namePosition != -1 && r.m_category != -1 && r.m_subcategory != -1;
}

bool LvObjects::IsValid(int id, bool checkDatabase)
{
    if (!IsIndexed(id))
        return false;
    if (!checkDatabase)
        return true;
    LvDbObject* db = Database();
    return db && db->IsValid(id);
}

// Adds one catalogue object without a rebuild. The id must already be valid in the catalogue, from
// which its name, zones and categories are read; the library is the caller's.
bool LvObjects::AddObjectID(int id, int library)
{
    if (id > kLargestObjectID) {
        ReportRefusedID(id);
        return false;
    }
    LvDbObject* db = Database();
    if (id <= 0 || !db || !db->IsValid(id))
        return false;
    std::string name = db->Name(id, Hv::kCommonName);
    int position = m_names.Search(name.c_str());
    // A name already listed takes the new entry at its own position, which keeps equal names
    // adjacent, as Duplicates needs. Otherwise the entry goes before the first name that collates
    // after it, or to the end.
    if (position < 0) {
        const PfLocale& locale = PfLocale::User();
        position = m_names.GetSize();
        for (int k = 0; k < m_names.GetSize(); ++k) {
            if (locale.CollateNoCase(name, m_names[k]) < 0) {
                position = k;
                break;
            }
        }
    }

    const std::string zoneText = db->ClimateZones(id);
    // An empty zone text means no restriction, not that the object grows nowhere.
    const uint32_t zones = zoneText.empty() ? kAllZones : HvDbObject::ClimateZonesToFlag(zoneText);
    CSubCategoryData data;
    if (!db->SubCategoryData(id, &data))
        data = CSubCategoryData();

    // Records at or behind the insertion point move up by one: adding Elm to Ash, Oak gives it
    // position 1 and moves Oak from 1 to 2. The object's own record is left out because it is
    // written afresh below.
    for (auto& [other, r] : m_records)
        if (other != id && r.m_namePosition >= position)
            r.m_namePosition = Narrow16(r.m_namePosition + 1);
    m_names.InsertAt(position, name);
    m_ids.InsertAt(position, id);
    m_maximumID = m_ids.Maximum();
    *Record(id) = LvObject(zones, Narrow16(position), Narrow16(data.m_subcategoryID), Narrow8(data.m_categoryID),
                           Narrow8(library));
    return true;
}

bool LvObjects::DeleteObjectID(int id, bool alsoDatabase)
{
    if (!InRange(id))
        return false;
    // The catalogue asks the user first: an object kept there stays in the index.
    if (alsoDatabase) {
        LvDbObject* db = Database();
        if (!db || !db->DeleteObjectID(id))
            return false;
    }
    // The record alone is cleared; the entry in the sorted lists stays, so the name positions of
    // other objects need no change.
    ForgetObject(id);
    return true;
}

bool LvObjects::RemoveObjectID(int id)
{
    LvDbObject* db = Database();
    if (!db || id < 0)
        return false;
    try {
        // The database goes first: if it throws, the answer is false and the index has not been
        // touched.
        db->RemoveObjectRows(id);
    } catch (const CSqlException&) {
        return false;
    }
    if (InRange(id))
        ForgetObject(id);
    // Its name goes from the sorted lists too, so that no lookup by name
    // answers an object the catalogue no longer holds.
    for (int k = m_ids.GetSize() - 1; k >= 0; --k) {
        if (m_ids[k] != id)
            continue;
        // Both lists lose entry k together, and the positions behind it drop by one, so 5 becomes
        // 4 when entry 4 goes. The walk runs from the end because the id may be listed more than
        // once, and a removal then doesn't shift entries still to be visited.
        m_ids.RemoveAt(k);
        m_names.RemoveAt(k);
        for (auto& entry : m_records)
            if (entry.second.m_namePosition > k)
                entry.second.m_namePosition = Narrow16(entry.second.m_namePosition - 1);
    }
    m_maximumID = m_ids.IsEmpty() ? -1 : m_ids.Maximum();
    return true;
}

// Clears exactly the fields IsIndexed tests, so the object drops out of the queries built on it.
// Zones, library and symbol position remain in the record, and the id remains in m_recordIds.
void LvObjects::ForgetObject(int id)
{
    const auto found = m_records.find(id);
    if (found == m_records.end())
        return;
    LvObject& r = found->second;
    r.m_namePosition = -1;
    r.m_category = -1;
    r.m_subcategory = -1;
}

LvObjects::eCategory LvObjects::Category(int id) const
{
    return InRange(id) ? static_cast<eCategory>(RecordOf(id).m_category) : kNoCategory;
}

int LvObjects::Subcategory(int id) const
{
    return InRange(id) ? RecordOf(id).m_subcategory : -1;
}

int LvObjects::Library(int id) const
{
    return InRange(id) ? RecordOf(id).m_library : -1;
}

int LvObjects::Index(int id) const
{
    return InRange(id) ? RecordOf(id).m_symbolPosition : -1;
}

unsigned LvObjects::Zones(int id) const
{
    return InRange(id) ? RecordOf(id).m_zones : kAllZones;
}

bool LvObjects::IsPlant(int id) const
{
    switch (Category(id)) {
    case kTree:
    case kShrub:
    case kFlower:
    case kUser: return true;
    default: return false;
    }
}

std::string LvObjects::CommonName(int id) const
{
    if (!IsIndexed(id))
        return {};
    const int position = RecordOf(id).m_namePosition;
    // IsIndexed has ruled out position -1, so just the upper end is checked here.
    return position < m_names.GetSize() ? m_names[position] : std::string();
}

// Filtered out means sharing no zone with the mask: zones 0110 against mask 1000 is out, against
// 0100 it is in. A mask of 0 filters out every id in range, while an id out of range is not
// filtered.
bool LvObjects::IsFilteredOut(int id, unsigned zoneMask) const
{
    return InRange(id) && (RecordOf(id).m_zones & zoneMask) == 0;
}

std::string LvObjects::CategoryName(int categoryId) const
{
    return categoryId >= 0 && categoryId < m_categoryNames.GetSize() ? m_categoryNames[categoryId] : std::string();
}

// -1, the value of an object without a subcategory, gets the resource text for undefined; any
// other id without a name gives an empty string.
std::string LvObjects::SubcategoryName(int subcategoryId) const
{
    if (subcategoryId == -1)
        return Kt_LoadString(nullptr, kIdsUndefined10359);
    const auto found = m_subcategoryNames.find(subcategoryId);
    return found == m_subcategoryNames.end() ? std::string() : found->second;
}

void LvObjects::SetSymbol(int id, int library, int position)
{
    LvObject* r = Record(id);
    if (!r)
        return;
    r->m_library = Narrow8(library);
    r->m_symbolPosition = Narrow16(position);
}

void LvObjects::SetIndex(int /*library*/, const HvIntArray& ids)
{
    // Update has to come first, because a rebuild after the loop would wipe the positions. An id's
    // place in the list is its symbol position, so an id that is skipped still uses up its number.
    if (!Update())
        return;
    for (int i = 0; i < ids.GetSize(); ++i)
        if (IsIndexed(ids[i]))
            m_records[ids[i]].m_symbolPosition = Narrow16(i);
}

// The ids come out ascending, in the order of m_recordIds, not by name.
int LvObjects::SubcategoryObjects(int subcategoryId, HvIntArray& out) const
{
    out.RemoveAll();
    for (int id : m_recordIds)
        if (IsIndexed(id) && RecordOf(id).m_subcategory == subcategoryId)
            out.Add(id);
    return out.GetSize();
}

int LvObjects::LibraryObjects(int library, HvIntArray& out) const
{
    out.RemoveAll();
    for (int id : m_recordIds)
        if (IsIndexed(id) && RecordOf(id).m_library == library)
            out.Add(id);
    return out.GetSize();
}

// The order is that of the names, not of the numbers.
int LvObjects::SortedObjectIDs(HvIntArray& out) const
{
    out.RemoveAll();
    for (int id : m_ids)
        if (id > 0 && id <= m_maximumID)
            out.Add(id);
    return out.GetSize();
}

// Equal names are neighbours in the sorted list, so the run is found by walking both ways from the
// position. The entry itself is included, so a result of 1 means the name is unique: in Ash, Oak,
// oak, Pine position 2 gives the two oaks.
int LvObjects::Duplicates(int position, HvIntArray& out) const
{
    out.RemoveAll();
    if (position < 0 || position >= m_names.GetSize())
        return 0;
    const std::string& name = m_names[position];
    int low = position;
    while (low > 0 && SameNoCase(m_names[low - 1], name))
        --low;
    int high = position;
    while (high + 1 < m_names.GetSize() && SameNoCase(m_names[high + 1], name))
        ++high;
    for (int k = low; k <= high; ++k)
        out.Add(m_ids[k]);
    return out.GetSize();
}

// Pairs each entry with its right neighbour, so three objects of one name give two pairs, first
// with second and second with third.
int LvObjects::Duplicates(HvIntArray& first, HvIntArray& second, bool sameLibraryOnly) const
{
    first.RemoveAll();
    second.RemoveAll();
    for (int i = 0; i + 1 < m_ids.GetSize(); ++i) {
        const int a = m_ids[i];
        const int b = m_ids[i + 1];
        if (!IsIndexed(a) || !SameNoCase(m_names[i], m_names[i + 1]))
            continue;
        if (sameLibraryOnly && Library(a) != Library(b))
            continue;
        first.Add(a);
        second.Add(b);
    }
    return first.GetSize();
}

// Tries the index, then the catalogue, then names cut to a symbol's length; -1 when none of them
// gives an answer.
int LvObjects::LookupObjectID(const char* text, int library)
{
    // Names are looked up while symbols are drawn: a name the index holds is
    // answered from memory, and only a miss asks the catalogue whether it
    // has gained objects since the index was built.
    if ((m_ids.IsEmpty() || m_dirty) && !Update())
        return -1;
    const std::string name = Trimmed(text);
    int position = m_names.Search(name.c_str());
    if (position < 0) {
        const int builds = m_builds;
        if (!Update())
            return -1;
        // Searching again makes sense only if Update rebuilt the lists; otherwise the miss would
        // repeat.
        if (builds != m_builds)
            position = m_names.Search(name.c_str());
    }
    if (position >= 0) {
        HvIntArray duplicates;
        // A unique name is answered even when its library differs from the one asked for. Among
        // several, library -1 takes the smallest id, and a library that holds none of them falls
        // through to the catalogue.
        if (Duplicates(position, duplicates) == 1)
            return duplicates[0];
        if (library == -1)
            return duplicates.Minimum();
        for (int id : duplicates)
            if (Library(id) == library)
                return id;
    }
    if (LvDbObject* db = Database()) {
        // Only an id the index could hold: the others are refused everywhere.
        const int id = db->ObjectID(name, Hv::kCommonName);
        if (id > 0 && id <= kLargestObjectID)
            return id;
    }
    // A shorter name can't have been cut, so comparing it with the heads of long names is
    // pointless. The count is in characters, not bytes, so accented names are measured correctly.
    if (PfTextCodec::CodePointCount(name) < kSymbolNameCharacters)
        return -1;
    HvIntArray cut;
    for (int k = 0; k < m_names.GetSize(); ++k) {
        const std::string& entry = m_names[k];
        if (PfTextCodec::CodePointCount(entry) < kSymbolNameCharacters)
            continue;
        // The 31 characters are converted to a byte length first, so the cut doesn't fall inside a
        // multi-byte character.
        const std::string_view head(entry.data(), PfTextCodec::CharsToBytes(entry, kSymbolNameCharacters));
        if (SameNoCase(head, name))
            cut.Add(m_ids[k]);
    }
    // A single match is taken whatever its library. Several names with the same first 31
    // characters can be told apart just by the library, and without one the answer is -1.
    if (cut.GetSize() == 1)
        return cut[0];
    if (cut.GetSize() > 1 && library != -1) {
        for (int id : cut)
            if (Library(id) == library)
                return id;
    }
    return -1;
}
