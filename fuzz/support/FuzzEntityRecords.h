#pragma once
// What the entity record targets share: an entity's framed record as a file
// holds it, and the walk over up to eight records of one input that hands
// each entity of the class under test to the target and then checks that
// what it writes reads back and writes again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfFile.h"

// The pattern method of a texture.
inline constexpr std::int32_t kFuzzTexturePattern = 3;

inline std::vector<std::uint8_t> FuzzWrittenEntity(KtDbEntity& e)
{
    PfMemFile file;
    KtSaveContext ctx(nullptr, &file);
    e.WriteEntity(ctx);
    ctx.Flush();
    return file.GetData();
}

// A seed of a record target: the version byte the target reads first, then
// the entity's framed record.
inline std::string FuzzVersionedSeed(char version, KtDbEntity& e)
{
    const std::vector<std::uint8_t> bytes = FuzzWrittenEntity(e);
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return std::string(1, version) + std::string(bytes.begin(), bytes.end());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

// The next record of load, which reads an input of bytes bytes, into e;
// false at a record that cannot be read. Reading past the input aborts.
inline bool FuzzReadNextEntity(KtLoad& load, std::size_t bytes, std::unique_ptr<KtDbEntity>& e)
{
    try {
        e = KtDbEntity::ReadEntity(load);
    } catch (const KtFileException&) {
        return false;
    }
    if (load.GetPosition() > bytes)
        std::abort();
    return true;
}

// once, an entity's record as write writes it, must read back (at version,
// when not 0) into an entity whose record write writes as once again.
template <class Write>
void FuzzExpectRewritten(const std::vector<std::uint8_t>& once, Write write, std::uint16_t version = 0)
{
    PfMemFile again(once);
    KtLoad reload(nullptr, &again);
    if (version != 0)
        reload.SetVersion(version);
    std::unique_ptr<KtDbEntity> back;
    try {
        back = KtDbEntity::ReadEntity(reload);
    } catch (const KtFileException&) {
        std::abort(); // what we wrote must read
    }
    if (!back || write(*back) != once)
        std::abort();
}

// load reads an input of bytes bytes; reading ends at the first record that
// cannot be read. Reading past the input, a written record that does not
// read, or one that reads to other bytes aborts.
template <class T, class Exercise>
void FuzzEntityRecords(KtLoad& load, std::size_t bytes, Exercise exercise)
{
    for (int i = 0; i < 8 && load.BytesLeft() > 0; ++i) {
        std::unique_ptr<KtDbEntity> e;
        if (!FuzzReadNextEntity(load, bytes, e))
            return;
        auto* entity = dynamic_cast<T*>(e.get());
        if (!entity)
            continue;
        exercise(*entity);
        // A texture pattern reads back only into a drawing, which holds the
        // texture; these records are read without one.
        std::int32_t method = 0, index = 0;
        entity->Pattern(method, index);
        if (method == kFuzzTexturePattern)
            continue;
        FuzzExpectRewritten(FuzzWrittenEntity(*entity), FuzzWrittenEntity);
    }
}
