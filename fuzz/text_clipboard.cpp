// The clipboard's plain text pasted into a text being edited in place: the
// reader takes the bytes up to the first NUL when they are UTF-8 and refuses
// them otherwise; what it takes is inserted at a caret the first byte picks
// in a two-paragraph text. An insertion either succeeds with every paragraph
// break of the paste ("\r\n", "\r" or "\n") ending a run and the rest of the
// text kept, or is refused for a paragraph a position cannot name and
// changes nothing; the caret always names a place, and moving it by every
// code and deleting back to the old text keeps it so.
#include "core/entities/KtDbText.h"
#include "core/entities/KtTextClipboard.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Every paragraph break as the run list writes it back.
std::string Normalised(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            out += "\r\n";
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool CaretNamesPlace(KtDbText& t)
{
    KtGePoint3d bottom, top;
    return t.GetCursor(t.SelectionEnd(), bottom, top) == 1 && t.GetCursor(t.SelectionAnchor(), bottom, top) == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text = "left over";
    const bool ok = KtTextFromClipboard(bytes, text);
    const std::size_t nul = bytes.find('\0');
    const std::string_view body = bytes.substr(0, nul);
    Check(ok == PfTextCodec::IsValidUtf8(body));
    if (!ok) {
        Check(text.empty());
        return 0;
    }
    Check(text == body);

    // "ab", a paragraph end, "cd"; the caret at one of the five places.
    KtDbText t;
    KtTextFragment format;
    format.SetHeight(1.0);
    t.SetTextString("ab\r\ncd", format);
    t.BeginInplaceEdit();
    static const std::uint32_t places[5] = {KtTextPos(0, 0), KtTextPos(0, 1), KtTextPos(0, 2), KtTextPos(1, 1),
                                            KtTextPos(1, 2)};
    static const std::size_t offsets[5] = {0, 1, 2, 5, 6};
    const unsigned pick = size > 0 ? data[0] % 5u : 0u;
    t.SetSelection(places[pick], places[pick]);
    const std::string before = t.textString();
    const int inserted = t.InsertText(text.c_str());
    if (inserted) {
        std::string want = before;
        want.insert(offsets[pick], Normalised(text));
        Check(t.textString() == want);
        for (int i = 0; i < t.fragments().GetSize(); ++i) {
            const std::string& run = t.fragments()[i].TextString();
            Check(run.find_first_of("\r\n") == std::string::npos);
            Check(t.fragments()[i].NumCharacters() <= 0xFFFF);
        }
    } else {
        Check(t.textString() == before);
        Check(t.SelectionEnd() == places[pick]);
    }
    Check(CaretNamesPlace(t));
    for (unsigned code = 1; code <= 10; ++code) {
        Check(t.MoveCursor(code | (code % 2 ? KtDbText::kMoveExtend : 0u)) == 1);
        Check(CaretNamesPlace(t));
    }
    std::string selected;
    Check(t.GetSelectionText(selected) == 1);
    Check(PfTextCodec::IsValidUtf8(selected));
    t.MoveCursor(KtDbText::kMoveTextStart);
    t.MoveCursor(KtDbText::kMoveTextEnd | KtDbText::kMoveExtend);
    t.DeleteSelection();
    Check(t.textString().empty());
    Check(CaretNamesPlace(t));
    return 0;
}

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string("\x01plain words"),
        std::string("\x02one\r\ntwo\r\nthree"),
        std::string("\x03lone\rreturns\rand\nfeeds\n\rmixed"),
        std::string("\x04" "cut at\0the NUL", 14),
        std::string("\x00\xFF\xFE not UTF-8", 13),
        std::string("\x01\xC3\x28 broken"),
        std::string("\x02\xED\xA0\x80 surrogate"),
        std::string("\x03\xF0\x9F\x8C\xB9 rose \xF0\x9F\x8C\xB1 sprout"),
        std::string("\x04\t tabs\tand \xE2\x80\x94 dashes"),
        std::string("\x01") + std::string(300, 'w') + "\r\n" + std::string(300, 'x'),
        std::string(""),
    };
}

std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {
        {"hundred_thousand_lines",
         [] {
             std::string s = "\x02";
             while (s.size() < 100000)
                 s += "abcdefghij\r\n";
             return s;
         }},
        {"one_long_paragraph", [] { return std::string("\x01") + std::string(100000, 'q'); }},
    };
}
