#pragma once
// The text editor's files: Open and Merge read a plain or rich text file
// into runs, Save writes the editor's runs as plain text or RTF through the
// atomic file, so that a failed save leaves the old file as it was.
#include <cstddef>
#include <string>

class KtDbDrawing;
class KtTextFragment;
class KtTextFragmentArray;

enum class KtTextFileKind { Plain, Rich };

// The kind of a path by its extension: ".rtf" (any case) is rich text.
KtTextFileKind KtTextFileKindOf(const std::string& path);

// The largest file the editor opens: a label's text, not a book.
inline constexpr std::size_t kTextFileMaxBytes = 1u << 20;

enum class KtTextFileError { None, NotAFile, CannotOpen, TooLarge, CannotRead, NotReadable };

// Reads path: plain text as lines of runs in format (UTF-8, else read as
// Windows-1252; control characters other than tabs dropped), rich text by
// the RTF reader at scale twips per drawing unit. Only a regular file is
// opened (a FIFO or a device is refused without waiting on it). On failure
// runs are left as they were.
KtTextFileError KtTextFileLoad(const std::string& path, KtTextFileKind kind, const KtTextFragment& format,
                               double scale, KtTextFragmentArray& runs);
// The same for bytes already read (what the loader does after reading).
KtTextFileError KtTextFileParse(const std::string& bytes, KtTextFileKind kind, const KtTextFragment& format,
                                double scale, KtTextFragmentArray& runs);

// Writes runs to path, plain text with CR LF line ends or RTF; true only
// when the new file is in place.
bool KtTextFileSave(const std::string& path, KtTextFileKind kind, const KtDbDrawing* dwg, int layer,
                    const KtTextFragmentArray& runs, double scale);
