/*
 * Reads catalogue data about landscape objects from the object database and deletes an object's
 * rows there. Both SubcategoryData forms hand ReadSubcategoryData a function that turns an object
 * id into an array position, and that method does the reading for both. DeleteObjectID asks the
 * user before it calls RemoveObjectRows, which asks nothing itself. The app pointer supplies the
 * window, the object index and cached names; where it is null, the methods fall back to the
 * database or return nothing.
 */
#include "core/landscape/LvDbObject.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "base/hv/HvData.h"
#include "base/lexifile/Lexifile.h"
#include "core/landscape/LvObjects.h"
#include "core/symbols/LvLibrarian.h"
#include "platform/PfMessage.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace {

// The tables that hold rows of one catalogue object, in the order they are
// emptied: the object's own row comes after those that refer to it.
constexpr const char* kObjectTables[] = {
    "Delete From Prices Where ObjectID = @ObjectID",  "Delete From Lighting Where ObjectID = @ObjectID",
    "Delete From Pictures Where ObjectID = @ObjectID", "Delete From Render Where ObjectID = @ObjectID",
    "Delete From Symbols Where ObjectID = @ObjectID",  "Delete From Objects Where ObjectID = @ObjectID",
    "Delete From FavoritesDetail Where ObjectID = @ObjectID",
};

bool ServerConnection()
{
    return CRegistry().GetConnectionType() == CSqlConnection::kServer;
}

std::string ObjectSource(LvApp* app)
{
    // A server connection takes its source from the registry settings, and app is not touched.
    // Otherwise app must not be null, since its database file name is the source.
    if (ServerConnection())
        return CRegistry().GetObjectServer();
    return app->DatabaseFilename(LvApp::kObjectDb).Text();
}

// The text of id with its one "%s" replaced by value; value is never read
// as a format.
std::string WithText(unsigned id, const std::string& value)
{
    std::string text = Kt_LoadString(nullptr, id);
    // A text without "%s" comes back unchanged. A "%s" inside value is not replaced in turn,
    // because the search runs only once.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace

// The base class needs its source before m_app is set, which is why free functions taking app work
// it out. The same setting decides both the source and the connection type, so the two agree.
LvDbObject::LvDbObject(LvApp* app)
    : HvDbObject(ObjectSource(app), ServerConnection() ? CSqlConnection::kServer : CSqlConnection::kFile), m_app(app)
{
}

LvDbObject::LvDbObject(LvApp* app, const std::string& source, int connectionType)
    : HvDbObject(source, connectionType), m_app(app)
{
}

LvDbObject::~LvDbObject() = default;

std::string LvDbObject::CommonName(int objectId)
{
    // Without an app the name is read through this object's own Name.
    return m_app ? m_app->CommonName(objectId) : Name(objectId, Hv::kCommonName);
}

PfWindow* LvDbObject::GetFrame()
{
    return m_app ? m_app->GetFrame() : nullptr;
}

// The row for the group holds a list of subcategories, and the objects of each are appended in
// that order. Nothing removes duplicates between subcategories. objectIds is emptied first, so it
// is also empty when the group has no row or there is no object index.
int LvDbObject::PolyTypes(LvApp::eGroup group, HvIntArray& objectIds)
{
    objectIds.RemoveAll();
    std::unique_ptr<HvQuery> q(CreateQuery("Select SubcategoryIDList from PolyType where PolyID = @PolyID",
                                           {{"@PolyID", static_cast<int>(group)}}, GetFrame()));
    if (!q->Read())
        return 0;
    HvIntArray subcategories;
    HvParse::List(q->GetString(0).c_str(), subcategories, 0);
    LvObjects* index = m_app ? m_app->Objects() : nullptr;
    if (!index)
        return 0;
    HvIntArray objects;
    for (int subcategory : subcategories) {
        index->SubcategoryObjects(subcategory, objects);
        objectIds.Append(objects);
    }
    return objectIds.GetSize();
}

// Here an object's id is its position in the arrays. With count 100, object 40 fills entry 40, and
// object 100 is left out.
int LvDbObject::SubcategoryData(LvLibrarian* librarian, int count, HvIntArray& libraries, HvIntArray& categories,
                                HvIntArray& subcategories)
{
    if (count < 0)
        count = 0;
    return ReadSubcategoryData(librarian, count, [count](int id) { return id >= 0 && id < count ? id : -1; },
                               libraries, categories, subcategories);
}

// Entry i of the results belongs to ids[i]. The ids must be in ascending order because they are
// found by binary search; of equal ids only the first gets data.
int LvDbObject::SubcategoryData(LvLibrarian* librarian, const HvIntArray& ids, HvIntArray& libraries,
                                HvIntArray& categories, HvIntArray& subcategories)
{
    const int* first = ids.GetData();
    const int* last = first + ids.GetSize();
    return ReadSubcategoryData(
        librarian, ids.GetSize(),
        [first, last](int id) {
            // lower_bound gives the first id not below the wanted one, so equality must still be
            // tested. In 3, 7, 9 the id 7 gives position 1, while 8 lands on 9 and gives -1.
            const int* at = std::lower_bound(first, last, id);
            return at != last && *at == id ? static_cast<int>(at - first) : -1;
        },
        libraries, categories, subcategories);
}

// Joins objects to subcategories in memory. The result is the number of entries, whether or not
// they were filled, and 0 when a query fails.
int LvDbObject::ReadSubcategoryData(LvLibrarian* librarian, int count, const std::function<int(int)>& slot,
                                    HvIntArray& libraries, HvIntArray& categories, HvIntArray& subcategories)
{
    // The arrays get their full size and -1 throughout before anything can fail, so callers can
    // index them even after a result of 0.
    libraries.Set(count, -1);
    categories.Set(count, -1);
    subcategories.Set(count, -1);
    // Spans both queries, so that the objects and the subcategories are read from the same state
    // of the database.
    CSqlReadTransaction read(Connection());

    HvIntArray objectSubcategory(count, -1);
    {
        std::unique_ptr<HvQuery> q(CreateQuery("Select ObjectID,SubcategoryID from Objects", GetFrame()));
        if (!q->IsValid())
            return 0;
        while (q->Read()) {
            const int id = q->GetInteger(0, -1);
            const int subcategory = q->GetInteger(1, -1);
            // An id outside the arrays has no entry to take its data.
            const int entry = id == -1 ? -1 : slot(id);
            if (subcategory == -1 || entry < 0)
                continue;
            objectSubcategory[entry] = subcategory;
        }
    }

    std::unique_ptr<HvQuery> q(CreateQuery("Select SubcategoryID,CategoryID,PlannerSLB from Subcategories", GetFrame()));
    if (!q->IsValid())
        return 0;
    // The subcategories first, then one pass over the objects: a scan of
    // every object per subcategory row would make a catalogue with one very
    // large id take minutes. A later row of the same subcategory wins, as it
    // would spread over the objects last.
    struct Owner {
        int category;
        int library;
    };
    std::unordered_map<int, Owner> owners;
    while (q->Read()) {
        const int subcategory = q->GetInteger(0, -1);
        const int category = q->GetInteger(1, -1);
        // Objects of a subcategory without a category find no owner below and keep -1 in all three
        // arrays, the subcategory included.
        if (subcategory == -1 || category == -1)
            continue;
        const std::string file = q->GetString(2) + ".SLB";
        // Without a librarian the library is -1, but the category and subcategory are still filled
        // in.
        const int library = librarian ? librarian->FindLibrary(file.c_str(), LvLibrarian::eWithoutPhantoms) : -1;
        owners[subcategory] = Owner{category, library};
    }
    for (int i = 0; i < count; ++i) {
        const auto owner = objectSubcategory[i] == -1 ? owners.end() : owners.find(objectSubcategory[i]);
        if (owner == owners.end())
            continue;
        libraries[i] = owner->second.library;
        categories[i] = owner->second.category;
        subcategories[i] = objectSubcategory[i];
    }
    return libraries.GetSize();
}

// Any answer but Yes leaves the database alone and returns false. True means that the rows were
// removed, since a failing statement throws past the return.
bool LvDbObject::DeleteObjectID(int objectId)
{
    PfMessageRequest ask;
    ask.text = WithText(kIdsAreYouSureYouWantToDelete10542, Name(objectId, Hv::kCommonName));
    ask.kind = PfMessageKind::Question;
    ask.buttons = PfMessageButtons::YesNo;
    ask.parent = GetFrame();
    if (PfMessageBox(ask) != PfMessageAnswer::Yes)
        return false;
    RemoveObjectRows(objectId);
    return true;
}

void LvDbObject::RemoveObjectRows(int objectId)
{
    // One transaction: an object is never left with some of its rows, and a
    // failed statement, thrown to the caller, undoes those before it.
    CSqlTransaction transaction(Connection());
    CSqlCommand command(Connection());
    for (const char* statement : kObjectTables) {
        command.SetStatement(statement);
        // The parameter is given again for each statement, after SetStatement and before the
        // statement is run.
        command.AddParameter("@ObjectID", objectId);
        command.ExecuteNonQuery();
    }
    transaction.Commit();
}

// The height is returned as the text stored in the table, not as a number. An unknown object gives
// an empty string.
std::string LvDbObject::GetMaximumHeight(int objectId)
{
    std::unique_ptr<HvQuery> q(CreateQuery("Select MaximumHeight from Objects where ObjectID = @ObjectID",
                                           {{"@ObjectID", objectId}}, GetFrame()));
    return q->Read() ? q->GetString(0) : std::string();
}
