#pragma once
// The catalogue records that image components carry: which catalogue object
// a component shows with its names and sizes (CObjectData), the lamps of a
// light design (CDisplayLightData), and the items of a catalogue assembly
// (CAssemblyArray, in memory only).
//
// Both records are archived objects: the component record writes them with
// their class records. A record that ends early throws the archive's
// end-of-file error and leaves the record as it was.
#include <cstdint>
#include <string>

#include "platform/PfArchive.h"
#include "platform/PfArray.h"
#include "platform/PfGdiTypes.h"

class CObjectData : public PfSerializable {
public:
    // Schema 2 added the Spanish name.
    static constexpr std::uint16_t kSchema = 2;
    static const PfSerialClass kClass;

    // A copy of other, or the defaults when other is null.
    explicit CObjectData(const CObjectData* other = nullptr);
    CObjectData(const CObjectData& other) : PfSerializable() { CopyFrom(&other); }
    CObjectData& operator=(const CObjectData& other)
    {
        CopyFrom(&other);
        return *this;
    }
    void CopyFrom(const CObjectData* other);

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    // Reads schemas up to 2; records of schema 1 have no Spanish name.
    void Load(PfArchiveReader& ar) override;

    std::int32_t ObjectID = 0; // 0: not a catalogue object
    std::int32_t CategoryID = 0;
    std::int32_t SubcategoryID = 0;
    std::string CommonName;
    std::string BotanicalName;
    std::string Category;
    std::string Subcategory;
    std::string TypicalHeight;
    std::string GrowthSpeed;
    std::string PlantSizes;
    std::string SpanishName;
};

// The lamps of a light design: one point, colour and size per lamp, at the
// same index of the three lists.
class CDisplayLightData : public PfSerializable {
public:
    static const PfSerialClass kClass;

    // A copy of other, or an empty record when other is null.
    explicit CDisplayLightData(const CDisplayLightData* other = nullptr);
    CDisplayLightData(const CDisplayLightData& other) : PfSerializable() { CopyFrom(&other); }
    CDisplayLightData& operator=(const CDisplayLightData& other)
    {
        CopyFrom(&other);
        return *this;
    }
    // Copies other, or clears everything when other is null. A copied count
    // of 0 empties the lists, so that no lamps of before are written again.
    void CopyFrom(const CDisplayLightData* other);

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // The count is taken from the points list first.
    void Store(PfArchiveWriter& ar) const override;
    void Load(PfArchiveReader& ar) override;

    std::int32_t m_nCount = 0;
    tagRECT m_rcCanvas;
    PfArray<tagPOINT> m_aPoints;
    PfArray<std::uint32_t> m_aColors; // colour references: red in the low byte
    PfArray<tagSIZE> m_aSizes;
    std::int32_t m_nDesignValue = 0;       // 0: not drawn while the view shows night lighting
    std::int32_t m_nSizeAdjust = 0;  // -30..30
    std::int32_t m_nGlowAdjust = 0;  // -30..30
    tagPOINT m_ptDesign;
};

// One item of a catalogue assembly.
struct CAssemblyObject {
    CAssemblyObject() = default;
    CAssemblyObject(std::int32_t objectId, tagPOINT position, std::int32_t pictureId, std::string size)
        : ObjectID(objectId), Position(position), PictureID(pictureId), Size(std::move(size))
    {
    }

    std::int32_t ObjectID = -1;
    tagPOINT Position;
    std::int32_t PictureID = 0;
    std::string Size;
};

// The items of an assembly, filled by the catalogue explorer; never stored.
class CAssemblyArray : public PfArray<CAssemblyObject> {};
