#pragma once
// What a program's first start on an empty home leaves in the user's data
// folder when the build installed a starter catalogue beside the program:
// read with independent readers (the sqlite3 program, the files' bytes).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/support/platform/PfTestFolder.h"

// The rows of a query as the sqlite3 program prints them, one line a row
// (its message when it refuses the query).
inline std::string Sqlite3Query(const std::string& database, const std::string& sql)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "<no pipe>";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "<no process>";
    }
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/usr/bin/sqlite3", "sqlite3", "-readonly", "-batch", database.c_str(), sql.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// The starter catalogue the build installed beside program; empty when the
// build made none.
inline std::filesystem::path InstalledStarterCatalogue(const std::filesystem::path& program)
{
    const std::filesystem::path folder = program.parent_path().parent_path() / "share" / "verdigo" / "catalogue";
    std::error_code error;
    return std::filesystem::is_directory(folder, error) ? folder : std::filesystem::path();
}

// Checks that the user's data folder below dataHome ($XDG_DATA_HOME) holds
// the starter catalogue installed beside program: the installed objects and
// subcategories, the subcategories' folders in the user's data folder, every
// library and every picture of the installed catalogue. False (and nothing
// checked) when the build installed none.
inline bool ExpectStarterCatalogueIn(const std::filesystem::path& program, const std::filesystem::path& dataHome)
{
    namespace fs = std::filesystem;
    const fs::path installed = InstalledStarterCatalogue(program);
    if (installed.empty())
        return false;
    const fs::path verdigo = dataHome / "Halvern" / "Verdigo";
    const std::string mine = (verdigo / "Database" / "Verdigo-Object.mdb").string();
    const std::string theirs = (installed / "Database" / "Verdigo-Object.mdb").string();
    for (const char* sql : {"select count(*), max(ObjectID) from Objects",
                            "select count(*), max(SubcategoryID) from Subcategories",
                            "select count(*) from Prices", "select count(*) from Pictures"}) {
        EXPECT_EQ(Sqlite3Query(mine, sql), Sqlite3Query(theirs, sql)) << sql;
    }
    EXPECT_NE(Sqlite3Query(mine, "select count(*) from Objects"), "0\n") << "the installed catalogue has no objects";
    const std::string database = (verdigo / "Database").string() + "/";
    EXPECT_EQ(Sqlite3Query(mine, "select count(*) from Subcategories where ImagePath not like '" + database + "%/'"), "0\n")
        << Sqlite3Query(mine, "select ImagePath from Subcategories");
    std::error_code error;
    for (const auto& library : fs::directory_iterator(installed / "Symbols", error))
        EXPECT_TRUE(fs::is_regular_file(verdigo / "Symbols" / library.path().filename())) << library.path();
    const fs::path images = installed / "Database" / "Images";
    for (auto it = fs::recursive_directory_iterator(images, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(images);
        std::string lowered = relative.string();
        for (char& c : lowered)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The pictures of user folders go to the user picture folder.
        if (!it->is_regular_file() || lowered.find("user") != std::string::npos)
            continue;
        EXPECT_TRUE(PfTestReadFile(verdigo / "Database" / "Images" / relative) == PfTestReadFile(it->path()))
            << relative << " differs from the installed picture";
    }
    return true;
}
