// The starter catalogue's picture sizes under any row text: the first byte
// picks the Drawing word, the rest is TypicalHeight, MaximumHeight and Width
// split at tabs. A nursery size reads as a finite length or not at all, and
// a row gives a picture 512 high and 256 to 1280 wide, or a refusal that
// names its file, line and column.
#include "fuzz/support/FuzzSeeds.h"
#include "tools/catalogue/StarterPictures.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace StarterCatalogue;

const char* const kDrawings[] = {"deciduous-tree", "groundcover", "paver", "head-spray", "bench", "topiary"};

std::string field(const std::string& text, size_t& pos)
{
    const size_t tab = text.find('\t', pos);
    std::string out = text.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos);
    pos = tab == std::string::npos ? text.size() : tab + 1;
    return out;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string(1, '\0') + "40'\t40-60'\t30-40'",
        std::string(1, '\1') + "2-3\"\t\t12-18\"",
        std::string(1, '\2') + "2 3/8\"\t\t4\" x 8\"",
        std::string(1, '\3') + "4\"\t\t12' radius",
        std::string(1, '\4') + "\t3'\t6' 8\"",
        std::string(1, '\5') + "6'\t\t3'",
        std::string(1, '\0') + "1\"\t\t2000'",
        std::string(1, '\0') + "0\t\t0'",
        std::string(1, '\1') + "1/0\"\t\t1-1 1/2\" minus",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    double inches = -1;
    if (ParseNurserySize(text, inches) && (!std::isfinite(inches) || inches < 0))
        std::abort();

    Tables tables;
    Object object;
    object.id = 1;
    object.drawing = kDrawings[data[0] % std::size(kDrawings)];
    size_t pos = 0;
    object.typicalHeight = field(text, pos);
    object.maximumHeight = field(text, pos);
    object.width = field(text, pos);
    object.file = "objects-fuzz.tsv";
    object.line = 7;
    PictureSize picture;
    std::string error;
    if (PictureSizeOf(tables, object, picture, error)) {
        if (picture.height != kPictureHeight || picture.width < 256 || picture.width > 1280)
            std::abort();
    } else if (error.rfind("objects-fuzz.tsv:7:", 0) != 0 || error.find(": ", 19) == std::string::npos) {
        std::abort();
    }
    return 0;
}
