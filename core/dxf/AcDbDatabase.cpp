/*
 * Keeps a drawing's objects in one growing vector and its header variables in a separate list of
 * named group code pairs. Objects enter through addObject, which gives each an id, its place in
 * the vector counted from one, and a handle no other object has; getObject turns the id back into
 * a pointer. The constructor makes the symbol tables and the root dictionary first, because the
 * default records, dictionaries and layouts are filed in them. Header values stay text: typed
 * getters parse them at each call and fall back to a default, and setters format them again.
 */
#include "core/dxf/AcDbDatabase.h"

#include "core/dxf/DxfValues.h"
#include "core/dxf/DxfWriter.h"

#include "platform/PfTextCodec.h"

#include <algorithm>
#include <cmath>

namespace {
const AcRxClass kLayerTable("AcDbLayerTable", "LAYER");
const AcRxClass kLinetypeTable("AcDbLinetypeTable", "LTYPE");
const AcRxClass kStyleTable("AcDbTextStyleTable", "STYLE");
const AcRxClass kBlockTable("AcDbBlockTable", "BLOCK_RECORD");
const AcRxClass kVportTable("AcDbViewportTable", "VPORT");
const AcRxClass kViewTable("AcDbViewTable", "VIEW");
const AcRxClass kUcsTable("AcDbUCSTable", "UCS");
const AcRxClass kAppidTable("AcDbRegAppTable", "APPID");
const AcRxClass kDimstyleTable("AcDbDimStyleTable", "DIMSTYLE");
// headerPairs returns a reference, so an unknown name needs an empty list that outlives the call.
const std::vector<DxfPair> kNoPairs;

std::string Upper(std::string_view s) { return PfTextCodec::MakeUpper(s); }
} // namespace

// The order of creation fixes the ids: VPORT gets 1, BLOCK_RECORD 9 and the root dictionary 10.
// Moving a line changes the ids of the tables after it.
AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing)
{
    m_vports = makeTable(&kVportTable, "VPORT", &AcDbViewportTableRecord::kClass);
    m_linetypes = makeTable(&kLinetypeTable, "LTYPE", &AcDbLinetypeTableRecord::kClass);
    m_layers = makeTable(&kLayerTable, "LAYER", &AcDbLayerTableRecord::kClass);
    m_styles = makeTable(&kStyleTable, "STYLE", &AcDbTextStyleTableRecord::kClass);
    m_views = makeTable(&kViewTable, "VIEW", &AcDbViewTableRecord::kClass);
    m_ucs = makeTable(&kUcsTable, "UCS", &AcDbUCSTableRecord::kClass);
    m_appids = makeTable(&kAppidTable, "APPID", &AcDbRegAppTableRecord::kClass);
    m_dimstyles = makeTable(&kDimstyleTable, "DIMSTYLE", &AcDbDimStyleTableRecord::kClass);
    m_blocks = makeTable(&kBlockTable, "BLOCK_RECORD", &AcDbBlockTableRecord::kClass);
    m_rootDict = static_cast<AcDbDictionary*>(getObject(addObject(std::make_unique<AcDbDictionary>(), AcDbObjectId())));
    if (buildDefaultDrawing)
        buildDefaults();
}

AcDbDatabase::~AcDbDatabase() = default;

// The database keeps ownership and the caller gets a plain pointer. It stays valid as m_objects
// grows, because the vector moves its unique_ptrs and not the objects they point to.
AcDbSymbolTable* AcDbDatabase::makeTable(const AcRxClass* cls, const char* name, const AcRxClass* recordClass)
{
    std::unique_ptr<AcDbSymbolTable> t(new AcDbSymbolTable(cls, name, recordClass));
    return static_cast<AcDbSymbolTable*>(getObject(addObject(std::move(t), AcDbObjectId())));
}

// Adds what is missing and leaves the rest alone, so records, dictionaries and layouts already
// present are kept.
void AcDbDatabase::buildDefaults()
{
    auto addRecord = [](AcDbSymbolTable* table, std::unique_ptr<AcDbSymbolTableRecord> r, const char* name) {
        r->m_name = name;
        if (!table->has(name))
            table->add(std::move(r));
    };
    for (const char* lt : {"ByBlock", "ByLayer", "Continuous"}) {
        if (!m_linetypes->has(lt)) {
            auto r = std::make_unique<AcDbLinetypeTableRecord>();
            if (std::string_view(lt) == "Continuous")
                r->setComments("Solid line");
            addRecord(m_linetypes, std::move(r), std::string_view(lt) == "ByBlock"      ? "BYBLOCK"
                                                 : std::string_view(lt) == "ByLayer" ? "BYLAYER"
                                                                                     : "CONTINUOUS");
        }
    }
    addRecord(m_layers, std::make_unique<AcDbLayerTableRecord>(), "0");
    addRecord(m_styles, std::make_unique<AcDbTextStyleTableRecord>(), "STANDARD");
    addRecord(m_appids, std::make_unique<AcDbRegAppTableRecord>(), "ACAD");
    addRecord(m_dimstyles, std::make_unique<AcDbDimStyleTableRecord>(), "Standard");
    addRecord(m_vports, std::make_unique<AcDbViewportTableRecord>(), ACDB_ACTIVE_VIEWPORT);
    addRecord(m_blocks, std::make_unique<AcDbBlockTableRecord>(), ACDB_MODEL_SPACE);
    addRecord(m_blocks, std::make_unique<AcDbBlockTableRecord>(), ACDB_PAPER_SPACE);

    // Returns the dictionary filed under the name. If the entry is missing, or its id does not
    // lead to a dictionary, the entry is removed and a new dictionary takes its place, so the
    // result can be used without a check.
    auto dict = [this](const char* name) {
        AcDbObjectId id;
        if (m_rootDict->getAt(name, id) == Acad::eOk && getObject<AcDbDictionary>(id))
            return getObject<AcDbDictionary>(id);
        m_rootDict->remove(name);
        id = addObject(std::make_unique<AcDbDictionary>(), m_rootDict->objectId());
        m_rootDict->setAt(name, id);
        return getObject<AcDbDictionary>(id);
    };
    dict("ACAD_GROUP");
    AcDbDictionary* layouts = dict("ACAD_LAYOUT");
    struct L {
        const char* name;
        const char* block;
        int order;
    };
    for (L l : {L{"Model", ACDB_MODEL_SPACE, 0}, L{"Layout1", ACDB_PAPER_SPACE, 1}}) {
        AcDbBlockTableRecord* block = m_blocks->getAt<AcDbBlockTableRecord>(l.block);
        // A block that already has a layout keeps it, whatever its name. Both block records must
        // exist by now, which is why the two spaces are added above.
        AcDbLayout* existing = block ? getObject<AcDbLayout>(block->getLayoutId()) : nullptr;
        if (existing)
            continue;
        AcDbObjectId id;
        std::string name = l.name;
        // The number is appended to the full name: if Model is taken, Model2 is tried, then
        // Model3; Layout1 goes on to Layout12.
        for (unsigned n = 2; layouts->has(name); ++n)
            name = std::string(l.name) + std::to_string(n);
        auto layout = std::make_unique<AcDbLayout>();
        layout->setLayoutName(name);
        layout->setTabOrder(l.order);
        layout->setBlockTableRecordId(block->objectId());
        id = addObject(std::move(layout), layouts->objectId());
        layouts->setAt(name, id);
        // Block and layout point at each other. This half of the link is the one tested at the top
        // of the loop, and without it a further run would add a second layout.
        block->setLayoutId(id);
    }
}

// Takes ownership and files the object for good; nothing here removes one, so an id keeps its
// meaning. A null handle or one already in use is replaced by the next free one without notice, so
// a caller that asked for a certain handle must read it back from the object.
AcDbObjectId AcDbDatabase::addObject(std::unique_ptr<AcDbObject> object, AcDbObjectId owner, AcDbHandle handle)
{
    object->m_db = this;
    object->m_id = AcDbObjectId(static_cast<std::uint32_t>(m_objects.size() + 1));
    object->m_owner = owner;
    if (handle.isNull() || m_byHandle.count(handle.value()))
        handle = AcDbHandle(m_nextHandle);
    object->m_handle = handle;
    m_byHandle.emplace(handle.value(), object->m_id);
    // Keeps m_nextHandle above the handles given out, so that the next one is free. After an
    // object arrives with 0x2F the counter is 0x30; a second request for 0x2F then gets 0x30.
    if (handle.value() >= m_nextHandle)
        m_nextHandle = handle.value() + 1;
    AcDbObjectId id = object->m_id;
    m_objects.push_back(std::move(object));
    return id;
}

// Ids count from one, hence the - 1 and the > in the range check. An id is a bare position and
// means something only in the database that gave it out. Erased objects are returned too, so
// callers check isErased themselves.
AcDbObject* AcDbDatabase::getObject(AcDbObjectId id) const
{
    if (id.isNull() || id.index() > m_objects.size())
        return nullptr;
    return m_objects[id.index() - 1].get();
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, AcDbHandle handle) const
{
    auto it = m_byHandle.find(handle.value());
    if (it == m_byHandle.end())
        return Acad::eKeyNotFound;
    id = it->second;
    return Acad::eOk;
}

AcDbBlockTableRecord* AcDbDatabase::modelSpace() const { return m_blocks->getAt<AcDbBlockTableRecord>(ACDB_MODEL_SPACE); }
AcDbBlockTableRecord* AcDbDatabase::paperSpace() const { return m_blocks->getAt<AcDbBlockTableRecord>(ACDB_PAPER_SPACE); }

AcDbDictionary* AcDbDatabase::getGroupDictionary() const
{
    AcDbObjectId id;
    return m_rootDict->getAt("ACAD_GROUP", id) == Acad::eOk ? getObject<AcDbDictionary>(id) : nullptr;
}

AcDbDictionary* AcDbDatabase::getLayoutDictionary() const
{
    AcDbObjectId id;
    return m_rootDict->getAt("ACAD_LAYOUT", id) == Acad::eOk ? getObject<AcDbDictionary>(id) : nullptr;
}

// The checks come before addObject because a filed object cannot be taken out again. On an error
// the group is destroyed with the parameter and id is left untouched.
Acad::ErrorStatus AcDbDatabase::addGroup(std::string_view name, std::unique_ptr<AcDbGroup> group, AcDbObjectId* id)
{
    AcDbDictionary* groups = getGroupDictionary();
    if (!groups || !group)
        return Acad::eNullObjectPointer;
    if (name.empty())
        return Acad::eInvalidInput;
    if (groups->has(name))
        return Acad::eDuplicateRecordName;
    AcDbObjectId added = addObject(std::move(group), groups->objectId());
    groups->setAt(name, added);
    if (id)
        *id = added;
    return Acad::eOk;
}

// ---- header variables ---------------------------------------------------------

AcDbDatabase::HeaderVar* AcDbDatabase::findHeader(std::string_view name)
{
    std::string key = Upper(name);
    for (auto& h : m_header) {
        if (h.name == key)
            return &h;
    }
    return nullptr;
}

const AcDbDatabase::HeaderVar* AcDbDatabase::findHeader(std::string_view name) const
{
    return const_cast<AcDbDatabase*>(this)->findHeader(name);
}

// A known variable is replaced in place, so headerNames keeps the order in which names were first
// set.
void AcDbDatabase::setHeader(std::string_view name, std::vector<DxfPair> pairs)
{
    if (HeaderVar* h = findHeader(name)) {
        h->pairs = std::move(pairs);
        return;
    }
    m_header.push_back({Upper(name), std::move(pairs)});
}

bool AcDbDatabase::hasHeaderVar(std::string_view name) const { return findHeader(name) != nullptr; }

const std::vector<DxfPair>& AcDbDatabase::headerPairs(std::string_view name) const
{
    const HeaderVar* h = findHeader(name);
    return h ? h->pairs : kNoPairs;
}

std::vector<std::string> AcDbDatabase::headerNames() const
{
    std::vector<std::string> names;
    for (const auto& h : m_header)
        names.push_back(h.name);
    return names;
}

// Reads the first pair alone. The limits passed to ParseInt make the cast lossless: 3000000000
// does not fit and gives the default.
int AcDbDatabase::headerInt(std::string_view name, int def) const
{
    const HeaderVar* h = findHeader(name);
    long long v = 0;
    if (!h || h->pairs.empty() || !DxfValues::ParseInt(h->pairs[0].value, v, INT32_MIN, INT32_MAX))
        return def;
    return static_cast<int>(v);
}

double AcDbDatabase::headerDouble(std::string_view name, double def) const
{
    const HeaderVar* h = findHeader(name);
    double v = 0.0;
    if (!h || h->pairs.empty() || !DxfValues::ParseReal(h->pairs[0].value, v))
        return def;
    return v;
}

std::string AcDbDatabase::headerString(std::string_view name, std::string_view def) const
{
    const HeaderVar* h = findHeader(name);
    if (!h || h->pairs.empty())
        return std::string(def);
    return h->pairs[0].value;
}

// The tens of the code choose the axis: 10 is x, 20 is y, 30 is z. One bad code or number gives
// the whole default rather than a half-read point. A pair that is absent, such as z in a 2D point,
// leaves that axis as AcGePoint3d set it up.
AcGePoint3d AcDbDatabase::headerPoint(std::string_view name, const AcGePoint3d& def) const
{
    const HeaderVar* h = findHeader(name);
    if (!h || h->pairs.empty())
        return def;
    AcGePoint3d p;
    bool any = false;
    for (const auto& pair : h->pairs) {
        double v = 0.0;
        int axis = pair.code < 20 ? 0 : (pair.code < 30 ? 1 : 2);
        if (pair.code < 10 || pair.code > 39 || !DxfValues::ParseReal(pair.value, v))
            return def;
        p[axis] = v;
        any = true;
    }
    return any ? p : def;
}

// A variable that already has a group code keeps it, so changing a value does not change its type
// in the file; 70 is for new ones.
void AcDbDatabase::setHeaderInt(std::string_view name, int value)
{
    int code = 70;
    if (const HeaderVar* h = findHeader(name); h && !h->pairs.empty())
        code = h->pairs[0].code;
    setHeader(name, {{code, std::to_string(value)}});
}

void AcDbDatabase::setHeaderDouble(std::string_view name, double value)
{
    setHeader(name, {{40, DxfWriter::formatReal(value, 17)}});
}

void AcDbDatabase::setHeaderString(std::string_view name, std::string value)
{
    int code = 1;
    if (const HeaderVar* h = findHeader(name); h && !h->pairs.empty())
        code = h->pairs[0].code;
    setHeader(name, {{code, std::move(value)}});
}

void AcDbDatabase::setHeaderPoint(std::string_view name, const AcGePoint3d& value)
{
    setHeader(name, {{10, DxfWriter::formatReal(value.x, 17)},
                     {20, DxfWriter::formatReal(value.y, 17)},
                     {30, DxfWriter::formatReal(value.z, 17)}});
}

double AcDbDatabase::angbase() const { return DxfValues::DegToRad(headerDouble("$ANGBASE", 0.0)); }

// The header holds degrees while callers use radians, so pi / 2 is stored as 90 under the angle
// code 50.
void AcDbDatabase::setAngbase(double radians)
{
    setHeader("$ANGBASE", {{50, DxfWriter::formatReal(DxfValues::RadToDeg(radians), 17)}});
}

// $DIMLUNIT wins over $DIMUNIT when both are present. The setter writes $DIMLUNIT, so a value set
// here takes effect even if the other one remains.
int AcDbDatabase::dimunit() const
{
    if (hasHeaderVar("$DIMLUNIT"))
        return headerInt("$DIMLUNIT", 2);
    return headerInt("$DIMUNIT", 2);
}

void AcDbDatabase::setDimunit(int u)
{
    setHeaderInt("$DIMLUNIT", u);
}

AcGePoint2d AcDbDatabase::limmin() const
{
    AcGePoint3d p = headerPoint("$LIMMIN", AcGePoint3d(0.0, 0.0, 0.0));
    return {p.x, p.y};
}

AcGePoint2d AcDbDatabase::limmax() const
{
    AcGePoint3d p = headerPoint("$LIMMAX", AcGePoint3d(12.0, 9.0, 0.0));
    return {p.x, p.y};
}

void AcDbDatabase::setLimmin(const AcGePoint2d& p)
{
    setHeader("$LIMMIN", {{10, DxfWriter::formatReal(p.x, 17)}, {20, DxfWriter::formatReal(p.y, 17)}});
}

void AcDbDatabase::setLimmax(const AcGePoint2d& p)
{
    setHeader("$LIMMAX", {{10, DxfWriter::formatReal(p.x, 17)}, {20, DxfWriter::formatReal(p.y, 17)}});
}

Acad::ErrorStatus AcDbDatabase::updateExt(bool)
{
    // Starts inside out, with the minimum above the maximum. If no entity has a usable box these
    // values are stored as they are, which marks the extents as empty.
    AcGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
    bool any = false;
    if (AcDbBlockTableRecord* ms = modelSpace()) {
        for (AcDbObjectId id : ms->entityIds()) {
            auto* e = getObject<AcDbEntity>(id);
            AcGePoint3d a, b;
            if (!e || e->isErased() || !e->getGeomExtents(a, b))
                continue;
            // One infinite or NaN coordinate makes the sum non-finite, so a single test covers all
            // six and keeps a broken entity from spoiling the box.
            if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z))
                continue;
            if (!any) {
                lo = a;
                hi = b;
                any = true;
            } else {
                lo.set(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
                hi.set(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
            }
        }
    }
    setExtmin(lo);
    setExtmax(hi);
    return Acad::eOk;
}
