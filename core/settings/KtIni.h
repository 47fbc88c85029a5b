#pragma once
// The drawing core's program settings: the numbered settings 1 to 364, each
// described by one row of a fixed table (kind, registry root and subkey,
// value name, default, range), held in one process-wide value store.
//
// The store holds every setting's default from the start of the process, so
// code that runs before Init (number parsing reads the decimal and list
// separators) already sees sensible values; Init then loads what the user's
// and the machine-wide settings files hold. Every operation is static and
// runs on the user-interface thread.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/util/KtStatus.h"

// Registry roots of the table.
inline constexpr uint32_t kRegCurrentUser = 0;
inline constexpr uint32_t kRegLocalMachine = 1;

// Type codes of the settings (bits 0-7 the kind; bits 8-23 formatting details).
inline constexpr uint32_t KT_INI_BOOL = 0x80101;   // b: 0 or 1
inline constexpr uint32_t KT_INI_INDEX = 0xC0101;  // i: a choice or count
inline constexpr uint32_t KT_INI_INT = 0x102;      // j: integer
inline constexpr uint32_t KT_INI_COLOR = 0x10102;  // c: RGB, red in the low byte
inline constexpr uint32_t KT_INI_NUMBER = 0x10103; // d: 64-bit floating point
inline constexpr uint32_t KT_INI_TEXT = 0x204;     // t: text of the row's size
inline constexpr uint32_t KT_INI_RECT = 0x7;       // r: four 32-bit integers

// Flags of KtIni::StoreValue.
inline constexpr uint32_t KT_INI_WRITE = 0x2000; // write the change through to the registry
inline constexpr uint32_t KT_INI_FORCE = 0x1000; // write even when the value did not change

// One row of the settings table, as callers receive it.
struct KtMetaReg {
    uint32_t root = kRegCurrentUser;
    uint32_t type = 0;
    uint32_t generation = 0;
    uint32_t oldSection = 0;
    uint32_t subkey = 0;  // index into KtIni::SubkeyName; 0: computed, not in the registry
    uint32_t number = 0;
    int32_t storage = -1; // place in the value store; -1: none
    char name[32] = {};
    char deflt[32] = {};
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t checkOrSize = 0; // integer kinds: 1 = clamp on loading; texts: size in bytes with terminator
};

// A rectangle setting (kind 7): left, top, right, bottom.
struct KtIniRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class KtIni {
public:
    static constexpr int kCount = 364;

    // Values by setting number. A number with no place in the store (or a
    // getter of the wrong size) shows message 9322 and gives 0 / empty.
    static bool GetBool(int number); // true when the value is exactly 1
    static int32_t GetBoolean(int number);
    static int32_t GetIndex(int number);
    static int32_t GetColor(int number);
    static double GetNumber(int number, unsigned flags = 0);
    // number >= 0: the setting's text; -1 the program folder; -2 the current
    // directory; -3 the temporary folder; other negatives the empty text.
    static std::string GetString(int number);
    // Copies the text cut to size - 1 bytes at a character boundary; answers
    // the length copied.
    static size_t GetString(int number, char* buffer, size_t size);
    // Raw value copy (size must match the kind); see FetchValue.
    static KtStatus GetData(int number, void* buffer, size_t size);

    // Setters; write passes the change through to the registry at once.
    static KtStatus SetData(int number, const void* value, size_t size, bool write);
    static KtStatus SetBool(int number, bool value, bool write = false);
    static KtStatus SetBoolean(int number, int32_t value, bool write = false);
    static KtStatus SetIndex(int number, int32_t value, bool write = false);
    static KtStatus SetColor(int number, int32_t value, bool write = false);
    static KtStatus SetNumber(int number, unsigned flags, double value, bool write = false);
    static KtStatus SetString(int number, const char* text, bool write = false);

    // Table rows: by value name (case-insensitive) or by number; 1 when found.
    static int GetMeta(const char* valueName, KtMetaReg* row);
    static int GetMetaByIndex(int number, KtMetaReg* row);
    // "Preferences", "Environment", ... for a subkey index; "" for 0 or unknown.
    static const char* SubkeyName(uint32_t subkey);

    // What Init needs to know of the running program: a three-dimensional
    // program, and the application's second style word (by default that of a
    // two-dimensional drawing program, with bit 0x2000000).
    static void SetProgramKind(bool threeDimensional, uint32_t secondStyle);

    // Loads every setting from the settings files, computes the folder
    // settings that are empty, upgrades older layouts; once at start-up.
    static KtStatus Init();
    // Puts every value back to the table's default (as at process start).
    static void ResetToDefaults();

    static KtStatus FetchValue(int number, void* buffer, size_t size);
    static KtStatus StoreValue(int number, uint32_t flags, const void* value);
};
