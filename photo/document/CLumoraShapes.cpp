/*
 * Turns rectangles, lights and texts into archive records and back, and gives the reader the class
 * descriptors of the component list. A record is nested: the common component part comes first,
 * then the rectangle's shape and corner, then the fields of the light or text. Store and Load must
 * keep the same field order and widths, because nothing in a record names its fields. Loading goes
 * through locals first and changes the object only after its last read, and a light then rebuilds
 * its region from the new values.
 */
#include "photo/document/CLumoraShapes.h"

#include <algorithm>
#include <cmath>

#include "photo/document/CLumoraEngineDoc.h"

namespace {

template <class T> std::unique_ptr<PfSerializable> Make() { return std::unique_ptr<PfSerializable>(new T); }

void WritePoint(PfArchiveWriter& ar, const tagPOINT& p)
{
    ar.WriteLong(p.x);
    ar.WriteLong(p.y);
}

tagPOINT ReadPoint(PfArchiveReader& ar)
{
    tagPOINT p;
    p.x = ar.ReadLong();
    p.y = ar.ReadLong();
    return p;
}

void WriteColor(PfArchiveWriter& ar, PfColor c)
{
    ar.WriteByte(c.A());
    ar.WriteByte(c.R());
    ar.WriteByte(c.G());
    ar.WriteByte(c.B());
}

PfColor ReadColor(PfArchiveReader& ar)
{
    // The four bytes are fetched in one read because the order in which constructor arguments are
    // evaluated is not fixed; four ReadByte calls inside the call could swap the channels.
    std::uint8_t argb[4];
    ar.ReadBytes(argb, sizeof argb);
    return PfColor(argb[0], argb[1], argb[2], argb[3]);
}

// A point count and capacity as the records hold them (two words), checked:
// the count never above the capacity and the points within the data.
std::vector<tagPOINT> ReadPoints(PfArchiveReader& ar, std::uint16_t count, std::uint16_t capacity)
{
    // Equal values pass: 4 points in a capacity of 4 are accepted, 5 in 4 are refused.
    if (count > capacity)
        throw PfArchiveError(PfArchiveCause::BadValue, "component: more points than the point array holds");
    // Tested before the vector is allocated, so a false count costs no memory: 65535 points at 8
    // bytes each need 524280 bytes still unread. The test takes sizeof(tagPOINT) as the stored
    // size, which holds while a point is just the two longs ReadPoint consumes.
    if (std::size_t(count) * sizeof(tagPOINT) > ar.GetRemaining())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "component: points beyond the data");
    std::vector<tagPOINT> points(count);
    for (tagPOINT& p : points)
        p = ReadPoint(ar);
    return points;
}

// Raises the capacity to the point count where it is lower, so that ReadPoints accepts the record
// again: 4 points with a capacity of 0 store 4, and 70000 points store 65535, the same cap Store
// puts on the count.
std::uint16_t StoredCapacity(const std::vector<tagPOINT>& points, std::uint16_t capacity)
{
    return std::max<std::uint16_t>(capacity, static_cast<std::uint16_t>(std::min<std::size_t>(points.size(), 0xFFFF)));
}

// The count must not exceed points.size(), as it is not checked here.
void WritePoints(PfArchiveWriter& ar, const std::vector<tagPOINT>& points, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        WritePoint(ar, points[i]);
}

} // namespace

// Each descriptor must name the Make instance of its own type; another type's factory would create
// an object whose Load expects a different layout.
const PfSerialClass CLumoraRect::kClass = {"CLumoraRect", 1, false, Make<CLumoraRect>};
const PfSerialClass CLumoraImage::kClass = {"CLumoraImage", 1, false, Make<CLumoraImage>};
const PfSerialClass CLumoraLight::kClass = {"CLumoraLight", 1, false, Make<CLumoraLight>};
const PfSerialClass CLumoraText::kClass = {"CLumoraText", 1, false, Make<CLumoraText>};
const PfSerialClass CLumoraPoly::kClass = {"CLumoraPoly", 1, false, Make<CLumoraPoly>};
const PfSerialClass CLumoraGroup::kClass = {"CLumoraGroup", 1, false, Make<CLumoraGroup>};
const PfSerialClass CLumoraGroupTable::kClass = {"CLumoraGroupTable", 1, false, Make<CLumoraGroupTable>};

void LumoraAddComponentClasses(PfArchiveReader& ar)
{
    // A new component class needs an entry here besides its kClass. CDisplayLightData is not in
    // the list, since CLumoraLight::Load adds it itself.
    for (const PfSerialClass* c : {&CLumoraComponent::kClass, &CLumoraRect::kClass, &CLumoraImage::kClass,
                                   &CLumoraLight::kClass, &CLumoraText::kClass, &CLumoraPoly::kClass,
                                   &CLumoraGroup::kClass, &CLumoraGroupTable::kClass})
        ar.AddClass(*c);
}

// Rectangle ---------------------------------------------------------------

void CLumoraRect::Store(PfArchiveWriter& ar) const
{
    CLumoraComponent::Store(ar);
    // Just the low byte is kept, enough for the shape constants 0 to 6.
    ar.WriteByte(static_cast<std::uint8_t>(m_nShape));
    WritePoint(ar, m_ptCorner);
}

// Also reads images, which declare no Load of their own.
void CLumoraRect::Load(PfArchiveReader& ar)
{
    CLumoraComponent base;
    const RectPart part = ReadRectPart(ar, base);
    TakeRectPart(base, part);
}

CLumoraRect::RectPart CLumoraRect::ReadRectPart(PfArchiveReader& ar, CLumoraComponent& base) const
{
    RectPart part;
    // ReadBase returns the rotation instead of leaving it to base, so it travels in the part until
    // TakeBase needs it.
    part.rotation = ReadBase(ar, base);
    part.shape = ar.ReadByte();
    part.corner = ReadPoint(ar);
    return part;
}

void CLumoraRect::TakeRectPart(CLumoraComponent& base, const RectPart& part)
{
    TakeBase(base, part.rotation);
    m_nShape = part.shape;
    m_ptCorner = part.corner;
}

// Light -------------------------------------------------------------------

void CLumoraLight::Store(PfArchiveWriter& ar) const
{
    CLumoraRect::Store(ar);
    // The count goes into a word, so points after the 65535th are not written; the same capped
    // count drives WritePoints below.
    const std::size_t count = std::min<std::size_t>(m_points.size(), 0xFFFF);
    ar.WriteWord(static_cast<std::uint16_t>(count));
    ar.WriteWord(StoredCapacity(m_points, m_nCapacity));
    WritePoint(ar, m_ptBrightSpot);
    WritePoint(ar, m_ptSecondMarker);
    ar.WriteLong(m_bBrightSpot);
    ar.WriteLong(m_nMarkerWord);
    ar.WriteLong(m_bLedDisplay);
    ar.WriteLong(m_nBrightSpotSize);
    ar.WriteLong(static_cast<std::int32_t>(m_crLight));
    ar.WriteLong(m_nDepth);
    ar.WriteLong(m_nLightType);
    WritePoints(ar, m_points, count);
    ar.WriteObject(&m_displayLight);
}

void CLumoraLight::Load(PfArchiveReader& ar)
{
    CLumoraComponent base;
    const RectPart part = ReadRectPart(ar, base);
    // Count and capacity stand ahead of the fixed fields but the points follow them, so both are
    // held until ReadPoints.
    const std::uint16_t count = ar.ReadWord();
    const std::uint16_t capacity = ar.ReadWord();
    // A scratch light collects the fields; if a later read throws, it is dropped and this light
    // has not changed.
    CLumoraLight r;
    r.m_ptBrightSpot = ReadPoint(ar);
    r.m_ptSecondMarker = ReadPoint(ar);
    r.m_bBrightSpot = ar.ReadLong();
    r.m_nMarkerWord = ar.ReadLong();
    r.m_bLedDisplay = ar.ReadLong();
    r.m_nBrightSpotSize = ar.ReadLong();
    r.m_crLight = static_cast<PfColorRef>(ar.ReadLong());
    r.m_nDepth = ar.ReadLong();
    r.m_nLightType = ar.ReadLong();
    r.m_points = ReadPoints(ar, count, capacity);
    // The class has to be known to the reader before the object is read.
    ar.AddClass(CDisplayLightData::kClass);
    // A null object in place of the shape clears it.
    std::unique_ptr<CDisplayLightData> shape = ar.ReadObject<CDisplayLightData>();

    TakeRectPart(base, part);
    m_points = std::move(r.m_points);
    // The stored capacity is kept even when it is above the count, so 4 points with a capacity of
    // 10 are written back with 10.
    m_nCapacity = capacity;
    m_ptBrightSpot = r.m_ptBrightSpot;
    m_ptSecondMarker = r.m_ptSecondMarker;
    m_bBrightSpot = r.m_bBrightSpot;
    m_nMarkerWord = r.m_nMarkerWord;
    m_bLedDisplay = r.m_bLedDisplay;
    m_nBrightSpotSize = r.m_nBrightSpotSize;
    m_crLight = r.m_crLight;
    m_nDepth = r.m_nDepth;
    m_nLightType = r.m_nLightType;
    m_displayLight.CopyFrom(shape.get());
    RebuildRegion(); // the light type decides the region's form
}

// Text --------------------------------------------------------------------

void CLumoraText::Store(PfArchiveWriter& ar) const
{
    CLumoraRect::Store(ar);
    ar.WriteLong(m_nFrameMode);
    ar.WriteString(m_strText);
    WriteColor(ar, m_crText);
    ar.WriteString(m_strFace);
    ar.WriteByte(m_nPointSize);
    ar.WriteByte(m_nBoxStyle);
    ar.WriteByte(m_nTrimming);
    ar.WriteByte(static_cast<std::uint8_t>(m_nFormatFlags & 0xFF));
    ar.WriteByte(m_nAlignment);
}

void CLumoraText::Load(PfArchiveReader& ar)
{
    CLumoraComponent base;
    const RectPart part = ReadRectPart(ar, base);
    const std::int32_t frameMode = ar.ReadLong();
    std::string text = ar.ReadString();
    const PfColor colour = ReadColor(ar);
    std::string face = ar.ReadString();
    // These match the last five bytes of Store in order: point size, box style, trimming, format
    // flags, alignment.
    std::uint8_t bytes[5];
    ar.ReadBytes(bytes, sizeof bytes);
    TakeRectPart(base, part);
    m_nFrameMode = frameMode;
    m_strText = std::move(text);
    m_crText = colour;
    m_strFace = std::move(face);
    m_nPointSize = bytes[0];
    m_nBoxStyle = bytes[1];
    m_nTrimming = bytes[2];
    m_nFormatFlags = bytes[3];
    m_nAlignment = bytes[4];
}

PfColorRef CLumoraText::GetTextColor() const { return m_crText.ToRef(); }

void CLumoraText::SetTextColor(PfColorRef colour)
{
    // A colour reference carries no alpha: the text becomes opaque.
    m_crText = PfColor(255, PfRefRed(colour), PfRefGreen(colour), PfRefBlue(colour));
    UpdateViews();
}
