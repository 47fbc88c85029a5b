// The readers of line styles and hatch patterns under any bytes: the ".LIN"
// and ".PAT" text files, the line style and hatch pattern records, and the
// two tables' records of the native file (first byte: which one).
// A text reader adds only named, valid definitions of names the table did
// not have, with names of valid UTF-8 no longer than a line holds; a record
// either throws the stream's error or reads a definition that writes and
// reads back to the same bytes.
#include "fuzz/support/FuzzSeeds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblPatternFiles.h"
#include "core/tables/KtTblStyle.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"

namespace {

std::string Le32(uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string Le64(double v)
{
    return std::string(reinterpret_cast<const char*>(&v), 8);
}
std::string Str(const std::string& s)
{
    return char(s.size()) + s;
}
std::string StyleRecord(const std::vector<double>& segments)
{
    std::string out = Str("Garden.lin") + Str("Hedge") + Le64(0) + Le64(0) + Le64(0) + Le64(0.5) + Le64(1);
    out += Le32(uint32_t(segments.size()));
    for (double s : segments)
        out += Le64(s);
    return out;
}

template <class T> std::vector<uint8_t> Saved(const T& value)
{
    PfMemFile file;
    {
        KtSaveContext save(nullptr, &file, 0);
        value.Save_CAD3D(save);
        save.Flush();
    }
    return file.GetData();
}

// The definition reads from bytes, or the stream's error.
template <class T> bool Read(T& value, const std::vector<uint8_t>& bytes)
{
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file, 0);
    try {
        value.Load_CAD3D(load);
    } catch (const PfArchiveError&) {
        return false;
    }
    return true;
}

void CheckStyle(const KtLineStyle& style)
{
    if (style.segmentCount() < 0 || style.segmentCount() > KtLineStyle::kMaxSegments)
        std::abort();
    for (int i = 0; i < style.segmentCount(); ++i)
        if (!std::isfinite(style.segment(i)))
            std::abort();
    if (!std::isfinite(style.loopLength()))
        std::abort();
}

template <class T> void CheckRoundTrip(const T& value)
{
    const std::vector<uint8_t> once = Saved(value);
    T again;
    if (!Read(again, once) || Saved(again) != once)
        std::abort();
}

void CheckName(const std::string& name)
{
    // A line holds 254 bytes; read as Windows-1252 each of them may take up to
    // three bytes of UTF-8, so the bound is on characters.
    if (name.empty() || !PfTextCodec::IsValidUtf8(name) || PfTextCodec::CodePointCount(name) > 254 ||
        PfTextCodec::CodePointCount(name) > kPatternNameChars)
        std::abort();
}

// The user rows are named, of names each once, and own what they should.
template <class Definition> void CheckRows(KtTblPatterns& table, int first, bool fromText, const char* file)
{
    for (int row = first; row < table.GetBase() + table.GetCount(); ++row) {
        KtRow* r = table.GetRowPtr(row);
        CheckName(r->Name());
        // A name is read once: no user row before this one has it.
        if (table.FindUserRow(r->Name()) != row)
            std::abort();
        auto* definition = dynamic_cast<Definition*>(r->GetObjectPtr());
        if (!definition)
            std::abort();
        if constexpr (std::is_same_v<Definition, KtTblLineStyle>) {
            CheckStyle(*definition);
            if (fromText && (!definition->isValid() || definition->fileName() != file))
                std::abort();
            CheckRoundTrip<KtLineStyle>(*definition);
        } else {
            for (int i = 0; i < definition->hatchLineCount(); ++i)
                CheckStyle(*definition->hatchLinePtr(i));
            if (fromText && (!definition->isValid() || definition->name() != r->Name() || definition->fileName() != file))
                std::abort();
            CheckRoundTrip<KtHatchPattern>(*definition);
        }
    }
}

void DropUserRows(KtTbl& table, int first)
{
    while (table.GetBase() + table.GetCount() > first)
        table.DeleteRow(table.GetBase() + table.GetCount() - 1);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    std::string header;
    for (int i = 0; i < 40; ++i)
        header += "*N" + std::to_string(i) + ",d\nA,.5,-.25\n";
    return {
        "L;; garden\n*HEDGE,Hedge __ . __\nA,.5,-.25,0,-.25\n*PATH, Path\r\nA, 1.0, -0.5\r\n",
        "L*FENCE,posts\nA,.5,-.2,[\"X\",STANDARD,S=.1],-.2\n*ONE,x\nA,.75\n*hedge,again\nA,1,-1\n",
        "L*X,x\nA,1e309,nan,inf,-.25,,,\n*Caf\xe9,1252\nA,.5,-.25\n*" + std::string(300, 'N') + ",long\nA,1,-1\n",
        "L*X\0Y,nul\nA,.5,-.25\0,9\n;"s + std::string(400, 'c') + "*Y,y\nA,1,-1\n",
        "L" + header,
        "P; garden\n*BRICK,Brick running bond\n0, 0,0, 0,.25\n90, 0,0, .25,.25, .25,-.25\n*GRAVEL,Loose\n45,0,0,0,.125\n",
        "P*FLAT,no spacing\n0,0,0,1,0\n*,empty\n0,0,0,0,1\n*P,d\n,0,0,0,1\n1e309,nan,0,0,1,1,-1,1,-1,1,-1,1,-1\n",
        "S" + StyleRecord({0.5, -0.25}),
        "S" + StyleRecord({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
        "S" + StyleRecord({}).substr(0, 59) + Le32(0x80000000u),
        "H" + Str("Brick") + Str("") + Str("") + Le32(1) + Le32(1) + StyleRecord({1, -1}) + Le64(0.5),
        "H" + Str("Gravel") + Str("") + Str("") + Le32(0) + Le32(0) + Le32(4) + "BM\1\2",
        "H" + Str("Huge") + Str("") + Str("") + Le32(0) + Le32(0) + Le32(0xFFFFFFFFu),
        "T" + Str("Garden edge") + StyleRecord({1, -0.25, 0.25}) + Str("Solid") + StyleRecord({1, -1}) + Str(""),
        "U" + Str("Brick") + Str("Brick") + Str("") + Str("") + Le32(1) + Le32(1) + StyleRecord({}) + Le64(0) + Str(""),
    };
}

std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {
        {"line_100000_chars", [] { return "L*X,x\nA,.5,-.25" + std::string(100000, ',') + "\n*Y," + std::string(100000, 'y') + "\nA,1,-1\n"; }},
        {"headers_100000",
         [] {
             std::string text = "P";
             for (int i = 0; i < 100000; ++i)
                 text += "*H" + std::to_string(i) + ",d\n0,0,0,0,1\n";
             return text;
         }},
        {"styles_100000",
         [] {
             std::string text = "L";
             for (int i = 0; i < 100000; ++i)
                 text += "*S" + std::to_string(i) + ",d\nA,.5,-.25\n";
             return text;
         }},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The start-up tables once for the run, as a program keeps them; each
    // input removes the user rows it added.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    auto* styles = dynamic_cast<KtTbl_STYLE*>(tables->GetTablePtr(kTblIdStyle, nullptr));
    auto* hatches = dynamic_cast<KtTbl_HATCH*>(tables->GetTablePtr(kTblIdHatchStyle, nullptr));
    if (!styles || !hatches)
        std::abort();
    const int styleRows = styles->GetCount();
    const int hatchRows = hatches->GetCount();
    const char kind = char(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<uint8_t> bytes(data + 1, data + size);
    switch (kind) {
    case 'L':
        KtTblReadLineTypesText(text, "fuzz.lin", styles);
        CheckRows<KtTblLineStyle>(*styles, kFirstUserStyleRow, true, "fuzz.lin");
        break;
    case 'P':
        KtTblReadHatchPatternsText(text, "fuzz.pat", 0, hatches);
        CheckRows<KtTblHatchPattern>(*hatches, kFirstUserHatchRow, true, "fuzz.pat");
        break;
    case 'S': {
        KtLineStyle style;
        if (Read(style, bytes)) {
            CheckStyle(style);
            CheckRoundTrip(style);
        }
        break;
    }
    case 'H': {
        KtHatchPattern pattern;
        if (Read(pattern, bytes)) {
            uint32_t dib = 0;
            pattern.bitmap().GetDib(dib);
            // A picture's bytes come from the input and go with no family.
            if (dib > size || (dib && pattern.hatchLineCount() != 0))
                std::abort();
            CheckRoundTrip(pattern);
        }
        break;
    }
    case 'T':
    case 'U': {
        KtTblPatterns& table = kind == 'T' ? static_cast<KtTblPatterns&>(*styles) : *hatches;
        PfMemFile file(bytes);
        KtLoad load(nullptr, &file, 0);
        try {
            if (table.Load_CAD3D(load) != -1)
                std::abort();
        } catch (const PfArchiveError&) {
        }
        if (kind == 'T')
            CheckRows<KtTblLineStyle>(*styles, kFirstUserStyleRow, false, "");
        else
            CheckRows<KtTblHatchPattern>(*hatches, kFirstUserHatchRow, false, "");
        break;
    }
    default: break;
    }
    DropUserRows(*styles, styles->GetBase() + styleRows);
    DropUserRows(*hatches, hatches->GetBase() + hatchRows);
    return 0;
}
