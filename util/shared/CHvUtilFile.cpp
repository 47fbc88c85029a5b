#include "util/shared/CHvUtilFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "base/hv/HvFile.h"
#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/shared/CHvUtilString.h"

namespace {
constexpr uintmax_t kMaxLoad = 512u << 20; // larger files are not read into memory
}

CHvUtilFile::CHvUtilFile(const char* fileName, bool load) : m_path(fileName ? fileName : "")
{
    const size_t slash = m_path.find_last_of("/\\");
    m_folder = slash == std::string::npos ? std::string() : m_path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    m_name = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
    m_extension = dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot);
    if (!load)
        return;
    // Stored paths may keep their backslashes and drive; the file system sees the Linux form.
    const std::string sys = HvFile::ToSystemPath(m_path);
    struct stat st;
    if (stat(sys.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > kMaxLoad)
        return;
    std::ifstream in(sys, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    if (in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        m_data = std::move(bytes);
        m_loaded = true;
    }
}

const uint8_t* CHvUtilFile::FileData(size_t* size) const
{
    if (size)
        *size = m_data.size();
    return m_loaded ? m_data.data() : nullptr;
}

bool CHvUtilFile::isFile(bool report) const
{
    struct stat st;
    const bool exists =
        !m_path.empty() && stat(HvFile::ToSystemPath(m_path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!exists && report)
        PfMessageBox(HvUtilString(kHvUtilIdsNotFound, &m_path), PfMessageKind::Information);
    return exists;
}

bool CHvUtilFile::Delete(bool report) const
{
    if (unlink(HvFile::ToSystemPath(m_path).c_str()) == 0 || errno == ENOENT)
        return true;
    if (report)
        PfMessageBox(HvUtilString(kHvUtilIdsUnableToDelete, &m_path), PfMessageKind::Error);
    return false;
}
