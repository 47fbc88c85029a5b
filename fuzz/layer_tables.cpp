// The layer, field and scene blocks of the native file under any bytes
// (first byte: which block, the format version, whether it is merged). A
// read either ends at the list's end or throws the stream's or the file's
// error; it never reads past the end. Whatever it read stays: the layers
// keep exactly one current layer, the drawing's, and every table writes a
// block that reads back into a new drawing as the same bytes.
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "platform/PfArchive.h"
#include "platform/PfUi.h"

namespace {

// A load that asks something gets the default answer for the buttons offered, so no run waits for
// a user.
class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override { return PfDefaultAnswer(request.buttons); }
};

// Indexed by the low two bits of the mode byte, so there must be four entries.
constexpr uint16_t kVersions[] = {415, 414, 412, 401};
constexpr int kTables[] = {kTblIdLayer, kTblIdField, kTblIdScene};

// The length goes into one byte, so a text must stay within 255 bytes. An empty text is a single
// zero byte, which most seeds put after their last row.
std::string Text(const std::string& s)
{
    return std::string(1, char(s.size())) + s;
}

// Copies the bytes as the machine holds them, so the low byte comes first only on a little-endian
// machine.
std::string Le32(uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::string Le64(double v)
{
    return std::string(reinterpret_cast<const char*>(&v), 8);
}

// The flush must come before the data is taken, or bytes still held by the save context could be
// missing from the result.
std::vector<uint8_t> Written(KtTbl& table)
{
    KtMemFile file;
    KtSaveContext save(nullptr, &file);
    table.Save_CAD3D(save);
    save.Flush();
    return file.GetData();
}

// Runs after a load that ended and after one that threw, so the rule must hold for half-read
// tables too. A layer marked current must also be the one the drawing names.
void CheckLayers(KtTblDrawing& drawing, KtTbl_LAYER& layers)
{
    int current = 0;
    for (int p = 0; p < layers.GetCount(); ++p) {
        KtLayer layer;
        if (!layers.GetLayer(layers.GetHandle(p), layer))
            std::abort();
        if (layer.state & KtLayer::kCurrent) {
            ++current;
            if (layers.GetHandle(p) != drawing.CurrentLayer())
                std::abort();
        }
        // The search is bounded by the array, so a description without its closing zero is found
        // without reading past it.
        if (std::memchr(layer.description, 0, sizeof layer.description) == nullptr)
            std::abort();
    }
    // Zero fails as well as two, so an empty layer table is not accepted.
    if (current != 1)
        std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string layer = Text("Walls") + Text("Stone") + Le32(0x84) + Le32(3) + Le32(2) + Le32(1) + Le32(6);
    const std::string older = Text("Lawn") + Text("") + Le32(3) + Le32(3) + Le32(2) + Le32(1);
    const std::string field = Text("Price") + "\x02\x0a\x02" + Le32(1);
    const std::string scene = Text("Front") + Le32(9) + Le64(0) + Le64(0) + Le64(4) + Le64(2) + Le32(0);
    // The first byte is the mode: 0x24 gives 2 in the high half, the scene table, bits 0 in the
    // low two, version 415, and bit 4 set, a merge. The seed cut to 12 bytes stops right after the
    // two texts, before the first number.
    return {
        std::string("\x00", 1) + layer + Text(""),
        std::string("\x02", 1) + older + older + Text(""),
        std::string("\x03", 1) + std::string("\x01\x00", 2) + older + Text(""),
        std::string("\x00", 1) + layer.substr(0, 12),
        std::string("\x00", 1) + Text("Bad") + Text("") + Le32(0x40) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Text(""),
        std::string("\x10", 1) + field + field + Text(""),
        std::string("\x20", 1) + scene + Text(""),
        std::string("\x24", 1) + scene + scene + Text(""),
        std::string("\x20", 1) + Text("View") + Le32(0) + Le64(0) + Le64(0) + Le64(1) + Le64(1) + Le32(1),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static QuietUi ui;
    PfSetUi(&ui);
    // Built once and shared by all runs; the drawings are made anew each time, so rows do not
    // carry over.
    static std::unique_ptr<KtTables> tables = KtTablesInitTables();
    const uint8_t mode = data[0];
    const int id = kTables[(mode >> 4) % 3];
    const uint16_t version = kVersions[mode & 3];
    const uint32_t flags = (mode & 4) ? KtLoad::kLoadMerge : 0;

    KtTblDrawing drawing;
    tables->CreateDrawingTables(drawing);
    KtTbl* table = tables->GetTablePtr(id, &drawing);
    auto* layers = dynamic_cast<KtTbl_LAYER*>(tables->GetTablePtr(kTblIdLayer, &drawing));
    if (!table || !layers)
        std::abort();
    // Done for the field and scene blocks too, since CheckLayers looks at the layers whichever
    // table is read, even when the load throws at once.
    layers->ResetContents();

    PfMemFile file(std::vector<uint8_t>(data + 1, data + size));
    // A quarter turn about z and a shift, handed to the loader whether or not it merges.
    KtGeMatrix3d placement = KtGeMatrix3d::translation(AcGeVector3d(3, 4, 0));
    placement *= AcGeMatrix3d::rotation(KtGeAngle::kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 0));
    KtLoad load(nullptr, &file, flags, &placement);
    load.SetVersion(version);
    load.SetRecordLength(uint32_t(size - 1));
    try {
        // A normal return must give -1. After either caught error the run goes on, as the rows
        // read so far must still pass the checks below.
        if (table->Load_CAD3D(load) != -1)
            std::abort();
    } catch (const KtFileException&) {
    } catch (const PfArchiveError&) {
    }
    if (load.GetPosition() > size - 1)
        std::abort();
    CheckLayers(drawing, *layers);

    // The comparison starts from this writing and not from the input, which may be damaged or in
    // an older version.
    const std::vector<uint8_t> once = Written(*table);
    KtTblDrawing other;
    tables->CreateDrawingTables(other);
    KtTbl* copy = tables->GetTablePtr(id, &other);
    // Empties the layer table so that rows a new drawing may start with do not mix with those read
    // back. For the other tables the cast gives null and nothing is cleared.
    if (auto* otherLayers = dynamic_cast<KtTbl_LAYER*>(copy))
        otherLayers->ZeroContents();
    PfMemFile again(once);
    // No placement and no merge flag this time, so the rows are not moved a second time.
    KtLoad reload(nullptr, &again);
    reload.SetRecordLength(uint32_t(once.size()));
    try {
        // An empty block is not read at all; the copy must then write nothing either.
        if (!once.empty() && copy->Load_CAD3D(reload) != -1)
            std::abort();
    } catch (const std::exception&) {
        // Unlike the first load, no error is acceptable here, because the block came from the
        // table's own writer.
        std::abort();
    }
    if (Written(*copy) != once)
        std::abort();
    PfSetUi(nullptr);
    return 0;
}
