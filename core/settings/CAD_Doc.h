#pragma once
// The recent drawings of the File menu: eight paths, newest first, each with
// the name of the filter it was opened with (" readonly" appended for a
// read-only one), kept in the program settings "File1".."File8" and
// "File1Filter".."File8Filter".
#include <cstddef>
#include <cstdint>

#include "core/settings/KtFileServices.h"

inline constexpr int kRecentCount = 8;

// Fills count (at most 8) records from the settings; a filter name that
// names no filter gives the native filter and flags 0. 1, or 0 when a
// setting cannot be read.
int CAD_DocRecentRead(KtFileInfo* records, int count);
// The position (0 to 7) of path among the recent drawings, case ignored, or kNoFilter.
int32_t CAD_DocRecentFind(const char* path);
// The filter name to store for a record: empty and false without a filter;
// for a filter listed by extension the name of the one the extension
// selects; " readonly" appended for a read-only record; true.
bool CAD_DocRecentLabel(const KtFileInfo* record, char* buffer, size_t size);
// Moves a drawing opened or saved to the top of the list; 1 when the list
// was written, 0 when the record is not entered (also for a path of
// kMaxRecentPath bytes or more, which the settings cannot hold whole).
int CAD_DocRecentUpdate(const KtFileInfo* record);
// A number that changes each time the list of recent drawings is written,
// so that what shows the list can tell it is out of date.
uint64_t CAD_DocRecentGeneration();

class KtDoc;

extern "C" {
// The first open document, over every template of the application, whose
// path is path: both made absolute and compared exactly, as the file system
// tells names apart. Null when none is open under that path.
KtDoc* CAD_DocIsOpen(const char* path);
}
