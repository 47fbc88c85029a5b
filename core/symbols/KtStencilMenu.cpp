/*
 * Packs menu entries into fixed 296-byte records in a block's byte vector and unpacks them again.
 * A writer appends the entries in order and then calls KtStencilMenuEnd once, because
 * KtStencilMenuRecords stops at the first record whose level is 0 and anything behind it goes
 * unread. Both directions take their offsets from KtStencilMenuRecord, so writer and reader change
 * together.
 */
#include "core/symbols/KtStencilMenu.h"

#include <cstring>

#include "core/document/KtDwg.h"

namespace {
// The longest start of text that fits size - 1 bytes without splitting a
// UTF-8 character.
std::string CutToField(const std::string& text, size_t size)
{
    if (text.size() < size)
        return text;
    // With size 32 and a two-byte character at bytes 30 and 31, end steps from 31 back to 30 and
    // the whole character is dropped.
    size_t end = size - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string FieldText(const uint8_t* field, size_t size)
{
    size_t length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}
} // namespace

void KtStencilMenuAppend(KtStencilMenu& block, int32_t level, const std::string& caption, const std::string& path)
{
    const size_t start = block.data.size();
    // The zero fill supplies the terminators, as CutToField leaves at least one byte of each field
    // free. Resizing can move the bytes, so the record pointer is taken afterwards.
    block.data.resize(start + KtStencilMenuRecord::kSize, 0);
    uint8_t* record = block.data.data() + start;
    const uint32_t stored = static_cast<uint32_t>(level);
    for (int b = 0; b < 4; ++b)
        record[KtStencilMenuRecord::kLevelOffset + b] = static_cast<uint8_t>(stored >> (8 * b));
    const std::string text = CutToField(caption, KtStencilMenuRecord::kCaptionSize);
    std::memcpy(record + KtStencilMenuRecord::kCaptionOffset, text.data(), text.size());
    const std::string file = CutToField(path, KtStencilMenuRecord::kPathSize);
    std::memcpy(record + KtStencilMenuRecord::kPathOffset, file.data(), file.size());
}

void KtStencilMenuEnd(KtStencilMenu& block)
{
    block.data.resize(block.data.size() + KtStencilMenuRecord::kSize, 0);
}

std::vector<KtStencilMenuRecord> KtStencilMenuRecords(const KtStencilMenu& block)
{
    std::vector<KtStencilMenuRecord> records;
    // Rounds down: 700 bytes give 2 records and the last 108 bytes are ignored.
    const size_t count = block.data.size() / KtStencilMenuRecord::kSize;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = block.data.data() + i * KtStencilMenuRecord::kSize;
        uint32_t stored = 0;
        for (int b = 0; b < 4; ++b)
            stored |= static_cast<uint32_t>(record[KtStencilMenuRecord::kLevelOffset + b]) << (8 * b);
        if (stored == 0)
            break;
        KtStencilMenuRecord out;
        out.level = static_cast<int32_t>(stored);
        out.caption = FieldText(record + KtStencilMenuRecord::kCaptionOffset, KtStencilMenuRecord::kCaptionSize);
        out.path = FieldText(record + KtStencilMenuRecord::kPathOffset, KtStencilMenuRecord::kPathSize);
        records.push_back(std::move(out));
    }
    return records;
}
