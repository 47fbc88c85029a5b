// The built-in tool button images: one sheet per size code, a row of square
// cells in the order of the command list beside them (resources/kt2/buttons),
// handed out as packed device-independent bitmaps.
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtButtonPictures.h"
#include "platform/PfDib.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

extern const unsigned char g_kt2Buttons0[];
extern const unsigned long g_kt2Buttons0_size;
extern const unsigned char g_kt2Buttons2[];
extern const unsigned long g_kt2Buttons2_size;
extern const unsigned char g_kt2Buttons3[];
extern const unsigned long g_kt2Buttons3_size;
extern const unsigned char g_kt2Buttons5[];
extern const unsigned long g_kt2Buttons5_size;
extern const unsigned char g_kt2ButtonCommands[];
extern const unsigned long g_kt2ButtonCommands_size;
extern const unsigned char g_kt2ButtonFramed[];
extern const unsigned long g_kt2ButtonFramed_size;

namespace {

struct Sheet {
    int sizeCode;
    const unsigned char* data;
    const unsigned long* size;
};

const Sheet kSheets[] = {
    { 0, g_kt2Buttons0, &g_kt2Buttons0_size },
    { 2, g_kt2Buttons2, &g_kt2Buttons2_size },
    { 3, g_kt2Buttons3, &g_kt2Buttons3_size },
    { 5, g_kt2Buttons5, &g_kt2Buttons5_size },
};

// The ids of a list of lines of decimal ids, "#" starting a comment, each
// with its place in the list.
std::map<int, int> ReadIds(const unsigned char* data, unsigned long size)
{
    std::map<int, int> read;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int cell = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line = line.substr(0, line.find('#'));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        int id = 0;
        const auto [last, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        if (error == std::errc() && last == line.data() + line.size())
            read.emplace(id, cell);
        ++cell;
    }
    return read;
}

// The cell of each command.
const std::map<int, int>& Cells()
{
    static const std::map<int, int> cells = ReadIds(g_kt2ButtonCommands, g_kt2ButtonCommands_size);
    return cells;
}

// The decoded sheet of a size code; null for a code without one.
const PfImage* SheetOf(int sizeCode)
{
    static std::map<int, PfImage> decoded;
    for (const Sheet& sheet : kSheets) {
        if (sheet.sizeCode != sizeCode)
            continue;
        auto [it, fresh] = decoded.try_emplace(sizeCode);
        if (fresh && PfDecodePng(sheet.data, *sheet.size, it->second) != PfCodecStatus::Ok)
            it->second = PfImage();
        return it->second.IsEmpty() ? nullptr : &it->second;
    }
    return nullptr;
}

// The size x size cell at (x, y) of image as a packed bitmap.
std::vector<uint8_t> PackedCell(const PfImage& image, int x, int y, int size)
{
    // 32 bits a pixel, bottom-up; a clear pixel is all zero, every other
    // one opaque, as the tool boxes paint them.
    PfDibInfoHeader header;
    header.biSize = kPfDibInfoHeaderSize;
    header.biWidth = size;
    header.biHeight = size;
    header.biPlanes = 1;
    header.biBitCount = 32;
    const uint64_t row = PfDibRowBytes(size, 32);
    header.biSizeImage = static_cast<uint32_t>(row * static_cast<uint64_t>(size));
    std::vector<uint8_t> block(kPfDibInfoHeaderSize + header.biSizeImage, 0);
    PfWriteDibInfoHeader(header, block.data());
    for (int j = 0; j < size; ++j) {
        uint8_t* out = block.data() + kPfDibInfoHeaderSize + row * static_cast<uint64_t>(size - 1 - j);
        for (int i = 0; i < size; ++i) {
            const PfRgba c = image.Pixel(x + i, y + j);
            if (c.a < 128)
                continue;
            out[4 * i] = c.b;
            out[4 * i + 1] = c.g;
            out[4 * i + 2] = c.r;
            out[4 * i + 3] = 0xFF;
        }
    }
    return block;
}

} // namespace

std::unique_ptr<std::vector<uint8_t>> KtApp::GetButtonBitmap(int id, int size)
{
    const auto cell = Cells().find(id);
    const PfImage* sheet = cell != Cells().end() ? SheetOf(size) : nullptr;
    if (!sheet)
        return nullptr;
    const int side = sheet->Height();
    if (static_cast<int64_t>(cell->second + 1) * side > sheet->Width())
        return nullptr;
    return std::make_unique<std::vector<uint8_t>>(PackedCell(*sheet, cell->second * side, 0, side));
}

bool KtButtonPictureIsIdFrame(int id)
{
    static const std::map<int, int> framed = ReadIds(g_kt2ButtonFramed, g_kt2ButtonFramed_size);
    return framed.count(id) != 0;
}
