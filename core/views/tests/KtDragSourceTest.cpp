// The drawing file a drag out of the main window offers: written whole into
// a folder only the user can open, named for the native extension, and gone
// with the next drag.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/views/KtDragSource.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

TEST(KtDragSourceTest, TheOfferedFileHoldsTheBytesInAPrivateFolderUntilTheNextDrag)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "verdigo-drag-test";
    std::filesystem::create_directories(root);
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    setenv("TMPDIR", root.c_str(), 1);
    const std::vector<std::uint8_t> bytes{ 0x56, 0x44, 0x00, 0xFF, 0x10 };
    const std::string first = KtDragTempFile(bytes, "VDN");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::filesystem::path(first).filename(), "Selection.vdn");
    EXPECT_EQ(ReadAll(first), bytes);
    struct stat folder = {};
    ASSERT_EQ(stat(std::filesystem::path(first).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "only the user opens the folder";
    // A second drag: its own folder, the first one gone.
    const std::string second = KtDragTempFile({ 1, 2, 3 }, "v.d/n");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(std::filesystem::path(second).filename(), "Selection.vdn") << "only letters and digits name the type";
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(first).parent_path()));
    KtDragTempClear();
    EXPECT_FALSE(std::filesystem::exists(second));
    if (before)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::filesystem::remove_all(root);
}

} // namespace
