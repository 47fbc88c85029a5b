/*
 * Rebuilds an archive with one entry exchanged. The arguments are checked first, then the archive
 * is locked, unpacked into a scratch folder, packed again to a temporary path with the new file
 * added, and committed over the old name. A step that fails returns false at once. The lock and
 * the scratch folder are given up by destructors, so the failure paths carry no clean-up of their
 * own.
 */
#include "viewer3d/shell/SolidorResourceArchive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/PfAtomicFile.h"
#include "viewer3d/projectfile/C3DZip.h"

namespace solidor {

namespace fs = std::filesystem;

namespace {

// The exclusive lock of the archive for the time of the rewrite; a program
// that holds it for more than a few seconds makes the rewrite give up.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        // Polling instead of a blocking flock bounds the wait: 50 tries with 100 ms between them
        // come to about five seconds.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            ::usleep(100000);
        }
    }
    ~ExclusiveLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice, and the first close would already drop the
    // lock.
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    bool Locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

} // namespace

bool ReplaceResourceEntry(const std::string& archive, const std::string& entryName, const std::string& source,
    const std::string& workFolder, std::string& error)
{
    if (!C3DZipIsBareName(entryName)) {
        error = "not a bare entry name: " + entryName;
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        error = "no file " + source;
        return false;
    }
    ExclusiveLock lock(archive);
    if (!lock.Locked()) {
        error = "cannot lock " + archive + ": " + std::strerror(errno ? errno : EWOULDBLOCK);
        return false;
    }
    const fs::path folder = fs::path(workFolder) / "resources-rewrite";
    fs::remove_all(folder, ec);
    // Returns false also when the folder still exists, so leftovers that could not be removed stop
    // the rewrite here. The work folder itself must exist, as no parents are made.
    if (!fs::create_directory(folder, ec)) {
        error = "cannot make " + folder.string();
        return false;
    }
    struct Cleanup {
        fs::path folder;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{folder};

    std::vector<std::string> names;
    if (!C3DZipExtract(archive, folder.string(), names, error))
        return false;
    std::vector<std::pair<std::string, std::string>> files;
    // With entries a, b, c and entryName b, the new archive holds a, c, b.
    for (const std::string& name : names)
        if (name != entryName)
            files.emplace_back((folder / name).string(), name);
    files.emplace_back(source, entryName);

    PfAtomicFile file(archive);
    if (!file.IsOpen()) {
        error = "cannot write beside " + archive + ": " + std::strerror(file.Error());
        return false;
    }
    if (!C3DZipCreate(file.TempPath(), files, error))
        return false;
    if (!file.Commit()) {
        error = "cannot replace " + archive + ": " + std::strerror(file.Error());
        return false;
    }
    return true;
}

} // namespace solidor
