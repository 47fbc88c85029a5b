/*
 * Reads typed values from a borrowed file through a read-ahead buffer. Fixed-size values come
 * through ReadExact, which falls back on ReadExactSlow and ReadBytes when the buffer holds too
 * little; strings read a length first, check it against the bytes left and then take their text.
 * The file itself stands ahead of the logical position by the unread part of the buffer, so
 * DiscardBuffer must run before the file is moved or handed out. m_position follows the logical
 * position, and m_positionValid says whether it can be used or must be taken from the file again.
 */
#include "base/hv/HvLoad.h"

#include "base/hv/HvString.h"
#include "platform/PfGdiTypes.h"
#include "platform/PfTextCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>

HvLoad::HvLoad(PfFile* file, std::uint32_t loadFlags) : HvArchive(file, false), m_loadFlags(loadFlags)
{
    // A null file is accepted: position and length stay 0, and reads find no data.
    if (m_file) {
        m_fileLength = m_file->GetLength();
        m_position = m_file->GetPosition();
    }
    m_positionValid = true;
}

HvLoad::~HvLoad()
{
    try {
        DiscardBuffer();
    } catch (...) {
        // Giving back read-ahead only moves the file; a destructor must not
        // throw, and the next reader seeks where it needs to.
    }
}

// Moves the file back over what was read ahead but not consumed: with 100 bytes buffered and 30
// taken, it goes back 70.
void HvLoad::DiscardBuffer()
{
    std::size_t ahead = m_bufLen - m_bufPos;
    // Emptied before the seek, so that a seek that throws is not repeated by a later call, such as
    // the destructor's.
    m_bufPos = m_bufLen = 0;
    if (ahead > 0 && m_file)
        m_file->Seek(-static_cast<std::int64_t>(ahead), PfSeekFrom::Current);
}

void HvLoad::TakePositionFromFile()
{
    // Comes first, since the file's own position equals the logical one only once the read-ahead
    // is given back.
    DiscardBuffer();
    if (m_file) {
        m_position = m_file->GetPosition();
        m_fileLength = m_file->GetLength();
    }
    m_positionValid = true;
}

// Drains the buffer first, then reads large remainders directly and refills the buffer for small
// ones. The loop goes on after a partial read and stops only when the file answers 0 bytes.
std::size_t HvLoad::ReadBytes(void* data, std::size_t size)
{
    auto* p = static_cast<std::uint8_t*>(data);
    std::size_t copied = 0;
    while (copied < size) {
        if (m_bufPos < m_bufLen) {
            std::size_t n = std::min(size - copied, m_bufLen - m_bufPos);
            std::memcpy(p + copied, m_buffer + m_bufPos, n);
            m_bufPos += n;
            copied += n;
            continue;
        }
        if (!m_file)
            break;
        // Reached only with the buffer used up, so the direct read continues exactly where the
        // buffered bytes ended.
        if (size - copied >= kBufferSize) {
            // A large block is read straight into the target.
            std::size_t n = m_file->Read(p + copied, size - copied);
            if (n == 0)
                break;
            copied += n;
            continue;
        }
        m_bufPos = 0;
        m_bufLen = m_file->Read(m_buffer, kBufferSize);
        if (m_bufLen == 0)
            break;
    }
    // Counts the bytes handed out, not those read ahead.
    m_position += copied;
    return copied;
}

void HvLoad::ReadExactSlow(void* data, std::size_t size, const char* what)
{
    // Up to 128 bytes the scratch copy lives on the stack, larger ones on the heap. After a short
    // read the target is unchanged, but the bytes that were there have been consumed.
    if (size <= sizeof(std::uint64_t) * 16) {
        // Read into a scratch copy first, so that a short read leaves the
        // target as it was.
        std::uint8_t scratch[sizeof(std::uint64_t) * 16];
        if (ReadBytes(scratch, size) != size)
            throw PfArchiveError(PfArchiveCause::EndOfFile, std::string("stream: the data ended inside a ") + what);
        std::memcpy(data, scratch, size);
        return;
    }
    std::vector<std::uint8_t> scratch(size);
    if (ReadBytes(scratch.data(), size) != size)
        throw PfArchiveError(PfArchiveCause::EndOfFile, std::string("stream: the data ended inside a ") + what);
    std::memcpy(data, scratch.data(), size);
}

// Both coordinates are read in one step before either is assigned, so a short read never leaves a
// half-changed point. ReadSize and ReadRect work the same way.
void HvLoad::ReadPoint(tagPOINT& value)
{
    std::int32_t v[2];
    ReadExact(v, sizeof v, "point");
    value.x = v[0];
    value.y = v[1];
}

void HvLoad::ReadSize(tagSIZE& value)
{
    std::int32_t v[2];
    ReadExact(v, sizeof v, "size");
    value.cx = v[0];
    value.cy = v[1];
}

void HvLoad::ReadRect(tagRECT& value)
{
    std::int32_t v[4];
    ReadExact(v, sizeof v, "rectangle");
    value.left = v[0];
    value.top = v[1];
    value.right = v[2];
    value.bottom = v[3];
}

// The length grows by escape values: one byte, after 0xFF two bytes, after 0xFFFF four, after
// 0xFFFFFFFF eight. A length of 300 is stored as FF 2C 01, and 70000 as FF FF FF 70 11 01 00.
std::uint64_t HvLoad::ReadStringLength(bool& utf16)
{
    utf16 = false;
    std::uint8_t b = ReadByte();
    if (b < 0xFF)
        return b;
    std::uint16_t w = ReadUShort();
    // 0xFFFE marks the UTF-16 form, and the length then starts over from one byte: FF FE FF 05
    // announces five 16-bit units. After the mark, 0xFFFE is an ordinary length.
    if (w == 0xFFFE) {
        utf16 = true;
        b = ReadByte();
        if (b < 0xFF)
            return b;
        w = ReadUShort();
    }
    if (w < 0xFFFF)
        return w;
    std::uint32_t d = ReadUInt();
    if (d < 0xFFFFFFFFu)
        return d;
    std::uint64_t q;
    ReadExact(&q, sizeof q, "string length");
    return q;
}

void HvLoad::ReadString(std::string& text)
{
    // The common case: a short single-byte text lying whole in the buffer
    // (and inside the file's length, as the general path checks) is taken
    // from there without a scratch copy.
    if (m_positionValid && m_bufPos < m_bufLen) {
        // Only looked at, not consumed: when the test below fails, the general path reads the same
        // length byte again.
        const std::size_t n = m_buffer[m_bufPos];
        // The buffer must hold the length byte as well as the text, so n = 5 needs 6 bytes. 0xFF
        // is the escape to a longer length and goes the general way.
        if (n < 0xFF && m_bufLen - m_bufPos > n && m_fileLength >= m_position + 1 + n) {
            const char* p = reinterpret_cast<const char*>(m_buffer + m_bufPos + 1);
            // ASCII when no byte has its top bit, tested eight at a time.
            std::uint64_t high = 0;
            std::size_t i = 0;
            for (; i + 8 <= n; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                high |= word;
            }
            for (; i < n; ++i)
                high |= static_cast<unsigned char>(p[i]);
            const bool ascii = (high & 0x8080808080808080ull) == 0;
            // Moves only the index; p still points at the text in the buffer, which stays in place
            // until the next refill.
            m_bufPos += 1 + n;
            m_position += 1 + n;
            if (ascii)
                text.assign(p, n);
            else
                text = PfTextCodec::Windows1252ToUtf8(std::string_view(p, n));
            return;
        }
    }
    bool utf16 = false;
    std::uint64_t length = ReadStringLength(utf16);
    // The length counts 16-bit units in the UTF-16 form, hence two bytes each. Passing this check
    // also means that the product below cannot overflow.
    CheckCount(length, utf16 ? 2 : 1, "string");
    std::string raw(static_cast<std::size_t>(length * (utf16 ? 2 : 1)), '\0');
    if (!raw.empty() && ReadBytes(raw.data(), raw.size()) != raw.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "stream: the data ended inside a string");
    if (utf16) {
        text = PfTextCodec::Utf16LEToUtf8(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
        return;
    }
    // One byte above 0x7F is enough to send the whole text through the conversion.
    for (unsigned char c : raw)
        if (c >= 0x80) {
            text = PfTextCodec::Windows1252ToUtf8(raw);
            return;
        }
    text = std::move(raw); // ASCII reads as it stands
}

void HvLoad::ReadStringBytes(std::string& bytes, bool& wide)
{
    // Sets wide at once, so wide may have changed when a later step throws, while bytes is still
    // as it was.
    const std::uint64_t length = ReadStringLength(wide);
    CheckCount(length, wide ? 2 : 1, "string");
    std::string raw(static_cast<std::size_t>(length * (wide ? 2 : 1)), '\0');
    if (!raw.empty() && ReadBytes(raw.data(), raw.size()) != raw.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "stream: the data ended inside a string");
    if (wide) {
        bytes = PfTextCodec::Utf16LEToUtf8(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
        return;
    }
    bytes = std::move(raw);
}

void HvLoad::ReadString(char* buffer, std::size_t size)
{
    std::string text;
    ReadString(text);
    // A size of 0 writes nothing, not even a terminator. Larger sizes are capped at what the
    // unsigned parameter can hold.
    if (size > 0)
        HvString::Copy(buffer, text.c_str(), static_cast<unsigned>(std::min<std::size_t>(size, 0xFFFFFFFFu)));
}

void HvLoad::ThrowCountPastEnd(const char* what)
{
    throw PfArchiveError(PfArchiveCause::EndOfFile, std::string("stream: the data ends before the ") + what + " it announces");
}

PfFile* HvLoad::GetFile()
{
    // Leaves the buffer empty, so the next read here goes on from wherever the caller leaves the
    // file.
    DiscardBuffer();
    m_positionValid = false;
    return m_file;
}

HvArchive& HvLoad::GetArchive()
{
    // The read-ahead is kept, unlike in GetFile, because the caller gets this same object and not
    // the file.
    m_positionValid = false;
    return *this;
}

std::uint64_t HvLoad::Seek(std::int64_t offset, PfSeekFrom from)
{
    // An offset from the current position is counted by the file, which must first stand at the
    // logical one: with 100 bytes buffered from the start and 30 consumed, Seek(10, Current) has
    // to give 40, not 110.
    DiscardBuffer();
    if (!m_file)
        throw PfFileException(PfFileCause::InvalidFile, -1, "", "stream: seeking without a file");
    m_position = m_file->Seek(offset, from);
    m_fileLength = m_file->GetLength();
    m_positionValid = true;
    return m_position;
}

std::uint64_t HvLoad::GetPosition()
{
    // Taking the position again also drops the read-ahead, so the next read refills the buffer.
    if (!m_positionValid)
        TakePositionFromFile();
    return m_position;
}

double HvLoad::GetPercentRead()
{
    std::uint64_t pos = GetPosition();
    if (m_fileLength == 0)
        return 0.0;
    return static_cast<double>(pos) / static_cast<double>(m_fileLength) * 100.0;
}

void HvLoad::SetHeaderTexts(std::string productVersion, std::string build, std::string buildDate)
{
    // Has to run before the next line moves the text away.
    m_productVersion = ParseVersionText(productVersion);
    m_productVersionText = std::move(productVersion);
    m_buildText = std::move(build);
    m_buildDateText = std::move(buildDate);
}

double HvLoad::ParseVersionText(const std::string& text)
{
    // from_chars does not skip leading blanks itself.
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0.0;
    double value = 0.0;
    // Parsing stops at the first character that does not fit, so "18.0.1" gives 18; the fixed
    // format takes no exponent, so "1e5" gives 1.
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                        std::chars_format::fixed);
    (void)end;
    // from_chars also accepts "inf" and "nan", which must not become a version number.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}
