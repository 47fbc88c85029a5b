#pragma once
// Symbol tables (layers, line types, text styles, blocks, viewports, views,
// coordinate systems, applications, dimension styles) and their records.
// Names are compared without regard to case, as the file format does; a
// table refuses a second record of a name with eDuplicateRecordName (95).
#include "core/dxf/AcDbObject.h"

#include <map>
#include <memory>

class AcDbSymbolTableRecord : public AcDbObject {
public:
    const std::string& getName() const { return m_name; }
    // Fails with eDuplicateRecordName when the record's table has that name
    // on another record, eInvalidInput for an empty name.
    Acad::ErrorStatus setName(std::string name);
    // Group 70 bits beyond a kind's own: 16 from an external reference,
    // 32 resolved, 64 referenced.
    int flags() const { return m_flags; }
    void setFlags(int f) { m_flags = f; }
    // DXF groups after the name and flags (readPair false: a bad value).
    virtual bool readPair(const DxfPair& pair);
    virtual void writeFields(DxfWriter& out) const;
    // The subclass marker written after AcDbSymbolTableRecord.
    virtual const char* subclassMarker() const = 0;

protected:
    AcDbSymbolTableRecord() = default;
    std::string m_name;
    int m_flags = 0;

private:
    friend class AcDbSymbolTable;
    friend class DxfReader;
    friend class DxfDatabaseWriter;
    friend class AcDbDatabase;
};

#define KT2_DXF_RECORD(ClassName, Marker)                           \
public:                                                             \
    static const AcRxClass kClass;                                  \
    const AcRxClass* isA() const override { return &kClass; }       \
    const char* subclassMarker() const override { return Marker; }

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbLayerTableRecord, "AcDbLayerTableRecord")
    // 1 ... 255; the file writes an off layer's colour negative.
    int colorIndex() const { return m_color; }
    void setColorIndex(int c) { m_color = c; }
    bool isOff() const { return m_off; }
    void setIsOff(bool yes) { m_off = yes; }
    bool isFrozen() const { return (m_flags & 1) != 0; }
    void setIsFrozen(bool yes) { m_flags = yes ? (m_flags | 1) : (m_flags & ~1); }
    bool isLocked() const { return (m_flags & 4) != 0; }
    void setIsLocked(bool yes) { m_flags = yes ? (m_flags | 4) : (m_flags & ~4); }
    bool isPlottable() const { return m_plot; }
    void setIsPlottable(bool yes) { m_plot = yes; }
    // The line type's name ("CONTINUOUS" by default).
    const std::string& linetype() const { return m_linetype; }
    void setLinetype(std::string name) { m_linetype = std::move(name); }
    int lineWeight() const { return m_lineWeight; }
    void setLineWeight(int w) { m_lineWeight = w; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    int m_color = 7;
    bool m_off = false, m_plot = true;
    std::string m_linetype = "CONTINUOUS";
    int m_lineWeight = -3;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbLinetypeTableRecord, "AcDbLinetypeTableRecord")
    const std::string& comments() const { return m_description; }
    void setComments(std::string text) { m_description = std::move(text); }
    int numDashes() const { return static_cast<int>(m_dashes.size()); }
    // At most 12 dashes; positive a dash, negative a gap, 0 a dot.
    Acad::ErrorStatus setNumDashes(int count);
    double dashLengthAt(int index) const;
    Acad::ErrorStatus setDashLengthAt(int index, double length);
    double patternLength() const { return m_patternLength; }
    void setPatternLength(double length) { m_patternLength = length; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    std::string m_description;
    std::vector<double> m_dashes;
    double m_patternLength = 0.0;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbTextStyleTableRecord, "AcDbTextStyleTableRecord")
    const std::string& fileName() const { return m_file; }
    void setFileName(std::string name) { m_file = std::move(name); }
    const std::string& bigFontFileName() const { return m_bigFont; }
    void setBigFontFileName(std::string name) { m_bigFont = std::move(name); }
    double textSize() const { return m_size; }
    void setTextSize(double h) { m_size = h; }
    double xScale() const { return m_xScale; }
    void setXScale(double s) { m_xScale = s; }
    double obliquingAngle() const { return m_oblique; }
    void setObliquingAngle(double a) { m_oblique = a; }
    // The font description of a TrueType style (the ACAD extended data of the
    // record): typeface, bold, italic; empty typeface when none.
    void font(std::string& typeface, bool& bold, bool& italic) const;
    void setFont(std::string typeface, bool bold, bool italic);
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    std::string m_file = "txt", m_bigFont;
    double m_size = 0.0, m_xScale = 1.0, m_oblique = 0.0;
    std::string m_typeface;
    bool m_bold = false, m_italic = false;
};

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbBlockTableRecord, "AcDbBlockTableRecord")
    ~AcDbBlockTableRecord() override;
    // Adds the entity to the block (the database takes it and gives it a
    // handle); id (optional) receives its object id.
    Acad::ErrorStatus appendAcDbEntity(std::unique_ptr<AcDbEntity> entity, AcDbObjectId* id = nullptr);
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, std::unique_ptr<AcDbEntity> entity)
    {
        return appendAcDbEntity(std::move(entity), &id);
    }
    // The entities in file order, erased ones among them (isErased).
    const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }
    bool isEmpty() const;
    AcGePoint3d origin() const { return m_origin; }
    void setOrigin(const AcGePoint3d& p) { m_origin = p; }
    bool isLayout() const;         // "*Model_Space", "*Paper_Space..."
    bool isAnonymous() const { return (m_flags & 1) != 0; }
    bool isFromExternalReference() const { return (m_flags & 4) != 0; }
    bool isFromOverlayReference() const { return (m_flags & 8) != 0; }
    bool hasAttributeDefinitions() const { return (m_flags & 2) != 0; }
    const std::string& comments() const { return m_description; }
    const std::string& pathName() const { return m_xrefPath; }
    AcDbObjectId getLayoutId() const { return m_layout; }
    void setLayoutId(AcDbObjectId id) { m_layout = id; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    friend class AcDbDatabase;
    friend class DxfReader;
    std::vector<AcDbObjectId> m_entities;
    AcGePoint3d m_origin;
    std::string m_description, m_xrefPath;
    AcDbObjectId m_layout;
};

// Viewport configuration (VPORT): "*ACTIVE" is the view the file opens with.
class AcDbViewportTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbViewportTableRecord, "AcDbViewportTableRecord")
    AcGePoint2d centerPoint() const { return m_center; }
    void setCenterPoint(const AcGePoint2d& p) { m_center = p; }
    double height() const { return m_height; }
    void setHeight(double h) { m_height = h; }
    double width() const { return m_height * m_aspect; }
    void setWidth(double w);
    AcGeVector3d viewDirection() const { return m_direction; }
    AcGePoint3d target() const { return m_target; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    AcGePoint2d m_center{0.0, 0.0};
    double m_height = 1.0, m_aspect = 1.0;
    AcGeVector3d m_direction = AcGeVector3d::kZAxis;
    AcGePoint3d m_target;
};

class AcDbViewTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbViewTableRecord, "AcDbViewTableRecord")
    AcGePoint2d centerPoint() const { return m_center; }
    double height() const { return m_height; }
    double width() const { return m_width; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    AcGePoint2d m_center{0.0, 0.0};
    double m_height = 1.0, m_width = 1.0;
    AcGeVector3d m_direction = AcGeVector3d::kZAxis;
    AcGePoint3d m_target;
};

class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbUCSTableRecord, "AcDbUCSTableRecord")
    AcGePoint3d origin() const { return m_origin; }
    AcGeVector3d xAxis() const { return m_x; }
    AcGeVector3d yAxis() const { return m_y; }
    bool readPair(const DxfPair& pair) override;
    void writeFields(DxfWriter& out) const override;

private:
    AcGePoint3d m_origin;
    AcGeVector3d m_x = AcGeVector3d::kXAxis, m_y = AcGeVector3d::kYAxis;
};

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbRegAppTableRecord, "AcDbRegAppTableRecord")
};

// Dimension styles: the name only (their variables are not read).
class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
    KT2_DXF_RECORD(AcDbDimStyleTableRecord, "AcDbDimStyleTableRecord")
    void writeFields(DxfWriter& out) const override;
};

// A table: its records in file order, found by name.
class AcDbSymbolTable : public AcDbObject {
public:
    // Adds the record (the database takes it): eDuplicateRecordName when the
    // name is taken, eInvalidInput for an empty name or a record of another
    // kind, eOk otherwise with id (optional) set.
    Acad::ErrorStatus add(std::unique_ptr<AcDbSymbolTableRecord> record, AcDbObjectId* id = nullptr);
    Acad::ErrorStatus add(AcDbObjectId& id, std::unique_ptr<AcDbSymbolTableRecord> record)
    {
        return add(std::move(record), &id);
    }
    bool has(std::string_view name) const;
    Acad::ErrorStatus getAt(std::string_view name, AcDbObjectId& id) const; // eKeyNotFound
    // The record or nullptr.
    AcDbSymbolTableRecord* getAt(std::string_view name) const;
    template <class Record> Record* getAt(std::string_view name) const
    {
        return dynamic_cast<Record*>(getAt(name));
    }
    // Records in the order added (erased ones among them).
    const std::vector<AcDbObjectId>& recordIds() const { return m_records; }
    std::size_t size() const { return m_records.size(); }
    // The DXF table name: "LAYER", "LTYPE", "STYLE", "BLOCK_RECORD", ...
    const char* tableName() const { return m_tableName; }
    const AcRxClass* recordClass() const { return m_recordClass; }

    const AcRxClass* isA() const override { return m_class; }

private:
    friend class AcDbDatabase;
    friend class AcDbSymbolTableRecord;
    friend class DxfReader;
    AcDbSymbolTable(const AcRxClass* cls, const char* tableName, const AcRxClass* recordClass)
        : m_class(cls), m_tableName(tableName), m_recordClass(recordClass) {}
    void rename(const std::string& oldKey, const std::string& newKey, AcDbObjectId id);
    const AcRxClass* m_class;
    const char* m_tableName;
    const AcRxClass* m_recordClass;
    std::vector<AcDbObjectId> m_records;
    std::map<std::string, AcDbObjectId> m_byName; // key: the name in upper case
};

using AcDbLayerTable = AcDbSymbolTable;
using AcDbLinetypeTable = AcDbSymbolTable;
using AcDbTextStyleTable = AcDbSymbolTable;
using AcDbBlockTable = AcDbSymbolTable;
using AcDbViewportTable = AcDbSymbolTable;
using AcDbViewTable = AcDbSymbolTable;
using AcDbUCSTable = AcDbSymbolTable;
using AcDbRegAppTable = AcDbSymbolTable;
using AcDbDimStyleTable = AcDbSymbolTable;

// Special names.
inline constexpr const char* ACDB_MODEL_SPACE = "*Model_Space";
inline constexpr const char* ACDB_PAPER_SPACE = "*Paper_Space";
inline constexpr const char* ACDB_ACTIVE_VIEWPORT = "*ACTIVE";
