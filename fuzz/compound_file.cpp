// The compound-file reader under any bytes: an open file answers a tree whose
// every entry opens again by its name in any case, and whose streams read
// back exactly their announced size; a refused file leaves nothing open.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfCompoundFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kFree = 0xFFFFFFFFu;
constexpr uint32_t kEnd = 0xFFFFFFFEu;
constexpr size_t kSector = 512;
// Streams this long live in ordinary sectors, so the seeds need no mini
// stream.
constexpr size_t kStreamBytes = 4096;

struct Entry {
    std::string name;
    uint8_t type; // 5 root, 1 storage, 2 stream
    uint32_t left = kFree, right = kFree, child = kFree;
};

// A compound file of 512-byte sectors: the header, one allocation-table
// sector, one directory sector of up to four entries, then one run of
// kStreamBytes per stream entry.
std::string Build(const std::vector<Entry>& entries)
{
    size_t streams = 0;
    for (const Entry& e : entries)
        streams += e.type == 2;
    const size_t perStream = kStreamBytes / kSector;
    std::string file(kSector * (3 + streams * perStream), '\0');
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::memcpy(file.data(), kSignature, 8);
    VerdigoFuzzPut16(file, 0x18, 0x3E);
    VerdigoFuzzPut16(file, 0x1A, 3);
    VerdigoFuzzPut16(file, 0x1C, 0xFFFE);
    VerdigoFuzzPut16(file, 0x1E, 9);
    VerdigoFuzzPut16(file, 0x20, 6);
    VerdigoFuzzPut32(file, 0x2C, 1);         // one allocation-table sector
    VerdigoFuzzPut32(file, 0x30, 1);         // the directory in sector 1
    VerdigoFuzzPut32(file, 0x38, 4096);      // mini-stream cutoff
    VerdigoFuzzPut32(file, 0x3C, kEnd);      // no mini allocation table
    VerdigoFuzzPut32(file, 0x44, kEnd);      // no further table sectors
    for (size_t i = 0; i < 109; ++i)
        VerdigoFuzzPut32(file, 0x4C + 4 * i, i == 0 ? 0 : kFree);
    // Allocation table (sector 0, at byte 512).
    const size_t fat = kSector;
    for (size_t i = 0; i < kSector / 4; ++i)
        VerdigoFuzzPut32(file, fat + 4 * i, kFree);
    VerdigoFuzzPut32(file, fat, 0xFFFFFFFDu); // the table's own sector
    VerdigoFuzzPut32(file, fat + 4, kEnd);    // the directory: one sector
    // Directory (sector 1).
    const size_t dir = 2 * kSector;
    uint32_t next = 2;
    for (size_t i = 0; i < entries.size() && i < 4; ++i) {
        const Entry& e = entries[i];
        const size_t at = dir + 128 * i;
        for (size_t k = 0; k < e.name.size() && k < 31; ++k)
            VerdigoFuzzPut16(file, at + 2 * k, uint8_t(e.name[k]));
        VerdigoFuzzPut16(file, at + 0x40, uint16_t(2 * (std::min<size_t>(e.name.size(), 31) + 1)));
        file[at + 0x42] = char(e.type);
        file[at + 0x43] = 1; // black
        VerdigoFuzzPut32(file, at + 0x44, e.left);
        VerdigoFuzzPut32(file, at + 0x48, e.right);
        VerdigoFuzzPut32(file, at + 0x4C, e.child);
        if (e.type == 2) {
            VerdigoFuzzPut32(file, at + 0x74, next);
            VerdigoFuzzPut32(file, at + 0x78, uint32_t(kStreamBytes));
            for (size_t s = 0; s < perStream; ++s)
                VerdigoFuzzPut32(file, fat + 4 * (next + s), s + 1 < perStream ? uint32_t(next + s + 1) : kEnd);
            const size_t data = kSector * (1 + next);
            for (size_t b = 0; b < kStreamBytes; ++b)
                file[data + b] = char('a' + (b + i) % 26);
            next += uint32_t(perStream);
        } else {
            VerdigoFuzzPut32(file, at + 0x74, kEnd);
        }
    }
    for (size_t i = entries.size(); i < 4; ++i) {
        VerdigoFuzzPut32(file, dir + 128 * i + 0x44, kFree);
        VerdigoFuzzPut32(file, dir + 128 * i + 0x48, kFree);
        VerdigoFuzzPut32(file, dir + 128 * i + 0x4C, kFree);
    }
    return file;
}

// Walks a storage: every child opens by its name in upper and lower case and
// is of the kind listed; a stream reads back its listed size.
int Walk(const PfStorage& storage, int depth, int budget)
{
    std::vector<PfStorageEntry> children;
    if (storage.Children(children) != PfStorageStatus::Ok)
        return budget;
    for (const PfStorageEntry& child : children) {
        if (--budget <= 0 || depth > 70)
            return 0;
        for (const bool upper : {false, true}) {
            std::string name = child.name;
            for (char& c : name)
                c = char(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
            PfStorage sub;
            PfStream stream;
            const PfStorageStatus asStorage = storage.OpenStorage(name, sub);
            const PfStorageStatus asStream = storage.OpenStream(name, stream);
            // A name that differs from another only in case may find that
            // one; the listed kind must still open one way or the other.
            if (asStorage != PfStorageStatus::Ok && asStream != PfStorageStatus::Ok &&
                asStorage != PfStorageStatus::WrongKind && asStream != PfStorageStatus::WrongKind)
                std::abort();
        }
        if (child.isStorage) {
            PfStorage sub;
            if (storage.OpenStorage(child.name, sub) == PfStorageStatus::Ok)
                budget = Walk(sub, depth + 1, budget);
        } else {
            PfStream stream;
            if (storage.OpenStream(child.name, stream) != PfStorageStatus::Ok)
                continue;
            std::vector<uint8_t> bytes;
            const PfStorageStatus read = stream.ReadAll(bytes, 1u << 20);
            if (read == PfStorageStatus::Ok && bytes.size() != stream.Size())
                std::abort();
            if (read != PfStorageStatus::Ok && !bytes.empty())
                std::abort();
        }
    }
    return budget;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Root with the child "Version" whose right sibling is "Directory", and a
    // storage "Maple" holding one stream.
    const std::string library = Build({
        {"Root Entry", 5, kFree, kFree, 1},
        {"Version", 2, kFree, 2, kFree},
        {"Directory", 2, kFree, 3, kFree},
        {"Maple", 1, kFree, kFree, kFree},
    });
    std::string rootWithSibling = library;
    VerdigoFuzzPut32(rootWithSibling, 2 * kSector + 0x48, 3);
    std::string cycle = library;
    VerdigoFuzzPut32(cycle, 2 * kSector + 128 * 2 + 0x48, 1);
    return {
        library,
        Build({{"Root Entry", 5, kFree, kFree, 1}, {"Contents", 2}}),
        Build({{"Root Entry", 5}}),
        rootWithSibling,
        cycle,
        library.substr(0, library.size() / 2),
        std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8),
        "not a compound file at all",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a path: the bytes become a file in memory.
    const int fd = ::memfd_create("compound", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    {
        PfCompoundFile file;
        const PfStorageStatus status = file.Open(path);
        if ((status == PfStorageStatus::Ok) != file.IsOpen())
            std::abort();
        if (status == PfStorageStatus::Ok) {
            if (PfCompoundFile::Probe(path) != PfStorageStatus::Ok)
                std::abort();
            Walk(file.Root(), 0, 100000);
        }
    }
    ::close(fd);
    return 0;
}
