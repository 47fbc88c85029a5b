// The image project file under any bytes, its thumbnail read as a preview
// reads it and the whole read as opening reads it into a document with its
// view. A file is either read whole, and then written and read again gives
// the same bytes, or refused with the archive's error with nothing taken
// into the document's list.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "photo/view/CDocView.h"
#include "tests/support/platform/PfHexFixture.h"

#include <cstdlib>
#include <string>

#define VERDIGO_PROJECT_SEED(name)                                                                                     \
    extern const unsigned char name[];                                                                                 \
    extern const unsigned long name##_size;
VERDIGO_PROJECT_SEED(g_imageProjectSeed_9_0)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_10_0)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_11_5)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_12_0)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_12_2)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_14_25)
VERDIGO_PROJECT_SEED(g_imageProjectSeed_15_1)
#undef VERDIGO_PROJECT_SEED

namespace {

std::string Seed(const unsigned char* text, unsigned long size)
{
    const std::vector<std::uint8_t> bytes =
        PfParseHexFixture(std::string(reinterpret_cast<const char*>(text), size));
    return std::string(bytes.begin(), bytes.end());
}

struct Project {
    CLumoraEngineDoc doc;
    CDocView view{&doc};
};

// Reads the bytes into the project; false when they were refused.
bool Read(Project& p, std::span<const std::uint8_t> data)
{
    CLumoraEngineDoc::SetPreviewMode(false);
    CLumoraArchiveReader ar(data, kLumoraVersionCurrent, &p.doc, &p.view);
    try {
        p.doc.Serialize(ar);
        return true;
    } catch (const PfArchiveError&) {
        return false;
    }
}

std::vector<std::uint8_t> Written(Project& p)
{
    CLumoraArchiveWriter ar;
    p.doc.Serialize(ar);
    return ar.TakeBuffer();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds = {
        Seed(g_imageProjectSeed_9_0, g_imageProjectSeed_9_0_size),
        Seed(g_imageProjectSeed_10_0, g_imageProjectSeed_10_0_size),
        Seed(g_imageProjectSeed_11_5, g_imageProjectSeed_11_5_size),
        Seed(g_imageProjectSeed_12_0, g_imageProjectSeed_12_0_size),
        Seed(g_imageProjectSeed_12_2, g_imageProjectSeed_12_2_size),
        Seed(g_imageProjectSeed_14_25, g_imageProjectSeed_14_25_size),
        Seed(g_imageProjectSeed_15_1, g_imageProjectSeed_15_1_size),
    };
    // An empty project as the program writes it.
    Project p;
    const std::vector<std::uint8_t> empty = Written(p);
    seeds.emplace_back(empty.begin(), empty.end());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The thumbnail, as a preview and the first look of an open read it.
    const std::filesystem::path file = FuzzFolder() / "input.vdp";
    if (FuzzWriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size)))
        CLumoraEngineDoc::ReadThumbnail(file.string());
    Project p;
    if (!Read(p, std::span<const std::uint8_t>(data, size))) {
        if (!p.doc.GetComponents().empty())
            std::abort(); // a refused file left components in the document
        return 0;
    }
    const std::vector<std::uint8_t> once = Written(p);
    Project again;
    if (!Read(again, once))
        std::abort(); // what was written cannot be read back
    if (Written(again) != once)
        std::abort();
    return 0;
}
