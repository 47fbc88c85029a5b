// Where the desktop registration is written, and the type names made from a program's type ids.
#include "platform/PfShellRegistration.h"

#include <gtest/gtest.h>

#include "tests/support/platform/PfTestFolder.h"

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <optional>
#include <string>

namespace {

// Copies the value out, since the pointer from getenv may not outlive a later setenv or unsetenv.
// An unset variable gives nullopt, distinct from one set to an empty string, so Put can restore
// either state exactly.
std::optional<std::string> Saved(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Put(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

// The environment belongs to the whole process, so both variables are saved first and put back at
// the end for the tests that follow.
TEST(PfShellRegistration, DataFolderFollowsTheEnvironment)
{
    const auto data = Saved("XDG_DATA_HOME");
    const auto home = Saved("HOME");
    // An absolute XDG_DATA_HOME wins; a relative or unset one falls back to .local/share under
    // HOME. When HOME is unset or relative too, the result is empty.
    const struct {
        std::optional<std::string> data, home;
        std::string folder;
    } cases[] = {
        {"/srv/data", "/home/ann", "/srv/data"},
        {"relative/data", "/home/ann", "/home/ann/.local/share"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share"},
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "not/absolute", ""},
    };
    for (const auto& c : cases) {
        Put("XDG_DATA_HOME", c.data);
        Put("HOME", c.home);
        EXPECT_EQ(PfXdgDataHome(), c.folder) << c.data.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
    // The last case is still in force here: no XDG_DATA_HOME and a relative HOME. With no data
    // folder, registration has to fail and give a reason.
    std::string error;
    EXPECT_FALSE(PfRegisterShellTypes({"halvern", "halvern-test", "Test", "/bin/true"}, {}, &error));
    EXPECT_FALSE(error.empty());
    Put("XDG_DATA_HOME", data);
    Put("HOME", home);
}

TEST(PfShellRegistration, TypeNamesFromTypeIds)
{
    // Letters are lowered, and the dot, space, slash and underscore each become a hyphen, while
    // the plus sign stays.
    const struct {
        const char* typeId;
        const char* mimeType;
    } cases[] = {
        {"Tessary.Landscape", "application/x-tessary-landscape"},
        {"Vozuruz.Symbol", "application/x-vozuruz-symbol"},
        {"Odd Name/With+Marks_1", "application/x-odd-name-with+marks-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PfMimeTypeOf(c.typeId), c.mimeType) << c.typeId;
}

// The signature and header chunk of a PNG picture width x height, written
// by hand from the format (the chunk's checksum is not read here).
std::string PngHead(uint32_t width, uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The explicit length keeps the leading NULs, which would otherwise end the string at once.
    // 0x0d is 13, the chunk's data length: two 4-byte sizes and the 5 bytes added last.
    png += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG numbers are big-endian, so the highest byte goes first: 256 becomes 00 00 01 00.
    for (uint32_t word : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            png += char((word >> shift) & 0xFF);
    png += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return png;
}

// A file that can't be opened reads as an empty string.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PfShellRegistration, SquarePngSizes)
{
    EXPECT_EQ(PfSquarePngSize(PngHead(256, 256)), 256);
    EXPECT_EQ(PfSquarePngSize(PngHead(48, 48)), 48);
    EXPECT_EQ(PfSquarePngSize(PngHead(256, 128)), 0);
    EXPECT_EQ(PfSquarePngSize(PngHead(0, 0)), 0);
    // Square, yet over the largest size accepted, so it counts as no usable icon.
    EXPECT_EQ(PfSquarePngSize(PngHead(4096, 4096)), 0);
    // The whole head is 33 bytes. Cut to 30, it still holds both sizes but ends inside the
    // checksum, and is refused.
    EXPECT_EQ(PfSquarePngSize(PngHead(256, 256).substr(0, 30)), 0);
    // At 46 bytes this is longer than a PNG head, so the signature decides and not the length.
    EXPECT_EQ(PfSquarePngSize("GIF89a" + std::string(40, '\0')), 0);
    EXPECT_EQ(PfSquarePngSize(""), 0);
}

TEST(PfShellRegistration, TheProgramsIconIsWrittenAndNamed)
{
    const auto data = Saved("XDG_DATA_HOME");
    PfTestFolder folder("shell-icon");
    Put("XDG_DATA_HOME", folder.String());
    PfShellProgram program{"halvern", "halvern-test", "Test", "/bin/true"};
    // The size comes from the head alone, so the trailing text needn't be real image data; it
    // shows that the file is written byte for byte.
    program.iconPng = PngHead(64, 64) + "pixels";
    const PfShellFileType drawings{"application/x-test-drawing", "Test Drawing", {".tdw"}, false};
    std::string error;
    ASSERT_TRUE(PfRegisterShellTypes(program, {drawings}, &error)) << error;
    EXPECT_EQ(Read(folder.String() + "/icons/hicolor/64x64/apps/halvern-test.png"), program.iconPng);
    const std::string entry = Read(folder.String() + "/applications/halvern-test.desktop");
    EXPECT_NE(entry.find("\nIcon=halvern-test\n"), std::string::npos) << entry;
    // The package's name joins the program's first field to the MIME type without its
    // "application/" part.
    const std::string package = Read(folder.String() + "/mime/packages/halvern-x-test-drawing.xml");
    EXPECT_NE(package.find("<icon name=\"halvern-test\"/>"), std::string::npos) << package;

    // An icon that is no square PNG is refused before anything is written.
    PfTestFolder second("shell-bad-icon");
    Put("XDG_DATA_HOME", second.String());
    program.iconPng = PngHead(64, 32);
    EXPECT_FALSE(PfRegisterShellTypes(program, {drawings}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(second.String() + "/applications"));
    // Without an icon the entry names none.
    program.iconPng.clear();
    ASSERT_TRUE(PfRegisterShellTypes(program, {drawings}, &error)) << error;
    EXPECT_EQ(Read(second.String() + "/applications/halvern-test.desktop").find("Icon="), std::string::npos);
    // The refused attempt used this same folder, so this also shows that it left no icon behind.
    EXPECT_FALSE(std::filesystem::exists(second.String() + "/icons"));
    Put("XDG_DATA_HOME", data);
}

} // namespace
