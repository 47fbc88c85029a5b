// Comma-separated files: 100,000 customer-like records of 12 fields (commas,
// quotes, line breaks, leading "=" and "+") written by ours. First checked:
// libcsv reads the same fields from that file as ours (the apostrophe ours
// writes before a formula is part of the field libcsv sees), and ours reads
// what libcsv writes. Then timed: our reading against libcsv's parser whose
// field and record callbacks build the same records, and our writing against
// libcsv's field writer on the same fields, each within 1.5 times.
#include <benchmark/benchmark.h>
#include <csv.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "util/shared/CCSV.h"

namespace {

using Records = std::vector<CStringArray>;

constexpr int kRecords = 100000;

// Every field is computed from the record number, with no random source, so each run checks and
// times the same data. Record 0 has an empty sixth field, a formula in the eighth and the tabbed
// note in the eleventh. Record 1 has a line break in the sixth and a mail address in the eighth.
Records MakeCustomers()
{
    static const char* const firstNames[] = {"Ann", "Jörg", "Marta", "O'Neil", "Li", "Zoë"};
    static const char* const streets[] = {"Garden Row", "Elm Street", "Rosenweg", "Via Verde"};
    Records out;
    out.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        const std::string n = std::to_string(i);
        out.push_back({
            n,
            std::string(firstNames[i % 6]) + " " + "Lee" + n,
            "Lee, " + std::string(firstNames[(i + 1) % 6]),
            "Garden \"" + std::string(streets[i % 4]) + "\" Ltd.",
            n + " " + streets[(i + 2) % 4] + ", Apt " + std::to_string(i % 90),
            i % 3 ? "Suite " + std::to_string(i % 17) + "\r\nBack entrance" : "",
            "+1 555 " + std::to_string(1000 + i % 9000),
            i % 5 == 0 ? "=HYPERLINK(\"http://example.com/" + n + "\")" : "lee" + n + "@example.com",
            "-" + std::to_string(i % 250) + ".50",
            "@" + std::to_string(i % 11),
            i % 7 ? "Prefers shade plants.\nCall after 5, not before." : "\tTabbed note",
            "2027-01-" + std::to_string(1 + i % 28),
        });
    }
    return out;
}

// Members are initialised in the order they are declared, and ours is written from records, so
// records has to stay first. theirs starts empty and is filled by TheFixture.
struct Fixture {
    Records records = MakeCustomers();
    std::string ours = CCSV::Write(records);
    std::string theirs;
};

// libcsv's writer: each field quoted with its quotes doubled, CR-LF ends.
std::string LibcsvWrite(const Records& records)
{
    std::string out;
    std::string scratch;
    for (const CStringArray& record : records) {
        bool first = true;
        for (const std::string& field : record) {
            if (!first)
                out += ',';
            first = false;
            // In the worst case each byte is a quote that gets doubled, plus the two enclosing
            // quotes. The field a"b has 3 bytes, so 8 are reserved and 6 are used. csv_write
            // returns the length written, and only that much of scratch is appended.
            scratch.resize(field.size() * 2 + 2);
            const size_t n = csv_write(scratch.data(), scratch.size(), field.data(), field.size());
            out.append(scratch.data(), n);
        }
        out += "\r\n";
    }
    return out;
}

// Built on the first call and then shared by the check and all timings, so everyone works on the
// same records and the same two files.
Fixture& TheFixture()
{
    static Fixture f = [] {
        Fixture made;
        made.theirs = LibcsvWrite(made.records);
        return made;
    }();
    return f;
}

struct Builder {
    Records out;
    CStringArray record;
};

// Called by libcsv once per field. The bytes lie in the parser's own buffer, which the next field
// overwrites, so they are copied here with their explicit length.
void OnField(void* field, size_t length, void* data)
{
    static_cast<Builder*>(data)->record.emplace_back(static_cast<const char*>(field), length);
}

void OnRecord(int, void* data)
{
    Builder* b = static_cast<Builder*>(data);
    b->out.push_back(std::move(b->record));
    // A moved-from vector has no promised content, so it is cleared before the next record's
    // fields arrive.
    b->record.clear();
}

Records LibcsvRead(const std::string& bytes)
{
    csv_parser parser;
    csv_init(&parser, 0);
    Builder b;
    csv_parse(&parser, bytes.data(), bytes.size(), OnField, OnRecord, &b);
    // Ends the input: a last record without a line end is delivered only here, through the same
    // two callbacks.
    csv_fini(&parser, OnField, OnRecord, &b);
    csv_free(&parser);
    // out is a member of a local, which a plain return would copy. The move keeps a copy of all
    // the records out of libcsv's time.
    return std::move(b.out);
}

bool Agree()
{
    Fixture& f = TheFixture();
    Records raw = f.records; // the fields as the file holds them
    for (CStringArray& record : raw)
        for (std::string& field : record)
            if (CCSV::NeedsApostrophe(field))
                field.insert(0, 1, '\'');
    if (LibcsvRead(f.ours) != raw) {
        std::fprintf(stderr, "libcsv reads other fields from our file\n");
        return false;
    }
    // This holds only if Parse takes off again the apostrophes that Write put before formulas.
    if (CCSV::Parse(f.ours) != f.records) {
        std::fprintf(stderr, "ours reads other fields from its own file\n");
        return false;
    }
    // libcsv's writer adds no apostrophe, so here a field such as =HYPERLINK(...) arrives bare and
    // must come back unchanged.
    if (CCSV::Parse(f.theirs) != f.records) {
        std::fprintf(stderr, "ours reads other fields from libcsv's file\n");
        return false;
    }
    std::printf("%d records of 12 fields, %zu bytes: libcsv reads ours and ours reads libcsv's alike\n", kRecords,
                f.ours.size());
    return true;
}

void Ratios()
{
    Fixture& f = TheFixture();
    double oursMs = 0, peerMs = 0;
    // Both sides read f.ours, so they parse exactly the same bytes.
    bench::alternateMs([&] { benchmark::DoNotOptimize(CCSV::Parse(f.ours)); },
                       [&] { benchmark::DoNotOptimize(LibcsvRead(f.ours)); }, oursMs, peerMs);
    bench::reportRatio("CSV read into records", oursMs, "libcsv parse, callbacks", peerMs, 1.5);
    bench::alternateMs([&] { benchmark::DoNotOptimize(CCSV::Write(f.records)); },
                       [&] { benchmark::DoNotOptimize(LibcsvWrite(f.records)); }, oursMs, peerMs);
    bench::reportRatio("CSV written from records", oursMs, "libcsv csv_write", peerMs, 1.5);
}

void BM_OursRead(benchmark::State& state)
{
    // Fetched before the loop, so that building the fixture can't fall into the measured time.
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(CCSV::Parse(f.ours));
}
BENCHMARK(BM_OursRead)->Unit(benchmark::kMillisecond);

void BM_LibcsvRead(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(LibcsvRead(f.ours));
}
BENCHMARK(BM_LibcsvRead)->Unit(benchmark::kMillisecond);

void BM_OursWrite(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(CCSV::Write(f.records));
}
BENCHMARK(BM_OursWrite)->Unit(benchmark::kMillisecond);

void BM_LibcsvWrite(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(LibcsvWrite(f.records));
}
BENCHMARK(BM_LibcsvWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&Agree, "the CSV readers and writers disagree"}}, &Ratios);
}
