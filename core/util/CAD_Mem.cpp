#include "core/util/CAD_Mem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

struct KtMemPage {
    KtMemPage* next;
    int32_t freeBytes; // 0 for a page of its own
    int32_t ownPage;   // 1 for a page of its own
};

namespace {

constexpr size_t kPageBytes = 4096;
constexpr size_t kHeader = 16;
constexpr size_t kBlockHeader = 8;
constexpr size_t kBlockArea = kPageBytes - kHeader; // 4080, the largest shared block
constexpr uint32_t kInUse = 1;
static_assert(sizeof(KtMemPage) <= kHeader);

uint8_t* bytes(KtMemPage* p)
{
    return reinterpret_cast<uint8_t*>(p);
}

uint32_t& word(KtMemPage* p, size_t offset)
{
    return *reinterpret_cast<uint32_t*>(bytes(p) + offset);
}

void unlink(KtMemHeap* heap, KtMemPage* page)
{
    for (KtMemPage** link = heap; *link; link = &(*link)->next) {
        if (*link == page) {
            *link = page->next;
            std::free(page);
            return;
        }
    }
}

void* allocOwnPage(KtMemHeap* heap, size_t n)
{
    if (n > SIZE_MAX - kHeader - kBlockHeader)
        return nullptr;
    auto* page = static_cast<KtMemPage*>(std::calloc(1, kHeader + kBlockHeader + n));
    if (!page)
        return nullptr;
    page->next = *heap;
    page->freeBytes = 0;
    page->ownPage = 1;
    word(page, kHeader) = 1;
    *heap = page;
    return bytes(page) + kHeader + kBlockHeader;
}

void* useBlock(KtMemPage* page, size_t offset, uint32_t size)
{
    word(page, offset) = size | kInUse;
    page->freeBytes -= int32_t(size);
    uint8_t* data = bytes(page) + offset + kBlockHeader;
    std::memset(data, 0, size - kBlockHeader);
    return data;
}

} // namespace

void* CAD_MemBlockAlloc(KtMemHeap* heap, size_t n)
{
    if (!heap || n == 0)
        return nullptr;
    if (n > kBlockArea - kBlockHeader)
        return allocOwnPage(heap, n);
    const auto size = uint32_t(((n + 7) & ~size_t(7)) + kBlockHeader);
    for (KtMemPage* page = *heap; page; page = page->next) {
        if (page->ownPage || page->freeBytes < int32_t(size))
            continue;
        for (size_t offset = kHeader; offset < kPageBytes;) {
            const uint32_t w = word(page, offset);
            const uint32_t blockSize = w & ~kInUse;
            if (blockSize == 0)
                break; // never written so; stop rather than loop
            if (!(w & kInUse) && blockSize >= size) {
                if (blockSize > size) {
                    // Shrink the free block and cut the new one from its end.
                    word(page, offset) = blockSize - size;
                    offset += blockSize - size;
                }
                return useBlock(page, offset, size);
            }
            offset += blockSize;
        }
    }
    auto* page = static_cast<KtMemPage*>(std::calloc(1, kPageBytes));
    if (!page)
        return nullptr;
    page->next = *heap;
    page->freeBytes = int32_t(kBlockArea);
    page->ownPage = 0;
    *heap = page;
    if (size < kBlockArea)
        word(page, kHeader) = uint32_t(kBlockArea) - size;
    return useBlock(page, kPageBytes - size, size);
}

void CAD_MemBlockFree(KtMemHeap* heap, void* block)
{
    if (!heap || !block)
        return;
    const auto address = reinterpret_cast<uintptr_t>(block);
    KtMemPage* page = *heap;
    for (; page; page = page->next) {
        const auto start = reinterpret_cast<uintptr_t>(page);
        if (page->ownPage) {
            if (address == start + kHeader + kBlockHeader) {
                unlink(heap, page);
                return;
            }
        } else if (address >= start + kHeader + kBlockHeader && address < start + kPageBytes) {
            break;
        }
    }
    if (!page)
        return;
    const size_t target = address - reinterpret_cast<uintptr_t>(page) - kBlockHeader;
    size_t offset = kHeader;
    size_t previous = 0; // 0: none
    while (offset < target) {
        const uint32_t blockSize = word(page, offset) & ~kInUse;
        if (blockSize == 0)
            return;
        previous = offset;
        offset += blockSize;
    }
    if (offset != target || !(word(page, offset) & kInUse))
        return; // not the start of a block in use
    uint32_t size = word(page, offset) & ~kInUse;
    word(page, offset) = size;
    page->freeBytes += int32_t(size);
    const size_t next = offset + size;
    if (next < kPageBytes && !(word(page, next) & kInUse)) {
        size += word(page, next);
        word(page, offset) = size;
    }
    if (previous && !(word(page, previous) & kInUse)) {
        size += word(page, previous);
        word(page, previous) = size;
        offset = previous;
    }
    if (offset == kHeader && size == kBlockArea && page != *heap)
        unlink(heap, page);
}

void CAD_MemBlockFreeAll(KtMemHeap* heap)
{
    if (!heap)
        return;
    KtMemPage* page = *heap;
    while (page) {
        KtMemPage* next = page->next;
        std::free(page);
        page = next;
    }
    *heap = nullptr;
}

size_t CAD_MemPageCount(KtMemHeap heap)
{
    size_t n = 0;
    for (; heap; heap = heap->next)
        ++n;
    return n;
}
