#pragma once
// The reading half of the native stream: the mirror of HvSave, slot by slot
// and byte for byte (layouts in base/hv/HvSave.h).
//
// - ReadBytes answers the bytes it could get (short at the end of the data)
//   and never throws for the end; the undo journal stops on that.
// - Every typed read needs all its bytes: a short read throws PfArchiveError
//   with cause EndOfFile and leaves the target as it was, so a truncated file
//   never reads stale numbers.
// - A string's declared length is checked against the bytes left before any
//   memory is taken for it. Single-byte text is Windows-1252, the UTF-16 form
//   is accepted too; both give UTF-8.
// - Failures of the file arrive as PfFileException.
//
// The reader keeps a position counter for progress and for checks against
// the bytes left: taken from the file at construction, advanced by every
// ReadBytes.
#include "base/hv/HvArchive.h"
#include "platform/PfArchive.h" // PfArchiveError, what typed reads throw
#include "platform/PfFile.h"

#include <cstdint>
#include <cstring>
#include <string>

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

class HvLoad : public HvArchive {
public:
    // A reader over file (borrowed), from the file's current position.
    explicit HvLoad(PfFile* file, std::uint32_t loadFlags = 0);
    ~HvLoad() override;

    // The 30 operations, in slot order.
    virtual std::size_t ReadBytes(void* data, std::size_t size);
    // The fixed-width reads are defined here, so that a reader that does not
    // override them (KtLoad) takes a value from the buffer without a call.
    virtual void ReadByte(std::uint8_t& value) { ReadExact(&value, 1, "byte"); }
    virtual void ReadChar(char& value) { ReadExact(&value, 1, "character"); }
    virtual void ReadShort(std::int16_t& value) { ReadExact(&value, 2, "16-bit integer"); }
    virtual void ReadUShort(std::uint16_t& value) { ReadExact(&value, 2, "16-bit integer"); }
    virtual void ReadInt(std::int32_t& value) { ReadExact(&value, 4, "32-bit integer"); }
    virtual void ReadUInt(std::uint32_t& value) { ReadExact(&value, 4, "32-bit integer"); }
    virtual void ReadLong(std::int32_t& value) { ReadExact(&value, 4, "32-bit integer"); }
    virtual void ReadULong(std::uint32_t& value) { ReadExact(&value, 4, "32-bit integer"); }
    virtual void ReadDouble(double& value) { ReadExact(&value, 8, "double"); }
    virtual void ReadPoint(tagPOINT& value);
    virtual void ReadSize(tagSIZE& value);
    virtual void ReadPoint2d(AcGePoint2d& value) = 0;
    virtual void ReadPoint3d(AcGePoint3d& value) = 0;
    virtual void ReadVector2d(AcGeVector2d& value) = 0;
    virtual void ReadVector3d(AcGeVector3d& value) = 0;
    virtual void ReadScale2d(AcGeScale2d& value) = 0;
    virtual void ReadScale3d(AcGeScale3d& value) = 0;
    virtual void ReadSize2d(KtGeSize2d& value) = 0;
    virtual void ReadBox2d(KtGeBox2d& value) = 0;
    virtual void ReadBox3d(KtGeBox3d& value) = 0;
    virtual void ReadMatrix2d(AcGeMatrix2d& value) = 0;
    virtual void ReadMatrix3d(AcGeMatrix3d& value) = 0;
    virtual void ReadExtent(KtGeExtent& value) = 0;
    virtual void ReadRect(tagRECT& value);
    virtual void ReadAngle(KtGeAngle& value) = 0;
    virtual void ReadString(std::string& text);
    // At most size - 1 bytes of the text and a terminator, cut at a character
    // boundary; the whole string is consumed from the stream either way.
    virtual void ReadString(char* buffer, std::size_t size);
    // A text whose single-byte form is in a code page the record knows
    // (the code page of a font): the single-byte form comes as its bytes,
    // unconverted, with wide false; the UTF-16 form as UTF-8 with wide true.
    void ReadStringBytes(std::string& bytes, bool& wide);
    virtual void ReadInstance(KtGeInstance& value) = 0;
    virtual void ReadVertex(KtGeVertex& value) = 0;

    // Reads exactly size bytes into data or throws PfArchiveError (EndOfFile)
    // with data unchanged; what names the value for the message.
    void ReadExact(void* data, std::size_t size, const char* what)
    {
        if (m_bufLen - m_bufPos >= size) {
            // The common case: the value lies whole in the buffer.
            std::memcpy(data, m_buffer + m_bufPos, size);
            m_bufPos += size;
            m_position += size;
            return;
        }
        ReadExactSlow(data, size, what);
    }
    // Convenience forms of the typed reads.
    std::uint8_t ReadByte()
    {
        std::uint8_t v;
        ReadByte(v);
        return v;
    }
    std::int16_t ReadShort()
    {
        std::int16_t v;
        ReadShort(v);
        return v;
    }
    std::uint16_t ReadUShort()
    {
        std::uint16_t v;
        ReadUShort(v);
        return v;
    }
    std::int32_t ReadInt()
    {
        std::int32_t v;
        ReadInt(v);
        return v;
    }
    std::uint32_t ReadUInt()
    {
        std::uint32_t v;
        ReadUInt(v);
        return v;
    }
    double ReadDouble()
    {
        double v;
        ReadDouble(v);
        return v;
    }
    std::string ReadString()
    {
        std::string text;
        ReadString(text);
        return text;
    }

    // Bytes between the read position and the end of the file; what a count
    // read from the file is checked against before anything is allocated.
    std::uint64_t BytesLeft()
    {
        std::uint64_t pos = m_positionValid ? m_position : GetPosition();
        return m_fileLength > pos ? m_fileLength - pos : 0;
    }
    // Throws PfArchiveError (EndOfFile) unless count items of at least
    // minBytes each fit in the bytes left.
    void CheckCount(std::uint64_t count, std::uint64_t minBytes, const char* what)
    {
        if (minBytes == 0)
            minBytes = 1;
        const std::uint64_t left = BytesLeft();
        // Below 2^32 each the product cannot overflow, and count * minBytes
        // > left says the same as count > left / minBytes without dividing.
        const bool fits = count <= 0xFFFFFFFFu && minBytes <= 0xFFFFFFFFu ? count * minBytes <= left
                                                                           : count <= left / minBytes;
        if (!fits)
            ThrowCountPastEnd(what);
    }

    // Discards read-ahead, puts the file at the logical read position and
    // answers it, for a caller that reads the file directly.
    PfFile* GetFile();
    // The reader itself as the byte source; reading through it bypasses the
    // position counter, which is taken from the file again when needed.
    HvArchive& GetArchive();
    // Moves the read position; answers it. Seek(0, PfSeekFrom::Current) is
    // the logical read position.
    std::uint64_t Seek(std::int64_t offset, PfSeekFrom from);
    // Position ÷ length × 100 (0 for an empty file).
    double GetPercentRead();
    // The logical read position.
    std::uint64_t GetPosition();

    std::uint32_t GetLoadFlags() const { return m_loadFlags; }
    void SetLoadFlags(std::uint32_t flags) { m_loadFlags = flags; }
    std::uint32_t GetEntityFlags() const { return m_entityFlags; }
    void SetEntityFlags(std::uint32_t flags) { m_entityFlags = flags; }
    bool Is3d() const { return (m_entityFlags & kEntityFlag3d) != 0; }
    // The format version of the stream (415 until the file header says).
    std::uint16_t Version() const { return m_version; }
    void SetVersion(std::uint16_t version) { m_version = version; }
    // The table revision that version-401 table records begin with.
    std::uint16_t TableRevision() const { return m_tableRevision; }
    void SetTableRevision(std::uint16_t revision) { m_tableRevision = revision; }
    // The product version text of the header as a number.
    double ProductVersion() const { return m_productVersion; }
    void SetProductVersion(double version) { m_productVersion = version; }
    std::uint32_t RecordLength() const { return m_recordLength; }
    void SetRecordLength(std::uint32_t length) { m_recordLength = length; }
    const std::string& ProductVersionText() const { return m_productVersionText; }
    const std::string& BuildText() const { return m_buildText; }
    const std::string& BuildDateText() const { return m_buildDateText; }
    // Also sets the product version from its text.
    void SetHeaderTexts(std::string productVersion, std::string build, std::string buildDate);
    // The number a version text starts with ("18.0" gives 18), read the same
    // whatever the user's locale; 0 when it starts with none.
    static double ParseVersionText(const std::string& text);

    PfFile* GetArchiveFile() const { return m_file; }

protected:
    // The length of a string and whether it is in the UTF-16 form.
    std::uint64_t ReadStringLength(bool& utf16);

private:
    void ReadExactSlow(void* data, std::size_t size, const char* what);
    [[noreturn]] static void ThrowCountPastEnd(const char* what);
    void DiscardBuffer();
    void TakePositionFromFile();

    std::uint32_t m_loadFlags = 0;
    std::uint32_t m_entityFlags = 0;
    std::uint16_t m_version = kCurrentVersion;
    std::uint16_t m_tableRevision = 0;
    double m_productVersion = 0.0;
    std::uint32_t m_recordLength = 0;
    std::string m_productVersionText;
    std::string m_buildText;
    std::string m_buildDateText;
    bool m_positionValid = false;
    std::uint64_t m_fileLength = 0;
    std::uint64_t m_position = 0;
};
