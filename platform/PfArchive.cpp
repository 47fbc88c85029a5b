/*
 * Encodes values, strings and object trees into a byte buffer and decodes them again from a span
 * with a cursor. Writer and reader keep matching index tables: a class record takes the next index
 * when first met, an object takes the one after, and later objects of that class refer back by
 * number, so both sides must assign indexes in the same order. Objects recurse through their own
 * Store and Load, which call back into the same archive. Reads pass through a check of the
 * remaining bytes before the cursor moves, and failures surface as PfArchiveError. Whole files
 * come in through a size-limited read loop and go out through an atomic save.
 */
#include "platform/PfArchive.h"

#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little,
              "the archive copies values as their memory image");

namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
// The short tag form stops below this value. If index 0x7FFF were written short, its class tag
// would be 0x8000 | 0x7FFF = 0xFFFF, which already means a new class.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// Indexes must fit in 31 bits, because the top bit of a 32-bit tag marks a class.
constexpr std::uint32_t kMaxMapCount = 0x7FFFFFFEu;
// Class names of the framework's class records are short; a longer one is
// taken as damage.
constexpr std::uint16_t kMaxClassName = 63;
// Objects nest inside objects; a file cannot make the reader recurse deeper.
constexpr int kMaxObjectDepth = 64;

std::string ErrnoText(int err)
{
    char buf[256];
    // GNU strerror_r returns the text, which may or may not be buf.
    return strerror_r(err, buf, sizeof buf);
}

[[noreturn]] void ThrowFile(const std::string& what, const std::string& path, int err)
{
    throw PfArchiveError(PfArchiveCause::FileError, what + " \"" + path + "\": " + ErrnoText(err));
}

// Each wider form is announced by the largest value of the narrower one, so that value cannot be a
// length itself. Length 300 becomes FF 2C 01. Length 0xFFFE must skip the 16-bit form, where it
// would read as the UTF-16 marker, and becomes FF FF FF FE FF 00 00.
void WriteStringLength(PfArchiveWriter& ar, std::uint64_t n)
{
    if (n < 0xFF) {
        ar.WriteByte(static_cast<std::uint8_t>(n));
        return;
    }
    ar.WriteByte(0xFF);
    if (n < 0xFFFE) {
        ar.WriteWord(static_cast<std::uint16_t>(n));
        return;
    }
    ar.WriteWord(0xFFFF);
    if (n < 0xFFFFFFFFu) {
        ar.WriteDWord(static_cast<std::uint32_t>(n));
        return;
    }
    ar.WriteDWord(0xFFFFFFFFu);
    ar.WriteULongLong(n);
}

} // namespace

// ---------------------------------------------------------------- writer

void PfArchiveWriter::WriteBytes(const void* data, std::size_t size)
{
    // An empty block appends nothing, so data may be null when size is 0.
    if (size == 0)
        return;
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + size);
}

// Unlike string lengths, counts have no marker at 0xFFFE, so the 16-bit form runs up to that
// value. A count of 70000 (0x11170) is written as FF FF 70 11 01 00.
void PfArchiveWriter::WriteCount(std::uint64_t count)
{
    if (count < 0xFFFF) {
        WriteWord(static_cast<std::uint16_t>(count));
        return;
    }
    WriteWord(0xFFFF);
    if (count < 0xFFFFFFFFu) {
        WriteDWord(static_cast<std::uint32_t>(count));
        return;
    }
    WriteDWord(0xFFFFFFFFu);
    WriteULongLong(count);
}

void PfArchiveWriter::WriteString(std::string_view utf8, PfTextEncoding encoding)
{
    if (encoding == PfTextEncoding::Utf16) {
        std::vector<std::uint8_t> units = PfTextCodec::Utf8ToUtf16LE(utf8);
        // The marker comes first, then the length in units, not bytes. The text "A" gives FF FE FF
        // 01 41 00.
        WriteByte(0xFF);
        WriteWord(0xFFFE);
        WriteStringLength(*this, units.size() / 2);
        WriteBytes(units);
    } else {
        // The length prefix must come from the converted bytes: a character that takes two or
        // three bytes in UTF-8 takes one in Windows-1252.
        std::string bytes = PfTextCodec::Utf8ToWindows1252(utf8);
        WriteStringLength(*this, bytes.size());
        WriteBytes(bytes.data(), bytes.size());
    }
}

// Hands out indexes from 1 up to kMaxMapCount; 0 stays free because a zero tag means null.
std::uint32_t PfArchiveWriter::NextIndex()
{
    if (m_mapCount > kMaxMapCount)
        throw PfArchiveError(PfArchiveCause::Generic, "archive: too many objects in one archive");
    return m_mapCount++;
}

// Class index 5 becomes the word 0x8005. Class index 0x8000 no longer fits and becomes the word
// 0x7FFF followed by 0x80008000.
void PfArchiveWriter::WriteTag(std::uint32_t index, bool isClass)
{
    if (index < kBigObjectTag) {
        WriteWord(static_cast<std::uint16_t>(index | (isClass ? kClassTag : 0)));
    } else {
        WriteWord(kBigObjectTag);
        WriteDWord(index | (isClass ? kBigClassTag : 0));
    }
}

// The first object of a class uses two indexes, later ones use one. Storing two objects of one
// class gives the class index 1 and the objects 2 and 3, and the second object is preceded by the
// tag 0x8001.
void PfArchiveWriter::WriteObject(const PfSerializable* object)
{
    if (!object) {
        WriteWord(kNullTag);
        return;
    }
    const PfSerialClass& cls = object->GetSerialClass();
    // Identity is the address, remembered as long as the writer lives. Keep stored objects alive
    // until writing ends, because a new object at a reused address would be refused as a repeat.
    if (m_stored.count(object))
        throw PfArchiveError(PfArchiveCause::Generic,
                             std::string("archive: object of class ") + cls.name + " stored twice");
    auto it = m_stored.find(&cls);
    if (it == m_stored.end()) {
        std::size_t len = std::strlen(cls.name);
        // The reader applies the same limits to the name, so a class it would reject is stopped
        // before its record is written.
        if (len == 0 || len > kMaxClassName)
            throw PfArchiveError(PfArchiveCause::BadClass, std::string("archive: bad class name ") + cls.name);
        WriteWord(kNewClassTag);
        WriteWord(cls.schema);
        WriteWord(static_cast<std::uint16_t>(len));
        WriteBytes(cls.name, len);
        m_stored.emplace(&cls, NextIndex());
    } else {
        WriteTag(it->second, true);
    }
    // The index is taken before Store runs, so nested objects get higher ones, as the reader
    // expects. It also makes an object that reaches itself again through its members fail the
    // repeat check instead of recursing without end.
    m_stored.emplace(object, NextIndex());
    object->Store(*this);
}

void PfArchiveWriter::SaveToFile(const std::string& path) const
{
    PfSaveFileAtomically(path, m_data);
}

// ---------------------------------------------------------------- reader

void PfArchiveReader::Need(std::uint64_t size, const char* what) const
{
    // Comparing with what is left, rather than adding size to m_pos, keeps a huge size from
    // wrapping around and passing.
    if (size > GetRemaining())
        throw PfArchiveError(PfArchiveCause::EndOfFile,
                             "archive: data ended reading " + std::string(what) + " at byte " +
                                 std::to_string(m_pos) + " (" + std::to_string(size) + " bytes needed, " +
                                 std::to_string(GetRemaining()) + " left)");
}

void PfArchiveReader::Seek(std::size_t position)
{
    // A position equal to the length is valid and leaves the reader at the end. Only the cursor
    // moves: m_loaded keeps its entries, so reading an object record a second time adds its
    // indexes again.
    if (position > m_data.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile,
                             "archive: position " + std::to_string(position) + " is past the end");
    m_pos = position;
}

void PfArchiveReader::Skip(std::size_t size)
{
    Need(size, "a skipped block");
    m_pos += size;
}

std::size_t PfArchiveReader::Read(void* buffer, std::size_t size)
{
    std::size_t n = std::min(size, GetRemaining());
    // With nothing to copy, either pointer may be null, which memcpy does not allow even for zero
    // bytes.
    if (n > 0)
        std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return n;
}

void PfArchiveReader::ReadBytes(void* buffer, std::size_t size)
{
    // Read alone would hand over a short block and advance; checking first leaves the cursor and
    // the buffer untouched on failure.
    Need(size, "a block");
    Read(buffer, size);
}

std::vector<std::uint8_t> PfArchiveReader::ReadBlock(std::size_t size)
{
    // Checked before the vector is built, so a damaged size cannot cause a large allocation.
    Need(size, "a block");
    std::vector<std::uint8_t> out(m_data.begin() + static_cast<std::ptrdiff_t>(m_pos),
                                  m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + size));
    m_pos += size;
    return out;
}

namespace {

template <class T> T CheckFinite(T v, std::size_t at, const char* what)
{
    if (!std::isfinite(v))
        throw PfArchiveError(PfArchiveCause::BadValue, std::string("archive: ") + what + " at byte " +
                                                           std::to_string(at) + " is not a finite number");
    return v;
}

} // namespace

float PfArchiveReader::ReadFiniteFloat()
{
    // Taken before the read, so that the error names where the value starts and not where it ends.
    std::size_t at = m_pos;
    return CheckFinite(ReadFloat(), at, "float");
}

double PfArchiveReader::ReadFiniteDouble()
{
    std::size_t at = m_pos;
    return CheckFinite(ReadDouble(), at, "double");
}

// Accepts a wider form even for a value that would have fitted a narrower one.
std::uint64_t PfArchiveReader::ReadCount()
{
    std::uint16_t w = ReadWord();
    if (w != 0xFFFF)
        return w;
    std::uint32_t d = ReadDWord();
    if (d != 0xFFFFFFFFu)
        return d;
    return ReadULongLong();
}

std::size_t PfArchiveReader::ReadCount(std::size_t minBytesPerItem)
{
    std::size_t at = m_pos;
    std::uint64_t count = ReadCount();
    // A minimum of 0 is raised to 1 to avoid dividing by zero. Dividing the remaining bytes,
    // instead of multiplying the count, cannot overflow: with 100 bytes left and 8 per item, 12
    // items pass and 13 throw.
    std::uint64_t per = std::max<std::size_t>(minBytesPerItem, 1);
    if (count > GetRemaining() / per)
        throw PfArchiveError(PfArchiveCause::EndOfFile,
                             "archive: count " + std::to_string(count) + " at byte " + std::to_string(at) +
                                 " is more than the remaining " + std::to_string(GetRemaining()) +
                                 " bytes can hold");
    return static_cast<std::size_t>(count);
}

std::uint64_t PfArchiveReader::ReadStringLength(bool& utf16)
{
    utf16 = false;
    std::uint8_t b = ReadByte();
    if (b < 0xFF)
        return b;
    std::uint16_t w = ReadWord();
    if (w == 0xFFFE) {
        // UTF-16 marker: the length follows in the same scheme, counted in units.
        utf16 = true;
        b = ReadByte();
        if (b < 0xFF)
            return b;
        w = ReadWord();
    }
    // After the UTF-16 marker a second 0xFFFE is an ordinary length of 65534, since the marker is
    // looked for once.
    if (w < 0xFFFF)
        return w;
    std::uint32_t d = ReadDWord();
    if (d < 0xFFFFFFFFu)
        return d;
    return ReadULongLong();
}

std::string PfArchiveReader::ReadString()
{
    std::size_t at = m_pos;
    bool utf16 = false;
    std::uint64_t length = ReadStringLength(utf16);
    const std::uint64_t unit = utf16 ? 2 : 1;
    // Division again avoids overflow: doubling a 64-bit unit count could wrap to a small number.
    // With 7 bytes left, at most 3 UTF-16 units are accepted.
    if (length > GetRemaining() / unit)
        throw PfArchiveError(PfArchiveCause::EndOfFile,
                             "archive: string at byte " + std::to_string(at) + " declares " +
                                 std::to_string(length) + (utf16 ? " UTF-16 units" : " bytes") + " but " +
                                 std::to_string(GetRemaining()) + " bytes are left");
    std::size_t bytes = static_cast<std::size_t>(length * unit);
    std::span<const std::uint8_t> raw = m_data.subspan(m_pos, bytes);
    m_pos += bytes;
    if (utf16)
        return PfTextCodec::Utf16LEToUtf8(raw);
    return PfTextCodec::Windows1252ToUtf8(
        std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

// Adding the same record twice has no effect. The pointer is kept, so the record must outlive the
// reader.
void PfArchiveReader::AddClass(const PfSerialClass& cls)
{
    for (const PfSerialClass* known : m_classes)
        if (known == &cls)
            return;
    m_classes.push_back(&cls);
}

std::unique_ptr<PfSerializable> PfArchiveReader::ReadObject()
{
    // Load may call ReadObject again, so m_depth counts the objects currently open. The destructor
    // lowers it on every way out, including a throw; 64 levels pass and the 65th is refused.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_depth);
    if (m_depth > kMaxObjectDepth)
        throw PfArchiveError(PfArchiveCause::BadValue, "archive: objects nested too deeply");

    std::size_t at = m_pos;
    std::uint16_t tag = ReadWord();
    const PfSerialClass* cls = nullptr;
    std::uint16_t schema = 0;
    if (tag == kNewClassTag) {
        schema = ReadWord();
        std::uint16_t len = ReadWord();
        if (len == 0 || len > kMaxClassName)
            throw PfArchiveError(PfArchiveCause::BadClass,
                                 "archive: class record at byte " + std::to_string(at) + " has a name of " +
                                     std::to_string(len) + " characters");
        Need(len, "a class name");
        std::string name(reinterpret_cast<const char*>(m_data.data() + m_pos), len);
        m_pos += len;
        // The search runs through the whole list, so of two registered classes with the same name
        // the one added last is used.
        for (const PfSerialClass* known : m_classes)
            if (name == known->name)
                cls = known;
        if (!cls)
            throw PfArchiveError(PfArchiveCause::BadClass, "archive: unknown class \"" +
                                                               PfTextCodec::Windows1252ToUtf8(name) + "\"");
        if (!cls->versionable && schema != cls->schema)
            throw PfArchiveError(PfArchiveCause::BadSchema,
                                 "archive: class " + name + " stored with schema " + std::to_string(schema) +
                                     ", this program reads schema " + std::to_string(cls->schema));
        if (m_loaded.size() > kMaxMapCount)
            throw PfArchiveError(PfArchiveCause::BadIndex, "archive: too many objects");
        // The class takes its index before its object does, in the writer's order. After the first
        // object the table holds null, class, object.
        m_loaded.push_back({cls, schema});
    } else {
        std::uint32_t obTag;
        if (tag == kBigObjectTag)
            obTag = ReadDWord();
        else
            obTag = (tag & kClassTag) ? (kBigClassTag | (tag & ~kClassTag)) : tag;
        if (obTag & kBigClassTag) {
            std::uint32_t index = obTag & ~kBigClassTag;
            // An entry with a null class belongs to an object, so a class reference pointing at it
            // is refused as well.
            if (index == 0 || index >= m_loaded.size() || !m_loaded[index].cls)
                throw PfArchiveError(PfArchiveCause::BadIndex,
                                     "archive: class reference " + std::to_string(index) + " at byte " +
                                         std::to_string(at) + " names no class read before");
            cls = m_loaded[index].cls;
            schema = m_loaded[index].schema;
        } else if (obTag == 0) {
            // A null reference takes no index, just as the writer assigns none for it.
            return nullptr;
        } else {
            throw PfArchiveError(PfArchiveCause::BadIndex,
                                 "archive: object reference " + std::to_string(obTag) + " at byte " +
                                     std::to_string(at) +
                                     (obTag < m_loaded.size() ? " repeats an object read before"
                                                              : " names no object read before"));
        }
    }
    if (m_loaded.size() > kMaxMapCount)
        throw PfArchiveError(PfArchiveCause::BadIndex, "archive: too many objects");
    // The object's slot is reserved before Load so that nested records land on the indexes the
    // writer gave them. Adding it afterwards would shift later class references.
    m_loaded.push_back({nullptr, 0});
    std::unique_ptr<PfSerializable> object = cls->create();
    if (!object)
        throw PfArchiveError(PfArchiveCause::BadClass, std::string("archive: class ") + cls->name +
                                                           " cannot be created");
    // Loading a nested object replaces m_objectSchema, so the outer value is put back afterwards.
    // An object stored with schema 3 still sees 3 after reading a member stored with schema 1.
    std::uint16_t outerSchema = m_objectSchema;
    m_objectSchema = schema;
    object->Load(*this);
    m_objectSchema = outerSchema;
    return object;
}

std::vector<std::uint8_t> PfArchiveReader::ReadFile(const std::string& path, std::uint64_t maxBytes)
{
    // A FIFO or device under a project's name would block the open or the
    // read for as long as nothing writes to it.
    int fd = PfOpenRegularFile(path, O_RDONLY);
    if (fd < 0 && errno == EINVAL)
        throw PfArchiveError(PfArchiveCause::FileError, "\"" + path + "\" is not a file");
    if (fd < 0)
        ThrowFile("cannot open", path, errno);
    // Closes the descriptor on return and on each throw below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        ThrowFile("cannot read", path, errno);
    if (!S_ISREG(st.st_mode))
        throw PfArchiveError(PfArchiveCause::FileError, "\"" + path + "\" is not a file");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        throw PfArchiveError(PfArchiveCause::FileError, "\"" + path + "\" is too large");
    // The stated size is just a first guess for the buffer; the loop ends when read reports the
    // end of the file. A 100-byte file fills the buffer, which grows to 65636 bytes, and the next
    // read returns 0.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            // The file may have grown since fstat (or, like /proc files, state
            // no size); read on, within the limit.
            if (data.size() >= maxBytes) {
                // At the limit there is no room left, and a read of zero bytes would look like the
                // end of the file. Trying for one extra byte tells a file of exactly maxBytes from
                // a larger one.
                std::uint8_t more = 0;
                ssize_t n = 0;
                do
                    n = ::read(fd, &more, 1);
                while (n < 0 && errno == EINTR);
                if (n < 0)
                    ThrowFile("cannot read", path, errno);
                if (n > 0)
                    throw PfArchiveError(PfArchiveCause::FileError, "\"" + path + "\" is too large");
                break;
            }
            data.resize(std::min<std::uint64_t>(maxBytes, data.size() + 65536));
        }
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR)
                continue;
            ThrowFile("cannot read", path, errno);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Cuts off the unused part of the last growth, or the shortfall if the file shrank.
    data.resize(got);
    return data;
}

// ---------------------------------------------------------------- saving

void PfSaveFileAtomically(const std::string& path, std::span<const std::uint8_t> data)
{
    // Catches an empty path and one ending in a slash, such as "dir/", which name no file to
    // replace.
    if (std::filesystem::path(path).filename().empty())
        throw PfArchiveError(PfArchiveCause::FileError, "cannot save \"" + path + "\": no file name");
    PfAtomicFile file(path);
    // Commit runs only if the whole write succeeded, so incomplete data does not take the old
    // file's place.
    if (!file.Write(data) || !file.Commit())
        ThrowFile("cannot save", path, file.Error());
}
