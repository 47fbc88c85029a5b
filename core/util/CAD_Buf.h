#pragma once
// Data streams by handle: the same reading and writing code works on a disk
// file read or written through a buffer of the caller's size, on a growable
// memory block of our own, and on a file object a caller already holds.
//
// Handles are small integers from one process-wide table (CAD_BufInit);
// slot 0 is never given out, so 0 never names a stream. Every operation on a
// handle that names no open stream (0, out of range, negative, closed)
// answers kBufBadHandle without touching anything. The table is not guarded:
// user-interface thread only.
//
// Positions and sizes are 32-bit, as the callers (progress displays, the
// selection sets, the macro file procedures) keep them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/util/KtStatus.h"

class PfFile;

// Open flags of CAD_BufOpen.
inline constexpr uint32_t kBufKindMask = 0x000F;
inline constexpr uint32_t kBufKindFile = 1;   // buffered file
inline constexpr uint32_t kBufKindMemory = 2; // growable memory block
inline constexpr uint32_t kBufKindObject = 3; // a file object the caller holds
inline constexpr uint32_t kBufRead = 0x0010;  // file: open an existing file for reading
inline constexpr uint32_t kBufWrite = 0x0020; // file: open for writing; memory: shareable (no meaning here)
inline constexpr uint32_t kBufAppend = 0x0040;    // file, with kBufWrite: write at the end
inline constexpr uint32_t kBufDuplicate = 0x0080; // file, with kBufWrite: a duplicate of the caller's descriptor
inline constexpr uint32_t kBufSlotOpen = 0x10000; // added to the flags of an open slot

// Bit 0 of CAD_BufClose's keep: the caller takes the memory block.
inline constexpr unsigned kBufKeepBlock = 1;

// The slots the application creates at start-up.
inline constexpr int kBufDefaultSlots = 64;

// The statuses of the streams.
inline constexpr KtStatus kBufEnd = (8720u << 16) | 0x1610;        // "End of File or Memory Block"
inline constexpr KtStatus kBufWriteFailed = (8741u << 16) | 0x9820; // "Unable to write to file."
inline constexpr KtStatus kBufSeekFailed = (8689u << 16) | 0x9820;  // "Seek failure while reading file."
inline constexpr KtStatus kBufDoubleUnget = (8718u << 16) | 0x1610; // "Double unget while parsing input."
inline constexpr KtStatus kBufBadHandle = (9220u << 16) | 0x9820;   // "Bad handle."

// A memory block may not grow beyond this many bytes.
inline constexpr uint32_t kBufMemoryLimit = 1u << 30;

// Creates the zeroed table of slots (an existing one is closed first); the
// out-of-memory status when it cannot be made or slots is below 2.
KtStatus CAD_BufInit(int slots = kBufDefaultSlots);
// Closes every open stream as CAD_BufClose does and frees the table.
KtStatus CAD_BufTerm();

// Opens a stream of kind 1 or 2 (flags) and writes its handle into *handle.
// On entry *handle holds the descriptor to duplicate for kBufDuplicate, else
// -1. size is the buffer size of a file (0: 4096) or the growth step of a
// memory block; initialBytes the first capacity of a memory block; name the
// file's path. A file that cannot be opened reports message 8723 (writing)
// or 8726 (reading) and answers the reported status; a full table answers
// the out-of-memory status.
KtStatus CAD_BufOpen(uint32_t flags, uint32_t initialBytes, uint32_t size, const char* name, int* handle);
// Kind 3 over a file object that stays the caller's; it is sought to its
// start. A null object, or flags of another kind, answer kBufBadHandle.
KtStatus CAD_BufOpen(uint32_t flags, uint32_t initialBytes, uint32_t size, PfFile* object, int* handle);

// Kind 1 writes out what is pending and closes the file; kind 2 frees the
// block unless keep has kBufKeepBlock, when its data (the bytes written, up
// to the data size) moves into *block; kind 3 seeks the object to its start
// and leaves it open. The slot becomes free, also when writing out failed.
KtStatus CAD_BufClose(int handle, unsigned keep = 0, std::vector<uint8_t>* block = nullptr);

KtStatus CAD_BufWrite(int handle, const void* data, uint32_t length);
// Reads length bytes; kBufEnd when fewer remain. A file or object read copies
// what there was; a memory read beyond the data copies nothing.
KtStatus CAD_BufRead(int handle, void* buffer, uint32_t length);
// origin 0 start, 1 current position, 2 end. A memory target outside the
// data, or any target before 0, answers kBufSeekFailed.
KtStatus CAD_BufSeek(int handle, int32_t offset, int origin);

// The next byte as 0-255; -1 at the end (and for a bad handle).
int CAD_BufGetChar(int handle);
// Pushes one character back; a second before it is read is kBufDoubleUnget.
KtStatus CAD_BufUngetChar(int handle, int character);
// One line ended by LF, CR or CR LF into buffer (at most size - 1 bytes and
// a terminator); kBufEnd when the data ended, also after a last line without
// a line end. A longer line is returned over several calls; with size 0 or 1
// the one character read is dropped, so a loop over lines always advances.
KtStatus CAD_BufReadLine(int handle, char* buffer, size_t size);
// Formats into 512 bytes (longer results cut at 511 bytes, at a character
// boundary), turns bare LF into CR LF when the text has room, and writes it.
// Outside text goes in as an argument, never as the format.
KtStatus CAD_BufPrintf(int handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes at offset and returns to the position held before.
KtStatus CAD_BufWriteAt(int handle, uint32_t offset, const void* data, uint32_t length);

// File: its size when opened (the start for a writing stream); memory: the
// data size; object: its length. 0 for a bad handle.
uint32_t CAD_BufGetSize(int handle);
// The current position; 0 for a bad handle.
uint32_t CAD_BufGetPosition(int handle);
// Memory: capacity, data size, position. File: 0, the file size, the
// position just after the buffered data. Object: 0, length, position. Any
// pointer may be null.
KtStatus CAD_BufGetInfo(int handle, uint32_t* capacity, uint32_t* size, uint32_t* position);
