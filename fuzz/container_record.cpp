// Embedded-object records under any bytes, read as a file of version 415 is
// read (no drawing): ReadEntity gives an entity, skips the record or throws
// the file error, nothing else, and takes no more memory for the item than
// the bytes hold. An object it gives keeps its item's bytes as read, answers
// its type, box, drawing and transforms, and writes and reads back to the
// same bytes; its item's descriptor, read alone, never reads past the bytes.
#include "core/entities/KtDbContainer.h"
#include "core/render/KtDC.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfFile.h"

#include <cstdlib>

namespace {

std::string Seed(const std::vector<std::uint8_t>& bytes)
{
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return std::string(1, '\x9f') + std::string(bytes.begin(), bytes.end());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

KtDbContainer Make(std::int32_t type, std::int32_t cx, std::int32_t cy, const std::string& name,
                   std::vector<std::uint8_t> tail = {})
{
    KtCntrItem::Descriptor d;
    d.type = type;
    d.cx = cx;
    d.cy = cy;
    d.userType = name;
    std::vector<std::uint8_t> bytes = KtCntrItem::Describe(d);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    KtDbContainer c(std::make_unique<KtCntrItem>(std::move(bytes)));
    c.SetPosition(KtGePoint2d(1, 2));
    c.SetScale(AcGeScale2d(2, 0.5));
    return c;
}

void Exercise(KtDbContainer& c)
{
    KtCntrItem* item = c.OleObject();
    if (!item)
        std::abort(); // every object read has its item
    item->UpdateSizeFromExtent();
    std::string type;
    c.UserType(type);
    char buffer[8];
    c.UserType(buffer, sizeof buffer);
    if (buffer[sizeof buffer - 1] != '\0' && std::char_traits<char>::length(buffer) >= sizeof buffer)
        std::abort();
    c.ContainerType();
    KtGeExtent extent;
    c.GetExtent(extent);
    KtGePoint3d corners[4];
    c.GetCorners(corners);
    KtDC dc;
    c.Render(&dc, 0);
    c.Render(&dc, 0x40);
    std::unique_ptr<KtDbEntity> copy = c.Copy();
    copy->TransformBy(KtGeMatrix3d::scaling(-2, 3, 1, AcGePoint3d::kOrigin));
    copy->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin));
    auto* other = static_cast<KtDbContainer*>(copy.get());
    if (!other->OleObject() || other->OleObject()->Bytes() != item->Bytes())
        std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    KtDbContainer linked = Make(KtCntrItem::kTypeLink, 2540, 5080, "Worksheet");
    KtDbContainer embedded = Make(KtCntrItem::kTypeEmbedded, 1270, 254, "Picture", {0xDE, 0xAD, 0xBE, 0xEF});
    KtDbContainer plain = Make(KtCntrItem::kTypeStatic, 0, 0, "");
    KtDbContainer empty;
    std::vector<std::string> seeds;
    for (KtDbContainer* c : {&linked, &embedded, &plain, &empty})
        seeds.push_back(Seed(FuzzWrittenEntity(*c)));
    // A type name whose length claims 2^32 - 1 bytes.
    std::vector<std::uint8_t> greedy = FuzzWrittenEntity(plain);
    greedy.insert(greedy.end() - 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    seeds.push_back(Seed(greedy));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The descriptor reader alone, over the bytes as an item's: its user type
    // is held in UTF-8, at most three bytes for each byte of the input (a
    // single-byte character such as 0x80, the euro sign, takes three).
    KtCntrItem::Descriptor d;
    if (KtCntrItem::ParseDescriptor(std::vector<std::uint8_t>(data, data + size), d) &&
        d.userType.size() > 3 * size)
        std::abort();
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(415);
    FuzzEntityRecords<KtDbContainer>(load, size - 1, [](auto& e) { Exercise(e); });
    return 0;
}
