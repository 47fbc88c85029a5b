// The two readers of palettes under any bytes: the palette text file and the
// palette record of the native file (first byte: which one, and for the
// record whether it is merged into a drawing and its format version).
// A reader either gives a whole palette of 256 rows whose three bands are in
// place and whose texts are valid UTF-8, or, for a damaged record, throws
// the stream's error and leaves the palette as it was.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "platform/PfArchive.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

namespace {

// Unreadable files are reported through a box; here they are only counted.
class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        ++boxes;
        return PfDefaultAnswer(request.buttons);
    }
    int boxes = 0;
};

std::string Record(const std::vector<std::pair<uint32_t, std::string>>& entries, uint32_t count)
{
    std::string out(reinterpret_cast<const char*>(&count), 4);
    for (const auto& [rgb, text] : entries) {
        out.append(reinterpret_cast<const char*>(&rgb), 4);
        out += char(text.size());
        out += text;
    }
    return out;
}

std::vector<std::string> Snapshot(KtTbl_PALETTE& palette)
{
    std::vector<std::string> rows;
    for (int row = 0; row < palette.GetCount(); ++row) {
        const KtRow* r = palette.GetRowPtr(row);
        rows.push_back(r->Name() + "|" + r->Parse() + "|" + std::to_string(palette.GetRGB(row)));
    }
    return rows;
}

void CheckWhole(KtTbl_PALETTE& palette)
{
    if (palette.GetCount() != kPaletteRows)
        std::abort();
    for (int k = 0; k < 8; ++k) {
        if (palette.GetRGB(k) != KtTblFixedColors()[k].Ref())
            std::abort();
        if (palette.GetRGB(248 + k) != KtTblFixedColors()[8 + k].Ref())
            std::abort();
    }
    for (int row = 0; row < kPaletteRows; ++row) {
        const KtRow* r = palette.GetRowPtr(row);
        if (!r || !PfTextCodec::IsValidUtf8(r->Name()) || !PfTextCodec::IsValidUtf8(r->Parse()))
            std::abort();
        if (r->Name().empty())
            std::abort();
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string slash(61, '/');
    return {
        "P" + slash + "\r\n// Penmark Palette File, Version 1.0\r\n" + slash + "\r\n\r\n" +
            "255,092,076,\t\t\tApricot,\tapr*icot\r\n0x10,32,48\r\n",
        "P256,0,0,Too\r\n12abc,0,0,Part\r\nabc,1,1,L,l\r\n5,5\r\n7,7,7,,x\r\n9,9,9,Red,red\r\n",
        std::string("P-0,0x,99999999999,Z\r\n1,2,3,N\0ul,n\r\n4,4,4,Odd\x81\xfc,o|*\r\n", 50),
        "P" + std::string(300, '7') + "\r\n1,1,1,a|b*c*d,\t|x\r\n",
        "R" + Record({{0x4C5CFF, "Apricot,apr*icot"}, {0x01000000, ""}, {0x030201, ""}}, 3),
        "M" + Record({{0x4C5CFF, "Apricot,apr*icot"}, {0x010203, "Mud"}}, 2),
        "V\x34\x12" + Record({{0x010203, "x,y"}}, 1),
        "R" + Record({{0x010203, "cut"}}, 0x80000000u),
        "R\xff\xff\xff\xff",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static QuietUi ui;
    PfSetUi(&ui);
    // One set of tables and one drawing for the whole run, as a program keeps
    // them; each input starts from the default palette again. Building the
    // tables (fonts, defaults) costs many times what a palette read does.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    static KtTblDrawing drawing;
    static const bool created = (tables->CreateDrawingTables(drawing), true);
    (void)created;
    KtTbl_PALETTE* palette = KtTblPaletteOf(&drawing);
    if (!palette || palette->LoadHalvern4Palette() != 1)
        std::abort();
    // Every input starts from the same palette: its rows are taken once.
    static const std::vector<std::string> before = Snapshot(*palette);
    const char kind = char(data[0]);
    const std::vector<uint8_t> body(data + 1, data + size);

    if (kind == 'R' || kind == 'M' || kind == 'V') {
        KtMemFile file(body);
        KtLoad load(nullptr, &file, kind == 'M' ? KtLoad::kLoadMerge : 0);
        if (kind == 'V')
            load.SetVersion(401);
        bool thrown = false;
        try {
            if (palette->Load_CAD3D(load) != -1)
                std::abort();
        } catch (const PfArchiveError&) {
            thrown = true;
        } catch (const PfFileException&) {
            thrown = true;
        }
        if (thrown && kind != 'M' && Snapshot(*palette) != before)
            std::abort(); // a damaged record leaves the palette as it was
        CheckWhole(*palette);
    } else {
        const std::string path = (FuzzFolder() / "read.pal").string();
        const bool written =
            FuzzWriteFile(path, std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        const int result = written ? palette->LoadPaletteFile(path.c_str()) : -1;
        if (result == 1)
            CheckWhole(*palette);
        else if (result == 0 && Snapshot(*palette) != before)
            std::abort();
        // What was read is written and read back to the same palette.
        if (result == 1 && size < 4096) {
            const std::string saved = (FuzzFolder() / "saved.pal").string();
            if (palette->SavePaletteFile(saved.c_str()) != 1 || palette->LoadPaletteFile(saved.c_str()) != 1)
                std::abort();
            CheckWhole(*palette);
        }
    }
    PfSetUi(nullptr);
    return 0;
}
