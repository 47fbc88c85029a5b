// The built proposal program (VERDIGO_PROPOSAL_PROGRAM, defined by the test
// program) started by a test as a new user on private
// folders whose settings name the test's databases, on SQLite files and on
// the tests' PostgreSQL server.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

class ProposalProgramTest : public DbTest {
protected:
    // The program starts as a new user whose settings name these databases;
    // with a company stored it opens no Company Setup.
    void PrepareProgramUser()
    {
        using eDatabase = HvDbSchema::eDatabase;
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        ASSERT_TRUE(input.Ok()) << input.Error();
        const std::filesystem::path user = std::filesystem::path(Folder()) / "program";
        PfTestUsePrivateUserFolders(user);
        {
            PfSettings program((user / "config" / "Halvern").string(), (user / "machine").string());
            CRegistry::UseStore(&program);
            CRegistry reg;
            reg.SetDatabasePath(DatabaseFolder());
            reg.SetConnectionType(Type());
            reg.SetObjectServer(Source(eDatabase::Object));
            reg.SetQuoteServer(Source(eDatabase::Quote));
            reg.SetGreenhouseServer(Source(eDatabase::Greenhouse));
            CRegistry::UseStore(nullptr);
        }
        Exec(eDatabase::Quote, "update Company set CompanyName = 'Lee Landscapes'");
    }
    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        DbTest::TearDown();
    }
    void Start()
    {
        pid = PfStartProgram({VERDIGO_PROPOSAL_PROGRAM}).pid;
        ASSERT_GT(pid, 0);
        main = input.WaitForWindow("Verdigo Proposal", 60000);
        ASSERT_NE(main, 0u) << "the main window did not appear";
    }
    // Ends the program as the session would; its status.
    int End()
    {
        ::kill(pid, SIGTERM);
        int status = -1;
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            // A look at the process now and then, for 20 s at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    PfXInput input;
    pid_t pid = 0;
    PfXWindow main = 0;
};
