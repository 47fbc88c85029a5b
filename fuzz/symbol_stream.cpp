// A symbol's own stream, as symbol libraries store each symbol, under any
// bytes. The reader either gives a definition of the drawing's symbol table
// or none; it tells at most one thing in a box, but for the pen of the entity
// it stops at, which tells each of its tables out of range; a definition read
// writes a stream that reads back, in another drawing, to a stream of the
// same bytes, and each definition it brings there holds as many entities as
// the one of its name read first.
#include "fuzz/support/FuzzSeeds.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/CAD_Msg.h"
#include "fuzz/support/FuzzKtApp.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

class CountingUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        texts.push_back(request.text);
        return PfDefaultAnswer(request.buttons);
    }
    bool DoNotShowAgain(const std::string&, const std::string&) override { return false; }
    std::vector<std::string> texts;
};

// Whether the boxes of one read are as the reader tells: a pen read with
// rows outside the colour, style or width table tells each such table in a
// box of its own (the pen keeps row 0 there) and the entity holding it stops
// the read, so those boxes come at most once for each table; anything else
// is told once.
bool ToldOnce(const std::vector<std::string>& texts)
{
    char outOfRange[256] = "";
    CAD_MsgFormat(outOfRange, sizeof outOfRange, nullptr, kIdsTableValueOutOfRangeInTable, "");
    std::vector<std::string> tables;
    int others = 0;
    for (const std::string& text : texts) {
        if (text.rfind(outOfRange, 0) != 0) {
            ++others;
            continue;
        }
        if (std::find(tables.begin(), tables.end(), text) != tables.end())
            return false;
        tables.push_back(text);
    }
    return others <= 1 && tables.size() <= 3;
}

KtTbl_SYMBOL* Symbols(KtDwg& dwg)
{
    return dynamic_cast<KtTbl_SYMBOL*>(dwg.GetSymbolPtr());
}

std::string Stream(KtDwg& dwg, KtDbSymbol* symbol)
{
    PfMemFile file;
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        Symbols(dwg)->SaveSymbol_CAD3D(save, symbol);
        save.Flush();
    }
    const std::vector<uint8_t>& b = file.GetData();
    return std::string(b.begin(), b.end());
}

KtDbSymbol* Read(KtDwg& dwg, const std::string& bytes)
{
    PfMemFile file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    KtLoad load(dwg.EntityHost(), &file, 0);
    KtDbSymbol* symbol = nullptr;
    try {
        symbol = Symbols(dwg)->LoadSymbol_CAD3D(load);
    } catch (const PfArchiveError&) {
    } catch (const PfFileException&) {
    }
    if (symbol && Symbols(dwg)->FindSymbolPtr(symbol) < 0)
        std::abort();
    return symbol;
}

std::string Head(const std::string& version)
{
    return std::string("\x0A\0\0\0\0\x0B", 6) + char(version.size()) + version;
}

// The name of the n-th definition of a chain: all of one length.
std::string ChainName(int n)
{
    const std::string digits = std::to_string(n);
    return "C" + std::string(6 - digits.size(), '0') + digits;
}

void ReplaceAll(std::string& bytes, const std::string& from, const std::string& to)
{
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
}

// A stream of depth definitions, each inserting the one before it, made of
// the records of a pair written by the drawing.
std::string Chain(KtDwg& dwg, int depth)
{
    auto* first = new KtDbSymbol;
    first->SetName(ChainName(0).c_str());
    first->AddToDwg(dwg.EntityHost(), nullptr, 0);
    first->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
    auto* second = new KtDbSymbol;
    second->SetName(ChainName(1).c_str());
    second->AddToDwg(dwg.EntityHost(), nullptr, 0);
    auto* inner = new KtDbInsert;
    second->GetEntList(kSymList2D)->Add(inner, true);
    KtGeInsert record;
    record.m_name = ChainName(0);
    inner->SetOBJ(record);
    const std::string pair = Stream(dwg, second);
    const size_t head = Head("415").size();
    const size_t second_at = pair.find(char(7) + ChainName(1), head);
    std::string out = pair.substr(0, second_at);
    const std::string link = pair.substr(second_at, pair.size() - 1 - second_at);
    const std::string hold(7, '\x01');
    for (int n = 1; n < depth; ++n) {
        std::string next = link;
        ReplaceAll(next, ChainName(0), hold);
        ReplaceAll(next, ChainName(1), ChainName(n));
        ReplaceAll(next, hold, ChainName(n - 1));
        out += next;
    }
    return out + '\0';
}

// Whether each definition of other holds as many entities as the one of
// its name in first: none the stream should have brought came as an empty
// placeholder.
bool NothingLost(KtDwg& first, KtDwg& other)
{
    KtTbl_SYMBOL* read = Symbols(other);
    int row = 0;
    unsigned count = 0;
    read->GetRange(&row, &count);
    for (const int end = row + int(count); row < end; ++row) {
        KtDbSymbol* back = read->SymbolAt(row);
        KtDbSymbol* was = back ? Symbols(first)->FindSymbol(back->Name().c_str()) : nullptr;
        if (!was)
            continue;
        for (eSymList kind : {kSymList2D, kSymList3D})
            if (was->GetEntList(kind)->GetCount() != back->GetEntList(kind)->GetCount())
                return false;
    }
    return true;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    FuzzInstallKtApp();
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    KtDwg dwg;
    dwg.Create();
    auto define = [&](const char* name) {
        auto* s = new KtDbSymbol;
        s->SetName(name);
        s->AddToDwg(dwg.EntityHost(), nullptr, 0);
        return s;
    };
    KtDbSymbol* leaf = define("Leaf");
    KtDbSymbol* tree = define("Tree");
    leaf->GetEntList(kSymList2D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.5), true);
    tree->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 2, 0)), true);
    auto* inner = new KtDbInsert;
    tree->GetEntList(kSymList2D)->Add(inner, true);
    KtGeInsert record;
    record.SetPosition(0, 2, 0);
    record.m_name = "Leaf";
    inner->SetOBJ(record);
    const std::string whole = Stream(dwg, tree);
    // A definition whose group places the tree.
    KtDbSymbol* grove = define("Grove");
    auto* group = new KtDbGroup;
    grove->GetEntList(kSymList2D)->Add(group, true);
    auto* grouped = new KtDbInsert;
    group->GetEntList()->Add(grouped, true);
    record.SetPosition(3, 0, 0);
    record.m_name = "Tree";
    grouped->SetOBJ(record);
    const std::string groveStream = Stream(dwg, grove);
    const std::string groveRecord = groveStream.substr(groveStream.find(char(5) + std::string("Grove"), Head("415").size()));
    std::string cycle = Head("415") + char(4) + "Loop" + std::string("\x10\0\0\0", 4) + std::string(16, '\0') + '\0';
    return {
        whole,
        Stream(dwg, leaf),
        whole.substr(0, whole.size() / 2),
        Head("") + '\0',
        Head("abc") + '\0',
        Head("4150000000000") + '\0',
        Head("400") + '\0',
        Head("401") + '\0',
        Head("416") + '\0',
        Head("415") + char(4) + "Leaf" + std::string("\xff\xff\xff\x7f", 4),
        cycle,
        Chain(dwg, 300),
        // The tree's stream and the grove's own record after it.
        whole.substr(0, whole.size() - 1) + groveRecord,
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    static CountingUi ui;
    PfSetUi(&ui);
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    KtDwg dwg;
    dwg.Create();
    ui.texts.clear();
    KtDbSymbol* symbol = Read(dwg, bytes);
    if (!ToldOnce(ui.texts))
        std::abort();
    if (symbol && size < 4096) {
        const std::string again = Stream(dwg, symbol);
        KtDwg other;
        other.Create();
        KtDbSymbol* back = Read(other, again);
        if (!back || back->Name() != symbol->Name() || Stream(other, back) != again || !NothingLost(dwg, other))
            std::abort();
    }
    return 0;
}
