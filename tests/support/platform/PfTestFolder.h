#pragma once
// Test support shared by the test programs: a private temporary folder for
// one test, removed with everything in it, and whole-file reads and writes.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

class PfTestFolder {
public:
    explicit PfTestFolder(const char* prefix = "verdigo-test")
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        m_path = pattern;
    }
    ~PfTestFolder()
    {
        // Tests make files and folders read-only; give the rights back first.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    PfTestFolder(const PfTestFolder&) = delete;
    PfTestFolder& operator=(const PfTestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string String() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// Gives this process, and the programs it starts, user folders of their own
// below root: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR (made
// private, as the session's is), so that a program starts as for a new user.
void PfTestUsePrivateUserFolders(const std::filesystem::path& root);

// The whole content of a file; empty when it cannot be read.
std::string PfTestReadFile(const std::filesystem::path& path);
// Replaces a file's content with bytes.
void PfTestWriteFile(const std::filesystem::path& path, const std::string& bytes);
// The names of what a folder holds, sorted; hidden names included.
std::vector<std::string> PfTestFolderNames(const std::filesystem::path& folder);

// Runs call on a thread of its own and answers whether it returned within
// limit. A call still waiting on the FIFO fifo then is released (the FIFO's
// other end is opened), so a test that finds it blocking fails instead of
// hanging.
bool PfTestReturnsWhileFifoWaits(const std::filesystem::path& fifo, const std::function<void()>& call,
    std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
