// The content pages' file rules: a library the librarian names by its
// stored path (the folder and the name joined by a backslash) is found as
// the file it stands for; a folder, a FIFO or a missing file is no library.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/controls/KtContentFiles.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(KtContentFiles, ALibraryIsFoundByItsStoredPathAndNoOtherKindOfFileIs)
{
    PfTestFolder folder("kt-content-files");
    const fs::path library = folder.Path() / "Shrub - Deciduous.slb";
    std::ofstream(library) << "x";
    fs::create_directory(folder.Path() / "Folder.slb");
    ASSERT_EQ(::mkfifo((folder.Path() / "Pipe.slb").c_str(), 0600), 0);
    const std::string stored = folder.Path().string() + "\\";
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        { library.string(), true },
        { stored + "Shrub - Deciduous.slb", true },
        { stored + "Shrub - Evergreen.slb", false },
        { stored + "Folder.slb", false },
        { stored + "Pipe.slb", false },
        { (folder.Path() / "Pipe.slb").string(), false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtContentFileExists(c.path), c.exists) << c.path;
}

} // namespace
