#include "photo/catalogue/CHvUtilFile_ex.h"

namespace pictavo {

CHvUtilFile_ex::CHvUtilFile_ex(const std::string& path, bool read)
    : m_file(path.c_str(), read), m_read(read)
{
}

const std::uint8_t* CHvUtilFile_ex::FileData(std::size_t* size) const
{
    std::size_t held = 0;
    const std::uint8_t* bytes = m_read ? m_file.FileData(&held) : nullptr;
    if (size)
        *size = bytes ? held : 0;
    return bytes;
}

} // namespace pictavo
