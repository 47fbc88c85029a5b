// The directory balancing of a just written compound file under any bytes:
// it ends, never reads or writes outside the file, keeps the header and the
// file's size, and a balanced directory balances again to the same bytes.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfCompoundDirectory.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFree = 0xFFFFFFFFu;
constexpr uint32_t kEnd = 0xFFFFFFFEu;
constexpr uint32_t kFatSector = 0xFFFFFFFDu;
constexpr size_t kSector = 512;
constexpr size_t kEntry = 128;

struct Node {
    std::string name;
    uint8_t type; // 1 storage, 2 stream, 5 root
    uint32_t left, right, child;
};

// A version-3 file of one allocation table sector and the directory behind
// it, its entries as given (streams all empty).
std::string File(const std::vector<Node>& nodes)
{
    const size_t dirSectors = (nodes.size() * kEntry + kSector - 1) / kSector;
    std::string b(kSector * (1 + 1 + dirSectors), '\0');
    const std::string signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    b.replace(0, 8, signature);
    VerdigoFuzzPut16(b, 0x18, 0x3E);
    VerdigoFuzzPut16(b, 0x1A, 3);
    VerdigoFuzzPut16(b, 0x1C, 0xFFFE);
    VerdigoFuzzPut16(b, 0x1E, 9);
    VerdigoFuzzPut16(b, 0x20, 6);
    VerdigoFuzzPut32(b, 0x2C, 1);
    VerdigoFuzzPut32(b, 0x30, 1);
    VerdigoFuzzPut32(b, 0x38, 4096);
    VerdigoFuzzPut32(b, 0x3C, kEnd);
    VerdigoFuzzPut32(b, 0x44, kEnd);
    for (size_t i = 0; i < 109; ++i)
        VerdigoFuzzPut32(b, 0x4C + 4 * i, i == 0 ? 0 : kFree);
    const size_t fat = kSector;
    for (size_t i = 0; i < kSector / 4; ++i)
        VerdigoFuzzPut32(b, fat + 4 * i, kFree);
    VerdigoFuzzPut32(b, fat, kFatSector);
    for (size_t s = 1; s <= dirSectors; ++s)
        VerdigoFuzzPut32(b, fat + 4 * s, s == dirSectors ? kEnd : uint32_t(s + 1));
    for (size_t i = 0; i < nodes.size(); ++i) {
        const size_t at = 2 * kSector + i * kEntry;
        const Node& n = nodes[i];
        for (size_t c = 0; c < n.name.size() && c < 31; ++c)
            VerdigoFuzzPut16(b, at + 2 * c, uint16_t(static_cast<unsigned char>(n.name[c])));
        VerdigoFuzzPut16(b, at + 64, uint16_t(2 * (std::min<size_t>(n.name.size(), 31) + 1)));
        b[at + 66] = char(n.type);
        b[at + 67] = 1;
        VerdigoFuzzPut32(b, at + 68, n.left);
        VerdigoFuzzPut32(b, at + 72, n.right);
        VerdigoFuzzPut32(b, at + 76, n.child);
        VerdigoFuzzPut32(b, at + 116, kEnd);
    }
    for (size_t i = nodes.size(); i < dirSectors * kSector / kEntry; ++i) {
        const size_t at = 2 * kSector + i * kEntry;
        VerdigoFuzzPut32(b, at + 68, kFree);
        VerdigoFuzzPut32(b, at + 72, kFree);
        VerdigoFuzzPut32(b, at + 76, kFree);
    }
    return b;
}

// The root with count children linked as one chain of right siblings, as
// libgsf writes them; the first child a storage holding the next two.
std::string Chain(uint32_t count)
{
    std::vector<Node> nodes{{"Root Entry", 5, kFree, kFree, count ? 1u : kFree}};
    for (uint32_t i = 1; i <= count; ++i)
        nodes.push_back({"S" + std::to_string(i * 37 % 101), 2, kFree, i < count ? i + 1 : kFree, kFree});
    if (count >= 1) {
        nodes[1].type = 1;
        nodes[1].child = kFree;
    }
    if (count >= 4) {
        // Entries 2 and 3 move under the storage.
        nodes[1].child = 2;
        nodes[1].right = 4;
        nodes[3].right = kFree;
    }
    return File(nodes);
}

std::string Read(int fd, size_t size)
{
    std::string out(size, '\0');
    return ::pread(fd, out.data(), size, 0) == ssize_t(size) ? out : std::string();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string looped = Chain(6);
    // The last child's sibling is the first again.
    VerdigoFuzzPut32(looped, 2 * kSector + 6 * kEntry + 72, 1);
    std::string twoParents = Chain(6);
    VerdigoFuzzPut32(twoParents, 2 * kSector + 1 * kEntry + 76, 5);
    const std::string large = Chain(60);
    return {Chain(0), Chain(1), Chain(2), Chain(7), large, looped, twoParents, large.substr(0, large.size() / 2),
        std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "not a compound file"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = ::memfd_create("directory", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (::pwrite(fd, input.data(), size, 0) != ssize_t(size)) {
        ::close(fd);
        return 0;
    }
    const bool balanced = PfBalanceCompoundDirectory(fd);
    const std::string once = Read(fd, size);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || size_t(st.st_size) != size || once.size() != size
        || once.compare(0, 512, input, 0, 512) != 0)
        std::abort();
    if (balanced && (!PfBalanceCompoundDirectory(fd) || Read(fd, size) != once))
        std::abort();
    ::close(fd);
    return 0;
}
