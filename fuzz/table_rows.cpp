// Table rows under any bytes: the input is a row's keyword text, the names of
// a sorted table (one per line) and a row reference in the native stream.
// Parsing answers only rows of the table, sorted names stay in order with
// their handles, names keep at most 31 characters, and a cut-off stream
// throws the stream's error.
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <string>

#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"

// Each run builds fresh tables and reads the whole input three times: split into lines to fill
// both tables, split again as texts to parse against the rows just added, then raw as a stream.
// The filling must come first, since the later range checks need rows to refer to. A broken rule
// aborts; a refused parse or a stream error is a normal end.
std::vector<std::string> VerdigoFuzzSeeds()
{
    // Seeds with zero bytes give their length, 9 being 4 + 5, because a plain literal would end at
    // the first zero.
    return {
        "var*iable|dra*wing\nvariable dra\nb\na",
        "|\n**\na|\n",
        "a b c d e|f\nop*en mo*de\nopen mode",
        std::string(40, 'w') + "\n" + std::string(10000, 'x'),
        std::string("\x05\x00\x00\x00Solid", 9),
        std::string("\xff\xff\xff\x7f", 4), // a length of 2^31 - 1
        "\xc3\xa4\xc3\xb6|\xd0\x96*\xd0\xb6\n\xff\xfe\n1e300\n-0\n17x",
    };
}

namespace {

// Equal neighbours pass, as only a greater name before a smaller one aborts. Looking up a row's
// handle must give that same row, so two rows can't share one.
void CheckSorted(KtTblSort& sort)
{
    for (int i = 0; i < sort.GetCount(); ++i) {
        char name[64];
        if (!sort.GetRowName(i, name, sizeof name))
            std::abort();
        // The limit counts code points, not bytes, so it is checked only where the name is valid
        // UTF-8.
        if (PfTextCodec::CodePointCount(name) > 31 && PfTextCodec::IsValidUtf8(name))
            std::abort();
        if (sort.FindHandle(sort.GetHandle(i)) != i)
            std::abort();
        if (i > 0 && KtTblCompare(sort.GetRowName(i - 1).c_str(), name, true) > 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    KtTables tables;
    tables.Register("Tables", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    const int id = tables.Register("Rows", nullptr, nullptr, kTblAppWide, -1, 0, 0);
    const int sortId = tables.Register("Sorted", nullptr, nullptr, kTblPerDrawing | kTblSortClass, 0, 0, 0);
    KtTbl* table = tables.GetTablePtr(id, nullptr);
    KtTblDrawing drawing;
    // The sorted table is per drawing, so it is fetched through this drawing once its tables
    // exist.
    tables.CreateDrawingTables(drawing);
    KtTblSort* sort = tables.GetSortPtr(sortId, &drawing);
    if (!table || !sort)
        std::abort();

    size_t start = 0;
    int lines = 0;
    // With <=, empty input still gives one empty row, and "a\n" gives "a" and "".
    while (start <= input.size() && lines < 2000) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        table->AddRow(new KtRow(line.c_str(), line.c_str()));
        const int handle = sort->AddRow(line.c_str(), &lines, sizeof lines);
        // Handles follow the order of adding, not of sorting: "b\na" gives b handle 0 and a handle
        // 1.
        if (handle != lines)
            std::abort();
        start = end + 1;
        ++lines;
    }
    CheckSorted(*sort);
    if (sort->GetCount() > 1) {
        // The new name is the whole input, line breaks included, and may belong elsewhere in the
        // order.
        sort->SetRowName(0, input.c_str());
        sort->DeleteRow(sort->GetCount() / 2);
        CheckSorted(*sort);
    }

    start = 0;
    for (int i = 0; i < lines && start <= input.size(); ++i) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        int row = Hv::kidNotInTable;
        // A text that names no row may be refused; only an accepted one must lie within the table.
        if (table->ParseRow(0, nullptr, line.c_str(), &row) &&
            (row < table->GetBase() || row >= table->GetBase() + table->GetCount()))
            std::abort();
        start = end + 1;
    }

    KtMemFile file(std::vector<uint8_t>(data, data + size));
    KtLoad load(nullptr, &file);
    try {
        int row = 0;
        table->LoadIndex(load, row);
        if (row < table->GetBase() || row >= table->GetBase() + table->GetCount())
            std::abort();
    } catch (const PfArchiveError&) {
    } catch (const PfFileException&) {
    }
    return 0;
}
