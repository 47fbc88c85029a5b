#pragma once
// The shared base of the native stream's writer (HvSave) and reader (HvLoad):
// a buffered byte stream over a file object, and what every writer or reader
// of a drawing shares (format version, entity flags, the font lookup).
//
// Every value is little-endian and is written at the width of its file form
// (a 32-bit "long" is 4 bytes here too), with no type tag or framing.
#include <cstddef>
#include <cstdint>

class HvFontNames;
class PfFile;

class HvArchive {
public:
    // Versions of the native format that readers tell apart.
    enum eVersion : std::uint16_t {
        kVersion401 = 401,
        kVersion402 = 402,
        kVersion412 = 412,
        kVersion415 = 415,
    };
    // The version every writer starts with and the newest a reader accepts.
    static constexpr std::uint16_t kCurrentVersion = kVersion415;
    // Bytes buffered between the stream and its file.
    static constexpr std::size_t kBufferSize = 4096;
    // Entity flag: the entity carries 3D data, so placements are stored with
    // z and the normal.
    static constexpr std::uint32_t kEntityFlag3d = 0x1000;

    virtual ~HvArchive();
    HvArchive(const HvArchive&) = delete;
    HvArchive& operator=(const HvArchive&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // The font lookup records use for font names; borrowed, may be null.
    // Without one of its own a stream takes the program's (HvSetProgramFontNames).
    const HvFontNames* FontNames() const;
    void SetFontNames(const HvFontNames* names) { m_fontNames = names; }

protected:
    HvArchive(PfFile* file, bool storing);

    PfFile* m_file = nullptr;
    std::size_t m_bufPos = 0; // next byte to read or write
    std::size_t m_bufLen = 0; // valid bytes (reading)
    // Kept inside the object: a buffer from the heap would be a large
    // request, which makes the allocator sweep every small block freed since
    // (the entities of the drawing closed before) on each open.
    std::uint8_t m_buffer[kBufferSize];
    const HvFontNames* m_fontNames = nullptr;

private:
    bool m_storing;
};

// The font table of the program's drawings, which every stream without a
// lookup of its own names fonts by; borrowed, null to take it away.
void HvSetProgramFontNames(const HvFontNames* names);
