#pragma once
// The list of recovery copies, "RECOVER.INI" in the program's recovery folder
// of the user's state area ($XDG_STATE_HOME/Halvern/Verdigo/<program>/Recovery).
// One section "Recovery": "Count", "Recovering", and per entry n "FILENAME<n>"
// (the copy), "FLT<n>" (the filter it is read with), "DOCUMENT<n>" (the
// drawing's own file; empty for a drawing never saved) and "SESSION<n>" (the
// running program that wrote it, which holds the lock of its session file).
//
// Every program that writes copies holds a KtRecoverySession; the start-up
// offers only the entries whose session is no longer running, never those of
// a program that still runs beside it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kRecoveryListName = "RECOVER.INI";
inline constexpr const char* kRecoverySection = "Recovery";
// The filter of an entry that names none: the copy is read natively.
inline constexpr int32_t kRecoveryNativeFilter = -1;
// The most entries a list holds; a longer file keeps its first ones.
inline constexpr int kRecoveryMaxEntries = 100000;

struct KtRecoveryEntry {
    int number = 0;                          // n of "FILENAME<n>", 1 and up
    std::string file;                        // the copy
    int32_t filter = kRecoveryNativeFilter;  // "FLT<n>"
    std::string document;                    // the drawing's own file
    std::string session;                     // the writing session's id
};

struct KtRecoveryList {
    // "Count" as written: the highest entry number used so far.
    int count = 0;
    // "Recovering" = 1: a reload started and did not finish.
    bool recovering = false;
    // The entries with a non-empty file, in number order.
    std::vector<KtRecoveryEntry> entries;

    // The next free entry number (after Count and after every entry).
    int NextNumber() const;
    // Removes entry number n; false when there is none.
    bool Remove(int number);
    const KtRecoveryEntry* Find(int number) const;
};

// Reads the list from the text of "RECOVER.INI". Damage never fails it:
// unreadable numbers read as 0 (a filter as native), keys outside the section
// or of other names are passed over, every non-empty "FILENAME<n>" with n from
// 1 to kRecoveryMaxEntries is listed whatever Count says.
KtRecoveryList KtRecoveryParse(std::string_view text);
// The text of the list; entries whose texts hold a line break are left out.
std::string KtRecoveryFormat(const KtRecoveryList& list);

// The recovery folder of program in the user's state area.
std::string KtRecoveryFolder(const std::string& program);

// The list in one folder. Changes go through Update, which holds the lock of
// "RECOVER.LCK" for the read, the change and the atomic write, so programs
// running side by side never lose each other's entries.
class KtRecoveryStore {
public:
    explicit KtRecoveryStore(std::string folder) : m_folder(std::move(folder)) {}

    const std::string& Folder() const { return m_folder; }
    std::string ListPath() const;
    // The list as it is on disk; empty when there is none or it cannot be
    // read (a folder, a pipe, a device in its place reads as none).
    KtRecoveryList Load() const;
    // Reads the list, lets change alter it and writes it back when change
    // answers true. False when the folder or the file cannot be written.
    bool Update(const std::function<bool(KtRecoveryList&)>& change) const;
    // A file of the folder itself (no folder part, not "." or ".."): only
    // such a copy is ever deleted.
    bool IsOwnFile(const std::string& path) const;

private:
    std::string m_folder;
};

// The lock that says a program runs: "session-<id>.lock" in the folder, held
// with an exclusive advisory lock from the constructor to the destructor,
// which removes it.
class KtRecoverySession {
public:
    explicit KtRecoverySession(const std::string& folder);
    ~KtRecoverySession();
    KtRecoverySession(const KtRecoverySession&) = delete;
    KtRecoverySession& operator=(const KtRecoverySession&) = delete;

    // Empty when the lock could not be taken.
    const std::string& Id() const { return m_id; }
    // The session id is held by a running program (this one included).
    static bool IsRunning(const std::string& folder, const std::string& id);
    static std::string LockPath(const std::string& folder, const std::string& id);

private:
    std::string m_folder;
    std::string m_id;
    int m_fd = -1;
};
