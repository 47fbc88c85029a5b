/*
 * Reads and writes zip archives through minizip, reporting each failure as false with a sentence
 * in error. Extraction goes over the archive twice: the first pass checks the entries and collects
 * their names and declared sizes, the second unpacks them in that same order. A refusal in the
 * first pass therefore leaves the folder untouched, while a failure in the second unlinks what was
 * made. Creation streams the source files through one buffer into deflated entries.
 */
#include "viewer3d/projectfile/C3DZip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Closes the archive on each early return of C3DZipExtract.
struct UnzCloser {
    void operator()(void* handle) const { unzClose(handle); }
};
using UnzHandle = std::unique_ptr<void, UnzCloser>;

// write may take fewer bytes than it is given, so the loop moves data and size on by what was
// taken; a call interrupted by a signal is repeated.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// size is the declared uncompressed size, which ExtractCurrent later holds the stream to.
struct Entry {
    std::string name;
    std::uint64_t size = 0;
};

bool ListEntries(unzFile zip, std::vector<Entry>& entries, std::string& error, const C3DZipLimits& limits)
{
    std::set<std::string> seen;
    std::uint64_t total = 0;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        unz_file_info64 info {};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            error = "an entry of the archive cannot be read";
            return false;
        }
        // A name that fills the buffer may have been cut short, so 1023 bytes is the longest that
        // passes.
        if (info.size_filename >= sizeof name) {
            error = "an entry name is too long";
            return false;
        }
        // Built from the stored length, not up to the first zero byte, so that C3DZipIsBareName
        // sees a zero inside the name and refuses it.
        const std::string entry(name, info.size_filename);
        if (!C3DZipIsBareName(entry)) {
            error = "the entry \"" + entry + "\" names a folder";
            return false;
        }
        if (!seen.insert(entry).second) {
            error = "the entry \"" + entry + "\" is there twice";
            return false;
        }
        if (info.flag & 1u) {
            error = "the entry \"" + entry + "\" is encrypted";
            return false;
        }
        total += info.uncompressed_size;
        // The single size is tested as well because the sum can wrap: 4096 plus an entry declaring
        // 2^64 - 4096 gives a total of 0. With a limit of 6000, two entries of 4096 fail at the
        // second, where total is 8192.
        if (info.uncompressed_size > limits.maxTotalSize || total > limits.maxTotalSize) {
            error = "the archive is larger than the program reads";
            return false;
        }
        if (entries.size() >= limits.maxEntries) {
            error = "the archive holds too many entries";
            return false;
        }
        entries.push_back(Entry{entry, info.uncompressed_size});
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        error = "the archive is damaged";
        return false;
    }
    return true;
}

bool ExtractCurrent(unzFile zip, const std::string& path, std::uint64_t size, std::string& error)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        error = "an entry cannot be opened";
        return false;
    }
    // O_EXCL makes the open fail when the path already exists, a link included, so nothing is
    // written through one. The file is readable by its owner alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        unzCloseCurrentFile(zip);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    std::uint64_t written = 0;
    bool ok = true;
    for (;;) {
        const int got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (got < 0) {
            error = "an entry is damaged";
            ok = false;
            break;
        }
        if (got == 0)
            break;
        written += static_cast<std::uint64_t>(got);
        // Never more than the entry declared, whatever the stream holds.
        if (written > size) {
            error = "an entry holds more than it declares";
            ok = false;
            break;
        }
        if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(got))) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            ok = false;
            break;
        }
    }
    // close can report a write error that write itself did not; testing ok keeps the message of an
    // earlier failure.
    if (::close(fd) != 0 && ok) {
        error = "cannot write " + path;
        ok = false;
    }
    // The checksum is checked when the entry is closed after a full read.
    const int closed = unzCloseCurrentFile(zip);
    // A stream that ends early shows here as written below size, for instance 80 bytes of a
    // declared 100.
    if (ok && (closed != UNZ_OK || written != size)) {
        error = "an entry is damaged";
        ok = false;
    }
    return ok;
}

} // namespace

// Backslash and colon count as path marks too, so "..\a.vew" and "C:a.vew" fail. A zero byte would
// end the path early when it is passed as a C string.
bool C3DZipIsBareName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            return false;
    }
    return true;
}

bool C3DZipExtract(const std::string& archive, const std::string& folder, std::vector<std::string>& names,
    std::string& error, const C3DZipLimits& limits)
{
    names.clear();
    UnzHandle zip(unzOpen64(archive.c_str()));
    if (!zip) {
        error = "the file is no zip archive";
        return false;
    }
    std::vector<Entry> entries;
    if (!ListEntries(zip.get(), entries, error, limits))
        return false;
    std::vector<std::string> made;
    const auto undo = [&] {
        for (const auto& path : made)
            ::unlink(path.c_str());
    };
    // Listing left the cursor at the end. Both passes step with unzGoToNextFile, which keeps the
    // cursor on the entry the loop is at.
    int status = unzGoToFirstFile(zip.get());
    for (const Entry& entry : entries) {
        if (status != UNZ_OK) {
            error = "the archive is damaged";
            undo();
            return false;
        }
        const std::string path = folder + "/" + entry.name;
        if (!ExtractCurrent(zip.get(), path, entry.size, error)) {
            made.push_back(path); // may be partly written
            undo();
            return false;
        }
        made.push_back(path);
        names.push_back(entry.name);
        status = unzGoToNextFile(zip.get());
    }
    return true;
}

bool C3DZipCreate(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& files,
    std::string& error)
{
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        error = "cannot create " + archive;
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (const auto& [path, name] : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read " + path;
            ok = false;
            break;
        }
        zip_fileinfo info {};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
            error = "cannot add " + name;
            ok = false;
            break;
        }
        // The last short read puts the stream in a failed state but still delivers its bytes: a
        // file of 70000 gives 65536, then 4464, and the loop ends. An empty file becomes an empty
        // entry.
        while (ok && in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto got = static_cast<unsigned>(in.gcount());
            if (got > 0 && zipWriteInFileInZip(zip, buffer.data(), got) != ZIP_OK) {
                error = "cannot write " + name;
                ok = false;
            }
        }
        if (in.bad()) {
            error = "cannot read " + path;
            ok = false;
        }
        // The close comes before the test of ok, so it also runs after a failed write; the same
        // holds for zipClose below.
        if (zipCloseFileInZip(zip) != ZIP_OK && ok) {
            error = "cannot write " + name;
            ok = false;
        }
        if (!ok)
            break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        error = "cannot write " + archive;
        ok = false;
    }
    return ok;
}
