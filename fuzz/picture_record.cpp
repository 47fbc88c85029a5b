// Picture records under any bytes, read as a file of version 412 or 415 is
// read (no drawing): ReadEntity gives a picture, skips the record or throws
// the file error, nothing else, and never allocates more than the bytes
// left. A picture it gives answers its extent, draws into a small view
// (whole, rubber band, erase), inquires, masks and transforms without
// failing, and writes and reads back to the same bytes.
#include "core/entities/KtCurveServices.h"
#include "core/polys/KtDbPicture.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzInquiry.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfDib.h"

#include <cstdlib>

namespace {

// The seeds and the round-trip check both get their bytes here. Flush comes before GetData so that
// nothing the context still holds is missing from the result.
std::vector<std::uint8_t> Written(KtDbEntity& e, std::int32_t version)
{
    PfMemFile file;
    KtSaveContext ctx(nullptr, &file);
    ctx.SetVersion(version);
    e.WriteEntity(ctx);
    ctx.Flush();
    return file.GetData();
}

// Gives a header and pixel rows but no colour table, so a caller wanting 8 bits inserts one. Rows
// are padded to four bytes: 5 x 3 at 24 bits takes 40 + 16 * 3 = 88 bytes. The height must not be
// negative, since it is cast to an unsigned size.
std::vector<std::uint8_t> Dib(int width, int height, int bits)
{
    const std::size_t stride = PfDibRowBytes(width, bits);
    std::vector<std::uint8_t> b(40 + stride * std::size_t(height), 0x5A);
    PfDibInfoHeader h;
    h.biSize = 40, h.biWidth = width, h.biHeight = height, h.biPlanes = 1, h.biBitCount = std::uint16_t(bits);
    h.biSizeImage = std::uint32_t(stride * std::size_t(height));
    PfWriteDibInfoHeader(h, b.data());
    return b;
}

// No result is checked here; a failure shows as a crash, an escaping exception or a sanitizer
// report.
void Exercise(KtDbPicture& p)
{
    KtGeExtent extent;
    p.GetExtent(extent);
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 64, 64);
    view.SetView2d(CRect(0, 0, 64, 64), box, nullptr);
    for (unsigned flags : {0u, 0x80u, 0x40u, 0x4u}) {
        KtDC dc;
        if (dc.BitmapStart(&view, 0xFFFFFF) == 1) {
            p.Render(&dc, flags);
            dc.BitmapEnd();
        }
    }
    FuzzNoInquiry inquiry;
    p.Inquire(&inquiry);
    // The changing calls go to a copy, because the caller writes p afterwards and compares those
    // bytes.
    std::unique_ptr<KtDbEntity> copy = p.Copy();
    auto* c = static_cast<KtDbPicture*>(copy.get());
    c->Mask(KtGeBox3d(-10, -10, 0, 30, 30, 0));
    c->ScaleToBitmap(1);
    c->TransformBy(KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin));
    // Zero scaling collapses the picture to a point, so it comes last.
    c->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin));
}

// The version byte must agree with the split at 0x80 in LLVMFuzzerTestOneInput: 0x01 is read as
// 412, 0x9f as 415.
std::string Seed(char version, KtDbEntity& e)
{
    const std::vector<std::uint8_t> bytes = Written(e, version == '\x01' ? 412 : 415);
    std::string s(1, version);
    s.append(bytes.begin(), bytes.end());
    return s;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    KtDbPicture embedded(nullptr, KtGeInstance(4, 4, 40, 30, KtGeAngle(0.0)));
    embedded.SetDIB(std::make_unique<std::vector<std::uint8_t>>(Dib(5, 3, 24)));
    KtDbPicture turned(nullptr, KtGeInstance(30, 2, 40, 30, KtGeAngle(0.7)));
    turned.SetDIB(std::make_unique<std::vector<std::uint8_t>>(Dib(4, 4, 32)));
    turned.SetFlipH(1);
    KtDbPicture indexed(nullptr, KtGeInstance(-10, -10, 100, 100, KtGeAngle(0.0)));
    std::vector<std::uint8_t> eight = Dib(3, 2, 8);
    // 256 colours of four bytes make 1024, placed right after the 40-byte header; without them the
    // pixel rows would stand where the colour table belongs.
    eight.insert(eight.begin() + 40, 1024, 0x33);
    indexed.SetDIB(std::make_unique<std::vector<std::uint8_t>>(eight));
    indexed.SetFlipV(1);
    KtDbPicture linked("/nowhere/plot.bmp", KtGeInstance(1, 1, 8, 6, KtGeAngle(0.2)));
    KtDbPicture empty;
    for (KtDbEntity* e : std::initializer_list<KtDbEntity*>{&embedded, &turned, &indexed, &linked, &empty}) {
        seeds.push_back(Seed('\x9f', *e));
        seeds.push_back(Seed('\x01', *e));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the file version: 0x80 and up 415, else 412.
    const std::uint16_t version = data[0] >= 0x80 ? 415 : 412;
    // A one-byte input leaves an empty file, and the loop below does not run.
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file, KtLoad::kLoadSkipPictures);
    load.SetVersion(version);
    // At most four records are read, which bounds the work per input.
    for (int i = 0; i < 4 && load.BytesLeft() > 0; ++i) {
        std::unique_ptr<KtDbEntity> e;
        if (!FuzzReadNextEntity(load, size - 1, e))
            return 0;
        // A null e also gives null here, so a record without an entity is passed over like one of
        // another type.
        auto* picture = dynamic_cast<KtDbPicture*>(e.get());
        if (!picture)
            continue;
        Exercise(*picture);
        const auto write = [version](KtDbEntity& entity) { return Written(entity, version); };
        // The comparison starts from the picture's own written bytes, not from the input, and the
        // lambda keeps the version the same for each write.
        FuzzExpectRewritten(write(*picture), write, version);
    }
    return 0;
}
