// Dimension records under any bytes, read as a file of version 412 or 415 is
// read (no drawing): the base record (the entity and the format record) of
// a plain kind over the dimension base, and every dimension kind this
// program registers. ReadEntity gives an entity, skips the record or throws
// the file error; a dimension read answers its extent, parts and drawing,
// and writes and reads back to the same bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtSet.h"
#include "core/render/KtDC.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfFile.h"

namespace {

// The base record alone, as every kind begins its own.
class FuzzDimension : public KtDbDimension {
public:
    static constexpr std::int32_t kType = 9720;
    static const KtDbClass classFuzzDimension;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<FuzzDimension>(); }
    const KtDbClass& GetRuntimeClass() const override { return classFuzzDimension; }
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return 10; }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<FuzzDimension>(*this); }
};

const KtDbClass FuzzDimension::classFuzzDimension{"KtFuzzDimension", FuzzDimension::kType,
                                                  &FuzzDimension::CreateObject};
const KtDbClassRegistration registration(FuzzDimension::classFuzzDimension);

void Exercise(KtDbDimension& d)
{
    KtGeExtent extent;
    d.GetExtent(extent);
    d.GetEntList(1);
    KtDC dc;
    d.Render(&dc, 0);
    std::unique_ptr<KtSet> parts(d.Explode(0));
    (void)d.DMF();
    d.Regen();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    FuzzDimension plain;
    FuzzDimension labelled;
    KtGeDMF f;
    f.m_label = "R <> \xC3\xB8";
    f.m_units = 8;
    f.m_precision = 3;
    f.m_flags = 0x1F | KtDbDimension::kShowUnits | KtDbDimension::kTolerance;
    f.m_tolerancePlus = 0.1;
    f.m_font.SetHeight(0.125).SetWidthFactor(0.8);
    labelled.SetDMF(f);
    labelled.SetDMT(KtDbDimension::kDmtRadius);
    return {FuzzVersionedSeed('\x9f', plain), FuzzVersionedSeed('\x9f', labelled), FuzzVersionedSeed('\x01', labelled)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the file version: 0x80 and up 415, else 412.
    const std::uint16_t version = data[0] >= 0x80 ? 415 : 412;
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(version);
    FuzzEntityRecords<KtDbDimension>(load, size - 1, Exercise);
    return 0;
}
