#pragma once
// File and path helpers of the C-callable layer: path tests and repairs on
// fixed character buffers, default folders by file kind, file filters by
// extension, the text of an edit window loaded from and saved to a file, and
// raw copies between descriptors.
//
// Paths are Linux paths; the folder and extension tests treat "/" and "\"
// alike, so that the Windows paths stored in older settings and drawings
// read the same. Buffers hold kMaxPath bytes unless a size is given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings/KtFileServices.h"
#include "core/util/KtStatus.h"

class PfWindow;

// The status of a file kind without a folder row: no message, flags 0x9820.
inline constexpr KtStatus kFileNoKindRow = 0x00009820;

// The absolute form of path (the current folder before a relative one, "."
// and ".." resolved by name) into buffer, which may be path itself; a
// result that does not fit leaves buffer and answers kFileNoKindRow.
KtStatus CAD_FileMakeFullPath(const char* path, char* buffer, size_t size);
// The same absolute form, of any length.
std::string CAD_FileFullPath(const std::string& path);
// 1 when the text holds "/", "\" or ":", else 0.
int CAD_FileHasFolder(const char* path);
// *extension: the text after the last "." that follows the last separator,
// or the end of the text; 1 when that extension is not empty.
int CAD_FileGetExtension(const char* path, const char** extension);
// A path without extension gets "." and extension, cut to size.
KtStatus CAD_FileDefaultExtension(char* path, const char* extension, size_t size);
// Replaces the extension (or appends at the end) with "." and the first item
// of a ";"-separated list (at most 31 characters), within size; 1.
int CAD_FileSetExtension(char* path, const char* extensionList, size_t size = kMaxPath);
// The same on a path of any length.
void CAD_FileSetExtension(std::string& path, const char* extensionList);
// The program's folder followed by name; when that does not fit, the folder
// and "?" and message 8702, whose status is answered.
KtStatus CAD_FileProgramPath(const char* name, char* buffer, size_t size);
// With "OnePath" set, the current folder, answering its length; otherwise
// the folder setting of the kind's row (success) or kFileNoKindRow.
KtStatus CAD_FileDefaultFolder(int kind, char* buffer, size_t size);
// A name without folder becomes the kind's default folder, "/" and the name.
KtStatus CAD_FileAddDefaultFolder(int kind, char* path, size_t size);
// Where the display form of path starts, relative to base (null: the
// kind's folder setting): just after the base folder and its separator; for
// a stored Windows path on the same drive but outside base, 2 (after the
// drive); else 0 (the whole path).
int CAD_FileRelativePos(const char* path, int kind, const char* base);

// The filter index for an extension (a leading "." ignored) among the
// filters of kind that read or write, or kNoFilter.
int32_t CAD_FileFilterFromExtension(int kind, const char* extension);
// CAD_FileFilterFromExtension, else the kind's default filter.
int32_t CAD_FileFilterFind(int kind, const char* extension);
// The filter of a path's extension, else the kind's default filter.
int32_t CAD_FileFilterOfPath(int kind, const char* path);

// Loads a file into an edit window, replacing its selection or its whole
// text. A missing file reports message 8700 and nothing is created. A last
// character 26 (end-of-file mark) is dropped; text that is not UTF-8 is read
// as Windows-1252. Rich text (kind 20) goes through the window's rich-text
// calls; a window that takes none fails with message 8700.
KtStatus CAD_FileLoadIntoEdit(PfWindow* window, int kind, const char* path, bool replaceSelection);
// Saves the text of an edit window, followed by one character 26, through
// the atomic file: the old file is replaced only once the new one is whole.
// A failure reports message 8695 and answers its status, the old file as it
// was; rich text without the window's rich-text calls fails the same way.
KtStatus CAD_FileSaveFromEdit(PfWindow* window, int kind, const char* path);

// Copies count bytes between descriptors in pieces of at most 32768 bytes:
// 1, also when the source ends early; 0 when a read or write fails.
int CAD_FileCopyBytes(int source, int target, uint32_t count);
// Reads size bytes in pieces of 32768; size when all came, else 0.
uint32_t CAD_FileReadBlock(int fd, void* buffer, uint32_t size);
// The low 32 bits of an open file's size (0 when it cannot be asked).
uint32_t CAD_FileSizeOfHandle(int fd);
