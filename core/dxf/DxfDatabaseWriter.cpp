// Writes a database as ASCII DXF of one release. Handles are given afresh in
// the order objects are first named while writing (so a file read and
// written again names everything alike), and every reference goes through
// that numbering: owners, layouts, dictionary entries, group members.
#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/DxfText.h"
#include "core/dxf/DxfValues.h"
#include "core/dxf/DxfWriter.h"

#include "platform/PfAtomicFile.h"
#include "platform/PfTextCodec.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

// Holds the state of one save. Tables, blocks, entities and objects all go into m_out and draw
// handles from the one counter m_next, so the order in which run() calls them decides the numbers.
// collectNames() has to come first, because tables() writes what it gathers, and header() last,
// because it states the next free handle. An instance serves a single run(), since the counter,
// the handle map and the extra records are not reset.
class DxfDatabaseWriter {
public:
    DxfDatabaseWriter(AcDbDatabase& db, AcDb::AcDbDwgVersion version, int precision)
        : m_db(db), m_out(version, precision), m_version(version), m_precision(precision)
    {
    }
    std::string run();

private:
    AcDbHandle handleOf(AcDbObjectId id);
    // A number for a record that has no object id to look up, such as VERTEX, SEQEND, BLOCK and
    // ENDBLK. The number is not remembered, so a caller that needs to refer to the record later
    // must keep the returned handle.
    AcDbHandle fresh() { return AcDbHandle(m_next++); }
    bool r12() const { return m_version == AcDb::kDHL_AC1009; }
    void header(DxfWriter& out);
    void tables();
    void table(AcDbSymbolTable* t, const std::vector<AcDbSymbolTableRecord*>& extra = {});
    void blocks();
    void entities();
    void objects();
    bool writable(const AcDbEntity& e) const;
    void entity(const AcDbEntity& e, AcDbHandle owner);
    void entityStart(const char* dxfName, AcDbHandle h, AcDbHandle owner);
    void xdata(const AcDbObject& o);
    void vertices(const AcDbEntity& e, AcDbHandle polylineHandle);
    void lwAsPolyline(const AcDbPolyline& pl, AcDbHandle owner);
    void seqend(const AcDbEntity& e, AcDbHandle owner);
    void r12Entity(const AcDbEntity& e);
    void r12Polyline(const AcDbEntity& e, const std::vector<AcGePoint3d>& points, bool closed);
    void collectNames();
    std::string r12BlockName(const std::string& name) const;

    // Not const, because entity() and entities() change an entity for the length of its own output
    // and then put the old value back.
    AcDbDatabase& m_db;
    DxfWriter m_out;
    AcDb::AcDbDwgVersion m_version;
    // Kept so that run() can build the header's separate writer with the same precision as m_out.
    int m_precision;
    // Starts at 1, as handle 0 stands for no object in DXF.
    std::uint64_t m_next = 1;
    // Object id index to handle number. An id is in here once it has been written or referred to,
    // which objects() uses to test whether a group member was written.
    std::unordered_map<std::uint32_t, std::uint64_t> m_handles;
    std::set<std::string> m_missingLayers; // named by entities, not in the table (upper case)
    // These own the added records; tables() hands only raw pointers to table(), so the vectors
    // must keep them alive until the tables are out.
    std::vector<std::unique_ptr<AcDbLayerTableRecord>> m_extraLayers;
    std::vector<std::unique_ptr<AcDbRegAppTableRecord>> m_extraApps;
    // R12 readers take blocks named "$MODEL_SPACE" and "$PAPER_SPACE" for
    // the layouts: a block of the drawing's own by such a name goes out
    // under a free name (upper-case name -> written name).
    std::map<std::string, std::string> m_r12Renamed;
};

// Used for both the BLOCK name and the name in a block reference, so the two still match after a
// renaming. The lookup is by upper case, so "$model_space" finds the entry for "$MODEL_SPACE"; a
// name that was not renamed comes back unchanged.
std::string DxfDatabaseWriter::r12BlockName(const std::string& name) const
{
    auto it = m_r12Renamed.find(PfTextCodec::MakeUpper(name));
    return it == m_r12Renamed.end() ? name : it->second;
}

AcDbHandle DxfDatabaseWriter::handleOf(AcDbObjectId id)
{
    if (id.isNull())
        return AcDbHandle();
    // emplace stores m_next only if the id is new, and the counter moves only then. Ids A, B, A
    // asked for in turn on a new writer give 1, 2, 1. This lets a reference be written before its
    // target: the target picks up the same number later.
    auto [it, added] = m_handles.emplace(id.index(), m_next);
    if (added)
        ++m_next;
    return AcDbHandle(it->second);
}

// The one test for whether an entity reaches the file. collectNames(), blocks(), entities() and
// the group members in objects() all apply it, so a skipped entity adds no layer and is not named
// by a group. A block reference counts only if its block is in the table and is not a layout.
bool DxfDatabaseWriter::writable(const AcDbEntity& e) const
{
    if (e.isErased() || dynamic_cast<const AcDbUnknownEntity*>(&e))
        return false;
    if (auto* ref = dynamic_cast<const AcDbBlockReference*>(&e)) {
        auto* block = m_db.getBlockTable()->getAt<AcDbBlockTableRecord>(ref->blockName());
        if (!block || block->isLayout())
            return false;
    }
    return true;
}

// Layers and applications that entities name but the tables lack: written as
// records so that every name resolves.
void DxfDatabaseWriter::collectNames()
{
    // Compares with case, so "Acme" and "ACME" may both be collected; table() then keeps just the
    // first of them.
    std::set<std::string> apps;
    auto noteXData = [&](const AcDbObject& o) {
        for (const auto& p : o.xData()) {
            if (p.code == 1001)
                apps.insert(p.value);
        }
    };
    for (AcDbObjectId bid : m_db.getBlockTable()->recordIds()) {
        auto* block = m_db.getObject<AcDbBlockTableRecord>(bid);
        if (!block)
            continue;
        for (AcDbObjectId id : block->entityIds()) {
            auto* e = m_db.getObject<AcDbEntity>(id);
            if (!e || !writable(*e))
                continue;
            noteXData(*e);
            // An entity without a layer name counts as being on layer "0", so "0" is added too
            // when the table lacks it.
            std::string layer = e->layer().empty() ? std::string("0") : e->layer();
            // The upper-case set makes each missing layer go in once: entities on "Walls" and
            // "WALLS" give one record, spelled as the first entity spelled it.
            if (!m_db.getLayerTable()->has(layer) && m_missingLayers.insert(PfTextCodec::MakeUpper(layer)).second) {
                auto r = std::make_unique<AcDbLayerTableRecord>();
                // The record belongs to no table and no database, which is how table() later knows
                // that it needs a fresh handle.
                r->m_name = layer;
                m_extraLayers.push_back(std::move(r));
            }
        }
    }
    for (const auto& app : apps) {
        if (!app.empty() && !m_db.getRegAppTable()->has(app)) {
            auto r = std::make_unique<AcDbRegAppTableRecord>();
            r->m_name = app;
            m_extraApps.push_back(std::move(r));
        }
    }
}

namespace {
enum class VarKind { Int, Real, Text, Point2, Point3, Angle };
// One header variable: its name, how its value is fetched and written, its group code and the
// fallback in text form, which the kind decides how to parse.
struct VarDef {
    const char* name;
    VarKind kind;
    int code;
    const char* def;
    bool r12;   // written to R12
    bool r2000; // written from R2000 on
};
const VarDef kVars[] = {
    {"$INSBASE", VarKind::Point3, 10, "0", true, true},
    {"$EXTMIN", VarKind::Point3, 10, "1e20", true, true},
    {"$EXTMAX", VarKind::Point3, 10, "-1e20", true, true},
    {"$LIMMIN", VarKind::Point2, 10, "0", true, true},
    {"$LIMMAX", VarKind::Point2, 10, "12,9", true, true},
    {"$ORTHOMODE", VarKind::Int, 70, "0", true, true},
    {"$LTSCALE", VarKind::Real, 40, "1", true, true},
    {"$ATTMODE", VarKind::Int, 70, "1", true, true},
    {"$TEXTSIZE", VarKind::Real, 40, "0.2", true, true},
    {"$CHAMFERA", VarKind::Real, 40, "0", true, true},
    {"$CHAMFERB", VarKind::Real, 40, "0", true, true},
    {"$FILLETRAD", VarKind::Real, 40, "0", true, true},
    {"$TEXTSTYLE", VarKind::Text, 7, "STANDARD", true, true},
    {"$CLAYER", VarKind::Text, 8, "0", true, true},
    {"$CELTYPE", VarKind::Text, 6, "BYLAYER", true, true},
    {"$CECOLOR", VarKind::Int, 62, "256", true, true},
    {"$CELTSCALE", VarKind::Real, 40, "1", false, true},
    {"$DIMTM", VarKind::Real, 40, "0", true, true},
    {"$DIMTP", VarKind::Real, 40, "0", true, true},
    {"$DIMTAD", VarKind::Int, 70, "0", true, true},
    {"$DIMTIH", VarKind::Int, 70, "1", true, true},
    {"$DIMTOH", VarKind::Int, 70, "1", true, true},
    {"$DIMDEC", VarKind::Int, 70, "4", false, true},
    {"$DIMLUNIT", VarKind::Int, 70, "2", false, true},
    {"$DIMTXT", VarKind::Real, 40, "0.18", true, true},
    {"$DIMAUNIT", VarKind::Int, 70, "0", false, true},
    {"$DIMADEC", VarKind::Int, 70, "0", false, true},
    {"$LUNITS", VarKind::Int, 70, "2", true, true},
    {"$LUPREC", VarKind::Int, 70, "4", true, true},
    {"$AUNITS", VarKind::Int, 70, "0", true, true},
    {"$AUPREC", VarKind::Int, 70, "0", true, true},
    {"$ANGBASE", VarKind::Angle, 50, "0", true, true},
    {"$ANGDIR", VarKind::Int, 70, "0", true, true},
    {"$UCSORG", VarKind::Point3, 10, "0", true, true},
    {"$MEASUREMENT", VarKind::Int, 70, "0", false, true},
    {"$INSUNITS", VarKind::Int, 70, "0", false, true},
};
} // namespace

// Takes its own writer, since run() calls this after the body is finished and puts the result in
// front of it.
void DxfDatabaseWriter::header(DxfWriter& out)
{
    out.ascii(0, "SECTION");
    out.ascii(2, "HEADER");
    out.ascii(9, "$ACADVER");
    out.ascii(1, AcDb::acadVerName(m_version));
    if (!r12()) {
        out.ascii(9, "$ACADMAINTVER");
        out.integer(70, 6);
    }
    out.ascii(9, "$DWGCODEPAGE");
    out.ascii(3, "ANSI_1252");
    for (const VarDef& v : kVars) {
        // Each release looks at its own column: $CELTSCALE has r12 false and r2000 true, so it is
        // left out of an R12 file and written to the others.
        if (r12() ? !v.r12 : !v.r2000)
            continue;
        out.ascii(9, v.name);
        switch (v.kind) {
        case VarKind::Int: {
            int def = std::atoi(v.def);
            int value = m_db.headerInt(v.name, def);
            // The linear unit comes from dimunit() and replaces the value just read from the
            // header variables.
            if (std::string_view(v.name) == "$DIMLUNIT")
                value = m_db.dimunit();
            // Group 70 holds a 16-bit integer, so a value outside that range is cut to its nearest
            // end: 40000 goes out as 32767.
            out.integer(v.code, std::clamp(value, -32768, 32767));
            break;
        }
        case VarKind::Real:
            out.real(v.code, m_db.headerDouble(v.name, std::atof(v.def)));
            break;
        case VarKind::Angle:
            out.real(v.code, m_db.headerDouble(v.name, 0.0));
            break;
        case VarKind::Text: {
            std::string s = m_db.headerString(v.name, v.def);
            // A variable that is set but empty falls back to the default as well, so $CLAYER is
            // never written as an empty name.
            out.text(v.code, s.empty() ? std::string(v.def) : s);
            break;
        }
        case VarKind::Point2: {
            // Only the two limits are served here. A further Point2 entry in kVars would be
            // written with the value of limmax() unless this choice is extended.
            AcGePoint2d p = std::string_view(v.name) == "$LIMMIN" ? m_db.limmin() : m_db.limmax();
            out.point2d(10, p);
            break;
        }
        case VarKind::Point3: {
            // One number serves for all three coordinates: $EXTMIN without a value becomes (1e20,
            // 1e20, 1e20) and $EXTMAX (-1e20, -1e20, -1e20), a box turned inside out, which is the
            // usual mark of empty extents.
            double d = std::atof(v.def);
            AcGePoint3d p = m_db.headerPoint(v.name, AcGePoint3d(d, d, d));
            out.point(10, p);
            break;
        }
        }
    }
    if (!r12()) {
        out.ascii(9, "$HANDSEED");
        // The seed has to be above every handle in the file. With 47 as the last number given out,
        // m_next is 48 and is written here; that is why the header is produced after all other
        // sections.
        out.ascii(5, AcDbHandle(m_next).text());
    } else {
        out.ascii(9, "$HANDLING");
        out.integer(70, 0);
    }
    out.ascii(0, "ENDSEC");
}

// Writes one table in three steps: gather the live records and then the extra ones, drop names
// that would clash, and write the rest. As the extras come last, a record of the table itself wins
// over an extra of the same name.
void DxfDatabaseWriter::table(AcDbSymbolTable* t, const std::vector<AcDbSymbolTableRecord*>& extra)
{
    std::vector<AcDbSymbolTableRecord*> records;
    for (AcDbObjectId id : t->recordIds()) {
        auto* r = m_db.getObject<AcDbSymbolTableRecord>(id);
        if (r && !r->isErased())
            records.push_back(r);
    }
    records.insert(records.end(), extra.begin(), extra.end());
    // Names as a reader sees them: a name that writes as nothing, or as a
    // name written before (they differed by control characters only), is
    // left out.
    std::set<std::string> written;
    std::vector<AcDbSymbolTableRecord*> kept;
    for (AcDbSymbolTableRecord* r : records) {
        // The key is made from the encoded name, not the stored one, because two different stored
        // names can come out as the same text.
        std::string key = PfTextCodec::MakeUpper(DxfText::EncodeUtf8(r->getName()));
        if (!key.empty() && written.insert(key).second)
            kept.push_back(r);
    }
    records.swap(kept);
    AcDbHandle th = handleOf(t->objectId());
    m_out.ascii(0, "TABLE");
    m_out.ascii(2, t->tableName());
    m_out.handle(5, th);
    m_out.handle(330, AcDbHandle());
    m_out.subclass("AcDbSymbolTable");
    // The count is taken after the filtering, so it agrees with the records that follow.
    m_out.integer(70, static_cast<long long>(records.size()));
    bool dimstyle = t == m_db.getDimStyleTable();
    if (dimstyle) {
        m_out.subclass("AcDbDimStyleTable");
        if (!r12())
            m_out.integer(71, 0);
    }
    for (AcDbSymbolTableRecord* r : records) {
        // Extra records are in no database and so have no id to number by; those of the database
        // go through handleOf() so that other references to them agree.
        AcDbHandle h = r->database() ? handleOf(r->objectId()) : fresh();
        m_out.ascii(0, t->tableName());
        // A dimension style carries its handle in group 105, as DXF uses group 5 for something
        // else in that record.
        m_out.handle(dimstyle ? 105 : 5, h);
        m_out.handle(330, th);
        m_out.subclass("AcDbSymbolTableRecord");
        m_out.subclass(r->subclassMarker());
        m_out.text(2, r->getName());
        int flags = r->flags();
        if (dynamic_cast<AcDbLayerTableRecord*>(r))
            flags &= 7;
        m_out.integer(70, flags & 0xFF);
        if (auto* block = dynamic_cast<AcDbBlockTableRecord*>(r)) {
            // Names the layout before OBJECTS is written; the number reserved here is the one the
            // layout gets there. An ordinary block has a null layout id and gets a null handle.
            // The continue skips writeFields() and the extended data for block records.
            m_out.handle(340, handleOf(block->getLayoutId()));
            continue;
        }
        r->writeFields(m_out);
        xdata(*r);
    }
    m_out.ascii(0, "ENDTAB");
}

// The block record table comes last and is left out for R12, which has no such table.
void DxfDatabaseWriter::tables()
{
    m_out.ascii(0, "SECTION");
    m_out.ascii(2, "TABLES");
    table(m_db.getViewportTable());
    table(m_db.getLinetypeTable());
    std::vector<AcDbSymbolTableRecord*> layers, apps;
    for (auto& l : m_extraLayers)
        layers.push_back(l.get());
    for (auto& a : m_extraApps)
        apps.push_back(a.get());
    table(m_db.getLayerTable(), layers);
    table(m_db.getTextStyleTable());
    table(m_db.getViewTable());
    table(m_db.getUCSTable());
    table(m_db.getRegAppTable(), apps);
    table(m_db.getDimStyleTable());
    if (!r12())
        table(m_db.getBlockTable());
    m_out.ascii(0, "ENDSEC");
}

void DxfDatabaseWriter::xdata(const AcDbObject& o)
{
    // Only whole application blocks, each opened by its 1001 group.
    bool open = false;
    for (const auto& p : o.xData()) {
        if (p.code == 1001)
            open = !p.value.empty();
        if (open)
            m_out.pair(p);
    }
}

void DxfDatabaseWriter::entityStart(const char* dxfName, AcDbHandle h, AcDbHandle owner)
{
    m_out.ascii(0, dxfName);
    m_out.handle(5, h);
    m_out.handle(330, owner);
}

// Ends the run of vertices or attributes that follows a polyline or block reference. The owner is
// that entity, not the block, and the layer is copied from it.
void DxfDatabaseWriter::seqend(const AcDbEntity& e, AcDbHandle owner)
{
    entityStart("SEQEND", fresh(), owner);
    m_out.subclass("AcDbEntity");
    m_out.layer(8, e.layer());
}

void DxfDatabaseWriter::vertices(const AcDbEntity& e, AcDbHandle polylineHandle)
{
    // An unchecked cast: entity() calls this only after its dynamic_cast to AcDbPolylineEntity has
    // succeeded.
    auto& pl = static_cast<const AcDbPolylineEntity&>(e);
    bool faces = pl.isA() == &AcDbPolyFaceMesh::kClass;
    for (const auto& v : pl.vertices()) {
        entityStart("VERTEX", fresh(), polylineHandle);
        m_out.subclass("AcDbEntity");
        m_out.layer(8, e.layer());
        // In a polyface mesh, 128 with 64 (192) marks a corner position and 128 alone a face that
        // lists corners. A face has no place of its own, so its point goes out as the origin.
        bool faceRecord = faces && (v.flags & 128) != 0 && (v.flags & 64) == 0;
        m_out.subclass("AcDbVertex");
        m_out.subclass(faceRecord ? "AcDbFaceRecord" : pl.vertexSubclass());
        m_out.point(10, faceRecord ? AcGePoint3d() : v.point);
        if (v.startWidth != 0.0)
            m_out.real(40, v.startWidth);
        if (v.endWidth != 0.0)
            m_out.real(41, v.endWidth);
        if (v.bulge != 0.0)
            m_out.real(42, v.bulge);
        int flags = v.flags;
        // For 3D polylines and polygon meshes the kind's bit is added to the stored flags; for a
        // polyface mesh the flags are replaced outright, so each vertex is exactly 128 or 192.
        if (pl.isA() == &AcDb3dPolyline::kClass)
            flags |= 32;
        else if (pl.isA() == &AcDbPolygonMesh::kClass)
            flags |= 64;
        else if (faces)
            flags = faceRecord ? 128 : 192;
        m_out.integer(70, flags);
        if (faceRecord) {
            for (int i = 0; i < 4; ++i) {
                // Index 0 means no corner, so a triangle with indices 1, 2, 3, 0 writes groups 71
                // to 73 and no 74.
                if (v.faceIndices[static_cast<std::size_t>(i)] != 0)
                    m_out.integer(71 + i, v.faceIndices[static_cast<std::size_t>(i)]);
            }
        }
    }
    seqend(e, polylineHandle);
}

// R12 has no light-weight polyline, so it goes out as a 2D POLYLINE with a VERTEX for each point
// and a SEQEND. The elevation becomes the z of the base point and of each vertex.
void DxfDatabaseWriter::lwAsPolyline(const AcDbPolyline& pl, AcDbHandle owner)
{
    (void)owner;
    m_out.ascii(0, "POLYLINE");
    // The qualified call takes the common entity groups only; a virtual call would run the
    // writeFields() of AcDbPolyline instead. r12Polyline() and the ray branch of r12Entity() do
    // the same.
    pl.AcDbEntity::writeFields(m_out);
    // Tells the reader that VERTEX records follow.
    m_out.integer(66, 1);
    m_out.point(10, AcGePoint3d(0.0, 0.0, pl.elevation()));
    m_out.integer(70, pl.isClosed() ? 1 : 0);
    if (pl.constantWidth() != 0.0) {
        m_out.real(40, pl.constantWidth());
        m_out.real(41, pl.constantWidth());
    }
    m_out.normal(pl.normal());
    xdata(pl);
    for (const auto& v : pl.vertices()) {
        m_out.ascii(0, "VERTEX");
        m_out.layer(8, pl.layer());
        m_out.point(10, AcGePoint3d(v.point.x, v.point.y, pl.elevation()));
        if (v.startWidth != 0.0)
            m_out.real(40, v.startWidth);
        if (v.endWidth != 0.0)
            m_out.real(41, v.endWidth);
        if (v.bulge != 0.0)
            m_out.real(42, v.bulge);
        m_out.integer(70, 0);
    }
    m_out.ascii(0, "SEQEND");
    m_out.layer(8, pl.layer());
}

// R12 has no ellipse, leader, multi-line text, ray or construction line: an
// ellipse and a leader go out as 3D polylines through their points, a
// multi-line text as one text a line, a ray and a construction line as the
// lines an import makes of them (from the base point 10 units along the
// direction; 10 units either side of the base point).
void DxfDatabaseWriter::r12Polyline(const AcDbEntity& e, const std::vector<AcGePoint3d>& points, bool closed)
{
    m_out.ascii(0, "POLYLINE");
    e.AcDbEntity::writeFields(m_out);
    m_out.integer(66, 1);
    m_out.point(10, AcGePoint3d());
    // Bit 8 makes it a 3D polyline and 1 closes it, so a full ellipse gets 9 and an arc or a
    // leader 8. The 32 on each vertex below goes with the 8.
    m_out.integer(70, 8 | (closed ? 1 : 0));
    xdata(e);
    for (const auto& p : points) {
        m_out.ascii(0, "VERTEX");
        m_out.layer(8, e.layer());
        m_out.point(10, p);
        m_out.integer(70, 32);
    }
    m_out.ascii(0, "SEQEND");
    m_out.layer(8, e.layer());
}

void DxfDatabaseWriter::r12Entity(const AcDbEntity& e)
{
    if (auto* ray = dynamic_cast<const AcDbRay*>(&e)) {
        // With base point (0, 0, 0) and direction (1, 0, 0), a ray runs from x = 0 to 10 and a
        // construction line from -10 to 10.
        const AcGeVector3d along = ray->unitDir().normal() * 10.0;
        const bool xline = e.isA() == &AcDbXline::kClass;
        m_out.ascii(0, "LINE");
        e.AcDbEntity::writeFields(m_out);
        m_out.subclass("AcDbLine");
        m_out.point(10, xline ? ray->basePoint() - along : ray->basePoint());
        m_out.point(11, ray->basePoint() + along);
        xdata(e);
    } else if (auto* el = dynamic_cast<const AcDbEllipse*>(&e)) {
        double a = el->startAngle(), b = el->endAngle();
        // Brings the end angle above the start, so that an arc crossing zero runs forward. Equal
        // angles become a whole turn.
        while (b <= a)
            b += 2 * M_PI;
        bool full = b - a >= 2 * M_PI - 1e-9;
        // 72 segments to a whole turn and at least 8: a quarter ellipse gets 18, one of 30 degrees
        // gets 8.
        int n = std::max(8, static_cast<int>(std::ceil((b - a) / (2 * M_PI) * 72)));
        std::vector<AcGePoint3d> pts;
        AcGeVector3d major = el->majorAxis(), minor = el->minorAxis();
        // An open arc needs one point more than it has segments, 19 for 18. A full ellipse leaves
        // out the last point, as it would repeat the first and the closed flag draws that segment.
        for (int i = 0; i < (full ? n : n + 1); ++i) {
            double t = a + (b - a) * i / n;
            pts.push_back(el->center() + major * std::cos(t) + minor * std::sin(t));
        }
        r12Polyline(e, pts, full);
    } else if (auto* ld = dynamic_cast<const AcDbLeader*>(&e)) {
        r12Polyline(e, ld->vertices(), false);
    } else if (auto* mt = dynamic_cast<const AcDbMText*>(&e)) {
        std::string rest = mt->contents();
        // The step from one line to the next, across the text direction. With normal Z and
        // direction X the cross product is Y, and the minus turns it downwards: height 3 and
        // spacing factor 1 give a step of 5 along -Y.
        AcGeVector3d down = mt->normal().crossProduct(mt->direction()).normal() * -(mt->textHeight() * 1.6666666666666667 *
                                                                                       mt->lineSpacingFactor());
        AcGePoint3d at = mt->location();
        // Cuts the contents at each "\P" mark and writes one TEXT a piece, so "A\PB" gives "A" at
        // the location and "B" one step below. The check for the end comes after the writing, so
        // empty contents still give one TEXT.
        for (;;) {
            std::size_t cut = rest.find("\\P");
            AcDbText t;
            t.setLayer(mt->layer());
            t.setColorIndex(mt->colorIndex());
            t.setLinetype(mt->linetype());
            t.setPaperSpace(mt->isInPaperSpace());
            t.setVisibility(mt->isVisible());
            t.setTextString(rest.substr(0, cut));
            t.setHeight(mt->textHeight());
            t.setTextStyle(mt->textStyle());
            t.setRotation(std::atan2(mt->direction().y, mt->direction().x));
            // Vertical mode 3 aligns the text by its top, so each line hangs from its point as the
            // multi-line text hangs from its location.
            t.setVerticalMode(3);
            t.setPosition(at);
            t.setAlignmentPoint(at);
            m_out.ascii(0, "TEXT");
            t.writeFields(m_out);
            if (cut == std::string::npos)
                break;
            rest.erase(0, cut + 2);
            at += down;
        }
    }
}

// Writes an entity with what belongs under it: vertices, or attributes with their SEQEND. The
// kinds that R12 lacks are turned aside first and return before a handle is taken for them.
void DxfDatabaseWriter::entity(const AcDbEntity& e, AcDbHandle owner)
{
    if (r12() && e.isA() == &AcDbPolyline::kClass) {
        lwAsPolyline(static_cast<const AcDbPolyline&>(e), owner);
        return;
    }
    if (r12() && (e.isA() == &AcDbEllipse::kClass || e.isA() == &AcDbLeader::kClass || e.isA() == &AcDbMText::kClass ||
                     e.isA() == &AcDbRay::kClass || e.isA() == &AcDbXline::kClass)) {
        r12Entity(e);
        return;
    }
    AcDbHandle h = handleOf(e.objectId());
    entityStart(e.isA()->dxfName(), h, owner);
    auto* renamed = r12() ? dynamic_cast<const AcDbBlockReference*>(&e) : nullptr;
    if (renamed && r12BlockName(renamed->blockName()) != renamed->blockName()) {
        // Written under the block's R12 name, then given its own back.
        auto& ref = const_cast<AcDbBlockReference&>(*renamed);
        // A copy, so it outlasts the setBlockName() call and can be put back; without that, saving
        // as R12 would rename the reference in the open drawing.
        const std::string own = ref.blockName();
        ref.setBlockName(r12BlockName(own));
        ref.writeFields(m_out);
        ref.setBlockName(own);
    } else {
        e.writeFields(m_out);
    }
    xdata(e);
    if (dynamic_cast<const AcDbPolylineEntity*>(&e)) {
        vertices(e, h);
    } else if (auto* ref = dynamic_cast<const AcDbBlockReference*>(&e); ref && !ref->attributes().empty()) {
        for (const auto& a : ref->attributes()) {
            // Attributes belong to the block reference, so they name its handle as owner, not that
            // of the block around it.
            entityStart("ATTRIB", fresh(), h);
            a->writeFields(m_out);
            xdata(*a);
        }
        seqend(e, h);
    }
}

void DxfDatabaseWriter::blocks()
{
    m_out.ascii(0, "SECTION");
    m_out.ascii(2, "BLOCKS");
    for (AcDbObjectId bid : m_db.getBlockTable()->recordIds()) {
        auto* block = m_db.getObject<AcDbBlockTableRecord>(bid);
        if (!block || block->isErased())
            continue;
        bool layout = block->isLayout();
        // R12 has no layout blocks; the entities of model space and the first paper space reach
        // the file through entities() instead.
        if (layout && r12())
            continue;
        const std::string name = r12() ? r12BlockName(block->getName()) : block->getName();
        // The same number the block record got in tables(), which ties BLOCK, its entities and
        // ENDBLK to that record.
        AcDbHandle bh = handleOf(bid);
        entityStart("BLOCK", fresh(), bh);
        m_out.subclass("AcDbEntity");
        if (PfTextCodec::CompareNoCase(block->getName(), ACDB_PAPER_SPACE) == 0)
            m_out.integer(67, 1);
        m_out.ascii(8, "0");
        m_out.subclass("AcDbBlockBegin");
        m_out.text(2, name);
        m_out.integer(70, block->flags() & 0xFF);
        m_out.point(10, block->origin());
        m_out.text(3, name);
        m_out.ascii(1, "");
        // The layouts' entities go into ENTITIES: model space and the
        // first paper space are drawn from there.
        bool inEntities = PfTextCodec::CompareNoCase(block->getName(), ACDB_MODEL_SPACE) == 0 ||
                          PfTextCodec::CompareNoCase(block->getName(), ACDB_PAPER_SPACE) == 0;
        // A further layout such as "*Paper_Space0" matches neither name, so its entities are
        // written here inside its block. Writing the first two here as well would put their
        // entities into the file twice.
        if (!inEntities) {
            for (AcDbObjectId id : block->entityIds()) {
                auto* e = m_db.getObject<AcDbEntity>(id);
                if (e && writable(*e))
                    entity(*e, bh);
            }
        }
        entityStart("ENDBLK", fresh(), bh);
        m_out.subclass("AcDbEntity");
        if (PfTextCodec::CompareNoCase(block->getName(), ACDB_PAPER_SPACE) == 0)
            m_out.integer(67, 1);
        m_out.ascii(8, "0");
        m_out.subclass("AcDbBlockEnd");
    }
    m_out.ascii(0, "ENDSEC");
}

void DxfDatabaseWriter::entities()
{
    m_out.ascii(0, "SECTION");
    m_out.ascii(2, "ENTITIES");
    for (AcDbBlockTableRecord* block : {m_db.modelSpace(), m_db.paperSpace()}) {
        if (!block)
            continue;
        AcDbHandle bh = handleOf(block->objectId());
        bool paper = block == m_db.paperSpace();
        for (AcDbObjectId id : block->entityIds()) {
            auto* e = m_db.getObject<AcDbEntity>(id);
            if (!e || !writable(*e))
                continue;
            bool was = e->isInPaperSpace();
            // The flag is made to follow the block that holds the entity, whatever the entity
            // itself says, and is set back afterwards so that saving leaves the drawing as it was.
            e->setPaperSpace(paper);
            entity(*e, bh);
            e->setPaperSpace(was);
        }
    }
    m_out.ascii(0, "ENDSEC");
}

// Must run after blocks() and entities(), since group members are checked against the handles
// given out there. The walk starts at the root dictionary, the only entry with a null owner.
void DxfDatabaseWriter::objects()
{
    m_out.ascii(0, "SECTION");
    m_out.ascii(2, "OBJECTS");
    // Dictionaries depth first from the root, then what they hold; a
    // dictionary is written once however often it is named.
    std::set<std::uint32_t> done;
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> todo{{m_db.getNamedObjectsDictionary()->objectId(), {}}};
    while (!todo.empty()) {
        auto [id, owner] = todo.front();
        todo.erase(todo.begin());
        // The first dictionary reached that names an object becomes its owner; later mentions are
        // dropped here, which also ends the walk when dictionaries name each other in a circle.
        if (!done.insert(id.index()).second)
            continue;
        AcDbObject* o = m_db.getObject(id);
        if (!o || o->isErased())
            continue;
        AcDbHandle h = handleOf(id);
        AcDbHandle oh = handleOf(owner);
        m_out.ascii(0, o->isA()->dxfName());
        m_out.handle(5, h);
        if (!owner.isNull()) {
            m_out.ascii(102, "{ACAD_REACTORS");
            m_out.handle(330, oh);
            m_out.ascii(102, "}");
        }
        m_out.handle(330, oh);
        if (auto* d = dynamic_cast<AcDbDictionary*>(o)) {
            m_out.subclass("AcDbDictionary");
            if (owner.isNull())
                m_out.integer(281, 1);
            std::vector<std::pair<AcDbObjectId, AcDbObjectId>> children;
            for (const auto& [name, child] : d->entries()) {
                AcDbObject* c = m_db.getObject(child);
                // An entry is written only for kinds this method can write itself. Any other child
                // is left out along with its name, so no entry points to a handle without an
                // object.
                if (!c || c->isErased() || !(dynamic_cast<AcDbDictionary*>(c) || dynamic_cast<AcDbGroup*>(c) ||
                                             dynamic_cast<AcDbLayout*>(c)))
                    continue;
                m_out.text(3, name);
                m_out.handle(350, handleOf(child));
                children.emplace_back(child, id);
            }
            // Children go in front of what is still waiting, in dictionary order. If the root
            // holds A and B, and A holds A1, the order is root, A, A1, B.
            todo.insert(todo.begin(), children.begin(), children.end());
        } else if (auto* g = dynamic_cast<AcDbGroup*>(o)) {
            m_out.subclass("AcDbGroup");
            m_out.text(300, g->description());
            m_out.integer(70, g->isAnonymous() ? 1 : 0);
            m_out.integer(71, g->isSelectable() ? 1 : 0);
            for (AcDbObjectId member : g->allEntityIds()) {
                auto* e = m_db.getObject<AcDbEntity>(member);
                // The look into m_handles comes before handleOf(), which would give a number to a
                // member that was never written and so leave the group naming nothing.
                if (e && writable(*e) && m_handles.count(member.index()))
                    m_out.handle(340, handleOf(member));
            }
        } else if (auto* l = dynamic_cast<AcDbLayout*>(o)) {
            // Of the layout itself only the name, the tab order and the block record are carried
            // over; the plot settings and sizes around them are fixed values.
            m_out.subclass("AcDbPlotSettings");
            m_out.ascii(1, "");
            m_out.ascii(2, "none_device");
            m_out.ascii(4, "");
            m_out.ascii(6, "");
            for (int c = 40; c <= 49; ++c)
                m_out.real(c, 0.0);
            m_out.real(140, 0.0);
            m_out.real(141, 0.0);
            m_out.real(142, 1.0);
            m_out.real(143, 1.0);
            m_out.integer(70, 688);
            m_out.integer(72, 0);
            m_out.integer(73, 0);
            m_out.integer(74, 5);
            m_out.ascii(7, "");
            m_out.integer(75, 16);
            m_out.real(147, 1.0);
            m_out.real(148, 0.0);
            m_out.real(149, 0.0);
            m_out.subclass("AcDbLayout");
            m_out.text(1, l->getLayoutName());
            m_out.integer(70, 1);
            m_out.integer(71, l->getTabOrder());
            m_out.point2d(10, AcGePoint2d(0.0, 0.0));
            m_out.point2d(11, AcGePoint2d(12.0, 9.0));
            m_out.point(12, AcGePoint3d());
            m_out.point(14, AcGePoint3d(1e20, 1e20, 1e20));
            m_out.point(15, AcGePoint3d(-1e20, -1e20, -1e20));
            m_out.real(146, 0.0);
            m_out.point(13, AcGePoint3d());
            m_out.vector(16, AcGeVector3d::kXAxis);
            m_out.vector(17, AcGeVector3d::kYAxis);
            m_out.integer(76, 0);
            // The way back from layout to block: the block record named this layout in group 340,
            // and both directions go through handleOf(), so they agree.
            m_out.handle(330, handleOf(l->getBlockTableRecordId()));
        }
    }
    m_out.ascii(0, "ENDSEC");
}

std::string DxfDatabaseWriter::run()
{
    collectNames();
    if (r12()) {
        for (const char* layoutName : {"$MODEL_SPACE", "$PAPER_SPACE"}) {
            if (!m_db.getBlockTable()->has(layoutName))
                continue;
            std::string name;
            // Tries "$MODEL_SPACE_1", then "_2" and so on until the block table has no such name.
            // The empty name makes the first pass happen. The map must be filled before blocks(),
            // which already writes names through it.
            for (int n = 1; name.empty() || m_db.getBlockTable()->has(name); ++n)
                name = std::string(layoutName) + "_" + std::to_string(n);
            m_r12Renamed[layoutName] = name;
        }
    }
    if (!r12()) {
        m_out.ascii(0, "SECTION");
        m_out.ascii(2, "CLASSES");
        m_out.ascii(0, "ENDSEC");
    }
    tables();
    blocks();
    entities();
    if (!r12())
        objects();
    m_out.ascii(0, "EOF");
    // A second writer, because the header stands first in the file but needs the final m_next. The
    // two texts are joined only at the end.
    DxfWriter head(m_version, m_precision);
    header(head);
    return head.take() + m_out.take();
}

// ---- entry points ---------------------------------------------------------------

std::string AcDbDatabase::dxfOutToString(AcDb::AcDbDwgVersion version, int precision)
{
    if (AcDb::acadVerName(version)[0] == '\0')
        return {};
    DxfDatabaseWriter writer(*this, version, precision);
    return writer.run();
}

Acad::ErrorStatus AcDbDatabase::dxfOut(const std::string& path, int precision, AcDb::AcDbDwgVersion version, bool)
{
    // Cleared first, so that after a successful save no message from an earlier one remains.
    m_saveError.clear();
    // Checked before the file is opened, so an unsupported release is reported as such and the
    // path is not touched.
    if (AcDb::acadVerName(version)[0] == '\0') {
        m_saveError = "unsupported release";
        return Acad::eUnsupportedVersion;
    }
    // The whole text is built in memory before the file is opened.
    std::string bytes = dxfOutToString(version, precision);
    PfAtomicFile file(path);
    // The order matters: each step runs only if the one before it succeeded, so a failed write is
    // not committed. Any of the three failing gives the same status, with the details in
    // m_saveError.
    if (!file.IsOpen() || !file.Write(bytes) || !file.Commit()) {
        m_saveError = file.ErrorText();
        return Acad::eFileAccessErr;
    }
    return Acad::eOk;
}
