#pragma once
// The program key and the registry routines of the drawing core, over the
// settings store of platform/ (PfSettings).
//
// The program key is "Software\Halvern\<product>\<version>" for the current
// user and the same below "SOFTWARE\" for the machine. The routines that take
// a list of key names open them one below the other, the first directly below
// the current user's program key. The routines that take a root take a full
// key path below that root.
//
// Machine-wide keys are read from the machine-wide settings file; every write
// goes to the user's own file (the machine-wide one is never written by a
// program), so a machine-wide value the user changed is kept in the user's
// file and wins over the machine-wide one when read through KtRegRead....
// Failures are reported only by results (0, false); nothing is shown.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/KtIni.h" // the registry roots

class PfSettings;

inline constexpr size_t kRegPathSize = 1024;

// CAD_RegNameExists: what to look for.
inline constexpr unsigned kRegValueName = 0x100;
inline constexpr unsigned kRegSubkeyName = 0x200;

// The program key path, "SOFTWARE\" first when machine is set, else
// "Software\"; buffer holds kRegPathSize bytes. Answers 1.
int CAD_RegGetAppRegistryPath(char* buffer, int machine);

// Reads the value at key 1 \ ... \ key count-1, value name (count names in
// all) by the low byte of type: 3 the 8 raw bytes of a number, 4 a text of
// size bytes, other kinds a text parsed by kind. A missing key or value gives
// the default text (copied or parsed) when there is one, else leaves buffer.
// A null value name lists the names of all values of the last key, each
// followed by a NUL, within size. Answers 1 when the value was found.
int CAD_RegReadValue(const char* deflt, void* buffer, size_t size, uint32_t type, int count, ...);
// Writes key 1 \ ... \ key count-2, value name, value (count arguments in
// all; value is a const void*): 3 an 8-byte binary, 4 a text, other kinds the
// value formatted as text. A null value deletes the value. Answers 1 when
// the keys could be created.
int CAD_RegWriteValue(uint32_t type, int count, ...);
// Deletes the last of count keys when it has no subkeys (the plain registry
// delete); answers 1 when the keys above it exist.
int CAD_RegDeleteKey(int count, ...);
// Deletes the last of count keys with all its subkeys; answers 1 when it
// existed and was deleted.
int CAD_RegDeleteKeyPath(int count, ...);
// True when a value name (what has kRegValueName) or a subkey name (what
// has kRegSubkeyName) of the key count keys down equals name under the
// CAD_StrCompare flags.
bool CAD_RegNameExists(unsigned compareFlags, const char* name, unsigned what, int count, ...);

// Binary values by root (kRegCurrentUser, kRegLocalMachine) and the
// full key path below it.
uint32_t CAD_RegValueSize(uint32_t root, const char* subkey, const char* valueName);
// The bytes read of a binary value (at most size); 0 when absent or not binary.
uint32_t CAD_RegReadBinary(uint32_t root, const char* subkey, const char* valueName, uint32_t size, void* buffer);
// Writes a binary value, or deletes it when data is null or size 0; answers 1
// when the key could be created.
int CAD_RegWriteBinary(uint32_t root, const char* subkey, const char* valueName, uint32_t size, const void* data);

// ---- The same for the core's own C++ code -----------------------------------

// The store the registry routines use: the application's, or the process-wide one.
PfSettings& KtRegSettings();
// The program key of a root as the application names it.
std::string KtRegProgramKey(uint32_t root);
// The program key of root followed by "\" and each name.
std::string KtRegKeyPath(uint32_t root, const std::vector<std::string>& keys);

// A text value of a machine-wide or user key: the user's own value first for
// the machine root (see above). nullopt when absent.
std::optional<std::string> KtRegReadText(uint32_t root, std::string_view key, std::string_view name);
// An 8-byte binary value as a finite double; nullopt when absent, of another
// size or not finite.
std::optional<double> KtRegReadDouble(uint32_t root, std::string_view key, std::string_view name);
// Those bytes as such a double.
std::optional<double> KtRegDoubleOf(const std::vector<uint8_t>& bytes);

// Typed values as text, the registry form of integers, colours and
// rectangles (CAD_ParValue and CAD_FmtValue by the kind in the low byte of
// type; 4 copies a text into size bytes). Parsing is false, and leaves result
// as it was, for a text that is not of the kind or a result smaller than it.
bool KtRegParseValue(uint32_t type, const char* text, void* result, size_t size);
std::string KtRegFormatValue(uint32_t type, const void* value);
