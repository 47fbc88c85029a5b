#include "core/symbols/KtSlbVer1.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/hv/HvSlb.h"
#include "core/symbols/KtSlbBytes.h"
#include "platform/PfByteOrder.h"
#include "platform/PfTextCodec.h"

namespace KtSlbVer1 {

File::~File() { Close(); }

bool File::Open(const std::string& systemPath)
{
    Close();
    // Without waiting: a pipe of that name would hold the open until some
    // other program writes to it. A plain file reads the same either way.
    const int fd = ::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // Others may read it meanwhile, but no writer may change it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    return true;
}

void File::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

bool File::ReadAt(uint64_t offset, void* buffer, size_t size) const
{
    if (m_fd < 0 || offset > m_size || size > m_size - offset)
        return false;
    auto* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, p + done, size - done, static_cast<off_t>(offset + done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool File::ReadHeader(uint64_t offset, Record& record) const
{
    uint8_t bytes[kRecordHeaderSize];
    if (!ReadAt(offset, bytes, sizeof bytes))
        return false;
    record.offset = offset;
    record.tag = bytes[0];
    record.length = PfGetLe32(bytes + 1);
    return true;
}

namespace {

// The next record's offset; false when the length cannot hold the header
// (the scan would never move on) or runs past the end of the file.
bool Next(const File& file, const Record& record, uint64_t& next)
{
    if (record.length < kRecordHeaderSize)
        return false;
    next = record.offset + record.length;
    return next <= file.Size();
}

// A counted text at offset inside the record ending at end: its first
// field - 1 bytes go into field (zero-padded); the rest is skipped. False
// when the text runs past the record.
bool CountedText(const File& file, uint64_t& offset, uint64_t end, uint8_t* field, int fieldSize)
{
    uint8_t length = 0;
    if (offset >= end || !file.ReadAt(offset, &length, 1))
        return false;
    ++offset;
    if (length > end - offset)
        return false;
    std::memset(field, 0, static_cast<size_t>(fieldSize));
    const size_t kept = std::min<size_t>(length, static_cast<size_t>(fieldSize - 1));
    if (kept > 0 && !file.ReadAt(offset, field, kept))
        return false;
    // A terminator inside the text ends it there, as it would any text.
    offset += length;
    return true;
}

// Case first ignored, then lower case before upper case, as the system's
// locale comparison orders words.
bool NameBefore(const std::string& a, const std::string& b)
{
    const int c = PfTextCodec::CompareNoCase(a, b);
    if (c != 0)
        return c < 0;
    return std::strcmp(a.c_str(), b.c_str()) > 0;
}

} // namespace

eResult Scan(const std::string& systemPath, std::vector<uint8_t>& entries, int& count)
{
    entries.clear();
    count = 0;
    File file;
    if (!file.Open(systemPath))
        return eCantOpen;
    std::vector<std::vector<uint8_t>> found;
    uint64_t at = 0;
    Record header, symbol;
    while (file.ReadHeader(at, header) && header.tag == kTagHeader) {
        uint64_t next = 0;
        if (!Next(file, header, next) || !file.ReadHeader(next, symbol) || symbol.tag != kTagSymbol)
            break;
        uint64_t end = 0;
        if (!Next(file, symbol, end))
            break;
        // The object id field carries the header's offset: a file too
        // large for it ends the scan.
        if (header.offset > 0x7FFFFFFFu)
            break;
        if (static_cast<int>(found.size()) >= kMaxSymbols)
            return eNoMemory;
        std::vector<uint8_t> entry;
        try {
            entry.assign(HvSlb::kEntrySize, 0);
        } catch (const std::bad_alloc&) {
            return eNoMemory;
        }
        uint64_t text = symbol.offset + kRecordHeaderSize;
        if (!CountedText(file, text, end, entry.data() + HvSlb::kNameOffset, HvSlb::kNameSize) ||
            !CountedText(file, text, end, entry.data() + HvSlb::kDescriptionOffset, HvSlb::kDescriptionSize) ||
            !CountedText(file, text, end, entry.data() + HvSlb::kTypeOffset, HvSlb::kTypeSize))
            break;
        KtSlbPutLe32(entry.data() + HvSlb::kObjectIdOffset, static_cast<uint32_t>(header.offset));
        try {
            found.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            return eNoMemory;
        }
        // This record and the definitions that belong to the symbol.
        at = end;
        Record more;
        while (file.ReadHeader(at, more) && more.tag == kTagSymbol) {
            uint64_t after = 0;
            if (!Next(file, more, after))
                break;
            at = after;
        }
    }
    auto name = [](const std::vector<uint8_t>& e) {
        const char* p = reinterpret_cast<const char*>(e.data() + HvSlb::kNameOffset);
        return PfTextCodec::Windows1252ToUtf8(std::string_view(p, strnlen(p, HvSlb::kNameSize)));
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { return NameBefore(name(a), name(b)); });
    try {
        entries.reserve(found.size() * HvSlb::kEntrySize);
    } catch (const std::bad_alloc&) {
        return eNoMemory;
    }
    for (const auto& e : found)
        entries.insert(entries.end(), e.begin(), e.end());
    count = static_cast<int>(found.size());
    return eOk;
}

bool LooksValid(const std::string& systemPath)
{
    File file;
    Record header, symbol;
    uint64_t next = 0;
    return file.Open(systemPath) && file.ReadHeader(0, header) && header.tag == kTagHeader &&
           Next(file, header, next) && file.ReadHeader(next, symbol) && symbol.tag == kTagSymbol;
}

} // namespace KtSlbVer1
