#pragma once
// The content explorer's settings (how it names objects, how large its
// thumbnails are), the texts of the application log's error lines, and the
// catalogue tools' rule that the catalogue is closed while they run and open
// again afterwards, however they end.
#include <cstddef>
#include <functional>
#include <string>

class PfSettings;

namespace pictavo {

class CHvDatabase_ex;

inline constexpr const char* kContentExplorerKey = "Software\\Halvern\\HalvernUtil\\18.0\\Settings\\ContentExplorer";
inline constexpr const char* kPlannerPreferencesKey = "Software\\Halvern\\Verdigo\\18.0\\Preferences";
inline constexpr const char* kImageEditorPreferencesKey = "Software\\Halvern\\Verdigo Image Editor\\18.0\\Preferences";

// Thumbnail sizes the content explorer shows; any other is the default.
inline constexpr int kThumbnailSizeMin = 25;
inline constexpr int kThumbnailSizeMax = 80;
inline constexpr int kThumbnailSizeDefault = 50;
// The longest log line, in bytes.
inline constexpr std::size_t kLogLineMax = 259;

// The error line of a code with its detail (null: none), cut to kLogLineMax.
std::string LogErrorText(int code, const char* detail);

// Each reads the user's settings store (the program's by default).
int ReadShowCommonNames(PfSettings* store = nullptr);
int ReadShowSpanishNames(PfSettings* store = nullptr);
int ReadShowSymbolNameAs(PfSettings* store = nullptr);
int ReadThumbnailSize(PfSettings* store = nullptr);
// False when the key is missing or cannot be written; the key is not made.
bool WriteThumbnailSize(int size, PfSettings* store = nullptr);
// A size the content explorer shows: outside 25..80 it is 50.
int ValidThumbnailSize(long long size);
// The leading decimal number of a text, as the standard conversion reads it
// (white space, a sign, digits); 0 when there is none, clamped to int.
long long LeadingNumber(const std::string& text);

// Closes the catalogue, runs the tool and opens the catalogue again, also
// when the tool throws (the exception goes no further). False when the
// catalogue did not open again. catalogue may be null (then nothing is
// closed or opened, and true).
bool RunWithCatalogueClosed(CHvDatabase_ex* catalogue, const std::function<void()>& tool);

} // namespace pictavo
