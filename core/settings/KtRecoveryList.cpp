/*
 * Keeps a numbered list of recovery files as INI-style text in a per-program folder, and tells
 * which program sessions are still running. Changes go through one cycle: take the folder lock,
 * load and parse the text, let the caller edit the list in memory, then format it and write it
 * back. Loading by itself takes no lock. Sessions are tracked apart from the list: each holds an
 * exclusive lock on a file named after its id, and others probe that lock. The kernel drops such a
 * lock when its process ends, so a crashed session reads as not running even though its file
 * remains.
 */
#include "core/settings/KtRecoveryList.h"

#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfStateFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

namespace {

// A list larger than this is not a list of ours: it is read as none.
constexpr size_t kMaxListBytes = 64u << 20;
constexpr const char* kLockName = "RECOVER.LCK";
constexpr const char* kSessionPrefix = "session-";
constexpr const char* kSessionSuffix = ".lock";

// Besides blanks it strips a trailing carriage return, so a list saved with CR LF line ends parses
// the same as one with LF.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Folds only ASCII letters, so the result does not depend on the locale; bytes of UTF-8 text must
// match exactly.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A decimal number of the whole text; nothing for any other text or one out
// of range.
std::optional<int64_t> Number(std::string_view text)
{
    int64_t value = 0;
    if (text.empty())
        return std::nullopt;
    // from_chars takes a leading minus but no plus sign or blanks. The end check refuses trailing
    // text, so "12x" gives nothing rather than 12.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The entry number after prefix in key ("FILENAME12" → 12); 0 for none.
int KeyNumber(std::string_view key, std::string_view prefix)
{
    if (key.size() <= prefix.size() || !EqualNoCase(key.substr(0, prefix.size()), prefix))
        return 0;
    const std::string_view digits = key.substr(prefix.size());
    // Leading zeros are refused so that each entry has one spelling: "FILENAME012" gives 0 instead
    // of naming entry 12 a second time. The size check above guarantees at least one character
    // here.
    if (digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const std::optional<int64_t> n = Number(digits);
    return n && *n >= 1 && *n <= kRecoveryMaxEntries ? int(*n) : 0;
}

// The list holds one value per line without escaping, so a text with a line break cannot be stored
// in it.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The id becomes part of a file name. Allowing only digits, a to f and the hyphen keeps out
// slashes and dots, so the path stays inside the folder. Ids made by KtRecoverySession, a process
// number, a hyphen and 16 hex digits, fit these rules.
bool ValidSessionId(const std::string& id)
{
    return !id.empty() && id.size() <= 64
           && std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-'; });
}

// The held lock of a file in the folder, released by the destructor.
class FolderLock {
public:
    // Waits until any other holder lets go. When the file cannot be opened or locked the object
    // still exists, so callers must ask Held before relying on it.
    explicit FolderLock(const std::string& path)
    {
        m_fd = PfOpenRegularFile(path, O_RDWR | O_CREAT, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time and end the lock early.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

bool MakeFolder(const std::string& folder)
{
    std::error_code ec;
    // The error code is not looked at; the stat below decides, so a folder that was there already
    // counts as success and a plain file of that name as failure.
    std::filesystem::create_directories(folder, ec);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // The copies are the user's drawings: the folder is the user's alone.
    ::chmod(folder.c_str(), 0700);
    return true;
}

} // namespace

// ---- The list ------------------------------------------------------------------

int KtRecoveryList::NextNumber() const
{
    // Takes both the stored count and the entries into account: with count 3 and entries 2 and 7
    // the answer is 8. Remove leaves count alone, so with count 3 the number 3 is not handed out
    // again after entry 3 is removed.
    int highest = std::max(count, 0);
    for (const KtRecoveryEntry& entry : entries)
        highest = std::max(highest, entry.number);
    return highest + 1;
}

bool KtRecoveryList::Remove(int number)
{
    const auto it = std::find_if(entries.begin(), entries.end(), [number](const KtRecoveryEntry& e) { return e.number == number; });
    if (it == entries.end())
        return false;
    entries.erase(it);
    return true;
}

const KtRecoveryEntry* KtRecoveryList::Find(int number) const
{
    for (const KtRecoveryEntry& entry : entries)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

KtRecoveryList KtRecoveryParse(std::string_view text)
{
    KtRecoveryList list;
    // Entries by number while the text is read; files only count at the end.
    std::vector<KtRecoveryEntry> found;
    // Finds or inserts the entry while keeping found sorted, so lines may come in any order and
    // the resulting list ascends by number. The reference is good only until the next insertion,
    // which may move the elements; each use below ends within its statement.
    const auto entry = [&found](int number) -> KtRecoveryEntry& {
        const auto it = std::lower_bound(found.begin(), found.end(), number,
            [](const KtRecoveryEntry& e, int n) { return e.number < n; });
        if (it != found.end() && it->number == number)
            return *it;
        KtRecoveryEntry fresh;
        fresh.number = number;
        return *found.insert(it, fresh);
    };
    bool inSection = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        // For a last line without a line feed, end is the text size, so start passes it and the
        // loop stops.
        start = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A line without its closing bracket is no section header: it is
            // passed over like any other broken line.
            const size_t close = line.find(']');
            // Any other section name switches reading off until the wanted header comes again.
            // Text after the bracket is ignored.
            if (close != std::string_view::npos)
                inSection = EqualNoCase(Trim(line.substr(1, close - 1)), kRecoverySection);
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (EqualNoCase(key, "Count")) {
            const std::optional<int64_t> n = Number(value);
            // The limit is applied in 64 bits before narrowing to int, so a huge count becomes
            // kRecoveryMaxEntries; negative or unreadable ones become 0.
            list.count = n && *n > 0 ? int(std::min<int64_t>(*n, kRecoveryMaxEntries)) : 0;
        } else if (EqualNoCase(key, "Recovering")) {
            list.recovering = Number(value).value_or(0) == 1;
        } else if (const int n = KeyNumber(key, "FILENAME")) {
            // When a key is repeated, the later line replaces the earlier value.
            entry(n).file = std::string(value);
        } else if (const int f = KeyNumber(key, "FLT")) {
            const std::optional<int64_t> filter = Number(value);
            entry(f).filter = filter && *filter >= 0 && *filter <= INT32_MAX ? int32_t(*filter) : kRecoveryNativeFilter;
        } else if (const int d = KeyNumber(key, "DOCUMENT")) {
            entry(d).document = std::string(value);
        } else if (const int s = KeyNumber(key, "SESSION")) {
            entry(s).session = std::string(value);
        }
    }
    // An entry that got only FLT, DOCUMENT or SESSION lines names no file and is dropped.
    for (KtRecoveryEntry& e : found)
        if (!e.file.empty())
            list.entries.push_back(std::move(e));
    return list;
}

std::string KtRecoveryFormat(const KtRecoveryList& list)
{
    std::string text = std::string("[") + kRecoverySection + "]\n";
    // This is the stored count, not the number of entries written below, which can be smaller.
    text += "Count=" + std::to_string(std::max(list.count, 0)) + "\n";
    text += std::string("Recovering=") + (list.recovering ? "1" : "0") + "\n";
    for (const KtRecoveryEntry& e : list.entries) {
        // A line break inside a value would be read back as a further line, possibly as another
        // key, so the whole entry is left out. Numbers below 1 are skipped because KeyNumber would
        // not accept them.
        if (e.number < 1 || e.file.empty() || HasLineBreak(e.file) || HasLineBreak(e.document) || HasLineBreak(e.session))
            continue;
        const std::string n = std::to_string(e.number);
        text += "FILENAME" + n + "=" + e.file + "\n";
        if (e.filter != kRecoveryNativeFilter)
            text += "FLT" + n + "=" + std::to_string(e.filter) + "\n";
        if (!e.document.empty())
            text += "DOCUMENT" + n + "=" + e.document + "\n";
        if (!e.session.empty())
            text += "SESSION" + n + "=" + e.session + "\n";
    }
    return text;
}

std::string KtRecoveryFolder(const std::string& program)
{
    // The program name must be a single folder name. An empty one, one with a slash, "." or ".."
    // would lead to a different folder level, so a fixed name takes its place.
    const std::string name = program.empty() || program.find('/') != std::string::npos || program == "." || program == ".."
                                 ? std::string("Verdigo")
                                 : program;
    return (std::filesystem::path(PfSuiteStateFolder()) / name / "Recovery").string();
}

// ---- The store -----------------------------------------------------------------

std::string KtRecoveryStore::ListPath() const { return m_folder + "/" + kRecoveryListName; }

KtRecoveryList KtRecoveryStore::Load() const
{
    // A list that cannot be opened, such as before the first Update, reads as an empty one.
    const int fd = PfOpenRegularFile(ListPath(), O_RDONLY);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
        if (text.size() > kMaxListBytes) {
            ::close(fd);
            return {};
        }
    }
    ::close(fd);
    return KtRecoveryParse(text);
}

// Answers false when the folder, the lock or the writing fails. The change function must not call
// Update for the same folder: flock treats the second descriptor as a rival, and the call would
// wait for itself.
bool KtRecoveryStore::Update(const std::function<bool(KtRecoveryList&)>& change) const
{
    if (!MakeFolder(m_folder))
        return false;
    // The lock is taken before loading and held until the return, so two processes cannot both
    // start from the same old list and lose one of the changes.
    const FolderLock lock(m_folder + "/" + kLockName);
    if (!lock.Held())
        return false;
    KtRecoveryList list = Load();
    // A change function that answers false has nothing to store; the file stays untouched and the
    // call still succeeds.
    if (!change(list))
        return true;
    PfAtomicFile file(ListPath(), 0600);
    return file.IsOpen() && file.Write(KtRecoveryFormat(list)) && file.Commit();
}

// Compares text only and resolves no links. For the folder "/a/R", "/a/R/x" belongs to it, while
// "/a/R/s/x" lies too deep and "/a/R2/x" fails at the slash of the prefix.
bool KtRecoveryStore::IsOwnFile(const std::string& path) const
{
    const std::string prefix = m_folder + "/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string name = path.substr(prefix.size());
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

// ---- The session -----------------------------------------------------------------

std::string KtRecoverySession::LockPath(const std::string& folder, const std::string& id)
{
    return folder + "/" + kSessionPrefix + id + kSessionSuffix;
}

KtRecoverySession::KtRecoverySession(const std::string& folder) : m_folder(folder)
{
    if (!MakeFolder(folder))
        return;
    std::random_device random;
    // Each attempt draws a new id; after eight failures m_fd stays -1 and the session has no id.
    for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
        char hex[20];
        const unsigned long long value = (static_cast<unsigned long long>(random()) << 32) ^ random();
        std::snprintf(hex, sizeof hex, "%016llx", value);
        const std::string id = std::to_string(::getpid()) + "-" + hex;
        // O_EXCL makes an existing file fail instead of being shared with another session.
        // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise
        // hold the lock after this process has ended.
        const int fd = ::open(LockPath(folder, id).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_id = id;
    }
}

KtRecoverySession::~KtRecoverySession()
{
    // Otherwise the name is removed while the lock is still held, so the file is never found by
    // name with its lock already given up by this destructor.
    if (m_fd < 0)
        return;
    ::unlink(LockPath(m_folder, m_id).c_str());
    ::close(m_fd);
}

bool KtRecoverySession::IsRunning(const std::string& folder, const std::string& id)
{
    if (!ValidSessionId(id))
        return false;
    const int fd = PfOpenRegularFile(LockPath(folder, id), O_RDONLY);
    if (fd < 0)
        return false;
    // A shared lock is asked for so that two probes at once do not take each other for a running
    // session. Only EWOULDBLOCK means that someone holds the file; other errors count as not
    // running. Closing the descriptor gives back a lock the probe did get.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
