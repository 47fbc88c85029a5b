// Text runs under any bytes: the run record reader either reads a whole
// record with a finite height and offset or throws the stream's error and
// leaves the run as it was; a record read in its font's code page (fonts of
// the Western, Cyrillic and Japanese character sets here) gives valid UTF-8
// and writes back to a record that reads the same text and font; plain text of any shape becomes runs of at most
// 256 characters whose places map back to themselves, and formula scanning
// keeps every byte of the text.
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/text/KtTextFragmentArray.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Three fonts whose character sets pick three code pages.
class CodePageFonts : public KtTextServices {
public:
    bool FindFont(const std::string& name, std::uint32_t& row) const override
    {
        for (std::uint32_t k = 0; k < 3; ++k)
            if (name == kNames[k]) {
                row = k;
                return true;
            }
        return false;
    }
    std::uint32_t DefaultFont() const override { return 0; }
    std::string FontName(std::uint32_t row) const override { return row < 3 ? kNames[row] : ""; }
    int FontCharset(std::uint32_t row) const override { return row == 1 ? 204 : row == 2 ? 128 : 0; }
    bool Advances(std::uint32_t, double, std::uint32_t, const std::string&, std::vector<double>&) const override
    {
        return false;
    }
    double AverageAdvance(std::uint32_t, double) const override { return 0.5; }
    bool DrawingTextVariables(double&, double&) const override { return false; }
    bool PaletteEntry(const KtDbDrawing*, std::int32_t, std::string&, std::uint32_t&) const override { return false; }
    bool PaletteColor(const KtDbDrawing*, const std::string&, std::uint32_t, std::int32_t&) const override
    {
        return false;
    }
    bool ColorRgb(const KtDbDrawing*, int, std::int32_t, std::uint32_t&) const override { return false; }
    std::int32_t ClosestColor(const KtDbDrawing*, std::uint32_t) const override { return 0; }
    bool DrawingTextHeight(const KtDbDrawing*, double&) const override { return false; }

private:
    static constexpr const char* kNames[3] = {"Arial", "Arial Cyr", "MS Gothic"};
};

void FuzzRecord(const std::uint8_t* data, std::size_t size)
{
    static CodePageFonts fonts;
    KtTextSetServices(&fonts);
    PfMemFile file(std::vector<std::uint8_t>(data, data + size));
    KtLoad load(nullptr, &file);
    KtTextFragment run;
    run.SetText("before");
    try {
        run.Load_CAD3D(load);
    } catch (const PfArchiveError&) {
        Check(std::string(run.Text()) == "before");
        return;
    } catch (const std::exception&) {
        Check(std::string(run.Text()) == "before");
        return;
    }
    Check(std::isfinite(run.Height()) && std::isfinite(run.Offset()));
    Check(run.NumCharacters() <= run.NumBytes());
    Check(PfTextCodec::IsValidUtf8(run.TextString()));
    PfMemFile written;
    {
        KtSaveContext save(nullptr, &written);
        run.Save_CAD3D(save);
        save.Flush();
    }
    PfMemFile again(written.GetData());
    KtLoad reload(nullptr, &again);
    KtTextFragment back;
    back.Load_CAD3D(reload);
    Check(back.TextString() == run.TextString());
    Check(back.Font() == run.Font());
}

void FuzzText(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    KtTextFragmentArray list;
    list.SetToText(text.c_str(), KtTextFragment());
    unsigned last = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        Check(list[i].NumCharacters() <= 256);
        Check(list[i].Parent() == &list);
        last += list[i].NumCharacters();
        if ((list[i].Flags() & KtTextFragment::kLineEnd) || i + 1 == list.GetSize())
            ++last;
    }
    // Every character place up to the end of the text names a position that
    // leads back to it.
    for (unsigned n = 0; n + 1 < last && n < 4096; ++n) {
        const std::uint32_t pos = list.CharacterToTextPos(n);
        Check(list.TextPosToCharacter(pos) == n);
    }
    const std::string before = list.GetText();
    list.CheckFormulas();
    Check(list.GetText() == before);
    list.ClearFormulas();
    Check(list.GetText() == before);
    Check(list.GetText(nullptr, 0) == static_cast<int>(before.size()) + 1);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string record("\x00\x02" "ab", 4);
    record += std::string("\x00\x00\x00\x00\x00\x00\xd0\x3f", 8); // 0.25
    record += std::string(8, '\0');
    record += std::string("\x05" "Arial", 6);
    record += std::string("\x14\x00\x00\x00", 4); // colour 20: palette name and RGB follow
    record += std::string("\x04" "Moss", 5);
    record += std::string("\x33\x66\x33\x00\x81\x00\x00\x00", 8);
    // The same record in the Cyrillic font with Windows-1251 bytes, and in the
    // Japanese font with Shift-JIS bytes and a lone lead byte.
    std::string cyrillic("\x00\x02\xcf\xf0", 4);
    cyrillic += std::string(16, '\0') + std::string("\x09" "Arial Cyr", 10) + std::string(8, '\0');
    std::string japanese("\x00\x03\x93\xfa\x93", 5);
    japanese += std::string(16, '\0') + std::string("\x09" "MS Gothic", 10) + std::string(8, '\0');
    return {
        record,
        cyrillic,
        japanese,
        std::string("\x00\x01q", 3) + std::string(8, '\xff'),
        std::string("\x01" "ab\r\ncd\ref"),
        std::string("\x01" "x <f> y\r\na\\<b <c\n>d"),
        std::string("\x01") + std::string(300, '<'),
        std::string("\x01" "\xc3\xa9<\xe2\x82\xac>\t\xff\xfe"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        FuzzText(data + 1, size - 1);
    else
        FuzzRecord(data + 1, size - 1);
    return 0;
}
