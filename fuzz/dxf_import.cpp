// The DXF import under any bytes: the file either imports into the drawing
// or the import answers false and the drawing holds what it held before:
// its entities, and its layer, field, variable and line style tables byte
// for byte as the native writer writes them; every 32nd refused file the
// whole native file of the drawing as well.
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/KtDwgImport.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "platform/PfFile.h"
#include "platform/PfUi.h"

namespace {

class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override { return PfDefaultAnswer(request.buttons); }
};

// Saves the whole drawing into memory. The save context lives in its own scope, so it is flushed
// and destroyed before the bytes are taken from the file it points to.
std::vector<std::uint8_t> Bytes(KtDwg& dwg)
{
    PfMemFile file;
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        dwg.Save_CAD3D(save);
        save.Flush();
    }
    return file.GetData();
}

// What an import replaces when it takes a file: the entities (by identity)
// and the tables the reset and the walk fill, in the native writer's bytes.
struct DrawingState {
    // Compared as addresses and not looked into, so an entity replaced by an equal copy counts as
    // a change. An entity altered in place leaves this list the same and shows in the whole-file
    // bytes.
    std::vector<const KtDbEntity*> entities;
    std::vector<std::uint8_t> tables;
    bool operator==(const DrawingState&) const = default;
};

DrawingState StateOf(KtDwg& dwg)
{
    DrawingState state;
    if (KtDbList* list = dwg.GetListMain())
        for (KtDbEntity* e : KtDbList::Range(*list))
            state.entities.push_back(e);
    PfMemFile file;
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        // The order is fixed and a missing table writes nothing, so two unchanged states give the
        // same bytes at the same offsets.
        KtTbl* const tables[] = {dwg.GetLayerPtr(), dwg.GetFieldPtr(), dwg.GetVarPtr(), dwg.GetTablePtr(kTblIdStyle)};
        for (KtTbl* table : tables)
            if (table)
                table->Save_CAD3D(save);
        save.Flush();
    }
    state.tables = file.GetData();
    return state;
}

std::string Pair(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

// Group 70 holds 1 whatever the number of records, and the LAYER table below has four, so the
// table's end is told by ENDTAB and not by the count.
std::string Table(const std::string& name, const std::string& records)
{
    return Pair(0, "TABLE") + Pair(2, name) + Pair(70, "1") + records + Pair(0, "ENDTAB");
}

// An R12 file of the kinds the import reads, with layers of every state.
std::string R12File(const std::string& entities, const std::string& header = "")
{
    // The header argument lands after $CLAYER and before ENDSEC, so it must be made of whole
    // variables: a group 9 name, then its value.
    std::string s = Pair(0, "SECTION") + Pair(2, "HEADER") + Pair(9, "$ACADVER") + Pair(1, "AC1009") +
                    Pair(9, "$CLAYER") + Pair(8, "Trees") + header + Pair(0, "ENDSEC");
    s += Pair(0, "SECTION") + Pair(2, "TABLES");
    // DASHED has two elements, a 0.5 dash and a 0.25 gap (a negative length is a gap), which add
    // up to the pattern length 0.75 in group 40.
    s += Table("LTYPE", Pair(0, "LTYPE") + Pair(2, "CONTINUOUS") + Pair(70, "0") + Pair(3, "Solid") +
                            Pair(72, "65") + Pair(73, "0") + Pair(40, "0.0") + Pair(0, "LTYPE") + Pair(2, "DASHED") +
                            Pair(70, "0") + Pair(3, "- -") + Pair(72, "65") + Pair(73, "2") + Pair(40, "0.75") +
                            Pair(49, "0.5") + Pair(49, "-0.25"));
    // In group 70, 1 marks a frozen layer and 4 a locked one; a negative colour in group 62 means
    // the layer is off, so OffLocked is colour 5, off and locked.
    s += Table("LAYER", Pair(0, "LAYER") + Pair(2, "0") + Pair(70, "0") + Pair(62, "7") + Pair(6, "CONTINUOUS") +
                            Pair(0, "LAYER") + Pair(2, "Trees") + Pair(70, "0") + Pair(62, "3") + Pair(6, "DASHED") +
                            Pair(0, "LAYER") + Pair(2, "Frozen") + Pair(70, "1") + Pair(62, "1") +
                            Pair(6, "CONTINUOUS") + Pair(0, "LAYER") + Pair(2, "OffLocked") + Pair(70, "4") +
                            Pair(62, "-5") + Pair(6, "CONTINUOUS"));
    s += Pair(0, "ENDSEC");
    s += Pair(0, "SECTION") + Pair(2, "ENTITIES") + entities + Pair(0, "ENDSEC") + Pair(0, "EOF");
    return s;
}

std::string Entity(const std::string& kind, const std::string& layer, const std::string& groups)
{
    return Pair(0, kind) + Pair(8, layer) + groups;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string line = Entity("LINE", "Trees", Pair(10, "1") + Pair(20, "2") + Pair(30, "0") + Pair(11, "11") +
                                                         Pair(21, "7") + Pair(31, "5"));
    const std::string circle = Entity("CIRCLE", "Frozen", Pair(10, "5") + Pair(20, "6") + Pair(40, "2.5"));
    const std::string arc = Entity("ARC", "OffLocked", Pair(10, "1") + Pair(20, "1") + Pair(40, "3") + Pair(50, "0") +
                                                           Pair(51, "90"));
    const std::string point = Entity("POINT", "Trees", Pair(10, "2") + Pair(20, "3"));
    // DXF lists the last two corners of a SOLID crosswise: (0, 0), (4, 0), (0, 3), (4, 3) is a 4
    // by 3 rectangle, not a bow tie.
    const std::string solid = Entity("SOLID", "Trees", Pair(10, "0") + Pair(20, "0") + Pair(11, "4") + Pair(21, "0") +
                                                           Pair(12, "0") + Pair(22, "3") + Pair(13, "4") + Pair(23, "3"));
    const std::string trace = Entity("TRACE", "Nowhere", Pair(10, "0") + Pair(20, "0") + Pair(11, "1") + Pair(21, "0") +
                                                             Pair(12, "0") + Pair(22, "1") + Pair(13, "1") + Pair(23, "1"));
    const std::string text = Entity("TEXT", "Trees", Pair(10, "0") + Pair(20, "0") + Pair(40, "1") + Pair(1, "Oak"));
    const std::string all = line + circle + arc + point + solid + trace + text;
    // After the full file come a precision of 12, radii of 0 and -1, an arc that ends where it
    // starts, and numbers that do not parse or overflow a double (1e400). The cut at 300 bytes
    // falls in the second layer's name, after "Tree". The binary seed gives its lengths because it
    // holds zeros: 22 bytes of signature, then 21 written bytes and the literal's own final zero,
    // which leaves half of a two-byte group code at the end.
    std::vector<std::string> seeds = {
        R12File(all),
        R12File(line, Pair(9, "$LUNITS") + Pair(70, "4") + Pair(9, "$LUPREC") + Pair(70, "12")),
        R12File(Entity("CIRCLE", "Trees", Pair(10, "0") + Pair(20, "0") + Pair(40, "0")) +
                Entity("ARC", "Trees", Pair(10, "0") + Pair(20, "0") + Pair(40, "-1") + Pair(50, "45") + Pair(51, "45"))),
        R12File(Entity("LINE", "Trees", Pair(10, "1e300") + Pair(20, "nan") + Pair(11, "1,5") + Pair(21, "1e400"))),
        R12File(all).substr(0, 300),
        // Another program's mirrored kinds (extrusion (0, 0, -1)), one about a
        // tilted normal and one whose normal has no length.
        R12File(Entity("ARC", "Trees", Pair(10, "10") + Pair(20, "20") + Pair(40, "5") + Pair(50, "30") +
                                           Pair(51, "120") + Pair(210, "0") + Pair(220, "0") + Pair(230, "-1")) +
                Entity("CIRCLE", "Trees", Pair(210, "0") + Pair(220, "0") + Pair(230, "-1") + Pair(10, "30") +
                                              Pair(20, "5") + Pair(30, "2") + Pair(40, "3")) +
                Entity("SOLID", "Trees", Pair(10, "1") + Pair(20, "1") + Pair(11, "5") + Pair(21, "1") + Pair(12, "1") +
                                             Pair(22, "4") + Pair(13, "6") + Pair(23, "5") + Pair(230, "-1")) +
                Entity("ARC", "Trees", Pair(10, "1") + Pair(20, "2") + Pair(30, "3") + Pair(40, "4") + Pair(50, "10") +
                                           Pair(51, "200") + Pair(210, "0.6") + Pair(220, "0") + Pair(230, "0.8")) +
                Entity("CIRCLE", "Trees", Pair(10, "1") + Pair(20, "1") + Pair(40, "1") + Pair(210, "0") +
                                              Pair(220, "0") + Pair(230, "0"))),
        std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string("\0\0SECTION\0\x02\0ENTITIES\0", 22),
        Pair(0, "EOF"),
    };
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietUi ui;
    PfSetUi(&ui);
    // Built before the drawing below, and as function statics are destroyed in reverse order, it
    // also outlives it.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    // The process id keeps fuzzers running side by side off each other's file; an empty TMPDIR
    // counts as unset.
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/verdigo-fuzz-dxf-import-" +
                        std::to_string(::getpid()) + ".dxf";
        return p;
    }();
    // One drawing takes every input, as a document's drawing takes one file
    // after another; what it holds is taken again only after an input that
    // imported.
    static const std::unique_ptr<KtDwg> dwg = [] {
        auto made = std::make_unique<KtDwg>();
        if (!made->Create())
            std::abort();
        return made;
    }();
    static DrawingState held;
    static std::vector<std::uint8_t> heldBytes;
    static bool heldValid = false;
    static unsigned refused = 0;
    {
        // The stream must be closed before the import opens the path, or bytes could still sit in
        // its buffer.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // Taken before the import, since it is the state a refusal must leave. Refusals in a row share
    // one snapshot, which spares two saves a run.
    if (!heldValid) {
        held = StateOf(*dwg);
        heldBytes = Bytes(*dwg);
        heldValid = true;
    }
    // An accepted file just drops the snapshot. A refused one is compared at once; if that finds
    // no difference the counter goes up, and at 32, 64 and so on the costlier full save is
    // compared too.
    if (CAD_DwgImportDrawing(dwg.get(), path, kDwgImportKindDxf, false))
        heldValid = false;
    else if (!(StateOf(*dwg) == held) || (++refused % 32 == 0 && Bytes(*dwg) != heldBytes))
        std::abort(); // a refused file changed the drawing
    if (!dwg->GetListMain())
        std::abort();
    ::unlink(path.c_str());
    PfSetUi(nullptr);
    return 0;
}
