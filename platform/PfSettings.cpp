#include "platform/PfSettings.h"

#include "platform/PfAtomicFile.h"
#include "platform/PfMessage.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace {

constexpr const char* kOtherFile = "Other.settings";
constexpr const char* kExtension = ".settings";
constexpr const char* kFileHeader = "# Verdigo settings\n";
// Far above anything the suite writes; a bigger file is treated as damaged
// rather than read into memory.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kMaxDamagedCopies = 100;

char foldChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string fold(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = foldChar(c);
    return r;
}

bool equalFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i]))
            return false;
    return true;
}

// Calls part(component) for each key path component in order; repeated,
// leading and trailing separators are dropped.
template <class F> void forEachPart(std::string_view key, F part)
{
    size_t i = 0;
    while (i < key.size()) {
        size_t j = key.find('\\', i);
        if (j == std::string_view::npos)
            j = key.size();
        if (j > i)
            part(key.substr(i, j - i));
        i = j + 1;
    }
}

std::vector<std::string> splitKey(std::string_view key)
{
    std::vector<std::string> parts;
    forEachPart(key, [&](std::string_view part) { parts.emplace_back(part); });
    return parts;
}

std::string joinKey(const std::vector<std::string>& parts)
{
    std::string r;
    for (const std::string& p : parts) {
        if (!r.empty())
            r += '\\';
        r += p;
    }
    return r;
}

const char kHex[] = "0123456789abcdef";

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string escape(std::string_view s, std::string_view extra)
{
    // By byte: written as %XX. One look a byte, since a value may be long.
    bool special[256] = {};
    for (unsigned u = 0; u < 0x20; ++u)
        special[u] = true;
    special[0x7F] = special[static_cast<unsigned char>('%')] = true;
    for (char c : extra)
        special[static_cast<unsigned char>(c)] = true;
    std::string r;
    r.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        // Plain runs are copied whole: most texts need no escape at all.
        size_t j = i;
        while (j < s.size() && !special[static_cast<unsigned char>(s[j])])
            ++j;
        r.append(s.substr(i, j - i));
        if (j == s.size())
            break;
        auto u = static_cast<unsigned char>(s[j]);
        r += '%';
        r += kHex[u >> 4];
        r += kHex[u & 15];
        i = j + 1;
    }
    return r;
}

bool unescape(std::string_view s, std::string& out)
{
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        // Plain runs are copied whole: most texts hold no escape at all.
        const size_t percent = std::min(s.find('%', i), s.size());
        out.append(s.substr(i, percent - i));
        if (percent == s.size())
            break;
        if (percent + 2 >= s.size())
            return false;
        int hi = hexValue(s[percent + 1]), lo = hexValue(s[percent + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += char(hi * 16 + lo);
        i = percent + 3;
    }
    return true;
}

struct Value {
    std::string name;
    PfSettingType type = PfSettingType::None;
    std::string text;
    uint32_t number = 0;
    std::vector<uint8_t> data;
};

// A key's values in the order first written, found by folded name through an
// index: a key may hold tens of thousands of values, and reading or changing
// one must not walk them all.
struct Key {
    std::string path; // as first spelled
    std::vector<Value> values;
    std::unordered_map<std::string, size_t> index; // folded name -> position

    // scratch: a buffer for the folded name, kept by the caller.
    Value* Find(std::string_view name, std::string& scratch)
    {
        scratch.assign(name);
        for (char& c : scratch)
            c = foldChar(c);
        auto it = index.find(scratch);
        return it == index.end() ? nullptr : &values[it->second];
    }

    // Replaces the value of that name (keeping the spelling first written) or
    // appends it; false when it held that value already.
    bool Set(Value v)
    {
        auto [it, added] = index.try_emplace(fold(v.name), values.size());
        if (added) {
            values.push_back(std::move(v));
            return true;
        }
        Value& old = values[it->second];
        if (old.type == v.type && old.text == v.text && old.number == v.number && old.data == v.data)
            return false;
        v.name = std::move(old.name);
        old = std::move(v);
        return true;
    }

    // False when there is no value of that name.
    bool Erase(std::string_view name)
    {
        auto it = index.find(fold(name));
        if (it == index.end())
            return false;
        const size_t at = it->second;
        index.erase(it);
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [folded, position] : index)
            if (position > at)
                --position;
        return true;
    }
};

// One file's keys by folded path.
using Document = std::map<std::string, Key>;

struct Op {
    enum class Kind { CreateKey, SetValue, DeleteValue, DeleteKey } kind;
    std::string key; // normalised path
    Value value;     // SetValue: the value; DeleteValue: its name
};

// False when the change leaves the keys as they were.
bool applyOp(Document& doc, const Op& op)
{
    const std::string folded = fold(op.key);
    switch (op.kind) {
    case Op::Kind::CreateKey:
        return doc.try_emplace(folded, Key{op.key, {}, {}}).second;
    case Op::Kind::SetValue: {
        auto [it, added] = doc.try_emplace(folded, Key{op.key, {}, {}});
        return it->second.Set(op.value) || added;
    }
    case Op::Kind::DeleteValue: {
        auto it = doc.find(folded);
        return it != doc.end() && it->second.Erase(op.value.name);
    }
    case Op::Kind::DeleteKey: {
        const std::string prefix = folded + '\\';
        bool erased = false;
        for (auto it = doc.begin(); it != doc.end();) {
            if (it->first == folded || it->first.compare(0, prefix.size(), prefix) == 0)
                it = doc.erase(it), erased = true;
            else
                ++it;
        }
        return erased;
    }
    }
    return true;
}

bool parseValue(std::string_view line, Value& v)
{
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    if (!unescape(line.substr(0, eq), v.name))
        return false;
    std::string_view rest = line.substr(eq + 1);
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view type = rest.substr(0, colon);
    std::string_view payload = rest.substr(colon + 1);
    if (type == "string") {
        v.type = PfSettingType::String;
        return unescape(payload, v.text);
    }
    if (type == "number") {
        if (payload.empty() || payload.size() > 10)
            return false;
        uint64_t n = 0;
        for (char c : payload) {
            if (c < '0' || c > '9')
                return false;
            n = n * 10 + uint64_t(c - '0');
        }
        if (n > 0xFFFFFFFFu)
            return false;
        v.type = PfSettingType::Number;
        v.number = uint32_t(n);
        return true;
    }
    if (type == "binary") {
        if (payload.size() % 2 != 0)
            return false;
        v.type = PfSettingType::Binary;
        v.data.reserve(payload.size() / 2);
        for (size_t i = 0; i < payload.size(); i += 2) {
            int hi = hexValue(payload[i]), lo = hexValue(payload[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            v.data.push_back(uint8_t(hi * 16 + lo));
        }
        return true;
    }
    return false;
}

bool parseDocument(std::string_view text, Document& doc)
{
    doc.clear();
    Key* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (line.find('\0') != std::string_view::npos)
            return false;
        if (line[0] == '[') {
            if (line.back() != ']')
                return false;
            std::vector<std::string> parts;
            for (const std::string& raw : splitKey(line.substr(1, line.size() - 2))) {
                std::string part;
                if (!unescape(raw, part) || part.find('\\') != std::string::npos)
                    return false;
                parts.push_back(std::move(part));
            }
            if (parts.empty())
                return false;
            std::string path = joinKey(parts);
            current = &doc.try_emplace(fold(path), Key{path, {}, {}}).first->second;
            continue;
        }
        if (!current)
            return false;
        Value v;
        if (!parseValue(line, v))
            return false;
        current->Set(std::move(v));
    }
    return true;
}

std::string formatDocument(const Document& doc)
{
    std::string out = kFileHeader;
    for (const auto& [folded, key] : doc) {
        out += '[';
        std::vector<std::string> parts = splitKey(key.path);
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i)
                out += '\\';
            out += escape(parts[i], "[]");
        }
        out += "]\n";
        for (const Value& v : key.values) {
            out += escape(v.name, "=[#;");
            switch (v.type) {
            case PfSettingType::String:
                out += "=string:";
                out += escape(v.text, "");
                break;
            case PfSettingType::Number:
                out += "=number:";
                out += std::to_string(v.number);
                break;
            case PfSettingType::Binary:
                out += "=binary:";
                for (uint8_t b : v.data) {
                    out += kHex[b >> 4];
                    out += kHex[b & 15];
                }
                break;
            case PfSettingType::None:
                break;
            }
            out += '\n';
        }
    }
    return out;
}

// The file name, inside its folder, of a key path of count components that
// begins with these three (those beyond count are empty).
void fileNameOf(size_t count, std::string_view first, std::string_view second, std::string_view product,
    std::string& name)
{
    name.clear();
    if (count < 3 || !equalFolded(first, "Software") || !equalFolded(second, "Halvern")) {
        name = kOtherFile;
        return;
    }
    for (size_t i = 0; i < product.size(); ++i) {
        const char c = foldChar(product[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == ' ' || (c == '.' && i > 0);
        if (plain) {
            name += c;
        } else {
            auto u = static_cast<unsigned char>(c);
            name += '%';
            name += kHex[u >> 4];
            name += kHex[u & 15];
        }
    }
    name += kExtension;
}

std::string fileNameOf(const std::vector<std::string>& parts)
{
    std::string name;
    const auto part = [&](size_t i) { return i < parts.size() ? std::string_view(parts[i]) : std::string_view(); };
    fileNameOf(parts.size(), part(0), part(1), part(2), name);
    return name;
}

// Where a value of key lives: its file's name and the key's folded path (as
// fold(joinKey(splitKey(key)))), made in the caller's buffers so that a
// lookup allocates nothing once they have grown. False for an empty path.
bool placeOfKey(std::string_view key, std::string& file, std::string& folded)
{
    folded.clear();
    size_t count = 0;
    std::string_view first[3];
    forEachPart(key, [&](std::string_view part) {
        if (count < 3)
            first[count] = part;
        ++count;
        if (!folded.empty())
            folded += '\\';
        const size_t at = folded.size();
        folded.append(part);
        for (size_t i = at; i < folded.size(); ++i)
            folded[i] = foldChar(folded[i]);
    });
    if (count == 0)
        return false;
    fileNameOf(count, first[0], first[1], first[2], file);
    return true;
}

bool isProductLevel(const std::vector<std::string>& parts)
{
    return parts.size() >= 3 && equalFolded(parts[0], "Software") && equalFolded(parts[1], "Halvern");
}

// Identity of a file's content on disk, to notice changes by other programs.
struct Signature {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};

    bool operator==(const Signature& o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size
            && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Signature signatureOf(const std::string& path)
{
    Signature s;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
    }
    return s;
}

// Unreadable: the file is there but could not be read now (no descriptor
// free, no permission, an input error); unlike a damaged one it is neither
// set aside nor written over.
enum class ReadResult { Ok, Missing, Damaged, Unreadable };

ReadResult readFile(const std::string& path, std::string& text)
{
    text.clear();
    // Non-blocking: a pipe in the file's place must not hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        // A link that leads round in a circle holds nothing to keep.
        return errno == ELOOP ? ReadResult::Damaged : ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        return ReadResult::Damaged;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0)
            break;
        if (text.size() + size_t(n) > size_t(kMaxFileBytes)) {
            ::close(fd);
            return ReadResult::Damaged;
        }
        text.append(buf, size_t(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool makeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::string path;
    size_t i = 0;
    while (i <= folder.size()) {
        size_t j = folder.find('/', i);
        if (j == std::string::npos)
            j = folder.size();
        path = folder.substr(0, j);
        if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        i = j + 1;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The n-th name a damaged copy of path may take: ".damaged", ".damaged.1", ...
std::string damagedCopyName(const std::string& path, int n)
{
    std::string target = path + ".damaged";
    if (n > 0)
        target += "." + std::to_string(n);
    return target;
}

// The name the next moveAside takes, as far as the folder tells now; empty
// when every name is taken.
std::string freeDamagedCopyName(const std::string& path)
{
    for (int n = 0; n <= kMaxDamagedCopies; ++n) {
        const std::string target = damagedCopyName(path, n);
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 && errno == ENOENT)
            return target;
    }
    return {};
}

// Keeps the damaged file for the user instead of overwriting it, under the
// first free ".damaged" name, never replacing an existing copy; when no name
// is free or the file cannot be kept, the answer is false and the caller must
// not write over the damaged file.
bool moveAside(const std::string& path)
{
    for (int n = 0; n <= kMaxDamagedCopies; ++n) {
        if (PfAtomicFile::MoveNoReplace(path, damagedCopyName(path, n)))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
    {
        m_fd = ::open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    struct passwd pw {};
    struct passwd* result = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/tmp";
}

// Changes made through any store of this program.
std::atomic<std::uint64_t> g_processChanges{0};

// A watch on the folders of a store: tells whether anything may have changed
// in them since the last question, without a call into the system. A thread
// of its own waits for the folders' events and counts them; a folder not
// there yet is watched through the nearest folder above it that is.
class FolderWatch {
public:
    FolderWatch() = default;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch()
    {
        if (m_thread.joinable()) {
            const std::uint64_t one = 1;
            while (::write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
            }
            m_thread.join();
        }
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_wake >= 0)
            ::close(m_wake);
    }

    // True when something may have changed since the last question, or when
    // no watch could be kept. The folders are those of the first question.
    bool Changed(const std::string& userFolder, const std::string& machineFolder)
    {
        if (!m_started) {
            m_started = true;
            start({userFolder, machineFolder});
            return true;
        }
        if (!m_ok.load(std::memory_order_acquire))
            return true;
        const std::uint64_t events = m_events.load(std::memory_order_acquire);
        const bool changed = events != m_seen;
        m_seen = events;
        return changed;
    }

private:
    void start(const std::vector<std::string>& folders)
    {
        m_folders = folders;
        m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        m_wake = ::eventfd(0, EFD_CLOEXEC);
        // The watches are set before the first answer, so that every change
        // after it is counted.
        if (m_fd < 0 || m_wake < 0 || !watch())
            return;
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return;
        }
        m_ok.store(true, std::memory_order_release);
    }

    void run()
    {
        alignas(struct inotify_event) char buf[4096];
        for (;;) {
            struct pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[1].revents)
                return;
            bool lost = false, changed = false;
            for (;;) {
                const ssize_t n = ::read(m_fd, buf, sizeof buf);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                for (ssize_t at = 0; at + ssize_t(sizeof(struct inotify_event)) <= n;) {
                    const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + at);
                    at += ssize_t(sizeof(struct inotify_event) + ev->len);
                    const auto mine = std::find(m_wds.begin(), m_wds.end(), ev->wd);
                    if (ev->mask & IN_IGNORED) {
                        // The end of a watch dropped here tells nothing.
                        lost = lost || mine != m_wds.end();
                        continue;
                    }
                    changed = true;
                    if (ev->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF))
                        lost = true;
                    // Something new above a folder not there yet: maybe the folder.
                    if (mine != m_wds.end() && (ev->mask & (IN_CREATE | IN_MOVED_TO))) {
                        const size_t i = size_t(mine - m_wds.begin());
                        lost = lost || m_watched[i] != m_folders[i];
                    }
                }
            }
            if (lost && !watch())
                break;
            if (changed || lost)
                m_events.fetch_add(1, std::memory_order_release);
        }
        // Without a watch every question is answered "changed".
        m_ok.store(false, std::memory_order_release);
    }

    bool watch()
    {
        // Old watches are dropped so that their events stop arriving.
        const std::vector<int> old = std::move(m_wds);
        m_wds.clear();
        m_watched.clear();
        for (int wd : old)
            ::inotify_rm_watch(m_fd, wd);
        constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE
            | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        for (const std::string& asked : m_folders) {
            std::string folder = asked.empty() ? std::string(".") : asked;
            int wd = ::inotify_add_watch(m_fd, folder.c_str(), kEvents);
            // Not there yet: its appearance shows in a folder above.
            while (wd < 0 && errno == ENOENT && folder.size() > 1) {
                const size_t slash = folder.find_last_of('/', folder.size() - 2);
                folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
                wd = ::inotify_add_watch(m_fd, folder.c_str(), kEvents);
            }
            if (wd < 0)
                return false;
            m_wds.push_back(wd);
            m_watched.push_back(folder);
        }
        return true;
    }

    bool m_started = false;
    std::uint64_t m_seen = 0;
    std::atomic<bool> m_ok{false};
    std::atomic<std::uint64_t> m_events{0};
    std::thread m_thread;
    int m_fd = -1;
    int m_wake = -1;
    // Touched by the thread alone once it runs: the folders asked for, and
    // one watch per folder with the folder it is on (that one, or the
    // nearest one above it).
    std::vector<std::string> m_folders;
    std::vector<int> m_wds;
    std::vector<std::string> m_watched;
};

} // namespace

struct PfSettings::Impl {
    struct File {
        std::string path; // in its folder, made at the first access
        bool loaded = false;
        bool damaged = false;
        bool warned = false;
        Signature signature;
        Document doc;
        std::vector<Op> pending; // changes not yet written (in a batch)
    };

    std::string userFolder;
    std::string machineFolder;
    std::map<std::string, File> userFiles;    // by file name
    std::map<std::string, File> machineFiles; // by file name
    int batchDepth = 0;
    FolderWatch watch;
    std::uint64_t stamp = 0;
    std::uint64_t processChangesSeen = 0;

    const std::string& folderOf(PfSettingsRoot root) const
    {
        return root == PfSettingsRoot::CurrentUser ? userFolder : machineFolder;
    }
    std::map<std::string, File>& filesOf(PfSettingsRoot root)
    {
        return root == PfSettingsRoot::CurrentUser ? userFiles : machineFiles;
    }

    void warnDamaged(File& f, const std::string& path, bool userFile)
    {
        if (f.warned)
            return;
        f.warned = true;
        std::string text = "The settings file \"" + path + "\" is damaged and was read as empty.";
        if (userFile) {
            // Earlier damaged copies keep their names, so this one may take a
            // numbered name.
            const std::string copy = freeDamagedCopyName(path);
            if (copy.empty())
                text += " No new settings are saved there until older damaged copies beside it are removed.";
            else
                text += " It is kept as \"" + copy + "\" before new settings are saved.";
        }
        PfMessageBox(text, PfMessageKind::Warning);
    }

    // The file's keys as on disk plus this process's unwritten changes.
    File& load(PfSettingsRoot root, const std::string& name)
    {
        File& f = filesOf(root)[name];
        if (f.path.empty())
            f.path = folderOf(root) + "/" + name;
        const std::string& path = f.path;
        Signature sig = signatureOf(path);
        if (f.loaded && sig == f.signature)
            return f;
        std::string text;
        ReadResult r = readFile(path, text);
        f.loaded = true;
        f.signature = sig;
        f.damaged = false;
        if (r == ReadResult::Missing) {
            f.doc.clear();
        } else if (r == ReadResult::Unreadable) {
            // Read as empty for now and tried again at the next access.
            f.doc.clear();
            f.loaded = false;
        } else if (r == ReadResult::Damaged || !parseDocument(text, f.doc)) {
            f.doc.clear();
            f.damaged = true;
            warnDamaged(f, path, root == PfSettingsRoot::CurrentUser);
        }
        for (const Op& op : f.pending)
            applyOp(f.doc, op);
        return f;
    }

    // The files that may hold key (or keys below it).
    std::vector<std::string> fileNamesFor(PfSettingsRoot root, const std::vector<std::string>& parts)
    {
        if (isProductLevel(parts))
            return {fileNameOf(parts)};
        std::set<std::string> names{kOtherFile};
        for (const auto& [name, file] : filesOf(root))
            if (!file.pending.empty())
                names.insert(name);
        if (DIR* dir = ::opendir(folderOf(root).c_str())) {
            while (dirent* e = ::readdir(dir)) {
                std::string n = e->d_name;
                const size_t ext = std::strlen(kExtension);
                if (n.size() > ext && n.compare(n.size() - ext, ext, kExtension) == 0 && n[0] != '.')
                    names.insert(n);
            }
            ::closedir(dir);
        }
        return {names.begin(), names.end()};
    }

    // What findValue found for the key path asked last, and its buffers: a
    // program reads its settings one by one, hundreds at start-up, mostly
    // several of one key in a row, and a lookup allocates nothing once the
    // buffers have grown. They are lent to one lookup at a time, since a
    // warning shown while a file loads may read settings itself.
    struct Lookup {
        std::string key;    // as asked
        bool placed = false; // file and folded are those of key
        std::string file;
        std::string folded;
        std::string name; // the folded value name
    } lookup;

    const Value* findValue(PfSettingsRoot root, std::string_view key, std::string_view name)
    {
        Lookup l = std::move(lookup);
        lookup.placed = false;
        if (!l.placed || l.key != key) {
            l.key.assign(key);
            l.placed = placeOfKey(key, l.file, l.folded);
        }
        const Value* value = nullptr;
        if (l.placed) {
            File& f = load(root, l.file);
            auto it = f.doc.find(l.folded);
            if (it != f.doc.end())
                value = it->second.Find(name, l.name);
        }
        lookup = std::move(l);
        return value;
    }

    // Writes the pending changes of one user file; see the header.
    bool commit(const std::string& name)
    {
        File& f = userFiles[name];
        if (f.pending.empty())
            return true;
        std::vector<Op> ops = std::move(f.pending);
        f.pending.clear();
        const std::string path = userFolder + "/" + name;
        bool ok = makeFolders(userFolder);
        if (ok) {
            FolderLock lock(userFolder);
            ok = lock.Held();
            if (ok) {
                std::string text;
                Document doc;
                bool damaged = false;
                if (f.loaded && !f.damaged && signatureOf(path) == f.signature) {
                    // Nobody wrote the file since it was read: what was read,
                    // with these changes applied in order, is the new content.
                    // (A failed write below reads the disk again.)
                    doc = std::move(f.doc);
                } else {
                    ReadResult r = readFile(path, text);
                    // What cannot be read now is not known to be damaged:
                    // writing would replace settings that are still there.
                    ok = r != ReadResult::Unreadable;
                    damaged = r == ReadResult::Damaged || (r == ReadResult::Ok && !parseDocument(text, doc));
                    if (ok && damaged) {
                        doc.clear();
                        warnDamaged(f, path, true);
                    }
                    if (ok) {
                        for (const Op& op : ops)
                            applyOp(doc, op);
                    }
                }
                std::string out;
                if (ok) {
                    out = formatDocument(doc);
                    // A file the reader would refuse as too big is not written.
                    ok = out.size() <= size_t(kMaxFileBytes);
                }
                if (ok && damaged)
                    ok = moveAside(path);
                if (ok) {
                    // A linked settings file (kept with the user's other
                    // configuration files, say) is written where it points.
                    PfAtomicFile file(path, 0600);
                    ok = file.Write(out) && file.Commit();
                }
                if (ok) {
                    f.doc = std::move(doc);
                    f.loaded = true;
                    f.damaged = false;
                    f.signature = signatureOf(path);
                }
            }
        }
        if (!ok)
            f.loaded = false; // show what the disk holds
        return ok;
    }

    bool change(Op op)
    {
        ++g_processChanges;
        std::vector<std::string> parts = splitKey(op.key);
        if (parts.empty())
            return false;
        op.key = joinKey(parts);
        const std::string name = fileNameOf(parts);
        File& f = load(PfSettingsRoot::CurrentUser, name);
        // A sound file that holds what the change asks for already is not
        // written again (a program saves many settings it did not change).
        if (!applyOp(f.doc, op) && f.loaded && !f.damaged)
            return true;
        f.pending.push_back(std::move(op));
        return batchDepth > 0 ? true : commit(name);
    }

    bool commitAll()
    {
        bool ok = true;
        for (auto& [name, file] : userFiles)
            if (!file.pending.empty())
                ok = commit(name) && ok;
        return ok;
    }
};

PfSettings::PfSettings(std::string userFolder, std::string machineFolder)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->userFolder = std::move(userFolder);
    m_impl->machineFolder = std::move(machineFolder);
}

PfSettings::~PfSettings()
{
    m_impl->commitAll();
}

PfSettings& PfSettings::Instance()
{
    static PfSettings instance(DefaultUserFolder(), DefaultMachineFolder());
    return instance;
}

std::string PfSettings::DefaultUserFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : homeFolder() + "/.config";
    return base + "/Halvern";
}

std::string PfSettings::DefaultMachineFolder()
{
    const char* dir = std::getenv("VERDIGO_SYSTEM_SETTINGS_DIR");
    return (dir && *dir) ? std::string(dir) : std::string("/etc/xdg/Halvern");
}

const std::string& PfSettings::UserFolder() const { return m_impl->userFolder; }
const std::string& PfSettings::MachineFolder() const { return m_impl->machineFolder; }

bool PfSettings::KeyExists(PfSettingsRoot root, std::string_view key)
{
    std::vector<std::string> parts = splitKey(key);
    if (parts.empty())
        return true;
    const std::string folded = fold(joinKey(parts));
    const std::string prefix = folded + '\\';
    for (const std::string& name : m_impl->fileNamesFor(root, parts)) {
        Impl::File& f = m_impl->load(root, name);
        if (f.doc.count(folded))
            return true;
        // A key exists also through its subkeys, which sort together after the prefix.
        auto it = f.doc.lower_bound(prefix);
        if (it != f.doc.end() && it->first.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

PfSettingType PfSettings::GetType(PfSettingsRoot root, std::string_view key, std::string_view name)
{
    const Value* v = m_impl->findValue(root, key, name);
    return v ? v->type : PfSettingType::None;
}

std::optional<std::string> PfSettings::GetString(PfSettingsRoot root, std::string_view key, std::string_view name)
{
    const Value* v = m_impl->findValue(root, key, name);
    if (!v || v->type != PfSettingType::String)
        return std::nullopt;
    return v->text;
}

std::optional<uint32_t> PfSettings::GetNumber(PfSettingsRoot root, std::string_view key, std::string_view name)
{
    const Value* v = m_impl->findValue(root, key, name);
    if (!v || v->type != PfSettingType::Number)
        return std::nullopt;
    return v->number;
}

std::optional<std::vector<uint8_t>> PfSettings::GetBinary(PfSettingsRoot root, std::string_view key,
    std::string_view name)
{
    const Value* v = m_impl->findValue(root, key, name);
    if (!v || v->type != PfSettingType::Binary)
        return std::nullopt;
    return v->data;
}

PfSettingValue PfSettings::GetValue(PfSettingsRoot root, std::string_view key, std::string_view name)
{
    PfSettingValue out;
    if (const Value* v = m_impl->findValue(root, key, name)) {
        out.type = v->type;
        out.text = v->text;
        out.number = v->number;
        out.data = v->data;
    }
    return out;
}

std::vector<std::string> PfSettings::GetSubkeys(PfSettingsRoot root, std::string_view key)
{
    std::vector<std::string> parts = splitKey(key);
    const size_t depth = parts.size();
    const std::string folded = fold(joinKey(parts));
    const std::string prefix = depth ? folded + '\\' : std::string();
    std::vector<std::string> result;
    std::set<std::string> seen;
    for (const std::string& name : m_impl->fileNamesFor(root, parts)) {
        Impl::File& f = m_impl->load(root, name);
        for (auto it = f.doc.lower_bound(prefix); it != f.doc.end(); ++it) {
            if (it->first.compare(0, prefix.size(), prefix) != 0)
                break;
            std::vector<std::string> childParts = splitKey(it->second.path);
            if (childParts.size() <= depth)
                continue;
            if (seen.insert(fold(childParts[depth])).second)
                result.push_back(childParts[depth]);
        }
    }
    std::sort(result.begin(), result.end(),
        [](const std::string& a, const std::string& b) { return fold(a) < fold(b); });
    return result;
}

std::vector<std::string> PfSettings::GetValueNames(PfSettingsRoot root, std::string_view key)
{
    std::vector<std::string> parts = splitKey(key);
    std::vector<std::string> result;
    if (parts.empty())
        return result;
    Impl::File& f = m_impl->load(root, fileNameOf(parts));
    auto it = f.doc.find(fold(joinKey(parts)));
    if (it != f.doc.end())
        for (const Value& v : it->second.values)
            result.push_back(v.name);
    return result;
}

bool PfSettings::CreateKey(std::string_view key)
{
    return m_impl->change(Op{Op::Kind::CreateKey, std::string(key), {}});
}

bool PfSettings::SetString(std::string_view key, std::string_view name, std::string_view value)
{
    Value v;
    v.name = name;
    v.type = PfSettingType::String;
    v.text = value;
    return m_impl->change(Op{Op::Kind::SetValue, std::string(key), std::move(v)});
}

bool PfSettings::SetNumber(std::string_view key, std::string_view name, uint32_t value)
{
    Value v;
    v.name = name;
    v.type = PfSettingType::Number;
    v.number = value;
    return m_impl->change(Op{Op::Kind::SetValue, std::string(key), std::move(v)});
}

bool PfSettings::SetBinary(std::string_view key, std::string_view name, const void* data, size_t size)
{
    Value v;
    v.name = name;
    v.type = PfSettingType::Binary;
    if (size)
        v.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return m_impl->change(Op{Op::Kind::SetValue, std::string(key), std::move(v)});
}

bool PfSettings::DeleteValue(std::string_view key, std::string_view name)
{
    Value v;
    v.name = name;
    return m_impl->change(Op{Op::Kind::DeleteValue, std::string(key), std::move(v)});
}

bool PfSettings::DeleteKey(std::string_view key)
{
    std::vector<std::string> parts = splitKey(key);
    if (parts.empty())
        return false;
    if (isProductLevel(parts))
        return m_impl->change(Op{Op::Kind::DeleteKey, std::string(key), {}});
    // A key above the product level spans every file.
    bool ok = true;
    ++g_processChanges;
    ++m_impl->batchDepth;
    for (const std::string& name : m_impl->fileNamesFor(PfSettingsRoot::CurrentUser, parts)) {
        Impl::File& f = m_impl->load(PfSettingsRoot::CurrentUser, name);
        Op op{Op::Kind::DeleteKey, joinKey(parts), {}};
        applyOp(f.doc, op);
        f.pending.push_back(std::move(op));
    }
    if (--m_impl->batchDepth == 0)
        ok = m_impl->commitAll();
    return ok;
}

void PfSettings::Reload()
{
    m_impl->commitAll();
    m_impl->userFiles.clear();
    m_impl->machineFiles.clear();
    ++g_processChanges;
}

std::uint64_t PfSettings::ChangeStamp()
{
    Impl& impl = *m_impl;
    const std::uint64_t ours = g_processChanges.load(std::memory_order_relaxed);
    bool changed = ours != impl.processChangesSeen;
    impl.processChangesSeen = ours;
    changed = impl.watch.Changed(impl.userFolder, impl.machineFolder) || changed;
    if (changed)
        ++impl.stamp;
    return impl.stamp;
}

PfSettings::Batch::Batch(PfSettings& settings) : m_settings(settings)
{
    ++m_settings.m_impl->batchDepth;
}

PfSettings::Batch::~Batch()
{
    Commit();
}

bool PfSettings::Batch::Commit()
{
    if (m_done)
        return true;
    m_done = true;
    if (--m_settings.m_impl->batchDepth > 0)
        return true;
    return m_settings.m_impl->commitAll();
}
