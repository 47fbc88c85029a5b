#pragma once
// The drawing database that DXF files are read into and written from: status
// codes, object ids, handles, run-time class names and the two base classes
// every stored object and entity derives from.
//
// Objects belong to one AcDbDatabase, which owns them; an AcDbObjectId is the
// object's place in its database and stays valid while the database lives.
// There is no open or close: a pointer from AcDbDatabase::getObject may be
// used until the database is destroyed (erased objects stay, flagged).
#include "geometry/ge/AcGePoint.h"
#include "geometry/ge/AcGeVector.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Acad {
// Status of every database operation. The numbers are fixed: callers compare
// them and show them in messages (95 is a duplicate name in a table).
enum ErrorStatus : int {
    eOk = 0,
    eNotImplementedYet = 1,
    eInvalidInput = 3,
    eNullObjectId = 5,
    eWrongObjectType = 13,
    eKeyNotFound = 52,
    eWasErased = 61,
    eNullObjectPointer = 72,
    eDuplicateRecordName = 95,
    eBadDxfSequence = 100,   // a structural error of a DXF file: see the log
    eDxfReadError = 101,     // a value the reader could not take (skipped, logged)
    eFileAccessErr = 109,    // the file could not be opened, read or written
    eFileNotFound = 110,
    eInvalidDxfCode = 120,   // a group code outside 0 ... 1071
    eOutOfRange = 140,
    eUnsupportedVersion = 150,
};
} // namespace Acad

namespace AcDb {
// Releases a DXF file is written in; the values are the version codes the
// export filters pass.
enum AcDbDwgVersion : int {
    kDHL_AC1009 = 16, // R12
    kDHL_AC1015 = 23, // 2000
    kDHL_AC1018 = 25, // 2004
    kDHL_AC1024 = 29, // 2010
};
// "$ACADVER" of a release, "AC1009" ...; empty for an unknown code.
const char* acadVerName(AcDbDwgVersion version);

inline constexpr int kColorByBlock = 0;
inline constexpr int kColorByLayer = 256;
} // namespace AcDb

class AcDbDatabase;
class DxfWriter;
struct DxfPair;

// A stored object's place in its database: 0 is no object.
class AcDbObjectId {
public:
    constexpr AcDbObjectId() = default;
    constexpr explicit AcDbObjectId(std::uint32_t index) : m_index(index) {}
    bool isNull() const { return m_index == 0; }
    bool isValid() const { return m_index != 0; }
    std::uint32_t index() const { return m_index; }
    bool operator==(const AcDbObjectId&) const = default;
    auto operator<=>(const AcDbObjectId&) const = default;
    static const AcDbObjectId kNull;

private:
    std::uint32_t m_index = 0;
};

// A DXF handle: a positive number written in upper-case hexadecimal. 0 is no
// handle.
class AcDbHandle {
public:
    constexpr AcDbHandle() = default;
    constexpr explicit AcDbHandle(std::uint64_t value) : m_value(value) {}
    // Parses 1 to 16 hexadecimal digits; false (and the null handle) for
    // anything else, "0" among it.
    static bool parse(std::string_view text, AcDbHandle& out);
    bool isNull() const { return m_value == 0; }
    std::uint64_t value() const { return m_value; }
    std::string text() const; // "1F"
    bool operator==(const AcDbHandle&) const = default;
    auto operator<=>(const AcDbHandle&) const = default;

private:
    std::uint64_t m_value = 0;
};

// The run-time class of an object: name() is the class name ("AcDbLine"),
// dxfName() the DXF record name ("LINE").
class AcRxClass {
public:
    constexpr AcRxClass(const char* name, const char* dxfName) : m_name(name), m_dxfName(dxfName) {}
    const char* name() const { return m_name; }
    const char* dxfName() const { return m_dxfName; }

private:
    const char* m_name;
    const char* m_dxfName;
};

// One group of a DXF file: its code and its value as text, as read (after
// code-page decoding: always UTF-8) or as it is to be written.
struct DxfPair {
    int code = 0;
    std::string value;
    bool operator==(const DxfPair&) const = default;
};

class AcDbObject {
public:
    virtual ~AcDbObject();
    AcDbObject(const AcDbObject&) = delete;
    AcDbObject& operator=(const AcDbObject&) = delete;

    virtual const AcRxClass* isA() const = 0;

    AcDbObjectId objectId() const { return m_id; }
    AcDbObjectId ownerId() const { return m_owner; }
    AcDbHandle handle() const { return m_handle; }
    AcDbDatabase* database() const { return m_db; }
    bool isErased() const { return m_erased; }
    void erase(bool yes = true) { m_erased = yes; }

    // Extended data as read: groups 1000 to 1071, beginning with its 1001
    // application names. Written again (R2000 on; R12 too) as it stands, its
    // application names registered in the APPID table when written.
    const std::vector<DxfPair>& xData() const { return m_xdata; }
    void setXData(std::vector<DxfPair> xdata) { m_xdata = std::move(xdata); }

protected:
    AcDbObject() = default;

private:
    friend class AcDbDatabase;
    friend class DxfReader;
    AcDbDatabase* m_db = nullptr;
    AcDbObjectId m_id;
    AcDbObjectId m_owner;
    AcDbHandle m_handle;
    bool m_erased = false;
    std::vector<DxfPair> m_xdata;
};

// What every entity carries: layer, colour, line type and its scale, line
// weight, visibility.
class AcDbEntity : public AcDbObject {
public:
    static const AcRxClass kClass; // "AcDbEntity", for entities of an unknown kind
    const AcRxClass* isA() const override;

    // The block record (model space, paper space, a block) holding the entity.
    AcDbObjectId blockId() const { return ownerId(); }

    const std::string& layer() const { return m_layer; }
    void setLayer(std::string name) { m_layer = std::move(name); }
    // AutoCAD colour index: 0 by block, 1 ... 255, 256 by layer (the default).
    int colorIndex() const { return m_color; }
    Acad::ErrorStatus setColorIndex(int color);
    // 24-bit colour (group 420, R2004 on) or -1 when none.
    std::int32_t trueColor() const { return m_trueColor; }
    void setTrueColor(std::int32_t rgb) { m_trueColor = rgb; }
    // "BYLAYER" (the default), "BYBLOCK", "CONTINUOUS" or a line type's name.
    const std::string& linetype() const { return m_linetype; }
    void setLinetype(std::string name) { m_linetype = std::move(name); }
    double linetypeScale() const { return m_ltScale; }
    void setLinetypeScale(double scale) { m_ltScale = scale; }
    // Line weight in hundredths of a millimetre; -1 by layer, -2 by block, -3 default.
    int lineWeight() const { return m_lineWeight; }
    void setLineWeight(int weight) { m_lineWeight = weight; }
    bool isVisible() const { return m_visible; }
    void setVisibility(bool visible) { m_visible = visible; }
    // Paper space (group 67) as read; the owner decides where it is written.
    bool isInPaperSpace() const { return m_paperSpace; }
    void setPaperSpace(bool yes) { m_paperSpace = yes; }

    // Corners of the box around the entity's defining points (circles and
    // arcs by their full circle); false when it has none.
    virtual bool getGeomExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;

    // DXF: the entity's own groups after the common ones. readPair answers
    // false for a value it cannot take: the reader then skips the entity.
    virtual bool readPair(const DxfPair& pair);
    virtual void writeFields(DxfWriter& out) const;
    // A check after the last group (a circle's radius, a point's numbers): false
    // skips the entity.
    virtual bool isValidAfterRead() const { return true; }

protected:
    AcDbEntity() = default;

private:
    std::string m_layer = "0";
    std::string m_linetype = "BYLAYER";
    int m_color = AcDb::kColorByLayer;
    std::int32_t m_trueColor = -1;
    double m_ltScale = 1.0;
    int m_lineWeight = -1;
    bool m_visible = true;
    bool m_paperSpace = false;
};
