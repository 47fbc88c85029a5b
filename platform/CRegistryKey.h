#pragma once
// The programs' registry key wrapper over the settings store: a root, a
// selected key, and 4-byte and text values. The image editor and the 3D
// editor keep their own settings through it.
//
// - Keys below HKEY_CURRENT_USER are read and written; the machine-wide root
//   (HKEY_LOCAL_MACHINE) is read only, as the store offers it. The other two
//   roots are accepted and hold nothing.
// - ReadDword takes up to 4 bytes of a value of any type; WriteDword stores 4
//   little-endian bytes as binary.
#include <cstdint>
#include <string>

// A registry root; the four the wrapper accepts have these numbers.
using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

class PfSettings;

class CRegistryKey {
public:
    CRegistryKey();
    // A wrapper over a given store (tests); the default is the program's store.
    explicit CRegistryKey(PfSettings& store);
    ~CRegistryKey();

    // Only the four roots above; false and no change for any other value.
    bool SetRootKey(HKEY root);
    // An empty path deselects the key (true). With create the key is made
    // and selected; without, the path is selected after the previously
    // selected key (or the root), so a missing key shows only when a value is
    // read (the default) or written (the key is then made).
    bool Open(const std::string& path, bool create);
    int ReadDword(const std::string& name, int defaultValue);
    bool WriteDword(const std::string& name, int value);
    // Text values of at most 255 bytes; the default for any other type.
    std::string ReadString(const std::string& name, const std::string& defaultValue);
    // False for a value longer than 254 characters.
    bool WriteString(const std::string& name, const std::string& value);

private:
    PfSettings& m_store;
    HKEY m_root = HKEY_CURRENT_USER;
    std::string m_key;
    bool m_selected = false;
};
