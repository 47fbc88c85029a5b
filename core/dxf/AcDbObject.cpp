#include "core/dxf/AcDbObject.h"

#include "core/dxf/DxfValues.h"
#include "core/dxf/DxfWriter.h"

#include <cmath>
#include <cstdio>

const AcDbObjectId AcDbObjectId::kNull;

namespace AcDb {
const char* acadVerName(AcDbDwgVersion version)
{
    switch (version) {
    case kDHL_AC1009: return "AC1009";
    case kDHL_AC1015: return "AC1015";
    case kDHL_AC1018: return "AC1018";
    case kDHL_AC1024: return "AC1024";
    }
    return "";
}
} // namespace AcDb

bool AcDbHandle::parse(std::string_view text, AcDbHandle& out)
{
    out = AcDbHandle();
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty() || text.size() > 16)
        return false;
    std::uint64_t v = 0;
    for (char c : text) {
        int h;
        if (c >= '0' && c <= '9')
            h = c - '0';
        else if (c >= 'A' && c <= 'F')
            h = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            h = c - 'a' + 10;
        else
            return false;
        v = (v << 4) | std::uint64_t(h);
    }
    if (v == 0)
        return false;
    out = AcDbHandle(v);
    return true;
}

std::string AcDbHandle::text() const
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(m_value));
    return buf;
}

AcDbObject::~AcDbObject() = default;

const AcRxClass AcDbEntity::kClass("AcDbEntity", "");
const AcRxClass* AcDbEntity::isA() const { return &kClass; }

Acad::ErrorStatus AcDbEntity::setColorIndex(int color)
{
    if (color < 0 || color > 256)
        return Acad::eOutOfRange;
    m_color = color;
    return Acad::eOk;
}

bool AcDbEntity::getGeomExtents(AcGePoint3d&, AcGePoint3d&) const { return false; }

bool AcDbEntity::readPair(const DxfPair& p)
{
    switch (p.code) {
    case 8:
        m_layer = p.value;
        return true;
    case 6:
        m_linetype = p.value;
        return true;
    case 62: {
        int c = 0;
        if (!DxfValues::ParseInt16(p.value, c))
            return false;
        // A negative colour (an entity of an off layer, as some writers put
        // it) is the colour itself.
        c = c < 0 ? -c : c;
        if (c > 256)
            return false;
        m_color = c;
        return true;
    }
    case 48:
        return DxfValues::ParseReal(p.value, m_ltScale);
    case 60: {
        int v = 0;
        if (!DxfValues::ParseInt16(p.value, v))
            return false;
        m_visible = v == 0;
        return true;
    }
    case 67: {
        int v = 0;
        if (!DxfValues::ParseInt16(p.value, v))
            return false;
        m_paperSpace = v != 0;
        return true;
    }
    case 370:
        return DxfValues::ParseInt16(p.value, m_lineWeight);
    case 420: {
        int v = 0;
        if (!DxfValues::ParseInt32(p.value, v))
            return false;
        m_trueColor = v & 0xFFFFFF;
        return true;
    }
    default:
        return true; // groups of no meaning here are passed over
    }
}

void AcDbEntity::writeFields(DxfWriter& out) const
{
    out.subclass("AcDbEntity");
    if (m_paperSpace)
        out.integer(67, 1);
    out.layer(8, m_layer);
    if (!m_linetype.empty() && m_linetype != "BYLAYER")
        out.text(6, m_linetype);
    if (m_color != AcDb::kColorByLayer)
        out.integer(62, m_color);
    if (!out.isR12() && m_lineWeight != -1)
        out.integer(370, m_lineWeight);
    if (out.version() >= AcDb::kDHL_AC1018 && m_trueColor >= 0)
        out.integer(420, m_trueColor);
    if (m_ltScale != 1.0 && std::isfinite(m_ltScale))
        out.real(48, m_ltScale);
    if (!m_visible)
        out.integer(60, 1);
}
