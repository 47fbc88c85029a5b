#include "platform/PfCompoundFile.h"

#include "platform/PfByteOrder.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-proxy.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// --- small RAII helpers ------------------------------------------------------

struct GObjectUnref {
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};

std::shared_ptr<_GsfInfile> AdoptInfile(GsfInfile* infile)
{
    return std::shared_ptr<_GsfInfile>(infile, GObjectUnref());
}

std::shared_ptr<_GsfInput> AdoptInput(GsfInput* input)
{
    return std::shared_ptr<_GsfInput>(input, GObjectUnref());
}

// libgsf answers -1 children for a stream.
bool IsStorage(GsfInput* input)
{
    return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0;
}

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    int Release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

PfStorageStatus StatusFromErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return PfStorageStatus::FileNotFound;
    case EACCES:
    case EPERM:
        return PfStorageStatus::AccessDenied;
    case ENOMEM:
        return PfStorageStatus::OutOfMemory;
    default:
        return PfStorageStatus::ReadError;
    }
}

// Opens path for reading as a regular file; a name of another kind (a FIFO,
// a folder) is no compound file.
PfStorageStatus OpenRegular(const std::string& path, Fd& fd, struct stat& st)
{
    const int raw = PfOpenRegularFile(path, O_RDONLY);
    if (raw < 0)
        return errno == EINVAL ? PfStorageStatus::NotCompoundFile : StatusFromErrno(errno);
    fd.Reset(raw);
    if (::fstat(raw, &st) != 0)
        return StatusFromErrno(errno);
    return PfStorageStatus::Ok;
}

bool ReadFully(int fd, uint64_t offset, void* buffer, size_t size)
{
    auto* out = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        offset += static_cast<uint64_t>(got);
        size -= static_cast<size_t>(got);
    }
    return true;
}


const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// --- structure check before the file is handed to libgsf ---------------------
//
// libgsf walks the directory tree recursively (one stack frame per sibling
// link, and the siblings it writes itself form a chain), inserts children into
// sorted lists one by one, and trusts a name to be terminated. A hostile file
// could therefore exhaust the stack, stall the program or make it read past a
// buffer. The check below walks the same structure without recursion and
// refuses files that go beyond what any symbol library needs.

constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFreeSector = 0xFFFFFFFFu;
constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
constexpr size_t kEntrySize = 128;
constexpr uint32_t kMaxLinkDepth = 16384;  // longest sibling/child path walked
constexpr uint32_t kMaxChildren = 16384;   // children of one storage
constexpr uint32_t kMaxEntries = 131072;   // reachable entries of the file
constexpr uint32_t kMaxNesting = 64;       // storages inside storages

class StructureCheck {
public:
    StructureCheck(int fd, uint64_t size) : m_fd(fd), m_size(size) {}

    PfStorageStatus Run()
    {
        uint8_t header[512] = {};
        size_t have = m_size < sizeof header ? static_cast<size_t>(m_size) : sizeof header;
        if (have < sizeof kSignature)
            return PfStorageStatus::NotCompoundFile;
        if (!ReadFully(m_fd, 0, header, have))
            return PfStorageStatus::ReadError;
        if (std::memcmp(header, kSignature, sizeof kSignature) != 0)
            return PfStorageStatus::NotCompoundFile;
        if (have < sizeof header)
            return PfStorageStatus::Corrupt;
        if (PfGetLe16(header + 0x1C) != 0xFFFE)
            return PfStorageStatus::Corrupt;
        unsigned shift = PfGetLe16(header + 0x1E);
        if ((shift != 9 && shift != 12) || PfGetLe16(header + 0x20) != 6)
            return PfStorageStatus::Corrupt;
        m_sectorSize = 1u << shift;
        m_firstSector = m_sectorSize < 512 ? 512 : m_sectorSize;
        if (m_size < m_firstSector)
            return PfStorageStatus::Corrupt;
        m_sectors = (m_size - m_firstSector) / m_sectorSize; // whole sectors only

        PfStorageStatus status = LoadFat(header);
        if (status != PfStorageStatus::Ok)
            return status;
        status = LoadDirectory(PfGetLe32(header + 0x30));
        if (status != PfStorageStatus::Ok)
            return status;
        return WalkTree();
    }

private:
    bool ReadSector(uint32_t id, std::vector<uint8_t>& out) const
    {
        if (id >= m_sectors)
            return false;
        out.resize(m_sectorSize);
        return ReadFully(m_fd, m_firstSector + static_cast<uint64_t>(id) * m_sectorSize, out.data(),
                         m_sectorSize);
    }

    PfStorageStatus LoadFat(const uint8_t* header)
    {
        uint32_t fatCount = PfGetLe32(header + 0x2C);
        if (fatCount == 0 || fatCount > m_sectors)
            return PfStorageStatus::Corrupt;
        std::vector<uint32_t> fatSectors;
        fatSectors.reserve(fatCount);
        for (uint32_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(PfGetLe32(header + 0x4C + 4 * i));

        uint32_t difat = PfGetLe32(header + 0x44);
        uint32_t difatCount = PfGetLe32(header + 0x48);
        const uint32_t perDifat = m_sectorSize / 4 - 1;
        std::vector<uint8_t> sector;
        for (uint32_t n = 0; fatSectors.size() < fatCount; ++n) {
            if (n >= difatCount || !ReadSector(difat, sector))
                return PfStorageStatus::Corrupt;
            for (uint32_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(PfGetLe32(sector.data() + 4 * i));
            difat = PfGetLe32(sector.data() + 4 * perDifat);
        }

        const uint32_t perFat = m_sectorSize / 4;
        m_fat.assign(static_cast<size_t>(fatCount) * perFat, kFreeSector);
        for (uint32_t i = 0; i < fatCount; ++i) {
            if (fatSectors[i] == kFreeSector)
                continue; // tolerated: a gap in the table reads as free sectors
            if (!ReadSector(fatSectors[i], sector))
                return PfStorageStatus::Corrupt;
            for (uint32_t k = 0; k < perFat; ++k)
                m_fat[static_cast<size_t>(i) * perFat + k] = PfGetLe32(sector.data() + 4 * k);
        }
        return PfStorageStatus::Ok;
    }

    PfStorageStatus LoadDirectory(uint32_t first)
    {
        std::vector<bool> seen(m_fat.size(), false);
        std::vector<uint8_t> sector;
        for (uint32_t id = first; id != kEndOfChain; id = m_fat[id]) {
            if (id >= m_fat.size() || seen[id] || !ReadSector(id, sector))
                return PfStorageStatus::Corrupt;
            seen[id] = true;
            m_directory.insert(m_directory.end(), sector.begin(), sector.end());
            if (m_directory.size() / kEntrySize > kMaxEntries * 4ull)
                return PfStorageStatus::TooLarge;
        }
        if (m_directory.empty())
            return PfStorageStatus::Corrupt;
        return PfStorageStatus::Ok;
    }

    // Visits the entries in the order libgsf does (left sibling, right sibling,
    // then child), each at most once.
    PfStorageStatus WalkTree()
    {
        const size_t count = m_directory.size() / kEntrySize;
        struct Visit {
            uint32_t entry;
            uint32_t depth;   // links followed from the root entry
            uint32_t nesting; // storages above
            uint32_t parent;  // entry index of the containing storage
        };
        std::vector<bool> seen(count, false);
        std::vector<uint32_t> children(count, 0);
        std::vector<Visit> stack{{0, 0, 0, kNoEntry}};
        uint32_t visited = 0;
        while (!stack.empty()) {
            Visit v = stack.back();
            stack.pop_back();
            if (v.entry == kNoEntry)
                continue;
            // A link outside the directory, a second link to one entry or an
            // entry of no known kind: the tree is damaged.
            if (v.entry >= count || seen[v.entry])
                return PfStorageStatus::Corrupt;
            seen[v.entry] = true;
            const uint8_t* e = m_directory.data() + static_cast<size_t>(v.entry) * kEntrySize;
            uint8_t type = e[0x42];
            if (type != 1 && type != 2 && type != 5)
                return PfStorageStatus::Corrupt;
            // The root entry has no siblings: there is no storage they could
            // belong to.
            if (v.parent == kNoEntry && (PfGetLe32(e + 0x44) != kNoEntry || PfGetLe32(e + 0x48) != kNoEntry))
                return PfStorageStatus::Corrupt;
            bool isStorage = type != 2 || v.parent == kNoEntry;
            if (!isStorage && PfGetLe32(e + 0x78) > m_size)
                return PfStorageStatus::Corrupt;
            uint16_t nameLength = PfGetLe16(e + 0x40);
            if (nameLength != 0 &&
                (nameLength > 64 || nameLength % 2 != 0 || e[nameLength - 2] != 0 || e[nameLength - 1] != 0))
                return PfStorageStatus::Corrupt;
            if (++visited > kMaxEntries || v.depth > kMaxLinkDepth || v.nesting > kMaxNesting)
                return PfStorageStatus::TooLarge;
            if (v.parent != kNoEntry && ++children[v.parent] > kMaxChildren)
                return PfStorageStatus::TooLarge;
            // Pushed in reverse so that the left sibling is visited first.
            if (isStorage)
                stack.push_back({PfGetLe32(e + 0x4C), v.depth + 1, v.nesting + 1, v.entry});
            stack.push_back({PfGetLe32(e + 0x48), v.depth + 1, v.nesting, v.parent});
            stack.push_back({PfGetLe32(e + 0x44), v.depth + 1, v.nesting, v.parent});
        }
        return PfStorageStatus::Ok;
    }

    int m_fd;
    uint64_t m_size;
    uint32_t m_sectorSize = 512;
    uint64_t m_firstSector = 512;
    uint64_t m_sectors = 0;
    std::vector<uint32_t> m_fat;
    std::vector<uint8_t> m_directory;
};

} // namespace

// --- PfStorageStatus -------------------------------------------------------------

const char* PfStorageStatusText(PfStorageStatus status)
{
    switch (status) {
    case PfStorageStatus::Ok: return "ok";
    case PfStorageStatus::FileNotFound: return "file not found";
    case PfStorageStatus::AccessDenied: return "access denied";
    case PfStorageStatus::Locked: return "file is locked by another program";
    case PfStorageStatus::NotCompoundFile: return "not a compound file";
    case PfStorageStatus::Corrupt: return "damaged compound file";
    case PfStorageStatus::TooLarge: return "too large";
    case PfStorageStatus::NotFound: return "no such storage or stream";
    case PfStorageStatus::WrongKind: return "storage and stream confused";
    case PfStorageStatus::OutOfMemory: return "out of memory";
    case PfStorageStatus::ReadError: return "read error";
    case PfStorageStatus::WriteError: return "write error";
    case PfStorageStatus::AlreadyExists: return "name already exists";
    case PfStorageStatus::InvalidName: return "invalid name";
    case PfStorageStatus::NotLocked: return "file is not locked";
    }
    return "unknown";
}

// --- PfStream ------------------------------------------------------------------------

uint64_t PfStream::Size() const
{
    if (!m_input)
        return 0;
    gsf_off_t size = gsf_input_size(m_input.get());
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

PfStorageStatus PfStream::ReadAt(uint64_t offset, void* buffer, size_t size) const
{
    if (!m_input)
        return PfStorageStatus::ReadError;
    uint64_t total = Size();
    if (offset > total || size > total - offset)
        return PfStorageStatus::ReadError;
    if (size == 0)
        return PfStorageStatus::Ok;
    if (gsf_input_seek(m_input.get(), static_cast<gsf_off_t>(offset), G_SEEK_SET))
        return PfStorageStatus::ReadError;
    // Read in pieces: libgsf may stage a large read in a buffer of its own.
    auto* out = static_cast<guint8*>(buffer);
    constexpr size_t kPiece = 1u << 16;
    while (size > 0) {
        size_t piece = size < kPiece ? size : kPiece;
        if (!gsf_input_read(m_input.get(), piece, out))
            return PfStorageStatus::ReadError;
        out += piece;
        size -= piece;
    }
    return PfStorageStatus::Ok;
}

PfStorageStatus PfStream::ReadAll(std::vector<uint8_t>& out, uint64_t limit) const
{
    out.clear();
    if (!m_input)
        return PfStorageStatus::ReadError;
    uint64_t size = Size();
    if (size > limit || size > SIZE_MAX)
        return PfStorageStatus::TooLarge;
    try {
        out.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return PfStorageStatus::OutOfMemory;
    }
    PfStorageStatus status = ReadAt(0, out.data(), out.size());
    if (status != PfStorageStatus::Ok)
        out.clear();
    return status;
}

// --- PfStorage -----------------------------------------------------------------------

PfStorageStatus PfStorage::Children(std::vector<PfStorageEntry>& out) const
{
    out.clear();
    if (!m_infile)
        return PfStorageStatus::ReadError;
    int count = gsf_infile_num_children(m_infile.get());
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(m_infile.get(), i);
        auto child = AdoptInput(gsf_infile_child_by_index(m_infile.get(), i));
        if (!name || !child)
            return PfStorageStatus::Corrupt;
        PfStorageEntry entry;
        entry.name = name;
        entry.isStorage = IsStorage(child.get());
        if (!entry.isStorage) {
            gsf_off_t size = gsf_input_size(child.get());
            entry.size = size < 0 ? 0 : static_cast<uint64_t>(size);
        }
        out.push_back(std::move(entry));
    }
    return PfStorageStatus::Ok;
}

PfStorageStatus PfStorage::OpenChild(const std::string& name, std::shared_ptr<_GsfInput>& child,
                                     std::string& childName) const
{
    child.reset();
    if (!m_infile)
        return PfStorageStatus::NotFound;
    // The exact name first: libgsf finds it in one pass.
    if (GsfInput* exact = gsf_infile_child_by_name(m_infile.get(), name.c_str())) {
        child = AdoptInput(exact);
        childName = name;
        return PfStorageStatus::Ok;
    }
    // Then by upper case, as the format compares names. The upper-case names
    // are kept, so that many lookups in one storage stay cheap.
    if (!m_upperNames) {
        auto names = std::make_shared<std::vector<std::string>>();
        int count = gsf_infile_num_children(m_infile.get());
        for (int i = 0; i < count; ++i) {
            const char* candidate = gsf_infile_name_by_index(m_infile.get(), i);
            names->push_back(candidate ? PfTextCodec::MakeUpper(candidate) : std::string());
        }
        m_upperNames = std::move(names);
    }
    const std::string upper = PfTextCodec::MakeUpper(name);
    for (size_t i = 0; i < m_upperNames->size(); ++i) {
        if ((*m_upperNames)[i] != upper)
            continue;
        const int index = static_cast<int>(i);
        const char* found = gsf_infile_name_by_index(m_infile.get(), index);
        childName = found ? found : "";
        child = AdoptInput(gsf_infile_child_by_index(m_infile.get(), index));
        return child ? PfStorageStatus::Ok : PfStorageStatus::Corrupt;
    }
    return PfStorageStatus::NotFound;
}

PfStorageStatus PfStorage::OpenStorage(const std::string& name, PfStorage& out) const
{
    out.Close();
    std::shared_ptr<_GsfInput> child;
    std::string childName;
    PfStorageStatus status = OpenChild(name, child, childName);
    if (status != PfStorageStatus::Ok)
        return status;
    if (!IsStorage(child.get()))
        return PfStorageStatus::WrongKind;
    // The storage keeps the child object alive through the aliasing pointer.
    out.m_infile = std::shared_ptr<_GsfInfile>(child, GSF_INFILE(child.get()));
    out.m_name = std::move(childName);
    return PfStorageStatus::Ok;
}

PfStorageStatus PfStorage::OpenStream(const std::string& name, PfStream& out) const
{
    out.Close();
    std::shared_ptr<_GsfInput> child;
    std::string childName;
    PfStorageStatus status = OpenChild(name, child, childName);
    if (status != PfStorageStatus::Ok)
        return status;
    if (IsStorage(child.get()))
        return PfStorageStatus::WrongKind;
    out.m_input = std::move(child);
    out.m_name = std::move(childName);
    return PfStorageStatus::Ok;
}

// --- PfCompoundFile ----------------------------------------------------------------

PfStorageStatus PfCompoundFile::Probe(const std::string& path)
{
    Fd fd;
    struct stat st {};
    PfStorageStatus status = OpenRegular(path, fd, st);
    if (status != PfStorageStatus::Ok)
        return status;
    uint8_t start[8];
    if (static_cast<uint64_t>(st.st_size) < sizeof start)
        return PfStorageStatus::NotCompoundFile;
    if (!ReadFully(fd.Get(), 0, start, sizeof start))
        return PfStorageStatus::ReadError;
    return std::memcmp(start, kSignature, sizeof kSignature) == 0 ? PfStorageStatus::Ok
                                                                   : PfStorageStatus::NotCompoundFile;
}

PfStorageStatus PfCompoundFile::Open(const std::string& path)
{
    return OpenWithLock(path, LOCK_SH, nullptr);
}

PfStorageStatus PfCompoundFile::OpenWithLock(const std::string& path, int lockOperation, int* lockFd)
{
    Close();
    if (lockFd)
        *lockFd = -1;
    Fd fd;
    struct stat st {};
    // A writer replaces a library by renaming a new file over it; when that
    // happens between our open and our lock, the lock sits on the old file, so
    // look again.
    for (int attempt = 0;; ++attempt) {
        PfStorageStatus status = OpenRegular(path, fd, st);
        if (status != PfStorageStatus::Ok)
            return status;
        if (BeforeLockHook()) {
            const std::function<void()> hook = std::move(BeforeLockHook());
            BeforeLockHook() = nullptr;
            hook();
        }
        if (::flock(fd.Get(), lockOperation | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? PfStorageStatus::Locked : StatusFromErrno(errno);
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            break;
        if (attempt == 2)
            return PfStorageStatus::ReadError;
    }
    if (::fstat(fd.Get(), &st) != 0)
        return StatusFromErrno(errno);
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > kMaxFileSize)
        return PfStorageStatus::TooLarge;

    PfStorageStatus status = StructureCheck(fd.Get(), size).Run();
    if (status != PfStorageStatus::Ok)
        return status;

    FILE* file = ::fdopen(fd.Get(), "rb");
    if (!file)
        return StatusFromErrno(errno);
    fd.Release(); // the FILE owns the descriptor (and so the lock) now
    // libgsf takes the FILE over; it is closed, and the lock released, when the
    // last storage or stream of this file is released.
    auto stdio = AdoptInput(gsf_input_stdio_new_FILE(path.c_str(), file, FALSE));
    if (!stdio) {
        std::fclose(file);
        return PfStorageStatus::ReadError;
    }
    // Every child libgsf opens duplicates its input; a proxy's duplicate shares
    // our one descriptor, where a plain file input would open the path anew
    // (and miss both the lock and a file renamed over it meanwhile).
    auto proxy = AdoptInput(gsf_input_proxy_new(stdio.get()));
    if (!proxy)
        return PfStorageStatus::ReadError;
    GError* error = nullptr;
    GsfInfile* root = gsf_infile_msole_new(proxy.get(), &error);
    if (error)
        g_error_free(error);
    if (!root)
        return PfStorageStatus::Corrupt;
    if (lockFd) {
        *lockFd = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
        if (*lockFd < 0) {
            g_object_unref(root);
            return StatusFromErrno(errno);
        }
    }
    m_root.m_infile = AdoptInfile(root);
    m_root.m_name.clear();
    return PfStorageStatus::Ok;
}
