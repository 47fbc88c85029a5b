#pragma once
// The settings store in place of the registry: key paths such as
// "Software\Halvern\Verdigo\18.0\Preferences" holding typed values (text,
// 32-bit number, binary), kept in files.
//
// Where the files are
//   Per user: $XDG_CONFIG_HOME/Halvern/ (an unset or relative XDG_CONFIG_HOME
//   gives ~/.config/Halvern/). Machine-wide, read-only (the keys a program keeps
//   below HKEY_LOCAL_MACHINE): $VERDIGO_SYSTEM_SETTINGS_DIR, else
//   /etc/xdg/Halvern/. A key path "Software\Halvern\<Product>\..." lives in the
//   file "<product>.settings" (product name in lower case, characters outside
//   [a-z0-9._ -] and a leading '.' written as %XX); every other key path lives
//   in "Other.settings". Folders are created 0700, files 0600: the store also
//   holds what the user wants kept private.
//
// File format (UTF-8 text, one item a line, "\n" line ends)
//   # comment                     lines starting with '#' and empty lines are skipped
//   [Software\Halvern\Verdigo\18.0\Preferences]    one section per key, the full
//                                 path; components separated by '\'
//   Name=string:Any text          a text value
//   Count=number:42               a 32-bit unsigned number in decimal
//   MaskedMessages=binary:28230000   bytes as hexadecimal digit pairs
//   =string:x                     an empty name is the key's default value
// In key components, names and texts the bytes '%', below 0x20 and 0x7F are
// written as %XX (two hexadecimal digits); in names '=', '[', '#' and ';' too,
// in key components '[' and ']'. Nothing is trimmed: spaces are part of what
// they stand in. A section without values records a key that exists but is
// empty. Key paths and value names compare without regard to ASCII case, as
// the registry does; the spelling first written is kept.
//
// Writing
//   Every change (or every batch of changes, see Batch) takes an advisory lock
//   on "<folder>/.lock", re-reads the file from disk so that changes made by the
//   suite's other programs are kept, applies the change, writes a temporary
//   file beside the target, flushes it to disk and renames it over the target.
//   A failed write leaves the old file as it was and the call answers false;
//   so does a file that is there but cannot be read at the moment, and a
//   change that would make the file bigger than the reader accepts. A file
//   that is a symbolic link is written at the file it points to.
//
// Damaged files
//   A damaged file (a line of no known shape, a bad escape, a
//   number out of range, odd hexadecimal digits, over 64 MiB) is read as empty,
//   with one warning through PfMessageBox; before the first change would
//   overwrite it, it is renamed to "<name>.damaged" (or "<name>.damaged.N") so
//   the user can still recover it by hand.
//
// Single-threaded: used on the user-interface thread, like the registry calls
// it replaces.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PfSettingsRoot { CurrentUser, LocalMachine };

enum class PfSettingType { None, String, Number, Binary };

// A stored value of whichever type it has; type None when there is none.
struct PfSettingValue {
    PfSettingType type = PfSettingType::None;
    std::string text;          // String
    uint32_t number = 0;       // Number
    std::vector<uint8_t> data; // Binary
};

class PfSettings {
public:
    // A store over explicit folders; nothing is read before the first access.
    PfSettings(std::string userFolder, std::string machineFolder);
    ~PfSettings();
    PfSettings(const PfSettings&) = delete;
    PfSettings& operator=(const PfSettings&) = delete;

    // The process-wide store over the folders of the environment (read once,
    // on first use).
    static PfSettings& Instance();
    static std::string DefaultUserFolder();
    static std::string DefaultMachineFolder();

    const std::string& UserFolder() const;
    const std::string& MachineFolder() const;

    // Reading; a missing key or value, or one of another type, gives nullopt.
    bool KeyExists(PfSettingsRoot root, std::string_view key);
    PfSettingType GetType(PfSettingsRoot root, std::string_view key, std::string_view name);
    std::optional<std::string> GetString(PfSettingsRoot root, std::string_view key, std::string_view name);
    std::optional<uint32_t> GetNumber(PfSettingsRoot root, std::string_view key, std::string_view name);
    std::optional<std::vector<uint8_t>> GetBinary(PfSettingsRoot root, std::string_view key, std::string_view name);
    // The value whatever its type, in one lookup: for a reader that takes a
    // value of more than one type.
    PfSettingValue GetValue(PfSettingsRoot root, std::string_view key, std::string_view name);
    // Names of the direct subkeys (sorted without regard to ASCII case) and of
    // the values of a key (in the order first written).
    std::vector<std::string> GetSubkeys(PfSettingsRoot root, std::string_view key);
    std::vector<std::string> GetValueNames(PfSettingsRoot root, std::string_view key);

    // Writing, always to the user's files; a value's key is created as needed.
    // False when the key path is empty or the file cannot be written.
    bool CreateKey(std::string_view key);
    bool SetString(std::string_view key, std::string_view name, std::string_view value);
    bool SetNumber(std::string_view key, std::string_view name, uint32_t value);
    bool SetBinary(std::string_view key, std::string_view name, const void* data, size_t size);
    // Deletes a value, or a key with all its subkeys and values. Deleting what
    // does not exist succeeds.
    bool DeleteValue(std::string_view key, std::string_view name);
    bool DeleteKey(std::string_view key);

    // Forgets everything read; the next access reads the files again.
    void Reload();

    // A number that moves on whenever a value read from this store may have
    // changed since: a change made through any store of this program, a
    // Reload, or a settings file changed by another program (seen by a watch
    // on the two folders, or on the nearest folder above one not there yet,
    // so such a change shows a moment after the other program wrote it).
    // Where no watch can be kept it moves on at every call, so an answer kept
    // by it is read anew. A settings file that is a link is watched where it
    // stands, not where it points.
    std::uint64_t ChangeStamp();

    // Collects the changes made while it lives and writes each file once at
    // the end (many settings saved together cost one write per file). Reads
    // see the changes at once. Nested batches write when the outermost ends.
    class Batch {
    public:
        explicit Batch(PfSettings& settings);
        ~Batch();
        // Writes now; false when some file could not be written.
        bool Commit();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PfSettings& m_settings;
        bool m_done = false;
    };

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
