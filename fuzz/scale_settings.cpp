// The user's custom drawing scales read from a damaged settings file: the
// bytes become the user's settings file, which may hold any "Scales\Custom"
// subkeys with any "Name" and "Factor". The scale list, the combined index,
// the look-up by name and the scale names read it: every factor they answer
// is finite and positive, the list is in factor order, its names keep at
// most 31 characters, and every combined index lies inside the list.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/print/CAD_Scale.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtGeScales.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblUnits.h"
#include "platform/PfTextCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kSection = "[Software\\Halvern\\VerdigoFuzz\\18.0\\Scales\\Custom\\";

std::string Scale(const std::string& subkey, const std::string& name, const std::string& factor)
{
    return kSection + subkey + "]\nName=string:" + name + "\nFactor=" + factor + "\n";
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    seeds.push_back(Scale("0", "Site", "string:0.005") + Scale("1", "Detail", "string:0.1"));
    std::string damaged;
    int n = 0;
    for (const char* f : {"abc", "nan", "inf", "0", "-1", "1e-320", "1e300", "", "0x10", "1,5"})
        damaged += Scale(std::to_string(n++), std::string("Bad ") + f, std::string("string:") + f);
    seeds.push_back(damaged);
    seeds.push_back(Scale("abc", "Odd key", "string:0.75") + Scale("7", std::string(10000, 'w'), "string:0.5"));
    // Gaps, a binary factor of 8 bytes, one of 3 and one that is NaN.
    seeds.push_back(Scale("2", "Gap", "binary:000000000000B03F") + Scale("9", "Short", "binary:010203") +
        Scale("11", "NaN", "binary:000000000000F87F") + Scale("1023", "Last", "number:5"));
    seeds.push_back(kSection + "0]\n=string:\xff\xfe\nName=string:\xc3\x28\xe2\x82\nFactor=string:4\n");
    seeds.push_back(kSection + "0]\nName=string:%zz\nFactor=string:%00\n[Software\\Halvern\\VerdigoFuzz\\18.0\\Scales]\n");
    return seeds;
}

// The full list of 1024 keys: every look-up reads all of them from the
// settings, so it is run once within its time and memory caps rather than
// mutated over and over.
std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {{"full_list", [] {
        std::string full;
        for (int i = 0; i < 1024; ++i)
            full += Scale(std::to_string(i), "S" + std::to_string(i), "string:" + std::to_string(1.0 / (i + 1)));
        return full;
    }}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzKtApp& app = FuzzInstallKtApp();
    // One set of tables for the whole run, as the program keeps it.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    std::error_code ec;
    std::filesystem::remove_all(FuzzKtApp::UserFolder(), ec);
    FuzzWriteFile(FuzzKtApp::UserFile(), std::string_view(reinterpret_cast<const char*>(data), size));
    app.Restart();

    const std::vector<KtCustomScales::Entry> custom = KtCustomScales::List();
    tables->SetCustomScales(int(custom.size()));
    for (const KtCustomScales::Entry& c : custom)
        if (c.factor)
            Check(std::isfinite(*c.factor) && *c.factor > 0);

    KtGeScales list;
    Check(list.Update() == 1);
    const auto& entries = list.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        Check(std::isfinite(entries[i].factor) && entries[i].factor > 0);
        Check(PfTextCodec::CodePointCount(entries[i].name) <= KtGeScales::kNameChars);
        if (i > 0)
            Check(entries[i - 1].factor <= entries[i].factor);
    }

    // Custom scales 1 to N, then standard rows N + 1 to N + 72.
    const int last = int(custom.size()) + kStandardScaleCount - 1;
    // Each look-up reads the whole list again: a few of them say enough.
    constexpr size_t kLookUps = 8;
    static KtTblDrawing drawing;
    for (size_t i = 0; i < entries.size(); i += std::max<size_t>(1, entries.size() / kLookUps)) {
        const KtGeScaleEntry& e = entries[i];
        const int index = CAD_FindCustomScale(e.factor);
        Check(index >= 0 && index <= last);
        KtScaleRecord record;
        Scale_FromName(&record, nullptr, e.name.c_str());
        Check(std::isfinite(record.factor) && record.factor > 0);
        Check(!Scale_ToName(drawing, e.factor).empty());
    }
    for (size_t i = 0; i < custom.size() && i < kLookUps; ++i) {
        const KtCustomScales::Entry& c = custom[i];
        KtScaleRecord record;
        Scale_FromName(&record, nullptr, c.name.c_str());
        Check(record.kind == 1 && std::isfinite(record.factor) && record.factor > 0);
    }
    return 0;
}
