/*
 * Turns the entities of a drawing into greenhouse rows in a database: one greenhouse for the whole
 * drawing and one for each view in its scene table. Save opens the transaction, SaveAll makes the
 * picture and walks the main list, and Add decides which item rows an entity yields. Object facts
 * and prices are kept in memory, so repeated plants do not query the catalogue again. The other
 * methods find, list and delete greenhouses by name and by how they were generated. Database
 * errors are shown to the user at the outer methods, while the inner ones let them pass so that a
 * transaction can be abandoned.
 */
#include "core/landscape/LvGreenhouse.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "base/lexifile/Lexifile.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/KtImageExport.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblScene.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Entities lying inside a view's box or crossing it; the region is the box.
constexpr int kRegionInsideOrCrossing = 0x21;
constexpr int kRegionIsBox = 1;

// "%s (%s)": a view Front of the drawing Backyard gives "Front (Backyard)".
std::string ViewGreenhouseName(const char* view, const std::string& drawing)
{
    return std::string(view ? view : "") + " (" + drawing + ")";
}

// A stored project time read as text; 0 for none or a text that is no number.
int ParseTime(const std::string& text)
{
    // from_chars does not skip blanks, so they are removed first. Text behind the number is
    // ignored: " 90 min" gives 90, while "abc" or a number too large for an int gives 0.
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end != s.data() ? value : 0;
}

} // namespace

LvGreenhouse::LvGreenhouse(LvApp* app, LvDwg* drawing) : m_app(app), m_drawing(drawing) {}

LvGreenhouse::~LvGreenhouse() = default;

// Constructs the object and turns an exception on the way into a message naming the database file.
// The caller owns the result and has to check it for null.
LvGreenhouse* LvGreenhouse::Create(LvApp* app, LvDwg* drawing)
{
    try {
        return new LvGreenhouse(app, drawing);
    } catch (const std::exception&) {
        const std::string file = app ? app->DatabaseFilename(LvApp::kGreenhouseDb).Text() : std::string();
        CAD_MsgDispatch(kMsgErrorBox, kIdsUnableToLoadTheDatabase, file.c_str());
        return nullptr;
    }
}

std::string LvGreenhouse::DrawingName() const
{
    return m_drawing ? m_drawing->Name().Text() : std::string();
}

std::string LvGreenhouse::DrawingPath() const
{
    return m_drawing ? m_drawing->PathName() : std::string();
}

// When several greenhouses share the name and kind, the one with the lowest ID supplies the time.
// No row, a null column and a database error all give 0.
int LvGreenhouse::AccumulatedTime(const char* name, GeneratedBy by)
{
    try {
        CSqlCommand cmd("Select ProjectTime"
                        "  from Greenhouses"
                        " where Name = @Name"
                        "   and GeneratedBy = @GeneratedBy"
                        " order by GreenhouseID",
                        GreenhouseConnection());
        cmd.AddParameter("@Name", std::string(name ? name : ""));
        cmd.AddParameter("@GeneratedBy", static_cast<int>(by));
        CSqlDataReader r = cmd.ExecuteQuery();
        if (!r.Read() || r.IsDBNull(0))
            return 0;
        return ParseTime(r.GetString(0));
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return 0;
    }
}

// Wraps the base operation, which reports failure by throwing, in a true or false result with a
// message.
bool LvGreenhouse::DeleteGreenhouse(int greenhouseId)
{
    try {
        deleteGreenhouse(greenhouseId);
        return true;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}

// Gives the lowest ID among the matching greenhouses, or -1. The condition is SQL text appended as
// it stands, so values belong in parameters; sourcePath must be given exactly when the condition
// mentions @SourcePath.
int LvGreenhouse::FirstID(const char* condition, const char* name, GeneratedBy by, const std::string* sourcePath)
{
    try {
        CSqlCommand cmd(std::string("Select GreenhouseID"
                                    "  from Greenhouses"
                                    " where Name = @Name"
                                    "   and GeneratedBy = @GeneratedBy") +
                            condition + " order by GreenhouseID",
                        GreenhouseConnection());
        cmd.AddParameter("@Name", std::string(name ? name : ""));
        cmd.AddParameter("@GeneratedBy", static_cast<int>(by));
        if (sourcePath)
            cmd.AddParameter("@SourcePath", *sourcePath);
        CSqlDataReader r = cmd.ExecuteQuery();
        return r.Read() && !r.IsDBNull(0) ? r.GetInt32(0) : -1;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return -1;
    }
}

// Without a path, a greenhouse of this name matches whichever drawing file it came from.
int LvGreenhouse::ExistingID(const char* name, GeneratedBy by)
{
    return FirstID("", name, by, nullptr);
}

// Prefers the greenhouse saved from this very path and falls back only to one stored without a
// path. If "Backyard" was saved from another folder, that row is not returned.
int LvGreenhouse::ExistingID(const char* name, GeneratedBy by, const std::string& sourcePath)
{
    const int id = FirstID(" and SourcePath = @SourcePath", name, by, &sourcePath);
    return id != -1 ? id : FirstID(" and SourcePath is null", name, by, nullptr);
}

bool LvGreenhouse::IsExisting(const char* name, GeneratedBy by)
{
    return ExistingID(name, by) != -1;
}

int LvGreenhouse::Assemblies(HvIntArray& ids, HvStringArray& names)
{
    ids.RemoveAll();
    names.RemoveAll();
    try {
        CSqlCommand cmd("Select GreenhouseID, Name"
                        "  from Greenhouses"
                        " where GeneratedBy = @GeneratedBy"
                        " order by Name",
                        GreenhouseConnection());
        cmd.AddParameter("@GeneratedBy", static_cast<int>(kAssembly));
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            // A row without an ID is left out of both lists, while one without a name gets an
            // empty name. That keeps ids[i] and names[i] together, which AddLinkedAssembly relies
            // on.
            if (r.IsDBNull(0))
                continue;
            ids.Add(r.GetInt32(0));
            names.Add(r.IsDBNull(1) ? std::string() : r.GetString(1));
        }
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
    }
    return ids.GetCount();
}

// Decides whether an entity takes part in a save: entities on masked layers and on the planner's
// internal layers do not. The flag is handed on to the layer test, which then decides about
// annotation.
bool LvGreenhouse::Walked(KtDbEntity* entity, bool ignoreAnnotation) const
{
    if (!entity || !m_drawing)
        return false;
    if (auto* layers = dynamic_cast<KtTbl_LAYER*>(m_drawing->GetLayerPtr()); layers && layers->IsLayerMasked(entity->Layer()))
        return false;
    return !m_drawing->Layers()->IsLayerInternal(entity->Layer(), ignoreAnnotation);
}

int LvGreenhouse::Save()
{
    if (!m_drawing)
        return -1;
    try {
        // The drawing's greenhouse, its views' and all their items go in
        // together: a failure on the way leaves the old ones as they were.
        CSqlTransaction tx(GreenhouseConnection());
        const int id = SaveAll();
        // The ID is handed out only after the commit has succeeded; an exception before that ends
        // in -1.
        tx.Commit();
        return id;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return -1;
    }
}

// Expects a drawing and an open transaction, both provided by Save, and lets database exceptions
// through to it.
int LvGreenhouse::SaveAll()
{
    // A JPEG picture of the drawing by the picture export's settings, in a
    // private temporary file removed once the greenhouse and its views hold
    // it; without one the greenhouse is saved without a picture.
    std::string picture = ImageExportTempFile(".jpg");
    if (!picture.empty() && !SaveDrawingAs(m_drawing, KtBitmap::kSaveAsJpeg, picture.c_str(), false)) {
        // A failed export may have left a partial file. Emptying the path afterwards tells the
        // rest of the save that there is no picture.
        std::error_code ec;
        std::filesystem::remove(picture, ec);
        picture.clear();
    }
    // A destructor does the removal so that it also happens when a database call throws. It refers
    // to picture, which must therefore be declared before it, and it uses the error-code form of
    // remove so that it does not throw itself.
    struct RemovedAtEnd {
        const std::string& path;
        ~RemovedAtEnd()
        {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove(path, ec);
        }
    } removed{picture};
    // Passed by address to createGreenhouse, so the views below get whatever value it holds after
    // that call.
    int projectTime = m_drawing->AccumulatedTime();
    const std::string name = DrawingName();
    const int id = createGreenhouse(name.c_str(), picture.c_str(), kVozuruz, &projectTime, DrawingPath());

    KtDbList* list = m_drawing->GetListMain();
    const bool ignore = KtIni::GetBoolean(kIgnoreAnnotationEntities) != 0;
    // The count uses the same test as the progress steps below, so the bar ends exactly at its
    // total.
    int count = 0;
    if (list)
        for (KtDbEntity* entity : *list)
            if (Walked(entity, false))
                ++count;
    PfUi& ui = PfGetUi();
    ui.BeginProgress(nullptr, Kt_LoadString(nullptr, kIdsUpdatingTheGreenhouse), count);
    int done = 0;
    // Entities of the main list are already in drawing coordinates, so they are added without an
    // offset.
    const AcGeVector3d zero;
    if (list)
        for (KtDbEntity* entity : *list) {
            if (!Walked(entity, false))
                continue;
            ui.StepProgress(++done);
            // The annotation setting is applied only after the step has been counted. If 10
            // entities are counted and the setting drops 3 of them, the bar still makes 10 steps
            // while Add is called 7 times.
            if (!Walked(entity, ignore))
                continue;
            Add(id, entity, zero);
        }
    ui.EndProgress();

    if (KtTbl* scenes = m_drawing->GetScenePtr()) {
        auto* sceneTable = dynamic_cast<KtTbl_SCENE*>(scenes);
        int first = 0;
        unsigned rows = 0;
        scenes->GetRange(&first, &rows);
        // If the scene table is not of the expected class, the loop does not start and no views
        // are saved.
        for (unsigned i = 0; sceneTable && i < rows; ++i) {
            const int row = first + int(i);
            KtGeBox2d box;
            sceneTable->GetRowRect(row, box);
            const std::string view = scenes->GetRowName(row);
            // Calls the form without a transaction of its own, because the views belong to the one
            // that Save has opened. All views share the drawing's picture and project time.
            SaveViewRows(picture, projectTime, view.c_str(), box);
        }
    }
    return id;
}

// Saves a single view in its own transaction, for use outside Save. The picture file belongs to
// the caller and is not removed here.
int LvGreenhouse::SaveView(const HvFile& picture, int projectTime, const char* viewName, const KtGeBox2d& box)
{
    try {
        CSqlTransaction tx(GreenhouseConnection());
        const int id = SaveViewRows(picture.Text(), projectTime, viewName, box);
        tx.Commit();
        return id;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return -1;
    }
}

// Writes one view's greenhouse and the items within its box. The caller provides the transaction
// and handles exceptions.
int LvGreenhouse::SaveViewRows(const std::string& picture, int projectTime, const char* viewName, const KtGeBox2d& box)
{
    const std::string name = ViewGreenhouseName(viewName, DrawingName());
    const int id = createGreenhouse(name.c_str(), picture.c_str(), kVozuruzView, &projectTime, DrawingPath());
    KtDbList* list = m_drawing ? m_drawing->GetListMain() : nullptr;
    // The greenhouse row has already been created, so a drawing without a list still gives a valid
    // ID, with no items.
    if (!list)
        return id;
    const bool ignore = KtIni::GetBoolean(kIgnoreAnnotationEntities) != 0;
    const AcGeVector3d zero;
    const KtGePoly none;
    int done = 0;
    for (KtDbEntity* entity : *list) {
        if (!Walked(entity, false))
            continue;
        PfGetUi().StepProgress(++done);
        if (!Walked(entity, ignore))
            continue;
        // An entity that only crosses the box counts whole, so one lying across the border of two
        // views appears in both greenhouses.
        if (CAD_EntityInRegion2D(entity, kRegionIsBox, box, none, kRegionInsideOrCrossing, nullptr))
            Add(id, entity, zero);
    }
    return id;
}

// Fetches what the catalogue knows about an object on first use and keeps it. Without a catalogue,
// empty facts are kept as well and are not asked for again by this object.
const LvGreenhouse::ObjectFacts& LvGreenhouse::Facts(int objectId)
{
    auto it = m_facts.find(objectId);
    if (it != m_facts.end())
        return it->second;
    ObjectFacts facts;
    if (LvDbObject* objects = m_app ? m_app->ObjectDatabase() : nullptr) {
        facts.commonName = objects->CommonName(objectId);
        facts.zones = objects->ClimateZones(objectId);
        facts.defaultSize = objects->DefaultPlantSize(objectId);
    }
    return m_facts.emplace(objectId, std::move(facts)).first->second;
}

int LvGreenhouse::PriceID(int objectId, const std::string& size)
{
    // The size is part of the key because one plant can have a different price for each size. A
    // result of -1 is remembered too.
    const auto key = std::make_pair(objectId, size);
    auto it = m_prices.find(key);
    if (it != m_prices.end())
        return it->second;
    LvDbObject* objects = m_app ? m_app->ObjectDatabase() : nullptr;
    const int id = objects ? objects->PriceID(objectId, size) : -1;
    m_prices.emplace(key, id);
    return id;
}

// Sorts an entity into one of three cases: an insert gives one item at its position, a plant group
// gives one for each insert in it, and a landscape poly gives one with its measures. Other
// entities add nothing of their own.
void LvGreenhouse::Add(int greenhouseId, KtDbEntity* entity, const AcGeVector3d& offset)
{
    if (!entity || !m_drawing)
        return;
    LvFields& fields = *m_drawing->Fields();
    // Objects marked as already existing are left out of the greenhouse. An entity without the
    // field counts as not marked.
    if (fields.IsValue(entity, LvFields::kExistingObject, true, false))
        return;
    KtDbInsert* groupInsert = nullptr;
    if (entity->Type() == KtDbGroup::kType) {
        auto* group = static_cast<KtDbGroup*>(entity);
        // A group counts as plants only if it is a cluster or a symbol fill, and the insert found
        // here stands for it. The existing-object mark on that insert excludes the group just as a
        // mark on the group itself does.
        groupInsert = m_drawing->IsGroupCluster(group);
        if (!groupInsert)
            groupInsert = m_drawing->IsGroupSymbolFill(group);
        if (groupInsert && fields.IsValue(groupInsert, LvFields::kExistingObject, true, false))
            return;
    }
    std::string assembly;
    // A linked assembly comes on top of the entity's own item, so the method goes on afterwards.
    // Even an entity that yields no item of its own can bring in an assembly.
    if (fields.Value(entity, LvFields::kAssembly, &assembly) && !assembly.empty())
        AddLinkedAssembly(greenhouseId, assembly.c_str(), entity, offset);

    const LvLayers& layers = *m_drawing->Layers();
    if (entity->Type() == KtDbInsert::kType) {
        auto* insert = static_cast<KtDbInsert*>(entity);
        const int objectId = insert->ObjectID();
        // An insert that is not linked to the catalogue has nothing to be priced by and gives no
        // item.
        if (objectId == -1)
            return;
        std::string size;
        // The size set on the plant comes first, then the catalogue's default. It has to be
        // settled before the price is looked up, since the price depends on it.
        if (!fields.Value(entity, LvFields::kPlantSize, &size) || size.empty())
            size = Facts(objectId).defaultSize;
        const int priceId = PriceID(objectId, size);
        const KtGePoint3d at = insert->position();
        add(greenhouseId, objectId, size, priceId, layers.Name(entity), at.x + offset.x, at.y + offset.y, 0, 0);
        return;
    }
    if (entity->Type() == KtDbGroup::kType) {
        // Ordinary groups, and plant groups whose insert has no catalogue object, are passed over.
        if (!groupInsert || groupInsert->ObjectID() == -1)
            return;
        auto* group = static_cast<KtDbGroup*>(entity);
        std::string groupSize;
        fields.Value(entity, LvFields::kPlantSize, &groupSize);
        const std::string layer = layers.Name(entity);
        // Every insert in the group becomes its own item, so a cluster of five plants gives five.
        // They all take the layer of the group rather than their own.
        for (KtDbEntity* member : *group->GetEntList()) {
            if (member->Type() != KtDbInsert::kType)
                continue;
            auto* insert = static_cast<KtDbInsert*>(member);
            const int objectId = insert->ObjectID();
            // A size set on the group applies to all its members, and only without one does each
            // member's catalogue default count. A size stored on a member itself is not read.
            const std::string size = !groupSize.empty() ? groupSize : Facts(objectId).defaultSize;
            const int priceId = PriceID(objectId, size);
            const KtGePoint3d at = insert->position();
            add(greenhouseId, objectId, size, priceId, layer, at.x, at.y, 0, 0);
        }
        return;
    }
    LvPoly poly(entity);
    if (!poly.IsValid())
        return;
    const int objectId = poly.ObjectID();
    const LvApp::eGroup group = poly.Group();
    // A poly without a catalogue object is still recorded as long as it belongs to a landscape
    // group.
    if (objectId == -1 && group == LvApp::kGroupNone)
        return;
    const bool wall = group == LvApp::kRetainingWall;
    // A retaining wall is measured by its face instead of its ground area. Its depth is not read
    // either, so its volume comes out as 0.
    const double area = wall ? double(poly.FaceArea()) : double(poly.Area());
    double depth = 0;
    std::string depthText;
    if (!wall && fields.Value(entity, LvFields::kDepth, &depthText) && !depthText.empty()) {
        double parsed = 0;
        // A depth that does not parse, or is no finite number, counts as none.
        if (CAD_ParNumber(kTypeLength, 0, 0, depthText.c_str(), &parsed) && std::isfinite(parsed))
            depth = parsed;
    }
    // Both stay empty for a poly that has no catalogue object to take them from.
    std::string type, zone;
    if (objectId != -1) {
        type = Facts(objectId).commonName;
        zone = Facts(objectId).zones;
    }
    // The volume is area times depth: an area of 20 with a depth of 0.5 gives 10, and without a
    // depth it is 0.
    add(greenhouseId, objectId, layers.Name(entity), poly.PriceID(), poly.Perimeter(), area, area * depth, type, zone);
}

// Copies the items of a stored assembly into the given greenhouse. A name that matches no assembly
// adds nothing.
void LvGreenhouse::AddLinkedAssembly(int greenhouseId, const char* assemblyName, KtDbEntity*, const AcGeVector3d&)
{
    HvIntArray ids;
    HvStringArray names;
    Assemblies(ids, names);
    // The position in the names list is also the position of the ID in ids.
    const int at = names.Find(assemblyName ? assemblyName : "", false);
    if (at < 0)
        return;
    // The assembly becomes the store's current greenhouse, whose items are
    // copied with the positions they were stored with.
    SetCurrentID(ids[at]);
    LvPartArray items;
    // All items are read into the array before the first one is added. Each add names its target
    // greenhouse, so the change of the current ID does not redirect them.
    GreenhouseData(items);
    for (const CHvGreenhouseData& item : items)
        add(greenhouseId, item);
}

void LvGreenhouse::Delete(GeneratedBy by)
{
    try {
        // The selection both returns an ID and fills in the name. The ID only shows whether
        // something was chosen, with -1 ending the method quietly, and the deletion goes by name
        // and kind.
        std::string name;
        if (select(nullptr, by, Kt_LoadString(nullptr, kIdsDeleteAnImageEditorGreenhouse), &name) == -1)
            return;
        deleteGreenhouse(name, by);
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
    }
}
