// Text runs under any bytes: the run record reader either reads a whole
// record with a finite height and offset or throws the stream's error and
// leaves the run as it was; plain text of any shape becomes runs of at most
// 256 characters whose places map back to themselves, and formula scanning
// keeps every byte of the text.
#include "core/stream/KtLoad.h"
#include "core/text/KtTextFragmentArray.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void FuzzRecord(const std::uint8_t* data, std::size_t size)
{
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
    return {
        record,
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
