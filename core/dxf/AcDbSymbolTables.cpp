#include "core/dxf/AcDbSymbolTables.h"

#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/DxfValues.h"
#include "core/dxf/DxfWriter.h"

#include "platform/PfTextCodec.h"

#include <cmath>

using DxfValues::ParseInt16;
using DxfValues::ParseReal;

const AcRxClass AcDbLayerTableRecord::kClass("AcDbLayerTableRecord", "LAYER");
const AcRxClass AcDbLinetypeTableRecord::kClass("AcDbLinetypeTableRecord", "LTYPE");
const AcRxClass AcDbTextStyleTableRecord::kClass("AcDbTextStyleTableRecord", "STYLE");
const AcRxClass AcDbBlockTableRecord::kClass("AcDbBlockTableRecord", "BLOCK_RECORD");
const AcRxClass AcDbViewportTableRecord::kClass("AcDbViewportTableRecord", "VPORT");
const AcRxClass AcDbViewTableRecord::kClass("AcDbViewTableRecord", "VIEW");
const AcRxClass AcDbUCSTableRecord::kClass("AcDbUCSTableRecord", "UCS");
const AcRxClass AcDbRegAppTableRecord::kClass("AcDbRegAppTableRecord", "APPID");
const AcRxClass AcDbDimStyleTableRecord::kClass("AcDbDimStyleTableRecord", "DIMSTYLE");

namespace {
std::string Key(std::string_view name) { return PfTextCodec::MakeUpper(name); }

template <class P> bool Coord(const DxfPair& p, int base, P& point, bool& ok)
{
    bool matched = false;
    ok = DxfValues::ReadCoord(p, base, point, matched);
    return matched;
}
} // namespace

// ---- records ------------------------------------------------------------------

Acad::ErrorStatus AcDbSymbolTableRecord::setName(std::string name)
{
    if (name.empty())
        return Acad::eInvalidInput;
    AcDbSymbolTable* table = database() ? database()->getObject<AcDbSymbolTable>(ownerId()) : nullptr;
    if (table) {
        std::string newKey = Key(name);
        auto it = table->m_byName.find(newKey);
        if (it != table->m_byName.end() && it->second != objectId())
            return Acad::eDuplicateRecordName;
        table->rename(Key(m_name), newKey, objectId());
    }
    m_name = std::move(name);
    return Acad::eOk;
}

bool AcDbSymbolTableRecord::readPair(const DxfPair&) { return true; }
void AcDbSymbolTableRecord::writeFields(DxfWriter&) const {}

bool AcDbLayerTableRecord::readPair(const DxfPair& p)
{
    switch (p.code) {
    case 62: {
        int c = 0;
        if (!ParseInt16(p.value, c))
            return false;
        m_off = c < 0;
        c = c < 0 ? -c : c;
        m_color = (c < 1 || c > 255) ? 7 : c;
        return true;
    }
    case 6: m_linetype = p.value; return true;
    case 290: {
        int v = 0;
        if (!ParseInt16(p.value, v))
            return false;
        m_plot = v != 0;
        return true;
    }
    case 370: return ParseInt16(p.value, m_lineWeight);
    default: return true;
    }
}

void AcDbLayerTableRecord::writeFields(DxfWriter& out) const
{
    out.integer(62, m_off ? -m_color : m_color);
    out.text(6, m_linetype.empty() ? std::string("CONTINUOUS") : m_linetype);
    if (!out.isR12()) {
        if (!m_plot)
            out.integer(290, 0);
        out.integer(370, m_lineWeight);
    }
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setNumDashes(int count)
{
    if (count < 0 || count > 12)
        return Acad::eOutOfRange;
    m_dashes.resize(static_cast<std::size_t>(count), 0.0);
    return Acad::eOk;
}

double AcDbLinetypeTableRecord::dashLengthAt(int index) const
{
    return index >= 0 && index < numDashes() ? m_dashes[static_cast<std::size_t>(index)] : 0.0;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double length)
{
    if (index < 0 || index >= numDashes())
        return Acad::eOutOfRange;
    m_dashes[static_cast<std::size_t>(index)] = length;
    return Acad::eOk;
}

bool AcDbLinetypeTableRecord::readPair(const DxfPair& p)
{
    switch (p.code) {
    case 3: m_description = p.value; return true;
    case 40: return ParseReal(p.value, m_patternLength);
    case 49: {
        double d = 0.0;
        if (!ParseReal(p.value, d))
            return false;
        if (m_dashes.size() < 12)
            m_dashes.push_back(d);
        return true;
    }
    default: return true;
    }
}

void AcDbLinetypeTableRecord::writeFields(DxfWriter& out) const
{
    out.text(3, m_description);
    out.integer(72, 65);
    out.integer(73, static_cast<long long>(m_dashes.size()));
    out.real(40, m_patternLength);
    for (double d : m_dashes) {
        out.real(49, d);
        if (!out.isR12())
            out.integer(74, 0);
    }
}

void AcDbTextStyleTableRecord::font(std::string& typeface, bool& bold, bool& italic) const
{
    typeface = m_typeface;
    bold = m_bold;
    italic = m_italic;
    if (!typeface.empty())
        return;
    // The ACAD extended data of a TrueType style: 1000 typeface, 1071 flags.
    const auto& x = xData();
    bool acad = false;
    for (const auto& p : x) {
        if (p.code == 1001)
            acad = p.value == "ACAD";
        else if (acad && p.code == 1000 && typeface.empty())
            typeface = p.value;
        else if (acad && p.code == 1071) {
            long long f = 0;
            if (DxfValues::ParseInt(p.value, f, INT32_MIN, INT32_MAX)) {
                bold = (f & 0x2000000) != 0;
                italic = (f & 0x1000000) != 0;
            }
        }
    }
}

void AcDbTextStyleTableRecord::setFont(std::string typeface, bool bold, bool italic)
{
    m_typeface = std::move(typeface);
    m_bold = bold;
    m_italic = italic;
    setXData({});
}

bool AcDbTextStyleTableRecord::readPair(const DxfPair& p)
{
    switch (p.code) {
    case 3: m_file = p.value; return true;
    case 4: m_bigFont = p.value; return true;
    case 40: return ParseReal(p.value, m_size);
    case 41: return ParseReal(p.value, m_xScale);
    case 50: return ParseReal(p.value, m_oblique);
    default: return true;
    }
}

void AcDbTextStyleTableRecord::writeFields(DxfWriter& out) const
{
    out.real(40, m_size);
    out.real(41, m_xScale);
    out.real(50, m_oblique);
    out.integer(71, 0);
    out.real(42, m_size > 0.0 ? m_size : 2.5);
    out.text(3, m_file);
    out.text(4, m_bigFont);
    if (!out.isR12() && !m_typeface.empty()) {
        out.ascii(1001, "ACAD");
        out.text(1000, m_typeface);
        out.integer(1071, (m_bold ? 0x2000000 : 0) | (m_italic ? 0x1000000 : 0));
    }
}

AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(std::unique_ptr<AcDbEntity> entity, AcDbObjectId* id)
{
    if (!entity)
        return Acad::eNullObjectPointer;
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNullObjectId;
    AcDbObjectId added = db->addObject(std::move(entity), objectId());
    m_entities.push_back(added);
    if (id)
        *id = added;
    return Acad::eOk;
}

bool AcDbBlockTableRecord::isEmpty() const
{
    for (AcDbObjectId id : m_entities) {
        AcDbObject* o = database()->getObject(id);
        if (o && !o->isErased())
            return false;
    }
    return true;
}

bool AcDbBlockTableRecord::isLayout() const
{
    return PfTextCodec::CompareNoCase(m_name, ACDB_MODEL_SPACE) == 0 ||
           PfTextCodec::MakeUpper(m_name).rfind("*PAPER_SPACE", 0) == 0;
}

bool AcDbBlockTableRecord::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_origin, ok))
        return ok;
    switch (p.code) {
    case 1: m_xrefPath = p.value; return true;
    case 4: m_description = p.value; return true;
    default: return true;
    }
}

void AcDbBlockTableRecord::writeFields(DxfWriter&) const {}

void AcDbViewportTableRecord::setWidth(double w)
{
    m_aspect = m_height != 0.0 ? w / m_height : 1.0;
}

bool AcDbViewportTableRecord::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 16, m_direction, ok) || Coord(p, 17, m_target, ok))
        return ok;
    switch (p.code) {
    case 12: return ParseReal(p.value, m_center.x);
    case 22: return ParseReal(p.value, m_center.y);
    case 40: return ParseReal(p.value, m_height);
    case 41: return ParseReal(p.value, m_aspect);
    default: return true;
    }
}

void AcDbViewportTableRecord::writeFields(DxfWriter& out) const
{
    out.point2d(10, AcGePoint2d(0.0, 0.0));
    out.point2d(11, AcGePoint2d(1.0, 1.0));
    out.point2d(12, m_center);
    out.point2d(13, AcGePoint2d(0.0, 0.0));
    out.point2d(14, AcGePoint2d(0.5, 0.5));
    out.point2d(15, AcGePoint2d(0.5, 0.5));
    out.vector(16, m_direction);
    out.point(17, m_target);
    out.real(40, m_height);
    out.real(41, m_aspect);
    out.real(42, 50.0);
    out.real(43, 0.0);
    out.real(44, 0.0);
    out.real(50, 0.0);
    out.real(51, 0.0);
    out.integer(71, 0);
    out.integer(72, 100);
    out.integer(73, 1);
    out.integer(74, 3);
    out.integer(75, 0);
    out.integer(76, 0);
    out.integer(77, 0);
    out.integer(78, 0);
}

bool AcDbViewTableRecord::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 11, m_direction, ok) || Coord(p, 12, m_target, ok))
        return ok;
    switch (p.code) {
    case 10: return ParseReal(p.value, m_center.x);
    case 20: return ParseReal(p.value, m_center.y);
    case 40: return ParseReal(p.value, m_height);
    case 41: return ParseReal(p.value, m_width);
    default: return true;
    }
}

void AcDbViewTableRecord::writeFields(DxfWriter& out) const
{
    out.real(40, m_height);
    out.point2d(10, m_center);
    out.real(41, m_width);
    out.vector(11, m_direction);
    out.point(12, m_target);
    out.real(42, 50.0);
    out.real(43, 0.0);
    out.real(44, 0.0);
    out.real(50, 0.0);
    out.integer(71, 0);
}

bool AcDbUCSTableRecord::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_origin, ok) || Coord(p, 11, m_x, ok) || Coord(p, 12, m_y, ok))
        return ok;
    return true;
}

void AcDbUCSTableRecord::writeFields(DxfWriter& out) const
{
    out.point(10, m_origin);
    out.vector(11, m_x);
    out.vector(12, m_y);
}

void AcDbDimStyleTableRecord::writeFields(DxfWriter&) const {}

// ---- tables ---------------------------------------------------------------------

Acad::ErrorStatus AcDbSymbolTable::add(std::unique_ptr<AcDbSymbolTableRecord> record, AcDbObjectId* id)
{
    if (!record)
        return Acad::eNullObjectPointer;
    if (record->isA() != m_recordClass)
        return Acad::eWrongObjectType;
    if (record->m_name.empty())
        return Acad::eInvalidInput;
    std::string key = Key(record->m_name);
    if (m_byName.count(key))
        return Acad::eDuplicateRecordName;
    AcDbObjectId added = database()->addObject(std::move(record), objectId());
    m_records.push_back(added);
    m_byName.emplace(std::move(key), added);
    if (id)
        *id = added;
    return Acad::eOk;
}

bool AcDbSymbolTable::has(std::string_view name) const { return m_byName.count(Key(name)) != 0; }

Acad::ErrorStatus AcDbSymbolTable::getAt(std::string_view name, AcDbObjectId& id) const
{
    auto it = m_byName.find(Key(name));
    if (it == m_byName.end())
        return Acad::eKeyNotFound;
    id = it->second;
    return Acad::eOk;
}

AcDbSymbolTableRecord* AcDbSymbolTable::getAt(std::string_view name) const
{
    AcDbObjectId id;
    if (getAt(name, id) != Acad::eOk)
        return nullptr;
    return database()->getObject<AcDbSymbolTableRecord>(id);
}

void AcDbSymbolTable::rename(const std::string& oldKey, const std::string& newKey, AcDbObjectId id)
{
    auto it = m_byName.find(oldKey);
    if (it != m_byName.end() && it->second == id)
        m_byName.erase(it);
    m_byName[newKey] = id;
}
