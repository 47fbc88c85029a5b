/*
 * Copies, stores and loads the two archived catalogue records. In both, CopyFrom is the one place
 * where fields are assigned: the copy constructors and assignments go through it, and Load fills a
 * local record first and copies it over only when every read has succeeded. Store and Load must
 * name the fields in the same order, because the archive data carries no field names. The light
 * record's three lists share one length in the archive, which Store takes from the points list and
 * Load checks against the data left.
 */
#include "photo/document/CObjectData.h"

#include <utility>

// ---- CObjectData ----------------------------------------------------------------

const PfSerialClass CObjectData::kClass = {"CObjectData", CObjectData::kSchema, true,
                                           [] { return std::unique_ptr<PfSerializable>(new CObjectData); }};

CObjectData::CObjectData(const CObjectData* other)
{
    CopyFrom(other);
}

// A field added to the class needs a line in both branches here, besides Store and Load.
// Assignment and Load also run through this method, so a field missed here would be lost on each
// of them.
void CObjectData::CopyFrom(const CObjectData* other)
{
    if (other == this)
        return;
    if (!other) {
        ObjectID = CategoryID = SubcategoryID = 0;
        for (std::string* text : {&CommonName, &BotanicalName, &Category, &Subcategory, &TypicalHeight, &GrowthSpeed,
                                  &PlantSizes, &SpanishName})
            text->clear();
        return;
    }
    ObjectID = other->ObjectID;
    CategoryID = other->CategoryID;
    SubcategoryID = other->SubcategoryID;
    CommonName = other->CommonName;
    BotanicalName = other->BotanicalName;
    Category = other->Category;
    Subcategory = other->Subcategory;
    TypicalHeight = other->TypicalHeight;
    GrowthSpeed = other->GrowthSpeed;
    PlantSizes = other->PlantSizes;
    SpanishName = other->SpanishName;
}

// The order written is the file format and differs from the order in CopyFrom: the height and
// growth texts come before the two category names. SpanishName stays last, so that a schema 1
// record is simply the same record without its tail.
void CObjectData::Store(PfArchiveWriter& ar) const
{
    ar.WriteLong(ObjectID);
    ar.WriteLong(CategoryID);
    ar.WriteLong(SubcategoryID);
    ar.WriteString(CommonName);
    ar.WriteString(BotanicalName);
    ar.WriteString(TypicalHeight);
    ar.WriteString(GrowthSpeed);
    ar.WriteString(Category);
    ar.WriteString(Subcategory);
    ar.WriteString(PlantSizes);
    ar.WriteString(SpanishName);
}

void CObjectData::Load(PfArchiveReader& ar)
{
    // The schema decides how much is read: 1 ends after PlantSizes, 2 goes on to SpanishName, and
    // 3 is refused before any field is read, since its layout is unknown here.
    const std::uint16_t schema = ar.GetObjectSchema();
    if (schema > kSchema)
        throw PfArchiveError(PfArchiveCause::BadSchema, "CObjectData: schema " + std::to_string(schema));
    CObjectData read;
    read.ObjectID = ar.ReadLong();
    read.CategoryID = ar.ReadLong();
    read.SubcategoryID = ar.ReadLong();
    read.CommonName = ar.ReadString();
    read.BotanicalName = ar.ReadString();
    read.TypicalHeight = ar.ReadString();
    read.GrowthSpeed = ar.ReadString();
    read.Category = ar.ReadString();
    read.Subcategory = ar.ReadString();
    read.PlantSizes = ar.ReadString();
    // Reading this text from a schema 1 record would consume bytes that belong to whatever follows
    // the record in the archive.
    if (schema >= 2)
        read.SpanishName = ar.ReadString();
    CopyFrom(&read);
}

// ---- CDisplayLightData ------------------------------------------------------------

const PfSerialClass CDisplayLightData::kClass = {
    "CDisplayLightData", 1, false, [] { return std::unique_ptr<PfSerializable>(new CDisplayLightData); }};

CDisplayLightData::CDisplayLightData(const CDisplayLightData* other)
{
    CopyFrom(other);
}

void CDisplayLightData::CopyFrom(const CDisplayLightData* other)
{
    if (other == this)
        return;
    if (!other) {
        m_nCount = 0;
        m_rcCanvas = tagRECT{};
        m_nDesignValue = m_nSizeAdjust = m_nGlowAdjust = 0;
        m_ptDesign = tagPOINT{};
        m_aPoints.RemoveAll();
        m_aColors.RemoveAll();
        m_aSizes.RemoveAll();
        return;
    }
    m_nCount = other->m_nCount;
    m_rcCanvas = other->m_rcCanvas;
    m_nDesignValue = other->m_nDesignValue;
    m_nSizeAdjust = other->m_nSizeAdjust;
    m_nGlowAdjust = other->m_nGlowAdjust;
    m_ptDesign = other->m_ptDesign;
    // Each list takes count entries, the other's where it has them.
    const int count = m_nCount > 0 ? m_nCount : 0;
    // Resizes the target before copying, so the three lists end with the same length whatever they
    // held before. With a count of 3, a source list of 5 entries gives its first 3; the second
    // loop condition keeps a shorter source from being read past its end.
    auto copy = [count](auto& to, const auto& from) {
        to.SetSize(count);
        for (int i = 0; i < count && i < from.GetSize(); ++i)
            to[i] = from[i];
    };
    copy(m_aPoints, other->m_aPoints);
    copy(m_aColors, other->m_aColors);
    copy(m_aSizes, other->m_aSizes);
}

// m_nCount itself is not written, so changing it without changing the points list has no effect on
// the file. The lists follow one after another, all points, then all colours, then all sizes, not
// lamp by lamp.
void CDisplayLightData::Store(PfArchiveWriter& ar) const
{
    // The count stored is the points list's length.
    const int count = m_aPoints.GetSize();
    ar.WriteLong(count);
    ar.WriteLong(m_rcCanvas.left);
    ar.WriteLong(m_rcCanvas.top);
    ar.WriteLong(m_rcCanvas.right);
    ar.WriteLong(m_rcCanvas.bottom);
    ar.WriteLong(m_nSizeAdjust);
    ar.WriteLong(m_nGlowAdjust);
    ar.WriteLong(m_nDesignValue);
    ar.WriteLong(m_ptDesign.x);
    ar.WriteLong(m_ptDesign.y);
    // Lists shorter than the points list are written with zero entries, so
    // that the record always holds count of each.
    for (int i = 0; i < count; ++i) {
        ar.WriteLong(m_aPoints[i].x);
        ar.WriteLong(m_aPoints[i].y);
    }
    // With 3 points and 2 colours the third colour is written as 0. Skipping it instead would make
    // Load take the first size value for a colour.
    for (int i = 0; i < count; ++i)
        ar.WriteDWord(i < m_aColors.GetSize() ? m_aColors[i] : 0);
    for (int i = 0; i < count; ++i) {
        const tagSIZE size = i < m_aSizes.GetSize() ? m_aSizes[i] : tagSIZE{};
        ar.WriteLong(size.cx);
        ar.WriteLong(size.cy);
    }
}

void CDisplayLightData::Load(PfArchiveReader& ar)
{
    CDisplayLightData read;
    read.m_nCount = ar.ReadLong();
    read.m_rcCanvas.left = ar.ReadLong();
    read.m_rcCanvas.top = ar.ReadLong();
    read.m_rcCanvas.right = ar.ReadLong();
    read.m_rcCanvas.bottom = ar.ReadLong();
    read.m_nSizeAdjust = ar.ReadLong();
    read.m_nGlowAdjust = ar.ReadLong();
    read.m_nDesignValue = ar.ReadLong();
    read.m_ptDesign.x = ar.ReadLong();
    read.m_ptDesign.y = ar.ReadLong();
    // Tested before the size check below, where the cast to unsigned would turn -1 into a huge
    // count and report it as missing data instead of a bad value.
    if (read.m_nCount < 0)
        throw PfArchiveError(PfArchiveCause::BadValue, "CDisplayLightData: negative lamp count");
    // Each lamp takes 20 bytes (point, colour, size): a count the rest of the
    // data cannot hold ends the read before anything is allocated for it.
    const int count = read.m_nCount;
    // The product is formed in 64 bits: 300,000,000 lamps need 6,000,000,000 bytes, which a 32-bit
    // product could not hold. Three lamps need 60 bytes still unread at this point.
    if (static_cast<std::uint64_t>(count) * 20 > ar.GetRemaining())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "CDisplayLightData: lamp lists beyond the data");
    read.m_aPoints.SetSize(count);
    read.m_aColors.SetSize(count);
    read.m_aSizes.SetSize(count);
    for (int i = 0; i < count; ++i) {
        read.m_aPoints[i].x = ar.ReadLong();
        read.m_aPoints[i].y = ar.ReadLong();
    }
    for (int i = 0; i < count; ++i)
        read.m_aColors[i] = ar.ReadDWord();
    for (int i = 0; i < count; ++i) {
        read.m_aSizes[i].cx = ar.ReadLong();
        read.m_aSizes[i].cy = ar.ReadLong();
    }
    *this = read;
}
