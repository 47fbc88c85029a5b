// Symbol libraries of 5,000 symbols: adding one symbol (open, lock, add,
// unlock: the whole file written anew) against the least whole-file rewrite,
// a plain libgsf copy of the same tree into a new file; and reading one
// symbol by name into a drawing against raw libgsf (the storage by name, its
// "Halvern2D" stream, the same definition reader).
#include <benchmark/benchmark.h>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchGsfTree.h"
#include "bench/BenchRatio.h"
#include "bench/BenchSymbolLibrary.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtLoad.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/KtAppContext.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr int kSymbols = 5000;

std::string SymbolName(int i) { return "Plant " + std::to_string(i); }

// Adds to dwg a symbol drawn as a circle around the origin with a horizontal and a vertical line
// across it. With size 2 the lines run from -2 to 2. A failed add to the drawing aborts, so
// callers need not test the pointer.
KtDbSymbol* Define(KtDwg& dwg, const std::string& name, double size)
{
    auto* s = new KtDbSymbol;
    s->SetName(name.c_str());
    s->SetType("Tree");
    if (s->AddToDwg(dwg.EntityHost(), nullptr, 0) < 0)
        std::abort();
    KtDbList* list = s->GetEntList(kSymList2D);
    list->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), size), true);
    list->Add(new KtDbLine(KtGePoint3d(-size, 0, 0), KtGePoint3d(size, 0, 0)), true);
    list->Add(new KtDbLine(KtGePoint3d(0, -size, 0), KtGePoint3d(0, size, 0)), true);
    return s;
}

std::unique_ptr<KtDwg> NewDrawing()
{
    auto dwg = std::make_unique<KtDwg>();
    if (!dwg->Create())
        std::abort();
    return dwg;
}

// The base writes the library of 5,000 symbols once, at path. Code that changes or creates a file
// uses the other two names: AddOne runs on work, and both kinds of whole copy go into copy, so
// path keeps its first contents for all measurements.
struct Fixture : BenchSymbolLibrary {
    Fixture()
        : BenchSymbolLibrary("kt2-symbols-bench-", kSymbols,
                             [](KtDwg& dwg, int i) { return Define(dwg, SymbolName(i), 1 + i % 7); })
    {
        work = (folder / "Work.slb").string();
        copy = (folder / "Copy.slb").string();
        std::printf("%d symbols written in %.1f s, %ju bytes\n", kSymbols, writeSeconds,
                    static_cast<uintmax_t>(std::filesystem::file_size(path)));
    }

    std::string work, copy;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void CopyBytes(const std::string& from, const std::string& to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// ---- ours ---------------------------------------------------------------------------------------

int g_added = 0;

// Defines a symbol in f.drawing, then stores it in the library at path between Lock and Unlock.
// The drawing gains one definition per call, while CopyBytes can set the library file back.
void AddOne(Fixture& f, const std::string& path)
{
    KtSlb library;
    if (!library.Open(HvFile(path), false) || !library.Lock())
        std::abort();
    // The counter never goes back, so f.drawing does not get the same name twice even after the
    // file was reset.
    const std::string name = "New " + std::to_string(g_added++);
    if (library.AddSymbol(f.drawing.get(), Define(*f.drawing, name, 2), false) != KT_STATUS_OK || !library.Unlock())
        std::abort();
}

KtDbSymbol* ReadOurs(const std::string& path, KtDwg& into, const std::string& name)
{
    // Opens the library in each call, so the time covers opening, the search by name and the load.
    // An unknown name gives nullptr before LoadSymbol could be asked for a negative index.
    KtSlbRO library(path);
    const int index = library.FindSymbol(name.c_str());
    return index < 0 ? nullptr : library.LoadSymbol(&into, index, KtSlbRO::eOpNone);
}

// ---- the libgsf peer ----------------------------------------------------------------------------

struct GsfTimes {
    // In milliseconds. The four add up to the whole copy, because walkMs is the pass over the tree
    // less the stream data copied inside it.
    double openMs = 0, walkMs = 0, copyMs = 0, closeMs = 0;
};

// Copies the children of in to out, calling itself for each storage. copyMs is passed down by
// reference and grows only at streams, so nested levels do not count the same time twice. Returns
// false at the first failure, leaving a partial target.
bool CopyTree(GsfInfile* in, GsfOutfile* out, double& copyMs)
{
    const int count = gsf_infile_num_children(in);
    for (int i = 0; i < count; ++i) {
        GsfInput* child = gsf_infile_child_by_index(in, i);
        const char* name = gsf_infile_name_by_index(in, i);
        if (!child || !name)
            return false;
        // GSF_IS_INFILE alone is also true for a stream of an OLE file. A count of -1 marks a
        // stream, while an empty storage gives 0 and is still made as a storage.
        const bool storage = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
        GsfOutput* made = gsf_outfile_new_child(out, name, storage);
        bool ok = made != nullptr;
        if (ok && storage) {
            ok = CopyTree(GSF_INFILE(child), GSF_OUTFILE(made), copyMs);
        } else if (ok) {
            const auto start = std::chrono::steady_clock::now();
            ok = gsf_input_copy(child, made);
            copyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        // Children are closed before their parent: the recursion returns with everything below
        // closed, and GsfCopy closes the root last.
        if (made) {
            gsf_output_close(made);
            g_object_unref(made);
        }
        // The child is an owned reference and is dropped before ok is tested, so a failed copy
        // releases it too; name belongs to in.
        g_object_unref(child);
        if (!ok)
            return false;
    }
    return true;
}

// The least a whole-file rewrite does: every storage and stream of the file
// copied by libgsf into a new file.
void GsfCopy(const std::string& from, const std::string& to, GsfTimes* times = nullptr)
{
    auto t0 = std::chrono::steady_clock::now();
    GsfInput* input = gsf_input_stdio_new(from.c_str(), nullptr);
    GsfInfile* in = input ? gsf_infile_msole_new(input, nullptr) : nullptr;
    GsfOutput* sink = gsf_output_stdio_new(to.c_str(), nullptr);
    GsfOutfile* out = sink ? gsf_outfile_msole_new(sink) : nullptr;
    if (!in || !out)
        std::abort();
    auto t1 = std::chrono::steady_clock::now();
    double copyMs = 0;
    if (!CopyTree(in, out, copyMs))
        std::abort();
    auto t2 = std::chrono::steady_clock::now();
    // Closing the root finishes the OLE file, so it has to come before the references are dropped
    // and inside the measured span.
    gsf_output_close(GSF_OUTPUT(out));
    g_object_unref(out);
    g_object_unref(sink);
    g_object_unref(in);
    g_object_unref(input);
    auto t3 = std::chrono::steady_clock::now();
    if (times) {
        times->openMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        times->copyMs = copyMs;
        times->walkMs = std::chrono::duration<double, std::milli>(t2 - t1).count() - copyMs;
        times->closeMs = std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
}

// The symbol by its storage name through libgsf, read by the same reader.
KtDbSymbol* ReadGsf(const std::string& path, KtDwg& into, const std::string& storage)
{
    GsfInput* input = gsf_input_stdio_new(path.c_str(), nullptr);
    GsfInfile* root = input ? gsf_infile_msole_new(input, nullptr) : nullptr;
    if (!root)
        std::abort();
    // Goes down by name in two steps, storage and then stream; the nullptr ends the list. The
    // storage name is the one KtSlbRO::Storage gives, not the symbol's name.
    GsfInput* stream = gsf_infile_child_by_vname(root, storage.c_str(), "Halvern2D", nullptr);
    std::vector<uint8_t> bytes;
    if (stream) {
        bytes.resize(static_cast<size_t>(gsf_input_size(stream)));
        // A failed read empties the buffer, so it ends like a missing or empty stream, with
        // nullptr below.
        if (!bytes.empty() && !gsf_input_read(stream, bytes.size(), bytes.data()))
            bytes.clear();
        g_object_unref(stream);
    }
    g_object_unref(root);
    g_object_unref(input);
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(into.GetSymbolPtr());
    if (bytes.empty() || !symbols)
        return nullptr;
    // The bytes are moved away here, so the test for empty has to stand above.
    PfMemFile file(std::move(bytes));
    KtLoad load(into.EntityHost(), &file, 0);
    return symbols->LoadSymbol_CAD3D(load);
}

// ---- checks -------------------------------------------------------------------------------------

bool AnAddKeepsEveryOldStorage()
{
    Fixture& f = TheFixture();
    CopyBytes(f.path, f.work);
    const auto before = bench::ReadGsfTree(f.work);
    // This must be the first AddOne of the program: only then is the new symbol called "New 0",
    // the name looked up below.
    AddOne(f, f.work);
    const auto after = bench::ReadGsfTree(f.work);
    size_t changed = 0;
    for (const auto& [path, bytes] : before) {
        auto found = after.find(path);
        if (found == after.end())
            return false;
        if (found->second != bytes && path != "/Directory")
            return false;
        // Only /Directory can get this far with different bytes, so changed ends at 0 or 1. A 0
        // would mean the directory was not updated.
        changed += found->second != bytes;
    }
    // The directory grew by one entry; the new storage reads back.
    if (changed != 1 || after.at("/Directory").size() != before.at("/Directory").size() + 200)
        return false;
    auto drawing = NewDrawing();
    KtDbSymbol* added = ReadOurs(f.work, *drawing, "New 0");
    // The count of paths also catches surplus entries, which the loop over before cannot see.
    return added && std::string(added->Name()) == "New 0" && after.size() == before.size() + 5;
}

bool BothReadersGiveTheSameSymbol()
{
    Fixture& f = TheFixture();
    const std::string name = SymbolName(kSymbols / 2);
    KtSlbRO library(f.path);
    const int index = library.FindSymbol(name.c_str());
    if (index < 0)
        return false;
    const std::string storage = library.Storage(index);
    library.Close();
    // Separate drawings, so neither reader finds the symbol already loaded by the other.
    auto a = NewDrawing(), b = NewDrawing();
    KtDbSymbol* ours = ReadOurs(f.path, *a, name);
    KtDbSymbol* peer = ReadGsf(f.path, *b, storage);
    return ours && peer && std::string(ours->Name()) == name && std::string(peer->Name()) == name &&
           ours->GetEntList(kSymList2D)->GetCount() == peer->GetEntList(kSymList2D)->GetCount();
}

void BM_AddOne(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // Each pass starts again from 5,000 symbols; without the reset the file would grow by one
        // per pass. The byte copy stays out of the time.
        state.PauseTiming();
        CopyBytes(f.path, f.work);
        state.ResumeTiming();
        AddOne(f, f.work);
    }
}
BENCHMARK(BM_AddOne)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GsfCopy(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        GsfCopy(f.path, f.copy);
}
BENCHMARK(BM_GsfCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    Fixture& f = TheFixture();
    if (!AnAddKeepsEveryOldStorage()) {
        std::fprintf(stderr, "an added symbol changed an old storage or does not read back; nothing timed\n");
        return 1;
    }
    if (!BothReadersGiveTheSameSymbol()) {
        std::fprintf(stderr, "the library and libgsf read different symbols; nothing timed\n");
        return 1;
    }

    const double addMs = bench::medianMs([&] { CopyBytes(f.path, f.work); }, [&] { AddOne(f, f.work); });
    const double gsfMs = bench::medianMs([&] { GsfCopy(f.path, f.copy); });
    const double bytesMs = bench::medianMs([&] { CopyBytes(f.path, f.copy); });
    bench::reportRatio("add one symbol to 5,000", addMs, "libgsf copy of the tree", gsfMs, 1.2);
    bench::reportRatioForTheRecord("add one symbol to 5,000", addMs, "copy of the file's bytes", bytesMs);
    GsfTimes times;
    // A run of its own for the breakdown, so its parts need not add up to the median gsfMs above.
    GsfCopy(f.path, f.copy, &times);
    std::printf("  the libgsf copy: open %.1f ms, walking and making children %.1f ms, stream data %.1f ms, "
                "closing (directory and tables) %.1f ms\n",
                times.openMs, times.walkMs, times.copyMs, times.closeMs);

    const std::string name = SymbolName(kSymbols / 2);
    std::string storage;
    {
        KtSlbRO library(f.path);
        storage = library.Storage(library.FindSymbol(name.c_str()));
    }
    std::unique_ptr<KtDwg> into;
    // The first lambda makes a new drawing, so that a read does not meet the symbol from an
    // earlier one. ReadGsf gets the storage name found beforehand, so its time has no search by
    // symbol name.
    const double readMs = bench::medianMs([&] { into = NewDrawing(); }, [&] { ReadOurs(f.path, *into, name); }, 9);
    const double rawMs = bench::medianMs([&] { into = NewDrawing(); }, [&] { ReadGsf(f.path, *into, storage); }, 9);
    bench::reportRatio("read one symbol by name", readMs, "raw libgsf, same reader", rawMs, 1.5);
    into.reset();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
