#pragma once
// The writing half of the native stream. HvSave buffers bytes (kBufferSize)
// in front of its file and writes every primitive value in its fixed file
// form:
//
//   byte, char 1 | short, ushort 2 | int, uint, long, ulong 4 (always 32-bit)
//   double, angle 8 | tagPOINT, tagSIZE 8 (two i32) | tagRECT 16 (four i32)
//   2D point, vector, scale, size 16 | 3D point, vector, scale 24
//   2D box 32 | vertex 32 (three doubles, u32 flags, 4 zero bytes)
//   3D box 48 | extent 56 (min, max, u32 flags, 4 zero bytes)
//   2D matrix 72, 3D matrix 128 (rows one after the other)
//   instance 48 (2D: x, y, three scales, rotation) or 80 (3D: x, y, z,
//   three scales, rotation, normal)
//   string: a length prefix, then the characters without a terminator
//
// Strings are UTF-8 in memory. A text that Windows-1252 can hold is written
// single-byte; any other is written in the UTF-16 form (0xFF 0xFFFE, then the
// length in UTF-16 units, then two bytes per unit). The length prefix is one
// byte below 255, else 0xFF and 16 bits below 0xFFFE, else 0xFF 0xFFFF and 32
// bits.
//
// The operations on geometry values are implemented by the drawing core's
// writer (KtSaveContext), which knows the geometry classes; the rest are
// implemented here. All are virtual so that a writer may change any one.
//
// Failures of the file arrive as PfFileException; the stream neither catches
// nor translates them.
#include "base/hv/HvArchive.h"
#include "platform/PfFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class AcGeMatrix2d;
class AcGeMatrix3d;
class AcGePoint2d;
class AcGePoint3d;
class AcGeScale2d;
class AcGeScale3d;
class AcGeVector2d;
class AcGeVector3d;
class KtGeAngle;
class KtGeBox2d;
class KtGeBox3d;
class KtGeExtent;
class KtGeInstance;
class KtGeSize2d;
class KtGeVertex;
struct tagPOINT;
struct tagRECT;
struct tagSIZE;

class HvSave : public HvArchive {
public:
    // A writer over file (borrowed; may be null for a writer that only
    // carries settings, whose writes then throw).
    explicit HvSave(PfFile* file, std::uint32_t saveFlags = 0);
    // A second writer over file with the other's settings (entity flags,
    // version, font lookup) and its save flags or'ed with saveFlags. Record
    // writers measure a record this way before writing its length.
    HvSave(const HvSave& other, PfFile* file, std::uint32_t saveFlags);
    // Copying takes the settings (save flags, entity flags, version, font
    // lookup) and never the file: a copy has none, an assigned writer keeps
    // its own.
    HvSave(const HvSave& other);
    HvSave& operator=(const HvSave& other);
    // Writes what is still buffered; a failure there is lost, so callers that
    // must know call Flush first.
    ~HvSave() override;

    // The 30 operations, in slot order.
    virtual void WriteBytes(const void* data, std::size_t size);
    // The fixed-width writes are defined here, so that a writer that does not
    // override them (KtSaveContext) puts a value in the buffer without a call.
    virtual void WriteByte(std::uint8_t value) { Put(&value, 1); }
    virtual void WriteChar(char value) { Put(&value, 1); }
    virtual void WriteShort(std::int16_t value) { Put(&value, 2); }
    virtual void WriteUShort(std::uint16_t value) { Put(&value, 2); }
    virtual void WriteInt(std::int32_t value) { Put(&value, 4); }
    virtual void WriteUInt(std::uint32_t value) { Put(&value, 4); }
    virtual void WriteLong(std::int32_t value) { Put(&value, 4); }
    virtual void WriteULong(std::uint32_t value) { Put(&value, 4); }
    virtual void WriteDouble(double value) { Put(&value, 8); }
    virtual void WritePoint(const tagPOINT& value);
    virtual void WriteSize(const tagSIZE& value);
    virtual void WritePoint2d(const AcGePoint2d& value) = 0;
    virtual void WritePoint3d(const AcGePoint3d& value) = 0;
    virtual void WriteVector2d(const AcGeVector2d& value) = 0;
    virtual void WriteVector3d(const AcGeVector3d& value) = 0;
    virtual void WriteScale2d(const AcGeScale2d& value) = 0;
    virtual void WriteScale3d(const AcGeScale3d& value) = 0;
    virtual void WriteSize2d(const KtGeSize2d& value) = 0;
    virtual void WriteBox2d(const KtGeBox2d& value) = 0;
    virtual void WriteBox3d(const KtGeBox3d& value) = 0;
    virtual void WriteMatrix2d(const AcGeMatrix2d& value) = 0;
    virtual void WriteMatrix3d(const AcGeMatrix3d& value) = 0;
    virtual void WriteExtent(const KtGeExtent& value) = 0;
    virtual void WriteRect(const tagRECT& value);
    virtual void WriteAngle(const KtGeAngle& value) = 0;
    virtual void WriteString(const std::string& text);
    virtual void WriteString(const char* text); // null writes the empty text
    // A text in a code page the record knows (the code page of a font):
    // the single-byte form with these bytes as they stand. And the UTF-16
    // form of a UTF-8 text, for a text that code page cannot hold.
    void WriteStringBytes(std::string_view bytes);
    void WriteStringWide(std::string_view utf8);
    virtual void WriteInstance(const KtGeInstance& value) = 0;
    virtual void WriteVertex(const KtGeVertex& value) = 0;

    // Writes the buffered bytes to the file.
    void Flush();
    // Flushes and answers the file, for a caller that writes to it directly
    // at the current position.
    PfFile* GetFile();
    // Flushes, then moves the file's position; answers the new position.
    // Seek(0, PfSeekFrom::Current) is the writer's position.
    std::uint64_t Seek(std::int64_t offset, PfSeekFrom from);
    // The bytes written so far plus where the file stood: the position the
    // next byte goes to, without flushing. Where the buffer starts in the file
    // is asked of the file once after each flush, not at every call.
    std::uint64_t GetPosition() const
    {
        if (m_bufStartKnown)
            return m_bufStart + m_bufPos;
        return GetPositionSlow();
    }

    std::uint32_t GetSaveFlags() const { return m_saveFlags; }
    void SetSaveFlags(std::uint32_t flags) { m_saveFlags = flags; }
    std::uint32_t GetEntityFlags() const { return m_entityFlags; }
    void SetEntityFlags(std::uint32_t flags) { m_entityFlags = flags; }
    std::int32_t GetVersion() const { return m_version; }
    void SetVersion(std::int32_t version) { m_version = version; }
    bool Is3d() const { return (m_entityFlags & kEntityFlag3d) != 0; }

    // The file under the writer; null for a copy.
    PfFile* GetArchiveFile() const { return m_file; }

protected:
    // Writes the length prefix of a text of length units; utf16 puts the
    // UTF-16 mark first.
    void WriteStringLength(std::uint64_t length, bool utf16);
    // What WriteBytes does, with the common case (the value fits the buffer)
    // inline; the fixed-width writes go through it.
    void Put(const void* data, std::size_t size)
    {
        if (kBufferSize - m_bufPos > size) {
            std::memcpy(m_buffer + m_bufPos, data, size);
            m_bufPos += size;
            return;
        }
        PutSlow(data, size);
    }
    // What WriteString does for a text below 255 bytes without a byte above
    // 0x7F that fits the buffer with its one-byte length: puts both there and
    // answers true. Any other text is left to WriteString.
    bool PutShortAscii(const char* text, std::size_t size)
    {
        if (size >= 0xFF || kBufferSize - m_bufPos <= size + 1)
            return false;
        // Copied while tested: a text this short costs less that way than a
        // call to memcpy. A refused text leaves its bytes past the buffered
        // end, where they count for nothing.
        std::uint8_t* out = m_buffer + m_bufPos + 1;
        unsigned char high = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            high |= c;
            out[i] = c;
        }
        if (high & 0x80)
            return false;
        m_buffer[m_bufPos] = static_cast<std::uint8_t>(size);
        m_bufPos += size + 1;
        return true;
    }
    // Puts size bytes at file position at over bytes already written, when
    // they are all still in the buffer; answers false, changing nothing,
    // when they are not (or the writer has no file).
    bool PatchBuffered(std::uint64_t at, const void* data, std::size_t size)
    {
        if (!m_file)
            return false;
        const std::uint64_t bufferStart = GetPosition() - m_bufPos;
        if (at < bufferStart || at + size > bufferStart + m_bufPos)
            return false;
        std::memcpy(m_buffer + (at - bufferStart), data, size);
        return true;
    }

private:
    void PutSlow(const void* data, std::size_t size);
    std::uint64_t GetPositionSlow() const;
    void CopySettings(const HvSave& other);

    std::uint32_t m_saveFlags = 0;
    std::uint32_t m_entityFlags = 0;
    std::int32_t m_version = kCurrentVersion;
    // Where the buffer's first byte goes in the file, once known; a flush, a
    // seek or a direct write to the file forgets it.
    mutable std::uint64_t m_bufStart = 0;
    mutable bool m_bufStartKnown = false;
};
