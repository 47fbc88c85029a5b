// The readers of pictures and materials inside drawing files under any
// bytes: one image record, the image table block and one material record
// (first byte: 'I', 'B' or 'M'). A reader either reads on or throws the
// stream's error; pixels are kept only when their header agrees with their
// size, and a material of a kind it knows is written back whole.
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtMaterial.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "platform/PfArchive.h"

namespace {

void Put32(std::string& out, uint32_t v)
{
    out.append(reinterpret_cast<const char*>(&v), 4);
}

void PutDouble(std::string& out, double v)
{
    out.append(reinterpret_cast<const char*>(&v), 8);
}

void PutText(std::string& out, const std::string& text)
{
    out += char(text.size());
    out += text;
}

// A 2 x 1 picture of 24 bits: header, one padded row.
std::string Dib()
{
    std::string out;
    Put32(out, 40);
    Put32(out, 2);
    Put32(out, 1);
    out += std::string("\x01\x00\x18\x00", 4);
    Put32(out, 0);
    Put32(out, 8);
    for (int k = 0; k < 4; ++k)
        Put32(out, 0);
    out += std::string("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8);
    return out;
}

std::string EmbeddedRecord(const std::string& name)
{
    std::string out;
    PutText(out, name);
    out += char(1);
    const std::string dib = Dib();
    Put32(out, uint32_t(dib.size()));
    return out + dib;
}

std::string TextureItem(const std::string& name)
{
    std::string out;
    PutText(out, name);
    PutText(out, "");
    PutDouble(out, 0.0);
    PutDouble(out, 0.0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0x8080);
    Put32(out, 0x8080);
    Put32(out, 0);
    return out;
}

std::string Material(uint32_t kind)
{
    std::string out;
    Put32(out, kind);
    out += char(64);
    Put32(out, 0x102030);
    Put32(out, 0xFF);
    if (kind == 1) {
        Put32(out, uint32_t(-1));
    } else if (kind == 2) {
        Put32(out, 0xFF);
        Put32(out, 0xFF00);
    } else if (kind == 3) {
        for (double v : {2.0, 3.0, 1.0, 1.0, 1.0, 0.0})
            PutDouble(out, v);
        out += TextureItem("a.bmp");
    }
    return out;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string block;
    Put32(block, 2);
    block += EmbeddedRecord("a.bmp");
    PutText(block, "b.bmp");
    block += char(0);
    // A picture behind the old 12-byte header, whose 16-bit sizes the
    // words at offsets 4 and 8 do not give.
    std::string core;
    PutText(core, "c.bmp");
    core += char(1);
    Put32(core, 20);
    core += std::string("\x0C\x00\x00\x00\x02\x00\x01\x00\x01\x00\x18\x00", 12);
    core += std::string("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8);
    std::string sizeZero;
    PutText(sizeZero, "x");
    sizeZero += char(1);
    Put32(sizeZero, 0);
    return {
        "I" + EmbeddedRecord("a.bmp"),
        "I" + sizeZero,
        "I" + core,
        "B" + block,
        "M" + Material(1),
        "M" + Material(2),
        "M" + Material(3),
        "M" + Material(4),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // One set of tables and one drawing for the run, as a program keeps them.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    static KtTblDrawing drawing;
    static const bool created = (tables->CreateDrawingTables(drawing), KtTblDrawing::SetActive(&drawing), true);
    (void)created;
    auto* images = dynamic_cast<KtTbl_IMAGE*>(tables->GetTablePtr(kTblIdImage, &drawing));
    if (!images)
        std::abort();
    while (images->GetCount() > 0)
        images->DeleteRow(0);
    const char kind = char(data[0]);
    KtMemFile file(std::vector<uint8_t>(data + 1, data + size));
    // Linked pictures are never read from disk here.
    KtLoad load(nullptr, &file, KtLoad::kLoadSkipPictures);
    try {
        if (kind == 'I') {
            KtImage image;
            image.Load_CAD3D(load);
            if (image.HasPixels() && !KtImageDibIsSound(image.Dib()))
                std::abort();
        } else if (kind == 'B') {
            images->Load_CAD3D(load);
            for (int row = 0; row < images->GetCount(); ++row) {
                auto* image = dynamic_cast<KtImage*>(images->GetRowObjectPtr(row));
                if (!image || !KtImageDibIsSound(image->Dib()))
                    std::abort();
            }
        } else if (kind == 'M') {
            std::unique_ptr<KtMaterial> material(KtMaterial::LoadCreateMaterial(load));
            if (material) {
                KtMemFile out;
                KtSaveContext context(nullptr, &out);
                material->Save_CAD3D(context);
                context.Flush();
                if (out.GetData().size() < 13)
                    std::abort();
            }
        }
    } catch (const PfArchiveError&) {
    }
    return 0;
}
