#pragma once
// The records of a stencil menu block (KtStencilMenu, the bytes a drawing
// owns): one record per menu entry and an all-zero end record, each record a
// little-endian i32 level (0 ends the array), a 32-byte caption and a
// 260-byte path, both zero-terminated (the path empty for a heading).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct KtStencilMenu;

struct KtStencilMenuRecord {
    static constexpr size_t kCaptionSize = 32;
    static constexpr size_t kPathSize = 260;
    static constexpr size_t kLevelOffset = 0;
    static constexpr size_t kCaptionOffset = 4;
    static constexpr size_t kPathOffset = kCaptionOffset + kCaptionSize;
    static constexpr size_t kSize = kPathOffset + kPathSize;

    int32_t level = 0;
    std::string caption;
    std::string path;
};

// Appends one record to the block's bytes: the caption cut to 31 bytes and
// the path to 259, neither splitting a UTF-8 character.
void KtStencilMenuAppend(KtStencilMenu& block, int32_t level, const std::string& caption, const std::string& path);
// Appends the all-zero end record.
void KtStencilMenuEnd(KtStencilMenu& block);
// The records of a block before its end record (a block without one: the
// whole records it holds); a text runs to its terminator or its field's end.
std::vector<KtStencilMenuRecord> KtStencilMenuRecords(const KtStencilMenu& block);
