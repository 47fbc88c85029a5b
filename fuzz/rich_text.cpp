// The RTF reader under any bytes: it ends within its input, refuses nesting
// it does not follow, gives runs with finite positive heights and valid
// UTF-8 text, and what it read comes back unchanged through the writer and
// through the text editor's buffer.
#include "core/editwx/KtRichEditMap.h"
#include "core/text/KtRichText.h"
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

constexpr double kScale = 240.0 / 0.125;

// The text without its line ends: what the editor's lines must keep.
std::string Characters(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n' && c != '\x1D')
            out += c;
    }
    return out;
}

void CheckEditorRoundTrip(const KtTextFragmentArray& runs)
{
    static wxInitializer toolkit;
    Check(toolkit.IsOk());
    wxRichTextBuffer buffer;
    KtRichEditFill(buffer, nullptr, 0, runs, kScale);
    KtTextFragmentArray back;
    KtRichEditRead(nullptr, buffer, back, kScale);
    Check(back.GetSize() >= 1);
    for (int i = 0; i < back.GetSize(); ++i) {
        Check(std::isfinite(back[i].Height()) && back[i].Height() >= 0.0);
        Check(std::isfinite(back[i].Offset()));
    }
    Check(Characters(back.GetText()) == Characters(runs.GetText()));
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
        "\\pard\\plain{\\f0\\fs24\\cf1\\b ab\\par}\n{\\f0\\fs12\\up6\\i c\\tab d}}",
        "{\\rtf1 \\u8364?\\u-10188?\\u-8930?\\'e9\\u-1?\\u99999?}",
        "{\\rtf1 a\\bin3 }}}b\\bin999999999 }",
        "{\\rtf1{\\*\\generator x;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title t}}q\\par\\par}",
        "{\\rtf1 " + std::string(300, '{') + "x",
        "}}{\\rtf1 \\fs-5\\fs99999999999999 a\\f-3 b\\uc9\\u65 cdef",
        "{\\rtf1\\ansicpg1250{\\fonttbl{\\f0\\fcharset128 G;}{\\f1\\fcharset204 C \\'cf;}}\\f0 \\'93\\'fa\\'93"
        "\\f1 \\'cf\xf0\\uc2\\u1055\\'3f\\'3f\\f5\\'a3}",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string rtf(reinterpret_cast<const char*>(data), size);
    KtTextFragmentArray runs;
    if (!KtRtfToFragments(nullptr, rtf, runs, kScale)) {
        Check(runs.GetSize() == 0);
        return 0;
    }
    for (int i = 0; i < runs.GetSize(); ++i) {
        Check(std::isfinite(runs[i].Height()) && runs[i].Height() > 0.0);
        Check(std::isfinite(runs[i].Offset()));
        const std::string& text = runs[i].TextString();
        Check(PfTextCodec::Utf16ToUtf8(PfTextCodec::Utf8ToUtf16(text)) == text);
    }
    const std::string written = KtRtfFromFragments(nullptr, 0, runs, kScale);
    KtTextFragmentArray again;
    Check(KtRtfToFragments(nullptr, written, again, kScale));
    Check(again.GetText() == runs.GetText());
    CheckEditorRoundTrip(runs);
    return 0;
}
