/*
 * Moves whole files between disk and a buffer owned by the object, with the inherited string as
 * the file name. load and setFileData fill the buffer, and store writes it to that name or to
 * another. Failures come back as false or an empty buffer, and a message is shown only for
 * read-only targets and, on request, for a missing file.
 */
#include "core/landscape/LvFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>

#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "platform/PfAtomicFile.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const char* NameOr(const char* name, const std::string& own)
{
    return name && *name ? name : own.c_str();
}

// Tests the write bits of owner, group and others together: mode 0444 is read-only, 0644 is not. A
// missing file is not read-only.
bool IsReadOnly(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

bool IsRegular(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

LvFile::LvFile(const char* name, bool loadNow)
{
    m_string = name ? name : "";
    if (loadNow)
        load(nullptr, nullptr);
}

LvFile::~LvFile() = default;

bool LvFile::load(void** data, unsigned* size)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    // The old contents are dropped first, so a failed load leaves the object empty.
    m_data.reset();
    m_size = 0;
    if (!IsExisting(false) || !IsRegular(Filename()))
        return false;
    std::ifstream in(Filename(), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // The stream was opened at its end, so its position is the file's length; a failed query gives
    // -1 and is refused below.
    const std::streamoff length = in.tellg();
    if (length <= 0 || length >= std::streamoff(std::numeric_limits<unsigned>::max()))
        return false;
    in.seekg(0);
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size_t(length) + 1]);
    if (!buffer)
        return false;
    if (!in.read(reinterpret_cast<char*>(buffer.get()), length))
        return false;
    buffer[size_t(length)] = 0;
    m_data = std::move(buffer);
    m_size = unsigned(length);
    // The buffer still belongs to this object and lasts until the next load or setFileData.
    if (data)
        *data = m_data.get();
    if (size)
        *size = m_size;
    return true;
}

bool LvFile::store(const char* name)
{
    const char* path = NameOr(name, m_string);
    if (!*path || !m_data || m_size == 0)
        return false;
    if (IsReadOnly(path)) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToStoreBecauseItsReadOnly), path);
        return false;
    }
    // The old file stays whole until the new one is on disk.
    PfAtomicFile file(path);
    return file.IsOpen() && file.Write(m_data.get(), m_size) && file.Commit();
}

bool LvFile::remove(const char* name)
{
    const char* path = NameOr(name, m_string);
    struct stat st {};
    // Folders are refused here because std::remove would delete an empty one.
    if (!*path || ::stat(path, &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (IsReadOnly(path)) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToRemoveBecauseItsReadOnly), path);
        return false;
    }
    return std::remove(path) == 0;
}

bool LvFile::IsExisting(bool message) const
{
    struct stat st {};
    // A name with an asterisk is taken as a pattern and never as an existing file.
    const bool found = !m_string.empty() && m_string.find('*') == std::string::npos &&
                       ::stat(Filename(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (!found && message)
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsFileDoesNotExist), Filename());
    return found;
}

unsigned LvFile::Attributes() const
{
    struct stat st {};
    if (m_string.empty() || ::stat(Filename(), &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return kDirectory;
    unsigned flags = kArchive;
    if ((st.st_mode & 0222) == 0)
        flags |= kReadOnly;
    const size_t slash = m_string.find_last_of('/');
    // A leading dot in the last part of the path means hidden, as in "plans/.draft".
    if (m_string[slash == std::string::npos ? 0 : slash + 1] == '.')
        flags |= kHidden;
    return flags;
}

void LvFile::setFileData(const void* data, unsigned size)
{
    // The old buffer is freed before the copy, so data must not point into it.
    m_data.reset();
    m_size = 0;
    if (!data || size == 0)
        return;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size_t(size) + 1]);
    if (!buffer)
        return;
    std::memcpy(buffer.get(), data, size);
    buffer[size] = 0;
    m_data = std::move(buffer);
    m_size = size;
}
