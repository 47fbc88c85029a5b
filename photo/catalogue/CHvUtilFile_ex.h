#pragma once
// A file of the catalogue's pictures and exchange files: its path split into
// drive, folder and name, and its whole content read into memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/shared/CHvUtilFile.h"

namespace pictavo {

class CHvUtilFile_ex {
public:
    // read: the content is read at once (a regular file only).
    CHvUtilFile_ex(const std::string& path, bool read);

    std::string Drive() const { return m_file.Drive(); }
    std::string Path() const { return m_file.Path(); } // the folder, with its separator
    std::string Name() const { return m_file.Name(); } // without folder and extension
    std::string Filename() const { return m_file.Filename(); }
    // The content and its size; null (size 0) when nothing was read.
    const std::uint8_t* FileData(std::size_t* size) const;

private:
    CHvUtilFile m_file;
    bool m_read = false;
};

} // namespace pictavo
