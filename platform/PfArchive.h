#pragma once
// Archive writer and reader with the byte layout of the Windows framework's
// object archives, which the suite's native files, project files and
// clipboard formats are made of. Everything is little-endian and written as
// the value's exact width, with no framing: reader and writer agree on the
// sequence.
//
// Layouts kept byte for byte:
// - counts: a 16-bit count below 0xFFFF; else 0xFFFF and a 32-bit count below
//   0xFFFFFFFF; else 0xFFFFFFFF and a 64-bit count;
// - strings: a length prefix (one byte below 0xFF; else 0xFF and a 16-bit
//   length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length below
//   0xFFFFFFFF; else 0xFFFFFFFF and a 64-bit length), then the characters
//   without terminator. Single-byte text is Windows-1252; UTF-16 text is
//   marked by 0xFF 0xFFFE before the length, which then counts UTF-16 units;
// - objects: a null reference 0x0000; a new class 0xFFFF, schema (16 bits),
//   name length (16 bits), name, then the object's record; a class met before
//   0x8000 | index; indexes of 0x7FFF and above as 0x7FFF and a 32-bit tag.
//   Classes and objects share one index sequence that starts at 1.
//
// Text is UTF-8 in memory. The writer's encoding is chosen explicitly when it
// is made; the reader accepts both forms and always gives UTF-8.
//
// Failures: every read is checked against the bytes that remain, and any
// failure (data ended, unknown class, bad schema, bad value, file error)
// throws PfArchiveError, which format readers catch at their boundary.
#include "platform/PfArray.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

enum class PfArchiveCause {
    EndOfFile,  // the data ended inside a value
    BadIndex,   // an object or class reference that names nothing read before
    BadClass,   // a class the reader does not know, or not the one expected
    BadSchema,  // a stored schema this class cannot read
    BadValue,   // a value out of range (count, length, non-finite number)
    FileError,  // the file could not be read or written
    Generic,
};

class PfArchiveError : public std::runtime_error {
public:
    PfArchiveError(PfArchiveCause cause, const std::string& what)
        : std::runtime_error(what), m_cause(cause) {}
    PfArchiveCause GetCause() const { return m_cause; }

private:
    PfArchiveCause m_cause;
};

// How the writer puts strings on disk.
enum class PfTextEncoding { Windows1252, Utf16 };

class PfArchiveWriter;
class PfArchiveReader;
class PfSerializable;

// The class record of an archived object. One static instance per class;
// the writer and reader identify a class by the address of its record.
// A versionable class reads any stored schema (the object asks the reader
// for it); any other class reads only its own.
struct PfSerialClass {
    const char* name;
    std::uint16_t schema;
    bool versionable;
    std::unique_ptr<PfSerializable> (*create)();
};

// An object that the archive writes with its class record.
class PfSerializable {
public:
    virtual ~PfSerializable() = default;
    virtual const PfSerialClass& GetSerialClass() const = 0;
    virtual void Store(PfArchiveWriter& ar) const = 0;
    virtual void Load(PfArchiveReader& ar) = 0;
};

class PfArchiveWriter {
public:
    explicit PfArchiveWriter(PfTextEncoding encoding) : m_encoding(encoding) {}
    virtual ~PfArchiveWriter() = default;
    PfArchiveWriter(const PfArchiveWriter&) = delete;
    PfArchiveWriter& operator=(const PfArchiveWriter&) = delete;

    PfTextEncoding GetEncoding() const { return m_encoding; }
    std::size_t GetPosition() const { return m_data.size(); }
    const std::vector<std::uint8_t>& GetBuffer() const { return m_data; }
    std::vector<std::uint8_t> TakeBuffer() { return std::move(m_data); }

    void WriteBytes(const void* data, std::size_t size);
    void WriteBytes(std::span<const std::uint8_t> data) { WriteBytes(data.data(), data.size()); }
    void WriteByte(std::uint8_t v) { m_data.push_back(v); }
    void WriteChar(char v) { WriteByte(static_cast<std::uint8_t>(v)); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); } // one byte, as the framework stores bool
    void WriteWord(std::uint16_t v) { WriteLE(v); }
    void WriteShort(std::int16_t v) { WriteLE(v); }
    void WriteLong(std::int32_t v) { WriteLE(v); }
    void WriteDWord(std::uint32_t v) { WriteLE(v); }
    void WriteLongLong(std::int64_t v) { WriteLE(v); }
    void WriteULongLong(std::uint64_t v) { WriteLE(v); }
    void WriteFloat(float v) { WriteLE(v); }
    void WriteDouble(double v) { WriteLE(v); }

    void WriteCount(std::uint64_t count);
    // UTF-8 text in the writer's encoding (or the one given). Characters that
    // Windows-1252 cannot hold are written as '?'.
    void WriteString(std::string_view utf8) { WriteString(utf8, m_encoding); }
    void WriteString(std::string_view utf8, PfTextEncoding encoding);

    // Writes a null reference, or the object's class record (first use) or
    // class reference, then the object's own record. Each object is written
    // once: writing the same object again throws.
    void WriteObject(const PfSerializable* object);

    // Writes the buffer to path atomically (see PfSaveFileAtomically).
    void SaveToFile(const std::string& path) const;

private:
    template <class T> void WriteLE(T v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T)); // the platform is little-endian
        m_data.insert(m_data.end(), b, b + sizeof(T));
    }
    std::uint32_t NextIndex();
    void WriteTag(std::uint32_t index, bool isClass);

    PfTextEncoding m_encoding;
    std::vector<std::uint8_t> m_data;
    std::unordered_map<const void*, std::uint32_t> m_stored; // class records and objects
    std::uint32_t m_mapCount = 1;
};

class PfArchiveReader {
public:
    // Reads a span the caller keeps alive for the reader's lifetime.
    explicit PfArchiveReader(std::span<const std::uint8_t> data) : m_data(data) {}
    // Reads bytes the reader owns (for example PfArchiveReader::ReadFile).
    explicit PfArchiveReader(std::vector<std::uint8_t>&& owned)
        : m_owned(std::move(owned)), m_data(m_owned) {}
    virtual ~PfArchiveReader() = default;
    PfArchiveReader(const PfArchiveReader&) = delete;
    PfArchiveReader& operator=(const PfArchiveReader&) = delete;

    // A whole file's bytes; throws PfArchiveError (FileError) when it cannot be
    // read or is larger than maxBytes.
    static std::vector<std::uint8_t> ReadFile(const std::string& path,
                                              std::uint64_t maxBytes = std::uint64_t(1) << 31);

    std::size_t GetPosition() const { return m_pos; }
    std::size_t GetLength() const { return m_data.size(); }
    std::size_t GetRemaining() const { return m_data.size() - m_pos; }
    bool IsAtEnd() const { return m_pos == m_data.size(); }
    // Moves to an absolute position; past the end throws.
    void Seek(std::size_t position);
    void Skip(std::size_t size);
    // The bytes not read yet, for a decoder that reads a nested block in place;
    // it then calls Skip with what it used.
    std::span<const std::uint8_t> PeekRemaining() const { return m_data.subspan(m_pos); }

    // Copies up to size bytes and returns how many there were; never throws.
    std::size_t Read(void* buffer, std::size_t size);
    // Reads exactly size bytes or throws (EndOfFile) without reading any.
    void ReadBytes(void* buffer, std::size_t size);
    std::vector<std::uint8_t> ReadBlock(std::size_t size);

    std::uint8_t ReadByte() { return ReadLE<std::uint8_t>("byte"); }
    char ReadChar() { return static_cast<char>(ReadByte()); }
    bool ReadBool() { return ReadByte() != 0; }
    std::uint16_t ReadWord() { return ReadLE<std::uint16_t>("16-bit word"); }
    std::int16_t ReadShort() { return ReadLE<std::int16_t>("16-bit integer"); }
    std::int32_t ReadLong() { return ReadLE<std::int32_t>("32-bit integer"); }
    std::uint32_t ReadDWord() { return ReadLE<std::uint32_t>("32-bit word"); }
    std::int64_t ReadLongLong() { return ReadLE<std::int64_t>("64-bit integer"); }
    std::uint64_t ReadULongLong() { return ReadLE<std::uint64_t>("64-bit word"); }
    float ReadFloat() { return ReadLE<float>("float"); }
    double ReadDouble() { return ReadLE<double>("double"); }
    // As ReadFloat and ReadDouble, but a NaN or infinity throws (BadValue).
    float ReadFiniteFloat();
    double ReadFiniteDouble();

    std::uint64_t ReadCount();
    // A count of items that occupy at least minBytesPerItem bytes each; a
    // count the remaining bytes cannot hold throws (EndOfFile) before anything
    // is allocated for it.
    std::size_t ReadCount(std::size_t minBytesPerItem);
    // Either string form, as UTF-8.
    std::string ReadString();

    // Classes this reader may create from the file; a class record naming any
    // other class throws (BadClass).
    void AddClass(const PfSerialClass& cls);
    // Reads an object written by WriteObject: null for a null reference, else a
    // new object of a known class. A reference back to an object read earlier
    // throws (BadIndex): each object of these archives is stored once.
    std::unique_ptr<PfSerializable> ReadObject();
    template <class T> std::unique_ptr<T> ReadObject()
    {
        std::unique_ptr<PfSerializable> object = ReadObject();
        if (!object)
            return nullptr;
        T* typed = dynamic_cast<T*>(object.get());
        if (!typed)
            throw PfArchiveError(PfArchiveCause::BadClass,
                                 std::string("archive: object of class ") + object->GetSerialClass().name +
                                     " where another class was expected");
        object.release();
        return std::unique_ptr<T>(typed);
    }
    // The schema stored with the object being loaded (for versionable classes).
    std::uint16_t GetObjectSchema() const { return m_objectSchema; }

private:
    template <class T> T ReadLE(const char* what)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Need(sizeof(T), what);
        T v;
        std::memcpy(&v, m_data.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }
    void Need(std::uint64_t size, const char* what) const;
    std::uint64_t ReadStringLength(bool& utf16);

    std::vector<std::uint8_t> m_owned;
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    std::vector<const PfSerialClass*> m_classes;
    // One entry per index read: the class and its stored schema for a class
    // record, a null class for an object. Index 0 is the null reference.
    struct Loaded {
        const PfSerialClass* cls;
        std::uint16_t schema;
    };
    std::vector<Loaded> m_loaded{{nullptr, 0}};
    std::uint16_t m_objectSchema = 0;
    int m_depth = 0;
};

// Writes bytes to path through PfAtomicFile, so that the old file stays whole
// until the new one is complete. A failure throws PfArchiveError (FileError),
// leaves the old file as it was and removes the temporary file.
void PfSaveFileAtomically(const std::string& path, std::span<const std::uint8_t> data);

// Arrays in the framework's array layout: the count, then the elements; plain
// elements as their raw little-endian bytes (bool one byte), text elements as
// archive strings. Loading replaces the array's content; a failed load leaves
// it as it was.
namespace pf_detail {
// long and wchar_t are wider here than in the files (4 and 2 bytes there).
template <class T>
inline constexpr bool kPortableElement =
    !std::is_same_v<T, long> && !std::is_same_v<T, unsigned long> && !std::is_same_v<T, wchar_t>;
} // namespace pf_detail

template <class T>
void PfStoreArray(PfArchiveWriter& ar, const PfArray<T>& array)
{
    static_assert(pf_detail::kPortableElement<T>, "use a fixed-width element type");
    ar.WriteCount(static_cast<std::uint64_t>(array.GetSize()));
    if constexpr (std::is_same_v<T, std::string>) {
        for (const std::string& s : array)
            ar.WriteString(s);
    } else {
        static_assert(std::is_trivially_copyable_v<T>, "elements are stored as raw bytes");
        if (array.GetSize() > 0)
            ar.WriteBytes(array.GetData(), sizeof(T) * static_cast<std::size_t>(array.GetSize()));
    }
}

template <class T>
void PfLoadArray(PfArchiveReader& ar, PfArray<T>& array)
{
    static_assert(pf_detail::kPortableElement<T>, "use a fixed-width element type");
    constexpr std::size_t minBytes = std::is_same_v<T, std::string> ? 1 : sizeof(T);
    std::size_t count = ar.ReadCount(minBytes);
    if (count > static_cast<std::size_t>(INT32_MAX))
        throw PfArchiveError(PfArchiveCause::BadValue, "archive: array count too large");
    PfArray<T> loaded;
    loaded.SetSize(static_cast<int>(count));
    for (int i = 0; i < loaded.GetSize(); ++i) {
        if constexpr (std::is_same_v<T, std::string>) {
            loaded[i] = ar.ReadString();
        } else if constexpr (std::is_same_v<T, bool>) {
            loaded[i] = ar.ReadByte() != 0; // any other byte than 0 reads as true
        } else if constexpr (std::is_same_v<T, double>) {
            loaded[i] = ar.ReadFiniteDouble();
        } else if constexpr (std::is_same_v<T, float>) {
            loaded[i] = ar.ReadFiniteFloat();
        } else {
            static_assert(std::is_trivially_copyable_v<T>, "elements are read as raw bytes");
            ar.ReadBytes(&loaded[i], sizeof(T));
        }
    }
    array = std::move(loaded);
}
