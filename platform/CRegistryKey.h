#pragma once
// The programs' registry key wrapper over the settings store: a root, a
// selected key, and values of fixed kinds and sizes. The image editor and the
// 3D editor keep their own settings through it.
//
// - HKEY_CURRENT_USER is the user's files. HKEY_LOCAL_MACHINE is the
//   machine-wide files, read only: every write, delete or creation there fails
//   as refused access (last error 5) and nothing below it is ever made. The
//   other two roots are accepted and kept apart in the user's store, each
//   under a key named for the root.
// - The files are the user's alone (0600, in a 0700 folder): access lists of
//   new keys cannot be given here and are not needed.
// - Every value but text is binary of a fixed size, little-endian: 4 bytes
//   (flag, integer, unsigned, colour), 8 (double, point, size), 12 (triple),
//   16 (rectangle) and 60 (font, the ANSI LOGFONT record, face in
//   Windows-1252). The 4-byte readers take any value of 4 bytes or less, of
//   any type; the larger readers need their exact size. Texts hold at most
//   254 characters.
#include <array>
#include <cstdint>
#include <string>

#include "platform/PfGdiTypes.h"

// A registry root; the four the wrapper accepts have these numbers.
using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

// Registry value types as GetValueType reports them.
inline constexpr int REG_NONE = 0;
inline constexpr int REG_SZ = 1;
inline constexpr int REG_BINARY = 3;
inline constexpr int REG_DWORD = 4;

// Result codes of the last error.
inline constexpr int kRegErrorSuccess = 0;
inline constexpr int kRegErrorFileNotFound = 2;
inline constexpr int kRegErrorAccessDenied = 5;
inline constexpr int kRegErrorMoreData = 234;

// Three 32-bit fields stored together (12 bytes).
struct RegTriple {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
    bool operator==(const RegTriple&) const = default;
};

// The font as the 60-byte ANSI LOGFONT record holds it; the face is UTF-8 here
// and at most 31 Windows-1252 characters in the record.
struct LOGFONT {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;
    bool operator==(const LOGFONT&) const = default;
};
inline constexpr std::size_t kLogFontBytes = 60;
std::array<std::uint8_t, kLogFontBytes> EncodeLogFont(const LOGFONT& font);
LOGFONT DecodeLogFont(const std::array<std::uint8_t, kLogFontBytes>& bytes);

class PfSettings;

class CRegistryKey {
public:
    CRegistryKey();
    // A wrapper over a given store (tests); the default is the program's store.
    explicit CRegistryKey(PfSettings& store);
    ~CRegistryKey();

    // Empties the path, the root back to HKEY_CURRENT_USER; true.
    bool Reset();
    // Only the four roots above; false and no change for any other value.
    bool SetRootKey(HKEY root);
    HKEY RootKey() const { return m_root; }
    // An empty path deselects the key (true). With create the key is made
    // and selected; without, the path is selected below the root (never below
    // the previously selected key), so a missing key shows only when a value is
    // read (the default; a key of the user's is then made) or written (the
    // key is then made). A failure keeps the previously selected key.
    bool Open(const std::string& path, bool create);
    // Makes (or finds) the sub-key of the root and selects it.
    bool CreateKey(const std::string& path);
    // Whether the sub-key exists below root (0: the wrapper's root).
    bool KeyExists(const std::string& path, HKEY root = 0);
    bool ValueExists(const std::string& name);
    // REG_SZ, REG_BINARY or REG_DWORD; 0 when the key or value is missing.
    int GetValueType(const std::string& name);
    // Bytes of the value's data (a text with its terminating zero); -1 on failure.
    int GetValueSize(const std::string& name);
    int GetSubKeyCount();
    int GetValueCount();
    bool DeleteSubKey(const std::string& name);
    bool DeleteValue(const std::string& name);
    int LastError() const { return m_lastError; }

    // Texts of at most 254 characters; the default for a longer one or any other type.
    std::string ReadString(const std::string& name, const std::string& defaultValue);
    int ReadInt(const std::string& name, int defaultValue);
    int ReadDword(const std::string& name, int defaultValue);
    std::uint32_t ReadUInt(const std::string& name, std::uint32_t defaultValue);
    PfColorRef ReadColor(const std::string& name, PfColorRef defaultValue);
    double ReadDouble(const std::string& name, double defaultValue);
    RegTriple ReadTriple(const std::string& name, const RegTriple& defaultValue);
    // Into the caller's record; false with the record unchanged when missing.
    bool ReadPoint(const std::string& name, tagPOINT* point);
    bool ReadSize(const std::string& name, tagSIZE* size);
    bool ReadRect(const std::string& name, tagRECT* rect);
    bool ReadFont(const std::string& name, LOGFONT* font);

    // False for a value longer than 254 characters.
    bool WriteString(const std::string& name, const std::string& value);
    bool WriteBool(const std::string& name, bool value);
    bool WriteInt(const std::string& name, int value);
    bool WriteDword(const std::string& name, int value);
    bool WriteDword(const std::string& name, std::uint32_t value);
    bool WriteColor(const std::string& name, PfColorRef value);
    bool WriteDouble(const std::string& name, double value);
    bool WritePoint(const std::string& name, const tagPOINT* point);
    bool WriteSize(const std::string& name, const tagSIZE* size);
    bool WriteTriple(const std::string& name, const RegTriple& value);
    bool WriteRect(const std::string& name, const tagRECT* rect);
    bool WriteFont(const std::string& name, const LOGFONT& font);

private:
    // The store's key path of the selected key ("" when none is selected).
    std::string StoreKey(const std::string& key) const;
    bool Writable();
    // The selected key exists, or (the user's only) has been made.
    bool OpenForReading();
    // Up to capacity bytes of the value into out; false when missing or longer.
    bool ReadBytes(const std::string& name, std::uint8_t* out, std::size_t capacity, std::size_t* read);
    bool WriteBytes(const std::string& name, const void* data, std::size_t size);
    template <std::size_t N> bool ReadExact(const std::string& name, std::uint8_t (&out)[N]);

    PfSettings& m_store;
    int m_lastError = kRegErrorSuccess;
    HKEY m_root = HKEY_CURRENT_USER;
    bool m_lazyWrite = true;
    std::string m_key;
    bool m_selected = false;
};
