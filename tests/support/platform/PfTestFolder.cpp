/*
 * Gives tests byte-exact file reads and writes, sorted folder listings, user folders below one
 * root, and a time limit on a call that may block on a FIFO. The environment change covers the
 * whole process and outlasts the function, so it has to come before the start of a program meant
 * to see it.
 */
#include "tests/support/platform/PfTestFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <thread>
#include <fstream>
#include <iterator>
#include <utility>

std::string PfTestReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void PfTestWriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> PfTestFolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets a test compare the names with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

void PfTestUsePrivateUserFolders(const std::filesystem::path& root)
{
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"},
        {"XDG_RUNTIME_DIR", "run"}};
    for (const auto& [variable, name] : folders) {
        const std::filesystem::path path = root / name;
        std::filesystem::create_directories(path);
        ::setenv(variable, path.c_str(), 1);
    }
    // Replacing the rights, not adding to them, leaves run at exactly 0700 whatever the umask
    // gave.
    std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all,
        std::filesystem::perm_options::replace);
}

bool PfTestReturnsWhileFifoWaits(const std::filesystem::path& fifo, const std::function<void()>& call,
    std::chrono::milliseconds limit)
{
    std::promise<void> done;
    std::future<void> returned = done.get_future();
    std::thread worker([&] {
        call();
        done.set_value();
    });
    const bool inTime = returned.wait_for(limit) == std::future_status::ready;
    int release = -1;
    if (!inTime) {
        // Opening both ends at once never waits, and lets a waiting open through.
        release = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    // The worker uses this function's locals by reference, so it must be joined before the return,
    // after a timeout too.
    worker.join();
    if (release >= 0)
        ::close(release);
    return inTime;
}
