#include "platform/PfCompoundDirectory.h"

#include "platform/PfByteOrder.h"
#include "platform/PfTextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kMaxRegular = 0xFFFFFFFA; // above: free, end of chain, tables
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kHeaderFatEntries = 109;
constexpr size_t kEntrySize = 128;
// Directory entry fields.
constexpr size_t kNameLength = 64;
constexpr size_t kType = 66;
constexpr size_t kColour = 67;
constexpr size_t kLeft = 68;
constexpr size_t kRight = 72;
constexpr size_t kChild = 76;
constexpr uint8_t kTypeStorage = 1;
constexpr uint8_t kTypeRoot = 5;
constexpr uint8_t kRed = 0;
constexpr uint8_t kBlack = 1;

void PutLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool ReadAt(int fd, uint64_t offset, uint8_t* out, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool WriteAt(int fd, uint64_t offset, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// The name of an entry as the format compares it: its UTF-16 units, upper case.
std::u16string SortKey(const uint8_t* entry)
{
    const uint16_t bytes = PfGetLe16(entry + kNameLength);
    const size_t units = bytes >= 2 && bytes <= 64 ? bytes / 2 - 1 : 0;
    std::u16string key(units, u'\0');
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(PfGetLe16(entry + 2 * i));
        // Halves of a surrogate pair have no case.
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        key[i] = surrogate ? unit : static_cast<char16_t>(PfTextCodec::ToUpper(unit));
    }
    return key;
}

bool Before(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

class Directory {
public:
    explicit Directory(std::vector<uint8_t>& bytes) : m_bytes(bytes), m_count(static_cast<uint32_t>(bytes.size() / kEntrySize)) {}

    bool Balance()
    {
        std::vector<uint32_t> storages;
        for (uint32_t i = 0; i < m_count; ++i) {
            const uint8_t type = Entry(i)[kType];
            if (type == kTypeStorage || type == kTypeRoot)
                storages.push_back(i);
        }
        std::vector<char> seen(m_count, 0);
        // Each entry is the child of one storage at most: its key is made once.
        std::vector<std::u16string> keys(m_count);
        std::vector<uint32_t> children;
        for (uint32_t storage : storages) {
            children.clear();
            if (!Collect(PfGetLe32(Entry(storage) + kChild), seen, children))
                return false;
            for (uint32_t c : children)
                keys[c] = SortKey(Entry(c));
            std::sort(children.begin(), children.end(),
                [&](uint32_t a, uint32_t b) {
                    // Names a reader cannot tell apart stay in the order of
                    // their entries, so the same children give the same tree.
                    if (Before(keys[a], keys[b]) || Before(keys[b], keys[a]))
                        return Before(keys[a], keys[b]);
                    return a < b;
                });
            // The depth of the deepest row, and whether that row is full.
            int deepest = 0;
            while ((size_t(2) << deepest) - 1 < children.size())
                ++deepest;
            const bool complete = ((children.size() + 1) & children.size()) == 0;
            const uint32_t top = Build(children, 0, children.size(), 0, complete ? -1 : deepest);
            PutLe32(Entry(storage) + kChild, top);
        }
        if (m_count > 0)
            Entry(0)[kColour] = kBlack;
        return true;
    }

private:
    uint8_t* Entry(uint32_t i) { return m_bytes.data() + size_t(i) * kEntrySize; }

    // Every entry of the tree under first, each once; false for an entry out
    // of range or one met twice (a loop, or a child of two storages).
    bool Collect(uint32_t first, std::vector<char>& seen, std::vector<uint32_t>& out)
    {
        std::vector<uint32_t> stack;
        if (first != kNoStream)
            stack.push_back(first);
        while (!stack.empty()) {
            const uint32_t at = stack.back();
            stack.pop_back();
            if (at >= m_count || seen[at])
                return false;
            seen[at] = 1;
            out.push_back(at);
            for (size_t field : {kLeft, kRight}) {
                const uint32_t next = PfGetLe32(Entry(at) + field);
                if (next != kNoStream)
                    stack.push_back(next);
            }
        }
        return true;
    }

    uint32_t Build(const std::vector<uint32_t>& sorted, size_t from, size_t to, int depth, int redRow)
    {
        if (from >= to)
            return kNoStream;
        const size_t middle = from + (to - from) / 2;
        const uint32_t node = sorted[middle];
        const uint32_t left = Build(sorted, from, middle, depth + 1, redRow);
        const uint32_t right = Build(sorted, middle + 1, to, depth + 1, redRow);
        uint8_t* entry = Entry(node);
        PutLe32(entry + kLeft, left);
        PutLe32(entry + kRight, right);
        entry[kColour] = depth == redRow ? kRed : kBlack;
        return node;
    }

    std::vector<uint8_t>& m_bytes;
    uint32_t m_count;
};

} // namespace

bool PfBalanceCompoundDirectory(int fd)
{
    uint8_t header[512];
    if (!ReadAt(fd, 0, header, sizeof header) || std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return false;
    const uint16_t shift = PfGetLe16(header + 0x1E);
    if (shift != 9 && shift != 12)
        return false;
    const size_t sectorSize = size_t(1) << shift;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    const uint64_t sectors = static_cast<uint64_t>(st.st_size) / sectorSize;
    auto offsetOf = [&](uint32_t sector) { return (uint64_t(sector) + 1) * sectorSize; };
    auto isSector = [&](uint32_t sector) { return sector <= kMaxRegular && uint64_t(sector) + 1 < sectors; };

    // The sectors of the allocation table: in the header, then in the
    // chain of extra table sectors.
    const uint32_t fatCount = PfGetLe32(header + 0x2C);
    if (fatCount > sectors)
        return false;
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < kHeaderFatEntries && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(PfGetLe32(header + 0x4C + 4 * i));
    std::vector<uint8_t> sector(sectorSize);
    uint32_t extra = PfGetLe32(header + 0x44);
    for (uint64_t hops = 0; fatSectors.size() < fatCount; ++hops) {
        if (!isSector(extra) || hops > sectors || !ReadAt(fd, offsetOf(extra), sector.data(), sectorSize))
            return false;
        const size_t perSector = sectorSize / 4 - 1;
        for (size_t i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(PfGetLe32(sector.data() + 4 * i));
        extra = PfGetLe32(sector.data() + 4 * perSector);
    }
    std::vector<uint32_t> fat;
    fat.reserve(fatSectors.size() * (sectorSize / 4));
    for (uint32_t s : fatSectors) {
        if (!isSector(s) || !ReadAt(fd, offsetOf(s), sector.data(), sectorSize))
            return false;
        for (size_t i = 0; i < sectorSize / 4; ++i)
            fat.push_back(PfGetLe32(sector.data() + 4 * i));
    }

    // The directory's chain of sectors, read whole.
    std::vector<uint32_t> chain;
    for (uint32_t s = PfGetLe32(header + 0x30); s != kEndOfChain;) {
        if (!isSector(s) || s >= fat.size() || chain.size() > fat.size())
            return false;
        chain.push_back(s);
        s = fat[s];
    }
    if (chain.empty())
        return false;
    std::vector<uint8_t> bytes(chain.size() * sectorSize);
    for (size_t i = 0; i < chain.size(); ++i)
        if (!ReadAt(fd, offsetOf(chain[i]), bytes.data() + i * sectorSize, sectorSize))
            return false;
    Directory directory(bytes);
    if (!directory.Balance())
        return false;
    for (size_t i = 0; i < chain.size(); ++i)
        if (!WriteAt(fd, offsetOf(chain[i]), bytes.data() + i * sectorSize, sectorSize))
            return false;
    return true;
}
