#pragma once
// A file name with an owned in-memory copy of the file's bytes: reads a whole
// file into memory, writes the memory out (through the atomic save, so a
// failed store leaves the old file), deletes files and tests existence and
// attributes, refusing read-only targets with a message.
#include <cstddef>
#include <memory>

#include "base/hv/HvString.h"

class LvFile : public HvString {
public:
    // File attribute flags; a folder sets every bit.
    enum fAttributeFlags : unsigned {
        kReadOnly = 1,
        kArchive = 2,
        kCompressed = 4,
        kHidden = 8,
        kSystem = 16,
        kDirectory = 0x1F,
    };

    LvFile() = default;
    LvFile(const char* name, bool loadNow);
    virtual ~LvFile();
    LvFile(const LvFile&) = delete;
    LvFile& operator=(const LvFile&) = delete;

    const char* Filename() const { return m_string.c_str(); }
    // The whole file into the buffer (followed by one zero byte); the
    // outputs (each optional) are the buffer and its size. False for a file
    // that is missing, empty, not a regular file or unreadable.
    bool load(void** data, unsigned* size);
    // A null or empty name means the object's own.
    bool store(const char* name = nullptr);
    bool remove(const char* name = nullptr);
    bool IsExisting(bool message) const;
    unsigned Attributes() const;
    bool isAttribute(unsigned flags) const { return (Attributes() & flags) != 0; }
    void setFileData(const void* data, unsigned size);

    const unsigned char* Data() const { return m_data.get(); }
    unsigned DataSize() const { return m_size; }

private:
    std::unique_ptr<unsigned char[]> m_data;
    unsigned m_size = 0;
};
