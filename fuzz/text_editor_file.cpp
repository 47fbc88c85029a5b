// The text editor's Open and Merge under any bytes, as a plain and as a rich
// text file: the reader ends within its input, keeps the runs it was given
// when it refuses, gives valid UTF-8 without control characters but tabs,
// finite heights, and the editor's buffer takes what it gives and gives the
// same characters back.
#include "core/editwx/KtRichEditMap.h"
#include "core/text/KtTextEditorFile.h"
#include "core/text/KtTextFragmentArray.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

#include <cmath>
#include <cstdlib>

#include <wx/init.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

constexpr double kScale = 240.0;

std::string Characters(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

void CheckRuns(const KtTextFragmentArray& runs)
{
    for (int i = 0; i < runs.GetSize(); ++i) {
        const std::string& text = runs[i].TextString();
        Check(PfTextCodec::IsValidUtf8(text));
        for (char c : text)
            Check(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
        Check(std::isfinite(runs[i].Height()));
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "",
        "Rose\r\nFern\nMoss\rIvy",
        std::string("bin\0ary\x01\x02\xff\xfe", 12),
        "caf\xE9 \x80 \xC3\xA9",
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\b bold}\\par {\\i\\fs48 big}\\tab x}",
        "{\\rtf1 " + std::string(300, '{') + "deep",
        "{\\rtf1 \\u8364?\\par\\par\\par}",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer toolkit;
    Check(toolkit.IsOk());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    KtTextFragment format;
    format.SetHeight(1.0);
    for (KtTextFileKind kind : {KtTextFileKind::Plain, KtTextFileKind::Rich}) {
        KtTextFragmentArray runs;
        KtTextFragment before(format);
        before.SetText("kept");
        runs.Add(before);
        const KtTextFileError error = KtTextFileParse(bytes, kind, format, kScale, runs);
        if (error != KtTextFileError::None) {
            Check(runs.GetSize() == 1 && runs[0].TextString() == "kept");
            continue;
        }
        Check(runs.GetSize() >= 1);
        CheckRuns(runs);
        // Merge: the file's runs go into the editor's buffer and back.
        wxRichTextBuffer buffer;
        KtRichEditFill(buffer, nullptr, 0, runs, kScale);
        KtTextFragmentArray back;
        KtRichEditRead(nullptr, buffer, back, kScale);
        CheckRuns(back);
        Check(Characters(back.GetText()) == Characters(runs.GetText()));
    }
    return 0;
}
