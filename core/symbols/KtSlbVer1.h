#pragma once
// The flat library file of the first format (version 1): a sequence of
// records, each a tag byte and a 32-bit length that counts the whole record,
// header included. A symbol is a drawing-header record (tag 0x0A), its
// definition record (tag 0x52, whose body starts with the counted name,
// description and type) and the 0x52 records of the definitions it inserts.
// This reads the directory such a file implies, trusting nothing of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KtSlbVer1 {

inline constexpr uint8_t kTagHeader = 0x0A;
inline constexpr uint8_t kTagSymbol = 0x52;
inline constexpr int kRecordHeaderSize = 5;
// A packed symbol reference holds at most this many indexes.
inline constexpr int kMaxSymbols = 0xFFFF;

enum eResult {
    eOk,
    eCantOpen,  // the file cannot be opened for reading (or another program writes it)
    eNoMemory,  // the directory cannot grow (also: more symbols than an index can name)
};

// One record header at offset; false when the file ends before the header
// is whole.
struct Record {
    uint64_t offset = 0;
    uint8_t tag = 0;
    uint32_t length = 0;
};

// An open version-1 file, holding the readers' shared lock while open.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool Open(const std::string& systemPath);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    uint64_t Size() const { return m_size; }
    bool ReadHeader(uint64_t offset, Record& record) const;
    // Exactly size bytes at offset; false when the file ends before.
    bool ReadAt(uint64_t offset, void* buffer, size_t size) const;

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

// The directory of the file as 200-byte entries (name, description and type
// of each symbol's first definition record; flags 0; no storage; the file
// offset of its drawing-header record as object id), sorted by name.
eResult Scan(const std::string& systemPath, std::vector<uint8_t>& entries, int& count);

// Whether the file starts with a drawing-header record followed by a symbol
// record.
bool LooksValid(const std::string& systemPath);

} // namespace KtSlbVer1
