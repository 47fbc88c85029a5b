#pragma once
// The drawing database: header variables, symbol tables, block records with
// their entities, the CLASSES and OBJECTS sections, and the DXF reader and
// writer.
//
//     AcDbDatabase db;                                   // a new drawing
//     auto line = std::make_unique<AcDbLine>(a, b);
//     line->setLayer("Trees");
//     db.modelSpace()->appendAcDbEntity(std::move(line));
//     if (db.dxfOut(path, 16, AcDb::kDHL_AC1015) != Acad::eOk) ...
//
//     AcDbDatabase in(false);                            // empty, to read into
//     if (in.dxfIn(path, logPath) != Acad::eOk) ...      // the log says why
//
// Reading takes ASCII and binary DXF of any release, streamed in pieces (no
// allocation by the file's size or by a count in it). A structural error
// (a bad group code, a truncated section, no EOF) fails the read; a value the
// reader cannot take (a number "1,5", "nan", "1e400", a bad handle) skips
// its entity or record. Both are logged.
//
// Writing: AC1009 (R12), AC1015 (2000), AC1018 (2004) in Windows-1252 with
// "\U+XXXX" for every other character, AC1024 (2010) in UTF-8. Numbers by
// std::to_chars with at most `precision` significant digits. From R2000 on
// every object has a handle and its owner, the OBJECTS section the root
// dictionary, ACAD_GROUP, ACAD_LAYOUT and the two layouts. The file is
// saved through PfAtomicFile: a failed save leaves the old file.
#include "core/dxf/AcDbEntities.h"
#include "core/dxf/AcDbObjects.h"
#include "core/dxf/AcDbSymbolTables.h"
#include "core/dxf/DxfLog.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>

// A class of the CLASSES section (R2000 on), kept as read.
struct AcDbDxfClass {
    std::string dxfName;    // 1
    std::string cppName;    // 2
    std::string appName;    // 3
    int proxyFlags = 0;     // 90
    int instanceCount = 0;  // 91
    bool wasProxy = false;  // 280
    bool isEntity = false;  // 281
};

// Where a read takes its bytes from: a file, memory, or a test's own source.
class DxfByteSource {
public:
    virtual ~DxfByteSource() = default;
    // Up to size bytes into buffer; 0 at the end; -1 on a read error.
    virtual long read(char* buffer, std::size_t size) = 0;
};

class AcDbDatabase {
public:
    // With the default drawing: layer "0", line types BYBLOCK, BYLAYER,
    // CONTINUOUS, text style STANDARD, application ACAD, dimension style
    // Standard, viewport "*ACTIVE", block records "*Model_Space" and
    // "*Paper_Space", the root dictionary with ACAD_GROUP and ACAD_LAYOUT
    // ("Model", "Layout1"). Without it: only the empty tables, filled by
    // dxfIn (which adds what a file lacks of the default drawing).
    explicit AcDbDatabase(bool buildDefaultDrawing = true);
    ~AcDbDatabase();
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    // ---- reading and writing -------------------------------------------
    // Reads the file into this database (which should be empty: built with
    // false). The log goes to logPath (created; empty path: no file).
    Acad::ErrorStatus dxfIn(const std::string& path, const std::string& logPath);
    Acad::ErrorStatus dxfIn(const std::string& path, DxfLog& log);
    Acad::ErrorStatus dxfIn(DxfByteSource& source, DxfLog& log);
    Acad::ErrorStatus dxfInFromBytes(std::string_view bytes, DxfLog& log);
    // Writes the drawing as DXF of the release; the library's argument order.
    Acad::ErrorStatus dxfOut(const std::string& path, int precision = 16,
                             AcDb::AcDbDwgVersion version = AcDb::kDHL_AC1024, bool saveThumbnail = false);
    // The bytes dxfOut writes.
    std::string dxfOutToString(AcDb::AcDbDwgVersion version, int precision = 16);
    // What failed in the last dxfOut (the atomic file's words), empty on success.
    const std::string& lastSaveError() const { return m_saveError; }
    // The release of the file read ($ACADVER), kDHL_AC1009 ... or the
    // nearest; kDHL_AC1024 for a new database.
    AcDb::AcDbDwgVersion originalFileVersion() const { return m_fileVersion; }
    // "$ACADVER" as read ("AC1027" ...), empty for a new database.
    const std::string& originalFileVersionName() const { return m_fileVersionName; }
    bool isBinaryFile() const { return m_binary; }

    // ---- header variables ----------------------------------------------
    // By name with the "$" ("$INSUNITS"), compared without case. The typed
    // getters answer the default when the variable is absent or of another
    // type.
    bool hasHeaderVar(std::string_view name) const;
    int headerInt(std::string_view name, int def = 0) const;
    double headerDouble(std::string_view name, double def = 0.0) const;
    std::string headerString(std::string_view name, std::string_view def = {}) const;
    AcGePoint3d headerPoint(std::string_view name, const AcGePoint3d& def = AcGePoint3d()) const;
    void setHeaderInt(std::string_view name, int value);
    void setHeaderDouble(std::string_view name, double value);
    void setHeaderString(std::string_view name, std::string value);
    void setHeaderPoint(std::string_view name, const AcGePoint3d& value);
    // The groups of a variable as read (empty when absent).
    const std::vector<DxfPair>& headerPairs(std::string_view name) const;
    // The names of the variables held, in file order.
    std::vector<std::string> headerNames() const;

    // The variables callers read and write, by the library's names.
    int insunits() const { return headerInt("$INSUNITS", 0); }
    void setInsunits(int u) { setHeaderInt("$INSUNITS", u); }
    int lunits() const { return headerInt("$LUNITS", 2); }
    void setLunits(int u) { setHeaderInt("$LUNITS", u); }
    int luprec() const { return headerInt("$LUPREC", 4); }
    void setLuprec(int p) { setHeaderInt("$LUPREC", p); }
    int aunits() const { return headerInt("$AUNITS", 0); }
    void setAunits(int u) { setHeaderInt("$AUNITS", u); }
    int auprec() const { return headerInt("$AUPREC", 0); }
    void setAuprec(int p) { setHeaderInt("$AUPREC", p); }
    // Radians here, degrees in the file.
    double angbase() const;
    void setAngbase(double radians);
    bool angdir() const { return headerInt("$ANGDIR", 0) != 0; }
    void setAngdir(bool cw) { setHeaderInt("$ANGDIR", cw ? 1 : 0); }
    int attmode() const { return headerInt("$ATTMODE", 1); }
    void setAttmode(int m) { setHeaderInt("$ATTMODE", m); }
    double chamfera() const { return headerDouble("$CHAMFERA", 0.0); }
    void setChamfera(double d) { setHeaderDouble("$CHAMFERA", d); }
    double chamferb() const { return headerDouble("$CHAMFERB", 0.0); }
    void setChamferb(double d) { setHeaderDouble("$CHAMFERB", d); }
    double filletrad() const { return headerDouble("$FILLETRAD", 0.0); }
    void setFilletrad(double r) { setHeaderDouble("$FILLETRAD", r); }
    double ltscale() const { return headerDouble("$LTSCALE", 1.0); }
    void setLtscale(double s) { setHeaderDouble("$LTSCALE", s); }
    double celtscale() const { return headerDouble("$CELTSCALE", 1.0); }
    void setCeltscale(double s) { setHeaderDouble("$CELTSCALE", s); }
    int cecolor() const { return headerInt("$CECOLOR", 256); }
    void setCecolor(int c) { setHeaderInt("$CECOLOR", c); }
    std::string celtype() const { return headerString("$CELTYPE", "BYLAYER"); }
    void setCeltype(std::string name) { setHeaderString("$CELTYPE", std::move(name)); }
    std::string clayer() const { return headerString("$CLAYER", "0"); }
    void setClayer(std::string name) { setHeaderString("$CLAYER", std::move(name)); }
    std::string textstyle() const { return headerString("$TEXTSTYLE", "STANDARD"); }
    void setTextstyle(std::string name) { setHeaderString("$TEXTSTYLE", std::move(name)); }
    bool orthomode() const { return headerInt("$ORTHOMODE", 0) != 0; }
    void setOrthomode(bool on) { setHeaderInt("$ORTHOMODE", on ? 1 : 0); }
    double textsize() const { return headerDouble("$TEXTSIZE", 0.2); }
    void setTextsize(double h) { setHeaderDouble("$TEXTSIZE", h); }
    int measurement() const { return headerInt("$MEASUREMENT", 0); } // 0 English, 1 metric
    void setMeasurement(int m) { setHeaderInt("$MEASUREMENT", m); }
    AcGePoint3d ucsorg() const { return headerPoint("$UCSORG"); }
    int dimtad() const { return headerInt("$DIMTAD", 0); }
    bool dimtih() const { return headerInt("$DIMTIH", 1) != 0; }
    bool dimtoh() const { return headerInt("$DIMTOH", 1) != 0; }
    double dimtm() const { return headerDouble("$DIMTM", 0.0); }
    double dimtp() const { return headerDouble("$DIMTP", 0.0); }
    // Linear dimension units: $DIMLUNIT (R2000 on; $DIMUNIT in R12 files).
    int dimunit() const;
    void setDimunit(int u);
    int dimdec() const { return headerInt("$DIMDEC", 4); }
    void setDimdec(int d) { setHeaderInt("$DIMDEC", d); }
    // $DWGCODEPAGE as read ("ANSI_1252"); a written file states its own.
    std::string dwgcodepage() const { return headerString("$DWGCODEPAGE", "ANSI_1252"); }
    AcGePoint3d extmin() const { return headerPoint("$EXTMIN", AcGePoint3d(1e20, 1e20, 1e20)); }
    AcGePoint3d extmax() const { return headerPoint("$EXTMAX", AcGePoint3d(-1e20, -1e20, -1e20)); }
    void setExtmin(const AcGePoint3d& p) { setHeaderPoint("$EXTMIN", p); }
    void setExtmax(const AcGePoint3d& p) { setHeaderPoint("$EXTMAX", p); }
    AcGePoint2d limmin() const;
    AcGePoint2d limmax() const;
    void setLimmin(const AcGePoint2d& p);
    void setLimmax(const AcGePoint2d& p);
    // Recomputes $EXTMIN and $EXTMAX from the entities of model space
    // (exact makes no difference here: both take the defining points).
    // Without an entity they become (1e20 ...) and (-1e20 ...).
    Acad::ErrorStatus updateExt(bool exact = false);

    // ---- tables, blocks, dictionaries ----------------------------------
    AcDbSymbolTable* getLayerTable() const { return m_layers; }
    AcDbSymbolTable* getLinetypeTable() const { return m_linetypes; }
    AcDbSymbolTable* getTextStyleTable() const { return m_styles; }
    AcDbSymbolTable* getBlockTable() const { return m_blocks; }
    AcDbSymbolTable* getViewportTable() const { return m_vports; }
    AcDbSymbolTable* getViewTable() const { return m_views; }
    AcDbSymbolTable* getUCSTable() const { return m_ucs; }
    AcDbSymbolTable* getRegAppTable() const { return m_appids; }
    AcDbSymbolTable* getDimStyleTable() const { return m_dimstyles; }
    AcDbBlockTableRecord* modelSpace() const;
    AcDbBlockTableRecord* paperSpace() const;
    AcDbDictionary* getNamedObjectsDictionary() const { return m_rootDict; }
    AcDbDictionary* getGroupDictionary() const;
    AcDbDictionary* getLayoutDictionary() const;
    // Adds a group under name in ACAD_GROUP (eDuplicateRecordName when taken).
    Acad::ErrorStatus addGroup(std::string_view name, std::unique_ptr<AcDbGroup> group, AcDbObjectId* id = nullptr);
    const std::vector<AcDbDxfClass>& classes() const { return m_classes; }

    // ---- objects ---------------------------------------------------------
    AcDbObject* getObject(AcDbObjectId id) const;
    template <class T> T* getObject(AcDbObjectId id) const { return dynamic_cast<T*>(getObject(id)); }
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, AcDbHandle handle) const;
    // The next free handle ($HANDSEED).
    AcDbHandle handseed() const { return AcDbHandle(m_nextHandle); }
    std::size_t numObjects() const { return m_objects.size(); }

    // Takes the object into the database under owner and gives it a handle
    // (a free one when handle is null or taken). Records and entities are
    // added by their table's add and their block's appendAcDbEntity.
    AcDbObjectId addObject(std::unique_ptr<AcDbObject> object, AcDbObjectId owner, AcDbHandle handle = AcDbHandle());

private:
    friend class DxfReader;
    friend class DxfDatabaseWriter;
    friend class AcDbSymbolTable;
    friend class AcDbBlockTableRecord;
    AcDbSymbolTable* makeTable(const AcRxClass* cls, const char* name, const AcRxClass* recordClass);
    void buildDefaults(); // adds what the default drawing has and the database lacks
    struct HeaderVar {
        std::string name;
        std::vector<DxfPair> pairs;
    };
    HeaderVar* findHeader(std::string_view name);
    const HeaderVar* findHeader(std::string_view name) const;
    void setHeader(std::string_view name, std::vector<DxfPair> pairs);

    std::vector<std::unique_ptr<AcDbObject>> m_objects;        // index = id - 1
    std::map<std::uint64_t, AcDbObjectId> m_byHandle;
    std::uint64_t m_nextHandle = 1;
    std::vector<HeaderVar> m_header;
    std::vector<AcDbDxfClass> m_classes;
    AcDbSymbolTable *m_layers = nullptr, *m_linetypes = nullptr, *m_styles = nullptr, *m_blocks = nullptr,
                    *m_vports = nullptr, *m_views = nullptr, *m_ucs = nullptr, *m_appids = nullptr,
                    *m_dimstyles = nullptr;
    AcDbDictionary* m_rootDict = nullptr;
    AcDb::AcDbDwgVersion m_fileVersion = AcDb::kDHL_AC1024;
    std::string m_fileVersionName;
    bool m_binary = false;
    std::string m_saveError;
};
