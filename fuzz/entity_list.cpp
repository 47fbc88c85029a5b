// Entity list records under any bytes, read as a preview reads them (no
// drawing): the read gives true, false (records of unknown kinds skipped) or
// a file error; it never makes more entities than the count names, never
// reads past the end, and a list it gives writes and reads back to the same
// bytes.
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfArchive.h"

#include <cstdlib>
#include <cstring>

namespace {

std::vector<std::uint8_t> Written(const KtDbList& list)
{
    PfMemFile file;
    KtSaveContext ctx(nullptr, &file);
    list.Save_CAD3D(ctx);
    ctx.Flush();
    return file.GetData();
}

std::string Le32(std::uint32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string bare("\x00\x00\x00\x80\x0aKtDbEntity\x0a\x00\x00\x00\x00\x10\x00\x00\x01"
                           "0\x2a\x00\x00\x00",
                           29);
    const std::string unknown("\x24\x00\x00\x00\x03\x00\x00\x00\xaa\xbb\xcc", 11);
    return {
        Le32(0),
        Le32(1) + bare,
        Le32(3) + bare + unknown + bare,
        Le32(2) + unknown + unknown,
        Le32(0xffffffffu) + bare,
        Le32(2) + bare,                         // one record short
        Le32(1) + bare.substr(0, 20),           // a record cut inside
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PfMemFile file(std::vector<std::uint8_t>(data, data + size));
    KtLoad load(nullptr, &file);
    KtDbList list;
    std::uint32_t count = 0;
    if (size >= 4)
        std::memcpy(&count, data, 4); // little-endian hosts only, as the stream
    bool complete = false;
    try {
        complete = list.Load_CAD3D(load);
    } catch (const KtFileException&) {
        return 0;
    } catch (const PfArchiveError&) {
        return 0;
    }
    if (load.GetPosition() > size)
        std::abort();
    if (list.GetCount() + list.SkippedRecords() > count)
        std::abort();
    if (complete != (list.SkippedRecords() == 0))
        std::abort();
    std::vector<std::uint8_t> once = Written(list);
    PfMemFile again(once);
    KtLoad reload(nullptr, &again);
    KtDbList back;
    try {
        if (!back.Load_CAD3D(reload))
            std::abort(); // what we wrote holds only kinds we know
    } catch (const std::exception&) {
        std::abort();
    }
    if (back.GetCount() != list.GetCount() || Written(back) != once)
        std::abort();
    return 0;
}
