// Entity records under any bytes, read as a preview reads them (no drawing):
// ReadEntity gives an entity, skips an unknown record or throws the file
// error, nothing else; an entity it gives writes and reads back to the same
// bytes.
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string bare("\x00\x00\x00\x80\x0aKtDbEntity\x0a\x00\x00\x00\x00\x10\x00\x00\x01"
                           "0\x2a\x00\x00\x00",
                           29);
    // A symbol definition holding a line and an insert, an insert alone and a
    // marker.
    KtDbSymbol symbol;
    symbol.SetName("Oak");
    symbol.SetDescription("Quercus");
    symbol.GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)), true);
    auto* inner = new KtDbInsert;
    KtGeInsert record;
    record.m_name = "Leaf";
    record.SetScaleFactors(2, 3, 1);
    inner->SetOBJ(record);
    symbol.GetEntList(kSymList3D)->Add(inner, true);
    KtDbInsert insert;
    insert.SetOBJ(record);
    KtDbMarker marker;
    KtGeMarker placed;
    placed.SetPosition(1, 2, 0);
    placed.SetScaleFactors(4, 2, 1);
    placed.m_type = 3;
    marker.SetMKR(placed);
    const std::vector<std::uint8_t> markerBytes = FuzzWrittenEntity(marker);
    const std::vector<std::uint8_t> symbolBytes = FuzzWrittenEntity(symbol);
    const std::vector<std::uint8_t> insertBytes = FuzzWrittenEntity(insert);
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
    // It puts the warning on the function's closing brace, so the span ends after it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return {
        "\x9f" + std::string(symbolBytes.begin(), symbolBytes.end()),
        "\x9f" + std::string(insertBytes.begin(), insertBytes.end()),
        "\x9f" + std::string(markerBytes.begin(), markerBytes.end()),
        "\x12" + std::string(markerBytes.begin(), markerBytes.end()), // version 402
        "\x9f" + bare,                                                    // version 415
        "\x92" + bare,                                                    // version 402: read by class name
        std::string("\x9f\x24\x00\x00\x00\x03\x00\x00\x00\xaa\xbb\xcc", 12), // an unknown kind
        "\x9f" + bare.substr(0, 19) + std::string("\xfe\xff\x01\x00\x01" "0", 6) + std::string(40, '\x01'),
        std::string("\x9f\x00\x00\x00\x80\x0aKtDbEntity\x0e\x00\x00\x00\x00\x11\x00\x00\x01" "0\xff\xff\xff\x7f\x01\x00\x00\x00", 34),
    };
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the file version: 0x80 and up 415, else 402.
    const std::uint16_t version = data[0] >= 0x80 ? 415 : 402;
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(version);
    for (int i = 0; i < 16 && load.BytesLeft() > 0; ++i) {
        std::unique_ptr<KtDbEntity> e;
        if (!FuzzReadNextEntity(load, size - 1, e))
            return 0;
        if (!e)
            continue;
        FuzzExpectRewritten(FuzzWrittenEntity(*e), FuzzWrittenEntity);
    }
    return 0;
}
