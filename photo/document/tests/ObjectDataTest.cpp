// The catalogue object and display-light records and the assembly items.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "photo/document/CObjectData.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds the catalogue object and display-light records to fixed bytes, and checks defaults,
// copying and damaged input for them, and defaults and copying for the assembly items. Written
// gives an object with its class record in front, while Stored gives the bare body; comparing
// bodies serves as the equality test for whole records. ReadObjectData reverses Written, and
// TwoLamps supplies the light that the fixture, copy and damage tests share. In memory texts are
// UTF-8, and the writers here put them out as Windows-1252.
Bytes Written(const PfSerializable& object)
{
    PfArchiveWriter ar(PfTextEncoding::Windows1252);
    ar.WriteObject(&object);
    return ar.TakeBuffer();
}

// Leaves out the class record, so two results differ just where the stored fields do.
Bytes Stored(const PfSerializable& object)
{
    PfArchiveWriter ar(PfTextEncoding::Windows1252);
    object.Store(ar);
    return ar.TakeBuffer();
}

// The class must be registered before ReadObject, which finds it by the name in the record. The
// check at the end shows that the reader took neither too few bytes nor too many.
std::unique_ptr<CObjectData> ReadObjectData(const Bytes& bytes)
{
    PfArchiveReader ar(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    ar.AddClass(CObjectData::kClass);
    auto object = ar.ReadObject<CObjectData>();
    EXPECT_TRUE(ar.IsAtEnd());
    return object;
}

TEST(ObjectDataTest, DefaultsAndCopies)
{
    CObjectData empty;
    EXPECT_EQ(empty.ObjectID, 0);
    EXPECT_EQ(empty.CategoryID, 0);
    EXPECT_EQ(empty.SubcategoryID, 0);
    EXPECT_TRUE(empty.CommonName.empty());
    EXPECT_TRUE(empty.SpanishName.empty());

    CObjectData full;
    full.ObjectID = 5;
    full.CommonName = "Lawn";
    full.SpanishName = "C\xC3\xA9sped";
    CObjectData copy(&full);
    EXPECT_EQ(Stored(copy), Stored(full));
    // Copying from null resets the record to its defaults; it does not leave the old texts
    // standing.
    copy.CopyFrom(nullptr);
    EXPECT_EQ(Stored(copy), Stored(empty));
}

// Both fixtures describe the same plant. The older record has no Spanish name, so that stays
// empty, and writing always uses schema 2.
TEST(ObjectDataTest, SchemaOneReadsWithoutSpanishNameAndWritesAsTwo)
{
    const auto object = ReadObjectData(PfReadHexFixture("data/object-data-schema1.hex"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->ObjectID, 42);
    EXPECT_EQ(object->CategoryID, 7);
    // 259 is 0x0103, so a reader that took a single byte would come out with 3.
    EXPECT_EQ(object->SubcategoryID, 259);
    EXPECT_EQ(object->CommonName, "Grass");
    EXPECT_EQ(object->BotanicalName, "Festuca glauca");
    EXPECT_EQ(object->TypicalHeight, "30 cm");
    EXPECT_EQ(object->GrowthSpeed, "Slow");
    EXPECT_EQ(object->Category, "Groundcover");
    EXPECT_EQ(object->Subcategory, "Grass");
    EXPECT_EQ(object->PlantSizes, "1 gal, 5 g");
    EXPECT_TRUE(object->SpanishName.empty());
    const Bytes schema2 = PfReadHexFixture("data/object-data-schema2.hex");
    EXPECT_EQ(Written(*object), schema2);
    EXPECT_EQ(Written(*ReadObjectData(schema2)), schema2);
}

TEST(ObjectDataTest, TextsAreWindows1252OnDisk)
{
    CObjectData object;
    object.SpanishName = "C\xC3\xA9sped";
    const Bytes bytes = Stored(object);
    // The Spanish name ends the record: one length byte and six characters. The accented letter
    // takes two bytes in memory, C3 A9, but one on disk, E9, so the length is 6 and not 7.
    const Bytes tail(bytes.end() - 7, bytes.end());
    EXPECT_EQ(tail, (Bytes{6, 'C', 0xE9, 's', 'p', 'e', 'd'}));
    const Bytes written = Written(object);
    EXPECT_EQ(ReadObjectData(written)->SpanishName, "C\xC3\xA9sped");
}

TEST(ObjectDataTest, NewerSchemasAndDamagedRecordsFail)
{
    Bytes schema3 = PfReadHexFixture("data/object-data-schema2.hex");
    // Bytes 0 and 1 mark a new class and bytes 2 and 3 hold its schema, low byte first.
    schema3[2] = 3;
    PfArchiveReader newer(std::span<const std::uint8_t>(schema3.data(), schema3.size()));
    newer.AddClass(CObjectData::kClass);
    try {
        newer.ReadObject<CObjectData>();
        // Reached only if nothing was thrown. The try block stands in for EXPECT_THROW because the
        // cause has to be checked as well.
        ADD_FAILURE() << "schema 3 was read";
    } catch (const PfArchiveError& e) {
        EXPECT_EQ(e.GetCause(), PfArchiveCause::BadSchema);
    }

    const Bytes whole = PfReadHexFixture("data/object-data-schema2.hex");
    // Tries every shorter length, from no bytes at all to one byte missing, so each field gets cut
    // somewhere.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
        PfArchiveReader ar(std::span<const std::uint8_t>(cut.data(), cut.size()));
        ar.AddClass(CObjectData::kClass);
        EXPECT_THROW(ar.ReadObject<CObjectData>(), PfArchiveError) << n;
    }
    // Straight into a record that is kept: a cut record leaves it as it was.
    CObjectData kept;
    kept.CommonName = "kept";
    const Bytes before = Stored(kept);
    // The body starts after six bytes of class header and the eleven letters of CObjectData, hence
    // 17. Dropping the last three bytes makes Load fail near the end, after most fields have been
    // read.
    const Bytes body(whole.begin() + 17, whole.end() - 3);
    PfArchiveReader ar(std::span<const std::uint8_t>(body.data(), body.size()));
    EXPECT_THROW(kept.Load(ar), PfArchiveError);
    EXPECT_EQ(Stored(kept), before);
}

// Entry i of the points, colours and sizes describes lamp i. The values must agree with
// light-two-lamps.hex, so a change here needs the same change there.
CDisplayLightData TwoLamps()
{
    CDisplayLightData light;
    light.m_nCount = 2;
    light.m_rcCanvas = tagRECT{0, 0, 100, 338};
    light.m_nSizeAdjust = -30;
    light.m_aPoints.Add(tagPOINT{50, 10});
    light.m_aPoints.Add(tagPOINT{50, 328});
    light.m_aColors.Add(PfRgb(255, 50, 50));
    light.m_aColors.Add(PfRgb(255, 255, 255));
    light.m_aSizes.Add(tagSIZE{6, 6});
    light.m_aSizes.Add(tagSIZE{8, 4});
    return light;
}

TEST(DisplayLightTest, RecordsByteForByte)
{
    const Bytes two = PfReadHexFixture("data/light-two-lamps.hex");
    EXPECT_EQ(Stored(TwoLamps()), two);
    CDisplayLightData read;
    PfArchiveReader ar(std::span<const std::uint8_t>(two.data(), two.size()));
    read.Load(ar);
    EXPECT_TRUE(ar.IsAtEnd());
    EXPECT_EQ(read.m_nCount, 2);
    ASSERT_EQ(read.m_aSizes.GetSize(), 2);
    EXPECT_EQ(read.m_aSizes[1].cx, 8);
    EXPECT_EQ(read.m_aColors[0], PfRgb(255, 50, 50));
    EXPECT_EQ(read.m_aPoints[1].y, 328);
    EXPECT_EQ(Stored(read), two);

    // Without lamps: count, bounds, the three ints and the anchor only.
    CDisplayLightData empty;
    empty.m_rcCanvas = tagRECT{0, 0, 100, 338};
    empty.m_nSizeAdjust = -5;
    empty.m_nGlowAdjust = 30;
    empty.m_nDesignValue = 1;
    empty.m_ptDesign = tagPOINT{10, 20};
    EXPECT_EQ(Stored(empty), PfReadHexFixture("data/light-empty.hex"));

    // The count written is the points list's length.
    CDisplayLightData stale = TwoLamps();
    // The stale 9 must not reach the record: two points are listed, so 2 is written and the bytes
    // equal the fixture.
    stale.m_nCount = 9;
    EXPECT_EQ(Stored(stale), two);

    // As an archived object it carries its class record.
    const Bytes object = Written(TwoLamps());
    // New-class mark, schema 1 and name length 17, each two bytes with the low one first. The name
    // then fills bytes 6 to 22, and the body begins at 23.
    const Bytes head = {0xFF, 0xFF, 1, 0, 17, 0};
    EXPECT_EQ(Bytes(object.begin(), object.begin() + 6), head);
    EXPECT_EQ(std::string(object.begin() + 6, object.begin() + 23), "CDisplayLightData");
    EXPECT_EQ(Bytes(object.begin() + 23, object.end()), two);
}

TEST(DisplayLightTest, CopiesClearWithNullAndWithCountZero)
{
    const CDisplayLightData two = TwoLamps();
    CDisplayLightData copy(&two);
    EXPECT_EQ(Stored(copy), Stored(two));

    CDisplayLightData cleared = TwoLamps();
    // TwoLamps does not set these two fields, so they get values here for CopyFrom to clear.
    cleared.m_nDesignValue = 3;
    cleared.m_ptDesign = tagPOINT{4, 4};
    cleared.CopyFrom(nullptr);
    EXPECT_EQ(cleared.m_nCount, 0);
    EXPECT_EQ(cleared.m_nDesignValue, 0);
    EXPECT_EQ(cleared.m_ptDesign.x, 0);
    EXPECT_EQ(cleared.m_rcCanvas.right, 0);
    EXPECT_EQ(cleared.m_aPoints.GetSize(), 0);
    EXPECT_EQ(cleared.m_aColors.GetSize(), 0);
    EXPECT_EQ(cleared.m_aSizes.GetSize(), 0);

    // A record without lamps copied over one with lamps leaves none to be
    // written again.
    CDisplayLightData none;
    none.m_nDesignValue = 1;
    CDisplayLightData target = TwoLamps();
    // The lists have to be emptied even though the source's count is 0: the count written is the
    // length of the points list, so leftover points would come back on the next save.
    target.CopyFrom(&none);
    EXPECT_EQ(target.m_aPoints.GetSize(), 0);
    EXPECT_EQ(target.m_aColors.GetSize(), 0);
    EXPECT_EQ(target.m_aSizes.GetSize(), 0);
    EXPECT_EQ(Stored(target), Stored(none));
}

TEST(DisplayLightTest, DamagedRecordsFailAndChangeNothing)
{
    const Bytes two = PfReadHexFixture("data/light-two-lamps.hex");
    const CDisplayLightData original = TwoLamps();
    for (std::size_t n = 0; n < two.size(); ++n) {
        // Starts with lamps in place, so a Load that emptied or extended the lists before it
        // failed would change the stored bytes.
        CDisplayLightData light = TwoLamps();
        const Bytes cut(two.begin(), two.begin() + static_cast<long>(n));
        PfArchiveReader ar(std::span<const std::uint8_t>(cut.data(), cut.size()));
        try {
            light.Load(ar);
            ADD_FAILURE() << "cut at " << n << " was read";
        } catch (const PfArchiveError& e) {
            EXPECT_EQ(e.GetCause(), PfArchiveCause::EndOfFile) << n;
        }
        EXPECT_EQ(Stored(light), Stored(original)) << n;
    }
    // Huge and negative counts, refused before anything is allocated.
    struct Row {
        // Unsigned, so that the negative patterns can be written in hex. Read as signed,
        // 0x80000000 and 0xFFFFFFFF are below zero and count as bad values; 0x7FFFFFFF and 3 are
        // valid numbers that ask for more lamps than the data holds.
        std::uint32_t count;
        PfArchiveCause cause;
    } rows[] = {{0x7FFFFFFF, PfArchiveCause::EndOfFile}, {3, PfArchiveCause::EndOfFile},
                {0x80000000u, PfArchiveCause::BadValue}, {0xFFFFFFFFu, PfArchiveCause::BadValue}};
    for (const Row& r : rows) {
        Bytes bad = two;
        // The count is the first field of the record, so overwriting four bytes leaves the rest
        // intact.
        std::memcpy(bad.data(), &r.count, 4);
        CDisplayLightData light = TwoLamps();
        PfArchiveReader ar(std::span<const std::uint8_t>(bad.data(), bad.size()));
        try {
            light.Load(ar);
            ADD_FAILURE() << r.count << " was read";
        } catch (const PfArchiveError& e) {
            EXPECT_EQ(e.GetCause(), r.cause) << r.count;
        }
        EXPECT_EQ(Stored(light), Stored(original));
    }
}

TEST(AssemblyTest, ItemsDefaultAndCopy)
{
    const CAssemblyObject item;
    // An item that names no object has -1 here, unlike a CObjectData, whose ObjectID starts at 0.
    EXPECT_EQ(item.ObjectID, -1);
    EXPECT_EQ(item.Position.x, 0);
    EXPECT_EQ(item.Position.y, 0);
    EXPECT_EQ(item.PictureID, 0);
    EXPECT_TRUE(item.Size.empty());

    CAssemblyArray items;
    items.Add(CAssemblyObject(12, tagPOINT{3, -4}, 7, "5 gal"));
    CAssemblyArray copy;
    copy.Copy(items);
    ASSERT_EQ(copy.GetSize(), 1);
    EXPECT_EQ(copy[0].ObjectID, 12);
    EXPECT_EQ(copy[0].Position.y, -4);
    EXPECT_EQ(copy[0].PictureID, 7);
    EXPECT_EQ(copy[0].Size, "5 gal");
}

} // namespace
