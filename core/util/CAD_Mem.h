#pragma once
// Small-block heap: zero-filled blocks from 4096-byte pages, for the many small
// short-lived records of the drawing core. Each owner keeps one heap (a single
// head pointer, null when empty) and discards all its records at once with
// CAD_MemBlockFreeAll.
//
// A page holds a 16-byte header (link to the next page, free bytes) and blocks
// filling the other 4080 bytes exactly. A block has an 8-byte header (its size
// with the header, a multiple of 8; bit 0 set while in use) so that the data
// after it is 8-byte aligned for the pointers and doubles records hold. A
// request above 4072 bytes gets a page of its own. Allocation is first fit in
// chain order, a new page is linked at the head, a freed block merges with free
// neighbours, and a page that becomes wholly free is released unless it is the
// head. Not thread-safe: a heap belongs to one owner on one thread.
#include <cstddef>

struct KtMemPage;
using KtMemHeap = KtMemPage*;

// n zero-filled bytes, or null for n = 0 or when no memory is left.
void* CAD_MemBlockAlloc(KtMemHeap* heap, size_t n);
// Returns a block to its heap; null, or a pointer that is no block of this
// heap (also one already freed), does nothing.
void CAD_MemBlockFree(KtMemHeap* heap, void* block);
// Releases every page and empties the heap; all its blocks become invalid.
void CAD_MemBlockFreeAll(KtMemHeap* heap);
// Pages in the chain (diagnostics and tests).
size_t CAD_MemPageCount(KtMemHeap heap);
