// Timings of the drawing core's number texts: formatting and parsing a million
// lengths in the units designers use most. Every sample is first checked to
// read back as the length it was formatted from.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "bench/BenchAppContext.h"
#include "bench/BenchRatio.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtDwgUnits.h"
#include "platform/PfSettings.h"
#include "platform/PfUi.h"

namespace {

// A million lengths; fewer where KT2_BENCH_LENGTHS asks (a run under
// callgrind, whose instruction counts are steady on a busy machine).
int lengthCount()
{
    // An unset variable, text that is not a number, zero and a negative count all end as n <= 0
    // and give the full million.
    const char* asked = std::getenv("KT2_BENCH_LENGTHS");
    const int n = asked ? std::atoi(asked) : 0;
    return n > 0 ? n : 1000000;
}

// Set once before main runs. The sample vectors, the text vectors and the loops over them all take
// this as their size, so it must not differ between them.
const int kLengths = lengthCount();

// The type goes into g_dwg.linearType. The tolerance is in the unit of the lengths themselves, not
// of the text: 0.5 / 1024 is about 0.00049, so a fraction rounded to the nearest 1/1024 still
// passes, while the decimal forms must come back within 1e-9.
struct Unit {
    const char* name;
    int32_t type;
    double tolerance; // how close a length reads back after general formatting
};

// Feet-inches, metres, millimetres, inch fractions, feet-inch fractions.
constexpr Unit kUnits[] = {
    {"FeetInches", 2, 1e-9},
    {"Meters", 3, 1e-9},
    {"Millimeters", 5, 1e-9},
    {"InchFraction", 6, 0.5 / 1024},
    {"FeetInchFraction", 8, 0.5 / 1024},
};

// The samples are the same in every run and lie from -5000 to just under 15001, so negative
// lengths are covered too. For i = 100: 731 - 5000 + 3/97 gives about -4268.969. The added 97ths
// keep the values from being short decimals.
std::vector<double> makeLengths()
{
    std::vector<double> v(kLengths);
    for (int i = 0; i < kLengths; ++i)
        v[i] = std::fmod(i * 7.31, 20000.0) - 5000.0 + (i % 97) / 97.0;
    return v;
}

// Built at the first call and kept to the end. The round-trip check makes that call, so the timed
// loops find the vector ready.
const std::vector<double>& lengths()
{
    static const std::vector<double> v = makeLengths();
    return v;
}

// The text for lengths()[i] is at index i, which the round-trip check relies on. Each text is
// copied out of the buffer before the next length overwrites it.
std::vector<std::string> formatAll(const KtDwgUnits& dwg)
{
    std::vector<std::string> texts(kLengths);
    char buffer[64];
    for (int i = 0; i < kLengths; ++i) {
        CAD_FmtNumber(kTypeLength, 0, lengths()[i], buffer, sizeof buffer, &dwg);
        texts[i] = buffer;
    }
    return texts;
}

// main passes its address on as the current drawing units, and CAD_ParNumber gets no units
// argument. Whoever formats or parses must therefore set linearType here first, since the last
// user's unit is still in it.
KtDwgUnitValues g_dwg;

void BM_FormatLengths(benchmark::State& state)
{
    g_dwg.linearType = kUnits[state.range(0)].type;
    state.SetLabel(kUnits[state.range(0)].name);
    char buffer[64];
    for (auto _ : state) {
        for (double v : lengths()) {
            CAD_FmtNumber(kTypeLength, 0, v, buffer, sizeof buffer, &g_dwg);
            // Keeps the compiler from dropping a conversion whose text nobody reads.
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLengths);
}

void BM_ParseLengths(benchmark::State& state)
{
    g_dwg.linearType = kUnits[state.range(0)].type;
    state.SetLabel(kUnits[state.range(0)].name);
    // Formatted ahead of the loop, so that only parsing is timed.
    const std::vector<std::string> texts = formatAll(g_dwg);
    for (auto _ : state) {
        for (const std::string& t : texts) {
            double v = 0;
            CAD_ParNumber(kTypeLength, 0, 0, t.c_str(), &v);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLengths);
}

// The range is inclusive and indexes kUnits, so 0 to 4 must follow the table's five rows when it
// changes. One iteration is already a pass over all the lengths.
BENCHMARK(BM_FormatLengths)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParseLengths)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every length of every unit reads back as itself before anything is timed.
bool roundTripsAgree()
{
    for (const Unit& unit : kUnits) {
        g_dwg.linearType = unit.type;
        const std::vector<std::string> texts = formatAll(g_dwg);
        for (int i = 0; i < kLengths; ++i) {
            // Starting from NaN catches a parser that reports success without storing a value: the
            // negated comparison below is true for NaN, so it counts as a failure.
            double back = NAN;
            if (!CAD_ParNumber(kTypeLength, 0, 0, texts[i].c_str(), &back) ||
                !(std::fabs(back - lengths()[i]) <= unit.tolerance)) {
                std::fprintf(stderr, "%s: %.17g shown as '%s' reads back as %.17g\n", unit.name, lengths()[i],
                             texts[i].c_str(), back);
                return false;
            }
        }
    }
    return true;
}

// ---- Side by side with the standard conversions

// The decimals the general form gives v: 13 significant digits.
int generalDecimals(double v)
{
    // The logarithm is cut towards zero: 5000 has 3.69, cut to 3, and gets 10 decimals; 0.05 has
    // -1.3, cut to -1, and gets 14. The branch for tiny values also keeps zero away from log10,
    // whose infinity has no int value.
    const double a = std::fabs(v);
    return a < 1e-6 ? 13 : std::max(0, 13 - int(std::log10(a)));
}

// Texts as the standard library writes them: the shortest that read back.
std::vector<std::string> plainTexts()
{
    std::vector<std::string> out(kLengths);
    char buffer[64];
    // to_chars writes no terminating zero, so the pointer it returns marks the end of the text.
    for (int i = 0; i < kLengths; ++i)
        out[i].assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, lengths()[i]).ptr);
    return out;
}

bool standardRatios()
{
    bool ok = true;
    // Takes the sum of the parsed values and is used at the end, so that the parsing loops cannot
    // be optimised away.
    double sink = 0.0;
    char buffer[64];
    // Formatting in decimal units against to_chars with the same decimals.
    struct Decimal {
        const char* name;
        int32_t type;
        // Inches in one of the unit: a length of 100 divided by 39.37 is 2.54 metres.
        double factor;
    };
    const Decimal decimals[] = {{"Inches", 0, 1.0}, {"Meters", 3, 39.37007874015748}, {"Millimeters", 5, 0.03937007874015748}};
    for (const Decimal& u : decimals) {
        g_dwg.linearType = u.type;
        std::vector<double> scaled(kLengths);
        std::vector<int> places(kLengths);
        for (int i = 0; i < kLengths; ++i) {
            // The standard conversions get the scaled magnitude and its decimals ready-made, so
            // their time is that of writing digits alone, without sign or unit work.
            scaled[i] = std::fabs(lengths()[i]) / u.factor;
            places[i] = generalDecimals(scaled[i]);
        }
        const double ours = bench::medianMs([&] {
            for (double v : lengths()) {
                CAD_FmtNumber(kTypeLength, 0, v, buffer, sizeof buffer, &g_dwg);
                benchmark::DoNotOptimize(buffer);
            }
        });
        const double peer = bench::medianMs([&] {
            // The zero stored at the returned pointer makes the result a C string.
            for (int i = 0; i < kLengths; ++i) {
                *std::to_chars(buffer, buffer + sizeof buffer, scaled[i], std::chars_format::fixed, places[i]).ptr = 0;
                benchmark::DoNotOptimize(buffer);
            }
        });
        const double shortest = bench::medianMs([&] {
            for (int i = 0; i < kLengths; ++i) {
                *std::to_chars(buffer, buffer + sizeof buffer, scaled[i]).ptr = 0;
                benchmark::DoNotOptimize(buffer);
            }
        });
        const std::string what = std::string("format 1M lengths, ") + u.name;
        // The report comes before && ok, so that a ratio is still measured and printed after an
        // earlier one has failed.
        ok = bench::reportRatio(what.c_str(), ours, "to_chars, same decimals", peer, 2.0) && ok;
        bench::reportRatioForTheRecord(what.c_str(), ours, "to_chars, shortest", shortest);
    }
    // Parsing: plain decimal texts in the drawing's unit, metres with their
    // label, feet and inches, against from_chars on the same numbers.
    g_dwg.linearType = 0;
    // With type 0 the factor is 1, so the plain number is the length itself and needs no label.
    const std::vector<std::string> plain = plainTexts();
    double ours = bench::medianMs([&] {
        for (const std::string& t : plain) {
            double v = 0;
            CAD_ParNumber(kTypeLength, 0, 0, t.c_str(), &v);
            sink += v;
        }
    });
    double peer = bench::medianMs([&] {
        for (const std::string& t : plain) {
            double v = 0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            sink += v;
        }
    });
    ok = bench::reportRatio("parse 1M plain decimal lengths", ours, "from_chars", peer, 3.0) && ok;

    g_dwg.linearType = 3;
    // The unit has to be set before this call, as both the texts and the later parsing depend on
    // it.
    const std::vector<std::string> metres = formatAll(g_dwg);
    ours = bench::medianMs([&] {
        for (const std::string& t : metres) {
            double v = 0;
            CAD_ParNumber(kTypeLength, 0, 0, t.c_str(), &v);
            sink += v;
        }
    });
    peer = bench::medianMs([&] {
        // from_chars stops at the first character outside the number, so it passes over the label
        // and leaves the value in metres.
        for (const std::string& t : metres) {
            double v = 0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            sink += v;
        }
    });
    ok = bench::reportRatio("parse 1M lengths in metres", ours, "from_chars", peer, 5.0) && ok;

    g_dwg.linearType = 2;
    const std::vector<std::string> feetInches = formatAll(g_dwg);
    ours = bench::medianMs([&] {
        for (const std::string& t : feetInches) {
            double v = 0;
            CAD_ParNumber(kTypeLength, 0, 0, t.c_str(), &v);
            sink += v;
        }
    });
    peer = bench::medianMs([&] {
        for (const std::string& t : feetInches) {
            // Feet, the mark and a blank, then inches.
            const char* p = t.data() + (t[0] == '-');
            // A leading minus was skipped above, so the sum below is the magnitude only.
            const char* end = t.data() + t.size();
            double feet = 0, inches = 0;
            p = std::from_chars(p, end, feet).ptr;
            // Steps from the end of the feet to the inches: 5 and 6 become 12 * 5 + 6 = 66. If no
            // number follows, from_chars leaves inches at 0.
            while (p < end && (*p == '\'' || *p == ' '))
                ++p;
            std::from_chars(p, end, inches);
            sink += 12 * feet + inches;
        }
    });
    ok = bench::reportRatio("parse 1M lengths in feet-inches", ours, "from_chars, both numbers", peer, 5.0) && ok;
    benchmark::DoNotOptimize(sink);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bench::BenchSession session("kt2bench", "Kt2 bench", "Software\\Halvern\\Kt2Bench\\1.0");
    if (!session.Ready())
        return 1;
    int rc = 0;
    // Has to come before the round-trip check, the first code that parses.
    KtSetCurrentDrawingUnits(&g_dwg);
    // A failed round trip skips all timing and makes the exit code 1.
    if (!roundTripsAgree()) {
        rc = 1;
    } else {
        standardRatios();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // Withdrawn on both paths, while the session still exists; it is destroyed on return.
    KtSetCurrentDrawingUnits(nullptr);
    return rc;
}
