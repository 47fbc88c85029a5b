// A library survives its writer being killed at any moment: a child process
// adds, renames and deletes symbols in a loop and is killed by SIGKILL at
// random moments; after each kill the library opens, read by our reader and
// by an independent one, holds the symbols of the last change the child
// reported done or of the one after it, lists no temporary storage or file,
// and its lock is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/symbols/KtSlb.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "platform/PfCompoundFileWriter.h"
#include "tests/support/platform/PfOleDump.h"

namespace {

constexpr int kKills = 200;
const std::vector<std::string> kStart = {"Alder", "Beech", "Cedar"};

// The names of the library, in directory order, after step changes: step k
// adds "Sym<k>" when k % 3 is 0, renames "Sym<k-1>" to "Ren<k-1>" when it is
// 1, and deletes "Ren<k-2>" when it is 2.
std::vector<std::string> StateAfter(int steps)
{
    std::vector<std::string> names = kStart;
    for (int k = 0; k < steps; ++k) {
        if (k % 3 == 0) {
            names.push_back("Sym" + std::to_string(k));
        } else if (k % 3 == 1) {
            for (std::string& name : names)
                if (name == "Sym" + std::to_string(k - 1))
                    name = "Ren" + std::to_string(k - 1);
        } else {
            std::erase(names, "Ren" + std::to_string(k - 2));
        }
    }
    return names;
}

class KtSlbKill : public KtSlbFixture {
protected:
    // The child: performs steps from first on, and after each that the
    // library reports done writes its number into done. Never returns.
    [[noreturn]] void RunChild(const std::string& path, int first, int done)
    {
        for (int k = first;; ++k) {
            KtSlb library;
            bool ok = library.Open(HvFile(path), false);
            if (ok && k % 3 == 0) {
                ok = library.AddSymbol(m_dwg.get(), Define("Sym" + std::to_string(k), -1), false) == KT_STATUS_OK;
            } else if (ok && k % 3 == 1) {
                const int index = library.FindSymbol(("Sym" + std::to_string(k - 1)).c_str());
                ok = index >= 0 && library.SetName(index, ("Ren" + std::to_string(k - 1)).c_str(), false);
            } else if (ok) {
                const int index = library.FindSymbol(("Ren" + std::to_string(k - 2)).c_str());
                ok = index >= 0 && library.DeleteSymbol(index, false) == KT_STATUS_OK;
            }
            library.Close();
            if (!ok)
                ::_exit(3);
            const int32_t number = k;
            if (::write(done, &number, sizeof number) != sizeof number)
                ::_exit(4);
        }
    }

    static std::vector<std::string> Names(const std::string& path)
    {
        KtSlbRO library(path);
        std::vector<std::string> names;
        if (!library.IsOpen())
            return {"(does not open)"};
        for (int i = 0; i < library.GetCount(); ++i)
            names.push_back(library.Name(i));
        return names;
    }

    // The storages the library's directory names, sorted.
    static std::vector<std::string> DirectoryStorages(const std::string& path)
    {
        KtSlbRO library(path);
        std::vector<std::string> storages;
        for (int i = 0; library.IsOpen() && i < library.GetCount(); ++i)
            storages.push_back(library.Storage(i));
        std::sort(storages.begin(), storages.end());
        return storages;
    }

    // The storages at the top of the file as the independent reader lists
    // them ("D <path> <class id>" lines), sorted.
    static std::vector<std::string> TopStorages(const std::string& tree)
    {
        std::vector<std::string> storages;
        std::istringstream in(tree);
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() < 3 || line.compare(0, 2, "D ") != 0 || line[2] == ' ')
                continue;
            const std::string path = line.substr(2, line.find(' ', 2) - 2);
            if (path.find('/') == std::string::npos)
                storages.push_back(path);
        }
        std::sort(storages.begin(), storages.end());
        return storages;
    }

    std::vector<std::string> FolderListing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            if (entry.path().filename().string()[0] != '.')
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(KtSlbKill, ALibraryIsBeforeOrAfterEachChangeWhenItsWriterIsKilled)
{
    const std::string path = Path("Killed.slb");
    ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        for (const std::string& name : kStart)
            ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define(name), false), KT_STATUS_OK);
    }
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to a few changes a kill: the child's first change takes a while.
    std::uniform_int_distribution<int> delayUs(0, 30000);

    int steps = 0; // changes the library holds
    int killedWhileChanging = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + " after step " + std::to_string(steps));
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunChild(path, steps, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
        int32_t last = steps - 1;
        int32_t number = 0;
        while (::read(pipeFds[0], &number, sizeof number) == sizeof number)
            last = number;
        ::close(pipeFds[0]);

        // Done changes are there; the one in hand is there whole or not at all.
        const int reported = last + 1;
        const std::vector<std::string> names = Names(path);
        if (names == StateAfter(reported)) {
            steps = reported;
        } else if (names == StateAfter(reported + 1)) {
            steps = reported + 1;
            ++killedWhileChanging;
        } else {
            ADD_FAILURE() << "reported " << reported << " changes; the library holds " << testing::PrintToString(names)
                          << ", neither " << testing::PrintToString(StateAfter(reported)) << " nor "
                          << testing::PrintToString(StateAfter(reported + 1));
            break;
        }
        std::string tree;
        ASSERT_TRUE(PfOleDump(path, tree)) << tree;
        EXPECT_EQ(tree.find("/.new"), std::string::npos) << tree;
        EXPECT_EQ(tree.find(" .new"), std::string::npos) << tree;
        // The file holds the storages of the symbols its directory lists and
        // no others: none half swapped in, none left behind.
        EXPECT_EQ(TopStorages(tree), DirectoryStorages(path));
        EXPECT_EQ(FolderListing(), std::vector<std::string>{"Killed.slb"});
        // The lock went with the child, and locking removes what the child
        // left of a file it was writing.
        PfCompoundFileWriter writer;
        ASSERT_EQ(writer.Lock(path), PfStorageStatus::Ok);
        writer.Abandon();
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            all.push_back(entry.path().filename().string());
        EXPECT_EQ(all, std::vector<std::string>{"Killed.slb"});
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d kills in %.1f s: %d changes made, %d kills after a change was written but before it was "
                "reported\n",
                kKills, seconds, steps, killedWhileChanging);
    // The kills fell while changes were being made, not only before the first.
    EXPECT_GT(steps, 10);
}

} // namespace
