/*
 * Gathers the written bytes in a buffer and hands them to a borrowed file when the buffer is full,
 * on Flush, GetFile and Seek, and at destruction. Integer and byte writes go through Put, which
 * falls back on PutSlow when a value does not fit with room to spare. The writer's position is the
 * file position where the buffer begins plus the bytes buffered. That beginning is cached, so any
 * step that moves the file has to drop the cache as well.
 */
#include "base/hv/HvSave.h"

#include "platform/PfGdiTypes.h"
#include "platform/PfTextCodec.h"

#include <cstring>

HvSave::HvSave(PfFile* file, std::uint32_t saveFlags) : HvArchive(file, true), m_saveFlags(saveFlags) {}

HvSave::HvSave(const HvSave& other, PfFile* file, std::uint32_t saveFlags) : HvArchive(file, true)
{
    CopySettings(other);
    // Has to follow CopySettings, which overwrites m_saveFlags: 4 in other and 1 as argument give
    // 5.
    m_saveFlags = other.m_saveFlags | saveFlags;
}

HvSave::HvSave(const HvSave& other) : HvArchive(nullptr, true)
{
    CopySettings(other);
}

HvSave& HvSave::operator=(const HvSave& other)
{
    if (this != &other)
        CopySettings(other);
    return *this;
}

// File, buffer and cached position stay out, so bytes pending in other are written by other alone.
// A new setting must be added here to reach copies.
void HvSave::CopySettings(const HvSave& other)
{
    m_saveFlags = other.m_saveFlags;
    m_entityFlags = other.m_entityFlags;
    m_version = other.m_version;
    m_fontNames = other.m_fontNames;
}

HvSave::~HvSave()
{
    try {
        Flush();
    } catch (...) {
        // A destructor must not throw; the file object remembers a failed
        // write and refuses to complete the save.
    }
}

void HvSave::Flush()
{
    // Whoever flushes may next write to the file directly or move it.
    m_bufStartKnown = false;
    // With nothing buffered no file is needed, so a writer that only carries settings can be
    // flushed without an exception.
    if (m_bufPos == 0)
        return;
    if (!m_file)
        throw PfFileException(PfFileCause::InvalidFile, -1, "", "stream: writing without a file");
    std::size_t n = m_bufPos;
    m_bufPos = 0; // bytes handed to a failing file are not written again
    m_file->Write(m_buffer, n);
}

PfFile* HvSave::GetFile()
{
    Flush();
    return m_file;
}

std::uint64_t HvSave::Seek(std::int64_t offset, PfSeekFrom from)
{
    // Buffered bytes belong at the old position; moving the file first would put them at the new
    // one.
    Flush();
    if (!m_file)
        throw PfFileException(PfFileCause::InvalidFile, -1, "", "stream: seeking without a file");
    return m_file->Seek(offset, from);
}

std::uint64_t HvSave::GetPositionSlow() const
{
    if (!m_file)
        return m_bufPos;
    // The file has not seen the buffered bytes yet, so its position is where the buffer starts:
    // 4096 there and 10 buffered give 4106.
    m_bufStart = m_file->GetPosition();
    m_bufStartKnown = true;
    return m_bufStart + m_bufPos;
}

void HvSave::WriteBytes(const void* data, std::size_t size)
{
    Put(data, size);
}

void HvSave::PutSlow(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        // A value may be split over two buffers: with 3 bytes free, a double puts 3 here and 5
        // after the flush. A value that exactly fills the buffer stays until the next write.
        if (m_bufPos == kBufferSize)
            Flush();
        if (m_bufPos == 0 && size >= kBufferSize) {
            // A large block goes straight to the file, as the buffer would
            // only copy it once more.
            if (!m_file)
                throw PfFileException(PfFileCause::InvalidFile, -1, "", "stream: writing without a file");
            m_bufStartKnown = false;
            m_file->Write(p, size);
            return;
        }
        std::size_t n = std::min(size, kBufferSize - m_bufPos);
        std::memcpy(m_buffer + m_bufPos, p, n);
        m_bufPos += n;
        p += n;
        size -= n;
    }
}

void HvSave::WritePoint(const tagPOINT& value)
{
    WriteInt(value.x);
    WriteInt(value.y);
}

void HvSave::WriteSize(const tagSIZE& value)
{
    WriteInt(value.cx);
    WriteInt(value.cy);
}

void HvSave::WriteRect(const tagRECT& value)
{
    WriteInt(value.left);
    WriteInt(value.top);
    WriteInt(value.right);
    WriteInt(value.bottom);
}

void HvSave::WriteStringLength(std::uint64_t length, bool utf16)
{
    if (utf16) {
        WriteByte(0xFF);
        WriteUShort(0xFFFE);
    }
    if (length < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(length));
        return;
    }
    WriteByte(0xFF);
    // 0xFFFE itself must take the 32-bit form, because 0xFF 0xFFFE is the UTF-16 mark. So 300
    // becomes 0xFF and a 16-bit 300, while 65534 becomes 0xFF, 0xFFFF and 32 bits.
    if (length < 0xFFFE) {
        WriteUShort(static_cast<std::uint16_t>(length));
        return;
    }
    WriteUShort(0xFFFF);
    if (length < 0xFFFFFFFFu) {
        WriteUInt(static_cast<std::uint32_t>(length));
        return;
    }
    WriteUInt(0xFFFFFFFFu);
    WriteBytes(&length, 8);
}

namespace {
// No byte has its top bit, tested eight at a time.
bool IsAscii(const std::string& text)
{
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        high |= word;
    }
    for (; i < n; ++i)
        high |= static_cast<unsigned char>(p[i]);
    return (high & 0x8080808080808080ull) == 0;
}
} // namespace

void HvSave::WriteString(const std::string& text)
{
    if (PutShortAscii(text.data(), text.size()))
        return;
    if (IsAscii(text)) {
        // The common case: ASCII is the same in UTF-8 and Windows-1252.
        WriteStringLength(text.size(), false);
        WriteBytes(text.data(), text.size());
        return;
    }
    // The prefix counts converted bytes, not UTF-8 bytes: a lone e with acute accent is two bytes
    // in memory and is written with length 1.
    bool lossy = false;
    std::string single = PfTextCodec::Utf8ToWindows1252(text, &lossy);
    if (!lossy) {
        WriteStringLength(single.size(), false);
        WriteBytes(single.data(), single.size());
        return;
    }
    std::vector<std::uint8_t> wide = PfTextCodec::Utf8ToUtf16LE(text);
    WriteStringLength(wide.size() / 2, true);
    WriteBytes(wide.data(), wide.size());
}

void HvSave::WriteStringBytes(std::string_view bytes)
{
    WriteStringLength(bytes.size(), false);
    WriteBytes(bytes.data(), bytes.size());
}

void HvSave::WriteStringWide(std::string_view utf8)
{
    const std::vector<std::uint8_t> wide = PfTextCodec::Utf8ToUtf16LE(utf8);
    WriteStringLength(wide.size() / 2, true);
    WriteBytes(wide.data(), wide.size());
}

void HvSave::WriteString(const char* text)
{
    if (!text)
        text = "";
    // Short ASCII texts end here without reaching the std::string overload, so a writer that
    // changes that one has to change this one too.
    if (PutShortAscii(text, std::strlen(text)))
        return;
    WriteString(std::string(text));
}
